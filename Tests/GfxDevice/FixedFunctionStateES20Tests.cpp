// The fixed-function values the ES 2.0 device keeps for its generated
// programs: lights, material, the fog values the draw preparation derives,
// and texture stages whose textures and colours come from a property sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GfxDeviceProperties.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Tests/GfxDevice/DrawState.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace
{
// A new 8 by 8 ES 2.0 context is made for each test, so lights, fog and stages set by one test
// don't reach the next.
class FixedFunctionStateES20 : public testing::Test
{
protected:
    void SetUp() override
    {
        m_GL = std::make_unique<HeadlessGL>(2, 8, 8);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the device
        // without checking it again.
        ASSERT_TRUE(m_GL->IsReady());
    }
    // The cast relies on the 2 passed to HeadlessGL in SetUp, which makes its device the ES 2.0
    // one.
    GfxDeviceGLES20& Device() { return static_cast<GfxDeviceGLES20&>(m_GL->Device()); }
    // Reads the vector that shaders would receive, as opposed to GetFixedFunctionState, which
    // shows the device's own record.
    const Vector4f& Builtin(int index) const
    {
        return m_GL->Device().GetBuiltinParamValues().GetVectorParam(index);
    }

    std::unique_ptr<HeadlessGL> m_GL;
};
} // namespace

TEST_F(FixedFunctionStateES20, LightCountStopsAtFourAndSilencesTheLightsAfterIt)
{
    // All four lights start out white, so a zero colour found later can only come from
    // SetLightCount.
    GfxLightDesc light;
    light.type = kLightPoint;
    light.color[0] = light.color[1] = light.color[2] = light.color[3] = 1.0f;
    for (int i = 0; i < 4; ++i)
        Device().SetLight(i, light);
    Device().SetLightCount(6);
    EXPECT_EQ(4, Device().GetFixedFunctionState().lightCount);
    Device().SetLightCount(1);
    EXPECT_EQ(1, Device().GetFixedFunctionState().lightCount);
    // With a count of 1, lights 1 to 3 must hold a black colour and the position (0, 0, 1, 0). A
    // shader that still computes them then adds nothing, and the position remains a usable
    // direction of length one. Light 0 keeps its colour.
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
    // Shininess is limited to the range 0 to 1 and then multiplied by 128: 0.5 gives 64, 2.0 is
    // cut to 1 and gives 128, and -1.0 is raised to 0.
    const Case cases[] = {{0.5f, 64.0f}, {2.0f, 128.0f}, {-1.0f, 0.0f}};
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0.0f}, diffuse[4] = {0.4f, 0.5f, 0.6f, 0.25f};
    for (const Case& c : cases)
    {
        // The ambient array, whose alpha is 0, also serves as specular and emissive colour. All
        // three must come back with an alpha of 1, while diffuse keeps its own 0.25.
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
    // z and w describe the line of linear fog, z = -1 / (end - start) and w = end / (end - start).
    // For 10 to 20 that is -0.1 and 2, so z * distance + w falls from 1 at 10 to 0 at 20. The
    // other modes leave both at 0.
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
    // Puts a setup without stages in place before the first draw is prepared; the fog cases need
    // no texture or property sheet.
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
        // The parameters are derived here and not in SetFog, so they have to be read after this
        // call. Nothing is drawn.
        Device().PrepareDraw(0);
        const Vector4f& params = Builtin(kShaderVecFFFogParams);
        // x and y follow the density in linear mode too: a density of 0.5 gives 0.6005612 and
        // 0.7213475.
        EXPECT_FLOAT_EQ(c.density * 1.2011224f, params.x) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(c.density * 1.4426950f, params.y) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(c.z, params.z) << "mode " << c.mode << " range " << c.start << ".." << c.end;
        EXPECT_FLOAT_EQ(c.w, params.w) << "mode " << c.mode << " range " << c.start << ".." << c.end;
        EXPECT_EQ(0.75f, Builtin(kShaderVecFFFogColor).x);
    }
}

TEST_F(FixedFunctionStateES20, CombinerSetupNeedsACoordinateAttributePerStage)
{
    // The limit comes from the running context, so the counts below are relative to it. With 16
    // attributes, 13 stages are refused and 12 are accepted.
    const int attributes = GetGpuCaps().maxAttributes;
    std::vector<TextureStageCombiners> stages(static_cast<size_t>(attributes));
    // Each code carries its index, and alpha codes are offset by 100, so a mixed-up stage or a
    // swap of colour and alpha would show.
    for (size_t i = 0; i < stages.size(); ++i)
        stages[i].colorCombiner = uint32_t(i), stages[i].alphaCombiner = uint32_t(100 + i);
    // Position, colour and normal take three attributes.
    EXPECT_EQ(nullptr, Device().CreateCombinerSetup(attributes - 3, stages.data()));
    CombinerSetup* setup = Device().CreateCombinerSetup(attributes - 4, stages.data());
    ASSERT_NE(nullptr, setup);
    // The setup keeps the full stage count and points at the caller's descriptions instead of
    // copying them, so the array has to outlive the setup.
    EXPECT_EQ(attributes - 4, setup->stageCount);
    EXPECT_EQ(stages.data(), setup->descriptions);
    // The codes of every stage a texture unit can take.
    const int last = std::min(attributes - 5, int(std::size(setup->stages)) - 1);
    // The last index is the smaller of two ends: that of the accepted stages and that of the
    // setup's own array, which may be shorter than the stage count.
    EXPECT_EQ(uint32_t(last), setup->stages[last].colorCombiner);
    EXPECT_EQ(uint32_t(100 + last), setup->stages[last].alphaCombiner);
    // Takes the pointer by reference and sets it to null, which the next line checks.
    Device().DeleteCombinerSetup(setup);
    EXPECT_EQ(nullptr, setup);
}

