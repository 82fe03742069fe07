/*
 * Answers three platform questions through a table of functions: locale from the environment,
 * network state from the reachability query, links through the system opener.
 */
#include "Classes/Ardyn/HostPlatformAnswers.h"

#include <cstdlib>

#include "Classes/Ardyn/SystemFunctions.h"
#include "Platform/Shell/URLOpener.h"
#include "Runtime/Player/HostPlatformQueries.h"

namespace
{
// The desktop's locale stands in for the first preferred language.
bool GetPreferredLanguage(std::string& locale)
{
    // The first non-empty variable wins and its text is passed on uncut, such as "de_DE.UTF-8".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
        {
            locale = value;
            return true;
        }
    }
    return false;
}

bool GetReachabilityFlags(unsigned& flags)
{
    const int reachability = GetInternetReachability();
    // 0 gives no flags, 1 gives both, other values kReachable alone.
    flags = reachability == 0 ? 0u : reachability == 1 ? unsigned(kReachable | kCarrierNetwork) : unsigned(kReachable);
    return true;
}

void OpenURLInSystem(const std::string& url)
{
    OpenURLWithSystemOpener(url);
}

const HostPlatformQueries kHostPlatformQueries = {GetPreferredLanguage, GetReachabilityFlags, OpenURLInSystem};
} // namespace

void InstallHostPlatformQueries()
{
    // The table has static storage, so the pointer stays valid.
    SetHostPlatformQueries(&kHostPlatformQueries);
}
