#pragma once

// The global settings object that lists the shaders a build always includes
// (manager slot 6). Its class initialisation makes the camera list and
// installs the render manager that renders its cameras; its clean-up takes
// both down again.

#include <vector>

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/Shader.h"

class GraphicsSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(GraphicsSettings, GlobalGameManager)

public:
    typedef std::vector<PPtr<Shader>, LabeledStlAllocator<PPtr<Shader>, kMemRendererId>> Shaders;

    GraphicsSettings(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    void Reset() override {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    const Shaders& GetAlwaysIncludedShaders() const { return m_AlwaysIncludedShaders; }

protected:
    ~GraphicsSettings() override;

private:
    Shaders m_AlwaysIncludedShaders;
};

inline GraphicsSettings* GetGraphicsSettingsPtr()
{
    return static_cast<GraphicsSettings*>(GetManagerPtrByIndex(kGraphicsSettingsSlot));
}
