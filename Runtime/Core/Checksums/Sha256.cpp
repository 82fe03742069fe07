/*
 * Hashes input in blocks of 64 bytes, each mixed into eight 32-bit state words. Update completes a
 * partly filled block first, sends whole blocks straight from the input to Compress, and keeps the
 * rest in m_Block for the next call. Compress takes either the SHA instructions or the portable
 * rounds, as a process-wide flag says; both work on m_State in the same layout. Finish pads by way
 * of Update and then writes the state out, so it has to come last and once.
 */
#include "Runtime/Core/Checksums/Sha256.h"

#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace
{
// One constant per round, in round order: the portable rounds read entry i, the instruction path
// loads four from 4 * group.
const uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The count must stay within 1 to 31, because shifting a 32-bit value by 32 is undefined; callers
// here pass constants from 2 to 25.
inline uint32_t RotateRight(uint32_t value, int bits)
{
    return (value >> bits) | (value << (32 - bits));
}

#if defined(__x86_64__)
// The processor's SHA-256 instructions, with the SSE4.1 and SSSE3 ones they
// work with.
bool ProcessorHasShaInstructions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    // Kept now, since the second cpuid query overwrites c.
    const bool sse = (c & bit_SSE4_1) != 0 && (c & bit_SSSE3) != 0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    return sse && (b & bit_SHA) != 0;
}

// Four rounds an instruction pair; the state is kept as ABEF and CDGH, the
// order those instructions take it in.
__attribute__((target("sha,sse4.1,ssse3"))) void CompressWithShaInstructions(uint32_t state[8],
                                                                             const unsigned char* blocks,
                                                                             size_t count)
{
    // Reverses the bytes within each 32-bit lane, as message words are big-endian: the bytes 61 62
    // 63 80 become 0x61626380.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // Names list lanes from high to low. Loading a, b, c, d and swapping neighbours gives CDAB; e
    // to h reversed gives EFGH. Joining their halves then yields ABEF and CDGH.
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])), 0xB1);
    __m128i cdgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, cdgh, 8);
    cdgh = _mm_blend_epi16(cdgh, cdab, 0xF0);
    for (; count > 0; --count, blocks += 64)
    {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i message[4];
        // Sixteen groups of four rounds. The message array is a ring of four vectors: group g uses
        // words 4g to 4g+3, and later groups overwrite the slots of earlier ones.
        for (int group = 0; group < 16; ++group)
        {
            __m128i& words = message[group % 4];
            if (group < 4)
                words = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * group)),
                                         byteSwap);
            __m128i input = _mm_add_epi32(
                words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRoundConstants[4 * group])));
            // Two rounds from the low two words of input. The result is the new ABEF while the old
            // ABEF becomes the new CDGH, so the variables swap roles here and swap back at the
            // second call.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, input);
            if (group >= 3 && group <= 14)
            {
                // Completes the words of the next group. In group 3 that is 16 to 19: the alignr
                // picks words 9 to 12, the "seven back" terms, and msg2 adds the part that depends
                // on the words two back. Group 15 has no successor, hence the bound of 14.
                __m128i& next = message[(group + 1) % 4];
                next = _mm_add_epi32(next, _mm_alignr_epi8(words, message[(group + 3) % 4], 4));
                next = _mm_sha256msg2_epu32(next, words);
            }
            // Moves the upper two words down, where the instruction reads them.
            input = _mm_shuffle_epi32(input, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, input);
            // Starts the slot just before this one on its next use, three groups ahead; after
            // group 12 no group would use it.
            if (group >= 1 && group <= 12)
                message[(group + 3) % 4] = _mm_sha256msg1_epu32(message[(group + 3) % 4], words);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    // Undoes the rearrangement from the start, so m_State is again in the order a to h that the
    // portable rounds and Finish expect.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

// Zero until static initialisation reaches it, so a hash computed earlier takes the portable
// rounds.
bool gUseShaInstructions = ProcessorHasShaInstructions();
#endif
} // namespace

bool Sha256::UsesShaInstructions()
{
#if defined(__x86_64__)
    return gUseShaInstructions;
#else
    return false;
#endif
}

