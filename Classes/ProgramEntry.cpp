/*
 * Prepares the process before the engine runs and checks the values of command-line switches.
 * PrepareHostEnvironment installs the terminate handler, fills the version flags and chooses where
 * console text goes; InitializeEngineAndCommandLine starts the engine's globals and registers the
 * host's services with it. The flags and the gyroscope setting are file-level state read through
 * the getters, so their answers depend on whether the set-up calls have run. The switch parsers
 * share no state: each works on locals and writes its outputs after the last check has passed.
 */
#include "Classes/ProgramEntry.h"

#include <syslog.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "Classes/Ardyn/HostServices.h"
#include "Classes/Ardyn/DeviceInfo.h"
#include "Classes/Ardyn/GameCenterHost.h"
#include "Classes/Ardyn/HostPlatformAnswers.h"
#include "Classes/Ardyn/PlayerPrefs.h"
#include "Classes/Ardyn/WWWConnection.h"
#include "Classes/Input/GameControllerInput.h"
#include "Classes/Input/ScriptTouchReader.h"
#include "Classes/Input/MotionSensors.h"
#include "Platform/NetKit/UdpNetworkKit.h"
#include "Platform/Shell/SystemVersion.h"
#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Serialize/NetworkKit.h"

namespace
{
OSVersionFlags gOSVersionFlags;
bool gGyroscopeUse = true;
std::terminate_handler gPreviousTerminateHandler = nullptr;

bool AtLeast(const std::string& version, const char* reference)
{
    return CompareVersionNumbers(version, reference) >= 0;
}
} // namespace

const OSVersionFlags& GetOSVersionFlags()
{
    return gOSVersionFlags;
}

void SetOSVersionFlags(const std::string& systemVersion)
{
    // Each test is "at least", so the flags add up: 6.1 sets the 5.0 and 6.0 flags and leaves the
    // 7.0 and 8.0 ones false.
    gOSVersionFlags.os50OrNewer = AtLeast(systemVersion, "5.0");
    gOSVersionFlags.os60OrNewer = AtLeast(systemVersion, "6.0");
    gOSVersionFlags.os70OrNewer = AtLeast(systemVersion, "7.0");
    gOSVersionFlags.os80OrNewer = AtLeast(systemVersion, "8.0");
}

bool GetGyroscopeUse()
{
    return gGyroscopeUse;
}

void HandleUncaughtException()
{
    // Null when std::terminate was called without an exception in flight; nothing is logged then.
    std::exception_ptr current = std::current_exception();
    if (current != nullptr)
    {
        try
        {
            // An exception_ptr cannot be inspected directly, so it is thrown again here to reach
            // its type and text.
            std::rethrow_exception(current);
        }
        catch (const std::exception& exception)
        {
            PrintToConsole("Uncaught exception: %s: %s\n", typeid(exception).name(), exception.what());
        }
        catch (...)
        {
            PrintToConsole("Uncaught exception: unknown: (no reason)\n");
        }
    }
    if (gPreviousTerminateHandler != nullptr)
        gPreviousTerminateHandler();
    // Reached when there was no earlier handler or it returned; a terminate handler must not
    // return to its caller.
    std::abort();
}

int LogToSystemLog(int level, const char* format, va_list args)
{
    // The level is not used: each message is logged as a notice. vsyslog uses up args, so a caller
    // that prints the same message again needs its own copy.
    vsyslog(LOG_NOTICE, format, args);
    return 1;
}

void PrepareHostEnvironment()
{
    // Call this once: a second call would store HandleUncaughtException as its own predecessor,
    // and it would then call itself without end.
    gPreviousTerminateHandler = std::set_terminate(HandleUncaughtException);
    SetOSVersionFlags(GetShellSystemVersion());

    std::fputs("\n", stdout);
    // ftell fails on a pipe or terminal but gives a position for a regular file, so output sent to
    // a file stays there without the redirect.
    if (std::ftell(stdout) < 0)
    {
        openlog("ardyn-player", LOG_PID, LOG_USER);
        SetConsoleRedirect(LogToSystemLog);
    }
    LoadGameControllerFramework();
    InitMotionSensorDefaults();
}

