/*
 * Decodes PVRTC and ETC2 textures to 8-bit RGBA on the CPU. The public entry point checks the
 * format code and the arguments, then hands over to one of two decoders. The ETC2 path treats each
 * 4x4 block alone: it reads big-endian 64-bit words, picks a mode from the colour bits, fills a
 * small pixel buffer and copies the part inside the destination. The PVRTC path needs four
 * neighbouring blocks for each pixel, so it walks the areas between block centres and wraps around
 * at the edges. All working data lives on the stack, so calls share no state.
 */
#include "Runtime/Core/Image/TextureDecompression.h"

#include <algorithm>
#include <cstring>

namespace
{
// PVRTC words are little-endian. Putting them together byte by byte works at any alignment and on
// any host byte order.
uint32_t ReadLittle32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// ETC2 and EAC blocks are big-endian: the first byte lands in bits 56-63, so the upper 32 bits of
// the result are the first four bytes.
uint64_t ReadBig64(const uint8_t* p)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | p[i];
    return value;
}

// Base plus modifier often leaves the byte range. 250 + 47 = 297 must become 255; the cast alone
// would wrap it to 41.
uint8_t Clamp255(int value)
{
    return uint8_t(std::clamp(value, 0, 255));
}

// ---- ETC2 and EAC, the block formats of OpenGL ES 3.0 ----

// Pixels of a block in rows: pixel (x, y) at y * 4 + x.
struct BlockPixels
{
    uint8_t rgba[16][4];
};

// The row is a sub-block's 3-bit table code and the column is the low bit of the pixel index. The
// high bit of the index gives the sign, so only magnitudes are stored.
const int kEtcModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
const int kEtcDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};

// The Extend functions widen a value to 8 bits by repeating its top bits below it, so that 0 stays
// 0 and the maximum becomes exactly 255. A plain shift of 15 would stop at 240.
int Extend4(int v)
{
    return (v << 4) | v;
}
int Extend5(int v)
{
    return (v << 3) | (v >> 2);
}
int Extend6(int v)
{
    return (v << 2) | (v >> 4);
}
int Extend7(int v)
{
    return (v << 1) | (v >> 6);
}
// Reads a 3-bit two's complement number: codes 0-3 stay as they are and 4-7 become -4 to -1, so 5
// gives -3.
int Signed3(int v)
{
    return v >= 4 ? v - 8 : v;
}

void SetPixel(BlockPixels& out, int x, int y, int r, int g, int b, int a)
{
    uint8_t* p = out.rgba[y * 4 + x];
    p[0] = Clamp255(r);
    p[1] = Clamp255(g);
    p[2] = Clamp255(b);
    p[3] = Clamp255(a);
}

// The 2-bit index of pixel (x, y): its high bit from the upper half of the
// low word, its low bit from the lower half; pixels are numbered by columns.
int PixelIndex(uint32_t low, int x, int y)
{
    // Pixel (1, 2) has k = 6, so its index comes from bits 22 (high) and 6 (low).
    const int k = x * 4 + y;
    return int(((low >> (16 + k)) & 1) << 1 | ((low >> k) & 1));
}

// Individual and differential modes: two sub-blocks, each a base colour
// shifted by its table's modifier. Without opaque (punch-through), index 2
// is transparent and the small modifiers are 0.
void DecodeEtcSubBlocks(uint32_t high, uint32_t low, const int base[2][3], bool opaque, BlockPixels& out)
{
    // The flip bit sets how the block is halved: top and bottom when set, left and right when
    // clear.
    const bool flip = (high & 1) != 0;
    const int tables[2] = {int((high >> 5) & 7), int((high >> 2) & 7)};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            const int sub = flip ? (y >= 2) : (x >= 2);
            const int index = PixelIndex(low, x, y);
            // This test comes before the modifier is looked up, so below it a block that is not
            // opaque only has indices 0, 1 and 3.
            if (!opaque && index == 2)
            {
                SetPixel(out, x, y, 0, 0, 0, 0);
                continue;
            }
            // With table 0 in an opaque block, indices 0, 1, 2 and 3 give +2, +8, -2 and -8.
            int modifier = kEtcModifiers[tables[sub]][index & 1];
            if (!opaque && (index & 1) == 0)
                modifier = 0;
            if (index & 2)
                modifier = -modifier;
            SetPixel(out, x, y, base[sub][0] + modifier, base[sub][1] + modifier, base[sub][2] + modifier, 255);
        }
}

