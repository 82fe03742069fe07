/*
 * Copies, converts and scales pixel rectangles between BlitImage views. Blit derives an operation
 * from the layouts and sizes, SetupPixelBlitter turns it into one row function, and Blit calls
 * that function for each destination row with pointers and 16.16 fixed-point steps. Pairs of
 * well-known layouts use shifts fixed at compile time; other layouts use shifts stored in the
 * blitter. Row functions check no bounds, so they depend on the counts, starts and steps that Blit
 * works out. BlitAt clips first and then goes through Blit.
 */
#include "Runtime/Core/Image/Blitter.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "Runtime/Core/Image/RectInt.h"
#include "Runtime/Core/Log.h"

static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

namespace
{
// Shifts on 32-bit values where a shift by 32 or more gives 0.
inline uint32_t Shl(uint32_t v, uint32_t s) { return s >= 32 ? 0 : v << s; }
inline uint32_t Shr(uint32_t v, uint32_t s) { return s >= 32 ? 0 : v >> s; }

// Byte 0 lands in the lowest bits, which is how the channel masks are laid out. Three-byte pixels
// are assembled byte by byte, since a 4-byte load would read past the last pixel of a buffer.
template <int N>
inline uint32_t LoadPixel(const uint8_t* p)
{
    if constexpr (N == 3)
        return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16);
    else if constexpr (N == 1)
        return p[0];
    else if constexpr (N == 2)
    {
        uint16_t v;
        memcpy(&v, p, 2);
        return v;
    }
    else
    {
        uint32_t v;
        memcpy(&v, p, 4);
        return v;
    }
}

// Writes exactly N bytes and drops higher bits, so the next pixel and any row padding stay
// untouched.
template <int N>
inline void StorePixel(uint8_t* p, uint32_t v)
{
    if constexpr (N == 3)
    {
        p[0] = (uint8_t)v;
        p[1] = (uint8_t)(v >> 8);
        p[2] = (uint8_t)(v >> 16);
    }
    else if constexpr (N == 1)
        p[0] = (uint8_t)v;
    else if constexpr (N == 2)
    {
        uint16_t w = (uint16_t)v;
        memcpy(p, &w, 2);
    }
    else
        memcpy(p, &v, 4);
}

// ---- Shifts shared by the generic and the dedicated conversions.

struct ChannelShift
{
    // Conversions shift right, then left, then apply the mask; at most one of the two shifts is
    // non-zero.
    uint32_t left;
    uint32_t right;
    uint32_t mask;
};

// 0xF800 gives 15; an empty mask gives -1, which both callers rule out beforehand.
constexpr int TopBitOf(uint32_t mask) { return mask == 0 ? -1 : 31 - std::countl_zero(mask); }

// Lines up the top bits of the two masks: a wider destination gets zeros
// below, a narrower one keeps the top bits.
constexpr ChannelShift MakeConversionShift(uint32_t sourceMask, uint32_t destinationMask)
{
    // A channel missing on either side gets mask 0 and adds nothing to the output. Alpha missing
    // in the source is made up for by the fill value.
    if (sourceMask == 0 || destinationMask == 0)
        return ChannelShift{0, 0, 0};
    // Red from 0xF800 to 0x00FF0000 has top bits 15 and 23, so it moves left by 8. Full red
    // becomes 0xF80000, since the new low bits stay zero.
    const int shift = TopBitOf(destinationMask) - TopBitOf(sourceMask);
    ChannelShift s{0, 0, 0};
    if (shift > 0)
        s.left = (uint32_t)shift;
    else
        s.right = (uint32_t)-shift;
    // The mask is cut to bits the source channel can supply; otherwise bits of a neighbouring
    // channel, shifted along with it, would leak into the result.
    s.mask = destinationMask & ((sourceMask >> s.right) << s.left);
    return s;
}

