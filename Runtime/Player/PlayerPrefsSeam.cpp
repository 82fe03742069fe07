#include "Runtime/Player/PlayerPrefsSeam.h"

namespace
{
PlayerPrefsGetIntFunction gGetInt = nullptr;
}

void SetPlayerPrefsGetIntHook(PlayerPrefsGetIntFunction getInt)
{
    gGetInt = getInt;
}

int GetIntPreference(const std::string& key, int defaultValue)
{
    return gGetInt != nullptr ? gGetInt(key, defaultValue) : defaultValue;
}
