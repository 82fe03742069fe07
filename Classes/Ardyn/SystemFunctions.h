#pragma once

// Plain functions through which engine code asks the platform for paths,
// the user's language, network reachability, processor count, system version
// ranges, the screen-sleep setting, a monotonic clock and an MD5 digest.

#include <cstddef>
#include <cstdint>
#include <string>

// The reachability flags and their reading, shared with the script bindings.
#include "Runtime/Player/HostPlatformQueries.h"

void GetDocumentsPath(std::string& path);
void GetLibraryPath(std::string& path);
void GetCachesPath(std::string& path);

// The language number of the first two letters of a language code (40 when
// none matches).
int SystemLanguageFromCode(const char* code);
// The language of the user's locale (LC_ALL, else LC_MESSAGES, else LANG),
// worked out on the first call and kept.
int GetSystemLanguage();

// Marks the path as one that backups leave out (an extended attribute);
// answers setxattr's result.
int ExcludeFromBackup(const std::string& path);

// From the machine's network interfaces: an interface other than loopback
// that is up and has an address is a local network.
int GetInternetReachability();

int GetProcessorCount();
// The system version is at least lowest and below limit.
bool IsSystemVersionInRange(const char* lowest, const char* limit);

bool IsScreenSleepAllowed();
void SetScreenSleepAllowed(bool allow);

// Seconds since the first call (which answers 0), on the monotonic clock.
double GetElapsedTime();

bool ComputeMD5(const void* data, size_t length, unsigned char digest[16]);
