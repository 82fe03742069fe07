#include "Runtime/Core/Image/TextureDecompression.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Image/PixelFormatDesc.h"

namespace
{
struct RGBA
{
    int r, g, b, a;
};

uint16_t Read16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

RGBA From565(uint16_t c)
{
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2), 255};
}

RGBA Mix(const RGBA& a, const RGBA& b, int wa, int wb, int divisor)
{
    return {(a.r * wa + b.r * wb) / divisor, (a.g * wa + b.g * wb) / divisor, (a.b * wa + b.b * wb) / divisor,
            (a.a * wa + b.a * wb) / divisor};
}

void Put(uint8_t* destination, int pitch, int x, int y, const RGBA& c)
{
    uint8_t* p = destination + size_t(y) * pitch + size_t(x) * 4;
    p[0] = uint8_t(std::clamp(c.r, 0, 255));
    p[1] = uint8_t(std::clamp(c.g, 0, 255));
    p[2] = uint8_t(std::clamp(c.b, 0, 255));
    p[3] = uint8_t(std::clamp(c.a, 0, 255));
}

// The colour part of a DXT block; fourColors forces the four-colour palette
// (DXT3 and DXT5 blocks have no transparent entry).
void DecodeColorBlock(const uint8_t* block, bool fourColors, RGBA out[16])
{
    const uint16_t c0 = Read16(block), c1 = Read16(block + 2);
    RGBA palette[4] = {From565(c0), From565(c1), {}, {}};
    if (c0 > c1 || fourColors)
    {
        palette[2] = Mix(palette[0], palette[1], 2, 1, 3);
        palette[3] = Mix(palette[0], palette[1], 1, 2, 3);
    }
    else
    {
        palette[2] = Mix(palette[0], palette[1], 1, 1, 2);
        palette[3] = {0, 0, 0, 0};
    }
    const uint32_t bits = Read32(block + 4);
    for (int i = 0; i < 16; ++i)
        out[i] = palette[(bits >> (2 * i)) & 3];
}

// Eight alpha values and 3-bit indices, as in DXT5 (and ATC RGBA).
void DecodeInterpolatedAlpha(const uint8_t* block, RGBA out[16])
{
    const int a0 = block[0], a1 = block[1];
    int alphas[8] = {a0, a1};
    if (a0 > a1)
        for (int i = 1; i < 7; ++i)
            alphas[i + 1] = (a0 * (7 - i) + a1 * i) / 7;
    else
    {
        for (int i = 1; i < 5; ++i)
            alphas[i + 1] = (a0 * (5 - i) + a1 * i) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        out[i].a = alphas[(bits >> (3 * i)) & 7];
}

void DecodeDXT(int format, const uint8_t* block, RGBA out[16])
{
    if (format == 10)
    {
        DecodeColorBlock(block, false, out);
        return;
    }
    DecodeColorBlock(block + 8, true, out);
    if (format == 11)
        for (int i = 0; i < 16; ++i)
        {
            const int a = (block[i / 2] >> (4 * (i & 1))) & 15;
            out[i].a = a * 17;
        }
    else
        DecodeInterpolatedAlpha(block, out);
}

void DecodeATC(int format, const uint8_t* block, RGBA out[16])
{
    const uint8_t* color = format == 36 ? block + 8 : block;
    const uint16_t c0 = Read16(color), c1 = Read16(color + 2);
    const int r0 = (c0 >> 10) & 31, g0 = (c0 >> 5) & 31, b0 = c0 & 31;
    const RGBA first = {(r0 << 3) | (r0 >> 2), (g0 << 3) | (g0 >> 2), (b0 << 3) | (b0 >> 2), 255};
    const RGBA second = From565(c1);
    RGBA palette[4];
    if (c0 & 0x8000)
    {
        palette[0] = {0, 0, 0, 255};
        palette[1] = {first.r - second.r / 4, first.g - second.g / 4, first.b - second.b / 4, 255};
        palette[2] = first;
        palette[3] = second;
    }
    else
    {
        palette[0] = first;
        palette[1] = Mix(first, second, 2, 1, 3);
        palette[2] = Mix(first, second, 1, 2, 3);
        palette[3] = second;
    }
    const uint32_t bits = Read32(color + 4);
    for (int i = 0; i < 16; ++i)
        out[i] = palette[(bits >> (2 * i)) & 3];
    if (format == 36)
        DecodeInterpolatedAlpha(block, out);
}

void DecodeETC1(const uint8_t* block, RGBA out[16])
{
    static const int kModifiers[8][2] = {{2, 8},   {5, 17},  {9, 29},   {13, 42},
                                         {18, 60}, {24, 80}, {33, 106}, {47, 183}};
    const uint32_t high = (uint32_t(block[0]) << 24) | (uint32_t(block[1]) << 16) | (uint32_t(block[2]) << 8) |
                          block[3];
    const uint32_t low = (uint32_t(block[4]) << 24) | (uint32_t(block[5]) << 16) | (uint32_t(block[6]) << 8) |
                         block[7];
    const bool differential = (high & 2) != 0;
    const bool flip = (high & 1) != 0;
    int base[2][3];
    for (int channel = 0; channel < 3; ++channel)
    {
        const int shift = 24 - 8 * channel;
        if (differential)
        {
            const int first = (high >> (shift + 3)) & 31;
            int delta = (high >> shift) & 7;
            if (delta >= 4)
                delta -= 8;
            const int second = std::clamp(first + delta, 0, 31);
            base[0][channel] = (first << 3) | (first >> 2);
            base[1][channel] = (second << 3) | (second >> 2);
        }
        else
        {
            base[0][channel] = ((high >> (shift + 4)) & 15) * 17;
            base[1][channel] = ((high >> shift) & 15) * 17;
        }
    }
    const int tables[2] = {int((high >> 5) & 7), int((high >> 2) & 7)};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            const int index = x * 4 + y;
            const int sub = flip ? (y >= 2) : (x >= 2);
            const int msb = (low >> (16 + index)) & 1, lsb = (low >> index) & 1;
            const int magnitude = kModifiers[tables[sub]][lsb];
            const int modifier = msb ? -magnitude : magnitude;
            out[y * 4 + x] = {base[sub][0] + modifier, base[sub][1] + modifier, base[sub][2] + modifier, 255};
        }
}

