#pragma once

// What the build being played holds: its levels in build order with the data
// file of each, the capability switches the renderer and the player loop
// test, and the engine version that produced the data. Loaded from
// "mainData"; the player never writes it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class BuildSettings
{
public:
    BuildSettings();

    // Derives the level file names and the numeric version from what was read.
    void OnLoaded();

    int GetLevelCount() const { return (int)levels.size(); }
    // "" for an index outside the list.
    std::string GetLevelFileName(int index) const;
    // The level's path without folders and extension; "" outside the list.
    std::string GetLevelName(int index) const;
    // The first level whose name equals name ignoring ASCII case; -1 for none.
    int GetLevelIndex(const std::string& name) const;
    uint32_t GetNumericVersion() const { return m_NumericVersion; }

    // Stored fields.
    std::vector<std::string> levels;
    std::vector<std::pair<int, uint32_t>> runtimeClassHashes; // stored only
    bool hasRenderTexture;
    bool enableDynamicBatching;
    bool hasShadows;
    bool hasSoftShadows;
    bool hasLocalLightShadows;
    bool isDebugBuild; // stored only
    bool usesOnMouseEvents;
    std::string m_AuthToken; // stored only
    std::string m_Version;

private:
    std::vector<std::string> m_LevelFileNames;
    uint32_t m_NumericVersion;
    // Stored bytes with no meaning to the player, written back as read.
    uint8_t m_ReservedAfterRenderTexture[6];
    uint8_t m_ReservedAfterShadows;
};
