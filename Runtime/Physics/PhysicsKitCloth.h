#pragma once

// The physics kit's cloth meshes and the buffers a kit cloth writes its
// simulated mesh into.

#include "Runtime/Physics/PhysicsKitTypes.h"

enum NxClothMeshFlags
{
    NX_CLOTH_MESH_16_BIT_INDICES = 0x2,
    // Room for tearing: the cooked mesh keeps what splitting needs.
    NX_CLOTH_MESH_TEARABLE = 0x100,
};

// What cooking makes a cloth mesh of: points and triangles (16- or 32-bit).
struct NxClothMeshDesc
{
    NxU32 numVertices = 0;
    NxU32 numTriangles = 0;
    NxU32 pointStrideBytes = 0;
    NxU32 triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    NxU32 flags = 0;
    const void* vertexMasses = nullptr;
    const void* vertexFlags = nullptr;
    float weldingDistance = 0;
};

class NxClothMesh
{
public:
    virtual ~NxClothMesh() = default;
    virtual NxU32 getVertexCount() const = 0;
    virtual NxU32 getTriangleCount() const = 0;
    virtual bool isTearable() const = 0;
    // The kit cloths that use it; it lives on until the last of them goes.
    virtual NxU32 getReferenceCount() const = 0;
};

enum NxMeshDataFlags
{
    NX_MDF_16_BIT_INDICES = 0x1,
};

// The receive buffers of a kit cloth: after each simulation the kit writes
// at most the maximum of each into them and the counts through the
// pointers. A null buffer receives nothing.
struct NxMeshData
{
    void* verticesPosBegin = nullptr;
    void* verticesNormalBegin = nullptr;
    NxU32 verticesPosByteStride = 0;
    NxU32 verticesNormalByteStride = 0;
    NxU32 maxVertices = 0;
    NxU32* numVerticesPtr = nullptr;
    void* indicesBegin = nullptr;
    NxU32 indicesByteStride = 0;
    NxU32 maxIndices = 0;
    NxU32* numIndicesPtr = nullptr;
    void* parentIndicesBegin = nullptr;
    NxU32 parentIndicesByteStride = 0;
    NxU32 maxParentIndices = 0;
    NxU32* numParentIndicesPtr = nullptr;
    NxU32 flags = 0;
};
