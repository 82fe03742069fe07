// Draws of the ES 2.0 device with a shader's own GLSL program instead of a
// generated fixed-function one.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Tests/GfxDevice/DrawState.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace
{
// A multiple of four, so that the edges of the half-size quad drawn below fall exactly on pixel
// borders, at 4 and 12.
const int kSize = 16;

// Its two inputs arrive by different routes: _Color is looked up in the property source when
// WriteValues runs, while glstate_matrix_mvp comes from the device's own matrices.
const char* kColourThroughMVP = "!!GLES\n"
                                "#ifdef VERTEX\n"
                                "attribute vec4 _glesVertex;\n"
                                "uniform mat4 glstate_matrix_mvp;\n"
                                "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                "#endif\n"
                                "#ifdef FRAGMENT\n"
                                "uniform lowp vec4 _Color;\n"
                                "void main() { gl_FragColor = _Color; }\n"
                                "#endif\n";

// Shows element (0, 0) of the first two texture matrices and the x
// translation of the second.
const char* kTextureMatrices =
    "!!GLES\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "uniform mat4 glstate_matrix_texture0;\n"
    "uniform mat4 glstate_matrix_texture1;\n"
    "varying lowp vec4 shown;\n"
    "void main() {\n"
    "    gl_Position = _glesVertex;\n"
    "    shown = vec4(glstate_matrix_texture0[0][0], glstate_matrix_texture1[0][0],\n"
    "                 glstate_matrix_texture1[3][0], 1.0);\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "varying lowp vec4 shown;\n"
    "void main() { gl_FragColor = shown; }\n"
    "#endif\n";

// Stands in for a material that knows a single property, _Color.
class ColourSheet : public ShaderPropertySource
{
public:
    int GetFloats(int propertyID, float* out, int maxCount) const override
    {
        // Another property, or room for fewer than four floats, yields 0 and leaves the output
        // untouched.
        if (propertyID != GetShaderPropertyID("_Color") || maxCount < 4)
            return 0;
        // On an 8-bit target these read back as about 255, 128, 64 and 255, the values the first
        // test looks for.
        const float color[4] = {1.0f, 0.5f, 0.25f, 1.0f};
        std::memcpy(out, color, sizeof(color));
        return 4;
    }
};

// A full-screen quad of positions alone, through the per-frame buffer, with
// the channel assignment of the program drawing it.
void DrawPositionQuad(GfxDevice& device, const ChannelBindings& channels)
{
    // The ASSERTs below return from this helper only, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    const float quad[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertexOut = nullptr;
    void* indexOut = nullptr;
    // A chunk goes through a fixed order: reserve, fill both pointers, release with the counts
    // used, draw. The mask names positions alone, so the vertices are tightly packed at 12 bytes
    // and the array can be copied whole.
    ASSERT_TRUE(vbo.GetChunk(1 << kShaderChannelVertex, 4, 6, kDrawIndexedTriangles, &vertexOut, &indexOut));
    std::memcpy(vertexOut, quad, sizeof(quad));
    std::memcpy(indexOut, indices, sizeof(indices));
    vbo.ReleaseChunk(4, 6);
    vbo.DrawChunk(channels);
    ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
}

// A program of no language this device draws with.
class OtherProgram : public GpuProgram
{
public:
    // Does nothing when applied yet reports itself as supported, so support alone cannot be what
    // makes the device accept a program.
    void ApplyGpuProgram() override {}
    bool IsSupported() const override { return true; }
};
} // namespace