int InitializeEngineAndCommandLine(int argc, char** argv)
{
    // The engine asks the host for its kept classes and services from the
    // first start-up step on.
    SetIHost(&GetHostServices());
    InitializeEngineGlobals();
    SetupCommandLine(argc, argv);
    InstallPlatformWWW();
    InstallPlayerPrefs();
    InstallHostPlatformQueries();
    InstallHostDeviceGeneration();
    InstallScriptTouchReader();
    InstallGameCenterHost();
    SetNetworkKit(&GetUdpNetworkKit());
    return 1;
}

void RegisterStaticScriptImages()
{
    gGyroscopeUse = false;
    // The managed runtime here compiles the images just in time and loads
    // them by name from the "Managed" folder when the scripting runtime
    // starts; there are no ahead-of-time records to hand over, and managed
    // platform-invoke calls into the executable resolve through its exported
    // symbols.
}

bool ParseScreenSwitch(const std::string& text, int& width, int& height, float& scale)
{
    int w = 0, h = 0, consumed = 0;
    // The %n count is not part of sscanf's result, hence 2. For "640x960@2" consumed is 7 and the
    // rest is "@2". Five digits at most are read, so "100000x5" stops at the sixth digit and
    // fails.
    if (std::sscanf(text.c_str(), "%5dx%5d%n", &w, &h, &consumed) != 2 || w < 1 || h < 1 || w > 16384 || h > 16384)
        return false;
    float s = 1.0f;
    const std::string rest = text.substr(size_t(consumed));
    if (!rest.empty())
    {
        int scaleConsumed = 0;
        // The whole rest must be used up: "@1.125" reads as 1.12 and fails on the leftover 5. The
        // negated range test also refuses NaN.
        if (std::sscanf(rest.c_str(), "@%4f%n", &s, &scaleConsumed) != 1 || size_t(scaleConsumed) != rest.size() ||
            !(s >= 1.0f && s <= 4.0f))
            return false;
    }
    // sscanf skips leading blanks and takes signs, so a text such as "+640x 960" gets this far and
    // is refused here.
    if (text.find_first_of(" +-") != std::string::npos)
        return false;
    width = w;
    height = h;
    scale = s;
    return true;
}

bool ParseFixedFrameDeltaSwitch(const std::string& text, double& seconds)
{
    // Digits and one point only: no signs, exponents or words such as "nan".
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
        text.find('.') != text.rfind('.') || text == ".")
        return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // A very long run of digits becomes infinity and is refused, as is "0.0"; "1.0" is the largest
    // value taken.
    if (end == nullptr || *end != '\0' || !std::isfinite(value) || !(value > 0.0) || value > 1.0)
        return false;
    seconds = value;
    return true;
}

bool ParseAudioOutputSwitch(const std::string& text, int& output, std::string& wavPath)
{
    if (text == "nrt-null")
    {
        output = AudioKit::kOutputNoSoundInStep;
        wavPath.clear();
        return true;
    }
    const std::string prefix = "wav:";
    // The prefix test comes first, so back() is not called on an empty text. "wav:" without a path
    // and a path ending in a slash, which names a folder, are refused.
    if (text.compare(0, prefix.size(), prefix) != 0 || text.size() == prefix.size() || text.back() == '/')
        return false;
    const std::string path = ResolveAgainstWorkingDirectory(text.substr(prefix.size()));
    if (path.empty() || path[0] != '/')
        return false;
    output = AudioKit::kOutputWavWriter;
    wavPath = path;
    return true;
}

bool ParseScreenshotAtSwitch(const std::vector<std::string>& values, uint64_t& frame, std::string& path)
{
    if (values.size() != 2)
        return false;
    const std::string& number = values[0];
    // Nine digits at most keep the number below one billion, so strtoull cannot overflow.
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const uint64_t value = std::strtoull(number.c_str(), nullptr, 10);
    const std::string file = ResolveAgainstWorkingDirectory(values[1]);
    if (value == 0 || file.empty() || file[0] != '/' || file.back() == '/')
        return false;
    frame = value;
    path = file;
    return true;
}
