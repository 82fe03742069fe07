#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/dynamic_array.h"

class Mesh;
class NxClothMesh;
struct NxMeshData;

// What a cloth simulates and draws, built from a mesh: the welded simulated
// mesh (whose arrays the kit writes after each step, with room for the
// vertices and triangles tearing adds), and a separate render mesh of the
// source mesh's own vertices when welded vertices differ in UV or colour,
// with the per-vertex attributes copied from the mesh. The render arrays are
// either all the simulated arrays (no remap) or all the separate ones (the
// remap gives each render vertex its simulated vertex). Main thread only.
class ClothMeshData
{
public:
    ClothMeshData();
    ClothMeshData(const ClothMeshData&) = delete;
    ClothMeshData& operator=(const ClothMeshData&) = delete;

    // Builds every array and count from the mesh. externalVertices keeps the
    // remap (a skinned mesh's vertices stay its own) and copies no
    // attributes; tearReserve multiplies the room of the simulated arrays
    // (2 or more also makes the parent indices). With localToWorld the
    // simulated positions (and, by rotationToWorld, normals and tangents)
    // are put into world space. False when the mesh's data cannot be read;
    // nothing changes then.
    bool Setup(Mesh& mesh, bool externalVertices, int tearReserve, const Matrix4x4f* localToWorld = nullptr,
               const Matrix4x4f* rotationToWorld = nullptr);
    // Takes over what the kit reported since the last call: torn vertices
    // (attributes copied from their parents), the render mesh's positions and
    // normals, and new triangles. Reported counts past the arrays' room are
    // taken as the room.
    void ProcessForRenderer();
    // Points the kit's receive buffers into the simulated arrays and counts.
    void FillMeshData(NxMeshData& data);
    // The simulated mesh cooked and made a kit cloth mesh by the SDK; null
    // (with "Failed cooking cloth" when cooking failed) otherwise.
    NxClothMesh* CookClothMesh(bool tearable) const;

    bool HasRemap() const { return !m_VertexRemap.empty(); }
    const dynamic_array<Vector3f>& GetRenderPositions() const { return *m_RenderPositions; }
    const dynamic_array<Vector3f>& GetRenderNormals() const { return *m_RenderNormals; }
    const dynamic_array<uint16_t>& GetRenderIndices() const { return *m_RenderIndices; }

    uint32_t m_SimulatedVertexCount = 0;
    uint32_t m_ReportedVertexCount = 0;
    uint32_t m_RenderVertexCount = 0;
    uint32_t m_SimulatedIndexCount = 0;
    uint32_t m_ReportedIndexCount = 0;
    uint32_t m_RenderIndexCount = 0;
    dynamic_array<Vector3f> m_SimulatedPositions;
    dynamic_array<Vector3f> m_SeparatePositions;
    dynamic_array<Vector3f> m_SimulatedNormals;
    dynamic_array<Vector3f> m_SeparateNormals;
    dynamic_array<uint16_t> m_SimulatedIndices;
    dynamic_array<uint16_t> m_SeparateIndices;
    dynamic_array<Vector4f> m_Tangents;
    dynamic_array<Vector2f> m_UV0;
    dynamic_array<Vector2f> m_UV1;
    dynamic_array<uint32_t> m_Colors;
    uint32_t m_ReportedParentCount = 0;
    dynamic_array<uint16_t> m_ParentIndices;
    dynamic_array<uint16_t> m_VertexRemap;

private:
    void PointRenderAt(bool separate);

    dynamic_array<Vector3f>* m_RenderPositions;
    dynamic_array<Vector3f>* m_RenderNormals;
    dynamic_array<uint16_t>* m_RenderIndices;
};