// PVRTC: blocks in Morton order, each with two low-resolution colours that
// are upscaled bilinearly over the image and blended per pixel by the
// block's modulation values.
uint32_t MortonIndex(int x, int y, int blocksX, int blocksY)
{
    const int minDim = std::min(blocksX, blocksY);
    uint32_t index = 0;
    int shift = 0, bit = 0;
    for (; (1 << bit) < minDim; ++bit)
    {
        index |= uint32_t((y >> bit) & 1) << shift++;
        index |= uint32_t((x >> bit) & 1) << shift++;
    }
    const int rest = blocksX > blocksY ? x >> bit : y >> bit;
    index |= uint32_t(rest) << shift;
    return index;
}

// Colour A (low) and colour B (high) of a block word in 8-bit channels.
void PvrtcColors(uint32_t word, RGBA& a, RGBA& b)
{
    const uint32_t hi = word >> 16, lo = word & 0xFFFF;
    if (hi & 0x8000)
    {
        const int r = (hi >> 10) & 31, g = (hi >> 5) & 31, bl = hi & 31;
        b = {(r << 3) | (r >> 2), (g << 3) | (g >> 2), (bl << 3) | (bl >> 2), 255};
    }
    else
    {
        const int al = (hi >> 12) & 7, r = (hi >> 8) & 15, g = (hi >> 4) & 15, bl = hi & 15;
        b = {r * 17, g * 17, bl * 17, (al << 5) | (al << 2) | (al >> 1)};
    }
    if (lo & 0x8000)
    {
        const int r = (lo >> 10) & 31, g = (lo >> 5) & 31, bl = (lo >> 1) & 15;
        a = {(r << 3) | (r >> 2), (g << 3) | (g >> 2), bl * 17, 255};
    }
    else
    {
        const int al = (lo >> 12) & 7, r = (lo >> 8) & 15, g = (lo >> 4) & 15, bl = (lo >> 1) & 7;
        a = {r * 17, g * 17, (bl << 5) | (bl << 2) | (bl >> 1), (al << 5) | (al << 2) | (al >> 1)};
    }
}

