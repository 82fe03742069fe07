#include "Runtime/Navigation/NavMeshSettings.h"

#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"

NavMeshSettings* GetNavMeshSettings()
{
    return static_cast<NavMeshSettings*>(GetManagerPtrByIndex(kNavMeshSettingsSlot));
}

NavMeshSettings::NavMeshSettings(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

NavMeshSettings::~NavMeshSettings()
{
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->Cleanup();
}

void NavMeshSettings::InitializeClass()
{
    CreateNavMeshManager();
}

void NavMeshSettings::CleanupClass()
{
    DestroyNavMeshManager();
}

NavMesh* NavMeshSettings::GetNavMeshAsset()
{
    return m_NavMesh.Resolve();
}

void NavMeshSettings::SetNavMeshAsset(NavMesh* navMesh)
{
    m_NavMesh = navMesh;
}

dtNavMesh* NavMeshSettings::GetNavMesh()
{
    NavMesh* navMesh = m_NavMesh.Resolve();
    return navMesh != nullptr ? navMesh->GetNavMesh() : nullptr;
}

void NavMeshSettings::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    NavMeshManager* manager = GetNavMeshManager();
    NavMesh* navMesh = m_NavMesh.Resolve();
    if (navMesh != nullptr)
    {
        // Always from the stored bytes: carved tiles return to their baked form.
        navMesh->Create();
        if (manager != nullptr)
            manager->Initialize(navMesh->GetNavMesh(),
                                navMesh->GetHeightMeshQuery());
        return;
    }
    if (manager != nullptr)
    {
        manager->Cleanup();
        manager->Initialize(nullptr, nullptr);
    }
}

template <class TransferFunction> void NavMeshSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_NavMesh, "m_NavMesh");
}

IMPLEMENT_OBJECT_CLASS(NavMeshSettings, &NavMeshSettings::InitializeClass, nullptr, &NavMeshSettings::CleanupClass)
