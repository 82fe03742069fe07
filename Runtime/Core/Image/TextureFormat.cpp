/*
 * Answers questions about texture format codes: which are valid or compressed, how large their
 * blocks are, and how many bytes a level or a whole mip chain takes. The chain sizes add up single
 * levels, which use a formula per family or fall back to bytes per pixel.
 */
#include "Runtime/Core/Image/TextureFormat.h"

#include <algorithm>
#include <bit>

namespace
{
// Bytes per pixel of codes 0-14; BGRA32 (14) is answered separately.
const int kBytesPerPixel[15] = {0, 1, 2, 3, 4, 4, 16, 2, 3, 2, 0, 0, 0, 2, 0};

// Rounded-down base-2 logarithm: 100 gives 6. Zero and negative values give 0.
int HighestBit(int value)
{
    return value > 0 ? std::bit_width(unsigned(value)) - 1 : 0;
}
} // namespace

int GetBytesPerPixel(int format)
{
    if (format == kTexFormatBGRA32)
        return 4;
    return format >= 0 && format < 15 ? kBytesPerPixel[format] : 0;
}

// Gives 0 for compressed formats, which have no whole number of bytes per pixel.
int GetRowBytes(int width, int format)
{
    return width * GetBytesPerPixel(format);
}

// The gaps are 0, 15-29 and 37; the reserved codes 38-40 count as valid.
bool IsValidTextureFormat(int format)
{
    return (format >= 1 && format <= 14) || (format >= 30 && format <= 36) || (format >= 38 && format <= 59);
}

bool IsCompressedTextureFormat(int format)
{
    return (format >= 10 && format <= 12) || (format >= 30 && format <= 36) || (format >= 38 && format <= 59);
}

// PVRTC and ASTC also answer 1 here; GetDecompressAlignment covers PVRTC separately.
int GetTextureFormatBlockSize(int format)
{
    return (format >= 10 && format <= 12) || (format >= 34 && format <= 36) || (format >= 41 && format <= 47) ? 4
                                                                                                             : 1;
}

int GetDecompressAlignment(int format)
{
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return 16;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return 8;
    return GetTextureFormatBlockSize(format);
}

int ComputeTextureLevelSize(int width, int height, int format)
{
    // Used by the DXT and ATC cases only: 5x5 in DXT1 takes 4 blocks, 32 bytes.
    const int blocks = ((width + 3) / 4) * ((height + 3) / 4);
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatATC_RGB4:
        return blocks * 8;
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA8:
        return blocks * 16;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        // The minimum of 16x8 pixels is 2x2 blocks, 32 bytes.
        return (std::max(width, 16) * 2 * std::max(height, 8) + 7) / 8;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return (std::max(width, 8) * 4 * std::max(height, 8) + 7) / 8;
    // Four bits a pixel with a 4-pixel minimum, not rounded to whole blocks.
    case kTexFormatETC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return (std::max(width, 4) * 4 * std::max(height, 4) + 7) / 8;
    case kTexFormatEAC_RG:
    case kTexFormatEAC_RG_SIGNED:
    case kTexFormatETC2_RGBA8:
        return (std::max(width, 4) * 8 * std::max(height, 4) + 7) / 8;
    case kTexFormatReserved38:
    case kTexFormatReserved39:
    case kTexFormatReserved40:
        return 0;
    default:
        break;
    }
    if (format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12)
    {
        static const int kBlockSide[6] = {4, 5, 6, 8, 10, 12};
        // Codes six apart share a block side; each block takes 16 bytes.
        const int side = kBlockSide[(format - kTexFormatASTC_RGB_4x4) % 6];
        return ((width + side - 1) / side) * ((height + side - 1) / side) * 16;
    }
    return height * GetRowBytes(width, format);
}

int ComputeTextureSize(int width, int height, int format, int levelCount)
{
    if (width == 0 || height == 0 || levelCount <= 0)
        return 0;
    int size = 0;
    for (int level = 0; level < levelCount; ++level)
    {
        // An 8x8 image at 4 bytes a pixel with 3 levels takes 256 + 64 + 16 = 336 bytes.
        size += ComputeTextureLevelSize(width, height, format);
        // Sides stop at 1, so a long, thin image keeps shrinking along its longer side.
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    return size;
}

int ComputeTextureSizeWithMips(int width, int height, int format)
{
    return ComputeTextureSize(width, height, format, CalculateMipMapCount(width, height, 1));
}

int CalculateMipMapCount(int width, int height, int depth)
{
    // A 256x64 image has 8 + 1 = 9 levels, down to 1x1.
    return HighestBit(std::max({width, height, depth})) + 1;
}

int GetMipLevelSkip(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
{
    // The larger drop wins: 1024x512 to 256x256 skips max(2, 1) = 2 levels. A larger target skips
    // none.
    return std::max({0, HighestBit(sourceWidth) - HighestBit(targetWidth),
                     HighestBit(sourceHeight) - HighestBit(targetHeight)});
}
