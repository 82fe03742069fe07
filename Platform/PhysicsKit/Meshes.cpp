/*
 * Turns cooked mesh streams into the kit's triangle, cloth and convex meshes, and casts rays
 * against triangle meshes. Each loader checks the header, then the counts, then the data, and
 * reports an error and returns null at the first check that fails, so a mesh is handed out only
 * once its stream has passed them all. Triangle and cloth data is kept as read, while a convex
 * stream holds just points, from which hull, planes and volume are worked out on loading. The
 * caller owns the mesh it gets.
 */
#include <LinearMath/btConvexHullComputer.h>

#include <cmath>
#include <limits>

#include <memory>

#include "Platform/PhysicsKit/KitObjects.h"

namespace
{
// Counts are read before the data they announce, and data arrives in
// chunks, so a stream that claims more than it holds costs no more memory
// than it really has.
const size_t kReadChunk = 4096;

bool ReadU32(NxStream& stream, NxU32& value)
{
    // A short read counts as failure. The bytes go into the value as they are, so the stream must
    // hold the host's byte order.
    return stream.readBuffer(&value, sizeof(value)) == sizeof(value);
}

template <class T>
bool ReadArray(NxStream& stream, size_t count, std::vector<T>& out)
{
    out.clear();
    // A count of 10000 is read as 4096, 4096 and 1808 elements. The vector grows by one chunk at a
    // time, so a false count fails at the first chunk the stream cannot fill. A count of zero
    // succeeds with an empty result.
    while (out.size() < count)
    {
        const size_t chunk = std::min(kReadChunk, count - out.size());
        const size_t start = out.size();
        out.resize(start + chunk);
        if (stream.readBuffer(out.data() + start, chunk * sizeof(T)) != chunk * sizeof(T))
            return false;
    }
    return true;
}

bool ReadHeader(NxStream& stream, NxU32 tag)
{
    NxU32 readTag = 0, version = 0;
    // The order of the reads is the stream's layout: tag, then version. Both are consumed even
    // when the tag is wrong, and the stream is not rewound, so it cannot be offered to another
    // loader afterwards without repositioning.
    return ReadU32(stream, readTag) && ReadU32(stream, version) && readTag == tag && version == kCookedFormatVersion;
}

// Beyond this the kit's single precision arithmetic (bounds, volumes,
// inertia) overflows or loses the shape altogether.
const float kMaxCoordinate = 1e15f;

bool AllInRange(const std::vector<float>& values)
{
    for (float value : values)
        if (!(std::fabs(value) <= kMaxCoordinate))
            return false;
    return true;
}

// The ray's stretch inside the box [lo, hi], in the mesh's frame.
bool ClipToBounds(const RayD& ray, const btVector3& lo, const btVector3& hi, double maxDist, double& t0, double& t1)
{
    t0 = 0;
    t1 = maxDist;
    for (int i = 0; i < 3; ++i)
    {
        // A ray parallel to this pair of faces never crosses them, so it is either between them
        // for its whole length or misses. Dividing instead would give 0/0, a NaN, for an origin
        // lying on a face.
        if (ray.d[i] == 0)
        {
            if (ray.o[i] < lo[i] || ray.o[i] > hi[i])
                return false;
            continue;
        }
        double a = (lo[i] - ray.o[i]) / ray.d[i];
        double b = (hi[i] - ray.o[i]) / ray.d[i];
        // A ray running down the axis meets the hi face first, so the two are put in order. For
        // origin z = -5, direction z = 1 and a box from -1 to 1, the stretch is 4 to 6; a maxDist
        // of 5 cuts it to 4 to 5.
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    return t0 <= t1;
}
}

// Expects whole triples in both vectors and indices below the vertex count, which LoadTriangleMesh
// checks beforehand. Bullet is given pointers into the member vectors, not copies, so neither
// vector may be resized or reassigned while the shape lives.
KitTriangleMesh::KitTriangleMesh(std::vector<float> positions, std::vector<uint16_t> indices)
    : m_Positions(std::move(positions)), m_Indices(std::move(indices))
{
    btIndexedMesh part;
    part.m_numTriangles = int(m_Indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m_Indices.data());
    part.m_triangleIndexStride = 3 * sizeof(uint16_t);
    part.m_numVertices = int(m_Positions.size() / 3);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(m_Positions.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_SHORT;
    part.m_vertexType = PHY_FLOAT;
    m_Array = std::make_unique<btTriangleIndexVertexArray>();
    // The index type is passed again because addIndexedMesh stores its own argument over the
    // part's; its default means 32-bit indices. Bullet reads PHY_SHORT as unsigned, so indices up
    // to 65535 work.
    m_Array->addIndexedMesh(part, PHY_SHORT);
    // The shape builds its BVH here and keeps the pointer to m_Array, which must therefore live as
    // long as the shape.
    m_Shape = std::make_unique<btBvhTriangleMeshShape>(m_Array.get(), true);
}

// Works in two stages: Bullet's BVH proposes triangles along a shortened segment, then RayTriangle
// tests each one in double precision against the whole ray. Rounding the segment's ends thus
// affects which triangles are proposed, not the distance of a hit. The outputs are written only on
// a hit.
bool KitTriangleMesh::Raycast(const RayD& ray, double maxDist, RayHitD& hit, NxU32& faceID) const
{
    btVector3 lo, hi;
    m_Shape->getAabb(btTransform::getIdentity(), lo, hi);
    double t0, t1;
    if (!ClipToBounds(ray, lo, hi, maxDist, t0, t1))
        return false;
    struct Collect : btTriangleCallback
    {
        const KitTriangleMesh* mesh;
        const RayD* ray;
        double maxDist;
        bool found = false;
        RayHitD best;
        NxU32 face = 0;
        void processTriangle(btVector3*, int, int triangleIndex) override
        {
            double corner[3][3];
            for (int k = 0; k < 3; ++k)
            {
                // Corners come from the mesh's own arrays through the triangle's index; the ones
                // Bullet passes in are ignored. Triangle 2 uses indices 6, 7 and 8, and an index
                // of 5 points at the float at 15.
                const float* p = &mesh->m_Positions[size_t(mesh->m_Indices[size_t(triangleIndex) * 3 + size_t(k)]) * 3];
                corner[k][0] = p[0];
                corner[k][1] = p[1];
                corner[k][2] = p[2];
            }
            RayHitD candidate;
            if (RayTriangle(*ray, corner[0], corner[1], corner[2], maxDist, candidate) &&
                (!found || candidate.t < best.t))
            {
                best = candidate;
                face = NxU32(triangleIndex);
                found = true;
            }
        }
    } collect;
    collect.mesh = this;
    collect.ray = &ray;
    collect.maxDist = maxDist;
    // The BVH walk is conservative; a little slack keeps triangles on the
    // bounds' faces in.
    const double slack = 1e-3 * (1 + (hi - lo).length());
    const double from = std::max(0.0, t0 - slack), to = std::min(maxDist, t1 + slack);
    const btVector3 start(btScalar(ray.o[0] + from * ray.d[0]), btScalar(ray.o[1] + from * ray.d[1]),
                          btScalar(ray.o[2] + from * ray.d[2]));
    const btVector3 end(btScalar(ray.o[0] + to * ray.d[0]), btScalar(ray.o[1] + to * ray.d[1]),
                        btScalar(ray.o[2] + to * ray.d[2]));
    m_Shape->performRaycast(&collect, start, end);
    if (!collect.found)
        return false;
    hit = collect.best;
    faceID = collect.face;
    return true;
}

KitTriangleMesh* LoadTriangleMesh(NxStream& stream)
{
    NxU32 vertexCount = 0, triangleCount = 0;
    if (!ReadHeader(stream, kCookedTriangleMeshTag) || !ReadU32(stream, vertexCount) ||
        !ReadU32(stream, triangleCount))
    {
        KIT_ERROR("Cooked triangle mesh: not a cooked triangle mesh stream");
        return nullptr;
    }
    // Indices are 16 bits wide and can name at most 65536 vertices.
    if (vertexCount == 0 || vertexCount > 65536 || triangleCount == 0)
    {
        KIT_ERROR("Cooked triangle mesh: invalid vertex or triangle count");
        return nullptr;
    }
    std::vector<float> positions;
    std::vector<uint16_t> indices;
    // The counts are widened before multiplying: in 32 bits, 1431655766 triangles times 3 would
    // wrap to 2 and pass as a tiny mesh.
    if (!ReadArray(stream, size_t(vertexCount) * 3, positions) ||
        !ReadArray(stream, size_t(triangleCount) * 3, indices))
    {
        KIT_ERROR("Cooked triangle mesh: the stream ends before its counts");
        return nullptr;
    }
    if (!AllInRange(positions))
    {
        KIT_ERROR("Cooked triangle mesh: a vertex is not finite or out of range");
        return nullptr;
    }
    for (uint16_t index : indices)
        if (index >= vertexCount)
        {
            KIT_ERROR("Cooked triangle mesh: a triangle index passes the vertices");
            return nullptr;
        }
    return new KitTriangleMesh(std::move(positions), std::move(indices));
}

KitClothMesh* LoadClothMesh(NxStream& stream)
{
    NxU32 flags = 0, vertexCount = 0, triangleCount = 0;
    if (!ReadHeader(stream, kCookedClothMeshTag) || !ReadU32(stream, flags) || !ReadU32(stream, vertexCount) ||
        !ReadU32(stream, triangleCount))
    {
        KIT_ERROR("Cooked cloth mesh: not a cooked cloth mesh stream");
        return nullptr;
    }
    if (vertexCount < 3 || vertexCount > 65536 || triangleCount == 0)
    {
        KIT_ERROR("Cooked cloth mesh: invalid vertex or triangle count");
        return nullptr;
    }
    // The arrays are read straight into the mesh; the unique_ptr frees it on each early return
    // until release() hands it to the caller.
    auto mesh = std::make_unique<KitClothMesh>();
    if (!ReadArray(stream, size_t(vertexCount) * 3, mesh->m_Positions) ||
        !ReadArray(stream, size_t(triangleCount) * 3, mesh->m_Indices))
    {
        KIT_ERROR("Cooked cloth mesh: the stream ends before its counts");
        return nullptr;
    }
    if (!AllInRange(mesh->m_Positions))
    {
        KIT_ERROR("Cooked cloth mesh: a vertex is not finite or out of range");
        return nullptr;
    }
    for (uint16_t index : mesh->m_Indices)
        if (index >= vertexCount)
        {
            KIT_ERROR("Cooked cloth mesh: a triangle index passes the vertices");
            return nullptr;
        }
    // Only the tearable bit of the flags is kept.
    mesh->m_Tearable = (flags & NX_CLOTH_MESH_TEARABLE) != 0;
    return mesh.release();
}

KitConvexMesh* LoadConvexMesh(NxStream& stream)
{
    NxU32 vertexCount = 0;
    if (!ReadHeader(stream, kCookedConvexMeshTag) || !ReadU32(stream, vertexCount))
    {
        KIT_ERROR("Cooked convex mesh: not a cooked convex mesh stream");
        return nullptr;
    }
    std::vector<float> points;
    if (vertexCount < 4 || vertexCount > 65536 || !ReadArray(stream, size_t(vertexCount) * 3, points))
    {
        KIT_ERROR("Cooked convex mesh: invalid vertex count or the stream ends before it");
        return nullptr;
    }
    if (!AllInRange(points))
    {
        KIT_ERROR("Cooked convex mesh: a vertex is not finite or out of range");
        return nullptr;
    }
    btConvexHullComputer hull;
    // The stride of 12 bytes is three packed floats. The two zeros turn off shrinking, so the hull
    // keeps the size of its points.
    hull.compute(points.data(), 12, int(vertexCount), 0, 0);
    if (hull.vertices.size() < 4 || hull.faces.size() < 4)
    {
        KIT_ERROR("Cooked convex mesh: the points span no volume");
        return nullptr;
    }
    auto* mesh = new KitConvexMesh();
    btVector3 centroid(0, 0, 0);
    for (int i = 0; i < hull.vertices.size(); ++i)
    {
        mesh->m_Points.push_back(hull.vertices[i]);
        centroid += hull.vertices[i];
    }
    // This is the average of the hull's corners, not the centre of mass. It lies inside the hull,
    // which is all that orienting the planes and summing the volume need.
    centroid /= btScalar(hull.vertices.size());
    double volume = 0;
    for (int f = 0; f < hull.faces.size(); ++f)
    {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        std::vector<btVector3> corners;
        const btConvexHullComputer::Edge* edge = first;
        do
        {
            corners.push_back(hull.vertices[edge->getTargetVertex()]);
            // Follows the face's ring of edges back to the first one. The limit on corners ends
            // the walk if the ring does not close.
            edge = edge->getNextEdgeOfFace();
        } while (edge != first && corners.size() <= size_t(hull.vertices.size()));
        if (corners.size() < 3)
            continue;
        // Newell's normal is sound for any convex polygon.
        double n[3] = {0, 0, 0};
        for (size_t i = 0; i < corners.size(); ++i)
        {
            const btVector3& a = corners[i];
            const btVector3& b = corners[(i + 1) % corners.size()];
            n[0] += double(a.y() - b.y()) * double(a.z() + b.z());
            n[1] += double(a.z() - b.z()) * double(a.x() + b.x());
            n[2] += double(a.x() - b.x()) * double(a.y() + b.y());
        }
        // For the corners (0,0,0), (1,0,0), (0,1,0) the sum is (0,0,1); its length is twice the
        // face's area. A face without area has no direction and is skipped.
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (!(length > 0))
            continue;
        PlaneD plane{{n[0] / length, n[1] / length, n[2] / length}, 0};
        plane.d = -(plane.n[0] * corners[0].x() + plane.n[1] * corners[0].y() + plane.n[2] * corners[0].z());
        // Planes must face outwards, so the centroid has to come out negative. A face at z = 1
        // with normal (0,0,-1) has d = 1 and gives 1 for a centroid at the origin, so it is
        // flipped to (0,0,1) with d = -1.
        if (plane.n[0] * centroid.x() + plane.n[1] * centroid.y() + plane.n[2] * centroid.z() + plane.d > 0)
        {
            for (double& c : plane.n)
                c = -c;
            plane.d = -plane.d;
        }
        mesh->m_Planes.push_back(plane);
        // Splits the face into a fan of triangles, each forming a tetrahedron with the centroid. A
        // unit cube gives 12 of them at 1/12 each, in total 1. The absolute value makes the
        // winding irrelevant.
        for (size_t i = 1; i + 1 < corners.size(); ++i)
        {
            const btVector3 a = corners[0] - centroid, b = corners[i] - centroid, c = corners[i + 1] - centroid;
            volume += std::fabs(double(a.dot(b.cross(c)))) / 6.0;
        }
    }
    mesh->m_Volume = volume;
    // Skipped faces can leave too few planes even though the hull passed the earlier count. The
    // negated comparison refuses a NaN volume too.
    if (mesh->m_Planes.size() < 4 || !(volume > 0))
    {
        delete mesh;
        KIT_ERROR("Cooked convex mesh: the points span no volume");
        return nullptr;
    }
    return mesh;
}
