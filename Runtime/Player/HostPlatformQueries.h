#pragma once

#include <string>

// What the application calls ask of the host platform: the user's preferred
// language, the network reachability flags and opening a URL. The host
// installs its answers at start-up; until it does there is no preferred
// language, the reachability query fails and URLs are not opened.
struct HostPlatformQueries
{
    // The first preferred language as a locale text ("pt-BR", "hr"); false
    // when there is none.
    bool (*getPreferredLanguage)(std::string& locale);
    // The reachability flag word of the IPv4 address 0.0.0.0; false when the
    // query fails.
    bool (*getReachabilityFlags)(unsigned& flags);
    // Opens a URL whose scheme the caller has checked.
    void (*openURL)(const std::string& url);
};

// The platform's reachability flags.
enum
{
    kReachable = 0x2,
    kConnectionRequired = 0x4,
    kCarrierNetwork = 0x40000,
};
// 0 not reachable, 1 through the carrier (mobile data) network, 2 through a
// local network; 0 when the flags could not be read.
int InternetReachabilityFromFlags(bool flagsRead, unsigned flags);

// Null restores the answers of a host without these services.
void SetHostPlatformQueries(const HostPlatformQueries* queries);
const HostPlatformQueries* GetHostPlatformQueries();
