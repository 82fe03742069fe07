/*
 * Checks the renderer that draws terrain trees as meshes near the camera, as squashed meshes in
 * the cross-fade band and as billboards beyond it. The distance, bend and light functions are
 * tested on numbers first. The fixture then builds a flat terrain with one prototype, and the
 * tests call Render with a billboard distance, a tree distance, a fade length and a layer. Mesh
 * trees come back through CollectTreeRenderers, while billboards are queued on the camera as
 * intermediate renderers, which have to be cleared before that camera is destroyed.
 */
#include <cmath>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainTransfer.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreeImposters.h"
#include "Runtime/Terrain/TreePartition.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Tests/Camera/ScopedQualityLevel.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/CombiningGfxDevice.h"
#include "Tests/Support/RegisteredShader.h"
#include "Tests/Terrain/TerrainFixtures.h"
#include "Tests/Terrain/TerrainTestEnvironment.h"

namespace TerrainTests
{
namespace
{
TEST(TreeDistanceTest, TheBillboardDistanceIsCappedByTheTreeDistanceAndTheFadeByTheGap)
{
    TreeRenderer::Distances d = TreeRenderer::ComputeDistances(true, 50, 40, 10);
    // The billboard distance is min(50, 40) = 40. That leaves no gap up to the tree distance, so
    // the fade length of 10 is cut to 0.
    EXPECT_EQ(d.billboard, 40);
    EXPECT_EQ(d.tree, 40);
    EXPECT_EQ(d.crossFade, 0);
    // The fade takes a squared distance. With a band of zero length a tree inside the billboard
    // distance still has to give a full 1.
    EXPECT_EQ(TreeRenderer::ComputeFade(d, 39 * 39), 1);
    // A negative fade length counts as none.
    d = TreeRenderer::ComputeDistances(true, 30, 100, -5);
    EXPECT_EQ(d.crossFade, 0);
    d = TreeRenderer::ComputeDistances(true, 30, 100, 20);
    EXPECT_EQ(d.crossFade, 20);
    // The band runs from 30 to 30 + 20 = 50, so at 40 the fade is (50 - 40) / 20 = 0.5. It is held
    // at 1 before the band and at 0 after it.
    EXPECT_FLOAT_EQ(TreeRenderer::ComputeFade(d, 40 * 40), 0.5f);
    EXPECT_FLOAT_EQ(TreeRenderer::ComputeFade(d, 10 * 10), 1);
    EXPECT_FLOAT_EQ(TreeRenderer::ComputeFade(d, 60 * 60), 0);
    // Without render textures: meshes up to the billboard distance only.
    d = TreeRenderer::ComputeDistances(false, 30, 100, 20);
    EXPECT_EQ(d.billboard, 30);
    EXPECT_EQ(d.tree, 30);
    EXPECT_EQ(d.crossFade, 0);
}

TEST(TreeBendTest, NoWindGivesTheIdentityAndWindTipsAboutTheCrossAxis)
{
    // Position and time are not zero here, so the identity has to come from the missing wind and
    // not from the other arguments.
    const Matrix4x4f still = TreeRenderer::ComputeBendMatrix(Vector3f(12, 0, 7), 1, 1, Vector4f(0, 0, 0, 0), 3.5f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(still.Get(r, c), r == c ? 1 : 0, 1e-6f) << r << " " << c;
    // Wind along +x with no wobble bends the top towards +x.
    const Matrix4x4f bent = TreeRenderer::ComputeBendMatrix(Vector3f(0, 0, 0), 1, 2, Vector4f(3, 0, 0, 0), 0);
    const Vector3f top = bent.MultiplyVector3(Vector3f(0, 1, 0));
    // The angle between up and the bent top, towards +x, is 7 x 2 x 3 = 42 degrees: the 2 is the
    // third argument and the 3 is the wind's x.
    EXPECT_NEAR(std::atan2(top.x, top.y), 7.0f * 2 * 3 * 3.1415927f / 180, 1e-4f);
    EXPECT_NEAR(top.z, 0, 1e-6f);
}

TEST(TreeLightTest, LightColoursAreScaledByIntensityAndConvertedToLinear)
{
    const Vector4f linear = TreeRenderer::LightColor(Vector4f(0.5f, 0.5f, 0.5f, 1), 1, true);
    // A gamma value of 0.5 is about 0.214 in linear space; the fourth component stays 1.
    EXPECT_NEAR(linear.x, 0.214f, 1e-3f);
    EXPECT_NEAR(linear.w, 1, 1e-6f);
    const Vector4f gamma = TreeRenderer::LightColor(Vector4f(0.5f, 0.25f, 1, 1), 2, false);
    // Without the conversion all four components are multiplied by the intensity of 2, and results
    // above 1 are kept.
    EXPECT_EQ(gamma, Vector4f(1, 0.5f, 2, 2));
    // No lights: four zero colours.
    Quorvane::GetGlobalProperties()->SetVector(FastPropertyName("_TerrainTreeLightColors2"), Vector4f(1, 1, 1, 1));
    // Slot 2 was filled with ones just before, so a zero there proves that unused slots are
    // overwritten and do not keep the colours of an earlier call.
    TreeRenderer::SetTreeLights({});
    for (int i = 0; i < 4; ++i)
    {
        const std::string name = "_TerrainTreeLightColors" + std::to_string(i);
        const Vector4f* value = Quorvane::GetGlobalProperties()->FindVector(FastPropertyName(name.c_str()));
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(*value, Vector4f(0, 0, 0, 0)) << name;
    }
}

class TreeRendererTest : public TerrainTest
{
protected:
    // A 1000 x 1000 terrain with one prototype record: a mesh of the
    // submeshes (bounds centre (0, 2, 0), extent (1, 2, 1)) and the materials.
    TreeDatabase& Trees(int submeshes, int materials)
    {
        // A test may call this twice. The member then points at the newer asset, while the older
        // one stays alive until the clean-up, so renderers built on it remain usable.
        m_Data = &MakeTerrainData();
        // 1000 units are 16 steps of 62.5, and the zero heights keep the trees' y at the terrain's
        // own.
        FillHeightmap(m_Data->GetHeightmap(), 0, Vector3f(62.5f, 10, 62.5f), [](int, int) { return 0; });
        TreeDatabase& trees = m_Data->GetTreeDatabase();
        TreeDatabase::Prototype& p = trees.GetPrototypes().emplace_back();
        if (submeshes > 0)
        {
            auto* mesh = static_cast<Mesh*>(
                Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
            mesh->Reset();
            Own(*mesh);
            const Vector3f vertices[3] = {{-1, 0, 0}, {1, 0, 0}, {0, 4, 0}};
            mesh->SetVertices(vertices, 3);
            const uint32_t triangle[3] = {0, 1, 2};
            mesh->SetSubMeshCount(submeshes);
            // All submeshes share the same triangle; the tests tell them apart by their index.
            for (int s = 0; s < submeshes; ++s)
                mesh->SetIndices(triangle, 3, uint32_t(s), kPrimitiveTriangles);
            // The triangle is flat in z, so the bounds are set by hand to give the box a depth.
            mesh->SetBounds(AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 1)));
            // The record refers to the mesh by instance ID and does not own it, which lets a test
            // destroy the mesh while the record still names it.
            p.mesh = PPtr<Mesh>::FromInstanceID(mesh->GetInstanceID());
        }
        for (int m = 0; m < materials; ++m)
        {
            // The record owns its material copies.
            Material* material = Material::CreateMaterial(m_Shader.Get(), 0);
            // The three lists run in parallel, one entry per material, and have to grow together.
            p.materials.push_back(material);
            p.materialColors.push_back(ColorRGBAf(1, 1, 1, 1));
            p.halfOverCutoff.push_back(1);
        }
        p.bounds = AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 1));
        p.treeHeight = 4;
        p.treeTop = 4;
        p.treeWidth = 2;
        p.treeAspectRatio = 0.5f;
        return trees;
    }
    static void Add(TreeDatabase& trees, const Vector3f& position)
    {
        TreeInstance tree;
        tree.position = position;
        tree.widthScale = tree.heightScale = 1;
        tree.color = tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
        trees.GetInstances().push_back(tree);
    }
    // A camera at the point looking along +z.
    Camera& Viewer(const Vector3f& position)
    {
        Ardyn::GameObject& object = Make("viewer", position, "Camera", static_cast<const char*>(nullptr));
        Camera& camera = Get<Camera>(object);
        camera.SetFar(5000);
        m_Viewers.push_back(&camera);
        return camera;
    }
    // Gives null when the renderer has no property block. The tests pass 1 column for a single
    // number and 4 for a vector.
    static const float* Find(const BaseRenderer& renderer, const char* name, int cols)
    {
        const RendererPropertyBlock* block = renderer.GetCustomProperties();
        return block != nullptr ? block->FindProperty(FastPropertyName(name).index, 1, cols) : nullptr;
    }
    static std::vector<SceneNode> Collect(const TreeRenderer& renderer)
    {
        std::vector<SceneNode> nodes;
        std::vector<AABB> bounds;
        // The two lists are parallel: bounds[i] has to belong to nodes[i], because culling reads
        // the boxes and then picks the node by the same index.
        renderer.CollectTreeRenderers(nodes, bounds);
        EXPECT_EQ(nodes.size(), bounds.size());
        for (size_t i = 0; i < nodes.size() && i < bounds.size(); ++i)
            EXPECT_EQ(bounds[i].m_Center, nodes[i].renderer->GetWorldAABB().m_Center);
        return nodes;
    }
    void TearDown() override
    {
        // The queues are emptied first, because the call needs a live camera and the base TearDown
        // destroys the cameras.
        for (Camera* camera : m_Viewers)
            ClearCameraIntermediateRenderers(*camera);
        TerrainTest::TearDown();
    }

