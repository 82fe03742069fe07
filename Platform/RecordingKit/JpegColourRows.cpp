#include "Platform/RecordingKit/JpegColourRows.h"

#include <algorithm>
#include <cstddef>

#include "Platform/RecordingKit/ProcessorFeatures.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
// JPEG's luma weights in 16-bit fixed point (0.299, 0.587, 0.114 of 65536,
// rounded); green's is taken as two halves so that every weight fits the
// signed 16 bits of a multiply-add.
const int kLumaR = 19595, kLumaGHalf = 19235, kLumaB = 7471;
// The chroma weights a quarter of JPEG's 16-bit ones, for the sum of a box's
// four pixels; each set sums to zero, so a grey box is 128 exactly.
const int kCbR = -2765, kCbG = -5427, kCbB = 8192;
const int kCrR = 8192, kCrG = -6860, kCrB = -1332;
const int kRound = 1 << 15;
// Rounded as the library rounds chroma: just under a half, so that the
// bluest blue and the reddest red are 255, not 256.
const int kChromaOffset = (128 << 16) + kRound - 1;

struct Order
{
    int r, b;
};

inline uint8_t Luma(const uint8_t* p, Order o)
{
    return uint8_t((kLumaR * p[o.r] + 2 * kLumaGHalf * p[1] + kLumaB * p[o.b] + kRound) >> 16);
}

void LumaRow(const uint8_t* row, int width, Order o, uint8_t* out, int from)
{
    for (int x = from; x < width; ++x)
        out[x] = Luma(row + size_t(x) * 4, o);
}

// The chroma of boxes from .. count - 1 of two rows; the boxes past the
// right edge are all the box of the last column alone.
void ChromaRow(const uint8_t* row0, const uint8_t* row1, int width, Order o, uint8_t* cb, uint8_t* cr, int from,
               int count)
{
    const int made = std::min(count, (width + 1) / 2 + 1);
    for (int x = from; x < made; ++x)
    {
        const size_t a = size_t(std::min(2 * x, width - 1)) * 4, b = size_t(std::min(2 * x + 1, width - 1)) * 4;
        int sum[4];
        for (int c = 0; c < 4; ++c)
            sum[c] = row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c];
        cb[x] = uint8_t((kCbR * sum[o.r] + kCbG * sum[1] + kCbB * sum[o.b] + kChromaOffset) >> 16);
        cr[x] = uint8_t((kCrR * sum[o.r] + kCrG * sum[1] + kCrB * sum[o.b] + kChromaOffset) >> 16);
    }
    if (made < count)
    {
        std::fill(cb + made, cb + count, cb[made - 1]);
        std::fill(cr + made, cr + count, cr[made - 1]);
    }
}

#if defined(__x86_64__)
// Eight pixels' luma as eight 32-bit lanes, in their order: each pixel's
// blue, green, green and red widened to 16 bits and multiplied-added with
// the weights, the two halves of a pixel then added.
__attribute__((target("avx2"))) inline __m256i LumaEight(const uint8_t* at, __m256i firstTwo, __m256i lastTwo,
                                                        __m256i weights)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i a = _mm256_madd_epi16(_mm256_shuffle_epi8(v, firstTwo), weights);
    const __m256i b = _mm256_madd_epi16(_mm256_shuffle_epi8(v, lastTwo), weights);
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_hadd_epi32(a, b), _mm256_set1_epi32(kRound)), 16);
}

// Luma of 32 pixels at a time, then of eight; returns how many pixels it
// made.
__attribute__((target("avx2"))) int LumaRowAVX2(const uint8_t* row, int width, Order o, uint8_t* out)
{
    // Bytes of a pixel's blue, green, green, red in 16-bit lanes (-1: zero),
    // for the first and the last two pixels of each four.
    const char b = char(o.b), r = char(o.r);
    const __m256i firstTwo = _mm256_setr_epi8(b, -1, 1, -1, 1, -1, r, -1, char(b + 4), -1, 5, -1, 5, -1,
                                              char(r + 4), -1, b, -1, 1, -1, 1, -1, r, -1, char(b + 4), -1, 5, -1,
                                              5, -1, char(r + 4), -1);
    const __m256i lastTwo = _mm256_setr_epi8(char(b + 8), -1, 9, -1, 9, -1, char(r + 8), -1, char(b + 12), -1, 13, -1,
                                             13, -1, char(r + 12), -1, char(b + 8), -1, 9, -1, 9, -1, char(r + 8), -1,
                                             char(b + 12), -1, 13, -1, 13, -1, char(r + 12), -1);
    const __m256i weights = _mm256_setr_epi16(kLumaB, kLumaGHalf, kLumaGHalf, kLumaR, kLumaB, kLumaGHalf, kLumaGHalf,
                                              kLumaR, kLumaB, kLumaGHalf, kLumaGHalf, kLumaR, kLumaB, kLumaGHalf,
                                              kLumaGHalf, kLumaR);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = 0;
    for (; x + 32 <= width; x += 32, row += 128, out += 32)
    {
        const __m256i s0 = LumaEight(row, firstTwo, lastTwo, weights);
        const __m256i s1 = LumaEight(row + 32, firstTwo, lastTwo, weights);
        const __m256i s2 = LumaEight(row + 64, firstTwo, lastTwo, weights);
        const __m256i s3 = LumaEight(row + 96, firstTwo, lastTwo, weights);
        // The packs interleave the lanes; the permute puts the pixels back
        // in their order.
        const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(s0, s1), _mm256_packs_epi32(s2, s3));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permutevar8x32_epi32(packed, order));
    }
    for (; x + 8 <= width; x += 8, row += 32, out += 8)
    {
        const __m256i s = LumaEight(row, firstTwo, lastTwo, weights);
        const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(s, s), _mm256_setzero_si256());
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out),
                         _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(packed, order)));
    }
    return x;
}

