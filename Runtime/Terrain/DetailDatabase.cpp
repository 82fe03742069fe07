#include "Runtime/Terrain/DetailDatabase.h"

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Terrain/TerrainTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Terrain/TreeDatabase.h"

template <class TransferFunction> void DetailPatch::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(bounds, "bounds");
    TerrainTransfer::TransferAlignedBytes(transfer, layerIndices, "layerIndices");
    TerrainTransfer::TransferAlignedBytes(transfer, numberOfObjects, "numberOfObjects");
}

DetailDatabase::DetailDatabase(TerrainData* owner, TreeDatabase* treeDatabase)
    : m_PrototypesDirty(1), m_Patches(kMemTerrain), m_DetailPrototypes(kMemTerrain), m_Owner(owner),
      m_TreeDatabase(treeDatabase), m_PatchCount(0), m_PatchSamples(8), m_RandomRotations(kMemTerrain),
      m_DetailAtlas(nullptr), m_WavingGrassTint(0.7f, 0.6f, 0.5f, 0.0f), m_WavingGrassStrength(0.5f),
      m_WavingGrassAmount(0.5f), m_WavingGrassSpeed(0.5f), m_RandomState{0, 1, 1812433254u, 1900727103u},
      m_PreloadTextureAtlasData(kMemTerrain)
{
}

DetailDatabase::~DetailDatabase()
{
    if (m_DetailAtlas != nullptr)
    {
        if (m_DetailAtlas->GetInstanceID() == 0)
            DeleteObjectWithoutUnregister(m_DetailAtlas);
        else
            DeleteObject(m_DetailAtlas);
    }
}

template <class TransferFunction> void DetailDatabase::Transfer(TransferFunction& transfer)
{
    TerrainTransfer::TransferExact(transfer, m_Patches, "m_Patches");
    TerrainTransfer::TransferExact(transfer, m_DetailPrototypes, "m_DetailPrototypes");
    transfer.Transfer(m_PatchCount, "m_PatchCount");
    transfer.Transfer(m_PatchSamples, "m_PatchSamples");
    TerrainTransfer::TransferExact(transfer, m_RandomRotations, "m_RandomRotations");
    transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
    transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
    transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
    transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
    TerrainTransfer::TransferExact(transfer, m_TreeDatabase->GetInstances(), "m_TreeInstances");
    TerrainTransfer::TransferExact(transfer, m_TreeDatabase->GetTreePrototypes(), "m_TreePrototypes");
    TerrainTransfer::TransferExact(transfer, m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
}

template void DetailDatabase::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void DetailDatabase::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void DetailDatabase::Transfer<ReferenceRemapTransfer>(ReferenceRemapTransfer&);
template void DetailDatabase::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);

bool DetailDatabase::IsPatchEmpty(int x, int z) const
{
    if (x < 0 || z < 0 || x >= m_PatchCount || z >= m_PatchCount)
        return true;
    const size_t index = size_t(x) + size_t(z) * size_t(m_PatchCount);
    return index >= m_Patches.size() || m_Patches[index].numberOfObjects.empty();
}
