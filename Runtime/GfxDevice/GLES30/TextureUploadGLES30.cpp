// Texture upload of the OpenGL ES 3.0 device: native formats go up as they
// are, a few are converted on the CPU, and compressed formats the GPU lacks
// are decoded into RGBA.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Core/Image/BlitImage.h"
#include "Runtime/Core/Image/Blitter.h"
#include "Runtime/Core/Image/TextureDecompression.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// Kind of a table row. Native rows go to GL unchanged, convert rows name another format code to
// blit into first, and compressed rows still need the GpuCaps check in ChoosePath before GL gets
// the blocks.
enum FormatKind
{
    kKindNone = 0,
    kKindNative = 1,
    kKindConvert = 2,
    kKindCompressed = 3
};

// One format code as GL sees it. Compressed rows leave format and type at 0 because
// glCompressedTexImage2D takes just the internal format. Convert rows leave the four GL fields at
// 0 and rely on the row of convertTo instead.
struct FormatRowGLES30
{
    int kind;
    GLenum internal;
    GLenum srgbInternal;
    GLenum format;
    GLenum type;
    // Format code to convert into. It must lead to a native row, since LevelUploader looks that
    // row up once and hands its enums straight to GL; the table uses 3 and 4.
    int convertTo;
};

FormatRowGLES30 GetFormatRow(int code)
{
    switch (code)
    {
    case 1: return {kKindNative, GL_ALPHA, 0, GL_ALPHA, GL_UNSIGNED_BYTE, 0};
    case 2:
    case 13: return {kKindNative, GL_RGBA4, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0};
    case 3: return {kKindNative, GL_RGB8, GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE, 0};
    case 4: return {kKindNative, GL_RGBA8, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, 0};
    case 5: return {kKindConvert, 0, 0, 0, 0, 4};
    case 6: return {kKindNative, GL_RGBA16F, 0, GL_RGBA, GL_HALF_FLOAT, 0};
    case 7: return {kKindNative, GL_RGB565, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0};
    case 8: return {kKindConvert, 0, 0, 0, 0, 3};
    case 9: return {kKindNative, GL_LUMINANCE_ALPHA, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 0};
    case 10: return {kKindCompressed, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT, 0, 0, 0};
    case 11:
        return {kKindCompressed, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 0, 0, 0};
    case 12:
        return {kKindCompressed, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 0, 0, 0};
    case 30: return {kKindCompressed, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0, 0, 0};
    case 31: return {kKindCompressed, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, 0, 0};
    case 32: return {kKindCompressed, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0, 0, 0};
    case 33: return {kKindCompressed, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, 0, 0};
    // ETC2 decoders read ETC1 data as it is.
    case 34: return {kKindCompressed, GL_COMPRESSED_RGB8_ETC2, 0, 0, 0, 0};
    case 35: return {kKindCompressed, GL_ATC_RGB_AMD, 0, 0, 0, 0};
    case 36: return {kKindCompressed, GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0, 0, 0, 0};
    case 37: return {kKindConvert, 0, 0, 0, 0, 4};
    // Camera frames: BGRA through GL_EXT_texture_format_BGRA8888, as on ES 2.0.
    case 14: return {kKindNative, GL_BGRA_EXT, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0};
    case 41: return {kKindCompressed, GL_COMPRESSED_R11_EAC, 0, 0, 0, 0};
    case 42: return {kKindCompressed, GL_COMPRESSED_SIGNED_R11_EAC, 0, 0, 0, 0};
    case 43: return {kKindCompressed, GL_COMPRESSED_RG11_EAC, 0, 0, 0, 0};
    case 44: return {kKindCompressed, GL_COMPRESSED_SIGNED_RG11_EAC, 0, 0, 0, 0};
    case 45: return {kKindCompressed, GL_COMPRESSED_RGB8_ETC2, 0, 0, 0, 0};
    case 46: return {kKindCompressed, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 0, 0, 0, 0};
    case 47: return {kKindCompressed, GL_COMPRESSED_RGBA8_ETC2_EAC, 0, 0, 0, 0};
    default: break;
    }
    if (code >= 48 && code <= 59)
    {
        // Twelve codes share six block sizes: 48 to 53 and 54 to 59 run through the same list.
        // Code 56, for example, gives (56 - 48) % 6 = 2, the 6x6 entry.
        static const GLenum kAstc[6] = {GL_COMPRESSED_RGBA_ASTC_4x4_KHR,   GL_COMPRESSED_RGBA_ASTC_5x5_KHR,
                                        GL_COMPRESSED_RGBA_ASTC_6x6_KHR,   GL_COMPRESSED_RGBA_ASTC_8x8_KHR,
                                        GL_COMPRESSED_RGBA_ASTC_10x10_KHR, GL_COMPRESSED_RGBA_ASTC_12x12_KHR};
        return {kKindCompressed, kAstc[(code - 48) % 6], 0, 0, 0, 0};
    }
    return {kKindNone, 0, 0, 0, 0, 0};
}