void Sha256::SetShaInstructionsAllowed(bool allowed)
{
#if defined(__x86_64__)
    // Asks the processor again, so allowing the instructions cannot turn them on where they would
    // be illegal.
    gUseShaInstructions = allowed && ProcessorHasShaInstructions();
#else
    (void)allowed;
#endif
}

Sha256::Sha256()
    : m_State{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19}
{
}

void Sha256::Compress(const unsigned char* blocks, size_t count)
{
#if defined(__x86_64__)
    if (gUseShaInstructions)
    {
        CompressWithShaInstructions(m_State, blocks, count);
        return;
    }
#endif
    for (size_t i = 0; i < count; ++i)
        CompressPortably(blocks + 64 * i);
}

void Sha256::CompressPortably(const unsigned char* block)
{
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(block[i * 4]) << 24 | uint32_t(block[i * 4 + 1]) << 16 |
               uint32_t(block[i * 4 + 2]) << 8 | uint32_t(block[i * 4 + 3]);
    // Extends the 16 words of the block to 64; sums wrap modulo 2^32, as the standard wants.
    for (int i = 16; i < 64; ++i)
    {
        const uint32_t s0 = RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = m_State[0], b = m_State[1], c = m_State[2], d = m_State[3];
    uint32_t e = m_State[4], f = m_State[5], g = m_State[6], h = m_State[7];
    for (int i = 0; i < 64; ++i)
    {
        const uint32_t t1 = h + (RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25)) +
                            ((e & f) ^ (~e & g)) + kRoundConstants[i] + w[i];
        const uint32_t t2 =
            (RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The state from before the block is added back in; the instruction path does the same with
    // abefBefore and cdghBefore.
    m_State[0] += a;
    m_State[1] += b;
    m_State[2] += c;
    m_State[3] += d;
    m_State[4] += e;
    m_State[5] += f;
    m_State[6] += g;
    m_State[7] += h;
}

void Sha256::Update(const void* bytes, size_t length)
{
    const unsigned char* input = static_cast<const unsigned char*>(bytes);
    m_Length += length;
    if (m_Buffered > 0)
    {
        // With 40 bytes buffered and 100 given, 24 complete the block, one whole block follows
        // directly and 12 stay buffered. m_Buffered is thus below 64 after each call.
        const size_t take = length < 64 - m_Buffered ? length : 64 - m_Buffered;
        std::memcpy(m_Block + m_Buffered, input, take);
        m_Buffered += take;
        input += take;
        length -= take;
        if (m_Buffered < 64)
            return;
        Compress(m_Block, 1);
        m_Buffered = 0;
    }
    // Whole blocks straight from the input.
    const size_t blocks = length / 64;
    if (blocks > 0)
        Compress(input, blocks);
    m_Buffered = length - blocks * 64;
    if (m_Buffered > 0)
        std::memcpy(m_Block, input + blocks * 64, m_Buffered);
}

void Sha256::Finish(unsigned char digest[kDigestSize])
{
    // A one bit, zeros up to 56 bytes of the last block, then the length in
    // bits, big-endian.
    const uint64_t bits = m_Length * 8;
    const unsigned char one = 0x80;
    Update(&one, 1);
    const unsigned char zero = 0;
    // A 3-byte message gets 52 zeros after the marker. A 60-byte one has no room left for the
    // length, so the zeros run through the end of its block and on to byte 56 of another.
    while (m_Buffered != 56)
        Update(&zero, 1);
    unsigned char length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    // These eight bytes fill the block to 64, which makes Update compress it; only then is m_State
    // final.
    Update(length, 8);
    for (int i = 0; i < 8; ++i)
    {
        digest[i * 4] = static_cast<unsigned char>(m_State[i] >> 24);
        digest[i * 4 + 1] = static_cast<unsigned char>(m_State[i] >> 16);
        digest[i * 4 + 2] = static_cast<unsigned char>(m_State[i] >> 8);
        digest[i * 4 + 3] = static_cast<unsigned char>(m_State[i]);
    }
}
