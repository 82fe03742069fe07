/*
 * Reads the build's levels, switches and version from the data, then derives the level file names
 * and the numeric version in OnLoaded. Until that has run, the file names do not match the levels.
 * Lookups by index check the bounds of the list they read, and the lookup by name goes through the
 * short level names. Transfer fixes the stored field order, reserved bytes included.
 */
#include "Runtime/Player/BuildSettings.h"

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Objects/ImplementObjectClass.h"

BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), hasRenderTexture(true), enableDynamicBatching(true), hasShadows(true),
      hasSoftShadows(true), hasLocalLightShadows(true), isDebugBuild(true), usesOnMouseEvents(true),
      m_Version("1.6.0"), m_NumericVersion(VersionStringToNumber("1.6.0")), m_ReservedAfterRenderTexture(),
      m_ReservedAfterShadows(0)
{
}

BuildSettings::~BuildSettings() = default;

void BuildSettings::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // Copied only for its length, as each entry is overwritten below: three levels give
    // "mainData", "level0" and "level1".
    m_LevelFileNames = levels;
    if (m_LevelFileNames.empty())
    {
        // Level 0 always exists: the first level lives in "mainData".
        m_LevelFileNames.emplace_back("mainData");
        // Adds an unnamed level so that GetLevelCount gives 1 and agrees with the file names.
        levels.emplace_back();
    }
    else
    {
        m_LevelFileNames[0] = "mainData";
        for (size_t i = 1; i < m_LevelFileNames.size(); ++i)
        {
            std::string fileName = FormatString("level%d", (int)i - 1);
            m_LevelFileNames[i].assign(fileName.data(), fileName.size());
        }
    }
    m_NumericVersion = VersionStringToNumber(m_Version.c_str());
}

std::string BuildSettings::GetLevelFileName(int index) const
{
    if (index < 0 || index >= (int)m_LevelFileNames.size())
        return std::string();
    return std::string(m_LevelFileNames[index].data(), m_LevelFileNames[index].size());
}

std::string BuildSettings::GetLevelName(int index) const
{
    if (index < 0 || index >= (int)levels.size())
        return std::string();
    // "Assets/Menu.scene" becomes "Menu", so levels of the same name in different folders can be
    // told apart only by index.
    return RemoveExtension(GetFileName(std::string(levels[index].data(), levels[index].size())));
}

int BuildSettings::GetLevelIndex(std::string_view name) const
{
    const std::string wanted(name);
    for (int i = 0; i < (int)levels.size(); ++i)
    {
        if (CompareIgnoreCase(GetLevelName(i), wanted) == 0)
            return i;
    }
    return -1;
}

namespace
{
// Reserved bytes are kept byte for byte; the type tree calls them bools.
template <class TransferFunction>
void TransferReservedByte(TransferFunction& transfer, uint8_t& byte, const char* name)
{
    // Only a type tree transfer sees a bool; the others move the raw byte, since a bool would turn
    // a value such as 7 into 1.
    if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        bool flag = byte != 0;
        transfer.Transfer(flag, name);
    }
    else
    {
        transfer.Transfer(byte, name);
    }
}
} // namespace

template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(levels, "levels");

    transfer.Transfer(hasRenderTexture, "hasRenderTexture");
    static const char* const kReservedNames[6] = {"reserved0", "reserved1", "reserved2",
                                                  "reserved3", "reserved4", "reserved5"};
    for (int i = 0; i < 6; ++i)
        TransferReservedByte(transfer, m_ReservedAfterRenderTexture[i], kReservedNames[i]);
    transfer.Transfer(hasShadows, "hasShadows");
    transfer.Transfer(hasSoftShadows, "hasSoftShadows");
    transfer.Transfer(hasLocalLightShadows, "hasLocalLightShadows");
    TransferReservedByte(transfer, m_ReservedAfterShadows, "reserved6");
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    // Fourteen single flags and reserved bytes come before this, so the strings would otherwise
    // start unaligned.
    transfer.Align();

    transfer.Transfer(m_Version, "m_Version");
    transfer.Transfer(m_AuthToken, "m_AuthToken");
    transfer.Transfer(runtimeClassHashes, "runtimeClassHashes");
}

IMPLEMENT_OBJECT_CLASS(BuildSettings)
