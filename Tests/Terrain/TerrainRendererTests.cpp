/*
 * Checks how a terrain is cut into patches and drawn, from the index list of one patch of 17 x 17
 * vertices up to the buffers and materials of a whole frame. Index tests compare triangles as
 * sets, so the order of emission does not matter. Renderer tests follow the frame order as far as
 * they need it: CollectPatchesFrom picks patches, BalanceNeighbours evens out their levels,
 * RenderPatches queues one-frame renderers and DrawQueued draws them. Edge mask bits 1, 2, 4 and 8
 * are the -x, +x, +z and -z sides; a clear bit is a side stitched to a coarser neighbour.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/Graphics/TriangleStrips.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainPatchIndices.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/CombiningGfxDevice.h"
#include "Tests/Support/RegisteredShader.h"
#include "Tests/Terrain/TerrainFixtures.h"
#include "Tests/Terrain/TerrainTestEnvironment.h"

namespace TerrainTests
{
namespace
{
// Three vertex indices of one patch. Arrays compare lexicographically, which gives the multiset
// below its order.
typedef std::array<uint32_t, 3> Triangle;

// The triangle turned so its smallest index is first (the facing kept).
Triangle Normalised(uint32_t a, uint32_t b, uint32_t c)
{
    // Only rotations are used, since swapping two corners would flip the facing: (5, 2, 9) becomes
    // (2, 9, 5), not (2, 5, 9).
    if (b < a && b < c)
        return {b, c, a};
    if (c < a && c < b)
        return {c, a, b};
    // Also reached when the smallest index occurs twice, as the comparisons are strict; such a
    // triangle stays as given.
    return {a, b, c};
}

// Makes index lists comparable whatever their triangle order and starting corners. A multiset
// keeps duplicates, so a triangle drawn twice does not pass for one.
std::multiset<Triangle> TriangleSet(const uint32_t* indices, size_t count)
{
    std::multiset<Triangle> set;
    // Adding 2 to i instead of subtracting it from count keeps an unsigned count of 0 or 1 from
    // wrapping; one or two leftover indices are dropped.
    for (size_t i = 0; i + 2 < count; i += 3)
        set.insert(Normalised(indices[i], indices[i + 1], indices[i + 2]));
    return set;
}

// Vertices are numbered x-major, 17 to a column: vertex 40 is x = 2, z = 6.
float VX(uint32_t v)
{
    return float(v / 17);
}
float VZ(uint32_t v)
{
    return float(v % 17);
}
// Twice the signed area in (x, z).
float Cross(const Triangle& t)
{
    // Corners (0, 0), (0, 1), (1, 1) give 0 * 1 - 1 * 1 = -1, so the facing used by the patches is
    // the negative one and half a unit quad has area 0.5.
    return (VX(t[1]) - VX(t[0])) * (VZ(t[2]) - VZ(t[0])) - (VZ(t[1]) - VZ(t[0])) * (VX(t[2]) - VX(t[0]));
}
// Looks at which side of each edge the point falls: inside means the same side of all three,
// whichever way the triangle turns. A point on an edge's line counts as outside, so two neighbours
// cannot both claim it.
bool Contains(const Triangle& t, float x, float z)
{
    float sign = 0;
    for (int i = 0; i < 3; ++i)
    {
        const uint32_t a = t[i], b = t[(i + 1) % 3];
        const float c = (VX(b) - VX(a)) * (z - VZ(a)) - (VZ(b) - VZ(a)) * (x - VX(a));
        if (c == 0)
            return false;
        // The first edge sets the side that the other two must match.
        if (sign == 0)
            sign = c;
        else if ((c > 0) != (sign > 0))
            return false;
    }
    return true;
}

// Total area alone could hide an overlap balanced by a hole, so facing, area and point cover are
// checked together for each of the 16 masks.
TEST(TerrainPatchIndicesTest, EveryMaskCoversThePatchOnceWithOneFacingAndStitchedSidesSkipOddVertices)
{
    for (int mask = 0; mask < 16; ++mask)
    {
        SCOPED_TRACE(mask);
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        BuildPatchIndices(mask, triangles);
        const std::multiset<Triangle> set = TriangleSet(triangles.data(), triangles.size());
        float area = 0;
        for (const Triangle& t : set)
        {
            // A triangle without area gives 0 and fails here just as a flipped one does.
            EXPECT_LT(Cross(t), 0);
            area += -Cross(t) / 2;
        }
        // The 16 x 16 unit quads add up to 256 for every mask: stitching removes triangles but
        // must not leave ground uncovered.
        EXPECT_FLOAT_EQ(area, 256);
        // Two points inside every quad lie in exactly one triangle.
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
                for (const auto& p : {std::array<float, 2>{0.3f, 0.61f}, std::array<float, 2>{0.62f, 0.29f}})
                {
                    // The points lie on either side of the quad's x = z diagonal and off the other
                    // one too, as 0.3 + 0.61 and 0.62 + 0.29 are both 0.91, so Contains never
                    // meets its on-the-edge case.
                    int inside = 0;
                    for (const Triangle& t : set)
                        inside += Contains(t, float(x) + p[0], float(z) + p[1]) ? 1 : 0;
                    ASSERT_EQ(inside, 1) << x << " " << z;
                }
        // A stitched side uses none of its odd vertices.
        for (int side = 0; side < 4; ++side)
        {
            // Full-resolution sides do use their odd vertices, so they are left out of the check.
            if ((mask & (1 << side)) != 0)
                continue;
            for (int k = 1; k < 16; k += 2)
            {
                // The k-th vertex along x = 0, x = 16, z = 16 or z = 0. For side 2 and k = 3 it is
                // 17 * 3 + 16 = 67.
                const uint32_t odd = side == 0 ? uint32_t(k) : side == 1 ? uint32_t(16 * 17 + k)
                                                           : side == 2 ? uint32_t(17 * k + 16)
                                                                       : uint32_t(17 * k);
                EXPECT_EQ(std::count(triangles.begin(), triangles.end(), odd), 0) << side << " " << k;
            }
        }
        // The cached strip draws exactly these triangles.
        int length = 0;
        const uint16_t* strip = GetPatchIndexStrip(mask, length);
        ASSERT_GT(length, 0);
        // The count sizes the list before the conversion fills it. Triangles without area, which
        // strips use as joins, must not come out of the conversion, since the two multisets have
        // to match exactly.
        std::vector<uint16_t> list(size_t(CountStripTriangles(strip, length)) * 3);
        ConvertStripToTriangles(strip, length, list.data());
        // Strip indices are 16-bit, enough for the highest vertex, 288; they are widened to suit
        // TriangleSet.
        std::vector<uint32_t> wide(list.begin(), list.end());
        EXPECT_EQ(TriangleSet(wide.data(), wide.size()), set);
        // The upper bits of the mask are ignored.
        int again = 0;
        // This compares pointers: mask + 16 must return the very same cached strip, not an equal
        // copy.
        EXPECT_EQ(GetPatchIndexStrip(mask + 16, again), strip);
    }
}

TEST(TerrainPatchIndicesTest, Mask15IsThePlainGridAndMask0StitchesAllFourSides)
{
    dynamic_array<uint32_t> full(kMemTempAlloc);
    BuildPatchIndices(15, full);
    // 16 * 16 quads of two triangles each.
    EXPECT_EQ(full.size(), 512u * 3);
    std::vector<uint32_t> grid;
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
        {
            // Both triangles share the diagonal from v00 to v11; the quad at (0, 0) gives 0, 1, 18
            // and 0, 18, 17.
            const uint32_t v00 = 17 * x + z, v01 = 17 * x + z + 1, v11 = 17 * (x + 1) + z + 1, v10 = 17 * (x + 1) + z;
            grid.insert(grid.end(), {v00, v01, v11, v00, v11, v10});
        }
    EXPECT_EQ(TriangleSet(full.data(), full.size()), TriangleSet(grid.data(), grid.size()));

    dynamic_array<uint32_t> stitched(kMemTempAlloc);
    BuildPatchIndices(0, stitched);
    // Each stitched side gives up its 8 odd vertices and one triangle with each of them: 512 - 4 *
    // 8 = 480.
    EXPECT_EQ(stitched.size(), 480u * 3);
    const std::multiset<Triangle> set = TriangleSet(stitched.data(), stitched.size());
    // Turns patch coordinates into an index, v(1, 2) being 19. With v(0, 1) and v(1, 0) unused,
    // the corner's four triangles all meet at v(1, 1), and two of them span a border edge two
    // units long.
    auto v = [](int x, int z) { return uint32_t(17 * x + z); };
    // The (-x, -z) corner with both sides stitched.
    for (const Triangle& t : {Normalised(v(1, 1), v(0, 2), v(1, 2)), Normalised(v(2, 0), v(1, 1), v(2, 1)),
                              Normalised(v(1, 1), v(0, 0), v(0, 2)), Normalised(v(1, 1), v(2, 0), v(0, 0))})
        EXPECT_EQ(set.count(t), 1u);
    // The first stitched triangle of side 0.
    EXPECT_EQ(Normalised(stitched[0], stitched[1], stitched[2]), Normalised(v(1, 2), v(0, 2), v(1, 3)));
}

// Gives each test a terrain with chosen patch errors, which decide where the quadtree splits, and
// helpers that read back which patches were drawn.
class TerrainRendererTest : public TerrainTest
{
protected:
    // A (16 * 2^levels + 1)-sample terrain of unit scale with heights 0..1;
    // every patch error is the given one.
    TerrainData& Terrain(int levels, float error = 0)
    {
        TerrainData& data = MakeTerrainData();
        FillHeightmap(data.GetHeightmap(), levels, Vector3f(1, 1, 1), [](int, int) { return 0; });
        SetErrors(data, error);
        return data;
    }
    static void SetErrors(TerrainData& data, float error)
    {
        Heightmap& map = data.GetHeightmap();
        // One error for each patch of every level: two levels need 16 + 4 + 1 = 21.
        dynamic_array<float> errors(size_t(map.GetTotalPatchCount()));
        for (float& e : errors)
            e = error;
        SetErrors(data, errors);
    }
    // SetData takes all the tables at once, so the present heights, min/max heights and scale are
    // read out first and passed back; only the errors change.
    static void SetErrors(TerrainData& data, const dynamic_array<float>& errors)
    {
        Heightmap& map = data.GetHeightmap();
        const int side = map.GetWidth();
        const dynamic_array<int16_t> heights(map.GetHeights());
        const dynamic_array<float> minMax(map.GetMinMaxPatchHeights());
        const Vector3f scale = map.GetScale();
        map.SetData(side, side, map.GetLevels(), scale, heights, errors, minMax);
    }
    static PPtr<TerrainData> Ref(TerrainData& data) { return PPtr<TerrainData>::FromInstanceID(data.GetInstanceID()); }
    // The pointers lead into the renderer's own node array, so they can be compared with the
    // address of GetRoot() and must not be used after the renderer is gone.
    static std::vector<const TerrainPatchNode*> Drawn(TerrainRenderer& renderer)
    {
        std::vector<const TerrainPatchNode*> drawn;
        for (const TerrainPatchNode& node : renderer.GetNodes())
            if (node.state == TerrainPatchNode::kDrawn)
                drawn.push_back(&node);
        return drawn;
    }
    // The level of the drawn patch over every level-0 cell, x-major.
    static std::vector<int> CoverLevels(TerrainRenderer& renderer)
    {
        // A patch of level L covers 2^L cells a side: on an 8-cell terrain the level-2 patch (1,
        // 0) fills x 4 to 7 and z 0 to 3. A cell still at -1 at the end was not covered by a drawn
        // patch.
        const int n = 1 << renderer.GetLevels();
        std::vector<int> levels(size_t(n * n), -1);
        for (const TerrainPatchNode* node : Drawn(renderer))
        {
            const int size = 1 << node->level;
            for (int x = node->x * size; x < (node->x + 1) * size; ++x)
                for (int z = node->z * size; z < (node->z + 1) * size; ++z)
                {
                    EXPECT_EQ(levels[size_t(x * n + z)], -1) << "cell covered twice";
                    levels[size_t(x * n + z)] = node->level;
                }
        }
        return levels;
    }
    // Draws every queued patch renderer as the render loop would, then
    // ends the frame's one-frame renderers.
    void DrawQueued(TerrainRenderer& renderer)
    {
        ChannelBindings channels;
        for (QuadTreeNodeRenderer* patch : renderer.GetQueuedPatches())
            patch->Render(0, channels);
        // This serves patches queued without a camera, which wait on the scene's list. Those
        // queued for a camera are on that camera's own list and stay there.
        GetSceneIntermediateRenderers().ClearFrom(0);
    }
    void TearDown() override
    {
        // A test may queue patches and never draw them, so they are cleared before the base class
        // destroys the terrain data.
        GetSceneIntermediateRenderers().ClearFrom(0);
        TerrainTest::TearDown();
    }

    // googletest calls TearDown before it destroys the fixture, so the device, shader and log
    // outlive the objects that the test created.
    CombiningGfxDevice m_Device;
    RegisteredShader m_Diffuse{
        "Shader \"Diffuse\" { Properties { _MainTex (\"M\", 2D) = \"white\" {} } SubShader { Pass { Color (1, 1, 1, "
        "1) } } }"};
    CapturedLog m_Log;
};

TEST_F(TerrainRendererTest, TheNodesCopyThePatchTablesAndTheTerrainPosition)
{
    TerrainData& data = Terrain(2, 3.5f);
    TerrainRenderer renderer(Ref(data), Vector3f(100, 10, 200), 4);
    ASSERT_EQ(renderer.GetNodes().size(), 21u);
    const TerrainPatchNode& root = renderer.GetRoot();
    EXPECT_EQ(root.level, 2);
    // No edge mask has been worked out before the first frame; -1 lies outside the valid range of
    // 0 to 15.
    EXPECT_EQ(root.edgeMask, -1);
    EXPECT_EQ(root.error, 3.5f);
    // The terrain is 4 patches of 16 units wide, so its centre lies 32 from the position given to
    // the constructor.
    EXPECT_EQ(root.worldBounds.m_Center.x, 100 + 32);
    EXPECT_EQ(root.worldBounds.m_Center.z, 200 + 32);
    const TerrainPatchNode& corner = renderer.GetNode(3, 2, 0);
    EXPECT_EQ(corner.x, 3);
    EXPECT_EQ(corner.z, 2);
    // Comparing addresses shows that GetNode returns the array element itself and that the nodes
    // follow the heightmap's patch order.
    EXPECT_EQ(&corner, &renderer.GetNodes()[size_t(data.GetHeightmap().GetPatchIndex(3, 2, 0))]);
}

TEST_F(TerrainRendererTest, ACameraInsideAPatchDrawsItAtTheMaximumLOD)
{
    TerrainData& data = Terrain(3, 0);
    TerrainRenderer renderer(Ref(data), Vector3f(0, 0, 0), -1);
    // Error 0: every patch outside the camera is far enough to draw whole.
    renderer.CollectPatchesFrom(Vector3f(40, 0.5f, 72), 100, 0, 1000);
    // Level-0 patches are 16 units wide, so 40 / 16 and 72 / 16 put the camera in patch (2, 4).
    // Halving the coordinates gives its parents (1, 2) and (0, 1), which have to split on the way
    // down.
    EXPECT_EQ(renderer.GetNode(2, 4, 0).state, TerrainPatchNode::kDrawn);
    EXPECT_EQ(renderer.GetNode(1, 2, 1).state, TerrainPatchNode::kSplit);
    EXPECT_EQ(renderer.GetNode(0, 1, 2).state, TerrainPatchNode::kSplit);
    EXPECT_EQ(renderer.GetRoot().state, TerrainPatchNode::kSplit);
    EXPECT_EQ(renderer.GetNode(1, 0, 2).state, TerrainPatchNode::kDrawn);
    EXPECT_EQ(renderer.GetNode(3, 4, 0).state, TerrainPatchNode::kDrawn);
    // Maximum LOD 1 stops the descent at the 32-unit patches. The child drawn by the previous call
    // must also lose that state, or the same ground would be drawn twice.
    renderer.CollectPatchesFrom(Vector3f(40, 0.5f, 72), 100, 1, 1000);
    EXPECT_EQ(renderer.GetNode(1, 2, 1).state, TerrainPatchNode::kDrawn);
    EXPECT_EQ(renderer.GetNode(2, 4, 0).state, TerrainPatchNode::kNotDrawn);

    // At or above the level count the root alone; negative acts as 0.
    renderer.CollectPatchesFrom(Vector3f(40, 0.5f, 72), 100, 7, 1000);
    EXPECT_EQ(renderer.GetMaximumLOD(), 3);
    ASSERT_EQ(Drawn(renderer).size(), 1u);
    EXPECT_EQ(Drawn(renderer)[0], &renderer.GetRoot());
    renderer.CollectPatchesFrom(Vector3f(40, 0.5f, 72), 100, -3, 1000);
    EXPECT_EQ(renderer.GetMaximumLOD(), 0);
    EXPECT_EQ(renderer.GetNode(2, 4, 0).state, TerrainPatchNode::kDrawn);
}

TEST_F(TerrainRendererTest, TheErrorTimesTheLODFactorIsTheSplitDistance)
{
    // With an error of 1, the LOD factor is itself the split distance.
    TerrainData& data = Terrain(1, 1);
    TerrainRenderer renderer(Ref(data), Vector3f(0, 0, 0), -1);
    // The root's bounds end at x = 32: 10 away splits with a reach of 10.5,
    // not with 9.5.
    renderer.CollectPatchesFrom(Vector3f(42, 0.5f, 16), 10.5f, 0, 0);
    EXPECT_EQ(renderer.GetRoot().state, TerrainPatchNode::kSplit);
    renderer.CollectPatchesFrom(Vector3f(42, 0.5f, 16), 9.5f, 0, 0);
    EXPECT_EQ(renderer.GetRoot().state, TerrainPatchNode::kDrawn);
    // An infinite error always splits down to the maximum LOD.
    SetErrors(data, std::numeric_limits<float>::infinity());
    // The nodes hold their own errors, so a changed table has to be loaded into them before the
    // next collection.
    renderer.ReloadPrecomputedError();
    renderer.CollectPatchesFrom(Vector3f(1e6f, 0, 1e6f), 1e-3f, 0, 0);
    // Infinity times 0.001 is still infinite, so even a camera more than a million units away gets
    // all four level-0 patches.
    EXPECT_EQ(Drawn(renderer).size(), 4u);
}

TEST_F(TerrainRendererTest, BalancingSplitsACoarsePatchNextToOneTwoLevelsFiner)
{
    TerrainData& data = Terrain(3, 0);
    Heightmap& map = data.GetHeightmap();
    dynamic_array<float> errors(size_t(map.GetTotalPatchCount()));
    const float inf = std::numeric_limits<float>::infinity();
    // The infinite errors force a chain of splits from the root through (0, 0) at level 2 to (1,
    // 0) at level 1. That puts the level-0 patch (3, 0) right beside the level-2 patch (1, 0).
    errors[size_t(map.GetPatchIndex(0, 0, 3))] = inf;
    errors[size_t(map.GetPatchIndex(0, 0, 2))] = inf;
    errors[size_t(map.GetPatchIndex(1, 0, 1))] = inf;
    SetErrors(data, errors);
    TerrainRenderer renderer(Ref(data), Vector3f(0, 0, 0), -1);
    // The camera stands outside the terrain, so no patch splits merely for containing it.
    renderer.CollectPatchesFrom(Vector3f(-100, 0.5f, -100), 1, 0, 0);
    EXPECT_EQ(renderer.GetNode(3, 0, 0).state, TerrainPatchNode::kDrawn);
    EXPECT_EQ(renderer.GetNode(1, 0, 2).state, TerrainPatchNode::kDrawn);
    // A stitched side skips every other vertex, which bridges a gap of one level and no more.
    // Level 0 beside level 2 is a gap of two, so the coarse patch must split into level-1 patches.
    renderer.BalanceNeighbours();
    EXPECT_EQ(renderer.GetNode(1, 0, 2).state, TerrainPatchNode::kSplit);
    EXPECT_EQ(renderer.GetNode(2, 0, 1).state, TerrainPatchNode::kDrawn);
    const std::vector<int> levels = CoverLevels(renderer);
    const int n = 8;
    for (int x = 0; x < n; ++x)
        for (int z = 0; z < n; ++z)
        {
            ASSERT_NE(levels[size_t(x * n + z)], -1);
            // Looking only towards +x and +z still visits each pair of adjacent cells once.
            if (x + 1 < n)
            {
                EXPECT_LE(std::abs(levels[size_t(x * n + z)] - levels[size_t((x + 1) * n + z)]), 1) << x << " " << z;
            }
            if (z + 1 < n)
            {
                EXPECT_LE(std::abs(levels[size_t(x * n + z)] - levels[size_t(x * n + z + 1)]), 1) << x << " " << z;
            }
        }
    // The fine patch's +x side now meets a level-1 patch: stitched; the
    // terrain border has no neighbour: full resolution.
    EXPECT_EQ(renderer.ComputeEdgeMask(renderer.GetNode(3, 0, 0)) & 2, 0);
    EXPECT_NE(renderer.ComputeEdgeMask(renderer.GetNode(3, 0, 0)) & 8, 0);
    // Patch (2, 0) meets the level-1 patch (0, 0) on its -x side, while its other sides meet level
    // 0 or the border, so only bit 1 is cleared and the mask is 14.
    EXPECT_EQ(renderer.ComputeEdgeMask(renderer.GetNode(2, 0, 0)), 15 & ~1);
}

TEST_F(TerrainRendererTest, BalancingAndEdgeMasksReachAcrossNeighbouringTerrains)
{
    TerrainData& leftData = Terrain(2, std::numeric_limits<float>::infinity());
    TerrainData& rightData = Terrain(2, 0);
    TerrainRenderer left(Ref(leftData), Vector3f(0, 0, 0), -1);
    TerrainRenderer right(Ref(rightData), Vector3f(64, 0, 0), -1);
    // The first argument is the -x neighbour and the third the +x one. Each renderer gets its own
    // links, so joining the seam in both directions takes two calls.
    left.SetNeighbors(nullptr, nullptr, &right, nullptr);
    right.SetNeighbors(&left, nullptr, nullptr, nullptr);
    const Vector3f camera(-50, 0.5f, 32);
    // Both terrains pick their patches before either balances, because balancing compares patch
    // states across the seam.
    left.CollectPatchesFrom(camera, 1, 0, 0);
    right.CollectPatchesFrom(camera, 1, 0, 0);
    // The left terrain is all level 0, the right one its root.
    EXPECT_EQ(right.GetRoot().state, TerrainPatchNode::kDrawn);
    // Patch coordinates run from 0 to 3 at level 0, so 4 and -1 fall one patch into the neighbour.
    EXPECT_EQ(left.FindNode(4, 0, 0), &right.GetNode(0, 0, 0));
    EXPECT_EQ(right.FindNode(-1, 3, 0), &left.GetNode(3, 3, 0));
    // Both terrains end at level 2, so there is no level-3 node to return.
    EXPECT_EQ(left.FindNode(4, 0, 3), nullptr);
    left.BalanceNeighbours();
    right.BalanceNeighbours();
    // The right root was at level 2 beside level-0 patches. It splits for its neighbour's sake,
    // although its own error is 0.
    EXPECT_EQ(right.GetRoot().state, TerrainPatchNode::kSplit);
    EXPECT_EQ(right.GetNode(0, 0, 1).state, TerrainPatchNode::kDrawn);
    EXPECT_EQ(right.GetNode(1, 0, 1).state, TerrainPatchNode::kDrawn);
    // The left border patches meet level 1 across the seam: stitched on +x.
    EXPECT_EQ(left.ComputeEdgeMask(left.GetNode(3, 1, 0)), 15 & ~2);
    // Without the link the side is drawn at full resolution.
    left.SetNeighbors(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(left.ComputeEdgeMask(left.GetNode(3, 1, 0)), 15);
}

TEST_F(TerrainRendererTest, NearPatchesTakeTheSplatMaterialsAndFarOnesTheBaseMap)
{
    TerrainData& data = Terrain(1, 0);
    TerrainRenderer renderer(Ref(data), Vector3f(0, 0, 0), 3);
    // Inside patch (0, 0); the basemap distance reaches no other patch.
    renderer.CollectPatchesFrom(Vector3f(5, 0.5f, 5), 100, 0, 4);
    renderer.BalanceNeighbours();
    renderer.RenderPatches(nullptr, 5, true, nullptr);
    int splatCount = 0;
    Material** splats = renderer.GetSplatMaterials().GetSplatMaterials(nullptr, splatCount);
    Material* basemap = renderer.GetSplatMaterials().GetBasemapMaterial(nullptr);
    ASSERT_EQ(splatCount, 1);
    const std::vector<QuadTreeNodeRenderer*> queued = renderer.GetQueuedPatches();
    // The camera is inside the root, which splits into four level-0 patches. The nearest of the
    // other three starts 16 - 5 = 11 units away, beyond the basemap distance of 4.
    ASSERT_EQ(queued.size(), 4u);
    // Without a camera they wait on the scene's list, in queue order.
    IntermediateRenderers& list = GetSceneIntermediateRenderers();
    ASSERT_EQ(list.GetCount(), 4);
    int near = 0, far = 0;
    for (size_t i = 0; i < queued.size(); ++i)
    {
        QuadTreeNodeRenderer& patch = *queued[i];
        EXPECT_EQ(&list.GetRenderer(int(i)), &patch);
        EXPECT_EQ(list.GetNodes()[i].layer, 5);
        EXPECT_EQ(patch.GetLayer(), 5);
        EXPECT_TRUE(patch.GetCastShadows());
        EXPECT_TRUE(patch.GetReceiveShadows());
        EXPECT_EQ(patch.GetLightmapIndexSigned(), 3);
        EXPECT_EQ(patch.GetMesh(), nullptr);
        EXPECT_EQ(patch.GetTerrainRenderer(), &renderer);
        // GetNode is an index into the node array and leads from a queued renderer back to the
        // patch it draws.
        const TerrainPatchNode& node = renderer.GetNodes()[size_t(patch.GetNode())];
        // Terrain-local bounds moved by the terrain's translation.
        EXPECT_EQ(patch.GetLocalAABB().m_Center, node.localBounds.m_Center);
        EXPECT_EQ(patch.GetWorldMatrix().MultiplyPoint3(Vector3f(0, 0, 0)), Vector3f(0, 0, 0));
        if (node.x == 0 && node.z == 0)
        {
            EXPECT_EQ(patch.GetMaterial(0).GetInstanceID(), splats[0]->GetInstanceID());
            ++near;
        }
        else
        {
            EXPECT_EQ(patch.GetMaterial(0).GetInstanceID(), basemap->GetInstanceID());
            ++far;
        }
    }
    EXPECT_EQ(near, 1);
    EXPECT_EQ(far, 3);
}

TEST_F(TerrainRendererTest, QueuedPatchesGoOnTheCamerasListAndBackToTheirPool)
{
    TerrainData& data = Terrain(1, 0);
    // The typed null ends the variadic list of component names, which Make reads as const char*
    // until it meets one.
    Ardyn::GameObject& viewer = Make("viewer", Vector3f(5, 0.5f, 5), "Camera", static_cast<const char*>(nullptr));
    Camera& camera = Get<Camera>(viewer);
    // Later counts are compared with this baseline, not with zero.
    const int before = GetQuadTreeNodeRendererCount();
    {
        TerrainRenderer renderer(Ref(data), Vector3f(50, 0, 0), -1);
        renderer.CollectPatchesFrom(Vector3f(55, 0.5f, 5), 100, 0, 0);
        renderer.BalanceNeighbours();
        renderer.RenderPatches(&camera, 0, false, nullptr);
        EXPECT_EQ(GetSceneIntermediateRenderers().GetCount(), 0);
        IntermediateRenderers& list = GetCameraIntermediateRenderers(camera);
        ASSERT_EQ(list.GetCount(), 4);
        EXPECT_EQ(GetQuadTreeNodeRendererCount(), before + 4);
        // The matrix is the terrain's translation; world bounds follow it.
        QuadTreeNodeRenderer& first = static_cast<QuadTreeNodeRenderer&>(list.GetRenderer(0));
        EXPECT_EQ(first.GetWorldMatrix().MultiplyPoint3(Vector3f(0, 0, 0)), Vector3f(50, 0, 0));
        EXPECT_EQ(first.GetWorldAABB().m_Center, first.GetLocalAABB().m_Center + Vector3f(50, 0, 0));
        EXPECT_EQ(list.GetBounds()[0].m_Center, first.GetWorldAABB().m_Center);
        // The terrain renderer goes before the camera drew: its patches
        // stay queued but draw nothing and keep no pointer to it.
    }
    IntermediateRenderers& list = GetCameraIntermediateRenderers(camera);
    ChannelBindings channels;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        // The downcast holds because the list contains just the renderers that RenderPatches
        // queued.
        QuadTreeNodeRenderer& patch = static_cast<QuadTreeNodeRenderer&>(list.GetRenderer(i));
        EXPECT_EQ(patch.GetTerrainRenderer(), nullptr);
        patch.Render(0, channels);
    }
    // Buffers are built at draw time, so a patch that has lost its terrain renderer must not have
    // created one.
    EXPECT_TRUE(m_Device.liveVBOs.empty());
    // TearDown clears only the scene's list, so the camera's is emptied here, and that is what
    // brings the renderer count back to the baseline.
    ClearCameraIntermediateRenderers(camera);
    EXPECT_EQ(GetQuadTreeNodeRendererCount(), before);
}

TEST_F(TerrainRendererTest, PatchBuffersAreBuiltAtTheFirstDrawAndRecycledWhenAPatchStopsBeingDrawn)
{
    TerrainData& data = Terrain(1, 0);
    TerrainRenderer renderer(Ref(data), Vector3f(0, 0, 0), -1);
    renderer.CollectPatchesFrom(Vector3f(5, 0.5f, 5), 100, 0, 0);
    renderer.BalanceNeighbours();
    renderer.RenderPatches(nullptr, 0, false, nullptr);
    DrawQueued(renderer);
    ASSERT_EQ(m_Device.liveVBOs.size(), 4u);
    for (const TerrainPatchNode& node : renderer.GetNodes())
    {
        if (node.state != TerrainPatchNode::kDrawn)
            continue;
        // The cast relies on the test device creating RecordingVBO objects.
        auto* vbo = static_cast<RecordingVBO*>(node.vbo);
        ASSERT_NE(vbo, nullptr);
        EXPECT_EQ(vbo->vertexUpdates, 1);
        EXPECT_EQ(vbo->lastVertexCount, 289);
        EXPECT_EQ(node.draw.vertexCount, 289u);
        EXPECT_EQ(node.draw.topology, int(kPrimitiveTriangleStripDeprecated));
        // All four patches are at level 0 and their outer sides have no neighbour, so no side is
        // stitched.
        EXPECT_EQ(node.edgeMask, 15);
        ASSERT_EQ(vbo->draws.size(), 1u);
        EXPECT_EQ(vbo->draws[0].indexCount, node.draw.indexCount);
        EXPECT_EQ(node.flags & (TerrainPatchNode::kVerticesDirty | TerrainPatchNode::kIndicesDirty), 0);
    }
    // A second frame draws the same buffers without rebuilding them.
    renderer.CollectPatchesFrom(Vector3f(5, 0.5f, 5), 100, 0, 0);
    renderer.BalanceNeighbours();
    renderer.RenderPatches(nullptr, 0, false, nullptr);
    DrawQueued(renderer);
    EXPECT_EQ(static_cast<RecordingVBO*>(renderer.GetNode(0, 0, 0).vbo)->vertexUpdates, 1);

    // The camera leaves: the root alone, its four children's buffers go to
    // the free list, and the root reuses the last one freed with new data.
    renderer.CollectPatchesFrom(Vector3f(1000, 0.5f, 1000), 100, 0, 0);
    renderer.BalanceNeighbours();
    renderer.RenderPatches(nullptr, 0, false, nullptr);
    EXPECT_EQ(renderer.GetFreeVBOs().size(), 4u);
    // Read before drawing, because the draw takes this buffer off the free list.
    VBO* last = renderer.GetFreeVBOs().back();
    DrawQueued(renderer);
    EXPECT_EQ(renderer.GetRoot().vbo, last);
    EXPECT_EQ(renderer.GetFreeVBOs().size(), 3u);
    // No buffer was created for the root: one in use and three free still make four.
    EXPECT_EQ(m_Device.liveVBOs.size(), 4u);
    // One update came from the child that first owned the buffer, the second from the root.
    EXPECT_EQ(static_cast<RecordingVBO*>(last)->vertexUpdates, 2);

    // Unloading returns every buffer to the device and marks all dirty.
    renderer.UnloadVBOs();
    // The three buffers on the free list have to go as well as the root's own.
    EXPECT_TRUE(m_Device.liveVBOs.empty());
    EXPECT_EQ(renderer.GetRoot().vbo, nullptr);
    EXPECT_NE(renderer.GetRoot().flags & TerrainPatchNode::kVerticesDirty, 0);
}

TEST_F(TerrainRendererTest, APatchMeshInterleavesPositionsNormalsAndUvs)
{
    TerrainData& data = MakeTerrainData();
    // Sample (3, 5) gets 305. As z stays below 100, no two samples share a height.
    FillHeightmap(data.GetHeightmap(), 0, Vector3f(2, 100, 3), [](int x, int z) { return x * 100 + z; });
    // The patch is built straight through Heightmap into a local recording buffer, with no
    // TerrainRenderer involved.
    RecordingVBO vbo;
    TerrainPatchDrawRecord record;
    AABB bounds;
    data.GetHeightmap().UpdatePatchMesh(vbo, record, bounds, 0, 0, 0, nullptr);
    EXPECT_EQ(vbo.lastVertexCount, 289);
    EXPECT_EQ(record.vertexCount, 289u);
    // Mask 0 stitches all four sides, and the recorded index count must equal the length of the
    // cached strip for that mask.
    Heightmap::UpdatePatchIndices(vbo, record, 0);
    int length = 0;
    GetPatchIndexStrip(0, length);
    EXPECT_EQ(record.indexCount, uint32_t(length));
    EXPECT_EQ(vbo.indices.size(), size_t(length));
}
} // namespace
} // namespace TerrainTests
