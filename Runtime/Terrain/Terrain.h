#pragma once

// A terrain standing in a scene: its terrain data drawn at its game object's
// position with its drawing settings. While it is enabled it is one of the
// terrain manager's placed terrains, so every camera that sees its layer
// draws its patches, trees and details.

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Terrain/TerrainManager.h"

class Material;
class TerrainData;

class Terrain : public Behaviour
{
    DECLARE_OBJECT_CLASS(Terrain, Behaviour)
public:
    Terrain(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void CheckConsistency() override;
    void OnLoaded(int mode) override;
    void Enlist() override;
    void Delist() override;

    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    void SetTerrainData(PPtr<TerrainData> terrainData);
    const PlacedTerrain& GetPlacedTerrain() const { return m_Placed; }
    bool IsPlaced() const { return m_Placed.gameObject != nullptr; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~Terrain() override;

private:
    void SetDefaults();
    // The stored settings into the placed terrain, whose renderers are then
    // built again.
    void ApplySettings();

    PPtr<TerrainData> m_TerrainData;
    float m_TreeDistance;
    float m_TreeBillboardDistance;
    float m_TreeCrossFadeLength;
    float m_DetailObjectDistance;
    float m_DetailObjectDensity;
    float m_HeightmapPixelError;
    int m_HeightmapMaximumLOD;
    float m_BasemapDistance;
    int m_LightmapIndex;
    bool m_CastShadows;
    bool m_DrawTreesAndFoliage;
    PPtr<Material> m_MaterialTemplate;
    PlacedTerrain m_Placed;
};
