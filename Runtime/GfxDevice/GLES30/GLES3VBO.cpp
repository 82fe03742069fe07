/*
 * Keeps one mesh's vertices and indices in GL buffers with CPU copies beside them, and issues its
 * indexed draws. UpdateVertexData and UpdateIndexData fill both sides; DrawVBO and
 * DrawCustomIndexed then meet in Draw, which takes a cached vertex array from FindVertexArray or
 * else applies the result of BuildLayout directly. Each stream's current index picks the buffer
 * that draws read, and mapping or transform feedback moves it on when that buffer is still in use.
 */
#include "Runtime/GfxDevice/GLES30/GLES3VBO.h"

#include <chrono>
#include <cstring>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GpuCaps.h"

namespace
{
int64_t Ticks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Serves the draw statistics only; lines and points count as one each. Integer division drops an
// incomplete primitive: 10 quad indices give 10 / 4 * 2 = 4 triangles.
int TrianglesOf(int kind, int count)
{
    switch (kind)
    {
    case kPrimitiveTriangles:
        return count / 3;
    case kPrimitiveQuads:
        return count / 4 * 2;
    case kPrimitiveTriangleStripDeprecated:
        return count - 2;
    case kPrimitiveLines:
        return count / 2;
    case kPrimitiveLineStrip:
        return count - 1;
    case kPrimitivePoints:
        return count;
    default:
        return 0;
    }
}
} // namespace

GLES3VBO::GLES3VBO(GfxDeviceGLES& device) : m_Device(device)
{
}

GLES3VBO::~GLES3VBO()
{
    Unload();
    ARDYN_FREE(kMemVertexData, m_Indices);
}

void GLES3VBO::ReleaseStreams()
{
    for (Stream& stream : m_Streams)
    {
        for (DataBufferGLES30*& buffer : stream.buffers)
            if (buffer != nullptr)
            {
                buffer->Release();
                buffer = nullptr;
            }
        ARDYN_FREE(kMemVertexData, stream.copy);
        stream.copy = nullptr;
        stream.current = 0;
    }
}

// Deletes the GL objects, so it needs the context that made them. The cursor must return to 0 with
// the entries, because FindVertexArray fills them in order and takes a named entry at the cursor
// to mean a full cache.
void GLES3VBO::ClearVertexArrays()
{
    for (VertexArrayEntry& entry : m_VertexArrays)
    {
        if (entry.name != 0)
            gGL.DeleteVertexArrays(1, &entry.name);
        entry = VertexArrayEntry();
    }
    m_NextVertexArray = 0;
}

void GLES3VBO::Unload()
{
    if (m_IndexBuffer != nullptr)
        m_IndexBuffer->Release();
    m_IndexBuffer = nullptr;
    ReleaseStreams();
    ClearVertexArrays();
}

// Replaces all streams at once. The new vertex count has to be stored before the loop because
// StreamSize multiplies by it: 100 vertices of stride 32 make 3200 bytes.
void GLES3VBO::UpdateVertexData(const VertexBufferData& data)
{
    ReleaseStreams();
    ClearVertexArrays();
    m_VertexCount = data.vertexCount;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        Stream& stream = m_Streams[s];
        const StreamInfo& info = data.streams[s];
        stream.channelMask = info.channelMask;
        stream.stride = info.stride;
        if (info.channelMask == 0)
            continue;
        const int size = StreamSize(s);
        const uint8_t* bytes = data.buffer != nullptr ? data.buffer + info.offset : nullptr;
        stream.buffers[0] = GetDataBufferPoolGLES30().Get(
            size, m_StreamModes[s] == kStreamModeDynamic ? kDataBufferDynamicVertex : kDataBufferStaticVertex);
        stream.buffers[0]->Recreate(size, bytes);
        // The extra byte keeps the request above zero for an empty mesh. Without source data the
        // copy stays unfilled.
        stream.copy = static_cast<uint8_t*>(ARDYN_MALLOC_ALIGNED(kMemVertexData, size_t(size) + 1, 16));
        if (bytes != nullptr)
            std::memcpy(stream.copy, bytes, size_t(size));
    }
    std::memcpy(m_Channels, data.channels, sizeof(m_Channels));
}