TEST(ProgramDrawES20, AGlslProgramInTheVertexStageIsDrawnWithAndNeedsNoTexGenInput)
{
    HeadlessGL gl(2, kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    auto& device = static_cast<GfxDeviceGLES20&>(gl.Device());
    device.SetViewport(0, 0, kSize, kSize);
    SetOpaqueWithoutDepth(device);
    // Unit 0 with eye-linear texgen on the fixed-function path.
    CombinerSetup setup;
    setup.stageCount = 1;
    setup.stages[0] = {MakeCombinerCode(0, 1, 0, 0, 0, 1), MakeCombinerCode(0, 1, 0, 0, 0, 1)};
    TextureBinding binding;
    // The value 3 in the bits from 4 upwards selects the generated coordinates that make unit 0
    // ask for positions.
    binding.flags = uint16_t(kTexDim2D | (3 << 4) | 0x100);
    binding.matrix.SetIdentity();
    const float colors[1][4] = {};
    device.ApplyCombinerStages(setup, &binding, colors);
    // Must hold first, or the later finding that the unit needs no positions under a GLSL program
    // would prove nothing.
    ASSERT_TRUE(device.UnitNeedsPositionTexGen(0));

    GpuProgramCreateOutput output;
    GpuProgram* program = device.CreateGpuProgram(kColourThroughMVP, output);
    ASSERT_NE(nullptr, program);
    GpuProgramParameters* params = output.GetParams();
    ASSERT_NE(nullptr, params);
    // The parameter block reports its own size, and WriteValues fills a buffer of that size. The
    // buffer stays alive until the program is taken off the device at the end.
    std::vector<uint8_t> values(size_t(params->GetValuesSize()));
    ColourSheet sheet;
    params->WriteValues(&sheet, values.data());

    struct Case
    {
        const char* name;
        GpuProgram* vertexProgram;
        // Whether the device should take the program as active. Position generation is expected to
        // be the exact opposite, since it belongs to the fixed-function path.
        bool drawnWithIt;
    };
    OtherProgram other;
    // The GLSL program comes first, so the two later cases also show that a program already active
    // is dropped.
    const Case cases[] = {{"a GLSL program", program, true},
                          {"a program of another language", &other, false},
                          {"no program", nullptr, false}};
    for (const Case& c : cases)
    {
        // Slot 0 is the vertex stage and slot 1 stays empty. Parameters and values are the same in
        // each case, so only the program decides the outcome.
        GpuProgram* programs[2] = {c.vertexProgram, nullptr};
        GpuProgramParameters* paramSets[2] = {params, nullptr};
        const uint8_t* data[2] = {values.data(), nullptr};
        device.SetProgramUniformData(programs, paramSets, data);
        EXPECT_EQ(c.drawnWithIt, device.HasActiveProgram()) << c.name;
        EXPECT_EQ(!c.drawnWithIt, device.UnitNeedsPositionTexGen(0)) << c.name;
        EXPECT_EQ(!c.drawnWithIt, device.AnyUnitNeedsPositionTexGen()) << c.name;
    }

    // The program's own colour over the middle of the target: its MVP is the
    // device's, here a world matrix of half size.
    GpuProgram* programs[2] = {program, nullptr};
    GpuProgramParameters* paramSets[2] = {params, nullptr};
    const uint8_t* data[2] = {values.data(), nullptr};
    // The last case left no program active, so the GLSL one has to be set again before drawing.
    device.SetProgramUniformData(programs, paramSets, data);
    Matrix4x4f identity, half;
    identity.SetIdentity();
    // Half scale puts the quad's edges at -0.5 and 0.5, which on 16 pixels is (-0.5 + 1) / 2 * 16
    // = 4 and (0.5 + 1) / 2 * 16 = 12.
    half.SetScale(Vector3f(0.5f, 0.5f, 1.0f));
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    // The matrices change after the program was set, so the picture is right only if the draw uses
    // their current values.
    device.SetWorldMatrix(half);
    const float blue[4] = {0, 0, 1, 1};
    device.Clear(kGfxClearAll, blue, 1.0f, 0);
    ASSERT_NE(nullptr, output.GetChannels());
    ASSERT_NO_FATAL_FAILURE(DrawPositionQuad(device, *output.GetChannels()));
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    ASSERT_TRUE(device.ReadPixelsRGBA(0, 0, kSize, kSize, pixels.data()));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
            const std::vector<int> want =
                inside ? std::vector<int>{255, 128, 64, 255} : std::vector<int>{0, 0, 255, 255};
            // One step of tolerance, because 0.5 * 255 = 127.5 may round either way.
            for (int ch = 0; ch < 4; ++ch)
                ASSERT_NEAR(want[ch], pixels[(y * kSize + x) * 4 + ch], 1) << "pixel " << x << "," << y;
        }

    // The program is taken off the device before it is deleted, so the device is not left drawing
    // with it.
    device.SetProgramUniformData(nullptr, nullptr, nullptr);
    device.DeleteGpuProgram(program);
}

