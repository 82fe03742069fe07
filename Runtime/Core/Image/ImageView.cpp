/*
 * Describes pixel memory and copies, scales and pads it, leaving pixel conversion to Blit and
 * BlitAt. A view becomes a BlitImage just before each blit, and a null data pointer is the shared
 * sign that there is nothing to read or write. Image adds ownership: its buffer comes from
 * Allocate and goes back through Free. The free functions at the end rely on the caller for
 * buffers that are large enough.
 */
#include "Runtime/Core/Image/ImageView.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Image/Blitter.h"
#include "Runtime/Core/MemoryManager.h"

namespace
{
BlitImage ToBlitImage(const ImageView& view)
{
    return BlitImage(view.GetWidth(), view.GetHeight(), view.GetRowBytes(), GetPixelFormatDesc(view.GetFormat()),
                     view.GetImageData());
}

// Bytes of one 4x4 block. A format outside the list counts as 16, so callers must pass 4x4 block
// formats only.
int CompressedBlockBytes(int format)
{
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatETC_RGB4:
    case kTexFormatATC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return 8;
    default:
        return 16;
    }
}
} // namespace

// Must change together with GetPixelFormatDesc: a format accepted only here would reach the
// blitter with an all-zero descriptor.
bool ImageView::IsViewableFormat(int format)
{
    return (format >= 1 && format <= 8) || format == kTexFormatRGBA4444 || format == kTexFormatBGRA32;
}

// Size, row bytes and format are stored even when the data is refused, so test the data pointer,
// not the size, before touching pixels.
ImageView::ImageView(int width, int height, int rowBytes, int format, void* data)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes)
{
    if (data != nullptr && width > 0 && height > 0 && IsViewableFormat(format))
        m_Image = static_cast<uint8_t*>(data);
}

void ImageView::BlitFrom(const ImageView& source, int scaleMode) const
{
    if (m_Image == nullptr || source.m_Image == nullptr)
        return;
    Blit(ToBlitImage(*this), ToBlitImage(source), scaleMode);
}

void ImageView::BlitInto(int x, int y, const ImageView& source) const
{
    if (m_Image == nullptr || source.m_Image == nullptr)
        return;
    BlitAt(ToBlitImage(*this), x, y, ToBlitImage(source));
}

ImageView ImageView::GetSubRect(int x, int y, int width, int height) const
{
    ImageView result;
    result.m_Format = m_Format;
    if (m_Image == nullptr)
        return result;
    x = std::clamp(x, 0, m_Width);
    y = std::clamp(y, 0, m_Height);
    // Summed in 64 bits so a huge width cannot overflow. In a view 100 wide, x 90 and width 30
    // give min(120, 100) - 90 = 10; a negative width ends as 0.
    result.m_Width = std::max(std::min(int64_t(x) + width, int64_t(m_Width)) - x, int64_t(0));
    result.m_Height = std::max(std::min(int64_t(y) + height, int64_t(m_Height)) - y, int64_t(0));
    result.m_RowBytes = m_RowBytes;
    // Shares the parent's memory, so the result must not outlive it. A rectangle without area
    // still gets a pointer.
    result.m_Image = m_Image + intptr_t(x) * GetBytesPerPixel(m_Format) + intptr_t(y) * m_RowBytes;
    return result;
}

// The base gets null data because the buffer does not exist yet. The :: picks the free function,
// which the member GetRowBytes hides.
Image::Image(int width, int height, int format)
    : ImageView(width, height, ::GetRowBytes(width, format), format, nullptr)
{
    m_Image = Allocate(width, height, format);
}

Image::~Image()
{
    Free();
}

