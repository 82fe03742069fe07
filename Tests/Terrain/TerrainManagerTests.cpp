/*
 * Drives the terrain manager through its public calls and checks what it leaves on the placed
 * terrains. The fixture makes a camera current and places terrains; PrepareTerrainsForCamera,
 * called directly or through the camera's culling, then builds or reuses one set of terrain,
 * detail and tree renderers per terrain for that camera. Tests read the result from the visible
 * list, the renderer sets and the cull output. The detail renderer's frame count serves as a
 * probe: it grows when a set is reused and starts over when a set is rebuilt. The fixture owns the
 * placed terrains, so they must leave the manager before they are deleted.
 */
#include <algorithm>
#include <limits>
#include <list>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces/ITerrainManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TerrainTransfer.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/CombiningGfxDevice.h"
#include "Tests/Support/RegisteredShader.h"
#include "Tests/Terrain/TerrainFixtures.h"
#include "Tests/Terrain/TerrainTestEnvironment.h"

namespace TerrainTests
{
namespace
{
// Holds the device, log, camera, terrains and shaders that the tests share. Members are destroyed
// after TearDown has run, so shaders kept here are still alive while the base class's TearDown
// does its work.
class TerrainManagerTest : public TerrainTest
{
protected:
    // The cast relies on the module interface being implemented by TerrainManager; SetUp asserts
    // that the interface exists before a test gets here.
    TerrainManager& Manager() { return *static_cast<TerrainManager*>(GetITerrainManager()); }
    void SetUp() override
    {
        ASSERT_NE(GetITerrainManager(), nullptr);
        // With its initial rotation the camera looks along +z, so from z = -40 a terrain placed at
        // the origin, which spans 0 to 64 in x and z, lies ahead of it.
        Ardyn::GameObject& viewer = Make("viewer", Vector3f(30, 50, -40), "Camera", static_cast<const char*>(nullptr));
        m_Camera = &Get<Camera>(viewer);
        // Remembered so that TearDown can put it back; the current camera is state outside this
        // fixture.
        m_PreviousCamera = GetCameraList().GetCurrentCamera();
        GetCameraList().SetCurrentCamera(m_Camera);
    }
    void TearDown() override
    {
        // The manager lists raw pointers, so each terrain is taken off its list before the delete;
        // the other order would leave a dangling entry.
        for (PlacedTerrain* terrain : m_Placed)
        {
            Manager().RemovePlacedTerrain(*terrain);
            delete terrain;
        }
        m_Placed.clear();
        // Culling and preparing queue one-frame renderers on these lists. They are emptied here so
        // that nothing queued by one test is met by the next.
        ClearCameraIntermediateRenderers(*m_Camera);
        GetSceneIntermediateRenderers().ClearFrom(0);
        GetCameraList().SetCurrentCamera(m_PreviousCamera);
        TerrainTest::TearDown();
    }
    // A placed 33 x 33 terrain (size 64 x 64) at the position.
    PlacedTerrain& Place(const Vector3f& position, int layer = 0)
    {
        TerrainData& data = MakeTerrainData();
        // The 33 samples span 32 steps of 2 units, which gives the side of 64. The slope gives
        // each sample its own value, at most 100 * 32 + 32 = 3232, well within 16 bits.
        FillHeightmap(data.GetHeightmap(), 1, Vector3f(2, 10, 2), [](int x, int z) { return 100 * x + z; });
        Ardyn::GameObject& object = MakeEmpty("terrain", position);
        object.SetLayer(layer);
        // Allocated singly, so the reference returned here stays valid when m_Placed grows. The
        // fixture deletes it in TearDown.
        auto* terrain = new PlacedTerrain;
        terrain->terrainData = PPtr<TerrainData>::FromInstanceID(data.GetInstanceID());
        terrain->gameObject = &object;
        m_Placed.push_back(terrain);
        Manager().AddPlacedTerrain(*terrain);
        return *terrain;
    }

