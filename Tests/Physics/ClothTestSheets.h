#pragma once

// Meshes and cloths for the cloth suites: a grid sheet of n x n quads and an
// interactive cloth on a game object made from it.

#include <vector>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/InteractiveCloth.h"

namespace PhysicsTests
{
// Vertex (i, j) of a sheet of quads: i along x, j along z (or along -y for
// a hanging sheet), size by size metres, origin at the first corner.
inline Mesh& MakeSheetMesh(int quads, float size, bool vertical = false, bool normals = true)
{
    Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    Mesh& mesh = *static_cast<Mesh*>(object);
    const int side = quads + 1;
    std::vector<Vector3f> positions, normalValues;
    std::vector<Vector2f> uvs;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
        {
            const float x = size * float(i) / float(quads), t = size * float(j) / float(quads);
            positions.push_back(vertical ? Vector3f(x, -t, 0) : Vector3f(x, 0, t));
            normalValues.push_back(vertical ? Vector3f(0, 0, 1) : Vector3f(0, 1, 0));
            uvs.push_back(Vector2f(float(i) / float(quads), float(j) / float(quads)));
        }
    std::vector<uint32_t> triangles;
    for (int j = 0; j < quads; ++j)
        for (int i = 0; i < quads; ++i)
        {
            const uint32_t a = uint32_t(j * side + i), b = a + 1, c = a + uint32_t(side), d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    mesh.SetVertices(positions.data(), uint32_t(positions.size()));
    if (normals)
        mesh.SetNormals(normalValues.data(), uint32_t(normalValues.size()));
    mesh.SetUV(0, uvs.data(), uint32_t(uvs.size()));
    mesh.SetIndices(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles);
    return mesh;
}
} // namespace PhysicsTests
