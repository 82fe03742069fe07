#include "Runtime/Graphics/ImageLoading.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Core/Image/JpegMemorySource.h"
#include "Runtime/Core/Image/PngLibrary.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
// The placeholder: a red question mark on white, 8x8 RGB24, stored row 0
// first (the picture's lowest line). Each row lists its red columns.
void FillPlaceholder(uint8_t* pixels)
{
    static const uint8_t kRedColumns[8] = {0x18, 0x18, 0x00, 0x18, 0x0C, 0x66, 0x66, 0x3C};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            uint8_t* p = pixels + (y * 8 + x) * 3;
            const bool red = (kRedColumns[y] >> (7 - x)) & 1;
            p[0] = 255;
            p[1] = red ? 0 : 255;
            p[2] = red ? 0 : 255;
        }
}

// Makes the texture ready for an image of the size in the target format,
// keeping its mip setting; false (with the texture's message) when it cannot
// take it, or when its first level is not exactly the image's size.
bool PrepareTexture(Texture2D& texture, int width, int height, int format)
{
    if (texture.GetDataWidth() != width || texture.GetDataHeight() != height || texture.GetTextureFormat() != format ||
        texture.GetRawImageData() == nullptr)
    {
        const int flags = texture.HasMipMap() ? Texture2D::kInitMipMaps : 0;
        if (!texture.InitTexture(width, height, format, flags, 1))
            return false;
    }
    return texture.GetDataWidth() == width && texture.GetDataHeight() == height &&
           texture.GetTextureFormat() == format && texture.GetRawImageData() != nullptr;
}

// Where decoded rows go: the texture's level 0, or an RGBA32 scratch chain
// when the texture is to be compressed.
struct Destination
{
    uint8_t* pixels;
    size_t rowBytes;
    int bytesPerPixel;
};

