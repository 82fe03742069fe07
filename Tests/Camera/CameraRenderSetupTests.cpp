/*
 * Checks how a camera's state reaches the graphics device: the order of cameras within a frame,
 * the matrices and built-in shader values that ApplyToDevice sets, and what may change while a
 * frame is being drawn. The fixture pairs a device that logs the current camera at each viewport
 * change with a table of render textures keyed by instance ID. A test makes cameras, renders a
 * frame or applies one camera, then reads back the log, the device and the shader values. Hooks
 * fire from inside the passes, so they change the shared camera list and scene while these are in
 * use.
 */
#include <gtest/gtest.h>

#include "Runtime/Shaders/PropertySheet.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Player/ModuleInterfaces/RenderLoops.h"
#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RenderTextureTargets.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/MonoBehaviourStandIn.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace CameraTests
{
namespace
{
// Remembers, for every viewport set, which camera was current.
class ViewportRecordingDevice : public RecordingGfxDevice
{
public:
    // The base class runs first, so GetViewport already returns the new rectangle when the hook
    // runs. The camera is logged before the hook, so a hook that disables cameras cannot alter the
    // entry for its own call. One entry stands for one call: a camera that set its viewport twice
    // would appear twice.
    void SetViewport(int x, int y, int width, int height) override
    {
        RecordingGfxDevice::SetViewport(x, y, width, height);
        Camera* current = GetCameraList().GetCurrentCamera();
        renderedCameras.push_back(current);
        if (onViewport)
            onViewport(current);
    }

    std::vector<Camera*> renderedCameras;
    std::function<void(Camera*)> onViewport;
};

// Render textures by instance ID, with surfaces of their own.
class FakeRenderTextures : public RenderTextureTargets
{
public:
    // An ID missing from the table gives false and leaves the output untouched. A known one gives
    // a copy of its entry, so the caller cannot change the table through it.
    bool Describe(int instanceID, RenderTextureTargetInfo& out) override
    {
        auto it = textures.find(instanceID);
        if (it == textures.end())
            return false;
        out = it->second;
        return true;
    }
    void SetActiveTargets(int instanceID, int colorCount, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                          int cubeFace) override
    {
        // The ID is logged and the surfaces go on to the device, whose own record of targets the
        // tests compare with m_ColorSurface. ID 0 in the log is the back buffer.
        activated.push_back(instanceID);
        GetGfxDevice().SetRenderTargets(colorCount, colors, depth, 0, cubeFace);
    }

    std::map<int, RenderTextureTargetInfo> textures;
    std::vector<int> activated;
};

class CameraRenderTest : public CameraTest
{
protected:
    void SetUp() override
    {
        // m_Textures dies with the fixture, so the table that was installed before is remembered
        // and TearDown puts it back. Left in place, the engine would go on using a destroyed
        // object in the next test.
        m_InstalledTargets = &GetRenderTextureTargets();
        SetRenderTextureTargets(&m_Textures);
        RenderTextureTargetInfo info;
        info.width = 64;
        info.height = 32;
        // The surface and the info must agree on 64 by 32. The handle is built from the member's
        // address, so a test can recognise the surface by building the same handle again.
        m_ColorSurface.colorSurface = true;
        m_ColorSurface.width = 64;
        m_ColorSurface.height = 32;
        info.color = RenderSurfaceHandle(&m_ColorSurface);
        m_Textures.textures[kTextureID] = info;
    }
    void TearDown() override
    {
        // The test's cameras are destroyed first, while the table that their target IDs refer to
        // is still installed.
        CameraTest::TearDown();
        // The render textures' own answers come back for the next tests.
        SetRenderTextureTargets(m_InstalledTargets);
    }

    void RenderFrame()
    {
        RenderOffScreenCameras();
        RenderOnScreenCameras();
    }

    // Reads the value from the device, so it shows what the latest ApplyToDevice or frame left
    // there. An unknown name fails the test but does not stop it: the index stays -1 and a zero
    // vector is returned in place of a lookup with a bad index.
    Vector4f Builtin(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
        return index >= 0 ? m_Device.GetBuiltinParamValues().GetVectorParam(index) : Vector4f(0, 0, 0, 0);
    }

    static constexpr int kTextureID = 1002;
    ViewportRecordingDevice m_Device;
    FakeRenderTextures m_Textures;
    RenderTextureTargets* m_InstalledTargets = nullptr;
    RenderSurfaceBase m_ColorSurface;
};

TEST_F(CameraRenderTest, OffScreenCamerasRenderFirstThenOnScreenOnesInDepthOrder)
{
    Camera& first = MakeCamera("First");
    Camera& back = MakeCamera("Back");
    back.SetDepth(-1);
    Camera& second = MakeCamera("Second");
    Camera& offScreen = MakeCamera("Off-screen");
    // Sorted by depth alone, this camera would come last, at 10 after -1 and the two defaults. It
    // is expected first because its pass runs before the on-screen one.
    offScreen.SetDepth(10);
    offScreen.SetTargetTexture(kTextureID);
    EXPECT_EQ(1u, GetCameraList().GetOffScreenCameras().size());

    RenderFrame();
    // Back has depth -1 and leads the on-screen cameras. First and Second share the default depth
    // and keep the order in which they were made.
    EXPECT_EQ((std::vector<Camera*>{&offScreen, &back, &first, &second}), m_Device.renderedCameras);
    // The off-screen camera drew into its texture, the others into the back
    // buffer; its viewport is the texture's.
    EXPECT_EQ((std::vector<int>{kTextureID, 0, 0, 0}), m_Textures.activated);

    // Assigning the texture again does not re-enlist it.
    offScreen.SetTargetTexture(kTextureID);
    EXPECT_EQ(1u, GetCameraList().GetOffScreenCameras().size());
    offScreen.SetTargetTexture(0);
    EXPECT_EQ(0u, GetCameraList().GetOffScreenCameras().size());
    EXPECT_EQ(4u, GetCameraList().GetOnScreenCameras().size());
}

TEST_F(CameraRenderTest, CamerasEnlistedOrDelistedWhileRenderingChangeTheNextFrame)
{
    Camera& a = MakeCamera("A");
    Camera& late = MakeCamera("Late");
    late.SetDepth(5);
    late.SetEnabled(false);
    Camera& removed = MakeCamera("Removed");
    removed.SetDepth(6);
    size_t listedDuringPass = 0;
    m_Device.onViewport = [&](Camera* current)
    {
        // The changes are made once A is already drawing, so the pass is under way when the list
        // is asked to grow and to shrink.
        if (current == &a)
        {
            late.SetEnabled(true);
            removed.SetEnabled(false);
            // The expected 2 are A and Removed. Had Late been listed at once, the count would be
            // 3.
            listedDuringPass = GetCameraList().GetOnScreenCameras().size();
        }
    };
    RenderFrame();
    // The removal waits for the end of the pass; a disabled camera is not
    // drawn meanwhile.
    EXPECT_EQ(2u, listedDuringPass);
    EXPECT_EQ((std::vector<Camera*>{&a}), m_Device.renderedCameras);
    // The hook goes and the log is emptied, so the second frame runs undisturbed and its entries
    // stand alone.
    m_Device.onViewport = nullptr;
    m_Device.renderedCameras.clear();
    RenderFrame();
    EXPECT_EQ((std::vector<Camera*>{&a, &late}), m_Device.renderedCameras);
}

TEST_F(CameraRenderTest, CamerasThatCannotRenderSetNothingUp)
{
    Camera& camera = MakeCamera("Flat");
    // A viewport of zero width has no area to draw into, so the frame must pass over the camera
    // before it sets a viewport.
    camera.SetNormalizedViewportRect(Rectf(0, 0, 0, 1));
    RenderFrame();
    EXPECT_TRUE(m_Device.renderedCameras.empty());
}

TEST_F(CameraRenderTest, ApplyingACameraSetsViewportMatricesAndProjectionValues)
{
    GetCameraList().SetWindowRect(Rectf(0, 0, 100, 50));
    Camera& camera = MakeCamera("Viewer", Vector3f(1, 2, 3));
    // The right half of the 100 by 50 window is 50 by 50, which is where the expected viewport and
    // the 50 in _ScreenParams come from.
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0, 0.5f, 1));
    camera.SetNear(0.5f);
    camera.SetFar(20.0f);
    camera.ApplyToDevice(Camera::kApplySetTargetAndViewport);

    int viewport[4];
    m_Device.GetViewport(viewport);
    EXPECT_EQ(50, viewport[2]);
    EXPECT_EQ(50, viewport[3]);
    EXPECT_TRUE(CompareApproximately(camera.GetProjectionMatrix(), m_Device.GetProjectionMatrix(), 1e-6f));
    EXPECT_TRUE(CompareApproximately(camera.GetWorldToCameraMatrix(), m_Device.GetViewMatrix(), 1e-6f));

    EXPECT_EQ(Vector4f(1, 2, 3, 0), Builtin("_WorldSpaceCameraPos"));
    // The mirror frame: the camera's frame with y flipped (here only moved).
    int count = 0;
    const float* reflection = Quorvane::GetGlobalProperties()->GetArray(FastPropertyName("_Reflection"), count);
    ASSERT_EQ(16, count);
    // The translation sits in elements 12 to 14, so the matrix is stored column by column. The -1
    // in element 5 is the flipped y axis, and the position (1, 2, 3) is not mirrored.
    const float expected[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(expected[i], reflection[i]) << i;
    const Vector4f projection = Builtin("_ProjectionParams");
    EXPECT_FLOAT_EQ(1.0f, projection.x);
    EXPECT_FLOAT_EQ(0.5f, projection.y);
    EXPECT_FLOAT_EQ(20.0f, projection.z);
    EXPECT_FLOAT_EQ(1.0f / 20.0f, projection.w);
    const Vector4f screen = Builtin("_ScreenParams");
    EXPECT_FLOAT_EQ(50.0f, screen.x);
    EXPECT_FLOAT_EQ(1.0f + 1.0f / 50.0f, screen.z);
    const Vector4f zBuffer = Builtin("_ZBufferParams");
    // With near 0.5 and far 20 the ratio far / near is 40. So x is 1 - 40 = -39, y is 40 and w is
    // 40 / 20 = 2.
    EXPECT_FLOAT_EQ(1.0f - 40.0f, zBuffer.x);
    EXPECT_FLOAT_EQ(40.0f, zBuffer.y);
    EXPECT_FLOAT_EQ(2.0f, zBuffer.w);
    EXPECT_FLOAT_EQ(0.5f, Builtin("ardyn_ColorSpaceGrey").x);

    // The clip planes are those of the device's view and projection: the
    // camera's position lies on none, a point ahead inside all.
    const Vector4f nearPlane = Builtin("ardyn_CameraWorldClipPlanes4");
    // The camera stands at z = 3 and looks along +z, so this point is 5 units ahead, between the
    // near distance 0.5 and the far distance 20.
    const Vector3f ahead(1, 2, 8);
    EXPECT_GT(nearPlane.x * ahead.x + nearPlane.y * ahead.y + nearPlane.z * ahead.z + nearPlane.w, 0.0f);

    m_Device.SetProjectionFlipped(true);
    // Applying with no flags must still refresh the shader values: x changes from 1 to -1 when the
    // device reports a flipped projection.
    camera.ApplyToDevice(0);
    EXPECT_FLOAT_EQ(-1.0f, Builtin("_ProjectionParams").x);
    m_Device.SetProjectionFlipped(false);
}

TEST_F(CameraRenderTest, TimeValuesFollowTheTimeManager)
{
    Camera& camera = MakeCamera("Clock");
    TimeManager& time = GetTimeManager();
    const double fourPi = 4.0 * 3.14159265358979323846;
    time.SetTime(fourPi);
    camera.ApplyToDevice(0);
    const Vector4f piTime = Builtin("_PiTime");
    for (int i = 0; i < 4; ++i)
    {
        // t mod pi is 0 or just below pi, both "zero" on the circle.
        const float wrapped = std::fmin(piTime[i], kPI - piTime[i]);
        EXPECT_NEAR(0.0f, wrapped, 1e-4f) << i;
    }
    // The expected value goes through float as well, because 4 pi rounded to float has a sine that
    // is not exactly 0.
    EXPECT_NEAR(std::sin(float(fourPi)), Builtin("_SinTime").w, 1e-6f);
    EXPECT_NEAR(float(fourPi), Builtin("_Time").y, 1e-5f);
}

TEST_F(CameraRenderTest, DeltaTimeValuesAreClampedToAReasonableRange)
{
    Camera& camera = MakeCamera("Clock");
    TimeManager& time = GetTimeManager();
    struct Case
    {
        double advance;
        float dt, inverse;
    };
    // The frame delta is held between 0.005 and 0.2, and y is the inverse of the clamped value. An
    // advance of 0.001 gives 0.005 and 200, one of 0.5 gives 0.2 and 5, and 0.05 passes unchanged
    // with 20.
    for (Case c : {Case{0.001, 0.005f, 200.0f}, Case{0.5, 0.2f, 5.0f}, Case{0.05, 0.05f, 20.0f}})
    {
        // The first call sets the starting point, so that the second one makes a delta of exactly
        // the case's advance, whatever time the previous case ended on.
        time.SetTime(10.0);
        time.SetTime(10.0 + c.advance);
        camera.ApplyToDevice(0);
        const Vector4f delta = Builtin("ardyn_DeltaTime");
        EXPECT_NEAR(c.dt, delta.x, 1e-5f) << c.advance << " gave frame delta " << time.GetDeltaTime();
        EXPECT_NEAR(c.inverse, delta.y, 1e-2f) << c.advance;
    }
}

TEST_F(CameraRenderTest, ACameraWithATargetTextureAndNoFiltersDrawsIntoItsTarget)
{
    Camera& camera = MakeCamera("Off-screen");
    camera.SetTargetTexture(kTextureID);
    camera.ApplyToDevice(Camera::kApplySetTargetAndViewport);
    EXPECT_EQ(kTextureID, camera.GetCurrentTargetTextureID());
    ASSERT_FALSE(m_Device.targets.empty());
    EXPECT_EQ(RenderSurfaceHandle(&m_ColorSurface), m_Device.targets.back().colors[0]);
    int viewport[4];
    m_Device.GetViewport(viewport);
    EXPECT_EQ(64, viewport[2]);
    EXPECT_EQ(32, viewport[3]);
    // The pixel rectangle follows the texture's 64 by 32 and not the window's size.
    EXPECT_EQ(Rectf(0, 0, 64, 32), camera.GetPixelRect());

    // On the back buffer, with a clear that needs the whole target, nothing
    // is chosen.
    camera.SetTargetTexture(0);
    camera.ApplyToDevice(Camera::kApplySetTargetAndViewport);
    EXPECT_EQ(0, camera.GetCurrentTargetTextureID());
}
} // namespace
} // namespace CameraTests