    // Members are destroyed in reverse order, so declaring the device first keeps it alive until
    // both shaders are gone.
    CombiningGfxDevice m_Device;
    RegisteredShader m_Shader{"Shader \"Tests/Tree\" { SubShader { Pass { Color (1, 1, 1, 1) } } }"};
    RegisteredShader m_Billboard{"Shader \"Hidden/TerrainEngine/BillboardTree\" { Properties { _MainTex (\"M\", 2D) "
                                 "= \"white\" {} } SubShader { Pass { Color (1, 1, 1, 1) } } }"};
    TerrainData* m_Data = nullptr;
    std::vector<Camera*> m_Viewers;
};

TEST_F(TreeRendererTest, APrototypeWithoutMaterialsLeavesTheRendererInert)
{
    TreeDatabase& trees = Trees(1, 0);
    Add(trees, Vector3f(0.5f, 0, 0.5f));
    TreeRenderer renderer(trees, Vector3f(0, 0, 0), -1);
    EXPECT_TRUE(renderer.IsInert());
    EXPECT_EQ(renderer.GetImposters(), nullptr);
    // An inert renderer still accepts Render and leaves its list of mesh trees empty.
    renderer.Render(Viewer(Vector3f(500, 5, 0)), {}, 100, 200, 10, 0);
    EXPECT_TRUE(renderer.GetMeshTrees().empty());
}

