/*
 * Draws small meshes through the shader programs the GLES device generates for fixed-function
 * state, and compares every pixel of a 16x16 screen with colours computed in the test. The fixture
 * starts a device with a blue background; its Draw sets the blend state and then sends vertices
 * through a dynamic chunk. Beyond the picture, the tests look at which program was used last, how
 * many programs and shaders exist and how many were compiled. Every test runs once on ES 2.0 and
 * once on ES 3.0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/ProgramBinaryCache.h"
#include "Tests/GfxDevice/DrawState.h"
#include "Tests/GfxDevice/GLCallRecorder.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace
{
// Even on purpose: a 2x2 texture stretched over the screen gives each texel a block of 8x8 pixels,
// and the expectations split at 8.
const int kFixedSize = 16;

// 24 bytes with the colour at offset 12 and the texture coordinate at 16. Draw copies whole
// vertices into the chunk, so the order of the fields has to match the channels in kVertexMask.
struct FixedVertex
{
    float position[3];
    uint8_t color[4];
    float uv[2];
};

const uint32_t kVertexMask =
    (1 << kShaderChannelVertex) | (1 << kShaderChannelColor) | (1 << kShaderChannelTexCoord0);

// The test parameter is the major version of the API: 2 or 3.
class FixedFunctionDraw : public testing::TestWithParam<int>
{
protected:
    // Each test starts with an empty program binary cache (the folder is
    // this process's own), so what it compiles does not depend on the tests
    // before it.
    void SetUp() override
    {
        StartDevice();
        std::error_code ignored;
        // The error code keeps a folder that does not exist from throwing; the loop then has no
        // entries to visit.
        for (const auto& entry : std::filesystem::directory_iterator(GetProgramBinaryCachePath(), ignored))
            std::filesystem::remove(entry.path(), ignored);
    }

    // Also called in the middle of a test to act as the next start of the program. It leaves the
    // binary cache alone; only SetUp empties it.
    void StartDevice()
    {
        // Destroys the old device before the new one is made. Assigning the new one directly would
        // have both alive for a moment.
        m_GL.reset();
        m_GL = std::make_unique<HeadlessGL>(GetParam(), kFixedSize, kFixedSize);
        ASSERT_TRUE(m_GL->IsReady());
        SetFullScreenView(Device(), kFixedSize, kFixedSize);
        Matrix4x4f identity;
        identity.SetIdentity();
        Device().SetWorldMatrix(identity);
        Device().SetDepthState(Device().CreateDepthState(DepthOff()));
        GfxRasterState noCull;
        // With culling and depth off, neither the winding nor the z of a test mesh can hide it.
        noCull.cullMode = kCullOff;
        Device().SetRasterState(Device().CreateRasterState(noCull));
        // Blue is what the tests expect wherever nothing was drawn, and what the blended draws mix
        // with.
        const float blue[4] = {0, 0, 1, 1};
        Device().Clear(kGfxClearAll, blue, 1.0f, 0);
    }

    static GfxDepthState DepthOff()
    {
        GfxDepthState depth;
        depth.depthFunc = kFuncDisabled;
        depth.depthWrite = 0;
        return depth;
    }

    GfxDeviceGLES& Device() { return static_cast<GfxDeviceGLES&>(m_GL->Device()); }

    // Blended draws mix by the source alpha, as the sprite kit's do.
    void Draw(const std::vector<FixedVertex>& vertices, const std::vector<uint16_t>& indices, int alphaTest = 0,
              float alphaRef = 0.0f, bool blended = false)
    {
        GfxBlendState blend;
        blend.alphaTest = alphaTest;
        if (blended)
        {
            blend.srcBlend = blend.srcBlendAlpha = kBlendSrcAlpha;
            blend.dstBlend = blend.dstBlendAlpha = kBlendOneMinusSrcAlpha;
        }
        // The reference value travels with the blend state, so a draw without an alpha test sets
        // it back to 0.
        Device().SetBlendState(Device().CreateBlendState(blend), alphaRef);
        // The chunk goes through its fixed order: get the memory, fill it, release it with the
        // written counts, then draw. The sizes requested are exactly the sizes written.
        DynamicVBO& vbo = Device().GetDynamicVBO();
        void* vertexOut = nullptr;
        void* indexOut = nullptr;
        ASSERT_TRUE(vbo.GetChunk(kVertexMask, uint32_t(vertices.size()), uint32_t(indices.size()),
                                 kDrawIndexedTriangles, &vertexOut, &indexOut));
        std::memcpy(vertexOut, vertices.data(), vertices.size() * sizeof(FixedVertex));
        // Indices are 16 bits wide, hence two bytes each.
        std::memcpy(indexOut, indices.data(), indices.size() * 2);
        vbo.ReleaseChunk(uint32_t(vertices.size()), uint32_t(indices.size()));
        ChannelBindings channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelColor, kVertexCompColor);
        channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
        vbo.DrawChunk(channels);
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    }

    // A 2x2 texture sampled with point filtering, modulated by the vertex
    // colour.
    void UseTexture(const uint8_t texels[16])
    {
        const TextureID texture = GfxDevice::CreateTextureID();
        // 16 bytes are four RGBA texels. The first two appear in the rows with y below 8, left
        // then right, and the last two in the rows above.
        Device().UploadTexture2D(texture, kTexDim2D, texels, 16, 2, 2, 4, 1, 0, 0, 0, 0);
        UseModulatedTexture(Device(), texture);
    }

    std::vector<uint8_t> Read() { return ReadScreen(Device(), kFixedSize, kFixedSize); }

    std::unique_ptr<HeadlessGL> m_GL;
};

// Every pixel against the expected colour (tolerance 1); pixels the
// predicate leaves open (-1) may be either.
void ExpectImage(const std::vector<uint8_t>& pixels,
                 const std::function<std::vector<int>(int x, int y)>& expected)
{
    for (int y = 0; y < kFixedSize; ++y)
        for (int x = 0; x < kFixedSize; ++x)
        {
            const std::vector<int> want = expected(x, y);
            // An empty answer from the callback leaves the pixel unchecked, for places where
            // rasterisation may go either way.
            if (want.empty())
                continue;
            // Alpha is compared too, so the expected colours need all four channels.
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(want[c], pixels[(y * kFixedSize + x) * 4 + c], 1)
                    << "pixel " << x << "," << y << " channel " << c;
        }
}

std::vector<FixedVertex> FullScreenQuad(const uint8_t color[4])
{
    // Texture coordinates run from 0 to 1 with the position. The indices 0,1,2,0,2,3 turn the four
    // corners into two triangles.
    std::vector<FixedVertex> quad = {{{-1, -1, 0}, {}, {0, 0}},
                                {{1, -1, 0}, {}, {1, 0}},
                                {{1, 1, 0}, {}, {1, 1}},
                                {{-1, 1, 0}, {}, {0, 1}}};
    for (FixedVertex& v : quad)
        std::memcpy(v.color, color, 4);
    return quad;
}
} // namespace

// The plainest case, vertex colour without a texture. It also checks how the matrices reach the
// program on each API.
TEST_P(FixedFunctionDraw, ColouredTriangle)
{
    const uint8_t red[4] = {255, 0, 0, 255};
    std::vector<FixedVertex> triangle = {{{-1, -1, 0}, {}, {}}, {{1, -1, 0}, {}, {}}, {{-1, 1, 0}, {}, {}}};
    for (FixedVertex& v : triangle)
        std::memcpy(v.color, red, 4);
    Draw(triangle, {0, 1, 2});
    // The ES 3.0 device passes the matrices through the generated
    // program's uniform block.
    const auto& blocks = Device().GetLastFixedFunctionProgram()->GetParams().GetConstantBuffers();
    // Has to hold both ways: a block on ES 3.0 and none on ES 2.0.
    EXPECT_EQ(GetParam() == 3, !blocks.empty());
    if (!blocks.empty())
    {
        EXPECT_EQ(GetShaderPropertyID("_ffTransform"), blocks[0].m_Name);
    }
    ExpectImage(Read(),
                [](int x, int y) -> std::vector<int>
                {
                    // The slanted edge runs from the lower right to the upper left corner. A pixel
                    // centre lies at x + 0.5, y + 0.5, so it is on the edge when x + y + 1 = 16,
                    // that is x + y = 15.
                    if (x + y < 15)
                        return {255, 0, 0, 255};
                    if (x + y > 15)
                        return {0, 0, 255, 255};
                    return {}; // the edge runs through these pixel centres
                });
}

TEST_P(FixedFunctionDraw, TextureModulatedByVertexColour)
{
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    UseTexture(texels);
    // Only green is lowered, so a channel mixed up in the multiply would show.
    const uint8_t tint[4] = {255, 128, 255, 255};
    Draw(FullScreenQuad(tint), {0, 1, 2, 0, 2, 3});
    ExpectImage(Read(),
                [&](int x, int y) -> std::vector<int>
                {
                    const uint8_t* texel = texels + ((y < 8 ? 0 : 2) + (x < 8 ? 0 : 1)) * 4;
                    // A green of 255 becomes 255 * 128 / 255 = 128 and a green of 0 stays 0; red
                    // and blue are multiplied by full white and do not change.
                    return {texel[0] * 255 / 255, texel[1] * 128 / 255, texel[2], 255};
                });
}

// The choice of program is made for a whole batch: one whose vertex colours are all white can skip
// the multiply, and a single tinted mesh brings it back for every mesh.
TEST_P(FixedFunctionDraw, ABatchOfWhiteVertexColoursDrawsTheTextureWithoutTheMultiply)
{
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 200, 255, 255};
    UseTexture(texels);
    // Two meshes of one dynamic batch, each half of the screen, in the
    // vertex layout of the fixture's own draws.
    auto drawBatch = [&](const uint8_t leftColor[4], const uint8_t rightColor[4])
    {
        std::vector<FixedVertex> left = FullScreenQuad(leftColor), right = FullScreenQuad(rightColor);
        // Squeezes the quad into the left half, x from -1 to 0, and takes u from the new position,
        // 0 to 0.5. The right mesh gets 0.5 to 1, so the two halves show one unbroken texture.
        for (FixedVertex& v : left)
            v.position[0] = v.position[0] < 0 ? -1.f : 0.f, v.uv[0] = (v.position[0] + 1.f) / 2.f;
        for (FixedVertex& v : right)
            v.position[0] = v.position[0] < 0 ? 0.f : 1.f, v.uv[0] = (v.position[0] + 1.f) / 2.f;
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        ChannelBindings channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelColor, kVertexCompColor);
        channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
        // Room for both meshes together: 2 * 4 vertices and 2 * 6 indices.
        ASSERT_TRUE(Device().BeginDynamicBatching(channels, kVertexMask, 8, 12, kPrimitiveTriangles));
        Matrix4x4f identity;
        identity.SetIdentity();
        for (std::vector<FixedVertex>* mesh : {&left, &right})
        {
            VertexBufferData data;
            data.buffer = reinterpret_cast<uint8_t*>(mesh->data());
            data.bufferSize = int(mesh->size() * sizeof(FixedVertex));
            data.vertexCount = int(mesh->size());
            data.streams[0].channelMask = kVertexMask;
            data.streams[0].stride = uint8_t(sizeof(FixedVertex));
            // The second number is the byte offset in FixedVertex and the last the number of
            // components. They have to follow the struct when it changes.
            data.channels[kShaderChannelVertex] = {0, 0, 0, 3};
            data.channels[kShaderChannelColor] = {0, 12, 2, 4};
            data.channels[kShaderChannelTexCoord0] = {0, 16, 0, 2};
            // Both meshes pass the same indices, counted from their own first vertex.
            Device().DynamicBatchMesh(identity, data, 0, 4, indices, 0, 6);
        }
        Device().EndDynamicBatching(0);
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    };
    auto expectTextureTimes = [&](int leftGreen, int rightGreen)
    {
        ExpectImage(Read(),
                    [&](int x, int y) -> std::vector<int>
                    {
                        const uint8_t* texel = texels + ((y < 8 ? 0 : 2) + (x < 8 ? 0 : 1)) * 4;
                        const int green = x < 8 ? leftGreen : rightGreen;
                        // Adding 127 rounds to the nearest value: the texel with green 200 under a
                        // tint of 128 gives (25600 + 127) / 255 = 100.
                        return {texel[0], (texel[1] * green + 127) / 255, texel[2], texel[3]};
                    });
    };
    const uint8_t white[4] = {255, 255, 255, 255};
    const uint8_t tint[4] = {255, 128, 255, 255};

    drawBatch(white, white);
    expectTextureTimes(255, 255);
    // Kept to compare by address. It has to be fetched before the next draw replaces the last
    // program.
    FixedFunctionProgramGLES* untinted = Device().GetLastFixedFunctionProgram();

    // One tinted mesh in the batch: every mesh of it is multiplied, by the
    // program that multiplies.
    drawBatch(white, tint);
    expectTextureTimes(255, 128);
    FixedFunctionProgramGLES* tinted = Device().GetLastFixedFunctionProgram();
    EXPECT_NE(untinted, tinted);

    // Outside a batch the vertex colours are not looked at: white ones are
    // multiplied as well.
    Draw(FullScreenQuad(white), {0, 1, 2, 0, 2, 3});
    EXPECT_EQ(tinted, Device().GetLastFixedFunctionProgram());
    // Back to an all-white batch: the same program object must return, so the tinted draws in
    // between have not displaced it.
    drawBatch(white, white);
    EXPECT_EQ(untinted, Device().GetLastFixedFunctionProgram());
}

// A sprite drawn alone, blended over the blue clear: told its vertices are
// white it draws with the program of a texture-only unit (no multiply), and
// the picture is the one the multiplying program draws; a tinted one keeps
// the multiplying program and is multiplied.
TEST_P(FixedFunctionDraw, AWhiteSpriteDrawnAloneUsesTheTextureOnlyProgramAndATintedOneIsMultiplied)
{
    // Red, green, half-transparent grey, and a quarter-opaque white.
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 128, 128, 128, 128, 255, 255, 255, 64};
    const TextureID texture = GfxDevice::CreateTextureID();
    Device().UploadTexture2D(texture, kTexDim2D, texels, 16, 2, 2, 4, 1, 0, 0, 0, 0);
    const uint8_t white[4] = {255, 255, 255, 255};
    const std::vector<uint16_t> quad = {0, 1, 2, 0, 2, 3};

    // This first draw only finds out which program the plain texture uses, as the reference for
    // the cases below.
    UseTextureStage(Device(), texture, MakeCombinerCode(0, 1, 0, 0, 0, 1)); // the texture alone
    Draw(FullScreenQuad(white), quad, 0, 0.0f, true);
    FixedFunctionProgramGLES* textureOnly = Device().GetLastFixedFunctionProgram();
    ASSERT_NE(nullptr, textureOnly);

    struct Case
    {
        uint8_t color[4];
        // What the caller tells the device, which is separate from the colours in the vertices.
        bool toldWhite;
        bool textureOnlyProgram;
    };
    const Case cases[] = {
        {{255, 255, 255, 255}, true, true},
        {{255, 128, 64, 255}, false, false},
        {{255, 255, 255, 128}, false, false}, // only its alpha tinted
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "colour " << int(c.color[0]) << "," << int(c.color[1]) << ","
                                        << int(c.color[2]) << "," << int(c.color[3]));
        const float blue[4] = {0, 0, 1, 1};
        // Blending mixes with what is already on the screen, so each case needs the plain blue
        // back.
        Device().Clear(kGfxClearAll, blue, 1.0f, 0);
        UseModulatedTexture(Device(), texture); // texture * primary, the kit's
        Device().SetDrawingWhiteVertexColors(c.toldWhite);
        Draw(FullScreenQuad(c.color), quad, 0, 0.0f, true);
        // The flag stays on the device until it is changed, so it is taken back right after the
        // one draw it speaks for.
        Device().SetDrawingWhiteVertexColors(false);
        EXPECT_EQ(c.textureOnlyProgram, Device().GetLastFixedFunctionProgram() == textureOnly);
        ExpectImage(Read(),
                    [&](int x, int y) -> std::vector<int>
                    {
                        const uint8_t* texel = texels + ((y < 8 ? 0 : 2) + (x < 8 ? 0 : 1)) * 4;
                        int source[4];
                        // First the multiply, then the blend below, both rounded. The grey texel
                        // under white has source 128 and alpha 128, so red becomes (128 * 128 +
                        // 127) / 255 = 64 and blue (128 * 128 + 255 * 127 + 127) / 255 = 191.
                        for (int k = 0; k < 4; ++k)
                            source[k] = (texel[k] * c.color[k] + 127) / 255;
                        const int a = source[3];
                        // The blue clear colour. Alpha is blended with the same factors as the
                        // colours, so its 255 is mixed down too.
                        const int dest[4] = {0, 0, 255, 255};
                        std::vector<int> out(4);
                        for (int k = 0; k < 4; ++k)
                            out[size_t(k)] = (source[k] * a + dest[k] * (255 - a) + 127) / 255;
                        return out;
                    });
    }
}

TEST_P(FixedFunctionDraw, AlphaTestDiscardsFragmentsAtOrBelowTheReference)
{
    // Left column transparent, right column opaque.
    const uint8_t texels[16] = {255, 255, 255, 0, 255, 255, 255, 255, 255, 255, 255, 0, 255, 255, 255, 255};
    UseTexture(texels);
    const uint8_t white[4] = {255, 255, 255, 255};
    // With a reference of 0.5 the texels of alpha 0 are dropped and those of alpha 1 pass.
    Draw(FullScreenQuad(white), {0, 1, 2, 0, 2, 3}, kFuncGreater, 0.5f);
    ExpectImage(Read(),
                [](int x, int y) -> std::vector<int> {
                    // Dropped fragments leave the clear colour as it was, alpha included. Blending
                    // is off here, so the blue cannot come from mixing.
                    return x < 8 ? std::vector<int>{0, 0, 255, 255} : std::vector<int>{255, 255, 255, 255};
                });
}

// Programs are shared by state, and their shaders are shared between programs. ES has no alpha
// test of its own, so it becomes part of the fragment shader and the vertex shader can serve both
// programs.
TEST_P(FixedFunctionDraw, SameStateReusesTheProgramAndAnotherAlphaTestReusesTheVertexShader)
{
    const uint8_t texels[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                255, 255, 255, 255, 255, 255, 255, 255};
    UseTexture(texels);
    const uint8_t white[4] = {255, 255, 255, 255};
    // The counts are compared as differences, so programs the device already had do not matter.
    const size_t programs = Device().GetFixedFunctionProgramCount();
    const size_t vertexShaders = Device().GetFixedFunctionVertexShaderCount();
    const size_t fragmentShaders = Device().GetFixedFunctionFragmentShaderCount();
    Draw(FullScreenQuad(white), {0, 1, 2, 0, 2, 3});
    FixedFunctionProgramGLES* first = Device().GetLastFixedFunctionProgram();
    Draw(FullScreenQuad(white), {0, 1, 2, 0, 2, 3});
    EXPECT_EQ(first, Device().GetLastFixedFunctionProgram());
    EXPECT_EQ(programs + 1, Device().GetFixedFunctionProgramCount());

    Draw(FullScreenQuad(white), {0, 1, 2, 0, 2, 3}, kFuncGreater, 0.5f);
    EXPECT_NE(first, Device().GetLastFixedFunctionProgram());
    // All counts are measured from before the first draw: two programs and two fragment shaders,
    // but one vertex shader for both.
    EXPECT_EQ(programs + 2, Device().GetFixedFunctionProgramCount());
    EXPECT_EQ(vertexShaders + 1, Device().GetFixedFunctionVertexShaderCount());
    EXPECT_EQ(fragmentShaders + 2, Device().GetFixedFunctionFragmentShaderCount());
}

// Draws the same picture on two devices in a row. The first finds an empty cache and compiles; the
// second must get its program from what the first one stored.
TEST_P(FixedFunctionDraw, TheNextStartLinksTheProgramFromTheBinaryCacheWithoutCompilingAndDrawsTheSame)
{
    if (!GetGpuCaps().hasBinaryShader)
        GTEST_SKIP() << "this driver hands out no program binaries";
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const uint8_t grey[4] = {128, 128, 128, 255};
    std::vector<uint8_t> pictures[2];
    int compiles[2];
    for (int start = 0; start < 2; ++start)
    {
        // Not SetUp, which would empty the cache and make the second start compile again.
        if (start == 1)
            StartDevice();
        UseTexture(texels);
        // Starts after the device is up, so only shaders compiled for this draw are counted.
        GLCallRecorder recorder;
        Draw(FullScreenQuad(grey), {0, 1, 2, 0, 2, 3}, kFuncGreater, 0.25f);
        ASSERT_TRUE(Device().GetLastFixedFunctionProgram()->IsLinked());
        compiles[start] = recorder.Count("glCompileShader");
        pictures[start] = Read();
    }
    // One vertex and one fragment shader.
    EXPECT_EQ(2, compiles[0]);
    EXPECT_EQ(0, compiles[1]);
    // No tolerance here: the same program on the same driver has to give the same bytes.
    EXPECT_EQ(pictures[0], pictures[1]);
}

// The names become the ending of each test name, as in
// BothAPIs/FixedFunctionDraw.ColouredTriangle/ES20, so one API can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(BothAPIs, FixedFunctionDraw, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info)
                         { return info.param == 3 ? "ES30" : "ES20"; });
