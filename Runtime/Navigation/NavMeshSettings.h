#pragma once

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

class dtNavMesh;
class NavMesh;

// The scene's navigation settings (manager slot 21): the NavMesh asset the
// scene walks on. Its class initialisation creates the navigation manager;
// loading it creates the mesh and (re)starts the crowd on it.
class NavMeshSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(NavMeshSettings, LevelGameManager)
public:
    NavMeshSettings(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    void OnLoaded(int mode) override;

    NavMesh* GetNavMeshAsset();
    void SetNavMeshAsset(NavMesh* navMesh);
    // The live mesh of the asset; null when the asset does not resolve or
    // has no mesh.
    dtNavMesh* GetNavMesh();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~NavMeshSettings() override;

private:
    PPtr<NavMesh> m_NavMesh;
};

// The settings in manager slot 21, or null when the scene has none.
NavMeshSettings* GetNavMeshSettings();