// The shifts that move a channel's 8-bit window (the 8 bits whose highest bit
// is the channel's top bit) to bits 0..7.
constexpr ChannelShift MakeFilterShift(uint32_t mask)
{
    if (mask == 0)
        return ChannelShift{0, 0, 0};
    // For 0xF800 the top bit is 15, giving a right shift of 8; for 0x001F it is 4, giving a left
    // shift of 3.
    const int shift = 7 - TopBitOf(mask);
    ChannelShift s{0, 0, 0};
    if (shift > 0)
        s.left = (uint32_t)shift;
    else
        s.right = (uint32_t)-shift;
    // Keeps the channel bits that lie inside the window, in their place within the pixel. Of a
    // channel wider than 8 bits, the top 8 survive filtering and the rest become zero.
    s.mask = mask & ((0xFFu >> s.left) << s.right);
    return s;
}

// ---- Generic conversion (shifts and masks read from the blitter).

inline uint32_t ConvertGeneric(const PixelBlitter& b, uint32_t p)
{
    // The fill is the destination's alpha mask when the source has no alpha, so such pixels come
    // out opaque.
    uint32_t out = b.fill;
    for (int c = 0; c < 4; ++c)
    {
        const PixelBlitter::Channel& ch = b.channels[c];
        out |= Shl(Shr(p, ch.rightShift), ch.leftShift) & ch.mask;
    }
    return out;
}

template <int S, int D>
void GenericConvertRow(const PixelBlitter& b, const BlitRow& row)
{
    const uint8_t* src = row.source;
    uint8_t* dst = row.destination;
    for (int32_t j = 0; j < row.count; ++j, src += S, dst += D)
        StorePixel<D>(dst, ConvertGeneric(b, LoadPixel<S>(src)));
}

template <int S, int D>
void GenericConvertNearestRow(const PixelBlitter& b, const BlitRow& row)
{
    uint8_t* dst = row.destination;
    // Position in 16.16 fixed point: x >> 16 is the source pixel index. It is held in 64 bits
    // because indexes above 65535 would not fit in 32.
    uint64_t x = row.xStart;
    for (int32_t j = 0; j < row.count; ++j, dst += D, x += row.xStep)
        StorePixel<D>(dst, ConvertGeneric(b, LoadPixel<S>(row.source + (x >> 16) * S)));
}

// ---- The well-known layouts as compile-time types.

struct L565
{
    // kWeightBits is the precision of the filter weights: 5 bits means weights counted in 32nds.
    static constexpr int kBytes = 2, kWeightBits = 5;
    static constexpr uint32_t r = 0xF800, g = 0x07E0, b = 0x001F, a = 0;
};
struct L888
{
    static constexpr int kBytes = 3, kWeightBits = 8;
    static constexpr uint32_t r = 0xFF0000, g = 0x00FF00, b = 0x0000FF, a = 0;
};
struct L4444
{
    static constexpr int kBytes = 2, kWeightBits = 4;
    static constexpr uint32_t r = 0x0F00, g = 0x00F0, b = 0x000F, a = 0xF000;
};
struct L8888
{
    static constexpr int kBytes = 4, kWeightBits = 8;
    static constexpr uint32_t r = 0x00FF0000, g = 0x0000FF00, b = 0x000000FF, a = 0xFF000000;
};

template <class S, class D>
struct FixedConversion
{
    static constexpr ChannelShift R = MakeConversionShift(S::r, D::r);
    static constexpr ChannelShift G = MakeConversionShift(S::g, D::g);
    static constexpr ChannelShift B = MakeConversionShift(S::b, D::b);
    static constexpr ChannelShift A = MakeConversionShift(S::a, D::a);
    // Same rule as the fill in SetupGenericConversion; the two must agree, or a picture's alpha
    // would depend on which path converts it.
    static constexpr uint32_t kFill = S::a == 0 ? D::a : 0;
    // 4444 to 8888 replicates the alpha nibble so that opaque stays opaque;
    // the colour nibbles are only shifted.
    static constexpr bool kReplicateAlpha = std::is_same_v<S, L4444> && std::is_same_v<D, L8888>;

