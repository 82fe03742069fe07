#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Physics2D/Physics2DTestEnvironment.h"

namespace Physics2DTests
{
namespace
{
class InterpolationTest : public Physics2DTest
{
protected:
    void SetUp() override
    {
        Physics2DTest::SetUp();
        GetTimeManager().SetTimeScale(1.0f);
        GetTimeManager().ResetTime();
        PlayerLoop();
    }
    void Frame(double seconds)
    {
        AdvanceClock(seconds);
        PlayerLoop();
    }
    // A body moving right at 10 units per second in the given mode.
    Rigidbody2D& Mover(const char* name, int mode)
    {
        Ardyn::GameObject& g = Make(name, Vector3f(0, 0, 0), "Rigidbody2D", nullptr);
        Rigidbody2D& body = Get<Rigidbody2D>(g);
        body.SetGravityScale(0.0f);
        body.SetSleepingMode(Rigidbody2D::kNeverSleep);
        body.SetLinearDrag(0.0f);
        body.SetInterpolation(mode);
        body.SetVelocity(Vector2f(10.0f, 0.0f));
        return body;
    }
    float ShownX(Rigidbody2D& body) { return body.GetGameObject()->GetTransform()->GetPosition().x; }
};

TEST_F(InterpolationTest, InterpolatedBodiesShowThePoseBetweenTheLastTwoSteps)
{
    Rigidbody2D& body = Mover("Interpolated", Rigidbody2D::kInterpolate);
    Rigidbody2D& plain = Mover("Plain", Rigidbody2D::kInterpolateNone);

    // The first step adds the body to the list, the second records its pose.
    Frame(0.02);
    EXPECT_FALSE(body.GetInterpolationRecord().poseValid);
    EXPECT_FLOAT_EQ(ShownX(body), body.GetPosition().x);
    Frame(0.02);
    ASSERT_TRUE(body.GetInterpolationRecord().poseValid);

    // A frame exactly on a step shows the pose before it...
    for (int i = 0; i < 3; ++i)
        Frame(0.02);
    EXPECT_NEAR(ShownX(body), body.GetPosition().x - 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(ShownX(plain), plain.GetPosition().x);
    // ...half a step later the middle, and the body itself never moves.
    const float bodyX = body.GetPosition().x;
    Frame(0.01);
    EXPECT_NEAR(ShownX(body), bodyX - 0.1f, 1e-4f);
    EXPECT_EQ(body.GetPosition().x, bodyX);

    // A teleport by script is not blended from the old place: the next step
    // starts the blend at the new one.
    body.GetGameObject()->GetTransform()->SetPosition(Vector3f(50.0f, 0.0f, 0.0f));
    Frame(0.01);
    EXPECT_GE(ShownX(body), 50.0f);
    EXPECT_LE(ShownX(body), body.GetPosition().x);
}

TEST_F(InterpolationTest, ExtrapolatedBodiesShowThePoseAheadOfTheLastStep)
{
    Rigidbody2D& body = Mover("Extrapolated", Rigidbody2D::kExtrapolate);
    for (int i = 0; i < 4; ++i)
        Frame(0.02);
    const float bodyX = body.GetPosition().x;
    Frame(0.01);
    EXPECT_NEAR(ShownX(body), bodyX + 0.1f, 1e-4f);
    // Without angular velocity the rotation stays the body's own.
    const Quaternionf rotation = body.GetGameObject()->GetTransform()->GetRotation();
    EXPECT_NEAR(rotation.w, 1.0f, 1e-6f);

    body.SetAngularVelocity(90.0f);
    // A step, then a frame 10 ms after it.
    Frame(0.01);
    Frame(0.01);
    Vector3f euler;
    QuaternionToEuler(body.GetGameObject()->GetTransform()->GetRotation(), euler);
    // A quarter turn per second, shown 10 ms ahead.
    EXPECT_NEAR(euler.z, body.GetBody()->GetAngle() + 1.5707964f * 0.01f, 1e-4f);
}
} // namespace
} // namespace Physics2DTests
