/*
 * Checks that version strings compare number by number, so "5.10" is above "5.9", and that
 * swapping the sides flips the sign.
 */
#include "Platform/Shell/SystemVersion.h"

#include <gtest/gtest.h>

// Leading zeros do not count, but a missing part does: "6" is below "6.0".
TEST(SystemVersionTest, ComparesDigitRunsAsNumbers)
{
    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"7.1", "7.0", 1},   {"7.1", "8.0", -1}, {"10.0", "7.0", 1}, {"10.0", "8.0", 1},
        {"6.0", "6.0", 0},   {"6.0.1", "6.0", 1}, {"6", "6.0", -1},  {"06.0", "6.0", 0},
        {"5.10", "5.9", 1},  {"8.0b", "8.0a", 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, CompareVersionNumbers(c.a, c.b)) << c.a << " vs " << c.b;
        EXPECT_EQ(-c.expected, CompareVersionNumbers(c.b, c.a)) << c.b << " vs " << c.a;
    }
}