    // The mask is an argument so that one shift can serve both a single pixel and a pair with a
    // doubled mask.
    template <ChannelShift C>
    static uint32_t Term(uint32_t p, uint32_t maskWord)
    {
        return ((p >> C.right) << C.left) & maskWord;
    }

    static uint32_t Convert(uint32_t p)
    {
        uint32_t out = kFill | Term<R>(p, R.mask) | Term<G>(p, G.mask) | Term<B>(p, B.mask);
        // Nibble 0xF times 0x11 gives 0xFF, and 0x7 gives 0x77. A plain shift would turn opaque
        // 0xF into 0xF0.
        if constexpr (kReplicateAlpha)
            out |= ((p >> 12) & 0xF) * 0x11u << 24;
        else
            out |= Term<A>(p, A.mask);
        return out;
    }

    // Two 16-bit pixels in one 32-bit word: the masks keep the halves apart,
    // since no channel's bits can shift across the boundary into the other
    // pixel's mask.
    static uint32_t ConvertPair(uint32_t pp)
    {
        // Multiplying by 0x10001 repeats a 16-bit mask in both halves: 0xF800 becomes 0xF800F800.
        // Alpha can use the plain term here, because the replicating conversion has a 4-byte
        // destination and does not come this way.
        return (kFill * 0x10001u) | Term<R>(pp, R.mask * 0x10001u) | Term<G>(pp, G.mask * 0x10001u) |
               Term<B>(pp, B.mask * 0x10001u) | Term<A>(pp, A.mask * 0x10001u);
    }
};

template <class S, class D>
void DedicatedConvertRow(const PixelBlitter&, const BlitRow& row)
{
    typedef FixedConversion<S, D> Conv;
    const uint8_t* src = row.source;
    uint8_t* dst = row.destination;
    int32_t n = row.count;
    if constexpr (S::kBytes == 2 && D::kBytes == 2)
    {
        // Pairs are used when source and destination sit at the same offset within a 4-byte word;
        // otherwise the single-pixel loop at the end does the whole row.
        const uintptr_t srcAlign = (uintptr_t)src & 3, dstAlign = (uintptr_t)dst & 3;
        if (srcAlign == dstAlign)
        {
            // One single pixel brings both pointers to a 4-byte boundary. Five pixels starting at
            // offset 2 are handled as one single and two pairs.
            if (srcAlign == 2 && n > 0)
            {
                StorePixel<2>(dst, Conv::Convert(LoadPixel<2>(src)));
                src += 2, dst += 2, --n;
            }
            for (; n >= 2; n -= 2, src += 4, dst += 4)
                StorePixel<4>(dst, Conv::ConvertPair(LoadPixel<4>(src)));
            // An odd pixel left over is converted alone, as a pair would read and write 2 bytes
            // past the row.
            if (n > 0)
                StorePixel<2>(dst, Conv::Convert(LoadPixel<2>(src)));
            return;
        }
    }
    for (; n > 0; --n, src += S::kBytes, dst += D::kBytes)
        StorePixel<D::kBytes>(dst, Conv::Convert(LoadPixel<S::kBytes>(src)));
}

template <class S, class D>
void DedicatedConvertNearestRow(const PixelBlitter&, const BlitRow& row)
{
    uint8_t* dst = row.destination;
    uint64_t x = row.xStart;
    for (int32_t j = 0; j < row.count; ++j, dst += D::kBytes, x += row.xStep)
        StorePixel<D::kBytes>(dst, FixedConversion<S, D>::Convert(LoadPixel<S::kBytes>(row.source + (x >> 16) * S::kBytes)));
}

// ---- Nearest copy (same layout, scaled).