TEST_F(TreeRendererTest, SlotsFollowTheSmallerOfMaterialsAndSubmeshesAndMissingMeshesGetNone)
{
    TreeDatabase& trees = Trees(2, 3);
    Add(trees, Vector3f(0.5f, 0, 0.5f));
    Add(trees, Vector3f(0.25f, 0, 0.5f));
    TreeRenderer renderer(trees, Vector3f(0, 0, 0), -1);
    ASSERT_EQ(renderer.GetInstanceSlots().size(), 2u);
    // A pair holds the first slot and the slot count of a tree. With 2 submeshes and 3 materials a
    // tree gets min(2, 3) = 2 slots, so tree 0 has slots 0 and 1, and tree 1 has 2 and 3.
    EXPECT_EQ(renderer.GetInstanceSlots()[0], std::make_pair(0, 2));
    EXPECT_EQ(renderer.GetInstanceSlots()[1], std::make_pair(2, 2));
    ASSERT_EQ(renderer.GetRendererEntries().size(), 4u);
    // Slot 1 is the second submesh of tree 0, so it draws subset 1 with material 1. Its box centre
    // is the tree's (500, 0, 500) plus the bounds centre (0, 2, 0).
    TreeMeshIntermediateRenderer& slot = renderer.GetRenderer(1);
    EXPECT_EQ(slot.GetStoredSubset(), 1);
    EXPECT_EQ(slot.GetWorldAABB().m_Center, Vector3f(500, 2, 500));
    EXPECT_EQ(slot.GetMaterial(0).GetInstanceID(),
              trees.GetPrototypes()[0].materials[1]->GetInstanceID());
    // Shadows are off until a Render has decided how the tree is drawn.
    EXPECT_FALSE(slot.GetCastShadows());
    EXPECT_EQ(renderer.GetRendererEntries()[1].renderer, &slot);

    TreeDatabase& bare = Trees(0, 1);
    Add(bare, Vector3f(0.5f, 0, 0.5f));
    TreeRenderer none(bare, Vector3f(0, 0, 0), -1);
    // Without a mesh there are no slots, and the first slot is -1; check the count before using it
    // as an index.
    EXPECT_EQ(none.GetInstanceSlots()[0], std::make_pair(-1, 0));
    // The tree is 20 units ahead, well within the mesh distance of 100, so nothing but the lack of
    // slots keeps it from being drawn.
    none.Render(Viewer(Vector3f(500, 5, 480)), {}, 100, 200, 10, 0);
    EXPECT_TRUE(none.GetRendererEntries().empty());
    EXPECT_TRUE(Collect(none).empty());
}

