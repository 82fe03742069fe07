// Drawing a particle renderer: gathering its systems' particles, sorting,
// the render-time modules, the per-draw constants, and the billboard and
// mesh geometry in dynamic-buffer chunks. Main thread, after the frame's
// particle jobs.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/RendererBatcher.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"

namespace
{
const uint32_t kMeshChannelPosition = 1u << kShaderChannelVertex;
const uint32_t kMeshChannelNormal = 1u << kShaderChannelNormal;
const uint32_t kMeshChannelColor = 1u << kShaderChannelColor;
const uint32_t kMeshChannelUV0 = 1u << kShaderChannelTexCoord0;
const uint32_t kMeshChannelTangent = 1u << kShaderChannelTangent;

Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

ParticleSystem* SystemOf(Ardyn::GameObject* gameObject)
{
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleSystem>() : nullptr;
}

// One usable cached mesh: its vertex sources (a missing channel reads one
// default value with stride 0) and its cached triangles.
struct MeshParticleRecord
{
    uint32_t vertexCount;
    StrideIterator<Vector3f> position, normal;
    StrideIterator<Vector4f> tangent;
    StrideIterator<ColorRGBA32> color;
    StrideIterator<Vector2f> uv;
    const uint16_t* indices;
    uint32_t indexCount;
};

// A channel stored in another format counts as missing too. With stride 0 each index reads the
// same fallback, so the vertex loop needs no branch. The iterator points at the fallback, which
// must therefore outlive it.
template <class T> StrideIterator<T> SourceOr(const VertexData& data, int channel, int format, T* fallback)
{
    const ChannelInfo& info = data.GetChannel(channel);
    if (info.dimension == 0 || info.format != format)
        return StrideIterator<T>(fallback, 0);
    return data.GetChannelIterator<T>(channel);
}
} // namespace

void ParticleSystemRenderer::Render(int subsetIndex, const ChannelBindings& channels)
{
    // The particle jobs have to finish before the particles are counted, because the count sizes
    // the buffers filled later.
    ParticleSystem::SyncJobs();
    ParticleSystem* system = SystemOf(GetGameObject());
    if (system == nullptr)
        return;
    CameraList* cameras = GetCameraListPtr();
    if (cameras == nullptr || cameras->GetCurrentCamera() == nullptr)
        return;
    const size_t total = CountParticlesRecursive(*system);
    if (total == 0)
        return;
    RenderParticles(*system, channels, nullptr, total);
}

// Packs neighbouring renderers into groups that fit one dynamic chunk and draws each group with a
// single call. Every renderer writes its quads in view space, so systems with different transforms
// can share the draw.
void ParticleSystemRenderer::RenderBatch(const BatchInstance* instances, int count, const ChannelBindings& channels)
{
    ParticleSystem::SyncJobs();
    GfxDevice& device = GetGfxDevice();
    auto drawGroup = [&](int first, int end, size_t particles) {
        if (first >= end || particles == 0)
            return;
        // The first renderer's properties apply to the whole shared draw.
        if (const RendererPropertyBlock* block = instances[first].renderer->GetCustomProperties())
            SetRendererProperties(device, *block);
        const Matrix4x4f savedView = device.GetViewMatrix();
        ParticleSystemVertex* chunk = nullptr;
        DynamicVBO& vbo = device.GetDynamicVBO();
        // A group over the limit can only be a single renderer; it gets no chunk here, and
        // RenderParticles splits it into chunks of its own.
        const bool shared = particles <= kMaxParticlesPerChunk;
        if (shared)
        {
            void* vertices = nullptr;
            if (!vbo.GetChunk(kParticleVertexChannels, uint32_t(particles * 4), 0, kDrawQuads, &vertices, nullptr) ||
                vertices == nullptr)
                return;
            chunk = static_cast<ParticleSystemVertex*>(vertices);
        }
        // Counts the particles already written. At four vertices each, a renderer that follows
        // 3000 particles starts at vertex 12000.
        size_t offset = 0;
        for (int k = first; k < end; ++k)
        {
            ParticleSystemRenderer* renderer = static_cast<ParticleSystemRenderer*>(instances[k].renderer);
            ParticleSystem* system = SystemOf(renderer->GetGameObject());
            if (system == nullptr)
                continue;
            const size_t n = CountParticlesRecursive(*system);
            if (n == 0)
                continue;
            renderer->RenderParticles(*system, channels, shared ? chunk + offset * 4 : nullptr, n);
            offset += n;
        }
        if (!shared)
            return;
        vbo.ReleaseChunk(uint32_t(particles * 4), 0);
        // The vertices are already in view space, so the view must be identity for the draw. It
        // may change only after the loop above, since RenderParticles reads the device's view
        // matrix to build those vertices.
        device.SetViewMatrix(Identity());
        vbo.DrawChunk(channels);
        // A quad counts as two triangles and four vertices; a group of one renderer is not
        // reported as batched.
        if (end - first >= 2)
            device.AddBatchingStats(int(particles * 2), int(particles * 4), end - first);
        device.SetViewMatrix(savedView);
    };
    int groupStart = 0;
    size_t groupTotal = 0;
    // Greedy grouping in instance order. With counts 3000, 2000 and 1000, the first two make 5000;
    // adding the third would give 6000, over 5333, so they are drawn and the third opens the next
    // group.
    for (int k = 0; k < count;)
    {
        ParticleSystemRenderer* renderer = static_cast<ParticleSystemRenderer*>(instances[k].renderer);
        ParticleSystem* system = SystemOf(renderer->GetGameObject());
        const size_t n = system != nullptr ? CountParticlesRecursive(*system) : 0;
        if (groupTotal + n <= kMaxParticlesPerChunk)
        {
            groupTotal += n;
            ++k;
            continue;
        }
        if (groupTotal > 0)
        {
            drawGroup(groupStart, k, groupTotal);
            groupStart = k;
            groupTotal = 0;
            // k is not advanced: the same renderer is examined again with an empty group, where it
            // either fits or is drawn alone.
            continue;
        }
        // Alone too many for one chunk: drawn through its own chunks.
        drawGroup(k, k + 1, n);
        groupStart = ++k;
        groupTotal = 0;
    }
    drawGroup(groupStart, count, groupTotal);
}