namespace
{
// A material's sheet: one texture and two value properties.
class StageSheet : public ShaderPropertySource
{
public:
    // The numbers just have to differ from each other and from -1, which the tests use for a stage
    // without such a property.
    enum
    {
        kTexture = 5,
        kTint = 7,
        kQuarter = 8,
        kShift = 9
    };
    // Returns how many floats were written, at most maxCount, and 0 for a property the sheet
    // doesn't have. A caller asking for a single float of kQuarter gets 0.25; the zeros behind it
    // fill up a request for four.
    int GetFloats(int propertyID, float* out, int maxCount) const override
    {
        const float tint[4] = {0.5f, 1.0f, 1.0f, 1.0f};
        const float quarter[4] = {0.25f, 0, 0, 0};
        if (propertyID == kShift)
        {
            // Moves u by half the texture.
            Matrix4x4f shift;
            shift.SetTranslate(Vector3f(0.5f, 0, 0));
            const int count = std::min(maxCount, 16);
            std::memcpy(out, shift.GetPtr(), sizeof(float) * size_t(count));
            return count;
        }
        const float* values = propertyID == kTint ? tint : propertyID == kQuarter ? quarter : nullptr;
        if (values == nullptr)
            return 0;
        std::memcpy(out, values, sizeof(float) * size_t(std::min(maxCount, 4)));
        return std::min(maxCount, 4);
    }
    // Hands out the texture ID held at the time of the call, so a test must set it before it
    // applies a setup. The identity matrix leaves any movement of the texture to the stage's
    // matrix property.
    bool GetTexture(int propertyID, TextureBinding& out) const override
    {
        if (propertyID != kTexture)
            return false;
        out.texID = texture;
        out.flags = uint16_t(kTexDim2D | 0x100);
        out.matrix.SetIdentity();
        return true;
    }
    TextureID texture = 0;
};
} // namespace

// A stage's matrix property places its texture: shifted by half a texture,
// the left of the screen shows the right texel.
TEST_F(FixedFunctionStateES20, AStagesMatrixPropertyMovesItsTexture)
{
    StageSheet sheet;
    // Two texels side by side, red on the left and green on the right. Nearest filtering keeps
    // them from blending.
    const uint8_t texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    sheet.texture = GfxDevice::CreateTextureID();
    Device().UploadTexture2D(sheet.texture, kTexDim2D, texels, 8, 2, 1, 4, 1, 0, 0, 0, 0);
    Device().SetTextureParams(sheet.texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
    SetFullScreenView(Device(), 8, 8);
    SetOpaqueWithoutDepth(Device());
    struct Case
    {
        int matrixProperty;
        std::vector<int> left;
    };
    // The pixel read below is column 1 of 8, whose centre has u = 1.5 / 8 = 0.1875 and falls on
    // the red texel. The shift raises that to 0.6875, past the middle of the texture, so green is
    // expected.
    const Case cases[] = {{-1, {255, 0, 0, 255}}, {StageSheet::kShift, {0, 255, 0, 255}}};
    for (const Case& c : cases)
    {
        TextureStageCombiners stage;
        stage.textureProperty = StageSheet::kTexture;
        stage.matrixProperty = c.matrixProperty;
        // Plain replace: the output is the texel itself, so no vertex colour has to be bound.
        stage.colorCombiner = stage.alphaCombiner = MakeCombinerCode(0, 1, 0, 0, 0, 1);
        CombinerSetup* setup = Device().CreateCombinerSetup(1, &stage);
        ASSERT_NE(nullptr, setup);
        Device().ApplyCombinerSetup(*setup, &sheet);
        const float black[4] = {0, 0, 0, 0};
        // The clear leaves an alpha of 0, so a draw that misses the pixel fails on the alpha
        // channel.
        Device().Clear(kGfxClearAll, black, 1.0f, 0);
        // Must match the layout of the chunk, which is filled with one memcpy: position, then
        // coordinates, five floats or 20 bytes per vertex with no gap.
        struct Vertex
        {
            float position[3];
            float uv[2];
        };
        const Vertex quad[4] = {
            {{-1, -1, 0}, {0, 0}}, {{1, -1, 0}, {1, 0}}, {{1, 1, 0}, {1, 1}}, {{-1, 1, 0}, {0, 1}}};
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        DynamicVBO& vbo = Device().GetDynamicVBO();
        void* vertexOut = nullptr;
        void* indexOut = nullptr;
        ASSERT_TRUE(vbo.GetChunk((1 << kShaderChannelVertex) | (1 << kShaderChannelTexCoord0), 4, 6,
                                 kDrawIndexedTriangles, &vertexOut, &indexOut));
        std::memcpy(vertexOut, quad, sizeof(quad));
        std::memcpy(indexOut, indices, sizeof(indices));
        // The chunk is closed with the counts really written, and this has to happen before
        // DrawChunk.
        vbo.ReleaseChunk(4, 6);
        ChannelBindings channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
        vbo.DrawChunk(channels);
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError()) << c.matrixProperty;
        uint8_t pixel[4] = {};
        ASSERT_TRUE(Device().ReadPixelsRGBA(1, 3, 1, 1, pixel));
        // One step of tolerance allows for rounding in the 8-bit target.
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_NEAR(c.left[ch], pixel[ch], 1) << c.matrixProperty << " channel " << ch;
        // The setup points at stage, a local of this iteration, so it's deleted before that goes
        // out of scope.
        Device().DeleteCombinerSetup(setup);
    }
    Device().DeleteTexture(sheet.texture);
}

