/*
 * Draws small meshes on a real ES 2.0 device and checks both the pixels and the GL calls made on
 * the way. The fixture creates the device, clears the screen to black and builds full-screen
 * meshes, which a test draws, reads back and deletes while the device is still alive. A call
 * recorder sees what happens after it is constructed, so where it is placed decides which calls
 * are counted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/GLES2VBO.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Tests/GfxDevice/GLCallRecorder.h"
#include "Tests/GfxDevice/DrawState.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Support/EngineLogCapture.h"

namespace
{
const int kSize = 8;

// Position and colour, 16 bytes a vertex.
struct Vertex
{
    // Three floats take 12 bytes, which is the colour's offset in the channel description in
    // MakeMesh; changing this layout means changing that too.
    float position[3];
    uint8_t color[4];
};

class MeshDrawES20 : public testing::Test
{
protected:
    void SetUp() override
    {
        m_GL = std::make_unique<HeadlessGL>(2, kSize, kSize);
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the
        // device without checking it again.
        ASSERT_TRUE(m_GL->IsReady());
        SetUnlitFullScreenDraw(Device(), kSize, kSize);
        const float black[4] = {0, 0, 0, 1};
        Device().Clear(kGfxClearAll, black, 1.0f, 0);
        m_Channels = PositionAndColorChannels();
    }
    // The downcast relies on SetUp having asked for API 2.
    GfxDeviceGLES20& Device() { return static_cast<GfxDeviceGLES20&>(m_GL->Device()); }

    // A dynamic mesh of vertexCount vertices: a full-screen quad of the
    // colour in its first four, the rest copies of the last.
    GLES2VBO* MakeMesh(int vertexCount, const uint8_t color[4])
    {
        // Vertices start at (1, 1, 0) and the first four are then moved to the corners, so
        // vertexCount must be at least 4. The indices refer to those four alone: the others add
        // bytes but change no pixel.
        m_Vertices.assign(size_t(vertexCount), Vertex{{1, 1, 0}, {color[0], color[1], color[2], color[3]}});
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i)
            m_Vertices[i].position[0] = corners[i][0], m_Vertices[i].position[1] = corners[i][1];
        VertexBufferData data;
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 4};
        data.streams[0].channelMask = (1 << kShaderChannelVertex) | (1 << kShaderChannelColor);
        data.streams[0].stride = sizeof(Vertex);
        // Points into a member, so the bytes outlive this call; the next MakeMesh overwrites them.
        data.buffer = reinterpret_cast<uint8_t*>(m_Vertices.data());
        data.bufferSize = int(m_Vertices.size() * sizeof(Vertex));
        data.vertexCount = vertexCount;
        auto* vbo = static_cast<GLES2VBO*>(Device().CreateVBO());
        // Set before the upload, so that the data already arrives at a dynamic stream.
        vbo->SetVertexStreamMode(0, kStreamModeDynamic);
        vbo->UpdateVertexData(data);
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        vbo->UpdateIndexData(indices, 6);
        return vbo;
    }
    std::vector<uint8_t> Read() { return ReadScreen(Device(), kSize, kSize); }

    std::unique_ptr<HeadlessGL> m_GL;
    std::vector<Vertex> m_Vertices;
    ChannelBindings m_Channels;
};

void ExpectEveryPixel(const std::vector<uint8_t>& pixels, const std::vector<int>& rgba)
{
    // Allows a difference of 1 per channel for rounding.
    for (size_t i = 0; i < pixels.size(); i += 4)
        for (int c = 0; c < 4; ++c)
            ASSERT_NEAR(rgba[c], pixels[i + c], 1) << "pixel " << i / 4 << " channel " << c;
}
} // namespace

TEST_F(MeshDrawES20, SmallDynamicMeshDrawsFromClientMemoryAndALargeOneFromThreeBuffers)
{
    ASSERT_TRUE(GetGpuCaps().useClientMemoryDynamicBuffers);
    struct Case
    {
        int vertices;
        bool clientMemory;
        uint8_t color[4];
    };
    // 62 vertices of 16 bytes are 992 bytes, 125 are 2000.
    const Case cases[] = {{62, true, {255, 0, 0, 255}}, {125, false, {0, 255, 0, 255}}};
    for (const Case& c : cases)
    {
        // Constructed before MakeMesh because the glBufferData calls come from the uploads in
        // there, not from the draw.
        GLCallRecorder recorder;
        GLES2VBO* vbo = MakeMesh(c.vertices, c.color);
        EXPECT_EQ(c.clientMemory, vbo->IsVertexDataInClientMemory()) << c.vertices << " vertices";
        // Six indices are small enough for client memory either way.
        EXPECT_EQ(c.clientMemory ? 0 : 3, recorder.Count("glBufferData")) << c.vertices << " vertices";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.clientMemory, vbo->GetVertexBuffer(i) == 0) << c.vertices << " vertices, buffer " << i;
        vbo->DrawVBO(m_Channels, 0, 6, kPrimitiveTriangles, 0, uint32_t(c.vertices));
        EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
        ExpectEveryPixel(Read(), {c.color[0], c.color[1], c.color[2], 255});
        Device().DeleteVBO(vbo);
    }
}

TEST_F(MeshDrawES20, QuadsOfEightIndicesDrawTwelveAsTriangles)
{
    const uint8_t blue[4] = {0, 0, 255, 255};
    GLES2VBO* vbo = MakeMesh(4, blue);
    const uint16_t quads[8] = {0, 1, 2, 3, 0, 1, 2, 3};
    // Replaces the six indices MakeMesh uploaded. Both quads cover the same corners, so the
    // picture is the same as for one.
    vbo->UpdateIndexData(quads, 8);
    GLCallRecorder recorder;
    // The counters are compared with their values just before the draw. Two quads are split into
    // two triangles each: 4 triangles, or 12 indices, in a single call.
    const int calls = Device().GetFrameStats().GetDrawStats().calls;
    const int triangles = Device().GetFrameStats().GetDrawStats().triangles;
    vbo->DrawVBO(m_Channels, 0, 8, kPrimitiveQuads, 0, 4);
    EXPECT_EQ(1, recorder.Count("glDrawElements"));
    EXPECT_EQ(calls + 1, Device().GetFrameStats().GetDrawStats().calls);
    EXPECT_EQ(triangles + 4, Device().GetFrameStats().GetDrawStats().triangles);
    ExpectEveryPixel(Read(), {0, 0, 255, 255});
    Device().DeleteVBO(vbo);
}

TEST_F(MeshDrawES20, ImmediateQuadsDrawAndBatchesSplitAtPrimitiveBoundaries)
{
    Device().ImmediateBegin(kPrimitiveQuads);
    Device().ImmediateColor(1, 1, 0, 1);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& corner : corners)
        Device().ImmediateVertex(corner[0], corner[1], 0);
    Device().ImmediateEnd();
    EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError());
    ExpectEveryPixel(Read(), {255, 255, 0, 255});

    struct Case
    {
        GfxPrimitiveType mode;
        int firstBatch;
    };
    // The largest multiples of 3 and 4 below 2048: 682 triangles and 511 quads. Cutting elsewhere
    // would tear a primitive across two draws.
    const Case cases[] = {{kPrimitiveTriangles, 2046}, {kPrimitiveQuads, 2044}};
    for (const Case& c : cases)
    {
        GLCallRecorder recorder;
        Device().ImmediateBegin(c.mode);
        for (int i = 0; i < c.firstBatch; ++i)
            Device().ImmediateVertex(0, 0, 0);
        // Both draw functions are summed, so the check holds whichever one a mode uses. A full
        // batch waits: it is the next vertex that sends it, and that vertex becomes the first of
        // the new batch.
        EXPECT_EQ(0, recorder.Count("glDrawArrays") + recorder.Count("glDrawElements"));
        Device().ImmediateVertex(0, 0, 0);
        EXPECT_EQ(1, recorder.Count("glDrawArrays") + recorder.Count("glDrawElements")) << "mode " << c.mode;
        EXPECT_EQ(1u, Device().GetImmediateVertexCount()) << "mode " << c.mode;
        Device().ImmediateEnd();
    }

    // Must exist before the call below, whose unit 8 is out of range and has to be reported
    // exactly once.
    EngineLogCapture log;
    Device().ImmediateTexCoord(8, 0, 0, 0);
    EXPECT_EQ(1, log.Count("Invalid unit for texcoord"));
}
