#pragma once

// The integer preferences of the host. The store belongs to the host
// application, which installs its read and write here; until it does, every
// key reads as not set (the caller's default comes back) and writes are
// dropped, reported as stored.

#include <string>

typedef int (*PlayerPrefsGetIntFunction)(const std::string& key, int defaultValue);
void SetPlayerPrefsGetIntHook(PlayerPrefsGetIntFunction getInt);
typedef bool (*PlayerPrefsSetIntFunction)(const std::string& key, int value);
void SetPlayerPrefsSetIntHook(PlayerPrefsSetIntFunction setInt);

// The integer stored under the key, or defaultValue when there is none.
int GetIntPreference(const std::string& key, int defaultValue);
// Stores the integer under the key; true when stored.
bool SetPreferenceInt(const std::string& key, int value);
