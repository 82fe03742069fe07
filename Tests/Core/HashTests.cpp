/*
 * Checks MurmurHash2A and MurmurHash64A against fixed 32-bit check values and confirms that input
 * alignment does not change a result. VerificationValue reaches either function through a lambda
 * that copies the hash to an output pointer, so one routine serves both 4-byte and 8-byte results.
 */
#include "Runtime/Core/Hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// The published verification scheme for hash functions: hash the keys {},
// {0}, {0,1}, ... {0..254} with seeds 256, 255, ... 1, hash the concatenated
// results with seed 0 and read the first four bytes as a little-endian word.
template <class HashFunction>
uint32_t VerificationValue(size_t hashBytes, HashFunction hash)
{
    unsigned char key[256] = {};
    std::vector<unsigned char> hashes(hashBytes * 256);
    for (int i = 0; i < 256; ++i)
    {
        key[i] = (unsigned char)i;
        // The length i leaves out the byte just stored: at i = 2 the key is {0, 1} with seed 254.
        hash(key, i, 256 - i, &hashes[i * hashBytes]);
    }
    // Eight bytes because the 64-bit hash writes that many here, though only the first four are
    // read.
    unsigned char final[8] = {};
    hash(hashes.data(), hashes.size(), 0, final);
    return uint32_t(final[0]) | uint32_t(final[1]) << 8 | uint32_t(final[2]) << 16 | uint32_t(final[3]) << 24;
}

TEST(HashTest, MurmurHash2AMatchesPublishedVerificationValue)
{
    uint32_t value = VerificationValue(4, [](const void* data, size_t length, uint32_t seed, void* out) {
        uint32_t h = MurmurHash2A(data, length, seed);
        memcpy(out, &h, 4);
    });
    EXPECT_EQ(value, 0x7FBD4396u);
}

TEST(HashTest, MurmurHash64AMatchesPublishedVerificationValue)
{
    uint32_t value = VerificationValue(8, [](const void* data, size_t length, uint32_t seed, void* out) {
        uint64_t h = MurmurHash64A(data, length, seed);
        memcpy(out, &h, 8);
    });
    EXPECT_EQ(value, 0x1F0D3804u);
}

TEST(HashTest, UnalignedInputHashesLikeAligned)
{
    alignas(8) unsigned char buffer[40];
    for (int i = 0; i < 40; ++i)
        buffer[i] = (unsigned char)(i * 7 + 1);
    alignas(8) unsigned char shifted[41];
    memcpy(shifted + 1, buffer, 40);
    // 37 bytes is no multiple of 4 or 8, so leftover tail bytes are compared too.
    EXPECT_EQ(MurmurHash2A(buffer, 37, 9), MurmurHash2A(shifted + 1, 37, 9));
    EXPECT_EQ(MurmurHash64A(buffer, 37, 9), MurmurHash64A(shifted + 1, 37, 9));
}
} // namespace
