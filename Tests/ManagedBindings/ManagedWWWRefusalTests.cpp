#include <gtest/gtest.h>

#include "Tests/ManagedBindings/RunManaged.h"
#include "Tests/Support/CapturedLog.h"

// The refusal is reported once; reading the request afterwards reports the
// refusal as its error, with nothing more in the log.
TEST(ManagedWWW, ARefusedURLIsReportedOnceAndReadsAsAFinishedRequestWithThatError)
{
    CapturedLog log;
    EXPECT_EQ(RunManaged("WWWRefusalTests", "ARefusedURLIsDoneWithItsError"), "");
    EXPECT_EQ(log.Count("WWW: only http and https URLs are requested, not 'ftp://example.test/file'"), 1);
    EXPECT_EQ(log.Count("already been disposed"), 0);
}
