#pragma once

// Player preferences: small named values that survive restarts (the game's
// options, the chosen quality level, engine markers), kept in the
// application's user-defaults store. Keys have every "@" replaced by "_".

#include <string>

namespace PlayerPrefs
{
// Both always succeed; the value reaches the disk at the next Sync.
bool TrySetInt(const std::string& key, int value);
bool TrySetString(const std::string& key, const std::string& value);
// The stored integer (its low 32 bits), or the default for a missing key, a
// text or a floating-point number.
int GetInt(const std::string& key, int defaultValue);
// The stored text, or the default for a missing key or a number.
std::string GetString(const std::string& key, const std::string& defaultValue);
// Writes the store to disk.
void Sync();
// The end of a frame: values changed since the last write reach the disk
// now, at most once per kMinSecondsBetweenWrites (of the monotonic clock), so
// a crash loses at most that much and a game that sets values every frame
// does not write every frame. The write is done by the store's own thread,
// so the frame never waits for the disk; Sync waits for it.
constexpr double kMinSecondsBetweenWrites = 1.0;
void SyncIfChanged(double nowSeconds);
} // namespace PlayerPrefs

// Hands the engine's preference reads and writes to this store.
void InstallPlayerPrefs();

class UserDefaults;
// The application's preference store, named for its bundle identifier when
// the player settings give one: scripts' preferences and the host's own
// kept values (the vendor identifier) live in it.
UserDefaults& GetApplicationPreferences();
// The "-prefs" switch, before the store's first use: the store is that file
// (a relative path is taken from the working folder), whatever the bundle
// identifier, and no earlier store is adopted into it. False, changing
// nothing, for an empty path or a folder's.
bool UsePlayerPrefsFile(const std::string& path);
