/*
 * Turns triangle, cloth and convex mesh descriptions into the kit's binary streams. Each cook
 * method checks the counts and strides, copies the points and any indices into tightly packed
 * arrays, and writes a tag, a format version, counts and data. Nothing reaches the stream until
 * the whole input has passed, so input that is refused leaves it untouched. Values go out as raw
 * memory, in the byte order of the machine that cooks. One shared object serves every caller, and
 * its only state is the stream that errors go to.
 */
#include <LinearMath/btConvexHullComputer.h>

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "Platform/PhysicsKit/KitObjects.h"

namespace
{
// Cooking starts with its own output stream: it may run before any SDK.
class KitCooking : public NxCookingInterface
{
public:
    // The allocator is ignored. The output stream is kept as a bare pointer, so it has to live
    // until NxCloseCooking or the next NxInitCooking.
    bool NxInitCooking(NxUserAllocator*, NxUserOutputStream* outputStream) override
    {
        m_Output = outputStream;
        return true;
    }
    void NxCloseCooking() override { m_Output = nullptr; }
    bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream) override;
    bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream) override;
    bool NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream) override;

private:
    // Returns false in every case, so a cook method can report and leave in one statement. Without
    // an output stream the false result is the only sign of failure.
    bool Fail(const char* message)
    {
        if (m_Output != nullptr)
            m_Output->reportError(NXE_INVALID_PARAMETER, message, __FILE__, __LINE__);
        return false;
    }
    NxUserOutputStream* m_Output = nullptr;
};

void StoreU32(NxStream& stream, NxU32 value)
{
    stream.storeBuffer(&value, sizeof(value));
}

// False for a point outside the range. A NaN fails too, since every comparison with it is false.
// The copy by memcpy lets the stride leave points unaligned.
bool ReadPoint(const void* points, NxU32 stride, NxU32 index, float out[3])
{
    std::memcpy(out, static_cast<const char*>(points) + size_t(index) * stride, 12);
    // The range the mesh reader accepts.
    const float limit = 1e15f;
    return std::fabs(out[0]) <= limit && std::fabs(out[1]) <= limit && std::fabs(out[2]) <= limit;
}

// Corner k of triangle t.
NxU32 ReadIndex(const void* triangles, NxU32 stride, NxU32 t, int k, bool shortIndices)
{
    // With 16-bit indices and a stride of 6, corner 1 of triangle 2 is read at byte 2 * 6 + 2 * 1
    // = 14.
    const char* triangle = static_cast<const char*>(triangles) + size_t(t) * stride;
    if (shortIndices)
    {
        uint16_t shortIndex;
        std::memcpy(&shortIndex, triangle + 2 * k, 2);
        return shortIndex;
    }
    NxU32 index;
    std::memcpy(&index, triangle + 4 * k, 4);
    return index;
}

bool KitCooking::NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream)
{
    const bool shortIndices = (desc.flags & NX_MF_16_BIT_INDICES) != 0;
    const NxU32 indexSize = shortIndices ? 2 : 4;
    if (desc.numVertices == 0 || desc.numTriangles == 0 || desc.points == nullptr || desc.triangles == nullptr ||
        desc.pointStrideBytes < 12 || desc.triangleStrideBytes < 3 * indexSize)
        return Fail("Cooking a triangle mesh needs points and triangles");
    // Identical positions become one vertex.
    std::map<std::tuple<float, float, float>, uint16_t> welded;
    // From the description's vertex numbers to the welded ones. Several entries may hold the same
    // value.
    std::vector<uint16_t> remap(desc.numVertices);
    std::vector<float> positions;
    for (NxU32 i = 0; i < desc.numVertices; ++i)
    {
        float p[3];
        if (!ReadPoint(desc.points, desc.pointStrideBytes, i, p))
            return Fail("Cooking a triangle mesh: a point is not finite or out of range");
        // The keys compare as floats, so 0 and -0 are one position, and the first one met is the
        // one stored.
        auto found = welded.find({p[0], p[1], p[2]});
        if (found == welded.end())
        {
            // The limit keeps the highest welded number at 65535, the last that 16 bits hold.
            // Duplicates don't count towards it, so a description may have more than 65536
            // vertices.
            if (welded.size() >= 65536)
                return Fail("Cooking a triangle mesh: more than 65536 distinct vertices");
            found = welded.emplace(std::make_tuple(p[0], p[1], p[2]), uint16_t(welded.size())).first;
            positions.insert(positions.end(), p, p + 3);
        }
        remap[i] = found->second;
    }
    std::vector<uint16_t> indices(size_t(desc.numTriangles) * 3);
    for (NxU32 t = 0; t < desc.numTriangles; ++t)
    {
        for (int k = 0; k < 3; ++k)
        {
            const NxU32 index = ReadIndex(desc.triangles, desc.triangleStrideBytes, t, k, shortIndices);
            // Checked before the index is used to subscript remap, which has one entry per
            // described vertex.
            if (index >= desc.numVertices)
                return Fail("Cooking a triangle mesh: a triangle index passes the vertices");
            indices[size_t(t) * 3 + size_t(k)] = remap[index];
        }
        // Flipped normals: the other winding, so the other side is the front.
        if (desc.flags & NX_MF_FLIPNORMALS)
            std::swap(indices[size_t(t) * 3 + 1], indices[size_t(t) * 3 + 2]);
    }
    // A cube described with 24 vertices and 12 triangles welds to 8 vertices: 16 bytes of header,
    // 96 of positions and 72 of indices. Triangles that welding collapses stay in, so the count is
    // still the description's.
    StoreU32(stream, kCookedTriangleMeshTag);
    StoreU32(stream, kCookedFormatVersion);
    StoreU32(stream, NxU32(positions.size() / 3));
    StoreU32(stream, desc.numTriangles);
    stream.storeBuffer(positions.data(), positions.size() * sizeof(float));
    stream.storeBuffer(indices.data(), indices.size() * sizeof(uint16_t));
    return true;
}