// T and H modes: four paint colours picked by the pixel index; without
// opaque, index 2 is transparent.
void DecodePaintColors(uint32_t low, const int paint[4][3], bool opaque, BlockPixels& out)
{
    // Paint colours may lie outside 0-255, because the distance is added without a limit; SetPixel
    // clamps them.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            const int index = PixelIndex(low, x, y);
            if (!opaque && index == 2)
                SetPixel(out, x, y, 0, 0, 0, 0);
            else
                SetPixel(out, x, y, paint[index][0], paint[index][1], paint[index][2], 255);
        }
}

void DecodeTMode(uint32_t high, uint32_t low, bool opaque, BlockPixels& out)
{
    // Red skips bit 26 and leaves out bits 29-31. Those bits hold no colour here: their values
    // push the red sum out of range, which is what selects this mode.
    const int r1 = Extend4(int(((high >> 27) & 3) << 2 | ((high >> 24) & 3)));
    const int g1 = Extend4(int((high >> 20) & 15)), b1 = Extend4(int((high >> 16) & 15));
    const int r2 = Extend4(int((high >> 12) & 15)), g2 = Extend4(int((high >> 8) & 15));
    const int b2 = Extend4(int((high >> 4) & 15));
    // Bit 1 is left out because it is the differential or opaque flag. Low bits 1011 give index 2
    // * 2 + 1 = 5, a distance of 32.
    const int d = kEtcDistances[((high >> 2) & 3) << 1 | (high & 1)];
    // The first colour is used as it is, and the second one with +d, 0 and -d. In a block that is
    // not opaque the plain second colour (index 2) is never shown.
    const int paint[4][3] = {{r1, g1, b1}, {r2 + d, g2 + d, b2 + d}, {r2, g2, b2}, {r2 - d, g2 - d, b2 - d}};
    DecodePaintColors(low, paint, opaque, out);
}

void DecodeHMode(uint32_t high, uint32_t low, bool opaque, BlockPixels& out)
{
    const int r1 = Extend4(int((high >> 27) & 15));
    const int g1 = Extend4(int(((high >> 24) & 7) << 1 | ((high >> 20) & 1)));
    const int b1 = Extend4(int(((high >> 19) & 1) << 3 | ((high >> 15) & 7)));
    const int r2 = Extend4(int((high >> 11) & 15)), g2 = Extend4(int((high >> 7) & 15));
    const int b2 = Extend4(int((high >> 3) & 15));
    const int first = (r1 << 16) | (g1 << 8) | b1, second = (r2 << 16) | (g2 << 8) | b2;
    // The order of the two colours carries the lowest bit of the distance index, so swapping them
    // changes the result. With both stored bits 0, first >= second gives distance 6, otherwise 3.
    const int d = kEtcDistances[((high >> 2) & 1) << 2 | (high & 1) << 1 | (first >= second ? 1 : 0)];
    const int paint[4][3] = {
        {r1 + d, g1 + d, b1 + d}, {r1 - d, g1 - d, b1 - d}, {r2 + d, g2 + d, b2 + d}, {r2 - d, g2 - d, b2 - d}};
    DecodePaintColors(low, paint, opaque, out);
}

