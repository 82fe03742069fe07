// The operations the base device implements once for every device:
// statistics, lights, vertex-buffer registry, batching and immediate shapes.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxHostServices.h"

namespace
{
int64_t NowTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double NowSeconds()
{
    return NowTicks() * 1e-9;
}

// The dynamic buffer of the null device: it lends no memory.
class NullDynamicVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t, uint32_t, uint32_t, DynamicVBOMode, void** outVertices,
                  void** outIndices) override
    {
        *outVertices = nullptr;
        if (outIndices != nullptr)
            *outIndices = nullptr;
        return false;
    }
    void ReleaseChunk(uint32_t, uint32_t) override {}
    void DrawChunk(const ChannelBindings&) override {}
};

// Uses the upper 3x3 of a column-major matrix and leaves the translation out. Nothing is
// renormalised: under a scale of 2 a unit normal comes out with length 2.
Vector4f Rotate(const Matrix4x4f& m, const float v[4])
{
    return Vector4f(m[0] * v[0] + m[4] * v[1] + m[8] * v[2], m[1] * v[0] + m[5] * v[1] + m[9] * v[2],
                    m[2] * v[0] + m[6] * v[1] + m[10] * v[2], 0.0f);
}

// Adds the translation held in m[12] to m[14]. v[3] is not read: the point counts as having w = 1.
Vector4f Transform(const Matrix4x4f& m, const float v[4])
{
    Vector4f r = Rotate(m, v);
    r.x += m[12], r.y += m[13], r.z += m[14];
    r.w = 1.0f;
    return r;
}
} // namespace

// Integer division drops an unfinished primitive: 10 quad indices give (10 / 4) * 2 = 4 triangles.
// For strips the degenerate triangles that join batched meshes are counted too.
int GetPrimitiveCount(int n, int topology)
{
    switch (topology)
    {
    case kPrimitiveTriangles:
        return n / 3;
    case kPrimitiveTriangleStripDeprecated:
        return n - 2;
    case kPrimitiveQuads:
        return (n / 4) * 2;
    case kPrimitiveLines:
        return n / 2;
    case kPrimitiveLineStrip:
        return n - 1;
    case kPrimitivePoints:
        return n;
    default:
        return 0;
    }
}

void GfxDevice::BeginFrameStats()
{
    m_Stats.m_InsideFrame = true;
    m_Stats.m_FrameStart = NowSeconds();
}

void GfxDevice::EndFrameStats()
{
    m_Stats.m_InsideFrame = false;
    // Added rather than assigned, so several begin and end pairs sum up; ResetFrame does not clear
    // this total.
    m_Stats.m_FrameTime += float(NowSeconds() - m_Stats.m_FrameStart);
}

void GfxDevice::AddBatchingStats(int triangles, int vertices, int calls)
{
    m_Stats.AddBatch(triangles, vertices, calls, 0);
}

