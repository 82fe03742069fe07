/*
 * Checks the global state that shaders read for shadows: which keywords are on, the cascade values
 * given to receivers, and the blur of shadows collected on screen. Keywords, device capabilities
 * and quality levels are shared by the whole process, so the tests set a known state first and put
 * it back afterwards. The blur tests hand a pooled texture to ScreenShadowCollect and follow who
 * holds it through the pool's count of taken textures. They need a current camera and a window
 * size before that call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/ShadowKeywords.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Camera/ScopedQualityLevel.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace CameraTests
{
namespace
{
// The order here is also the order in which EnabledShadowKeywords reports names, so expected lists
// have to be brought into it before comparing.
const char* const kShadowKeywords[] = {"SHADOWS_OFF",  "SHADOWS_DEPTH",         "SHADOWS_SCREEN", "SHADOWS_CUBE",
                                       "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE"};

// The shadow keywords that are on.
std::vector<std::string> EnabledShadowKeywords()
{
    // Asks for the names above only; other global keywords do not show up in the result.
    std::vector<std::string> on;
    for (const char* name : kShadowKeywords)
        if (GlobalShaderKeywords.IsEnabled(GetShaderKeywordIndex(name)))
            on.push_back(name);
    return on;
}

class ShadowKeywordTest : public CameraTest
{
protected:
    void TearDown() override
    {
        // The first call turns the other shadow keywords off but leaves SHADOWS_OFF on, so that
        // one is disabled separately. Without the second step it would remain set for later tests.
        SetShadowsOffKeywords();
        GlobalShaderKeywords.Disable(GetShaderKeywordIndex("SHADOWS_OFF"));
        CameraTest::TearDown();
    }
    // A member rather than a local of one test, so it is still alive while TearDown runs.
    RecordingGfxDevice m_Device;
};
} // namespace

TEST_F(ShadowKeywordTest, TheLightTypeShadowTypeAndFitPickTheKeywords)
{
    struct Case
    {
        const char* name;
        int lightType, shadowType;
        bool screen, soft, nativeMaps;
        int projection;
        std::vector<std::string> on;
    };
    // Light type 2 gives the cube keyword, 0 and 1 the depth one, and collecting on screen
    // replaces depth. Split spheres need a directional light, the stable fit and a shadow type
    // other than 0, so the spot light with projection 1 gets none. Native maps add nothing for the
    // point light. Shadow type 2 alone is not enough for SHADOWS_SOFT; the soft argument must be
    // true as well.
    const Case cases[] = {
        {"soft point light", 2, 2, false, true, true, 0, {"SHADOWS_CUBE", "SHADOWS_SOFT"}},
        {"soft point light without soft shadows", 2, 2, false, false, false, 0, {"SHADOWS_CUBE"}},
        {"directional, stable fit", 1, 1, false, false, false, 1, {"SHADOWS_DEPTH", "SHADOWS_SPLIT_SPHERES"}},
        {"directional, close fit", 1, 1, false, false, false, 0, {"SHADOWS_DEPTH"}},
        {"spot on native maps", 0, 1, false, false, true, 1, {"SHADOWS_DEPTH", "SHADOWS_NATIVE"}},
        {"collected on screen, soft", 1, 2, true, true, true, 0, {"SHADOWS_SCREEN", "SHADOWS_SOFT", "SHADOWS_NATIVE"}},
        {"no shadow type: no split spheres", 1, 0, false, false, false, 1, {"SHADOWS_DEPTH"}},
    };
    // Restored after the loop. The loop uses only EXPECT checks, which carry on after a failure;
    // an ASSERT would return early and leave the capability changed.
    const bool savedNative = GetGpuCaps().hasNativeShadowMap;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QualityLevel level(2, c.projection, 50.0f);
        GetGpuCaps().hasNativeShadowMap = c.nativeMaps;
        // Clears what the previous case switched on. Since no case lists SHADOWS_OFF, the
        // comparison below also shows that SetShadowKeywords switches it off again.
        SetShadowsOffKeywords();
        EXPECT_EQ(std::vector<std::string>{"SHADOWS_OFF"}, EnabledShadowKeywords());
        SetShadowKeywords(c.lightType, c.shadowType, c.screen, c.soft);
        // Rebuilds the case's list in the order of kShadowKeywords, so a case may name its
        // keywords in any order.
        std::vector<std::string> expected;
        for (const char* name : kShadowKeywords)
            for (const std::string& on : c.on)
                if (on == name)
                    expected.push_back(name);
        EXPECT_EQ(expected, EnabledShadowKeywords());
    }
    GetGpuCaps().hasNativeShadowMap = savedNative;
}

TEST_F(ShadowKeywordTest, SoftShadowsNeedTheDeviceAndAQualityLevelWithSoftShadowsAndADistance)
{
    struct Case
    {
        const char* name;
        bool deviceRefuses;
        int shadows;
        float distance;
        bool available;
    };
    // Only the first row meets all three conditions; each of the others breaks exactly one of
    // them, so a failure points to its cause. Note that flagE works in the negative: true means
    // soft shadows are refused.
    const Case cases[] = {
        {"soft level", false, 2, 50.0f, true},
        {"a device marking soft shadows unusable", true, 2, 50.0f, false},
        {"hard shadows only", false, 1, 50.0f, false},
        {"no shadow distance", false, 2, 0.0f, false},
    };
    const bool saved = GetGpuCaps().flagE;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QualityLevel level(c.shadows, 0, c.distance);
        GetGpuCaps().flagE = c.deviceRefuses;
        EXPECT_EQ(c.available, SoftShadowsAvailable());
    }
    GetGpuCaps().flagE = saved;
}

TEST_F(ShadowKeywordTest, TheBlurRadiusGrowsWithTheWindowUpToTwice)
{
    struct Case
    {
        float width, height, factor;
    };
    // The factor is the window's area over that of 640 x 480, held between 1 and 2. For 800 x 600
    // it is 480000 / 307200 = 1.5625; 320 x 480 would give 0.5 and is raised to 1, and 2048 x 1536
    // would give 10.24 and is cut to 2.
    const Case cases[] = {{320, 480, 1.0f}, {640, 480, 1.0f}, {800, 600, 1.5625f}, {2048, 1536, 2.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.factor, ShadowBlurResolutionFactor(c.width, c.height)) << c.width << " x " << c.height;
}

TEST_F(ShadowKeywordTest, ReceiversGetTheCascadeMatricesSplitsAndSpheres)
{
    Matrix4x4f matrices[4];
    for (int i = 0; i < 4; ++i)
    {
        matrices[i].SetIdentity();
        // Marks each matrix with its own index, so that swapped or repeated matrices show up when
        // they are read back.
        matrices[i][12] = float(i);
    }
    // Four cascades share five borders: cascade i runs from splits[i] to splits[i + 1]. The near
    // vector therefore takes the first four values and the far vector the last four.
    const float splits[5] = {0.3f, 10.0f, 20.0f, 40.0f, 80.0f};
    const Vector4f spheres[4] = {Vector4f(1, 2, 3, 4), Vector4f(5, 6, 7, 8), Vector4f(9, 10, 11, 12),
                                 Vector4f(13, 14, 15, 16)};
    SetShadowReceiverParams(matrices, splits, spheres);
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    auto vector = [&](const char* name)
    {
        // The index starts at -1 so that a missing name falls back to a zero vector instead of
        // reading a wrong slot. EXPECT is used because ASSERT cannot return from a lambda that
        // yields a value.
        int index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
        return index >= 0 ? values.GetVectorParam(index) : Vector4f(0, 0, 0, 0);
    };
    auto expectVector = [&](const Vector4f& expected, const char* name)
    {
        const Vector4f actual = vector(name);
        // Exact comparison is right here, since the values are passed on without arithmetic.
        EXPECT_EQ(expected.x, actual.x) << name;
        EXPECT_EQ(expected.y, actual.y) << name;
        EXPECT_EQ(expected.z, actual.z) << name;
        EXPECT_EQ(expected.w, actual.w) << name;
    };
    expectVector(Vector4f(0.3f, 10, 20, 40), "_LightSplitsNear");
    expectVector(Vector4f(10, 20, 40, 80), "_LightSplitsFar");
    expectVector(spheres[0], "ardyn_ShadowSplitSpheres0");
    expectVector(spheres[3], "ardyn_ShadowSplitSpheres3");
    // Gathers the w of the four spheres unchanged, so callers must already pass squared radii
    // there.
    expectVector(Vector4f(4, 8, 12, 16), "ardyn_ShadowSplitSqRadii");
    for (int i = 1; i < 4; ++i)
    {
        const std::string name = "_World2Shadow" + std::to_string(i);
        int index = -1;
        ASSERT_TRUE(FindBuiltinMatrix(name.c_str(), index)) << name;
        EXPECT_EQ(float(i), values.GetMatrixParam(index)[12]) << name;
    }
}
} // namespace CameraTests

#include "Runtime/Camera/CameraList.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Tests/Support/RegisteredShader.h"

namespace CameraTests
{
namespace
{
// Takes every fixed-function pass, so the blur shader parses.
class FixedFunctionBlurDevice : public RecordingGfxDevice
{
public:
    // The handle is the address of a member, so it is not null and needs no allocation. It must
    // not be read through as a real setup, and it is valid only as long as this device.
    CombinerSetup* CreateCombinerSetup(int, const TextureStageCombiners*) override
    {
        return reinterpret_cast<CombinerSetup*>(&m_Setup);
    }
    // Nothing was allocated, so releasing only clears the caller's pointer.
    void DeleteCombinerSetup(CombinerSetup*& setup) override { setup = nullptr; }

private:
    int m_Setup = 0;
};
} // namespace

TEST_F(CameraTest, CollectedShadowsAreBlurredWithThePoissonDiscIntoANewTexture)
{
    FixedFunctionBlurDevice device;
    GetCameraList().SetWindowRect(Rectf(0, 0, 64, 64));
    Camera& camera = MakeCamera("Current");
    GetCameraList().SetCurrentCamera(&camera);
    {
        // Registered in an inner scope, so the shader is gone before the camera is reset and the
        // pool emptied, and the device declared first outlives it.
        RegisteredShader blur("Shader \"Hidden/Shadow-ScreenBlur\" { Properties { _MainTex (\"Base\", 2D) = "
                              "\"white\" {} } SubShader { Pass { } } }");
        ASSERT_TRUE(blur.Parsed());
        TemporaryRenderTexturePool& pool = *GetTemporaryRenderTexturePool();
        RenderTexture* collected = pool.GetTemporary(0, 0, 0, 7, 0, 1, 1);
        ASSERT_NE(nullptr, collected);
        // Counted with the collected texture already taken. The call gives one back and takes one,
        // so an unchanged count means that nothing leaked.
        const int takenBefore = pool.GetTakenCount();
        RenderTexture* blurred = ScreenShadowCollect(collected, 50.0f, 2.0f, 0.5f);
        ASSERT_NE(nullptr, blurred);
        EXPECT_NE(collected, blurred);
        // The collected texture went back, the blurred one is taken.
        EXPECT_EQ(takenBefore, pool.GetTakenCount());
        EXPECT_EQ(64, blurred->GetWidth());

        // The blur material is not returned by the call, so it is found by going through all
        // materials for the one that uses the registered shader.
        std::vector<int> materials;
        Object::FindAllDerivedObjects(ClassID::Material, &materials, true);
        Material* material = nullptr;
        for (int id : materials)
        {
            Material* candidate = static_cast<Material*>(FindObjectForInstanceID(id));
            if (candidate != nullptr && candidate->GetShader() == blur.Get())
                material = candidate;
        }
        ASSERT_NE(nullptr, material);
        EXPECT_EQ(13, material->GetHideFlags());
        // No rotated shader: softness 2 unscaled; a 64 x 64 window: factor 1.
        const float texel = 1.0f / 64.0f;
        const Vector4f* first = material->GetPropertySheet()->FindVector(FastPropertyName("_BlurOffsets0"));
        const Vector4f* last = material->GetPropertySheet()->FindVector(FastPropertyName("_BlurOffsets7"));
        ASSERT_NE(nullptr, first);
        ASSERT_NE(nullptr, last);
        // An offset is the disc point times softness, window factor and texel size: -0.957152 * 2
        // * 1 / 64, about -0.0299. Checking the first and last of the eight shows that the whole
        // disc was written.
        EXPECT_FLOAT_EQ(-0.957152f * 2.0f * texel, first->x);
        EXPECT_FLOAT_EQ(-0.387798f * 2.0f * texel, first->y);
        EXPECT_FLOAT_EQ(-0.455428f * 2.0f * texel, last->x);
        EXPECT_FLOAT_EQ(0.317178f * 2.0f * texel, last->y);
        const Vector4f params =
            *Quorvane::GetGlobalProperties()->FindVector(FastPropertyName("ardyn_ShadowBlurParams"));
        // Both values are divided by the shadow distance of 50: 0.2 / 50 = 0.004, and 4 times the
        // last argument, 0.5, gives 2 / 50 = 0.04.
        EXPECT_FLOAT_EQ(0.2f / 50.0f, params.x);
        EXPECT_FLOAT_EQ(4.0f * 0.5f / 50.0f, params.y);
        // The caller now holds the blurred texture and must release it. The collected one has
        // already gone back and must not be released again.
        pool.ReleaseTemporary(blurred);
    }
    // Takes the pointer to this test's camera out of the global list before the test ends.
    GetCameraList().SetCurrentCamera(nullptr);
    GetTemporaryRenderTexturePool()->ReleaseAll();
}

TEST_F(CameraTest, WithoutTheBlurShaderCollectedShadowsStayAsTheyAre)
{
    FixedFunctionBlurDevice device;
    GetCameraList().SetWindowRect(Rectf(0, 0, 64, 64));
    Camera& camera = MakeCamera("Current");
    GetCameraList().SetCurrentCamera(&camera);
    // A precondition: a blur shader left registered by another test would send the call down the
    // normal path and make the check below meaningless.
    ASSERT_EQ(nullptr, GetScriptMapperPtr()->FindShader("Hidden/Shadow-ScreenBlur"));
    TemporaryRenderTexturePool& pool = *GetTemporaryRenderTexturePool();
    RenderTexture* collected = pool.GetTemporary(0, 0, 0, 7, 0, 1, 1);
    ASSERT_NE(nullptr, collected);
    const int taken = pool.GetTakenCount();
    // Not a cleared texture in its place: the shadows would vanish.
    EXPECT_EQ(collected, ScreenShadowCollect(collected, 50.0f, 2.0f, 0.5f));
    // With the input handed straight back, nothing is taken or released, so the caller still holds
    // the same single texture.
    EXPECT_EQ(taken, pool.GetTakenCount());
    GetCameraList().SetCurrentCamera(nullptr);
    pool.ReleaseAll();
}
} // namespace CameraTests
