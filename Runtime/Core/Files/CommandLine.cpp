/*
 * Keeps a copy of the process arguments and answers questions about switches by searching it.
 * SetupCommandLine must run first: until then the list is empty and both modes are off. The mode
 * flags are worked out there once, while the other lookups scan the list at each call.
 */
#include "Runtime/Core/Files/CommandLine.h"

#include "Runtime/Core/StringUtilities.h"

// A copy, so callers may hand over arguments that do not outlive the call.
static std::vector<std::string>& Arguments()
{
    static std::vector<std::string>* arguments = new std::vector<std::string>();
    return *arguments;
}
static bool gBatchMode = false;
static bool gAutomatedMode = false;

// Index of the first argument that is "-name", or -1.
static int FindSwitch(const std::string& name)
{
    const std::vector<std::string>& arguments = Arguments();
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        if (!argument.empty() && argument[0] == '-' && CompareIgnoreCase(argument.c_str() + 1, name.c_str()) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void SetupCommandLine(int argc, const char* const* argv)
{
    std::vector<std::string>& arguments = Arguments();
    // A second call replaces the earlier arguments instead of adding to them.
    arguments.clear();
    for (int i = 0; argv != nullptr && i < argc; ++i)
        arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    // These search the stored list, so they must follow the loop that fills it.
    gBatchMode = HasCommandLineArgument("batchmode");
    gAutomatedMode = HasCommandLineArgument("automated");
}

bool HasCommandLineArgument(const std::string& name)
{
    return FindSwitch(name) >= 0;
}

std::vector<std::string> GetCommandLineValues(const std::string& name)
{
    std::vector<std::string> values;
    const int index = FindSwitch(name);
    if (index < 0)
        return values;
    const std::vector<std::string>& arguments = Arguments();
    // For "-files a b -x" the values are a and b. An empty argument counts as a value, while a
    // negative number such as "-1" ends the list.
    for (size_t i = index + 1; i < arguments.size() && (arguments[i].empty() || arguments[i][0] != '-'); ++i)
        values.push_back(arguments[i]);
    return values;
}

std::string GetFirstCommandLineValue(const std::string& name)
{
    std::vector<std::string> values = GetCommandLineValues(name);
    return values.empty() ? std::string() : values[0];
}

bool IsBatchMode()
{
    return gBatchMode;
}

bool IsAutomatedMode()
{
    return gAutomatedMode;
}

bool IsInteractiveMode()
{
    return !gBatchMode && !gAutomatedMode;
}

bool LogsWallClockTimes()
{
    return !IsBatchMode();
}
