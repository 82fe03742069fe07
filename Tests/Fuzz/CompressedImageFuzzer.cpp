// Compressed levels and raw pixels arrive in downloaded bundles: arbitrary
// bytes, formats and sizes go to the software decoder and the view blitter.
// Every buffer is exactly as large as its contract says, so the address
// sanitizer reports any read or write outside it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Core/Image/TextureDecompression.h"

namespace
{
struct Reader
{
    const uint8_t* data;
    size_t size;
    int Byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    // Sides up to 96, so that every case runs quickly.
    int Side() { return Byte() % 97; }
};

void FuzzDecoder(Reader& in)
{
    const int format = in.Byte() % 64;
    const int width = in.Side(), height = in.Side();
    const int destinationWidth = in.Side(), destinationHeight = in.Side();
    const int mipLevel = in.Byte();
    std::vector<uint8_t> source(size_t(std::max(ComputeTextureLevelSize(width, height, format), 0)));
    for (uint8_t& b : source)
        b = uint8_t(in.Byte());
    std::vector<uint8_t> destination(size_t(destinationWidth) * size_t(destinationHeight) * 4);
    if (source.empty() || destination.empty())
        return;
    DecompressTextureImage(format, width, height, mipLevel, source.data(), destinationWidth, destinationHeight,
                           destination.data());
}

struct View
{
    std::vector<uint8_t> bytes;
    ImageView view;
};

View MakeView(Reader& in)
{
    const int format = in.Byte() % 16;
    const int width = in.Side(), height = in.Side();
    const int rowBytes = GetRowBytes(width, format) + in.Byte() % 8;
    View result;
    result.bytes.resize(size_t(rowBytes) * size_t(height));
    for (uint8_t& b : result.bytes)
        b = uint8_t(in.Byte());
    result.view = ImageView(width, height, rowBytes, format, result.bytes.empty() ? nullptr : result.bytes.data());
    return result;
}

void FuzzBlit(Reader& in)
{
    View destination = MakeView(in);
    const View source = MakeView(in);
    const int mode = in.Byte();
    if (mode % 4 == 3)
        destination.view.BlitInto(in.Byte() - 128, in.Byte() - 128, source.view);
    else
        destination.view.BlitFrom(source.view, mode % 4);
    const ImageView sub = destination.view.GetSubRect(in.Byte() - 128, in.Byte() - 128, in.Byte(), in.Byte());
    sub.BlitFrom(source.view, 2);
    PadImageEdges(destination.view, in.Side(), in.Side());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in{data, size};
    if (in.Byte() & 1)
        FuzzBlit(in);
    else
        FuzzDecoder(in);
    return 0;
}
