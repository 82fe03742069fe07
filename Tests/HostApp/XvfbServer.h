#pragma once

// Starts a private Xvfb server for a windowed test and stops it again; the
// test is skipped when Xvfb is not installed (tools/install-deps installs it).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

class XvfbServer
{
public:
    static constexpr const char* kPath = "/usr/bin/Xvfb";

    static bool IsInstalled() { return access(kPath, X_OK) == 0; }

    // Starts the server and points DISPLAY at it; false when it did not
    // start.
    bool Start()
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return false;
        const std::string fd = std::to_string(pipeEnds[1]);
        const char* argv[] = {kPath, "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                              nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const bool spawned =
            posix_spawn(&m_Pid, kPath, &actions, nullptr, const_cast<char**>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        std::string display;
        char c = 0;
        while (spawned && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
            display += c;
        close(pipeEnds[0]);
        if (!spawned || display.empty())
            return false;
        m_Display = ":" + display;
        setenv("DISPLAY", m_Display.c_str(), 1);
        return true;
    }

    ~XvfbServer()
    {
        if (m_Pid <= 0)
            return;
        kill(m_Pid, SIGTERM);
        int status = 0;
        waitpid(m_Pid, &status, 0);
        unsetenv("DISPLAY");
    }

    const std::string& GetDisplay() const { return m_Display; }

private:
    pid_t m_Pid = -1;
    std::string m_Display;
};
