/*
 * Checks conversions between Euler angles, quaternions and rotation matrices, along with
 * interpolation, look and from-to rotations and robust normalising. Many results are judged by
 * their effect on a vector or by converting there and back, because q and -q are the same
 * rotation. Angles are in radians. Degenerate inputs have defined outcomes, such as a false
 * return, a fallback axis or an untouched output.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Rotations.h"

namespace
{
void ExpectNearVector(const Vector3f& actual, const Vector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation: q or -q.
void ExpectSameRotation(const Quaternionf& a, const Quaternionf& b, float tolerance)
{
    // A negative dot product puts the two in opposite halves of the quaternion sphere, so b is
    // negated before its components are compared.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], sign * b[i], tolerance) << i;
}

Vector3f Rotate(const Quaternionf& q, const Vector3f& v)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(q, m);
    return m.MultiplyVector3(v);
}
}

TEST(MathRotations, HalfTurnAboutYTakesNonTraceBranch)
{
    // The trace is -1 + 1 - 1 = -1, which makes w zero and rules out dividing by it. The largest
    // diagonal element leads instead: y = sqrt(1 + 1 + 1 + 1) / 2 = 1.
    Matrix3x3f m;
    m.SetRows(Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, -1));
    Quaternionf q;
    MatrixToQuaternion(m, q);
    EXPECT_EQ(q, Quaternionf(0, 1, 0, 0));
}

TEST(MathRotations, MatrixToQuaternionRoundTrips)
{
    // The last case is almost a half turn, with w only about 1.3e-6.
    for (Vector3f euler : { Vector3f(0.3f, 0.2f, 0.1f), Vector3f(3.0f, 0.1f, -2.9f), Vector3f(-1.5f, 3.1f, 0.7f), Vector3f(0, 3.14159f, 0) })
    {
        Quaternionf q, back;
        EulerToQuaternion(euler, q);
        Matrix3x3f m;
        QuaternionToMatrix3x3(q, m);
        MatrixToQuaternion(m, back);
        ExpectSameRotation(back, q, 1e-5f);
        EXPECT_NEAR(Magnitude(back), 1.0f, 1e-6f);
    }
}

TEST(MathRotations, EulerRoundTripComesBackInZeroToTwoPi)
{
    // Each x lies within a quarter turn of zero, where the angles are unique apart from full
    // turns. Negative inputs come back raised by 2pi: -0.1 becomes about 6.18.
    struct Case { Vector3f in; Vector3f out; };
    const Case cases[] = {
        { Vector3f(0.1f, 0.2f, 0.3f), Vector3f(0.1f, 0.2f, 0.3f) },
        { Vector3f(-0.1f, 0, 0), Vector3f(kTwoPI - 0.1f, 0, 0) },
        { Vector3f(0, -0.5f, 0), Vector3f(0, kTwoPI - 0.5f, 0) },
        { Vector3f(1.0f, 2.0f, 4.0f), Vector3f(1.0f, 2.0f, 4.0f) },
        { Vector3f(0, 0, 0), Vector3f(0, 0, 0) },
    };
    for (const Case& c : cases)
    {
        Quaternionf q;
        EulerToQuaternion(c.in, q);
        Vector3f euler;
        EXPECT_TRUE(QuaternionToEuler(q, euler));
        ExpectNearVector(euler, c.out, 2e-5f);
        EXPECT_GE(euler.x, 0.0f);
        EXPECT_LT(euler.x, kTwoPI);
    }
}

TEST(MathRotations, GimbalLockPutsAllTurnIntoY)
{
    Quaternionf q;
    EulerToQuaternion(Vector3f(kPI * 0.5f, 0, 0), q);
    Matrix3x3f m;
    QuaternionToMatrix3x3(q, m);
    // Element (1, 2) is -sin(x). Setting it to exactly -1 removes any rounding left by the
    // conversion.
    m.Get(1, 2) = -1.0f;
    Vector3f euler;
    EXPECT_FALSE(MatrixToEuler(m, euler));
    EXPECT_EQ(euler.x, kPI * 0.5f);
    EXPECT_EQ(euler.z, 0.0f);
    EXPECT_NEAR(euler.y, 0.0f, 1e-6f);

    // Looking straight down (x = 3pi/2) with some y and z: y and z merge.
    EulerToQuaternion(Vector3f(-kPI * 0.5f, 0.25f, 0.5f), q);
    // False means the angles are not unique, yet euler is still filled in. At this x a turn about
    // Z acts like one about Y, so they merge to 0.25 + 0.5 = 0.75.
    EXPECT_FALSE(QuaternionToEuler(q, euler));
    EXPECT_EQ(euler.x, 4.712389f);
    EXPECT_EQ(euler.z, 0.0f);
    Quaternionf rebuilt;
    EulerToQuaternion(euler, rebuilt);
    ExpectSameRotation(rebuilt, q, 1e-3f);
}

TEST(MathRotations, SlerpEndsAndShorterArc)
{
    Quaternionf a, b;
    EulerToQuaternion(Vector3f(0.2f, 0.4f, 0.1f), a);
    EulerToQuaternion(Vector3f(1.2f, -0.4f, 2.0f), b);
    Quaternionf out;
    Slerp(out, a, b, 0.0f);
    ExpectSameRotation(out, a, 1e-6f);
    Slerp(out, a, b, 1.0f);
    ExpectSameRotation(out, b, 1e-5f);
    Slerp(out, a, -b, 1.0f);
    ExpectSameRotation(out, b, 1e-5f);

    // Half way between a rotation and its negation is the rotation itself.
    Slerp(out, a, -a, 0.5f);
    ExpectSameRotation(out, a, 1e-6f);

    // Halfway about one axis is half the angle, on the near side.
    Quaternionf q0 = Quaternionf::identity();
    Quaternionf q1(0, std::sin(1.0f), 0, std::cos(1.0f));   // 2 radians about Y
    Slerp(out, q0, q1, 0.5f);
    ExpectSameRotation(out, Quaternionf(0, std::sin(0.5f), 0, std::cos(0.5f)), 1e-6f);
    EXPECT_NEAR(QuaternionAngle(q0, q1), 2.0f, 1e-5f);
    // An angle read from an arccosine is coarse near zero: an error of 6e-8 in the cosine already
    // gives about 7e-4.
    EXPECT_NEAR(QuaternionAngle(q1, -q1), 0.0f, 1e-3f);

    // Nearly equal rotations take the normalised linear path.
    Quaternionf near(0, std::sin(0.05f), 0, std::cos(0.05f));
    Slerp(out, q0, near, 0.5f);
    // Without normalising, the midpoint would have length cos(0.025), about 0.9997, and fail here.
    EXPECT_NEAR(Magnitude(out), 1.0f, 1e-6f);
    EXPECT_NEAR(QuaternionAngle(out, q0), 0.05f, 1e-3f);
}

TEST(MathRotations, LookRotation)
{
    Matrix3x3f m;
    // The scale of 5 makes it visible that the failing call writes identity.
    m.SetScale(Vector3f(5, 5, 5));
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 2, 0), Vector3f(0, 1, 0), m));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(m.Get(r, c), r == c ? 1.0f : 0.0f);
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 0, 0), Vector3f(0, 1, 0), m));

    Vector3f forward(1, 0, 1);
    ASSERT_TRUE(LookRotationToMatrix(forward, Vector3f(0, 1, 0), m));
    // Forward is level here, so up needs no tilt and +Y stays where it is.
    ExpectNearVector(m.MultiplyVector3(Vector3f(0, 0, 1)), Normalize(forward), 1e-6f);
    ExpectNearVector(m.MultiplyVector3(Vector3f(0, 1, 0)), Vector3f(0, 1, 0), 1e-6f);
    // +X is up x forward.
    ExpectNearVector(m.MultiplyVector3(Vector3f(1, 0, 0)), Normalize(Cross(Vector3f(0, 1, 0), forward)), 1e-6f);

    // Unlike the matrix form, the quaternion form leaves its output alone on failure.
    Quaternionf q(9, 9, 9, 9);
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 1, 0), Vector3f(0, 1, 0), q));
    EXPECT_EQ(q, Quaternionf(9, 9, 9, 9));
    ASSERT_TRUE(LookRotationToQuaternion(forward, Vector3f(0, 1, 0), q));
    ExpectNearVector(Rotate(q, Vector3f(0, 0, 1)), Normalize(forward), 1e-6f);
}

TEST(MathRotations, FromToRotation)
{
    Quaternionf q;
    // Opposite vectors fix the angle at pi but leave the axis free, so the effect and the angle
    // are checked, not one particular quaternion.
    FromToQuaternion(q, Vector3f(1, 0, 0), Vector3f(-1, 0, 0));
    ExpectNearVector(Rotate(q, Vector3f(1, 0, 0)), Vector3f(-1, 0, 0), 1e-6f);
    EXPECT_NEAR(QuaternionAngle(q, Quaternionf::identity()), kPI, 1e-3f);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);     // the axis is perpendicular to X

    FromToQuaternion(q, Vector3f(0, 0, 0), Vector3f(0, 1, 0));
    EXPECT_EQ(q, Quaternionf::identity());

    // Directions need not be unit length.
    Vector3f from(2, 1, 0), to(0, 0, -3);
    FromToQuaternion(q, from, to);
    ExpectNearVector(Rotate(q, Normalize(from)), Normalize(to), 1e-5f);

    float rowMajor[9];
    FromToRotationMatrix(Normalize(from), Normalize(to), rowMajor);
    Matrix3x3f m;
    m.SetFromToRotation(Normalize(from), Normalize(to));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(m.Get(r, c), rowMajor[3 * r + c]);
    ExpectNearVector(m.MultiplyVector3(Normalize(from)), Normalize(to), 1e-5f);

    // Opposite directions give a half turn, also along X where the first
    // helper axis would be parallel.
    m.SetFromToRotation(Vector3f(0, 0, 1), Vector3f(0, 0, -1));
    ExpectNearVector(m.MultiplyVector3(Vector3f(0, 0, 1)), Vector3f(0, 0, -1), 1e-6f);
    m.SetFromToRotation(Vector3f(1, 0, 0), Vector3f(-1, 0, 0));
    ExpectNearVector(m.MultiplyVector3(Vector3f(1, 0, 0)), Vector3f(-1, 0, 0), 1e-6f);
}

TEST(MathRotations, OrthoNormalize)
{
    // A zero first vector falls back to +X, to which b is already perpendicular.
    Vector3f a(0, 0, 0), b(0, 3, 0);
    OrthoNormalize(a, b);
    EXPECT_EQ(a, Vector3f(1, 0, 0));
    EXPECT_EQ(b, Vector3f(0, 1, 0));

    a = Vector3f(0, 0, 2);
    // b points against a, so nothing is left once its part along a is removed, and a perpendicular
    // vector takes its place.
    b = Vector3f(0, 0, -5);
    OrthoNormalize(a, b);
    EXPECT_EQ(a, Vector3f(0, 0, 1));
    EXPECT_EQ(b, OrthoNormalVector(a));

    a = Vector3f(3, 4, 0);
    // By Gram-Schmidt, a is (0.6, 0.8, 0) and b loses 1.4 * a, leaving (0.16, -0.12, 1) before
    // scaling to unit length.
    b = Vector3f(1, 1, 1);
    OrthoNormalize(a, b);
    EXPECT_NEAR(Magnitude(a), 1.0f, 1e-6f);
    EXPECT_NEAR(Magnitude(b), 1.0f, 1e-6f);
    EXPECT_NEAR(Dot(a, b), 0.0f, 1e-6f);

    for (Vector3f n : { Vector3f(0, 0, 1), Vector3f(1, 0, 0), Vector3f(0.6f, 0, 0.8f), Vector3f(0, 1, 0) })
    {
        Vector3f p = OrthoNormalVector(n);
        EXPECT_NEAR(Magnitude(p), 1.0f, 1e-6f);
        EXPECT_NEAR(Dot(p, n), 0.0f, 1e-6f);
    }
}

TEST(MathRotations, NormalizeRobust)
{
    struct Case { Vector3f in; Vector3f out; float inverseLength; };
    // Squaring 3e30 overflows a float, though the length 5e30 fits. A length of 1e-6 counts as too
    // short and gives +Y with inverse length 0, while 5e-3 still normalises, with 1 / 0.005 = 200.
    const Case cases[] = {
        { Vector3f(3e30f, 4e30f, 0), Vector3f(0.6f, 0.8f, 0), 2e-31f },
        { Vector3f(1e-6f, 0, 0), Vector3f(0, 1, 0), 0.0f },
        { Vector3f(0, 0, -2), Vector3f(0, 0, -1), 0.5f },
        { Vector3f(-3e-3f, 0, 4e-3f), Vector3f(-0.6f, 0, 0.8f), 200.0f },
        { Vector3f(2, -2, 1), Vector3f(2.0f / 3, -2.0f / 3, 1.0f / 3), 1.0f / 3 },
    };
    for (const Case& c : cases)
    {
        Vector3f out;
        float inverseLength = -1.0f;
        NormalizeRobust(c.in, out, inverseLength);
        ExpectNearVector(out, c.out, 1e-6f);
        // The tolerance scales with the expected value, since a fixed 1e-6 would accept 0 in place
        // of 2e-31. In the zero case it demands an exact match.
        EXPECT_NEAR(inverseLength, c.inverseLength, std::fabs(c.inverseLength) * 1e-6f);
    }
}