bool KitCooking::NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream)
{
    const bool shortIndices = (desc.flags & NX_CLOTH_MESH_16_BIT_INDICES) != 0;
    const NxU32 indexSize = shortIndices ? 2 : 4;
    if (desc.numVertices < 3 || desc.numTriangles == 0 || desc.points == nullptr || desc.triangles == nullptr ||
        desc.pointStrideBytes < 12 || desc.triangleStrideBytes < 3 * indexSize)
        return Fail("Cooking a cloth mesh needs at least three points and a triangle");
    // Vertices aren't welded here, so the described count itself must fit 16-bit indices. Vertex i
    // in the stream is vertex i of the description.
    if (desc.numVertices > 65536)
        return Fail("Cooking a cloth mesh: more than 65536 vertices");
    std::vector<float> positions(size_t(desc.numVertices) * 3);
    for (NxU32 i = 0; i < desc.numVertices; ++i)
        if (!ReadPoint(desc.points, desc.pointStrideBytes, i, &positions[size_t(i) * 3]))
            return Fail("Cooking a cloth mesh: a point is not finite or out of range");
    std::vector<uint16_t> indices(size_t(desc.numTriangles) * 3);
    for (NxU32 t = 0; t < desc.numTriangles; ++t)
    {
        for (int k = 0; k < 3; ++k)
        {
            const NxU32 index = ReadIndex(desc.triangles, desc.triangleStrideBytes, t, k, shortIndices);
            if (index >= desc.numVertices)
                return Fail("Cooking a cloth mesh: a triangle index passes the vertices");
            indices[size_t(t) * 3 + size_t(k)] = uint16_t(index);
        }
    }
    StoreU32(stream, kCookedClothMeshTag);
    StoreU32(stream, kCookedFormatVersion);
    // Only the tearing flag is kept. The index width needs no flag, as the indices are written as
    // 16 bits whatever the input used.
    StoreU32(stream, desc.flags & NX_CLOTH_MESH_TEARABLE);
    StoreU32(stream, desc.numVertices);
    StoreU32(stream, desc.numTriangles);
    stream.storeBuffer(positions.data(), positions.size() * sizeof(float));
    stream.storeBuffer(indices.data(), indices.size() * sizeof(uint16_t));
    return true;
}

// Cooked convex meshes keep the hull of the points; the faces are found again
// when the mesh is created, so a stream cannot hand the kit planes that do not
// belong to its points.
bool KitCooking::NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream)
{
    if (desc.numVertices < 4 || desc.points == nullptr || desc.pointStrideBytes < 12)
        return Fail("Cooking a convex mesh needs at least four points");
    std::vector<float> points(size_t(desc.numVertices) * 3);
    for (NxU32 i = 0; i < desc.numVertices; ++i)
        if (!ReadPoint(desc.points, desc.pointStrideBytes, i, &points[size_t(i) * 3]))
            return Fail("Cooking a convex mesh: a point is not finite or out of range");
    btConvexHullComputer hull;
    // The stride is 12 bytes for packed floats, and the two zeros ask for no shrinking. Points
    // inside the hull don't come back as vertices.
    hull.compute(points.data(), 12, int(desc.numVertices), 0, 0);
    // A tetrahedron, the smallest solid, has four vertices and four faces.
    if (hull.vertices.size() < 4 || hull.faces.size() < 4)
        return Fail("Cooking a convex mesh: the points span no volume");
    StoreU32(stream, kCookedConvexMeshTag);
    StoreU32(stream, kCookedFormatVersion);
    StoreU32(stream, NxU32(hull.vertices.size()));
    for (int i = 0; i < hull.vertices.size(); ++i)
    {
        // Written one by one as three floats, because btVector3 carries a fourth component and
        // btScalar may be double.
        const float p[3] = {float(hull.vertices[i].x()), float(hull.vertices[i].y()), float(hull.vertices[i].z())};
        stream.storeBuffer(p, sizeof(p));
    }
    return true;
}

KitCooking gCooking;
}

NxCookingInterface* GetCookingLibImpl(NxU32 version)
{
    // The version must match exactly. The result points to a static object, so the caller must not
    // delete it.
    return version == NX_PHYSICS_SDK_VERSION ? &gCooking : nullptr;
}