// Stores one light in view space among the built-in shader parameters. The view matrix is read
// from those same parameters, so it must be set first. The light index is added to the first
// parameter of each group, so a group's parameters must be numbered consecutively.
void GfxDevice::StoreLightParams(int light, const GfxLightDesc& desc)
{
    const Matrix4x4f& view = m_BuiltinParamValues.GetMatrixParam(kShaderMatView);
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightColor0 + light,
                                        Vector4f(desc.color[0], desc.color[1], desc.color[2], desc.color[3]));
    Vector4f position;
    if (desc.type == kLightDirectional)
    {
        // For a directional light desc.position holds a direction. It is rotated into view space,
        // negated and given w = 0, while other types store a point with w = 1.
        position = Rotate(view, desc.position);
        position = Vector4f(-position.x, -position.y, -position.z, 0.0f);
    }
    else
        position = Transform(view, desc.position);
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightPosition0 + light, position);

    // The defaults serve lights without a cone: no cosine lies below -1, so that limit shuts
    // nothing out. The last component is the squared range, 100 for a range of 10.
    Vector4f direction(0, 0, 1, 0), attenuation(-1.0f, 1.0f, desc.quadAtten, desc.range * desc.range);
    if (desc.spotAngle > 0.0f)
    {
        const Vector4f d = Rotate(view, desc.spotDirection);
        direction = Vector4f(-d.x, -d.y, -d.z, 0.0f);
        // The angle is the full cone in degrees. For 60, the cosines of 30 and 15 degrees are
        // about 0.866 and 0.966, so x becomes 0.866 and y about 1 / 0.0999 = 10. A tiny angle can
        // round both cosines to the same value, hence the test for zero.
        const float theta = desc.spotAngle * 3.14159274f / 180.0f;
        const float cosHalf = std::cos(theta * 0.5f);
        const float cosQuarter = std::cos(theta * 0.25f);
        const float difference = cosQuarter - cosHalf;
        attenuation.x = cosHalf;
        attenuation.y = difference != 0.0f ? 1.0f / difference : 1.0f;
    }
    m_BuiltinParamValues.SetVectorParam(kShaderVecSpotDirection0 + light, direction);
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightAtten0 + light, attenuation);
}

GpuProgram* GfxDevice::CreateGpuProgram(const std::string& source, GpuProgramCreateOutput& output)
{
    return CreateGpuProgramFromSource(source, m_Renderer, output);
}

void GfxDevice::DeleteGpuProgram(GpuProgram* program)
{
    if (program != nullptr)
        ARDYN_DELETE(program, kMemShader);
}

// The base answer is one shared buffer that lends no memory, built on the first call. Dynamic
// batching on it still updates the statistics but writes and draws nothing.
DynamicVBO& GfxDevice::GetDynamicVBO()
{
    static NullDynamicVBO none;
    return none;
}

// The registry is a circular list headed by m_VBORegistry, so the walk ends on coming back there.
// The next link is read after the owner's call, so RecreateBuffers must leave its buffer on the
// list.
void GfxDevice::RecreateAllVBOs()
{
    for (VBORegistryLink* link = m_VBORegistry.next; link != &m_VBORegistry; link = link->next)
        link->owner->RecreateBuffers();
    GetDynamicVBO().Recreate();
}

void GfxDevice::ForgetAllVBOBuffers()
{
    for (VBORegistryLink* link = m_VBORegistry.next; link != &m_VBORegistry; link = link->next)
        link->owner->ForgetBuffers();
}

int GfxDevice::GetRegisteredVBOCount() const
{
    int count = 0;
    for (const VBORegistryLink* link = m_VBORegistry.next; link != &m_VBORegistry; link = link->next)
        ++count;
    return count;
}

// Appends one mesh's indices and returns how many were written, which for strips can exceed count.
// out must point just past the batch's earlier indices, because a join reads out[-1].
int GfxDevice::AppendBatchIndices(uint16_t* out, int written, const uint16_t* source, int count, int rebase,
                                  GfxPrimitiveType topology)
{
    int n = 0;
    if (topology == kPrimitiveTriangleStripDeprecated)
    {
        // Strips join through two degenerate triangles; an odd strip repeats
        // its last index so the next one keeps its winding.
        if (written > 0 && count > 0)
        {
            // Strips 0 1 2 and 3 4 5 6 become 0 1 2 2, then 2 3 3 4 5 6. The second strip proper
            // starts at position 6, an even one, where the winding is the same as at 0.
            out[n++] = out[-1];
            out[n++] = uint16_t(source[0] + rebase);
        }
        for (int i = 0; i < count; ++i)
            out[n++] = uint16_t(source[i] + rebase);
        if (count % 2 == 1)
            out[n] = out[n - 1], ++n;
        return n;
    }
    for (int i = 0; i < count; ++i)
        out[n++] = uint16_t(source[i] + rebase);
    return n;
}

