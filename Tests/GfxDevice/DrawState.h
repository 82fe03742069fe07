#pragma once

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Tests/GfxDevice/HeadlessGL.h"

// The device states the draw tests and the quad benchmark start from, set
// through the device the way the engine sets them.

// The viewport over the whole (width x height) target, identity projection
// and view: positions are in clip space.
inline void SetFullScreenView(GfxDevice& device, int width, int height)
{
    device.SetViewport(0, 0, width, height);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
}

// No depth test, no culling, opaque blending: every triangle lands as
// drawn, whatever its winding or depth.
inline void SetOpaqueWithoutDepth(GfxDevice& device)
{
    GfxDepthState depth;
    depth.depthFunc = kFuncDisabled;
    device.SetDepthState(device.CreateDepthState(depth));
    GfxRasterState noCull;
    noCull.cullMode = kCullOff;
    device.SetRasterState(device.CreateRasterState(noCull));
    device.SetBlendState(device.CreateBlendState(GfxBlendState()), 0.0f);
}

// Full-screen drawing of vertex colours: the two above and no texture
// stages.
inline void SetUnlitFullScreenDraw(GfxDeviceGLES& device, int width, int height)
{
    SetFullScreenView(device, width, height);
    SetOpaqueWithoutDepth(device);
    CombinerSetup none;
    device.ApplyCombinerStages(none, nullptr, nullptr);
}

// The channel assignment of vertex-colour draws: position and colour each
// to their own input.
inline ChannelBindings PositionAndColorChannels()
{
    ChannelBindings channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    return channels;
}

// One texture stage: the texture, point-sampled and clamped, combined by
// the code for both colour and alpha.
inline void UseTextureStage(GfxDeviceGLES& device, TextureID texture, uint32_t combiner)
{
    device.SetTextureParams(texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
    CombinerSetup setup;
    setup.stageCount = 1;
    setup.stages[0] = {combiner, combiner};
    TextureBinding binding;
    binding.texID = texture;
    binding.flags = kTexDim2D | 0x100;
    binding.matrix.SetIdentity();
    const float colors[1][4] = {{0, 0, 0, 0}};
    device.ApplyCombinerStages(setup, &binding, colors);
}

// The stage's texture modulated by the vertex colour.
inline void UseModulatedTexture(GfxDeviceGLES& device, TextureID texture)
{
    UseTextureStage(device, texture, MakeCombinerCode(1, 1, 0, 3, 0, 1));
}

// Samples the texture over the whole (size x size) target, point-sampled and
// untinted, and reads the pixels back: row y of the result is texture row y.
// The target starts cleared to transparent black.
inline std::vector<uint8_t> DrawTextureFullScreen(GfxDeviceGLES& device, TextureID texture, int size)
{
    struct Vertex
    {
        float position[3];
        uint8_t color[4];
        float uv[2];
    };
    UseModulatedTexture(device, texture);
    const float black[4] = {0, 0, 0, 0};
    device.Clear(kGfxClearAll, black, 1.0f, 0);
    const Vertex quad[4] = {{{-1, -1, 0}, {255, 255, 255, 255}, {0, 0}},
                            {{1, -1, 0}, {255, 255, 255, 255}, {1, 0}},
                            {{1, 1, 0}, {255, 255, 255, 255}, {1, 1}},
                            {{-1, 1, 0}, {255, 255, 255, 255}, {0, 1}}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertexOut = nullptr;
    void* indexOut = nullptr;
    const uint32_t mask = (1 << kShaderChannelVertex) | (1 << kShaderChannelColor) | (1 << kShaderChannelTexCoord0);
    if (!vbo.GetChunk(mask, 4, 6, kDrawIndexedTriangles, &vertexOut, &indexOut))
        return {};
    std::memcpy(vertexOut, quad, sizeof(quad));
    std::memcpy(indexOut, indices, sizeof(indices));
    vbo.ReleaseChunk(4, 6);
    ChannelBindings channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    vbo.DrawChunk(channels);
    return ReadScreen(device, size, size);
}

// A quad of one colour over the whole view at clip depth z, drawn with the
// states in force.
inline void DrawFullScreenQuad(GfxDevice& device, float z, const float color[4])
{
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(color[0], color[1], color[2], color[3]);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& corner : corners)
        device.ImmediateVertex(corner[0], corner[1], z);
    device.ImmediateEnd();
}

// A frame of a depth-tested scene on the back buffer: a near red quad that
// writes depth, then a far blue one that only a missing depth buffer lets
// through.
inline void DrawDepthTestedFrame(GfxDevice& device, int width, int height)
{
    const float black[4] = {0, 0, 0, 1}, red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1};
    device.BeginFrame();
    SetUnlitFullScreenDraw(static_cast<GfxDeviceGLES&>(device), width, height);
    device.Clear(kGfxClearAll, black, 1.0f, 0);
    GfxDepthState depth;
    depth.depthFunc = kFuncLEqual;
    depth.depthWrite = 1;
    device.SetDepthState(device.CreateDepthState(depth));
    DrawFullScreenQuad(device, -0.5f, red);
    DrawFullScreenQuad(device, 0.5f, blue);
    device.EndFrame();
}

// A frame of sprites on the back buffer, drawn in order with no depth test
// and no depth writes: one green quad over a green clear.
inline void DrawSpriteFrame(GfxDevice& device, int width, int height)
{
    const float green[4] = {0, 1, 0, 1};
    device.BeginFrame();
    SetUnlitFullScreenDraw(static_cast<GfxDeviceGLES&>(device), width, height);
    device.Clear(kGfxClearAll, green, 1.0f, 0);
    GfxDepthState none;
    none.depthFunc = kFuncAlways;
    none.depthWrite = 0;
    device.SetDepthState(device.CreateDepthState(none));
    DrawFullScreenQuad(device, 0.5f, green);
    device.EndFrame();
}
