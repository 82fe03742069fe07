/*
 * The tests change, draw and unload a mesh and check what the objects around it hear. A recording
 * user, a one-frame renderer, a recording graphics device and a fake physics interface each log
 * the calls they get, and a test compares those logs with an expected sequence. The base fixture
 * creates the mesh and links the user; the collision fixture installs the fake physics on top of
 * it. Asking for the shared buffer stands for a draw: pending changes are uploaded there, not in
 * the setters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/IPhysics.h"
#include "Tests/Graphics/MeshTestSupport.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace
{
using MeshTests::CreateMesh;
using MeshTests::RecordingUser;

// One bit per shader channel, so masks are combined with | and can be compared directly with the
// masks the mesh returns.
const uint32_t kV = 1u << kShaderChannelVertex;
const uint32_t kC = 1u << kShaderChannelColor;
const uint32_t kT0 = 1u << kShaderChannelTexCoord0;
const uint32_t kT1 = 1u << kShaderChannelTexCoord1;

// Messages are compared as text with what the recording user heard, so the spelling has to match
// exactly.
const std::string kModify = "OnDidModifyMesh";
const std::string kBounds = "OnDidModifyMeshBounds";
const std::string kDelete = "OnDidModifyMeshDelete";

// Counts the calls a one-frame renderer receives.
class CountingRenderer : public MeshIntermediateRenderer
{
public:
    void OnAssetBoundsChanged() override { ++boundsChanged; }
    void OnMeshDestroyed() override
    {
        // Sampled before the base handler runs, because GetMesh() is null once the unload is over.
        // Swapping these two steps would make the flag useless.
        meshWasSetWhenDeleted = GetMesh() != nullptr;
        MeshIntermediateRenderer::OnMeshDestroyed();
    }
    // Links the renderer to the mesh with an identity transform and an empty box. The tests read
    // only the counters and GetMesh(), so the placement has no effect on them.
    void Use(Mesh* mesh)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        Initialize(identity, mesh, AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), 0, 0, false, false, 0);
    }
    int boundsChanged = 0;
    bool meshWasSetWhenDeleted = false;
};

// A device that records the fence waits the mesh makes.
class FenceDevice : public RecordingGfxDevice
{
public:
    // Logs the fence without waiting or calling the base class, so the order and number of waits
    // can be compared as a list.
    void WaitOnCPUFence(uint32_t fence) override { waits.push_back(fence); }
    std::vector<uint32_t> waits;
};

// Fixture with one linked mesh. TearDown deletes the mesh while the device and the user still
// exist, as members are destroyed only after it has run.
class MeshUsers : public testing::Test
{
protected:
    void SetUp() override
    {
        mesh = CreateMesh();
        user.Use(*mesh);
    }
    void TearDown() override
    {
        // A test that deletes the mesh itself must set the pointer to null, otherwise it would be
        // deleted a second time here.
        if (mesh != nullptr)
            DeleteObject(mesh);
    }
    // Fills a mesh with a unit square at z = 0, made of two triangles that share the edge from 0
    // to 2. Positions go in first so that indices 0 to 3 refer to vertices that exist.
    void Quad(Mesh& m)
    {
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        m.SetVertices(positions, 4);
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        m.SetIndices(indices, 6, 0, kPrimitiveTriangles);
    }
    // The cast is unchecked and relies on the fixture's device creating recording buffers. A null
    // result stays null, so callers can still test for it.
    RecordingVBO* Buffer(uint32_t mask) { return static_cast<RecordingVBO*>(mesh->GetSharedVBO(mask)); }

    FenceDevice device;
    RecordingUser user;
    Mesh* mesh = nullptr;
};

// The cases run in order on one mesh, and each starts from the state the earlier ones left. "same
// vertex count" needs the three vertices set just before it, and "fewer submeshes" needs the count
// of 3, so reordering the table changes the expected messages.
TEST_F(MeshUsers, EachOperationSendsItsMessages)
{
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Vector3f normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const Vector2f uvs[3] = {};
    const uint32_t triangle[3] = {0, 1, 2};
    const struct
    {
        const char* name;
        std::function<void()> operation;
        // Order counts as well as content: a new vertex count sends the modify message before the
        // bounds message, while setting indices sends them the other way round.
        std::vector<std::string> messages;
    } cases[] = {
        {"new vertex count", [&] { mesh->SetVertices(positions, 3); }, {kModify, kBounds}},
        {"same vertex count", [&] { mesh->SetVertices(positions, 3); }, {kModify}},
        {"normals", [&] { mesh->SetNormals(normals, 3); }, {kModify}},
        {"uvs", [&] { mesh->SetUV(0, uvs, 3); }, {kModify}},
        {"indices", [&] { mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles); }, {kBounds, kModify}},
        {"indices over the whole mesh",
         [&] { mesh->SetIndicesChecked(triangle, 3, 0, kPrimitiveTriangles, Mesh::kSubMeshIsWholeMesh); },
         {kModify}},
        {"recalculated bounds", [&] { mesh->RecalculateBounds(); }, {kBounds}},
        {"set bounds", [&] { mesh->SetBounds(AABB(Vector3f(1, 1, 1), Vector3f(2, 2, 2))); }, {kBounds}},
        {"more submeshes", [&] { mesh->SetSubMeshCount(3); }, {kBounds}},
        {"fewer submeshes", [&] { mesh->SetSubMeshCount(1); }, {}},
        {"recalculated normals", [&] { mesh->RecalculateNormals(); }, {kModify}},
        {"refused indices", [&] { mesh->SetIndices(triangle, 3, 5, kPrimitiveTriangles); }, {}},
        {"clear", [&] { mesh->Clear(true); }, {kModify}},
    };
    CountingRenderer renderer;
    renderer.Use(mesh);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The user's log is emptied for each case, but the renderer's counter keeps running, hence
        // the difference taken from boundsBefore.
        user.Forget();
        const int boundsBefore = renderer.boundsChanged;
        c.operation();
        EXPECT_EQ(user.Heard(), c.messages);
        int bounds = 0;
        // Each bounds message adds 1, which gives the calls the renderer should have had: 1 for
        // "indices", 0 for "normals". The renderer counts no call for a modify message.
        for (const std::string& message : c.messages)
            bounds += message == kBounds;
        EXPECT_EQ(renderer.boundsChanged - boundsBefore, bounds);
    }
}

TEST_F(MeshUsers, SameVertexCountUploadsPositionsAtTheNextDrawWithoutBoundsMessage)
{
    Quad(*mesh);
    RecordingVBO* vbo = Buffer(kV);
    ASSERT_NE(vbo, nullptr);
    const int updates = vbo->vertexUpdates;
    // A second request with nothing changed returns the same buffer and uploads nothing.
    EXPECT_EQ(Buffer(kV), vbo);
    EXPECT_EQ(vbo->vertexUpdates, updates);

    user.Forget();
    const Vector3f moved[4] = {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}};
    mesh->SetVertices(moved, 4);
    EXPECT_EQ(user.Count(kBounds), 0);
    // The setter alone has not touched the buffer. The upload comes with the next request, and
    // exactly once.
    EXPECT_EQ(vbo->vertexUpdates, updates);
    Buffer(kV);
    EXPECT_EQ(vbo->vertexUpdates, updates + 1);
    int stride = 0;
    const uint8_t* copied = vbo->GetChannelPointer(kShaderChannelVertex, stride);
    ASSERT_NE(copied, nullptr);
    // Vertex 3 had z = 0 in the quad and has z = 5 in the new positions, so 5 can only come from
    // the second upload.
    EXPECT_EQ(reinterpret_cast<const Vector3f*>(copied + 3 * stride)->z, 5.0f);
}

TEST_F(MeshUsers, UnloadTellsUsersAndRenderersBeforeTheBufferGoes)
{
    Quad(*mesh);
    ASSERT_NE(Buffer(kV), nullptr);
    CountingRenderer renderer;
    renderer.Use(mesh);
    EXPECT_EQ(renderer.GetMesh(), mesh);
    user.Forget();
    // Kept for the end of the test: the unload resets the mesh's own id to 0, and the next mesh
    // created is given this one again.
    const uint32_t id = mesh->GetMeshID();
    ASSERT_EQ(device.liveVBOs.size(), 1u);

    // The buffer still exists while the users hear of the deletion.
    mesh->SetRenderFence(7);
    mesh->ReleaseNativeResources();
    EXPECT_EQ(user.Heard(), (std::vector<std::string>{kDelete}));
    // The flag was taken inside the callback, so the renderer still had its mesh when told, and
    // had let go of it by the time the unload returned.
    EXPECT_TRUE(renderer.meshWasSetWhenDeleted);
    EXPECT_EQ(renderer.GetMesh(), nullptr);
    EXPECT_TRUE(device.liveVBOs.empty());
    // The unload waited on the pending fence 7, and only once.
    EXPECT_EQ(device.waits, (std::vector<uint32_t>{7}));
    EXPECT_EQ(mesh->GetMeshID(), 0u);

    DeleteObject(mesh);
    // Stops TearDown from deleting the mesh again.
    mesh = nullptr;
    EXPECT_FALSE(user.IsLinked());
    Mesh* next = CreateMesh();
    EXPECT_EQ(next->GetMeshID(), id);
    DeleteObject(next);
}

// A fence is waited on by the first change after it is set and then forgotten. The second
// SetVertices therefore adds nothing, while the index change waits on 9 and the clear on 11.
TEST_F(MeshUsers, ChangesWaitOnTheRenderFenceOnce)
{
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetRenderFence(3);
    mesh->SetVertices(positions, 3);
    mesh->SetVertices(positions, 3);
    mesh->SetRenderFence(9);
    const uint32_t triangle[3] = {0, 1, 2};
    mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles);
    mesh->SetRenderFence(11);
    mesh->Clear(false);
    EXPECT_EQ(device.waits, (std::vector<uint32_t>{3, 9, 11}));
}

TEST_F(MeshUsers, ADrawThatReadsColoursAddsWhiteOnesAndUploadsThem)
{
    Quad(*mesh);
    RecordingVBO* vbo = Buffer(kV);
    const int updates = vbo->vertexUpdates;
    // The quad has positions only, so the colours asked for next do not exist in the mesh yet.
    EXPECT_EQ(mesh->GetChannelsInVBO(), kV);
    Buffer(kV | kC);
    // The request changed the mesh itself and not just the buffer: colours now count among its
    // available channels.
    EXPECT_EQ(mesh->GetAvailableChannels(), kV | kC);
    EXPECT_EQ(vbo->vertexUpdates, updates + 1);
    int stride = 0;
    const uint8_t* colors = vbo->GetChannelPointer(kShaderChannelColor, stride);
    ASSERT_NE(colors, nullptr);
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(*reinterpret_cast<const ColorRGBA32*>(colors + v * stride), ColorRGBA32(255, 255, 255, 255));
    // Asked again, nothing more is uploaded; fewer channels neither.
    Buffer(kV | kC);
    Buffer(kV);
    EXPECT_EQ(vbo->vertexUpdates, updates + 1);
}

// The mesh has one UV set, but the draw asks for two. The buffer answers for the second with the
// data of the first.
TEST_F(MeshUsers, FirstUVsFeedBothTextureCoordinates)
{
    Quad(*mesh);
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.25f}};
    mesh->SetUV(0, uvs, 4);
    RecordingVBO* vbo = Buffer(kV | kT0 | kT1);
    int stride0 = 0, stride1 = 0;
    const uint8_t* first = vbo->GetChannelPointer(kShaderChannelTexCoord0, stride0);
    const uint8_t* second = vbo->GetChannelPointer(kShaderChannelTexCoord1, stride1);
    ASSERT_NE(second, nullptr);
    // Equal pointers mean that both channels read the same memory and no second copy was made.
    EXPECT_EQ(first, second);
    EXPECT_EQ(*reinterpret_cast<const Vector2f*>(second + 3 * stride1), Vector2f(0.5f, 0.25f));
    // The mesh itself still has the first set only.
    EXPECT_EQ(mesh->GetAvailableChannels(), kV | kT0);
}

TEST_F(MeshUsers, DynamicMeshesGetADynamicStreamAndDynamicIndices)
{
    for (bool dynamic : {false, true})
    {
        SCOPED_TRACE(dynamic);
        Mesh* m = CreateMesh();
        // Marked before the first buffer request, so the buffer is created with the dynamic
        // settings already known.
        if (dynamic)
            m->MarkDynamic();
        Quad(*m);
        VBO* vbo = m->GetSharedVBO(kV);
        ASSERT_NE(vbo, nullptr);
        EXPECT_EQ(vbo->GetVertexStreamMode(0), dynamic ? kStreamModeDynamic : 0);
        EXPECT_EQ(vbo->AreIndicesDynamic(), dynamic);
        DeleteObject(m);
    }
}

TEST_F(MeshUsers, LostBuffersUploadAgainAndAMeshWithoutIndicesHasNone)
{
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetVertices(positions, 3);
    // Vertices without indices give no buffer at all, and nothing is left alive on the device.
    EXPECT_EQ(mesh->GetSharedVBO(kV), nullptr);
    EXPECT_TRUE(device.liveVBOs.empty());

    const uint32_t triangle[3] = {0, 1, 2};
    mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles);
    // Set while no buffer exists; the mesh keeps the tag and passes it to the buffer created by
    // the next request.
    mesh->SetVBOTag(5);
    RecordingVBO* vbo = Buffer(kV);
    ASSERT_NE(vbo, nullptr);
    EXPECT_EQ(vbo->GetTag(), 5);
    EXPECT_EQ(vbo->indices, (std::vector<uint16_t>{0, 1, 2}));
    const int updates = vbo->vertexUpdates;
    // Imitates a device losing its data. The indices are emptied by hand so that finding 0, 1, 2
    // afterwards proves a new upload.
    vbo->vertexBufferLost = true;
    vbo->indexBufferLost = true;
    vbo->indices.clear();
    // The lost buffer is refilled in place, not replaced by another object.
    EXPECT_EQ(Buffer(kV), vbo);
    EXPECT_EQ(vbo->vertexUpdates, updates + 1);
    EXPECT_EQ(vbo->indices, (std::vector<uint16_t>{0, 1, 2}));

    // Without indices again, the next update deletes the buffer.
    mesh->SetSubMeshCount(0);
    // Going down to no submesh and back to one leaves a submesh without indices, while the
    // vertices remain.
    mesh->SetSubMeshCount(1);
    EXPECT_EQ(mesh->GetSharedVBO(kV), nullptr);
    EXPECT_TRUE(device.liveVBOs.empty());
}

// 3D physics as the collision data sees it: handles are numbers.
class FakePhysics : public IPhysics
{
public:
    // The overrides that only return a default or do nothing write no entry in the log, so a test
    // comparing it does not see them.
    void SetRigidbodyState(Rigidbody&, const RigidbodyState&) override {}
    void GetRigidbodyState(Rigidbody&, RigidbodyState&) override {}
    Vector3f GetRigidbodyVelocity(Rigidbody&) override { return Vector3f(0, 0, 0); }
    Vector3f GetGravity() override { return Vector3f(0, 0, 0); }
    void SetCapsuleHeight(Component&, float) override {}
    MonoObject* ConvertCollisionToScript(Collision&) override { return nullptr; }
    PPtr<PhysicMaterial> GetColliderMaterial(Collider&) override { return PPtr<PhysicMaterial>(); }
    PPtr<Mesh> GetMeshColliderMesh(MeshCollider&) override { return PPtr<Mesh>(); }
    bool CookMesh(Mesh&, int, const Matrix4x4f&, int, MemoryStream&) override { return false; }
    // The hundreds of a handle tell which call made it and the last digit the kind: 100 and 101
    // are created directly, 200 and 201 are cooked streams, 300 and 301 are built from streams.
    // Kind 0 is the triangle mesh and kind 1 the convex one.
    void* CookAndCreateMesh(Mesh&, int kind, const Matrix4x4f&, int) override
    {
        calls.push_back("create " + std::to_string(kind));
        return Handle(100 + kind);
    }
    MemoryStream* CookMeshToNewStream(Mesh&, int kind) override
    {
        calls.push_back("cook " + std::to_string(kind));
        return static_cast<MemoryStream*>(Handle(200 + kind));
    }
    void* CreateMeshFromStream(int kind, MemoryStream& stream) override
    {
        calls.push_back("from cooked " + std::to_string(kind) + " " + std::to_string(Number(&stream)));
        return Handle(300 + kind);
    }
    void DeleteStream(MemoryStream* stream) override { calls.push_back("release cooked " + std::to_string(Number(stream))); }
    void ReleaseTriangleMesh(void* mesh) override { calls.push_back("release triangles " + std::to_string(Number(mesh))); }
    void ReleaseConvexMesh(void* mesh) override { calls.push_back("release convex " + std::to_string(Number(mesh))); }
    void ReleaseHeightField(void*) override {}
    void* CreateHeightField(const void*) override { return nullptr; }
    void SetUpSkinnedCloth(Object&, void*, void*, void*, size_t) override {}

    // The pointers are plain numbers and point at nothing, so they may be passed around and
    // compared but not dereferenced. Number() turns them back for the log.
    static void* Handle(uintptr_t n) { return reinterpret_cast<void*>(n); }
    static uintptr_t Number(void* handle) { return reinterpret_cast<uintptr_t>(handle); }
    std::vector<std::string> calls;
};

class MeshCollision : public MeshUsers
{
protected:
    void SetUp() override
    {
        MeshUsers::SetUp();
        SetIPhysics(&physics);
    }
    void TearDown() override
    {
        // The mesh is deleted while the fake is still installed, so its releases have somewhere to
        // go. The global pointer is cleared next, before the fake itself is destroyed.
        MeshUsers::TearDown();
        SetIPhysics(nullptr);
    }
    FakePhysics physics;
};

TEST_F(MeshCollision, MovingPositionsDirtiesASharedMeshAndColoursDoNot)
{
    Quad(*mesh);
    MeshCollisionData& collision = mesh->GetCollisionData();
    const ColorRGBA32 colors[4] = {};
    // No physics mesh yet: nothing to make dirty.
    mesh->SetColors32(colors, 4);
    EXPECT_FALSE(collision.IsDirty());
    EXPECT_EQ(collision.GetSharedTriangleMesh(*mesh), FakePhysics::Handle(100));
    // The second request returns the stored handle; the log below holds a single creation.
    EXPECT_EQ(collision.GetSharedTriangleMesh(*mesh), FakePhysics::Handle(100));
    EXPECT_EQ(physics.calls, (std::vector<std::string>{"create 0"}));

    mesh->SetColors32(colors, 4);
    const Vector2f uvs[4] = {};
    mesh->SetUV(1, uvs, 4);
    EXPECT_FALSE(collision.IsDirty());
    const Vector3f positions[4] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // The vertex count stays 4, so it is the new positions alone that make the physics mesh dirty.
    mesh->SetVertices(positions, 4);
    EXPECT_TRUE(collision.IsDirty());
}

TEST_F(MeshCollision, IndicesDirtyTheSharedMeshAndUnloadReleasesIt)
{
    Quad(*mesh);
    MeshCollisionData& collision = mesh->GetCollisionData();
    // The convex mesh is asked for first, yet the unload releases the triangle mesh first: the
    // release order does not follow the creation order.
    collision.GetSharedConvexMesh(*mesh);
    collision.GetSharedTriangleMesh(*mesh);
    const uint32_t triangle[3] = {0, 1, 2};
    mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles);
    EXPECT_TRUE(collision.IsDirty());
    // Drops the two creation entries so that the comparison covers the releases only.
    physics.calls.clear();
    mesh->ReleaseNativeResources();
    EXPECT_EQ(physics.calls, (std::vector<std::string>{"release triangles 100", "release convex 101"}));
    EXPECT_FALSE(collision.HasAny());
}

TEST_F(MeshCollision, StreamsCookedWhileLoadingBecomePhysicsMeshesAtIntegration)
{
    Quad(*mesh);
    mesh->SetMeshUsageFlags(2 | 4);
    // Loading has two steps. This one only cooks streams 200 and 201; OnLoaded then builds a
    // physics mesh from each and releases that stream before going on to the next.
    mesh->ThreadAwake();
    EXPECT_EQ(physics.calls, (std::vector<std::string>{"cook 0", "cook 1"}));
    physics.calls.clear();
    mesh->OnLoaded(kOnLoadedIntegratedFromThread);
    EXPECT_EQ(physics.calls, (std::vector<std::string>{"from cooked 0 200", "release cooked 200", "from cooked 1 201",
                                                       "release cooked 201"}));
    EXPECT_EQ(mesh->GetCollisionData().m_TriangleMesh, FakePhysics::Handle(300));
    EXPECT_EQ(mesh->GetCollisionData().m_ConvexMesh, FakePhysics::Handle(301));
    // Read from a file, the stored meshes are kept as they are.
    EXPECT_FALSE(mesh->GetCollisionData().IsDirty());
    // The same call with the created-or-cloned mode does mark the stored meshes dirty.
    mesh->OnLoaded(kOnLoadedCreatedOrCloned);
    EXPECT_TRUE(mesh->GetCollisionData().IsDirty());
}
} // namespace