template <int N>
void NearestCopyRow(const PixelBlitter&, const BlitRow& row)
{
    uint8_t* dst = row.destination;
    uint64_t x = row.xStart;
    // Raw bytes are copied without decoding, so this path needs no channel shifts.
    for (int32_t j = 0; j < row.count; ++j, dst += N, x += row.xStep)
        memcpy(dst, row.source + (x >> 16) * N, N);
}

// ---- Bilinear filters.

// The right neighbour of the pixel at index idx. Every step setup of Blit puts
// the last pixel of a row at fraction 0, where the right neighbour has weight
// 0: the left pixel stands in for it then, and nothing past the row is read.
template <int N>
inline uint32_t RightNeighbour(const uint8_t* pixel, uint32_t left, uint32_t fraction)
{
    return fraction == 0 ? left : LoadPixel<N>(pixel + N);
}

template <uint32_t kMask, int kWeightBits>
inline uint32_t FilterField(uint32_t l, uint32_t r, uint32_t l2, uint32_t r2, uint32_t fx, uint32_t fy)
{
    // The channel is moved down to bit 0 before weighting. Products then stay within 32 bits even
    // for a channel at the top of the pixel.
    constexpr int kLow = std::countr_zero(kMask);
    constexpr uint32_t kOne = 1u << kWeightBits;
    const uint32_t vl = (l & kMask) >> kLow, vr = (r & kMask) >> kLow;
    const uint32_t vl2 = (l2 & kMask) >> kLow, vr2 = (r2 & kMask) >> kLow;
    // The two weights add up to kOne, so the result cannot exceed the larger input or spill into
    // the next channel. With 5 weight bits, 0 and 31 at fx 16 give 496 >> 5 = 15; the remainder is
    // dropped.
    const uint32_t upper = (vl * (kOne - fx) + vr * fx) >> kWeightBits;
    const uint32_t lower = (vl2 * (kOne - fx) + vr2 * fx) >> kWeightBits;
    return ((upper * (kOne - fy) + lower * fy) >> kWeightBits) << kLow;
}

template <class L>
void DedicatedFilterRow(const PixelBlitter&, const BlitRow& row)
{
    constexpr int N = L::kBytes, W = L::kWeightBits;
    uint8_t* dst = row.destination;
    uint64_t x = row.xStart;
    // Keeps the top W bits of the fraction: with W = 5, one half (0x8000) becomes 16 of 32.
    const uint32_t fy = (row.yFraction & 0xFFFF) >> (16 - W);
    for (int32_t j = 0; j < row.count; ++j, dst += N, x += row.xStep)
    {
        const uint64_t idx = x >> 16;
        const uint32_t fraction = (uint32_t)(x & 0xFFFF);
        const uint32_t fx = fraction >> (16 - W);
        const uint8_t* p = row.source + idx * N;
        const uint8_t* p2 = row.nextSource + idx * N;
        const uint32_t l = LoadPixel<N>(p), l2 = LoadPixel<N>(p2);
        // The full 16-bit fraction decides whether the neighbour is loaded, not the shortened fx,
        // which can be 0 while the fraction is not.
        const uint32_t r = RightNeighbour<N>(p, l, fraction), r2 = RightNeighbour<N>(p2, l2, fraction);
        uint32_t out = FilterField<L::r, W>(l, r, l2, r2, fx, fy) | FilterField<L::g, W>(l, r, l2, r2, fx, fy) |
                       FilterField<L::b, W>(l, r, l2, r2, fx, fy);
        if constexpr (L::a != 0)
            out |= FilterField<L::a, W>(l, r, l2, r2, fx, fy);
        StorePixel<N>(dst, out);
    }
}

