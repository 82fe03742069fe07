#include "Runtime/Player/BuildSettings.h"

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/StringUtilities.h"

BuildSettings::BuildSettings()
    : hasRenderTexture(true), enableDynamicBatching(true), hasShadows(true), hasSoftShadows(true),
      hasLocalLightShadows(true), isDebugBuild(true), usesOnMouseEvents(true), m_Version("1.6.0"),
      m_NumericVersion(VersionStringToNumber("1.6.0")), m_ReservedAfterRenderTexture(), m_ReservedAfterShadows(0)
{
}

void BuildSettings::OnLoaded()
{
    m_LevelFileNames = levels;
    if (m_LevelFileNames.empty())
    {
        // Level 0 always exists: the first level lives in "mainData".
        m_LevelFileNames.push_back("mainData");
        levels.push_back(std::string());
    }
    else
    {
        m_LevelFileNames[0] = "mainData";
        for (size_t i = 1; i < m_LevelFileNames.size(); ++i)
            m_LevelFileNames[i] = FormatString("level%d", (int)i - 1);
    }
    m_NumericVersion = VersionStringToNumber(m_Version.c_str());
}

std::string BuildSettings::GetLevelFileName(int index) const
{
    if (index < 0 || index >= (int)m_LevelFileNames.size())
        return std::string();
    return m_LevelFileNames[index];
}

std::string BuildSettings::GetLevelName(int index) const
{
    if (index < 0 || index >= (int)levels.size())
        return std::string();
    return RemoveExtension(GetFileName(levels[index]));
}

int BuildSettings::GetLevelIndex(const std::string& name) const
{
    for (int i = 0; i < (int)levels.size(); ++i)
    {
        if (CompareIgnoreCase(GetLevelName(i), name) == 0)
            return i;
    }
    return -1;
}