namespace CameraTests
{
namespace
{
// A script stand-in on the game object that runs the hook for one message.
void Listen(Ardyn::GameObject& gameObject, const std::string& message, std::function<void()> hook)
{
    TestSupport::MonoBehaviour* script =
        static_cast<TestSupport::MonoBehaviour*>(AddComponentFromScript(gameObject, "MonoBehaviour"));
    // The message and the hook are copied into the script, so they outlive this call. Anything the
    // hook itself captured by reference must live until the last message is sent.
    script->onMessage = [message, hook](const std::string& received)
    {
        if (received == message)
            hook();
    };
}

// The rebuild asked for while the first camera draws runs before the
// second camera, which the first disabled (it stays listed until the pass
// ends).
TEST_F(CameraRenderTest, ACameraDisabledWhileTheCamerasRenderStillLetsTheSceneRebuild)
{
    Scene& scene = *GetScenePtr();
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    second.SetDepth(1);
    MakeRenderer("Kept", Vector3f(1, 0, 10));
    m_Device.onViewport = [&](Camera* current)
    {
        if (current != &first)
            return;
        second.SetEnabled(false);
        scene.RequestOcclusionRebuild();
    };
    RenderFrame();
    // The request was made in the middle of the pass and is already served when the frame returns,
    // although Second was disabled and still listed at that moment.
    EXPECT_FALSE(scene.NeedsOcclusionRebuild());
    EXPECT_EQ((std::vector<Camera*>{&first}), m_Device.renderedCameras);
}

// Removals asked for while a cull runs drop the renderer from its node at
// once; with no on-screen camera after the cull, the frame's end removes the
// node, so no later bounds refresh or visibility change reaches the
// destroyed renderer.
TEST_F(CameraRenderTest, ARendererDestroyedWhileAnOffScreenCameraCullsIsNeverCalledAgain)
{
    Scene& scene = *GetScenePtr();
    Camera& offScreen = MakeCamera("Off-screen");
    offScreen.SetTargetTexture(kTextureID);
    MeshRenderer& doomed = MakeRenderer("Doomed", Vector3f(0, 0, 10));
    MeshRenderer& kept = MakeRenderer("Kept", Vector3f(1, 0, 10));
    Ardyn::GameObject* doomedObject = doomed.GetGameObject();
    Listen(*doomedObject, "OnWillRenderObject",
           [doomedObject]
           {
               // The renderer is moved just before it is destroyed, so a change of its bounds is
               // under way when it goes. A node that kept the old pointer would use it on a later
               // update.
               doomedObject->GetTransform()->SetPosition(Vector3f(0, 1, 10));
               DestroyObjectImmediate(doomedObject);
           });
    // Set by hand once the script is in place, because adding a script refreshes this flag.
    // Without it the renderer would not send OnWillRenderObject and nothing would be destroyed.
    scene.GetNode(doomed.GetSceneHandle()).willRender = 1;
    const int count = scene.GetNodeCount();
    // The first frame destroys the renderer. The next two give a leftover node the chance to call
    // it again.
    for (int frame = 0; frame < 3; ++frame)
    {
        RenderFrame();
        scene.EndFrame();
    }
    EXPECT_EQ(count - 1, scene.GetNodeCount());
    // Removing a node must leave the surviving handle valid: it still leads to the kept renderer.
    EXPECT_EQ(static_cast<BaseRenderer*>(&kept), scene.GetNode(kept.GetSceneHandle()).renderer);
}

// A renderer destroyed by the camera's pre-render script after the cull
// leaves the camera's results: it is not drawn and never read.
TEST_F(CameraRenderTest, ARendererDestroyedBeforeItsCameraDrawsIsNotDrawn)
{
    Camera& camera = MakeCamera("Camera");
    MeshRenderer& doomed = MakeRenderer("Doomed", Vector3f(0, 0, 10));
    MeshRenderer& kept = MakeRenderer("Kept", Vector3f(1, 0, 10));
    Ardyn::GameObject* doomedObject = doomed.GetGameObject();
    Listen(*camera.GetGameObject(), "OnPreRender", [doomedObject] { DestroyObjectImmediate(doomedObject); });
    CullOutput results;
    CameraCullForRender(camera, results);
    // Both renderers are in the results before CameraRender sends OnPreRender, so the destruction
    // hits a list that is already built.
    ASSERT_EQ(2u, results.nodes.size());
    CameraRender(camera, results, Camera::kRenderFlagSetRenderTarget);
    std::vector<const BaseRenderer*> drawn;
    for (const VisibleNode& node : results.nodes)
        drawn.push_back(node.renderer);
    // The entry keeps its place and its renderer becomes null, so code that walks the nodes after
    // the cull must test for null.
    EXPECT_EQ((std::vector<const BaseRenderer*>{nullptr, &kept}), drawn);
}
} // namespace
} // namespace CameraTests