TEST_F(FixedFunctionStateES20, CombinerSetupTakesTheStagesTextureAndColourFromTheSheet)
{
    StageSheet sheet;
    // With a single texel the whole quad has one colour, and it doesn't matter which covered pixel
    // is read.
    const uint8_t texel[4] = {255, 128, 0, 255};
    sheet.texture = GfxDevice::CreateTextureID();
    Device().UploadTexture2D(sheet.texture, kTexDim2D, texel, 4, 1, 1, 4, 1, 0, 0, 0, 0);
    Device().SetTextureParams(sheet.texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
    SetFullScreenView(Device(), 8, 8);
    SetOpaqueWithoutDepth(Device());

    struct Case
    {
        const char* name;
        int colorProperty;
        // Used when colorProperty is -1. A component is either a literal in val or, through name,
        // a float property of the sheet.
        FloatVal components[4];
        std::vector<int> rgba;
    };
    FloatVal one, quarter;
    one.val = 1.0f;
    quarter.name = StageSheet::kQuarter;
    // The tint halves red: 255 * 0.5 = 127.5, expected as 128 within the tolerance. The second
    // case takes just green from a property: 128 * 0.25 = 32, while the literal ones leave the
    // other channels alone.
    const Case cases[] = {
        {"a colour property", StageSheet::kTint, {}, {128, 128, 0, 255}},
        {"literal and float-property components", -1, {one, quarter, one, one}, {255, 32, 0, 255}},
    };
    for (const Case& c : cases)
    {
        // The texel times the stage's constant colour.
        TextureStageCombiners stage;
        stage.textureProperty = StageSheet::kTexture;
        // Operation 1 multiplies source 1, the texture, by source 2, the stage's constant colour,
        // for rgb and alpha alike.
        stage.colorCombiner = stage.alphaCombiner = MakeCombinerCode(1, 1, 0, 2, 0, 1);
        stage.colorProperty = c.colorProperty;
        for (int i = 0; i < 4; ++i)
            stage.color[i] = c.components[i];
        CombinerSetup* setup = Device().CreateCombinerSetup(1, &stage);
        ASSERT_NE(nullptr, setup);
        // The sheet is passed here and not at creation, so the tint and the quarter are looked up
        // for the setup being applied.
        Device().ApplyCombinerSetup(*setup, &sheet);

        const float black[4] = {0, 0, 0, 0};
        Device().Clear(kGfxClearAll, black, 1.0f, 0);
        struct Vertex
        {
            float position[3];
            float uv[2];
        };
        const Vertex quad[4] = {
            {{-1, -1, 0}, {0, 0}}, {{1, -1, 0}, {1, 0}}, {{1, 1, 0}, {1, 1}}, {{-1, 1, 0}, {0, 1}}};
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        DynamicVBO& vbo = Device().GetDynamicVBO();
        void* vertexOut = nullptr;
        void* indexOut = nullptr;
        ASSERT_TRUE(vbo.GetChunk((1 << kShaderChannelVertex) | (1 << kShaderChannelTexCoord0), 4, 6,
                                 kDrawIndexedTriangles, &vertexOut, &indexOut));
        std::memcpy(vertexOut, quad, sizeof(quad));
        std::memcpy(indexOut, indices, sizeof(indices));
        vbo.ReleaseChunk(4, 6);
        ChannelBindings channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
        vbo.DrawChunk(channels);
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError()) << c.name;
        uint8_t pixel[4] = {};
        ASSERT_TRUE(Device().ReadPixelsRGBA(3, 3, 1, 1, pixel));
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_NEAR(c.rgba[ch], pixel[ch], 1) << c.name << " channel " << ch;
        Device().DeleteCombinerSetup(setup);
    }
    Device().DeleteTexture(sheet.texture);
}