// Starts a batch of meshes that share one vertex buffer. StaticBatchMesh then gathers the indices
// of each mesh into one array, and EndStaticBatching draws them.
bool GfxDevice::BeginStaticBatching(const ChannelBindings& channels, GfxPrimitiveType topology)
{
    if (m_StaticBatch.indices == nullptr)
        m_StaticBatch.indices =
            static_cast<uint16_t*>(ARDYN_MALLOC_ALIGNED(kMemGfxDevice, kStaticBatchIndexCapacity * 2, 32));
    m_StaticBatch.startTicks = NowTicks();
    m_StaticBatch.channels = channels;
    m_StaticBatch.topology = topology;
    m_StaticBatch.indexCount = 0;
    m_StaticBatch.vertexCount = 0;
    m_StaticBatch.meshCount = 0;
    // An empty range: min and max let the first mesh replace both ends.
    m_StaticBatch.firstVertex = 0xFFFFFFFF;
    m_StaticBatch.vertexEnd = 0;
    m_StaticBatch.inside = true;
    return true;
}

// Indices are copied unshifted, since the vertices stay where they are. Vertices 100 to 109
// followed by 40 to 59 give firstVertex 40, vertexEnd 110 and vertexCount 30: the range covers the
// gap, the count does not. firstIndexByte is in bytes, not indices.
int GfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices,
                               uint32_t firstIndexByte, uint32_t indexCount)
{
    StaticBatch& batch = m_StaticBatch;
    batch.vertexCount += vertexCount;
    batch.firstVertex = std::min(batch.firstVertex, firstVertex);
    batch.vertexEnd = std::max(batch.vertexEnd, firstVertex + vertexCount);
    const uint16_t* source =
        reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(indices) + firstIndexByte);
    batch.indexCount += AppendBatchIndices(batch.indices + batch.indexCount, batch.indexCount, source,
                                           int(indexCount), 0, batch.topology);
    return ++batch.meshCount;
}

// Draws everything gathered under a single world matrix, so the meshes of a batch must share that
// transform. The time counted runs from BeginStaticBatching until after the draw.
void GfxDevice::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, unsigned transformFlags,
                                  int sourceChannels)
{
    StaticBatch& batch = m_StaticBatch;
    SetWorldMatrixAndFlags(matrix, transformFlags);
    vbo.DrawCustomIndexed(batch.channels, batch.indices, batch.indexCount, batch.topology, batch.firstVertex,
                          batch.vertexEnd, batch.vertexCount);
    m_Stats.AddBatch(GetPrimitiveCount(batch.indexCount, batch.topology), int(batch.vertexCount),
                     batch.meshCount, NowTicks() - batch.startTicks);
    batch.inside = false;
}

// Starts a batch whose vertices are written, already transformed, into a chunk borrowed from the
// dynamic buffer. The two limits size the chunk for the whole batch, so they must cover everything
// added before EndDynamicBatching. Returns false when no chunk was lent.
bool GfxDevice::BeginDynamicBatching(const ChannelBindings& channels, uint32_t channelMask,
                                     uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology)
{
    DynamicBatch& batch = m_DynamicBatch;
    batch = DynamicBatch();
    batch.startTicks = NowTicks();
    batch.channels = channels;
    batch.channelMask = channelMask;
    batch.maxVertices = maxVertices;
    // Quads are stored as two triangles each, so four indices need room for six: a limit of 8
    // becomes 12.
    batch.maxIndices = topology == kPrimitiveQuads ? maxIndices / 4 * 6 : maxIndices;
    batch.topology = topology;
    batch.stride = uint32_t(GetChannelMaskStride(channelMask));
    DynamicVBOMode mode = kDrawIndexedTriangles;
    switch (topology)
    {
    case kPrimitiveTriangleStripDeprecated:
        mode = kDrawIndexedTriangleStrip;
        break;
    case kPrimitiveQuads:
        mode = kDrawIndexedQuads;
        break;
    case kPrimitiveLines:
        mode = kDrawIndexedLines;
        break;
    case kPrimitivePoints:
        mode = kDrawIndexedPoints;
        break;
    default:
        break;
    }
    void* vertices = nullptr;
    void* indices = nullptr;
    batch.chunkObtained =
        GetDynamicVBO().GetChunk(channelMask, batch.maxVertices, batch.maxIndices, mode, &vertices, &indices);
    batch.vertexWrite = static_cast<uint8_t*>(vertices);
    batch.indexWrite = static_cast<uint16_t*>(indices);
    return batch.chunkObtained;
}

