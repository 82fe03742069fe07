/*
 * Checks what the particle renderer sends to the graphics device, along with its bounds, mesh
 * cache and scene registration. ChunkDevice hands out a ChunkRecorder as its dynamic vertex
 * buffer, so drawing writes into plain memory that the tests can read afterwards. Data flows from
 * Fill, which sets a system's particles, through RenderBatch or RenderParticles into recorded
 * chunks and draws. The expected chunk sizes follow from how many particles fit into one chunk.
 * Meshes a test creates belong to the ParticleRendering fixture, which destroys them after the
 * systems that use them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Camera/RendererBatcher.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"
#include "Tests/Particles/ParticleSimulationSupport.h"
#include "Tests/Support/RecordingGfxDevice.h"

using namespace ParticleTests;

namespace
{
// A dynamic buffer that lends plain memory and keeps every chunk.
class ChunkRecorder : public DynamicVBO
{
public:
    // One request for buffer space. vertices and indices are the amounts asked for, not those
    // finally used; the two arrays are empty until ReleaseChunk fills them.
    struct Chunk
    {
        uint32_t mask, vertices, indices;
        int mode;
        std::vector<uint8_t> vertexBytes;
        std::vector<uint16_t> indexValues;
    };
    bool GetChunk(uint32_t mask, uint32_t maxVertices, uint32_t maxIndices, DynamicVBOMode mode, void** outVertices,
                  void** outIndices) override
    {
        // A refusal returns before anything is recorded and leaves the out pointers untouched, so
        // the caller must not write or draw.
        if (refuse)
            return false;
        chunks.push_back(Chunk{mask, maxVertices, maxIndices, int(mode), {}, {}});
        // The memory is as large as the request, mask stride times vertices, and zeroed. The
        // pointers handed out hold until the next GetChunk, which may reallocate both arrays.
        m_Vertices.assign(size_t(maxVertices) * size_t(GetChannelMaskStride(mask)), 0);
        m_Indices.assign(maxIndices, 0);
        *outVertices = m_Vertices.data();
        // Callers that draw without indices of their own may pass null here.
        if (outIndices != nullptr)
            *outIndices = m_Indices.data();
        return true;
    }
    void ReleaseChunk(uint32_t, uint32_t) override
    {
        // The caller writes between GetChunk and here, so this is the first moment the contents
        // are complete. A GetChunk that succeeded must have come before, or there is no last chunk
        // to fill.
        chunks.back().vertexBytes = m_Vertices;
        chunks.back().indexValues = m_Indices;
    }
    void DrawChunk(const ChannelBindings&) override
    {
        ++draws;
        // Copied at the draw, because the device's values can be different again by the time the
        // test looks.
        drawnPropertyValues.push_back(GetGfxDevice().GetMaterialPropertyValues());
    }

    std::vector<Chunk> chunks;
    int draws = 0;
    // The device's per-renderer property words at each draw.
    std::vector<std::vector<uint32_t>> drawnPropertyValues;
    bool refuse = false;

private:
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
};

// A recording device whose dynamic buffer is the recorder. Tests create it before they draw and
// read recorder afterwards; a new device per case starts with no chunks.
class ChunkDevice : public RecordingGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return recorder; }
    ChunkRecorder recorder;
};

// n still particles at the origin of the system's store.
void Fill(ParticleSystem& system, size_t n, const Vector3f& at = Vector3f(0, 0, 0))
{
    ParticleSystemParticles& particles = system.GetParticles();
    particles.Resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        particles.position[i] = at;
        particles.velocity[i] = particles.animatedVelocity[i] = Vector3f(0, 0, 0);
        particles.size[i] = 1.0f;
        particles.rotation[i] = 0.0f;
        particles.color[i] = ColorRGBA32(255, 255, 255, 255);
        // Distinct seeds, the same on every call.
        particles.randomSeed[i] = uint32_t(i * 7919u + 1u);
        particles.lifetime[i] = particles.startLifetime[i] = 5.0f;
    }
}

Mesh* NewMesh(uint32_t vertices, uint32_t indices, int submeshes = 1, bool colors = false)
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    // The object is created by class id, so it is reset and reported as loaded here before any
    // data goes in.
    mesh->Reset();
    mesh->OnLoaded(kOnLoadedCreatedOrCloned);
    // With all vertices at (1, 0, 0), a test knows what the first vertex of a transformed particle
    // must be.
    std::vector<Vector3f> positions(vertices, Vector3f(1, 0, 0));
    mesh->SetVertices(positions.data(), vertices);
    if (colors)
    {
        std::vector<ColorRGBA32> colours(vertices, ColorRGBA32(0, 255, 128, 255));
        mesh->SetColors32(colours.data(), vertices);
    }
    mesh->SetSubMeshCount(submeshes);
    // Indices count up and wrap at the vertex count, so they are valid for any pair of sizes.
    // Every submesh gets the same list.
    std::vector<uint16_t> list(indices);
    for (uint32_t k = 0; k < indices; ++k)
        list[k] = uint16_t(k % vertices);
    for (int s = 0; s < submeshes; ++s)
        mesh->SetIndicesChecked(list.data(), indices, uint32_t(s), kPrimitiveTriangles, Mesh::kIndicesAre16Bit);
    return mesh;
}
} // namespace

// Adds ownership of meshes to the simulation fixture. A mesh passed to KeepMesh is destroyed at
// teardown, so a test that deletes one itself has to take it out of m_Meshes first.
class ParticleRendering : public ParticleSimulation
{
protected:
    void TearDown() override
    {
        // The base goes first so that the systems and their renderers are gone before the meshes
        // they refer to.
        ParticleSimulation::TearDown();
        for (Mesh* mesh : m_Meshes)
            DestroyObjectImmediate(mesh);
    }
    Mesh* KeepMesh(Mesh* mesh)
    {
        m_Meshes.push_back(mesh);
        return mesh;
    }
    std::vector<Mesh*> m_Meshes;
};

TEST_F(ParticleRendering, ARendererDrawsItsSystemAndRendererlessDescendants)
{
    ParticleSystem& root = System(1);
    Transform& rootTransform = TransformOf(*root.GetGameObject());
    ParticleSystem& child = System(2, &rootTransform);
    ParticleSystem& grandchild = System(3, &TransformOf(*child.GetGameObject()));
    // An object without a particle system between root and hidden. The walk does not pass through
    // it, so hidden's 11 particles are not counted for root.
    Ardyn::GameObject& plain = Keep(NewGameObject("Plain", &rootTransform));
    ParticleSystem& hidden = System(4, &TransformOf(plain));
    // The child gives up its own renderer; the grandchild keeps its.
    DestroyObjectImmediate(RendererOf(child));
    Fill(root, 3);
    Fill(child, 5);
    Fill(grandchild, 7);
    Fill(hidden, 11);
    // root draws its own 3 and the 5 of the child without a renderer. The grandchild draws its 7
    // itself and is left out.
    EXPECT_EQ(8u, ParticleSystemRenderer::CountParticlesRecursive(root));
    EXPECT_EQ(7u, ParticleSystemRenderer::CountParticlesRecursive(grandchild));

    // A world-space child under a root at (10, 0, 0) that moves with its
    // transform: its box is carried into the root's space.
    rootTransform.SetPosition(Vector3f(10, 0, 0));
    child.GetReadOnlyState().moveWithTransform = false;
    root.GetState().boundsMin = Vector3f(-1, -1, -1), root.GetState().boundsMax = Vector3f(1, 1, 1);
    // In root's space the box from x 19 to 20 becomes 9 to 10. Joined with root's own box that
    // gives a maximum of (10, 1, 1) and leaves the minimum at -1.
    child.GetState().boundsMin = Vector3f(19, 0, 0), child.GetState().boundsMax = Vector3f(20, 1, 1);
    // A box that would be impossible to miss: if the grandchild were included, the minimum would
    // drop below -100.
    grandchild.GetState().boundsMin = Vector3f(-100, -100, -100), grandchild.GetState().boundsMax = Vector3f(0, 0, 0);
    MinMaxAABB bounds;
    RendererOf(root)->CalculateBounds(root, bounds);
    EXPECT_EQ(Vector3f(-1, -1, -1), bounds.m_Min);
    EXPECT_EQ(Vector3f(10, 1, 1), bounds.m_Max);
}

TEST_F(ParticleRendering, TheMeshCachePacksValidSingleSubmeshMeshesToTheFront)
{
    ParticleSystem& system = System();
    ParticleSystemRenderer& renderer = *RendererOf(system);
    Mesh* single = KeepMesh(NewMesh(3, 3));
    Mesh* twoParts = KeepMesh(NewMesh(3, 3, 2));
    // Slot 0 stays empty and slot 2 holds a mesh with two submeshes. Both are passed over, so the
    // meshes of slots 1 and 3 end up in cache places 0 and 1.
    renderer.GetMeshReference(1) = PPtr<Mesh>(single);
    renderer.GetMeshReference(2) = PPtr<Mesh>(twoParts);
    renderer.GetMeshReference(3) = PPtr<Mesh>(single);
    renderer.UpdateCachedMeshes();
    EXPECT_EQ(single, renderer.GetCachedMesh(0));
    EXPECT_EQ(single, renderer.GetCachedMesh(1));
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(2));
    EXPECT_EQ(3u, renderer.GetCachedIndices(0).size());
    // Deleting the mesh empties its slots.
    m_Meshes.erase(m_Meshes.begin());
    // The mesh was the first one kept, and it has left m_Meshes by now, so teardown will not
    // destroy it a second time.
    DestroyObjectImmediate(single);
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(0));
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(1));
}

TEST_F(ParticleRendering, OnlyARendererWithASystemEntersTheScene)
{
    // This object gets a renderer component but no particle system, which is the only thing that
    // should keep it out of the scene.
    Ardyn::GameObject& alone = Keep(NewGameObject("Alone", nullptr, "ParticleSystemRenderer"));
    ParticleSystemRenderer& lone = *alone.QueryComponent<ParticleSystemRenderer>();
    lone.UpdateSceneRegistration();
    EXPECT_FALSE(lone.IsInScene());
    ParticleSystem& system = System();
    RendererOf(system)->UpdateSceneRegistration();
    EXPECT_TRUE(RendererOf(system)->IsInScene());
}

// The render loop subtracts a renderer's sort bias from its distance when it
// sorts transparent objects (the camera suite checks the order it changes);
// a particle renderer hands its fudge as that bias.
TEST_F(ParticleRendering, TheRenderersSortBiasIsItsSortingFudge)
{
    ParticleSystem& system = System();
    ParticleSystemRenderer& renderer = *RendererOf(system);
    // Read through the base class, which is how code that knows nothing of particles gets the
    // value.
    const BaseRenderer& base = renderer;
    for (float fudge : {0.0f, 12.5f, -3.0f})
    {
        renderer.GetDataForEditing().sortingFudge = fudge;
        EXPECT_EQ(fudge, base.GetSortDistanceBias());
    }
}

TEST_F(ParticleRendering, BatchesShareChunksBelow5334Particles)
{
    struct Case
    {
        const char* name;
        std::vector<size_t> particles;
        std::vector<uint32_t> chunkVertices;
    };
    // A particle takes 4 vertices and a chunk holds at most 5333 particles. 3000 + 3000 would be
    // too many, so the first system goes alone with 12000 vertices and the next shares with the
    // 100: 3100 * 4 = 12400. Larger systems are split: 6000 = 5333 + 667 and 12000 = 5333 + 5333 +
    // 1334.
    const Case cases[] = {
        {"3000, 3000, 100", {3000, 3000, 100}, {12000, 12400}},
        {"one of 6000", {6000}, {4 * 5333, 4 * 667}},
        {"12000 alone", {12000}, {4 * 5333, 4 * 5333, 4 * 1334}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChunkDevice device;
        std::vector<BatchInstance> instances;
        for (size_t n : c.particles)
        {
            ParticleSystem& system = System();
            Fill(system, n);
            BatchInstance instance;
            instance.renderer = RendererOf(system);
            instances.push_back(instance);
        }
        ChannelBindings channels;
        ParticleSystemRenderer::RenderBatch(instances.data(), int(instances.size()), channels);
        std::vector<uint32_t> sizes;
        for (const ChunkRecorder::Chunk& chunk : device.recorder.chunks)
        {
            sizes.push_back(chunk.vertices);
            EXPECT_EQ(uint32_t(kParticleVertexChannels), chunk.mask);
            EXPECT_EQ(int(kDrawQuads), chunk.mode);
        }
        EXPECT_EQ(c.chunkVertices, sizes);
        // One draw per chunk, however many renderers share it.
        EXPECT_EQ(int(c.chunkVertices.size()), device.recorder.draws);
    }
}

TEST_F(ParticleRendering, EachGroupDrawsWithItsFirstRenderersPropertyBlock)
{
    // 3000 and 3000 draw apart, the second 3000 and 100 together: the groups
    // start with the renderers holding 0.5 and 2; the last one has none.
    ChunkDevice device;
    std::vector<BatchInstance> instances;
    // A negative value marks a renderer that gets no property block. It is the second member of
    // the last group, so its lack of a block must not affect that group's draw.
    const float values[] = {0.5f, 2.0f, -1.0f};
    const size_t counts[] = {3000, 3000, 100};
    for (int k = 0; k < 3; ++k)
    {
        ParticleSystem& system = System();
        Fill(system, counts[k]);
        if (values[k] > 0.0f)
            RendererOf(system)->GetOrCreateCustomProperties().AddFloat(7, values[k]);
        BatchInstance instance;
        instance.renderer = RendererOf(system);
        instances.push_back(instance);
    }
    ChannelBindings channels;
    ParticleSystemRenderer::RenderBatch(instances.data(), int(instances.size()), channels);
    // Has to hold before the loop reads the two groups by index.
    ASSERT_EQ(2u, device.recorder.drawnPropertyValues.size());
    for (int group = 0; group < 2; ++group)
    {
        SCOPED_TRACE(group);
        ASSERT_EQ(1u, device.recorder.drawnPropertyValues[group].size());
        float drawn = 0.0f;
        // The device keeps properties as 32-bit words; copying the bytes gives back the float.
        std::memcpy(&drawn, &device.recorder.drawnPropertyValues[group][0], sizeof drawn);
        EXPECT_EQ(values[group], drawn);
    }
    ASSERT_EQ(1u, device.GetMaterialPropertyOverrides().size());
    EXPECT_EQ(7, device.GetMaterialPropertyOverrides()[0].nameIndex);
}

TEST_F(ParticleRendering, ARefusedChunkSkipsItsGroup)
{
    ChunkDevice device;
    // GetChunk now returns false without setting the pointers, so the renderer has no memory to
    // fill and must give up on the group.
    device.recorder.refuse = true;
    ParticleSystem& system = System();
    Fill(system, 10);
    BatchInstance instance;
    instance.renderer = RendererOf(system);
    ChannelBindings channels;
    ParticleSystemRenderer::RenderBatch(&instance, 1, channels);
    EXPECT_EQ(0, device.recorder.draws);
}

TEST_F(ParticleRendering, DrawingSortsAnUngatheredSystemInPlace)
{
    ChunkDevice device;
    // With an identity view the camera looks along -z, so the particle at -10 is the farthest.
    Matrix4x4f view;
    view.SetIdentity();
    device.SetViewMatrix(view);
    ParticleSystem& system = System();
    Fill(system, 3);
    // Neither sorted nor in reverse order, so leaving the store alone or just reversing it would
    // both fail.
    const float depths[] = {-2, -10, -5};
    for (size_t i = 0; i < 3; ++i)
        system.GetParticles().position[i] = Vector3f(0, 0, depths[i]);
    ParticleSystemRenderer& renderer = *RendererOf(system);
    renderer.GetDataForEditing().sortMode = ParticleSystemRenderer::kSortByDistance;
    ChannelBindings channels;
    // Null stands for no gathered copy of the particles, so the sort works on the system's own
    // store. That is why the new order, farthest first, can be read from the system afterwards.
    renderer.RenderParticles(system, channels, nullptr, 3);
    ASSERT_EQ(1u, device.recorder.chunks.size());
    EXPECT_EQ(-10.0f, system.GetParticles().position[0].z);
    EXPECT_EQ(-5.0f, system.GetParticles().position[1].z);
    EXPECT_EQ(-2.0f, system.GetParticles().position[2].z);
}

TEST_F(ParticleRendering, MeshParticlesFillChunksOf16BitIndices)
{
    struct Case
    {
        const char* name;
        uint32_t vertices, indices;
        bool colors;
        bool tangents;
        size_t firstChunkParticles;
        int stride;
    };
    // The first row is bound by vertices: 13 * 5000 = 65000 can still be reached by 16-bit
    // indices, 14 * 5000 = 70000 cannot. The second is bound by indices, since 55 * 1000 vertices
    // would fit: 54 * 600 = 32400 pass and 55 * 600 = 33000 do not. The small mesh fits all 60
    // particles into one chunk.
    const Case cases[] = {
        {"5000 vertices, 300 indices", 5000, 300, false, false, 13, 24},
        {"1000 vertices, 600 indices", 1000, 600, false, false, 54, 24},
        {"coloured, with tangents", 3, 3, true, true, 60, 52},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChunkDevice device;
        ParticleSystem& system = System();
        ParticleSystemRenderer& renderer = *RendererOf(system);
        renderer.GetDataForEditing().renderMode = ParticleSystemRenderer::kMesh;
        renderer.GetMeshReference(0) = PPtr<Mesh>(KeepMesh(NewMesh(c.vertices, c.indices, 1, c.colors)));
        renderer.UpdateCachedMeshes();
        Fill(system, 60);
        // Makes the store keep an axis per particle; the write to axisOfRotation below needs that
        // array.
        system.RequireAxisOfRotation();
        ParticleSystemParticles& particles = system.GetParticles();
        particles.color[0] = ColorRGBA32(255, 200, 100, 255);
        // An axis of zero length gives no direction. The position checked below is the one that
        // follows from turning about (0, 1, 0) instead.
        particles.axisOfRotation[0] = Vector3f(0, 0, 0);
        particles.rotation[0] = 3.14159265f;
        ChannelBindings channels;
        // The mesh has no tangents of its own; binding the channel is what makes the renderer ask
        // for the wider vertex of 52 bytes.
        if (c.tangents)
            channels.Bind(kShaderChannelTangent, 1);
        renderer.RenderParticles(system, channels, nullptr, 60);
        ASSERT_FALSE(device.recorder.chunks.empty());
        const ChunkRecorder::Chunk& first = device.recorder.chunks[0];
        EXPECT_EQ(int(kDrawIndexedTriangles), first.mode);
        EXPECT_EQ(c.stride, GetChannelMaskStride(first.mask));
        EXPECT_EQ(uint32_t(c.firstChunkParticles * c.vertices), first.vertices);
        EXPECT_EQ(uint32_t(c.firstChunkParticles * c.indices), first.indices);
        // Particle 0 turned half about (0, 1, 0): the vertex (1, 0, 0)
        // lands at (-1, 0, 0); its colour is the particle's times the mesh's.
        float position[3];
        std::memcpy(position, first.vertexBytes.data(), sizeof(position));
        EXPECT_NEAR(-1.0f, position[0], 1e-5f);
        EXPECT_NEAR(0.0f, position[2], 1e-5f);
        ColorRGBA32 color;
        // With tangents bound, another 12 bytes come between the position and the colour.
        const size_t colorOffset = c.tangents ? 24 : 12;
        std::memcpy(&color, first.vertexBytes.data() + colorOffset, sizeof(color));
        // Channels are multiplied: red 255 with 0 gives 0, green 200 with 255 stays 200, and blue
        // 100 with 128 gives 50. A mesh without colours leaves the particle's own colour.
        if (c.colors)
            EXPECT_EQ(ColorRGBA32(0, 200, 50, 255), color);
        else
            EXPECT_EQ(ColorRGBA32(255, 200, 100, 255), color);
        // The second particle's indices start after the first's vertices.
        EXPECT_EQ(uint16_t(c.vertices + first.indexValues[0]), first.indexValues[c.indices]);
    }
}
