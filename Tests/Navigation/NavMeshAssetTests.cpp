/*
 * Bakes small floors into tile sets, damages chosen bytes or the live mesh, and checks what
 * NavMesh makes of them: a mesh, a query, a height query and a crowd, or nothing plus one logged
 * failure. Sets made by hand start from a single baked tile, which MakeSet packs again under a
 * reference from TileReference. Poke32 and memcpy then overwrite fields at offsets taken from the
 * tile format. Tests that look at the crowd call LoadScene after MakeNavMesh and ask the manager
 * for it. The last two tests need no mesh and check the layer table.
 */
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshCrowd.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshSet.h"
#include "Runtime/Navigation/NavMeshTileFormat.h"
#include "Tests/Navigation/NavigationTestEnvironment.h"
#include "Tests/Support/EngineLogCapture.h"

namespace NavigationTests
{
namespace
{
using NavMeshBaker::TileRecord;

void Poke32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    // Copied bytewise because the offset need not be aligned for a uint32_t. The caller keeps
    // offset + 4 within the buffer, as nothing here checks it.
    memcpy(bytes.data() + offset, &value, 4);
}

// The one tile of a baked floor, for sets made by hand.
TileRecord FloorTile(uint32_t flags = 0)
{
    // at(0) throws when the bake gives no tile, so a failed bake stops the test here instead of
    // yielding an empty record.
    return NavMeshBaker::ReadTiles(NavigationTest::BakeFloor(false, 0.0f, flags)).at(0);
}

// Reference of tile index `index` with salt 1 in a set of 1 << tileBits
// tiles and 1 << polygonBits polygons.
uint32_t TileReference(unsigned index, unsigned tileBits, unsigned polygonBits)
{
    // The polygon part stays zero, so the value names the tile itself. TileReference(1, 1, 12) is
    // (1 << 13) | (1 << 12) = 0x3000: salt 1, slot 1. The index must be below 1 << tileBits, or it
    // would run into the salt.
    return (1u << (tileBits + polygonBits)) | (index << polygonBits);
}

class NavMeshAssetTest : public NavigationTest
{
};

TEST_F(NavMeshAssetTest, BakedFloorLoadsWithAQueryThatFindsItsPolygons)
{
    NavMesh& navMesh = MakeNavMesh(BakeFloor());
    ASSERT_NE(navMesh.GetNavMesh(), nullptr);
    ASSERT_NE(navMesh.GetNavMeshQuery(), nullptr);
    dtQueryFilter filter;
    const float centre[3] = {10, 0, 10}, extents[3] = {1, 1, 1};
    float nearest[3];
    // Zero is the library's "no polygon", so a search that finds nothing leaves a value the check
    // below rejects.
    dtPolyRef ref = 0;
    navMesh.GetNavMeshQuery()->findNearestPoly(centre, extents, &filter, &ref, nearest);
    EXPECT_NE(ref, 0u);
    EXPECT_NEAR(nearest[1], 0.0f, 0.2f);
}

// Sets that must not load: each logs "Creating NavMesh failed" and leaves
// no mesh, whatever part is wrong.
TEST_F(NavMeshAssetTest, UnusableSetsLogAndLeaveNoMesh)
{
    const TileRecord tile = FloorTile();
    struct Case
    {
        const char* name;
        std::vector<uint8_t> set;
    };
    std::vector<Case> cases;
    // The intact set: one tile in slot 0, room for one tile and 4096 polygons. Nearly every case
    // copies it and breaks a single field, so a set that loads after all points at the one check
    // that let it through.
    std::vector<uint8_t> good = NavMeshBaker::MakeSet({{TileReference(0, 0, 12), tile.data}}, 1, 1 << 12);
    {
        std::vector<uint8_t> set = good;
        Poke32(set, 0, 0x12345678u);
        cases.push_back({"wrong set magic", set});
    }
    {
        std::vector<uint8_t> set = good;
        Poke32(set, 4, 2);
        cases.push_back({"wrong set version", set});
    }
    // The library divides by the tile size to find a position's tile.
    for (const auto& field : {std::make_pair(12, NAN), std::make_pair(16, 1e20f), std::make_pair(24, 0.0f),
                              std::make_pair(24, -6.0f), std::make_pair(28, INFINITY)})
    {
        std::vector<uint8_t> set = good;
        // Offsets 12 and 16 lie in the set's origin, 24 and 28 in its tile size. 1e20 is finite,
        // so a test for finite values alone would let it pass.
        memcpy(set.data() + field.first, &field.second, 4);
        cases.push_back({"set origin or tile size not finite, too far or not positive", set});
    }
    // 12 tile bits and 12 polygon bits leave 8 salt bits.
    cases.push_back({"too few salt bits", NavMeshBaker::MakeSet({{1u << 12, tile.data}}, 1 << 12, 1 << 12)});
    {
        std::vector<uint8_t> set = good;
        // The tile data begins 8 bytes after the set header, behind the record's own fields. The
        // magic is its first word and the version its second.
        Poke32(set, NavMeshSet::kHeaderSize + 8, 0x11111111u);
        cases.push_back({"wrong tile magic", set});
    }
    {
        std::vector<uint8_t> set = good;
        Poke32(set, NavMeshSet::kHeaderSize + 8 + 4, 7);
        cases.push_back({"wrong tile version", set});
    }
    {
        std::vector<uint8_t> set = good;
        // Losing one byte is enough: the record still states the full tile size, which now ends
        // one past the buffer.
        set.resize(set.size() - 1);
        cases.push_back({"record past the end of the set", set});
    }
    {
        std::vector<uint8_t> set = good;
        Poke32(set, NavMeshSet::kHeaderSize + 8 + 4 * NavMeshTileFormat::kWordPolygonCount, 100000);
        cases.push_back({"polygon count past the tile data", set});
    }
    {
        // The first polygon's first vertex index names a vertex the tile lacks.
        std::vector<uint8_t> set = good;
        uint32_t vertexCount;
        memcpy(&vertexCount, set.data() + NavMeshSet::kHeaderSize + 8 + 4 * NavMeshTileFormat::kWordVertexCount, 4);
        const size_t polygons = NavMeshSet::kHeaderSize + 8 + NavMeshTileFormat::kHeaderSize +
                                vertexCount * NavMeshTileFormat::kVertexSize;
        // Valid indices run from 0 to vertexCount - 1, so the count itself is the smallest bad
        // one.
        const uint16_t index = uint16_t(vertexCount);
        // The vertex indices start 4 bytes into a polygon, behind its first field.
        memcpy(set.data() + polygons + 4, &index, 2);
        cases.push_back({"vertex index past the vertices", set});
    }
    {
        // The root of the bounding-volume tree skips past the tree's end
        // (the library would walk off it), or by the one count it cannot negate.
        const size_t tileStart = NavMeshSet::kHeaderSize + 8;
        // Reads header word w of the intact tile, widened to size_t so that the products of counts
        // and sizes below are computed in that type.
        auto word = [&](int w) {
            uint32_t value;
            memcpy(&value, good.data() + tileStart + 4 * w, 4);
            return size_t(value);
        };
        using namespace NavMeshTileFormat;
        // Tile sections follow one another without an index, so the tree's start is the sum of all
        // sections before it: vertices, polygons, links, detail meshes, detail vertices and detail
        // triangles.
        const size_t bvNodes = tileStart + kHeaderSize + word(kWordVertexCount) * kVertexSize +
                               word(kWordPolygonCount) * kPolygonSize + word(kWordMaxLinkCount) * kLinkSize +
                               word(kWordDetailMeshCount) * kDetailMeshSize +
                               word(kWordDetailVertexCount) * kDetailVertexSize +
                               word(kWordDetailTriangleCount) * kDetailTriangleSize;
        // With no nodes, the write below would land in whatever follows the tree and the case
        // would test something else.
        ASSERT_GT(word(kWordBVNodeCount), 0u);
        // A negative node index is an escape: the walk adds its negation to the current index.
        // With 5 nodes, -5 at the root ends the walk exactly and is legal, while -6 would land on
        // index 6, past the end. INT32_MIN has no positive counterpart in 32 bits.
        for (const int32_t escape : {-int32_t(word(kWordBVNodeCount)) - 1, INT32_MIN})
        {
            std::vector<uint8_t> set = good;
            memcpy(set.data() + bvNodes + 12, &escape, 4);
            cases.push_back({"tree node escaping past the tree", set});
        }
        // The library's nearest point reads a ground polygon's first detail
        // triangle and compares finite distances.
        const size_t details = tileStart + kHeaderSize + word(kWordVertexCount) * kVertexSize +
                               word(kWordPolygonCount) * kPolygonSize + word(kWordMaxLinkCount) * kLinkSize;
        {
            std::vector<uint8_t> set = good;
            const uint16_t none = 0;
            // The triangle count is the 16-bit field 10 bytes into a detail mesh; this clears it
            // for the first polygon.
            memcpy(set.data() + details + 10, &none, 2);
            cases.push_back({"ground polygon without detail triangles", set});
        }
        for (const float bad : {NAN, INFINITY, 1e20f})
        {
            std::vector<uint8_t> set = good;
            // Four bytes into the first vertex is its y, so height is checked as well as the
            // ground plane.
            memcpy(set.data() + tileStart + kHeaderSize + 4, &bad, 4);
            cases.push_back({"vertex coordinate not finite or too far", set});
        }
    }
    for (const Case& c : cases)
    {
        // A fresh capture per case, opened before the mesh is made, so the count of one belongs to
        // this set alone.
        EngineLogCapture log;
        NavMesh& navMesh = MakeNavMesh(c.set);
        EXPECT_EQ(navMesh.GetNavMesh(), nullptr) << c.name;
        EXPECT_EQ(navMesh.GetNavMeshQuery(), nullptr) << c.name;
        EXPECT_EQ(log.Count("Creating NavMesh failed"), 1) << c.name;
    }
}

TEST_F(NavMeshAssetTest, EmptyDataAndSetsWithoutTilesGiveNoMeshSilently)
{
    EngineLogCapture log;
    NavMesh& empty = MakeNavMesh({});
    EXPECT_EQ(empty.GetNavMesh(), nullptr);
    NavMesh& noTiles = MakeNavMesh(NavMeshBaker::MakeSet({}, 1, 1 << 12));
    EXPECT_EQ(noTiles.GetNavMesh(), nullptr);
    EXPECT_EQ(noTiles.GetNavMeshQuery(), nullptr);
    // No entries of any kind are allowed, not just no failure message: having nothing to load is a
    // normal state here, unlike the damaged sets above.
    EXPECT_EQ(log.EntryCount(), 0);
}

TEST_F(NavMeshAssetTest, EmptyTileSlotZeroGivesAQueryButNoHeightQueryAndNoCrowd)
{
    // The only tile sits in slot 1, and carries the height-mesh flag.
    const TileRecord tile = FloorTile(NavMeshTileFormat::kFlagHeightMesh);
    // Two slots need one tile bit, so slot 1 gets reference 0x3000 and slot 0 stays empty. The set
    // is valid, which is why a mesh and a query are still expected.
    NavMesh& navMesh = MakeNavMesh(NavMeshBaker::MakeSet({{TileReference(1, 1, 12), tile.data}}, 2, 1 << 12));
    ASSERT_NE(navMesh.GetNavMesh(), nullptr);
    EXPECT_NE(navMesh.GetNavMeshQuery(), nullptr);
    EXPECT_EQ(navMesh.GetHeightMeshQuery(), nullptr);
    LoadScene(&navMesh);
    EXPECT_EQ(GetNavMeshManager()->GetCrowd(), nullptr);
}

TEST_F(NavMeshAssetTest, HeightQueryOnlyWithTheHeightMeshFlagOrHeightmaps)
{
    struct Case
    {
        uint32_t flags;
        bool heightmaps;
        bool expected;
    };
    // Neither source gives no height query; the flag alone or a heightmap alone is enough.
    const Case cases[] = {{0, false, false}, {NavMeshTileFormat::kFlagHeightMesh, false, true}, {0, true, true}};
    for (const Case& c : cases)
    {
        NavMesh& navMesh = MakeNavMesh(BakeFloor(false, 0.0f, c.flags));
        if (c.heightmaps)
        {
            navMesh.GetHeightmaps().push_back(HeightmapData{Vector3f(0, 0, 0), PPtr<Object>()});
            // The heightmap is added after MakeNavMesh has already built the mesh, so it has to be
            // built once more for the heightmap to count.
            navMesh.Create();
        }
        HeightMeshQuery* query = navMesh.GetHeightMeshQuery();
        ASSERT_EQ(query != nullptr, c.expected) << c.flags << " " << c.heightmaps;
        if (query != nullptr)
        {
            // The cast picks the const overload of getTile; the non-const one is private in the
            // library.
            const dtMeshTile* tile = static_cast<const dtNavMesh*>(navMesh.GetNavMesh())->getTile(0);
            // The offset is the climb plus five percent: a climb of 0.4 would give 0.42.
            EXPECT_FLOAT_EQ(query->GetVerticalOffset(), tile->header->walkableClimb * 1.05f);
        }
    }
}

TEST_F(NavMeshAssetTest, ReloadingTheSettingsRebuildsFromTheStoredBytesAndRestartsTheCrowd)
{
    // With 10 as the second argument the floor bakes into four tiles, the number counted after the
    // reload.
    NavMesh& navMesh = MakeNavMesh(BakeFloor(false, 10.0f));
    LoadScene(&navMesh);
    NavMeshCrowd* crowd = GetNavMeshManager()->GetCrowd();
    ASSERT_NE(crowd, nullptr);
    Ardyn::GameObject& agent = MakeAgent(Vector3f(5, 0, 5));
    ASSERT_TRUE(agent.QueryComponent<NavMeshAgent>()->InCrowd());

    // Damage the live mesh: one tile goes.
    dtNavMesh* live = navMesh.GetNavMesh();
    // Only the live mesh loses the tile, not the bytes it was built from. Three tiles after the
    // reload would mean the damaged mesh was kept.
    live->removeTile(live->getTileRef(static_cast<const dtNavMesh*>(live)->getTile(0)), nullptr, nullptr);
    LoadScene(&navMesh);
    const dtNavMesh* rebuilt = navMesh.GetNavMesh();
    ASSERT_NE(rebuilt, nullptr);
    int tiles = 0;
    for (int i = 0; i < rebuilt->getMaxTiles(); ++i)
        tiles += rebuilt->getTile(i)->header != nullptr ? 1 : 0;
    EXPECT_EQ(tiles, 4);
    ASSERT_NE(GetNavMeshManager()->GetCrowd(), nullptr);
    // The crowd is asked for again instead of using `crowd`, which dates from before the reload.
    // It has to point at the rebuilt mesh.
    EXPECT_EQ(GetNavMeshManager()->GetCrowd()->GetNavMesh(), rebuilt);
    // The agent was placed again on the new crowd.
    EXPECT_TRUE(agent.QueryComponent<NavMeshAgent>()->InCrowd());
    EXPECT_EQ(GetNavMeshManager()->GetCrowd()->GetActiveAgentCount(), 1);
}

TEST(NavMeshLayersTest, ResetGivesTheBuiltInLayersAndEvenCosts)
{
    NavMeshLayers* layers = GetNavMeshLayers();
    ASSERT_NE(layers, nullptr);
    // Reset comes first so that costs or names set earlier cannot decide the result.
    layers->Reset();
    for (int i = 0; i < NavMeshLayers::kLayerCount; ++i)
        EXPECT_FLOAT_EQ(layers->GetLayerCost(i), i == 2 ? 2.0f : 1.0f) << i;
    EXPECT_EQ(layers->GetLayer(0).name, "Default");
    EXPECT_EQ(layers->GetLayer(1).name, "Not Walkable");
    EXPECT_EQ(layers->GetLayer(1).editType, 0);
    EXPECT_EQ(layers->GetLayer(2).name, "Jump");
    EXPECT_EQ(layers->GetLayer(5).editType, 3);
}

TEST(NavMeshLayersTest, CostOutsideTheLayersLogsAndIsZero)
{
    NavMeshLayers* layers = GetNavMeshLayers();
    ASSERT_NE(layers, nullptr);
    // One index on each side of the table. Each must log once and return zero instead of reading
    // outside the layers.
    for (int index : {32, -1})
    {
        EngineLogCapture log;
        EXPECT_EQ(layers->GetLayerCost(index), 0.0f);
        EXPECT_EQ(log.Count("Index out of bounds"), 1) << index;
    }
}
} // namespace
} // namespace NavigationTests
