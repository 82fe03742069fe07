/*
 * Turns an engine mesh into collision data and then into a kit mesh: extraction gathers welded
 * points and one triangle list, cooking writes them to a byte stream, and creation reads that
 * stream through the SDK. CookAndCreateMesh runs the whole path with a temporary stream, while
 * CookMeshToNewStream stops after cooking, so CreateMeshFromStream can make the mesh later.
 * Cooking and creation have to be given the same convex value.
 */
#include "Runtime/Physics/MeshCooking.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Utilities/VertexWeld.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/TriangleStrips.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsManager.h"

// Submeshes are appended into one index list before the weld, which rewrites it to the merged
// vertices. On false the outputs may be half filled, for example with the submeshes before a
// refused one, and must not be used.
bool ExtractCollisionData(Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& indices,
                          dynamic_array<uint16_t>& remap)
{
    const uint32_t vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0)
        return false;
    if (!mesh.IsReadable())
    {
        LogMessage("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible", 0,
                   __FILE__, __LINE__, kLogModeError, mesh.GetInstanceID(), 0);
        return false;
    }
    vertices.resize_uninitialized(vertexCount);
    mesh.GetVertices(vertices.data());
    indices.clear();
    for (int submesh = 0; submesh < mesh.GetSubMeshCount(); ++submesh)
    {
        const SubMesh& range = mesh.GetSubMesh(submesh);
        const uint16_t* source = mesh.GetSubMeshIndices(uint32_t(submesh));
        const int count = int(range.indexCount);
        if (range.topology == kPrimitiveTriangles)
        {
            const size_t start = indices.size();
            indices.resize_uninitialized(start + size_t(count));
            for (int i = 0; i < count; ++i)
                indices[start + size_t(i)] = source[i];
        }
        else if (range.topology == kPrimitiveTriangleStripDeprecated)
        {
            const size_t start = indices.size();
            // A strip needs three indices for its first triangle, so a shorter one adds nothing.
            // The count is taken first to make exact room: 2 triangles grow the list by 6.
            const int triangles = count >= 3 ? CountStripTriangles(source, count) : 0;
            indices.resize_uninitialized(start + size_t(triangles) * 3);
            if (triangles > 0)
                ConvertStripToTriangles(source, count, indices.data() + start);
        }
        else
        {
            LogMessage("Failed to extract collision data: non-triangle mesh.", 0, __FILE__, __LINE__, kLogModeError,
                       mesh.GetInstanceID(), 0);
            return false;
        }
    }
    WeldVertices(vertices, indices, remap);
    // The weld refuses meshes past 16-bit indices or with stray indices.
    return remap.size() == vertexCount;
}

bool CookMesh(Mesh& mesh, int convex, const Matrix4x4f& transform, int flags, MemoryStream& stream)
{
    NxCookingInterface* cooking = GetPhysicsCooking();
    if (cooking == nullptr)
        return false;
    dynamic_array<Vector3f> vertices(kMemDynamicArrayId);
    dynamic_array<uint16_t> indices(kMemDynamicArrayId);
    dynamic_array<uint16_t> remap(kMemDynamicArrayId);
    if (!ExtractCollisionData(mesh, vertices, indices, remap))
        return false;
    // Done in place after the weld, so points are compared in mesh space. Any nonzero flags value
    // turns the points, 4 alone included; the matrix's translation has no effect.
    if (flags != 0)
        TransformVectors3x3(transform, vertices.data(), sizeof(Vector3f), vertices.data(), sizeof(Vector3f),
                            int(vertices.size()));
    // The kit takes no single triangle: it gets the same one twice.
    if (indices.size() == 3)
    {
        // Copied to locals first because push_back may move the storage. Indices {0, 1, 2} become
        // {0, 1, 2, 0, 1, 2}, so numTriangles below comes out as 2.
        const uint16_t a = indices[0], b = indices[1], c = indices[2];
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // The hull comes from the points alone, so neither the indices nor the winding flip matters
    // here.
    if (convex == 1)
    {
        NxConvexMeshDesc desc;
        desc.numVertices = NxU32(vertices.size());
        desc.numTriangles = 0;
        desc.pointStrideBytes = 12;
        desc.points = vertices.data();
        desc.triangles = nullptr;
        desc.flags = NX_CF_COMPUTE_CONVEX;
        return cooking->NxCookConvexMesh(desc, stream);
    }
    NxTriangleMeshDesc desc;
    desc.numVertices = NxU32(vertices.size());
    desc.numTriangles = NxU32(indices.size() / 3);
    desc.pointStrideBytes = 12;
    desc.triangleStrideBytes = 6;
    desc.points = vertices.data();
    desc.triangles = indices.data();
    desc.flags = NX_MF_16_BIT_INDICES | ((flags & 4) != 0 ? NX_MF_FLIPNORMALS : 0);
    return cooking->NxCookTriangleMesh(desc, stream);
}

MemoryStream* CookMeshToNewStream(Mesh& mesh, int convex)
{
    auto* stream = ARDYN_NEW(MemoryStream, kMemPhysics)(nullptr, 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    if (!CookMesh(mesh, convex, identity, 0, *stream))
    {
        // Failure leaves the stream empty.
        ARDYN_DELETE(stream, kMemPhysics);
        // A failed cook may have written part of its data, so the stream is replaced rather than
        // handed on.
        stream = ARDYN_NEW(MemoryStream, kMemPhysics)(nullptr, 0);
    }
    return stream;
}

void* CreateMeshFromStream(int convex, MemoryStream& stream)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    // Reading has to start at the first cooked byte, wherever earlier writes or reads left the
    // position.
    stream.Rewind();
    if (convex == 1)
        return sdk->createConvexMesh(stream);
    return sdk->createTriangleMesh(stream);
}

void* CookAndCreateMesh(Mesh& mesh, int convex, const Matrix4x4f& transform, int flags)
{
    if (GetPhysicsSDK() == nullptr)
        return nullptr;
    MemoryStream stream(nullptr, 0);
    if (!CookMesh(mesh, convex, transform, flags, stream))
        return nullptr;
    return CreateMeshFromStream(convex, stream);
}
