#include <string>

#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/MonoBehaviourStandIn.h"
#include "Tests/Terrain/TerrainFixtures.h"
#include "Tests/Terrain/TerrainTestEnvironment.h"

namespace TerrainTests
{
namespace
{
class TerrainDataTest : public TerrainTest
{
protected:
    // Writes the asset with transfer flags 0 and returns the byte count. Callers subtract the size
    // of an empty asset, so the counts and fixed fields that both share cancel out and the added
    // contents remain.
    size_t StoredSize(TerrainData& data)
    {
        dynamic_array<unsigned char> bytes;
        WriteObjectToMemory(data, bytes, 0);
        return bytes.size();
    }
};

// Records the "OnTerrainChanged" flags its game object receives.
class TerrainChangedRecorder : public TestSupport::MonoBehaviour::Observer
{
public:
    // The observer is registered through a static call, so the destructor clears it again;
    // otherwise a message sent after the test would call into a destroyed recorder.
    TerrainChangedRecorder() { TestSupport::MonoBehaviour::SetObserver(this); }
    ~TerrainChangedRecorder() override { TestSupport::MonoBehaviour::SetObserver(nullptr); }
    void Received(TestSupport::MonoBehaviour&, int messageID, MessageData& data) override
    {
        // Messages with other ids are dropped before their data is read as an integer.
        if (messageID == kTerrainChanged.messageID)
            flags.push_back(data.GetInt());
    }
    std::vector<int> flags;
};

TEST_F(TerrainDataTest, AnEmptyAssetStoresCountsOfZeroAndHeightsPadToFourBytes)
{
    TerrainData& data = MakeTerrainData();
    dynamic_array<unsigned char> bytes;
    WriteObjectToMemory(data, bytes, 0);
    // Name (4), splats (16), details (5 words, tint 16, 12, 3 counts: 60),
    // heightmap (3 counts, a reference, 3 ints, 3 floats).
    const size_t referenceBytes = bytes.size() - 4 - 16 - 60 - 12 - 24;
    // What is left after the known fields is the heightmap's reference. Those fields add up to 116
    // bytes, so an empty asset takes 124 or 128 in all, and either reference size is accepted.
    EXPECT_TRUE(referenceBytes == 8 || referenceBytes == 12) << bytes.size();
    // The three height arrays are counts of 0 with nothing between them.
    const size_t heights = 4 + 16 + 60;
    // The loop covers bytes 80 to 91, three counts of four bytes each.
    for (size_t i = heights; i < heights + 12; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    struct Case
    {
        int width, height;
        size_t extra;
    };
    // 17 x 17 samples: 578 bytes and 2 of padding; 17 x 18: 612 and none;
    // one error and one min/max pair besides.
    for (const Case c : {Case{17, 17, 580 + 12}, Case{17, 18, 612 + 12}})
    {
        // A new asset for each case keeps everything but the heightmap equal to the empty one. The
        // counts are stored in both, so the difference is array contents alone: 578 bytes rounded
        // up to 580, plus 4 for the error and 8 for the pair, 592 in the first case.
        TerrainData& other = MakeTerrainData();
        other.GetHeightmap().SetData(c.width, c.height, 0, Vector3f(1, 1, 1),
                                     dynamic_array<int16_t>(size_t(c.width * c.height)), dynamic_array<float>(1),
                                     dynamic_array<float>(2));
        ASSERT_TRUE(other.GetHeightmap().IsValid());
        EXPECT_EQ(StoredSize(other) - bytes.size(), c.extra) << c.height;
    }
    // A detail patch pads each of its byte arrays to 4: 24 bytes of bounds,
    // 4 + 1 + 3 and 4 + 5 + 3.
    TerrainData& details = MakeTerrainData();
    // Lengths 1 and 5 are not multiples of four, so both arrays need 3 bytes of padding. The patch
    // adds 44 bytes in all, including the arrays' own counts, which an asset without patches does
    // not have.
    details.GetDetailDatabase().GetPatches().resize(1);
    DetailPatch& patch = details.GetDetailDatabase().GetPatches()[0];
    patch.layerIndices.resize(1);
    patch.numberOfObjects.resize(5);
    EXPECT_EQ(StoredSize(details) - bytes.size(), 24u + 8u + 12u);
}

TEST_F(TerrainDataTest, TheStoredFormRoundTripsThroughTheEngineWriterAndReader)
{
    TerrainData& source = MakeTerrainData();
    source.SetName("Hills");
    // One level gives a side of (16 << 1) + 1 = 33 samples. The sample at (5, 7) is 500 - 7 = 493,
    // while (7, 5) holds 695, so the height checked after the read also catches swapped axes.
    FillHeightmap(source.GetHeightmap(), 1, Vector3f(2, 300, 3), [](int x, int z) { return x * 100 - z; });
    SplatDatabase& splats = source.GetSplatDatabase();
    // Only the second prototype gets a tile size; the first keeps its default, so the read is
    // checked with values that differ between elements.
    splats.GetSplatPrototypes().resize(2);
    splats.GetSplatPrototypes()[1].tileSize = Vector2f(4, 5);
    splats.SetAlphamapResolution(64);
    splats.SetBaseMapResolution(32);
    DetailDatabase& details = source.GetDetailDatabase();
    details.SetPatchLayout(1, 4);
    details.GetPatches().resize(1);
    details.GetPatches()[0].layerIndices.push_back(0);
    // The layout has 4 x 4 cells to a patch, so one layer needs 16 counts.
    details.GetPatches()[0].numberOfObjects.resize(16, 3);
    details.GetDetailPrototypes().resize(1);
    details.GetDetailPrototypes()[0].renderMode = 1;
    TreeDatabase& trees = source.GetTreeDatabase();
    trees.GetTreePrototypes().resize(1);
    trees.GetTreePrototypes()[0].bendFactor = 0.25f;
    TreeInstance tree;
    tree.position = Vector3f(0.5f, 0, 0.25f);
    tree.widthScale = 2;
    tree.color = ColorRGBA32(1, 2, 3, 4);
    // A nonzero value that must not survive: were it stored, the copy would come back with 9.
    tree.temporaryDistance = 9;
    trees.GetInstances().push_back(tree);

    dynamic_array<unsigned char> bytes;
    WriteObjectToMemory(source, bytes, 0);
    TerrainData& copy = MakeTerrainData();
    ReadObjectFromMemory(copy, bytes, 0);
    EXPECT_STREQ(copy.GetName(), "Hills");
    EXPECT_EQ(copy.GetHeightmap().GetWidth(), 33);
    EXPECT_TRUE(copy.GetHeightmap().IsValid());
    EXPECT_FLOAT_EQ(copy.GetHeightmap().GetHeight(5, 7), (500 - 7) * 300.0f / 32766.0f);
    EXPECT_EQ(copy.GetSplatDatabase().GetSplatCount(), 2);
    EXPECT_EQ(copy.GetSplatDatabase().GetSplatPrototypes()[1].tileSize, Vector2f(4, 5));
    EXPECT_EQ(copy.GetSplatDatabase().GetSplatPrototypes()[0].tileSize, Vector2f(15, 15));
    EXPECT_EQ(copy.GetSplatDatabase().GetAlphamapResolution(), 64);
    EXPECT_EQ(copy.GetDetailDatabase().GetPatchSamples(), 4);
    EXPECT_EQ(copy.GetDetailDatabase().GetPatches()[0].numberOfObjects.size(), 16u);
    EXPECT_EQ(copy.GetDetailDatabase().GetDetailPrototypes()[0].renderMode, 1);
    // Not set on the source, so the default must come through unchanged.
    EXPECT_EQ(copy.GetDetailDatabase().GetDetailPrototypes()[0].maxWidth, 2.0f);
    ASSERT_EQ(copy.GetTreeDatabase().GetInstances().size(), 1u);
    const TreeInstance& read = copy.GetTreeDatabase().GetInstances()[0];
    EXPECT_EQ(read.position, tree.position);
    EXPECT_EQ(read.color, tree.color);
    // Made by the read: the run-time distance starts at 0.
    EXPECT_EQ(read.temporaryDistance, 0.0f);
    EXPECT_EQ(copy.GetTreeDatabase().GetTreePrototypes()[0].bendFactor, 0.25f);
    // And writes back byte for byte.
    dynamic_array<unsigned char> again;
    // Comparing all bytes also covers stored fields that have no expectation of their own. The
    // sizes are compared first because std::equal runs over the length of the first range and
    // would read past the end of a shorter second one.
    WriteObjectToMemory(copy, again, 0);
    EXPECT_TRUE(again.size() == bytes.size() && std::equal(again.begin(), again.end(), bytes.begin()));
}

// Three elements are read over arrays of 5, 1 and 3 elements, which covers shrinking, growing and
// an exact fit.
TEST_F(TerrainDataTest, AReadLeavesExactlyTheStoredCountAsCapacity)
{
    TerrainData& source = MakeTerrainData();
    source.GetTreeDatabase().GetTreePrototypes().resize(3);
    dynamic_array<unsigned char> bytes;
    WriteObjectToMemory(source, bytes, 0);
    for (size_t before : {size_t(5), size_t(1), size_t(3)})
    {
        TerrainData& target = MakeTerrainData();
        dynamic_array<TreePrototype>& prototypes = target.GetTreeDatabase().GetTreePrototypes();
        // With room for 8 reserved, a read that merely resized to 3 would leave spare capacity
        // behind and fail the check below.
        prototypes.reserve(8);
        prototypes.resize(before);
        // For the exact fit the reserved block is given up first, so that the array holds three
        // elements without spare room and the read has no cause to replace it.
        if (before == 3)
        {
            prototypes.ClearAndFree();
            prototypes.resize(3);
        }
        // Taken after the last resize, since an earlier one could have moved the elements.
        const TreePrototype* storage = prototypes.data();
        ReadObjectFromMemory(target, bytes, 0);
        EXPECT_EQ(prototypes.size(), 3u) << before;
        EXPECT_EQ(prototypes.capacity(), 3u) << before;
        if (before == 3)
        {
            // The same address shows that the read filled the existing block. The other two cases
            // start with spare capacity, so nothing is expected of their address.
            EXPECT_EQ(prototypes.data(), storage);
        }
    }
}

TEST_F(TerrainDataTest, TheTypeTreeMarksTheAlignedArrays)
{
    TerrainData& data = MakeTerrainData();
    TypeTree tree;
    GenerateTypeTree(data, tree, 0);
    EXPECT_EQ(tree.m_TypeName, "TerrainData");
    const TypeTree* heights = TypeTree::FindByPath(tree, "m_Heightmap.m_Heights");
    ASSERT_NE(heights, nullptr);
    EXPECT_NE(heights->m_MetaFlags & kMetaAligned, 0u);
    const TypeTree* splats = TypeTree::FindByPath(tree, "m_SplatDatabase");
    ASSERT_NE(splats, nullptr);
    EXPECT_NE(splats->m_MetaFlags & 1u, 0u);
    // Elements of an array are reached through the path parts "Array" and "data".
    const TypeTree* patches = TypeTree::FindByPath(tree, "m_DetailDatabase.m_Patches.Array.data.layerIndices");
    ASSERT_NE(patches, nullptr);
    // Guards the front() calls below, which are undefined on an empty list.
    ASSERT_FALSE(patches->m_Children.empty());
    EXPECT_EQ(patches->m_Children.front().m_FieldName, "Array");
    EXPECT_NE(patches->m_Children.front().m_MetaFlags & kMetaAligned, 0u);
    // Here the flag sits on the array inside the field and not on the field itself, unlike the
    // heights above, whose own node carries it.
    EXPECT_EQ(patches->m_MetaFlags & kMetaAligned, 0u);
    const TypeTree* prototype = TypeTree::FindByPath(tree, "m_DetailDatabase.m_DetailPrototypes.Array.data");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->m_Version, 2);
    // The colour is stored as a single integer, not as four separate channels.
    const TypeTree* color = TypeTree::FindByPath(tree, "m_DetailDatabase.m_TreeInstances.Array.data.color.rgba");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->m_TypeName, "unsigned int");
}

TEST_F(TerrainDataTest, UsersHearTheLoadAndTheDestructionAndDeadUsersAreSkipped)
{
    TerrainChangedRecorder recorder;
    Ardyn::GameObject& user = Make("User", Vector3f(0, 0, 0), "MonoBehaviour", static_cast<const char*>(nullptr));
    Ardyn::GameObject& gone = Make("Gone", Vector3f(0, 0, 0), "MonoBehaviour", static_cast<const char*>(nullptr));
    // The id is taken while the object lives, because gone must not be touched after its
    // destruction.
    const int goneID = gone.GetInstanceID();
    TerrainData& data = MakeTerrainData();
    data.AddUser(user.GetInstanceID());
    data.AddUser(goneID);
    DestroyObjectImmediate(&gone);
    // No prototypes still tells the users: once for the prototypes, once for the load.
    data.OnLoaded(kOnLoadedDefault);
    // Both messages come from the living user; had the destroyed one been served too, there would
    // be more than two.
    EXPECT_EQ(recorder.flags, (std::vector<int>{8, 8}));
    // Skipping a dead user does not take its id off the list.
    EXPECT_EQ(data.GetUsers().size(), 2u);
    // Emptied so that the last expectation sees the destruction alone.
    recorder.flags.clear();
    DestroyObjectImmediate(&data);
    EXPECT_EQ(recorder.flags, (std::vector<int>{256}));
}
} // namespace
} // namespace TerrainTests
