#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Tests/Shaders/ProceduralSupport.h"

using namespace ProceduralTextureKit;

namespace
{
// Holds a linker context and the handle made from it for one scope. The handle depends on the
// context, so it is released first. The kit reference has a default initialiser and is therefore
// set before the constructor body uses it.
struct Linker
{
    Linker()
    {
        kit.CreateLinkerContext(&context, kSubstanceLinkerVersion, kSubstanceLinkerOption);
        kit.CreateLinkerHandle(&handle, context);
    }
    ~Linker()
    {
        kit.ReleaseLinkerHandle(handle);
        kit.ReleaseLinkerContext(context);
    }
    IProceduralTextureKit& kit = GetStandInKit();
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* handle = nullptr;
};

// Overwrites four bytes in the machine's own byte order. Nothing checks the bounds: offset + 4
// must not exceed the size of the vector.
void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

TEST(ProceduralTextureKit, PushChecksTheAssemblyHeader)
{
    const std::vector<uint8_t> valid = WriteAssembly(ProceduralTests::MakeTestAssembly());
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t count; // 0: the bytes' size
        int result;
    };
    std::vector<uint8_t> wrongTag = valid;
    wrongTag[0] = 'X';
    std::vector<uint8_t> sevenZip = valid;
    sevenZip[0] = '7';
    sevenZip[1] = 'z';
    std::vector<uint8_t> old = valid;
    // The word at offset 4 is the version. Both neighbours of the supported range are tried, and
    // both must give the same error.
    PutWord(old, 4, 0x18000);
    std::vector<uint8_t> future = valid;
    PutWord(future, 4, 0x40000);
    std::vector<uint8_t> longer = valid;
    // The word at offset 16 is the total size. One more than the real size claims a byte that
    // isn't there.
    PutWord(longer, 16, uint32_t(valid.size() + 1));
    // Cut inside the graphs, with a size field that says so.
    std::vector<uint8_t> cut(valid.begin(), valid.begin() + 60);
    // Without this the size check would refuse the bytes first. With the field also saying 60,
    // only the reading of the graphs can find that data is missing.
    PutWord(cut, 16, 60);
    std::vector<uint8_t> optional = WriteAssembly([] {
        Assembly assembly = ProceduralTests::MakeTestAssembly();
        assembly.flags = 0x1 | 0x2 | (3 << 3) | 0x40;
        assembly.optionalBytes = {1, 2, 3};
        return assembly;
    }());
    // A count of 0 passes the full size. The other counts shorten only the length given to the
    // push, so 27 and size - 1 test the length checks on bytes that are otherwise valid.
    const Case cases[] = {
        {"valid", valid, 0, 0},
        {"optional words and bytes", optional, 0, 0},
        {"not an assembly", wrongTag, 0, kErrorNotAssembly},
        {"7z archive", sevenZip, 0, kErrorNotAssembly},
        {"no longer supported", old, 0, kErrorVersion},
        {"not supported", future, 0, kErrorVersion},
        {"below the header", valid, 27, kErrorTruncated},
        {"below the total size", valid, valid.size() - 1, kErrorTruncated},
        {"total size past the bytes", longer, 0, kErrorTruncated},
        {"cut inside the graphs", cut, 0, kErrorTruncated},
    };
    for (const Case& c : cases)
    {
        // A new linker for each case, so nothing pushed earlier can affect the result.
        Linker linker;
        EXPECT_EQ(c.result, linker.kit.substanceLinkerHandlePushAssemblyMemory(
                                linker.handle, c.bytes.data(), c.count != 0 ? c.count : c.bytes.size()))
            << c.what;
    }
}