// Appends each drawn system's particles to target and brings them all into world space, so that
// they can be sorted and drawn together. On entry and after each system, offset is the number of
// particles gathered so far.
void ParticleSystemRenderer::CollectParticles(size_t& offset, ParticleSystemParticles& target,
                                              ParticleRenderTemporaries& temporaries, ParticleSystem& root,
                                              bool meshMode)
{
    ForEachDrawnSystem(root, [&](ParticleSystem& system) {
        const ParticleSystemParticles& source = system.GetParticles();
        const size_t count = source.GetParticleCount();
        if (count == 0)
            return;
        target.Resize(offset + count);
        target.Append(source, offset, meshMode, false);
        Transform* transform = system.GetGameObject() != nullptr ? system.GetGameObject()->GetTransform() : nullptr;
        // Particles kept relative to their transform are converted here; the others are taken as
        // they are. RenderParticles relies on this when it leaves the world matrix at identity for
        // gathered particles.
        if (system.GetReadOnlyState().moveWithTransform && transform != nullptr)
        {
            const Matrix4x4f m = transform->GetLocalToWorldMatrixNoScale();
            for (size_t i = offset; i < offset + count; ++i)
            {
                target.position[i] = m.MultiplyPoint3(target.position[i]);
                // Velocities and axes are directions: they take the rotation but not the
                // translation.
                target.velocity[i] = m.MultiplyVector3(target.velocity[i]);
                target.animatedVelocity[i] = m.MultiplyVector3(target.animatedVelocity[i]);
                if (meshMode && target.UsesAxisOfRotation())
                    target.axisOfRotation[i] = m.MultiplyVector3(target.axisOfRotation[i]);
            }
        }
        // Each system fills the colours and sizes of its own slice. This has to happen before
        // sorting, which mixes the systems' particles and ends the contiguous ranges.
        system.UpdateRenderTemporaries(target, temporaries, offset, offset + count);
        offset += count;
    });
}

