#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <map>
#include <vector>

#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Player/ModuleInterfaces/ITerrainManager.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Tests/Navigation/NavigationTestEnvironment.h"

namespace NavigationTests
{
namespace
{
// A flat terrain's heightmap: 17 x 17 samples at the highest value, so the
// height scale is the height, over size x size.
void FillFlat(Heightmap& heightmap, float height, float size)
{
    const int side = 17;
    dynamic_array<int16_t> heights(size_t(side) * size_t(side));
    for (int16_t& sample : heights)
        sample = 32766;
    dynamic_array<float> errors(1);
    dynamic_array<float> minMax(2);
    minMax[1] = 1.0f;
    heightmap.SetData(side, side, 0, Vector3f(size / 16.0f, height, size / 16.0f), heights, errors, minMax);
}

class HeightMeshQueryTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, GetITerrainManager());
        m_NavMesh = &MakeNavMesh(BakeFloor());
        ASSERT_NE(m_NavMesh->GetNavMesh(), nullptr);
    }
    void TearDown() override
    {
        for (int id : m_DataIDs)
            if (Object* data = FindObjectForInstanceID(id))
                DestroyObjectImmediate(data);
        NavigationTest::TearDown();
    }
    // A terrain data object of the given height over size x size, sampled
    // by the terrain module.
    Object& AddTerrain(const Vector3f& position, float height, float size)
    {
        TerrainData* data = static_cast<TerrainData*>(
            Object::CreateObjectByClassID(ClassID::TerrainData, 0, kMemBaseObject, kCreateObjectDefault));
        data->Reset();
        FillFlat(data->GetHeightmap(), height, size);
        m_DataIDs.push_back(data->GetInstanceID());
        m_Heightmaps.push_back(HeightmapData{position, PPtr<Object>(data)});
        return *data;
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

    std::vector<int> m_DataIDs;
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
