#pragma once

// Yes/no values kept as texts in the player preferences, and the system copy buffer.

#include <string>

// The player preferences' text store belongs to the host application, which
// installs these; until it does, reads give the default and writes are dropped.
typedef std::string (*PlayerPrefsGetStringFunction)(const std::string& key, const std::string& defaultValue);
typedef void (*PlayerPrefsSetStringFunction)(const std::string& key, const std::string& value);
void SetPlayerPrefsStringHooks(PlayerPrefsGetStringFunction getString, PlayerPrefsSetStringFunction setString);

// "yes" gives true, "no" false, anything else (a missing key too) the default.
bool GetBoolPreference(const std::string& key, bool defaultValue);
// Stores "yes" or "no".
void SetBoolPreference(const std::string& key, bool value);

std::string GetCopyBuffer();
void SetCopyBuffer(const std::string& text);
