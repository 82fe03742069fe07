/*
 * Checks which renderers a camera's cull selects and what the results hold for them. Node tests
 * run on hand-built scene nodes, while the other tests place real cameras and renderers and read
 * the CullOutput. Selection goes by frustum planes, culling mask, layer distances and LOD masks.
 * The later tests let scripts interfere: OnPreCull comes before the cull and may call it off, and
 * OnWillRenderObject comes during it and may move or destroy renderers or start another cull.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/MonoBehaviourStandIn.h"
#include "Tests/Support/TestRendererKinds.h"

namespace CameraTests
{
namespace
{
class CullingTest : public CameraTest
{
protected:
    // A script stand-in on the game object that runs the hook for one message.
    TestSupport::MonoBehaviour& Listen(Ardyn::GameObject& gameObject, const std::string& message,
                                       std::function<void()> hook)
    {
        TestSupport::MonoBehaviour* script =
            static_cast<TestSupport::MonoBehaviour*>(AddComponentFromScript(gameObject, "MonoBehaviour"));
        // A further call on the same game object adds another script and leaves the earlier hooks
        // active, so hooks for one message add up.
        script->onMessage = [message, hook](const std::string& received)
        {
            if (received == message)
                hook();
        };
        return *script;
    }

    // Scripts on the renderer's game object hear "OnWillRenderObject"; after
    // the scripts are added, whose arrival refreshes the flag.
    void WantWillRender(MeshRenderer& renderer)
    {
        GetScenePtr()->GetNode(renderer.GetSceneHandle()).willRender = 1;
    }

    // Keeps the order of the nodes and passes on null entries, so the length equals the number of
    // nodes and not of living renderers.
    static std::vector<const BaseRenderer*> Drawn(const CullOutput& results)
    {
        std::vector<const BaseRenderer*> drawn;
        for (const VisibleNode& node : results.nodes)
            drawn.push_back(node.renderer);
        return drawn;
    }
};

TEST(SceneCulling, NodeTestsAndTheOrderKeepingFilter)
{
    TestSupport::TestRendererKind renderer(kRendererMesh, "node");
    CullInput input;
    input.cullingMask = 0xFFFFFFFFu;
    uint8_t masks[5] = {0, 0, 0, 0, 0};
    // The input points at the local array, so writing masks[3] in the loop changes what the next
    // call sees without setting the input again.
    input.lodMasks = masks;
    input.lodGroupCount = 5;
    struct Case
    {
        int lodGroup;
        uint32_t lodMask;
        uint8_t selected;
        bool visible;
    };
    // A node in a group shows when its mask shares a bit with the group's selected mask: 2 & 3 is
    // 2, so it is visible, and 2 & 1 is 0, so it is hidden. Group 0 means no group and is visible
    // whatever the masks say. Groups 7 and -1 lie outside the 5 entries and must be hidden without
    // reading the array.
    const Case cases[] = {
        {3, 2, 2, true}, {3, 2, 3, true},  {3, 2, 1, false},  {3, 2, 0, false},
        {0, 0, 0, true}, {7, 2, 2, false}, {-1, 2, 2, false},
    };
    for (const Case& c : cases)
    {
        SceneNode node;
        node.renderer = &renderer;
        node.lodGroup = c.lodGroup;
        node.lodMask = c.lodMask;
        masks[3] = c.selected;
        EXPECT_EQ(c.visible, IsNodeVisible(node, AABB(), input))
            << c.lodGroup << " " << c.lodMask << " " << int(c.selected);
    }

    // Missing renderers, pending removals and masked layers go; the rest
    // keep their order.
    SceneNode nodes[6];
    AABB bounds[6];
    for (SceneNode& node : nodes)
        node.renderer = &renderer;
    nodes[1].renderer = nullptr;
    nodes[2].pendingRemoval = 1;
    nodes[4].layer = 8;
    input.cullingMask = ~(1u << 8);
    // The indices run backwards to show that the filter keeps the order it is given and does not
    // sort. Of 5, 4, 3, 2, 1, 0 it drops 4 for its layer, 2 for the pending removal and 1 for the
    // null renderer.
    CullOutput::Array<int> indices = {5, 4, 3, 2, 1, 0};
    FilterVisibleNodes(indices, nodes, bounds, input);
    EXPECT_EQ((std::vector<int>{5, 3, 0}), std::vector<int>(indices.begin(), indices.end()));
}

TEST_F(CullingTest, NoRenderersGiveEmptyGroups)
{
    // Nodes left behind by an earlier test would make the empty results below meaningless, so the
    // test stops here if there are some.
    ASSERT_EQ(0, GetScenePtr()->GetNodeCount());
    Camera& camera = MakeCamera("Camera");
    CullOutput results;
    CameraCullForRender(camera, results);
    // An empty result still counts as culled, which sets it apart from a cull that was called off.
    EXPECT_TRUE(results.isCulled);
    for (int group = 0; group < kCullGroupCount; ++group)
        EXPECT_TRUE(results.visible[group].empty()) << group;
    EXPECT_TRUE(results.nodes.empty());
    for (int group : {kCullGroupSceneIntermediate, kCullGroupCameraIntermediate, kCullGroupTerrain})
        EXPECT_EQ(0, results.groups[group].count) << group;
}

TEST_F(CullingTest, FrustumAndCullingMaskChooseTheRenderers)
{
    Camera& camera = MakeCamera("Camera");
    MeshRenderer& ahead = MakeRenderer("Ahead", Vector3f(0, 0, 20));
    MeshRenderer& onLayer8 = MakeRenderer("Layer8", Vector3f(1, 0, 20), 8);
    MeshRenderer& behind = MakeRenderer("Behind", Vector3f(0, 0, -20));
    // This renderer and the next sit just outside the default depth range, one past the far plane
    // and one before the near plane. They and the one behind stay hidden for each mask.
    MeshRenderer& beyondFar = MakeRenderer("BeyondFar", Vector3f(0, 0, 1001));
    MeshRenderer& beforeNear = MakeRenderer("BeforeNear", Vector3f(0, 0, 0.2f));
    struct Case
    {
        uint32_t mask;
        bool ahead, layer8;
    };
    // Bit n of the mask stands for layer n. Ahead is on layer 0, so clearing bit 8 hides the other
    // renderer alone, and setting nothing but bit 8 hides Ahead.
    const Case cases[] = {
        {0xFFFFFFFFu, true, true},
        {~(1u << 8), true, false},
        {1u << 8, false, true},
        {0u, false, false},
    };
    for (const Case& c : cases)
    {
        camera.SetCullingMask(c.mask);
        CullOutput results;
        CameraCullForRender(camera, results);
        EXPECT_EQ(c.ahead, IsDrawn(results, ahead)) << std::hex << c.mask;
        EXPECT_EQ(c.layer8, IsDrawn(results, onLayer8)) << std::hex << c.mask;
        EXPECT_FALSE(IsDrawn(results, behind));
        EXPECT_FALSE(IsDrawn(results, beyondFar));
        EXPECT_FALSE(IsDrawn(results, beforeNear));
        // The visible nodes follow the index lists.
        size_t listed = 0;
        for (int group = 0; group < kCullGroupCount; ++group)
            listed += results.visible[group].size();
        EXPECT_EQ(listed, results.nodes.size());
    }
    // A layer change reaches the scene node.
    ahead.GetGameObject()->SetLayer(8);
    camera.SetCullingMask(~(1u << 8));
    CullOutput results;
    CameraCullForRender(camera, results);
    EXPECT_FALSE(IsDrawn(results, ahead));
}

TEST_F(CullingTest, LayerDistances)
{
    Camera& camera = MakeCamera("Camera", Vector3f(3, -2, 5));
    camera.GetGameObject()->GetTransform()->SetRotation(Quaternionf::identity());
    const Vector3f origin(3, -2, 5);
    struct Case
    {
        bool spherical;
        int layer;
        float distance;
        Vector3f offset;
        bool visible;
    };
    // Spherical cases measure the straight line: (4, 0, 9.1) is 9.94 away and inside 10, (4, 0,
    // 9.2) is 10.03 away and outside. Planar cases measure depth: (9, 0, 24) is 25.6 away but 24
    // deep, so it passes a limit of 25. A distance of 0 sets no limit of its own, and the far
    // plane decides, between 999 and 1001.
    const Case cases[] = {
        {true, 9, 10.0f, Vector3f(0, 0, 10.0f), true},
        {true, 9, 10.0f, Vector3f(0, 0, 10.01f), false},
        // Spherical distances reach sideways as well.
        {true, 9, 10.0f, Vector3f(4, 0, 9.1f), true},
        {true, 9, 10.0f, Vector3f(4, 0, 9.2f), false},
        {true, 9, 0.0f, Vector3f(0, 0, 900), true},
        {false, 9, 25.0f, Vector3f(0, 0, 24.9f), true},
        {false, 9, 25.0f, Vector3f(0, 0, 25.1f), false},
        // Planar distances are along the camera's axis only.
        {false, 9, 25.0f, Vector3f(9, 0, 24.0f), true},
        {false, 9, 0.0f, Vector3f(0, 0, 999), true},
        {false, 9, 0.0f, Vector3f(0, 0, 1001), false},
        // Other layers keep the far plane.
        {true, 0, 0.0f, Vector3f(0, 0, 500), true},
        {false, 0, 0.0f, Vector3f(0, 0, 500), true},
    };
    float distances[32] = {};
    distances[9] = 0.0f;
    for (const Case& c : cases)
    {
        distances[9] = c.distance;
        camera.SetLayerCullDistances(distances);
        camera.SetLayerCullSpherical(c.spherical);
        MeshRenderer& renderer = MakeRenderer("Measured", origin + c.offset, c.layer);
        CullOutput results;
        CameraCullForRender(camera, results);
        EXPECT_EQ(c.visible, IsDrawn(results, renderer))
            << (c.spherical ? "spherical " : "planar ") << c.distance << " at " << c.offset.x << ","
            << c.offset.y << "," << c.offset.z;
        EXPECT_EQ(c.spherical ? int(kLayerCullSpherical) : int(kLayerCullPlanar),
                  results.input.layerCullMode);
        // The renderer goes at once, so the next case has the scene to itself. TearDown later
        // finds no object for its ID and skips it.
        DestroyObjectImmediate(renderer.GetGameObject());
    }
}

TEST_F(CullingTest, PlanesOfImplicitAndExplicitViews)
{
    Camera& camera = MakeCamera("Camera", Vector3f(1, 2, 3));
    Quaternionf rotation;
    EulerToQuaternion(Vector3f(0.4f, 0.7f, 0.1f), rotation);
    camera.GetGameObject()->GetTransform()->SetRotation(rotation);
    camera.SetNear(0.5f);
    camera.SetFar(200.0f);

    CullInput input;
    BuildCullInput(camera, input);
    ASSERT_EQ(6, input.planeCount);
    const Vector3f position(1, 2, 3);
    const Vector3f forward =
        Normalize(camera.GetGameObject()->GetTransform()->TransformDirection(Vector3f(0, 0, 1)));
    const Plane& nearPlane = input.planes[kPlaneFrustumNear];
    const Plane& farPlane = input.planes[kPlaneFrustumFar];
    // Each pair of points straddles one plane by a small margin: 0.49 and 0.51 around near 0.5,
    // 199.9 and 200.1 around far 200. A positive distance means inside.
    const struct
    {
        float along;
        bool insideNear, insideFar;
    } points[] = {{0.49f, false, true}, {0.51f, true, true}, {199.9f, true, true}, {200.1f, true, false}};
    for (const auto& p : points)
    {
        const Vector3f point = position + forward * p.along;
        EXPECT_EQ(p.insideNear, nearPlane.GetDistanceToPoint(point) > 0) << p.along;
        EXPECT_EQ(p.insideFar, farPlane.GetDistanceToPoint(point) > 0) << p.along;
    }
    // The distances are in world units only if the normal has unit length.
    EXPECT_NEAR(1.0f, Magnitude(nearPlane.normal), 1e-5f);

    // An explicit view keeps every plane of its world-to-clip matrix.
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -40));
    camera.SetWorldToCameraMatrix(view);
    // The same input is filled a second time, so the planes of the first view must be replaced
    // completely.
    BuildCullInput(camera, input);
    Plane expected[kPlaneFrustumCount];
    // The expected planes come straight from the camera's combined matrix, so the comparison
    // covers all six, side planes included.
    MatrixToFrustumPlanes(camera.GetWorldToClipMatrix(), expected);
    ASSERT_EQ(6, input.planeCount);
    for (int i = 0; i < kPlaneFrustumCount; ++i)
    {
        EXPECT_NEAR(expected[i].normal.x, input.planes[i].normal.x, 1e-6f) << i;
        EXPECT_NEAR(expected[i].normal.y, input.planes[i].normal.y, 1e-6f) << i;
        EXPECT_NEAR(expected[i].normal.z, input.planes[i].normal.z, 1e-6f) << i;
        EXPECT_NEAR(expected[i].d, input.planes[i].d, 1e-4f) << i;
    }
    // The planar layer far distance of a layer without its own distance is
    // the far plane of that matrix.
    EXPECT_NEAR(expected[kPlaneFrustumFar].d, input.layerFarDistances[4], 1e-3f);
}

TEST_F(CullingTest, ZeroScaleGivesInfiniteInverseScale)
{
    Camera& camera = MakeCamera("Camera");
    MeshRenderer& flat = MakeRenderer("Flat", Vector3f(0, 0, 10));
    MeshRenderer& doubled = MakeRenderer("Doubled", Vector3f(2, 0, 10));
    flat.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(0, 0, 0));
    doubled.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(2, 2, 2));
    CullOutput results;
    CameraCullForRender(camera, results);
    // A renderer scaled to nothing still gets a node; it is not dropped for having no size.
    ASSERT_EQ(2u, results.nodes.size());
    for (const VisibleNode& node : results.nodes)
    {
        // The inverse scale is one over the scale: 1 / 2 gives 0.5 and 1 / 0 gives infinity. Code
        // that multiplies by it has to allow for the infinite value.
        if (node.renderer == static_cast<const BaseRenderer*>(&flat))
            EXPECT_TRUE(std::isinf(node.invScale));
        else
            EXPECT_FLOAT_EQ(0.5f, node.invScale);
    }
}

TEST_F(CullingTest, DisablingTheCameraBeforeCullingSkipsIt)
{
    Camera& camera = MakeCamera("Camera");
    MakeRenderer("Ahead", Vector3f(0, 0, 10));
    int heard = 0;
    Listen(*camera.GetGameObject(), "OnPreCull",
           [&]
           {
               ++heard;
               camera.SetEnabled(false);
           });
    CullOutput results;
    CameraCullForRender(camera, results);
    EXPECT_EQ(1, heard);
    EXPECT_FALSE(results.isCulled);
    EXPECT_TRUE(results.nodes.empty());
    // The early way out must clear the culling mark too, or the next cull of this camera would be
    // refused as recursive.
    EXPECT_FALSE(camera.IsCulling());

    // Forced culls go on regardless.
    camera.SetEnabled(true);
    // The first script is still there, so this cull runs both hooks: the camera is disabled and
    // its game object is made inactive. The force flag carries the cull through either change.
    Listen(*camera.GetGameObject(), "OnPreCull", [&] { camera.GetGameObject()->SetActive(false); });
    CullOutput forced;
    CameraCull(camera, kCullFlagForceEvenIfCameraIsNotActive, forced);
    EXPECT_TRUE(forced.isCulled);
}

TEST_F(CullingTest, ScriptsInsideCullingMayCullAnotherCameraButNotTheSame)
{
    Camera& camera = MakeCamera("Camera");
    Camera& other = MakeCamera("Other");
    MeshRenderer& renderer = MakeRenderer("Watched", Vector3f(0, 0, 10));
    CullOutput inner, innerOther;
    int depth = 0;
    Listen(*renderer.GetGameObject(), "OnWillRenderObject",
           [&]
           {
               // The other camera's cull sends the message again.
               if (depth++ == 0)
               {
                   CameraCull(camera, 0, inner);
                   CameraCull(other, 0, innerOther);
               }
               --depth;
           });
    WantWillRender(renderer);
    CapturedLog log;
    CullOutput results;
    CameraCullForRender(camera, results);
    EXPECT_TRUE(results.isCulled);
    // The refusal is logged once, for the inner cull of the same camera, whose output stays empty.
    // The outer cull goes on and still finishes with the renderer in its results.
    EXPECT_EQ(1, log.Count("Recursive culling with the same camera is not possible."));
    EXPECT_FALSE(inner.isCulled);
    EXPECT_TRUE(inner.nodes.empty());
    EXPECT_TRUE(innerOther.isCulled);
    EXPECT_FALSE(camera.IsCulling());
    EXPECT_TRUE(IsDrawn(results, renderer));
}

TEST_F(CullingTest, ScriptsMayMoveOrDestroyRenderersBeforeTheyAreDrawn)
{
    Scene& scene = *GetScenePtr();
    Camera& camera = MakeCamera("Camera");
    MeshRenderer& moved = MakeRenderer("Moved", Vector3f(0, 0, 10));
    MeshRenderer& doomed = MakeRenderer("Doomed", Vector3f(1, 0, 10));
    MeshRenderer& kept = MakeRenderer("Kept", Vector3f(-1, 0, 10));
    Listen(*moved.GetGameObject(), "OnWillRenderObject",
           [&] { moved.GetGameObject()->GetTransform()->SetPosition(Vector3f(0, 4, 30)); });
    Ardyn::GameObject* doomedObject = doomed.GetGameObject();
    Listen(*doomedObject, "OnWillRenderObject", [doomedObject] { DestroyObjectImmediate(doomedObject); });
    // The flags are set after both scripts were added, since an added script refreshes the flag of
    // its renderer.
    WantWillRender(moved);
    WantWillRender(doomed);

    const int count = scene.GetNodeCount();
    CullOutput results;
    CameraCullForRender(camera, results);
    // The doomed renderer vanishes from the list here, because the cull was still running when it
    // was destroyed.
    ASSERT_EQ(2u, results.nodes.size());
    for (const VisibleNode& node : results.nodes)
    {
        if (node.renderer == static_cast<const BaseRenderer*>(&moved))
        {
            // The script moved the renderer after the frustum test had picked it. Both the matrix,
            // with its translation in elements 12 to 14, and the bounds must show the new place,
            // or it would be drawn where it used to be.
            EXPECT_EQ(Vector3f(0, 4, 30),
                      Vector3f(node.worldMatrix[12], node.worldMatrix[13], node.worldMatrix[14]));
            EXPECT_EQ(Vector3f(0, 4, 30), node.worldAABB.m_Center);
        }
        else
            EXPECT_EQ(static_cast<const BaseRenderer*>(&kept), node.renderer);
    }
    // The destroyed renderer's node waits for the pass after the camera.
    EXPECT_EQ(count, scene.GetNodeCount());
    // Nodes are not taken out during the cull, since the index lists in use refer to them by
    // position. This call does the removal, and the count falls by one.
    scene.ApplyPendingRemovals();
    EXPECT_EQ(count - 1, scene.GetNodeCount());
    // The results hold their own entries, so shrinking the scene afterwards does not change them.
    EXPECT_EQ(2u, Drawn(results).size());
}
} // namespace
} // namespace CameraTests
