/*
 * Maps booleans to the texts "yes" and "no" through two hooks held in file statics, and keeps the
 * copy-buffer text in a third static. The hooks are looked up on each call, so installing them
 * takes effect at once.
 */
#include "Runtime/Core/Files/Preferences.h"

static PlayerPrefsGetStringFunction gGetString = nullptr;
static PlayerPrefsSetStringFunction gSetString = nullptr;
static std::string gCopyBuffer;

void SetPlayerPrefsStringHooks(PlayerPrefsGetStringFunction getString, PlayerPrefsSetStringFunction setString)
{
    gGetString = getString;
    gSetString = setString;
}

bool GetBoolPreference(const std::string& key, bool defaultValue)
{
    const std::string value = gGetString != nullptr ? gGetString(key, std::string()) : std::string();
    // The match is exact: "Yes" or "1" falls through to the default.
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

void SetBoolPreference(const std::string& key, bool value)
{
    if (gSetString != nullptr)
        gSetString(key, value ? "yes" : "no");
}

std::string GetCopyBuffer()
{
    return gCopyBuffer;
}

void SetCopyBuffer(const std::string& text)
{
    gCopyBuffer = text;
}
