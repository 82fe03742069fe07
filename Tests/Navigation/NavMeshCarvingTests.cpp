/*
 * Cuts obstacle shapes out of baked tiles and checks the outcome on two levels. The lower one
 * calls the carving functions directly: CarveSoup turns a tile and shapes into a polygon soup,
 * WriteTile stores the soup as tile bytes, and ToLibraryTile accepts or refuses those bytes. The
 * upper one loads a mesh as the scene, places or moves obstacles, runs Frame, and then looks at
 * the live mesh through OnMesh and TileBytes. Both helpers read m_NavMesh, so Load has to come
 * first.
 */
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshCarving.h"
#include "Runtime/Navigation/NavMeshCrowd.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshTileCarving.h"
#include "Runtime/Navigation/NavMeshTileFormat.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Navigation/NavigationTestEnvironment.h"

namespace NavigationTests
{
namespace
{
using NavMeshTileCarving::Shape;

class NavMeshCarvingTest : public NavigationTest
{
protected:
    NavMeshObstacle& MakeObstacle(const Vector3f& position, float moveThreshold = 0.0f, bool carve = true)
    {
        Ardyn::GameObject& gameObject = MakeObject("Obstacle", "NavMeshObstacle", position);
        NavMeshObstacle& obstacle = *gameObject.QueryComponent<NavMeshObstacle>();
        // The threshold is set before carving is switched on, so carving starts with the right one
        // in place.
        obstacle.SetMoveThreshold(moveThreshold);
        obstacle.SetCarving(carve);
        return obstacle;
    }

    static Transform& TransformOf(NavMeshObstacle& obstacle) { return *obstacle.GetGameObject()->GetTransform(); }

    // True when a polygon of the mesh lies under the point.
    bool OnMesh(const Vector3f& point)
    {
        const dtNavMeshQuery* query = m_NavMesh->GetNavMeshQuery();
        // Narrow across x and z but 2 up and down, so the height of the baked surface hardly
        // matters.
        const float extents[3] = {0.05f, 2.0f, 0.05f};
        dtQueryFilter filter;
        dtPolyRef ref = 0;
        float nearest[3];
        // Passing &point.x relies on x, y and z lying next to each other as three floats.
        query->findNearestPoly(&point.x, extents, &filter, &ref, nearest);
        // A polygon up to 0.05 to the side also gives a reference, so the nearest point must agree
        // in x and z as well. A point 0.03 outside an edge finds the polygon, but its nearest
        // point is 0.03 off and the answer is false.
        return ref != 0 && std::fabs(nearest[0] - point.x) < 1e-3f && std::fabs(nearest[2] - point.z) < 1e-3f;
    }

    // Every tile's data, slot by slot.
    std::vector<std::vector<uint8_t>> TileBytes() const
    {
        std::vector<std::vector<uint8_t>> tiles;
        const dtNavMesh* mesh = m_NavMesh->GetNavMesh();
        for (int i = 0; i < mesh->getMaxTiles(); ++i)
        {
            const dtMeshTile* tile = mesh->getTile(i);
            // An empty slot adds an empty vector, which keeps vector index and slot index the
            // same. Bytes are copied, as a later carve may replace the tile's data.
            if (tile->header == nullptr)
                tiles.emplace_back();
            else
                tiles.emplace_back(tile->data, tile->data + tile->dataSize);
        }
        return tiles;
    }

    void Load(const std::vector<uint8_t>& set)
    {
        // Kept for OnMesh and TileBytes, so they look at the same mesh the scene runs on.
        m_NavMesh = &MakeNavMesh(set);
        LoadScene(m_NavMesh);
        ASSERT_NE(GetNavMeshManager()->GetCrowd(), nullptr);
    }