template <int N>
void GenericFilterRow(const PixelBlitter& b, const BlitRow& row)
{
    uint8_t* dst = row.destination;
    uint64_t x = row.xStart;
    // The generic filter weights with all 16 fraction bits. An 8-bit window times 0x10000 is at
    // most 0xFF0000, so the sums fit in 32 bits.
    const uint32_t fy = row.yFraction & 0xFFFF;
    for (int32_t j = 0; j < row.count; ++j, dst += N, x += row.xStep)
    {
        const uint64_t idx = x >> 16;
        const uint32_t fx = (uint32_t)(x & 0xFFFF);
        const uint8_t* p = row.source + idx * N;
        const uint8_t* p2 = row.nextSource + idx * N;
        const uint32_t l = LoadPixel<N>(p), l2 = LoadPixel<N>(p2);
        const uint32_t r = RightNeighbour<N>(p, l, fx), r2 = RightNeighbour<N>(p2, l2, fx);
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c)
        {
            const PixelBlitter::Channel& ch = b.channels[c];
            // An absent channel would be masked to zero anyway.
            if (ch.mask == 0)
                continue;
            // For a channel narrower than 8 bits, the window may also hold bits of its neighbour
            // below; the final mask removes them.
            auto window = [&](uint32_t v) { return Shl(Shr(v, ch.rightShift), ch.leftShift) & 0xFF; };
            const uint32_t upper = (window(l) * (0x10000 - fx) + window(r) * fx) >> 16;
            const uint32_t lower = (window(l2) * (0x10000 - fx) + window(r2) * fx) >> 16;
            const uint32_t v = (upper * (0x10000 - fy) + lower * fy) >> 16;
            // Undoes the window shifts in reverse: right by leftShift, then left by rightShift,
            // which puts the value back in its place in the pixel.
            out |= Shl(Shr(v, ch.leftShift), ch.rightShift) & ch.mask;
        }
        StorePixel<N>(dst, out);
    }
}

// ---- Tables of row functions.

const BlitRowFunction kNearestCopy[4] = {NearestCopyRow<1>, NearestCopyRow<2>, NearestCopyRow<3>, NearestCopyRow<4>};

#define ARDYN_GENERIC_ROW_TABLE(fn) \
    { \
        {fn<1, 1>, fn<1, 2>, fn<1, 3>, fn<1, 4>}, {fn<2, 1>, fn<2, 2>, fn<2, 3>, fn<2, 4>}, \
            {fn<3, 1>, fn<3, 2>, fn<3, 3>, fn<3, 4>}, {fn<4, 1>, fn<4, 2>, fn<4, 3>, fn<4, 4>}, \
    }
// Indexed [source bytes - 1][destination bytes - 1].
const BlitRowFunction kGenericConvert[4][4] = ARDYN_GENERIC_ROW_TABLE(GenericConvertRow);
const BlitRowFunction kGenericConvertNearest[4][4] = ARDYN_GENERIC_ROW_TABLE(GenericConvertNearestRow);
#undef ARDYN_GENERIC_ROW_TABLE

// One index is enough, as filtering keeps the layout and so the pixel size.
const BlitRowFunction kGenericFilter[4] = {GenericFilterRow<1>, GenericFilterRow<2>, GenericFilterRow<3>,
                                           GenericFilterRow<4>};

// Well-known layouts in the order 565, 888, 4444, 8888; indexed [source][destination].
#define ARDYN_DEDICATED_ROW_TABLE(fn) \
    { \
        {nullptr, fn<L565, L888>, fn<L565, L4444>, fn<L565, L8888>}, \
            {fn<L888, L565>, nullptr, fn<L888, L4444>, fn<L888, L8888>}, \
            {fn<L4444, L565>, fn<L4444, L888>, nullptr, fn<L4444, L8888>}, \
            {fn<L8888, L565>, fn<L8888, L888>, fn<L8888, L4444>, nullptr}, \
    }
// The diagonal is null because equal layouts need no conversion; SetupPixelBlitter takes the
// generic function if it meets one of these entries.
const BlitRowFunction kDedicatedConvert[4][4] = ARDYN_DEDICATED_ROW_TABLE(DedicatedConvertRow);
const BlitRowFunction kDedicatedConvertNearest[4][4] = ARDYN_DEDICATED_ROW_TABLE(DedicatedConvertNearestRow);
#undef ARDYN_DEDICATED_ROW_TABLE

