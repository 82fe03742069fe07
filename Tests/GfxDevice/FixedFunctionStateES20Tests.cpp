// The fixed-function values the ES 2.0 device keeps for its generated
// programs: lights, material and the fog values the draw preparation
// derives.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace
{
class FixedFunctionStateES20 : public testing::Test
{
protected:
    void SetUp() override
    {
        m_GL = std::make_unique<HeadlessGL>(2, 8, 8);
        ASSERT_TRUE(m_GL->IsReady());
    }
    GfxDeviceGLES20& Device() { return static_cast<GfxDeviceGLES20&>(m_GL->Device()); }
    const Vector4f& Builtin(int index) const
    {
        return m_GL->Device().GetBuiltinParamValues().GetVectorParam(index);
    }

    std::unique_ptr<HeadlessGL> m_GL;
};
} // namespace

TEST_F(FixedFunctionStateES20, LightCountStopsAtFourAndSilencesTheLightsAfterIt)
{
    GfxLightDesc light;
    light.type = kLightPoint;
    light.color[0] = light.color[1] = light.color[2] = light.color[3] = 1.0f;
    for (int i = 0; i < 4; ++i)
        Device().SetLight(i, light);
    Device().SetLightCount(6);
    EXPECT_EQ(4, Device().GetFixedFunctionState().lightCount);
    Device().SetLightCount(1);
    EXPECT_EQ(1, Device().GetFixedFunctionState().lightCount);
    for (int i = 1; i < 4; ++i)
    {
        const Vector4f& color = Builtin(kShaderVecLightColor0 + i);
        const Vector4f& position = Builtin(kShaderVecLightPosition0 + i);
        EXPECT_EQ(0.0f, color.x + color.y + color.z + color.w) << "light " << i;
        EXPECT_EQ(1.0f, position.z) << "light " << i;
        EXPECT_EQ(0.0f, position.x + position.y + position.w) << "light " << i;
    }
    EXPECT_EQ(1.0f, Builtin(kShaderVecLightColor0).x);
}

TEST_F(FixedFunctionStateES20, MaterialShininessIsScaledTo128AndColoursAreOpaque)
{
    struct Case
    {
        float shininess;
        float stored;
    };
    const Case cases[] = {{0.5f, 64.0f}, {2.0f, 128.0f}, {-1.0f, 0.0f}};
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0.0f}, diffuse[4] = {0.4f, 0.5f, 0.6f, 0.25f};
    for (const Case& c : cases)
    {
        Device().SetMaterialColors(ambient, diffuse, ambient, ambient, c.shininess);
        const GfxDeviceGLES::FixedFunctionState& ff = Device().GetFixedFunctionState();
        EXPECT_EQ(c.stored, ff.shininess) << "shininess " << c.shininess;
        EXPECT_EQ(1.0f, ff.ambient[3]);
        EXPECT_EQ(1.0f, ff.specular[3]);
        EXPECT_EQ(1.0f, ff.emissive[3]);
        EXPECT_EQ(0.25f, ff.diffuse[3]);
        EXPECT_EQ(0.3f, ff.ambient[2]);
    }
}

TEST_F(FixedFunctionStateES20, FogValuesOfTheDrawFollowTheModeAndRange)
{
    struct Case
    {
        int mode;
        float start, end, density;
        float z, w;
    };
    // Linear fog with no range has no slope instead of an infinite one.
    const Case cases[] = {{1, 10.0f, 20.0f, 0.5f, -0.1f, 2.0f},
                          {1, 5.0f, 5.0f, 0.5f, 0.0f, 0.0f},
                          {2, 10.0f, 20.0f, 2.0f, 0.0f, 0.0f},
                          {3, 10.0f, 20.0f, 1.0f, 0.0f, 0.0f}};
    CombinerSetup none;
    Device().ApplyCombinerStages(none, nullptr, nullptr);
    for (const Case& c : cases)
    {
        GfxFogParams fog;
        fog.mode = c.mode;
        fog.start = c.start;
        fog.end = c.end;
        fog.density = c.density;
        fog.color[0] = 0.75f;
        Device().SetFog(fog);
        Device().PrepareDraw(0);
        const Vector4f& params = Builtin(kShaderVecFFFogParams);
        EXPECT_FLOAT_EQ(c.density * 1.2011224f, params.x) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(c.density * 1.4426950f, params.y) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(c.z, params.z) << "mode " << c.mode << " range " << c.start << ".." << c.end;
        EXPECT_FLOAT_EQ(c.w, params.w) << "mode " << c.mode << " range " << c.start << ".." << c.end;
        EXPECT_EQ(0.75f, Builtin(kShaderVecFFFogColor).x);
    }
}