    NavMesh* m_NavMesh = nullptr;
};

Shape BoxAt(const Vector3f& center, const Vector3f& extents)
{
    Shape shape;
    shape.matrix.SetTRS(center, Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    shape.extents = extents;
    // Computed once from the unturned box. A caller that changes the matrix afterwards keeps these
    // bounds.
    shape.boundsMin = center - extents;
    shape.boundsMax = center + extents;
    return shape;
}

TEST(NavMeshTileCarvingTest, SoupCoordinatesSnapToTheHundredthGrid)
{
    const struct
    {
        float in, out;
    } cases[] = {{-0.005f, 0.0f}, {0.005f, 0.01f}, {-0.015f, -0.01f}, {1.234f, 1.23f}, {-2.0f, -2.0f}};
    // Halves go up, not away from zero: -1.5 hundredths becomes -1 and -0.5 becomes 0, while 0.5
    // becomes 1. The grid is therefore the same on both sides of the origin.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(NavMeshTileCarving::Snap(c.in), c.out) << c.in;
}

TEST(NavMeshTileCarvingTest, AnAxisAlignedBoxHasSixPlanesAndADegenerateOneNone)
{
    dynamic_array<NavMeshTileCarving::Plane> planes;
    // The box spans 0 to 2 in x and z and -1 to 1 in y; the radius is 0.5 and the height 2.
    ASSERT_TRUE(NavMeshTileCarving::BuildHull(BoxAt(Vector3f(1, 0, 1), Vector3f(1, 1, 1)), Vector3f(0, 0, 0), 0.5f,
                                              2.0f, planes));
    ASSERT_EQ(planes.size(), 6u);
    // The -x face at x = 0 pushed out by the radius; the bottom face down by the height.
    EXPECT_FLOAT_EQ(planes[0].a, -1.0f);
    // Planes face outwards as ax + by + cz + d = 0. Here -x - 0.5 = 0, so the face at x = 0 has
    // moved to x = -0.5.
    EXPECT_FLOAT_EQ(planes[0].d, -0.5f);
    EXPECT_FLOAT_EQ(planes[2].b, -1.0f);
    // The bottom at y = -1 has d = -1; lowering it by the height of 2 gives -3, a plane at y = -3.
    // That way the hull also reaches ground below the box that an agent of this height could not
    // stand on.
    EXPECT_FLOAT_EQ(planes[2].d, -3.0f);
    // A turned box keeps its faces and adds the world bounds across x and z.
    Shape turned = BoxAt(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // A quaternion holds the half angle, so 0.3927 radians here is a turn of 45 degrees about y.
    turned.matrix.SetTRS(Vector3f(0, 0, 0), Quaternionf(0, std::sin(0.3927f), 0, std::cos(0.3927f)),
                         Vector3f(1, 1, 1));
    ASSERT_TRUE(NavMeshTileCarving::BuildHull(turned, Vector3f(0, 0, 0), 0.5f, 2.0f, planes));
    // Six faces plus four bounds, the lower and upper limits in x and z.
    EXPECT_EQ(planes.size(), 10u);
    Shape flat = BoxAt(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // Scaled to a half height of 0.00005, the box is practically flat and gives no hull.
    flat.matrix.SetTRS(Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 0.00005f, 1));
    EXPECT_FALSE(NavMeshTileCarving::BuildHull(flat, Vector3f(0, 0, 0), 0.5f, 2.0f, planes));
}

TEST_F(NavMeshCarvingTest, PolygonsInsideAHullGoAndOnesNoHullReachesKeepEverything)
{
    Load(BakeFloor(true));
    const dtNavMesh* mesh = m_NavMesh->GetNavMesh();
    const dtMeshTile* tile = mesh->getTile(0);
    ASSERT_NE(tile->header, nullptr);
    // Boxes are placed relative to the tile's low corner, so the test does not depend on where
    // tile 0 lies.
    const Vector3f low(tile->header->bmin[0], 0, tile->header->bmin[2]);

    // A box over the whole tile leaves nothing.
    NavMeshTileCarving::Soup soup;
    // Reaches from 2 below the corner to 22 above it in x and z. An empty soup still counts as a
    // successful carve.
    const Shape all = BoxAt(low + Vector3f(10, 0, 10), Vector3f(12, 2, 12));
    ASSERT_TRUE(NavMeshTileCarving::CarveSoup(*tile, &all, 1, soup));
    EXPECT_EQ(soup.polygons.size(), 0u);

    // A small box in one corner: the polygons it misses are untouched.
    const Shape corner = BoxAt(low + Vector3f(1, 0, 1), Vector3f(0.3f, 1, 0.3f));
    ASSERT_TRUE(NavMeshTileCarving::CarveSoup(*tile, &corner, 1, soup));
    int untouched = 0, pieces = 0;
    for (size_t i = 0; i < soup.polygons.size(); ++i)
    {
        const NavMeshTileCarving::SoupPolygon& polygon = soup.polygons[i];
        // soup.source runs parallel to soup.polygons and gives the tile polygon each entry came
        // from; several pieces may share one source.
        const dtPoly& source = tile->polys[soup.source[i]];
        if (polygon.changed == 1)
        {
            ++pieces;
            continue;
        }
        ++untouched;
        // Indices are compared, not positions. They agree only while the soup keeps the tile's own
        // vertices in their old places.
        ASSERT_EQ(polygon.vertexCount, source.vertCount);
        for (int k = 0; k < polygon.vertexCount; ++k)
            EXPECT_EQ(polygon.vertices[k], source.verts[k]);
    }
    // Both kinds must occur, or one of the branches above would have checked nothing.
    EXPECT_GT(untouched, 0);
    EXPECT_GT(pieces, 0);

    dynamic_array<uint8_t> stored;
    ASSERT_TRUE(NavMeshTileCarving::WriteTile(*tile, 0, soup, stored));
    // Untouched polygons keep their detail meshes.
    const uint8_t* details = stored.data() + 104 + (soup.vertices.size() + 2 * tile->header->offMeshConCount) * 12 +
                             (soup.polygons.size() + tile->header->offMeshConCount) * 36 +
                             NavMeshTileFormat::ReadHeaderWord(stored.data(), 8) * 12;
    for (size_t i = 0; i < soup.polygons.size(); ++i)
    {
        uint16_t triangles;
        memcpy(&triangles, details + i * 12 + 10, 2);
        const dtPolyDetail& source = tile->detailMeshes[soup.source[i]];
        // A cut piece is triangulated from its outline, so five corners give three triangles. An
        // untouched polygon must keep the baked count, which may be higher.
        if (soup.polygons[i].changed == 0)
            EXPECT_EQ(triangles, source.triCount);
        else
            EXPECT_EQ(triangles, soup.polygons[i].vertexCount - 2);
    }
}

TEST_F(NavMeshCarvingTest, ACarvedTileBeyondSixteenBitIndicesThePolygonBitsOrTheKnownKindsIsNeverUsed)
{
    Load(BakeFloor(true));
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(m_NavMesh->GetNavMesh())->getTile(0);
    NavMeshTileCarving::Soup soup;
    const Shape box = BoxAt(Vector3f(tile->header->bmin[0] + 1, 0, tile->header->bmin[2] + 1), Vector3f(0.3f, 1, 0.3f));
    ASSERT_TRUE(NavMeshTileCarving::CarveSoup(*tile, &box, 1, soup));
    dynamic_array<uint8_t> stored;
    ASSERT_TRUE(NavMeshTileCarving::WriteTile(*tile, 0, soup, stored));
    // The carved tile converts for the library with room for its polygons, not with fewer polygon bits.
    unsigned char* data = nullptr;
    int size = 0;
    EXPECT_TRUE(NavMeshTileFormat::ToLibraryTile(stored.data(), stored.size(), 16, data, size));
    // A successful conversion hands the caller a buffer from the library's allocator, which has to
    // go back through dtFree.
    dtFree(data);
    // Rounds down and takes one more off: 10 polygons give log2 of 3.3, then 3, then 2 bits, room
    // for only 4. The soup needs at least two polygons, or the subtraction would wrap around.
    const unsigned tooFewBits = unsigned(std::log2(double(soup.polygons.size()))) - 1;
    EXPECT_FALSE(NavMeshTileFormat::ToLibraryTile(stored.data(), stored.size(), tooFewBits, data, size));
    // `data` still held the freed buffer before this call, so null shows that a refusal clears it.
    EXPECT_EQ(data, nullptr);
    // A polygon of a kind the library does not know (it would read it as
    // ground) is refused; as ground it converts.
    uint8_t& kind = stored[NavMeshTileFormat::kHeaderSize +
                           NavMeshTileFormat::ReadHeaderWord(stored.data(), NavMeshTileFormat::kWordVertexCount) *
                               NavMeshTileFormat::kVertexSize +
                           33];
    // The low six bits hold the area and the top two the polygon type.
    const uint8_t area = kind & 0x3F;
    // The library knows type 0, ground, and type 1, off-mesh connection; 2 and 3 are what else two
    // bits can hold. Area 5 with type 2 is stored as 5 + 128 = 133.
    for (const uint8_t type : {2, 3})
    {
        kind = uint8_t(area | type << 6);
        EXPECT_FALSE(NavMeshTileFormat::ToLibraryTile(stored.data(), stored.size(), 16, data, size)) << int(type);
    }
    kind = area;
    // The connections' polygons must be the run from the off-mesh base.
    uint8_t* base = stored.data() + 4 * NavMeshTileFormat::kWordOffMeshBase;
    uint32_t original;
    memcpy(&original, base, 4);
    // One more than the polygon count, so not even an empty run could begin there.
    const uint32_t past = NavMeshTileFormat::ReadHeaderWord(stored.data(), NavMeshTileFormat::kWordPolygonCount) + 1;
    memcpy(base, &past, 4);
    EXPECT_FALSE(NavMeshTileFormat::ToLibraryTile(stored.data(), stored.size(), 16, data, size));
    memcpy(base, &original, 4);
    // With both fields put back the tile converts again, so the refusals came from the damaged
    // fields and nothing else.
    EXPECT_TRUE(NavMeshTileFormat::ToLibraryTile(stored.data(), stored.size(), 16, data, size));
    dtFree(data);
    // Vertices past what 16-bit indices reach.
    soup.vertices.resize(0x10000, Vector3f(0, 0, 0));
    EXPECT_FALSE(NavMeshTileCarving::WriteTile(*tile, 0, soup, stored));
}

TEST_F(NavMeshCarvingTest, ObstaclesRebuildTilesOnlyPastTheirMoveThresholdAndBothAreasAreRebuilt)
{
    Load(BakeFloor(false, 5.0f));
    const std::vector<std::vector<uint8_t>> baked = TileBytes();
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(2.5f, 0, 2.5f), 0.5f);
    Frame(0.1f);
    EXPECT_FALSE(OnMesh(Vector3f(2.5f, 0, 2.5f)));
    EXPECT_TRUE(OnMesh(Vector3f(12.5f, 0, 12.5f)));

    const std::vector<std::vector<uint8_t>> carved = TileBytes();
    TransformOf(obstacle).SetPosition(Vector3f(2.9f, 0, 2.5f));
    Frame(0.1f);
    EXPECT_EQ(TileBytes(), carved) << "moved 0.4 of 0.5";
    // Only 0.2 from the last position but 0.6 from the carved one at 2.5. Measured from frame to
    // frame, a slowly moving obstacle would never pass its threshold.
    TransformOf(obstacle).SetPosition(Vector3f(3.1f, 0, 2.5f));
    Frame(0.1f);
    EXPECT_NE(TileBytes()[0], carved[0]) << "moved 0.6 of 0.5 from where it was carved";

    TransformOf(obstacle).SetPosition(Vector3f(12.5f, 0, 12.5f));
    Frame(0.1f);
    EXPECT_TRUE(OnMesh(Vector3f(2.5f, 0, 2.5f)));
    EXPECT_FALSE(OnMesh(Vector3f(12.5f, 0, 12.5f)));
    // The old area is back to its baked tiles.
    const std::vector<std::vector<uint8_t>> moved = TileBytes();
    // Compared byte by byte: closing the hole with other polygons would satisfy OnMesh but not
    // this.
    EXPECT_EQ(moved[0], baked[0]);
}

// A height mesh's detail triangles carry no edge flags; the nearest point to
// a spot in a carved hole still lies on the hole's rim.
TEST_F(NavMeshCarvingTest, TheNearestPointBesideACarvedHeightMeshTileIsOnTheHolesRim)
{
    Load(BakeFloor(false, 5.0f, NavMeshTileFormat::kFlagHeightMesh));
    MakeObstacle(Vector3f(2.5f, 0, 2.5f), 0.5f);
    Frame(0.1f);
    ASSERT_FALSE(OnMesh(Vector3f(2.5f, 0, 2.5f)));
    const dtNavMeshQuery* query = m_NavMesh->GetNavMeshQuery();
    // Wide enough to reach past the hole; the narrow box in OnMesh would find nothing from its
    // middle.
    const float extents[3] = {2.0f, 2.0f, 2.0f};
    const float centre[3] = {2.5f, 0, 2.5f};
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    ASSERT_TRUE(dtStatusSucceed(query->findNearestPoly(centre, extents, &filter, &ref, nearest)));
    ASSERT_NE(ref, 0u);
    const float away = std::hypot(nearest[0] - centre[0], nearest[2] - centre[2]);
    // Closer than 0.3 would be a point inside the hole, and farther than 1.5 would be well beyond
    // its rim.
    EXPECT_GT(away, 0.3f);
    EXPECT_LT(away, 1.5f);
    EXPECT_TRUE(OnMesh(Vector3f(nearest[0], 0, nearest[2])));
}

TEST_F(NavMeshCarvingTest, TurningCarvingOffRestoresTheTilesAndMakesACrowdObstacle)
{
    Load(BakeFloor(false, 5.0f));
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(7.5f, 0, 7.5f));
    EXPECT_EQ(obstacle.GetCrowdObstacle(), -1);
    Frame(0.1f);
    EXPECT_FALSE(OnMesh(Vector3f(7.5f, 0, 7.5f)));
    obstacle.SetCarving(false);
    // The crowd obstacle exists as soon as carving is off, before any frame; the hole is checked
    // for closing only after the next one.
    EXPECT_NE(obstacle.GetCrowdObstacle(), -1);
    const CrowdObstacle* record = GetNavMeshManager()->GetCrowd()->GetObstacle(obstacle.GetCrowdObstacle());
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->position[0], 7.5f);
    EXPECT_FLOAT_EQ(record->radius, 0.5f);
    Frame(0.1f);
    EXPECT_TRUE(OnMesh(Vector3f(7.5f, 0, 7.5f)));
}

TEST_F(NavMeshCarvingTest, TwoObstaclesInOneTileCutInPositionOrderWhateverTheirRegistration)
{
    std::vector<std::vector<uint8_t>> results;
    for (int order = 0; order < 2; ++order)
    {
        Load(BakeFloor());
        // Only 0.6 and 0.4 apart, so the two holes overlap and the order of the cuts can show in
        // the bytes.
        const Vector3f a(8, 0, 8), b(8.6f, 0, 8.4f);
        MakeObstacle(order == 0 ? a : b);
        MakeObstacle(order == 0 ? b : a);
        Frame(0.1f);
        results.push_back(TileBytes()[0]);
        // Called by hand so the second round starts without the first one's mesh and obstacles.
        // The test framework calls it again at the end, so it has to stand being run twice.
        TearDown();
    }
    EXPECT_EQ(results[0], results[1]);
    // Two empty slots would also compare equal.
    EXPECT_FALSE(results[0].empty());
}

TEST_F(NavMeshCarvingTest, ATileWithThreeConnectionsKeepsItsSixEndpointsWhenCarved)
{
    NavMeshBaker::Geometry geometry;
    geometry.AddBox(Vector3f(0, -1, 0), Vector3f(20, 0, 20));
    NavMeshBaker::Settings settings;
    for (int i = 0; i < 3; ++i)
        settings.links.push_back({Vector3f(2.0f + 4 * i, 0, 15), Vector3f(2.0f + 4 * i, 0, 18), 0.5f, true, 0, 0});
    Load(NavMeshBaker::Bake(geometry, settings));
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(m_NavMesh->GetNavMesh())->getTile(0);
    ASSERT_EQ(tile->header->offMeshConCount, 3);
    // Each connection has two endpoints at the end of the vertex array, so three of them fill the
    // last six vertices. They are copied because the carve replaces the tile.
    std::vector<float> endpoints(tile->verts + 3 * (tile->header->vertCount - 6),
                                 tile->verts + 3 * tile->header->vertCount);
    MakeObstacle(Vector3f(10, 0, 5));
    Frame(0.1f);
    // Fetched again, as the frame has rebuilt the tile. The vertex count may have changed, so the
    // endpoints are found from the new end.
    tile = static_cast<const dtNavMesh*>(m_NavMesh->GetNavMesh())->getTile(0);
    ASSERT_NE(tile->header, nullptr);
    EXPECT_FALSE(OnMesh(Vector3f(10, 0, 5)));
    ASSERT_EQ(tile->header->offMeshConCount, 3);
    EXPECT_EQ(std::vector<float>(tile->verts + 3 * (tile->header->vertCount - 6),
                                 tile->verts + 3 * tile->header->vertCount),
              endpoints);
    for (int i = 0; i < 3; ++i)
    {
        // Connection i owns polygon offMeshBase + i; the type and the back reference must both
        // still match after polygons were cut and renumbered.
        const dtPoly& poly = tile->polys[tile->header->offMeshBase + i];
        EXPECT_EQ(poly.getType(), DT_POLYTYPE_OFFMESH_CONNECTION);
        EXPECT_EQ(tile->offMeshCons[i].poly, tile->header->offMeshBase + i);
    }

    // Adding a tile looks for the polygon nearest each connection's end
    // within its radius: ends and radii that are not finite or beyond the
    // largest coordinate are refused (the library's search follows a null
    // pointer for them).
    NavMeshTileCarving::Soup soup;
    const Shape box = BoxAt(Vector3f(5, 0, 5), Vector3f(0.3f, 1, 0.3f));
    ASSERT_TRUE(NavMeshTileCarving::CarveSoup(*tile, &box, 1, soup));
    dynamic_array<uint8_t> stored;
    ASSERT_TRUE(NavMeshTileCarving::WriteTile(*tile, 0, soup, stored));
    // Connections are the last section of a stored tile, so they are found by counting back from
    // its end.
    uint8_t* connections = stored.data() + stored.size() - 3 * NavMeshTileFormat::kOffMeshConnectionSize;
    unsigned char* data = nullptr;
    int size = 0;
    ASSERT_TRUE(NavMeshTileFormat::ToLibraryTile(stored.data(), stored.size(), 16, data, size));
    dtFree(data);
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f};
    // Words 0, 3 and 5 are coordinates of the two ends and word 6 is the radius.
    for (const int word : {0, 3, 5, 6})
    {
        for (const float value : bad)
        {
            float original;
            // Skips one connection to damage the second, so a check of the first alone would not
            // be enough.
            uint8_t* field = connections + NavMeshTileFormat::kOffMeshConnectionSize + 4 * word;
            memcpy(&original, field, 4);
            memcpy(field, &value, 4);
            EXPECT_FALSE(NavMeshTileFormat::ToLibraryTile(stored.data(), stored.size(), 16, data, size))
                << "word " << word << " = " << value;
            // Put back before the next value, so each refusal has a single cause.
            memcpy(field, &original, 4);
        }
    }
    EXPECT_TRUE(NavMeshTileFormat::ToLibraryTile(stored.data(), stored.size(), 16, data, size));
    dtFree(data);
}

