#pragma once

// The asset of one terrain surface: its heightmap, splat, detail and tree
// databases, and the game objects told when it changes.

#include <set>

#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TreeDatabase.h"

class TerrainData : public NamedObject
{
    DECLARE_OBJECT_CLASS(TerrainData, NamedObject)
public:
    // The "TerrainChangedFlags" this asset sends.
    enum
    {
        kChangedTreeOrWholeAsset = 8,
        kChangedWillBeDestroyed = 256
    };

    TerrainData(MemoryLabel label, ObjectCreationMode mode);

    // Creates the terrain manager and installs it; clean-up destroys it.
    static void InitializeClass();
    static void CleanupClass();

    void ThreadAwake() override;
    void OnLoaded(int mode) override;
    void CheckConsistency() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Sends "OnTerrainChanged" with flags to every user that still exists.
    void SendTerrainChanged(int flags);
    // Users are game objects, kept by instance ID in ascending order.
    void AddUser(int gameObjectInstanceID) { m_Users.insert(gameObjectInstanceID); }
    void RemoveUser(int gameObjectInstanceID) { m_Users.erase(gameObjectInstanceID); }
    const std::set<int>& GetUsers() const { return m_Users; }

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

protected:
    ~TerrainData() override;

private:
    SplatDatabase m_SplatDatabase;
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    std::set<int> m_Users;
};

// Registers the terrain module's classes: TerrainData, Tree, then
// TerrainCollider (after the collider base when that is missing).
void RegisterTerrainClasses();
