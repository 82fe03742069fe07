#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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