TEST_F(NavMeshCarvingTest, AnAgentWalksAroundACarvingBoxMovedIntoItsCorridor)
{
    Load(BakeFloor());
    Ardyn::GameObject& gameObject = MakeAgent(Vector3f(2, 0, 10));
    NavMeshAgent& agent = *gameObject.QueryComponent<NavMeshAgent>();
    // Starts away from the route, so the agent first gets a straight path along z = 10.
    NavMeshObstacle& obstacle = MakeObstacle(Vector3f(10, 0, 30));
    ASSERT_TRUE(agent.SetDestination(Vector3f(18, 0, 10)));
    Frame(0.1f);
    TransformOf(obstacle).SetPosition(Vector3f(10, 0, 10));
    // The box now covers x from 9 to 11 and z from 6 to 14, right across that path.
    TransformOf(obstacle).SetLocalScale(Vector3f(2, 1, 8));
    float largestOffset = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        Frame(0.05f);
        const Vector3f p = gameObject.GetTransform()->GetPosition();
        // Sampled only while the agent is level with the box. Getting past it there means z below
        // 6 or above 14, so the offset has to exceed 4.
        if (std::fabs(p.x - 10) < 1.0f)
            largestOffset = std::max(largestOffset, std::fabs(p.z - 10));
    }
    // 200 frames of 0.05 add up to 10 seconds, in which the agent must also have arrived.
    EXPECT_LT(agent.GetRemainingDistance(), 0.5f);
    // Passed the box (half length 4 plus the agent's radius) at its end.
    EXPECT_GT(largestOffset, 4.0f);
}
} // namespace
} // namespace NavigationTests
