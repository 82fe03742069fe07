// Texture upload of the OpenGL ES 2.0 device: formats GL takes directly go
// up as they are, compressed formats the GPU lacks are decoded on the CPU
// and other uncompressed formats are converted.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Image/BlitImage.h"
#include "Runtime/Core/Image/Blitter.h"
#include "Runtime/Core/Image/TextureDecompression.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// Compressed rows have type 0, because compressed uploads pass no pixel type. Where srgbFormat
// repeats format, asking for sRGB changes nothing and the texels are sampled as stored.
struct FormatRowGLES20
{
    GLenum format;
    GLenum srgbFormat;
    GLenum type;
};

// The texture formats GL takes directly on this device; format 0 for none.
FormatRowGLES20 GetFormatRow(int code)
{
    // A row here is necessary but not sufficient for a direct upload: ChooseUpload also asks the
    // GPU caps. Codes without a row, such as 5, 8 and 9, always go through conversion or decoding.
    switch (code)
    {
    case 1: return {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE};
    case 2: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case 3: return {GL_RGB, GL_SRGB_EXT, GL_UNSIGNED_BYTE};
    case 4: return {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE};
    case 6: return {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_HALF_FLOAT_OES};
    case 7: return {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case 10: return {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT, 0};
    case 11: return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 0};
    case 12: return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 0};
    case 13: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case 14: return {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE};
    case 30: return {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0};
    case 31: return {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0};
    case 32: return {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0};
    case 33: return {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0};
    case 34: return {GL_ETC1_RGB8_OES, GL_ETC1_RGB8_OES, 0};
    case 35: return {GL_ATC_RGB_AMD, GL_ATC_RGB_AMD, 0};
    case 36: return {GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0};
    default: return {0, 0, 0};
    }
}

// Codes 38 to 59 count as compressed but have no row in GetFormatRow, so they always take the
// decode path.
bool IsCompressed(int code)
{
    return (code >= 10 && code <= 12) || (code >= 30 && code <= 36) || (code >= 38 && code <= 59);
}

// Each result (1, 3 or 4) has a row in GetFormatRow, so a converted level has a GL format to go up
// with. Compressed codes must keep landing on 4, since the decoder's output is copied as four
// bytes per pixel.
int FallbackFormat(int code)
{
    switch (code)
    {
    case 5: return 4;
    case 8: return 3;
    case 9: return 1;
    default: return 4;
    }
}

enum UploadPath
{
    kUploadDirect,
    kUploadDecode,
    kUploadConvert
};

// How a format reaches GL and the format GL gets.
UploadPath ChooseUpload(int format, int& uploadFormat)
{
    uploadFormat = format;
    // The range test comes first so that an unknown code never indexes the caps array.
    const bool supported = format > 0 && format < kTexFormatCount && GetGpuCaps().supportsTextureFormat[format];
    if (GetFormatRow(format).format != 0 && supported)
        return kUploadDirect;
    uploadFormat = FallbackFormat(format);
    if (!IsCompressed(format))
        return kUploadConvert;
    // The warning appears once per upload call, not per level, because callers choose the path
    // before their loops. Codes 38 to 59 are decoded without one.
    if (format >= 30 && format <= 33)
        PrintToConsole("WARNING: PVRTC texture format is not supported, decompressing texture\n");
    else if (format >= 10 && format <= 12)
        PrintToConsole("WARNING: DXT texture format is not supported, decompressing texture\n");
    else if (format == 34)
        PrintToConsole("WARNING: ETC texture format is not supported, decompressing texture\n");
    else if (format == 35 || format == 36)
        PrintToConsole("WARNING: ATC texture format is not supported, decompressing texture\n");
    return kUploadDecode;
}