void DecodePlanarMode(uint32_t high, uint32_t low, BlockPixels& out)
{
    // Three colours span a plane: the origin at (0, 0), one at x = 4 and one at y = 4, both just
    // outside the block. Red and blue have 6 bits, green has 7.
    const int ro = Extend6(int((high >> 25) & 63));
    const int go = Extend7(int(((high >> 24) & 1) << 6 | ((high >> 17) & 63)));
    const int bo = Extend6(int(((high >> 16) & 1) << 5 | ((high >> 11) & 3) << 3 | ((high >> 7) & 7)));
    const int rh = Extend6(int(((high >> 2) & 31) << 1 | (high & 1)));
    const int gh = Extend7(int((low >> 25) & 127)), bh = Extend6(int((low >> 19) & 63));
    const int rv = Extend6(int((low >> 13) & 63)), gv = Extend7(int((low >> 6) & 127));
    const int bv = Extend6(int(low & 63));
    // With ro = 0, rh = 255 and rv = 0, a row's reds are 0, 64, 128 and 191; the + 2 rounds to
    // nearest. The plane can leave the byte range: ro = 255 with rh = rv = 0 gives -127 at (3, 3),
    // which SetPixel clamps to 0.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            SetPixel(out, x, y, (x * (rh - ro) + y * (rv - ro) + 4 * ro + 2) >> 2,
                     (x * (gh - go) + y * (gv - go) + 4 * go + 2) >> 2,
                     (x * (bh - bo) + y * (bv - bo) + 4 * bo + 2) >> 2, 255);
}

// One ETC2 colour block; punchThrough reads bit 33 as the opaque flag
// (there is no individual mode then).
void DecodeEtc2ColorBlock(uint64_t block, bool punchThrough, BlockPixels& out)
{
    const uint32_t high = uint32_t(block >> 32), low = uint32_t(block);
    const bool flag = (high & 2) != 0;
    const bool opaque = !punchThrough || flag;
    int base[2][3];
    // Individual mode: each channel byte holds two separate 4-bit colours, so no sum can overflow
    // and none of the other modes can be reached from here.
    if (!punchThrough && !flag)
    {
        for (int channel = 0; channel < 3; ++channel)
        {
            const int shift = 24 - 8 * channel;
            base[0][channel] = Extend4(int((high >> (shift + 4)) & 15));
            base[1][channel] = Extend4(int((high >> shift) & 15));
        }
        DecodeEtcSubBlocks(high, low, base, true, out);
        return;
    }
    int second[3];
    for (int channel = 0; channel < 3; ++channel)
    {
        const int shift = 24 - 8 * channel;
        const int first = int((high >> (shift + 3)) & 31);
        // The second colour is the first plus a signed 3-bit difference. It stays unclamped
        // because a result outside 0-31 is the signal for another mode: 30 + 3 = 33 in red means T
        // mode.
        second[channel] = first + Signed3(int((high >> shift) & 7));
        base[0][channel] = Extend5(first);
    }
    // The channels must be tested in the order red, green, blue. In T mode the green and blue bits
    // hold other data and may overflow too, and the same goes for blue in H mode.
    if (second[0] < 0 || second[0] > 31)
        DecodeTMode(high, low, opaque, out);
    else if (second[1] < 0 || second[1] > 31)
        DecodeHMode(high, low, opaque, out);
    else if (second[2] < 0 || second[2] > 31)
        DecodePlanarMode(high, low, out);
    else
    {
        for (int channel = 0; channel < 3; ++channel)
            base[1][channel] = Extend5(second[channel]);
        DecodeEtcSubBlocks(high, low, base, opaque, out);
    }
}

// The row is the block's 4-bit table code, the column the pixel's 3-bit index. Columns 0-3 are
// negative and 4-7 are zero or above.
const int kEacModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

// The EAC alpha block of ETC2 RGBA8: base + multiplier * modifier.
void DecodeEacAlpha(uint64_t block, BlockPixels& out)
{
    // From the top: 8 bits of base, 4 of multiplier, 4 of table number, then sixteen 3-bit
    // indices. Base 128, multiplier 2, table 0 and index 7 give 128 + 2 * 14 = 156. A multiplier
    // of 0 makes the whole block one alpha value.
    const int base = int(block >> 56), multiplier = int((block >> 52) & 15);
    const int* table = kEacModifiers[(block >> 48) & 15];
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            // Pixels are numbered by columns, as in the colour block, but from the top bits down:
            // k = 0 sits in bits 45-47 and k = 15 in bits 0-2.
            const int k = x * 4 + y;
            const int index = int((block >> (45 - 3 * k)) & 7);
            out.rgba[y * 4 + x][3] = Clamp255(base + multiplier * table[index]);
        }
}

