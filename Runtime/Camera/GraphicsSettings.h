#pragma once

// The global settings object that lists the shaders a build always includes
// (manager slot 6). Shaders are not built yet, so the list names objects of
// any class, and the camera list its class initialisation would make does not
// exist yet.

#include <vector>

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/PPtr.h"

class GraphicsSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(GraphicsSettings, GlobalGameManager)

public:
    GraphicsSettings(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    std::vector<PPtr<Object>> m_AlwaysIncludedShaders;

protected:
    ~GraphicsSettings() override;
};

inline GraphicsSettings* GetGraphicsSettingsPtr()
{
    return static_cast<GraphicsSettings*>(GetManagerPtrByIndex(kGraphicsSettingsSlot));
}
