/*
 * Ties the life of a terrain asset to the parts that depend on it: loading brings its databases
 * and heightmap up to date, and SendTerrainChanged tells the user game objects of a load and of
 * the asset's end. Loading has two paths. With the value 2 set in mode, OnLoaded uploads the base
 * map that ThreadAwake calculated; otherwise it recalculates one that is dirty. Class set-up and
 * clean-up create and destroy the terrain manager.
 */
#include "Runtime/Terrain/TerrainData.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/Tree.h"

TerrainData::TerrainData(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_SplatDatabase(this), m_TreeDatabase(this), m_DetailDatabase(this, &m_TreeDatabase),
      m_Heightmap(this)
{
}

TerrainData::~TerrainData()
{
    // Sent while the heightmap is still whole, because a TerrainCollider that hears it unlinks its
    // node from the heightmap's list.
    SendTerrainChanged(kChangedWillBeDestroyed);
    m_Users.clear();
    // The members go in reverse order: heightmap, detail, tree, splat.
}

void TerrainData::InitializeClass()
{
    CreateTerrainManager();
}

void TerrainData::CleanupClass()
{
    DestroyTerrainManager();
}

template <class TransferFunction> void TerrainData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase", 1);
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase", 1);
    transfer.Transfer(m_Heightmap, "m_Heightmap", 1);
    // Checked only after reading; writing leaves the heightmap as it is.
    if constexpr (TransferFunction::IsReading())
        m_Heightmap.CheckLoadedData();
}

void TerrainData::ThreadAwake()
{
    Super::ThreadAwake();
    m_SplatDatabase.RecalculateBasemap(false);
    m_DetailDatabase.SetDirty();
    m_DetailDatabase.CreateDetailAtlas();
}

void TerrainData::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    const bool threaded = (mode & 2) != 0;
    m_SplatDatabase.Init(mode);
    m_DetailDatabase.SetDirty();
    if (threaded)
        m_DetailDatabase.UpdateDetailPrototypesIfDirty();
    // Prototypes are refreshed before the message, so that receivers find them current.
    m_TreeDatabase.RefreshPrototypes();
    SendTerrainChanged(kChangedTreeOrWholeAsset);
    m_Heightmap.UpdatePhysics();
    if (threaded)
        m_SplatDatabase.UploadBasemap();
    else
        m_SplatDatabase.RecalculateBasemapIfDirty();
}

void TerrainData::CheckConsistency()
{
    Super::CheckConsistency();
    m_TreeDatabase.ValidateTrees();
}

void TerrainData::SendTerrainChanged(int flags)
{
    // A handler may add or remove users: walk a copy.
    const std::set<int> users = m_Users;
    for (int id : users)
    {
        Object* object = FindObjectForInstanceID(id);
        // A user whose object is gone, or is not a game object, is skipped but stays in the set.
        if (object == nullptr || !IsDerivedFrom(object->GetClassID(), ClassID::GameObject))
            continue;
        MessageData data;
        data.SetInt(flags);
        static_cast<Ardyn::GameObject*>(object)->SendMessage(kTerrainChanged, data);
    }
}

IMPLEMENT_OBJECT_CLASS(TerrainData, &TerrainData::InitializeClass, nullptr, &TerrainData::CleanupClass)

void RegisterTerrainClasses()
{
    TerrainData::RegisterKeptClass();
    Tree::RegisterKeptClass();
    TerrainCollider::RegisterKeptClass();
    Terrain::RegisterKeptClass();
}