TEST_F(TreeRendererTest, AMeshThatWentAwayLeavesItsTreesUndrawnAndNoRendererPointingAtIt)
{
    TreeDatabase& trees = Trees(1, 1);
    Add(trees, Vector3f(0.5f, 0, 0.52f));
    TreeRenderer renderer(trees, Vector3f(0, 0, 0), -1);
    Camera& camera = Viewer(Vector3f(500, 5, 500));
    renderer.Render(camera, {}, 100, 200, 10, 0);
    ASSERT_EQ(Collect(renderer).size(), 1u);
    Mesh* mesh = ResolveTerrainReference(trees.GetPrototypes()[0].mesh);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(renderer.GetRenderer(0).GetMesh(), mesh);
    DestroyObjectImmediate(mesh);
    // The slot reports null at once, without a Render in between, so code that holds a slot has to
    // check the mesh each time.
    EXPECT_EQ(renderer.GetRenderer(0).GetMesh(), nullptr);
    renderer.Render(camera, {}, 100, 200, 10, 0);
    EXPECT_TRUE(Collect(renderer).empty());
    // Its slot draws nothing when drawn all the same.
    ChannelBindings channels;
    // There is no value to compare here: the test passes if the call returns without touching the
    // destroyed mesh.
    renderer.GetRenderer(0).Render(0, channels);
}

TEST_F(TreeRendererTest, ATreeInTheMiddleOfTheCrossFadeIsHalfSquashedWithoutShadow)
{
    TreeDatabase& trees = Trees(1, 1);
    // 30 units ahead: a plain mesh; 40 ahead: the middle of the band 30..50.
    Add(trees, Vector3f(0.5f, 0, 0.53f));
    Add(trees, Vector3f(0.5f, 0, 0.54f));
    TreeRenderer renderer(trees, Vector3f(0, 0, 0), 3);
    Camera& camera = Viewer(Vector3f(500, 5, 500));
    renderer.Render(camera, {}, 30, 200, 20, 6);
    ASSERT_EQ(renderer.GetMeshTrees().size(), 2u);
    const TreeMeshIntermediateRenderer& near = renderer.GetRenderer(0);
    const TreeMeshIntermediateRenderer& middle = renderer.GetRenderer(1);
    ASSERT_NE(Find(near, "_SquashAmount", 1), nullptr);
    // At exactly 30 the tree is on the near edge of the band: its fade is still 1, so it keeps its
    // full shape and its shadows.
    EXPECT_FLOAT_EQ(*Find(near, "_SquashAmount", 1), 1);
    EXPECT_TRUE(near.GetCastShadows());
    EXPECT_TRUE(near.GetReceiveShadows());
    ASSERT_NE(Find(middle, "_SquashAmount", 1), nullptr);
    // The fade at 40 is 0.5, and 0.52 lies half way between 0.04 and 1. The camera is 5 units
    // above the ground, yet this does not shift the value, so the distance is measured without the
    // height.
    EXPECT_NEAR(*Find(middle, "_SquashAmount", 1), 0.52f, 1e-5f);
    EXPECT_FALSE(middle.GetCastShadows());
    EXPECT_EQ(middle.GetLayer(), 6);
    EXPECT_EQ(middle.GetLightmapIndexSigned(), 254);
    EXPECT_FALSE(middle.UsesLightmap());
    // Each renderer holds its own copy, hashed for batching.
    EXPECT_NE(near.GetCustomProperties(), middle.GetCustomProperties());
    EXPECT_EQ(middle.GetCustomPropertiesHash(), middle.GetCustomProperties()->ComputeHash());
    const float* scale = Find(middle, "_Scale", 4);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale[3], 1);
    EXPECT_FLOAT_EQ(*Find(middle, "_Cutoff", 1), 0.5f);
    const std::vector<SceneNode> collected = Collect(renderer);
    ASSERT_EQ(collected.size(), 2u);
    // The collected nodes follow the order of the slots, and the layer passed to Render is carried
    // over to them.
    EXPECT_EQ(collected[0].renderer, &near);
    EXPECT_EQ(collected[1].layer, 6);
}