// With output given, writes four vertices per particle there and draws nothing; the caller owns
// the chunk and the draw. With null it draws through chunks of its own. total is the particle
// count of the system and its drawn children together.
void ParticleSystemRenderer::RenderParticles(ParticleSystem& system, const ChannelBindings& channels,
                                             ParticleSystemVertex* output, size_t total)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f view = device.GetViewMatrix();
    ParticleSystemParticles* particles = &system.GetParticles();
    size_t n = particles->GetParticleCount();
    ParticleSystemParticles gathered;
    dynamic_array<uint8_t> block(kMemTempAlloc);
    // Fewer particles in the root than in total means that children have some: 100 of 150 gathers,
    // while 150 of 150 uses the root's own arrays without a copy.
    const bool gather = n < total;
    const bool meshMode = m_Data.renderMode == kMesh;
    if (gather)
    {
        block.resize_uninitialized(total * ParticleSystemParticles::BytesPerParticle());
        // gathered works inside block's memory, so block must stay alive and unresized until the
        // last draw.
        gathered.SetExternalStorage(block.data(), total);
        if (meshMode)
            gathered.RequireAxisOfRotation();
        particles = &gathered;
        n = total;
    }
    if (n == 0)
        return;
    // Must come before CollectParticles, which appends with the axes included in mesh mode.
    if (meshMode)
        ForEachDrawnSystem(system, [](ParticleSystem& drawn) { drawn.RequireAxisOfRotation(); });
    Matrix4x4f world;
    world.SetIdentity();
    Transform* transform = system.GetGameObject() != nullptr ? system.GetGameObject()->GetTransform() : nullptr;
    // Only particles used in place still need their transform; applying it to gathered ones would
    // move them twice.
    if (!gather && system.GetReadOnlyState().moveWithTransform && transform != nullptr)
        world = transform->GetLocalToWorldMatrixNoScale();

    ParticleRenderTemporaries temporaries(n);
    if (gather)
    {
        size_t offset = 0;
        CollectParticles(offset, gathered, temporaries, system, meshMode);
        n = gathered.GetParticleCount();
        // The gathered particles are in world space, so the view matrix alone gives their depth.
        // The temporaries are already filled and must be reordered along with them.
        if (m_Data.sortMode != kSortNone)
            SortParticles(view, gathered, m_Data.sortMode, &temporaries);
    }
    else
    {
        if (system.GetUVModule().enabled)
            temporaries.RequireSheetIndex();
        if (m_Data.sortMode != kSortNone)
        {
            // Particles used in place may be in local space, so depth needs view times world.
            Matrix4x4f viewWorld;
            MultiplyMatrices3x4(view, world, viewWorld);
            // Reorders the system's own arrays. The temporaries are filled only afterwards, in
            // sorted order, so none are passed.
            SortParticles(viewWorld, *particles, m_Data.sortMode, nullptr);
        }
        system.UpdateRenderTemporaries(*particles, temporaries, 0, n);
    }

    // Render returns early without a camera but RenderBatch does not check, so the fallback values
    // are needed here.
    Camera* camera = GetCameraListPtr() != nullptr ? GetCameraListPtr()->GetCurrentCamera() : nullptr;
    const float farWidth = camera != nullptr ? camera->GetFarPlaneWorldWidth() : 0.0f;
    const float farClip = camera != nullptr ? camera->GetFar() : 1.0f;
    const bool orthographic = camera != nullptr && camera->GetOrthographic();
    const Vector3f cameraVelocity = camera != nullptr ? camera->GetVelocity() : Vector3f(0.0f, 0.0f, 0.0f);
    int tilesX = 1, tilesY = 1;
    // The root's tile counts apply to the children gathered with it as well.
    system.GetTiles(tilesX, tilesY);
    // Built after the temporaries, because whether the sheet-index array is empty decides if sheet
    // frames are used.
    const ParticleRenderConstants constants = MakeParticleRenderConstants(
        view, cameraVelocity, farWidth, farClip, orthographic, m_Data, tilesX, tilesY, !temporaries.sheetIndex.empty());
    Matrix4x4f modelView = view;
    modelView *= world;
    Matrix4x4f inverseView;
    InvertMatrix3x4(view, inverseView);

    if (meshMode)
    {
        // Mesh particles always draw by themselves.
        if (output == nullptr)
            RenderMeshParticles(*particles, temporaries, channels, view, world);
        return;
    }
    if (output != nullptr)
    {
        GenerateParticleGeometry(constants, m_Data, *particles, temporaries, output, 0, n, m_Data.renderMode,
                                 modelView, inverseView);
        return;
    }
    DynamicVBO& vbo = device.GetDynamicVBO();
    // 12000 particles are drawn as chunks of 5333, 5333 and 1334. If a chunk can't be had, the
    // remaining particles are skipped; the view matrix is already back in place by then.
    for (size_t from = 0; from < n; from += kMaxParticlesPerChunk)
    {
        const size_t count = std::min<size_t>(kMaxParticlesPerChunk, n - from);
        void* vertices = nullptr;
        if (!vbo.GetChunk(kParticleVertexChannels, uint32_t(count * 4), 0, kDrawQuads, &vertices, nullptr) ||
            vertices == nullptr)
            return;
        GenerateParticleGeometry(constants, m_Data, *particles, temporaries, static_cast<ParticleSystemVertex*>(vertices),
                                 from, count, m_Data.renderMode, modelView, inverseView);
        vbo.ReleaseChunk(uint32_t(count * 4), 0);
        // Identity for the view-space vertices; the camera's view is restored after the draw for
        // whatever follows.
        device.SetViewMatrix(Identity());
        // The device keeps a renderer's properties for one draw.
        if (const RendererPropertyBlock* block = GetCustomProperties())
            SetRendererProperties(device, *block);
        vbo.DrawChunk(channels);
        device.SetViewMatrix(view);
    }
}

