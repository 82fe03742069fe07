/*
 * Draws small batches on a headless OpenGL ES 3.0 device and checks both the picture and the GL
 * calls behind it. One half follows a chunk of the dynamic vertex buffer from GetChunk through
 * writing and ReleaseChunk to DrawChunk, in that order; the other feeds vertices between
 * ImmediateBegin and ImmediateEnd. A call recorder shows whether data was mapped, uploaded or left
 * in client memory, and the frame statistics show what was counted as drawn. Both kinds of draw
 * take large buffers from one shared pool, whose reuse depends on EndFrame being called between
 * draws.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/DynamicGLES3VBO.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Tests/GfxDevice/GLCallRecorder.h"
#include "Tests/GfxDevice/DrawState.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace
{
const int kSize = 8;
// The two channels Vertex lays out. The mask sizes the chunk and WriteChunk fills it through
// Vertex, so the mask and the struct have to change together.
const uint32_t kPositionAndColor = (1 << kShaderChannelVertex) | (1 << kShaderChannelColor);

// The packed layout of position and colour in a chunk: 16 bytes.
struct Vertex
{
    float position[3];
    uint8_t color[4];
};
// The byte counts in the tests below rest on this size, for example 63 vertices * 16 = 1008 bytes.
static_assert(sizeof(Vertex) == 16, "chunk vertices of position and colour are packed");

// Full-screen corners in the orders the primitive kinds cover the screen in.
const float kQuadCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
// A strip makes its triangles from corners 0,1,2 and 1,2,3, so the upper left corner comes third.
// In the order of kQuadCorners the same two triangles would overlap and leave the left side of the
// screen black.
const float kStripCorners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// Where the bytes of a chunk are when it is drawn. Mapping shows as a map, flush and unmap call,
// an upload as a glBufferData or glBufferSubData call at release, and client memory as no buffer
// object at all.
enum ChunkPath
{
    kClientMemory,
    kMapped,
    kUploaded
};

// Gives each test its own device, with an unlit full-screen draw set up on a black screen.
class DynamicDrawES30 : public testing::Test
{
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can use the device
    // without checking it again.
    void SetUp() override
    {
        m_GL = std::make_unique<HeadlessGL>(3, kSize, kSize);
        ASSERT_TRUE(m_GL->IsReady());
        SetUnlitFullScreenDraw(Device(), kSize, kSize);
        m_Channels = PositionAndColorChannels();
        ClearBlack();
    }
    // The cast is unchecked; it holds because SetUp asks HeadlessGL for API 3.
    GfxDeviceGLES30& Device() { return static_cast<GfxDeviceGLES30&>(m_GL->Device()); }
    DynamicGLES3VBO& Dynamic() { return static_cast<DynamicGLES3VBO&>(Device().GetDynamicVBO()); }
    void ClearBlack()
    {
        const float black[4] = {0, 0, 0, 1};
        Device().Clear(kGfxClearColor, black, 1.0f, 0);
    }

    // Writes a chunk of the given size: a full-screen quad of the colour in
    // its first four vertices (and first indices), the rest degenerate.
    void WriteChunk(void* vertexData, void* indexData, int vertices, int indices, DynamicVBOMode mode,
                    const uint8_t color[4])
    {
        // Only the strip without indices needs the strip order of corners. The indexed strip keeps
        // the quad corners and gets its order from the indices.
        const auto& corners = mode == kDrawTriangleStrip ? kStripCorners : kQuadCorners;
        auto* out = static_cast<Vertex*>(vertexData);
        for (int v = 0; v < vertices; ++v)
        {
            // From the fifth vertex on all sit on corner 2, so the primitives they form have no
            // area and the picture stays that of the first four.
            const int corner = v < 4 ? v : 2;
            out[v] = {{corners[corner][0], corners[corner][1], 0}, {color[0], color[1], color[2], color[3]}};
        }
        if (indices == 0)
            return;
        // Indices past the sixth are 0, which makes triangles of one repeated vertex.
        const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
        // Over the quad corners this gives the triangles 0,1,3 and 1,3,2, which together cover the
        // screen. The 2 repeated after them adds only triangles without area.
        const uint16_t strip[4] = {0, 1, 3, 2};
        auto* index = static_cast<uint16_t*>(indexData);
        for (int i = 0; i < indices; ++i)
            index[i] =
                mode == kDrawIndexedTriangleStrip ? (i < 4 ? strip[i] : 2) : (i < 6 ? triangles[i] : 0);
    }
    std::vector<uint8_t> Read() { return ReadScreen(Device(), kSize, kSize); }
    static void ExpectEveryPixel(const std::vector<uint8_t>& pixels, const uint8_t rgba[4], const char* what)
    {
        // Compares red, green and blue only; alpha is left out. A difference of 1 is allowed for
        // rounding.
        for (size_t i = 0; i < pixels.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(rgba[c], pixels[i + c], 1) << what << ": pixel " << i / 4 << " channel " << c;
    }

    std::unique_ptr<HeadlessGL> m_GL;
    ChannelBindings m_Channels;
};
} // namespace

// Runs one indexed chunk per case and follows it from request to pixels: which calls GetChunk
// makes, which ReleaseChunk makes, whether a buffer object is held, and what the draw counts and
// shows.
TEST_F(DynamicDrawES30, ChunkSizesAndCapabilitiesPickClientMemoryMappingOrUpload)
{
    struct Case
    {
        const char* what;
        bool mapVertexBuffers;
        bool adreno;
        // The maximum goes to GetChunk and the other count to ReleaseChunk. Mapping is decided by
        // the request: 63 vertices are 1008 bytes, rounded up to 1024, and map. Without mapping
        // the written size decides at release: 70 vertices requested are 1120 bytes, but 63
        // written are 1008 and stay in client memory, while 64 are 1024 and are uploaded.
        int maxVertices, vertices;
        int maxIndices, indices;
        ChunkPath vertexPath, indexPath;
    };
    // Vertices are 16 bytes, indices 2; requests are rounded up to 64 bytes
    // before the 1024-byte threshold, written data is not.
    const Case cases[] = {
        {"960 + 960 bytes stay in client memory", true, false, 60, 60, 480, 480, kClientMemory,
         kClientMemory},
        {"1008 + 996 bytes round up to 1024 and map", true, false, 63, 63, 498, 498, kMapped, kMapped},
        {"a mapped chunk written only in part", true, false, 200, 10, 600, 6, kMapped, kMapped},
        {"without mapping 1008 + 1014 bytes written stay in client memory", false, false, 70, 63, 600, 507,
         kClientMemory, kClientMemory},
        {"without mapping 1024 + 1026 bytes written are uploaded", false, false, 70, 64, 600, 513, kUploaded,
         kUploaded},
        {"the Adreno path uploads instead of mapping", true, true, 70, 70, 600, 600, kUploaded, kUploaded},
    };
    // Neighbouring cases differ in colour, so the picture of the case before cannot pass for the
    // current one.
    const uint8_t colors[3][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    int colorIndex = 0;
    for (const Case& c : cases)
    {
        // Set ahead of GetChunk, which already has to choose between mapping and plain memory.
        GetGpuCaps().useMapBufferRangeForVertexBuffers = c.mapVertexBuffers;
        GetGpuCaps().adrenoDynamicBufferPath = c.adreno;
        const uint8_t* color = colors[colorIndex++ % 3];
        ClearBlack();

        GLCallRecorder recorder;
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(Dynamic().GetChunk(kPositionAndColor, uint32_t(c.maxVertices), uint32_t(c.maxIndices),
                                       kDrawIndexedTriangles, &vertices, &indices));
        ASSERT_NE(nullptr, vertices) << c.what;
        ASSERT_NE(nullptr, indices) << c.what;
        // Vertices and indices take their paths separately and each mapped one costs one call, so
        // the count is 0 or 2 for the cases above.
        const int mapped = (c.vertexPath == kMapped) + (c.indexPath == kMapped);
        EXPECT_EQ(mapped, recorder.Count("glMapBufferRange")) << c.what;
        WriteChunk(vertices, indices, c.vertices, c.indices, kDrawIndexedTriangles, color);
        // A new mapped buffer gets its storage when mapped; uploads come at release.
        recorder.Clear();
        // Takes the counts actually written, which may be far below the request: 10 of 200
        // vertices in the partly written case.
        Dynamic().ReleaseChunk(uint32_t(c.vertices), uint32_t(c.indices));
        EXPECT_EQ(mapped, recorder.Count("glFlushMappedBufferRange")) << c.what;
        EXPECT_EQ(mapped, recorder.Count("glUnmapBuffer")) << c.what;
        const int uploaded = (c.vertexPath == kUploaded) + (c.indexPath == kUploaded);
        EXPECT_EQ(uploaded, recorder.Count("glBufferData") + recorder.Count("glBufferSubData")) << c.what;
        // A chunk in client memory has no buffer to show, so null here tells that path from the
        // other two.
        EXPECT_EQ(c.vertexPath != kClientMemory, Dynamic().GetChunkVertexBuffer() != nullptr) << c.what;
        EXPECT_EQ(c.indexPath != kClientMemory, Dynamic().GetChunkIndexBuffer() != nullptr) << c.what;

        // The statistics add up over the frame, so they are read before the draw and compared as
        // differences.
        const int calls = Device().GetFrameStats().GetDrawStats().calls;
        const int triangles = Device().GetFrameStats().GetDrawStats().triangles;
        Dynamic().DrawChunk(m_Channels);
        EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError()) << c.what;
        EXPECT_EQ(calls + 1, Device().GetFrameStats().GetDrawStats().calls) << c.what;
        // Counts the written indices, not the requested ones: the chunk asked for with 600 and
        // written with 6 adds 2 triangles.
        EXPECT_EQ(triangles + c.indices / 3, Device().GetFrameStats().GetDrawStats().triangles) << c.what;
        // Drawn chunks hand their buffers back.
        EXPECT_EQ(nullptr, Dynamic().GetChunkVertexBuffer()) << c.what;
        EXPECT_EQ(nullptr, Dynamic().GetChunkIndexBuffer()) << c.what;
        ExpectEveryPixel(Read(), color, c.what);
    }
}

// Draws each mode once small and once large, since the source of the vertices must change neither
// the picture nor the count. The chunks that hold nothing to draw come last.
TEST_F(DynamicDrawES30, EveryPrimitiveKindDrawsFromClientMemoryAndFromAPooledBuffer)
{
    struct Case
    {
        DynamicVBOMode mode;
        int indices;
        int triangles;
    };
    // Counted as the draw defines it for each kind (lines and points count
    // what their statistics ask for, not what GL rasterises).
    const Case cases[] = {{kDrawIndexedTriangles, 6, 2},
                          {kDrawTriangleStrip, 0, 2},
                          {kDrawQuads, 0, 2},
                          {kDrawIndexedTriangleStrip, 4, 2},
                          {kDrawIndexedQuads, 6, 2}};
    const uint8_t color[4] = {255, 255, 0, 255};
    // 4 vertices are 64 bytes; 100 are 1600 and live in a mapped buffer.
    for (int vertices : {4, 100})
        for (const Case& c : cases)
        {
            // Quads draw every four vertices, so the large quad chunk's
            // extra vertices are whole degenerate quads.
            const int count = c.mode == kDrawQuads ? vertices / 4 * 4 : vertices;
            ClearBlack();
            void* vertexData = nullptr;
            void* indexData = nullptr;
            Dynamic().GetChunk(kPositionAndColor, uint32_t(count), uint32_t(c.indices), c.mode, &vertexData,
                               &indexData);
            WriteChunk(vertexData, indexData, count, c.indices, c.mode, color);
            Dynamic().ReleaseChunk(uint32_t(count), uint32_t(c.indices));
            // 4 * 16 = 64 bytes stay below the 1024-byte threshold and 100 * 16 = 1600 are above
            // it.
            EXPECT_EQ(vertices > 4, Dynamic().GetChunkVertexBuffer() != nullptr) << "mode " << c.mode;
            const int triangles = Device().GetFrameStats().GetDrawStats().triangles;
            Dynamic().DrawChunk(m_Channels);
            EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError()) << "mode " << c.mode << ", " << vertices;
            // Without indices the count follows the vertices, degenerate ones included: 100
            // vertices are 98 triangles as a strip and 50 as 25 quads. With indices it follows the
            // indices, so it is 2 at both sizes.
            const int expected = c.mode == kDrawTriangleStrip ? count - 2
                                 : c.mode == kDrawQuads       ? count / 2
                                                              : c.triangles;
            EXPECT_EQ(triangles + expected, Device().GetFrameStats().GetDrawStats().triangles)
                << "mode " << c.mode << ", " << vertices;
            const std::string what = "mode " + std::to_string(c.mode) + ", " + std::to_string(vertices);
            ExpectEveryPixel(Read(), color, what.c_str());
        }

    // A chunk without vertices, indexed without indices, or of quads without
    // a whole quad, draws and counts nothing.
    GLCallRecorder recorder;
    const int calls = Device().GetFrameStats().GetDrawStats().calls;
    const struct
    {
        DynamicVBOMode mode;
        // These go to ReleaseChunk, while GetChunk is asked for 4 vertices and 6 indices each
        // time. The chunk is therefore empty only by what was written; 3 vertices make 3 / 4 = 0
        // whole quads.
        uint32_t vertices, indices;
    } empty[] = {{kDrawIndexedTriangles, 4, 0}, {kDrawTriangleStrip, 0, 0}, {kDrawQuads, 3, 0}};
    for (const auto& e : empty)
    {
        void* vertexData = nullptr;
        void* indexData = nullptr;
        Dynamic().GetChunk(kPositionAndColor, 4, 6, e.mode, &vertexData, &indexData);
        Dynamic().ReleaseChunk(e.vertices, e.indices);
        Dynamic().DrawChunk(m_Channels);
    }
    // Indexed and plain draws use different GL functions, so both have to stay at zero.
    EXPECT_EQ(0, recorder.Count("glDrawElements") + recorder.Count("glDrawArrays"));
    EXPECT_EQ(calls, Device().GetFrameStats().GetDrawStats().calls);
}

// Call the buffer of the warm-up draw A. Frame 0 cannot have it yet and makes B, frame 1 gets A
// back, frame 2 gets B and frame 3 gets A again.
TEST_F(DynamicDrawES30, ChunkBuffersComeBackFromThePoolTwoFramesAfterTheirDraw)
{
    const uint8_t color[4] = {0, 255, 255, 255};
    // 200 vertices are 3200 bytes; six indices stay in client memory.
    auto drawFrame = [&]
    {
        void* vertexData = nullptr;
        void* indexData = nullptr;
        Dynamic().GetChunk(kPositionAndColor, 200, 6, kDrawIndexedTriangles, &vertexData, &indexData);
        // Read before DrawChunk, after which the chunk no longer names its buffer. The pointer is
        // used only to compare identities between frames.
        const DataBufferGLES30* buffer = Dynamic().GetChunkVertexBuffer();
        WriteChunk(vertexData, indexData, 200, 6, kDrawIndexedTriangles, color);
        Dynamic().ReleaseChunk(200, 6);
        Dynamic().DrawChunk(m_Channels);
        return buffer;
    };
    // The first frame makes the program and its uniform block too.
    drawFrame();
    // Ends the warm-up frame, so that its buffer ages by one frame before the counting starts.
    Device().EndFrame();
    const DataBufferGLES30* buffers[4] = {};
    int generated[4] = {};
    int storage[4] = {};
    for (int frame = 0; frame < 4; ++frame)
    {
        GLCallRecorder recorder;
        buffers[frame] = drawFrame();
        // Taken before the read-back, so only calls made by the chunk and its draw are counted.
        generated[frame] = recorder.Count("glGenBuffers");
        storage[frame] = recorder.Count("glBufferData");
        ExpectEveryPixel(Read(), color, "pooled chunk");
        Device().EndFrame();
    }
    // Had the vertices stayed in client memory, all four pointers would be null and the equalities
    // below would hold without proving anything.
    ASSERT_NE(nullptr, buffers[0]);
    // The GPU may still read the buffer of the frame before, so each frame
    // takes the one of two frames ago, storage and all.
    EXPECT_NE(buffers[0], buffers[1]);
    EXPECT_EQ(buffers[0], buffers[2]);
    EXPECT_EQ(buffers[1], buffers[3]);
    EXPECT_EQ(1, generated[0]) << "the first frame's buffer is still in use";
    EXPECT_EQ(0, generated[2]);
    EXPECT_EQ(0, generated[3]);
    EXPECT_EQ(0, storage[2]);
    EXPECT_EQ(0, storage[3]);
}

// Checks on which side of 2048 bytes a batch goes through the pool, then the index buffer shared
// by quads, then reuse from frame to frame.
TEST_F(DynamicDrawES30, ImmediateBatchesFrom2048BytesDrawFromAPooledBuffer)
{
    DataBufferPoolGLES30& pool = GetDataBufferPoolGLES30();
    struct Case
    {
        GfxPrimitiveType mode;
        int vertices;
        bool pooled;
    };
    // 220 bytes a vertex: 9 are 1980 bytes, 10 are 2200. Triangle batches
    // repeat the screen's two triangles: on llvmpipe a draw of three
    // triangles whose last one is degenerate came out empty.
    const Case cases[] = {{kPrimitiveTriangles, 9, false},
                          {kPrimitiveTriangles, 10, true},
                          {kPrimitiveQuads, 8, false},
                          {kPrimitiveQuads, 2044, true},
                          {kPrimitiveTriangleStripDeprecated, 4, false}};
    for (const Case& c : cases)
    {
        ClearBlack();
        const auto& corners = c.mode == kPrimitiveTriangleStripDeprecated ? kStripCorners : kQuadCorners;
        const int order[6] = {0, 1, 2, 0, 2, 3};
        Device().ImmediateBegin(c.mode);
        Device().ImmediateColor(1, 0, 1, 1);
        for (int v = 0; v < c.vertices; ++v)
        {
            // Triangles walk through the six corners again and again, so 9 vertices draw the first
            // triangle twice. Quads and strips use the four corners once and pile the rest on
            // corner 2.
            const int corner = c.mode == kPrimitiveTriangles ? order[v % 6] : (v < 4 ? v : 2);
            Device().ImmediateVertex(corners[corner][0], corners[corner][1], 0);
        }
        // Read just before ImmediateEnd, because the buffer is taken and handed back within that
        // call.
        const size_t pending = pool.GetPendingCount();
        const int calls = Device().GetFrameStats().GetDrawStats().calls;
        Device().ImmediateEnd();
        EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError()) << c.vertices << " vertices";
        EXPECT_EQ(calls + 1, Device().GetFrameStats().GetDrawStats().calls) << c.vertices << " vertices";
        // A pooled batch hands its buffer back while the GPU may read it.
        EXPECT_EQ(pending + (c.pooled ? 1 : 0), pool.GetPendingCount()) << c.vertices << " vertices";
        const uint8_t magenta[4] = {255, 0, 255, 255};
        const std::string what = "mode " + std::to_string(c.mode) + ", " + std::to_string(c.vertices);
        ExpectEveryPixel(Read(), magenta, what.c_str());
    }

    // The quad indices are one pooled buffer of 512 quads, made once and
    // given up when the state is invalidated.
    const DataBufferGLES30* quads = Device().GetImmediateQuadIndexBuffer();
    ASSERT_NE(nullptr, quads);
    // 512 quads * 6 indices * 2 bytes = 6144 bytes. The largest batch above, 2044 vertices, is 511
    // quads and fits.
    EXPECT_EQ(6144, quads->GetSize());
    EXPECT_EQ(kDataBufferStaticIndex, quads->GetKind());
    Device().InvalidateState();
    EXPECT_EQ(nullptr, Device().GetImmediateQuadIndexBuffer());

    // A large batch drawn every frame reuses the buffer of two frames ago.
    int generated[4] = {};
    // 30 vertices * 220 bytes = 6600 bytes, well past the threshold. They all lie on one point,
    // because only the buffer traffic matters here.
    for (int frame = 0; frame < 4; ++frame)
    {
        Device().ImmediateBegin(kPrimitiveTriangles);
        GLCallRecorder recorder;
        for (int v = 0; v < 30; ++v)
            Device().ImmediateVertex(0, 0, 0);
        Device().ImmediateEnd();
        generated[frame] = recorder.Count("glGenBuffers");
        Device().EndFrame();
    }
    // Frame 1 still finds the buffer of frame 0 in use and makes a second one; from frame 2 on the
    // two take turns.
    EXPECT_EQ(1, generated[1]);
    EXPECT_EQ(0, generated[2]);
    EXPECT_EQ(0, generated[3]);
}

// A batch that fills up is drawn in the middle of a Begin/End pair. The cut has to fall between
// primitives, or a triangle or quad would be torn across two draws.
TEST_F(DynamicDrawES30, ImmediateBatchesSplitAtPrimitiveBoundaries)
{
    struct Case
    {
        GfxPrimitiveType mode;
        int firstBatch;
    };
    // 2046 vertices are 682 whole triangles and 2044 are 511 whole quads.
    const Case cases[] = {{kPrimitiveTriangles, 2046}, {kPrimitiveQuads, 2044}};
    for (const Case& c : cases)
    {
        GLCallRecorder recorder;
        Device().ImmediateBegin(c.mode);
        for (int i = 0; i < c.firstBatch; ++i)
            Device().ImmediateVertex(0, 0, 0);
        EXPECT_EQ(0, recorder.Count("glDrawArrays") + recorder.Count("glDrawElements")) << "mode " << c.mode;
        // The full batch is still waiting; the next vertex is what sends it off. That vertex then
        // opens the new batch, so the count afterwards is 1 and not 0.
        Device().ImmediateVertex(0, 0, 0);
        EXPECT_EQ(1, recorder.Count("glDrawArrays") + recorder.Count("glDrawElements")) << "mode " << c.mode;
        EXPECT_EQ(1u, Device().GetImmediateVertexCount()) << "mode " << c.mode;
        // One vertex is left over, which is no whole primitive; ending with it must not raise a GL
        // error.
        Device().ImmediateEnd();
        EXPECT_EQ(GLenum(GL_NO_ERROR), gGL.GetError()) << "mode " << c.mode;
    }
}

// Buffer names belong to the context that made them. Deleting old names after a new context has
// taken over could hit unrelated buffers that got the same numbers, so the objects must be dropped
// without a GL call.
TEST_F(DynamicDrawES30, NewContextForgetsTheChunkAndImmediateBuffersWithoutDeletingNames)
{
    void* vertexData = nullptr;
    void* indexData = nullptr;
    Dynamic().GetChunk(kPositionAndColor, 200, 6, kDrawIndexedTriangles, &vertexData, &indexData);
    // Released but not drawn on purpose: DrawChunk would hand the buffer back and leave the chunk
    // nothing to forget.
    Dynamic().ReleaseChunk(200, 6);
    ASSERT_NE(nullptr, Dynamic().GetChunkVertexBuffer());
    // Four vertices are too few for a pooled vertex buffer, but any quad batch needs the shared
    // index buffer.
    Device().ImmediateBegin(kPrimitiveQuads);
    for (int v = 0; v < 4; ++v)
        Device().ImmediateVertex(0, 0, 0);
    Device().ImmediateEnd();
    ASSERT_NE(nullptr, Device().GetImmediateQuadIndexBuffer());

    GLCallRecorder recorder;
    Device().RecreateContextResources();
    EXPECT_EQ(0, recorder.Count("glDeleteBuffers"));
    EXPECT_EQ(nullptr, Dynamic().GetChunkVertexBuffer());
    EXPECT_EQ(nullptr, Device().GetImmediateQuadIndexBuffer());
    // Buffers waiting in the pool come from the old context as well, so none may be left to be
    // handed out later.
    EXPECT_EQ(0u, GetDataBufferPoolGLES30().GetPendingCount());
}
