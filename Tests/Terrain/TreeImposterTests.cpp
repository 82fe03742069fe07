/*
 * Checks how trees are turned into camera-facing cards: the layout of the imposter texture, the
 * pitch and squash factors, the view class that picks a drawing order, the billboard mesh and the
 * redraw rule of the imposter camera. The first three are plain functions tested on numbers alone.
 * The rest use a fixture that fills a tree database with one prototype and a few instances, then
 * hands it to the mesh builder or to an ImposterRenderTexture. Building vertices and writing
 * indices are separate steps, so an order can change without rebuilding the cards.
 */
#include <cmath>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreeImposters.h"
#include "Tests/Support/CombiningGfxDevice.h"
#include "Tests/Terrain/TerrainTestEnvironment.h"

namespace TerrainTests
{
namespace
{
const float kRadians = 3.1415927f / 180.0f;

TEST(TreeImposterSizeTest, StripsShareTheTextureByAspectRatio)
{
    EXPECT_EQ(ImposterRenderTexture::ComputeTextureWidth({0.5f}), 128);
    // The aspect ratios add up to 5.5, which at 256 texels of height is 1408 texels; 1024 is the
    // nearer power of two.
    EXPECT_EQ(ImposterRenderTexture::ComputeTextureWidth({1, 1.5f, 3}), 1024);
    EXPECT_EQ(ImposterRenderTexture::ComputeTextureWidth(std::vector<float>(10, 1)), 2048);
    // 14 x 256 = 3584 is nearer to 4096, so this case shows the upper limit of 2048.
    EXPECT_EQ(ImposterRenderTexture::ComputeTextureWidth(std::vector<float>(14, 1)), 2048);
    std::vector<Rectf> areas;
    ImposterRenderTexture::ComputeAreas({0.5f}, 128, areas);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_FLOAT_EQ(areas[0].x, 1.0f / 128);
    // One strip of 0.5 x 256 = 128 texels plus one makes the 129 below the line; the area is then
    // inset by one texel of the 128-wide texture on both sides.
    EXPECT_FLOAT_EQ(areas[0].width, 128.0f / 129 - 2.0f / 128);
    EXPECT_EQ(areas[0].height, 1.0f);
    ImposterRenderTexture::ComputeAreas({1, 0.5f}, 512, areas);
    // The strips take 256 + 128 texels plus one each, 386 in all, so the second starts at 256 /
    // 386 before its inset.
    EXPECT_FLOAT_EQ(areas[1].x, 256.0f / 386 + 1.0f / 512);
}

TEST(TreeImposterSizeTest, PitchGivesThePitchAndSquashFactors)
{
    float pitch = 0, squash = 0;
    ImposterRenderTexture::ComputeBillboardParams(30 * kRadians, pitch, squash);
    // The pitch factor is 1 - cos(angle): 1 - 0.866 = 0.134 here, and 1 at 90 degrees.
    EXPECT_NEAR(pitch, 0.134f, 1e-3f);
    EXPECT_FLOAT_EQ(squash, 0.1f);
    ImposterRenderTexture::ComputeBillboardParams(65 * kRadians, pitch, squash);
    EXPECT_NEAR(squash, 0.5f, 1e-5f);
    ImposterRenderTexture::ComputeBillboardParams(90 * kRadians, pitch, squash);
    EXPECT_NEAR(pitch, 1, 1e-5f);
    EXPECT_NEAR(squash, 1, 1e-5f);
    // 340 degrees acts as -20: 1 - cos 20 = 0.060, with the squash held at its floor of 0.1.
    ImposterRenderTexture::ComputeBillboardParams(340 * kRadians, pitch, squash);
    EXPECT_NEAR(pitch, 0.060f, 1e-3f);
    EXPECT_FLOAT_EQ(squash, 0.1f);
}

TEST(TreeViewClassTest, TheCameraRegionAboutAGroupOrdersItsTrees)
{
    const Vector3f centre(10, 0, 10), extent(5, 3, 5);
    // The class is a cell of a 3 x 3 grid about the box, column + 3 x row. Columns run from low x
    // to high x and rows from high z to low z, so high x and high z give 2 + 0 and a camera inside
    // the box gives 1 + 3 = 4.
    EXPECT_EQ(TreeViewClass(centre, extent, Vector3f(20, 0, 20)), 2);
    EXPECT_EQ(TreeViewClass(centre, extent, Vector3f(10, 0, 10)), 4);
    EXPECT_EQ(TreeViewClass(centre, extent, Vector3f(0, 0, 0)), 6);
    EXPECT_EQ(TreeViewClass(centre, extent, Vector3f(10, 0, 0)), 7);
    EXPECT_EQ(TreeViewClass(centre, extent, Vector3f(0, 0, 10)), 3);
}

class TreeImposterTest : public TerrainTest
{
protected:
    // The card of this prototype reaches from treeTop - treeHeight = -1 up to 5 above the tree's
    // position.
    TreeDatabase& Trees(float aspect = 1)
    {
        TerrainData& data = MakeTerrainData();
        TreeDatabase& trees = data.GetTreeDatabase();
        trees.GetPrototypes().emplace_back();
        TreeDatabase::Prototype& p = trees.GetPrototypes().back();
        p.treeHeight = 6;
        p.treeTop = 5;
        p.treeWidth = 3;
        p.treeAspectRatio = aspect;
        return trees;
    }
    // The position is a fraction of the terrain size. The two colours are dimmed in different
    // channels, so that their product shows both.
    static void Add(TreeDatabase& trees, const Vector3f& position, float width = 1, float height = 1)
    {
        TreeInstance tree;
        tree.position = position;
        tree.widthScale = width;
        tree.heightScale = height;
        tree.color = ColorRGBA32(255, 128, 255, 255);
        tree.lightmapColor = ColorRGBA32(255, 255, 128, 255);
        trees.GetInstances().push_back(tree);
    }
    Mesh& NewMesh()
    {
        auto* mesh = static_cast<Mesh*>(Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject,
                                                                     kCreateObjectDefault));
        mesh->Reset();
        Own(*mesh);
        return *mesh;
    }

