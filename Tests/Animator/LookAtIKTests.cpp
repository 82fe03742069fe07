/*
 * Exercises the pass that turns spine, neck, head and eyes towards a look-at point and pulls limbs
 * to their goals. Two tests call the rotation and clamp functions on bare values. The others build
 * a Posed over a HumanFixture, set a target or goal and its weight in pose, call Run(), and
 * compare the local pose with the copy taken before it. Weights start at zero, so a test switches
 * on just the part it examines. Resulting global transforms are read through Globals(), which
 * rebuilds them from the local pose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Animator/movanta/LookAtIK.h"
#include "Runtime/Animator/movanta/Retarget.h"
#include "Runtime/Animator/movanta/xform.h"
#include "Tests/Animator/HumanFixture.h"

using namespace HumanFixtures;
using namespace movanta::math;
using namespace movanta::human;

namespace
{
// The bone values used below go through fixture.Node() to become skeleton node indices.
// kLeftHandGoal is of another kind: it indexes m_GoalArray, so it can't stand in for kLeftHand.
enum
{
    kSpine = 7,
    kChest = 8,
    kNeck = 9,
    kHead = 10,
    kLeftUpperArm = 13,
    kLeftLowerArm = 15,
    kLeftHand = 17,
    kLeftEye = 21,
    kRightEye = 22,
    kLeftHandGoal = 2,
};

// Builds the unit quaternion from the half angle: axis 0 and 0.5 rad give (sin 0.25, 0, 0, cos
// 0.25), about (0.247, 0, 0, 0.969). The axis must be 0, 1 or 2, since lane 3 holds the cosine.
float4 LookAtAxisAngle(int axis, float angle)
{
    float4 q(0, 0, 0, std::cos(angle * 0.5f));
    q[axis] = std::sin(angle * 0.5f);
    return q;
}

// With the default tolerance of 0 the lanes must be exactly equal. Quaternions q and -q count as
// different here, although they are the same rotation.
void ExpectSame(const float4& expected, const float4& actual, float tolerance = 0)
{
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(expected[c], actual[c], tolerance) << "lane " << c;
}

// Scales all four lanes by the length of the first three, so those three must not all be zero.
float4 Unit(const float4& v)
{
    return v * (1.0f / Length3(v));
}

// A retargeted pose of the fixture with its globals, ready for the pass.
struct Posed
{
    // The four poses are allocated from here, so their pointers are good only as long as this
    // Posed. The fixture is held by reference and must outlive it too.
    memory::ChainedAllocator allocator;
    const HumanFixture& fixture;
    skeleton::SkeletonPose* local;
    skeleton::SkeletonPose* global;
    skeleton::SkeletonPose* scratch;
    // The local pose as it was before Run(), the baseline for Changed().
    skeleton::SkeletonPose* before;
    HumanPose pose;

    explicit Posed(const HumanFixture& f) : fixture(f)
    {
        local = skeleton::MakeSkeletonPose(fixture.Skeleton(), allocator);
        global = skeleton::MakeSkeletonPose(fixture.Skeleton(), allocator);
        scratch = skeleton::MakeSkeletonPose(fixture.Skeleton(), allocator);
        before = skeleton::MakeSkeletonPose(fixture.Skeleton(), allocator);
        HumanPose start;
        // Gives the degrees of freedom differing values within -0.2 to 0.2, for example 0 for m =
        // 0 and about 0.168 for m = 1, so the pass starts from a bent pose.
        for (int m = 0; m < kLastDoF; ++m)
            start.m_DoFArray[m] = 0.2f * std::sin(float(m));
        HumanPoseToSkeletonPose(*fixture.human, start, nullptr, xform(), pose, *local, *global);
        skeleton::SkeletonLocalToGlobal(fixture.Skeleton(), *local, *global);
        skeleton::CopySkeletonPose(*local, *before);
        // Cleared after the retarget, which is handed pose as well. A test that sets no weight
        // then gets a pass that changes nothing.
        pose.m_LookAtWeight = float4(0, 0, 0, 0);
        for (HumanGoal& goal : pose.m_GoalArray)
            goal.m_WeightT = goal.m_WeightR = 0;
    }
    void Run() { HumanLookAtAndGoals(*fixture.human, pose, *local, *global, *scratch); }
    // Takes the largest lane difference in translation or rotation and compares it with 1e-6.
    // Scale is not looked at, and neither is a node that moved only because its parent turned, as
    // the transforms are local.
    bool Changed(int node) const
    {
        const float4 a = local->m_X[node].q, b = before->m_X[node].q;
        // q and -q are the same rotation, so b is flipped into a's hemisphere before the lanes are
        // compared.
        const float sign = Dot4(a, b) < 0 ? -1.0f : 1.0f;
        float difference = Length3(local->m_X[node].t - before->m_X[node].t);
        for (int c = 0; c < 4; ++c)
            difference = std::max(difference, std::fabs(a[c] - sign * b[c]));
        return difference > 1e-6f;
    }
    // The nodes that changed, by name.
    std::string ChangedNodes() const
    {
        std::string names;
        // Names are joined in node order, so an expected string such as "Spine Chest" must follow
        // the skeleton's order.
        for (uint32_t i = 0; i < local->m_Count; ++i)
            if (Changed(int(i)))
                names += (names.empty() ? "" : " ") + fixture.names[i];
        return names;
    }
    // Overwrites *global in place. A value needed from before the run must be copied out of global
    // before this call.
    skeleton::SkeletonPose& Globals()
    {
        skeleton::SkeletonLocalToGlobal(fixture.Skeleton(), *local, *global);
        return *global;
    }
};
} // namespace

TEST(LookAtIK, AimBoneRotationTurnsTheRayOntoTheTargetAndLeavesDegenerateAimsAlone)
{
    xform bone;
    bone.t = float4(0, 0, 0, 0);
    const float4 pivot(0, 1, 0, 0), frame(0, 0, 0, 1), axis(0, -1, 0, 0);
    // The ray from (0, 1, 0) along +y; the target up and to the side.
    const float4 target(1, 2, 0, 0);
    const float4 r = AimBoneRotation(bone, pivot, frame, axis, target, float4(1, 1, 1, 1));
    // d is sqrt(2), about 1.414, which puts the aim point at (0, 2.414, 0). The bone sits at the
    // origin, so r must bring that point in line with (1, 2, 0). The two lengths differ, hence the
    // check on direction alone.
    const float d = Length3(target - pivot);
    const float4 aim = Rotate(r, pivot + float4(0, d, 0, 0));
    const float4 along = Cross3(Unit(aim), Unit(target));
    EXPECT_NEAR(0, Length3(along), 1e-6f);
    // Weight 0 scales the vector part away.
    const float4 none = AimBoneRotation(bone, pivot, frame, axis, target, float4(0, 0, 0, 0));
    ExpectSame(float4(0, 0, 0, 1), none);
    // The target at the pivot: d is 0 and the aim point is the pivot itself.
    xform away;
    away.t = float4(1, 0, 0, 0);
    const float4 atPivot = AimBoneRotation(away, pivot, frame, axis, pivot, float4(1, 1, 1, 1));
    // The absolute value accepts either sign of the identity quaternion.
    EXPECT_NEAR(1, std::fabs(atPivot.w), 1e-6f);
    // The bone on the target, and exactly opposite directions, leave the bone.
    xform onTarget;
    onTarget.t = target;
    ExpectSame(float4(0, 0, 0, 1), AimBoneRotation(onTarget, pivot, frame, axis, target, float4(1, 1, 1, 1)));
    // The pivot (0, 3, 0) and target (0, 1, 0) give d = 2 and an aim point of (0, 5, 0). Seen from
    // the bone that is straight up and the target straight down, so their cross product is zero
    // and gives no turning axis.
    xform between;
    between.t = float4(0, 2, 0, 0);
    // Aim point (0, 1 + d, 0) above the bone, target (0, 1 - ...) below it.
    ExpectSame(float4(0, 0, 0, 1),
               AimBoneRotation(between, float4(0, 3, 0, 0), frame, axis, float4(0, 1, 0, 0), float4(1, 1, 1, 1)));
}

TEST(LookAtIK, ClampKeepsTargetsInsideTheConeAndPullsTheOthers)
{
    const float4 pivot(0, 0, 0, 0), look(0, 0, 1, 0);
    const float kDegree = 0.0174533f;
    // A point 2 units from the pivot, the given number of degrees off the look direction in the xz
    // plane; angle() below is the inverse.
    auto at = [](float degrees) {
        return float4(2 * std::sin(degrees * 0.0174533f), 0, 2 * std::cos(degrees * 0.0174533f), 0);
    };
    auto angle = [&](const float4& p) { return std::acos(Dot3(Unit(p), look)) / kDegree; };
    // Clamp 0.5 allows 90 degrees: 60 stays, 120 is pulled in, at its distance.
    ExpectSame(at(60), ClampLookAtTarget(at(60), pivot, look, 0.5f));
    const float4 pulled = ClampLookAtTarget(at(120), pivot, look, 0.5f);
    // Only the range is pinned, not the angle at which the clamp lets the target land.
    EXPECT_LT(angle(pulled), 120.0f);
    EXPECT_GT(angle(pulled), 60.0f);
    EXPECT_NEAR(2, Length3(pulled), 1e-5f);
    // Clamp 1 allows nothing: every target off the look direction moves towards it.
    for (float degrees : {5.0f, 45.0f, 170.0f})
    {
        const float4 moved = ClampLookAtTarget(at(degrees), pivot, look, 1.0f);
        EXPECT_LT(angle(moved), degrees) << degrees;
        EXPECT_NEAR(2, Length3(moved), 1e-5f) << degrees;
    }
    // A target already on the look direction comes back exactly, even under the tightest clamp.
    ExpectSame(at(0), ClampLookAtTarget(at(0), pivot, look, 1.0f));
}

TEST(LookAtIK, ZeroWeightsChangeNothing)
{
    HumanFixture fixture;
    Posed posed(fixture);
    // Target and goal positions are real ones away from the pose, so only the zero weights can
    // keep the pass from moving anything.
    posed.pose.m_LookAtPosition = float4(1, 0.5f, 2, 0);
    for (HumanGoal& goal : posed.pose.m_GoalArray)
        goal.m_X.t = float4(0.5f, 0.5f, 0.5f, 0);
    posed.Run();
    EXPECT_EQ("", posed.ChangedNodes());
}

TEST(LookAtIK, BodyOnlyWithoutChestTurnsTheSpineFully)
{
    HumanOptions options;
    options.chest = false;
    HumanFixture fixture(options);
    Posed posed(fixture);
    const int head = fixture.Node(kHead), spine = fixture.Node(kSpine);
    const float4 target = posed.global->m_X[head].t + float4(0.4f, -1.0f, 0.3f, 0);
    posed.pose.m_LookAtPosition = target;
    // Lane y weighs the body. The tests below use z for neck and head and w for the eyes.
    posed.pose.m_LookAtWeight = float4(0, 1, 0, 0);
    // Measured before Run(), because Globals() later replaces the head position it depends on.
    const float distance = Length3(target - posed.global->m_X[head].t);
    posed.Run();
    EXPECT_EQ("Spine", posed.ChangedNodes());
    // The point one target distance (from the head before the turn) ahead of
    // the head along its look direction lies on the line from the spine to
    // the target.
    skeleton::SkeletonPose& global = posed.Globals();
    const float4 pivot = global.m_X[head].t;
    const float4 look = Rotate(global.m_X[head].q, float4(0, -1, 0, 0));
    const float4 ahead = pivot + look * distance;
    const float4 s = global.m_X[spine].t;
    EXPECT_NEAR(0, Length3(Cross3(Unit(ahead - s), Unit(target - s))), 1e-5f);
}

TEST(LookAtIK, BodyWithChestSharesTheTurnAndTheHeadAndNeckFollow)
{
    HumanFixture fixture;
    Posed posed(fixture);
    const int head = fixture.Node(kHead);
    posed.pose.m_LookAtPosition = posed.global->m_X[head].t + float4(0.4f, -1.0f, 0.3f, 0);
    posed.pose.m_LookAtWeight = float4(0, 1, 0, 0);
    posed.Run();
    // Neck and head are carried along by their parents, but their local transforms stay as they
    // were and so are not listed.
    EXPECT_EQ("Spine Chest", posed.ChangedNodes());

    // A fresh Posed starts from the same pose, so the same target can be reused without the first
    // run's turn in it.
    Posed headOnly(fixture);
    headOnly.pose.m_LookAtPosition = posed.pose.m_LookAtPosition;
    headOnly.pose.m_LookAtWeight = float4(0, 0, 1, 0);
    headOnly.Run();
    EXPECT_EQ("Neck Head", headOnly.ChangedNodes());
}

TEST(LookAtIK, AnUnmappedEyeIsSkippedAndTheOtherTurns)
{
    HumanFixture fixture;
    const int left = fixture.Node(kLeftEye);
    Human& editable = const_cast<Human&>(*fixture.human);
    // Unmapped before Posed is built, so that the retarget and the pass both work with the eye
    // missing. The old index is kept in left and put back at the end.
    editable.m_HumanBoneIndex[kLeftEye] = -1;
    {
        Posed posed(fixture);
        posed.pose.m_LookAtPosition = posed.global->m_X[fixture.Node(kHead)].t + float4(-1, 0.2f, 0.5f, 0);
        posed.pose.m_LookAtWeight = float4(0, 0, 0, 1);
        posed.Run();
        EXPECT_EQ("RightEye", posed.ChangedNodes());
    }
    editable.m_HumanBoneIndex[kLeftEye] = left;
}

TEST(LookAtIK, AGoalRotationAloneTurnsTheHandAndHandsItsTwistToTheForearm)
{
    HumanFixture fixture;
    Posed posed(fixture);
    const int hand = fixture.Node(kLeftHand);
    // The hand's frame twisted by 0.5 rad about its own x axis.
    const float4 wanted = Normalize(QuatMul(posed.global->m_X[hand].q, LookAtAxisAngle(0, 0.5f)));
    HumanGoal& goal = posed.pose.m_GoalArray[kLeftHandGoal];
    goal.m_X.q = wanted;
    // Far from the hand on purpose of the check: with m_WeightT at 0 this position must have no
    // effect.
    goal.m_X.t = float4(3, 3, 3, 0);
    goal.m_WeightT = 0;
    goal.m_WeightR = 1;
    posed.Run();
    // The hand's whole twist, its own and the goal's, goes to the forearm.
    EXPECT_EQ("LeftLowerArm LeftHand", posed.ChangedNodes());
    const float4 reached = posed.Globals().m_X[hand].q;
    const float sign = Dot4(reached, wanted) < 0 ? -1.0f : 1.0f;
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(wanted[c], sign * reached[c], 1e-5f) << c;
}

TEST(LookAtIK, AGoalPositionPullsTheLimbToIt)
{
    HumanFixture fixture;
    Posed posed(fixture);
    const int hand = fixture.Node(kLeftHand), upper = fixture.Node(kLeftUpperArm);
    HumanGoal& goal = posed.pose.m_GoalArray[kLeftHandGoal];
    // About 0.47 from the upper arm (the root of 0.09 + 0.09 + 0.04). The point must stay within
    // the arm's reach, or the hand could not land on it within the tolerance below.
    goal.m_X.t = posed.global->m_X[upper].t + float4(-0.3f, -0.3f, 0.2f, 0);
    goal.m_WeightT = 1;
    posed.Run();
    EXPECT_NEAR(0, Length3(posed.Globals().m_X[hand].t - goal.m_X.t), 1e-4f);
    EXPECT_TRUE(posed.Changed(upper));
    EXPECT_TRUE(posed.Changed(fixture.Node(kLeftLowerArm)));
}
