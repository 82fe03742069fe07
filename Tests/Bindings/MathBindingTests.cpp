/*
 * Calls the native side of the script math functions directly and compares the results with values
 * worked out by hand. The INTERNAL_CALL functions write their result through the first pointer, so
 * the tests declare an output and pass its address. Many cases sit at the edges: zero and NaN
 * vectors, quaternions that are not of unit length, parallel directions and integer wrap-around.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Bindings/InternalCalls/ArdynEngineMath.h"
#include "Tests/Support/CapturedLog.h"

namespace
{
// Compares component by component, so q and -q count as different although they are the same
// rotation.
void ExpectQuaternion(const Quaternionf& q, float x, float y, float z, float w, float tolerance = 1e-6f)
{
    EXPECT_NEAR(q.x, x, tolerance);
    EXPECT_NEAR(q.y, y, tolerance);
    EXPECT_NEAR(q.z, z, tolerance);
    EXPECT_NEAR(q.w, w, tolerance);
}

Vector3f Rotate(const Quaternionf& q, const Vector3f& v)
{
    Matrix4x4f m;
    Vector3f zero(0.0f, 0.0f, 0.0f), one(1.0f, 1.0f, 1.0f);
    Matrix4x4_INTERNAL_CALL_TRS(&m, &zero, &q, &one);
    return m.MultiplyPoint3(v);
}
}

TEST(MathBindings, NextPowerOfTwoFollowsTheBitPattern)
{
    // The results are those of taking one off, setting every bit below the top one and adding one:
    // 5 becomes 4, then 7, then 8, while -7 becomes -8, then -1 and then 0. Above 1 << 30 the next
    // power is the sign bit, hence the negative result.
    const struct
    {
        int value, expected;
    } cases[] = {
        { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 4 }, { 5, 8 }, { 1024, 1024 }, { 1025, 2048 }, { -7, 0 },
        { (1 << 30), (1 << 30) }, { (1 << 30) + 1, -2147483647 - 1 }, { 2147483647, -2147483647 - 1 },
        // The smallest integer minus one wraps to the largest, whose next power is the top bit.
        { -2147483647 - 1, -2147483647 - 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mathf_NextPowerOfTwo(c.value), c.expected) << c.value;
}

TEST(MathBindings, AngleAxisTakesDegreesAndAnyAxisLength)
{
    // The quaternion holds the sine and cosine of half the angle, so 90 degrees gives 0.7071 twice
    // and 180 degrees gives w = 0. Axis lengths 1 and 2 agree; an axis that is zero, as short as
    // 1e-7 or NaN gives the identity.
    const struct
    {
        float angle;
        Vector3f axis;
        Quaternionf expected;
    } cases[] = {
        { 90.0f, Vector3f(0, 0, 2), Quaternionf(0, 0, 0.70710677f, 0.70710677f) },
        { 90.0f, Vector3f(0, 0, 1), Quaternionf(0, 0, 0.70710677f, 0.70710677f) },
        { 180.0f, Vector3f(0, 3, 0), Quaternionf(0, 1, 0, 0) },
        { -90.0f, Vector3f(1, 0, 0), Quaternionf(-0.70710677f, 0, 0, 0.70710677f) },
        { 90.0f, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1) },
        { 90.0f, Vector3f(0, 0, 1e-7f), Quaternionf(0, 0, 0, 1) },
        { 90.0f, Vector3f(std::nanf(""), 0, 0), Quaternionf(0, 0, 0, 1) },
    };
    for (const auto& c : cases)
    {
        Quaternionf q;
        Quaternion_INTERNAL_CALL_AngleAxis(&q, c.angle, &c.axis);
        ExpectQuaternion(q, c.expected.x, c.expected.y, c.expected.z, c.expected.w);
    }
}

TEST(MathBindings, FromToRotationIsIdentityForDegenerateOrEqualDirections)
{
    Quaternionf q;
    Vector3f x(1, 0, 0), y(0, 1, 0), zero(0, 0, 0);
    Quaternion_INTERNAL_CALL_FromToRotation(&q, &x, &y);
    ExpectQuaternion(q, 0, 0, 0.70710677f, 0.70710677f);
    Quaternion_INTERNAL_CALL_FromToRotation(&q, &x, &x);
    ExpectQuaternion(q, 0, 0, 0, 1);
    Quaternion_INTERNAL_CALL_FromToRotation(&q, &zero, &y);
    ExpectQuaternion(q, 0, 0, 0, 1);
    Vector3f longY(0, 5, 0);
    Quaternion_INTERNAL_CALL_FromToRotation(&q, &x, &longY);
    ExpectQuaternion(q, 0, 0, 0.70710677f, 0.70710677f);
}

TEST(MathBindings, LookRotationFallsBackWhenUpIsParallelAndLogsAZeroForward)
{
    Quaternionf q;
    Vector3f forward(0, 0, 1), up(0, 1, 0);
    Quaternion_INTERNAL_CALL_LookRotation(&q, &forward, &up);
    ExpectQuaternion(q, 0, 0, 0, 1);

    Vector3f upward(0, 1, 0);
    Quaternion_INTERNAL_CALL_LookRotation(&q, &upward, &up);
    // Only the forward axis is checked, since a parallel up leaves the roll about it open.
    Vector3f turned = Rotate(q, Vector3f(0, 0, 1));
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-6f);

    // Made before the call so that it catches the message. q still holds the turn from above, so
    // the identity shows that the call writes a result for a zero vector too.
    CapturedLog log;
    Vector3f zero(0, 0, 0);
    Quaternion_INTERNAL_CALL_LookRotation(&q, &zero, &up);
    ExpectQuaternion(q, 0, 0, 0, 1);
    EXPECT_EQ(log.Count("Look rotation viewing vector is zero"), 1);
}

TEST(MathBindings, InverseIsTheConjugateWithoutNormalising)
{
    // A true inverse divides by the squared length, 4, and would give z = -0.5; the conjugate
    // gives -2.
    Quaternionf q(0, 0, 2, 0), r;
    Quaternion_INTERNAL_CALL_Inverse(&r, &q);
    EXPECT_FLOAT_EQ(r.z, -2.0f);
    EXPECT_FLOAT_EQ(r.w, 0.0f);
    // Sign bits are flipped, so 0 becomes -0.
    EXPECT_TRUE(std::signbit(r.x));
    Quaternionf n(std::numeric_limits<float>::quiet_NaN(), 1, 2, 3);
    Quaternion_INTERNAL_CALL_Inverse(&r, &n);
    EXPECT_TRUE(std::isnan(r.x));
    EXPECT_FLOAT_EQ(r.y, -1.0f);
}

TEST(MathBindings, EulerAnglesComeBackWithinZeroToTwoPi)
{
    // Negative angles come back a full turn higher: -0.5 becomes 5.783, and a quarter turn back
    // becomes three quarters, 4.712.
    const struct
    {
        Vector3f in, out;
    } cases[] = {
        { Vector3f(0, 0, -0.5f), Vector3f(0, 0, 6.2831855f - 0.5f) },
        { Vector3f(0.3f, 1.2f, 2.0f), Vector3f(0.3f, 1.2f, 2.0f) },
        { Vector3f(-1.5707964f, 0, 0), Vector3f(4.712389f, 0, 0) },
        { Vector3f(0, 0, 0), Vector3f(0, 0, 0) },
    };
    for (const auto& c : cases)
    {
        Quaternionf q;
        Vector3f back;
        Quaternion_INTERNAL_CALL_Internal_FromEulerRad(&q, &c.in);
        Quaternion_INTERNAL_CALL_Internal_ToEulerRad(&back, &q);
        EXPECT_NEAR(back.x, c.out.x, 2e-4f);
        EXPECT_NEAR(back.y, c.out.y, 2e-4f);
        EXPECT_NEAR(back.z, c.out.z, 2e-4f);
    }
}

TEST(MathBindings, EulerToQuaternionTurnsAboutZThenXThenY)
{
    // Qy * Qx * Qz, each from the half-angle formula.
    Vector3f angles(0.4f, 0.9f, -1.3f);
    Quaternionf q;
    Quaternion_INTERNAL_CALL_Internal_FromEulerRad(&q, &angles);
    float sx = std::sin(0.2f), cx = std::cos(0.2f), sy = std::sin(0.45f), cy = std::cos(0.45f);
    float sz = std::sin(-0.65f), cz = std::cos(-0.65f);
    ExpectQuaternion(q, sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz, cx * cy * sz - sx * sy * cz,
                     cx * cy * cz + sx * sy * sz);
    // The rightmost factor acts first, so this product turns about z, then x, then y.
    Quaternionf qx(sx, 0, 0, cx), qy(0, sy, 0, cy), qz(0, 0, sz, cz);
    Quaternionf product = qy * qx * qz;
    ExpectQuaternion(q, product.x, product.y, product.z, product.w);
}

TEST(MathBindings, ToEulerNormalisesAndTreatsATinyQuaternionAsIdentity)
{
    Vector3f out;
    // Normalised, this would be a half turn about z; being so short, it counts as no rotation.
    Quaternionf tiny(0, 0, 1e-7f, 0);
    Quaternion_INTERNAL_CALL_Internal_ToEulerRad(&out, &tiny);
    EXPECT_FLOAT_EQ(out.x, 0.0f);
    EXPECT_FLOAT_EQ(out.y, 0.0f);
    EXPECT_FLOAT_EQ(out.z, 0.0f);
    // A quarter turn about y, scaled by 3.
    Quaternionf scaled(0, 3 * 0.70710677f, 0, 3 * 0.70710677f);
    Quaternion_INTERNAL_CALL_Internal_ToEulerRad(&out, &scaled);
    EXPECT_NEAR(out.y, 1.5707964f, 1e-5f);
}

TEST(MathBindings, TRSIsTranslationTimesRotationTimesScale)
{
    Matrix4x4f m;
    Vector3f position(1, 2, 3), scale(2, 3, 4);
    Quaternionf quarterZ(0, 0, 0.70710677f, 0.70710677f);
    Matrix4x4_INTERNAL_CALL_TRS(&m, &position, &quarterZ, &scale);
    // Listed column by column: the x axis scaled by 2 turns onto y, the y axis scaled by 3 onto
    // -x, and the last column is the position.
    const float expected[16] = { 0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1 };
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-6f) << i;
    // Not normalised: a rotation of length 2 scales by 4.
    Quaternionf doubled(0, 0, 0, 2);
    Vector3f one(1, 1, 1);
    Matrix4x4_INTERNAL_CALL_TRS(&m, &position, &doubled, &one);
    // A diagonal element is 1 minus twice the squares of two of x, y and z. w does not enter it,
    // so the length of 2 leaves 1 here, while x = 2 below gives 1 - 2 * 4 = -7.
    EXPECT_FLOAT_EQ(m.Get(0, 0), 1.0f);
    Quaternionf longX(2, 0, 0, 0);
    Matrix4x4_INTERNAL_CALL_TRS(&m, &position, &longX, &one);
    EXPECT_FLOAT_EQ(m.Get(1, 1), 1.0f - 8.0f);
}
