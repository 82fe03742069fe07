/*
 * Turns human poses, made of a body transform, muscles and goals, into skeleton poses and checks
 * the result by measuring the skeleton again. A fixture supplies the human and its bones, and a
 * set of buffers receives the local pose, the global pose and the adjusted human pose of each
 * retargeting. Globals are recomputed from the locals before positions are read. The twist tests
 * skip retargeting and edit the local pose directly. Some tests write to the fixture's const human
 * through a cast, so such a human is kept private to its test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animator/movanta/Axes.h"
#include "Runtime/Animator/movanta/Retarget.h"
#include "Runtime/Animator/movanta/Twist.h"
#include "Runtime/Animator/movanta/xform.h"
#include "Tests/Animator/HumanFixture.h"
#include "Tests/Fuzz/AvatarEvaluation.h"

using namespace HumanFixtures;
using namespace movanta::math;
using namespace movanta::human;

namespace
{
// Bone numbers, used to index the human's bone arrays and to ask the fixture for a bone's skeleton
// node; they are not node numbers.
enum
{
    kHips = 0,
    kLeftUpperLeg = 1,
    kRightUpperLeg = 2,
    kLeftFoot = 5,
    kSpine = 7,
    kChest = 8,
    kHead = 10,
    kLeftUpperArm = 13,
    kRightUpperArm = 14,
    kLeftLowerArm = 15,
    kLeftHand = 17,
};

// The axis is a lane number from 0 to 2, and the angle is in radians. A quaternion holds the half
// angle, so 0.8 about axis 0 gives sin 0.4 in x and cos 0.4 in w.
float4 AxisAngle(int axis, float angle)
{
    float4 q(0, 0, 0, std::cos(angle / 2));
    q[axis] = std::sin(angle / 2);
    return q;
}

void ExpectNear3(const float4& expected, const float4& actual, float tolerance, const std::string& what)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(expected[c], actual[c], tolerance) << what << " lane " << c;
}

// q and -q are the same rotation, so the actual value is negated when the dot product is negative.
// With tolerance 0 the lanes must match exactly, and a NaN lane fails.
void ExpectSameRotation(const float4& expected, const float4& actual, float tolerance, const std::string& what)
{
    const float sign = Dot4(expected, actual) < 0 ? -1.0f : 1.0f;
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(expected[c], sign * actual[c], tolerance) << what << " lane " << c;
}

// Three skeleton poses from one allocator, plus the human pose that retargeting writes. Each
// retargeting reuses the same buffers, so two results to be compared need two instances.
struct Poses
{
    memory::ChainedAllocator allocator;
    skeleton::SkeletonPose* local;
    skeleton::SkeletonPose* global;
    skeleton::SkeletonPose* scratch;
    HumanPose out;

    explicit Poses(const HumanFixture& fixture)
    {
        local = skeleton::MakeSkeletonPose(fixture.Skeleton(), allocator);
        global = skeleton::MakeSkeletonPose(fixture.Skeleton(), allocator);
        scratch = skeleton::MakeSkeletonPose(fixture.Skeleton(), allocator);
    }
    // The second pose is optional, and the default placement leaves the body where the pose puts
    // it, apart from the human's scale.
    void Retarget(const HumanFixture& fixture, const HumanPose& a, const HumanPose* b = nullptr,
                  const xform& placement = xform())
    {
        HumanPoseToSkeletonPose(*fixture.human, a, b, placement, out, *local, *global);
    }
    // The globals of the retargeted local pose.
    skeleton::SkeletonPose& Globals(const HumanFixture& fixture)
    {
        skeleton::SkeletonLocalToGlobal(fixture.Skeleton(), *local, *global);
        return *global;
    }
};

// Sine and cosine of the index give neighbouring muscles different values, so a muscle read from
// the wrong slot shows up.
HumanPose Walking()
{
    HumanPose pose;
    pose.m_RootX.t = float4(0.2f, 0.9f, -0.1f, 0);
    pose.m_RootX.q = Normalize(float4(0.05f, 0.3f, 0, 1));
    for (int m = 0; m < kLastDoF; ++m)
        pose.m_DoFArray[m] = 0.4f * std::sin(float(m));
    for (int m = 0; m < kHandDoFCount; ++m)
        pose.m_LeftHandPose.m_DoFArray[m] = pose.m_RightHandPose.m_DoFArray[m] = 0.3f * std::cos(float(m));
    for (int g = 0; g < kLastGoal; ++g)
        pose.m_GoalArray[g].m_X.t = float4(0.1f * float(g), -0.5f, 0.2f, 0);
    return pose;
}
} // namespace

TEST(Retarget, TheSkeletonsBodyMeetsThePosesBody)
{
    HumanFixture fixture;
    ASSERT_NE(nullptr, fixture.human);
    Poses poses(fixture);
    const HumanPose pose = Walking();
    xform placement;
    placement.t = float4(3, 0, 1, 0);
    placement.q = AxisAngle(1, 0.7f);
    poses.Retarget(fixture, pose, nullptr, placement);
    const skeleton::SkeletonPose& global = poses.Globals(fixture);
    // The skeleton's mass centre is measured from its global positions and must land on the body
    // position that retargeting reports, so the hips have to be placed to suit the whole pose.
    ExpectNear3(poses.out.m_RootX.t, HumanMassCenter(*fixture.human, global), 1e-5f, "centre of mass");
    // The body frame's columns are not normalised again, so its rotation
    // follows the skeleton only to about 2e-5.
    ExpectSameRotation(poses.out.m_RootX.q, HumanBodyRotation(*fixture.human, global), 5e-5f, "body rotation");
    // The reported body is the placement applied to the pose's body: turned by 0.7 about y, then
    // moved by (3, 0, 1).
    ExpectNear3(Multiply(placement, pose.m_RootX).t, poses.out.m_RootX.t, 1e-6f, "placed body");
    for (const xform& x : {poses.local->m_X[fixture.Node(kHead)], poses.local->m_X[fixture.Node(kHips)]})
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(std::isfinite(x.q[c]) && std::isfinite(x.t[c]));

    // The muscles become the bones' rotations.
    float4 dof;
    // Reading a bone's rotation back as muscles gives one value per axis. The slots run against
    // the axes: for the left upper arm 36 is z, 37 is y and 38 is x.
    skeleton::NodeRotationToDoF(dof, fixture.Skeleton(), *poses.local, fixture.Node(kLeftUpperArm));
    EXPECT_NEAR(pose.m_DoFArray[38], dof.x, 1e-5f);
    EXPECT_NEAR(pose.m_DoFArray[37], dof.y, 1e-5f);
    EXPECT_NEAR(pose.m_DoFArray[36], dof.z, 1e-5f);
    // Finger muscles sit in the hand's own array; here slot 4 drives z and slot 5 drives y of the
    // node.
    skeleton::NodeRotationToDoF(dof, fixture.Skeleton(), *poses.local, fixture.NodeNamed("LeftFinger10"));
    EXPECT_NEAR(pose.m_LeftHandPose.m_DoFArray[5], dof.y, 1e-5f);
    EXPECT_NEAR(pose.m_LeftHandPose.m_DoFArray[4], dof.z, 1e-5f);
    skeleton::NodeRotationToDoF(dof, fixture.Skeleton(), *poses.local, fixture.NodeNamed("LeftFinger12"));
    EXPECT_NEAR(pose.m_LeftHandPose.m_DoFArray[7], dof.z, 1e-5f);
}

TEST(Retarget, MissingOptionalBonesHandOnTheirMusclesAndMass)
{
    HumanOptions noChest;
    noChest.chest = false;
    HumanFixture chestless(noChest);
    ASSERT_NE(nullptr, chestless.human);
    Poses poses(chestless);
    poses.Retarget(chestless, HumanPose());
    const skeleton::SkeletonPose& global = poses.Globals(chestless);
    auto at = [&](int bone) { return global.m_X[chestless.Node(bone)].t; };
    // Without a Chest the Spine stands for the mass up to the arms: weight 0.1 on itself and 0.45
    // on each upper arm, which add up to 1. With the spine at height 0 and both arms at 1 the
    // centre is at 0.9.
    ExpectNear3(at(kSpine) * 0.1f + (at(kLeftUpperArm) + at(kRightUpperArm)) * 0.45f,
                HumanBoneCenter(*chestless.human, global, kSpine), 1e-6f, "spine centre");
    // The Chest's muscles act on the Spine.
    HumanPose chest, spine;
    // Slots 3 and 5 belong to the Chest, and 0 and 2 are their counterparts on the Spine, so both
    // poses must bend the Spine alike.
    chest.m_DoFArray[3] = 0.5f;
    chest.m_DoFArray[5] = -0.25f;
    spine.m_DoFArray[0] = 0.5f;
    spine.m_DoFArray[2] = -0.25f;
    Poses viaSpine(chestless);
    poses.Retarget(chestless, chest);
    viaSpine.Retarget(chestless, spine);
    ExpectSameRotation(viaSpine.local->m_X[chestless.Node(kSpine)].q, poses.local->m_X[chestless.Node(kSpine)].q, 1e-6f,
                       "folded chest");
    // The folding is visible in the output pose: the 0.5 of slot 3 arrives in slot 0 at full size,
    // and slot 3 ends at 0.
    EXPECT_FLOAT_EQ(0.5f, poses.out.m_DoFArray[0]);
    EXPECT_EQ(0.0f, poses.out.m_DoFArray[3]);

    HumanOptions noShoulders;
    noShoulders.shoulders = false;
    HumanFixture shoulderless(noShoulders);
    Poses second(shoulderless);
    HumanPose shrug;
    // Shoulder muscles pass to the upper arm scaled, not at full size as the Chest's do. The two
    // shoulder values of 1 raise slot 36 from 0.1 by 0.15 to 0.25, and slot 37 from 0 to 0.28125.
    shrug.m_DoFArray[34] = 1;
    shrug.m_DoFArray[35] = 1;
    shrug.m_DoFArray[36] = 0.1f;
    second.Retarget(shoulderless, shrug);
    EXPECT_FLOAT_EQ(0.25f, second.out.m_DoFArray[36]);
    EXPECT_FLOAT_EQ(0.28125f, second.out.m_DoFArray[37]);
    const skeleton::SkeletonPose& g2 = second.Globals(shoulderless);
    auto at2 = [&](int bone) { return g2.m_X[shoulderless.Node(bone)].t; };
    // The Chest and the two upper arms count a third each when there are no shoulders between
    // them.
    ExpectNear3((at2(kChest) + at2(kLeftUpperArm) + at2(kRightUpperArm)) * (1.0f / 3), HumanBoneCenter(*shoulderless.human, g2, kChest),
                1e-6f, "chest centre");

    // Unmapped eyes (and their muscles) are skipped; everything else is as without those muscles.
    HumanOptions noEyes;
    noEyes.eyes = false;
    HumanFixture eyeless(noEyes);
    Poses looking(eyeless), plain(eyeless);
    HumanPose eyes = Walking();
    const HumanPose still = eyes;
    // Slots 12 to 15 are the eye muscles. The two poses are equal otherwise, so on a human without
    // eyes every node must match exactly.
    for (int m = 12; m < 16; ++m)
        eyes.m_DoFArray[m] = 0.9f;
    looking.Retarget(eyeless, eyes);
    plain.Retarget(eyeless, still);
    for (uint32_t i = 0; i < plain.local->m_Count; ++i)
        ExpectSameRotation(plain.local->m_X[i].q, looking.local->m_X[i].q, 0, eyeless.names[i]);
}

TEST(Retarget, HandsScaleGoalsAndASecondPose)
{
    HumanOptions handless;
    handless.hands = false;
    HumanFixture fixture(handless);
    Poses poses(fixture);
    poses.Retarget(fixture, Walking());
    const int finger = fixture.NodeNamed("RightFinger21");
    // A human without hands ignores the finger muscles that Walking sets, and the finger keeps the
    // rotation of the human's default pose.
    ExpectSameRotation(fixture.human->m_SkeletonPose->m_X[finger].q, poses.local->m_X[finger].q, 0, "default finger");

    HumanFixture full;
    Poses a(full), ab(full), b(full);
    const HumanPose poseA = Walking();
    HumanPose poseB;
    // The second pose supplies muscles and goals while the body stays with A. Goal 2 tells them
    // apart: its x is 0.2 in A and 0.5 in B.
    poseB.m_DoFArray[36] = 0.7f;
    poseB.m_GoalArray[2].m_X.t = float4(0.5f, 1, 0, 0);
    a.Retarget(full, poseA);
    ab.Retarget(full, poseA, &poseB);
    b.Retarget(full, poseB);
    const int hips = full.Node(kHips), arm = full.Node(kLeftUpperArm);
    ExpectNear3(a.local->m_X[hips].t, ab.local->m_X[hips].t, 1e-6f, "hips from A");
    ExpectSameRotation(a.local->m_X[hips].q, ab.local->m_X[hips].q, 1e-6f, "hips from A");
    ExpectSameRotation(b.local->m_X[arm].q, ab.local->m_X[arm].q, 1e-6f, "arm from B");
    EXPECT_FLOAT_EQ(0.5f, ab.out.m_GoalArray[2].m_X.t.x);
    ExpectNear3(poseA.m_RootX.t, ab.out.m_RootX.t, 1e-6f, "body from A");

    // Scale 2 doubles the body and goals before the placement; foot goals
    // move back along their x by the foot length, whatever their weight.
    const_cast<Human*>(full.human)->m_Scale = 2;
    xform placement;
    placement.t = float4(1, 0, 0, 0);
    HumanPose goals;
    // The scale comes before the placement: the body goes from (0, 1, 0) to (0, 2, 0) and then to
    // (1, 2, 0). The hand goal goes from (0.3, 1.2) to (0.6, 2.4) and then to (1.6, 2.4), with no
    // step back.
    goals.m_RootX.t = float4(0, 1, 0, 0);
    goals.m_GoalArray[0].m_X.t = float4(0.1f, 0.05f, 0, 0);
    goals.m_GoalArray[0].m_X.q = AxisAngle(1, 1.5707964f);
    goals.m_GoalArray[3].m_X.t = float4(0.3f, 1.2f, 0, 0);
    a.Retarget(full, goals, nullptr, placement);
    ExpectNear3(float4(1, 2, 0, 0), a.out.m_RootX.t, 1e-6f, "scaled body");
    ExpectNear3(float4(1.6f, 2.4f, 0, 0), a.out.m_GoalArray[3].m_X.t, 1e-6f, "scaled hand");
    // The foot's x points along -z after the quarter turn: back is +z.
    ExpectNear3(float4(1.2f, 0.1f, 0.2f, 0), a.out.m_GoalArray[0].m_X.t, 1e-6f, "foot back");
    // A weight of 0 did not stop the step back: scale and placement alone give (1.2, 0.1, 0), and
    // the 0.2 in z comes from the foot length.
    EXPECT_EQ(0.0f, a.out.m_GoalArray[0].m_WeightT);
    const_cast<Human*>(full.human)->m_Scale = 1;
}

TEST(Retarget, DegenerateBodiesStayFinite)
{
    HumanFixture fixture;
    Poses poses(fixture);
    // Every bone at one point: no body orientation.
    for (uint32_t i = 0; i < poses.global->m_Count; ++i)
        poses.global->m_X[i] = xform();
    // With all bones at one point no direction can be built from them, and the identity is
    // returned instead of NaN.
    ExpectSameRotation(float4(0, 0, 0, 1), HumanBodyRotation(*fixture.human, *poses.global), 0, "coinciding");
    Human& human = const_cast<Human&>(*fixture.human);
    // A total mass of 0 leaves nothing to divide by, so the mass centre falls back to the position
    // of the hips.
    for (int b = 0; b < kLastBone; ++b)
        human.m_HumanBoneMass[b] = 0;
    poses.Retarget(fixture, Walking());
    const skeleton::SkeletonPose& global = poses.Globals(fixture);
    ExpectNear3(global.m_X[fixture.Node(kHips)].t, HumanMassCenter(human, global), 0, "no mass");
}

TEST(Twist, PairsShareTwistAndKeepTheLowerBone)
{
    HumanFixture fixture;
    Poses poses(fixture);
    const Human& human = *fixture.human;
    const int upper = fixture.Node(kLeftUpperArm), lower = fixture.Node(kLeftLowerArm), hand = fixture.Node(kLeftHand);
    struct Case
    {
        float factor, kept;
    };
    // The factor is the share of the twist that the upper bone keeps. Of 0.8 about x, a factor of
    // 0.5 leaves 0.4 and passes 0.4 to the lower bone, 1 passes nothing and 0 passes everything.
    // The two still add up to 0.8, so the hand's local rotation needs no change.
    for (const Case& c : {Case{0.5f, 0.4f}, Case{1, 0.8f}, Case{0, 0}})
    {
        // The twist functions edit the local pose in place, so each case starts from the default
        // pose again.
        skeleton::CopySkeletonPose(*human.m_SkeletonPose, *poses.local);
        poses.local->m_X[upper].q = AxisAngle(0, 0.8f);
        poses.local->m_X[hand].q = AxisAngle(0, 0.3f);
        TwistBonePair(human, *poses.local, *poses.scratch, kLeftUpperArm, kLeftLowerArm,
                      float4(c.factor, c.factor, c.factor, c.factor));
        ExpectSameRotation(AxisAngle(0, c.kept), poses.local->m_X[upper].q, 1e-6f, "upper");
        ExpectSameRotation(AxisAngle(0, 0.8f - c.kept), poses.local->m_X[lower].q, 1e-6f, "lower");
        ExpectSameRotation(AxisAngle(0, 0.3f), poses.local->m_X[hand].q, 0, "hand");
    }
    // With a swing on the forearm its global rotation stays.
    skeleton::CopySkeletonPose(*human.m_SkeletonPose, *poses.local);
    poses.local->m_X[upper].q = QuatMul(AxisAngle(2, 0.4f), AxisAngle(0, 0.8f));
    poses.local->m_X[lower].q = AxisAngle(2, 0.3f);
    // The product of the two local rotations is the lower bone's rotation relative to the upper
    // bone's parent, and sharing twist between the two must not change it.
    const float4 before = QuatMul(poses.local->m_X[upper].q, poses.local->m_X[lower].q);
    TwistBonePair(human, *poses.local, *poses.scratch, kLeftUpperArm, kLeftLowerArm, float4(0.5f, 0.5f, 0.5f, 0.5f));
    ExpectSameRotation(before, QuatMul(poses.local->m_X[upper].q, poses.local->m_X[lower].q), 1e-6f, "global");

    // The forearm settles before the upper arm passes twist down: the hand gets none.
    skeleton::CopySkeletonPose(*human.m_SkeletonPose, *poses.local);
    poses.local->m_X[upper].q = AxisAngle(0, 0.8f);
    // Half of the upper arm's 0.8 reaches the forearm. In the opposite order the forearm would
    // already hold twist when its own turn came and would pass part of it to the hand.
    HumanTwistSolve(human, *poses.local, *poses.scratch);
    ExpectSameRotation(AxisAngle(0, 0.4f), poses.local->m_X[lower].q, 1e-6f, "forearm");
    ExpectSameRotation(float4(0, 0, 0, 1), poses.local->m_X[hand].q, 1e-6f, "hand untouched");

    // The end bone's twist goes to the middle bone.
    skeleton::CopySkeletonPose(*human.m_SkeletonPose, *poses.local);
    // The whole 0.5 moves up one bone, so the forearm and hand together still turn by the same
    // amount.
    poses.local->m_X[hand].q = AxisAngle(0, 0.5f);
    EndBoneTwistToParent(human, *poses.local, *poses.scratch, kLeftLowerArm, kLeftHand);
    ExpectSameRotation(AxisAngle(0, 0.5f), poses.local->m_X[lower].q, 1e-6f, "middle");
    ExpectSameRotation(float4(0, 0, 0, 1), poses.local->m_X[hand].q, 1e-6f, "end");

    // An unmapped bone's pair is skipped.
    Human& editable = const_cast<Human&>(human);
    // An index of -1 marks the bone as absent; the upper arm then keeps its full 0.8, unchanged to
    // the last bit.
    editable.m_HumanBoneIndex[kLeftLowerArm] = -1;
    skeleton::CopySkeletonPose(*human.m_SkeletonPose, *poses.local);
    poses.local->m_X[upper].q = AxisAngle(0, 0.8f);
    HumanTwistSolve(human, *poses.local, *poses.scratch);
    ExpectSameRotation(AxisAngle(0, 0.8f), poses.local->m_X[upper].q, 0, "skipped");
    editable.m_HumanBoneIndex[kLeftLowerArm] = lower;
}

// What the serialized-file fuzzer runs on human avatars: every muscle at an
// end of its range and every limb solved, on full humans and on humans with
// their optional bones missing.
TEST(Retarget, ExtremeMusclesAndGoalsOnHumansWithAndWithoutOptionalBones)
{
    // Variant 0 keeps the fixture's default options; variant 1 drops five kinds of bone at once,
    // so their fallbacks have to work together.
    for (int variant = 0; variant < 2; ++variant)
    {
        HumanOptions options;
        if (variant == 1)
        {
            options.chest = false;
            options.neck = false;
            options.shoulders = false;
            options.eyes = false;
            options.hands = false;
        }
        HumanFixture fixture(options);
        ASSERT_NE(fixture.human, nullptr);
        movanta::memory::ChainedAllocator allocator;
        EXPECT_TRUE(FuzzFixtures::RetargetHuman(*fixture.human, allocator)) << "variant " << variant;
    }
}
