/*
 * Checks how meshes are joined into shared draws, from the copying of indices and vertices up to
 * the batcher that decides what may be joined. The MeshDrawing tests run the copy routines on
 * plain arrays. The batcher tests feed a RendererBatcher through Add and Flush and read the text
 * log in RecordedRendererDraws, where a lone draw gives the renderer's name and subset and a
 * joined one lists the names. The last test draws a real mesh on the recording device and reads
 * back index offsets and matrices.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/Camera/RendererBatcher.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/RecordingGfxDevice.h"
#include "Tests/Support/TestRendererKinds.h"

namespace CameraTests
{
namespace
{
using TestSupport::RecordedRendererDraws;
using TestSupport::TestRendererKind;

// Runs the pieces through one of the two append functions, chosen by offset, and returns just the
// indices written. The buffer holds 64, which the pieces and the indices added between strips must
// not exceed.
std::vector<uint16_t> Append(const std::vector<std::vector<uint16_t>>& pieces, bool strip, int offset = 0)
{
    std::vector<uint16_t> out(64);
    int written = 0;
    for (const std::vector<uint16_t>& piece : pieces)
    {
        // AppendIndices returns the new total and AppendIndicesWithOffset the number it added,
        // hence the assignment here and the sum below.
        if (offset == 0)
            written = AppendIndices(out.data(), written, piece.data(), int(piece.size()), strip);
        else
            written += AppendIndicesWithOffset(out.data(), written, piece.data(), 0, int(piece.size()),
                                               offset, strip);
    }
    out.resize(size_t(written));
    return out;
}

TEST(MeshDrawing, IndexAppendsJoinStripsKeepingTheirWinding)
{
    struct Case
    {
        std::vector<std::vector<uint16_t>> pieces;
        bool strip;
        int offset;
        std::vector<uint16_t> expected;
    };
    // An odd strip first repeats its last index, then two indices join it to the next: {0, 1, 2}
    // and {3, 4, 5, 6} give 0 1 2 2, then 2 3, then 3 4 5 6. The next piece thus starts at an even
    // place, here 6; triangles in a strip alternate their winding, so an odd start would flip its
    // faces. A lone odd strip is padded as well. Lists are put end to end, and the offset applies
    // to the joining indices too.
    const Case cases[] = {
        {{{0, 1, 2}, {3, 4, 5, 6}}, true, 0, {0, 1, 2, 2, 2, 3, 3, 4, 5, 6}},
        {{{0, 1, 2, 3}, {4, 5, 6, 7}}, true, 0, {0, 1, 2, 3, 3, 4, 4, 5, 6, 7}},
        {{{0, 1, 2}}, true, 0, {0, 1, 2, 2}},
        {{{0, 1, 2}, {3, 4, 5}}, false, 0, {0, 1, 2, 3, 4, 5}},
        {{{0, 1, 2}, {}, {3, 4, 5}}, false, 0, {0, 1, 2, 3, 4, 5}},
        {{{0, 1, 2}, {0, 1, 2, 3}}, true, 10, {10, 11, 12, 12, 12, 10, 10, 11, 12, 13}},
        {{{5, 6, 7}, {2, 3, 4}}, false, -2, {3, 4, 5, 0, 1, 2}},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(cases[i].expected, Append(cases[i].pieces, cases[i].strip, cases[i].offset)) << i;

    // The offset variant reads from the first index on.
    const uint16_t source[] = {9, 9, 4, 5, 6};
    uint16_t out[8] = {};
    // Starts at source[2], takes 3 and adds 1: 4, 5, 6 become 5, 6, 7.
    EXPECT_EQ(3, AppendIndicesWithOffset(out, 0, source, 2, 3, 1, false));
    EXPECT_EQ((std::vector<uint16_t>{5, 6, 7}), std::vector<uint16_t>(out, out + 3));
}

// A range of a mesh copied into a batch: positions through the matrix,
// normals turned and kept at their length under a uniform scale, each
// channel read from its own stream, a channel the mesh lacks written as
// zeros, and the indices rebased onto the batch and joined to its strip.
TEST(MeshDrawing, BatchCopiesTransformEachStreamsChannelsAndRebaseTheIndices)
{
    // Stream 0: positions (12 bytes); stream 1: normal and first texture
    // coordinates (20 bytes). Three vertices; the copy takes the last two.
    const float positions[] = {9, 9, 9, 1, 0, 0, 0, 1, 0};
    // Five floats a vertex, three of normal and two of texture coordinates. The first vertex's
    // position of 9 would show up in the results if the copy began one vertex early.
    const float extras[] = {0, 0, 0, 0, 0, 0, 0, -1, 0.25f, 0.5f, 1, 0, 0, 0.75f, 1};
    std::vector<uint8_t> buffer(sizeof(positions) + sizeof(extras));
    std::memcpy(buffer.data(), positions, sizeof(positions));
    std::memcpy(buffer.data() + sizeof(positions), extras, sizeof(extras));
    VertexBufferData data;
    data.buffer = buffer.data();
    data.bufferSize = int(buffer.size());
    data.vertexCount = 3;
    data.streams[0].offset = 0;
    data.streams[0].stride = 12;
    data.streams[1].offset = uint32_t(sizeof(positions));
    data.streams[1].stride = 20;
    // Stream, byte offset in the vertex and, last, the number of components: the texture
    // coordinates follow the 12-byte normal.
    data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
    data.channels[kShaderChannelNormal] = ChannelInfo{1, 0, 0, 3};
    data.channels[kShaderChannelTexCoord0] = ChannelInfo{1, 12, 0, 2};

    // A uniform scale of 2, a quarter turn about z and a move by (10, 0, 0).
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // Moves (1, 0, 0) to (10, 2, 0) and (0, 1, 0) to (8, 0, 0). The normal (1, 0, 0) must come out
    // as (0, 1, 0) and not (0, 2, 0).
    matrix.Get(0, 0) = 0, matrix.Get(0, 1) = -2, matrix.Get(1, 0) = 2, matrix.Get(1, 1) = 0;
    matrix.Get(2, 2) = 2, matrix.Get(0, 3) = 10;
    // The colour is asked for but absent.
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelColor) |
                          (1u << kShaderChannelTexCoord0);
    ASSERT_EQ(36, GetChannelMaskStride(mask));
    // Filled with a non-zero byte so that the zero colour can only come from the copy.
    std::vector<uint8_t> vertices(2 * 36, 0xAB);
    // The batch already holds a strip ending in index 3 and 4 vertices.
    std::vector<uint16_t> indices = {0, 1, 2, 3, 0, 0, 0, 0, 0, 0};
    const uint16_t source[] = {1, 2, 1};
    // The copied vertices 1 and 2 become 4 and 5 in the batch, so the indices move by 4, the
    // vertices already there, minus 1, the first vertex copied. After the joining 3 4 come 4 5 4,
    // and one more 4 pads the odd count: 6 indices in all.
    const int written = CopyBatchVertices(matrix, data, 1, 2, source, 3, 4 - 1, true, mask, vertices.data(),
                                          indices.data(), 4);
    EXPECT_EQ(6, written);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 3, 3, 4, 4, 5, 4, 4}), indices);

    struct Expected
    {
        float position[3], normal[3], uv[2];
    };
    const Expected expected[] = {{{10, 2, 0}, {0, 0, -1}, {0.25f, 0.5f}}, {{8, 0, 0}, {0, 1, 0}, {0.75f, 1}}};
    for (int v = 0; v < 2; ++v)
    {
        float read[6];
        std::memcpy(read, vertices.data() + v * 36, 24);
        uint32_t colour = 1;
        std::memcpy(&colour, vertices.data() + v * 36 + 24, 4);
        float uv[2];
        std::memcpy(uv, vertices.data() + v * 36 + 28, 8);
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(expected[v].position[c], read[c], 1e-5f) << v << " position " << c;
            EXPECT_NEAR(expected[v].normal[c], read[3 + c], 1e-5f) << v << " normal " << c;
        }
        EXPECT_EQ(0u, colour) << v;
        EXPECT_EQ(expected[v].uv[0], uv[0]) << v;
        EXPECT_EQ(expected[v].uv[1], uv[1]) << v;
    }
}

class BatchingTest : public CameraTest
{
protected:
    static ChannelBindings WithPosition()
    {
        ChannelBindings channels;
        channels.Bind(0, kVertexCompVertex);
        return channels;
    }
    static ChannelBindings WithoutPosition()
    {
        ChannelBindings channels;
        channels.Bind(2, kVertexCompColor);
        return channels;
    }
    // The translation lands in element 12 of the matrix, which is what the tests read back.
    static Matrix4x4f At(float x)
    {
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(x, 0, 0));
        return matrix;
    }

    RecordingGfxDevice m_Device;
    TestSupport::ScopedRecordingBatchRoutines m_Routines;
};

TEST_F(BatchingTest, ConsecutiveObjectsOfOneKindAndPassDrawTogether)
{
    TestRendererKind meshA(kRendererMesh, "meshA"), meshB(kRendererMesh, "meshB"),
        meshC(kRendererMesh, "meshC");
    TestRendererKind sprite(kRendererSprite, "sprite");
    TestRendererKind particles(kRendererParticleSystem, "particles", 0);
    TestRendererKind meshParticles(kRendererParticleSystem, "meshParticles", kParticleRenderModeMesh);
    TestRendererKind skinned(kRendererSkinnedMesh, "skinned");
    const ChannelBindings position = WithPosition();
    ChannelBindings otherPosition = WithPosition();
    // The extra normal makes the bindings differ, which is enough to split two meshes that would
    // otherwise join.
    otherPosition.Bind(1, kVertexCompNormal);
    const ChannelBindings noPosition = WithoutPosition();

    struct Add
    {
        TestRendererKind* renderer;
        const ChannelBindings* channels;
    };
    struct Case
    {
        std::vector<Add> adds;
        std::vector<std::string> draws;
    };
    // A run ends when the kind or the bindings change, and a run of one is drawn by the renderer
    // itself rather than as a batch. So mesh, sprite, mesh gives three single draws in their
    // original order: the batcher does not reorder to bring the two meshes together.
    const Case cases[] = {
        {{{&meshA, &position}, {&meshB, &position}}, {"batch 1 meshA meshB"}},
        {{{&meshA, &position}, {&sprite, &position}, {&meshB, &position}},
         {"render meshA 0", "render sprite 0", "render meshB 0"}},
        {{{&meshA, &position}}, {"render meshA 0"}},
        {{{&meshA, &position}, {&meshB, &otherPosition}}, {"render meshA 0", "render meshB 0"}},
        {{{&meshA, &position}, {&meshB, &position}, {&meshC, &position}, {&sprite, &position}},
         {"batch 1 meshA meshB meshC", "render sprite 0"}},
        // Mesh-mode particles, kinds without a batch and bindings without
        // the position input draw at once.
        {{{&particles, &position}, {&meshParticles, &position}},
         {"render particles 0", "render meshParticles 0"}},
        {{{&meshParticles, &position}, {&meshParticles, &position}},
         {"render meshParticles 0", "render meshParticles 0"}},
        {{{&skinned, &position}, {&skinned, &position}}, {"render skinned 0", "render skinned 0"}},
        {{{&meshA, &noPosition}, {&meshB, &noPosition}}, {"render meshA 0", "render meshB 0"}},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        RecordedRendererDraws().clear();
        RendererBatcher batcher;
        for (const Add& add : cases[i].adds)
            batcher.Add(*add.renderer, 0, *add.channels, At(1), 0);
        batcher.Flush();
        EXPECT_EQ(cases[i].draws, RecordedRendererDraws()) << i;
        EXPECT_EQ(0, batcher.GetCollectedCount()) << i;
    }
}

// A device whose fixed-function texture state needs generated coordinates.
class TexGenDevice : public RecordingGfxDevice
{
public:
    explicit TexGenDevice(bool fromPosition) : m_FromPosition(fromPosition) {}
    // Exactly one of the two queries answers true, so the test shows that either need alone stops
    // batching.
    bool AnyUnitNeedsPositionTexGen() const override { return m_FromPosition; }
    bool AnyUnitNeedsNormalTexGen() const override { return !m_FromPosition; }

private:
    bool m_FromPosition;
};

TEST_F(BatchingTest, DevicesNeedingGeneratedCoordinatesDrawEachObjectAlone)
{
    TestRendererKind meshA(kRendererMesh, "meshA"), meshB(kRendererMesh, "meshB");
    for (bool fromPosition : {true, false})
    {
        TexGenDevice device(fromPosition);
        RecordedRendererDraws().clear();
        RendererBatcher batcher;
        batcher.Add(meshA, 0, WithPosition(), At(1), 0);
        batcher.Add(meshB, 1, WithPosition(), At(2), 0);
        batcher.Flush();
        EXPECT_EQ((std::vector<std::string>{"render meshA 0", "render meshB 1"}), RecordedRendererDraws())
            << fromPosition;
    }
}

TEST_F(BatchingTest, ObjectsDrawnAloneGetTheirMatrixFirst)
{
    TestRendererKind meshParticles(kRendererParticleSystem, "meshParticles", kParticleRenderModeMesh);
    TestRendererKind mesh(kRendererMesh, "mesh");
    RendererBatcher batcher;
    // Resets the call count checked at the end, which then is one matrix call for each of the two
    // objects.
    m_Device.ClearRecords();
    // Drawn during Add, before any flush.
    batcher.Add(meshParticles, 2, WithPosition(), At(7), 1);
    EXPECT_EQ((std::vector<std::string>{"render meshParticles 2"}), RecordedRendererDraws());
    EXPECT_EQ(7.0f, m_Device.GetWorldMatrix()[12]);
    // A lone collected object waits for the flush and draws itself.
    batcher.Add(mesh, 3, WithPosition(), At(9), 0);
    // Collected but not drawn: the log still holds just the earlier draw.
    EXPECT_EQ(1, batcher.GetCollectedCount());
    EXPECT_EQ(1u, RecordedRendererDraws().size());
    batcher.Flush();
    EXPECT_EQ("render mesh 3", RecordedRendererDraws().back());
    EXPECT_EQ(9.0f, m_Device.GetWorldMatrix()[12]);
    EXPECT_EQ(2, m_Device.CountCalls("SetWorldMatrixAndFlags"));
}

TEST_F(BatchingTest, MeshesDrawWithAMatrixAndRestoreTheDevice)
{
    Mesh* mesh = static_cast<Mesh*>(
        Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->OnLoaded(kOnLoadedCreatedOrCloned);
    const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mesh->SetVertices(positions, 4);
    mesh->SetSubMeshCount(2);
    const uint32_t first[] = {0, 1, 2};
    const uint32_t second[] = {1, 3, 2};
    ASSERT_TRUE(mesh->SetIndices(first, 3, 0, kPrimitiveTriangles));
    ASSERT_TRUE(mesh->SetIndices(second, 3, 1, kPrimitiveTriangles));

    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -3));
    m_Device.SetViewMatrix(view);
    // World and view start away from the identity and from the drawn x of 4, so the checks of -1
    // and -3 below fail if the draw leaves its own matrices behind.
    m_Device.SetWorldMatrix(At(-1));
    struct Case
    {
        int subset;
        std::vector<uint32_t> firstBytes;
    };
    // Subset -1 draws both submeshes. The second begins at byte 6, after three indices of 2 bytes,
    // and subset 5, past the end, draws the last submesh.
    const Case cases[] = {{-1, {0, 6}}, {0, {0}}, {1, {6}}, {5, {6}}};
    for (const Case& c : cases)
    {
        DrawMeshWithMatrix(WithPosition(), *mesh, At(4), c.subset);
        // One buffer serves all rounds, which is why its draws are cleared after each check.
        ASSERT_EQ(1u, m_Device.liveVBOs.size());
        RecordingVBO& buffer = *m_Device.liveVBOs[0];
        std::vector<uint32_t> drawn;
        for (const RecordedDraw& draw : buffer.draws)
            drawn.push_back(draw.firstIndexByte);
        EXPECT_EQ(c.firstBytes, drawn) << c.subset;
        buffer.draws.clear();
        EXPECT_EQ(-1.0f, m_Device.GetWorldMatrix()[12]);
        EXPECT_EQ(-3.0f, m_Device.GetViewMatrix()[14]);
    }
    DestroyObjectImmediate(mesh);
}
} // namespace
} // namespace CameraTests
