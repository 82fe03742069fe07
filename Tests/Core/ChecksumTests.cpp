/*
 * Checks the CRC-32, SHA-1 and SHA-256 routines against known digests, and CRC-32 also against
 * zlib. CRC-32 and SHA-256 carry state from one update to the next, so their tests cut the same
 * input at different places and expect the same result. The missing-library test for SHA-1 runs in
 * child processes, because the library is loaded only once, at the first digest. The SHA-256 test
 * flips a static switch for the processor's instructions and has to turn it back on at its end.
 */
#include "Runtime/Core/Checksums/Crc32.h"
#include "Runtime/Core/Checksums/Sha1.h"
#include "Runtime/Core/Checksums/Sha256.h"
#include "Runtime/Core/StringUtilities.h"
#include "Tests/Support/BrokenLibraryOnPath.h"
#include "Tests/Support/CapturedLog.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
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
    // An empty update must leave the state as it was: this line and the next, which makes no
    // update at all, both expect 0.
    EXPECT_EQ(Crc32Of("", 0), 0u);
    EXPECT_EQ(Crc32Finish(Crc32Init()), 0u);
}

TEST(Crc32, MatchesZlibOverRandomSplitsOfRandomData)
{
    // The standard fixes this generator's output for a given seed, so a failing round comes back
    // with the same data on the next run.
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
            // A piece is 0 to 699 bytes, cut to what is left. A piece of 0 leaves the offset where
            // it is, so empty updates in the middle of the data are covered too.
            const size_t piece = std::min<size_t>(random() % 700, data.size() - offset);
            state = Crc32Update(state, data.data() + offset, piece);
            offset += piece;
        }
        // The inner call, with a null buffer, returns zlib's starting value. uLong may be 64 bits
        // wide, hence the cast before comparing.
        const uLong expected = crc32(crc32(0L, Z_NULL, 0), data.data(), static_cast<uInt>(data.size()));
        EXPECT_EQ(Crc32Finish(state), static_cast<uint32_t>(expected)) << "round " << round;
    }
}

TEST(Crc32, ThreadsComputingTheirFirstCrcTogetherAgree)
{
    // Sized before the threads start and never resized, so each thread writes its own element
    // without a lock.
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

TEST(Sha1, WithoutAUsableLibcryptoTheDigestIsEmptyWithOneMessage)
{
    // libcrypto is loaded at the first digest, so a child process whose
    // library path names a broken one finds that one first.
    const struct
    {
        const char* what;
        const char* link; // null: the file is a few words of text
        const char* message;
    } cases[] = {
        {"a file that is no library", nullptr, "libcrypto could not be loaded"},
        {"a library without the digests", "/lib/x86_64-linux-gnu/libz.so.1", "lacks functions"},
    };
    // In this style the child runs the test program afresh instead of continuing a fork, so it
    // doesn't inherit a libcrypto that an earlier test has loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& c : cases)
    {
        BrokenLibraryOnPath broken("libcrypto.so.3", c.link);
        // The child can report only through its exit code: 0 means that both digests were empty
        // and that the two calls together logged the message once.
        EXPECT_EXIT(
            {
                CapturedLog log;
                const bool empty = Sha1HexString("abc", 3).empty() && Sha1HexString("", 0).empty();
                std::_Exit(empty && log.Count(c.message) == 1 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.what;
    }
}
// Feeds the text in parts of the given size, the last one shorter: 65 bytes in parts of 63 go in
// as 63 and 2. The size must not be 0, or the loop would never advance. An empty text reaches
// Finish without any Update.
std::string Sha256Hex(const std::string& text, size_t piece)
{
    Sha256 digest;
    for (size_t offset = 0; offset < text.size(); offset += piece)
        digest.Update(text.data() + offset, std::min(piece, text.size() - offset));
    unsigned char bytes[Sha256::kDigestSize];
    digest.Finish(bytes);
    return BytesToHex(bytes, sizeof(bytes));
}

// The standard's examples, and lengths on each side of the last block's
// room for the length (55 and 56 bytes) and of a whole block, each fed in
// one part and in uneven parts that cross the blocks; through the
// processor's SHA instructions where it has them, and through the portable
// rounds.
TEST(Sha256, DigestsOfKnownMessagesWhicheverPartsTheyComeIn)
{
    const struct
    {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmno"
         "pqrstnop"
         "qrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // Read before the loop changes the switch, to learn what this machine offers. Without the
    // instructions both passes expect false and run the portable rounds.
    const bool hasInstructions = Sha256::UsesShaInstructions();
    for (bool instructions : {true, false})
    {
        Sha256::SetShaInstructionsAllowed(instructions);
        EXPECT_EQ(Sha256::UsesShaInstructions(), instructions && hasInstructions);
        for (const auto& c : cases)
            for (size_t piece : {size_t(1000000), size_t(1), size_t(7), size_t(63), size_t(65), size_t(200)})
                EXPECT_EQ(Sha256Hex(c.text, piece), c.digest)
                    << c.text.size() << " bytes in parts of " << piece
                    << (Sha256::UsesShaInstructions() ? " (SHA instructions)" : " (portable)");
    }
    // The switch outlives this test, so later ones in the same process would otherwise stay on the
    // portable rounds.
    Sha256::SetShaInstructionsAllowed(true);
}
} // namespace
