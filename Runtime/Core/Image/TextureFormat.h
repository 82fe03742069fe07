#pragma once

// Texture pixel formats (an int32 in memory and in files) and the size
// arithmetic of image levels and mip chains. Valid codes are 1-14, 30-36 and
// 38-59; "uncompressed" are 1-14 and "compressed" 10-12, 30-36 and 38-59.
enum TextureFormat
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatAlphaLum16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatReserved38 = 38,
    kTexFormatReserved39 = 39,
    kTexFormatReserved40 = 40,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGB_5x5 = 49,
    kTexFormatASTC_RGB_6x6 = 50,
    kTexFormatASTC_RGB_8x8 = 51,
    kTexFormatASTC_RGB_10x10 = 52,
    kTexFormatASTC_RGB_12x12 = 53,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_5x5 = 55,
    kTexFormatASTC_RGBA_6x6 = 56,
    kTexFormatASTC_RGBA_8x8 = 57,
    kTexFormatASTC_RGBA_10x10 = 58,
    kTexFormatASTC_RGBA_12x12 = 59,
};

// 0 for every compressed and unlisted code.
int GetBytesPerPixel(int format);
int GetRowBytes(int width, int format);
bool IsValidTextureFormat(int format);
bool IsCompressedTextureFormat(int format);
// 4 for the 4x4-block formats that are copied block by block (DXT, ETC,
// ATC, EAC); 1 for all others, PVRTC and ASTC included.
int GetTextureFormatBlockSize(int format);
// The granularity in pixels to which a level is padded before software
// decoding: 16 for PVRTC 2 bpp, 8 for PVRTC 4 bpp, 4 for the block formats.
int GetDecompressAlignment(int format);

// Bytes of one image level.
int ComputeTextureLevelSize(int width, int height, int format);
// The sum of levelCount levels, each halving width and height (never below
// 1); 0 for an empty image or a count below 1.
int ComputeTextureSize(int width, int height, int format, int levelCount);
int ComputeTextureSizeWithMips(int width, int height, int format);
// floor(log2(max(width, height, depth))) + 1.
int CalculateMipMapCount(int width, int height, int depth);
// How many top levels of the source to skip so a level fits the target.
int GetMipLevelSkip(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);
