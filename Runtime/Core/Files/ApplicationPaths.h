#pragma once

// The application's well-known folders. The bundle folder is where the player
// executable lives (its data folder "Data" beside it); the user's folders follow
// the XDG base directories: documents below $XDG_DATA_HOME, caches below
// $XDG_CACHE_HOME.

#include <string>

// The folders the platform gives the application; an empty text when there is none.
std::string GetApplicationBundlePath();
std::string GetDocumentsDirectory();
std::string GetCachesDirectory();
// The application's own folder in the user's data folder ($XDG_DATA_HOME or
// ~/.local/share), whatever the override says; not made here; an empty text
// when neither variable names an absolute path.
std::string GetUserDataDirectory();

// Replaces the three platform folders (tests, and a host started with another
// layout); an empty text for a folder means "the platform gives none".
void SetApplicationFoldersOverride(const std::string& bundle, const std::string& documents,
                                   const std::string& caches);
void ClearApplicationFoldersOverride();

std::string GetDataPath();
std::string GetStreamingAssetsPath();
// Created with all missing parents when needed; an empty text when that fails.
std::string GetPersistentDataPath();
std::string GetTemporaryCachePath();

// 1 when the folder exists afterwards, 0 otherwise.
int CreateDirectoryRecursive(const std::string& path);
