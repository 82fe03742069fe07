#pragma once

// What the program entry does before the application runs: the process set-up
// (uncaught-exception logging, the system-version flags, console output to
// the system log when standard output is no file), the engine's globals and
// command line, and the registration of what is linked into the executable
// with the managed runtime.

#include <cstdint>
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
// The script images load by name from the data folder when the runtime starts
// (compiled just in time): registering them only settles the start-up flags.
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

// The "-fixed-frame-delta" switch: seconds of time per screen refresh, a
// decimal number above 0 and at most 1. False, leaving the output, otherwise.
bool ParseFixedFrameDeltaSwitch(const std::string& text, double& seconds);

// The "-audio-output" switch: "nrt-null" (the audio kit's output that mixes
// in step with its updates and plays nowhere) or "wav:PATH" (the same mix
// into that WAV file; a relative path is taken from the working folder).
// False, leaving the outputs, for anything else.
bool ParseAudioOutputSwitch(const std::string& text, int& output, std::string& wavPath);

// The "-screenshot-at" switch's two values: the frame number (1 for the
// first frame) and the PNG file's path (a relative path is taken from the
// working folder). False, leaving the outputs, for anything else.
bool ParseScreenshotAtSwitch(const std::vector<std::string>& values, uint64_t& frame, std::string& path);
