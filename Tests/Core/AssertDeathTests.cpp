/*
 * Checks that a failed assert ends the process with its condition and place in the output, and
 * that a disabled assert does not evaluate its condition.
 */
#include "Runtime/Core/Assert.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/dynamic_array.h"

// Each case runs in a child process: a failed assert ends it.

#if ARDYN_ASSERTS
namespace
{
void ReadPastTheEnd()
{
    // EXPECT_DEATH matches its pattern against stderr, so the message has to go there.
    SetConsoleStream(stderr);
    dynamic_array<int> values(kMemDynamicArrayId);
    values.push_back(1);
    volatile int value = values[1];
    (void)value;
}

void PopAnEmptyArray()
{
    SetConsoleStream(stderr);
    dynamic_array<int> values(kMemDynamicArrayId);
    values.pop_back();
}
} // namespace

TEST(AssertDeathTest, AnIndexPastTheEndOfAnArrayStopsWithTheConditionAndPlace)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ReadPastTheEnd(), "Assertion failed: i < m_Size.*Filename: Runtime/Core/dynamic_array\\.h");
    EXPECT_DEATH(PopAnEmptyArray(), "Assertion failed: m_Size != 0");
}
#endif

TEST(Assert, ATrueConditionPassesAndInReleaseBuildsNothingIsEvaluated)
{
    int evaluations = 0;
    // The increment inside the condition reveals whether it ran: once with asserts, not at all
    // without.
    ARDYN_ASSERT(++evaluations == 1);
    EXPECT_EQ(ARDYN_ASSERTS ? 1 : 0, evaluations);
}