// Serves just the warning in ChoosePath, so a change here alters a log line and not the upload.
// ASTC codes, 48 to 59, come out as UNKNOWN.
const char* FamilyName(int code)
{
    if (code >= 30 && code <= 33)
        return "PVRTC";
    if (code >= 10 && code <= 12)
        return "DXT";
    if (code == 34)
        return "ETC1";
    if (code == 35 || code == 36)
        return "ATC";
    if (code >= 45 && code <= 47)
        return "ETC2";
    if (code >= 41 && code <= 44)
        return "EAC";
    return "UNKNOWN";
}

enum UploadPath
{
    kPathNative,
    kPathCompressed,
    kPathConvert,
    kPathDecompress
};

UploadPath ChoosePath(int format, const FormatRowGLES30& row)
{
    if (row.kind == kKindCompressed)
    {
        // The range test comes first because format indexes the caps array; a code outside it
        // falls through to decompression.
        if (format > 0 && format < kTexFormatCount && GetGpuCaps().supportsTextureFormat[format])
            return kPathCompressed;
        PrintToConsole("WARNING: %s compressed texture format not supported, decompressing!\n", FamilyName(format));
        return kPathDecompress;
    }
    if (row.kind == kKindConvert)
    {
        PrintToConsole("WARNING: no native support for texture format %d, converting to %d!\n", format,
                       row.convertTo);
        return kPathConvert;
    }
    return kPathNative;
}

int LevelDimension(int size, int level)
{
    // Halves the size once per level and stops at 1: a side of 20 gives 2 at level 3, and 0,
    // raised to 1, at level 5. The shift is capped at 31 because shifting a 32-bit int by 32 or
    // more is undefined.
    return std::max(size >> std::min(level, 31), 1);
}

// The bytes of one level the GL call receives, after the path's work.
struct LevelUpload
{
    const uint8_t* pixels;
    int size;
};

// Carries the format decisions of one upload call: the constructor fixes the path and internal
// format, and the other methods apply them level by level. It binds nothing itself, so the texture
// must be bound and the unpack alignment set before Upload or UploadRect runs.
class LevelUploader
{
public:
    LevelUploader(int format, bool srgb) : m_Format(format), m_Row(GetFormatRow(format)), m_Path(ChoosePath(format, m_Row))
    {
        // An sRGB request counts where the row has an sRGB variant. Code 4 with srgb set gives
        // GL_SRGB8_ALPHA8, while code 7 stays at GL_RGB565.
        m_Internal = srgb && m_Row.srgbInternal != 0 ? m_Row.srgbInternal : m_Row.internal;
        // Decoded blocks are plain RGBA bytes, so the compressed enum picked above has to be
        // replaced, or GL would reject the pixel upload.
        if (m_Path == kPathDecompress)
            m_Internal = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
        if (m_Path == kPathConvert)
        {
            m_Target = GetFormatRow(m_Row.convertTo);
            m_Internal = m_Target.internal;
        }
    }

