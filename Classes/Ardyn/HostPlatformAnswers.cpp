#include "Classes/Ardyn/HostPlatformAnswers.h"

#include <cstdlib>

#include "Classes/Ardyn/SystemFunctions.h"
#include "Platform/Shell/URLOpener.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Player/HostPlatformQueries.h"

namespace
{
// The desktop's locale stands in for the first preferred language.
bool GetPreferredLanguage(std::string& locale)
{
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
    flags = reachability == 0 ? 0u : reachability == 1 ? unsigned(kReachable | kCarrierNetwork) : unsigned(kReachable);
    return true;
}

// A batch run starts nothing outside the player: it only says what it would
// have opened (with control characters shown as '?', so the log keeps its lines).
void OpenURL(const std::string& url)
{
    if (IsBatchMode())
    {
        std::string shown = url;
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                c = '?';
        PrintToConsole("Batch mode: the link '%s' is not opened\n", shown.c_str());
        return;
    }
    OpenURLWithSystemOpener(url);
}

const HostPlatformQueries kHostPlatformQueries = {GetPreferredLanguage, GetReachabilityFlags, OpenURL};
} // namespace

void InstallHostPlatformQueries()
{
    SetHostPlatformQueries(&kHostPlatformQueries);
}
