/*
 * Two jobs share this code: drawing a mesh directly on the device, and copying mesh ranges into
 * batch buffers. The matrix entry points all go through DrawWithMatrix, which swaps device
 * matrices around calls to DrawMeshSubMesh and DrawMeshSubsetRange. CopyBatchVertices handles one
 * range of a batch, sending vertices through CopyBatchStreams and indices through the append
 * functions. The caller carries the running index count from one range to the next, because strip
 * joining depends on it.
 */
#include "Runtime/Camera/MeshDrawing.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/TransformVertices.h"

namespace
{
void DrawWithMatrix(const ChannelBindings& channels, Mesh& mesh, const Matrix4x4f& matrix, int subset,
                    unsigned flags)
{
    GfxDevice& device = GetGfxDevice();
    // Held as copies, not references, so the setters below cannot change what is restored at the
    // end.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    if (CameraList* cameras = GetCameraListPtr())
    {
        if (Camera* camera = cameras->GetCurrentCamera())
            device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    }
    device.SetWorldMatrixAndFlags(matrix, flags);
    // Only -1 means every subset; another negative value reaches DrawMeshSubsetRange and is
    // clamped to subset 0.
    if (subset == -1)
    {
        for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
            DrawMeshSubMesh(channels, mesh, i);
    }
    else
        DrawMeshSubMesh(channels, mesh, subset);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

// Writes one index, offset, into the destination.
inline void Put(uint16_t* destination, int& at, int index)
{
    // The sum is narrowed to 16 bits, so index plus offset must lie in 0 to 65535 or it wraps.
    destination[at++] = uint16_t(index);
}
} // namespace

void DrawMeshWithMatrix(const ChannelBindings& channels, Mesh& mesh, const Matrix4x4f& matrix, int subset)
{
    DrawWithMatrix(channels, mesh, matrix, subset, 0);
}

void DrawMeshWithMatrixFlagged(const ChannelBindings& channels, Mesh& mesh, const Matrix4x4f& matrix,
                               int subset)
{
    DrawWithMatrix(channels, mesh, matrix, subset, 1);
}

void DrawMeshWithPositionRotation(const ChannelBindings& channels, Mesh& mesh, const Vector3f& position,
                                  const Quaternionf& rotation, int subset)
{
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    DrawWithMatrix(channels, mesh, matrix, subset, 0);
}

void DrawMeshSubMesh(const ChannelBindings& channels, Mesh& mesh, int subset)
{
    VBO* buffer = mesh.GetSharedVBO(channels.GetSourceMap());
    if (buffer == nullptr)
        return;
    DrawMeshSubsetRange(*buffer, mesh, channels, subset);
}

void DrawMeshSubsetRange(VBO& buffer, const Mesh& mesh, const ChannelBindings& channels, int subset)
{
    // Without this return, last would be -1 and the clamp below would still ask for a subset. With
    // three subsets, 7 draws subset 2.
    if (mesh.GetSubMeshCount() == 0)
        return;
    const int last = mesh.GetSubMeshCount() - 1;
    const SubMesh& range = mesh.GetSubMesh(subset < 0 ? 0 : (subset > last ? last : subset));
    buffer.DrawVBO(channels, range.firstByte, range.indexCount, range.topology, range.firstVertex,
                   range.vertexCount);
}

int AppendIndices(uint16_t* destination, int written, const uint16_t* indices, int count, bool strip)
{
    return written + AppendIndicesWithOffset(destination, written, indices, 0, count, 0, strip);
}

// The destination needs room for count + 3 more indices when strip is set: two for the join and
// one for an odd length.
int AppendIndicesWithOffset(uint16_t* destination, int written, const uint16_t* source, int firstIndex,
                            int count, int vertexOffset, bool strip)
{
    // Also protects the reads of indices[0] and indices[count - 1] below.
    if (count <= 0)
        return 0;
    const uint16_t* indices = source + firstIndex;
    int at = written;
    if (strip && written > 0)
    {
        // Two degenerate triangles join the previous strip to this one.
        Put(destination, at, destination[written - 1]);
        Put(destination, at, indices[0] + vertexOffset);
    }
    for (int i = 0; i < count; ++i)
        Put(destination, at, indices[i] + vertexOffset);
    // Keeps the running total even, so the next strip starts on an even position. Appending 0 1 2
    // to an empty buffer writes 0 1 2 2; appending 0 1 2 again with offset 4 adds 2 4 4 5 6 6 and
    // returns 6.
    if (strip && (count & 1) != 0)
        Put(destination, at, indices[count - 1] + vertexOffset);
    return at - written;
}

uint8_t* CopyBatchStreams(const VertexBufferData& data, uint8_t* destination, uint32_t firstVertex, uint32_t count,
                          uint32_t channelMask, const Matrix4x4f& matrix)
{
    // Read again for every vertex (stride 0) where a channel is missing.
    alignas(16) static const uint8_t kZeros[16] = {};
    void* sources[kShaderChannelCount] = {};
    int strides[kShaderChannelCount] = {};
    int streamUsed = -1;
    bool multipleStreams = false;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        // A channel outside the mask keeps a null source, unlike a requested but absent one, which
        // points at the zeros.
        if ((channelMask & (1u << channel)) == 0)
            continue;
        const ChannelInfo& info = data.channels[channel];
        if (!info.IsValid() || data.buffer == nullptr || info.stream >= kMaxVertexStreams)
        {
            sources[channel] = const_cast<uint8_t*>(kZeros);
            // The zeros lie outside the vertex buffer, so the sources no longer share one
            // interleaved stream.
            multipleStreams = true;
            continue;
        }
        const StreamInfo& stream = data.streams[info.stream];
        // With stream offset 0, stride 24, firstVertex 10 and channel offset 12, reading starts at
        // byte 252.
        sources[channel] = data.buffer + stream.offset + size_t(firstVertex) * stream.stride + info.offset;
        strides[channel] = stream.stride;
        // Comparing with the previous channel's stream is enough, since using two streams means
        // some neighbouring pair differs.
        if (streamUsed != -1 && streamUsed != info.stream)
            multipleStreams = true;
        streamUsed = info.stream;
    }
    return TransformVertices(StrideIterator<Vector3f>(sources[kShaderChannelVertex], strides[kShaderChannelVertex]),
                             StrideIterator<Vector3f>(sources[kShaderChannelNormal], strides[kShaderChannelNormal]),
                             StrideIterator<ColorRGBA32>(sources[kShaderChannelColor], strides[kShaderChannelColor]),
                             StrideIterator<Vector2f>(sources[kShaderChannelTexCoord0],
                                                      strides[kShaderChannelTexCoord0]),
                             StrideIterator<Vector2f>(sources[kShaderChannelTexCoord1],
                                                      strides[kShaderChannelTexCoord1]),
                             StrideIterator<Vector4f>(sources[kShaderChannelTangent], strides[kShaderChannelTangent]),
                             destination, matrix, count, multipleStreams);
}

int CopyBatchVertices(const Matrix4x4f& matrix, const VertexBufferData& data, uint32_t firstVertex,
                      uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, int baseVertex,
                      bool strip, uint32_t channelMask, uint8_t* vertexOut, uint16_t* indexBase,
                      int indicesWritten)
{
    CopyBatchStreams(data, vertexOut, firstVertex, vertexCount, channelMask, matrix);
    if (baseVertex == 0)
    {
        // AppendIndices returns the new total, so the earlier count is subtracted to match the
        // other branch: from 4 to 10 gives 6.
        const int before = indicesWritten;
        return AppendIndices(indexBase, indicesWritten, indices, int(indexCount), strip) - before;
    }
    return AppendIndicesWithOffset(indexBase, indicesWritten, indices, 0, int(indexCount), baseVertex, strip);
}