const BlitRowFunction kDedicatedFilter[4] = {DedicatedFilterRow<L565>, DedicatedFilterRow<L888>,
                                             DedicatedFilterRow<L4444>, DedicatedFilterRow<L8888>};

// Index of the first well-known layout equal to the descriptor, or -1.
int FindWellKnownLayout(const PixelFormatDesc& desc)
{
    // The position in this list indexes the dedicated tables above, so a change of order here has
    // to be made there as well.
    const PixelFormatDesc* layouts[4] = {&Layout565(), &Layout888(), &Layout4444(), &Layout8888()};
    for (int i = 0; i < 4; ++i)
        if (SamePixelFormat(desc, *layouts[i]))
            return i;
    return -1;
}

void SetupGenericConversion(PixelBlitter& b, const PixelFormatDesc& dst, const PixelFormatDesc& src)
{
    const uint32_t srcMasks[4] = {src.rMask, src.gMask, src.bMask, src.aMask};
    const uint32_t dstMasks[4] = {dst.rMask, dst.gMask, dst.bMask, dst.aMask};
    for (int c = 0; c < 4; ++c)
    {
        const ChannelShift s = MakeConversionShift(srcMasks[c], dstMasks[c]);
        b.channels[c] = PixelBlitter::Channel{s.left, s.right, s.mask};
    }
    b.fill = src.aMask == 0 ? dst.aMask : 0;
}

// The window shifts go into the same channel fields that a conversion uses, so one blitter can be
// prepared for converting or for filtering, not both.
void SetupGenericFilter(PixelBlitter& b, const PixelFormatDesc& format)
{
    const uint32_t masks[4] = {format.rMask, format.gMask, format.bMask, format.aMask};
    for (int c = 0; c < 4; ++c)
    {
        const ChannelShift s = MakeFilterShift(masks[c]);
        b.channels[c] = PixelBlitter::Channel{s.left, s.right, s.mask};
    }
    b.fill = 0;
}

inline bool IsSupportedPixelSize(int bytes) { return bytes >= 1 && bytes <= 4; }
} // namespace

// Chooses the row function for an operation and fills in the channel shifts if that function reads
// them. A null rowFunction afterwards means the request cannot be carried out, and Blit then draws
// nothing.
void SetupPixelBlitter(PixelBlitter& blitter, const PixelFormatDesc& destination, const PixelFormatDesc& source,
                       uint32_t operation)
{
    // The reset must leave rowFunction null: the early returns, the default case and the fallback
    // test after the dedicated lookup all rely on it.
    blitter = PixelBlitter();
    if ((destination.flags & 0xFFF8) > 32 || (source.flags & 0xFFF8) > 32)
        return;
    blitter.operation = operation;
    blitter.destination = destination;
    blitter.source = source;

    const int srcBytes = source.GetBytesPerPixel(), dstBytes = destination.GetBytesPerPixel();
    // The sizes minus 1 index the function tables below, so values outside 1 to 4 have to stop
    // here.
    if (!IsSupportedPixelSize(srcBytes) || !IsSupportedPixelSize(dstBytes))
        return;
    const int srcLayout = FindWellKnownLayout(source), dstLayout = FindWellKnownLayout(destination);

    switch (operation)
    {
    case kBlitOpScale:
        blitter.rowFunction = kNearestCopy[srcBytes - 1];
        break;
    case kBlitOpConvert:
    case kBlitOpConvert | kBlitOpScale:
    {
        const bool scaled = (operation & kBlitOpScale) != 0;
        if (srcLayout >= 0 && dstLayout >= 0)
            blitter.rowFunction = (scaled ? kDedicatedConvertNearest : kDedicatedConvert)[srcLayout][dstLayout];
        // Still null when either layout is not a well-known one, or when both are the same.
        if (blitter.rowFunction == nullptr)
        {
            SetupGenericConversion(blitter, destination, source);
            blitter.rowFunction = (scaled ? kGenericConvertNearest : kGenericConvert)[srcBytes - 1][dstBytes - 1];
        }
        break;
    }
    case kBlitOpScale | kBlitOpFilter:
        // The filter is chosen from the source layout alone, so the caller must ask for it only
        // when both layouts are equal.
        if (srcLayout >= 0)
            blitter.rowFunction = kDedicatedFilter[srcLayout];
        else
        {
            SetupGenericFilter(blitter, source);
            blitter.rowFunction = kGenericFilter[srcBytes - 1];
        }
        break;
    // Other combinations, such as converting with filtering, get no row function.
    default:
        break;
    }
}

