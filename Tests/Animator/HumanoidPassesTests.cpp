/*
 * Runs the human passes of avatar evaluation one at a time, without an animator around them.
 * Records holds the input, memory, workspace and output through which the passes hand data to each
 * other, and each test fills the fields its pass reads. Order matters where passes are chained:
 * EvaluateHumanSkeletonPass retargets the human poses into the workspace's local pose,
 * EvaluateGoalsIK works on that pose in place, and WriteHumanSkeletonToAvatarPose turns it into
 * the output skeleton. Memory carries the feet from one evaluation to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animator/HumanoidPasses.h"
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
// Rotation about a coordinate axis, 0 for x to 2 for z, in radians. The quaternion stores the half
// angle: 0.5 about x gives x = sin 0.25 and w = cos 0.25.
float4 AxisAngle(int axis, float angle)
{
    float4 q(0, 0, 0, std::cos(angle * 0.5f));
    q[axis] = std::sin(angle * 0.5f);
    return q;
}

// Angle between two rotations, from 0 to pi. The absolute value treats a quaternion and its
// negative as equal, and the clamp keeps a dot product rounded just above 1 from turning the arc
// cosine into NaN.
float Angle(const float4& a, const float4& b)
{
    const float d = std::fabs(Dot4(Normalize(a), Normalize(b)));
    return 2.0f * std::acos(std::min(d, 1.0f));
}

// A pose with one number in the root's x, the body muscles and the fingers of both hands, so
// reading a single lane tells which pose it came from. The goals keep their defaults.
HumanPose Marked(float value)
{
    HumanPose pose;
    pose.m_RootX.t = float4(value, 0, 0, 0);
    for (int m = 0; m < kLastDoF; ++m)
        pose.m_DoFArray[m] = value;
    for (int m = 0; m < kHandDoFCount; ++m)
        pose.m_LeftHandPose.m_DoFArray[m] = pose.m_RightHandPose.m_DoFArray[m] = value;
    return pose;
}

// The records one human animator evaluates with.
struct Records
{
    // Owns the four records below, so they need no freeing and end together with this struct.
    memory::ChainedAllocator allocator;
    // Refers to the fixture's constant without copying it, so the fixture must outlive these
    // records.
    const AvatarConstant& avatar;
    AvatarInput* input;
    AvatarMemory* memory;
    AvatarWorkspace* workspace;
    AvatarOutput* output;
    ControllerConstant controller;

    explicit Records(const HumanFixture& fixture) : avatar(*fixture.constant)
    {
        input = CreateAvatarInput(allocator);
        memory = CreateAvatarMemory(allocator);
        workspace = CreateAvatarWorkspace(avatar, allocator);
        output = CreateAvatarOutput(avatar, true, allocator);
        // Only the count is set and no layer array is filled, which is enough for the passes
        // called here. One layer also means that the retarget uses the base pose alone.
        controller.m_LayerCount = 1;
        // The stabilized feet test derives its expected distances from this step: a speed of 1
        // covers 0.02.
        input->m_DeltaTime = 0.02f;
    }
    HumanPose& Final() { return *output->m_FinalHumanPose; }
};
} // namespace

TEST(HumanoidPasses, LayerPosesBlendIntoTheBaseAndFinalPoses)
{
    Human withHands;
    withHands.m_HasLeftHand = withHands.m_HasRightHand = true;
    Human handless;
    HumanPoseMask all;
    HumanPoseMaskFill(all);
    // Differs from the full mask in the root bit alone.
    HumanPoseMask noRoot = all;
    noRoot.Set(kMaskRootIndex, false);
    const HumanPose layer = Marked(0.5f);
    struct Case
    {
        const char* name;
        const Human* human;
        const HumanPoseMask* mask;
        uint32_t layer;
        float weight;
        // The expected muscle 3 of the base and of the final pose, then a left finger muscle of
        // the base pose.
        float base, final, baseFinger;
    };
    // Both poses start at 0.1 and the layer holds 0.5. Layer 0 ignores its weight: blending at 0.3
    // would give 0.22, but 0.5 is expected. Clearing the root bit keeps the layer out of the whole
    // final pose, muscles included, while the base still takes it. A human without hands keeps its
    // finger values.
    const Case cases[] = {
        {"weight 0", &withHands, &all, 1, 0, 0.1f, 0.1f, 0.1f},
        {"layer 0 replaces", &withHands, &all, 0, 0.3f, 0.5f, 0.5f, 0.5f},
        {"override", &withHands, &all, 1, 1, 0.5f, 0.5f, 0.5f},
        {"override without bit 0", &withHands, &noRoot, 1, 1, 0.5f, 0.1f, 0.5f},
        {"handless", &handless, &all, 1, 1, 0.5f, 0.5f, 0.1f},
    };
    for (const Case& c : cases)
    {
        // Fresh poses for each case, since the blend writes into both of them.
        HumanPose base = Marked(0.1f), final = Marked(0.1f);
        BlendLayerHumanPose(*c.human, layer, *c.mask, c.layer, c.weight, false, base, final);
        EXPECT_FLOAT_EQ(c.base, base.m_DoFArray[3]) << c.name;
        EXPECT_FLOAT_EQ(c.final, final.m_DoFArray[3]) << c.name;
        EXPECT_FLOAT_EQ(c.baseFinger, base.m_LeftHandPose.m_DoFArray[2]) << c.name;
    }
    // Layer 0 with cleared bits: identity transforms and zero muscles.
    HumanPoseMask none;
    HumanPose base = Marked(0.1f), final = Marked(0.1f);
    BlendLayerHumanPose(withHands, layer, none, 0, 1, false, base, final);
    // Zero and not the earlier 0.1: layer 0 also writes the parts that its mask leaves out, so
    // nothing of the previous contents survives.
    EXPECT_EQ(0.0f, base.m_DoFArray[3]);
    EXPECT_EQ(0.0f, final.m_RootX.t.x);
}

TEST(HumanoidPasses, WithoutIKWeightsGoalsIKStoresTheFeetAndSetsOnlyTheRoot)
{
    HumanFixture fixture;
    Records records(fixture);
    HumanPose start;
    start.m_RootX.t = float4(0.3f, 1, 0, 0);
    // The two feet get opposite z values, so storing them the wrong way round would show in the
    // last two checks.
    start.m_GoalArray[0].m_X.t = float4(-0.1f, 0.05f, 0.2f, 0);
    start.m_GoalArray[1].m_X.t = float4(0.1f, 0.05f, -0.2f, 0);
    HumanPoseCopy(*records.output->m_BaseHumanPose, start);
    HumanPoseCopy(records.Final(), start);
    EvaluateHumanSkeletonPass(records.avatar, *records.input, *records.output, *records.memory, *records.workspace,
                              &records.controller);
    // Cleared between the two passes, because the IK reads the weights from the final pose. With
    // the look-at weight also at 0, nothing is left that may bend a limb or turn the head.
    for (HumanGoal& goal : records.Final().m_GoalArray)
        goal.m_WeightT = goal.m_WeightR = 0;
    records.Final().m_LookAtWeight = float4(0, 0, 0, 0);
    skeleton::SkeletonPose& local = *records.workspace->m_HumanLocalPose;
    // A real copy, because the IK changes the workspace pose in place.
    std::vector<xform> before(local.m_X.Get(), local.m_X.Get() + local.m_Count);
    EvaluateGoalsIK(records.avatar, *records.output, *records.memory, *records.workspace, &records.controller);
    // Compared for exact equality: without weights the bones must be left alone, not solved back
    // to nearly the same rotation. Node 0 is excluded because the pass places it at the final
    // pose's root.
    for (uint32_t i = 1; i < local.m_Count; ++i)
    {
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_EQ(before[i].t[c], local.m_X[i].t[c]) << i;
            EXPECT_EQ(before[i].q[c], local.m_X[i].q[c]) << i;
        }
    }
    EXPECT_FLOAT_EQ(records.Final().m_RootX.t.x, local.m_X[0].t.x);
    // The foot goals are remembered even when no IK ran. The next evaluation can then start from
    // them, as the stabilized feet do.
    EXPECT_FLOAT_EQ(records.Final().m_GoalArray[0].m_X.t.z, records.memory->m_LeftFootX.t.z);
    EXPECT_FLOAT_EQ(records.Final().m_GoalArray[1].m_X.t.z, records.memory->m_RightFootX.t.z);
}

TEST(HumanoidPasses, FeetSpacingMovesTheGoalsAlongTheirZ)
{
    HumanFixture fixture;
    // The spacing lives in the constant human that the fixture hands out, so the test writes
    // through the const and sets it back to 0 at the end.
    Human& human = const_cast<Human&>(*fixture.human);
    human.m_FeetSpacing = 0.1f;
    Records records(fixture);
    const float4 turned = AxisAngle(1, 0.7f);
    for (int g = 0; g < 2; ++g)
    {
        // Goals at the origin make the resulting translation equal to the offset itself.
        records.Final().m_GoalArray[g].m_X.t = float4(0, 0, 0, 0);
        records.Final().m_GoalArray[g].m_X.q = turned;
    }
    // The first argument picks the foot: 1 is the left one with goal 0, and 0 is the right one
    // with goal 1.
    AdjustFootPlacement(1, records.avatar, *records.input, *records.memory, *records.workspace, *records.output);
    AdjustFootPlacement(0, records.avatar, *records.input, *records.memory, *records.workspace, *records.output);
    // The offset follows the goal's own z axis, not the world's. After a turn of 0.7 about y that
    // axis is about (0.64, 0, 0.76), so the left goal moves to about (-0.064, 0, -0.076) and the
    // right one the opposite way.
    const float4 z = Rotate(turned, float4(0, 0, 1, 0));
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(-0.1f * z[c], records.Final().m_GoalArray[0].m_X.t[c], 1e-6f) << "left " << c;
        EXPECT_NEAR(0.1f * z[c], records.Final().m_GoalArray[1].m_X.t[c], 1e-6f) << "right " << c;
    }
    // The spacing takes effect only through the IK, so the moved goals must end at full weight.
    EXPECT_EQ(1.0f, records.Final().m_GoalArray[0].m_WeightT);
    EXPECT_EQ(1.0f, records.Final().m_GoalArray[1].m_WeightR);
    human.m_FeetSpacing = 0;
}

// A stabilized foot does not jump to its goal. It starts where the memory left it and covers only
// as much of the way as the foot's speed allows in one step.
TEST(HumanoidPasses, StabilizedFeetFollowTheirGoalsAtTheirSpeed)
{
    HumanFixture fixture;
    struct Case
    {
        float linear, angular;
        float moved, turned;
    };
    const float goalAngle = 30.0f * 0.0174532925f;
    // With a step of 0.02, a speed of 1 moves 0.02, while 1.5 moves 0.06, twice 1.5 * 0.02, and an
    // angular speed of 10 turns 0.4, also twice the plain product. A speed of 0.1 or less holds
    // the foot still. At 100 the turn stops at the goal's 30 degrees and does not overshoot.
    const Case cases[] = {
        {0.1f, 0.1f, 0, 0},       {1, 1, 0.02f, 0.02f},           {1.5f, 10, 0.06f, 0.4f},
        {0.05f, 100, 0, goalAngle},
    };
    for (const Case& c : cases)
    {
        // New records for each case, because the adjustment changes both the goal and the
        // remembered foot.
        Records records(fixture);
        records.input->m_StabilizeFeet = true;
        // A first evaluation has no earlier foot to hold on to, so the flag is cleared to make the
        // remembered one count.
        records.memory->m_FirstEval = false;
        // The avatar stands at the same place in workspace and memory, so the expected distances
        // depend on the foot speeds alone.
        records.workspace->m_AvatarX = records.memory->m_AvatarX;
        // Both halves hold the same linear and angular pair, so the test does not depend on which
        // half belongs to which foot.
        records.workspace->m_FeetSpeeds = float4(c.linear, c.angular, c.linear, c.angular);
        // The earlier foot is at the origin with no rotation and the goal lies 1 away along z. The
        // length and angle of the result are therefore the distance moved and turned.
        records.memory->m_LeftFootX = xform();
        HumanGoal& goal = records.Final().m_GoalArray[0];
        goal.m_X.t = float4(0, 0, 1, 0);
        goal.m_X.q = AxisAngle(1, goalAngle);
        AdjustFootPlacement(1, records.avatar, *records.input, *records.memory, *records.workspace, *records.output);
        EXPECT_NEAR(c.moved, Length3(goal.m_X.t), 1e-5f) << c.linear;
        EXPECT_NEAR(c.turned, Angle(goal.m_X.q, float4(0, 0, 0, 1)), 1e-4f) << c.angular;
        // The limited position, not the wanted goal, is what the next evaluation starts from.
        EXPECT_NEAR(goal.m_X.t.z, records.memory->m_LeftFootX.t.z, 1e-7f);
    }
}

// Node 0 of the output is the avatar's own transform, yet the bones below it must keep the
// positions the human solve gave them. The write therefore has to express them relative to that
// transform.
TEST(HumanoidPasses, TheHumanSkeletonGoesUnderTheAvatarTransform)
{
    HumanFixture fixture;
    Records records(fixture);
    HumanPose start;
    start.m_RootX.t = float4(0.2f, 0.9f, 0.1f, 0);
    // Gives the muscles different values between -0.3 and 0.3, so that muscles mixed up with one
    // another change the pose.
    for (int m = 0; m < kLastDoF; ++m)
        start.m_DoFArray[m] = 0.3f * std::sin(float(m));
    HumanPoseCopy(*records.output->m_BaseHumanPose, start);
    HumanPoseCopy(records.Final(), start);
    EvaluateHumanSkeletonPass(records.avatar, *records.input, *records.output, *records.memory, *records.workspace,
                              &records.controller);
    EvaluateGoalsIK(records.avatar, *records.output, *records.memory, *records.workspace, &records.controller);
    const skeleton::Skeleton& skeleton = fixture.Skeleton();
    memory::ChainedAllocator allocator;
    skeleton::SkeletonPose* expected = skeleton::MakeSkeletonPose(skeleton, allocator);
    skeleton::SkeletonPose* scratch = skeleton::MakeSkeletonPose(skeleton, allocator);
    // Works on a copy, so the workspace pose reaches the write below without the twist already
    // applied to it.
    skeleton::CopySkeletonPose(*records.workspace->m_HumanLocalPose, *expected);
    HumanTwistSolve(*fixture.human, *expected, *scratch);
    // Source and target are the same pose here: the conversion replaces the local transforms with
    // global ones in place.
    skeleton::SkeletonLocalToGlobal(skeleton, *expected, *expected);

    // Moved only after the expected positions are taken. The bones must land on them even though
    // node 0 now sits at (5, 0, -2) with a turn of 0.4.
    records.memory->m_AvatarX.t = float4(5, 0, -2, 0);
    records.memory->m_AvatarX.q = AxisAngle(1, 0.4f);
    WriteHumanSkeletonToAvatarPose(records.avatar, *records.output, *records.memory, *records.workspace);
    skeleton::SkeletonPose& pose = *records.output->m_SkeletonPose;
    EXPECT_FLOAT_EQ(5, pose.m_X[0].t.x);
    skeleton::SkeletonPose* global = skeleton::MakeSkeletonPose(skeleton, allocator);
    skeleton::SkeletonLocalToGlobal(skeleton, pose, *global);
    for (uint32_t i = 1; i < pose.m_Count; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(expected->m_X[i].t[c], global->m_X[i].t[c], 1e-4f) << fixture.names[i] << " " << c;
}

// The final pose reaches the retarget as its second pose only with two or
// more layers: a single layer's skeleton comes from the base pose alone.
TEST(HumanoidPasses, OnlySeveralLayersHandTheFinalPoseToTheRetarget)
{
    HumanFixture fixture;
    HumanPose base, final;
    // Both poses share one root, so the skeletons retargeted from them differ through the muscles
    // alone.
    base.m_RootX.t = final.m_RootX.t = float4(0, 0.9f, 0, 0);
    for (int m = 0; m < kLastDoF; ++m)
    {
        base.m_DoFArray[m] = 0.3f * std::sin(float(m));
        final.m_DoFArray[m] = -0.4f * std::cos(float(m));
    }
    for (uint32_t layers : {1u, 2u, 3u})
    {
        SCOPED_TRACE(layers);
        Records records(fixture);
        // Set before the pass runs, which reads the count to decide whether the final pose takes
        // part.
        records.controller.m_LayerCount = layers;
        HumanPoseCopy(*records.output->m_BaseHumanPose, base);
        HumanPoseCopy(records.Final(), final);
        EvaluateHumanSkeletonPass(records.avatar, *records.input, *records.output, *records.memory,
                                  *records.workspace, &records.controller);

        const skeleton::Skeleton& skeleton = fixture.Skeleton();
        memory::ChainedAllocator allocator;
        // The largest difference of a local rotation to the retarget of the
        // base pose with and without the final pose.
        float largest[2] = {0, 0};
        // Index 0 holds the distance to the retarget without the final pose, index 1 the distance
        // to the one with it.
        for (int withFinal = 0; withFinal < 2; ++withFinal)
        {
            skeleton::SkeletonPose* local = skeleton::MakeSkeletonPose(skeleton, allocator);
            skeleton::SkeletonPose* global = skeleton::MakeSkeletonPose(skeleton, allocator);
            HumanPose out;
            HumanPoseToSkeletonPose(*fixture.human, base, withFinal != 0 ? &final : nullptr,
                                    records.memory->m_AvatarX, out, *local, *global);
            for (uint32_t i = 0; i < local->m_Count; ++i)
            {
                const float4 a = local->m_X[i].q, b = records.workspace->m_HumanLocalPose->m_X[i].q;
                // The sign lines up quaternions that describe the same rotation with opposite
                // signs, which would otherwise count as a large difference.
                const float sign = Dot4(a, b) < 0 ? -1.0f : 1.0f;
                for (int c = 0; c < 4; ++c)
                    largest[withFinal] = std::max(largest[withFinal], std::fabs(a[c] - sign * b[c]));
            }
        }
        // One layer must match reference 0 and differ from reference 1; two and three layers must
        // do the reverse. The second check proves that the two references are far enough apart for
        // the match to mean something.
        EXPECT_LT(largest[layers >= 2 ? 1 : 0], 1e-5f);
        EXPECT_GT(largest[layers >= 2 ? 0 : 1], 1e-3f);
    }
}

TEST(HumanoidPasses, SkeletonPosesCopyToAndFromValues)
{
    HumanFixture fixture;
    const skeleton::Skeleton& skeleton = fixture.Skeleton();
    memory::ChainedAllocator allocator;
    const uint32_t count = skeleton.m_Count;
    // Nodes 2 and 3 alone are given indices below. The others stay unbound and fall back to the
    // default pose when they are read back.
    std::vector<SkeletonValueIndices> indices(count);
    // Node 2 has a bound position and rotation, node 3 a scale.
    indices[2].position = 0;
    indices[2].rotation = 0;
    indices[3].scale = 0;
    // One value of each kind. Indices count within a kind, so index 0 means a different value for
    // position, rotation and scale.
    const uint32_t kinds[] = {kPositionType, kQuaternionType, kScaleType};
    ValueArrayConstant* valueConstant = MakeValueArrayConstant(kinds, 3, allocator);
    ValueArray* values = MakeValueArray(*valueConstant, allocator);
    skeleton::SkeletonPose* pose = skeleton::MakeSkeletonPose(skeleton, allocator);
    skeleton::CopySkeletonPose(*fixture.human->m_SkeletonPose, *pose);
    pose->m_X[2].t = float4(1, 2, 3, 0);
    pose->m_X[2].q = AxisAngle(0, 0.5f);
    pose->m_X[3].s = float4(2, 2, 2, 0);
    SkeletonPoseToValues(skeleton, *pose, indices.data(), *values);
    EXPECT_EQ(2.0f, values->m_PositionValues[0].y);
    EXPECT_EQ(2.0f, values->m_ScaleValues[0].x);

    skeleton::SkeletonPose* back = skeleton::MakeSkeletonPose(skeleton, allocator);
    // Only node 3 gets an entry other than -1, and that entry is what excludes it from the read.
    std::vector<int32_t> filter(count, -1);
    filter[3] = 7;
    SkeletonPoseFromValues(skeleton, *fixture.human->m_SkeletonPose, *values, indices.data(), *back, filter.data(), 1);
    EXPECT_EQ(3.0f, back->m_X[2].t.z);
    EXPECT_FLOAT_EQ(pose->m_X[2].q.x, back->m_X[2].q.x);
    // Node 4 has no bound values, so it comes from the default pose passed in.
    EXPECT_EQ(fixture.human->m_SkeletonPose->m_X[4].t.y, back->m_X[4].t.y);
    // Node 3 is filtered out and keeps what it had.
    EXPECT_EQ(1.0f, back->m_X[3].s.x);
}

// What the serialized-file fuzzer runs on every avatar, on the fixture's
// humans: root motion, retargeting and the humanoid passes at full IK.
TEST(HumanoidPasses, TheFuzzersAvatarEvaluationRunsOnFullAndReducedHumans)
{
    for (int variant = 0; variant < 2; ++variant)
    {
        HumanOptions options;
        // The first variant has the optional parts and the second has none, so code that assumes a
        // chest, neck or hands meets a human without them.
        options.chest = options.neck = options.shoulders = options.eyes = options.hands = variant == 0;
        HumanFixture fixture(options);
        // Has no result to compare: the evaluation passes by running to its end on a valid avatar.
        FuzzFixtures::EvaluateAvatar(*fixture.avatar);
        // The bind finds every node and stops at the ID that is none.
        const uint32_t nodes = fixture.Skeleton().m_Count;
        // The count is capped at 64: a skeleton of 50 nodes would give 50, one of 70 would give
        // 64.
        EXPECT_EQ(FuzzFixtures::BindBonesToAvatar(*fixture.avatar), int(nodes < 64 ? nodes : 64));
    }
}