void DecodeEtc2(int format, int width, int height, const uint8_t* source, int destinationWidth,
                int destinationHeight, uint8_t* destination)
{
    // Rounded up, so a side of 5 pixels takes 2 blocks.
    const int blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    const size_t blockBytes = format == kTexFormatETC2_RGBA8 ? 16 : 8;
    // Blocks past the level size (levels whose sides are not multiples of
    // 4) are not in the data: they decode from zeros.
    const size_t available = size_t(ComputeTextureLevelSize(width, height, format));
    // As long as the largest block. A 6x6 level of kTexFormatETC2_RGB has (6 * 4 * 6 + 7) / 8 = 18
    // bytes but spans four blocks of 8, so the blocks at offsets 16 and 24 are decoded from here.
    const uint8_t zeros[16] = {};
    const size_t pitch = size_t(destinationWidth) * 4;
    // Blocks that start outside the destination write nothing.
    const int rows = std::min(blocksY, (destinationHeight + 3) / 4);
    const int columns = std::min(blocksX, (destinationWidth + 3) / 4);
    for (int by = 0; by < rows; ++by)
        for (int bx = 0; bx < columns; ++bx)
        {
            // The stride is the source's blocksX, not the clipped columns; otherwise a narrower
            // destination would read wrong blocks from the second row on.
            const size_t offset = (size_t(by) * blocksX + bx) * blockBytes;
            // A block that is only partly present counts as absent, so no byte past the level size
            // is read.
            const uint8_t* block = offset + blockBytes <= available ? source + offset : zeros;
            BlockPixels pixels;
            if (format == kTexFormatETC2_RGBA8)
            {
                // The alpha block comes first in the data, but colour must be decoded first:
                // SetPixel writes an alpha of 255, which DecodeEacAlpha then replaces.
                DecodeEtc2ColorBlock(ReadBig64(block + 8), false, pixels);
                DecodeEacAlpha(ReadBig64(block), pixels);
            }
            else
                DecodeEtc2ColorBlock(ReadBig64(block), format == kTexFormatETC2_RGBA1, pixels);
            for (int y = 0; y < 4; ++y)
            {
                const int row = by * 4 + y;
                // Edge blocks may reach past the destination. Rows and columns only grow inside a
                // block, so the loop can stop at the first one outside.
                if (row >= destinationHeight)
                    break;
                for (int x = 0; x < 4; ++x)
                {
                    const int column = bx * 4 + x;
                    if (column >= destinationWidth)
                        break;
                    std::memcpy(destination + size_t(row) * pitch + size_t(column) * 4, pixels.rgba[y * 4 + x], 4);
                }
            }
        }
}

// ---- PVRTC version 1 ----

// The block index in the twiddled order: bits of y and x interleaved (y in
// the lower bit) over the smaller dimension, the rest of the longer axis
// above them.
uint32_t TwiddleBlockIndex(uint32_t x, uint32_t y, uint32_t blocksX, uint32_t blocksY)
{
    // In a 4x4 grid, block (2, 1) gives 1 from y and 8 from x, index 9. In a grid 8 wide and 4
    // high, block (5, 1) gives 3 from the interleaved bits, plus the rest 5 >> 2 = 1 shifted by 4,
    // index 19.
    const uint32_t minimum = std::min(blocksX, blocksY);
    uint32_t rest = blocksY < blocksX ? x : y;
    uint32_t index = 0;
    int shift = 0;
    for (uint32_t bit = 1; bit < minimum; bit <<= 1, ++shift)
    {
        if (y & bit)
            index |= 1u << (2 * shift);
        if (x & bit)
            index |= 2u << (2 * shift);
    }
    return index | ((rest >> shift) << (2 * shift));
}

// A low-resolution colour: 5 bits for red, green and blue, 4 for alpha.
struct PvrtcColor
{
    int r, g, b, a;
};