// Leaves the object untouched, so ReformatImage can hold a second buffer beside the current one.
// After a null result the image has a size but no pixels.
uint8_t* Image::Allocate(int width, int height, int format)
{
    if (width <= 0 || height <= 0 || !IsViewableFormat(format))
        return nullptr;
    const size_t size = size_t(::GetRowBytes(width, format)) * size_t(height) + kImageSpareBytes;
    return static_cast<uint8_t*>(
        MallocWithLabel(size, 16, kMemNewDelete, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
}

void Image::Free()
{
    FreeWithLabel(m_Image, kMemNewDelete);
    m_Image = nullptr;
}

void Image::SetDimensionsAndFormat(int width, int height, int format, bool exactSize)
{
    // Uses the recorded dimensions, not the real allocation. After 64x64 pixels of 4 bytes shrink
    // to 32x64 in the same buffer, going back compares 8196 with 16388 and allocates again.
    const int64_t oldSize = int64_t(m_RowBytes) * m_Height + GetBytesPerPixel(m_Format);
    const int newRowBytes = ::GetRowBytes(width, format);
    const int64_t newSize = int64_t(newRowBytes) * height + GetBytesPerPixel(format);
    const bool keep = m_Image != nullptr && width > 0 && height > 0 && IsViewableFormat(format) &&
                      (exactSize ? oldSize == newSize : oldSize >= newSize);
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = newRowBytes;
    if (keep)
        return;
    Free();
    m_Image = Allocate(width, height, format);
}

void Image::ReformatImage(const ImageView& source, int width, int height, int format, int scaleMode)
{
    // The source may be this very image, as in Reformat, so the old buffer and fields must stay
    // until the blit has read them. If allocation fails, the blit does nothing and the image ends
    // up without pixels.
    uint8_t* buffer = Allocate(width, height, format);
    ImageView target(width, height, ::GetRowBytes(width, format), format, buffer);
    target.BlitFrom(source, scaleMode);
    Free();
    m_Image = buffer;
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = ::GetRowBytes(width, format);
}

void Image::Reformat(int width, int height, int format, int scaleMode)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    ReformatImage(*this, width, height, format, scaleMode);
}

void PadImageEdges(const ImageView& view, int usedWidth, int usedHeight)
{
    uint8_t* data = view.GetImageData();
    if (data == nullptr || usedWidth < 1 || usedHeight < 1)
        return;
    const int width = view.GetWidth(), height = view.GetHeight();
    // Clamping keeps the edge pixel inside the row. With width 8 and usedWidth 5, columns 5 to 7
    // repeat column 4.
    usedWidth = std::min(usedWidth, width);
    usedHeight = std::min(usedHeight, height);
    const size_t pixel = size_t(GetBytesPerPixel(view.GetFormat()));
    for (int y = 0; y < usedHeight; ++y)
    {
        uint8_t* row = view.GetRowPtr(y);
        const uint8_t* edge = row + (usedWidth - 1) * pixel;
        for (int x = usedWidth; x < width; ++x)
            std::memcpy(row + x * pixel, edge, pixel);
    }
    // Room for the largest pixel, the 16 bytes of the four-float format.
    uint8_t corner[16];
    std::memcpy(corner, view.GetRowPtr(usedHeight - 1) + (usedWidth - 1) * pixel, pixel);
    const uint8_t* lastUsedRow = view.GetRowPtr(usedHeight - 1);
    for (int y = usedHeight; y < height; ++y)
    {
        uint8_t* row = view.GetRowPtr(y);
        std::memcpy(row, lastUsedRow, usedWidth * pixel);
        for (int x = usedWidth; x < width; ++x)
            std::memcpy(row + x * pixel, corner, pixel);
    }
}

void CreateMipMaps(uint8_t* data, int width, int height, int depth, int format)
{
    const int bytesPerPixel = GetBytesPerPixel(format);
    const int levels = CalculateMipMapCount(width, height, depth);
    uint8_t* scratch = nullptr;
    for (int level = 1; level < levels; ++level)
    {
        // Each level is made from the one before and starts right after it: for 8x8 pixels of 4
        // bytes, level 1 lies at offset 256 and level 2 at 256 + 64 = 320.
        uint8_t* next = data + size_t(width) * height * depth * bytesPerPixel;
        const int nextWidth = std::max(width / 2, 1), nextHeight = std::max(height / 2, 1);
        const int nextDepth = std::max(depth / 2, 1);
        const size_t sliceBytes = size_t(width) * height * bytesPerPixel;
        const size_t nextSliceBytes = size_t(nextWidth) * nextHeight * bytesPerPixel;
        if (depth < 2)
        {
            ImageView to(nextWidth, nextHeight, nextWidth * bytesPerPixel, format, next);
            to.BlitFrom(ImageView(width, height, width * bytesPerPixel, format, data), kBlitBilinear);
        }
        else
        {
            // Allocated once, at the first volume level; later slices are never larger, so the
            // buffer is reused.
            if (scratch == nullptr)
                scratch = static_cast<uint8_t*>(
                    MallocWithLabel(nextSliceBytes, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
            for (int k = 0; k < nextDepth; ++k)
            {
                uint8_t* slice = next + k * nextSliceBytes;
                ImageView to(nextWidth, nextHeight, nextWidth * bytesPerPixel, format, slice);
                ImageView other(nextWidth, nextHeight, nextWidth * bytesPerPixel, format, scratch);
                // With depth 4, slice 1 is built from source slices 2 and 3: one scaled straight
                // into place, the other into scratch.
                const int first = std::min(2 * k, depth - 1), second = std::min(2 * k + 1, depth - 1);
                to.BlitFrom(ImageView(width, height, width * bytesPerPixel, format, data + first * sliceBytes),
                            kBlitBilinear);
                other.BlitFrom(ImageView(width, height, width * bytesPerPixel, format, data + second * sliceBytes),
                               kBlitBilinear);
                for (size_t i = 0; i < nextSliceBytes; ++i)
                    slice[i] = uint8_t((slice[i] + scratch[i]) >> 1);
            }
        }
        data = next;
        width = nextWidth;
        height = nextHeight;
        depth = nextDepth;
    }
    FreeWithLabel(scratch, kMemTempAlloc);
}

void BlitCompressedBlocks(int format, const uint8_t* source, int sourceWidth, int sourceHeight,
                          uint8_t* destination, int destinationWidth, int destinationHeight, bool zeroFill)
{
    const size_t blockBytes = size_t(CompressedBlockBytes(format));
    // Partial blocks count as whole ones. A DXT1 source 10 wide has (10 + 3) / 4 = 3 blocks, 24
    // bytes a row; a destination 16 wide has 32, so zeroFill clears the last 8.
    const size_t sourceRow = size_t((sourceWidth + 3) / 4) * blockBytes;
    const size_t destinationRow = size_t((destinationWidth + 3) / 4) * blockBytes;
    const int sourceRows = (sourceHeight + 3) / 4, destinationRows = (destinationHeight + 3) / 4;
    const size_t copied = std::min(sourceRow, destinationRow);
    const int rows = std::min(sourceRows, destinationRows);
    for (int row = 0; row < rows; ++row)
    {
        uint8_t* to = destination + row * destinationRow;
        std::memcpy(to, source + row * sourceRow, copied);
        if (zeroFill)
            std::memset(to + copied, 0, destinationRow - copied);
    }
    if (zeroFill && destinationRows > rows)
        std::memset(destination + rows * destinationRow, 0, (destinationRows - rows) * destinationRow);
}

void ConvertDXT1ToDXT5Blocks(const uint8_t* source, int width, int height, uint8_t* destination,
                             int destinationWidth)
{
    const int blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    const size_t destinationRow = size_t((destinationWidth + 3) / 4) * 16;
    for (int by = 0; by < blocksY; ++by)
    {
        uint8_t* to = destination + by * destinationRow;
        // The source is tightly packed and its pointer runs on across rows, while the destination
        // restarts at each row, so destinationWidth must cover at least as many blocks as width.
        for (int bx = 0; bx < blocksX; ++bx, source += 8, to += 16)
        {
            // Sets both alpha endpoints to 255 and each 3-bit index to 7, which means 255 when the
            // endpoints are equal.
            std::memset(to, 0xFF, 8);
            std::memcpy(to + 8, source, 8);
        }
    }
}
