#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Tests/Camera/CameraTestEnvironment.h"

namespace CameraTests
{
namespace
{
struct Triangle
{
    Vector3f a, b, c;
};

// The data folder's built-in mesh of the name as triangles; empty (and a
// failure) when it is missing or open.
std::vector<Triangle> BuiltinTriangles(const char* name)
{
    Mesh* mesh = static_cast<Mesh*>(GetBuiltinResources().Get(ClassID::Mesh, name));
    if (mesh == nullptr)
    {
        ADD_FAILURE() << name << " is not in the built-in resources";
        return {};
    }
    std::vector<Vector3f> vertices(mesh->GetVertexCount());
    mesh->GetVertices(vertices.data());
    dynamic_array<uint32_t> indices(kMemTempAllocId);
    mesh->GetTriangles(indices);
    // A closed surface has every edge once each way.
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    std::vector<Triangle> out;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        out.push_back({vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]});
        for (int e = 0; e < 3; ++e)
            ++edges[{indices[i + e], indices[i + (e + 1) % 3]}];
    }
    for (const auto& edge : edges)
    {
        EXPECT_EQ(1, edge.second) << name << " repeats the edge " << edge.first.first << "-" << edge.first.second;
        EXPECT_EQ(1u, edges.count({edge.first.second, edge.first.first}))
            << name << " is open at " << edge.first.first << "-" << edge.first.second;
    }
    return out;
}

// The face's normal into the mesh: front faces wind so that (b - a) x (c - a)
// points outward.
Vector3f InwardNormal(const Triangle& t)
{
    return -Normalize(Cross(t.b - t.a, t.c - t.a));
}

TEST(BuiltinLightVolumes, ThePointLightMeshesEncloseTheUnitSphereWithinTheCullingsReach)
{
    DataFolderBuiltins builtins;
    for (const char* name : {"icosphere.fbx", "icosahedron.fbx"})
    {
        const std::vector<Triangle> triangles = BuiltinTriangles(name);
        ASSERT_FALSE(triangles.empty()) << name;
        for (const Triangle& t : triangles)
        {
            // Facing out, no nearer to the centre than 1.
            EXPECT_GE(-Dot(InwardNormal(t), t.a), 1.0f - 1e-5f) << name;
            // The light culling takes a point light to cross a clip plane
            // within 1.27 ranges of its centre.
            for (const Vector3f& corner : {t.a, t.b, t.c})
                EXPECT_LE(Magnitude(corner), 1.27f) << name;
        }
    }
    // The sphere follows the sphere more closely than the icosahedron.
    const std::vector<Triangle> sphere = BuiltinTriangles("icosphere.fbx");
    ASSERT_FALSE(sphere.empty());
    EXPECT_LT(Magnitude(sphere[0].a), 1.05f);
}

TEST(BuiltinLightVolumes, TheSpotLightMeshEnclosesItsUnitConeOutToTheRange)
{
    DataFolderBuiltins builtins;
    const std::vector<Triangle> triangles = BuiltinTriangles("pyramid.fbx");
    ASSERT_FALSE(triangles.empty());
    // The cone of slope 1 along z from the apex, cut at z 1 (a spot light's
    // reach along its axis once scaled by its range).
    std::vector<Vector3f> cone{Vector3f(0, 0, 0), Vector3f(0, 0, 1)};
    for (int step = 0; step < 32; ++step)
    {
        const float angle = float(step) * 6.2831853f / 32.0f;
        cone.push_back(Vector3f(std::cos(angle), std::sin(angle), 1.0f));
        cone.push_back(Vector3f(std::cos(angle), std::sin(angle), 1.0f) * 0.5f);
    }
    for (const Triangle& t : triangles)
        for (const Vector3f& point : cone)
            EXPECT_GE(Dot(InwardNormal(t), point - t.a), -1e-5f)
                << point.x << " " << point.y << " " << point.z << " lies outside a face";
}
} // namespace
} // namespace CameraTests
