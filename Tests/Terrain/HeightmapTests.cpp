/*
 * Checks a heightmap's queries, its patch tables and the height field it hands to the physics kit.
 * The tests fill a map through FillHeightmap with a function of the sample indices, then compare
 * heights, normals and bounds with values worked out by hand. Stored samples run up to 32766,
 * which stands for the full y scale, so a y scale of 32766 makes heights equal to samples. The
 * last tests put the kit's height field into the shared physics scene and release their actors
 * again.
 */
#include <cmath>
#include <random>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Terrain/TerrainFixtures.h"
#include "Tests/Terrain/TerrainTestEnvironment.h"

namespace TerrainTests
{
namespace
{
// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class HeightmapTest : public TerrainTest
{
};

// The neighbour links of a terrain as the heightmap reads them.
class Neighbours : public TerrainNeighbours
{
public:
    TerrainNeighbours* GetNeighbour(int side) const override { return links[side]; }
    TerrainData* GetNeighbourTerrainData() const override { return data; }
    // Indexed by the side constants of TerrainNeighbours. A null link means no terrain on that
    // side. Neither the links nor the data are owned, so both must outlive the queries.
    TerrainNeighbours* links[4] = {nullptr, nullptr, nullptr, nullptr};
    TerrainData* data = nullptr;
};

TEST_F(HeightmapTest, AFlatHeightmapHasUpNormalsAndOneHeightEverywhere)
{
    Heightmap& map = MakeTerrainData().GetHeightmap();
    FillHeightmap(map, 1, Vector3f(2, 100, 3), [](int, int) { return 16383; });
    // The values include both ends, 0 and 1, where a lookup of the next sample would run past the
    // map, and points inside cells. The height is 50 at each of them.
    for (float u : {0.0f, 0.13f, 0.5f, 0.99f, 1.0f})
        for (float v : {0.0f, 0.7f, 1.0f})
        {
            EXPECT_FLOAT_EQ(map.GetInterpolatedHeight(u, v), 16383 * 100.0f / 32766.0f);
            const Vector3f n = map.GetInterpolatedNormal(u, v);
            EXPECT_EQ(n, Vector3f(0, 1, 0)) << u << " " << v;
        }
    EXPECT_EQ(map.CalculateNormalSobel(0, 0), Vector3f(0, 1, 0));
}

TEST_F(HeightmapTest, InterpolationFollowsThePatchTriangles)
{
    Heightmap& map = MakeTerrainData().GetHeightmap();
    // Every sample a different value, so each triangle's corners show.
    FillHeightmap(map, 0, Vector3f(1, 32766, 1), [](int x, int z) { return x * 37 + z * 5 + (x * z) % 7; });
    // u = v = 1 gives the last sample exactly.
    EXPECT_FLOAT_EQ(map.GetInterpolatedHeight(1, 1), map.GetHeight(16, 16));
    // The four corners are 136, 170, 137 and 179. They do not lie in one plane, so the choice of
    // triangle shows in the result.
    const float h00 = map.GetHeight(3, 4), h10 = map.GetHeight(4, 4), h01 = map.GetHeight(3, 5),
                h11 = map.GetHeight(4, 5);
    struct Case
    {
        float dx, dz, expected;
    };
    // The first case gives 136 + 25.5 + 2.25 = 163.75, whereas bilinear blending would give
    // 163.25. The tolerance used below is fine enough to tell them apart.
    const Case cases[] = {
        // dx > dz: (h00, h10, h11).
        {0.75f, 0.25f, h00 + 0.75f * (h10 - h00) + 0.25f * (h11 - h10)},
        // dx < dz and dx = dz: (h00, h01, h11).
        {0.25f, 0.75f, h00 + 0.75f * (h01 - h00) + 0.25f * (h11 - h01)},
        {0.5f, 0.5f, h00 + 0.5f * (h01 - h00) + 0.5f * (h11 - h01)},
    };
    // 17 samples make 16 cells, so (3 + dx) / 16 lands in cell 3 at the fraction dx.
    for (const Case& c : cases)
        EXPECT_NEAR(map.GetInterpolatedHeight((3 + c.dx) / 16, (4 + c.dz) / 16), c.expected, 1e-3f) << c.dx;
    // On the diagonal both triangles give the same value.
    const float t = 0.5f;
    EXPECT_NEAR(h00 + t * (h10 - h00) + t * (h11 - h10), h00 + t * (h01 - h00) + t * (h11 - h01), 1e-4f);
}

TEST_F(HeightmapTest, SobelNormalsAtAnIsolatedBorderSeeHalfTheSlope)
{
    Heightmap& map = MakeTerrainData().GetHeightmap();
    // A uniform slope along x: 100 per sample.
    FillHeightmap(map, 0, Vector3f(1, 32766, 1), [](int x, int) { return 100 * x; });
    const Vector3f inside = map.CalculateNormalSobel(8, 8);
    const Vector3f border = map.CalculateNormalSobel(0, 8);
    // Inside: gx = 4 * 2 * 100 = 800; at x = 0 the clamped samples give 400.
    EXPECT_NEAR(inside.x / inside.y, -800.0f / 8.0f, 1e-3f);
    EXPECT_NEAR(border.x / border.y, -400.0f / 8.0f, 1e-3f);
    EXPECT_NEAR(inside.z, 0.0f, 1e-6f);
}

// Adjoining terrains share their border samples: sample 19 of the left one coincides with sample 0
// of the right one, so -1 is one step further in. The unequal widths show that the neighbour's
// width is used; with the right map's 17 the index would be 15.
TEST_F(HeightmapTest, HeightsAcrossTheBorderReadTheNeighbour)
{
    TerrainData& left = MakeTerrainData();
    TerrainData& right = MakeTerrainData();
    // The -x neighbour is 20 samples wide: x = -1 reads its sample 18.
    FillHeightmap(left.GetHeightmap(), 0, Vector3f(1, 32766, 1), [](int x, int z) { return 1000 * x + z; }, 20);
    FillHeightmap(right.GetHeightmap(), 0, Vector3f(1, 32766, 1), [](int, int) { return 7; });
    Neighbours leftLinks;
    leftLinks.data = &left;
    Neighbours rightLinks;
    rightLinks.data = &right;
    // The link is set in one direction only, which is enough for reads from the right terrain.
    rightLinks.links[TerrainNeighbours::kNegativeX] = &leftLinks;
    const Heightmap& map = right.GetHeightmap();
    EXPECT_FLOAT_EQ(map.GetHeightRespectingNeighbors(-1, 5, &rightLinks), 18 * 1000 + 5);
    EXPECT_FLOAT_EQ(map.GetHeightRespectingNeighbors(-2, 5, &rightLinks), 17 * 1000 + 5);
    // Without the link the index clamps at the border.
    EXPECT_FLOAT_EQ(map.GetHeightRespectingNeighbors(-1, 5, nullptr), 7);
    // A missing +x neighbour clamps as well.
    EXPECT_FLOAT_EQ(map.GetHeightRespectingNeighbors(17, 5, &rightLinks), 7);
}

// Each level has a quarter of the patches of the one below, down to a single patch at the top.
// With two levels above level 0 that is 16 + 4 + 1 = 21.
TEST_F(HeightmapTest, PatchTablesCoverEveryLevel)
{
    struct Case
    {
        int levels;
        int patches;
        int levelZeroPatches;
    };
    for (const Case c : {Case{0, 1, 1}, Case{2, 21, 16}, Case{5, 1365, 1024}})
    {
        Heightmap& map = MakeTerrainData().GetHeightmap();
        FillHeightmap(map, c.levels, Vector3f(1, 1, 1), [](int, int) { return 0; });
        ASSERT_TRUE(map.IsValid()) << c.levels;
        EXPECT_EQ(map.GetTotalPatchCount(), c.patches);
        // Level 1 starts right after the patches of level 0. With zero levels there is no level 1,
        // so the check falls back to index 0 of level 0.
        EXPECT_EQ(map.GetPatchIndex(0, 0, 1 <= c.levels ? 1 : 0), c.levels >= 1 ? c.levelZeroPatches : 0);
        EXPECT_EQ(map.GetPatchIndex(0, 0, c.levels), c.patches - 1);
    }
    // 513 x 513 with five levels: patch (3, 2) of level 0 is 3 + 2 * 32.
    Heightmap& map = MakeTerrainData().GetHeightmap();
    FillHeightmap(map, 5, Vector3f(2, 50, 4), [](int, int) { return 0; });
    EXPECT_EQ(map.GetWidth(), 513);
    EXPECT_EQ(map.GetPatchIndex(3, 2, 0), 67);
    // A patch of level 0 spans 16 cells, here 32 by 64 units, so the centre is (112, 25, 160). In
    // y the box covers the whole scale from 0 to 50 although each sample is 0.
    const AABB bounds = map.GetPatchBounds(3, 2, 0);
    EXPECT_EQ(bounds.m_Center, Vector3f(2 * 16 * 3.5f, 25, 4 * 16 * 2.5f));
    EXPECT_EQ(bounds.m_Extent, Vector3f(16, 25, 32));
}

TEST_F(HeightmapTest, SampleUnitsAndKitSampleWords)
{
    Heightmap& map = MakeTerrainData().GetHeightmap();
    FillHeightmap(map, 0, Vector3f(1, 600, 1), [](int x, int z) { return x == 0 && z == 0 ? 32766 : 1000; });
    EXPECT_FLOAT_EQ(map.GetHeight(0, 0), 600.0f);
    NxHeightFieldDesc desc;
    map.BuildDesc(desc);
    EXPECT_EQ(desc.nbRows, 17u);
    EXPECT_EQ(desc.nbColumns, 17u);
    EXPECT_EQ(desc.convexEdgeThreshold, 4.0f);
    // Entry 1 is the sample after the corner and holds 1000. The word is copied out before
    // FreeDescSamples releases the array.
    const NxU32 word = static_cast<const NxU32*>(desc.samples)[1];
    Heightmap::FreeDescSamples(desc);
    // No physic material: index 0; bit 23 always set.
    EXPECT_EQ(word, 1000u | (1u << 23));
    // A physic material's kit index goes into both material fields.
    auto* material = static_cast<PhysicMaterial*>(
        Object::CreateObjectByClassID(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(material, nullptr);
    Own(*material);
    material->Reset();
    material->OnLoaded(kOnLoadedCreatedOrCloned);
    const NxU32 index = NxU32(material->GetMaterialIndex());
    // With index 0 the word would be the same as without a material, and the check below would
    // prove nothing.
    ASSERT_GT(index, 0u);
    map.SetDefaultPhysicMaterial(PPtr<PhysicMaterial>::FromInstanceID(material->GetInstanceID()));
    map.BuildDesc(desc);
    const NxU32 withMaterial = static_cast<const NxU32*>(desc.samples)[1];
    Heightmap::FreeDescSamples(desc);
    // The two material fields start at bits 16 and 24, on either side of bit 23. Index 1 would
    // give 1000 + 65536 + 8388608 + 16777216 = 25232360.
    EXPECT_EQ(withMaterial, 1000u | (index << 16) | (1u << 23) | (index << 24));
}

TEST_F(HeightmapTest, DamagedStoredSizesLoadAsAnEmptyHeightmapWithAnError)
{
    struct Case
    {
        int width, height, levels, samples, errors, pairs;
    };
    // A sound map of level 0 has 17 * 17 = 289 samples, one error and two min/max values. Each row
    // breaks a rule while the product may still fit: 33 * 9 is 297, but level 1 needs 33 samples
    // on both sides, and 65536 * 65536 becomes 0 in 32 bits and would match zero samples.
    const Case cases[] = {
        {17, 17, 0, 288, 1, 2},      // width * height is not the sample count
        {17, 17, 0, 289, 2, 2},      // error table of the wrong size
        {17, 17, 0, 289, 1, 1},      // min/max table not twice the error table
        {33, 9, 1, 297, 5, 10},      // fewer samples per side than the patches need
        {-17, -17, 0, 289, 1, 2},    // negative sizes whose product matches
        {65536, 65536, 0, 0, 1, 2},  // a product past 32 bits
        {5, 0, 0, 0, 0, 0},          // one side empty: no samples, but not the empty heightmap
    };
    for (const Case& c : cases)
    {
        // A new log for each case, so the count of one message applies to that case alone.
        CapturedLog log;
        Heightmap& map = MakeTerrainData().GetHeightmap();
        map.SetData(c.width, c.height, c.levels, Vector3f(1, 1, 1), dynamic_array<int16_t>(size_t(c.samples)),
                    dynamic_array<float>(size_t(c.errors)), dynamic_array<float>(size_t(c.pairs)));
        EXPECT_FALSE(map.IsValid()) << c.width << " " << c.samples;
        EXPECT_EQ(log.Count("is damaged"), 1) << c.width << " " << c.samples;
        // After the rejection queries must still be callable and return zero or null instead of
        // reading the mismatched arrays.
        EXPECT_EQ(map.GetTotalPatchCount(), 0);
        EXPECT_EQ(map.GetInterpolatedHeight(0.5f, 0.5f), 0.0f);
        EXPECT_EQ(map.GetNxHeightField(), nullptr);
    }
}

// Physics and the terrain's own interpolation must split each cell along the same diagonal. Random
// samples make neighbouring heights differ strongly, so a different split would exceed the
// tolerance.
TEST_F(HeightmapTest, RaysOntoTheKitHeightFieldHitTheInterpolatedHeight)
{
    TerrainData& data = MakeTerrainData();
    Heightmap& map = data.GetHeightmap();
    // The fixed seed repeats the same heights and rays in each run with the same library.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(0, 32766);
    dynamic_array<int16_t> values(33 * 33);
    for (int16_t& value : values)
        value = int16_t(sample(random));
    FillHeightmap(map, 1, Vector3f(1.5f, 40, 0.75f), [&](int x, int z) { return values[size_t(x) * 33 + size_t(z)]; });
    void* field = map.GetNxHeightField();
    ASSERT_NE(field, nullptr);
    NxHeightFieldShapeDesc shapeDesc;
    shapeDesc.heightField = static_cast<NxHeightField*>(field);
    // The kit field holds raw samples, so the shape has to repeat the map's scales. Rows run along
    // x and columns along z.
    shapeDesc.heightScale = 40.0f / 32766.0f;
    shapeDesc.rowScale = 1.5f;
    shapeDesc.columnScale = 0.75f;
    NxActorDesc actorDesc;
    actorDesc.shapes.push_back(&shapeDesc);
    actorDesc.globalPose.t = NxVec3(10, -5, 20);
    NxActor* actor = GetPhysicsScene()->createActor(actorDesc);
    ASSERT_NE(actor, nullptr);
    const Vector3f size = map.GetSize();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 100; ++i)
    {
        const float u = unit(random), v = unit(random);
        NxRaycastHit hit;
        // The ray starts at y = 100, above the highest possible surface at -5 + 40 = 35, and the
        // actor's offset is added to x and z.
        const NxRay ray(NxVec3(10 + u * size.x, 100, 20 + v * size.z), NxVec3(0, -1, 0));
        ASSERT_NE(GetPhysicsScene()->raycastClosestShape(ray, NX_ALL_SHAPES, hit), nullptr) << u << " " << v;
        EXPECT_NEAR(hit.worldImpact.y, -5 + map.GetInterpolatedHeight(u, v), 1e-4f) << u << " " << v;
    }
    // The scene is shared, so an actor left behind could be hit by rays of another test.
    GetPhysicsScene()->releaseActor(*actor);
}

TEST_F(HeightmapTest, TheKitKeepsAReleasedHeightFieldWhileAShapeUsesIt)
{
    Heightmap& map = MakeTerrainData().GetHeightmap();
    FillHeightmap(map, 0, Vector3f(1, 10, 1), [](int, int) { return 32766; });
    auto* field = static_cast<NxHeightField*>(map.GetNxHeightField());
    ASSERT_NE(field, nullptr);
    NxHeightFieldShapeDesc shapeDesc;
    shapeDesc.heightField = field;
    shapeDesc.heightScale = 10.0f / 32766.0f;
    NxActorDesc actorDesc;
    actorDesc.shapes.push_back(&shapeDesc);
    NxActor* actor = GetPhysicsScene()->createActor(actorDesc);
    ASSERT_NE(actor, nullptr);
    // The one reference is the shape's; the map's own use of the field is not counted.
    EXPECT_EQ(field->getReferenceCount(), 1u);
    // The map gives up its field while the shape still refers to it. The ray below must still find
    // the surface at 32766 * 10 / 32766 = 10, so the actor has to be released after the query.
    map.ReleaseNxHeightField();
    NxRaycastHit hit;
    ASSERT_NE(GetPhysicsScene()->raycastClosestShape(NxRay(NxVec3(8, 50, 8), NxVec3(0, -1, 0)), NX_ALL_SHAPES, hit),
              nullptr);
    EXPECT_NEAR(hit.worldImpact.y, 10.0f, 1e-4f);
    GetPhysicsScene()->releaseActor(*actor);
}
} // namespace
} // namespace TerrainTests