// Brings one level into the upload format: decoded or converted pixels in
// work, rows packed to the level's width. False when nothing may be
// uploaded.
bool PrepareLevel(UploadPath path, int format, int uploadFormat, const uint8_t* source, int w, int h,
                  std::vector<uint8_t>& work, const uint8_t*& pixels)
{
    // On return pixels points either into the caller's source or into work. In the second case the
    // next call with the same work overwrites it, so each level must be sent before the next is
    // prepared.
    pixels = source;
    if (path == kUploadDirect)
        return true;
    if (path == kUploadDecode)
    {
        // The decoder writes into an image rounded up to multiples of 4. A 6x3 level decodes into
        // 8x4, or 128 bytes; the copy below then takes 24 of each 32-byte row for 3 rows, leaving
        // 72 bytes in work.
        const int paddedW = std::max(4, (w + 3) & ~3), paddedH = std::max(4, (h + 3) & ~3);
        std::vector<uint8_t> decoded(size_t(paddedW) * paddedH * 4);
        if (!DecompressTextureImage(format, w, h, source, paddedW, paddedH, decoded.data()))
        {
            ErrorStringMsg("Decompressing texture format %d failed; the level is not uploaded", format);
            return false;
        }
        // GL reads w pixels a row: rows wider than the level are packed.
        work.resize(size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            std::memcpy(work.data() + size_t(y) * w * 4, decoded.data() + size_t(y) * paddedW * 4, size_t(w) * 4);
        pixels = work.data();
        return true;
    }
    if (format == kTexFormatAlphaLum16 && uploadFormat == kTexFormatAlpha8)
    {
        // The 16-bit attenuation curve keeps its high byte: the blitter has
        // no layout for 16-bit channels, and the alpha it is sampled as is
        // what the ES 3.0 device's luminance-alpha upload gives too.
        work.resize(size_t(w) * h);
        // Source pixels are two bytes each with the high byte second: 0x80FF is stored as FF 80
        // and becomes 0x80.
        for (size_t i = 0; i < work.size(); ++i)
            work[i] = source[2 * i + 1];
        pixels = work.data();
        return true;
    }
    const PixelFormatDesc from = GetPixelFormatDesc(format), to = GetPixelFormatDesc(uploadFormat);
    // Zero bytes per pixel is taken to mean that the format has no layout to blit with. Stopping
    // here also avoids handing GL an empty buffer.
    if (from.GetBytesPerPixel() == 0 || to.GetBytesPerPixel() == 0)
    {
        ErrorStringMsg("Format not supported: %u!", unsigned(format));
        return false;
    }
    work.resize(size_t(w) * h * to.GetBytesPerPixel());
    const BlitImage target(w, h, w * to.GetBytesPerPixel(), to, work.data());
    // The cast only satisfies the BlitImage parameter; this image is the input of the blit, and
    // the caller's data is not meant to change. Both images use tight rows, matching the unpack
    // alignment of 1.
    const BlitImage input(w, h, w * from.GetBytesPerPixel(), from, const_cast<uint8_t*>(source));
    Blit(target, input, 0);
    pixels = work.data();
    return true;
}

// Sends one prepared level; false (with the message) when GL has no format
// for it.
bool SendLevel(GLenum target, int level, int uploadFormat, bool srgb, const uint8_t* pixels, int w, int h,
               bool compressed)
{
    // The row comes from the upload format, so a level decoded from a compressed format is
    // described to GL as plain RGBA bytes.
    const FormatRowGLES20 row = GetFormatRow(uploadFormat);
    const bool useSRGB = srgb && GetGpuCaps().hasSRGBReadWrite;
    if (compressed)
    {
        // Compressed levels go up unchanged, so this is the same size the caller has already
        // checked against its data.
        const int size = ComputeTextureLevelSize(w, h, uploadFormat);
        if (size < 1 || row.format == 0)
        {
            ErrorStringMsg("Format not supported: %u!", unsigned(uploadFormat));
            return false;
        }
        gGL.CompressedTexImage2D(target, level, useSRGB ? row.srgbFormat : row.format, w, h, 0, size, pixels);
    }
    else
    {
        if (row.format == 0)
        {
            ErrorStringMsg("Format not supported: %u!", unsigned(uploadFormat));
            return false;
        }
        // ES 2.0 takes sRGB data with the sRGB name as both formats.
        const GLenum format = useSRGB ? row.srgbFormat : row.format;
        // ES 2.0 normally wants the internal format equal to the pixel format. Format 14 is the
        // exception here: its pixels are passed as BGRA while the texture is declared RGBA.
        const GLint internal = uploadFormat == 14 ? GLint(GL_RGBA) : GLint(format);
        gGL.TexImage2D(target, level, internal, w, h, 0, format, row.type, pixels);
    }
    if (GetGpuCaps().flushAfterTextureUpload)
        gGL.Flush();
    return true;
}

} // namespace

