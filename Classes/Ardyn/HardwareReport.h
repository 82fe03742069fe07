#pragma once

// Device information for the engine, and the hardware report: once per
// installation, when the player settings allow it and the engine runs
// interactively, one form-encoded POST of device and graphics facts to the
// statistics endpoint. The report is opt-in, goes only to an https endpoint
// and never carries the device identifier.

#include <cstdint>
#include <string>

class WWW;

std::string GetOperatingSystemText();
std::string GetProcessorType();

// The graphics device's facts the report sends.
struct HardwareReportGraphics
{
    std::string renderer;
    std::string vendor;
    std::string version;
    std::string driver;
    float videoMemoryMB = 0.0f;
    bool depthTextures = false;
    bool nativeShadowMaps = false;
};

// Everything a report is made of, gathered by the caller.
struct HardwareReportFacts
{
    std::string os;
    std::string cpu;
    HardwareReportGraphics graphics;
    int cpuCount = 1;
    uint32_t ramMB = 0;
    unsigned screenWidth = 0;
    unsigned screenHeight = 0;
    std::string appId;
    std::string model;
    std::string buildVersion = "0.0.0";
};

// "enableHWStatistics" of the player settings, and the deployment's endpoint
// and report key.
struct HardwareReportSettings
{
    bool enabled = false;
    std::string endpoint = kDefaultEndpoint;
    std::string key = kDefaultKey;

    static const char kDefaultEndpoint[];
    static const char kDefaultKey[];
};

// Space as "+", bytes outside printable ASCII and the 16 reserved characters as "%xx".
std::string FormEncode(const std::string& value);
// The version text without " " + driver when the driver text starts at position 2 or later.
std::string CleanGraphicsVersion(const std::string& version, const std::string& driver);
// The request body, fields in report order.
std::string BuildHardwareReportBody(const HardwareReportFacts& facts, const std::string& key);

// Starts the report when it is due (and marks it done first, so a failed one
// is not repeated); null when nothing was sent.
WWW* StartHardwareReport(const HardwareReportSettings& settings, const HardwareReportFacts& facts);
// The facts of this device and the engine's current graphics device.
HardwareReportFacts GatherHardwareReportFacts(const HardwareReportGraphics& graphics);