// Four boxes' sums of each channel from eight pixels of each of two rows,
// 16-bit lanes in the pixels' byte order: neighbours' channels put side by
// side and added by a multiply-add by ones.
__attribute__((target("avx2"))) inline __m256i BoxSums(const uint8_t* a, const uint8_t* b, __m256i neighbours)
{
    const __m256i ones = _mm256_set1_epi8(1);
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    return _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_shuffle_epi8(va, neighbours), ones),
                            _mm256_maddubs_epi16(_mm256_shuffle_epi8(vb, neighbours), ones));
}

// Chroma of eight boxes at a time; returns how many boxes it made.
__attribute__((target("avx2"))) int ChromaRowAVX2(const uint8_t* row0, const uint8_t* row1, int width, Order o,
                                                  uint8_t* cb, uint8_t* cr)
{
    const __m256i neighbours = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2,
                                                6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    // The weights in the pixels' byte order, the fourth byte's zero.
    short cbWeights[4] = {0, short(kCbG), 0, 0}, crWeights[4] = {0, short(kCrG), 0, 0};
    cbWeights[o.r] = short(kCbR);
    cbWeights[o.b] = short(kCbB);
    crWeights[o.r] = short(kCrR);
    crWeights[o.b] = short(kCrB);
    const __m256i cbw = _mm256_set1_epi64x(int64_t(uint16_t(cbWeights[0])) | int64_t(uint16_t(cbWeights[1])) << 16 |
                                           int64_t(uint16_t(cbWeights[2])) << 32);
    const __m256i crw = _mm256_set1_epi64x(int64_t(uint16_t(crWeights[0])) | int64_t(uint16_t(crWeights[1])) << 16 |
                                           int64_t(uint16_t(crWeights[2])) << 32);
    const __m256i offset = _mm256_set1_epi32(kChromaOffset);
    const __m256i boxOrder = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
    const __m256i planeOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const int boxes = width / 2;
    int x = 0;
    for (; x + 8 <= boxes; x += 8, row0 += 64, row1 += 64)
    {
        // Boxes 0-1 | 2-3 and 4-5 | 6-7 (the register's two halves).
        const __m256i first = BoxSums(row0, row1, neighbours);
        const __m256i second = BoxSums(row0 + 32, row1 + 32, neighbours);
        // Each box's weighted sum in two halves, added: boxes 0 1 4 5 | 2 3
        // 6 7, then put in their order.
        const __m256i cbSums = _mm256_permutevar8x32_epi32(
            _mm256_hadd_epi32(_mm256_madd_epi16(first, cbw), _mm256_madd_epi16(second, cbw)), boxOrder);
        const __m256i crSums = _mm256_permutevar8x32_epi32(
            _mm256_hadd_epi32(_mm256_madd_epi16(first, crw), _mm256_madd_epi16(second, crw)), boxOrder);
        const __m256i cbv = _mm256_srli_epi32(_mm256_add_epi32(cbSums, offset), 16);
        const __m256i crv = _mm256_srli_epi32(_mm256_add_epi32(crSums, offset), 16);
        // Bytes cb 0-3, cr 0-3 | cb 4-7, cr 4-7, then cb 0-7, cr 0-7.
        const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(cbv, crv), _mm256_setzero_si256());
        const __m128i planes = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(packed, planeOrder));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(cb + x), planes);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(cr + x), _mm_unpackhi_epi64(planes, planes));
    }
    return x;
}
#endif
} // namespace

void MakeJpegColourRows(const uint8_t* pixels, int width, int height, bool bgrx, int first, int count,
                        int paddedWidth, uint8_t* const* luma, uint8_t* const* cb, uint8_t* const* cr)
{
    const Order o = bgrx ? Order{2, 0} : Order{0, 2};
    const size_t stride = size_t(width) * 4;
    const int chromaWidth = paddedWidth / 2;
#if defined(__x86_64__)
    const bool avx2 = HasAVX2();
#endif
    auto rowAt = [&](int y) { return pixels + size_t(height - 1 - std::min(y, height - 1)) * stride; };
    for (int i = 0; i < count; ++i)
    {
        const uint8_t* row0 = rowAt(first + 2 * i);
        const uint8_t* row1 = rowAt(first + 2 * i + 1);
        for (int k = 0; k < 2; ++k)
        {
            const uint8_t* row = k == 0 ? row0 : row1;
            uint8_t* out = luma[2 * i + k];
            int done = 0;
#if defined(__x86_64__)
            if (avx2)
                done = LumaRowAVX2(row, width, o, out);
#endif
            LumaRow(row, width, o, out, done);
            std::fill(out + width, out + paddedWidth, out[width - 1]);
        }
        int done = 0;
#if defined(__x86_64__)
        if (avx2)
            done = ChromaRowAVX2(row0, row1, width, o, cb[i], cr[i]);
#endif
        ChromaRow(row0, row1, width, o, cb[i], cr[i], done, chromaWidth);
    }
}
