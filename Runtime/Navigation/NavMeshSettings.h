#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Navigation/NavMeshDynamicConnections.h"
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

    // Off-mesh connections of the live mesh; each does nothing (false, 0 or
    // null) without one. Cost and activation changes make paths stale.
    // The user identifier of a baked connection; true only for a reference
    // to a connection polygon of the mesh.
    bool BindOffMeshLink(uint32_t reference, uint32_t userID);
    // The dynamic connection's cost or else the baked one's; negative is -1.
    void SetOffMeshLinkCost(uint32_t reference, float cost);
    // A baked connection polygon's flags: 1 << area when activated, else 0.
    void SetOffMeshLinkActivated(uint32_t reference, bool activated);
    float GetOffMeshLinkCost(uint32_t reference);
    uint32_t AddOffMeshConnection(const Vector3f& start, const Vector3f& end, uint32_t userID, bool bidirectional,
                                  uint32_t area);
    void RemoveOffMeshConnection(uint32_t reference);
    NavMeshDynamicConnections::Connection* GetOffMeshConnection(uint32_t reference);
    // Every dynamic connection leaves the mesh.
    void RemoveAllOffMeshConnections();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~NavMeshSettings() override;

private:
    PPtr<NavMesh> m_NavMesh;
};

// The settings in manager slot 21, or null when the scene has none.
NavMeshSettings* GetNavMeshSettings();
