/*
 * Checks the order in which IndexAllocator hands out indices, starting from 1, and that it refuses
 * to free indices it never gave out.
 */
#include "Runtime/Core/IndexAllocator.h"

#include <gtest/gtest.h>

#include "Tests/Support/CapturedLog.h"

namespace
{
TEST(IndexAllocatorTest, HandsOutFromOneAndReusesLastFreedFirst)
{
    IndexAllocator indices;
    EXPECT_EQ(indices.Allocate(), 1u);
    EXPECT_EQ(indices.Allocate(), 2u);
    EXPECT_EQ(indices.Allocate(), 3u);
    indices.Free(2);
    EXPECT_EQ(indices.Allocate(), 2u);
    indices.Free(1);
    indices.Free(3);
    // 3 was freed after 1, so it returns first; with both reused, 4 is new.
    EXPECT_EQ(indices.Allocate(), 3u);
    EXPECT_EQ(indices.Allocate(), 1u);
    EXPECT_EQ(indices.Allocate(), 4u);
}

TEST(IndexAllocatorTest, FreeingAnIndexNeverHandedOutIsRefused)
{
    IndexAllocator indices;
    CapturedLog log;
    indices.Allocate();
    indices.Free(0);
    indices.Free(7);
    EXPECT_EQ(log.Count("was never allocated"), 2);
    EXPECT_EQ(indices.Allocate(), 2u);
}
} // namespace
