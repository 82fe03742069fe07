/*
 * Checks clip evaluation for streamed, dense and constant curves, then the muscle clip layer that
 * maps channels to curve indices. Evaluation goes through a ClipMemory, which carries the read
 * position and key cache from one call to the next, so the streamed checks depend on the order of
 * their calls. Where an unwritten slot matters, outputs start at -1 or -99 to tell it from a
 * computed 0. The muscle tests fill m_IndexArray by hand and check that a channel without a usable
 * curve reads as identity.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "Runtime/Animator/movanta/ClipRuntime.h"
#include "Runtime/Animator/movanta/MuscleClip.h"
#include "Runtime/Animator/movanta/NameID.h"
#include "Tests/Animator/AnimatorRuntimeSupport.h"

using namespace AnimatorRuntimeTests;

namespace
{
// Two streamed curves: curve 0 is t (from 0) then 10 + 2 (t - 1) from 1;
// curve 1 is the constant 5 from 0.
void MakeStreamedClip(memory::Allocator& allocator, Clip& clip)
{
    // Each key is a curve index and four coefficients, from the cubic term down to the constant,
    // in time since the key's frame: {0, 0, 0, 2, 10} at 1 means 10 + 2 (t - 1).
    SetStreamed(allocator, clip, 2,
                {{0.0f, {{0, 0, 0, 1, 0}, {1, 0, 0, 0, 5}}}, {1.0f, {{0, 0, 0, 2, 10}}}});
}
} // namespace

TEST(ClipRuntime, StreamedCurvesFollowTheirCubicsAndReadEachFrameOnce)
{
    memory::ChainedAllocator allocator;
    Clip clip;
    MakeStreamedClip(allocator, clip);
    ClipMemory* memory = CreateClipMemory(clip, 2, allocator);
    float out[2];
    EvaluateClip(clip, 0.5f, *memory, out);
    EXPECT_FLOAT_EQ(0.5f, out[0]);
    EXPECT_FLOAT_EQ(5.0f, out[1]);
    const uint32_t position = memory->m_ReadPosition;
    // A frame takes 8 bytes plus 20 for each key, so two keys end at 48.
    EXPECT_EQ(8u + 2 * 20u, position) << "only the first frame is read";

    // The same time twice reads nothing more.
    EvaluateClip(clip, 0.5f, *memory, out);
    EXPECT_EQ(position, memory->m_ReadPosition);

    EvaluateClip(clip, 1.5f, *memory, out);
    // Half a second into the second frame curve 0 is 10 + 2 * 0.5. Curve 1 has no key there and
    // keeps its cached 5.
    EXPECT_FLOAT_EQ(11.0f, out[0]);
    EXPECT_FLOAT_EQ(5.0f, out[1]);

    // An earlier time equals what a fresh memory gives.
    EvaluateClip(clip, 0.25f, *memory, out);
    // The first memory had already read the second frame. Kept on that key, curve 0 would give 10
    // + 2 * (0.25 - 1) = 8.5 and not 0.25, so going back has to restart the reading.
    ClipMemory* fresh = CreateClipMemory(clip, 2, allocator);
    float freshOut[2];
    EvaluateClip(clip, 0.25f, *fresh, freshOut);
    EXPECT_EQ(freshOut[0], out[0]);
    EXPECT_EQ(freshOut[1], out[1]);
    EXPECT_FLOAT_EQ(11.0f, EvaluateClipCurve(clip, 0, 1.5f, *memory));
}

TEST(ClipRuntime, BrokenStreamedDataNeverReadsOutside)
{
    memory::ChainedAllocator allocator;
    Clip clip;
    // A key naming curve 7 of a two-curve clip, then a frame that claims
    // more keys than the data holds.
    SetStreamed(allocator, clip, 2, {{0.0f, {{7, 0, 0, 0, 99}, {0, 0, 0, 0, 1}}}, {0.5f, {{1, 0, 0, 0, 3}}}});
    // The last key takes five words, and the word before them is its frame's key count.
    clip.m_StreamedClip.data[clip.m_StreamedClip.dataSize - 5 - 1] = 40;
    ClipMemory* memory = CreateClipMemory(clip, 2, allocator);
    float out[2] = {-1, -1};
    EvaluateClip(clip, 2.0f, *memory, out);
    // The key for curve 7 is passed over, and the valid key after it in the same frame still
    // applies.
    EXPECT_FLOAT_EQ(1.0f, out[0]);
    EXPECT_FLOAT_EQ(0.0f, out[1]) << "the frame that does not fit is never read";
}

TEST(ClipRuntime, DenseFramesHoldAtTheEndAndExtrapolateJustBeforeTheBegin)
{
    memory::ChainedAllocator allocator;
    Clip clip;
    // One curve, frames 0, 10, 20 at 10 frames per second from t = 1.
    SetDense(allocator, clip, 1, 10.0f, 1.0f, {0, 10, 20});
    ClipMemory* memory = CreateClipMemory(clip, 1, allocator);
    // Time 0.95 lies half a frame before the begin and continues the first segment back to -5.
    // From a whole frame before it, at 0.9, the first frame's value holds.
    const struct
    {
        float time;
        float value;
    } cases[] = {{1.0f, 0},  {1.05f, 5},    {1.2f, 20},     {5.0f, 20},
                 {0.95f, -5}, {0.9f, 0},    {0.5f, 0}};
    for (const auto& c : cases)
    {
        float out = -99;
        EvaluateClip(clip, c.time, *memory, &out);
        EXPECT_NEAR(c.value, out, 1e-4f) << c.time;
        EXPECT_NEAR(c.value, EvaluateClipCurve(clip, 0, c.time, *memory), 1e-4f) << c.time;
    }
    // Without frames, or with fewer samples than the frames need, every value is 0.
    clip.m_DenseClip.m_FrameCount = 5;
    float out = -99;
    // Time 1.1 falls on frame 1, whose sample 10 exists, yet the result is 0: five frames need
    // five samples and three are there.
    EvaluateClip(clip, 1.1f, *memory, &out);
    EXPECT_EQ(0.0f, out);
}

TEST(ClipRuntime, ConstantCurvesFollowTheMemorysCount)
{
    memory::ChainedAllocator allocator;
    Clip clip;
    SetDense(allocator, clip, 1, 1.0f, 0.0f, {7, 7});
    SetConstant(allocator, clip, {1, 2, 3});
    EXPECT_EQ(4u, GetClipCurveCount(clip));
    EXPECT_EQ(nullptr, CreateClipMemory(clip, 4, allocator)->m_Cache) << "no streamed curves, no key cache";
    const struct
    {
        // The count covers the dense curve too, so 3 leaves room for two constants. The dense
        // value is written even for a count of 0.
        int32_t count;
        std::vector<float> expected;
    } cases[] = {{4, {7, 1, 2, 3}}, {3, {7, 1, 2, -1}}, {1, {7, -1, -1, -1}}, {0, {7, -1, -1, -1}}};
    for (const auto& c : cases)
    {
        ClipMemory* memory = CreateClipMemory(clip, c.count, allocator);
        float out[4] = {-1, -1, -1, -1};
        EvaluateClip(clip, 0.5f, *memory, out);
        EXPECT_EQ(c.expected, std::vector<float>(out, out + 4)) << c.count;
    }
    ClipMemory* memory = CreateClipMemory(clip, 4, allocator);
    EXPECT_EQ(3.0f, EvaluateClipCurve(clip, 3, 0, *memory));
    EXPECT_EQ(0.0f, EvaluateClipCurve(clip, 9, 0, *memory));
}

TEST(MuscleClip, ClipTimeWrapsLoopsByTheCycleOffsetAndClampsTheRest)
{
    // A loop adds the offset and keeps the signed fraction: -0.75 + 0.5 stays -0.25 and is not
    // wrapped to 0.75. Reverse then takes 1 - u, so 0.25 becomes 0.75.
    const struct
    {
        float x;
        float offset;
        bool loop;
        bool reverse;
        float u;
    } cases[] = {{0.75f, 0.5f, true, false, 0.25f},  {-0.25f, 0.5f, true, false, 0.25f},
                 {-0.75f, 0.5f, true, false, -0.25f}, {1.25f, 0, true, false, 0.25f},
                 {1.7f, 0.5f, false, false, 1.0f},    {1.7f, 0.5f, false, true, 0.0f},
                 {0.25f, 0, true, true, 0.75f}};
    for (const auto& c : cases)
    {
        float u = -9, whole = -9;
        const float time = ComputeClipTime(c.x, 2.0f, 4.0f, c.offset, c.loop, c.reverse, u, whole);
        EXPECT_NEAR(c.u, u, 1e-6f) << c.x << " " << c.offset;
        EXPECT_NEAR(2.0f + 2.0f * c.u, time, 1e-5f) << c.x;
    }
}

TEST(MuscleClip, ChannelsReadMissingAsIdentityAndOnlyMotionQWCountsAsMotion)
{
    memory::ChainedAllocator allocator;
    ClipMuscleConstant* muscle = NewMuscleClip(allocator, 0, 1, false);
    SetConstant(allocator, *muscle->m_Clip, {3, 0, 0, 2, 5});
    EXPECT_FALSE(HasMotionCurves(*muscle));
    // A transform takes seven channels, t.xyz then q.xyzw, so + 6 is q.w.
    muscle->m_IndexArray[kMotionChannelStart + 6] = 3;
    EXPECT_TRUE(HasMotionCurves(*muscle));

    // Root: t.x from curve 0, q.x from curve 1 (0), q.w missing: (0, 0, 0, 1).
    muscle->m_IndexArray[kRootChannelStart + 0] = 0;
    muscle->m_IndexArray[kRootChannelStart + 3] = 1;
    // A channel whose curve lies outside the clip reads as missing.
    muscle->m_IndexArray[kRootChannelStart + 1] = 40;
    ClipMemory* memory = CreateClipMemory(*muscle->m_Clip, 5, allocator);
    xform root;
    GetRootX(root, *muscle, *memory, 0);
    EXPECT_EQ(3.0f, root.t.x);
    EXPECT_EQ(0.0f, root.t.y);
    EXPECT_EQ(1.0f, root.q.w);

    // ValuesToHumanPose is passed no length, so the array must hold a value for each of the clip's
    // five curves, and the channel set to curve 40 has to read as missing here too.
    float values[5] = {3, 0, 0, 2, 5};
    muscle->m_IndexArray[kBodyMuscleChannelStart + 2] = 4;
    human::HumanPose pose;
    ValuesToHumanPose(*muscle, values, pose);
    EXPECT_EQ(3.0f, pose.m_RootX.t.x);
    EXPECT_EQ(0.0f, pose.m_RootX.t.y);
    EXPECT_EQ(5.0f, pose.m_DoFArray[2]);
    EXPECT_EQ(0.0f, pose.m_DoFArray[3]);
    EXPECT_EQ(1.0f, pose.m_GoalArray[1].m_X.q.w);
}

TEST(MuscleClip, TheChannelNamesAreDistinctAndTheirIndexSortsUnsigned)
{
    human::BuildHumanNameLists();
    InitMuscleClipChannelNames();
    EXPECT_STREQ("MotionT.x", GetMuscleClipChannelName(0));
    EXPECT_STREQ("RootQ.w", GetMuscleClipChannelName(13));
    // Four goals of seven channels follow motion and root, from 14 to 41.
    EXPECT_STREQ("LeftFootT.x", GetMuscleClipChannelName(14));
    EXPECT_STREQ("RightHandQ.w", GetMuscleClipChannelName(41));
    EXPECT_STREQ("LeftHand.Thumb.1 Stretched", GetMuscleClipChannelName(94));
    EXPECT_STREQ("RightHand.Thumb.1 Stretched", GetMuscleClipChannelName(114));
    std::set<uint32_t> ids;
    std::set<int32_t> channels;
    size_t longest = 0;
    const MuscleClipChannelID* index = GetMuscleClipChannelIndex();
    for (int i = 0; i < kClipMuscleIndexCount; ++i)
    {
        ids.insert(index[i].id);
        channels.insert(index[i].channel);
        EXPECT_EQ(NameToID(GetMuscleClipChannelName(index[i].channel)), index[i].id);
        if (i > 0)
        {
            EXPECT_LT(index[i - 1].id, index[i].id);
        }
        longest = std::max(longest, std::string(GetMuscleClipChannelName(i)).size());
    }
    // The sets drop duplicates, so full sizes prove that no ID and no channel occurs twice.
    EXPECT_EQ(size_t(kClipMuscleIndexCount), ids.size());
    EXPECT_EQ(size_t(kClipMuscleIndexCount), channels.size());
    EXPECT_EQ(28u, longest);
    // A signed comparison would put these IDs first, as negative numbers.
    EXPECT_GE(index[kClipMuscleIndexCount - 1].id, 0x80000000u) << "top-bit IDs sort last";
}
