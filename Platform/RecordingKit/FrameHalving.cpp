#include "Platform/RecordingKit/FrameHalving.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "Platform/RecordingKit/ProcessorFeatures.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

namespace
{
// One clip pixel from the 2x2 box whose left pixels are a and b (the two
// rows) and whose right pixels are a + right and b + right.
inline void HalvePixel(const uint8_t* a, const uint8_t* b, size_t right, uint8_t* out)
{
    for (int c = 0; c < 4; ++c)
        out[c] = uint8_t((unsigned(a[c]) + a[right + c] + b[c] + b[right + c] + 2) / 4);
}

#if defined(__SSE2__) && defined(__x86_64__)
// Four clip pixels from eight screen pixels of two rows, as RGBA bytes: the
// sums are taken in 16-bit lanes, so the rounding is the scalar one exactly.
inline __m128i HalveFour(const uint8_t* a, const uint8_t* b)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16));
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16));
    // Column sums of the two rows, two screen pixels a register.
    const __m128i s01 = _mm_add_epi16(_mm_unpacklo_epi8(a0, zero), _mm_unpacklo_epi8(b0, zero));
    const __m128i s23 = _mm_add_epi16(_mm_unpackhi_epi8(a0, zero), _mm_unpackhi_epi8(b0, zero));
    const __m128i s45 = _mm_add_epi16(_mm_unpacklo_epi8(a1, zero), _mm_unpacklo_epi8(b1, zero));
    const __m128i s67 = _mm_add_epi16(_mm_unpackhi_epi8(a1, zero), _mm_unpackhi_epi8(b1, zero));
    // Each pixel's column sum plus its right neighbour's: two clip pixels a
    // register.
    const __m128i two = _mm_set1_epi16(2);
    __m128i o01 = _mm_add_epi16(_mm_unpacklo_epi64(s01, s23), _mm_unpackhi_epi64(s01, s23));
    __m128i o23 = _mm_add_epi16(_mm_unpacklo_epi64(s45, s67), _mm_unpackhi_epi64(s45, s67));
    o01 = _mm_srli_epi16(_mm_add_epi16(o01, two), 2);
    o23 = _mm_srli_epi16(_mm_add_epi16(o23, two), 2);
    return _mm_packus_epi16(o01, o23);
}

// The sums of the same channel of neighbouring pixels of eight screen
// pixels: each 16-bit lane quartet one clip pixel's four channels.
__attribute__((target("avx2"))) inline __m256i PairSums(const uint8_t* at, __m256i neighbours, __m256i ones)
{
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    return _mm256_maddubs_epi16(_mm256_shuffle_epi8(a, neighbours), ones);
}

// Eight clip pixels at a time from sixteen screen pixels of each row, on a
// processor with AVX2 (the players' machines, and llvmpipe's): the same
// channels of two neighbouring pixels are put side by side and summed by one
// multiply-add by ones, exact in 16 bits, so the rounding is the scalar one.
// Returns how many clip pixels it made (a multiple of eight).
__attribute__((target("avx2"))) int HalveRowEights(const uint8_t* row0, const uint8_t* row1, uint8_t* out,
                                                   int count)
{
    const __m256i neighbours = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,
                                                0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i ones = _mm256_set1_epi8(1);
    const __m256i two = _mm256_set1_epi16(2);
    int x = 0;
    for (; x + 8 <= count; x += 8, row0 += 64, row1 += 64, out += 32)
    {
        const __m256i lo =
            _mm256_add_epi16(PairSums(row0, neighbours, ones), PairSums(row1, neighbours, ones));
        const __m256i hi =
            _mm256_add_epi16(PairSums(row0 + 32, neighbours, ones), PairSums(row1 + 32, neighbours, ones));
        // The pack interleaves the two halves; the permute puts the clip
        // pixels back in their order.
        const __m256i packed = _mm256_packus_epi16(_mm256_srli_epi16(_mm256_add_epi16(lo, two), 2),
                                                   _mm256_srli_epi16(_mm256_add_epi16(hi, two), 2));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute4x64_epi64(packed, 0xD8));
    }
    return x;
}
#endif
} // namespace

void HalveBand(const uint8_t* band, int first, int count, int width, int height, uint8_t* half, int outWidth,
               int outHeight)
{
    const size_t stride = size_t(width) * 4;
    const int last = first + count - 1;
#if defined(__SSE2__) && defined(__x86_64__)
    const bool avx2 = HasAVX2();
#endif
    for (int y = first / 2; y < outHeight && 2 * y <= last; ++y)
    {
        const uint8_t* row0 = band + size_t(std::min(height - 1, 2 * y) - first) * stride;
        const uint8_t* row1 = band + size_t(std::min({height - 1, 2 * y + 1, last}) - first) * stride;
        uint8_t* out = half + size_t(y) * size_t(outWidth) * 4;
        const int whole = std::min(outWidth, width / 2);
        int x = 0;
#if defined(__SSE2__) && defined(__x86_64__)
        if (avx2)
        {
            x = HalveRowEights(row0, row1, out, whole);
            out += size_t(x) * 4;
        }
        for (; x + 4 <= whole; x += 4, out += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), HalveFour(row0 + size_t(x) * 8, row1 + size_t(x) * 8));
#endif
        for (; x < whole; ++x, out += 4)
            HalvePixel(row0 + size_t(x) * 8, row1 + size_t(x) * 8, 4, out);
        for (; x < outWidth; ++x, out += 4)
        {
            const size_t x0 = size_t(std::min(width - 1, 2 * x)) * 4;
            const size_t x1 = size_t(std::min(width - 1, 2 * x + 1)) * 4;
            HalvePixel(row0 + x0, row1 + x0, x1 - x0, out);
        }
    }
}