// Draws the source onto the destination from the top left corner, stretched to the full
// destination if the mode asks for scaling. Empty sizes and null buffers are ignored. Layout
// differences lead to conversion in every mode.
void Blit(const BlitImage& destination, const BlitImage& source, int scaleMode)
{
    if (destination.width <= 0 || destination.height <= 0 || source.width <= 0 || source.height <= 0 ||
        destination.data == nullptr || source.data == nullptr)
        return;

    const bool same = SamePixelFormat(source.format, destination.format);
    const bool resized = destination.width != source.width || destination.height != source.height;
    // An operation of 0 means a plain copy. Sizes that differ without a scaling mode add no flag.
    uint32_t operation = same ? 0u : (uint32_t)kBlitOpConvert;
    if (resized && scaleMode == kBlitBilinear)
        operation |= kBlitOpScale | kBlitOpFilter;
    else if (resized && scaleMode == kBlitNearest)
        operation |= kBlitOpScale;

    // Without scaling, the area both images share is processed: a 100x50 source on a 64x64
    // destination covers 64x50 pixels.
    const int32_t rows = std::min(destination.height, source.height);
    const int32_t columns = std::min(destination.width, source.width);
    // This exit comes before the float test, so float images of equal layout can still be copied
    // unscaled.
    if (operation == 0)
    {
        const size_t rowLength = (size_t)source.format.GetBytesPerPixel() * (size_t)columns;
        for (int32_t i = 0; i < rows; ++i)
            memmove(destination.data + (ptrdiff_t)i * destination.rowBytes,
                    source.data + (ptrdiff_t)i * source.rowBytes, rowLength);
        return;
    }

    if (!source.format.IsInteger() || !destination.format.IsInteger())
    {
        LogMessage("Float blitting is not supported in the standalone player", 0, "", 4092, kLogModeError);
        return;
    }

    // A converting blit samples the nearest pixel even when filtering was asked for.
    if (!same)
        operation &= ~(uint32_t)kBlitOpFilter;
    PixelBlitter blitter;
    SetupPixelBlitter(blitter, destination.format, source.format, operation);
    if (blitter.rowFunction == nullptr)
        return;

    BlitRow row = {};
    if ((operation & kBlitOpScale) == 0)
    {
        row.count = columns;
        for (int32_t i = 0; i < rows; ++i)
        {
            // The cast makes the row offset a pointer-sized product, so it does not overflow 32
            // bits on large images.
            row.destination = destination.data + (ptrdiff_t)i * destination.rowBytes;
            row.source = source.data + (ptrdiff_t)i * source.rowBytes;
            row.nextSource = row.source;
            blitter.rowFunction(blitter, row);
        }
        return;
    }

    // Widened before the 16-bit shifts below: a width of 32768 or more shifted by 16 would
    // overflow a signed 32-bit value.
    const uint64_t sw = (uint64_t)source.width, sh = (uint64_t)source.height;
    const uint64_t dw = (uint64_t)destination.width, dh = (uint64_t)destination.height;
    uint64_t xStep, xStart, yStep, yStart;
    if ((operation & kBlitOpFilter) == 0)
    {
        // Starting half a step in samples the middle of each destination pixel. From 4 to 2 pixels
        // the step is 2.0 and the start 1.0, picking pixels 1 and 3; from 2 to 4 it picks 0, 0, 1,
        // 1. The last sample stays below the source size.
        xStep = (sw << 16) / dw;
        xStart = xStep >> 1;
        yStep = (sh << 16) / dh;
        yStart = yStep >> 1;
    }
    else
    {
        // Magnifying puts the first and last destination pixels on the first and
        // last source pixels; minifying samples at pixel centres.
        auto axis = [](uint64_t s, uint64_t d, uint64_t& step, uint64_t& start) {
            if (d >= s)
            {
                // From 2 to 3 pixels the step is 0x8000, giving positions 0, 0.5 and 1. The step
                // is rounded down, so the last sample does not pass the last source pixel. The max
                // avoids dividing by zero when both sizes are 1.
                step = ((s << 16) - 0x10000) / std::max<uint64_t>(d - 1, 1);
                start = 0;
            }
            else
            {
                step = (s << 16) / d;
                // Half a pixel is taken off because a whole-number position means a pixel centre
                // to the filter. From 4 to 2 pixels the start is 0.5 and the step 2.0, blending
                // pixels 0 with 1 and 2 with 3. As d < s makes the step at least 0x10000, the
                // start cannot fall below zero.
                start = (step >> 1) - 0x8000;
            }
        };
        axis(sw, dw, xStep, xStart);
        axis(sh, dh, yStep, yStart);
    }

    row.count = destination.width;
    row.xStart = xStart;
    row.xStep = xStep;
    for (uint64_t i = 0; i < dh; ++i)
    {
        // Computed from i, so each row's position stands on its own.
        const uint64_t y = yStart + i * yStep;
        const uint64_t sourceRow = y >> 16;
        // The last source row has no successor and serves as its own, which keeps the filter's
        // second pointer inside the image.
        const uint64_t nextRow = sourceRow + 1 < sh ? sourceRow + 1 : sourceRow;
        row.destination = destination.data + (ptrdiff_t)i * destination.rowBytes;
        row.source = source.data + (ptrdiff_t)sourceRow * source.rowBytes;
        row.nextSource = source.data + (ptrdiff_t)nextRow * source.rowBytes;
        row.yFraction = (uint32_t)(y & 0xFFFF);
        blitter.rowFunction(blitter, row);
    }
}