TEST_F(TreeRendererTest, NearTreesCastShadowsFromTheCamerasTerrainGroupAndFadingOnesDoNot)
{
    CameraTests::QualityLevel quality(2, 0, 100.0f);
    TreeDatabase& trees = Trees(1, 1);
    Add(trees, Vector3f(0.5f, 0, 0.53f));
    Add(trees, Vector3f(0.5f, 0, 0.54f));
    TreeRenderer renderer(trees, Vector3f(0, 0, 0), 3);
    Camera& camera = Viewer(Vector3f(500, 5, 500));
    renderer.Render(camera, {}, 30, 200, 20, 6);
    // A sun straight above the trees, shining down.
    Ardyn::GameObject& sun = Make("sun", Vector3f(500, 50, 535), "Light", static_cast<const char*>(nullptr));
    // A quarter turn about x (sin 45 = cos 45 = 0.7071) takes the light's forward axis from +z to
    // -y.
    TransformOf(sun).SetRotation(Quaternionf(0.70710678f, 0, 0, 0.70710678f));
    Light& light = Get<Light>(sun);
    light.SetType(kLightKindDirectional);
    light.SetShadowType(1);

    // The terrain group of the camera's cull holds the tree renderers, as
    // the terrain manager hands them over.
    CullOutput results;
    renderer.CollectTreeRenderers(results.terrainNodes, results.terrainBounds);
    // The group stores bare pointers into the two vectors, so they must not grow or be destroyed
    // while the culling uses it.
    results.groups[kCullGroupTerrain] =
        RendererGroup{results.terrainBounds.data(), results.terrainNodes.data(), int(results.terrainNodes.size())};
    SetupShadowCullData(camera, results.shadowCullData);
    // The shadow data refers back to the results it is part of, so the terrain group is found
    // through this pointer and results must stay in place.
    results.shadowCullData.cullResults = &results;
    ShadowCasterNodes casters;
    CullShadowCasters(light, results.shadowCullData, false, casters);
    // Both trees lie in the light's path, but the one at 40 is in the fade band 30 to 50 and does
    // not cast. The index of the caster counts within its own group, here the terrain nodes.
    ASSERT_EQ(casters.size(), 1u);
    EXPECT_EQ(casters[0].group, int(kCullGroupTerrain));
    EXPECT_EQ(results.terrainNodes[size_t(casters[0].index)].renderer, &renderer.GetRenderer(0));
}