// Null empties the index data: m_IndexCount becomes 0, so DrawVBO rejects any later range. The
// source must not be m_Indices itself, since that block is freed before the copy is made.
void GLES3VBO::UpdateIndexData(const uint16_t* indices, int indexCount)
{
    const int size = indices != nullptr ? indexCount * 2 : 0;
    if (m_IndexBuffer != nullptr && !m_IndexBuffer->IsInUse())
        m_IndexBuffer->Recreate(size, indices);
    else
    {
        if (m_IndexBuffer != nullptr)
            m_IndexBuffer->Release();
        m_IndexBuffer = GetDataBufferPoolGLES30().Get(
            size, AreIndicesDynamic() ? kDataBufferDynamicIndex : kDataBufferStaticIndex);
        m_IndexBuffer->Recreate(size, indices);
    }
    ARDYN_FREE(kMemVertexData, m_Indices);
    m_Indices = static_cast<uint16_t*>(ARDYN_MALLOC(kMemVertexData, size_t(size) + 2));
    if (size > 0)
        std::memcpy(m_Indices, indices, size_t(size));
    m_IndexCount = size / 2;
}

// Rebuilds the buffers from the CPU copies after the GL context is gone. Each old buffer forgets
// its dead name and is deleted, not released to the pool, where it could be handed out again.
void GLES3VBO::RecreateBuffers()
{
    if (m_IndexBuffer != nullptr)
    {
        m_IndexBuffer->ForgetName();
        ARDYN_DELETE(m_IndexBuffer, kMemGfxDevice);
        m_IndexBuffer = GetDataBufferPoolGLES30().Get(m_IndexCount * 2, AreIndicesDynamic() ? 4 : 3);
        m_IndexBuffer->Recreate(m_IndexCount * 2, m_Indices);
    }
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        Stream& stream = m_Streams[s];
        for (DataBufferGLES30*& buffer : stream.buffers)
            if (buffer != nullptr)
            {
                buffer->ForgetName();
                ARDYN_DELETE(buffer, kMemGfxDevice);
                buffer = nullptr;
            }
        stream.current = 0;
        if (StreamSize(s) > 0 && stream.copy != nullptr)
        {
            stream.buffers[0] = GetDataBufferPoolGLES30().Get(StreamSize(s), m_StreamModes[s] == 2 ? 1 : 0);
            stream.buffers[0]->Recreate(StreamSize(s), stream.copy);
        }
    }
    // Overwritten without DeleteVertexArrays, because the same numbers may name live objects in
    // the new context.
    for (VertexArrayEntry& entry : m_VertexArrays)
        entry = VertexArrayEntry();
    m_NextVertexArray = 0;
}

bool GLES3VBO::MapVertexStream(VertexStreamData& outData, unsigned stream)
{
    if (stream >= kMaxVertexStreams || m_Streams[stream].buffers[0] == nullptr)
        return false;
    Stream& s = m_Streams[stream];
    const int size = StreamSize(int(stream));
    // A busy buffer is passed over for the next of three slots, 0 to 1 to 2 and back to 0, to
    // avoid waiting for pending draws. The new slot number also changes the key in
    // FindVertexArray, so a vertex array of the old slot no longer matches.
    if (s.buffers[s.current]->IsInUse())
    {
        s.current = (s.current + 1) % 3;
        if (s.buffers[s.current] == nullptr)
            s.buffers[s.current] = GetDataBufferPoolGLES30().Get(
                size, m_StreamModes[stream] == kStreamModeDynamic ? kDataBufferDynamicVertex : kDataBufferStaticVertex);
    }
    // Without buffer mapping the caller writes into the CPU copy, and UnmapVertexStream uploads
    // it. With mapping, the invalidate flag discards the old contents, so the caller has to write
    // every vertex it wants drawn.
    uint8_t* pointer = s.copy;
    if (GetGpuCaps().useMapBufferRangeForVertexBuffers)
        pointer = static_cast<uint8_t*>(
            s.buffers[s.current]->Map(0, size, GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT));
    if (pointer == nullptr)
        return false;
    m_IsStreamMapped[stream] = true;
    outData.buffer = pointer;
    outData.channelMask = s.channelMask;
    outData.stride = s.stride;
    outData.vertexCount = m_VertexCount;
    return true;
}

void GLES3VBO::UnmapVertexStream(unsigned stream)
{
    if (stream >= kMaxVertexStreams || !m_IsStreamMapped[stream])
        return;
    Stream& s = m_Streams[stream];
    if (GetGpuCaps().useMapBufferRangeForVertexBuffers)
        s.buffers[s.current]->Unmap();
    else
        s.buffers[s.current]->Recreate(StreamSize(int(stream)), s.copy);
    m_IsStreamMapped[stream] = false;
}

