#pragma once

// The trees of a terrain: prototypes (a prefab and a bend factor) and placed
// instances, and the run-time record derived from each prototype that the
// tree renderer and the imposters draw from.

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/LivePPtr.h"
#include "Runtime/Objects/PPtr.h"

class Material;
class Mesh;
class TerrainData;
namespace Ardyn
{
class GameObject;
}

struct TreeInstance
{
    // Fractions 0..1 of the terrain size.
    Vector3f position{0, 0, 0};
    float widthScale = 0;
    float heightScale = 0;
    ColorRGBA32 color{0, 0, 0, 0};
    ColorRGBA32 lightmapColor{0, 0, 0, 0};
    int index = 0;
    // Squared camera distance of the last render; never stored.
    float temporaryDistance = 0;

    static const char* GetTypeString() { return "TreeInstance"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(position, "position");
        transfer.Transfer(widthScale, "widthScale");
        transfer.Transfer(heightScale, "heightScale");
        transfer.Transfer(color, "color");
        transfer.Transfer(lightmapColor, "lightmapColor");
        transfer.Transfer(index, "index");
    }
};

struct TreePrototype
{
    PPtr<Ardyn::GameObject> prefab;
    float bendFactor = 1;

    static const char* GetTypeString() { return "TreePrototype"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(prefab, "prefab");
        transfer.Transfer(bendFactor, "bendFactor");
    }
};

class TreeDatabase
{
public:
    struct Prototype
    {
        PPtr<Ardyn::GameObject> prefab;
        PPtr<Mesh> mesh;
        dynamic_array<float> halfOverCutoff{kMemTerrain};
        // The prototype's own copies, by instance ID: an unload (the
        // shutdown's passes, a script) may delete them before the prototype.
        dynamic_array<LivePPtr<Material>> materials{kMemTerrain};
        dynamic_array<ColorRGBAf> materialColors{kMemTerrain};
        dynamic_array<LivePPtr<Material>> imposterMaterials{kMemTerrain};
        float treeHeight = 1;
        float treeTop = 1;
        float treeWidth = 1;
        float treeAspectRatio = 1;
        AABB bounds{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
        float bendFactor = 0;

        Prototype() = default;
        ~Prototype();
        Prototype(Prototype&& other) noexcept;
        Prototype& operator=(Prototype&&) = delete;
        Prototype(const Prototype&) = delete;

        void Set(const TreePrototype& source, float sourceBendFactor, TerrainData* terrainData);
        // False when the material's shader has no "BillboardShader".
        bool SetMaterial(int index, Material& material);
    };

    explicit TreeDatabase(TerrainData* owner);
    ~TreeDatabase();
    TreeDatabase(const TreeDatabase&) = delete;
    TreeDatabase& operator=(const TreeDatabase&) = delete;

    void RefreshPrototypes();
    void ValidateTrees();

    TerrainData* GetOwner() const { return m_Owner; }
    dynamic_array<TreePrototype>& GetTreePrototypes() { return m_TreePrototypes; }
    dynamic_array<TreeInstance>& GetInstances() { return m_TreeInstances; }
    const dynamic_array<TreeInstance>& GetInstances() const { return m_TreeInstances; }
    dynamic_array<Prototype>& GetPrototypes() { return m_Prototypes; }
    const dynamic_array<Prototype>& GetPrototypes() const { return m_Prototypes; }
    // Destroys the run-time records (the terrain data's destructor runs it
    // before freeing the stored arrays).
    void ClearPrototypes();

private:
    TerrainData* m_Owner;
    dynamic_array<TreePrototype> m_TreePrototypes;
    dynamic_array<TreeInstance> m_TreeInstances;
    dynamic_array<Prototype> m_Prototypes;
};