namespace
{
// Writes the vertex range through the matrix into the packed layout of the
// mask: positions transformed, normals and tangents rotated, the other
// channels copied (zeros where the source has none).
void TransformVertices(uint8_t* out, uint32_t channelMask, const Matrix4x4f& m, const VertexBufferData& data,
                       uint32_t first, uint32_t count)
{
    for (uint32_t v = first; v < first + count; ++v)
    {
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            if (!(channelMask & (1u << channel)))
                continue;
            const int size = GetDefaultChannelByteSize(channel);
            const ChannelInfo& info = data.channels[channel];
            if (!info.IsValid() || data.buffer == nullptr)
            {
                // out still moves on for a missing channel; otherwise the later channels would
                // land at wrong offsets and the vertex would not fill the batch stride.
                std::memset(out, 0, size);
                out += size;
                continue;
            }
            const StreamInfo& stream = data.streams[info.stream];
            const uint8_t* source = data.buffer + stream.offset + size_t(v) * stream.stride + info.offset;
            if (channel == kShaderChannelVertex || channel == kShaderChannelNormal ||
                channel == kShaderChannelTangent)
            {
                // Only tangents have a fourth source float. It is carried over unrotated, since it
                // holds the sign of the bitangent and not part of a direction.
                float in[4] = {0, 0, 0, 0};
                std::memcpy(in, source, channel == kShaderChannelTangent ? 16 : 12);
                const Vector4f r = channel == kShaderChannelVertex ? Transform(m, in) : Rotate(m, in);
                float result[4] = {r.x, r.y, r.z, in[3]};
                std::memcpy(out, result, size);
            }
            else
                std::memcpy(out, source, size);
            out += size;
        }
    }
}
} // namespace

// Adds one mesh to the chunk. The rebase and the strip join need the totals from before this mesh,
// so those grow only at the end.
int GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices,
                                uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices,
                                uint32_t firstIndexByte, uint32_t indexCount)
{
    DynamicBatch& batch = m_DynamicBatch;
    const uint16_t* source =
        reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(indices) + firstIndexByte);
    // With 24 vertices already in the batch and a mesh starting at vertex 100 the shift is -76, so
    // index 103 becomes 27.
    const int rebase = int(batch.vertices) - int(firstVertex);
    int written = 0;
    if (batch.indexWrite != nullptr)
    {
        if (batch.topology == kPrimitiveQuads)
        {
            uint16_t* out = batch.indexWrite;
            // Each quad a b c d becomes the triangles a b c and a c d. Fewer than four trailing
            // indices are dropped.
            for (uint32_t q = 0; q + 3 < indexCount; q += 4)
            {
                const uint16_t a = uint16_t(source[q] + rebase), b = uint16_t(source[q + 1] + rebase);
                const uint16_t c = uint16_t(source[q + 2] + rebase), d = uint16_t(source[q + 3] + rebase);
                *out++ = a, *out++ = b, *out++ = c, *out++ = a, *out++ = c, *out++ = d;
            }
            written = int(out - batch.indexWrite);
        }
        else
            written = AppendBatchIndices(batch.indexWrite, int(batch.indices), source, int(indexCount),
                                         rebase, batch.topology);
        batch.indexWrite += written;
    }
    if (batch.vertexWrite != nullptr)
    {
        // One mesh with a colour other than white settles it for the whole batch, so later meshes
        // skip the scan.
        if (batch.colorsWhite && (batch.channelMask & (1u << kShaderChannelColor)))
            batch.colorsWhite = VertexColorsAreWhite(vertices, firstVertex, vertexCount);
        TransformVertices(batch.vertexWrite, batch.channelMask, matrix, vertices, firstVertex, vertexCount);
        batch.vertexWrite += size_t(vertexCount) * batch.stride;
    }
    batch.vertices += vertexCount;
    batch.indices += written;
    return ++batch.meshCount;
}

