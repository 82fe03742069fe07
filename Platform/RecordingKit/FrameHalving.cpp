#include "Platform/RecordingKit/FrameHalving.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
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
#endif
} // namespace

void HalveBand(const uint8_t* band, int first, int count, int width, int height, uint8_t* half, int outWidth,
               int outHeight)
{
    const size_t stride = size_t(width) * 4;
    const int last = first + count - 1;
    for (int y = first / 2; y < outHeight && 2 * y <= last; ++y)
    {
        const uint8_t* row0 = band + size_t(std::min(height - 1, 2 * y) - first) * stride;
        const uint8_t* row1 = band + size_t(std::min({height - 1, 2 * y + 1, last}) - first) * stride;
        uint8_t* out = half + size_t(y) * size_t(outWidth) * 4;
        const int whole = std::min(outWidth, width / 2);
        int x = 0;
#if defined(__SSE2__) && defined(__x86_64__)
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
