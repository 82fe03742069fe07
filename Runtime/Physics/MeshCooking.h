#pragma once

// Collision data taken from meshes and cooked into the physics kit's
// triangle and convex meshes. Extraction and cooking touch no scene, so the
// loading thread may cook; creating the kit mesh needs the SDK.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"

class Mesh;
class MemoryStream;
class NxTriangleMesh;
class NxConvexMesh;
struct Matrix4x4f;

// The mesh's positions welded by equal position and its triangles (strips
// converted) rewritten through remap, which receives each mesh vertex's new
// index. False, silently, for a mesh without vertices; with an error for an
// unreadable mesh or a submesh that is not triangles or a strip.
bool ExtractCollisionData(Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& indices,
                          dynamic_array<uint16_t>& remap);

// Cooks the mesh (convex 1: the hull of its points) into the stream. A flags
// value other than 0 turns the points by the matrix's 3x3 part; bit 4 also
// flips the triangles' winding, for a mirroring matrix.
bool CookMesh(Mesh& mesh, int convex, const Matrix4x4f& transform, int flags, MemoryStream& stream);
// A new stream of the mesh cooked with the identity and no flags; empty when
// cooking failed. The caller deletes it.
MemoryStream* CookMeshToNewStream(Mesh& mesh, int convex);
// The kit mesh (NxConvexMesh* for convex 1, else NxTriangleMesh*), or null.
void* CookAndCreateMesh(Mesh& mesh, int convex, const Matrix4x4f& transform, int flags);
// The kit mesh read from cooked data, or null.
void* CreateMeshFromStream(int convex, MemoryStream& stream);