// Lets a caller fill the chunk itself: it writes at the returned pointers, offsets its indices by
// verticesWritten and reports the amounts to CommitDynamicBatchMesh. Nothing advances until then,
// so a second call before the commit returns the same place.
bool GfxDevice::GetDynamicBatchWrite(uint8_t*& vertices, uint16_t*& indices, uint32_t& verticesWritten,
                                     uint32_t& indicesWritten) const
{
    const DynamicBatch& batch = m_DynamicBatch;
    vertices = batch.vertexWrite;
    indices = batch.indexWrite;
    verticesWritten = batch.vertices;
    indicesWritten = batch.indices;
    return batch.chunkObtained && batch.vertexWrite != nullptr && batch.indexWrite != nullptr;
}

// Moves the write pointers past what the caller wrote. The counts must match that data exactly, or
// the next mesh leaves a gap or overwrites the end of this one.
int GfxDevice::CommitDynamicBatchMesh(uint32_t vertexCount, uint32_t indexCount, bool colorsWhite)
{
    DynamicBatch& batch = m_DynamicBatch;
    batch.colorsWhite = batch.colorsWhite && colorsWhite;
    if (batch.vertexWrite != nullptr)
        batch.vertexWrite += size_t(vertexCount) * batch.stride;
    if (batch.indexWrite != nullptr)
        batch.indexWrite += indexCount;
    batch.vertices += vertexCount;
    batch.indices += indexCount;
    return ++batch.meshCount;
}

// Adds one sprite with a single colour for all its vertices; a null matrix leaves the positions as
// they are. Indices are only shifted, without the quad splitting and strip joins of
// DynamicBatchMesh, so they must already suit the draw, as a triangle list does.
int GfxDevice::DynamicBatchSprite(const Matrix4x4f* matrix, const SpriteVertex* vertices,
                                  uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                  uint32_t color)
{
    DynamicBatch& batch = m_DynamicBatch;
    batch.colorsWhite = batch.colorsWhite && color == 0xFFFFFFFFu;
    if (batch.vertexWrite != nullptr)
    {
        uint8_t* out = batch.vertexWrite;
        const uint32_t mask = batch.channelMask;
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            const float in[4] = {vertices[v].pos.x, vertices[v].pos.y, vertices[v].pos.z, 1.0f};
            const Vector4f p =
                matrix != nullptr ? Transform(*matrix, in) : Vector4f(in[0], in[1], in[2], 1.0f);
            const float position[3] = {p.x, p.y, p.z};
            // The position is written without asking the mask, so the mask must include the vertex
            // channel. With position, colour and one texture coordinate a vertex takes 12 + 4 + 8
            // = 24 bytes.
            std::memcpy(out, position, 12), out += 12;
            if (mask & (1u << kShaderChannelNormal))
            {
                const float normal[3] = {0.0f, 0.0f, -1.0f};
                std::memcpy(out, normal, 12), out += 12;
            }
            if (mask & (1u << kShaderChannelColor))
                std::memcpy(out, &color, 4), out += 4;
            if (mask & (1u << kShaderChannelTexCoord0))
                std::memcpy(out, vertices[v].uv, 8), out += 8;
            if (mask & (1u << kShaderChannelTexCoord1))
                std::memcpy(out, vertices[v].uv, 8), out += 8;
            if (mask & (1u << kShaderChannelTangent))
            {
                const float tangent[4] = {-1.0f, 0.0f, 0.0f, -1.0f};
                std::memcpy(out, tangent, 16), out += 16;
            }
        }
        batch.vertexWrite = out;
    }
    if (batch.indexWrite != nullptr)
    {
        const uint16_t rebase = uint16_t(batch.vertices);
        for (uint32_t i = 0; i < indexCount; ++i)
            batch.indexWrite[i] = uint16_t(indices[i] + rebase);
        batch.indexWrite += indexCount;
    }
    batch.vertices += vertexCount;
    batch.indices += indexCount;
    return ++batch.meshCount;
}