    // As a member it outlives TearDown, so the test's objects are destroyed while the device still
    // exists.
    CombiningGfxDevice m_Device;
};

TEST_F(TreeImposterTest, BillboardVerticesCarryThePositionStripAndCornerOffsets)
{
    TreeDatabase& trees = Trees(0.5f);
    Add(trees, Vector3f(0.5f, 0, 0.5f), 2, 1);
    Add(trees, Vector3f(0.25f, 0.1f, 0.75f));
    const std::vector<Rectf> areas = {Rectf(0.1f, 0, 0.5f, 1)};
    Mesh& mesh = NewMesh();
    // Tree 0 lands at (10, 0, 20) + (0.5, 0, 0.5) x 100 = (60, 0, 70). All four vertices of a card
    // share that point; the corner offsets in the second UV set spread them apart.
    BuildBillboardMesh(mesh, trees, {0, 1}, areas, Vector3f(10, 0, 20), Vector3f(100, 10, 100), true);
    ASSERT_EQ(mesh.GetVertexCount(), 8u);
    std::vector<Vector3f> positions(8);
    mesh.GetVertices(positions.data());
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(positions[size_t(v)], Vector3f(60, 0, 70));
    std::vector<Vector2f> strip(8), corners(8);
    mesh.GetUV(0, strip.data());
    mesh.GetUV(1, corners.data());
    // S = 6; width scale 2: v from -6 to 6; h = 3.
    EXPECT_EQ(strip[0], Vector2f(0.1f, -6));
    EXPECT_EQ(strip[3], Vector2f(0.6f, 6));
    // Half the width is 3 x 2 / 2 = 3, and the height scale of 1 leaves -1 to 5 unchanged.
    EXPECT_EQ(corners[0], Vector2f(-3, -1));
    EXPECT_EQ(corners[3], Vector2f(3, 5));
    std::vector<ColorRGBA32> colors(8);
    mesh.GetColors32(colors.data());
    EXPECT_EQ(colors[0].r, 255);
    // Green is 128 x 255 / 255 from the tree colour and blue 255 x 128 / 255 from the lightmap
    // colour.
    EXPECT_NEAR(colors[0].g, 128, 1);
    EXPECT_NEAR(colors[0].b, 128, 1);
    EXPECT_EQ(mesh.GetTotalIndexCount(), 12u);
    const uint16_t* indices = mesh.GetSubMeshIndices(0);
    const uint16_t expected[12] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(indices[i], expected[i]);
    // Bounds: tree 0's box from y 2 - 3 to 2 + 3 about (60, 2, 70), h 3.
    const AABB& bounds = mesh.GetBounds();
    EXPECT_NEAR(bounds.m_Center.y - bounds.m_Extent.y, -1, 1e-4f);
    // Tree 1 at x 35 with h 1.5 reaches furthest down x.
    EXPECT_NEAR(bounds.m_Center.x - bounds.m_Extent.x, 33.5f, 1e-4f);
    EXPECT_NEAR(bounds.m_Center.x + bounds.m_Extent.x, 63, 1e-4f);
}

TEST_F(TreeImposterTest, AGroupSeenFromThePositiveCornerIsSortedByXPlusZ)
{
    TreeDatabase& trees = Trees();
    Add(trees, Vector3f(0.9f, 0, 0.9f));
    Add(trees, Vector3f(0.1f, 0, 0.2f));
    Add(trees, Vector3f(0.5f, 0, 0.1f));
    std::vector<int> order = {0, 1, 2};
    // For class 2 the camera is on the high x, high z side. The sums x + z are 1.8, 0.3 and 0.6,
    // so ascending order puts the farthest tree first.
    OrderTreesForViewClass(trees, 2, order);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
    std::vector<int> inside = {0, 1, 2};
    // With the camera inside the group no single direction sorts the trees, so the order is left
    // as it was.
    OrderTreesForViewClass(trees, 4, inside);
    EXPECT_EQ(inside, (std::vector<int>{0, 1, 2}));
    Mesh& mesh = NewMesh();
    BuildBillboardMesh(mesh, trees, {0, 1, 2}, {Rectf(0, 0, 1, 1)}, Vector3f(0, 0, 0), Vector3f(1, 1, 1), false);
    EXPECT_EQ(mesh.GetTotalIndexCount(), 0u);
    // The vertices stay in instance order and the indices alone follow the drawing order: tree 1
    // starts at vertex 4, tree 2 at 8 and tree 0 at 0.
    WriteBillboardIndices(mesh, {0, 1, 2}, order);
    const uint16_t* indices = mesh.GetSubMeshIndices(0);
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(indices[0], 4);
    EXPECT_EQ(indices[6], 8);
    EXPECT_EQ(indices[12], 0);
}

TEST_F(TreeImposterTest, TheImposterCameraRendersAgainOnlyWhenTheViewTurnsATenthOfADegree)
{
    TreeDatabase& trees = Trees(0.5f);
    ImposterRenderTexture imposters(trees);
    ASSERT_TRUE(imposters.IsSupported());
    ASSERT_NE(imposters.GetTexture(), nullptr);
    EXPECT_EQ(imposters.GetTexture()->GetWidth(), 128);
    EXPECT_EQ(imposters.GetTexture()->GetHeight(), 256);
    ASSERT_NE(imposters.GetCamera(), nullptr);
    EXPECT_FALSE(imposters.GetCamera()->GetEnabled());
    EXPECT_EQ(imposters.GetCamera()->GetGameObject()->GetHideFlags(), 13);
    Ardyn::GameObject& viewer = Make("viewer", Vector3f(0, 10, 0), "Camera", static_cast<const char*>(nullptr));
    Camera& camera = Get<Camera>(viewer);
    // A turn about y uses half the angle: 20 degrees gives y = sin 10 = 0.174 and w = cos 10 =
    // 0.985.
    auto turn = [&](float yawDegrees) {
        const float half = yawDegrees * kRadians / 2;
        TransformOf(viewer).SetRotation(Quaternionf(0, std::sin(half), 0, std::cos(half)));
    };
    turn(20);
    // The hidden camera is not left current, with or without a current one
    // before.
    GetCameraList().SetCurrentCamera(nullptr);
    EXPECT_TRUE(imposters.UpdateImposters(camera));
    EXPECT_EQ(GetCameraList().GetCurrentCamera(), nullptr);
    EXPECT_NEAR(imposters.GetCameraAngleY(), 20 * kRadians, 1e-4f);
    GetCameraList().SetCurrentCamera(&camera);
    turn(40);
    EXPECT_TRUE(imposters.UpdateImposters(camera));
    EXPECT_EQ(GetCameraList().GetCurrentCamera(), &camera);
    GetCameraList().SetCurrentCamera(nullptr);
    turn(20);
    EXPECT_TRUE(imposters.UpdateImposters(camera));
    // The check that a small turn draws nothing needs a texture whose surfaces exist.
    if (!imposters.GetTexture()->IsCreated())
        GTEST_SKIP() << "the recording device made no surfaces for the imposter texture";
    turn(20.05f);
    EXPECT_FALSE(imposters.UpdateImposters(camera));
    // The turn is measured from the last drawn view at 20 degrees, since the 20.05 step drew
    // nothing: 0.2 is over the limit of 0.1.
    turn(20.2f);
    EXPECT_TRUE(imposters.UpdateImposters(camera));
}
} // namespace
} // namespace TerrainTests