    CombiningGfxDevice m_Device;
    CapturedLog m_Log;
    Camera* m_Camera = nullptr;
    Camera* m_PreviousCamera = nullptr;
    std::vector<PlacedTerrain*> m_Placed;
    std::list<RegisteredShader> m_Shaders;
};

// A terrain component is one of the manager's placed terrains, with its data
// and game object, while it is enabled, and leaves the list when disabled or
// destroyed.
TEST_F(TerrainManagerTest, ATerrainComponentIsAPlacedTerrainWhileItIsEnabled)
{
    // Counts entries instead of searching for one, so a terrain listed twice would show up as 2.
    auto placed = [this](const Terrain& terrain) {
        const std::vector<PlacedTerrain*>& list = Manager().GetPlacedTerrains();
        return std::count(list.begin(), list.end(), &terrain.GetPlacedTerrain());
    };
    TerrainData& data = MakeTerrainData();
    Ardyn::GameObject& object = Make("ground", Vector3f(5, 0, 5), "Terrain", static_cast<const char*>(nullptr));
    Terrain& terrain = Get<Terrain>(object);
    // The component is already enabled when it gets its data, and must be listed exactly once
    // afterwards.
    terrain.SetTerrainData(PPtr<TerrainData>::FromInstanceID(data.GetInstanceID()));
    EXPECT_EQ(placed(terrain), 1);
    EXPECT_EQ(Manager().GetCurrentTerrain(), &terrain.GetPlacedTerrain());
    EXPECT_EQ(terrain.GetPlacedTerrain().gameObject, &object);
    EXPECT_EQ(terrain.GetPlacedTerrain().terrainData.GetInstanceID(), data.GetInstanceID());
    EXPECT_EQ(terrain.GetPlacedTerrain().GetPosition().x, 5.0f);

    terrain.SetEnabled(false);
    EXPECT_EQ(placed(terrain), 0);
    // Disabling the current terrain leaves no current one, not a pointer to a terrain that is off
    // the list.
    EXPECT_EQ(Manager().GetCurrentTerrain(), nullptr);
    terrain.SetEnabled(true);
    EXPECT_EQ(placed(terrain), 1);

    // The list's size is compared because the component dies with its game object, and the lambda
    // above would have to read the dead component.
    const size_t before = Manager().GetPlacedTerrains().size();
    DestroyObjectImmediate(&object);
    EXPECT_EQ(Manager().GetPlacedTerrains().size(), before - 1);
}

TEST_F(TerrainManagerTest, WithoutTerrainsPreparingOnlyEmptiesTheVisibleList)
{
    // A mask of -1 has all bits set, so no layer is excluded and the empty list is due to the lack
    // of terrains alone.
    Manager().PrepareTerrainsForCamera(-1);
    EXPECT_TRUE(Manager().GetVisibleTerrains().empty());
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    Manager().AddTreeSceneNodes(nodes, bounds);
    EXPECT_TRUE(nodes.empty());
    EXPECT_TRUE(bounds.empty());
}

TEST_F(TerrainManagerTest, HeightSamplesCoverTheTerrainRectangleWithBothBorders)
{
    PlacedTerrain& terrain = Place(Vector3f(10, 5, 20));
    TerrainData* data = ResolveTerrainReference(terrain.terrainData);
    float height = 0;
    // The terrain covers x from 10 to 74 and z from 20 to 84, and this is its far corner. The
    // result is a world height: the terrain's own y of 5 plus the interpolated height at the
    // normalized position (1, 1).
    ASSERT_TRUE(Manager().SampleHeight(data, Vector3f(10, 5, 20), Vector3f(74, 0, 84), height));
    EXPECT_NEAR(height, 5 + data->GetHeightmap().GetInterpolatedHeight(1, 1), 1e-5f);
    EXPECT_TRUE(Manager().SampleHeight(data, Vector3f(10, 5, 20), Vector3f(10, 0, 20), height));
    // One hundredth of a unit outside the far edge in x, and on the next line outside the near
    // edge, is already a miss.
    EXPECT_FALSE(Manager().SampleHeight(data, Vector3f(10, 5, 20), Vector3f(74.01f, 0, 84), height));
    EXPECT_FALSE(Manager().SampleHeight(data, Vector3f(10, 5, 20), Vector3f(9.99f, 0, 50), height));
    // An object that is not terrain data is refused, as is null on the next line; neither may be
    // treated as a heightmap.
    EXPECT_FALSE(Manager().SampleHeight(m_Camera, Vector3f(10, 5, 20), Vector3f(20, 0, 30), height));
    EXPECT_FALSE(Manager().SampleHeight(nullptr, Vector3f(10, 5, 20), Vector3f(20, 0, 30), height));
}

TEST_F(TerrainManagerTest, AddingTwiceKeepsOneEntryAndRemovingTheCurrentClearsIt)
{
    PlacedTerrain& first = Place(Vector3f(0, 0, 0));
    PlacedTerrain& second = Place(Vector3f(64, 0, 0));
    // Place has already added it, so this is the second time for the same pointer.
    Manager().AddPlacedTerrain(first);
    EXPECT_EQ(Manager().GetPlacedTerrains().size(), 2u);
    EXPECT_EQ(Manager().GetCurrentTerrain(), &first);
    Manager().RemovePlacedTerrain(first);
    // The remaining terrain is not promoted: the current one is null although second is still
    // listed.
    EXPECT_EQ(Manager().GetCurrentTerrain(), nullptr);
    EXPECT_EQ(Manager().GetPlacedTerrains(), std::vector<PlacedTerrain*>{&second});
    // Put back on the list, so that TearDown finds it in the state Place left it in.
    Manager().AddPlacedTerrain(first);
}

TEST_F(TerrainManagerTest, ACameraPreparesTheTerrainsOnItsLayersWithOneRendererSetEach)
{
    PlacedTerrain& seen = Place(Vector3f(0, 0, 0));
    PlacedTerrain& hidden = Place(Vector3f(64, 0, 0), 9);
    // The mask has all layers but 9, the layer of the second terrain.
    Manager().PrepareTerrainsForCamera(~(1 << 9));
    EXPECT_EQ(Manager().GetVisibleTerrains(), std::vector<PlacedTerrain*>{&seen});
    ASSERT_EQ(seen.cameraRenderers.size(), 1u);
    EXPECT_TRUE(hidden.cameraRenderers.empty());
    const PlacedTerrain::CameraRenderers& set = seen.cameraRenderers[0];
    EXPECT_EQ(set.camera, m_Camera);
    EXPECT_FALSE(set.terrain->GetQueuedPatches().empty());
    // The detail renderer drew a frame (of no details).
    EXPECT_EQ(set.details->GetFrame(), 1);
    Manager().PrepareTerrainsForCamera(-1);
    EXPECT_EQ(seen.cameraRenderers[0].terrain, set.terrain);
    // The terrain gets its first set only now that its layer is in the mask; while hidden it had
    // none.
    EXPECT_EQ(hidden.cameraRenderers.size(), 1u);
}

// A base map distance of 0 would normally put all patches beyond it. Drawing the heightmap alone
// overrides that, and adding a second part, here the trees, brings the distance back into force.
TEST_F(TerrainManagerTest, OnlyTheHeightmapPartAloneUsesTheSplatMaterialsAtAnyDistance)
{
    PlacedTerrain& terrain = Place(Vector3f(0, 0, 0));
    terrain.baseMapDistance = 0;
    terrain.drawParts = PlacedTerrain::kDrawHeightmap;
    Manager().PrepareTerrainsForCamera(-1);
    // This reference is used again after the second prepare, which works because the same camera
    // and an unmoved terrain keep their renderer set.
    TerrainRenderer& renderer = *terrain.cameraRenderers[0].terrain;
    int near = 0, far = 0;
    // Only nodes in the drawn state are counted, so flags on the other nodes cannot affect the
    // result.
    for (const TerrainPatchNode& node : renderer.GetNodes())
        if (node.state == TerrainPatchNode::kDrawn)
            ((node.flags & TerrainPatchNode::kNearerThanBasemap) != 0 ? near : far)++;
    EXPECT_GT(near, 0);
    EXPECT_EQ(far, 0);
    terrain.drawParts = PlacedTerrain::kDrawHeightmap | PlacedTerrain::kDrawTrees;
    Manager().PrepareTerrainsForCamera(-1);
    near = far = 0;
    for (const TerrainPatchNode& node : renderer.GetNodes())
        if (node.state == TerrainPatchNode::kDrawn)
            ((node.flags & TerrainPatchNode::kNearerThanBasemap) != 0 ? near : far)++;
    EXPECT_EQ(near, 0);
    EXPECT_GT(far, 0);
}

// The detail distance must exceed 0.001 for details to be drawn: at exactly 0.001 the frame count
// stays 0, and at 0.0011 it becomes 1.
TEST_F(TerrainManagerTest, DistancesOfATenthOfAThousandthDrawNoFoliage)
{
    PlacedTerrain& terrain = Place(Vector3f(0, 0, 0));
    terrain.detailDistance = 0.001f;
    Manager().PrepareTerrainsForCamera(-1);
    EXPECT_EQ(terrain.cameraRenderers[0].details->GetFrame(), 0);
    terrain.detailDistance = 0.0011f;
    Manager().PrepareTerrainsForCamera(-1);
    EXPECT_EQ(terrain.cameraRenderers[0].details->GetFrame(), 1);
    // With foliage switched off the distance no longer matters, and the count stays at 1.
    terrain.drawFoliage = false;
    Manager().PrepareTerrainsForCamera(-1);
    EXPECT_EQ(terrain.cameraRenderers[0].details->GetFrame(), 1);
}

TEST_F(TerrainManagerTest, AMoveDiscardsTheSetsAndUnusedSetsGoAfterAHundredFrames)
{
    PlacedTerrain& terrain = Place(Vector3f(0, 0, 0));
    Manager().PrepareTerrainsForCamera(-1);
    ASSERT_EQ(terrain.cameraRenderers.size(), 1u);
    EXPECT_EQ(terrain.cameraRenderers[0].details->GetFrame(), 1);
    // Any move: a set built anew at the new place.
    TransformOf(*terrain.gameObject).SetPosition(Vector3f(0, 0, 0.0001f));
    Manager().PrepareTerrainsForCamera(-1);
    ASSERT_EQ(terrain.cameraRenderers.size(), 1u);
    // A reused set would be at its second frame here, so a count of 1 shows that the set is new.
    EXPECT_EQ(terrain.cameraRenderers[0].details->GetFrame(), 1);
    EXPECT_EQ(terrain.cameraRenderers[0].terrain->GetPosition(), Vector3f(0, 0, 0.0001f));

    // Updating the time without preparing lets the set's last use fall behind: 100 frames are
    // still tolerated, 101 are not.
    TimeManager& time = GetTimeManager();
    for (int i = 0; i < 100; ++i)
        time.Update();
    Manager().PrepareTerrainsForCamera(-1);
    // Reused at f + 100: its second frame.
    EXPECT_EQ(terrain.cameraRenderers[0].details->GetFrame(), 2);
    // The age counts from the prepare just above, not from the set's creation, so a full 101
    // further frames are needed to expire it.
    for (int i = 0; i < 101; ++i)
        time.Update();
    Manager().PrepareTerrainsForCamera(-1);
    // The old set was replaced, not joined by a second one for the same camera.
    ASSERT_EQ(terrain.cameraRenderers.size(), 1u);
    EXPECT_EQ(terrain.cameraRenderers[0].details->GetFrame(), 1);
}

TEST_F(TerrainManagerTest, NeighboursAreLinkedForTheCameraAndDeviceBuffersCanBeReleased)
{
    PlacedTerrain& left = Place(Vector3f(0, 0, 0));
    PlacedTerrain& right = Place(Vector3f(64, 0, 0));
    // Index 1 is the neighbour towards +x and index 0 the one towards -x, as the renderer checks
    // below show. Both directions are filled in by hand, once on each terrain.
    left.neighbours[1] = &right;
    right.neighbours[0] = &left;
    Manager().PrepareTerrainsForCamera(-1);
    TerrainRenderer* leftRenderer = left.FindTerrainRenderer();
    TerrainRenderer* rightRenderer = right.FindTerrainRenderer();
    ASSERT_NE(leftRenderer, nullptr);
    EXPECT_EQ(leftRenderer->GetNeighbourRenderer(TerrainNeighbours::kPositiveX), rightRenderer);
    EXPECT_EQ(rightRenderer->GetNeighbourRenderer(TerrainNeighbours::kNegativeX), leftRenderer);
    // A side without a placed neighbour stays null.
    EXPECT_EQ(leftRenderer->GetNeighbourRenderer(TerrainNeighbours::kNegativeX), nullptr);
    // Drawing makes buffers; releasing returns them all to the device.
    ChannelBindings channels;
    for (QuadTreeNodeRenderer* patch : leftRenderer->GetQueuedPatches())
        patch->Render(0, channels);
    // Checked first, because the empty list after the release would prove nothing if no buffer had
    // been made.
    EXPECT_FALSE(m_Device.liveVBOs.empty());
    Manager().ReleaseDeviceBuffers();
    EXPECT_TRUE(m_Device.liveVBOs.empty());
    Manager().AssignLightmapIndex(3);
    EXPECT_EQ(left.lightmapIndex, 3);
}
// The same layer selection as with a direct prepare, but reached through CameraCullForRender,
// which takes the layers from the camera's own culling mask.
TEST_F(TerrainManagerTest, ACamerasCullingPreparesThePlacedTerrainsOnItsLayers)
{
    PlacedTerrain& terrain = Place(Vector3f(0, 0, 0));
    PlacedTerrain& hidden = Place(Vector3f(64, 0, 0), 9);
    m_Camera->SetCullingMask(~(1u << 9));
    CullOutput results;
    CameraCullForRender(*m_Camera, results);
    EXPECT_EQ(Manager().GetVisibleTerrains(), std::vector<PlacedTerrain*>{&terrain});
    ASSERT_EQ(terrain.cameraRenderers.size(), 1u);
    EXPECT_FALSE(terrain.cameraRenderers[0].terrain->GetQueuedPatches().empty());
    EXPECT_TRUE(hidden.cameraRenderers.empty());
    // The patches wait on the camera's list of one-frame renderers.
    EXPECT_EQ(results.groups[kCullGroupCameraIntermediate].count,
              int(terrain.cameraRenderers[0].terrain->GetQueuedPatches().size()));
    // Without trees the terrain group is empty.
    EXPECT_EQ(results.groups[kCullGroupTerrain].count, 0);
    // A camera that sees no layer prepares nothing.
    m_Camera->SetCullingMask(0);
    CullOutput none;
    CameraCullForRender(*m_Camera, none);
    // The list still holds the terrain from the first culling. Preparing with this mask would have
    // emptied it, so the unchanged list shows that the step was skipped.
    EXPECT_EQ(Manager().GetVisibleTerrains(), std::vector<PlacedTerrain*>{&terrain});
}

TEST_F(TerrainManagerTest, TheTerrainGroupOfACamerasCullingCarriesTheMeshTreesRenderers)
{
    // Fixture members, so that they outlive the terrain data's materials.
    m_Shaders.emplace_back("Shader \"Tests/Tree\" { SubShader { Pass { Color (1, 1, 1, 1) } } }");
    m_Shaders.emplace_back("Shader \"Hidden/TerrainEngine/BillboardTree\" { Properties { _MainTex (\"M\", 2D) "
                           "= \"white\" {} } SubShader { Pass { Color (1, 1, 1, 1) } } }");
    // The front shader is the tree's own, used for the prototype's material below. The billboard
    // shader is only registered under its name and is not used by the test directly.
    const RegisteredShader& shader = m_Shaders.front();
    PlacedTerrain& terrain = Place(Vector3f(0, 0, 0));
    // Both trees must lie nearer than 50 units to be drawn as meshes; beyond that distance they
    // would be billboards and would not appear in the group.
    terrain.billboardDistance = 50;
    terrain.treeDistance = 500;
    TerrainData* data = ResolveTerrainReference(terrain.terrainData);
    TreeDatabase& trees = data->GetTreeDatabase();
    // The prototype is filled in by hand. The reference stays valid because no further prototype
    // is added to the list.
    TreeDatabase::Prototype& prototype = trees.GetPrototypes().emplace_back();
    auto* mesh = static_cast<Mesh*>(Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    // Hands the mesh to the fixture, since the prototype below refers to it only by instance id.
    Own(*mesh);
    const Vector3f vertices[3] = {{-1, 0, 0}, {1, 0, 0}, {0, 4, 0}};
    const uint32_t triangle[3] = {0, 1, 2};
    mesh->SetVertices(vertices, 3);
    mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles);
    // Centre and extents: the box reaches from y = 0 to 4 and so encloses the triangle, whose tip
    // is at 4.
    mesh->SetBounds(AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 1)));
    prototype.mesh = PPtr<Mesh>::FromInstanceID(mesh->GetInstanceID());
    // Materials, colours and cutoffs are parallel lists with one entry per material, so each gets
    // exactly one here.
    prototype.materials.push_back(Material::CreateMaterial(shader.Get(), 0));
    prototype.materialColors.push_back(ColorRGBAf(1, 1, 1, 1));
    prototype.halfOverCutoff.push_back(1);
    prototype.bounds = AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 1));
    prototype.treeHeight = prototype.treeTop = 4;
    prototype.treeWidth = 2;
    // Width over height, 2 / 4, in keeping with the two values above.
    prototype.treeAspectRatio = 0.5f;
    // One tree in the camera's view near it, one far behind the tree
    // distance; the camera at (30, 50, -40) looks along +z.
    for (const Vector3f& position : {Vector3f(0.5f, 0, 0.2f), Vector3f(0.5f, 0, 0.4f)})
    {
        // Positions are fractions of the terrain's size: with a side of 64 both trees stand at x =
        // 32, one at z = 12.8 and one at z = 25.6.
        TreeInstance tree;
        tree.position = position;
        tree.widthScale = tree.heightScale = 1;
        tree.color = tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
        trees.GetInstances().push_back(tree);
    }
    // From z = -10 the trees are 22.8 and 35.6 units ahead in z, both within the billboard
    // distance of 50, so both count as mesh trees.
    TransformOf(*m_Camera->GetGameObject()).SetPosition(Vector3f(32, 5, -10));
    m_Camera->SetFar(1000);
    CullOutput results;
    CameraCullForRender(*m_Camera, results);
    ASSERT_EQ(terrain.cameraRenderers.size(), 1u);
    TreeRenderer* treeRenderer = terrain.cameraRenderers[0].trees;
    ASSERT_NE(treeRenderer, nullptr);
    ASSERT_EQ(treeRenderer->GetMeshTrees(), (std::vector<int>{0, 1}));
    // Both mesh trees' renderers are the terrain group, culled like any
    // renderer: both stand in the view.
    const RendererGroup& group = results.groups[kCullGroupTerrain];
    // Must hold before the nodes are indexed, as the checks below read entries 0 and 1.
    ASSERT_EQ(group.count, 2);
    EXPECT_EQ(group.nodes[0].renderer, &treeRenderer->GetRenderer(0));
    EXPECT_EQ(group.nodes[1].renderer, &treeRenderer->GetRenderer(1));
    // Nodes and bounds are parallel arrays: entry 0 of the bounds belongs to the renderer of node
    // 0.
    EXPECT_EQ(group.bounds[0].m_Center, treeRenderer->GetRenderer(0).GetWorldAABB().m_Center);
    EXPECT_EQ(results.visible[kCullGroupTerrain].size(), 2u);
    // Seen from the other side, facing away, they are culled.
    Quaternionf back;
    // The angles are in radians; half a turn about y makes the camera look along -z, away from
    // both trees, while it stays where it is.
    EulerToQuaternion(Vector3f(0, 3.1415927f, 0), back);
    TransformOf(*m_Camera->GetGameObject()).SetRotation(back);
    // Drops what the first culling queued for this camera, so that the second starts from an empty
    // list.
    ClearCameraIntermediateRenderers(*m_Camera);
    CullOutput away;
    CameraCullForRender(*m_Camera, away);
    // The group lists the mesh trees by distance, whichever way the camera faces, so it still has
    // 2 entries. Only the visible list below reflects the view.
    EXPECT_EQ(away.groups[kCullGroupTerrain].count, 2);
    EXPECT_TRUE(away.visible[kCullGroupTerrain].empty());
}
} // namespace
} // namespace TerrainTests
