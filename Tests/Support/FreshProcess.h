#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

// Runs a check that depends on the process's own history (its resident size,
// a process-wide counter) in a fresh process: the death-test child
// re-executes the program for this one test, so it sees what a test run
// alone sees whatever ran before it. The body returns what went wrong, or
// nothing; the child's message is shown when it fails.
template <typename Body>
void ExpectInAFreshProcess(Body body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string failure = body();
            std::fprintf(stderr, "%s\n", failure.c_str());
            std::fflush(stderr);
            std::_Exit(failure.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// For a test about what a process does the first time (a module mapped at
// first use, a table built once): runs the current test again, alone, in a
// child process of this program and reports the child's result here. True
// in the parent, which then returns from the test; false in the child, which
// goes on with it.
inline bool RunsAloneInAChildProcess()
{
    const char kAloneVariable[] = "ARDYN_TEST_ALONE";
    if (std::getenv(kAloneVariable) != nullptr)
        return false;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();

    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    environment.emplace_back(std::string(kAloneVariable) + "=1");
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filterArgument = filter;
    char* argv[] = {program.data(), filterArgument.data(), nullptr};

    int output[2];
    if (pipe(output) != 0)
    {
        ADD_FAILURE() << "no pipe for the child: " << errno;
        return true;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, output[1], 2);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) != 0;)
    {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buffer, size_t(n));
    }
    close(output[0]);
    if (spawned != 0)
    {
        ADD_FAILURE() << "the child did not start: " << spawned;
        return true;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const bool ran = text.find("[  PASSED  ] 1 test") != std::string::npos ||
                     text.find("[  SKIPPED ] 1 test") != std::string::npos;
    EXPECT_TRUE(passed && ran) << "the test alone in a child process:\n" << text;
    return true;
}

