/*
 * Checks how render settings repair stored values and pass fog, ambient light and light textures
 * on to the renderer. The fixture owns a separate settings object; Apply feeds it JSON fields and
 * runs the consistency repair, and a test then calls ApplyFog, ApplyAmbient or OnLoaded and reads
 * the outcome where a shader would find it. Fog is read from the current device through Builtin,
 * ambient and light calls from a RecordingGfxDevice local to the test, and textures from the
 * global property sheet. Those places are shared with the level's own settings, so the fixture has
 * state to put back when a test ends.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SceneRenderSwitches.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/RecordingGfxDevice.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tools/ContentBuilder/TypeTreeJson.h"
#include "Tests/Support/FreshProcess.h"

namespace CameraTests
{
namespace
{
// Refuses every reference, so the JSON passed to Apply has to hold plain values such as numbers,
// flags and colours.
const ReferenceResolver kNoReferences = [](const std::string&, int&) { return false; };

// A render settings object of its own, so the level's stays as it is.
class RenderSettingsTest : public CameraTest
{
protected:
    void SetUp() override
    {
        Object* object = Object::CreateObjectByClassID(ClassID::RenderSettings, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        m_Settings = static_cast<RenderSettings*>(object);
    }
    void TearDown() override
    {
        DestroyObjectImmediate(m_Settings);
        // ApplyFog writes the scene fog mode and the device's built-in values, which outlive
        // m_Settings. Applying the level's fog again keeps one test's fog from leaking into the
        // next; a scene without settings has nothing to restore.
        if (RenderSettings* level = GetRenderSettingsPtr())
            level->ApplyFog();
        CameraTest::TearDown();
    }

    // Fields left out of the JSON keep their present value, so successive calls build on each
    // other. Out-of-range numbers are stored first and repaired by CheckConsistency: a fog density
    // of 2 ends as 1, and -3 ends as 0.
    void Apply(const char* fields)
    {
        std::string error;
        ASSERT_TRUE(ApplyFields(*m_Settings, nlohmann::json::parse(fields), kNoReferences, error)) << error;
        m_Settings->CheckConsistency();
    }
    static Vector4f Builtin(const char* name)
    {
        int index = -1;
        // A fatal ASSERT needs a function that returns void, so a helper that returns a value has
        // to use EXPECT.
        EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
        return GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index);
    }

    RenderSettings* m_Settings = nullptr;
};

TEST_F(RenderSettingsTest, StoredValuesAndTheirRepairs)
{
    struct Case
    {
        const char* fields;
        float density, halo, ambientRed;
    };
    const Case cases[] = {
        {R"({})", 0.01f, 0.5f, 0.2f},
        {R"({"m_Ambient": {"r": 0.7, "g": 0.1, "b": 0.1, "a": 1}})", 0.01f, 0.5f, 0.7f},
        {R"({"m_FogDensity": 2})", 1.0f, 0.5f, 0.2f},
        {R"({"m_FogDensity": -3, "m_HaloStrength": -1})", 0.0f, 0.0f, 0.2f},
        {R"({"m_HaloStrength": 1.5})", 0.01f, 1.0f, 0.2f},
    };
    for (const Case& c : cases)
    {
        // Without the reset a field set by one case would carry over into the next, and the
        // expected defaults 0.01 and 0.5 would fail.
        m_Settings->Reset();
        Apply(c.fields);
        EXPECT_FLOAT_EQ(c.density, m_Settings->GetFogDensity()) << c.fields;
        EXPECT_FLOAT_EQ(c.halo, m_Settings->GetHaloStrength()) << c.fields;
        EXPECT_FLOAT_EQ(c.ambientRed, m_Settings->GetAmbientLight().r) << c.fields;
    }
    // The last case touched the halo strength alone, so these four are still the values Reset
    // gives.
    EXPECT_EQ(3, m_Settings->GetFogMode());
    EXPECT_FLOAT_EQ(300.0f, m_Settings->GetLinearFogEnd());
    EXPECT_FLOAT_EQ(1.0f, m_Settings->GetFlareStrength());
    EXPECT_FLOAT_EQ(3.0f, m_Settings->GetFlareFadeSpeed());
}

TEST_F(RenderSettingsTest, FogReachesTheShaders)
{
    Apply(R"({"m_Fog": false, "m_FogMode": 2, "m_FogDensity": 0.3, "m_LinearFogStart": 5, "m_LinearFogEnd": 50})");
    m_Settings->ApplyFog();
    // Fog that is off still writes its values: start and end are pushed far out and the density is
    // zero, whatever the stored mode 2 and density 0.3 say.
    EXPECT_EQ(0, GetSceneFogMode());
    EXPECT_EQ(Vector4f(10000, 10000, 10000, 10000), Builtin("ardyn_FogStart"));
    EXPECT_EQ(Vector4f(20000, 20000, 20000, 20000), Builtin("ardyn_FogEnd"));
    EXPECT_EQ(Vector4f(0, 0, 0, 0), Builtin("ardyn_FogDensity"));
    EXPECT_EQ(0.0f, m_Settings->FogFactorAt(10.0f));

    // Mode, density, start and end are still those of the first Apply; switching the flag on is
    // enough to bring them out.
    Apply(R"({"m_Fog": true})");
    m_Settings->ApplyFog();
    EXPECT_EQ(2, GetSceneFogMode());
    EXPECT_EQ(Vector4f(5, 5, 5, 5), Builtin("ardyn_FogStart"));
    EXPECT_EQ(Vector4f(50, 50, 50, 50), Builtin("ardyn_FogEnd"));
    EXPECT_FLOAT_EQ(0.3f, Builtin("ardyn_FogDensity").w);
    // Mode 2 is squared exponential fog: 0.3 * 10 = 3, squared 9, so the factor is 1 - e^-9, about
    // 0.9999.
    EXPECT_FLOAT_EQ(1.0f - std::exp(-9.0f), m_Settings->FogFactorAt(10.0f));
    // Gamma space: the colour as stored.
    EXPECT_FLOAT_EQ(0.5f, Builtin("ardyn_FogColor").x);

    // Linear space: r, g, b through the sRGB curve, alpha unchanged.
    m_Settings->ApplyFog(1);
    const Vector4f color = Builtin("ardyn_FogColor");
    EXPECT_NEAR(0.214f, color.x, 0.001f);
    EXPECT_NEAR(0.214f, color.z, 0.001f);
    EXPECT_FLOAT_EQ(1.0f, color.w);
}

TEST_F(RenderSettingsTest, AmbientIsHalvedOnTheDevice)
{
    // Declared before the Apply calls so that they land in this recorder.
    RecordingGfxDevice device;
    m_Settings->SetAmbientLight(ColorRGBAf(0.5f, 0.4f, 1.0f, 1.0f));
    m_Settings->ApplyAmbient();
    // Each channel is halved, alpha included: 0.5, 0.4, 1, 1 arrive as 0.25, 0.2, 0.5, 0.5.
    EXPECT_FLOAT_EQ(0.25f, device.ambient[0]);
    EXPECT_FLOAT_EQ(0.2f, device.ambient[1]);
    EXPECT_FLOAT_EQ(0.5f, device.ambient[2]);
    EXPECT_FLOAT_EQ(0.5f, device.ambient[3]);
    m_Settings->ApplyAmbient(1);
    // With the argument 1 the sRGB curve comes before the halving: 0.5 becomes about 0.214, then
    // 0.107.
    EXPECT_NEAR(0.214f * 0.5f, device.ambient[0], 0.001f);
    EXPECT_FLOAT_EQ(0.5f, device.ambient[3]);
}

TEST_F(RenderSettingsTest, LoadingBindsTheLightTexturesAndClearsTheDeviceLights)
{
    RecordingGfxDevice device;
    m_Settings->OnLoaded(kOnLoadedReadFromFile);
    EXPECT_TRUE(AreBuiltinTexturesCreated());
    EXPECT_EQ(0, device.lightCount);
    // Counting the call shows that the zero was sent by loading and is not just an untouched
    // value.
    EXPECT_EQ(1, device.CountCalls("SetLightCount"));

    Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties();
    ASSERT_NE(nullptr, global);
    const TexEnv* attenuation = global->FindTexEnv(FastPropertyName("_LightTextureB0"));
    ASSERT_NE(nullptr, attenuation);
    EXPECT_EQ(GetAttenuationTexture()->GetTextureID(), attenuation->GetAssignedTextureID());
    const TexEnv* halo = global->FindTexEnv(FastPropertyName("_HaloFalloff"));
    ASSERT_NE(nullptr, halo);
    EXPECT_EQ(GetHaloTexture()->GetTextureID(), halo->GetAssignedTextureID());

    // A stored halo texture replaces the built-in one.
    Texture2D* white = GetWhiteTexture();
    m_Settings->SetHaloTexture(white);
    // The setter binds at once, with no second OnLoaded. The entry is looked up afresh, so the
    // check does not lean on the earlier halo pointer.
    EXPECT_EQ(white->GetTextureID(), global->FindTexEnv(FastPropertyName("_HaloFalloff"))->GetAssignedTextureID());
}

TEST_F(RenderSettingsTest, WithoutASpotCookieTheBuiltinSoftCookieIsAskedFor)
{
    // The built-in table reports a missing resource once for the process,
    // and other tests load it: the question is asked in a fresh process.
    ExpectInAFreshProcess([this] {
        // The log is captured before the cookie is requested, because the message comes during
        // GetSpotCookie. A returned text describes what went wrong.
        CapturedLog log;
        if (m_Settings->GetSpotCookie() != nullptr)
            return std::string("a cookie without the built-in resources");
        if (log.Count("Soft.psd") != 1)
            return "\"Soft.psd\" named " + std::to_string(log.Count("Soft.psd")) + " times";
        return std::string();
    });
    Texture2D* white = GetWhiteTexture();
    m_Settings->SetSpotCookie(white);
    EXPECT_EQ(white, m_Settings->GetSpotCookie());
}

TEST_F(RenderSettingsTest, TheSkyboxMaterialIsAStoredReference)
{
    TypeTree tree;
    GenerateTypeTree(*m_Settings, tree, 0);
    const TypeTree* skybox = TypeTree::FindByPath(tree, "m_SkyboxMaterial");
    ASSERT_NE(nullptr, skybox);
    EXPECT_EQ("PPtr<Material>", std::string(skybox->m_TypeName.c_str()));
    // Masking with 2048 looks at that one bit, so other meta flags may change without upsetting
    // the test. The skybox reference carries the bit and the halo strength does not.
    EXPECT_EQ(2048u, skybox->m_MetaFlags & 2048u);
    const TypeTree* ambient = TypeTree::FindByPath(tree, "m_AmbientLight");
    ASSERT_NE(nullptr, ambient);
    EXPECT_EQ(2048u, ambient->m_MetaFlags & 2048u);
    const TypeTree* halo = TypeTree::FindByPath(tree, "m_HaloStrength");
    ASSERT_NE(nullptr, halo);
    EXPECT_EQ(0u, halo->m_MetaFlags & 2048u);
    // Comes last, since the nodes looked up above belong to this tree.
    tree.DestroyChildren();
}
} // namespace
} // namespace CameraTests