PvrtcColor PvrtcColorA(uint32_t word)
{
    // Bit 15 marks an opaque colour. Blue has just 4 bits here, since bit 0 is the modulation mode
    // flag; its top bit is repeated into bit 0, so 0x1E becomes 31.
    if (word & 0x8000)
        return {int((word >> 10) & 31), int((word >> 5) & 31), int((word & 0x1E) | ((word & 0x1E) >> 4)), 15};
    const int r = int((word >> 8) & 15), g = int((word >> 4) & 15), b = int((word >> 1) & 7);
    // Repeating the top bits brings 4-bit and 3-bit channels to the 5-bit range. Alpha is only
    // doubled, so it ends at 14, below the 15 of an opaque colour.
    return {(r << 1) | (r >> 3), (g << 1) | (g >> 3), (b << 2) | (b >> 1), int((word >> 12) & 7) << 1};
}

PvrtcColor PvrtcColorB(uint32_t word)
{
    // Same layout in the upper half of the word, but with all 5 bits for blue because no flag
    // shares them.
    if (word & 0x80000000u)
        return {int((word >> 26) & 31), int((word >> 21) & 31), int((word >> 16) & 31), 15};
    const int r = int((word >> 24) & 15), g = int((word >> 20) & 15), b = int((word >> 16) & 15);
    return {(r << 1) | (r >> 3), (g << 1) | (g >> 3), (b << 1) | (b >> 3), int((word >> 28) & 7) << 1};
}

// Modulation weights of a 2x2 group of blocks, in eighths; 14 and up marks
// a punch-through pixel of weight value - 10.
struct PvrtcModulation
{
    // At 4 bits a pixel these are final weights. At 2 bits they are codes 0-3 that
    // ModulationWeight still has to map, and in the averaging modes the pixels with odd x + y are
    // left unset.
    int values[8][16]; // [y][x] over the group
    // 0 means the pixel has its own value; 1 averages all four neighbours, 2 left and right, 3 up
    // and down.
    int modes[8][16];
};

const int kPvrtcWeights[4] = {0, 3, 5, 8};

void UnpackModulation(uint32_t modulation, uint32_t colors, bool twoBit, int offsetX, int offsetY,
                      PvrtcModulation& out)
{
    int mode = int(colors & 1);
    if (twoBit)
    {
        const int blockW = 8;
        if (mode)
        {
            // Bit 0 chooses between the horizontal-or-vertical modes (told
            // apart by the centre pixel's low bit) and averaging all four.
            if (modulation & 1)
            {
                // Bits 20 and 21 belong to pixel (4, 2). Its low bit is spent on the choice of
                // mode, so the high bit is copied over it and the pixel's code becomes 0 or 3.
                mode = (modulation & (1u << 20)) ? 3 : 2;
                if (modulation & (1u << 21))
                    modulation |= 1u << 20;
                else
                    modulation &= ~(1u << 20);
            }
            // Pixel (0, 0) lost its low bit to the mode choice in the same way. This must follow
            // the test of bit 0 above, which it overwrites.
            if (modulation & 2)
                modulation |= 1;
            else
                modulation &= ~1u;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < blockW; ++x)
                {
                    out.modes[y + offsetY][x + offsetX] = mode;
                    // Only every second pixel is stored, in a checkerboard: 16 pixels of 2 bits
                    // use up the 32-bit word.
                    if (((x ^ y) & 1) == 0)
                    {
                        out.values[y + offsetY][x + offsetX] = int(modulation & 3);
                        modulation >>= 2;
                    }
                }
        }
        else
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < blockW; ++x)
                {
                    out.modes[y + offsetY][x + offsetX] = 0;
                    // One bit a pixel picks code 0 or 3, which map to weights 0 and 8: purely
                    // colour A or purely colour B.
                    out.values[y + offsetY][x + offsetX] = (modulation & 1) ? 3 : 0;
                    modulation >>= 1;
                }
        return;
    }
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const int bits = int(modulation & 3);
            modulation >>= 2;
            int value = kPvrtcWeights[bits];
            // In this mode code 2 is 14: weight 4 (half and half) plus 10 as the mark for a
            // transparent pixel.
            if (mode)
                value = bits == 0 ? 0 : bits == 1 ? 4 : bits == 2 ? 14 : 8;
            out.values[y + offsetY][x + offsetX] = value;
            out.modes[y + offsetY][x + offsetX] = mode;
        }
}

