// A camera on a device that reports a stereo mode draws both eyes, each into
// its own temporary texture from its own offset view, and hands the pair to
// the device; the camera is left as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace CameraTests
{
namespace
{
const int kStereoScreenSize = 64;

// Reports the stereo mode it is made with and keeps, for every viewport a
// rendering camera sets, the target and the camera's matrices.
class StereoRecordingDevice : public RecordingGfxDevice
{
public:
    explicit StereoRecordingDevice(int mode) { m_StereoMode = mode; }

    void SetViewport(int x, int y, int width, int height) override
    {
        RecordingGfxDevice::SetViewport(x, y, width, height);
        Camera* camera = GetCameraList().GetCurrentCamera();
        if (camera == nullptr || !camera->IsRendering())
            return;
        View view{GetActiveColorSurface(0), width, height, camera->GetWorldToCameraMatrix()[12],
                  camera->GetProjectionMatrix()[8]};
        if (views.empty() || !(views.back().target == view.target))
            views.push_back(view);
    }
    RenderSurfaceHandle StereoTarget(int eye) const { return m_StereoTargets[eye]; }

    struct View
    {
        RenderSurfaceHandle target;
        int width, height;
        float viewX, projectionX;
    };
    std::vector<View> views;
};

class StereoRenderTest : public CameraTest
{
protected:
    void SetUp() override { GetCameraList().SetWindowRect(Rectf(0, 0, kStereoScreenSize, kStereoScreenSize)); }
    void TearDown() override
    {
        CameraTest::TearDown();
        // The pooled textures have the test's device's surfaces.
        GetTemporaryRenderTexturePool()->ReleaseAll();
    }
};

TEST_F(StereoRenderTest, EachModeDrawsBothEyesIntoThePairTheDeviceReceives)
{
    struct Case
    {
        int mode;
        int eyeWidth, eyeHeight;
        float aspect; // the one the eyes' frustum shift uses
    };
    const Case cases[] = {
        {2, kStereoScreenSize / 2, kStereoScreenSize, 1.0f}, // side by side
        {4, kStereoScreenSize, kStereoScreenSize / 2, 1.0f}, // top and bottom
        {8, kStereoScreenSize, kStereoScreenSize / 2, 2.0f}, // top and bottom, each eye at half height's aspect
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        StereoRecordingDevice device(c.mode);
        Camera& camera = MakeCamera("Eyes", Vector3f(1, 2, 3));
        camera.SetFieldOfView(60.0f);
        const float baseViewX = camera.GetWorldToCameraMatrix()[12];
        const float baseProjectionX = camera.GetProjectionMatrix()[8];
        const float baseAspect = camera.GetAspect();

        CapturedLog log;
        device.BeginFrame();
        GetCameraList().RenderOnScreenCameras();
        device.EndFrame();
        // The target active before the eyes is active again when their
        // textures go back to the pool.
        EXPECT_EQ(0, log.Count("Releasing render texture that is set to be RenderTexture.active!"));
        EXPECT_EQ(nullptr, RenderTexture::GetActive());

        const float separation = camera.GetStereoSeparation();
        const float shift = (separation / 2) / (camera.GetStereoConvergence() * c.aspect * std::tan(30.0f * kPI / 180.0f));
        ASSERT_EQ(2u, device.views.size());
        const float sides[2] = {-1.0f, 1.0f};
        for (int eye = 0; eye < 2; ++eye)
        {
            SCOPED_TRACE(eye);
            const StereoRecordingDevice::View& view = device.views[size_t(eye)];
            EXPECT_FALSE(view.target == device.GetBackBufferColorSurface());
            EXPECT_TRUE(view.target == device.StereoTarget(eye));
            EXPECT_EQ(c.eyeWidth, view.width);
            EXPECT_EQ(c.eyeHeight, view.height);
            EXPECT_FLOAT_EQ(baseViewX + sides[eye] * separation / 2, view.viewX);
            EXPECT_NEAR(baseProjectionX - sides[eye] * shift, view.projectionX, 1e-6f);
        }
        // The camera is as it was, and the eyes' textures are back in the pool.
        EXPECT_TRUE(camera.IsImplicitWorldToCamera());
        EXPECT_TRUE(camera.IsImplicitProjection());
        EXPECT_FLOAT_EQ(baseAspect, camera.GetAspect());
        EXPECT_FALSE(camera.HasTargetTexture());
        EXPECT_FLOAT_EQ(baseViewX, camera.GetWorldToCameraMatrix()[12]);
        EXPECT_FLOAT_EQ(baseProjectionX, camera.GetProjectionMatrix()[8]);
        EXPECT_EQ(0, GetTemporaryRenderTexturePool()->GetTakenCount());
        EXPECT_EQ(1u, GetCameraList().GetOnScreenCameras().size());
        DestroyObjectImmediate(camera.GetGameObject());
        GetTemporaryRenderTexturePool()->ReleaseAll();
    }
}
} // namespace
} // namespace CameraTests
