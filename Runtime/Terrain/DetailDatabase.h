#pragma once

// Grass and small objects on a terrain: detail layers (prototypes) and, per
// detail patch, one 8-bit object count per cell and layer. The tree arrays
// of the terrain are stored with this record.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/PPtr.h"

class Mesh;
class TerrainData;
class Texture2D;
class TreeDatabase;
namespace Ardyn
{
class GameObject;
}

struct DetailPatch
{
    AABB bounds{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
    // Run time only.
    uint8_t dirty = 0;
    // The prototype index of each layer present in the patch.
    dynamic_array<uint8_t> layerIndices{kMemTerrain};
    // Per layer position i, S * S counts: cell (cx, cz) at (i * S + cz) * S + cx.
    dynamic_array<uint8_t> numberOfObjects{kMemTerrain};

    static const char* GetTypeString() { return "DetailPatch"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct DetailPrototype
{
    enum RenderMode
    {
        kBillboardGrass = 0,
        kVertexLit = 1,
        kWavingGrass = 2
    };

    PPtr<Ardyn::GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1;
    float maxWidth = 2;
    float minHeight = 1;
    float maxHeight = 2;
    float noiseSpread = 10;
    float bendFactor = 1;
    ColorRGBAf healthyColor{67 / 255.0f, 249 / 255.0f, 42 / 255.0f, 1};
    ColorRGBAf dryColor{205 / 255.0f, 188 / 255.0f, 26 / 255.0f, 1};
    float lightmapFactor = 1;
    int renderMode = kWavingGrass;
    int usePrototypeMesh = 0;
    // The prototype's geometry, built at run time.
    dynamic_array<Vector3f> vertices{kMemTerrain};
    dynamic_array<Vector3f> normals{kMemTerrain};
    dynamic_array<Vector2f> uvs{kMemTerrain};
    dynamic_array<ColorRGBA32> colors{kMemTerrain};
    dynamic_array<uint16_t> triangles{kMemTerrain};

    static const char* GetTypeString() { return "DetailPrototype"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(prototype, "prototype");
        transfer.Transfer(prototypeTexture, "prototypeTexture");
        transfer.Transfer(minWidth, "minWidth");
        transfer.Transfer(maxWidth, "maxWidth");
        transfer.Transfer(minHeight, "minHeight");
        transfer.Transfer(maxHeight, "maxHeight");
        transfer.Transfer(noiseSpread, "noiseSpread");
        transfer.Transfer(bendFactor, "bendFactor");
        transfer.Transfer(healthyColor, "healthyColor");
        transfer.Transfer(dryColor, "dryColor");
        transfer.Transfer(lightmapFactor, "lightmapFactor");
        transfer.Transfer(renderMode, "renderMode");
        transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
    }
};

class DetailDatabase
{
public:
    DetailDatabase(TerrainData* owner, TreeDatabase* treeDatabase);
    ~DetailDatabase();
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    static const char* GetTypeString() { return "DetailDatabase"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    enum
    {
        // The most vertices one patch mesh holds.
        kMaxPatchMeshVertices = 50000
    };
    // The vertex and index counts of one patch mesh.
    struct MeshSize
    {
        int vertexCount = 0;
        int indexCount = 0;
    };

    void SetDirty() { m_PrototypesDirty = 1; }
    bool IsDirty() const { return m_PrototypesDirty != 0; }
    bool IsPatchEmpty(int x, int z) const;

    int GetPatchCount() const { return m_PatchCount; }
    int GetPatchSamples() const { return m_PatchSamples; }
    dynamic_array<DetailPatch>& GetPatches() { return m_Patches; }
    dynamic_array<DetailPrototype>& GetDetailPrototypes() { return m_DetailPrototypes; }
    dynamic_array<Vector3f>& GetRandomRotations() { return m_RandomRotations; }
    dynamic_array<PPtr<Texture2D>>& GetPreloadTextureAtlasData() { return m_PreloadTextureAtlasData; }
    const ColorRGBAf& GetWavingGrassTint() const { return m_WavingGrassTint; }
    float GetWavingGrassStrength() const { return m_WavingGrassStrength; }
    float GetWavingGrassAmount() const { return m_WavingGrassAmount; }
    float GetWavingGrassSpeed() const { return m_WavingGrassSpeed; }
    Texture2D* GetDetailAtlas() const { return m_DetailAtlas; }
    const dynamic_array<Rectf>& GetAtlasRects() const { return m_AtlasRects; }

    // The loading thread's packing of the stored atlas textures.
    void CreateDetailAtlas();
    void UpdateDetailPrototypesIfDirty()
    {
        if (m_PrototypesDirty != 0)
            RefreshPrototypesAndAtlas();
    }
    // Prototype geometry, the atlas and the uvs mapped into it.
    void RefreshPrototypesAndAtlas();
    // Builds every prototype's geometry; textures gets one entry per
    // prototype (null for those that failed or have none).
    void SetupPrototypes(std::vector<Texture2D*>& textures);

    // The meshes the objects of a patch and render mode fill: objects are
    // counted per cell (count times density plus the dither term, truncated)
    // and a mesh is full before an object would take it past
    // kMaxPatchMeshVertices, when the next one starts.
    void ComputePatchMeshSizes(const DetailPatch& patch, int renderMode, float density,
                               std::vector<MeshSize>& sizes) const;
    // The totals of those meshes.
    void ComputePatchMeshSize(const DetailPatch& patch, int renderMode, float density, int& vertexCount,
                              int& indexCount) const;
    // New meshes for patch (x, z), appended to meshes (none when the patch
    // has no object of the mode); the caller owns them.
    void BuildPatchMeshes(int x, int z, const Vector3f& terrainSize, int lightmapIndex, int renderMode,
                          float density, std::vector<Mesh*>& meshes);

    // For code that builds terrains (tests, tools).
    void SetPatchLayout(int patchCount, int patchSamples)
    {
        m_PatchCount = patchCount;
        m_PatchSamples = patchSamples;
    }

private:
    uint8_t m_PrototypesDirty;
    dynamic_array<DetailPatch> m_Patches;
    dynamic_array<DetailPrototype> m_DetailPrototypes;
    TerrainData* m_Owner;
    TreeDatabase* m_TreeDatabase;
    int m_PatchCount;
    int m_PatchSamples;
    dynamic_array<Vector3f> m_RandomRotations;
    Texture2D* m_DetailAtlas;
    ColorRGBAf m_WavingGrassTint;
    float m_WavingGrassStrength;
    float m_WavingGrassAmount;
    float m_WavingGrassSpeed;
    uint32_t m_RandomState[4];
    dynamic_array<PPtr<Texture2D>> m_PreloadTextureAtlasData;
    dynamic_array<Rectf> m_AtlasRects;

    void SeedRandom(uint32_t seed);
    uint32_t NextRandom();
    float RandomFloat() { return float(NextRandom() & 0x7FFFFF) * 1.1920930e-07f; }
    void MapUVsIntoAtlas(const dynamic_array<Rectf>& rects);
    void GeneratePatchMeshes(int px, int pz, const Vector3f& terrainSize, int renderMode, float density,
                             const std::vector<MeshSize>& sizes, std::vector<Mesh*>& meshes);
    // Calls visit(prototype, cell, cx, cz, objects) for each cell of the
    // patch with objects of the render mode, in the order meshes are
    // filled; stops when visit answers false.
    template <class Visit>
    void ForEachObjectCell(const DetailPatch& patch, int renderMode, float density, Visit&& visit) const;
};

// destination[first + k] = source[k] * (colour + 1) / 256, per channel.
void ModulateColors32(const ColorRGBA32* source, ColorRGBA32* destination, ColorRGBA32 color, int first, int count);

// The ordered-dither value (1..64) of a detail cell.
int DetailDitherValue(int cx, int cz);
