/*
 * Checks requests to draw a mesh for a short time without a scene object: how they are stored,
 * culled and forgotten. A request made with a camera goes into that camera's list and is cleared
 * once the camera has rendered; one made with a null camera goes into the scene's list, which all
 * cameras cull and which lasts until the scene's EndFrame. The tests read the stored renderers and
 * the cull output directly. They own the mesh, which a request refers to but does not keep alive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Tests/Camera/CameraTestEnvironment.h"

namespace CameraTests
{
namespace
{
class IntermediateRendererTest : public CameraTest
{
protected:
    void TearDown() override
    {
        // Requests made without a camera live in the scene's list, so they would still be there
        // for the next test. They go before the mesh they refer to.
        GetSceneIntermediateRenderers().ClearFrom(0);
        if (m_Mesh != nullptr)
            DestroyObjectImmediate(m_Mesh);
        CameraTest::TearDown();
    }

    // A unit quad in the xy plane with two subsets, at z 0.
    Mesh& MakeMesh()
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        object->OnLoaded(kOnLoadedCreatedOrCloned);
        m_Mesh = static_cast<Mesh*>(object);
        const Vector3f corners[4] = {Vector3f(-0.5f, -0.5f, 0), Vector3f(0.5f, -0.5f, 0), Vector3f(0.5f, 0.5f, 0),
                                     Vector3f(-0.5f, 0.5f, 0)};
        // Both triangles share the diagonal from corner 0 to corner 2. Each gets a subset of its
        // own, so 0 and 1 are the valid subset indices.
        const uint32_t first[3] = {0, 1, 2};
        const uint32_t second[3] = {0, 2, 3};
        m_Mesh->SetVertices(corners, 4);
        m_Mesh->SetSubMeshCount(2);
        EXPECT_TRUE(m_Mesh->SetIndices(first, 3, 0, kPrimitiveTriangles));
        EXPECT_TRUE(m_Mesh->SetIndices(second, 3, 1, kPrimitiveTriangles));
        // The requests' world boxes are expected to have the extent (0.5, 0.5, 0), which comes
        // from these bounds.
        m_Mesh->RecalculateBounds();
        return *m_Mesh;
    }

    // A pure translation. Elements 12 to 14 hold the position because the matrix is stored column
    // by column.
    static Matrix4x4f At(const Vector3f& position)
    {
        Matrix4x4f matrix;
        matrix.SetIdentity();
        matrix[12] = position.x;
        matrix[13] = position.y;
        matrix[14] = position.z;
        return matrix;
    }

    // Keeps the order of the cull output, so comparing the result checks the sequence as well as
    // the set.
    static std::vector<const BaseRenderer*> Drawn(const CullOutput& results)
    {
        std::vector<const BaseRenderer*> drawn;
        for (const VisibleNode& node : results.nodes)
            drawn.push_back(node.renderer);
        return drawn;
    }

    Mesh* m_Mesh = nullptr;
};
} // namespace

TEST_F(IntermediateRendererTest, RequestsStoreLayerSubsetAndBoundsAsTheyCanBeDrawn)
{
    Mesh& mesh = MakeMesh();
    Camera& camera = MakeCamera("Camera", Vector3f(0, 0, -10));
    struct Case
    {
        int layer, subset;
        int storedLayer, storedSubset;
        uint32_t mask;
    };
    // Values out of range fall back to 0 instead of failing. Layer 40 does not fit the 32-bit mask
    // and becomes layer 0 with mask 1, while 31 is the highest that is kept. For the mesh's two
    // subsets, -1, 2 and 5 all become 0, and 1 stays.
    const Case cases[] = {
        {40, 1, 0, 1, 1u}, {5, -1, 5, 0, 1u << 5}, {31, 5, 31, 0, 1u << 31}, {0, 2, 0, 0, 1u},
    };
    for (const Case& c : cases)
    {
        MeshIntermediateRenderer* renderer =
            AddMeshIntermediateRenderer(At(Vector3f(1, 2, 3)), &mesh, 0, c.layer, true, false, c.subset, &camera);
        ASSERT_NE(nullptr, renderer);
        EXPECT_EQ(c.storedLayer, renderer->GetLayer()) << "layer " << c.layer;
        EXPECT_EQ(c.mask, renderer->GetLayerMask()) << "layer " << c.layer;
        EXPECT_EQ(c.storedSubset, renderer->GetStoredSubset()) << "subset " << c.subset;
        EXPECT_EQ(kRendererMeshIntermediate, renderer->GetRendererType());
        EXPECT_TRUE(renderer->GetCastShadows());
        EXPECT_FALSE(renderer->GetReceiveShadows());
        EXPECT_TRUE(renderer->IsVisibleInScene());
        // The matrix moves the centre of the box to (1, 2, 3) and leaves its extent as it was.
        EXPECT_EQ(Vector3f(1, 2, 3), renderer->GetWorldAABB().m_Center);
        EXPECT_EQ(Vector3f(0.5f, 0.5f, 0), renderer->GetWorldAABB().m_Extent);
    }
    IntermediateRenderers& list = GetCameraIntermediateRenderers(camera);
    // No camera has rendered in between, so the four requests are all still queued. The first node
    // is the one asked for with layer 40, already stored as 0.
    ASSERT_EQ(4, list.GetCount());
    EXPECT_EQ(0, list.GetNodes()[0].layer);
    EXPECT_EQ(-1, list.GetNodes()[0].staticIndex);

    // Without a mesh: an empty box at the matrix' place, and nothing to draw.
    MeshIntermediateRenderer* empty =
        AddMeshIntermediateRenderer(At(Vector3f(4, 0, 0)), nullptr, 0, 0, false, false, 0, nullptr);
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(Vector3f(4, 0, 0), empty->GetWorldAABB().m_Center);
    EXPECT_EQ(Vector3f(0, 0, 0), empty->GetWorldAABB().m_Extent);
    EXPECT_EQ(nullptr, empty->GetMesh());
    // This one was made with a null camera. The four before it went to the camera's list and do
    // not count here.
    EXPECT_EQ(1, GetSceneIntermediateRenderers().GetCount());
}

TEST_F(IntermediateRendererTest, AMeshDestroyedWhileQueuedLeavesTheRequestWithoutMesh)
{
    Mesh& mesh = MakeMesh();
    MeshIntermediateRenderer* renderer =
        AddMeshIntermediateRenderer(At(Vector3f(0, 0, 0)), &mesh, 0, 0, false, false, 0, nullptr);
    ASSERT_NE(nullptr, renderer);
    EXPECT_EQ(&mesh, renderer->GetMesh());
    // The request stays queued and its renderer stays valid; destroying the mesh just clears the
    // reference to it.
    DestroyObjectImmediate(m_Mesh);
    // Otherwise TearDown would destroy the same mesh a second time.
    m_Mesh = nullptr;
    EXPECT_EQ(nullptr, renderer->GetMesh());
    // Clearing the list afterwards touches no mesh.
    GetSceneIntermediateRenderers().ClearFrom(0);
    EXPECT_EQ(0, GetSceneIntermediateRenderers().GetCount());
}

TEST_F(IntermediateRendererTest, CamerasCullTheirOwnAndTheScenesRequests)
{
    Mesh& mesh = MakeMesh();
    // Both cameras stand at the same place, so a difference in what they draw comes from the lists
    // and the culling mask, not from the view.
    Camera& first = MakeCamera("First", Vector3f(0, 0, -10));
    Camera& second = MakeCamera("Second", Vector3f(0, 0, -10));
    MeshIntermediateRenderer* own = AddMeshIntermediateRenderer(At(Vector3f(0, 0, 0)), &mesh, 0, 0, false, false, 0, &first);
    MeshIntermediateRenderer* shared =
        AddMeshIntermediateRenderer(At(Vector3f(0, 1, 0)), &mesh, 0, 0, false, false, 0, nullptr);
    // Behind the camera: culled away.
    AddMeshIntermediateRenderer(At(Vector3f(0, 0, -20)), &mesh, 0, 0, false, false, 0, &first);
    // Off the culling mask.
    AddMeshIntermediateRenderer(At(Vector3f(0, 0, 0)), &mesh, 0, 3, false, false, 0, &first);
    // Clears bit 3 alone, which hides the request on layer 3 and leaves those on layer 0 visible.
    first.SetCullingMask(~(1u << 3));

    CullOutput firstResults;
    CameraCullForRender(first, firstResults);
    // Of the four requests two remain. The scene's request comes before the camera's own, although
    // it was added later.
    EXPECT_EQ((std::vector<const BaseRenderer*>{shared, own}), Drawn(firstResults));
    CullOutput secondResults;
    CameraCullForRender(second, secondResults);
    // The first camera's requests do not reach the second, even though its view would take in the
    // one at the origin.
    EXPECT_EQ((std::vector<const BaseRenderer*>{shared}), Drawn(secondResults));

    // A camera forgets its requests once it has drawn; the scene's last to
    // the end of the frame.
    CameraRender(first, firstResults, 0);
    EXPECT_EQ(0, GetCameraIntermediateRenderers(first).GetCount());
    EXPECT_EQ(1, GetSceneIntermediateRenderers().GetCount());
    GetScenePtr()->EndFrame();
    EXPECT_EQ(0, GetSceneIntermediateRenderers().GetCount());
}
} // namespace CameraTests