TEST_F(TreeRendererTest, FarTreesBecomeBillboardsAndFarGroupsOneMeshKeptWhileTheyStayGroups)
{
    TreeDatabase& trees = Trees(1, 1);
    // A group of 600 far ahead (two leaves) and a leaf of 3 trees ahead at 40,
    // 70 and 90, which starts within the cross-fade end (60).
    for (int i = 0; i < 600; ++i)
        Add(trees, Vector3f(0.4f + 0.2f * float(i % 30) / 29, 0, 0.9f + 0.05f * float(i / 30) / 19));
    Add(trees, Vector3f(0.5f, 0, 0.04f));
    Add(trees, Vector3f(0.5f, 0, 0.07f));
    Add(trees, Vector3f(0.5f, 0, 0.09f));
    TreeRenderer renderer(trees, Vector3f(0, 0, 0), -1);
    Camera& camera = Viewer(Vector3f(500, 5, 0));
    CapturedLog log;
    renderer.Render(camera, {}, 50, 2000, 10, 0);
    // The tree at 40 is within the billboard distance of 50 and is the one tree drawn as a mesh.
    EXPECT_EQ(renderer.GetMeshTrees(), std::vector<int>{600});
    // The two beyond 60 are individual billboards, farthest first.
    EXPECT_EQ(renderer.GetIndividualBillboards(), (std::vector<int>{602, 601}));
    ASSERT_FALSE(renderer.GetBillboardNodes().empty());
    // This copies the pointer to the partition node itself, so it can be followed through later
    // frames whatever the list of billboard nodes then holds.
    TreePartitionNode* group = renderer.GetBillboardNodes()[0];
    ASSERT_EQ(group->billboardMeshes.size(), 1u);
    Mesh* mesh = group->billboardMeshes[0];
    EXPECT_EQ(group->billboardState, 1);
    // The 600 split along x at 500; the first visited is the +x half, seen
    // from its -x, -z corner: class 6.
    EXPECT_EQ(group->cachedViewClass, 6);
    // A card is two triangles, so a half of 300 trees has 1800 indices.
    EXPECT_EQ(mesh->GetTotalIndexCount(), group->instances.size() * 6);
    // Groups, then the individual mesh, each a one-frame renderer of the
    // camera with the billboard material and the camera vectors.
    IntermediateRenderers& queued = GetCameraIntermediateRenderers(camera);
    ASSERT_EQ(queued.GetCount(), int(renderer.GetBillboardNodes().size()) + 1);
    const MeshIntermediateRenderer& first = static_cast<const MeshIntermediateRenderer&>(queued.GetRenderer(0));
    EXPECT_EQ(first.GetMesh(), mesh);
    EXPECT_EQ(first.GetMaterial(0).GetInstanceID(), renderer.GetBillboardMaterial()->GetInstanceID());
    EXPECT_TRUE(first.GetCastShadows());
    EXPECT_NE(Find(first, "_TreeBillboardCameraRight", 4), nullptr);
    const float* distances = Find(first, "_TreeBillboardDistances", 4);
    ASSERT_NE(distances, nullptr);
    // The distances are handed to the shader squared, here the tree distance of 2000.
    EXPECT_FLOAT_EQ(distances[0], 2000.0f * 2000.0f);
    // Empties the camera's queue between the frames, so the next Render does not add to the
    // renderers of this one.
    ClearCameraIntermediateRenderers(camera);

    renderer.Render(camera, {}, 50, 2000, 10, 0);
    // The camera has not moved and the node is still a group, so the mesh is reused: the pointer
    // has to be the same.
    EXPECT_EQ(group->billboardMeshes[0], mesh);
    // The camera walks into the group: it is no group any more and loses
    // its mesh at the end of the frame.
    TransformOf(*camera.GetGameObject()).SetPosition(Vector3f(500, 5, 920));
    // The +x half begins near x = 503.4, or 502.4 with the trees' own width. The camera at x = 500
    // is thus about 2.4 units away, far inside the fade end of 60, and the trees need to be
    // treated one by one.
    renderer.Render(camera, {}, 50, 2000, 10, 0);
    EXPECT_EQ(group->billboardState, 0);
    EXPECT_TRUE(group->billboardMeshes.empty());
}

TEST_F(TreeRendererTest, ACameraInsideALeafsRectangleNeverSeesItAsAGroup)
{
    TreeDatabase& trees = Trees(1, 1);
    // A 10 x 10 grid with about 111 units between neighbours; 100 trees stay in a single leaf.
    for (int i = 0; i < 100; ++i)
        Add(trees, Vector3f(float(i % 10) / 9, 0, float(i / 10) / 9));
    TreeRenderer renderer(trees, Vector3f(0, 0, 0), -1);
    ASSERT_TRUE(renderer.GetRoot()->IsLeaf());
    Camera& camera = Viewer(Vector3f(500, 5, 500));
    // The nearest tree is about 79 units away and the fade ends at 10, so distance alone would
    // allow a group. The camera is inside the leaf's rectangle, though, where no fixed order suits
    // all the trees, so they become individual billboards.
    renderer.Render(camera, {}, 10, 5000, 0, 0);
    EXPECT_TRUE(renderer.GetBillboardNodes().empty());
    EXPECT_FALSE(renderer.GetIndividualBillboards().empty());
}
} // namespace
} // namespace TerrainTests
