#include "Platform/Shell/URLOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <vector>

#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Log.h"

extern char** environ;

namespace
{
const char kOpenerProgram[] = "xdg-open";

bool HasScheme(const std::string& url, const char* scheme)
{
    const size_t length = std::strlen(scheme);
    return url.size() > length && strncasecmp(url.c_str(), scheme, length) == 0;
}

// Openers started and not yet collected. They are collected without
// waiting, at the next open, instead of by a thread per opener: a thread
// blocked on an opener that runs as long as the browser would still be
// running when the player exits.
std::mutex gOpenersMutex;
std::vector<pid_t> gOpeners;

void CollectEndedOpeners()
{
    std::lock_guard<std::mutex> lock(gOpenersMutex);
    gOpeners.erase(std::remove_if(gOpeners.begin(), gOpeners.end(),
                                  [](pid_t child)
                                  {
                                      int status = 0;
                                      return waitpid(child, &status, WNOHANG) != 0;
                                  }),
                   gOpeners.end());
}
} // namespace

bool IsURLAcceptedBySystemOpener(const std::string& url)
{
    if (!HasScheme(url, "http://") && !HasScheme(url, "https://") && !HasScheme(url, "mailto:"))
        return false;
    for (unsigned char c : url)
    {
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

namespace
{
// Starts the opener with the text as its one argument.
bool StartOpener(const std::string& text)
{
    CollectEndedOpeners();
    // The opener must not read the player's terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

    char program[sizeof(kOpenerProgram)];
    std::memcpy(program, kOpenerProgram, sizeof(kOpenerProgram));
    std::string argument = text;
    char* arguments[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    const int result = posix_spawnp(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
    {
        LogMessageFormat(__FILE__, __LINE__, kLogModeError, "Could not start %s to open '%s': %s", kOpenerProgram,
                         text.c_str(), std::strerror(result));
        return false;
    }
    std::lock_guard<std::mutex> lock(gOpenersMutex);
    gOpeners.push_back(child);
    return true;
}
} // namespace

bool OpenURLWithSystemOpener(const std::string& url)
{
    if (!IsURLAcceptedBySystemOpener(url))
    {
        LogMessageFormat(__FILE__, __LINE__, kLogModeError,
                         "Only http, https and mailto links are opened; refused '%s'", url.c_str());
        return false;
    }
    // A batch run has no desktop and no user to look: it only says where the
    // link led.
    if (IsBatchMode())
    {
        LogMessageFormat(__FILE__, __LINE__, kLogModeLog, "Batch mode: not opening '%s'", url.c_str());
        return true;
    }
    return StartOpener(url);
}

bool OpenPathWithSystemOpener(const std::string& path)
{
    // Only absolute paths: a relative one could be read as an option or a URL.
    if (path.empty() || path[0] != '/')
    {
        LogMessageFormat(__FILE__, __LINE__, kLogModeError, "Only absolute paths are opened; refused '%s'",
                         path.c_str());
        return false;
    }
    for (unsigned char c : path)
    {
        if (c < 0x20 || c == 0x7f)
        {
            LogMessageFormat(__FILE__, __LINE__, kLogModeError, "A path with control characters is not opened");
            return false;
        }
    }
    return StartOpener(path);
}
