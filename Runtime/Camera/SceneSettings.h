#pragma once

// A scene's baked occlusion data (manager slot 17): the data bytes, the
// renderers its objects stand for and the occlusion portals. Its class
// initialisation makes the renderer scene and its clean-up destroys it.
//
// No occlusion kit is built in this player, so the bytes are kept (and
// written back as they were read) but make no occlusion data: every camera
// culls by frustum.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/StoredReference.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"

class Renderer;

class SceneSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(SceneSettings, LevelGameManager)

public:
    template <class T> using Array = std::vector<T, LabeledStlAllocator<T, kMemDynamicArrayId>>;

    SceneSettings(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    const Array<uint8_t>& GetPVSData() const { return m_PVSData; }
    const Array<PPtr<Renderer>>& GetPVSObjects() const { return m_PVSObjectsArray; }
    const Array<OcclusionPortalReference>& GetPVSPortals() const { return m_PVSPortalsArray; }

protected:
    ~SceneSettings() override;

private:
    Array<uint8_t> m_PVSData;
    Array<PPtr<Renderer>> m_PVSObjectsArray;
    Array<OcclusionPortalReference> m_PVSPortalsArray;
};

inline SceneSettings* GetSceneSettingsPtr()
{
    return static_cast<SceneSettings*>(GetManagerPtrByIndex(kSceneSettingsSlot));
}
