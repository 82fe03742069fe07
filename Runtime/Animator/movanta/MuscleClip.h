#pragma once

// What the runtime reads of a muscle clip: the time rule that turns a
// normalized state time into a clip time, the 134 channels that say which
// curve carries which motion, body, goal or muscle value, and the readers
// that turn those channels into transforms and human poses.

#include <cstdint>

#include "Runtime/Animator/movanta/ClipRuntime.h"

namespace movanta
{
namespace animation
{
enum
{
    kMotionChannelStart = 0,
    kRootChannelStart = 7,
    kGoalChannelStart = 14,
    kBodyMuscleChannelStart = 42,
    kLeftFingerChannelStart = 94,
    kRightFingerChannelStart = 114,
    kMuscleClipChannelNameSize = 128
};

struct ClipMuscleInput
{
    float m_Time = 0;
    float m_PreviousTime = 0;
    int32_t m_TargetIndex = 0;
    float m_TargetTime = 1;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0;
};

struct MuscleClipChannelID
{
    int32_t channel;
    uint32_t id;
};

// Fills the channel name table and its index sorted by ID (unsigned).
void InitMuscleClipChannelNames();
const char* GetMuscleClipChannelName(int channel);
const MuscleClipChannelID* GetMuscleClipChannelIndex();

float ComputeClipTime(float normalizedTime, float startTime, float stopTime, float cycleOffset, bool loop,
                      bool reverse, float& cyclePosition, float& wholeCycles);

void GetMotionX(xform& out, const ClipMuscleConstant& constant, ClipMemory& clipMemory, float clipTime);
void GetRootX(xform& out, const ClipMuscleConstant& constant, ClipMemory& clipMemory, float clipTime);
void GetGoalX(xform& out, const ClipMuscleConstant& constant, ClipMemory& clipMemory, float clipTime, int goal);

// values: the clip output indexed by curve number.
void ValuesToHumanPose(const ClipMuscleConstant& constant, const float* values, human::HumanPose& pose);
void DeltaValuesToHumanPose(const ClipMuscleConstant& constant, const ValueDelta* deltas, human::HumanPose& pose);

bool HasMotionCurves(const ClipMuscleConstant& constant);
uint32_t GetClipCurveCount(const ClipMuscleConstant& constant);
} // namespace animation
} // namespace movanta