int ModulationWeight(const PvrtcModulation& m, bool twoBit, int x, int y)
{
    if (!twoBit)
        return m.values[y][x];
    const int mode = m.modes[y][x];
    // Stored pixels need no neighbours.
    if (mode == 0 || ((x ^ y) & 1) == 0)
        return kPvrtcWeights[m.values[y][x]];
    // The direct neighbours of an unset pixel have even x + y, so they are set in every mode, also
    // across a block border. The caller stays within x 4-11 and y 2-5, so the indices never leave
    // the group.
    const int left = kPvrtcWeights[m.values[y][x - 1]], right = kPvrtcWeights[m.values[y][x + 1]];
    const int up = kPvrtcWeights[m.values[y - 1][x]], down = kPvrtcWeights[m.values[y + 1][x]];
    if (mode == 1)
        return (up + down + left + right + 2) / 4;
    if (mode == 2)
        return (left + right + 1) / 2;
    return (up + down + 1) / 2;
}

// Bilinear upscaling of the four block colours over the area from the centre
// of block p to the centre of block s, then expansion to 8 bits.
void UpscaleColors(const PvrtcColor& p, const PvrtcColor& q, const PvrtcColor& r, const PvrtcColor& s,
                   bool twoBit, int x, int y, int out[4])
{
    const int w = twoBit ? 8 : 4, h = 4;
    // The four weights add up to w * h, 16 or 32. At x = 0, y = 0 the result is block p alone; q
    // lies to the right, r below and s diagonally.
    const int pw = (w - x) * (h - y), qw = x * (h - y), rw = (w - x) * y, sw = x * y;
    const int sum[4] = {p.r * pw + q.r * qw + r.r * rw + s.r * sw, p.g * pw + q.g * qw + r.g * rw + s.g * sw,
                        p.b * pw + q.b * qw + r.b * rw + s.b * sw, p.a * pw + q.a * qw + r.a * rw + s.a * sw};
    // The sums are 16 (4 bpp) or 32 (2 bpp) times the colour.
    for (int c = 0; c < 3; ++c)
        out[c] = twoBit ? (sum[c] >> 7) + (sum[c] >> 2) : (sum[c] >> 6) + (sum[c] >> 1);
    // The two shifts scale and repeat the top bits at once. Alpha 15 at 4 bits a pixel sums to 240
    // and gives 15 + 240 = 255; a colour of 31 sums to 496 and gives 7 + 248 = 255.
    out[3] = twoBit ? (sum[3] >> 5) + (sum[3] >> 1) : (sum[3] >> 4) + sum[3];
}

