/*
 * Checks how culled lights are shared out for one object, between a main light, additive passes,
 * up to four vertex lights and spherical harmonics (SH), and what is then written to shader
 * parameters and keywords. Make fills m_Set and m_Indices, Select runs the selection into
 * m_Stream, and Additive and Vertex turn the result into light pointers to compare with At. The
 * setup functions write to the device and Builtin reads the values back. Make has to come before
 * Select, and another Make replaces the lights that earlier results point to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace CameraTests
{
namespace
{
// Render mode 0 is automatic, 1 ranks a light above automatic ones whatever the intensities used
// here, and 2 keeps it out of the additive passes.
struct LightSetup
{
    int type;
    float intensity;
    int renderMode;
};

// Builds culled lights directly: every light at the object's centre, so a
// light's importance is its intensity (white light) plus its mode bias.
class LightSelectionTest : public CameraTest
{
protected:
    void SetUp() override
    {
        MeshRenderer& renderer = MakeRenderer("Object");
        m_Node.renderer = &renderer;
        m_Node.worldMatrix.SetIdentity();
        // The extents enter the expected numbers: their squared length, 3 x 0.25 = 0.75, sets the
        // attenuation of lights that go to the SH.
        m_Node.worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        m_Node.localAABB = m_Node.worldAABB;
        m_Node.invScale = 1.0f;
    }

    void Make(const std::vector<LightSetup>& setups)
    {
        // Selections hold pointers to the entries of this list, so a test must finish with its
        // results before it calls Make again.
        m_Set.Clear();
        m_Set.lights.reserve(setups.size());
        m_Indices.clear();
        for (const LightSetup& setup : setups)
        {
            Light& light = MakeLight("Light", setup.type);
            light.SetIntensity(setup.intensity);
            light.SetRenderMode(setup.renderMode);
            light.SetRange(100.0f);
            CulledLight culled;
            culled.light = &light;
            culled.type = setup.type;
            culled.renderMode = setup.renderMode;
            culled.cullingMask = -1;
            culled.onScreen = true;
            m_Indices.push_back(int(m_Set.lights.size()));
            m_Set.lights.push_back(culled);
            // Only the count is kept here; hasMainLight is not set, so a test that needs it sets
            // it itself.
            if (setup.type == kLightKindDirectional)
                ++m_Set.directionalCount;
        }
    }

    const ObjectLightSet& Select(ForwardLightRequest request)
    {
        // The request is a copy, so a caller can use the same options for several selections. The
        // result is a reference to the newest set in m_Stream; read it before selecting again.
        request.node = &m_Node;
        SelectForwardLights(m_Indices.data(), int(m_Indices.size()), &m_Set, request, m_Stream);
        return m_Stream.sets.back();
    }

    std::vector<Light*> Additive(const ObjectLightSet& set) const
    {
        std::vector<Light*> lights;
        for (int i = 0; i < set.additiveCount; ++i)
            lights.push_back(GetAdditiveLight(m_Stream, set, i)->light);
        return lights;
    }
    std::vector<Light*> Vertex(const ObjectLightSet& set) const
    {
        std::vector<Light*> lights;
        for (int i = 0; i < set.vertexCount; ++i)
            lights.push_back(GetVertexLight(m_Stream, set, i)->light);
        return lights;
    }
    Light* At(int i) { return m_Set.lights[size_t(i)].light; }

    static Vector4f Builtin(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
        return GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index);
    }

    VisibleNode m_Node;
    CulledLightSet m_Set;
    std::vector<int> m_Indices;
    ForwardLightStream m_Stream;
};

TEST_F(LightSelectionTest, WithoutLightsOnlyAmbientReachesTheObject)
{
    RecordingGfxDevice device;
    Make({});
    ForwardLightRequest options;
    options.ambient = ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f);
    const ObjectLightSet& set = Select(options);
    // Coefficients lie in red, green, blue triples, so 0 to 2 are the constant term and the other
    // 24 values must stay 0. Red is 0.2 x 3.5449 = 0.709.
    EXPECT_FLOAT_EQ(0.2f * 3.5449078f, set.sh[0]);
    EXPECT_FLOAT_EQ(0.6f * 3.5449078f, set.sh[2]);
    for (int k = 3; k < 27; ++k)
        EXPECT_EQ(0.0f, set.sh[k]) << k;
    EXPECT_EQ(nullptr, set.mainLight);
    EXPECT_EQ(0, set.additiveCount);
    EXPECT_EQ(0, set.vertexCount);
    EXPECT_EQ(1.0f, set.lastAdditiveFade);
    EXPECT_EQ(1.0f, set.lastVertexFade);

    // Keyword and colour are put in the wrong state first, because the base pass has to clear what
    // an earlier object left behind.
    GlobalShaderKeywords.Enable(GetShaderKeywordIndex("VERTEXLIGHT_ON"));
    device.GetBuiltinParamValues().SetVectorParam(kShaderVecLightColor0Forward, Vector4f(1, 1, 1, 1));
    SetupForwardBaseLights(m_Stream, set);
    EXPECT_FALSE(GlobalShaderKeywords.IsEnabled(GetShaderKeywordIndex("VERTEXLIGHT_ON")));
    EXPECT_EQ(Vector4f(0, 0, 0, 0), Builtin("_LightColor0"));
    // The ambient term alone: constant L0 / (2√π) = ambient · 3.5449 / 3.5449.
    EXPECT_NEAR(0.2f, Builtin("ardyn_SHAr").w, 1e-6f);
    EXPECT_NEAR(0.6f, Builtin("ardyn_SHAb").w, 1e-6f);
    EXPECT_EQ(1.0f, Builtin("ardyn_SHC").w);
}

TEST_F(LightSelectionTest, AdditiveLightsFollowThePixelLightCount)
{
    struct Case
    {
        int pixelLights;
        bool noAdditive;
        std::vector<LightSetup> lights;
        std::vector<int> additive;
        std::vector<int> vertex;
    };
    const Case cases[] = {
        // Count 0: automatic lights are vertex lights, important ones stay additive.
        {0, false, {{kLightKindPoint, 3, 0}, {kLightKindPoint, 2, 1}}, {1}, {0}},
        {1, false, {{kLightKindPoint, 3, 0}, {kLightKindPoint, 2, 0}}, {0}, {1}},
        // Not important lights never become additive.
        {4, false, {{kLightKindPoint, 3, 2}}, {}, {0}},
        // No additive pass: everything goes per vertex, by importance.
        {4, true, {{kLightKindPoint, 3, 0}, {kLightKindPoint, 2, 1}}, {}, {1, 0}},
    };
    // In the first case light 1 is additive although the count is 0, so the count does not hold
    // back important lights. In the last, its mode puts it before light 0 in the vertex list
    // despite intensity 2 against 3.
    for (const Case& c : cases)
    {
        Make(c.lights);
        ForwardLightRequest options;
        options.pixelLightCount = c.pixelLights;
        options.lacksAdditivePass = c.noAdditive;
        const ObjectLightSet& set = Select(options);
        std::vector<Light*> additive, vertex;
        for (int i : c.additive)
            additive.push_back(At(i));
        for (int i : c.vertex)
            vertex.push_back(At(i));
        EXPECT_EQ(additive, Additive(set)) << c.pixelLights;
        EXPECT_EQ(vertex, Vertex(set)) << c.pixelLights;
    }
}

TEST_F(LightSelectionTest, TheLastAdditiveLightBlendsIntoTheVertexLights)
{
    Make({{kLightKindPoint, 10, 0}, {kLightKindPoint, 9, 0}, {kLightKindPoint, 5, 0}});
    ForwardLightRequest options;
    options.pixelLightCount = 2;
    const ObjectLightSet& set = Select(options);
    EXPECT_EQ((std::vector<Light*>{At(0), At(1)}), Additive(set));
    // The fade tells where the weakest additive light stands between the strongest one and the
    // first light left out: 4 / 5.001 = 0.7998. It nears 0 as 9 falls towards 5, so a light
    // changes lists without a jump. The 0.001 avoids a division by zero when the importances are
    // equal.
    EXPECT_NEAR((9.0f - 5.0f) / (10.0f - 5.0f + 0.001f), set.lastAdditiveFade, 1e-5f);
    EXPECT_NEAR(0.7998f, set.lastAdditiveFade, 1e-4f);
    EXPECT_EQ((std::vector<Light*>{At(1), At(2)}), Vertex(set));
    EXPECT_EQ(1.0f, set.lastVertexFade);

    // The shared light's vertex colour is its complementary share.
    RecordingGfxDevice device;
    SetupForwardBaseLights(m_Stream, set);
    EXPECT_TRUE(GlobalShaderKeywords.IsEnabled(GetShaderKeywordIndex("VERTEXLIGHT_ON")));
    // Light 1 is in both lists: its vertex share is 18 x 0.2002 = 3.60, and the additive pass has
    // the other 0.7998. Vertex colours carry a factor of 2.
    EXPECT_NEAR(2.0f * 9.0f * (1.0f - set.lastAdditiveFade), Builtin("ardyn_LightColor0").x, 1e-4f);
    EXPECT_NEAR(2.0f * 5.0f, Builtin("ardyn_LightColor1").x, 1e-4f);
    // Slot 2 has no light, so its colour must be 0 and its attenuation 1.
    EXPECT_EQ(0.0f, Builtin("ardyn_LightColor2").x);
    EXPECT_EQ(1.0f, Builtin("ardyn_4LightAtten0").z);
    GlobalShaderKeywords.Reset();

    // A render-mode gap of 1000 or more next to it: no blend.
    Make({{kLightKindPoint, 10, 1}, {kLightKindPoint, 9, 0}, {kLightKindPoint, 5, 0}});
    // With light 0 at least 1000 above light 1, the formula would give at most about 4 / 1004 and
    // light 1 would all but vanish from its pass. So the fade stays 1 and light 1 is not repeated
    // as a vertex light.
    const ObjectLightSet& gap = Select(options);
    EXPECT_EQ(1.0f, gap.lastAdditiveFade);
    EXPECT_EQ((std::vector<Light*>{At(0), At(1)}), Additive(gap));
    EXPECT_EQ((std::vector<Light*>{At(2)}), Vertex(gap));
}

TEST_F(LightSelectionTest, LightmappedObjectsTakeNoVertexOrSHLights)
{
    Make({{kLightKindDirectional, 5, 0}, {kLightKindPoint, 4, 0}, {kLightKindPoint, 3, 0},
          {kLightKindPoint, 2, 0}});
    // The main light does not use up the pixel light count, so light 1 still gets the single
    // additive place. Lights 2 and 3 are left out altogether.
    m_Set.hasMainLight = true;
    ForwardLightRequest options;
    options.pixelLightCount = 1;
    options.lightmapped = true;
    options.ambient = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    const ObjectLightSet& set = Select(options);
    EXPECT_EQ(&m_Set.lights[0], set.mainLight);
    EXPECT_EQ((std::vector<Light*>{At(1)}), Additive(set));
    EXPECT_EQ(0, set.vertexCount);
    for (int k = 1; k < 9; ++k)
        EXPECT_EQ(0.0f, set.sh[k * 3]) << k;
    // Lights at the object's centre have no direction and would add to this constant term. Finding
    // just the ambient 1.7725 shows that lights 2 and 3 did not go to the SH.
    EXPECT_FLOAT_EQ(0.5f * 3.5449078f, set.sh[0]);
}

TEST_F(LightSelectionTest, VertexLightsBeyondFourGoToTheSH)
{
    Make({{kLightKindPoint, 6, 0}, {kLightKindPoint, 5, 0}, {kLightKindPoint, 4, 0}, {kLightKindPoint, 3, 0},
          {kLightKindPoint, 2, 0}, {kLightKindPoint, 1, 0}});
    ForwardLightRequest options;
    options.pixelLightCount = 0;
    const ObjectLightSet& set = Select(options);
    EXPECT_EQ((std::vector<Light*>{At(0), At(1), At(2), At(3)}), Vertex(set));
    // The two weakest lights are in the SH (at the centre: no direction),
    // attenuated by the object's size: 1 / (1 + 0.75 · 25 / 100²).
    const float expected = 2.0f * (2.0f + 1.0f) / 1.001875f * 2.956793f * 0.282095f;
    // The product is 2 x 3 / 1.001875 x 0.8341 = 4.995. The 100 in the attenuation is the range
    // given in Make.
    EXPECT_NEAR(expected, set.sh[0], 1e-4f);
    // V = 3: the fourth light blends with its neighbours 4 and 2.
    EXPECT_NEAR((3.0f - 2.0f) / (4.0f - 2.0f + 0.001f), set.lastVertexFade, 1e-5f);
}

TEST_F(LightSelectionTest, DirectionalLightsAreTheMainLightOrSH)
{
    Make({{kLightKindDirectional, 1, 0}, {kLightKindDirectional, 0.5f, 2}});
    ForwardLightRequest options;
    const ObjectLightSet& set = Select(options);
    // The first directional light found becomes the main light; a second
    // one that is not important goes into the SH.
    ASSERT_NE(nullptr, set.mainLight);
    EXPECT_EQ(At(0), set.mainLight->light);
    EXPECT_EQ(0, set.vertexCount);
    EXPECT_NE(0.0f, set.sh[0]);

    // The base pass writes the main light's direction and colour.
    RecordingGfxDevice device;
    SetupForwardBaseLights(m_Stream, set);
    const Vector4f toLight = Builtin("_WorldSpaceLightPos0");
    // The light shines along +Z, so the vector towards it is -Z. Its w of 0 marks a direction,
    // where a point light has a position with w 1.
    EXPECT_NEAR(-1.0f, toLight.z, 1e-6f);
    EXPECT_EQ(0.0f, toLight.w);
    EXPECT_EQ(Vector4f(1, 1, 1, 1), Builtin("_LightColor0"));
    EXPECT_TRUE(GlobalShaderKeywords.IsEnabled(kLightKeywordDirectional));
    GlobalShaderKeywords.Reset();

    // The additive pass of a point light: position with w 1, faded colour.
    Make({{kLightKindPoint, 1, 0}});
    SetupForwardAddLight(m_Set.lights[0], 0.25f);
    EXPECT_EQ(1.0f, Builtin("_WorldSpaceLightPos0").w);
    EXPECT_FLOAT_EQ(0.25f, Builtin("_LightColor0").x);
    GlobalShaderKeywords.Reset();
}

TEST_F(LightSelectionTest, VertexLitObjectsGetTheMostImportantLights)
{
    RecordingCaps caps;
    caps.maxLights = 4;
    RecordingGfxDevice device(caps);
    Make({{kLightKindPoint, 1, 0}, {kLightKindPoint, 5, 0}, {kLightKindPoint, 3, 0}, {kLightKindPoint, 4, 0},
          {kLightKindPoint, 2, 0}, {kLightKindPoint, 6, 0}});
    // Six lights compete for the device's four places. Intensities 6, 5, 4 and 3 win, in that
    // order, which are lights 5, 1, 3 and 2. The device is made before the call because its limit
    // decides how many are taken.
    ASSERT_EQ(4, SelectVertexLitLights(m_Indices.data(), int(m_Indices.size()), m_Set, m_Node, m_Stream.lights));
    const std::vector<Light*> expected{At(5), At(1), At(3), At(2)};
    ASSERT_EQ(4u, m_Stream.lights.size());
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], m_Stream.lights[i]->light) << i;
}
} // namespace
} // namespace CameraTests