// On the first call after UpdateVertexData, slot 0 holds a buffer of another kind, which is
// replaced. If that one is still in use on the next call, slot 1 is filled likewise; once all
// three slots are converted, calls only rotate.
GLuint GLES3VBO::PrepareTransformFeedbackDestination(int vertexCount)
{
    Stream& stream = m_Streams[0];
    const int size = stream.stride * vertexCount;
    // Swapping a buffer inside a slot leaves the rotation key unchanged, so without the clearing a
    // cached vertex array would still match and read the released buffer.
    auto makeFeedbackBuffer = [&](DataBufferGLES30*& slot)
    {
        if (slot != nullptr)
            slot->Release();
        slot = GetDataBufferPoolGLES30().Get(size, kDataBufferTransformFeedback);
        slot->EnsureSize(size);
        // Vertex arrays name the buffers they read.
        ClearVertexArrays();
    };
    DataBufferGLES30*& current = stream.buffers[stream.current];
    if (current == nullptr || current->GetKind() != kDataBufferTransformFeedback)
        makeFeedbackBuffer(current);
    if (stream.buffers[stream.current]->IsInUse())
    {
        stream.current = (stream.current + 1) % 3;
        DataBufferGLES30*& next = stream.buffers[stream.current];
        if (next == nullptr || next->GetKind() != kDataBufferTransformFeedback)
            makeFeedbackBuffer(next);
    }
    DataBufferGLES30* buffer = stream.buffers[stream.current];
    buffer->RecordUpdate();
    return buffer->GetName();
}

int GLES3VBO::GetRuntimeMemorySize() const
{
    int size = m_IndexBuffer != nullptr ? m_IndexBuffer->GetSize() : 0;
    for (const Stream& stream : m_Streams)
        for (const DataBufferGLES30* buffer : stream.buffers)
            if (buffer != nullptr)
                size += buffer->GetSize();
    return size;
}

int GLES3VBO::GetVertexArrayCount() const
{
    int count = 0;
    for (const VertexArrayEntry& entry : m_VertexArrays)
        count += entry.name != 0 ? 1 : 0;
    return count;
}

// A channel becomes a source only if its description is valid, its stream index is in range, the
// stream's mask has its bit and a current buffer exists. Buffer names are taken from the current
// slots, so the result fits this rotation only.
AttributeLayoutGLES30 GLES3VBO::BuildLayout(const ChannelBindings& channels) const
{
    ChannelSourceGLES30 sources[kShaderChannelCount];
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = m_Channels[channel];
        if (!info.IsValid() || info.stream >= kMaxVertexStreams)
            continue;
        const Stream& stream = m_Streams[info.stream];
        if (!(stream.channelMask & (1u << channel)) || stream.buffers[stream.current] == nullptr)
            continue;
        ChannelSourceGLES30& source = sources[channel];
        source.present = true;
        source.buffer = stream.buffers[stream.current]->GetName();
        source.offset = info.offset;
        source.format = info.format;
        source.components = info.format == kChannelFormatColor ? 4 : info.dimension;
        source.stride = uint16_t(stream.stride);
    }
    return BuildAttributeLayoutGLES30(channels, sources, m_Device);
}

GLuint GLES3VBO::FindVertexArray(const ChannelBindings& channels)
{
    const int units = std::min(GetGpuCaps().maxTexUnits, 8);
    // The device takes part in building the layout, but its texture generation state is not in the
    // cache key, so such draws get 0 and set their attributes directly.
    for (int unit = 0; unit < units; ++unit)
        if (m_Device.UnitNeedsPositionTexGen(unit) || m_Device.UnitNeedsNormalTexGen(unit))
            return 0;
    // One byte per stream holds its slot number: stream 0 at slot 1 and the rest at 0 gives 1 <<
    // 24. Slots run from 0 to 2, so the key never equals the -1 of an empty entry.
    const int key = (m_Streams[0].current << 24) | (m_Streams[1].current << 16) | (m_Streams[2].current << 8) |
                    m_Streams[3].current;
    for (const VertexArrayEntry& entry : m_VertexArrays)
        if (entry.key == key && entry.name != 0 && entry.channels.Equals(channels))
            return entry.name;
    VertexArrayEntry& entry = m_VertexArrays[m_NextVertexArray];
    // Entries are never evicted: a mesh drawn in more ways goes without.
    if (entry.name != 0)
        return 0;
    entry.key = key;
    entry.channels = channels;
    entry.layout = BuildLayout(channels);
    gGL.GenVertexArrays(1, &entry.name);
    gGL.BindVertexArray(entry.name);
    GLuint bound = 0;
    for (int i = 0; i < 11; ++i)
    {
        if (!(entry.layout.mask & (1u << i)))
            continue;
        // The attribute pointer call captures the array buffer bound at that moment, so the bind
        // comes first; consecutive attributes that share a buffer skip it.
        if (entry.layout.buffers[i] != bound)
        {
            gGL.BindBuffer(GL_ARRAY_BUFFER, entry.layout.buffers[i]);
            bound = entry.layout.buffers[i];
        }
        gGL.EnableVertexAttribArray(GLuint(i));
        SetAttributePointerGLES30(entry.layout, i);
    }
    gGL.BindVertexArray(0);
    gGL.BindBuffer(GL_ARRAY_BUFFER, 0);
    // After the eighth entry the cursor wraps to a named one, and new combinations get 0 until the
    // cache is cleared.
    m_NextVertexArray = (m_NextVertexArray + 1) % kVertexArrayCacheSize;
    return entry.name;
}

