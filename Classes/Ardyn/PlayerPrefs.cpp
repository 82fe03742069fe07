#include "Classes/Ardyn/PlayerPrefs.h"

#include "Platform/UserDefaults/UserDefaults.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/Preferences.h"
#include "Runtime/Player/IntegerPreferences.h"
#include "Runtime/Player/PlayerSettings.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace
{
std::string ConvertKey(const std::string& key)
{
    std::string converted = key;
    std::replace(converted.begin(), converted.end(), '@', '_');
    return converted;
}

const char kTemplateBundleIdentifier[] = "com.Company.ProductName";

// A name part of a bundle identifier: letters, digits and '-' only.
std::string BundleIdentifierPart(const std::string& name)
{
    std::string part;
    for (unsigned char c : name)
        part += std::isalnum(c) || c == '-' ? char(c) : '-';
    return part.empty() ? std::string("-") : part;
}

// The application's bundle identifier: the settings' own, or, while they
// keep the template, the one their company and product names make.
std::string BundleIdentifier(const PlayerSettings& settings)
{
    const std::string identifier = settings.iPhoneBundleIdentifier.c_str();
    if (!identifier.empty() && identifier != kTemplateBundleIdentifier)
        return identifier;
    return "com." + BundleIdentifierPart(settings.companyName.c_str()) + "." +
           BundleIdentifierPart(settings.productName.c_str());
}

// Set once the store's file is chosen: by the bundle identifier at the first
// use, or before it by the host's switch.
bool gStoreNamed = false;

// The store is named for the application's bundle identifier when the player
// settings are known at its first use.
UserDefaults& Store()
{
    if (!gStoreNamed)
    {
        gStoreNamed = true;
        if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        {
            SetStandardUserDefaultsName(BundleIdentifier(*settings));
            // Earlier runs stored them under the template's name.
            AdoptStandardUserDefaultsFile(kTemplateBundleIdentifier);
        }
    }
    return GetStandardUserDefaults();
}

void SetStringPreference(const std::string& key, const std::string& value)
{
    PlayerPrefs::TrySetString(key, value);
}
} // namespace

bool UsePlayerPrefsFile(const std::string& path)
{
    if (path.empty())
        return false;
    const std::string file = ResolveAgainstWorkingDirectory(path);
    if (file.empty() || file.back() == '/')
        return false;
    SetStandardUserDefaultsName(file);
    ResetStandardUserDefaults();
    gStoreNamed = true;
    return true;
}

UserDefaults& GetApplicationPreferences()
{
    return Store();
}

bool PlayerPrefs::TrySetInt(const std::string& key, int value)
{
    Store().SetInteger(ConvertKey(key), value);
    return true;
}

bool PlayerPrefs::TrySetString(const std::string& key, const std::string& value)
{
    Store().SetText(ConvertKey(key), value);
    return true;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue)
{
    const UserDefaultsValue* value = Store().Get(ConvertKey(key));
    if (value == nullptr || value->kind != UserDefaultsValue::kInteger)
        return defaultValue;
    // A wider number keeps its low 32 bits.
    return int(uint32_t(uint64_t(value->integer)));
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    const UserDefaultsValue* value = Store().Get(ConvertKey(key));
    if (value == nullptr || value->kind != UserDefaultsValue::kText)
        return defaultValue;
    return value->text;
}

void PlayerPrefs::Sync()
{
    Store().Synchronize();
}

void PlayerPrefs::SyncIfChanged(double nowSeconds)
{
    static double lastWrite = -kMinSecondsBetweenWrites;
    UserDefaults& store = Store();
    if (!store.IsDirty() || nowSeconds - lastWrite < kMinSecondsBetweenWrites)
        return;
    lastWrite = nowSeconds;
    // The frame does not wait for the disk.
    store.SynchronizeInBackground();
}

void InstallPlayerPrefs()
{
    SetPlayerPrefsStringHooks(&PlayerPrefs::GetString, &SetStringPreference);
    SetPlayerPrefsGetIntHook(&PlayerPrefs::GetInt);
    SetPlayerPrefsSetIntHook(&PlayerPrefs::TrySetInt);
}
