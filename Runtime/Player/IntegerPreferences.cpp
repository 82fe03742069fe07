/*
 * Forwards integer preference reads and writes to two process-wide function pointers; installing a
 * null pointer brings back the behaviour without a host for that direction.
 */
#include "Runtime/Player/IntegerPreferences.h"

namespace
{
PlayerPrefsGetIntFunction gGetInt = nullptr;
PlayerPrefsSetIntFunction gSetInt = nullptr;
}

void SetPlayerPrefsGetIntHook(PlayerPrefsGetIntFunction getInt)
{
    gGetInt = getInt;
}

int GetIntPreference(const std::string& key, int defaultValue)
{
    return gGetInt != nullptr ? gGetInt(key, defaultValue) : defaultValue;
}

void SetPlayerPrefsSetIntHook(PlayerPrefsSetIntFunction setInt)
{
    gSetInt = setInt;
}

bool SetPreferenceInt(const std::string& key, int value)
{
    return gSetInt != nullptr ? gSetInt(key, value) : true;
}