TEST(ProceduralTextureKit, EngineHandlesDescribeInputsUpToTheirCountAndOutliveNothingTheyNeed)
{
    // Taken before the linker exists, so the final check can count exactly what is still alive.
    const int live = GetLiveObjectCount();
    const std::vector<uint8_t> valid = WriteAssembly(ProceduralTests::MakeTestAssembly());
    Linker linker;
    ASSERT_EQ(0, linker.kit.substanceLinkerHandlePushAssemblyMemory(linker.handle, valid.data(), valid.size()));
    // Selects only output 40 of "Tiles". The linked data must then leave out "Bricks", which is
    // why index 0 describes input 30, index 1 is out of range and output 20 is unknown.
    ASSERT_EQ(0, linker.kit.substanceLinkerHandleSelectOutputs(linker.handle, kSubstanceSelectSelect, 40));
    int32_t constant[4] = {3, 0, 0, 0};
    // Both calls name a UID that isn't in the assembly. They must fail without spoiling the
    // selection made above, as the link that follows still has to succeed.
    EXPECT_EQ(kErrorUnknownUID, linker.kit.SetConstantInput(linker.handle, 999, constant));
    EXPECT_EQ(kErrorUnknownUID, linker.kit.substanceLinkerHandleSelectOutputs(linker.handle, 1, 999));
    const uint8_t* bytes = nullptr;
    size_t count = 0;
    ASSERT_EQ(0, linker.kit.substanceLinkerHandleLink(linker.handle, &bytes, &count));

    SubstanceHandle* handle = nullptr;
    ASSERT_EQ(0, linker.kit.substanceHandleInit(&handle, nullptr, bytes, count, nullptr));
    SubstanceInputDescription description;
    ASSERT_EQ(0, linker.kit.DescribeInput(handle, 0, &description));
    EXPECT_EQ(30u, description.uid) << "only the selected graph's inputs";
    EXPECT_EQ(3, description.type);
    EXPECT_EQ(kErrorIndexOutOfRange, linker.kit.DescribeInput(handle, 1, &description));

    int mipCount = 0;
    dynamic_array<uint8_t> pixels(kMemSubstance);
    ASSERT_EQ(0, linker.kit.RenderOutput(handle, 40, 4, 2, &mipCount, pixels));
    EXPECT_EQ(3, mipCount);
    // The levels of a 4 by 2 picture are 4x2, 2x1 and 1x1, so 8 + 2 + 1 = 11 pixels of 4 bytes, 44
    // bytes in all.
    EXPECT_EQ(size_t((8 + 2 + 1) * 4), pixels.size());
    EXPECT_EQ(kErrorUnknownUID, linker.kit.RenderOutput(handle, 20, 4, 4, &mipCount, pixels));
    EXPECT_EQ(0, linker.kit.ReleaseHandle(handle));

    // Damaged linked bytes make no handle.
    std::vector<uint8_t> damaged(bytes, bytes + count);
    PutWord(damaged, 8, 1000000);
    EXPECT_EQ(kErrorMalformedLinkedData,
              linker.kit.substanceHandleInit(&handle, nullptr, damaged.data(), damaged.size(), nullptr));
    EXPECT_EQ(kErrorMalformedLinkedData,
              linker.kit.substanceHandleInit(&handle, nullptr, damaged.data(), 12, nullptr));
    // The engine handle was released and the two failed attempts must leave nothing behind, so
    // only the linker's two objects remain.
    EXPECT_EQ(live + 2, GetLiveObjectCount()) << "the linker's context and handle";
}

// Pairs each pixel format of the kit with the engine format that should take the same space, then
// compares the rendered bytes with the engine's own size calculation.
TEST(ProceduralTextureKit, SolidLevelsHaveTheSizeOfTheirFormat)
{
    struct Case
    {
        int pixelFormat;
        int deviceFormat;
    };
    const Case cases[] = {{0, 4}, {1, 10}, {17, 12}, {7, 33}, {11, 34}};
    const std::vector<uint8_t> valid = WriteAssembly(ProceduralTests::MakeTestAssembly());
    for (const Case& c : cases)
    {
        Linker linker;
        linker.kit.substanceLinkerHandlePushAssemblyMemory(linker.handle, valid.data(), valid.size());
        SubstanceOutputFormat format;
        // Builds a new output from output 40, channel by channel in the same order.
        // SetOutputFormat returns that output's UID in uid, and rendering below uses it instead of
        // 40.
        for (uint32_t i = 0; i < 4; ++i)
            format.channels[i] = {40, i, 0.0f, 0.0f};
        uint32_t uid = 0;
        ASSERT_EQ(0, linker.kit.SetOutputFormat(linker.handle, &uid, c.pixelFormat, 0, 2, format));
        ASSERT_EQ(0, linker.kit.substanceLinkerHandleSelectOutputs(linker.handle, kSubstanceSelectSelect, 40));
        const uint8_t* bytes = nullptr;
        size_t count = 0;
        ASSERT_EQ(0, linker.kit.substanceLinkerHandleLink(linker.handle, &bytes, &count));
        SubstanceHandle* handle = nullptr;
        ASSERT_EQ(0, linker.kit.substanceHandleInit(&handle, nullptr, bytes, count, nullptr));
        for (int side : {1, 4, 16})
        {
            int mipCount = 0;
            dynamic_array<uint8_t> pixels(kMemSubstance);
            ASSERT_EQ(0, linker.kit.RenderOutput(handle, uid, side, side, &mipCount, pixels));
            // The level count comes back from the render, so the expected size covers exactly the
            // levels that were made.
            EXPECT_EQ(size_t(ComputeTextureSize(side, side, c.deviceFormat, mipCount)), pixels.size())
                << c.pixelFormat << " " << side;
        }
        linker.kit.ReleaseHandle(handle);
    }
}
} // namespace

