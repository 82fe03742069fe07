#pragma once

// The height part of a terrain data asset: 16-bit samples on a grid with a
// uniform scale, per-patch errors and min/max heights for the patch
// renderer, and the physics kit height field its terrain colliders share.
// Sample (x, z) is element x * m_Height + z; a sample s stands for the local
// height s * m_Scale.y / 32766.

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"

class PhysicMaterial;
class TerrainData;
class TerrainRenderer;
class Collider;
class VBO;
struct NxHeightFieldDesc;

// The arguments of a patch's draw call.
struct TerrainPatchDrawRecord
{
    uint32_t firstIndexByte = 0;
    uint32_t indexCount = 0;
    int topology = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

// The terrain colliders over the heightmap's height field; the nodes are
// theirs.
typedef List<Collider> HeightmapColliderList;

// What a patch needs to know of the terrains next to it: their renderers'
// neighbour links and terrain data. The patch renderer implements it.
class TerrainNeighbours
{
public:
    enum Side
    {
        kNegativeX = 0,
        kPositiveX = 1,
        kPositiveZ = 2,
        kNegativeZ = 3
    };
    virtual ~TerrainNeighbours() {}
    virtual TerrainNeighbours* GetNeighbour(int side) const = 0;
    virtual TerrainData* GetNeighbourTerrainData() const = 0;
};

class Heightmap
{
public:
    enum
    {
        kPatchSize = 16,
        kPatchVertices = 17,
        kPatchVertexCount = 17 * 17
    };

    explicit Heightmap(TerrainData* owner);
    virtual ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;

    static const char* GetTypeString() { return "Heightmap"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // False with an error naming the owner when the stored sizes do not fit
    // together; the heightmap then behaves as empty. Run after every read.
    bool CheckLoadedData();
    bool IsValid() const { return m_Valid; }

    float GetHeight(int x, int z) const;
    float GetInterpolatedHeight(float u, float v) const;
    Vector3f CalculateNormalSobel(int x, int z) const;
    Vector3f GetInterpolatedNormal(float u, float v) const;
    float GetHeightRespectingNeighbors(int x, int z, const TerrainNeighbours* renderer) const;
    Vector3f GetNormalRespectingNeighbors(int x, int z, const TerrainNeighbours* renderer) const;
    Vector3f GetSize() const;

    int GetPatchIndex(int x, int z, int level) const;
    // Patches over all levels, 0 for an empty heightmap.
    int GetTotalPatchCount() const;
    float GetPrecomputedError(int x, int z, int level) const;
    AABB GetPatchBounds(int x, int z, int level) const;
    // The 289 vertices of a patch into three strided streams (any may be null).
    void FillPatchVertices(float* positions, int positionStride, float* normals, int normalStride, float* uvs,
                           int uvStride, int x, int z, int level, const TerrainNeighbours* renderer) const;
    // The patch's 289 vertices (position, normal, uv, the uv again as the
    // lightmap uv; 32 bytes each) into the buffer; the record takes the
    // vertex count and bounds the patch bounds.
    void UpdatePatchMesh(VBO& vbo, TerrainPatchDrawRecord& record, AABB& bounds, int x, int z, int level,
                         const TerrainNeighbours* renderer) const;
    // The shared strip of the edge mask into the buffer.
    static void UpdatePatchIndices(VBO& vbo, TerrainPatchDrawRecord& record, int edgeMask);

    int GetMaterialIndex() const;
    // Fills the description; its sample array is the caller's to free with
    // FreeDescSamples.
    void BuildDesc(NxHeightFieldDesc& desc) const;
    static void FreeDescSamples(NxHeightFieldDesc& desc);
    void CreateNxHeightField();
    void UpdateNxHeightField();
    void* GetNxHeightField();
    void* GetNxHeightFieldIfCreated() const { return m_HeightField; }
    void ReleaseNxHeightField();
    void UpdatePhysics();

    HeightmapColliderList& GetColliders() { return m_Colliders; }
    TerrainData* GetOwner() const { return m_Owner; }
    int GetWidth() const { return m_Width; }
    int GetHeightSamples() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    const Vector3f& GetScale() const { return m_Scale; }
    const dynamic_array<int16_t>& GetHeights() const { return m_Heights; }
    const dynamic_array<float>& GetPrecomputedErrors() const { return m_PrecomputedError; }
    const dynamic_array<float>& GetMinMaxPatchHeights() const { return m_MinMaxPatchHeights; }
    PPtr<PhysicMaterial> GetDefaultPhysicMaterial() const { return m_DefaultPhysicMaterial; }

    // For tests and tools that build heightmaps from code; CheckLoadedData
    // runs after.
    void SetData(int width, int height, int levels, const Vector3f& scale, const dynamic_array<int16_t>& heights,
                 const dynamic_array<float>& errors, const dynamic_array<float>& minMax);
    void SetDefaultPhysicMaterial(PPtr<PhysicMaterial> material) { m_DefaultPhysicMaterial = material; }

private:
    float RawHeight(int x, int z) const;
    template <class Sample>
    Vector3f SobelFrom(int x, int z, const Sample& sample) const;

    TerrainData* m_Owner;
    dynamic_array<int16_t> m_Heights;
    dynamic_array<float> m_PrecomputedError;
    dynamic_array<float> m_MinMaxPatchHeights;
    HeightmapColliderList m_Colliders;
    int m_Width;
    int m_Height;
    int m_Levels;
    Vector3f m_Scale;
    PPtr<PhysicMaterial> m_DefaultPhysicMaterial;
    void* m_HeightField;
    bool m_Valid;
};