void DecodePvrtc(int format, int width, int height, const uint8_t* source, int destinationWidth,
                 int destinationHeight, uint8_t* destination)
{
    const bool twoBit = format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2;
    const bool opaqueFormat = format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGB4;
    const int blockW = twoBit ? 8 : 4, blockH = 4;
    // At least two blocks each way, which agrees with the minimum in ComputeTextureLevelSize: a
    // 4x4 level at 4 bits a pixel still has four blocks, 32 bytes.
    const int blocksX = std::max(width / blockW, 2), blocksY = std::max(height / blockH, 2);
    const int gridW = blocksX * blockW, gridH = blocksY * blockH;
    const uint32_t blockCount = uint32_t(blocksX) * uint32_t(blocksY);
    const int areaW = std::min(width, destinationWidth), areaH = std::min(height, destinationHeight);
    const size_t pitch = size_t(destinationWidth) * 4;
    auto blockWords = [&](int bx, int by, uint32_t& modulation, uint32_t& colors)
    {
        // The passes start at block -1, which wraps to the last one. Adding the count first keeps
        // the remainder from going negative.
        bx = (bx + blocksX) % blocksX;
        by = (by + blocksY) % blocksY;
        uint32_t index = TwiddleBlockIndex(uint32_t(bx), uint32_t(by), uint32_t(blocksX), uint32_t(blocksY));
        // Reached only when a block count is not a power of two, where the twiddled order has
        // gaps: block (2, 2) of a 3x3 grid gives 12, taken to 3. This keeps the read inside the
        // source.
        if (index >= blockCount)
            index %= blockCount;
        modulation = ReadLittle32(source + size_t(index) * 8);
        colors = ReadLittle32(source + size_t(index) * 8 + 4);
    };
    // Each pass covers the area from the centre of block (bx, by) to the
    // centre of block (bx + 1, by + 1), so every pixel is decoded once and
    // the four blocks are unpacked once for the whole area.
    for (int by = -1; by < blocksY - 1; ++by)
        for (int bx = -1; bx < blocksX - 1; ++bx)
        {
            uint32_t modulation[4], colors[4];
            PvrtcModulation mod;
            for (int i = 0; i < 4; ++i)
            {
                // Bit 0 of i steps right and bit 1 steps down, the p, q, r, s order that
                // UpscaleColors expects.
                blockWords(bx + (i & 1), by + (i >> 1), modulation[i], colors[i]);
                UnpackModulation(modulation[i], colors[i], twoBit, (i & 1) * blockW, (i >> 1) * blockH, mod);
            }
            const PvrtcColor a[4] = {PvrtcColorA(colors[0]), PvrtcColorA(colors[1]), PvrtcColorA(colors[2]),
                                     PvrtcColorA(colors[3])};
            const PvrtcColor b[4] = {PvrtcColorB(colors[0]), PvrtcColorB(colors[1]), PvrtcColorB(colors[2]),
                                     PvrtcColorB(colors[3])};
            for (int y = 0; y < blockH; ++y)
            {
                const int row = (by * blockH + blockH / 2 + y + gridH) % gridH;
                // This must be continue, not break: with by = -1 the rows run gridH - 2, gridH -
                // 1, 0, 1, so valid rows follow the ones outside. The columns below behave the
                // same.
                if (row >= areaH)
                    continue;
                for (int x = 0; x < blockW; ++x)
                {
                    const int column = (bx * blockW + blockW / 2 + x + gridW) % gridW;
                    if (column >= areaW)
                        continue;
                    int colorA[4], colorB[4];
                    UpscaleColors(a[0], a[1], a[2], a[3], twoBit, x, y, colorA);
                    UpscaleColors(b[0], b[1], b[2], b[3], twoBit, x, y, colorB);
                    // The area starts at the centre of the group's first block, hence the
                    // half-block offset.
                    int weight = ModulationWeight(mod, twoBit, x + blockW / 2, y + blockH / 2);
                    const bool punchThrough = weight > 10;
                    if (punchThrough)
                        weight -= 10;
                    uint8_t* p = destination + size_t(row) * pitch + size_t(column) * 4;
                    // Weight 0 gives colour A and 8 gives colour B; 0 and 255 at weight 3 give 765
                    // >> 3 = 95.
                    for (int c = 0; c < 4; ++c)
                        p[c] = Clamp255((colorA[c] * 8 + (colorB[c] - colorA[c]) * weight) >> 3);
                    if (punchThrough)
                        p[3] = 0;
                    // Comes last so that a punch-through pixel in an RGB format still ends up
                    // opaque.
                    if (opaqueFormat)
                        p[3] = 255;
                }
            }
        }
}
} // namespace

bool DecompressTextureImage(int format, int width, int height, const uint8_t* source, int destinationWidth,
                            int destinationHeight, uint8_t* destination)
{
    // Both range tests rely on the format codes of each family being consecutive.
    const bool pvrtc = format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
    const bool etc2 = format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8;
    if (!pvrtc && !etc2)
        return false;
    // The decoders do not check these themselves. False means nothing was written.
    if (source == nullptr || destination == nullptr || width <= 0 || height <= 0 || destinationWidth <= 0 ||
        destinationHeight <= 0)
        return false;
    if (pvrtc)
        DecodePvrtc(format, width, height, source, destinationWidth, destinationHeight, destination);
    else
        DecodeEtc2(format, width, height, source, destinationWidth, destinationHeight, destination);
    return true;
}

// Width and height must already be those of the level itself, as nothing here halves them by
// mipLevel.
bool DecompressTextureImage(int format, int width, int height, int mipLevel, const uint8_t* source,
                            int destinationWidth, int destinationHeight, uint8_t* destination)
{
    return DecompressTextureImage(format, width, height, source, destinationWidth, destinationHeight,
                                  destination);
}