// Data holds the mip levels back to back, largest first, in the source format. The path is chosen
// once, then each level is checked, prepared and sent in turn. A failure ends the loop but keeps
// the levels already sent, and their size is still recorded.
void GfxDeviceGLES20::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize,
                                      int width, int height, int format, int mipCount, unsigned uploadFlags,
                                      int skipMipLevels, int usageMode, int colorSpace)
{
    if (dimension != kTexDim2D)
    {
        ErrorStringMsg("Incorrect texture dimension! (dimension = %d)", dimension);
        return;
    }
    int uploadFormat = format;
    const UploadPath path = ChooseUpload(format, uploadFormat);
    EnsureTextureNameGLES(texture);
    // The texture must be bound before the parameter and image calls below, which act on the
    // current binding.
    SetTexture(2, 0, 0, texture, kTexDim2D, 0.0f);
    // Rows are packed with no padding. A 3-pixel RGB row is 9 bytes; with GL's default alignment
    // of 4 it would be read as 12, skewing the image and running past the buffer.
    gGL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (GetGpuCaps().hasMipMaxLevel)
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, mipCount - 1);

    // Describes what GL receives, not the source: a compressed texture decoded on the CPU goes
    // through the uncompressed call.
    const bool compressed = path == kUploadDirect && IsCompressed(format);
    const bool srgb = colorSpace == 1 || colorSpace == 2;
    // The clamp keeps at least the last level: with 5 mips and a request to skip 9, skip is 4 and
    // mip 4 is still eligible.
    const int skip = std::min(mipCount - 1, skipMipLevels);
    const uint8_t* source = data;
    const uint8_t* end = data != nullptr ? data + dataSize : nullptr;
    std::vector<uint8_t> work;
    int w = width, h = height, level = 0;
    size_t uploaded = 0;
    for (int mip = 0; mip < mipCount; ++mip)
    {
        // Measured in the source format, because it also decides how far source advances. Null
        // data is caught in the test below before any pointer arithmetic.
        const int size = ComputeTextureLevelSize(w, h, format);
        if (size <= 0 || source == nullptr || source + size > end)
        {
            ErrorStringMsg("Texture data of %d bytes ends inside mip level %d", dataSize, mip);
            break;
        }
        // Levels larger than the GPU limit are dropped along with the requested ones. Since level
        // counts only sent mips, the first one kept becomes GL level 0: a 4096-wide texture on a
        // 2048 limit starts with its mip 1.
        const bool passOver = mip < skip || w > GetGpuCaps().maxTextureSize || h > GetGpuCaps().maxTextureSize;
        if (!passOver)
        {
            const uint8_t* pixels = nullptr;
            if (!PrepareLevel(path, format, uploadFormat, source, w, h, work, pixels) ||
                !SendLevel(GL_TEXTURE_2D, level, uploadFormat, srgb, pixels, w, h, compressed))
                break;
            ++level;
            // Counts source bytes, even when the converted level sent to GL has a different size.
            uploaded += size_t(size);
        }
        // Skipped levels must advance the pointer and halve the size too, or later mips would read
        // the wrong data. Each side stops at 1: 8x2, 4x1, 2x1, 1x1.
        source += size;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    RecordTextureMemory(texture, uploaded);
}