namespace
{
// Keeps the seed files honest: each must still give the result its name promises, and a refused
// one must give no graphs.
TEST(ProceduralTextureKit, TheFuzzerSeedsAreWhatTheirNamesSay)
{
    const std::string folder = std::string(ARDYN_SHADERS_FIXTURES) + "/../../Fuzz/ProceduralKitCorpus/";
    struct Case
    {
        const char* seed;
        int result;
        size_t graphs;
    };
    const Case cases[] = {{"bricks-and-tiles", 0, 2}, {"tiles", 0, 1},
                          {"optional-fields", 0, 1},  {"internal-output", 0, 2},
                          {"truncated", kErrorTruncated, 0}, {"old-version", kErrorVersion, 0},
                          {"seven-zip", kErrorNotAssembly, 0}};
    for (const Case& c : cases)
    {
        std::ifstream file(folder + c.seed, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // A file that can't be opened reads as empty, so this reports a missing seed by name
        // instead of as a wrong error code.
        ASSERT_FALSE(bytes.empty()) << c.seed;
        std::vector<AssemblyGraph> graphs;
        EXPECT_EQ(c.result, ReadAssembly(bytes.data(), bytes.size(), graphs)) << c.seed;
        EXPECT_EQ(c.graphs, graphs.size()) << c.seed;
    }
    // The script's test assembly is the one the tests build in code.
    std::ifstream file(folder + "bricks-and-tiles", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Compares byte for byte, so a change to MakeTestAssembly or to what WriteAssembly writes also
    // needs a new seed file.
    EXPECT_EQ(WriteAssembly(ProceduralTests::MakeTestAssembly()), bytes);
}
} // namespace

namespace
{
TEST(ProceduralTextureKit, ARefusedAssemblyGivesNoGraphs)
{
    // The first graph is whole; the second's channel names a fifth component.
    Assembly assembly = ProceduralTests::MakeTestAssembly();
    // 258 is 0x102, whose low byte is 2, the component this channel had before. A reader that cut
    // the number to one byte before checking it would accept the assembly.
    assembly.graphs[1].outputs[0].channels[2].component = 258;
    const std::vector<uint8_t> bytes = WriteAssembly(assembly);
    // Starts with one graph, so finding it empty afterwards proves that a refusal clears the list,
    // including the first graph, which was read whole.
    std::vector<AssemblyGraph> graphs(1);
    EXPECT_EQ(kErrorNotAssembly, ReadAssembly(bytes.data(), bytes.size(), graphs));
    EXPECT_TRUE(graphs.empty());
    Linker linker;
    EXPECT_EQ(kErrorNotAssembly, linker.kit.substanceLinkerHandlePushAssemblyMemory(linker.handle, bytes.data(),
                                                                                     bytes.size()));
    const uint8_t* linked = nullptr;
    size_t count = 0;
    EXPECT_EQ(kErrorNothingSelected, linker.kit.substanceLinkerHandleLink(linker.handle, &linked, &count))
        << "nothing of it joined the link";
}
} // namespace
