#pragma once

// Starts a private Xvfb server for a windowed test and stops it again; the
// test is skipped when Xvfb is not installed (tools/install-deps installs it).

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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
        m_Pid = fork();
        if (m_Pid == 0)
        {
            // The server goes with the test process, however that ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(pipeEnds[0]);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0)
                dup2(null, STDERR_FILENO);
            execl(kPath, kPath, "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        const bool spawned = m_Pid > 0;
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