// Hands the chunk back with the amounts really used, then draws from it. Without a chunk both
// steps are left out, but the world matrix and the statistics are still updated.
void GfxDevice::EndDynamicBatching(unsigned transformFlags)
{
    DynamicBatch& batch = m_DynamicBatch;
    DynamicVBO& vbo = GetDynamicVBO();
    if (batch.chunkObtained)
        vbo.ReleaseChunk(batch.vertices, batch.indices);
    // The vertices were transformed while they were written, so any other world matrix would move
    // them a second time.
    Matrix4x4f identity;
    identity.SetIdentity();
    SetWorldMatrixAndFlags(identity, transformFlags);
    // Holds for the DrawChunk call alone and is cleared right after, so later draws do not inherit
    // it. An empty batch does not count as white.
    m_DrawingWhiteVertexColors =
        batch.colorsWhite && batch.vertices > 0 && (batch.channelMask & (1u << kShaderChannelColor)) != 0;
    if (batch.chunkObtained)
        vbo.DrawChunk(batch.channels);
    m_DrawingWhiteVertexColors = false;
    // DynamicBatchMesh has already split quads, so they count as triangles: two quads gave 12
    // indices, and 12 / 3 is the right 4, where the quad formula would say 6.
    m_Stats.AddBatch(GetPrimitiveCount(int(batch.indices), batch.topology == kPrimitiveQuads
                                                               ? kPrimitiveTriangles
                                                               : batch.topology),
                     int(batch.vertices), batch.meshCount, NowTicks() - batch.startTicks);
    batch.chunkObtained = false;
}

void GfxDevice::ImmediateShape(float x, float y, float z, float size, int shape)
{
    if (shape == 0)
    {
        // Six faces of four corners: -z, +z, -x, +x, -y, +y.
        static const signed char kCorners[24][3] = {
            {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1},   {-1, -1, 1},  {1, -1, 1},
            {1, 1, 1},   {-1, 1, 1},   {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1},  {-1, 1, 1},
            {1, -1, -1}, {1, 1, -1},   {1, 1, 1},   {1, -1, 1},   {-1, -1, -1}, {1, -1, -1},
            {1, -1, 1},  {-1, -1, 1},  {1, 1, -1},  {-1, 1, -1},  {-1, 1, 1},   {1, 1, 1}};
        // size is half the edge: a centre x of 5 and a size of 2 span 3 to 7.
        ImmediateBegin(kPrimitiveQuads);
        ImmediateNormal(0, 0, 0);
        for (const auto& c : kCorners)
            ImmediateVertex(x + c[0] * size, y + c[1] * size, z + c[2] * size);
        ImmediateEnd();
        return;
    }
    if (shape == 1)
    {
        // A regular dodecahedron: the 20 corners (±1, ±1, ±1), (0, ±1/φ, ±φ),
        // (±1/φ, ±φ, 0), (±φ, 0, ±1/φ), scaled to the unit size.
        const float phi = 1.61803399f, inv = 1.0f / phi, unit = 1.0f / std::sqrt(3.0f);
        const float corners[20][3] = {{1, 1, 1},     {1, 1, -1},     {1, -1, 1},     {1, -1, -1},
                                      {-1, 1, 1},    {-1, 1, -1},    {-1, -1, 1},    {-1, -1, -1},
                                      {0, inv, phi}, {0, inv, -phi}, {0, -inv, phi}, {0, -inv, -phi},
                                      {inv, phi, 0}, {inv, -phi, 0}, {-inv, phi, 0}, {-inv, -phi, 0},
                                      {phi, 0, inv}, {phi, 0, -inv}, {-phi, 0, inv}, {-phi, 0, -inv}};
        static const unsigned char kFaces[12][5] = {
            {0, 8, 10, 2, 16},  {0, 16, 17, 1, 12}, {0, 12, 14, 4, 8},  {1, 17, 3, 11, 9},
            {1, 9, 5, 14, 12},  {2, 10, 6, 15, 13}, {2, 13, 3, 17, 16}, {3, 13, 15, 7, 11},
            {4, 14, 5, 19, 18}, {4, 18, 6, 10, 8},  {5, 9, 11, 7, 19},  {6, 18, 19, 7, 15}};
        // The listed corners all lie sqrt(3) from the centre; for (0, inv, phi) the squares are
        // 0.382 + 2.618 = 3. unit brings that distance to 1, so the corners end up 1.258408 times
        // size away.
        const float scale = size * 1.258408f * unit;
        ImmediateBegin(kPrimitiveTriangles);
        ImmediateNormal(0, 0, 0);
        // Each pentagon is a fan around its first corner, three triangles a face and 36 in all.
        for (const auto& face : kFaces)
            for (int t = 1; t < 4; ++t)
                for (int corner : {face[0], face[t], face[t + 1]})
                    ImmediateVertex(x + corners[corner][0] * scale, y + corners[corner][1] * scale,
                                    z + corners[corner][2] * scale);
        ImmediateEnd();
        return;
    }
    ErrorString("Unknown ImmediateShape");
}

