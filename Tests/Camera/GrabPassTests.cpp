/*
 * Applies an unnamed and a named grab pass directly, without rendering a frame, and counts the
 * screen copies that the recording device receives. Whether a camera is current decides if a pass
 * grabs at all. The textures come from the temporary pool and stay taken, bound in the global
 * property sheet, until ReleaseGrabTextures, so the test compares against the pool's count at its
 * start.
 */
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ParserRecords.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace CameraTests
{
namespace
{
class GrabPassTest : public CameraTest
{
protected:
    void TearDown() override
    {
        // The test's last grab takes a pooled texture again after its own release, and its camera
        // is still current. Both are undone here, before the base class tears down.
        Quorvane::ReleaseGrabTextures();
        GetCameraList().SetCurrentCamera(nullptr);
        CameraTest::TearDown();
    }

    static Quorvane::Pass* MakeGrabPass(const char* textureName)
    {
        // A null name leaves the pass unnamed; the test then finds its texture under _GrabTexture.
        Quorvane::Pass* pass = ARDYN_NEW(Quorvane::Pass, kMemShader)(Quorvane::kPassKindGrab);
        if (textureName != nullptr)
            pass->SetGrabTextureName(FastPropertyName::IDOf(textureName));
        return pass;
    }

    RecordingGfxDevice m_Device;
};

TEST_F(GrabPassTest, NamedGrabsCopyTheScreenOncePerCameraAndUnnamedOnesEachTime)
{
    Camera& camera = MakeCamera("Camera");
    TemporaryRenderTexturePool& pool = *GetTemporaryRenderTexturePool();
    const int takenBefore = pool.GetTakenCount();
    Quorvane::PropertySheet& global = *Quorvane::GetGlobalProperties();
    Quorvane::Pass* unnamed = MakeGrabPass(nullptr);
    Quorvane::Pass* named = MakeGrabPass("_Named");

    // Without a current camera nothing happens.
    GetCameraList().SetCurrentCamera(nullptr);
    EXPECT_EQ(nullptr, unnamed->ApplyPass(0, global));
    EXPECT_EQ(0, m_Device.CountCalls("GrabIntoRenderTexture"));

    GetCameraList().SetCurrentCamera(&camera);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(nullptr, unnamed->ApplyPass(0, global));
        EXPECT_EQ(nullptr, named->ApplyPass(0, global));
    }
    // Two rounds give 2 unnamed copies + 1 named copy = 3: the named pass reuses its first one.
    EXPECT_EQ(3, m_Device.CountCalls("GrabIntoRenderTexture"));
    // The unnamed texture of the first grab went back at the second.
    EXPECT_EQ(takenBefore + 2, pool.GetTakenCount());

    // Each texture is global under its name, sampled from generated
    // coordinates through the projection.
    for (const char* name : {"_GrabTexture", "_Named"})
    {
        SCOPED_TRACE(name);
        TexEnv* env = global.FindTexEnv(FastPropertyName(name));
        ASSERT_NE(nullptr, env);
        RenderTexture* texture = dynamic_cast<RenderTexture*>(env->GetTexture());
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(3, env->GetTexGen());
        const Rectf pixels = camera.GetPixelRect();
        EXPECT_EQ(int(pixels.width), texture->GetWidth());
        EXPECT_EQ(int(pixels.height), texture->GetHeight());
    }
    // The last recorded grab is the unnamed one of the second round, since the named pass made no
    // copy there; args[3] holds the width.
    const RecordedCall grab = m_Device.CallsNamed("GrabIntoRenderTexture").back();
    EXPECT_EQ(int64_t(camera.GetPixelRect().width), grab.args[3]);

    // The camera's end gives them all back.
    Quorvane::ReleaseGrabTextures();
    EXPECT_EQ(takenBefore, pool.GetTakenCount());
    // Counting restarts at 0, so the single grab below shows that the release also ended the named
    // pass's reuse.
    m_Device.ClearRecords();
    named->ApplyPass(0, global);
    EXPECT_EQ(1, m_Device.CountCalls("GrabIntoRenderTexture"));

    unnamed->Release();
    named->Release();
}
} // namespace
} // namespace CameraTests
