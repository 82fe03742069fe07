#include "Platform/Shell/URLOpener.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Runtime/Core/Files/CommandLine.h"
#include "Tests/Core/FilesTestFolder.h"
#include "Tests/Support/CapturedLog.h"

namespace
{
// A stand-in opener first on the search path that writes its argument count
// and arguments, one per line, into a file beside it.
class FakeOpener
{
public:
    // A held opener keeps running after writing its file until Release.
    explicit FakeOpener(bool held = false)
    {
        const std::string script = m_Folder / "xdg-open";
        std::ofstream out(script);
        out << "#!/bin/sh\n"
               "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.tmp\"\n"
               "mv \"$0.tmp\" \"$0.args\"\n";
        if (held)
            out << "while [ ! -e \"$0.release\" ]; do sleep 0.01; done\n";
        out.close();
        chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        m_SavedPath = path != nullptr ? path : "";
        setenv("PATH", (m_Folder.Path() + ":" + m_SavedPath).c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", m_SavedPath.c_str(), 1); }

    // What the opener received, once it has run (the opener is not waited
    // for by the engine, so the test waits for its file).
    std::string WaitForArguments()
    {
        const std::string file = m_Folder / "xdg-open.args";
        for (int attempt = 0; attempt < 500; ++attempt)
        {
            std::ifstream in(file);
            if (in)
            {
                std::stringstream text;
                text << in.rdbuf();
                return text.str();
            }
            usleep(10000);
        }
        return "(the opener never ran)";
    }

    bool Ran() const { return access((m_Folder / "xdg-open.args").c_str(), F_OK) == 0; }
    void Release() { std::ofstream(m_Folder / "xdg-open.release").close(); }

private:
    FilesTestFolder m_Folder;
    std::string m_SavedPath;
};
int CountThreads()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task"))
    {
        while (dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.' ? 1 : 0;
        closedir(tasks);
    }
    return count;
}

// Children of this process that ended and were not collected.
int CountEndedChildren()
{
    int count = 0;
    DIR* processes = opendir("/proc");
    if (processes == nullptr)
        return -1;
    while (dirent* entry = readdir(processes))
    {
        std::ifstream status(std::string("/proc/") + entry->d_name + "/status");
        std::string line;
        bool ended = false;
        bool ours = false;
        while (std::getline(status, line))
        {
            if (line.rfind("State:", 0) == 0)
                ended = line.find('Z') != std::string::npos;
            else if (line.rfind("PPid:", 0) == 0)
                ours = std::atoi(line.c_str() + 5) == int(getpid());
        }
        count += ended && ours ? 1 : 0;
    }
    closedir(processes);
    return count;
}
} // namespace

TEST(URLOpener, PassesTheURLAsOneArgumentThatNoShellReads)
{
    const char* const urls[] = {
        "https://example.test/search?q=a;touch${IFS}/tmp/opened&x=$(id)|`id`",
        "mailto:someone@example.test?subject=Hello World 'quoted' \"double\"",
        "HTTP://EXAMPLE.TEST/",
    };
    for (const char* url : urls)
    {
        FakeOpener opener;
        ASSERT_TRUE(OpenURLWithSystemOpener(url)) << url;
        EXPECT_EQ(opener.WaitForArguments(), std::string("1\n") + url + "\n");
    }
}

TEST(URLOpener, RefusesOtherSchemesAndControlCharactersWithoutStartingTheOpener)
{
    const char* const urls[] = {
        "", "file:///etc/passwd", "javascript:alert(1)", "-https://example.test", "https://", "mailto:",
        "https://example.test/\nsecond line", "ftp://example.test", "sms:123", " https://example.test",
    };
    FakeOpener opener;
    for (const char* url : urls)
    {
        CapturedLog log;
        EXPECT_FALSE(IsURLAcceptedBySystemOpener(url)) << url;
        EXPECT_FALSE(OpenURLWithSystemOpener(url)) << url;
        EXPECT_EQ(log.Count("Only http, https and mailto links are opened"), 1) << url;
    }
    // A link that is accepted afterwards is the only one the opener sees.
    ASSERT_TRUE(OpenURLWithSystemOpener("http://example.test/after"));
    EXPECT_EQ(opener.WaitForArguments(), "1\nhttp://example.test/after\n");
}

TEST(URLOpener, AMissingOpenerIsLogged)
{
    const char* path = std::getenv("PATH");
    const std::string saved = path != nullptr ? path : "";
    FilesTestFolder empty;
    setenv("PATH", empty.Path().c_str(), 1);
    CapturedLog log;
    EXPECT_FALSE(OpenURLWithSystemOpener("https://example.test/"));
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(log.Count("Could not start xdg-open to open 'https://example.test/'"), 1);
}

TEST(URLOpener, NoThreadWaitsForARunningOpenerAndEndedOnesDoNotPileUp)
{
    const int threadsBefore = CountThreads();
    {
        FakeOpener running(true);
        ASSERT_TRUE(OpenURLWithSystemOpener("https://example.test/first"));
        running.WaitForArguments();
        // The opener runs on (as a browser started by it would); the player
        // keeps no thread waiting for it that could outlive the player.
        EXPECT_EQ(threadsBefore, CountThreads());
        running.Release();
        for (int attempt = 0; attempt < 500 && CountEndedChildren() < 1; ++attempt)
            usleep(10000);
    }
    for (int open = 0; open < 3; ++open)
    {
        FakeOpener opener;
        ASSERT_TRUE(OpenURLWithSystemOpener("https://example.test/next"));
        opener.WaitForArguments();
        for (int attempt = 0; attempt < 500 && CountEndedChildren() < 1; ++attempt)
            usleep(10000);
        // Each open collects the openers that ended before it: only the
        // latest is left.
        EXPECT_EQ(1, CountEndedChildren()) << "after open " << open;
    }
}

TEST(URLOpener, InBatchModeALinkIsLoggedAndNothingIsStarted)
{
    FakeOpener opener;
    const char* const batch[] = {"player", "-batchmode"};
    SetupCommandLine(2, batch);
    CapturedLog log;
    EXPECT_TRUE(OpenURLWithSystemOpener("https://example.test/batch"));
    EXPECT_FALSE(OpenURLWithSystemOpener("file:///etc/passwd"));
    const char* const interactive[] = {"player"};
    SetupCommandLine(1, interactive);
    EXPECT_EQ(log.Count("Batch mode: not opening 'https://example.test/batch'"), 1);
    EXPECT_EQ(log.Count("Only http, https and mailto links are opened; refused 'file:///etc/passwd'"), 1);
    usleep(100000);
    EXPECT_FALSE(opener.Ran());
}
