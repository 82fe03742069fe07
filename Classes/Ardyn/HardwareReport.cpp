/*
 * Turns device and graphics facts into one form-encoded request body and posts it at most once per
 * stored preference. The caller fills a HardwareReportGraphics, GatherHardwareReportFacts adds the
 * system, screen and settings facts, and StartHardwareReport decides whether a report is due
 * before BuildHardwareReportBody assembles the text. The memory between runs is the StatsDone
 * preference. The encoding, version and hash helpers depend on nothing but their arguments.
 */
#include "Classes/Ardyn/HardwareReport.h"
#include "Classes/Ardyn/SystemFunctions.h"

#include "Platform/Device/DeviceFacts.h"
#include "Platform/GL/HostGfxDevice.h"
#include "Runtime/Core/Checksums/LibcryptoDigest.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Files/Preferences.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Serialize/WWW.h"

#include <cstring>

const char HardwareReportSettings::kDefaultEndpoint[] = "https://hwstats.ardyn-engine.example/HWStats.cgi";
const char HardwareReportSettings::kDefaultKey[] = "ArdynHWStatsReportKey-2014v1";

// Changing this text makes installations that have already reported count as new ones, because the
// preference is then read as its default, false.
static const char kStatsDoneKey[] = "StatsDone";
static const char kReportEngineVersion[] = "4.5.2f1";
static const int kRuntimePlatform = 8;

std::string GetOperatingSystemText()
{
    return FormatString("%s %s", GetDeviceSystemName().c_str(), GetDeviceSystemVersion().c_str());
}

std::string GetProcessorType()
{
    return GetDeviceArchitecture();
}

// Works on bytes, so a multi-byte UTF-8 character becomes several escapes. "a b&c" gives
// "a+b%26c", and a literal plus becomes "%2b", which keeps it distinct from an encoded space.
std::string FormEncode(const std::string& value)
{
    static const char kReserved[] = "@&;:<>=?\"'/\\!#%+";
    std::string out;
    // The byte must be unsigned: as a signed char, 0xe9 would be negative and print as more than
    // two hex digits.
    for (unsigned char c : value)
    {
        if (c == ' ')
            out += '+';
        else if (c < 0x20 || c > 0x7e || std::strchr(kReserved, c) != nullptr)
            out += FormatString("%%%02x", c);
        else
            out += char(c);
    }
    return out;
}

// Removes the first occurrence of the driver text together with the one character before it,
// whatever that character is. With version "ES 3.0 1.9" and driver "1.9" the match is at 7, so
// four characters go from index 6 and "ES 3.0" remains.
std::string CleanGraphicsVersion(const std::string& version, const std::string& driver)
{
    if (driver.empty())
        return version;
    const size_t position = version.find(driver);
    // A match at 0 has no character before it to erase, and one at 1 would leave nothing in front;
    // both keep the version whole.
    if (position == std::string::npos || position < 2)
        return version;
    std::string cleaned = version;
    cleaned.erase(position - 1, driver.size() + 1);
    return cleaned;
}

static std::string MD5Hex(const std::string& text)
{
    unsigned char digest[kLibcryptoDigestMaxSize];
    const size_t length = LibcryptoDigest("MD5", text.data(), text.size(), digest);
    std::string hex;
    // Two digits per byte keep leading zeros, so 0x0a adds "0a" and a 16-byte digest gives 32
    // characters.
    for (size_t i = 0; i < length; ++i)
        hex += FormatString("%02x", digest[i]);
    return hex;
}

std::string BuildHardwareReportBody(const HardwareReportFacts& facts, const std::string& key)
{
    const HardwareReportGraphics& gfx = facts.graphics;
    const std::string version = CleanGraphicsVersion(gfx.version, gfx.driver);
    // The three fixed bits make 2240; with depth textures the field reads 16779456, and with
    // native shadow maps as well 50333888.
    unsigned flags = (1u << 6) | (1u << 7) | (1u << 11);
    if (gfx.depthTextures)
        flags |= 1u << 24;
    if (gfx.nativeShadowMaps)
        flags |= 1u << 25;
    // The device identifier is never sent: its field stays empty, in the hash too.
    const std::string uuid;
    // The hash covers the raw texts, before form encoding, joined without separators. The order of
    // the parts and the cleaned version both change the result, so whoever recomputes it must use
    // the same ones.
    const std::string hash = MD5Hex(key + uuid + facts.os + facts.cpu + gfx.renderer + gfx.vendor + version);

    std::string body;
    auto add = [&body](const char* name, const std::string& value)
    {
        // An empty body marks the first field, so the separator stands only between fields.
        if (!body.empty())
            body += "&";
        body += name;
        body += "=";
        body += value;
    };
    add("os", FormEncode(facts.os));
    add("cpu", FormEncode(facts.cpu));
    add("gfxname", FormEncode(gfx.renderer));
    add("gfxvendor", FormEncode(gfx.vendor));
    add("gfxversion", FormEncode(version));
    add("gfxdriver", FormEncode(gfx.driver));
    add("cpucount", IntToString(facts.cpuCount));
    add("ram", FormatString("%u", facts.ramMB));
    // The cast drops the fraction: 511.9 is sent as 511.
    add("vram", IntToString(int(gfx.videoMemoryMB)));
    add("screen", FormEncode(FormatString("%u x %u", facts.screenWidth, facts.screenHeight)));
    add("platform", IntToString(kRuntimePlatform));
    add("flags", FormatString("%u", flags));
    add("hash", hash);
    add("appId", FormEncode(facts.appId));
    add("uuid", uuid);
    add("model", facts.model);
    add("ardyn", kReportEngineVersion);
    add("build", facts.buildVersion);
    return body;
}

WWW* StartHardwareReport(const HardwareReportSettings& settings, const HardwareReportFacts& facts)
{
    if (!IsInteractiveMode() || !settings.enabled || GetBoolPreference(kStatsDoneKey, false))
        return nullptr;
    // The report holds facts of the user's device: it travels encrypted or not at all.
    if (std::strncmp(settings.endpoint.c_str(), "https://", 8) != 0)
    {
        ErrorStringMsg("The hardware report is sent only to an https endpoint; \"%s\" is not one",
                       settings.endpoint.c_str());
        return nullptr;
    }
    SetBoolPreference(kStatsDoneKey, true);
    const std::string body = BuildHardwareReportBody(facts, settings.key);
    const WWWHeaders headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    return WWW::Create(settings.endpoint.c_str(), body.data(), int(body.size()), headers, false, 0, 0);
}

// A manager or settings object that does not exist is skipped and its fields keep their defaults:
// a screen of 0 by 0, an empty application id and build version "0.0.0".
HardwareReportFacts GatherHardwareReportFacts(const HardwareReportGraphics& graphics)
{
    HardwareReportFacts facts;
    facts.os = GetOperatingSystemText();
    facts.cpu = GetProcessorType();
    facts.graphics = graphics;
    facts.cpuCount = GetProcessorCount();
    facts.ramMB = uint32_t(GetPhysicalMemoryMB());
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        facts.screenWidth = unsigned(screen->GetWidth());
        facts.screenHeight = unsigned(screen->GetHeight());
    }
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        facts.appId = settings->iPhoneBundleIdentifier.c_str();
    if (const BuildSettings* build = GetBuildSettingsPtr())
        facts.buildVersion = build->m_Version.c_str();
    // The device model of this player: a phone of no known generation.
    facts.model = "iPhone";
    return facts;
}