// Copies the chosen mesh once per particle into indexed chunks. Vertices get the particle's
// position, rotation and size on the CPU, while world and view are left to the device.
void ParticleSystemRenderer::RenderMeshParticles(ParticleSystemParticles& particles,
                                                 const ParticleRenderTemporaries& temporaries,
                                                 const ChannelBindings& channels, const Matrix4x4f& view,
                                                 const Matrix4x4f& world)
{
    // Static because the records' iterators point at these values.
    static Vector3f zero3(0.0f, 0.0f, 0.0f);
    static Vector4f zero4(0.0f, 0.0f, 0.0f, 0.0f);
    static ColorRGBA32 white(255, 255, 255, 255);
    static Vector2f zero2(0.0f, 0.0f);
    MeshParticleRecord records[kMaxMeshes];
    int recordCount = 0;
    // The usable meshes form a prefix: the first unusable slot ends the list, so records has no
    // gaps and any choice below recordCount is valid.
    for (int slot = 0; slot < kMaxMeshes; ++slot)
    {
        Mesh* mesh = m_CachedMeshes[slot];
        const dynamic_array<uint16_t>& indices = m_CachedIndices[slot];
        if (indices.empty() || mesh == nullptr || mesh->GetVertexCount() == 0)
            break;
        const VertexData& data = mesh->GetVertexData();
        const ChannelInfo& positions = data.GetChannel(kShaderChannelVertex);
        if (positions.dimension < 3 || positions.format != kChannelFormatFloat)
            break;
        // A mesh edited in place may have fewer vertices than the cache
        // indexes: it ends the list as a deleted one does.
        const uint16_t largest = *std::max_element(indices.begin(), indices.end());
        // With 10 vertices the largest valid index is 9; an index of 10 would read past the vertex
        // data.
        if (largest >= mesh->GetVertexCount())
            break;
        MeshParticleRecord& record = records[recordCount++];
        record.vertexCount = mesh->GetVertexCount();
        record.position = data.GetChannelIterator<Vector3f>(kShaderChannelVertex);
        record.normal = SourceOr<Vector3f>(data, kShaderChannelNormal, kChannelFormatFloat, &zero3);
        record.tangent = SourceOr<Vector4f>(data, kShaderChannelTangent, kChannelFormatFloat, &zero4);
        record.color = SourceOr<ColorRGBA32>(data, kShaderChannelColor, kChannelFormatColor, &white);
        record.uv = SourceOr<Vector2f>(data, kShaderChannelTexCoord0, kChannelFormatFloat, &zero2);
        record.indices = indices.data();
        record.indexCount = uint32_t(indices.size());
    }
    if (recordCount == 0)
        return;
    // Normals and tangents are written only if the shader reads them, and tangents bring normals
    // along. A vertex takes 24 bytes with neither, 36 with normals and 52 with both.
    uint32_t mask = channels.GetSourceMap() & (kMeshChannelNormal | kMeshChannelTangent);
    if ((mask & kMeshChannelTangent) != 0)
        mask |= kMeshChannelNormal;
    const uint32_t chunkMask = mask | kMeshChannelPosition | kMeshChannelColor | kMeshChannelUV0;
    const bool withNormals = (mask & kMeshChannelNormal) != 0;
    const bool withTangents = (mask & kMeshChannelTangent) != 0;

    const size_t n = particles.GetParticleCount();
    // Depends only on the particle's seed and the mesh count, so the sizing pass and the writing
    // pass below pick the same mesh. With four meshes, a draw of 0.6 picks record 2, which covers
    // 0.5 to 0.75.
    auto choose = [&](size_t i) {
        return ChooseMeshRecord(RandomFromSeed(particles.randomSeed[i], 0xBC524E5Fu), recordCount);
    };
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    for (size_t first = 0; first < n;)
    {
        size_t end = first;
        uint32_t vertices = 0, indices = 0;
        while (end < n)
        {
            const MeshParticleRecord& record = records[choose(end)];
            // The first particle is always taken, so the loop advances even for a huge mesh. The
            // index limit is tested before adding and can be passed by one mesh: at 36 indices
            // each, a chunk closes after 889 particles with 32004. The vertex limit keeps rebased
            // indices within 16 bits.
            if (end > first && (indices >= 32000 || vertices + record.vertexCount > 65536))
                break;
            vertices += record.vertexCount;
            indices += record.indexCount;
            ++end;
        }
        void* vertexOut = nullptr;
        void* indexOut = nullptr;
        if (!vbo.GetChunk(chunkMask, vertices, indices, kDrawIndexedTriangles, &vertexOut, &indexOut) ||
            vertexOut == nullptr || indexOut == nullptr)
            return;
        float* out = static_cast<float*>(vertexOut);
        uint16_t* indexCursor = static_cast<uint16_t*>(indexOut);
        uint32_t base = 0;
        for (size_t i = first; i < end; ++i)
        {
            const MeshParticleRecord& record = records[choose(i)];
            Vector3f axis = particles.UsesAxisOfRotation() ? particles.axisOfRotation[i] : Vector3f(0.0f, 1.0f, 0.0f);
            const float length = Magnitude(axis);
            // A missing or nearly zero axis becomes the y axis, which also avoids dividing by
            // zero.
            axis = length > 1e-5f ? axis / length : Vector3f(0.0f, 1.0f, 0.0f);
            // A quaternion for an axis and an angle takes the sine and cosine of half the angle,
            // in radians.
            const float half = particles.rotation[i] * 0.5f;
            const float sinHalf = std::sin(half);
            const Quaternionf q(axis.x * sinHalf, axis.y * sinHalf, axis.z * sinHalf, std::cos(half));
            Matrix4x4f rotation;
            rotation.SetTR(particles.position[i], q);
            Matrix4x4f scaled = rotation;
            const float size = temporaries.size[i];
            // The first twelve elements hold the three axis columns. The translation comes after
            // them and must stay unscaled, or size would move the particle.
            for (int k = 0; k < 12; ++k)
                scaled[k] *= size;
            const ColorRGBA32 c = temporaries.color[i];
            // The order of the writes is the chunk's vertex layout: position, normal, colour, uv,
            // tangent. An optional channel has to be skipped exactly when chunkMask lacks it, or
            // all later values shift.
            for (uint32_t v = 0; v < record.vertexCount; ++v)
            {
                const Vector3f p = scaled.MultiplyPoint3(record.position[v]);
                *out++ = p.x, *out++ = p.y, *out++ = p.z;
                if (withNormals)
                {
                    // Uses the unscaled matrix, so a normal keeps its length whatever the
                    // particle's size.
                    const Vector3f normal = rotation.MultiplyVector3(record.normal[v]);
                    *out++ = normal.x, *out++ = normal.y, *out++ = normal.z;
                }
                const ColorRGBA32 m = record.color[v];
                // Adding 1 makes 255 neutral: 200 with 255 gives 200 * 256 >> 8 = 200, with 127
                // gives 100, and with 0 gives 0.
                const ColorRGBA32 color(uint8_t((c.r * (m.r + 1)) >> 8), uint8_t((c.g * (m.g + 1)) >> 8),
                                        uint8_t((c.b * (m.b + 1)) >> 8), uint8_t((c.a * (m.a + 1)) >> 8));
                // Copies the four colour bytes unconverted into one float-sized slot.
                std::memcpy(out++, &color, 4);
                const Vector2f uv = record.uv[v];
                *out++ = uv.x, *out++ = uv.y;
                if (withTangents)
                {
                    const Vector4f t = record.tangent[v];
                    // Only the direction turns; w is passed through unchanged.
                    const Vector3f turned = rotation.MultiplyVector3(Vector3f(t.x, t.y, t.z));
                    *out++ = turned.x, *out++ = turned.y, *out++ = turned.z, *out++ = t.w;
                }
            }
            // Mesh indices start at 0 for each copy, so they are shifted by the vertices written
            // before it: after a 24-vertex mesh, index 5 becomes 29.
            for (uint32_t k = 0; k < record.indexCount; ++k)
                *indexCursor++ = uint16_t(record.indices[k] + base);
            base += record.vertexCount;
        }
        vbo.ReleaseChunk(vertices, indices);
        // Unlike billboards, these vertices are not in view space, so the device needs the real
        // view and world matrices.
        device.SetViewMatrix(view);
        device.SetWorldMatrix(world);
        if (const RendererPropertyBlock* block = GetCustomProperties())
            SetRendererProperties(device, *block);
        vbo.DrawChunk(channels);
        first = end;
    }
}
