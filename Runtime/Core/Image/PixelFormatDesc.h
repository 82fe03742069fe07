#pragma once

#include <cstdint>

// Bits of PixelFormatDesc::flags.
enum PixelFormatFlags : uint32_t
{
    kPixelFormatBitsPerPixelMask = 0x0000FFFF,
    kPixelFormatSingleChannel = 0x08000000,
    kPixelFormatFromMasks = 0x10000000,
    kPixelFormatFloat = 0x20000000,
    kPixelFormatInteger = 0x80000000,
};

// Byte index of a channel inside the width and top-bit words.
enum PixelChannelByte
{
    kChannelByteB = 0,
    kChannelByteG = 1,
    kChannelByteR = 2,
    kChannelByteA = 3,
};

// Describes an uncompressed pixel layout by its size and one bit mask per
// channel, so the blitter can convert between layouts without knowing texture
// format numbers. A pixel is read as a little-endian unsigned integer of
// bytes-per-pixel bytes; a mask of 0 means the channel is absent.
struct PixelFormatDesc
{
    uint32_t flags;
    uint32_t rMask;
    uint32_t gMask;
    uint32_t bMask;
    uint32_t aMask;
    // One byte per channel in the order B, G, R, A (lowest byte first): the
    // number of bits from the lowest to the highest set bit of the mask.
    uint32_t channelWidths;
    // One byte per channel in the order B, G, R, A: the index of the highest
    // set bit of the mask, 0xFF for an empty mask.
    uint32_t channelTopBits;

    // All seven words 0: the descriptor of compressed and unknown formats.
    PixelFormatDesc();
    // The mask constructor. kind is kPixelFormatInteger or kPixelFormatFloat.
    PixelFormatDesc(uint32_t bitsPerPixel, uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint32_t kind);

    int GetBytesPerPixel() const { return (flags >> 3) & 0x1FFF; }
    bool IsInteger() const { return (flags & kPixelFormatInteger) != 0; }
    uint32_t GetChannelWidth(PixelChannelByte channel) const { return (channelWidths >> (8 * channel)) & 0xFF; }
    uint32_t GetChannelTopBit(PixelChannelByte channel) const { return (channelTopBits >> (8 * channel)) & 0xFF; }
};

// Width (lowest to highest set bit, inclusive) and top bit of a mask; an empty
// mask gives width 0 and top bit 0xFF.
void AnalyzeChannelMask(uint32_t mask, uint8_t& width, uint8_t& topBit);

// Equal flags and masks; the derived width and top-bit words are not compared.
bool SamePixelFormat(const PixelFormatDesc& a, const PixelFormatDesc& b);

// The descriptor of a texture format number; all zero for compressed and
// unknown formats.
PixelFormatDesc GetPixelFormatDesc(int textureFormat);

// The layouts the blitter has dedicated row functions for. Built once, on
// first use.
const PixelFormatDesc& Layout565();
const PixelFormatDesc& Layout888();
const PixelFormatDesc& Layout4444();
const PixelFormatDesc& Layout8888();