// Places the source with its top left corner at (x, y), which may be negative, and clips it to the
// destination. Pixels are converted if the layouts differ but not scaled.
void BlitAt(const BlitImage& destination, int x, int y, const BlitImage& source)
{
    // Tested before the offsets are added, since an offset null pointer would pass the null test
    // in Blit.
    if (destination.data == nullptr || source.data == nullptr)
        return;
    RectInt overlap;
    if (!IntersectRects(overlap, RectInt(0, 0, destination.width, destination.height),
                        RectInt(x, y, source.width, source.height)))
        return;
    const ptrdiff_t dstOffset = (ptrdiff_t)overlap.x * destination.format.GetBytesPerPixel() +
                                (ptrdiff_t)overlap.y * destination.rowBytes;
    // The overlap is in destination coordinates; subtracting x and y turns it into source
    // coordinates. With x = -3 the overlap starts at 0, so the first 3 source columns are skipped.
    const ptrdiff_t srcOffset = ((ptrdiff_t)overlap.x - x) * source.format.GetBytesPerPixel() +
                                ((ptrdiff_t)overlap.y - y) * source.rowBytes;
    // Both views keep the full row distance of their image, so stepping from row to row still
    // works inside the clipped part.
    BlitImage dst(overlap.width, overlap.height, destination.rowBytes, destination.format,
                  destination.data + dstOffset);
    BlitImage src(overlap.width, overlap.height, source.rowBytes, source.format, source.data + srcOffset);
    Blit(dst, src, kBlitNoScaling);
}
