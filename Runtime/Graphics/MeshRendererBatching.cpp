/*
 * Walks a list of draw entries from front to back and cuts it into stretches the device can draw
 * together. An entry whose renderer has subset indices grows into a static batch, a small mesh
 * into a dynamic batch copied in world space, and what fits neither goes through DrawOneByOne. A
 * stretch ends at the first entry that does not match, so the drawing order is kept. CallState
 * carries what single draws put back on the device after a batch has changed it.
 */
#include "Runtime/Graphics/MeshRenderer.h"

#include <algorithm>
#include <vector>

#include "Runtime/Camera/MeshDrawing.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"

namespace
{
// Exclusive limit on a run's vertices: a total of 65535 still passes, which puts the highest
// rebased index at 65534, within the batch's 16-bit indices.
const uint32_t kMaxDynamicBatchVertices = 65536;

// Borrowed pointers, set together or not at all, so a test of mesh alone also vouches for vbo and
// submesh.
struct EntryMesh
{
    Mesh* mesh = nullptr;
    VBO* vbo = nullptr;
    const SubMesh* submesh = nullptr;
};

// Null for a renderer of the mesh kind that is no mesh renderer (the render
// loops' test stand-ins): it draws itself.
MeshRenderer* AsMeshRenderer(const BatchInstance& entry)
{
    return dynamic_cast<MeshRenderer*>(entry.renderer);
}

// Needs an entry whose cast succeeds, since the result is dereferenced unchecked. Callers get here
// after MeshOf has found a mesh for the same entry.
MeshRenderer& RendererOf(const BatchInstance& entry)
{
    return *AsMeshRenderer(entry);
}

// The mesh drawn for the entry, its buffer for the channels and its submesh;
// all null when one is missing.
EntryMesh MeshOf(const BatchInstance& entry, uint32_t channelMask)
{
    EntryMesh result;
    MeshRenderer* renderer = AsMeshRenderer(entry);
    Mesh* mesh = renderer != nullptr ? renderer->GetMeshUsedForRendering() : nullptr;
    VBO* vbo = mesh != nullptr ? mesh->GetSharedVBO(channelMask) : nullptr;
    if (vbo == nullptr)
        return result;
    result.mesh = mesh;
    result.vbo = vbo;
    result.submesh = &GetSubMeshClamped(*mesh, entry.subsetIndex);
    return result;
}

bool IsStrip(const SubMesh& submesh)
{
    return submesh.topology == kPrimitiveTriangleStripDeprecated;
}

// What every draw of one call starts from: the first entry's property
// block and the inverse scale the device held when the call began. A batch
// changes both, and a uniformly scaled draw leaves its own inverse scale,
// which an unscaled draw after it must not inherit.
struct CallState
{
    const RendererPropertyBlock* properties = nullptr;
    float inverseScale = 1.0f;
};

// The fallback for entries that are not batched. It looks the meshes up again and sets the device
// state per entry, so it can follow a batch or a refused begin call.
void DrawOneByOne(const BatchInstance* entries, int begin, int end, const ChannelBindings& channels,
                  const CallState& state)
{
    GfxDevice& device = GetGfxDevice();
    const uint32_t channelMask = channels.GetSourceMap();
    for (int i = begin; i < end; ++i)
    {
        const EntryMesh drawn = MeshOf(entries[i], channelMask);
        if (drawn.mesh == nullptr)
            continue;
        if (state.properties != nullptr)
            SetRendererProperties(device, *state.properties);
        // Set for each entry and not once before the loop, because the draw before may have left
        // its own value.
        device.SetScaleParameter(state.inverseScale);
        device.SetWorldMatrixAndFlags(entries[i].worldMatrix, unsigned(entries[i].matrixFlags));
        // A mesh whose drawn vertices are all white (an untinted kit sprite)
        // lets the device leave out the multiply by them, as a batch does.
        device.SetDrawingWhiteVertexColors(DrawnVertexColorsAreWhite(*drawn.mesh, *drawn.submesh, channelMask));
        DrawMeshSubsetRange(*drawn.vbo, *drawn.mesh, channels, entries[i].subsetIndex);
        // The flag stays on the device: left on, it would also apply to a later draw that does not
        // set it, such as that of a renderer drawing itself.
        device.SetDrawingWhiteVertexColors(false);
    }
}

// The end of the static batch that starts at begin.
int ExtendStaticBatch(const BatchInstance* entries, int begin, int count, uint32_t channelMask,
                      const EntryMesh& first, uint32_t maxIndices)
{
    const MeshRenderer& renderer = RendererOf(entries[begin]);
    const int key = renderer.GetStaticBatchIndex();
    const uint32_t vboChannels = first.mesh->GetChannelsInVBO() & channelMask;
    // A strip counts one extra index as the first of a batch and three when it joins one. Strips
    // of 10 and 8 indices make 10 + 1 = 11, then 11 + 8 + 3 = 22; with maxIndices at 20 the second
    // is left for the next batch.
    uint32_t indexTotal = first.submesh->indexCount + (IsStrip(*first.submesh) ? 1 : 0);
    int end = begin + 1;
    for (; end < count; ++end)
    {
        const BatchInstance& entry = entries[end];
        const EntryMesh next = MeshOf(entry, channelMask);
        // The null test has to come first, as RendererOf relies on it. The rest compares with the
        // first entry, whose buffer, topology and flags serve the whole batch.
        if (next.mesh == nullptr || entry.matrixFlags != entries[begin].matrixFlags ||
            RendererOf(entry).GetStaticBatchIndex() != key || next.submesh->topology != first.submesh->topology || next.vbo != first.vbo ||
            (next.mesh->GetChannelsInVBO() & channelMask) != vboChannels)
            break;
        const uint32_t total = indexTotal + next.submesh->indexCount + (IsStrip(*next.submesh) ? 3 : 0);
        if (total > maxIndices)
            break;
        indexTotal = total;
    }
    // At least begin + 1, as the first entry is taken without a look at maxIndices, so the
    // caller's cursor moves on.
    return end;
}

void DrawStaticBatch(const BatchInstance* entries, int begin, int end, const ChannelBindings& channels,
                     const EntryMesh& first, const CallState& state)
{
    IndexBufferData indices;
    first.mesh->GetIndexBufferData(indices);
    // StaticBatchMesh below is given this index pointer, so a mesh that hands out none is drawn
    // entry by entry, as is a batch of one.
    if (end - begin < 2 || indices.indices == nullptr)
    {
        DrawOneByOne(entries, begin, end, channels, state);
        return;
    }
    GfxDevice& device = GetGfxDevice();
    if (!device.BeginStaticBatching(channels, first.submesh->topology))
    {
        DrawOneByOne(entries, begin, end, channels, state);
        return;
    }
    for (int i = begin; i < end; ++i)
    {
        // The combined mesh holds every entry's submesh.
        const SubMesh& submesh = GetSubMeshClamped(*first.mesh, entries[i].subsetIndex);
        device.StaticBatchMesh(submesh.firstVertex, submesh.vertexCount, indices.indices, submesh.firstByte,
                               submesh.indexCount);
    }
    // One matrix serves the whole batch, so entries under one key are expected to share the first
    // one's transform.
    device.EndStaticBatching(*first.vbo, entries[begin].worldMatrix, unsigned(entries[begin].matrixFlags),
                             int(first.mesh->GetChannelsInVBO()));
    // The number is read before the fence is inserted, so the mesh is marked with the fence that
    // follows this batch.
    first.mesh->SetRenderFence(device.GetNextCPUFence());
    device.InsertCPUFence();
}
} // namespace