void GLES3VBO::Draw(DataBufferGLES30* indexBuffer, const ChannelBindings& channels, int kind, int indexCount,
                    uint32_t firstIndexByte, int vertexCount)
{
    static const GLenum kModes[6] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLES,
                                     GL_LINES,     GL_LINE_STRIP,     GL_POINTS};
    const GLuint vertexArray = FindVertexArray(channels);
    m_Device.SetDrawInput(channels.GetSourceForTarget(kVertexCompColor) == kShaderChannelColor &&
                              m_Channels[kShaderChannelColor].IsValid(),
                          kind == kPrimitiveTriangleStripDeprecated ? 1 : kind);
    m_Device.PrepareDraw(0);
    if (vertexArray != 0)
        gGL.BindVertexArray(vertexArray);
    else
        ApplyAttributeLayoutGLES30(BuildLayout(channels));
    // The element buffer binding is part of vertex array state, so it is set after the array is
    // bound and cleared before it is unbound.
    gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer != nullptr ? indexBuffer->GetName() : 0);
    const int64_t start = Ticks();
    gGL.DrawElements(kModes[kind < 6 ? kind : 0], indexCount, GL_UNSIGNED_SHORT,
                     reinterpret_cast<const void*>(uintptr_t(firstIndexByte)));
    GfxDeviceStats& stats = m_Device.GetFrameStats();
    stats.GetDrawStats().drawTicks += Ticks() - start;
    stats.AddDrawCall(TrianglesOf(kind, indexCount), vertexCount);
    gGL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (vertexArray != 0)
        gGL.BindVertexArray(0);
    // Recorded after the draw for the later IsInUse checks. Each stream's current buffer is
    // marked, even if this layout does not read it.
    for (Stream& stream : m_Streams)
        if (stream.buffers[stream.current] != nullptr)
            stream.buffers[stream.current]->RecordRender();
    if (indexBuffer != nullptr)
        indexBuffer->RecordRender();
}

void GLES3VBO::DrawVBO(const ChannelBindings& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount)
{
    // The range is checked in indices, not bytes: with 36 stored, byte offset 48 starts at index
    // 24 and leaves room for 12, so a request for 13 draws nothing.
    if (indexCount == 0 || m_Indices == nullptr || firstIndexByte / 2 + indexCount > uint32_t(m_IndexCount))
        return;
    if (topology != kPrimitiveQuads)
    {
        Draw(m_IndexBuffer, channels, int(topology), int(indexCount), firstIndexByte, int(vertexCount));
        return;
    }
    // ES 3.0 has no quad primitive, so quads are read from the CPU copy and split. Ten indices
    // hold two quads, which become 12 indices or 24 bytes; the two left over are dropped.
    const int quads = int(indexCount / 4);
    std::vector<uint16_t> triangles(size_t(quads) * 6 + 1);
    ConvertQuadsToTriangles(triangles.data(), size_t(quads) * 12, m_Indices + firstIndexByte / 2, quads);
    DataBufferGLES30* temporary = GetDataBufferPoolGLES30().Get(quads * 12, kDataBufferDynamicIndex);
    temporary->Upload(0, quads * 12, triangles.data());
    Draw(temporary, channels, kPrimitiveTriangles, quads * 6, 0, int(vertexCount));
    temporary->Release();
}

// The caller's indices pass through a temporary pooled buffer, two bytes each. It is released only
// after Draw, which needs its name and records the render.
void GLES3VBO::DrawCustomIndexed(const ChannelBindings& channels, const uint16_t* indices, uint32_t indexCount,
                                 GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                                 uint32_t drawVertexCount)
{
    if (indices == nullptr || indexCount == 0)
        return;
    DataBufferGLES30* temporary = GetDataBufferPoolGLES30().Get(int(indexCount) * 2, kDataBufferDynamicIndex);
    temporary->Upload(0, int(indexCount) * 2, indices);
    Draw(temporary, channels, int(topology), int(indexCount), 0, int(vertexRangeEnd - vertexRangeBegin));
    temporary->Release();
}
