/*
 * Draws small indexed meshes through the ES 3.0 device on a headless context, then checks both the
 * pixels read back and the GL calls made. The tests share one interleaved position-and-colour
 * vertex layout, whose offsets and stride are handed to the vertex buffer by hand. A test readies
 * the device, uploads vertices and indices, draws, and compares; the buffer is deleted while its
 * context is still alive. Call counts come from a recorder that sees calls only from its
 * construction on, so where it is declared decides what is counted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GLES/FixedFunctionGLSL.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/GLES3VBO.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Tests/GfxDevice/GLCallRecorder.h"
#include "Tests/GfxDevice/DrawState.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace
{
// Sixteen bytes: three floats, then four colour bytes. The channel descriptions below hard-code
// the colour at offset 12 and use sizeof(Vertex) as the stride, so a new or moved field must be
// matched there.
struct Vertex
{
    float position[3];
    uint8_t color[4];
};
// Full-screen drawing of vertex colours: no depth test, no culling, no
// texture stages.
GfxDeviceGLES30& UnlitDevice(HeadlessGL& gl, int size)
{
    // The downcast is unchecked, so gl has to be created with 3 as its first argument, as the
    // tests here do.
    auto& device = static_cast<GfxDeviceGLES30&>(gl.Device());
    SetUnlitFullScreenDraw(device, size, size);
    return device;
}

// The result points into vertices and owns nothing, so the vector must stay alive and must not
// grow until the data has been handed to UpdateVertexData.
VertexBufferData QuadData(std::vector<Vertex>& vertices, const uint8_t color[4])
{
    // Corners run counter-clockwise from the bottom left, so indices 0,1,2 and 0,2,3 split the
    // square into two triangles that cover the whole target.
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    vertices.clear();
    for (const auto& corner : corners)
        vertices.push_back({{corner[0], corner[1], 0}, {color[0], color[1], color[2], color[3]}});
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 4};
    // The mask has to name the same channels as the two descriptions above, since both describe
    // stream 0.
    data.streams[0].channelMask = (1 << kShaderChannelVertex) | (1 << kShaderChannelColor);
    data.streams[0].stride = sizeof(Vertex);
    data.buffer = reinterpret_cast<uint8_t*>(vertices.data());
    data.bufferSize = int(vertices.size() * sizeof(Vertex));
    data.vertexCount = 4;
    return data;
}

// Compares red, green and blue exactly and ignores alpha, so callers use colours whose channels
// are 0 or 255. A failed ASSERT leaves only this helper; the calling test runs on.
void ExpectEveryPixel(GfxDevice& device, int size, const uint8_t rgba[4], const char* what)
{
    std::vector<uint8_t> pixels(size_t(size) * size * 4);
    ASSERT_TRUE(device.ReadPixelsRGBA(0, 0, size, size, pixels.data()));
    for (size_t i = 0; i < pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(rgba[c], pixels[i + c]) << what << ": pixel " << i / 4 << " channel " << c;
}
} // namespace

TEST(MeshDrawES30, NineChannelAssignmentsMakeEightVertexArraysAndAllDraw)
{
    const int size = 8;
    HeadlessGL gl(3, size, size);
    ASSERT_TRUE(gl.IsReady());
    GfxDeviceGLES30& device = UnlitDevice(gl, size);

    const uint8_t magenta[4] = {255, 0, 255, 255};
    std::vector<Vertex> vertices;
    auto* vbo = static_cast<GLES3VBO*>(device.CreateVBO());
    vbo->UpdateVertexData(QuadData(vertices, magenta));
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    vbo->UpdateIndexData(indices, 6);

    GLCallRecorder recorder;
    // Variant 0 binds position and colour alone; variants 1 to 8 add texture coordinate inputs 0
    // to 7, which gives nine different assignments for one mesh.
    for (int variant = 0; variant < 9; ++variant)
    {
        // Position and colour always; the colour also feeds one more input.
        ChannelBindings channels = PositionAndColorChannels();
        if (variant > 0)
            channels.Bind(kShaderChannelColor, kVertexCompTexCoord0 + variant - 1);
        // Without this clear, the magenta left by the previous variant would hide a draw that
        // produced nothing.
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
    // Eighteen draws with nine assignments leave a full cache. The recorded count must match it
    // too: had the ninth assignment replaced an entry, or a repeated draw made a new array, more
    // arrays would have been generated than the cache holds.
    EXPECT_EQ(GLES3VBO::kVertexArrayCacheSize, vbo->GetVertexArrayCount());
    EXPECT_EQ(GLES3VBO::kVertexArrayCacheSize, recorder.Count("glGenVertexArrays"));
    device.DeleteVBO(vbo);
}

TEST(MeshDrawES30, AUnitGeneratingCoordinatesFromPositionsIsFedPositionsWithoutVertexArrays)
{
    HeadlessGL gl(3, 8, 8);
    ASSERT_TRUE(gl.IsReady());
    auto& device = static_cast<GfxDeviceGLES30&>(gl.Device());
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    // Two by two texels of four bytes, which gives the 16 bytes and the 2, 2 passed to the upload.
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const TextureID texture = GfxDevice::CreateTextureID();
    device.UploadTexture2D(texture, kTexDim2D, texels, 16, 2, 2, 4, 1, 0, 0, 0, 0);
    // Two modulating stages; the second takes object-linear coordinates.
    CombinerSetup setup;
    setup.stageCount = 2;
    const uint32_t modulate = MakeCombinerCode(1, 1, 0, 3, 0, 1);
    setup.stages[0] = setup.stages[1] = {modulate, modulate};
    TextureBinding bindings[2];
    for (int unit = 0; unit < 2; ++unit)
    {
        bindings[unit].texID = texture;
        // Unit 1 carries 2 in the bits from 4 upwards (2 << 4 = 32) and unit 0 carries zero there,
        // so just one of the two units asks for positions.
        bindings[unit].flags = uint16_t(kTexDim2D | 0x100 | (unit == 1 ? 2 << 4 : 0));
        bindings[unit].matrix.SetIdentity();
    }
    const float colors[2][4] = {};
    device.ApplyCombinerStages(setup, bindings, colors);
    // Both answers are preconditions: if unit 1 did not ask for positions, the attribute checks
    // below would test nothing.
    ASSERT_TRUE(device.UnitNeedsPositionTexGen(1));
    ASSERT_FALSE(device.UnitNeedsPositionTexGen(0));

    // What location 4 (texture coordinates of unit 1) reads after a draw.
    using GetAttribute = void (*)(GLuint, GLenum, GLint*);
    using GetAttributePointer = void (*)(GLuint, GLenum, void**);
    auto getAttribute = reinterpret_cast<GetAttribute>(GetGLProcAddress("glGetVertexAttribiv"));
    auto getPointer = reinterpret_cast<GetAttributePointer>(GetGLProcAddress("glGetVertexAttribPointerv"));
    ASSERT_NE(nullptr, getAttribute);
    ASSERT_NE(nullptr, getPointer);
    // Reads the attribute state that the last draw left behind, so it must run before another draw
    // changes it. With a buffer bound, GL reports the pointer as a byte offset into that buffer;
    // with buffer 0 it is a client address.
    auto expectPositionsAtLocation4 = [&](GLuint buffer, const void* pointer, int stride, const char* what)
    {
        // The bound buffer starts at -1 because 0 is a valid expected answer, for client memory. A
        // query that wrote nothing then cannot pass.
        GLint enabled = 0, size = 0, bound = -1, attributeStride = 0;
        getAttribute(4, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        getAttribute(4, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        getAttribute(4, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &bound);
        getAttribute(4, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &attributeStride);
        void* address = nullptr;
        getPointer(4, GL_VERTEX_ATTRIB_ARRAY_POINTER, &address);
        EXPECT_EQ(GL_TRUE, enabled) << what;
        EXPECT_EQ(3, size) << what;
        EXPECT_EQ(GLint(buffer), bound) << what;
        EXPECT_EQ(stride, attributeStride) << what;
        EXPECT_EQ(pointer, address) << what;
    };

    // These bindings name no texture coordinate input, so whatever arrives at location 4 was put
    // there for the generating unit.
    ChannelBindings channels = PositionAndColorChannels();
    std::vector<Vertex> vertices = {{{-1, -1, 0}, {255, 255, 255, 255}},
                                    {{1, -1, 0}, {255, 255, 255, 255}},
                                    {{1, 1, 0}, {255, 255, 255, 255}}};
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 4};
    // GetChunk below receives this same mask, and the whole vertex array is then copied into the
    // chunk in one piece, so the chunk layout has to equal Vertex.
    data.streams[0].channelMask = (1 << kShaderChannelVertex) | (1 << kShaderChannelColor);
    data.streams[0].stride = sizeof(Vertex);
    data.buffer = reinterpret_cast<uint8_t*>(vertices.data());
    data.bufferSize = int(vertices.size() * sizeof(Vertex));
    data.vertexCount = 3;
    auto* vbo = static_cast<GLES3VBO*>(device.CreateVBO());
    vbo->UpdateVertexData(data);
    const uint16_t indices[3] = {0, 1, 2};
    vbo->UpdateIndexData(indices, 3);
    {
        // The inner block limits the recording to this one draw. A sum of zero means that neither
        // call happened even once.
        GLCallRecorder recorder;
        vbo->DrawVBO(channels, 0, 3, kPrimitiveTriangles, 0, 3);
        EXPECT_EQ(0, recorder.Count("glGenVertexArrays") + recorder.Count("glBindVertexArray"));
    }
    EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    // Positions start at byte 0 of the stream buffer, so the expected pointer is null, with a
    // stride of 16.
    expectPositionsAtLocation4(vbo->GetStreamBuffer(0)->GetName(), nullptr, int(sizeof(Vertex)), "mesh");
    EXPECT_EQ(0, vbo->GetVertexArrayCount());

    // A chunk in client memory: its positions by address.
    DynamicVBO& dynamic = device.GetDynamicVBO();
    void* chunkVertices = nullptr;
    void* chunkIndices = nullptr;
    dynamic.GetChunk(data.streams[0].channelMask, 3, 3, kDrawIndexedTriangles, &chunkVertices, &chunkIndices);
    std::memcpy(chunkVertices, vertices.data(), vertices.size() * sizeof(Vertex));
    std::memcpy(chunkIndices, indices, sizeof(indices));
    // The counts actually written are given here, after the copies and before DrawChunk.
    dynamic.ReleaseChunk(3, 3);
    dynamic.DrawChunk(channels);
    EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    // The chunk pointer is only compared as an address here, not read through.
    expectPositionsAtLocation4(0, chunkVertices, int(sizeof(Vertex)), "dynamic chunk");
    device.DeleteVBO(vbo);
}

TEST(MeshDrawES30, MappingADynamicStreamTheGpuMayReadRotatesToTheNextBuffer)
{
    HeadlessGL gl(3, 8, 8);
    ASSERT_TRUE(gl.IsReady());
    GfxDeviceGLES30& device = UnlitDevice(gl, 8);
    ChannelBindings channels = PositionAndColorChannels();
    std::vector<Vertex> vertices;
    const uint8_t red[4] = {255, 0, 0, 255};
    auto* vbo = static_cast<GLES3VBO*>(device.CreateVBO());
    // The mode is set before the first upload, so the stream is already dynamic when its data
    // arrives.
    vbo->SetVertexStreamMode(0, kStreamModeDynamic);
    vbo->UpdateVertexData(QuadData(vertices, red));
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    vbo->UpdateIndexData(indices, 6);
    // This draw gives the GPU a reason to read the buffer, which is what the first case, mapping
    // with no frame in between, depends on.
    vbo->DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
    ExpectEveryPixel(device, 8, red, "before mapping");

    // Each case writes a new colour through the mapping and draws it.
    struct Case
    {
        // Number of EndFrame calls between the previous draw and the mapping.
        int framesBefore;
        bool rotates;
        uint8_t color[4];
    };
    // The cases must stay in order, as each ends with the draw from which the next one counts.
    // Mapping 0 or 1 frames after it has to yield another buffer; after 2 frames the same buffer
    // is used again.
    const Case cases[] = {
        {0, true, {0, 255, 0, 255}}, {1, true, {0, 0, 255, 255}}, {2, false, {255, 255, 0, 255}}};
    for (const Case& c : cases)
    {
        for (int frame = 0; frame < c.framesBefore; ++frame)
            device.EndFrame();
        // Kept for its identity only, to tell whether mapping moved the stream to another buffer.
        const DataBufferGLES30* before = vbo->GetStreamBuffer(0);
        VertexStreamData stream;
        ASSERT_TRUE(vbo->MapVertexStream(stream, 0));
        EXPECT_EQ(c.rotates, vbo->GetStreamBuffer(0) != before) << c.framesBefore << " frames after the draw";
        ASSERT_EQ(int(sizeof(Vertex)), stream.stride);
        ASSERT_EQ(4, stream.vertexCount);
        // Whole vertices are written, positions included, so the result does not depend on what
        // the newly mapped buffer held before.
        for (int v = 0; v < 4; ++v)
        {
            vertices[v].color[0] = c.color[0], vertices[v].color[1] = c.color[1],
            vertices[v].color[2] = c.color[2];
            std::memcpy(stream.buffer + v * stream.stride, &vertices[v], sizeof(Vertex));
        }
        // GL refuses to draw from a buffer that is still mapped, so the unmap has to come first.
        vbo->UnmapVertexStream(0);
        vbo->DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
        EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
        ExpectEveryPixel(device, 8, c.color, "after mapping");
    }
    device.DeleteVBO(vbo);
}

TEST(MeshDrawES30, EightQuadsDrawAsFortyEightTriangleIndicesFromATemporaryBuffer)
{
    HeadlessGL gl(3, 8, 8);
    ASSERT_TRUE(gl.IsReady());
    GfxDeviceGLES30& device = UnlitDevice(gl, 8);
    ChannelBindings channels = PositionAndColorChannels();
    std::vector<Vertex> vertices;
    const uint8_t blue[4] = {0, 0, 255, 255};
    auto* vbo = static_cast<GLES3VBO*>(device.CreateVBO());
    vbo->UpdateVertexData(QuadData(vertices, blue));
    std::vector<uint16_t> quads;
    // Eight copies of the same quad make 32 indices over only 4 vertices.
    for (int q = 0; q < 8; ++q)
        quads.insert(quads.end(), {0, 1, 2, 3});
    vbo->UpdateIndexData(quads.data(), int(quads.size()));
    // Pool and triangle counters are running totals, so both are sampled before the draw and
    // compared as differences.
    const size_t pending = GetDataBufferPoolGLES30().GetPendingCount();
    const int triangles = device.GetFrameStats().GetDrawStats().triangles;
    GLCallRecorder recorder;
    vbo->DrawVBO(channels, 0, 32, kPrimitiveQuads, 0, 4);
    EXPECT_EQ(1, recorder.Count("glDrawElements"));
    // Each quad becomes two triangles: 8 * 2 = 16 triangles, or 48 indices, sent in the single
    // call counted above.
    EXPECT_EQ(triangles + 16, device.GetFrameStats().GetDrawStats().triangles);
    // The converted indices went back to the pool after the draw.
    EXPECT_EQ(pending + 1, GetDataBufferPoolGLES30().GetPendingCount());
    EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    ExpectEveryPixel(device, 8, blue, "quads");
    device.DeleteVBO(vbo);
}