bool DecodePVRTC(int format, int width, int height, const uint8_t* source, int pitch, uint8_t* destination)
{
    const bool twoBit = format == 30 || format == 31;
    const int blockW = twoBit ? 8 : 4, blockH = 4;
    const int w = std::max(width, twoBit ? 16 : 8), h = std::max(height, 8);
    const int blocksX = w / blockW, blocksY = h / blockH;
    auto word = [&](int bx, int by, int part)
    {
        bx = (bx % blocksX + blocksX) % blocksX;
        by = (by % blocksY + blocksY) % blocksY;
        return Read32(source + size_t(MortonIndex(bx, by, blocksX, blocksY)) * 8 + part * 4);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The four block centres around the pixel and its weights.
            const int px = x - blockW / 2, py = y - blockH / 2;
            const int bx = (px >= 0 ? px : px - blockW + 1) / blockW, by = (py >= 0 ? py : py - blockH + 1) / blockH;
            const int fx = px - bx * blockW, fy = py - by * blockH;
            RGBA corners[2][2][2];
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    PvrtcColors(word(bx + i, by + j, 1), corners[j][i][0], corners[j][i][1]);
            RGBA colors[2];
            for (int k = 0; k < 2; ++k)
            {
                const int area = blockW * blockH;
                const RGBA top = Mix(corners[0][0][k], corners[0][1][k], blockW - fx, fx, 1);
                const RGBA bottom = Mix(corners[1][0][k], corners[1][1][k], blockW - fx, fx, 1);
                colors[k] = Mix(top, bottom, blockH - fy, fy, area);
            }
            // The modulation of the pixel's own block.
            const int ox = x / blockW, oy = y / blockH;
            const uint32_t modulation = word(ox, oy, 0);
            const bool punchThrough = (word(ox, oy, 1) & 1) != 0;
            const int lx = x % blockW, ly = y % blockH;
            int weight8 = 0; // out of 8
            bool transparent = false;
            if (twoBit)
            {
                // One bit a pixel: colour A or B. The interpolated mode's
                // checkerboard is read as the stored half with its neighbours
                // taking the nearest stored value.
                if (!punchThrough)
                    weight8 = ((modulation >> (ly * 8 + lx)) & 1) ? 8 : 0;
                else
                {
                    const int stored = ((lx + ly) & 1) == 0 ? lx : (lx > 0 ? lx - 1 : lx + 1);
                    const int bits = (modulation >> (2 * ((ly * 8 + stored) / 2))) & 3;
                    static const int kWeights[4] = {0, 3, 5, 8};
                    weight8 = kWeights[bits];
                }
            }
            else
            {
                const int bits = (modulation >> (2 * (ly * 4 + lx))) & 3;
                if (!punchThrough)
                {
                    static const int kWeights[4] = {0, 3, 5, 8};
                    weight8 = kWeights[bits];
                }
                else
                {
                    static const int kWeights[4] = {0, 4, 4, 8};
                    weight8 = kWeights[bits];
                    transparent = bits == 2;
                }
            }
            RGBA c = Mix(colors[0], colors[1], 8 - weight8, weight8, 8);
            if (transparent)
                c.a = 0;
            if (format == 30 || format == 32)
                c.a = 255;
            Put(destination, pitch, x, y, c);
        }
    return true;
}
} // namespace

int ComputeTextureLevelSize(int width, int height, int format)
{
    const int blocks = ((width + 3) / 4) * ((height + 3) / 4);
    switch (format)
    {
    case 10:
    case 34:
    case 35:
    case 45:
    case 46:
    case 41:
    case 42:
        return blocks * 8;
    case 11:
    case 12:
    case 36:
    case 43:
    case 44:
    case 47:
        return blocks * 16;
    case 30:
    case 31:
        return (2 * std::max(width, 16) * std::max(height, 8) + 7) / 8;
    case 32:
    case 33:
        return (4 * std::max(width, 8) * std::max(height, 8) + 7) / 8;
    default:
        break;
    }
    if ((format >= 48 && format <= 59))
    {
        static const int kBlock[6] = {4, 5, 6, 8, 10, 12};
        const int b = kBlock[(format - 48) % 6];
        return ((width + b - 1) / b) * ((height + b - 1) / b) * 16;
    }
    const int bytesPerPixel = GetPixelFormatDesc(format).GetBytesPerPixel();
    return width * height * bytesPerPixel;
}

bool CanDecompressTextureFormat(int format)
{
    return (format >= 10 && format <= 12) || (format >= 30 && format <= 36);
}

bool DecompressTextureImage(int format, int width, int height, const uint8_t* source, int paddedWidth,
                            int paddedHeight, uint8_t* destination)
{
    if (!CanDecompressTextureFormat(format) || source == nullptr || destination == nullptr || width <= 0 ||
        height <= 0 || paddedWidth < ((width + 3) & ~3) || paddedHeight < ((height + 3) & ~3))
        return false;
    const int pitch = paddedWidth * 4;
    if (format >= 30 && format <= 33)
        return DecodePVRTC(format, width, height, source, pitch, destination);
    const int blockBytes = format == 10 || format == 34 || format == 35 ? 8 : 16;
    const int blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    RGBA pixels[16];
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx)
        {
            const uint8_t* block = source + size_t(by * blocksX + bx) * blockBytes;
            if (format <= 12)
                DecodeDXT(format, block, pixels);
            else if (format == 34)
                DecodeETC1(block, pixels);
            else
                DecodeATC(format, block, pixels);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    Put(destination, pitch, bx * 4 + x, by * 4 + y, pixels[y * 4 + x]);
        }
    return true;
}
