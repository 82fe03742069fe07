#pragma once

// What the build being played holds: its levels in build order with the data
// file of each, the capability switches the renderer and the player loop
// test, and the engine version that produced the data. Loaded from
// "mainData"; the player never writes it.

#include "Runtime/Core/EngineString.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class BuildSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(BuildSettings, GlobalGameManager)

public:
    BuildSettings(MemoryLabel label, ObjectCreationMode mode);

    // Derives the level file names and the numeric version from what was read.
    void OnLoaded(int mode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int GetLevelCount() const { return (int)levels.size(); }
    // "" for an index outside the list.
    std::string GetLevelFileName(int index) const;
    // The level's path without folders and extension; "" outside the list.
    std::string GetLevelName(int index) const;
    // The first level whose name equals name ignoring ASCII case; -1 for none.
    int GetLevelIndex(std::string_view name) const;
    uint32_t GetNumericVersion() const { return m_NumericVersion; }

    // Stored fields.
    std::vector<EngineString> levels;
    std::map<int, unsigned int> runtimeClassHashes; // stored only
    bool hasRenderTexture;
    bool enableDynamicBatching;
    bool hasShadows;
    bool hasSoftShadows;
    bool hasLocalLightShadows;
    bool isDebugBuild; // stored only
    bool usesOnMouseEvents;
    EngineString m_AuthToken; // stored only
    EngineString m_Version;

protected:
    ~BuildSettings() override;

private:
    std::vector<EngineString> m_LevelFileNames;
    uint32_t m_NumericVersion;
    // Stored bytes with no meaning to the player, written back as read.
    uint8_t m_ReservedAfterRenderTexture[6];
    uint8_t m_ReservedAfterShadows;
};

inline BuildSettings& GetBuildSettings()
{
    return static_cast<BuildSettings&>(GetManagerByIndex(kBuildSettingsSlot));
}
inline BuildSettings* GetBuildSettingsPtr()
{
    return static_cast<BuildSettings*>(GetManagerPtrByIndex(kBuildSettingsSlot));
}