// Replaces a rectangle of a level that already exists; a texture without a native name is left
// alone. The path is chosen as in the full upload, so the same source format leads to the same GL
// format.
void GfxDeviceGLES20::UploadTextureSubRect(TextureID texture, int mipLevel, int x, int y, int width, int height,
                                           const uint8_t* data, int dataSize, int format, int colorSpace)
{
    int uploadFormat = format;
    const UploadPath path = ChooseUpload(format, uploadFormat);
    if (TextureIdMap::QueryNativeTexture(texture) == 0 || data == nullptr)
        return;
    if (dataSize < ComputeTextureLevelSize(width, height, format))
    {
        ErrorStringMsg("Texture data of %d bytes is too small for a %dx%d rectangle", dataSize, width, height);
        return;
    }
    SetTexture(2, 0, 0, texture, kTexDim2D, 0.0f);
    // The cached unit is updated together with the GL call, so later comparisons against it stay
    // true.
    if (m_State.activeTextureUnit != 0)
    {
        gGL.ActiveTexture(GL_TEXTURE0);
        m_State.activeTextureUnit = 0;
    }
    gGL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> work;
    const uint8_t* pixels = nullptr;
    if (!PrepareLevel(path, format, uploadFormat, data, width, height, work, pixels))
        return;
    const FormatRowGLES20 row = GetFormatRow(uploadFormat);
    // Same condition as in SendLevel. For uncompressed data the pixel format has to fit the
    // existing level, so colorSpace should match the one used when the texture was created.
    const bool srgb = (colorSpace == 1 || colorSpace == 2) && GetGpuCaps().hasSRGBReadWrite;
    if (path == kUploadDirect && IsCompressed(format))
        gGL.CompressedTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, row.format,
                                    ComputeTextureLevelSize(width, height, format), pixels);
    else
        gGL.TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, srgb ? row.srgbFormat : row.format,
                          row.type, pixels);
    if (GetGpuCaps().flushAfterTextureUpload)
        gGL.Flush();
}

// The six faces lie one after another, faceDataSize bytes apart, each with its own mip chain from
// largest to smallest. No mip is skipped, so the mip index is also the GL level.
void GfxDeviceGLES20::UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size,
                                        int format, int mipCount, int colorSpace)
{
    // This order is the order of the faces in data.
    static const GLenum kFaces[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                                     GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                                     GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};
    if (data == nullptr)
        return;
    int uploadFormat = format;
    const UploadPath path = ChooseUpload(format, uploadFormat);
    EnsureTextureNameGLES(texture);
    SetTexture(2, 0, 0, texture, kTexDimCUBE, 0.0f);
    gGL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool compressed = path == kUploadDirect && IsCompressed(format);
    const bool srgb = colorSpace == 1 || colorSpace == 2;
    std::vector<uint8_t> work;
    size_t uploaded = 0;
    for (int face = 0; face < 6; ++face)
    {
        const uint8_t* source = data + size_t(face) * faceDataSize;
        const uint8_t* faceEnd = source + faceDataSize;
        int s = size;
        for (int mip = 0; mip < mipCount; ++mip)
        {
            const int levelSize = ComputeTextureLevelSize(s, s, format);
            // The break leaves only this face's mip loop. The next face still starts at its own
            // offset, so one bad face does not shift the others.
            if (levelSize <= 0 || source + levelSize > faceEnd)
            {
                ErrorStringMsg("Cube face %d data of %d bytes ends inside mip level %d", face, faceDataSize, mip);
                break;
            }
            const uint8_t* pixels = nullptr;
            if (!PrepareLevel(path, format, uploadFormat, source, s, s, work, pixels) ||
                !SendLevel(kFaces[face], mip, uploadFormat, srgb, pixels, s, s, compressed))
                break;
            uploaded += size_t(levelSize);
            source += levelSize;
            s = std::max(1, s / 2);
        }
    }
    RecordTextureMemory(texture, uploaded);
}

// Only logs the error: no texture name is created and no memory is recorded.
void GfxDeviceGLES20::UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}
