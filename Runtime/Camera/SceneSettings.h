#pragma once

// A scene's baked occlusion data (manager slot 17): the occlusion kit's data
// object made from the stored bytes, the renderers its objects stand for
// and the occlusion portals. Its class initialisation makes the renderer
// scene and its clean-up destroys it. Bytes the kit refuses make no data
// object, and every camera then culls by frustum.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/StoredReference.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"

class Renderer;

namespace OcclusionKit
{
struct Data;
}

class SceneSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(SceneSettings, LevelGameManager)

public:
    template <class T> using Array = std::vector<T, LabeledStlAllocator<T, kMemDynamicArrayId>>;

    SceneSettings(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void OnLoaded(int mode) override;

    // None without usable data.
    const OcclusionKit::Data* GetOcclusionData() const { return m_OcclusionData; }
    const Array<PPtr<Renderer>>& GetPVSObjects() const { return m_PVSObjectsArray; }
    const Array<OcclusionPortalReference>& GetPVSPortals() const { return m_PVSPortalsArray; }

protected:
    ~SceneSettings() override;

private:
    // Releases the current data object, then makes one from the bytes.
    void SetOcclusionBytes(const Array<uint8_t>& bytes);
    void ReleaseOcclusionData();

    OcclusionKit::Data* m_OcclusionData = nullptr;
    // The bytes as read, kept for writing back when they made no data.
    Array<uint8_t> m_StoredBytes;
    Array<PPtr<Renderer>> m_PVSObjectsArray;
    Array<OcclusionPortalReference> m_PVSPortalsArray;
};

inline SceneSettings* GetSceneSettingsPtr()
{
    return static_cast<SceneSettings*>(GetManagerPtrByIndex(kSceneSettingsSlot));
}
