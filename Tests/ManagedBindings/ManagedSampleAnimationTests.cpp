/*
 * Runs managed methods by name and judges them by the returned text: sampling a null or destroyed
 * clip must report NullReferenceException, while an empty clip must return without one.
 */
#include <gtest/gtest.h>

#include <string>

#include "Tests/ManagedBindings/RunManaged.h"

TEST(ManagedSampleAnimation, ANullOrDestroyedClipRaisesNullReferenceException)
{
    EXPECT_NE(std::string::npos, RunManaged("SampleAnimationTests", "SampleANullClip").find("NullReferenceException"));
    EXPECT_NE(std::string::npos,
              RunManaged("SampleAnimationTests", "SampleADestroyedClip").find("NullReferenceException"));
    EXPECT_EQ("", RunManaged("SampleAnimationTests", "SampleAnEmptyClip"));
}

TEST(ManagedAnimationInfo, WithoutAClipItsClipIsNull)
{
    EXPECT_EQ("", RunManaged("SampleAnimationTests", "ReadAnEmptyAnimationInfo"));
}
