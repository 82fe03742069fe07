/*
 * Drives the whole player loop with a hand-advanced clock and checks that the 2D world moves with
 * the fixed clock. The fixture resets the shared time manager, runs frames and reports how many
 * fixed steps they produced. The test scales its expected velocity by that number, so it does not
 * depend on how frames and steps line up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Physics2D/Physics2DTestEnvironment.h"

namespace Physics2DTests
{
namespace
{
// The time scale outlives a single test, so it is put back to 1 on both sides. A test that stops
// time would otherwise freeze the next one.
class WorldStepTest : public Physics2DTest
{
protected:
    void SetUp() override
    {
        Physics2DTest::SetUp();
        GetTimeManager().SetTimeScale(1.0f);
        GetTimeManager().ResetTime();
    }
    void TearDown() override
    {
        GetTimeManager().SetTimeScale(1.0f);
        Physics2DTest::TearDown();
    }
    // Frames of the player loop, 20 ms apart; the number of fixed steps they
    // ran, read from the fixed clock.
    int Frames(int count)
    {
        const double before = GetTimeManager().GetFixedTime();
        for (int i = 0; i < count; ++i)
        {
            AdvanceClock(0.02);
            PlayerLoop();
        }
        // The clock difference is a sum of floating-point steps, so the quotient is rounded to
        // nearest. Truncating could turn 4.9999 steps into 4.
        return int(
            std::lround((GetTimeManager().GetFixedTime() - before) / GetTimeManager().GetFixedDeltaTime()));
    }
};

TEST_F(WorldStepTest, ThePlayerLoopStepsTheWorldOncePerFixedStepWithTheSettingsGravity)
{
    GetPhysics2DSettings()->SetGravity(Vector2f(0.0f, -20.0f));
    Ardyn::GameObject& ball = Make("Ball", Vector3f(0, 0, 0), "Rigidbody2D", nullptr);
    Get<Rigidbody2D>(ball).SetSleepingMode(Rigidbody2D::kNeverSleep);
    const float h = GetTimeManager().GetFixedDeltaTime();
    // One frame runs before the baseline is read, so whatever the first frame does is left out of
    // the measured change.
    Frames(1);
    const float start = Get<Rigidbody2D>(ball).GetVelocity().y;

    // Each step adds gravity times the step to the velocity.
    const int steps = Frames(5);
    EXPECT_GE(steps, 4);
    EXPECT_NEAR(Get<Rigidbody2D>(ball).GetVelocity().y - start, -20.0f * h * float(steps), 1e-4f);
    EXPECT_LT(TransformOf(ball).GetPosition().y, 0.0f) << "the pose is written back";

    // With time stopped no fixed step is due and the world stands still.
    GetTimeManager().SetTimeScale(0.0f);
    const float paused = Get<Rigidbody2D>(ball).GetVelocity().y;
    const float pausedY = TransformOf(ball).GetPosition().y;
    EXPECT_EQ(Frames(3), 0);
    EXPECT_EQ(Get<Rigidbody2D>(ball).GetVelocity().y, paused);
    EXPECT_EQ(TransformOf(ball).GetPosition().y, pausedY);

    GetTimeManager().SetTimeScale(1.0f);
    const int resumed = Frames(3);
    EXPECT_GE(resumed, 1);
    EXPECT_NEAR(Get<Rigidbody2D>(ball).GetVelocity().y - paused, -20.0f * h * float(resumed), 1e-4f);
}
} // namespace
} // namespace Physics2DTests
