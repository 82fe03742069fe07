/*
 * Turns the curves of a muscle clip into transforms and human poses through a fixed table of
 * channels, where m_IndexArray gives the curve number for each channel. The GetMotionX, GetRootX
 * and GetGoalX readers evaluate single curves at a clip time, while the two pose functions read
 * arrays that already hold a value or delta per curve. A channel without a usable curve falls back
 * to a default on both routes, so a partial clip still gives a valid rotation.
 * InitMuscleClipChannelNames fills the shared name tables and has to run before the two name
 * getters return anything useful.
 */
#include "Runtime/Animator/movanta/MuscleClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Animator/movanta/NameID.h"
#include "Runtime/Animator/movanta/xform.h"

namespace movanta
{
namespace animation
{
namespace
{
char g_ChannelNames[kClipMuscleIndexCount][kMuscleClipChannelNameSize];
// Holds the same channels as g_ChannelNames but in ID order, so an entry's position is not its
// channel number; the channel field leads back to the name.
MuscleClipChannelID g_ChannelIndex[kClipMuscleIndexCount];

// The order is the channel numbering itself: entries 0 to 6 are the motion channels and 7 to 13
// the root channels.
const char* const kMotionAndRootNames[14] = {"MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x", "MotionQ.y",
                                             "MotionQ.z", "MotionQ.w", "RootT.x",   "RootT.y",   "RootT.z",
                                             "RootQ.x",   "RootQ.y",   "RootQ.z",   "RootQ.w"};
const char* const kComponentSuffixes[7] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};

// Appends text to the slot, keeping at most 127 characters and a terminator.
void AppendBounded(char* slot, const char* text)
{
    const size_t used = std::strlen(slot);
    if (used + 1 >= kMuscleClipChannelNameSize)
        return;
    std::strncat(slot, text, kMuscleClipChannelNameSize - 1 - used);
}

void SetChannelName(int channel, const char* a, const char* b = "", const char* c = "", const char* d = "")
{
    char* slot = g_ChannelNames[channel];
    // Emptying the slot first lets the table be filled again without appending to old names.
    slot[0] = 0;
    AppendBounded(slot, a);
    AppendBounded(slot, b);
    AppendBounded(slot, c);
    AppendBounded(slot, d);
}

// Reads seven consecutive channels as translation x, y, z and rotation x, y, z, w. With no usable
// curves at all the result is the identity.
template <class Read>
xform ReadTransform(const ClipMuscleConstant& constant, int first, Read read)
{
    xform x;
    const int32_t* indices = constant.m_IndexArray + first;
    const uint32_t curveCount = GetClipCurveCount(constant);
    float c[7];
    // A missing w reads as 1 and the other components as 0, so the quaternion does not collapse to
    // zero length when the rotation curves are absent.
    for (int i = 0; i < 7; ++i)
        c[i] = indices[i] >= 0 && uint32_t(indices[i]) < curveCount ? read(uint32_t(indices[i]))
                                                                      : (i == 6 ? 1.0f : 0.0f);
    x.t = float4(c[0], c[1], c[2], 0);
    x.q = math::Normalize(float4(c[3], c[4], c[5], c[6]));
    x.s = float4(1, 1, 1, 1);
    return x;
}

// Exactly one of values and deltas is used: deltas win when not null, and otherwise values must
// hold an entry for every curve of the clip. Only the root, the goal transforms and the body and
// finger muscles are written; other pose fields keep what they had.
void ChannelsToPose(const ClipMuscleConstant& constant, const float* values, const ValueDelta* deltas,
                    human::HumanPose& pose)
{
    const uint32_t curveCount = GetClipCurveCount(constant);
    // A channel whose curve lies outside the clip reads as missing.
    auto channel = [&](int c, float fallback) {
        const int32_t index = constant.m_IndexArray[c];
        if (index < 0 || uint32_t(index) >= curveCount)
            return fallback;
        // The delta array has its own count, so a curve number valid for the clip is checked again
        // here. The pose is built from the start values of the deltas.
        if (deltas != nullptr)
            return uint32_t(index) < constant.m_ValueArrayDeltaCount ? deltas[index].m_Start : fallback;
        return values[index];
    };
    auto transform = [&](int first, xform& x) {
        x.t = float4(channel(first, 0), channel(first + 1, 0), channel(first + 2, 0), 0);
        x.q = math::Normalize(float4(channel(first + 3, 0), channel(first + 4, 0), channel(first + 5, 0),
                                     channel(first + 6, 1)));
    };
    transform(kRootChannelStart, pose.m_RootX);
    pose.m_RootX.s = float4(1, 1, 1, 1);
    for (int g = 0; g < human::kLastGoal; ++g)
        transform(kGoalChannelStart + 7 * g, pose.m_GoalArray[g].m_X);
    for (int k = 0; k < human::kLastDoF; ++k)
        pose.m_DoFArray[k] = channel(kBodyMuscleChannelStart + k, 0);
    for (int k = 0; k < human::kHandDoFCount; ++k)
    {
        pose.m_LeftHandPose.m_DoFArray[k] = channel(kLeftFingerChannelStart + k, 0);
        pose.m_RightHandPose.m_DoFArray[k] = channel(kRightFingerChannelStart + k, 0);
    }
}
} // namespace

void InitMuscleClipChannelNames()
{
    for (int i = 0; i < 14; ++i)
        SetChannelName(i, kMotionAndRootNames[i]);
    for (int g = 0; g < human::kLastGoal; ++g)
    {
        // Goals take seven channels each, named after the goal's bone: goal 2, component 3 lands
        // on 14 + 14 + 3 = 31, which ends in Q.x.
        const char* bone = human::HumanBoneName(human::GoalBone(g));
        for (int c = 0; c < 7; ++c)
            SetChannelName(kGoalChannelStart + 7 * g + c, bone, kComponentSuffixes[c]);
    }
    for (int m = 0; m < human::kLastDoF; ++m)
        SetChannelName(kBodyMuscleChannelStart + m, human::MuscleName(m));
    for (int f = 0; f < human::kLastFinger; ++f)
    {
        for (int m = 0; m < human::kLastFingerDoF; ++m)
        {
            // Finger 2, muscle 1 has offset 9, giving channel 94 + 9 = 103 for the left hand and
            // 114 + 9 = 123 for the right.
            const int offset = 4 * f + m;
            SetChannelName(kLeftFingerChannelStart + offset, "LeftHand.", human::FingerName(f), ".",
                           human::FingerMuscleName(m));
            SetChannelName(kRightFingerChannelStart + offset, "RightHand.", human::FingerName(f), ".",
                           human::FingerMuscleName(m));
        }
    }
    // The IDs are hashes of the finished names, so this loop must come after every SetChannelName
    // call.
    for (int i = 0; i < kClipMuscleIndexCount; ++i)
        g_ChannelIndex[i] = {i, NameToID(g_ChannelNames[i])};
    std::sort(g_ChannelIndex, g_ChannelIndex + kClipMuscleIndexCount,
              [](const MuscleClipChannelID& a, const MuscleClipChannelID& b) { return a.id < b.id; });
}

const char* GetMuscleClipChannelName(int channel)
{
    return g_ChannelNames[channel];
}

const MuscleClipChannelID* GetMuscleClipChannelIndex()
{
    return g_ChannelIndex;
}

// Looping with normalizedTime 2.25, cycleOffset 0.5 and a clip from 1 to 3 gives a sum of 2.75:
// wholeCycles is 2, cyclePosition 0.75 and the clip time 1 + 2 x 0.75 = 2.5. In reverse the
// position is 0.25 and the time 1.5. Without looping the offset affects only wholeCycles.
float ComputeClipTime(float normalizedTime, float startTime, float stopTime, float cycleOffset, bool loop,
                      bool reverse, float& cyclePosition, float& wholeCycles)
{
    const float sum = normalizedTime + cycleOffset;
    float whole = std::trunc(sum);
    float fraction = sum - whole;
    // An infinite sum would leave a NaN fraction (infinity minus infinity), so the cycle restarts
    // at 0.
    if (!std::isfinite(sum))
    {
        whole = 0;
        fraction = 0;
    }
    wholeCycles = whole;
    float u = loop ? fraction : std::clamp(normalizedTime, 0.0f, 1.0f);
    // std::clamp lets a NaN through, so a NaN time without looping is caught here; an infinite one
    // has already been clamped to 0 or 1.
    if (std::isnan(u))
        u = 0;
    if (reverse)
        u = 1 - u;
    cyclePosition = u;
    return startTime + (stopTime - startTime) * u;
}

void GetMotionX(xform& out, const ClipMuscleConstant& constant, ClipMemory& clipMemory, float clipTime)
{
    const Clip* clip = constant.m_Clip.Get();
    out = ReadTransform(constant, kMotionChannelStart, [&](uint32_t curve) {
        return clip != nullptr ? EvaluateClipCurve(*clip, curve, clipTime, clipMemory) : 0.0f;
    });
}

void GetRootX(xform& out, const ClipMuscleConstant& constant, ClipMemory& clipMemory, float clipTime)
{
    const Clip* clip = constant.m_Clip.Get();
    out = ReadTransform(constant, kRootChannelStart, [&](uint32_t curve) {
        return clip != nullptr ? EvaluateClipCurve(*clip, curve, clipTime, clipMemory) : 0.0f;
    });
}

void GetGoalX(xform& out, const ClipMuscleConstant& constant, ClipMemory& clipMemory, float clipTime, int goal)
{
    const Clip* clip = constant.m_Clip.Get();
    out = ReadTransform(constant, kGoalChannelStart + 7 * goal, [&](uint32_t curve) {
        return clip != nullptr ? EvaluateClipCurve(*clip, curve, clipTime, clipMemory) : 0.0f;
    });
}

void ValuesToHumanPose(const ClipMuscleConstant& constant, const float* values, human::HumanPose& pose)
{
    ChannelsToPose(constant, values, nullptr, pose);
}

void DeltaValuesToHumanPose(const ClipMuscleConstant& constant, const ValueDelta* deltas, human::HumanPose& pose)
{
    ChannelsToPose(constant, nullptr, deltas, pose);
}

// An index of -1 marks a channel without a curve; one motion channel with another index is enough.
bool HasMotionCurves(const ClipMuscleConstant& constant)
{
    for (int i = kMotionChannelStart; i < kRootChannelStart; ++i)
        if (constant.m_IndexArray[i] != -1)
            return true;
    return false;
}

// A constant without a clip counts as having no curves, which makes every channel lookup above
// take its fallback.
uint32_t GetClipCurveCount(const ClipMuscleConstant& constant)
{
    const Clip* clip = constant.m_Clip.Get();
    return clip != nullptr ? GetClipCurveCount(*clip) : 0;
}
} // namespace animation
} // namespace movanta
