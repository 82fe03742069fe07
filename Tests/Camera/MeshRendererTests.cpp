/*
 * Checks mesh renderers on a recording device, without a GPU: how a filter's mesh reaches its
 * renderer, which mesh and bounds are used under scaling and static batching, and which draws join
 * a batch. The fixture builds meshes and game objects, and Entry turns a renderer into a batch
 * entry. Render passes a run of entries to RenderMultiple and reports the batches, the entries
 * they took and the draws from the meshes' own buffers, so a test can tell joined draws from
 * single ones. Tests that change the build settings or the mesh hand-over function put them back,
 * as both are shared by the process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Camera/RendererBatcher.h"
#include "Runtime/Camera/RendererBounds.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/BuildSettings.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/RecordingGfxDevice.h"
#include "Tests/Support/TestQuadRenderer.h"

namespace CameraTests
{
namespace
{
// By default one triangle with positions alone. The tests fill the fields in order from brace
// lists, so {4, 6} means 4 vertices and 6 indices; moving a field would silently change their
// meaning.
struct MeshShape
{
    uint32_t vertexCount = 3;
    uint32_t indexCount = 3;
    bool normals = false;
    bool uvs = false;
    bool colors = false;
    GfxPrimitiveType topology = kPrimitiveTriangles;
};

// A dynamic buffer in plain memory that counts its draws.
class MemoryDynamicVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t mask, uint32_t maxVertices, uint32_t maxIndices, DynamicVBOMode mode,
                  void** outVertices, void** outIndices) override
    {
        // Both buffers get the full size asked for and are zeroed. The pointers handed out hold
        // until the next GetChunk, which may reallocate the vectors.
        vertices.assign(size_t(maxVertices) * GetChannelMaskStride(mask), 0);
        indices.assign(maxIndices, 0);
        *outVertices = vertices.data();
        *outIndices = indices.data();
        // A chunk is granted for any size, so a batch that does not form was turned down by the
        // renderer's own limits and not by a full buffer.
        return true;
    }
    // Nothing to hand back: the memory belongs to the vectors and is used again by the next chunk.
    void ReleaseChunk(uint32_t, uint32_t) override {}
    void DrawChunk(const ChannelBindings&) override { ++draws; }

    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    int draws = 0;
};

// Answers the two questions that batching puts to a device: where the joined vertices go, and how
// many indices a static batch may hold.
class BatchingDevice : public RecordingGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return dynamic; }
    int GetMaxStaticBatchIndices() const override { return maxStaticBatchIndices; }
    MemoryDynamicVBO dynamic;
    // Starts at the common capacity; a test lowers it to reach the limit with a few triangles. The
    // device belongs to the fixture, so the next test starts from the capacity again.
    int maxStaticBatchIndices = GfxDevice::GetStaticBatchIndexCapacity();
};

class MeshRendererTest : public CameraTest
{
protected:
    void TearDown() override
    {
        CameraTest::TearDown();
        // Looking each mesh up by id skips those a test has destroyed already, whose stored
        // pointers no longer lead anywhere.
        for (int id : m_MeshIDs)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
    }

    Mesh& MakeMesh(const MeshShape& shape = MeshShape())
    {
        Mesh* mesh = static_cast<Mesh*>(
            Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->OnLoaded(kOnLoadedCreatedOrCloned);
        std::vector<Vector3f> positions(shape.vertexCount);
        // x and y walk the corners of a unit square and z rises by 0.01 a vertex: vertex 1 is (1,
        // 0, 0.01), vertex 3 is (1, 1, 0.03), vertex 6 is (0, 1, 0.06). The rising z gives
        // submeshes with different vertices different bounds.
        for (uint32_t i = 0; i < shape.vertexCount; ++i)
            positions[i] = Vector3f(float(i % 2), float(i / 2 % 2), float(i) * 0.01f);
        mesh->SetVertices(positions.data(), shape.vertexCount);
        if (shape.normals)
        {
            std::vector<Vector3f> normals(shape.vertexCount, Vector3f(0, 0, -1));
            mesh->SetNormals(normals.data(), shape.vertexCount);
        }
        if (shape.uvs)
        {
            std::vector<Vector2f> uvs(shape.vertexCount, Vector2f(0.5f, 0.5f));
            mesh->SetUV(0, uvs.data(), shape.vertexCount);
        }
        if (shape.colors)
        {
            std::vector<ColorRGBAf> colors(shape.vertexCount, ColorRGBAf(1, 0, 0, 1));
            mesh->SetColors(colors.data(), shape.vertexCount);
        }
        // Indices wrap round the vertices, so any index count stays in range: with 301 vertices
        // and 303 indices the last two are 0 and 1. A shape with indices needs at least one
        // vertex, or the remainder divides by zero.
        std::vector<uint32_t> indices(shape.indexCount);
        for (uint32_t i = 0; i < shape.indexCount; ++i)
            indices[i] = i % shape.vertexCount;
        EXPECT_TRUE(mesh->SetIndices(indices.data(), shape.indexCount, 0, shape.topology));
        // The two lists run in step: entry i of one is the pointer, of the other the id that tells
        // whether the mesh still lives.
        m_Meshes.push_back(mesh);
        m_MeshIDs.push_back(mesh->GetInstanceID());
        return *mesh;
    }

    // A game object with a transform, a filter holding the mesh and a mesh
    // renderer.
    MeshRenderer& MakeMeshObject(const char* name, Mesh* mesh, const Vector3f& position = Vector3f(0, 0, 0))
    {
        // The nullptr ends the list of component names.
        Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", "MeshFilter", "MeshRenderer", nullptr);
        m_Created.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform()->SetPosition(position);
        // A null mesh becomes instance id 0, which leaves the filter without a mesh.
        FilterOf(*gameObject).SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh != nullptr ? mesh->GetInstanceID() : 0));
        // Position and mesh have just changed; pending renderer updates are run now, so that a
        // test does not start with them outstanding.
        Renderer::UpdateAllPendingRenderers();
        return *static_cast<MeshRenderer*>(gameObject->GetComponentOfExactClass(ClassID::MeshRenderer));
    }
    static MeshFilter& FilterOf(Ardyn::GameObject& gameObject)
    {
        // The result is dereferenced unchecked, so the game object must have a filter.
        return *static_cast<MeshFilter*>(gameObject.GetComponentOfExactClass(ClassID::MeshFilter));
    }

    // Positions are bound in every set, the rest on request. The source map of the set also picks
    // which of a mesh's buffers is looked up, so drawing and checking must use the same channels.
    static ChannelBindings Channels(bool normals, bool uvs, bool colors)
    {
        ChannelBindings channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        if (normals)
            channels.Bind(kShaderChannelNormal, kVertexCompNormal);
        if (uvs)
            channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
        if (colors)
            channels.Bind(kShaderChannelColor, kVertexCompColor);
        return channels;
    }

    // The matrix is a plain shift along x and is not taken from the renderer's transform, so a
    // test can choose matrix and flags freely. In the tests below, flag 1 marks a uniform scale
    // and 2 a non-uniform one.
    static BatchInstance Entry(MeshRenderer& renderer, int flags = 0, float x = 0.0f)
    {
        BatchInstance entry;
        entry.worldMatrix.SetTranslate(Vector3f(x, 0, 0));
        entry.renderer = &renderer;
        entry.subsetIndex = 0;
        entry.matrixFlags = flags;
        return entry;
    }

    // What one RenderMultiple call did. Two entries joined give 1 batch and 2 batched calls. A
    // dynamic batch draws from the dynamic buffer and leaves alone at 0, while a static batch
    // draws from the combined mesh's own buffer and so adds 1 to it.
    struct Drawn
    {
        int batches = 0;
        int batchedCalls = 0;
        // Draws of the meshes' own buffers.
        int alone = 0;
    };
    Drawn Render(const std::vector<BatchInstance>& entries, const ChannelBindings& channels)
    {
        // Some tests render the same entries again, so the draws noted in the buffers and the
        // frame's counts must both start from nothing.
        for (RecordingVBO* vbo : m_Device.liveVBOs)
            vbo->draws.clear();
        m_Device.ClearRecords();
        m_Device.GetFrameStats().ResetFrame();
        MeshRenderer::RenderMultiple(entries.data(), int(entries.size()), channels);
        Drawn drawn;
        drawn.batches = m_Device.GetFrameStats().GetDrawStats().batches;
        drawn.batchedCalls = m_Device.GetFrameStats().GetDrawStats().batchedCalls;
        for (size_t i = 0; i < m_Meshes.size(); ++i)
        {
            // The pointer of a destroyed mesh must not be used; its id no longer finds an object.
            if (FindObjectForInstanceID(m_MeshIDs[i]) == nullptr)
                continue;
            // Asked for before the walk: a mesh without a buffer for these
            // channels gets one now, which grows the device's list.
            const VBO* mine = m_Meshes[i]->GetSharedVBO(channels.GetSourceMap());
            // Buffers are compared by address, so draws from a buffer the mesh keeps for other
            // channels are not counted.
            for (RecordingVBO* vbo : m_Device.liveVBOs)
                if (vbo == mine)
                    drawn.alone += int(vbo->draws.size());
        }
        return drawn;
    }

    BatchingDevice m_Device;
    std::vector<Mesh*> m_Meshes;
    std::vector<int> m_MeshIDs;
};

TEST_F(MeshRendererTest, TheFilterHandsItsMeshToTheRenderer)
{
    Mesh& first = MakeMesh();
    Mesh& second = MakeMesh({4, 6});
    MeshRenderer& renderer = MakeMeshObject("Filtered", &first);
    // The filter sits on the renderer's own game object, which is how the two find each other.
    MeshFilter& filter = FilterOf(*renderer.GetGameObject());
    EXPECT_EQ(first.GetInstanceID(), renderer.GetSharedMesh().GetInstanceID());
    EXPECT_EQ(&first, renderer.GetCachedMesh());

    // A new mesh reaches the renderer at once.
    filter.SetSharedMesh(PPtr<Mesh>::FromInstanceID(second.GetInstanceID()));
    EXPECT_EQ(&second, renderer.GetCachedMesh());

    // The renderer given another mesh gets the filter's back when the filter
    // assigns it, and keeps it when the references agree.
    renderer.SetSharedMesh(PPtr<Mesh>::FromInstanceID(first.GetInstanceID()));
    EXPECT_EQ(&first, renderer.GetCachedMesh());
    // The renderer now holds the first mesh and the filter still the second, so the unforced
    // hand-over has a difference to act on.
    filter.AssignMeshToRenderer();
    EXPECT_EQ(&second, renderer.GetCachedMesh());

    // The hand-over is forced by SetSharedMesh only.
    struct Recorder
    {
        // Notes the flag and then does the normal hand-over, so that the renderer still gets its
        // mesh while the recorder is installed.
        static void HandOver(MeshFilter& filter, bool force)
        {
            Forced().push_back(force);
            HandMeshFilterMeshToRenderer(filter, force);
        }
        static std::vector<bool>& Forced()
        {
            // A class local to a function cannot have static data members, so the list lives in a
            // static variable inside this function.
            static std::vector<bool> forced;
            return forced;
        }
    };
    SetMeshFilterMeshHandOver(Recorder::HandOver);
    filter.SetSharedMesh(PPtr<Mesh>::FromInstanceID(second.GetInstanceID()));
    filter.AssignMeshToRenderer();
    // The normal function goes back in; otherwise filters in later tests would still report to the
    // recorder.
    SetMeshFilterMeshHandOver(HandMeshFilterMeshToRenderer);
    // True comes from SetSharedMesh, false from AssignMeshToRenderer.
    EXPECT_EQ((std::vector<bool>{true, false}), Recorder::Forced());
    EXPECT_EQ(&second, renderer.GetCachedMesh());
}

TEST_F(MeshRendererTest, ARendererAddedAfterTheFilterGetsItsMesh)
{
    Mesh& mesh = MakeMesh();
    Ardyn::GameObject& gameObject = MakeGameObject("Late");
    MeshFilter& filter = *static_cast<MeshFilter*>(AddComponentFromScript(gameObject, "MeshFilter"));
    // The filter gets its mesh while no renderer is there to take it. Nothing hands it over by
    // hand afterwards, so adding the renderer has to fetch it.
    filter.SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh.GetInstanceID()));
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(AddComponentFromScript(gameObject, "MeshRenderer"));
    EXPECT_EQ(&mesh, renderer.GetCachedMesh());
}

TEST_F(MeshRendererTest, ADeletedMeshDrawsNothingUntilANewOneIsSet)
{
    Mesh& doomed = MakeMesh();
    Mesh& next = MakeMesh();
    MeshRenderer& renderer = MakeMeshObject("Orphan", &doomed);
    MeshFilter& filter = FilterOf(*renderer.GetGameObject());
    // The filter and the renderer still refer to the mesh by id; the lookups below must give null
    // and not the old address.
    DestroyObjectImmediate(&doomed);
    EXPECT_EQ(nullptr, renderer.GetCachedMesh());
    EXPECT_EQ(nullptr, renderer.GetMeshUsedForRendering());
    const ChannelBindings channels = Channels(false, false, false);
    m_Device.ClearRecords();
    // The number of buffers is kept as well, since a draw without a mesh must neither use a buffer
    // nor make a new one.
    const size_t buffers = m_Device.liveVBOs.size();
    renderer.Render(0, channels);
    EXPECT_EQ(buffers, m_Device.liveVBOs.size());
    for (RecordingVBO* vbo : m_Device.liveVBOs)
        EXPECT_TRUE(vbo->draws.empty());

    // The same renderer draws again as soon as the filter has a living mesh, without being made
    // anew.
    filter.SetSharedMesh(PPtr<Mesh>::FromInstanceID(next.GetInstanceID()));
    renderer.Render(0, channels);
    // Checked with ASSERT, because the next line reads through the pointer.
    ASSERT_NE(nullptr, next.GetSharedVBO(channels.GetSourceMap()));
    EXPECT_EQ(1u, static_cast<RecordingVBO*>(next.GetSharedVBO(channels.GetSourceMap()))->draws.size());
}

TEST_F(MeshRendererTest, ANonUniformScaleDrawsAHiddenScaledCopy)
{
    Mesh& mesh = MakeMesh({4, 6});
    MeshRenderer& renderer = MakeMeshObject("Scaled", &mesh);
    Transform& transform = *renderer.GetGameObject()->GetTransform();
    EXPECT_EQ(&mesh, renderer.GetMeshUsedForRendering());

    // Only x is stretched, so the scale is non-uniform and the renderer has to draw a mesh of its
    // own instead of the shared one.
    transform.SetLocalScale(Vector3f(2, 1, 1));
    Mesh* copy = renderer.GetMeshUsedForRendering();
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(&mesh, copy);
    EXPECT_EQ(13, copy->GetHideFlags());
    // GetVertices fills arrays of four below, so the count has to be right before it is called.
    ASSERT_EQ(4u, copy->GetVertexCount());
    Vector3f scaled[4], original[4];
    copy->GetVertices(scaled);
    mesh.GetVertices(original);
    // Vertex 1 has x = 1, which the scale makes 2; vertex 3 has y = 1, which stays.
    EXPECT_FLOAT_EQ(2.0f, scaled[1].x);
    EXPECT_FLOAT_EQ(original[3].y, scaled[3].y);
    // The same scale keeps the copy.
    transform.SetLocalScale(Vector3f(2, 1, 1));
    EXPECT_EQ(copy, renderer.GetMeshUsedForRendering());
    // The id is taken while the copy lives. Later the pointer may lead nowhere, but looking up the
    // id can still prove that the copy is gone.
    const int copyID = copy->GetInstanceID();

    // A uniform scale draws the shared mesh and the copy goes.
    transform.SetLocalScale(Vector3f(3, 3, 3));
    EXPECT_EQ(&mesh, renderer.GetMeshUsedForRendering());
    EXPECT_EQ(nullptr, renderer.GetScaledMesh());
    EXPECT_EQ(nullptr, FindObjectForInstanceID(copyID));

    // A statically batched renderer never makes one.
    renderer.SetSubsetIndex(0, 0);
    // The scale is non-uniform again and would call for a copy, but the subset index set above
    // makes the renderer part of a static batch, whose combined mesh it must draw as it is.
    transform.SetLocalScale(Vector3f(1, 4, 1));
    EXPECT_EQ(&mesh, renderer.GetMeshUsedForRendering());
    EXPECT_EQ(nullptr, renderer.GetScaledMesh());
}

TEST_F(MeshRendererTest, WorldBoundsOfANonUniformlyScaledRendererHoldTheScaleOnceAcrossRefreshes)
{
    Mesh& mesh = MakeMesh({4, 6});
    MeshRenderer& renderer = MakeMeshObject("Stretched", &mesh);
    Transform& transform = *renderer.GetGameObject()->GetTransform();
    const AABB local = mesh.GetBounds();
    transform.SetLocalScale(Vector3f(2, 1, 3));
    // The four vertices give an x centre and extent of 0.5 and a z extent of 0.015. Scaled by (2,
    // 1, 3) the world x extent is 1 and the z extent 0.045; a scale applied twice would give 2 and
    // 0.135, a lost one 0.5 and 0.015. A move to x = 5 puts the centre at 6.
    const auto expectBounds = [&](const Vector3f& position, const char* step) {
        const AABB& world = renderer.GetWorldAABB();
        EXPECT_FLOAT_EQ(position.x + 2 * local.m_Center.x, world.m_Center.x) << step;
        EXPECT_FLOAT_EQ(2 * local.m_Extent.x, world.m_Extent.x) << step;
        EXPECT_FLOAT_EQ(local.m_Extent.y, world.m_Extent.y) << step;
        EXPECT_FLOAT_EQ(3 * local.m_Extent.z, world.m_Extent.z) << step;
    };
    expectBounds(Vector3f(0, 0, 0), "first refresh");
    // A move alone, then new bounds alone: neither applies the scale twice
    // nor loses it.
    transform.SetLocalPosition(Vector3f(5, 0, 0));
    expectBounds(Vector3f(5, 0, 0), "after a move");
    // Here the mesh's bounds are taken again while the transform stays as it is, the reverse of
    // the move above.
    renderer.SetBoundsDirty();
    expectBounds(Vector3f(5, 0, 0), "after new bounds");
    // Back at scale 1, nothing of the earlier stretch may be left in the bounds.
    transform.SetLocalScale(Vector3f(1, 1, 1));
    const AABB& plain = renderer.GetWorldAABB();
    EXPECT_FLOAT_EQ(local.m_Extent.x, plain.m_Extent.x);
    EXPECT_FLOAT_EQ(local.m_Extent.z, plain.m_Extent.z);
}

TEST_F(MeshRendererTest, BoundsComeFromTheMeshOrTheSubmeshesOfTheSlots)
{
    Mesh& mesh = MakeMesh({9, 3});
    // Three submeshes of one triangle each, on separate vertices, so that they lie at z 0 to 0.02,
    // 0.03 to 0.05 and 0.06 to 0.08.
    mesh.SetSubMeshCount(3);
    const uint32_t parts[3][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(mesh.SetIndices(parts[i], 3, uint32_t(i), kPrimitiveTriangles));
    MeshRenderer& renderer = MakeMeshObject("Bounded", &mesh);

    // No slot names a submesh yet, so the bounds of the whole mesh count.
    renderer.RecomputeLocalBounds();
    EXPECT_EQ(mesh.GetBounds().m_Center, renderer.GetLocalAABB().m_Center);
    EXPECT_EQ(mesh.GetBounds().m_Extent, renderer.GetLocalAABB().m_Extent);

    // One slot: its submesh.
    renderer.SetMaterialCount(1);
    renderer.SetSubsetIndex(0, 2);
    renderer.RecomputeLocalBounds();
    EXPECT_EQ(mesh.GetSubMesh(2).localAABB.m_Center, renderer.GetLocalAABB().m_Center);
    EXPECT_EQ(mesh.GetSubMesh(2).localAABB.m_Extent, renderer.GetLocalAABB().m_Extent);

    // Several: the union of theirs.
    renderer.SetMaterialCount(3);
    renderer.SetSubsetIndex(0, 0);
    // Slots 1 and 2 name the same submesh, which must not change the union.
    renderer.SetSubsetIndex(1, 2);
    renderer.SetSubsetIndex(2, 2);
    renderer.RecomputeLocalBounds();
    const AABB& first = mesh.GetSubMesh(0).localAABB;
    const AABB& last = mesh.GetSubMesh(2).localAABB;
    // Submeshes 0 and 2 span z 0 to 0.08 together, so centre and extent are both 0.04. The ends
    // are worked out first, as centres and extents cannot be joined directly.
    const float low = std::min(first.m_Center.z - first.m_Extent.z, last.m_Center.z - last.m_Extent.z);
    const float high = std::max(first.m_Center.z + first.m_Extent.z, last.m_Center.z + last.m_Extent.z);
    EXPECT_FLOAT_EQ((low + high) * 0.5f, renderer.GetLocalAABB().m_Center.z);
    EXPECT_FLOAT_EQ((high - low) * 0.5f, renderer.GetLocalAABB().m_Extent.z);
}

// A combined mesh holds its vertices in world space (or in its root's): a
// batched renderer without a root draws it at the origin, never moved by
// its own transform a second time.
TEST_F(MeshRendererTest, AStaticallyBatchedRendererWithoutARootDrawsInWorldSpace)
{
    Mesh& combined = MakeMesh({6, 6});
    MeshRenderer& renderer = MakeMeshObject("Combined", &combined, Vector3f(4, 5, 6));
    renderer.RefreshIfDirty();
    // Before batching, the renderer's own position moves the mesh's origin.
    EXPECT_EQ(Vector3f(4, 5, 6), renderer.GetWorldMatrix().MultiplyPoint3(Vector3f(0, 0, 0)));
    renderer.SetMaterialCount(1);
    renderer.SetSubsetIndex(0, 0);
    // Marked dirty so that the refresh works the matrix out again, now for a batched renderer.
    renderer.SetTransformDirty();
    renderer.RefreshIfDirty();
    EXPECT_EQ(Vector3f(0, 0, 0), renderer.GetWorldMatrix().MultiplyPoint3(Vector3f(0, 0, 0)));
    // With an identity matrix the world bounds are those of the combined mesh, without the shift
    // by (4, 5, 6).
    EXPECT_EQ(combined.GetBounds().m_Center, renderer.GetWorldAABB().m_Center);
    // The stand-in transform is no object of the scene's.
    Transform* standIn = renderer.GetRenderingTransform();
    ASSERT_NE(nullptr, standIn);
    // The matrix must come from another transform than the object's own, which still stands at (4,
    // 5, 6).
    EXPECT_NE(renderer.GetGameObject()->GetTransform(), standIn);
    EXPECT_EQ(13, standIn->GetGameObject()->GetHideFlags());
}

// A filter's mesh gives bounds in both spaces when no renderer draws it; a
// sprite renderer's sprite gives world bounds when the renderer is off.
TEST_F(MeshRendererTest, BoundsOfAFilterOrASpriteWithoutADrawingRenderer)
{
    Mesh& mesh = MakeMesh({4, 6});
    const AABB meshBounds = mesh.GetBounds();
    // There is no mesh renderer here, so the bounds can come from nothing but the filter's mesh
    // and the transform.
    Ardyn::GameObject* filtered = CreateGameObject("Filtered", "Transform", "MeshFilter", nullptr);
    m_Created.push_back(filtered->GetInstanceID());
    filtered->GetTransform()->SetPosition(Vector3f(10, 0, 0));
    FilterOf(*filtered).SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh.GetInstanceID()));

    Sprite sprite;
    // 200 x 100 pixels, at a hundred pixels a unit, make 2 x 1 units, hence the expected extents
    // of 1 and 0.5.
    sprite.rect = Rectf(0, 0, 200, 100);
    Ardyn::GameObject* sprited = CreateGameObject("Sprited", "Transform", "SpriteRenderer", nullptr);
    m_Created.push_back(sprited->GetInstanceID());
    sprited->GetTransform()->SetPosition(Vector3f(0, 7, 0));
    SpriteRenderer& spriteRenderer =
        *static_cast<SpriteRenderer*>(sprited->GetComponentOfExactClass(ClassID::SpriteRenderer));
    spriteRenderer.SetSprite(&sprite);
    spriteRenderer.SetEnabled(false);

    struct Case
    {
        Ardyn::GameObject* subject;
        bool hasWorld;
        Vector3f worldCentre, worldExtent;
        // The sprite has world bounds but no local ones: the call must return false and the centre
        // must read zero.
        bool hasLocal;
        Vector3f localCentre;
    };
    const Case cases[] = {
        {filtered, true, meshBounds.m_Center + Vector3f(10, 0, 0), meshBounds.m_Extent, true, meshBounds.m_Center},
        {sprited, true, Vector3f(0, 7, 0), Vector3f(1, 0.5f, kSpriteBoundsHalfDepth), false, Vector3f(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        // Fresh boxes for each case, so that a call which gives no bounds cannot pass on the
        // values of the case before.
        AABB world, local;
        EXPECT_EQ(c.hasWorld, CalculateWorldAABB(*c.subject, world)) << c.subject->GetName();
        EXPECT_EQ(c.worldCentre, world.m_Center) << c.subject->GetName();
        EXPECT_EQ(c.worldExtent, world.m_Extent) << c.subject->GetName();
        EXPECT_EQ(c.hasLocal, CalculateLocalAABB(*c.subject, local)) << c.subject->GetName();
        EXPECT_EQ(c.localCentre, local.m_Center) << c.subject->GetName();
    }
    // The sprite is a local variable, while the renderer lives on until the tear-down; it must let
    // go of the sprite first.
    spriteRenderer.SetSprite(nullptr);
}

TEST_F(MeshRendererTest, SmallMeshesJoinADynamicBatchWithinTheLimits)
{
    struct Case
    {
        const char* what;
        MeshShape shape;
        int count;
        int batches;
        int batchedCalls;
        int alone;
    };
    // Vertices count by channels: 300 with position, normal and uv join, but 301 of them, or 300
    // with a colour too, do not. Indices count over the batch: 2 * 16000 = 32000 fit, 2 * 16002 =
    // 32004 do not. Two strips of 15998 leave 4 indices spare for the join, two of 15999 only 2,
    // which is too few. Of four meshes with 9999 indices, three make 29997, and the fourth is left
    // over and drawn alone. Lines stand in where the count is no multiple of three.
    const Case cases[] = {
        {"300 vertices of 3 channels", {300, 300, true, true, false}, 2, 1, 2, 0},
        {"301 vertices", {301, 303, true, true, false}, 2, 0, 0, 2},
        {"300 vertices of 4 channels", {300, 300, true, true, true}, 2, 0, 0, 2},
        {"32000 indices", {300, 16000, false, false, false, kPrimitiveLines}, 2, 1, 2, 0},
        {"32004 indices", {300, 16002, false, false, false}, 2, 0, 0, 2},
        {"32000 indices alone", {300, 32000, false, false, false, kPrimitiveLines}, 2, 0, 0, 2},
        {"a strip's joins count", {300, 15998, false, false, false, kPrimitiveTriangleStripDeprecated}, 2, 1, 2, 0},
        {"a strip past the limit", {300, 15999, false, false, false, kPrimitiveTriangleStripDeprecated}, 2, 0, 0, 2},
        {"three, then one more", {300, 9999, false, false, false}, 4, 1, 3, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<BatchInstance> entries;
        // Each entry has a mesh of its own, so the joining is dynamic and not that of a shared
        // static mesh.
        for (int i = 0; i < c.count; ++i)
            entries.push_back(Entry(MakeMeshObject("Batched", &MakeMesh(c.shape)), 0, float(i)));
        const Drawn drawn = Render(entries, Channels(c.shape.normals, c.shape.uvs, c.shape.colors));
        EXPECT_EQ(c.batches, drawn.batches);
        EXPECT_EQ(c.batchedCalls, drawn.batchedCalls);
        EXPECT_EQ(c.alone, drawn.alone);
    }
}

TEST_F(MeshRendererTest, TransformTypesSplitBatchesAndAUniformScaleDrawsAsNonUniform)
{
    const MeshShape shape{4, 6};
    const ChannelBindings channels = Channels(false, false, false);
    std::vector<BatchInstance> alternating;
    // The flags change at each entry, so every run is one entry long, and a run of one is drawn
    // from the mesh's own buffer.
    for (int flags : {0, 1, 0})
        alternating.push_back(Entry(MakeMeshObject("Alternating", &MakeMesh(shape)), flags));
    Drawn drawn = Render(alternating, channels);
    EXPECT_EQ(0, drawn.batches);
    EXPECT_EQ(3, drawn.alone);

    std::vector<BatchInstance> uniform;
    for (int i = 0; i < 2; ++i)
        uniform.push_back(Entry(MakeMeshObject("Uniform", &MakeMesh(shape)), 1));
    drawn = Render(uniform, channels);
    EXPECT_EQ(1, drawn.batches);
    // The last matrix set belongs to the batch. Its flag must be 2, though both entries came in
    // with 1.
    const std::vector<RecordedCall> matrices = m_Device.CallsNamed("SetWorldMatrixAndFlags");
    ASSERT_FALSE(matrices.empty());
    EXPECT_EQ(2, matrices.back().args[0]);
    // The vertices went in world space: the matrix is the identity.
    EXPECT_EQ(0.0f, m_Device.GetWorldMatrix()[12]);
}

TEST_F(MeshRendererTest, AMeshDrawnAloneTellsTheDeviceWhetherItsVertexColoursAreAllWhite)
{
    // White colours let the device leave out the multiply by them; one
    // coloured vertex, or colours the shader does not take, do not.
    const MeshShape shape{4, 6, false, false, true};
    Mesh& red = MakeMesh(shape);
    Mesh& white = MakeMesh(shape);
    std::vector<ColorRGBAf> colors(4, ColorRGBAf(1, 1, 1, 1));
    white.SetColors(colors.data(), 4);
    Mesh& oneTinted = MakeMesh(shape);
    // The colour stays white and only alpha drops, which is enough to need the multiply.
    colors[2] = ColorRGBAf(1, 1, 1, 0.5f);
    oneTinted.SetColors(colors.data(), 4);
    struct Case
    {
        Mesh* mesh;
        bool colorChannel;
        bool white;
    };
    // The last case draws the white mesh without the colour channel: white colours that the shader
    // does not take must not set the flag.
    const Case cases[] = {
        {&white, true, true}, {&red, true, false}, {&oneTinted, true, false}, {&white, false, false}};
    for (const Case& c : cases)
    {
        const ChannelBindings channels = Channels(false, false, c.colorChannel);
        MeshRenderer& renderer = MakeMeshObject("Alone", c.mesh);
        ASSERT_EQ(1, Render({Entry(renderer)}, channels).alone);
        // The device makes recording buffers, which is what allows the cast. The buffer is looked
        // up by the same channels as the draw, as the white mesh is drawn with two sets of them.
        RecordingVBO* vbo = static_cast<RecordingVBO*>(c.mesh->GetSharedVBO(channels.GetSourceMap()));
        ASSERT_EQ(1u, vbo->draws.size());
        EXPECT_EQ(c.white, vbo->draws[0].whiteVertexColors) << (c.mesh == &white ? "white" : "coloured");
        // The flag holds for that draw only.
        EXPECT_FALSE(m_Device.IsDrawingWhiteVertexColors());
        // The camera's batcher draws a run of one through the renderer's own
        // Render, which looks at the colours the same way.
        renderer.Render(0, channels);
        // The buffer's list was not cleared in between, so the draw by Render is the second entry.
        ASSERT_EQ(2u, vbo->draws.size());
        EXPECT_EQ(c.white, vbo->draws[1].whiteVertexColors) << (c.mesh == &white ? "white" : "coloured") << " by Render";
        EXPECT_FALSE(m_Device.IsDrawingWhiteVertexColors());
    }
}

TEST_F(MeshRendererTest, CompressedStreamsAndTheSwitchedOffSettingDrawAlone)
{
    const MeshShape shape{4, 6};
    const ChannelBindings channels = Channels(false, false, false);
    std::vector<BatchInstance> compressed;
    for (int i = 0; i < 2; ++i)
    {
        Mesh& mesh = MakeMesh(shape);
        // Apart from the compression these meshes match the plain ones below, which do join, so
        // the compression is what keeps them apart.
        mesh.SetStreamCompression(1);
        compressed.push_back(Entry(MakeMeshObject("Compressed", &mesh)));
    }
    Drawn drawn = Render(compressed, channels);
    EXPECT_EQ(0, drawn.batches);
    EXPECT_EQ(2, drawn.alone);

    std::vector<BatchInstance> plain;
    for (int i = 0; i < 2; ++i)
        plain.push_back(Entry(MakeMeshObject("Plain", &MakeMesh(shape))));
    BuildSettings& settings = *GetBuildSettingsPtr();
    const bool stored = settings.enableDynamicBatching;
    settings.enableDynamicBatching = false;
    drawn = Render(plain, channels);
    // Put back before the checks, and in time for the next Render to use the stored value.
    settings.enableDynamicBatching = stored;
    EXPECT_EQ(0, drawn.batches);
    EXPECT_EQ(2, drawn.alone);
    drawn = Render(plain, channels);
    // The same entries join once the setting is on again, so the setting alone kept them apart.
    // Where it was off to begin with, no batch is expected.
    EXPECT_EQ(stored ? 1 : 0, drawn.batches);
}

TEST_F(MeshRendererTest, StaticallyBatchedRenderersOfOneMeshDrawAsOneBatch)
{
    Mesh& combined = MakeMesh({6, 6});
    // Each triangle is a submesh of its own, as in a mesh combined from two objects.
    combined.SetSubMeshCount(2);
    const uint32_t parts[2][3] = {{0, 1, 2}, {3, 4, 5}};
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(combined.SetIndices(parts[i], 3, uint32_t(i), kPrimitiveTriangles));
    std::vector<BatchInstance> entries;
    for (int i = 0; i < 2; ++i)
    {
        MeshRenderer& renderer = MakeMeshObject("Static", &combined);
        renderer.SetSubsetIndex(0, i);
        // The id of the combined mesh serves as the batch index, so renderers of one combined mesh
        // have equal ones.
        EXPECT_EQ(combined.GetInstanceID(), renderer.GetStaticBatchIndex());
        BatchInstance entry = Entry(renderer);
        // The entry names the submesh to draw and has to agree with the subset index given to the
        // renderer.
        entry.subsetIndex = i;
        entries.push_back(entry);
    }
    const Drawn drawn = Render(entries, Channels(false, false, false));
    EXPECT_EQ(1, drawn.batches);
    EXPECT_EQ(2, drawn.batchedCalls);
}
// The device says how many indices one static batch may hold.
TEST_F(MeshRendererTest, AStaticBatchStopsAtTheDevicesIndexLimit)
{
    Mesh& combined = MakeMesh({6, 6});
    combined.SetSubMeshCount(2);
    const uint32_t parts[2][3] = {{0, 1, 2}, {3, 4, 5}};
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(combined.SetIndices(parts[i], 3, uint32_t(i), kPrimitiveTriangles));
    std::vector<BatchInstance> entries;
    for (int i = 0; i < 2; ++i)
    {
        MeshRenderer& renderer = MakeMeshObject("Static", &combined);
        renderer.SetSubsetIndex(0, i);
        BatchInstance entry = Entry(renderer);
        entry.subsetIndex = i;
        entries.push_back(entry);
    }
    struct Case
    {
        int limit;
        int batches, alone;
    };
    // The batch itself draws from the combined mesh's buffer once.
    for (const Case& c : {Case{6, 1, 1}, Case{5, 0, 2}})
    {
        // The two submeshes have 3 indices each, 6 together: a limit of 6 lets them join, a limit
        // of 5 leaves two single draws.
        m_Device.maxStaticBatchIndices = c.limit;
        const Drawn drawn = Render(entries, Channels(false, false, false));
        EXPECT_EQ(c.batches, drawn.batches) << c.limit;
        EXPECT_EQ(c.alone, drawn.alone) << c.limit;
    }
}

// A uniformly scaled draw sets its own inverse scale; the draws after it in
// the same call start again from the value the call found, and a dynamic
// batch (its vertices scaled already) draws with 1.
TEST_F(MeshRendererTest, InverseScaleIsRestoredForSingleDrawsAndOneForDynamicBatches)
{
    const MeshShape shape{4, 6};
    Matrix4x4f scaled;
    // The inverse scale of this matrix is 1 / 4 = 0.25, unlike both values expected afterwards, so
    // one left behind would show.
    scaled.SetScale(Vector3f(4, 4, 4));
    struct Case
    {
        bool dynamicBatching;
        int batches;
        float scaleAfter;
    };
    BuildSettings& settings = *GetBuildSettingsPtr();
    const bool stored = settings.enableDynamicBatching;
    // Without batching, the first draw uses 0.25 and the second, unscaled, must find the 0.5 set
    // before the call. With batching, both entries join and the value ends at 1.
    for (const Case& c : {Case{false, 0, 0.5f}, Case{true, 1, 1.0f}})
    {
        std::vector<BatchInstance> entries;
        for (int i = 0; i < 2; ++i)
        {
            BatchInstance entry = Entry(MakeMeshObject("Scaled", &MakeMesh(shape)), i == 0 ? 1 : 0);
            if (i == 0)
                entry.worldMatrix = scaled;
            entries.push_back(entry);
        }
        // One flag set for the batch.
        if (c.dynamicBatching)
            entries[1].matrixFlags = 1, entries[1].worldMatrix = scaled;
        settings.enableDynamicBatching = c.dynamicBatching;
        // Neither 1 nor 0.25, so that a restored value can be told from a reset one and from the
        // scaled draw's own.
        m_Device.SetScaleParameter(0.5f);
        const Drawn drawn = Render(entries, Channels(false, false, false));
        EXPECT_EQ(c.batches, drawn.batches) << c.dynamicBatching;
        EXPECT_EQ(c.scaleAfter, m_Device.GetScaleParameter()) << c.dynamicBatching;
    }
    settings.enableDynamicBatching = stored;
}

TEST_F(MeshRendererTest, ARendererOfTheMeshKindThatIsNoMeshRendererDrawsItselfAndSplitsTheRun)
{
    const MeshShape shape{4, 6};
    // Not a mesh renderer, so the batcher must not treat it as one; it notes its draws by name and
    // subset index in a shared list.
    TestSupport::TestQuadRenderer standIn("stand-in");
    std::vector<BatchInstance> entries = {Entry(MakeMeshObject("Before", &MakeMesh(shape))),
                                          Entry(MakeMeshObject("Also before", &MakeMesh(shape)))};
    BatchInstance other;
    other.renderer = &standIn;
    // A subset index other than the 0 of the remaining entries, which shows in the recorded text
    // that it was passed through.
    other.subsetIndex = 3;
    entries.push_back(other);
    entries.push_back(Entry(MakeMeshObject("After", &MakeMesh(shape))));
    // The list is shared by all such renderers, so draws from before are dropped.
    TestSupport::RecordedQuadDraws().clear();
    const Drawn drawn = Render(entries, Channels(false, false, false));
    EXPECT_EQ((std::vector<std::string>{"render stand-in 3"}), TestSupport::RecordedQuadDraws());
    EXPECT_EQ(1, drawn.batches);
    EXPECT_EQ(2, drawn.batchedCalls);
    EXPECT_EQ(1, drawn.alone);
}
} // namespace
} // namespace CameraTests
