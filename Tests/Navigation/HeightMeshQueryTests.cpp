#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <map>

#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshTerrainHeights.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Tests/Navigation/NavigationTestEnvironment.h"

namespace NavigationTests
{
namespace
{
// Flat terrains of a fixed height over a square from their position, until
// the terrain module answers through the seam.
class FlatTerrains : public INavMeshTerrainHeights
{
public:
    struct Terrain
    {
        float height;
        float size;
    };
    std::map<Object*, Terrain> terrains;

    bool SampleHeight(Object* object, const Vector3f& position, const Vector3f& point, float& height) override
    {
        auto found = terrains.find(object);
        if (found == terrains.end())
            return false;
        const float u = (point.x - position.x) / found->second.size, v = (point.z - position.z) / found->second.size;
        if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f)
            return false;
        height = position.y + found->second.height;
        return true;
    }
};

class HeightMeshQueryTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        SetNavMeshTerrainHeights(&m_Terrains);
        m_NavMesh = &MakeNavMesh(BakeFloor());
        ASSERT_NE(m_NavMesh->GetNavMesh(), nullptr);
    }
    void TearDown() override
    {
        SetNavMeshTerrainHeights(nullptr);
        NavigationTest::TearDown();
    }
    // A stand-in terrain data object of the given height over size x size.
    Object& AddTerrain(const Vector3f& position, float height, float size)
    {
        Ardyn::GameObject* object = CreateGameObject("Terrain", "Transform", nullptr);
        Own(*object);
        m_Terrains.terrains[object] = FlatTerrains::Terrain{height, size};
        m_Heightmaps.push_back(HeightmapData{position, PPtr<Object>(object)});
        return *object;
    }
    // The height at (x, y, z) on the floor polygon under it.
    bool HeightAt(HeightMeshQuery& query, float x, float y, float z, float& height)
    {
        const float pos[3] = {x, y, z}, extents[3] = {2, 4, 2};
        dtQueryFilter filter;
        dtPolyRef ref = 0;
        float nearest[3];
        m_NavMesh->GetNavMeshQuery()->findNearestPoly(pos, extents, &filter, &ref, nearest);
        const dtMeshTile* tile = nullptr;
        const dtPoly* polygon = nullptr;
        if (ref != 0)
            m_NavMesh->GetNavMesh()->getTileAndPolyByRef(ref, &tile, &polygon);
        return dtStatusSucceed(query.GetHeight(tile, polygon, pos, &height));
    }

    FlatTerrains m_Terrains;
    NavMesh* m_NavMesh = nullptr;
    dynamic_array<HeightmapData> m_Heightmaps;
};

TEST_F(HeightMeshQueryTest, AboveTwoOverlappingTerrainsTheHeightNearestTheRaisedProbeWins)
{
    AddTerrain(Vector3f(0, 0, 0), 2.0f, 20.0f);
    AddTerrain(Vector3f(0, 0, 0), 5.0f, 20.0f);
    HeightMeshQuery query;
    query.Init(&m_Heightmaps, 0.5f);
    float height = 0.0f;
    // Probe at 4.5: the terrain at 5 is nearer than the one at 2 and the
    // floor's triangles at 0.
    ASSERT_TRUE(HeightAt(query, 10, 4.0f, 10, height));
    EXPECT_FLOAT_EQ(height, 5.0f);
    // Probe at 2.5: the terrain at 2.
    ASSERT_TRUE(HeightAt(query, 10, 2.0f, 10, height));
    EXPECT_FLOAT_EQ(height, 2.0f);
}

TEST_F(HeightMeshQueryTest, OutsideEveryTerrainAndTriangleItFailsAndKeepsTheHeight)
{
    AddTerrain(Vector3f(0, 0, 0), 2.0f, 5.0f);
    HeightMeshQuery query;
    query.Init(&m_Heightmaps, 0.5f);
    const float pos[3] = {30, 1.25f, 30};
    float height = 0.0f;
    EXPECT_FALSE(dtStatusSucceed(query.GetHeight(nullptr, nullptr, pos, &height)));
    EXPECT_FLOAT_EQ(height, 1.25f);
}

TEST_F(HeightMeshQueryTest, DetailTriangleAndTerrainTakeTheNearerToTheProbe)
{
    // The floor's triangles lie at 0; the point is 1.0 above them.
    struct Case
    {
        float terrainHeight;
        float offset;
        float expected;
    };
    const Case cases[] = {
        // Terrain 0.5 above the point: the probe sits on it (distance 0).
        {1.5f, 0.5f, 1.5f},
        // Terrain far above: the triangles are nearer.
        {4.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        m_Heightmaps.clear();
        m_Terrains.terrains.clear();
        AddTerrain(Vector3f(0, 0, 0), c.terrainHeight, 20.0f);
        HeightMeshQuery query;
        query.Init(&m_Heightmaps, c.offset);
        float height = -1.0f;
        ASSERT_TRUE(HeightAt(query, 10, 1.0f, 10, height)) << c.terrainHeight;
        // The baked floor lies within a voxel (0.1) of 0.
        EXPECT_NEAR(height, c.expected, 0.15f) << c.terrainHeight;
    }
}

TEST_F(HeightMeshQueryTest, ATerrainThatIsGoneGivesNoHeight)
{
    Object& terrain = AddTerrain(Vector3f(0, 0, 0), 3.0f, 40.0f);
    HeightMeshQuery query;
    query.Init(&m_Heightmaps, 0.0f);
    DestroyObjectImmediate(&terrain);
    const float pos[3] = {30, 1.25f, 30};
    float height = 0.0f;
    EXPECT_FALSE(dtStatusSucceed(query.GetHeight(nullptr, nullptr, pos, &height)));
    EXPECT_FLOAT_EQ(height, 1.25f);
}
} // namespace
} // namespace NavigationTests