bool ChooseDestination(Texture2D& texture, int width, int height, bool compress, uint8_t*& scratch,
                       Destination& out)
{
    if (compress)
    {
        const int levels = texture.HasMipMap() ? CalculateMipMapCount(width, height, 1) : 1;
        int64_t bytes = 0;
        for (int level = 0; level < levels; ++level)
            bytes += int64_t(std::max(width >> level, 1)) * std::max(height >> level, 1) * 4;
        if (bytes > INT_MAX)
            return false;
        scratch = static_cast<uint8_t*>(
            MallocWithLabel(size_t(bytes), 16, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
        if (scratch == nullptr)
            return false;
        out = {scratch, size_t(width) * 4, 4};
        return true;
    }
    ImageView level;
    if (!texture.GetImageView(level, 0, 0) || level.GetWidth() != width || level.GetHeight() != height)
        return false;
    out = {level.GetImageData(), size_t(level.GetRowBytes()), GetBytesPerPixel(level.GetFormat())};
    return true;
}

// ---- JPEG ----

struct JpegErrorManager
{
    jpeg_error_mgr base;
    jmp_buf jump;
};

void OnJpegError(j_common_ptr info)
{
    (*info->err->output_message)(info);
    longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void OnJpegMessage(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    WarningStringMsg("JPEG: %s", text);
}

// Only plain data lives in this frame: the library's errors jump back to it.
bool DecodeJpeg(Texture2D& texture, const uint8_t* data, size_t length, bool compress, uint8_t*& scratch)
{
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegError;
    errors.base.output_message = OnJpegMessage;
    jpeg_create_decompress(&info);
    if (setjmp(errors.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    SetJpegMemorySource(&info, data, length);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    const int width = int(info.output_width), height = int(info.output_height);
    const int components = info.output_components;
    const uint64_t rowLength = uint64_t(info.output_width) * uint64_t(components);
    Destination destination;
    if (rowLength > INT_MAX || (components != 1 && components != 3) ||
        !PrepareTexture(texture, width, height, compress ? kTexFormatDXT1 : kTexFormatRGB24) ||
        !ChooseDestination(texture, width, height, compress, scratch, destination))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                JDIMENSION(rowLength), 1);
    while (info.output_scanline < info.output_height)
    {
        const int y = int(info.output_scanline);
        jpeg_read_scanlines(&info, line, 1);
        uint8_t* row = destination.pixels + size_t(height - 1 - y) * destination.rowBytes;
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* in = line[0] + size_t(x) * components;
            uint8_t* out = row + size_t(x) * destination.bytesPerPixel;
            out[0] = in[0];
            out[1] = components == 3 ? in[1] : in[0];
            out[2] = components == 3 ? in[2] : in[0];
            if (destination.bytesPerPixel == 4)
                out[3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// ---- PNG ----

struct PngReadSource
{
    const uint8_t* data;
    size_t left;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count)
{
    PngReadSource* source = static_cast<PngReadSource*>(Png().get_io_ptr(png));
    const size_t copied = std::min(count, source->left);
    std::memcpy(out, source->data, copied);
    source->data += copied;
    source->left -= copied;
    if (copied < count)
        Png().error(png, "PNG data ends early");
}

void OnPngError(png_structp png, png_const_charp message)
{
    WarningStringMsg("PNG: %s", message);
    Png().longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

bool DecodePng(Texture2D& texture, const uint8_t* data, size_t length, bool compress, uint8_t*& scratch)
{
    if (length <= 7 || !Png().loaded || Png().sig_cmp(data, 0, 8) != 0)
        return false;
    png_structp png = Png().create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, IgnorePngWarning);
    if (png == nullptr)
        return false;
    png_infop info = Png().create_info_struct(png);
    png_bytep* volatile rows = nullptr;
    if (info == nullptr || setjmp(PngJumpBuffer(png)))
    {
        FreeWithLabel(rows, kMemTempAlloc);
        Png().destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        return false;
    }
    PngReadSource source = {data, length};
    Png().set_read_fn(png, &source, ReadPngBytes);
    Png().read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    Png().get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (bitDepth == 16)
        Png().set_strip_16(png);
    if (bitDepth < 8)
        Png().set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        Png().set_palette_to_rgb(png);
    if ((colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) && bitDepth < 8)
        Png().set_expand_gray_1_2_4_to_8(png);
    if (Png().get_valid(png, info, PNG_INFO_tRNS))
        Png().set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        Png().set_gray_to_rgb(png);
    if (!compress)
        Png().set_swap_alpha(png);
    Png().set_filler(png, 0xFF, compress ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
    double gamma = 0.0;
    if (Png().get_gAMA(png, info, &gamma))
        Png().set_gamma(png, 2.0, gamma);
    Png().set_interlace_handling(png);
    Png().read_update_info(png, info);

    Destination destination;
    if (width > INT_MAX || height > INT_MAX || Png().get_rowbytes(png, info) != size_t(width) * 4 ||
        !PrepareTexture(texture, int(width), int(height), compress ? kTexFormatDXT5 : kTexFormatARGB32) ||
        !ChooseDestination(texture, int(width), int(height), compress, scratch, destination))
    {
        Png().destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    rows = static_cast<png_bytep*>(
        MallocWithLabel(sizeof(png_bytep) * height, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
    for (png_uint_32 k = 0; k < height; ++k)
        rows[k] = destination.pixels + size_t(height - 1 - k) * destination.rowBytes;
    Png().read_image(png, rows);
    Png().read_end(png, nullptr);
    FreeWithLabel(rows, kMemTempAlloc);
    Png().destroy_read_struct(&png, &info, nullptr);
    return true;
}

void WritePngBytes(png_structp png, png_bytep bytes, png_size_t count)
{
    dynamic_array<uint8_t>* out = static_cast<dynamic_array<uint8_t>*>(Png().get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + count);
}

void FlushPngBytes(png_structp) {}

bool EncodePng(const ImageView& pixels, int colorType, dynamic_array<uint8_t>& out)
{
    if (!Png().loaded)
        return false;
    png_structp png = Png().create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, IgnorePngWarning);
    if (png == nullptr)
        return false;
    png_infop info = Png().create_info_struct(png);
    if (info == nullptr || setjmp(PngJumpBuffer(png)))
    {
        Png().destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return false;
    }
    Png().set_write_fn(png, &out, WritePngBytes, FlushPngBytes);
    Png().set_compression_level(png, 1);
    Png().set_IHDR(png, info, png_uint_32(pixels.GetWidth()), png_uint_32(pixels.GetHeight()), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    Png().write_info(png, info);
    for (int row = pixels.GetHeight() - 1; row >= 0; --row)
        Png().write_row(png, pixels.GetRowPtr(row));
    Png().write_end(png, info);
    Png().destroy_write_struct(&png, &info);
    return true;
}
} // namespace

void FreeImageScratch(uint8_t*& scratch)
{
    FreeWithLabel(scratch, kMemTexture);
    scratch = nullptr;
}

bool DecodeJPEGIntoTexture(Texture2D& texture, const uint8_t* data, size_t length, bool compress,
                           uint8_t*& scratch)
{
    // Not a JPEG stream: left to the other decoder without the library's
    // complaint.
    if (data == nullptr || length < 3 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    return DecodeJpeg(texture, data, length, compress, scratch);
}

bool DecodePNGIntoTexture(Texture2D& texture, const uint8_t* data, size_t length, bool compress,
                          uint8_t*& scratch)
{
    if (data == nullptr)
        return false;
    return DecodePng(texture, data, length, compress, scratch);
}

bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* data, size_t length, bool compress,
                          bool makeNoLongerReadable)
{
    compress = compress && GetGpuCaps().compressLoadedImages;
    uint8_t* scratch = nullptr;
    bool decoded = DecodeJPEGIntoTexture(texture, data, length, compress, scratch);
    if (!decoded)
    {
        FreeImageScratch(scratch);
        decoded = DecodePNGIntoTexture(texture, data, length, compress, scratch);
    }
    if (!decoded)
    {
        WarningStringMsg("The image data (%zu bytes) is not a JPEG or PNG image the texture can take; the texture "
                         "holds the placeholder image",
                         length);
        if (texture.InitTexture(8, 8, kTexFormatRGB24, 0, 1))
            FillPlaceholder(texture.GetRawImageData());
    }
    const int format = texture.GetTextureFormat();
    FreeImageScratch(scratch);
    // No compressor: a texture left in a DXT layout has no pixels to upload.
    if (format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5)
        return false;
    if (makeNoLongerReadable)
        texture.MarkDataReleased();
    texture.UpdateImageData();
    return true;
}

bool EncodeImageToPNG(const ImageView& image, dynamic_array<uint8_t>& out)
{
    const int format = image.GetFormat();
    const bool rgb = format == kTexFormatRGB24 || format == kTexFormatRGB565 || format == kTexFormatBGR24;
    const int target = rgb ? kTexFormatRGB24 : kTexFormatRGBA32;
    if (image.GetImageData() == nullptr)
        return false;
    Image converted(image.GetWidth(), image.GetHeight(), target);
    if (converted.GetImageData() == nullptr)
        return false;
    // The blitter reads BGR24's layout and writes red, green, blue.
    converted.BlitFrom(image, 0);
    out.reserve(4096);
    if (!EncodePng(converted, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, out))
        return false;
    return !out.empty();
}

bool EncodeImageToPNGString(const ImageView& image, std::string& out)
{
    dynamic_array<uint8_t> bytes(kMemDynamicArray);
    if (!EncodeImageToPNG(image, bytes))
        return false;
    out.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}