uintptr_t GfxDevice::RunSkinJob(void* job)
{
    SkinJob& record = *static_cast<SkinJob*>(job);
    if (record.info.skin != nullptr)
        record.info.skin(record.info);
    return 0;
}

// Opens a round of skinning that SkinMesh fills and EndSkinning closes. A group of -1 makes
// SkinMesh do the work at once on the calling thread.
void GfxDevice::BeginSkinning(int count)
{
    JobScheduler* scheduler = GetJobScheduler();
    m_SkinGroup = scheduler != nullptr ? scheduler->BeginGroup(count) : -1;
}

// Skins into the target's mapped stream or, with a null target, into the output already set in
// info. If mapping fails, the temporary data is released here and no record is kept, so
// EndSkinning does not release it again.
bool GfxDevice::SkinMesh(const SkinMeshInfo& info, VBO* target)
{
    SkinJob record = {info, target};
    if (target != nullptr)
    {
        VertexStreamData stream;
        if (!target->MapVertexStream(stream, 0))
        {
            if (record.info.releaseTemporary != nullptr)
                record.info.releaseTemporary(record.info);
            return false;
        }
        record.info.outVertices = stream.buffer;
    }
    m_SkinJobs.push_back(record);
    JobScheduler* scheduler = GetJobScheduler();
    // The job reaches its record by address, so the record must stay in place until EndSkinning
    // clears the list.
    if (scheduler != nullptr && m_SkinGroup >= 0)
        scheduler->SubmitJob(m_SkinGroup, RunSkinJob, &m_SkinJobs.back(), nullptr);
    else
        RunSkinJob(&m_SkinJobs.back());
    return true;
}

// The wait must come first: running jobs may still write to the mapped streams and use the
// temporary data that the loop then unmaps and releases.
void GfxDevice::EndSkinning()
{
    JobScheduler* scheduler = GetJobScheduler();
    if (scheduler != nullptr && m_SkinGroup >= 0)
        scheduler->WaitForGroup(m_SkinGroup);
    m_SkinGroup = -1;
    for (SkinJob& record : m_SkinJobs)
    {
        if (record.target != nullptr)
            record.target->UnmapVertexStream(0);
        if (record.info.releaseTemporary != nullptr)
            record.info.releaseTemporary(record.info);
    }
    m_SkinJobs.clear();
}
