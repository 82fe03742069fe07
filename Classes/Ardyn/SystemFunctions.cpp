/*
 * Answers the engine's questions about its host by forwarding them to the shell's helpers, SDL,
 * libc and the C++ clock. Three things are kept between calls: the screen-sleep setting, the
 * language number and the clock's origin. The language goes from an environment variable through a
 * two-letter table to its number.
 */
#include "Classes/Ardyn/SystemFunctions.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "Platform/Shell/SystemVersion.h"
#include "Runtime/Core/Checksums/LibcryptoDigest.h"
#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Thread.h"

namespace
{
struct LanguageCode
{
    const char* code;
    int number;
};

// Several codes may share a number: "he" and "iw" both give 17. No code appears twice, so the
// order of entries doesn't affect a lookup.
const LanguageCode kLanguages[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"hr", 31}, {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
    {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23},
    {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31},
    {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};
const int kUnknownLanguage = 40;

bool gScreenSleepAllowed = true;

const char* LocaleSetting()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        // A variable that is set but empty counts as unset, and the next one is tried.
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return nullptr;
}
} // namespace

void GetDocumentsPath(std::string& path)
{
    path = GetDocumentsDirectory();
}

void GetLibraryPath(std::string& path)
{
    // Beside the documents folder, as on the device.
    const std::string documents = GetDocumentsDirectory();
    // An empty documents path stays empty instead of having "Library" joined to nothing.
    path = documents.empty() ? documents : JoinPath(GetParentPath(documents), "Library");
}

void GetCachesPath(std::string& path)
{
    path = GetCachesDirectory();
}

int SystemLanguageFromCode(const char* code)
{
    if (code == nullptr || std::strlen(code) < 2)
        return kUnknownLanguage;
    for (const LanguageCode& language : kLanguages)
    {
        // Two letters decide and case counts: "de_DE.UTF-8" gives 15, while "DE" falls through to
        // 40.
        if (std::strncmp(code, language.code, 2) == 0)
            return language.number;
    }
    return kUnknownLanguage;
}

int GetSystemLanguage()
{
    // -1 marks a language not looked up yet. The unknown number 40 is kept too, so a later change
    // of the environment goes unnoticed.
    static int language = -1;
    if (language < 0)
    {
        const char* locale = LocaleSetting();
        language = locale != nullptr ? SystemLanguageFromCode(locale) : kUnknownLanguage;
    }
    return language;
}

int ExcludeFromBackup(const std::string& path)
{
    const unsigned char value = 1;
    // Flags of 0 let the call create the attribute or replace an existing one; failure gives -1.
    return setxattr(path.c_str(), "user.com.apple.MobileBackup", &value, 1, 0);
}

int GetInternetReachability()
{
    struct ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return InternetReachabilityFromFlags(false, 0);
    uint32_t flags = 0;
    for (struct ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next)
    {
        // getifaddrs can list an interface without an address, so the null test must come before
        // the family is read.
        if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        if (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6)
            flags |= kReachable;
    }
    freeifaddrs(interfaces);
    return InternetReachabilityFromFlags(true, flags);
}

int GetProcessorCount()
{
    return GetAvailableProcessorCount();
}

bool IsSystemVersionInRange(const char* lowest, const char* limit)
{
    const std::string& version = GetShellSystemVersion();
    // The range is half open: lowest itself passes, limit itself does not.
    return CompareVersionNumbers(version, lowest) >= 0 && CompareVersionNumbers(version, limit) < 0;
}

bool IsScreenSleepAllowed()
{
    return gScreenSleepAllowed;
}

void SetScreenSleepAllowed(bool allow)
{
    gScreenSleepAllowed = allow;
    // In a window the screen saver is the idle timer.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        if (allow)
            SDL_EnableScreenSaver();
        else
            SDL_DisableScreenSaver();
    }
}

double GetElapsedTime()
{
    // Set during the first call and before the second clock reading, so the result is never
    // negative.
    static const std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
}

bool ComputeMD5(const void* data, size_t length, unsigned char digest[16])
{
    // The digest lands in a buffer of the largest size first; the caller's 16 bytes are written
    // only on success.
    unsigned char bytes[kLibcryptoDigestMaxSize];
    if (LibcryptoDigest("MD5", data, length, bytes) != 16)
        return false;
    std::memcpy(digest, bytes, 16);
    return true;
}
