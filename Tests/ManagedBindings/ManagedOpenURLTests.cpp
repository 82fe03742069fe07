/*
 * Puts a shell script named xdg-open at the front of PATH, runs a managed method that opens a web
 * link and a file URL, then compares what the script recorded with the link. The opener's record
 * is polled for, since nothing here waits for the opener to exit. The file URL must show up only
 * as one log line.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Classes/Ardyn/HostPlatformAnswers.h"
#include "Runtime/Player/HostPlatformQueries.h"
#include "Tests/Core/FilesTestFolder.h"
#include "Tests/ManagedBindings/RunManaged.h"
#include "Tests/Support/CapturedLog.h"

// From a script through the host's answers to the desktop's opener: a
// stand-in opener first on the search path records what it was given.
TEST(ManagedOpenURL, AScriptsWebLinkReachesTheOpenerAsOneArgumentAndAFileDoesNot)
{
    FilesTestFolder folder;
    {
        std::ofstream script(folder / "xdg-open");
        // The record is written under a temporary name and renamed when complete, so the polling
        // loop below cannot pick up half of it.
        script << "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$1\"; } > \"$0.tmp\"\nmv \"$0.tmp\" \"$0.args\"\n";
    }
    chmod((folder / "xdg-open").c_str(), 0755);
    const char* path = std::getenv("PATH");
    const std::string savedPath = path != nullptr ? path : "";
    setenv("PATH", (folder.Path() + ":" + savedPath).c_str(), 1);
    InstallHostPlatformQueries();

    CapturedLog log;
    EXPECT_EQ(RunManaged("OpenURLTests", "OpenAWebLinkAndAFile"), "");
    std::string received = "(the opener never ran)";
    for (int attempt = 0; attempt < 500; ++attempt)
    {
        std::ifstream in(folder / "xdg-open.args");
        if (in)
        {
            std::stringstream text;
            text << in.rdbuf();
            received = text.str();
            break;
        }
        usleep(10000);
    }
    SetHostPlatformQueries(nullptr);
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(received, "1\nhttps://example.test/?q=$(id);x=`id`\n");
    EXPECT_EQ(log.Count("Application.OpenURL: only http, https and mailto links are opened, not 'file:///etc/passwd'"), 1);
}