    // Uploads the whole level (target is a 2D or cube face target).
    int Upload(GLenum target, int level, const uint8_t* data, int w, int h)
    {
        const int sourceSize = ComputeTextureLevelSize(w, h, m_Format);
        switch (m_Path)
        {
        case kPathNative:
            gGL.TexImage2D(target, level, GLint(m_Internal), w, h, 0, m_Row.format, m_Row.type, data);
            return sourceSize;
        case kPathCompressed:
            gGL.CompressedTexImage2D(target, level, m_Internal, w, h, 0, sourceSize, data);
            return sourceSize;
        case kPathConvert:
        {
            const uint8_t* pixels = Convert(data, w, h);
            gGL.TexImage2D(target, level, GLint(m_Internal), w, h, 0, m_Target.format, m_Target.type, pixels);
            return w * h * GetPixelFormatDesc(m_Row.convertTo).GetBytesPerPixel();
        }
        case kPathDecompress:
        {
            // Rounds both sides up to whole 4x4 blocks: 2 becomes (2 + 3) & ~3 = 4 and 10 becomes
            // 12, while 8 stays 8.
            const int paddedW = (w + 3) & ~3, paddedH = (h + 3) & ~3;
            // A format without a decoder is not uploaded at all.
            if (!Decompress(data, w, h, paddedW, paddedH))
            {
                ErrorStringMsg("Decompressing level %d failed!", level);
                return 0;
            }
            // The scratch rows are the padded width apart; GL is told so, so
            // levels narrower than 4 pixels read their own rows.
            gGL.PixelStorei(GL_UNPACK_ROW_LENGTH, paddedW);
            gGL.TexImage2D(target, level, GLint(m_Internal), w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_Scratch.data());
            // Row length is context state and would skew later uploads, so it goes back to 0,
            // which means rows as wide as the image.
            gGL.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            return paddedW * paddedH * 4;
        }
        }
        return sourceSize;
    }

    // Replaces part of a level of the bound 2D texture; data holds just the rectangle. The level
    // must have storage already, since glTexSubImage2D and its compressed twin do not allocate.
    void UploadRect(int level, int x, int y, int w, int h, const uint8_t* data)
    {
        switch (m_Path)
        {
        case kPathCompressed:
            // Block formats such as ETC2 need a rectangle that starts on a block boundary and ends
            // on one or at the level's edge. Nothing here rounds x, y, w or h, so callers have to
            // keep to that.
            gGL.CompressedTexSubImage2D(GL_TEXTURE_2D, level, x, y, w, h, m_Internal,
                                        ComputeTextureLevelSize(w, h, m_Format), data);
            break;
        case kPathDecompress:
        {
            const int paddedW = (w + 3) & ~3, paddedH = (h + 3) & ~3;
            if (!Decompress(data, w, h, paddedW, paddedH))
            {
                ErrorString("Decompressing texture data failed!");
                break;
            }
            gGL.PixelStorei(GL_UNPACK_ROW_LENGTH, paddedW);
            gGL.TexSubImage2D(GL_TEXTURE_2D, level, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, m_Scratch.data());
            gGL.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            break;
        }
        case kPathConvert:
            gGL.TexSubImage2D(GL_TEXTURE_2D, level, x, y, w, h, m_Target.format, m_Target.type, Convert(data, w, h));
            break;
        default:
            gGL.TexSubImage2D(GL_TEXTURE_2D, level, x, y, w, h, m_Row.format, m_Row.type, data);
            break;
        }
    }

    bool IsCompressedSource() const { return m_Row.kind == kKindCompressed; }
    GLenum Internal() const { return m_Internal; }
    UploadPath Path() const { return m_Path; }
    const FormatRowGLES30& Row() const { return m_Path == kPathConvert ? m_Target : m_Row; }
    // Blits tightly packed pixels from m_Format to the convertTo format. The result lives in
    // m_Scratch, so the pointer holds until the next Convert or Decompress on this uploader. It is
    // meant for the convert path: other rows have 0 as convertTo.
    const uint8_t* Convert(const uint8_t* data, int w, int h)
    {
        const PixelFormatDesc from = GetPixelFormatDesc(m_Format), to = GetPixelFormatDesc(m_Row.convertTo);
        m_Scratch.resize(size_t(w) * h * to.GetBytesPerPixel());
        const BlitImage target(w, h, w * to.GetBytesPerPixel(), to, m_Scratch.data());
        const BlitImage source(w, h, w * from.GetBytesPerPixel(), from, const_cast<uint8_t*>(data));
        Blit(target, source, 0);
        return m_Scratch.data();
    }

private:
    bool Decompress(const uint8_t* data, int w, int h, int paddedW, int paddedH)
    {
        // Refilled with zeros for each level, so texels the decoder leaves unwritten do not show
        // the previous level's.
        m_Scratch.assign(size_t(paddedW) * paddedH * 4, 0);
        return DecompressTextureImage(m_Format, w, h, data, paddedW, paddedH, m_Scratch.data());
    }

