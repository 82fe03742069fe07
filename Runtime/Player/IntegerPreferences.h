#pragma once

// The integer player preferences, as the engine and the script bindings read
// and write them. The store is the host application's (a file under the
// user's config folder), which installs its read and write here at start-up;
// a process without a host (a tool, a test) reads every key as not set (the
// caller's default comes back) and has its writes dropped, reported as
// stored.

#include <string>

typedef int (*PlayerPrefsGetIntFunction)(const std::string& key, int defaultValue);
void SetPlayerPrefsGetIntHook(PlayerPrefsGetIntFunction getInt);
typedef bool (*PlayerPrefsSetIntFunction)(const std::string& key, int value);
void SetPlayerPrefsSetIntHook(PlayerPrefsSetIntFunction setInt);

// The integer stored under the key, or defaultValue when there is none.
int GetIntPreference(const std::string& key, int defaultValue);
// Stores the integer under the key; true when stored.
bool SetPreferenceInt(const std::string& key, int value);
