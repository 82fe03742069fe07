#pragma once

// The process command line handed over by the program entry, and its two mode switches.

#include <string>
#include <vector>

// Stores the arguments; "-batchmode" sets batch mode and "-automated" automated
// mode (names compared without regard to ASCII case).
void SetupCommandLine(int argc, const char* const* argv);
// Some argument equals "-" followed by the name, ignoring ASCII case.
bool HasCommandLineArgument(const std::string& name);
// The arguments after the first "-name", up to the next argument beginning with "-".
std::vector<std::string> GetCommandLineValues(const std::string& name);
// The first of those values, or an empty text.
std::string GetFirstCommandLineValue(const std::string& name);

bool IsBatchMode();
bool IsAutomatedMode();
// True unless batch mode or automated mode is set.
bool IsInteractiveMode();
// Whether log lines may carry wall-clock times: not in batch mode, whose log
// two runs of the same input must repeat byte for byte.
bool LogsWallClockTimes();