    int m_Format;
    // Declared before m_Path because members initialise in declaration order and ChoosePath reads
    // m_Row.
    FormatRowGLES30 m_Row;
    FormatRowGLES30 m_Target = {};
    UploadPath m_Path;
    GLenum m_Internal = 0;
    std::vector<uint8_t> m_Scratch;
};

} // namespace

void GfxDeviceGLES30::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize,
                                      int width, int height, int format, int mipCount, unsigned uploadFlags,
                                      int skipMipLevels, int usageMode, int colorSpace)
{
    LevelUploader uploader(format, colorSpace == 1 || colorSpace == 2);
    EnsureTextureNameGLES(texture);
    SetTexture(2, 0, 0, texture, dimension, INFINITY);
    // Source rows are tightly packed. With GL's default alignment of 4, a 5 pixel RGB row of 15
    // bytes would be read as 16 and the image would shear.
    gGL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Without data no image is defined and no memory is recorded, though the binding and the
    // alignment above have been done.
    if (data == nullptr)
        return;
    // Passed-over top levels: the data and the base size move down.
    const uint8_t* end = data + dataSize;
    // Keeps at least one level: with 5 mips and a request to skip 9, skip becomes 4 and the last
    // level remains.
    const int skip = std::clamp(skipMipLevels, 0, std::max(0, mipCount - 1));
    for (int level = 0; level < skip; ++level)
        data += ComputeTextureLevelSize(LevelDimension(width, level), LevelDimension(height, level), format);
    // GL level 0 becomes the first level kept: a 256x64 texture with 2 levels skipped starts at
    // 64x16.
    const int baseW = LevelDimension(width, skip), baseH = LevelDimension(height, skip);
    const int levels = mipCount - skip;
    size_t uploaded = 0;
    for (int level = 0; level < levels; ++level)
    {
        const int w = LevelDimension(baseW, level), h = LevelDimension(baseH, level);
        const int size = ComputeTextureLevelSize(w, h, format);
        // Stops at the first level that has no size or does not fit in the remaining data, so GL
        // is not handed a level that reaches past the buffer. Levels already sent stay.
        if (size <= 0 || data + size > end)
        {
            ErrorStringMsg("Texture data of %d bytes ends inside mip level %d", dataSize, level + skip);
            break;
        }
        uploaded += size_t(uploader.Upload(GL_TEXTURE_2D, level, data, w, h));
        data += size;
    }
    // GL's default maximum level is 1000, which leaves a mipmapped texture incomplete unless its
    // chain goes down to 1x1. Levels count from the first one kept: 5 mips with 2 skipped give a
    // maximum of 2.
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    RecordTextureMemory(texture, uploaded);
}

void GfxDeviceGLES30::UploadTextureSubRect(TextureID texture, int mipLevel, int x, int y, int width, int height,
                                           const uint8_t* data, int dataSize, int format, int colorSpace)
{
    // Checked before any GL state changes, so a rejected call leaves the bindings as they were.
    // Null data ends in the same message.
    if (data == nullptr || dataSize < ComputeTextureLevelSize(width, height, format))
    {
        ErrorStringMsg("Texture data of %d bytes is too small for a %dx%d rectangle", dataSize, width, height);
        return;
    }
    LevelUploader uploader(format, false);
    EnsureTextureNameGLES(texture);
    SetTexture(2, 0, 0, texture, kTexDim2D, INFINITY);
    gGL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    uploader.UploadRect(mipLevel, x, y, width, height, data);
}

