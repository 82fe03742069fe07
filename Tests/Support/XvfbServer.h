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
        Stop(m_Pid);
        unsetenv("DISPLAY");
    }

    const std::string& GetDisplay() const { return m_Display; }

private:
    // The server ends on SIGTERM, but once (under load, in a shuffled suite)
    // one stayed in its wait with the signal taken and never left: after
    // five seconds it is killed, so that a test never hangs on its display. A killed server's lock file names
    // a process that is gone, which the next server on that number ignores.
    static void Stop(pid_t pid)
    {
        kill(pid, SIGTERM);
        for (int waited = 0; waited < 500; ++waited)
        {
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return;
            usleep(10000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    pid_t m_Pid = -1;
    std::string m_Display;
};
