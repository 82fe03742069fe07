#include "Runtime/Core/Checksums/Crc32.h"
#include "Runtime/Core/Checksums/Sha1.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <thread>
#include <vector>

namespace
{
uint32_t Crc32Of(const void* data, size_t length)
{
    return Crc32Finish(Crc32Update(Crc32Init(), data, length));
}

TEST(Crc32, CheckValueOfTheStandardTestString)
{
    EXPECT_EQ(Crc32Of("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32Of("", 0), 0u);
    EXPECT_EQ(Crc32Finish(Crc32Init()), 0u);
}

TEST(Crc32, MatchesZlibOverRandomSplitsOfRandomData)
{
    std::mt19937 random(1234);
    for (int round = 0; round < 20; ++round)
    {
        std::vector<unsigned char> data(random() % 5000);
        for (unsigned char& byte : data)
            byte = static_cast<unsigned char>(random());
        uint32_t state = Crc32Init();
        size_t offset = 0;
        while (offset < data.size())
        {
            const size_t piece = std::min<size_t>(random() % 700, data.size() - offset);
            state = Crc32Update(state, data.data() + offset, piece);
            offset += piece;
        }
        const uLong expected = crc32(crc32(0L, Z_NULL, 0), data.data(), static_cast<uInt>(data.size()));
        EXPECT_EQ(Crc32Finish(state), static_cast<uint32_t>(expected)) << "round " << round;
    }
}

TEST(Crc32, ThreadsComputingTheirFirstCrcTogetherAgree)
{
    std::vector<uint32_t> results(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&results, i] { results[i] = Crc32Of("123456789", 9); });
    for (std::thread& thread : threads)
        thread.join();
    for (uint32_t result : results)
        EXPECT_EQ(result, 0xCBF43926u);
}

TEST(Sha1, LowercaseHexDigestsOfKnownTexts)
{
    EXPECT_EQ(Sha1HexString("abc", 3), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha1HexString("", 0), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}
} // namespace
