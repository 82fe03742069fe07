/*
 * Checks a camera's stored fields, its place in the render order, and its screen, viewport and
 * world conversions with Google Test. A typical case makes cameras through the CameraTest fixture,
 * changes them by setters or by JSON applied to their serialized fields, and compares what the
 * getters or the shared camera list then report. MakeCamera gives an enabled camera that is
 * already in that list, so disabling, enabling or a depth change shows up in the order at once.
 * The list also holds the window rect, from which pixel rects, aspect and screen points are
 * derived, so tests that expect pixel numbers set it first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tools/ContentBuilder/TypeTreeJson.h"

namespace CameraTests
{
namespace
{
// Answers false for every reference, which suits the JSON here because it sets plain numbers and
// booleans only.
const ReferenceResolver kNoReferences = [](const std::string&, int&) { return false; };

// Lists the direct children of the object's type tree in serialized order, without descending into
// nested fields. The names are copied into strings because DestroyChildren ends the life of the
// nodes that hold them.
std::vector<std::string> TopLevelFieldNames(Object& object)
{
    TypeTree tree;
    GenerateTypeTree(object, tree, 0);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.emplace_back(child.m_FieldName.c_str());
    tree.DestroyChildren();
    return names;
}

TEST_F(CameraTest, ANewCameraHasTheDefaultsAndStoresItsFieldsInOrder)
{
    Camera& camera = MakeCamera("Main");
    EXPECT_EQ(1, camera.GetClearFlags());
    EXPECT_FLOAT_EQ(49.0f / 255.0f, camera.GetBackgroundColor().r);
    EXPECT_FLOAT_EQ(5.0f / 255.0f, camera.GetBackgroundColor().a);
    EXPECT_EQ(Rectf(0, 0, 1, 1), camera.GetNormalizedViewportRect());
    EXPECT_FLOAT_EQ(0.3f, camera.GetNear());
    EXPECT_FLOAT_EQ(1000.0f, camera.GetFar());
    EXPECT_FLOAT_EQ(60.0f, camera.GetFieldOfView());
    EXPECT_FLOAT_EQ(5.0f, camera.GetOrthographicSize());
    // All 32 bits set, so a new camera's mask leaves no layer out.
    EXPECT_EQ(0xFFFFFFFFu, camera.GetCullingMask());
    EXPECT_EQ(-1, camera.GetStoredRenderingPath());
    EXPECT_TRUE(camera.GetOcclusionCulling());
    EXPECT_FLOAT_EQ(0.022f, camera.GetStereoSeparation());

    const std::vector<std::string> behaviourFields = TopLevelFieldNames(camera);
    // Fields of the base classes come first in the tree, so the camera's own are the last 17. The
    // count must equal the size of the expected list below: adding or removing a serialized camera
    // field means changing both.
    const std::vector<std::string> own(behaviourFields.end() - 17, behaviourFields.end());
    const std::vector<std::string> expected = {
        "m_ClearFlags",      "m_BackGroundColor", "m_NormalizedViewPortRect", "near clip plane",
        "far clip plane",    "field of view",     "orthographic",             "orthographic size",
        "m_Depth",           "m_CullingMask",     "m_RenderingPath",          "m_TargetTexture",
        "m_TargetDisplay",   "m_HDR",             "m_OcclusionCulling",       "m_StereoConvergence",
        "m_StereoSeparation"};
    EXPECT_EQ(expected, own);

    TypeTree tree;
    GenerateTypeTree(camera, tree, 0);
    // FindByPath returns a pointer into the tree, so these nodes may be read only until
    // DestroyChildren at the end of the test.
    const TypeTree* target = TypeTree::FindByPath(tree, "m_TargetTexture");
    ASSERT_NE(nullptr, target);
    EXPECT_EQ("PPtr<RenderTexture>", std::string(target->m_TypeName.c_str()));
    const TypeTree* mask = TypeTree::FindByPath(tree, "m_CullingMask");
    ASSERT_NE(nullptr, mask);
    EXPECT_EQ("BitField", std::string(mask->m_TypeName.c_str()));
    const TypeTree* fov = TypeTree::FindByPath(tree, "field of view");
    ASSERT_NE(nullptr, fov);
    // Masking with 2048 tests that one flag and lets the field carry others.
    EXPECT_EQ(2048u, fov->m_MetaFlags & 2048u);
    tree.DestroyChildren();
}

TEST_F(CameraTest, StoredValuesAreRepairedOnLoad)
{
    struct Case
    {
        const char* fields;
        bool orthographic;
        int path;
        float nearClip, farClip;
    };
    // A path of 7 comes down to 2 and one of -5 comes up to -1. The clip planes end at least 0.01
    // apart: a perspective near of 0.001 is first raised to 0.01, so far becomes 0.02, while an
    // orthographic near stays at 0.001 and far becomes 0.011. The first row shows that the key "is
    // ortho graphic" also sets the orthographic flag.
    const Case cases[] = {
        {R"({"is ortho graphic": true})", true, -1, 0.3f, 1000.0f},
        {R"({"m_RenderingPath": 7})", false, 2, 0.3f, 1000.0f},
        {R"({"m_RenderingPath": -5})", false, -1, 0.3f, 1000.0f},
        {R"({"near clip plane": 0.001, "far clip plane": 0.005})", false, -1, 0.01f, 0.02f},
        {R"({"orthographic": true, "near clip plane": 0.001, "far clip plane": 0.005})", true, -1, 0.001f, 0.011f},
    };
    for (const Case& c : cases)
    {
        Camera& camera = MakeCamera("Stored");
        std::string error;
        ASSERT_TRUE(ApplyFields(camera, nlohmann::json::parse(c.fields), kNoReferences, error)) << error;
        camera.CheckConsistency();
        EXPECT_EQ(c.orthographic, camera.GetOrthographic()) << c.fields;
        EXPECT_EQ(c.path, camera.GetStoredRenderingPath()) << c.fields;
        EXPECT_FLOAT_EQ(c.nearClip, camera.GetNear()) << c.fields;
        EXPECT_FLOAT_EQ(c.farClip, camera.GetFar()) << c.fields;
    }
}

// Reads the on-screen list as plain pointers, front first, so a test can compare the whole order
// in one expectation. Resolve is called on a temporary copy, since the list entries are const
// here.
std::vector<Camera*> OnScreenOrder()
{
    std::vector<Camera*> order;
    for (const PPtr<Camera>& entry : GetCameraList().GetOnScreenCameras())
        order.push_back(PPtr<Camera>(entry).Resolve());
    return order;
}

TEST_F(CameraTest, CamerasRenderInDepthOrderAndEqualDepthsInTheOrderAdded)
{
    Camera& first = MakeCamera("First");
    Camera& back = MakeCamera("Back");
    back.SetDepth(-1);
    Camera& second = MakeCamera("Second");
    // Back was added after First but its depth of -1 puts it in front; the other two share the
    // default depth and keep the order in which they were added.
    EXPECT_EQ((std::vector<Camera*>{&back, &first, &second}), OnScreenOrder());

    // A depth changed in stored data takes effect when the camera reloads.
    std::string error;
    ASSERT_TRUE(ApplyFields(first, nlohmann::json::parse(R"({"m_Depth": 5})"), kNoReferences, error)) << error;
    first.OnLoaded(0);
    EXPECT_EQ((std::vector<Camera*>{&back, &second, &first}), OnScreenOrder());

    // Disabled cameras leave the list.
    back.SetEnabled(false);
    EXPECT_EQ((std::vector<Camera*>{&second, &first}), OnScreenOrder());
}

TEST_F(CameraTest, RemovingTheCurrentCameraMakesTheFirstOnScreenOneCurrent)
{
    Camera& a = MakeCamera("A");
    Camera& b = MakeCamera("B");
    CameraList& cameras = GetCameraList();
    // Makes the second camera current, so that the fallback to a is a real change. Once a is
    // disabled too, the list has nothing to fall back on and the current camera is null.
    cameras.SetCurrentCamera(&b);
    b.SetEnabled(false);
    EXPECT_EQ(&a, cameras.GetCurrentCamera());
    a.SetEnabled(false);
    EXPECT_EQ(nullptr, cameras.GetCurrentCamera());
}

// A camera made current outside the lists (as a standalone render of a
// disabled camera does) and destroyed while current leaves no current
// camera behind, and the lists' later changes do not read it.
TEST_F(CameraTest, ACurrentCameraDestroyedOutsideTheListsIsNoLongerCurrent)
{
    Camera& listed = MakeCamera("Listed");
    Camera& standalone = MakeCamera("Standalone");
    standalone.SetEnabled(false);
    CameraList& cameras = GetCameraList();
    cameras.SetCurrentCamera(&standalone);
    EXPECT_EQ(&standalone, cameras.GetCurrentCamera());
    // Destroying the game object takes its camera with it, so the standalone reference must not be
    // used after this line.
    DestroyObjectImmediate(standalone.GetGameObject());
    EXPECT_EQ(nullptr, cameras.GetCurrentCamera());
    listed.SetEnabled(false);
    EXPECT_EQ(nullptr, cameras.GetCurrentCamera());
    listed.SetEnabled(true);
    cameras.SetCurrentCamera(&listed);
    EXPECT_EQ(&listed, cameras.GetCurrentCamera());
}

// The display is set while the camera is disabled, so the check under test is the one made on
// enabling: SetEnabled(true) leaves the camera disabled and out of the list.
TEST_F(CameraTest, ATargetDisplayThatDoesNotExistDisablesTheCamera)
{
    Camera& camera = MakeCamera("Second display");
    camera.SetEnabled(false);
    camera.SetTargetDisplay(1);
    camera.SetEnabled(true);
    EXPECT_FALSE(camera.GetEnabled());
    EXPECT_TRUE(OnScreenOrder().empty());
}

TEST_F(CameraTest, AssigningTheSameSurfacesAgainDoesNotReEnlist)
{
    Camera& a = MakeCamera("A");
    Camera& b = MakeCamera("B");
    // Re-enlisting would move a behind b, which has the same depth.
    a.SetTargetTexture(0);
    EXPECT_EQ((std::vector<Camera*>{&a, &b}), OnScreenOrder());
}

TEST_F(CameraTest, RectsRoundAndClipToTheTarget)
{
    struct RoundCase
    {
        Rectf in;
        RectInt out;
    };
    // The edges are rounded, not the size, and halves go up. In the first row x runs from 0.4 to
    // 9.8, which gives 0 to 10 and a width of 10, while y runs from 0.6 to 10, which gives 1 to 10
    // and a height of 9. In the last row 2.5 becomes 3, which rounding halves to even would not
    // give.
    const RoundCase rounding[] = {
        {Rectf(0.4f, 0.6f, 9.4f, 9.4f), RectInt(0, 1, 10, 9)},
        {Rectf(-0.6f, -0.4f, 2, 2), RectInt(-1, 0, 2, 2)},
        {Rectf(1.5f, 2.5f, 1, 1), RectInt(2, 3, 1, 1)},
    };
    for (const RoundCase& c : rounding)
    {
        const RectInt r = RectfToRectInt(c.in);
        EXPECT_EQ(c.out.x, r.x);
        EXPECT_EQ(c.out.y, r.y);
        EXPECT_EQ(c.out.width, r.width);
        EXPECT_EQ(c.out.height, r.height);
    }

    GetCameraList().SetWindowRect(Rectf(0, 0, 100, 50));
    Camera& camera = MakeCamera("Half");
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0, 1, 1));
    // The viewport asks for x from 0.5 to 1.5 and is cut off at 1, leaving 50 of the 100 pixels
    // across and the full height of 50, hence an aspect of 1.
    EXPECT_EQ(Rectf(50, 0, 50, 50), camera.GetPixelRect());
    EXPECT_FLOAT_EQ(1.0f, camera.GetAspect());

    // A target without height gives aspect 1.
    GetCameraList().SetWindowRect(Rectf(0, 0, 100, 0));
    EXPECT_FLOAT_EQ(1.0f, camera.GetAspect());
    GetCameraList().SetWindowRect(Rectf(0, 0, 200, 100));
    EXPECT_FLOAT_EQ(1.0f, camera.GetAspect());
    camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(2.0f, camera.GetAspect());
    // An aspect set by hand stays through window changes; the square window on the next line would
    // otherwise bring it to 1.
    camera.SetAspect(3.0f);
    GetCameraList().SetWindowRect(Rectf(0, 0, 100, 100));
    EXPECT_FLOAT_EQ(3.0f, camera.GetAspect());
}

TEST_F(CameraTest, CamerasThatCannotRenderAreSkipped)
{
    struct Case
    {
        const char* what;
        Rectf viewport;
        float nearClip, farClip, fieldOfView;
        bool orthographic;
        bool canRender;
    };
    // Each refused row spoils one thing: no area left after clipping, no depth between the planes,
    // or a perspective projection with a zero angle or zero near plane. The last row has both of
    // those zeros and still renders, because an orthographic projection needs neither.
    const Case cases[] = {
        {"default", Rectf(0, 0, 1, 1), 0.3f, 1000, 60, false, true},
        {"viewport width 0", Rectf(0, 0, 0, 1), 0.3f, 1000, 60, false, false},
        {"viewport beside the target", Rectf(1, 0, 1, 1), 0.3f, 1000, 60, false, false},
        {"near at far", Rectf(0, 0, 1, 1), 5, 5, 60, false, false},
        {"field of view 0", Rectf(0, 0, 1, 1), 0.3f, 1000, 0, false, false},
        {"near 0", Rectf(0, 0, 1, 1), 0, 1000, 60, false, false},
        {"orthographic near 0", Rectf(0, 0, 1, 1), 0, 1000, 0, true, true},
    };
    for (const Case& c : cases)
    {
        Camera& camera = MakeCamera(c.what);
        camera.SetNormalizedViewportRect(c.viewport);
        camera.SetNear(c.nearClip);
        camera.SetFar(c.farClip);
        camera.SetFieldOfView(c.fieldOfView);
        camera.SetOrthographic(c.orthographic);
        EXPECT_EQ(c.canRender, camera.CanRender()) << c.what;
    }
}

TEST_F(CameraTest, ScreenPointsAtADistanceComeBackAtThatDistance)
{
    GetCameraList().SetWindowRect(Rectf(0, 0, 200, 100));
    for (bool orthographic : {false, true})
    {
        Camera& camera = MakeCamera("Viewer", Vector3f(1, 2, 3));
        camera.SetOrthographic(orthographic);
        // The z of a screen point is the distance along the view direction, not a depth buffer
        // value, so 7 from a camera at z 3 lands at world z 10.
        const Vector3f world = camera.ScreenToWorldPoint(Vector3f(150, 30, 7));
        // The camera looks along its transform's +z.
        EXPECT_NEAR(3.0f + 7.0f, world.z, 1e-3f) << orthographic;
        const Vector3f screen = camera.WorldToScreenPoint(world);
        EXPECT_NEAR(150.0f, screen.x, 1e-2f) << orthographic;
        EXPECT_NEAR(30.0f, screen.y, 1e-2f) << orthographic;
        EXPECT_NEAR(7.0f, screen.z, 1e-3f) << orthographic;
        // In the 200 by 100 window, pixel (150, 30) is (0.75, 0.3). The result keeps the distance
        // in z, which lets ViewportToWorldPoint undo it.
        const Vector3f viewport = camera.WorldToViewportPoint(world);
        EXPECT_NEAR(0.75f, viewport.x, 1e-4f);
        EXPECT_NEAR(0.3f, viewport.y, 1e-4f);
        const Vector3f again = camera.ViewportToWorldPoint(viewport);
        EXPECT_NEAR(world.x, again.x, 1e-3f);
        // Pixel (100, 50) is the window's centre, so the ray runs straight along +z and starts at
        // the camera's own x in both projections.
        const Ray ray = camera.ScreenPointToRay(Vector2f(100, 50));
        EXPECT_NEAR(1.0f, ray.direction.z, 1e-4f);
        EXPECT_NEAR(1.0f, ray.origin.x, 1e-4f);
    }
    // A perspective camera's centre ray at distance d lies exactly d ahead.
    Camera& perspective = MakeCamera("Centre");
    const Vector3f ahead = perspective.ScreenToWorldPoint(Vector3f(100, 50, 12));
    EXPECT_NEAR(0.0f, ahead.x, 1e-4f);
    EXPECT_NEAR(12.0f, ahead.z, 1e-3f);
    // An orthographic camera keeps the screen position off the centre.
    perspective.SetOrthographic(true);
    const Vector3f corner = perspective.ScreenToWorldPoint(Vector3f(200, 100, 12));
    // The orthographic size of 5 is half the view height, and the aspect of 2 makes the half width
    // 10, so the top right pixel maps to (10, 5).
    EXPECT_NEAR(10.0f, corner.x, 1e-3f);
    EXPECT_NEAR(5.0f, corner.y, 1e-3f);
}

TEST_F(CameraTest, APointInTheCamerasPlaneHasNoScreenPoint)
{
    Camera& camera = MakeCamera("Viewer");
    // Starts as true so that the false below must come from the call. The point has a view depth
    // of 0, where a perspective divide has no result, and a zero vector is returned instead.
    bool success = true;
    const Vector3f screen = camera.WorldToScreenPoint(Vector3f(3, 1, 0), &success);
    EXPECT_FALSE(success);
    EXPECT_EQ(Vector3f(0, 0, 0), screen);
}

TEST_F(CameraTest, ExplicitProjectionsReportTheirOwnPlanes)
{
    Camera& camera = MakeCamera("Explicit");
    Matrix4x4f projection;
    projection.SetPerspective(45, 2, 0.5f, 40);
    camera.SetProjectionMatrix(projection);
    EXPECT_FALSE(camera.IsImplicitProjection());
    // The planes are recovered from the matrix itself; the camera's own settings are still 0.3 and
    // 1000, as the value after the reset shows.
    EXPECT_NEAR(0.5f, camera.GetProjectionNear(), 1e-4f);
    EXPECT_NEAR(40.0f, camera.GetProjectionFar(), 1e-2f);
    // The skybox's near-plane projection keeps the frustum edges.
    const Matrix4x4f nearer = camera.ProjectionForNear(0.25f);
    // Elements 0 and 5 scale x and y and depend on angle and aspect alone, so moving the near
    // plane must leave them unchanged. Element 11 is -1 in a perspective matrix, where w is the
    // negated view z.
    EXPECT_NEAR(projection[0], nearer[0], 1e-4f);
    EXPECT_NEAR(projection[5], nearer[5], 1e-4f);
    EXPECT_FLOAT_EQ(-1.0f, nearer[11]);
    camera.ResetProjectionMatrix();
    EXPECT_TRUE(camera.IsImplicitProjection());
    EXPECT_FLOAT_EQ(0.3f, camera.GetProjectionNear());
    Matrix4x4f implicit;
    implicit.SetPerspective(60, camera.GetAspect(), 0.3f, 1000);
    EXPECT_TRUE(CompareApproximately(implicit, camera.GetProjectionMatrix(), 1e-5f));
}

TEST_F(CameraTest, MovingTheTransformRebuildsTheViewMatrix)
{
    Camera& camera = MakeCamera("Mover", Vector3f(0, 0, 0));
    // This read comes before the move on purpose: a matrix kept from it would still hold 0 below.
    // Element 12 is the x translation, the negated camera position.
    EXPECT_FLOAT_EQ(0.0f, camera.GetWorldToCameraMatrix()[12]);
    camera.GetGameObject()->GetTransform()->SetPosition(Vector3f(4, 0, 0));
    EXPECT_FLOAT_EQ(-4.0f, camera.GetWorldToCameraMatrix()[12]);
    // The view matrix flips z: the transform looks along +z, while view space looks along -z.
    EXPECT_FLOAT_EQ(-1.0f, camera.GetWorldToCameraMatrix()[10]);
}
} // namespace
} // namespace CameraTests
