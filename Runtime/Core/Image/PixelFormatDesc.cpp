/*
 * Turns texture format numbers into channel masks and derives from each mask the width and top bit
 * that conversion shifts can be built from. The mask constructor runs AnalyzeChannelMask on each
 * channel and packs the results one byte apiece. GetPixelFormatDesc and the Layout functions spell
 * out the same masks separately, so formats 7, 8, 2 and 14 match the 565, 888, 4444 and 8888
 * layouts under SamePixelFormat only while both places agree.
 */
#include "Runtime/Core/Image/PixelFormatDesc.h"

PixelFormatDesc::PixelFormatDesc()
    : flags(0), rMask(0), gMask(0), bMask(0), aMask(0), channelWidths(0), channelTopBits(0)
{
}

void AnalyzeChannelMask(uint32_t mask, uint8_t& width, uint8_t& topBit)
{
    // Handled apart because the bit-count builtins are undefined for 0.
    if (mask == 0)
    {
        width = 0;
        topBit = 0xFF;
        return;
    }
    // For 0x07E0 there are 21 leading zeros, so top is 10; low is 5 and the width 6.
    int top = 31 - __builtin_clz(mask);
    int low = __builtin_ctz(mask);
    width = (uint8_t)(top - low + 1);
    topBit = (uint8_t)top;
}

PixelFormatDesc::PixelFormatDesc(uint32_t bitsPerPixel, uint32_t r, uint32_t g, uint32_t b, uint32_t a,
                                 uint32_t kind)
    : flags(bitsPerPixel | kind | kPixelFormatFromMasks), rMask(r), gMask(g), bMask(b), aMask(a)
{
    // The order must match PixelChannelByte, as the index selects the byte. For 565 the widths
    // become 0x00050605 and the top bits 0xFF0F0A04.
    const uint32_t masks[4] = {b, g, r, a};
    channelWidths = 0;
    channelTopBits = 0;
    for (int i = 0; i < 4; ++i)
    {
        uint8_t width, top;
        AnalyzeChannelMask(masks[i], width, top);
        channelWidths |= (uint32_t)width << (8 * i);
        channelTopBits |= (uint32_t)top << (8 * i);
    }
}

bool SamePixelFormat(const PixelFormatDesc& a, const PixelFormatDesc& b)
{
    return a.flags == b.flags && a.rMask == b.rMask && a.gMask == b.gMask && a.bMask == b.bMask &&
           a.aMask == b.aMask;
}

PixelFormatDesc GetPixelFormatDesc(int textureFormat)
{
    switch (textureFormat)
    {
    case 1:
    {
        // Alpha only, built directly: only the B and A bytes of the derived
        // words are filled in.
        PixelFormatDesc desc;
        // Lacks kPixelFormatFromMasks, so it never equals a descriptor from the mask constructor.
        // The G and R top bits stay 0, not 0xFF; test the mask or width for absence.
        desc.flags = kPixelFormatInteger | kPixelFormatSingleChannel | 8;
        desc.aMask = 0xFF;
        desc.channelWidths = 8u << (8 * kChannelByteA);
        desc.channelTopBits = (7u << (8 * kChannelByteA)) | (0xFFu << (8 * kChannelByteB));
        return desc;
    }
    case 2: return PixelFormatDesc(16, 0x0F00, 0x00F0, 0x000F, 0xF000, kPixelFormatInteger);
    case 3: return PixelFormatDesc(24, 0x0000FF, 0x00FF00, 0xFF0000, 0, kPixelFormatInteger);
    // The lowest mask byte comes first in memory, so this layout is stored as R, G, B, A.
    case 4: return PixelFormatDesc(32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, kPixelFormatInteger);
    case 5: return PixelFormatDesc(32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF, kPixelFormatInteger);
    // Four floats; the blitter refuses float layouts, so the masks only tell
    // the channels apart.
    case 6: return PixelFormatDesc(128, 2, 4, 8, 1, kPixelFormatFloat);
    case 7: return PixelFormatDesc(16, 0xF800, 0x07E0, 0x001F, 0, kPixelFormatInteger);
    case 8: return PixelFormatDesc(24, 0xFF0000, 0x00FF00, 0x0000FF, 0, kPixelFormatInteger);
    case 13: return PixelFormatDesc(16, 0xF000, 0x0F00, 0x00F0, 0x000F, kPixelFormatInteger);
    case 14: return PixelFormatDesc(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, kPixelFormatInteger);
    default: return PixelFormatDesc();
    }
}

// Function-local statics: built on first use, thread-safe by the language.
const PixelFormatDesc& Layout565()
{
    static const PixelFormatDesc desc(16, 0xF800, 0x07E0, 0x001F, 0, kPixelFormatInteger);
    return desc;
}

const PixelFormatDesc& Layout888()
{
    static const PixelFormatDesc desc(24, 0xFF0000, 0x00FF00, 0x0000FF, 0, kPixelFormatInteger);
    return desc;
}

const PixelFormatDesc& Layout4444()
{
    static const PixelFormatDesc desc(16, 0x0F00, 0x00F0, 0x000F, 0xF000, kPixelFormatInteger);
    return desc;
}

const PixelFormatDesc& Layout8888()
{
    static const PixelFormatDesc desc(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, kPixelFormatInteger);
    return desc;
}
