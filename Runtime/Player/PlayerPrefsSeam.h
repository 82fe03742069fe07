#pragma once

// The integer read of the host's player preferences. The store belongs to the
// host application, which installs the read here; until it does, every key
// reads as not set and the caller's default comes back.

#include <string>

typedef int (*PlayerPrefsGetIntFunction)(const std::string& key, int defaultValue);
void SetPlayerPrefsGetIntHook(PlayerPrefsGetIntFunction getInt);

// The integer stored under the key, or defaultValue when there is none.
int GetIntPreference(const std::string& key, int defaultValue);