TEST(ProgramDrawES20, ProgramsSeeTheTextureMatricesOfUnitsInUseAndIdentityBeyond)
{
    HeadlessGL gl(2, 8, 8);
    ASSERT_TRUE(gl.IsReady());
    auto& device = static_cast<GfxDeviceGLES20&>(gl.Device());
    device.SetViewport(0, 0, 8, 8);
    SetOpaqueWithoutDepth(device);

    // Two units with matrices of their own, then a pass of one unit: the
    // second keeps its matrix but is out of use.
    CombinerSetup setup;
    setup.stageCount = 2;
    setup.stages[0] =
        setup.stages[1] = {MakeCombinerCode(0, 1, 0, 0, 0, 1), MakeCombinerCode(0, 1, 0, 0, 0, 1)};
    TextureBinding bindings[2];
    bindings[0].flags = bindings[1].flags = uint16_t(kTexDim2D);
    bindings[0].matrix.SetScale(Vector3f(0.5f, 0.5f, 1.0f));
    // The translation is set first and element (0, 0) changed afterwards, so unit 1 holds 0.75 and
    // 0.25 together. Both differ from the identity's 0 and 1.
    bindings[1].matrix.SetTranslate(Vector3f(0.75f, 0, 0));
    bindings[1].matrix.Get(0, 0) = 0.25f;
    const float colors[2][4] = {};
    device.ApplyCombinerStages(setup, bindings, colors);
    // Applied again with one stage but the same bindings, so unit 1's matrix is still in the array
    // and only the stage count puts the unit out of use.
    setup.stageCount = 1;
    device.ApplyCombinerStages(setup, bindings, colors);

    GpuProgramCreateOutput output;
    GpuProgram* program = device.CreateGpuProgram(kTextureMatrices, output);
    ASSERT_NE(nullptr, program);
    ASSERT_TRUE(program->IsSupported());
    GpuProgramParameters* params = output.GetParams();
    std::vector<uint8_t> values(size_t(params->GetValuesSize()));
    // No property source is needed, as the only uniforms of this program are matrices that the
    // device supplies.
    params->WriteValues(nullptr, values.data());
    GpuProgram* programs[2] = {program, nullptr};
    GpuProgramParameters* paramSets[2] = {params, nullptr};
    const uint8_t* data[2] = {values.data(), nullptr};
    device.SetProgramUniformData(programs, paramSets, data);

    // Alpha 0 differs from the 1.0 the program writes, so a draw that never happened shows up in
    // the fourth channel.
    const float black[4] = {0, 0, 0, 0};
    device.Clear(kGfxClearAll, black, 1.0f, 0);
    ASSERT_NO_FATAL_FAILURE(DrawPositionQuad(device, *output.GetChannels()));
    uint8_t pixel[4] = {};
    // One pixel is enough, because the four vertices pass on the same value.
    ASSERT_TRUE(device.ReadPixelsRGBA(4, 4, 1, 1, pixel));
    // Unit 0's own 0.5; unit 1 the identity, not its 0.25 and 0.75.
    const int want[4] = {128, 255, 0, 255};
    // Had unit 1's own matrix leaked through, green would read about 64 and blue about 191.
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_NEAR(want[ch], pixel[ch], 1) << "channel " << ch;

    device.SetProgramUniformData(nullptr, nullptr, nullptr);
    device.DeleteGpuProgram(program);
}