void GfxDeviceGLES30::UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size,
                                        int format, int mipCount, int colorSpace)
{
    // Face i of the data goes to entry i, so the caller's buffer must hold the faces in this
    // order.
    static const GLenum kFaces[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                                     GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                                     GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};
    LevelUploader uploader(format, colorSpace == 1 || colorSpace == 2);
    EnsureTextureNameGLES(texture);
    SetTexture(2, 0, 0, texture, kTexDimCUBE, INFINITY);
    gGL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (data == nullptr)
        return;
    size_t uploaded = 0;
    for (int face = 0; face < 6; ++face)
    {
        // Each face starts at its own multiple of faceDataSize, so a face that is cut short does
        // not move the next one.
        const uint8_t* source = data + size_t(face) * faceDataSize;
        const uint8_t* faceEnd = source + faceDataSize;
        for (int level = 0; level < mipCount; ++level)
        {
            const int s = LevelDimension(size, level);
            const int bytes = ComputeTextureLevelSize(s, s, format);
            // The break leaves this face's mip loop and no more; the remaining faces are still
            // tried.
            if (bytes <= 0 || source + bytes > faceEnd)
            {
                ErrorStringMsg("Cube face %d data of %d bytes ends inside mip level %d", face, faceDataSize, level);
                break;
            }
            uploaded += size_t(uploader.Upload(kFaces[face], level, source, s, s));
            source += bytes;
        }
    }
    gGL.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, mipCount - 1);
    RecordTextureMemory(texture, uploaded);
}

void GfxDeviceGLES30::UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth,
                                      int format, int mipCount)
{
    const FormatRowGLES30 row = GetFormatRow(format);
    EnsureTextureNameGLES(texture);
    SetTexture(2, 0, 0, texture, kTexDim3D, INFINITY);
    gGL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Refused before the data is looked at, since no 3D path here sends or decodes blocks. The
    // texture is bound by now but gets no image.
    if (row.kind == kKindCompressed)
    {
        ErrorString("Compressed 3D textures are not supported!");
        return;
    }
    if (data == nullptr)
        return;
    LevelUploader uploader(format, false);
    size_t uploaded = 0;
    for (int level = 0; level < mipCount; ++level)
    {
        const int w = LevelDimension(width, level), h = LevelDimension(height, level);
        // Depth shrinks with the level too, as GL expects for 3D mips: 16x16x4 is followed by
        // 8x8x2 and 4x4x1.
        const int d = LevelDimension(depth, level);
        // Source bytes of one slice. No total size is passed in, so data must hold slice * d bytes
        // for each level.
        const int slice = ComputeTextureLevelSize(w, h, format);
        if (row.kind == kKindConvert)
        {
            const FormatRowGLES30& target = uploader.Row();
            const int targetSlice = w * h * GetPixelFormatDesc(row.convertTo).GetBytesPerPixel();
            // Convert reuses its scratch buffer for each slice, so the results are gathered here
            // to give TexImage3D one contiguous volume.
            std::vector<uint8_t> slices(size_t(targetSlice) * d);
            for (int z = 0; z < d; ++z)
            {
                const uint8_t* converted = uploader.Convert(data + size_t(z) * slice, w, h);
                std::copy(converted, converted + targetSlice, slices.begin() + size_t(z) * targetSlice);
            }
            gGL.TexImage3D(GL_TEXTURE_3D, level, GLint(target.internal), w, h, d, 0, target.format, target.type,
                           slices.data());
            uploaded += slices.size();
        }
        else
        {
            gGL.TexImage3D(GL_TEXTURE_3D, level, GLint(row.internal), w, h, d, 0, row.format, row.type, data);
            uploaded += size_t(slice) * d;
        }
        // Advances by source bytes on both branches; the converted size can differ and would
        // misplace the next level.
        data += size_t(slice) * d;
    }
    gGL.TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, mipCount - 1);
    RecordTextureMemory(texture, uploaded);
}
