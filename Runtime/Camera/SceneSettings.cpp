#include "Runtime/Camera/SceneSettings.h"

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Objects/ImplementObjectClass.h"

SceneSettings::SceneSettings(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

SceneSettings::~SceneSettings() = default;

void SceneSettings::InitializeClass()
{
    CreateScene();
}

void SceneSettings::CleanupClass()
{
    DestroyScene();
}

template <class TransferFunction> void SceneSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PVSData, "m_PVSData");
    transfer.Align();
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
    transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
}

IMPLEMENT_OBJECT_CLASS(SceneSettings, &SceneSettings::InitializeClass, nullptr, &SceneSettings::CleanupClass)
