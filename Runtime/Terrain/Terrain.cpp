/*
 * Keeps a terrain component's stored drawing settings and copies them into the PlacedTerrain that
 * the terrain manager draws from. Resetting, transfer and range checks touch only the stored
 * fields; ApplySettings is the step that carries them over, and it drops the renderers so that
 * they are built again from the new values. Enlist hands the manager a reference to m_Placed and
 * Delist takes it back. Between the two m_Placed.gameObject is set, and that pointer is what
 * IsPlaced tests.
 */
#include "Runtime/Terrain/Terrain.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Player/ModuleInterfaces/ITerrainManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
// A finite value clamped into [low, high]; what is not a number becomes low.
float Clamped(float value, float low, float high)
{
    // std::clamp alone would let NaN through, since both of its comparisons are false. For the
    // pixel error's range of 1 to 200, 0.5 gives 1, 500 gives 200 and NaN gives 1.
    return std::isnan(value) ? low : std::clamp(value, low, high);
}
} // namespace

Terrain::Terrain(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    SetDefaults();
}

Terrain::~Terrain()
{
    // The manager holds a bare pointer to m_Placed, which would dangle if a terrain died while
    // still placed.
    if (IsPlaced())
    {
        if (ITerrainManager* manager = GetITerrainManager())
            manager->RemovePlacedTerrain(m_Placed);
    }
}

void Terrain::Reset()
{
    Super::Reset();
    SetDefaults();
}

void Terrain::SetDefaults()
{
    // The defaults come from a fresh PlacedTerrain, so they are written down in one place. The
    // terrain data and the material template are left as they are.
    const PlacedTerrain defaults;
    m_TreeDistance = defaults.treeDistance;
    m_TreeBillboardDistance = defaults.billboardDistance;
    m_TreeCrossFadeLength = defaults.crossFadeLength;
    m_DetailObjectDistance = defaults.detailDistance;
    m_DetailObjectDensity = defaults.detailDensity;
    m_HeightmapPixelError = defaults.pixelError;
    m_HeightmapMaximumLOD = defaults.maxLod;
    m_BasemapDistance = defaults.baseMapDistance;
    m_LightmapIndex = defaults.lightmapIndex;
    m_CastShadows = defaults.castShadows;
    m_DrawTreesAndFoliage = defaults.drawFoliage;
}

void Terrain::CheckConsistency()
{
    Super::CheckConsistency();
    m_TreeDistance = Clamped(m_TreeDistance, 0.0f, 1e6f);
    m_TreeBillboardDistance = Clamped(m_TreeBillboardDistance, 0.0f, 1e6f);
    m_TreeCrossFadeLength = Clamped(m_TreeCrossFadeLength, 0.0f, 1e6f);
    m_DetailObjectDistance = Clamped(m_DetailObjectDistance, 0.0f, 1e6f);
    m_DetailObjectDensity = Clamped(m_DetailObjectDensity, 0.0f, 1.0f);
    m_HeightmapPixelError = Clamped(m_HeightmapPixelError, 1.0f, 200.0f);
    m_HeightmapMaximumLOD = std::clamp(m_HeightmapMaximumLOD, 0, 8);
    m_BasemapDistance = Clamped(m_BasemapDistance, 0.0f, 1e6f);
}

void Terrain::ApplySettings()
{
    m_Placed.terrainData = m_TerrainData;
    m_Placed.treeDistance = m_TreeDistance;
    m_Placed.billboardDistance = m_TreeBillboardDistance;
    m_Placed.crossFadeLength = m_TreeCrossFadeLength;
    m_Placed.detailDistance = m_DetailObjectDistance;
    m_Placed.detailDensity = m_DetailObjectDensity;
    m_Placed.pixelError = m_HeightmapPixelError;
    m_Placed.maxLod = m_HeightmapMaximumLOD;
    m_Placed.baseMapDistance = m_BasemapDistance;
    m_Placed.castShadows = m_CastShadows;
    m_Placed.drawFoliage = m_DrawTreesAndFoliage;
    m_Placed.materialTemplate = m_MaterialTemplate;
    m_Placed.SetLightmapIndex(m_LightmapIndex);
    // Renderers made for other data or settings are made anew.
    m_Placed.FlushRenderers();
}

void Terrain::SetTerrainData(PPtr<TerrainData> terrainData)
{
    m_TerrainData = terrainData;
    // An unplaced terrain only stores the reference; Enlist copies it later.
    if (IsPlaced())
        ApplySettings();
}

void Terrain::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    if (IsPlaced())
        ApplySettings();
}

void Terrain::Enlist()
{
    ITerrainManager* manager = GetITerrainManager();
    if (manager == nullptr)
        return;
    // Settings go in before the manager can see m_Placed. Without a manager the game object stays
    // unset, so Delist and the destructor have nothing to undo.
    ApplySettings();
    m_Placed.gameObject = GetGameObject();
    manager->AddPlacedTerrain(m_Placed);
}

void Terrain::Delist()
{
    if (!IsPlaced())
        return;
    if (ITerrainManager* manager = GetITerrainManager())
        manager->RemovePlacedTerrain(m_Placed);
    m_Placed.FlushRenderers();
    // Cleared last, because it ends IsPlaced: a second Delist or the destructor then does nothing.
    m_Placed.gameObject = nullptr;
}

template <class TransferFunction> void Terrain::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_TerrainData, "m_TerrainData");
    transfer.Transfer(m_TreeDistance, "m_TreeDistance");
    transfer.Transfer(m_TreeBillboardDistance, "m_TreeBillboardDistance");
    transfer.Transfer(m_TreeCrossFadeLength, "m_TreeCrossFadeLength");
    transfer.Transfer(m_DetailObjectDistance, "m_DetailObjectDistance");
    transfer.Transfer(m_DetailObjectDensity, "m_DetailObjectDensity");
    transfer.Transfer(m_HeightmapPixelError, "m_HeightmapPixelError");
    transfer.Transfer(m_HeightmapMaximumLOD, "m_HeightmapMaximumLOD");
    transfer.Transfer(m_BasemapDistance, "m_BasemapDistance");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex");
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_DrawTreesAndFoliage, "m_DrawTreesAndFoliage");
    // The bools before this can leave the stream at an odd offset, so it is aligned before the
    // next reference.
    transfer.Align();
    transfer.Transfer(m_MaterialTemplate, "m_MaterialTemplate");
}

IMPLEMENT_OBJECT_CLASS(Terrain)
