/*
 * Checks the operations that the device base class carries out without a graphics context: static
 * and dynamic batching, light parameters, immediate shapes and frame statistics, together with the
 * matrix stack. Small fakes take the place of vertex buffers and of the immediate calls, and keep
 * what reaches them in plain memory. A batching test begins a batch, adds meshes, ends it, and
 * then compares the recorded indices and ranges with the frame statistics. Log messages are
 * gathered in one shared list, which a test must clear before it listens and must stop feeding
 * when it is done.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/MatrixStack.h"

namespace
{
// Records what reaches a vertex buffer's custom-index draw.
class DrawRecordingVBO : public VBO
{
public:
    void UpdateVertexData(const VertexBufferData&) override {}
    void UpdateIndexData(const uint16_t*, int) override {}
    void DrawVBO(const ChannelBindings&, uint32_t, uint32_t, GfxPrimitiveType, uint32_t, uint32_t) override {}
    void DrawCustomIndexed(const ChannelBindings&, const uint16_t* indices, uint32_t count, GfxPrimitiveType,
                           uint32_t begin, uint32_t end, uint32_t vertices) override
    {
        // Copied, because the pointer is the batch's own storage and need not stay valid after the
        // call.
        drawn.assign(indices, indices + count);
        rangeBegin = begin, rangeEnd = end, vertexCount = vertices;
    }
    bool MapVertexStream(VertexStreamData&, unsigned) override { return false; }
    void UnmapVertexStream(unsigned) override {}
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override { return 0; }

    std::vector<uint16_t> drawn;
    uint32_t rangeBegin = 0, rangeEnd = 0, vertexCount = 0;
};

// A dynamic buffer in plain memory, to see what the batch writes.
class MemoryDynamicVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t mask, uint32_t maxVertices, uint32_t maxIndices, DynamicVBOMode mode,
                  void** outVertices, void** outIndices) override
    {
        // Keeps the sizes asked for, which a test can compare with the sizes given back on
        // release.
        requestedVertices = maxVertices, requestedIndices = maxIndices, requestedMode = mode;
        // Each call resizes and zeroes both arrays, so pointers from an earlier chunk are no
        // longer valid. Tests read the arrays after the batch has ended and before another begins.
        vertices.assign(size_t(maxVertices) * GetChannelMaskStride(mask), 0);
        indices.assign(maxIndices, 0);
        *outVertices = vertices.data();
        *outIndices = indices.data();
        return true;
    }
    // Records how much of the chunk was filled, which may be less than was requested.
    void ReleaseChunk(uint32_t v, uint32_t i) override { releasedVertices = v, releasedIndices = i; }
    void DrawChunk(const ChannelBindings&) override { ++draws; }

    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    uint32_t requestedVertices = 0, requestedIndices = 0, releasedVertices = 0, releasedIndices = 0;
    // Starts as triangles, so a test that expects quads cannot pass on the initial value.
    DynamicVBOMode requestedMode = kDrawIndexedTriangles;
    int draws = 0;
};

// The base class reaches its dynamic buffer through this virtual call, so overriding it is enough
// to send a whole batch into memory.
class BatchingDevice : public GfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return dynamic; }
    MemoryDynamicVBO dynamic;
};

// The result points into the caller's vector, which must outlive it and must not grow meanwhile.
// Three floats make a vertex, so the stride is 12 bytes and 30 floats are 10 vertices.
VertexBufferData PositionsOnly(std::vector<float>& positions)
{
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.streams[0].channelMask = 1;
    data.streams[0].stride = 12;
    data.buffer = reinterpret_cast<uint8_t*>(positions.data());
    data.vertexCount = int(positions.size() / 3);
    return data;
}

// Shared by the tests in these fakes' company and never emptied by the listener itself.
std::vector<std::string> gLogged;
void Listen(LogType, const char* format, va_list args)
{
    char buffer[256];
    // Cuts a message after 255 characters, so a text to look for has to appear before that.
    vsnprintf(buffer, sizeof(buffer), format, args);
    gLogged.emplace_back(buffer);
}

// Looks for a part of a line, so anything the logger puts around the message does not matter.
bool Logged(const std::string& text)
{
    for (const std::string& line : gLogged)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}
} // namespace

TEST(StaticBatching, StripsJoinThroughDegenerateTrianglesAndKeepTheirWinding)
{
    GfxDevice device;
    DrawRecordingVBO vbo;
    const uint16_t first[] = {0, 1, 2, 3};
    const uint16_t second[] = {4, 5, 6};
    ASSERT_TRUE(device.BeginStaticBatching(ChannelBindings(), kPrimitiveTriangleStripDeprecated));
    // The call returns the number of meshes in the batch so far, 1 and then 2.
    EXPECT_EQ(1, device.StaticBatchMesh(0, 4, first, 0, 4));
    EXPECT_EQ(2, device.StaticBatchMesh(4, 3, second, 0, 3));
    Matrix4x4f identity;
    identity.SetIdentity();
    device.EndStaticBatching(vbo, identity, 0, 0);
    // The strips are joined by repeating the last index of the first, 3, and the first of the
    // second, 4. The second strip then starts at position 6, an even one, so its triangles keep
    // their winding. Its three indices would leave an odd total of nine, so the final 6 is
    // repeated to let another strip join the same way.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 3, 3, 4, 4, 5, 6, 6}), vbo.drawn);
    EXPECT_EQ(0u, vbo.rangeBegin);
    // The end is one past the highest vertex: the second mesh starts at vertex 4 and has 3.
    EXPECT_EQ(7u, vbo.rangeEnd);
    EXPECT_EQ(7u, vbo.vertexCount);
    const GfxDeviceStats::DrawStats& stats = device.GetFrameStats().GetDrawStats();
    EXPECT_EQ(1, stats.batches);
    EXPECT_EQ(2, stats.batchedCalls);
    // Ten strip indices make 10 - 2 = 8 triangles, with the degenerate ones counted; the meshes
    // themselves have 2 + 1.
    EXPECT_EQ(8, stats.batchedTriangles);
    EXPECT_EQ(7, stats.batchedVertices);
}

TEST(StaticBatching, TriangleListsAreCopiedAsTheyAre)
{
    GfxDevice device;
    DrawRecordingVBO vbo;
    // The leading nines lie before the part that is drawn. If the offset of 4 were taken as
    // indices instead of bytes, the copy would begin at the first 5.
    const uint16_t mesh[] = {9, 9, 3, 4, 5, 5, 4, 6};
    device.BeginStaticBatching(ChannelBindings(), kPrimitiveTriangles);
    // Starting two indices (four bytes) in.
    device.StaticBatchMesh(3, 4, mesh, 4, 6);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.EndStaticBatching(vbo, identity, 0, 0);
    // The indices are not shifted by the mesh's first vertex, since they already refer to the
    // shared vertex buffer.
    EXPECT_EQ((std::vector<uint16_t>{3, 4, 5, 5, 4, 6}), vbo.drawn);
    EXPECT_EQ(3u, vbo.rangeBegin);
    EXPECT_EQ(2, device.GetFrameStats().GetDrawStats().batchedTriangles);
    EXPECT_EQ(49152, GfxDevice::GetStaticBatchIndexCapacity());
}

TEST(DynamicBatching, QuadsAfterEarlierVerticesAreRebasedAndSplitIntoTriangles)
{
    BatchingDevice device;
    // Ten vertices of which eight are indexed, so the vertex base of the next mesh (10) differs
    // from the number of indices before it (8).
    std::vector<float> tenVertices(30, 0.0f), quad = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const uint16_t tenIndices[] = {0, 1, 2, 3, 4, 5, 6, 7};
    const uint16_t quadIndices[] = {0, 1, 2, 3};
    ASSERT_TRUE(device.BeginDynamicBatching(ChannelBindings(), 1, 14, 400, kPrimitiveQuads));
    // Every four quad indices become six triangle indices, so room for 400 turns into 400 / 4 * 6
    // = 600.
    EXPECT_EQ(600u, device.dynamic.requestedIndices);
    EXPECT_EQ(kDrawIndexedQuads, device.dynamic.requestedMode);

    Matrix4x4f move;
    move.SetTranslate(Vector3f(5, 0, 0));
    device.DynamicBatchMesh(move, PositionsOnly(tenVertices), 0, 10, tenIndices, 0, 8);
    device.DynamicBatchMesh(move, PositionsOnly(quad), 0, 4, quadIndices, 0, 4);
    device.EndDynamicBatching(0);

    const std::vector<uint16_t>& indices = device.dynamic.indices;
    // The first mesh's two quads fill entries 0 to 11. The second mesh starts at vertex 10, so its
    // quad 0, 1, 2, 3 becomes the triangles 10, 11, 12 and 10, 12, 13.
    EXPECT_EQ((std::vector<uint16_t>{10, 11, 12, 10, 12, 13}),
              std::vector<uint16_t>(indices.begin() + 12, indices.begin() + 18));
    EXPECT_EQ(14u, device.dynamic.releasedVertices);
    // Twelve indices from the first mesh and six from the second; what is released is the part
    // used, not the 600 requested.
    EXPECT_EQ(18u, device.dynamic.releasedIndices);
    EXPECT_EQ(1, device.dynamic.draws);
    // The quad's third corner (1, 1, 0) moved by the matrix.
    const float* written = reinterpret_cast<const float*>(device.dynamic.vertices.data()) + 12 * 3;
    EXPECT_EQ(6.0f, written[0]);
    EXPECT_EQ(1.0f, written[1]);
    EXPECT_EQ(2, device.GetFrameStats().GetDrawStats().batchedCalls);
    // Counted after the split: 18 indices are 6 triangles, although 3 quads were submitted.
    EXPECT_EQ(6, device.GetFrameStats().GetDrawStats().batchedTriangles);
}

TEST(DynamicBatching, SpritesWriteTheirColourAndRebaseIndices)
{
    BatchingDevice device;
    // A vertex with these channels takes 24 bytes: position at 0, colour at 12, coordinates at 16.
    // The offsets used below follow from that.
    const uint32_t mask =
        (1 << kShaderChannelVertex) | (1 << kShaderChannelColor) | (1 << kShaderChannelTexCoord0);
    device.BeginDynamicBatching(ChannelBindings(), mask, 8, 12, kPrimitiveTriangles);
    SpriteVertex sprite[4] = {{Vector3f(0, 0, 0), {0, 0}},
                              {Vector3f(1, 0, 0), {1, 0}},
                              {Vector3f(1, 1, 0), {1, 1}},
                              {Vector3f(0, 1, 0), {0, 1}}};
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    device.DynamicBatchSprite(nullptr, sprite, 4, indices, 6, 0xFF00FF00u);
    device.DynamicBatchSprite(nullptr, sprite, 4, indices, 6, 0x11223344u);
    device.EndDynamicBatching(0);
    // The second sprite's indices are raised by the four vertices before it. Both sprites together
    // fill the 12 indices asked for, so the whole array can be compared.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), device.dynamic.indices);
    uint32_t color = 0;
    // Vertex 5 is the second corner of the second sprite, so its colour shows that each sprite
    // keeps its own.
    std::memcpy(&color, device.dynamic.vertices.data() + 5 * 24 + 12, 4);
    EXPECT_EQ(0x11223344u, color);
    float uv[2];
    // Vertex 2 is the first sprite's corner with coordinates (1, 1).
    std::memcpy(uv, device.dynamic.vertices.data() + 2 * 24 + 16, 8);
    EXPECT_EQ(1.0f, uv[0]);
    EXPECT_EQ(1.0f, uv[1]);
}

TEST(Lights, LightsUnderAViewMatrixStoreTheVectorsTheShadersRead)
{
    struct Case
    {
        const char* what;
        GfxLightDesc light;
        Vector3f viewTranslation;
        Vector4f position, direction, attenuation;
    };
    // Colour, range and quadratic attenuation are the same for every light, which is why all rows
    // end in 0.25 and 9, the range squared.
    auto light = [](int type, Vector3f position, Vector3f direction, float angle)
    {
        GfxLightDesc desc;
        desc.type = type;
        desc.position[0] = position.x, desc.position[1] = position.y, desc.position[2] = position.z;
        desc.spotDirection[0] = direction.x, desc.spotDirection[1] = direction.y,
        desc.spotDirection[2] = direction.z;
        desc.spotAngle = angle;
        desc.color[0] = 0.5f, desc.color[3] = 1.0f;
        desc.range = 3.0f;
        desc.quadAtten = 0.25f;
        return desc;
    };
    // A directional light stores its negated direction with w = 0, so a translation cannot move
    // it; the others store a view-space point with w = 1. For a spot the direction is negated, and
    // the attenuation starts with cos(half angle) and 1 / (cos(quarter angle) - cos(half angle)):
    // 60 degrees gives 0.8660 and 1 / (0.9659 - 0.8660) = 10.01. At 0 degrees that difference
    // would be zero, so the values of a light without a cone, -1 and 1, are stored instead.
    const Case cases[] = {
        {"directional along +z", light(kLightDirectional, Vector3f(0, 0, 1), Vector3f(0, 0, 0), 0),
         Vector3f(0, 0, 0), Vector4f(0, 0, -1, 0), Vector4f(0, 0, 1, 0), Vector4f(-1, 1, 0.25f, 9)},
        {"directional ignores the translation", light(kLightDirectional, Vector3f(1, 0, 0), Vector3f(), 0),
         Vector3f(0, 0, -5), Vector4f(-1, 0, 0, 0), Vector4f(0, 0, 1, 0), Vector4f(-1, 1, 0.25f, 9)},
        {"point under a translation", light(kLightPoint, Vector3f(1, 2, 3), Vector3f(), 0),
         Vector3f(0, 0, -5), Vector4f(1, 2, -2, 1), Vector4f(0, 0, 1, 0), Vector4f(-1, 1, 0.25f, 9)},
        {"spot of 60 degrees", light(kLightSpot, Vector3f(0, 0, 0), Vector3f(0, -1, 0), 60),
         Vector3f(0, 0, 0), Vector4f(0, 0, 0, 1), Vector4f(0, 1, 0, 0),
         Vector4f(0.8660254f, 10.00997f, 0.25f, 9)},
        {"spot of 0 degrees is no spot", light(kLightSpot, Vector3f(0, 0, 0), Vector3f(0, -1, 0), 0),
         Vector3f(0, 0, 0), Vector4f(0, 0, 0, 1), Vector4f(0, 0, 1, 0), Vector4f(-1, 1, 0.25f, 9)},
        {"spot of 180 degrees", light(kLightSpot, Vector3f(0, 0, 0), Vector3f(1, 0, 0), 180),
         Vector3f(0, 0, 0), Vector4f(0, 0, 0, 1), Vector4f(-1, 0, 0, 0),
         Vector4f(0.0f, 1.0f / std::cos(3.14159274f / 4), 0.25f, 9)},
    };
    for (const Case& c : cases)
    {
        // A new device per case, so the check that light 1 is untouched compares with its initial
        // value.
        GfxDevice device;
        Matrix4x4f view;
        view.SetTranslate(c.viewTranslation);
        // The view matrix has to be in place first, because the light is transformed by it when it
        // is stored.
        device.SetViewMatrix(view);
        device.StoreLightParams(2, c.light);
        const BuiltinShaderParamValues& v = device.GetBuiltinParamValues();
        // The parameters of the lights follow one another, so adding 2 reaches the slot of light
        // 2.
        const Vector4f got[3] = {v.GetVectorParam(kShaderVecLightPosition0 + 2),
                                 v.GetVectorParam(kShaderVecSpotDirection0 + 2),
                                 v.GetVectorParam(kShaderVecLightAtten0 + 2)};
        const Vector4f want[3] = {c.position, c.direction, c.attenuation};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(want[k][i], got[k][i], 1e-4f) << c.what << " vector " << k << " component " << i;
        EXPECT_EQ(Vector4f(0.5f, 0, 0, 1), v.GetVectorParam(kShaderVecLightColor0 + 2)) << c.what;
        EXPECT_EQ(Vector4f(1, 0, 0, 0), v.GetVectorParam(kShaderVecLightPosition0 + 1))
            << "other lights untouched";
    }
}

TEST(MatrixStack, PushesUpToSixteenAndPopsDownToOne)
{
    gLogged.clear();
    AddLogListener(Listen);
    MatrixStack stack;
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 3));
    // The stack begins with one entry, so fifteen pushes fill it to sixteen without a message.
    for (int i = 0; i < 15; ++i)
        stack.Push(m);
    EXPECT_EQ(16, stack.GetDepth());
    EXPECT_FALSE(Logged("Matrix stack full depth reached"));
    // One push too many is refused with a message and leaves the depth as it was.
    stack.Push(m);
    EXPECT_EQ(16, stack.GetDepth());
    EXPECT_TRUE(Logged("Matrix stack full depth reached"));
    stack.Pop();
    // Element 12 is the x translation, 1 in the pushed matrix and 0 in an identity.
    EXPECT_EQ(m[12], stack.GetTop()[12]) << "a pop makes the pushed matrix the top again";

    stack.Reset();
    EXPECT_EQ(1.0f, stack.GetTop()[0]);
    // After the reset one entry is left, and popping it is refused in the same way.
    stack.Pop();
    EXPECT_EQ(1, stack.GetDepth());
    EXPECT_TRUE(Logged("Matrix stack empty"));
    // Without this the listener would go on collecting messages from later tests.
    RemoveLogListener(Listen);
}

namespace
{
// The base class builds its shapes from these three calls, so overriding them captures a shape
// without drawing it.
class ImmediateRecordingDevice : public GfxDevice
{
public:
    void ImmediateBegin(GfxPrimitiveType type) override { calls.push_back("begin " + std::to_string(type)); }
    void ImmediateVertex(float, float, float) override { ++vertices; }
    void ImmediateEnd() override { calls.push_back("end"); }
    std::vector<std::string> calls;
    int vertices = 0;
};
} // namespace

TEST(ImmediateShape, CubeAndDodecahedronDrawTheirVerticesAndOtherShapesNothing)
{
    // A cube has 6 faces of 4 vertices. A dodecahedron has 12 pentagons, each cut into 3
    // triangles: 12 * 3 * 3 = 108.
    const std::pair<int, int> shapes[] = {{0, 24}, {1, 108}};
    for (const auto& shape : shapes)
    {
        ImmediateRecordingDevice device;
        device.ImmediateShape(0, 0, 0, 1, shape.first);
        EXPECT_EQ(shape.second, device.vertices);
        // One begin and one end, so the whole shape goes out as a single primitive run.
        EXPECT_EQ(2u, device.calls.size());
    }
    gLogged.clear();
    AddLogListener(Listen);
    ImmediateRecordingDevice device;
    // An unknown shape must be turned down before the begin, or the list of calls would not be
    // empty.
    device.ImmediateShape(0, 0, 0, 1, 2);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(0, device.vertices);
    EXPECT_TRUE(Logged("Unknown ImmediateShape"));
    RemoveLogListener(Listen);
}

TEST(FrameStats, RestoreRightAfterSaveKeepsTheCounters)
{
    GfxDevice device;
    device.GetFrameStats().AddDrawCall(12, 36);
    device.AddBatchingStats(5, 15, 3);
    // Nothing happens between saving and restoring, so the counters must come back exactly, the
    // batching ones included.
    device.SaveDrawStats();
    device.RestoreDrawStats();
    const GfxDeviceStats::DrawStats& stats = device.GetFrameStats().GetDrawStats();
    EXPECT_EQ(1, stats.calls);
    EXPECT_EQ(12, stats.triangles);
    EXPECT_EQ(3, stats.batchedCalls);
    device.SaveDrawStats();
    // This call is counted after the save, so the restore takes the count from 2 back to 1.
    device.GetFrameStats().AddDrawCall(1, 3);
    device.RestoreDrawStats();
    EXPECT_EQ(1, device.GetFrameStats().GetDrawStats().calls);
    device.ResetFrameStats();
    EXPECT_EQ(0, device.GetFrameStats().GetDrawStats().calls);
    // The reset clears the draw counters, while the memory figure of the screen is still reported.
    EXPECT_EQ(49152, device.GetFrameStats().GetScreenStats().memory);
}
