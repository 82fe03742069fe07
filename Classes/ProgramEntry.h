#pragma once

// What the program entry does before the application runs: the process set-up
// (uncaught-exception logging, the system-version flags, console output to
// the system log when standard output is no file), the engine's globals and
// command line, and the registration of what is linked into the executable
// with the managed runtime.

#include <string>
#include <vector>

struct OSVersionFlags
{
    bool os50OrNewer = false;
    bool os60OrNewer = false;
    bool os70OrNewer = false;
    bool os80OrNewer = false;
};
const OSVersionFlags& GetOSVersionFlags();
// Each flag from a numeric comparison of the version text with its version.
void SetOSVersionFlags(const std::string& systemVersion);

// Whether the build starts the gyroscope and device-motion updates (it does
// not: the registration of the script images clears it).
bool GetGyroscopeUse();

void PrepareHostEnvironment();
// The engine's globals once, then the command line; answers 1.
int InitializeEngineAndCommandLine(int argc, char** argv);
// The six compiled script images by name, in registration order.
const std::vector<std::string>& GetStaticScriptImageNames();
void RegisterStaticScriptImages();

// The console redirect when standard output cannot seek: the text goes to the
// system log, and (answering 1) to standard output too.
int LogToSystemLog(int level, const char* format, va_list args);
// The handler for exceptions nothing caught: logs the exception, then calls
// the handler that was installed before.
void HandleUncaughtException();

// The "-screen" switch: "WIDTHxHEIGHT" in points, optionally "@SCALE" pixels
// per point (1 to 4), each size 1 to 16384. False, leaving the outputs, for
// any other text.
bool ParseScreenSwitch(const std::string& text, int& width, int& height, float& scale);
