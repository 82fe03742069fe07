/*
 * Checks the conversion between joint values and node rotations, and the limb solvers that work on
 * a skeleton with joint axes. Joint and Limb each build a tiny skeleton in their own allocator,
 * with a root that has no axes and one or three jointed nodes under it. The solvers change
 * rotations or offsets in the local pose, so global positions have to be rebuilt from it before
 * they are compared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animator/movanta/Axes.h"
#include "Runtime/Animator/movanta/LimbIK.h"
#include "Runtime/Animator/movanta/xform.h"
#include "Tests/Animator/AnimatorRuntimeSupport.h"

using namespace AnimatorRuntimeTests;
using namespace movanta::math;
using namespace movanta::skeleton;

namespace
{
// Takes the axis as a lane, 0 for x to 2 for z, and the angle in radians; half the angle goes into
// the quaternion.
float4 JointAxisAngle(int axis, float angle)
{
    float4 q(0, 0, 0, std::cos(angle / 2));
    q[axis] = std::sin(angle / 2);
    return q;
}

// Compares lane by lane after flipping the actual quaternion where needed, since both signs
// describe one rotation. A tolerance of 0 demands equal values.
void ExpectSameRotation(const float4& expected, const float4& actual, float tolerance, const std::string& what)
{
    const float sign = Dot4(expected, actual) < 0 ? -1.0f : 1.0f;
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(expected[c], sign * actual[c], tolerance) << what << " lane " << c;
}

// A root without axes and one jointed node.
struct Joint
{
    // Owns the skeleton, its axes and the pose, so they live exactly as long as the joint.
    memory::ChainedAllocator allocator;
    Skeleton* skeleton;
    SkeletonPose* pose;

    // The limits default to one radian either way. For Euler joints, reading back then returns the
    // radians that were set.
    explicit Joint(uint32_t type, float4 min = float4(-1, -1, -1, 0), float4 max = float4(1, 1, 1, 0))
    {
        skeleton = MakeSkeleton(allocator, {-1, 0}, {1, 2});
        skeleton->m_AxesCount = 1;
        skeleton->m_AxesArray.Set(memory::NewBlobArray<Axes>(allocator, 1));
        // Links node 1 to the only axes entry. Node 0 keeps none and serves the test for nodes
        // without axes.
        skeleton->m_Node[1].m_AxesId = 0;
        axes().m_Type = type;
        axes().m_Limit.m_Min = min;
        axes().m_Limit.m_Max = max;
        pose = MakeSkeletonPose(*skeleton, allocator);
    }
    Axes& axes() { return skeleton->m_AxesArray[0]; }
    // Writes the values into node 1's rotation and reads them back from it, so it also overwrites
    // whatever rotation the pose held there.
    float4 RoundTrip(const float4& values)
    {
        NodeDoFToRotation(*skeleton, *pose, values, 1);
        float4 read;
        NodeRotationToDoF(read, *skeleton, *pose, 1);
        return read;
    }
};
} // namespace

// Without axes the values become the x, y and z of a quaternion with w = 1, which is then
// normalized. Reading divides them by w again.
TEST(JointAxes, NodesWithoutAxesUseTheValuesAsAVector)
{
    Joint joint(0);
    NodeDoFToRotation(*joint.skeleton, *joint.pose, float4(0.3f, -0.6f, 0.8f, 0), 0);
    ExpectSameRotation(Normalize(float4(0.3f, -0.6f, 0.8f, 1)), joint.pose->m_X[0].q, 1e-7f, "set");
    // With w = 0 the division needs a floor: 0.6 comes back as 0.6e6, which is 0.6 divided by
    // 1e-6.
    joint.pose->m_X[0].q = float4(0.6f, 0, 0.8f, 0);
    float4 read;
    NodeRotationToDoF(read, *joint.skeleton, *joint.pose, 0);
    EXPECT_FLOAT_EQ(0.6e6f, read.x);
    EXPECT_FLOAT_EQ(0.8e6f, read.z);
    EXPECT_EQ(0.0f, read.w);
}

TEST(JointAxes, EulerJointsSetRadiansAndReadByTheLimits)
{
    Joint unit(3);
    const float4 values(0.3f, -0.6f, 0.8f, 0);
    const float4 read = unit.RoundTrip(values);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(values[c], read[c], 1e-6f) << c;

    // Setting ignores the limits but reading divides by them, positive values by the maximum and
    // negative ones by the size of the minimum: 0.3 / 0.5 = 0.6, -0.6 / 2 = -0.3 and 0.8 / 0.5 =
    // 1.6. The last one shows that the result is not clamped to 1.
    Joint uneven(3, float4(-2, -2, -2, 0), float4(0.5f, 0.5f, 0.5f, 0));
    const float4 scaled = uneven.RoundTrip(values);
    EXPECT_NEAR(0.6f, scaled.x, 1e-6f);
    EXPECT_NEAR(-0.3f, scaled.y, 1e-6f);
    EXPECT_NEAR(1.6f, scaled.z, 1e-6f);

    // A quarter turn about y takes the special cases: no z, x carries the rest.
    for (float sign : {1.0f, -1.0f})
    {
        // At a quarter turn about y the z and x turns share one axis and can't be told apart. With
        // z = 0.4 and x = 0.3 the single x that remains is -0.1 for the positive turn and 0.7 for
        // the negative one.
        const float4 q = QuatMul(QuatMul(JointAxisAngle(2, 0.4f), JointAxisAngle(1, sign * 1.5707964f)), JointAxisAngle(0, 0.3f));
        unit.pose->m_X[1].q = q;
        float4 euler;
        NodeRotationToDoF(euler, *unit.skeleton, *unit.pose, 1);
        EXPECT_EQ(0.0f, euler.z) << sign;
        EXPECT_NEAR(sign * 1.5707964f, euler.y, 1e-6f) << sign;
        // Rebuilds the rotation from y and x alone, which proves that dropping z lost nothing.
        ExpectSameRotation(q, QuatMul(JointAxisAngle(1, euler.y), JointAxisAngle(0, euler.x)), 1e-5f, "rebuilt");
    }
}

// Values from -1 to 1 must survive the way into a rotation and back for the three limited joint
// types, with uneven limits and a flipped sign on y.
TEST(JointAxes, LimitedJointsRoundTripTheirValues)
{
    const float4 pre = Normalize(float4(0.1f, 0.2f, -0.1f, 1)), post = Normalize(float4(-0.2f, 0.1f, 0.3f, 1));
    for (uint32_t type : {0u, 1u, 2u})
    {
        Joint joint(type, float4(-0.6f, -0.8f, -1.2f, 0), float4(0.9f, 0.7f, 1.1f, 0));
        joint.axes().m_Sgn = float4(1, -1, 1, 1);
        // Runs with identity frames first and then with tilted ones, so an error in the order of
        // the frame rotations does not hide behind identities.
        for (bool frames : {false, true})
        {
            joint.axes().m_PreQ = frames ? pre : float4(0, 0, 0, 1);
            joint.axes().m_PostQ = frames ? post : float4(0, 0, 0, 1);
            for (const float4& values : {float4(0.3f, -0.6f, 0.8f, 0), float4(-0.95f, 0.9f, -0.2f, 0),
                                         float4(0, 0, 0, 0), float4(0.5f, 0, -0.99f, 0)})
            {
                const float4 read = joint.RoundTrip(values);
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(values[c], read[c], 2e-5f) << "type " << type << " lane " << c;
            }
        }
    }
    // The ends of the range reach the limits; a minimum of 0 stops every negative value.
    Joint joint(0, float4(-0.6f, 0, 0, 0), float4(0.9f, 0, 0, 0));
    // The negative and positive sides scale separately: -1 reaches the minimum of -0.6 and 1 the
    // maximum of 0.9.
    for (const auto& [value, angle] : {std::pair{-1.0f, -0.6f}, std::pair{1.0f, 0.9f}})
    {
        NodeDoFToRotation(*joint.skeleton, *joint.pose, float4(value, 0, 0, 0), 1);
        // Twice the arc tangent of x over w gives the signed angle of a turn purely about x.
        EXPECT_NEAR(angle, 2 * std::atan2(joint.pose->m_X[1].q.x, joint.pose->m_X[1].q.w), 2e-6f) << value;
    }
    NodeDoFToRotation(*joint.skeleton, *joint.pose, float4(0, -0.5f, -1, 0), 1);
    ExpectSameRotation(float4(0, 0, 0, 1), joint.pose->m_X[1].q, 0, "minimum 0");
    // The true tangent of 2 is about -2.2, because it changes sign past a right angle. The
    // approximation keeps the sign of its input and stays large but finite there, and its two
    // sides are not exact mirrors.
    EXPECT_NEAR(3847, TangentApproximation(2), 1);
    EXPECT_NEAR(-3819, TangentApproximation(-2), 1);
}

namespace
{
// Upper (at the origin), middle and end nodes of unit bones along x; the
// middle joint bends about z.
struct Limb
{
    memory::ChainedAllocator allocator;
    Skeleton* skeleton;
    SkeletonPose* local;
    SkeletonPose* global;

    explicit Limb(float bend, float middleLength = 1)
    {
        // A plain chain: each node is the child of the one before it, starting at the root.
        skeleton = MakeSkeleton(allocator, {-1, 0, 1, 2}, {1, 2, 3, 4});
        skeleton->m_AxesCount = 3;
        skeleton->m_AxesArray.Set(memory::NewBlobArray<Axes>(allocator, 3));
        for (int i = 1; i < 4; ++i)
        {
            // Axes are numbered from 0 while the jointed nodes start at 1, so node 2, the middle
            // joint, uses entry 1.
            skeleton->m_Node[i].m_AxesId = i - 1;
            skeleton->m_AxesArray[i - 1].m_Type = 1;
            skeleton->m_AxesArray[i - 1].m_Limit.m_Min = float4(-1, -1, -2, 0);
            skeleton->m_AxesArray[i - 1].m_Limit.m_Max = float4(1, 1, 2, 0);
        }
        local = MakeSkeletonPose(*skeleton, allocator);
        global = MakeSkeletonPose(*skeleton, allocator);
        // A node's offset is the bone leading to it, so this sets the length of the upper bone.
        // Passing 0 puts the middle joint on top of the upper one.
        local->m_X[2].t = float4(middleLength, 0, 0, 0);
        local->m_X[3].t = float4(1, 0, 0, 0);
        local->m_X[2].q = JointAxisAngle(2, bend);
        // The solvers are handed both poses, so the global one must match the bend before a test
        // calls them.
        SkeletonLocalToGlobal(*skeleton, *local, *global);
    }
    // Rebuilds the global pose from the local one first, so the position shows what the solver's
    // local changes really do.
    float4 End()
    {
        SkeletonLocalToGlobal(*skeleton, *local, *global);
        return global->m_X[3].t;
    }
};
} // namespace

TEST(LimbIK, TwoBoneIKReachesBendsAndBlends)
{
    struct Case
    {
        float bend;
        float4 target;
        float4 end;
    };
    // Two bones of length 1 reach no further than 2, so a target at distance 4 leaves the limb
    // straight and pointing at it, with its end at (0, 2, 0). The other targets lie within reach
    // and must be met.
    const Case cases[] = {
        {0.6f, float4(1.2f, 0.8f, 0.3f, 0), float4(1.2f, 0.8f, 0.3f, 0)},
        {0.6f, float4(-0.5f, 1.1f, 0.4f, 0), float4(-0.5f, 1.1f, 0.4f, 0)},
        {0.6f, float4(0, 4, 0, 0), float4(0, 2, 0, 0)},
        // Collinear bones bend about the middle joint's own z axis.
        {0, float4(0.9f, 0.9f, 0, 0), float4(0.9f, 0.9f, 0, 0)},
        {0, float4(1.5f, 0, 0, 0), float4(1.5f, 0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        Limb limb(c.bend);
        SolveTwoBoneIK(*limb.skeleton, 1, 2, 3, c.target, 1, *limb.local, *limb.global);
        const float4 end = limb.End();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c.end[i], end[i], 2e-5f) << c.target.x << "," << c.target.y << " lane " << i;
    }
    Limb limb(0.6f);
    // Kept from before the call, since a weight of 0 has to give back the rotations the limb came
    // with.
    const float4 upper = limb.local->m_X[1].q, middle = limb.local->m_X[2].q;
    SolveTwoBoneIK(*limb.skeleton, 1, 2, 3, float4(1.2f, 0.8f, 0.3f, 0), 0, *limb.local, *limb.global);
    ExpectSameRotation(upper, limb.local->m_X[1].q, 1e-6f, "weight 0 upper");
    ExpectSameRotation(middle, limb.local->m_X[2].q, 1e-6f, "weight 0 middle");

    // A bone of length 0 leaves the limb as it was.
    Limb folded(0.6f, 0);
    const float4 before = folded.local->m_X[2].q;
    SolveTwoBoneIK(*folded.skeleton, 1, 2, 3, float4(1, 1, 0, 0), 1, *folded.local, *folded.global);
    // A tolerance of 0: the solver must give up before writing, because a bone without length has
    // no direction to turn.
    ExpectSameRotation(before, folded.local->m_X[2].q, 0, "zero bone");
    ExpectSameRotation(float4(0, 0, 0, 1), folded.local->m_X[1].q, 0, "zero bone upper");
}

TEST(LimbIK, StretchStartsSmoothlyAndStopsAtItsFactor)
{
    struct Case
    {
        float distance, stretch, factor;
    };
    // The limb is 2 long and begins to stretch before it is fully extended. At 1.9 the reach is
    // 0.95 of the length, and 1.028125 equals 1 + 0.2 * 0.375², with 0.375 = (0.95 - 0.8) / 0.4.
    // Further out the factor stays at 1.2, and a stretch of 0 leaves it at 1.
    for (const Case& c : {Case{1.5f, 0.2f, 1}, Case{1.9f, 0.2f, 1.028125f}, Case{2.5f, 0.2f, 1.2f},
                          Case{7, 0.2f, 1.2f}, Case{3, 0, 1}})
    {
        Limb limb(0);
        StretchLimb(1, 2, 3, float4(c.distance, 0, 0, 0), c.stretch, *limb.local, *limb.global);
        // Both bones have length 1, so their offsets along x are the factor itself.
        EXPECT_FLOAT_EQ(c.factor, limb.local->m_X[2].t.x) << c.distance;
        EXPECT_FLOAT_EQ(c.factor, limb.local->m_X[3].t.x) << c.distance;
    }
    Limb empty(0, 0);
    // The second bone gets length 0 as well, so the whole limb has no length to measure the
    // distance against. It must stay at 0 without producing NaN.
    empty.local->m_X[3].t = float4(0, 0, 0, 0);
    // The offset changed after the constructor built the global pose, so that pose has to be
    // rebuilt.
    SkeletonLocalToGlobal(*empty.skeleton, *empty.local, *empty.global);
    StretchLimb(1, 2, 3, float4(3, 0, 0, 0), 0.2f, *empty.local, *empty.global);
    EXPECT_EQ(0.0f, empty.local->m_X[3].t.x);
}

TEST(LimbIK, AlignNodeAxisTurnsTheBoneOntoTheTargetsBone)
{
    Limb limb(0);
    // A tilted frame on the middle joint, so its bone no longer lies along the node's own x axis
    // and the solver has to take the frame into account.
    limb.skeleton->m_AxesArray[1].m_PostQ = Normalize(float4(0.2f, 0, 0.3f, 1));
    const float4 start = JointAxisAngle(1, 0.3f);
    const float4 post = limb.skeleton->m_AxesArray[1].m_PostQ;
    // The bone turned by a half turn about an axis across it points backwards.
    const float4 opposite = QuatMul(QuatMul(start, post), QuatMul(JointAxisAngle(1, 3.14159265f), Conjugate(post)));
    struct Case
    {
        int node;
        float4 target;
        bool changes;
    };
    // Three cases leave the rotation alone: a node without axes, a target that already matches,
    // and a bone pointing exactly the other way, for which no single shortest turn exists.
    for (const Case& c : {Case{0, JointAxisAngle(2, 1), false}, Case{2, start, false}, Case{2, JointAxisAngle(2, 1), true},
                          Case{2, opposite, false}})
    {
        float4 rotation = start;
        AlignNodeAxis(*limb.skeleton, c.target, rotation, c.node);
        if (!c.changes)
        {
            ExpectSameRotation(start, rotation, 1e-6f, "unchanged");
            continue;
        }
        // Compares only where the bones point. A roll about the bone itself may differ from the
        // target's.
        const float4 a = Rotate(QuatMul(rotation, post), float4(1, 0, 0, 0));
        const float4 b = Rotate(QuatMul(c.target, post), float4(1, 0, 0, 0));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(b[i], a[i], 1e-5f) << i;
    }
}
