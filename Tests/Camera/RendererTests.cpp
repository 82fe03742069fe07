/*
 * Checks the state a renderer keeps and how it enters, moves within and leaves the scene.
 * Disabling a renderer takes it out at once, or marks its node while the scene is being iterated,
 * whereas enabling takes effect in Renderer::UpdateAllPendingRenderers, so the tests run that pass
 * before expecting a renderer back. A scene handle is an index into the scene's nodes and bounds,
 * and it can change when another renderer leaves. Further tests cover lightmap indices, sorting
 * keys, material slots, visibility events, bounds and the position where light probes are sampled.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "Runtime/Camera/LocalBounds.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RendererBounds.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/CapturedLog.h"
#include "Tools/ContentBuilder/TypeTreeJson.h"

namespace CameraTests
{
namespace
{
// The renderer interface alone, for its own state.
class KeyRenderer : public BaseRenderer
{
public:
    // A minimal stand-alone renderer with no game object, material or scene behind it.
    // RefreshTransform supplies a fixed box that can be recognised later, and SetSortingKey is
    // made public for the test.
    KeyRenderer() : BaseRenderer(kRendererMesh) {}
    void Render(int, const ChannelBindings&) override {}
    void RefreshTransform() override { m_WorldAABB = AABB(Vector3f(1, 2, 3), Vector3f(0, 0, 0)); }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    MaterialReference GetMaterial(int) const override { return MaterialReference(); }
    using BaseRenderer::SetSortingKey;
};

using RendererTest = CameraTest;

TEST(BaseRenderer, LightmapIndicesAndSortingKeys)
{
    struct Case
    {
        int index;
        int stored;
        bool lightmapped, hasSlot, logs;
    };
    // The index is stored in the range 0 to 255. -1 becomes 255, which means no slot; 254 has a
    // slot yet uses no lightmap; 300 does not fit, so it is logged and stored as 255.
    const Case cases[] = {
        {-1, 255, false, false, false}, {0, 0, true, true, false},      {253, 253, true, true, false},
        {254, 254, false, true, false}, {300, 255, false, false, true},
    };
    for (const Case& c : cases)
    {
        KeyRenderer renderer;
        // A new capture for each case, so a message from one index is not counted for the next.
        CapturedLog log;
        renderer.SetLightmapIndexSigned(c.index);
        EXPECT_EQ(c.stored, renderer.GetLightmapIndex()) << c.index;
        EXPECT_EQ(c.lightmapped, renderer.UsesLightmap()) << c.index;
        EXPECT_EQ(c.hasSlot, renderer.HasLightmapSlot()) << c.index;
        EXPECT_EQ(c.logs, log.Count("Lightmap index must be less than 256") > 0) << c.index;
    }
    KeyRenderer renderer;
    renderer.SetSortingKey(-23, 2);
    // The first argument fills the upper 16 bits and the second the lower: -23 is 0xFFE9 and 2 is
    // 0x0002. With 5 and -1 the lower half is 0xFFFF, and the sign must not spill into the upper
    // half.
    EXPECT_EQ(0xFFE90002u, renderer.GetSortingKey());
    renderer.SetSortingKey(5, -1);
    EXPECT_EQ(0x0005FFFFu, renderer.GetSortingKey());
    // This centre can come from KeyRenderer::RefreshTransform alone, which the test does not call
    // itself. The override leaves the dirty flag untouched, so clearing it is the base class's
    // work.
    EXPECT_EQ(Vector3f(1, 2, 3), renderer.GetWorldAABB().m_Center);
    EXPECT_FALSE(renderer.IsTransformDirty());
}

TEST_F(RendererTest, OnlyEnabledRenderersOfActiveGameObjectsAreInTheScene)
{
    Scene& scene = *GetScenePtr();
    // The scene may already hold nodes, so counts are compared with this starting value.
    const int before = scene.GetNodeCount();
    MeshRenderer& renderer = MakeRenderer("Drawn", Vector3f(4, 5, 6));
    ASSERT_TRUE(renderer.IsInScene());
    EXPECT_EQ(before + 1, scene.GetNodeCount());
    EXPECT_EQ(Vector3f(4, 5, 6), scene.GetBounds()[renderer.GetSceneHandle()].m_Center);

    renderer.SetEnabled(false);
    // No pending pass is needed here: the handle is invalid and the node gone as soon as
    // SetEnabled returns.
    EXPECT_EQ(kInvalidSceneHandle, renderer.GetSceneHandle());
    EXPECT_EQ(before, scene.GetNodeCount());
    renderer.SetEnabled(true);
    Renderer::UpdateAllPendingRenderers();
    EXPECT_TRUE(renderer.IsInScene());

    renderer.GetGameObject()->SetActive(false);
    Renderer::UpdateAllPendingRenderers();
    EXPECT_FALSE(renderer.IsInScene());
    renderer.GetGameObject()->SetActive(true);
    Renderer::UpdateAllPendingRenderers();
    EXPECT_TRUE(renderer.IsInScene());

    // The render switch is a separate condition: the renderer is still enabled and its game object
    // active, yet it leaves at once.
    renderer.SetRenderSwitch(false);
    EXPECT_FALSE(renderer.IsInScene());
}

TEST_F(RendererTest, RemovingANodeMovesTheLastIntoItsPlace)
{
    Scene& scene = *GetScenePtr();
    MeshRenderer& first = MakeRenderer("First", Vector3f(1, 0, 0));
    MeshRenderer& second = MakeRenderer("Second", Vector3f(2, 0, 0));
    MeshRenderer& last = MakeRenderer("Last", Vector3f(3, 0, 0));
    const SceneHandle firstHandle = first.GetSceneHandle();
    // Renderers made one after the other get consecutive handles, h, h + 1 and h + 2. Removing h
    // moves the node at h + 2 into the gap and leaves h + 1 alone, so a handle must be read again
    // after any removal.
    EXPECT_EQ(firstHandle + 2, last.GetSceneHandle());
    first.SetEnabled(false);
    EXPECT_EQ(firstHandle, last.GetSceneHandle());
    EXPECT_EQ(&last, static_cast<Renderer*>(dynamic_cast<Renderer*>(scene.GetNode(firstHandle).renderer)));
    // Bounds lie in an array parallel to the nodes and have to move along with them, or the moved
    // renderer would be culled with the removed one's box.
    EXPECT_EQ(Vector3f(3, 0, 0), scene.GetBounds()[firstHandle].m_Center);
    EXPECT_EQ(firstHandle + 1, second.GetSceneHandle());

    // The two values just outside the valid range of 0 to count - 1. Each is logged once, returns
    // null and leaves the nodes as they were.
    for (SceneHandle invalid : {SceneHandle(-1), SceneHandle(scene.GetNodeCount())})
    {
        CapturedLog log;
        const int count = scene.GetNodeCount();
        EXPECT_EQ(nullptr, scene.RemoveRenderer(invalid));
        EXPECT_EQ(1, log.Count("Invalid SceneHandle"));
        EXPECT_EQ(count, scene.GetNodeCount());
    }
}

TEST_F(RendererTest, RemovalsWhileIteratingWaitForThePendingPass)
{
    Scene& scene = *GetScenePtr();
    MeshRenderer& a = MakeRenderer("A");
    MeshRenderer& b = MakeRenderer("B");
    const int count = scene.GetNodeCount();
    scene.BeginIterating();
    // Read before disabling, since the renderer's own handle cannot be relied on afterwards, while
    // the node stays in place until the removals are applied.
    const SceneHandle handle = a.GetSceneHandle();
    a.SetEnabled(false);
    EXPECT_EQ(count, scene.GetNodeCount());
    EXPECT_EQ(1, scene.GetNode(handle).pendingRemoval);
    // Nothing joins while iterating.
    b.SetEnabled(false);
    b.SetEnabled(true);
    Renderer::UpdateAllPendingRenderers();
    EXPECT_FALSE(b.IsInScene());
    scene.EndIterating();
    // Removals are applied after the iteration ends, so indices stay valid throughout it. Both
    // nodes go, b's too, although b was enabled again in the meantime.
    scene.ApplyPendingRemovals();
    EXPECT_EQ(count - 2, scene.GetNodeCount());
    Renderer::UpdateAllPendingRenderers();
    // Switching b off and on asks for a place again now that nothing iterates, and the next
    // pending pass grants it.
    b.SetEnabled(false);
    b.SetEnabled(true);
    Renderer::UpdateAllPendingRenderers();
    EXPECT_TRUE(b.IsInScene());
}

TEST_F(RendererTest, MaterialsAndSubsetIndicesStayInStep)
{
    MeshRenderer& renderer = MakeRenderer("Materials");
    renderer.SetMaterialCount(1);
    renderer.SetSubsetIndex(0, 5);
    renderer.SetMaterialCount(3);
    // Growing from one slot to three keeps the 5 that was set and gives each new slot its own
    // index, 1 and 2.
    EXPECT_EQ((std::vector<uint32_t>{5, 1, 2}),
              std::vector<uint32_t>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end()));
    EXPECT_EQ(5, renderer.GetSubsetIndex(0));
    EXPECT_EQ(2, renderer.GetSubsetIndex(2));
    // A slot past the end gives an empty reference with instance ID 0 instead of failing.
    EXPECT_EQ(0, renderer.GetMaterial(7).GetInstanceID());
    // No object with this ID is created here; the slot just stores the reference.
    renderer.SetMaterial(1, MaterialReference(4000));
    EXPECT_EQ(4000, renderer.GetMaterial(1).GetInstanceID());

    renderer.SetSortingOrder(-23);
    EXPECT_EQ(0xFFE90000u, renderer.GetSortingKey());

    const ReferenceResolver none = [](const std::string&, int&) { return false; };
    std::string error;
    ASSERT_TRUE(ApplyFields(renderer, nlohmann::json::parse(R"({"m_LightmapIndex": 3, "m_SortingOrder": 7})"),
                            none, error))
        << error;
    // ApplyFields writes the stored fields, and the sorting key is checked after OnLoaded, as when
    // reading a file: order 7 gives 0x0007 in the upper half.
    renderer.OnLoaded(kOnLoadedReadFromFile);
    EXPECT_EQ(3, renderer.GetLightmapIndex());
    EXPECT_EQ(0x00070000u, renderer.GetSortingKey());
}

TEST_F(RendererTest, VisibilityIsReportedOncePerChange)
{
    Scene& scene = *GetScenePtr();
    MeshRenderer& renderer = MakeRenderer("Seen");
    const SceneHandle handle = renderer.GetSceneHandle();
    // Static nodes come first, and NotifyVisible takes dynamic ones counted from the end of them:
    // with 4 static nodes, handle 6 is dynamic index 2.
    const int dynamicIndex = handle - scene.GetStaticCount();
    // Code 0 is counted in counts[0] and any other code in counts[1]. The lambda captures nothing,
    // so the array reaches it through the user pointer.
    auto callback = [](void* user, void*, int code) { ++static_cast<int*>(user)[code == 0 ? 0 : 1]; };
    int counts[2] = {0, 0};
    renderer.AddEventCallback(callback, counts);
    // Frame 1 visible twice (two cameras), frame 2 not, frame 3 not.
    scene.NotifyVisible(nullptr, 0, &dynamicIndex, 1);
    scene.NotifyVisible(nullptr, 0, &dynamicIndex, 1);
    EXPECT_TRUE(renderer.IsVisibleInScene());
    scene.EndFrameVisibility();
    // The first call closes the frame in which it was seen, the second a frame without a sighting,
    // which makes it invisible. The third changes nothing, so each event stays at one.
    scene.EndFrameVisibility();
    EXPECT_FALSE(renderer.IsVisibleInScene());
    scene.EndFrameVisibility();
    EXPECT_EQ(1, counts[0]);
    EXPECT_EQ(1, counts[1]);
    // The array lives on this test's stack and the renderer outlives it, so a later event would
    // write to dead memory.
    renderer.RemoveEventCallback(callback, counts);
}
TEST_F(RendererTest, BoundsOfWhatAGameObjectDraws)
{
    MeshRenderer& renderer = MakeRenderer("Bounded", Vector3f(4, 5, 6));
    Ardyn::GameObject& gameObject = *renderer.GetGameObject();
    gameObject.GetTransform()->SetLocalScale(Vector3f(2, 2, 2));
    Ardyn::GameObject& bare = MakeGameObject("Bare");
    enum Change
    {
        kNone,
        kInactive,
        kSwitchedOff,
        kNoRenderer
    };
    struct Case
    {
        Change change;
        bool has;
    };
    const Case cases[] = {{kNone, true}, {kInactive, false}, {kSwitchedOff, false}, {kNoRenderer, false}};
    for (const Case& c : cases)
    {
        Ardyn::GameObject& subject = c.change == kNoRenderer ? bare : gameObject;
        // Both switches are set from the case every time, which undoes the previous case and
        // leaves one reason at most for having no bounds.
        gameObject.SetActive(c.change != kInactive);
        renderer.SetRenderSwitch(c.change != kSwitchedOff);
        // Fresh boxes for each case, so a zero centre after a refusal is not left over from an
        // earlier one.
        AABB world, local, seam;
        EXPECT_EQ(c.has, CalculateWorldAABB(subject, world)) << c.change;
        EXPECT_EQ(c.has, CalculateLocalAABB(subject, local)) << c.change;
        EXPECT_EQ(c.has, CalculateLocalBounds(subject, seam)) << c.change;
        EXPECT_EQ(c.has ? Vector3f(4, 5, 6) : Vector3f(0, 0, 0), world.m_Center) << c.change;
        // Local bounds leave out the object's position (4, 5, 6) and scale of 2, so the centre is
        // back at the origin apart from rounding.
        EXPECT_NEAR(0.0f, Magnitude(local.m_Center), 1e-5f) << c.change;
        EXPECT_EQ(local.m_Center, seam.m_Center) << c.change;
    }
}

// Light probes light a renderer at its anchor's position while the anchor
// lives, else at the centre of the bounds handed in.
TEST_F(RendererTest, LightProbesAreSampledAtTheAnchorOrElseAtTheBoundsCentre)
{
    // Renderer, bounds and anchor lie at three different places, so the result shows which was
    // used. Without an anchor it is the bounds' centre (1, 2, 3), not the renderer's position.
    MeshRenderer& renderer = MakeRenderer("Lit", Vector3f(4, 5, 6));
    const AABB bounds(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
    EXPECT_EQ(Vector3f(1, 2, 3), renderer.GetLightProbeSamplePosition(bounds));
    Ardyn::GameObject& anchor = MakeGameObject("Anchor");
    anchor.GetTransform()->SetPosition(Vector3f(-7, 8, 9));
    renderer.SetLightProbeAnchor(anchor.GetTransform());
    EXPECT_EQ(Vector3f(-7, 8, 9), renderer.GetLightProbeSamplePosition(bounds));
    // The anchor is destroyed without being cleared on the renderer, which must notice that it is
    // gone and fall back to the bounds.
    DestroyObjectImmediate(&anchor);
    EXPECT_EQ(Vector3f(1, 2, 3), renderer.GetLightProbeSamplePosition(bounds));
}
} // namespace
} // namespace CameraTests