void MeshRenderer::RenderMultiple(const BatchInstance* entries, int count, const ChannelBindings& channels)
{
    GfxDevice& device = GetGfxDevice();
    const uint32_t channelMask = channels.GetSourceMap();
    const BuildSettings* settings = GetBuildSettingsPtr();
    const bool dynamicBatching = settings != nullptr && settings->enableDynamicBatching;
    CallState state;
    state.inverseScale = device.GetScaleParameter();
    if (count > 0 && entries[0].renderer != nullptr)
        state.properties = entries[0].renderer->GetCustomProperties();
    if (state.properties != nullptr)
        SetRendererProperties(device, *state.properties);
    // The device's own limit, never beyond what its batch buffer holds.
    const uint32_t staticBatchMaxIndices = uint32_t(
        std::max(0, std::min(device.GetMaxStaticBatchIndices(), GfxDevice::GetStaticBatchIndexCapacity())));

    int cursor = 0;
    while (cursor < count)
    {
        if (AsMeshRenderer(entries[cursor]) == nullptr)
        {
            // Such a renderer issues its own draw, so the entry's matrix has to be on the device
            // before Render.
            device.SetWorldMatrixAndFlags(entries[cursor].worldMatrix, unsigned(entries[cursor].matrixFlags));
            entries[cursor].renderer->Render(entries[cursor].subsetIndex, channels);
            ++cursor;
            continue;
        }
        const EntryMesh first = MeshOf(entries[cursor], channelMask);
        if (first.mesh == nullptr)
        {
            ++cursor;
            continue;
        }
        const SubMesh& submesh = *first.submesh;
        uint32_t indexTotal = submesh.indexCount + (IsStrip(submesh) ? 1 : 0);

        // Tested before the dynamic path and again inside its loop, so a renderer with subset
        // indices never lands in a dynamic batch.
        if (RendererOf(entries[cursor]).HasSubsetIndices())
        {
            const int end = ExtendStaticBatch(entries, cursor, count, channelMask, first, staticBatchMaxIndices);
            DrawStaticBatch(entries, cursor, end, channels, first, state);
            cursor = end;
            continue;
        }
        // The index limit is tighter here than in the loop below: a first submesh counting exactly
        // 32000 is drawn alone, whereas a run may grow to exactly 32000. Two line strips in one
        // index list would be connected by a stray line.
        if (!dynamicBatching || submesh.topology == kPrimitiveLineStrip ||
            !CanDynamicBatchMesh(*first.mesh, channelMask, submesh.vertexCount) || indexTotal >= kDynamicBatchMaxIndices)
        {
            DrawOneByOne(entries, cursor, cursor + 1, channels, state);
            ++cursor;
            continue;
        }

        const uint32_t vboChannels = first.mesh->GetChannelsInVBO() & channelMask;
        uint32_t vertexTotal = submesh.vertexCount;
        // The meshes of the run, found once.
        static thread_local std::vector<EntryMesh> run;
        // The vector outlives the run and the call, so it is emptied first. Element k then belongs
        // to entry cursor + k.
        run.clear();
        run.push_back(first);
        int end = cursor + 1;
        for (; end < count; ++end)
        {
            const BatchInstance& entry = entries[end];
            const EntryMesh next = MeshOf(entry, channelMask);
            if (next.mesh == nullptr || entry.matrixFlags != entries[cursor].matrixFlags ||
                RendererOf(entry).HasSubsetIndices() || next.submesh->topology != submesh.topology ||
                !CanDynamicBatchMesh(*next.mesh, channelMask, next.submesh->vertexCount))
                break;
            const uint32_t indices = indexTotal + next.submesh->indexCount + (IsStrip(*next.submesh) ? 3 : 0);
            const uint32_t vertices = vertexTotal + next.submesh->vertexCount;
            // The tentative sums are tested and the totals move only once the entry is accepted,
            // so they cover exactly the entries from cursor to end when BeginDynamicBatching is
            // given them. At 31000 indices, a triangle list of 1200 would make 32200 and starts
            // the next run instead.
            if (indices > kDynamicBatchMaxIndices || vertices >= kMaxDynamicBatchVertices ||
                (next.mesh->GetChannelsInVBO() & channelMask) != vboChannels)
                break;
            indexTotal = indices;
            vertexTotal = vertices;
            run.push_back(next);
        }

        // A run without vertices or indices draws nothing. No device flag
        // bars tangents from dynamic batches here: both GLES devices
        // transform them with the positions.
        if (vertexTotal == 0 || indexTotal == 0)
        {
            cursor = end;
            continue;
        }
        // The length test comes first, so a run of one never opens a batch.
        if (end - cursor < 2 ||
            !device.BeginDynamicBatching(channels, vboChannels, vertexTotal, indexTotal, submesh.topology))
        {
            DrawOneByOne(entries, cursor, end, channels, state);
        }
        else
        {
            const uint32_t fence = device.GetNextCPUFence();
            for (int i = cursor; i < end; ++i)
            {
                const EntryMesh& drawn = run[size_t(i - cursor)];
                VertexBufferData vertices;
                drawn.mesh->GetVertexBufferData(vertices, vboChannels);
                IndexBufferData indices;
                drawn.mesh->GetIndexBufferData(indices);
                drawn.mesh->SetRenderFence(fence);
                const SubMesh& range = *drawn.submesh;
                uint8_t* vertexOut = nullptr;
                uint16_t* indexOut = nullptr;
                uint32_t verticesWritten = 0, indicesWritten = 0;
                // Quads become triangles on the way in: the device expands
                // them.
                if (range.topology != kPrimitiveQuads && indices.indices != nullptr &&
                    device.GetDynamicBatchWrite(vertexOut, indexOut, verticesWritten, indicesWritten))
                {
                    // firstByte counts bytes, so it is added before the cast; added to a 16-bit
                    // pointer it would reach twice as far.
                    const uint16_t* source = reinterpret_cast<const uint16_t*>(
                        reinterpret_cast<const uint8_t*>(indices.indices) + range.firstByte);
                    // Source indices count from the mesh's first vertex, the copies from the
                    // batch's. With 120 vertices written and firstVertex 40 the offset is 80, so
                    // index 40 becomes 120, where its vertex goes. The offset is negative when
                    // firstVertex is the larger, hence the signed arithmetic.
                    const int written = CopyBatchVertices(
                        entries[i].worldMatrix, vertices, range.firstVertex, range.vertexCount, source,
                        range.indexCount, int(verticesWritten) - int(range.firstVertex), IsStrip(range),
                        vboChannels, vertexOut, indexOut - indicesWritten, int(indicesWritten));
                    // The index count committed is the one the copy returned, not
                    // range.indexCount.
                    device.CommitDynamicBatchMesh(
                        range.vertexCount, uint32_t(written),
                        (vboChannels & (1u << kShaderChannelColor)) != 0 &&
                            VertexColorsAreWhite(vertices, range.firstVertex, range.vertexCount));
                }
                else
                    device.DynamicBatchMesh(entries[i].worldMatrix, vertices, range.firstVertex, range.vertexCount,
                                            indices.indices, range.firstByte, range.indexCount);
            }
            // A uniformly scaled batch is drawn as non-uniform: its vertices
            // are already in world space with their scale.
            unsigned transformType = unsigned(entries[end - 1].matrixFlags);
            // Only the low two bits change and higher flags survive: 5 becomes 6.
            if ((transformType & 1u) != 0)
                transformType = (transformType & ~3u) | 2u;
            // This overwrites the inverse scale the call began with; DrawOneByOne sets it again
            // from state.
            device.SetScaleParameter(1.0f);
            device.EndDynamicBatching(transformType);
            device.InsertCPUFence();
        }
        cursor = end;
    }
}
