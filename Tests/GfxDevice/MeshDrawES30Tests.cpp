#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES30/GLES3VBO.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Tests/GfxDevice/GLCallRecorder.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace
{
struct Vertex
{
    float position[3];
    uint8_t color[4];
};
} // namespace

TEST(MeshDrawES30, NineChannelAssignmentsMakeEightVertexArraysAndAllDraw)
{
    const int size = 8;
    HeadlessGL gl(3, size, size);
    ASSERT_TRUE(gl.IsReady());
    auto& device = static_cast<GfxDeviceGLES30&>(gl.Device());
    device.SetViewport(0, 0, size, size);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    GfxDepthState depth;
    depth.depthFunc = kFuncDisabled;
    device.SetDepthState(device.CreateDepthState(depth));
    GfxRasterState noCull;
    noCull.cullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(noCull));
    device.SetBlendState(device.CreateBlendState(GfxBlendState()), 0.0f);
    CombinerSetup none;
    device.ApplyCombinerStages(none, nullptr, nullptr);

    std::vector<Vertex> vertices = {{{-1, -1, 0}, {255, 0, 255, 255}},
                                    {{1, -1, 0}, {255, 0, 255, 255}},
                                    {{1, 1, 0}, {255, 0, 255, 255}},
                                    {{-1, 1, 0}, {255, 0, 255, 255}}};
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 4};
    data.streams[0].channelMask = (1 << kShaderChannelVertex) | (1 << kShaderChannelColor);
    data.streams[0].stride = sizeof(Vertex);
    data.buffer = reinterpret_cast<uint8_t*>(vertices.data());
    data.bufferSize = int(vertices.size() * sizeof(Vertex));
    data.vertexCount = 4;
    auto* vbo = static_cast<GLES3VBO*>(device.CreateVBO());
    vbo->UpdateVertexData(data);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    vbo->UpdateIndexData(indices, 6);

    GLCallRecorder recorder;
    for (int variant = 0; variant < 9; ++variant)
    {
        // Position and colour always; the colour also feeds one more input.
        ChannelBindings channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelColor, kVertexCompColor);
        if (variant > 0)
            channels.Bind(kShaderChannelColor, kVertexCompTexCoord0 + variant - 1);
        const float black[4] = {0, 0, 0, 1};
        device.Clear(kGfxClearColor, black, 1.0f, 0);
        vbo->DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
        ASSERT_EQ(GLenum(GL_NO_ERROR), gGL.GetError()) << "variant " << variant;
        std::vector<uint8_t> pixels(size * size * 4);
        ASSERT_TRUE(device.ReadPixelsRGBA(0, 0, size, size, pixels.data()));
        for (size_t i = 0; i < pixels.size(); i += 4)
        {
            ASSERT_EQ(255, pixels[i]) << "variant " << variant << " pixel " << i / 4;
            ASSERT_EQ(0, pixels[i + 1]) << "variant " << variant << " pixel " << i / 4;
            ASSERT_EQ(255, pixels[i + 2]) << "variant " << variant << " pixel " << i / 4;
        }
        // Drawn again the same way: its vertex array is found, not made.
        vbo->DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
    }
    EXPECT_EQ(GLES3VBO::kVertexArrayCacheSize, vbo->GetVertexArrayCount());
    EXPECT_EQ(GLES3VBO::kVertexArrayCacheSize, recorder.Count("glGenVertexArrays"));
    device.DeleteVBO(vbo);
}
