/*
 * Fixes the index layout and the records that the humanoid solvers share. Bones, muscles, goals
 * and fingers are addressed by position in fixed-size arrays, and the counts in the first enum
 * size those arrays and place the mask bits, so a changed count moves both. Human is the
 * serialized side: its Transfer passes the fields in a set order, and its bone table leads from a
 * human bone to a node of its skeleton. HumanPose is the working side, without a Transfer, which
 * the copy, add, weight, blend and mirror functions take and fill.
 */
#pragma once

// The humanoid description: 24 human bones and 52 body muscles, 15 finger
// bones and 20 finger muscles per hand, four limb goals; the avatar's Human
// record, and the muscle-space pose that humanoid clips, blends and layers
// work on.

#include <cstdint>
#include <string>

#include "Runtime/Animator/movanta/Skeleton.h"

namespace movanta
{
namespace human
{
enum
{
    kLastBone = 24,
    kLastDoF = 52,
    kLastGoal = 4,
    kLastFinger = 5,
    kLastPhalange = 3,
    kLastFingerDoF = 4,
    kHandBoneCount = kLastFinger * kLastPhalange,
    kHandDoFCount = kLastFinger * kLastFingerDoF,
    kMuscleNameCount = kLastDoF + 2 * kHandDoFCount,
    kBoneNameCount = kLastBone + 2 * kHandBoneCount
};

// Bits of a HumanPoseMask.
enum
{
    kMaskRootIndex = 0,
    // Muscle i has bit 1 + i, so the muscles take bits 1 to 52, and muscle 31 is already bit 32,
    // the first of the second word.
    kMaskDoFStartIndex = 1,
    // The goals follow at 1 + 52 = 53 to 56 and the hands at 57 and 58, so 59 of the 64 bits are
    // in use.
    kMaskGoalStartIndex = kMaskDoFStartIndex + kLastDoF,
    kMaskLeftHand = kMaskGoalStartIndex + kLastGoal,
    kMaskRightHand = kMaskLeftHand + 1
};

// Two words of body-part bits: bit n is bit n mod 32 of word n / 32.
struct HumanPoseMask
{
    uint32_t word0 = 0;
    uint32_t word1 = 0;

    // The bit must lie in 0 to 63. Nothing checks this, and 64 would wrap onto the lowest bit of
    // word1. The left hand, bit 57, is read as word1 >> 25.
    bool Test(int bit) const { return ((bit < 32 ? word0 : word1) >> (bit % 32)) & 1u; }
    void Set(int bit, bool value)
    {
        // A reference, so that the assignment lands in the mask itself; the other 31 bits of the
        // word keep their values.
        uint32_t& word = bit < 32 ? word0 : word1;
        word = value ? word | (1u << (bit % 32)) : word & ~(1u << (bit % 32));
    }

    static const char* GetTypeString() { return "HumanPoseMask"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(word0, "word0");
        transfer.Transfer(word1, "word1");
    }
};

void HumanPoseMaskFill(HumanPoseMask& mask);
bool HumanPoseMaskHasBothLegs(const HumanPoseMask& mask);

// The tables' texts; indices are not checked.
const char* HumanBoneName(int index);
const char* MuscleName(int index);
const char* FingerName(int index);
const char* PhalanxName(int index);
const char* FingerMuscleName(int index);
float HumanBoneDefaultMass(int index);
// The muscles driving a bone's z, y and x rotation; -1 where it has none.
int MuscleFromBone(int bone, int axis);
// Goal g's bone and its limb: top, middle and end (the goal bone).
int GoalBone(int goal);
int GoalLimbBone(int goal, int part);

// "Left " or "Right ", then the finger and phalanx (or finger muscle) names;
// a number beyond the hand gives the side prefix alone.
void FingerBoneFullName(std::string& name, int bone, bool left);
void FingerMuscleFullName(std::string& name, int muscle, bool left);
// The 92 muscle names (body, left fingers, right fingers) and the 54 bone
// names, built once by the animator module and released at its clean-up.
void BuildHumanNameLists();
void ReleaseHumanNameLists();
const std::string* GetMuscleNameList();
const std::string* GetBoneNameList();

struct Hand
{
    // Entries start at -1 because 0 is itself a valid index.
    StaticArray<int32_t, kHandBoneCount> m_HandBoneIndex;

    Hand()
    {
        for (int i = 0; i < kHandBoneCount; ++i)
            m_HandBoneIndex[i] = -1;
    }

    static const char* GetTypeString() { return "Hand"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferStaticArray(transfer, m_HandBoneIndex, "m_HandBoneIndex");
    }
};

struct alignas(16) Handle
{
    xform m_X;
    uint32_t m_ParentHumanIndex = 0xFFFFFFFFu;
    uint32_t m_ID = 0xFFFFFFFFu;

    static const char* GetTypeString() { return "Handle"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_ParentHumanIndex, "m_ParentHumanIndex");
        transfer.Transfer(m_ID, "m_ID");
    }
};

struct alignas(16) Collider
{
    xform m_X;
    uint32_t m_Type = 1;
    uint32_t m_XMotionType = 0;
    uint32_t m_YMotionType = 0;
    uint32_t m_ZMotionType = 0;
    // X has a lower and an upper limit, while Y and Z have a single maximum each.
    float m_MinLimitX = 0;
    float m_MaxLimitX = 0;
    float m_MaxLimitY = 0;
    float m_MaxLimitZ = 0;

    static const char* GetTypeString() { return "Collider"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_XMotionType, "m_XMotionType");
        transfer.Transfer(m_YMotionType, "m_YMotionType");
        transfer.Transfer(m_ZMotionType, "m_ZMotionType");
        transfer.Transfer(m_MinLimitX, "m_MinLimitX");
        transfer.Transfer(m_MaxLimitX, "m_MaxLimitX");
        transfer.Transfer(m_MaxLimitY, "m_MaxLimitY");
        transfer.Transfer(m_MaxLimitZ, "m_MaxLimitZ");
    }
};

struct alignas(16) Human
{
    xform m_RootX;
    // The look-at and goal pass dereferences this and m_SkeletonPose without a null check, so both
    // must be set before it runs.
    OffsetPtr<skeleton::Skeleton> m_Skeleton;
    // Transforms indexed by the same nodes as m_Skeleton; the look-at takes the eyes' offsets from
    // the head out of it.
    OffsetPtr<skeleton::SkeletonPose> m_SkeletonPose;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    // Count and array belong together: one TransferBlobArray call handles both, under the array's
    // name alone.
    uint32_t m_HandlesCount = 0;
    OffsetPtr<Handle> m_Handles;
    uint32_t m_ColliderCount = 0;
    OffsetPtr<Collider> m_ColliderArray;
    // The skeleton node of each human bone. A negative entry means that the avatar has no such
    // bone, and the look-at and goal pass then skips the work that needs it.
    StaticArray<int32_t, kLastBone> m_HumanBoneIndex;
    StaticArray<float, kLastBone> m_HumanBoneMass;
    StaticArray<int32_t, kLastBone> m_ColliderIndex;
    float m_Scale = 1;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    // A fraction of the limb's length: at 0.05 the limb begins to stretch at 95% of its reach and
    // grows by 5% at most. At 0 it does not stretch.
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;

    Human();

    static const char* GetTypeString() { return "Human"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_RootX, "m_RootX");
        TransferOffsetPtr(transfer, m_Skeleton, "m_Skeleton");
        TransferOffsetPtr(transfer, m_SkeletonPose, "m_SkeletonPose");
        TransferOffsetPtr(transfer, m_LeftHand, "m_LeftHand");
        TransferOffsetPtr(transfer, m_RightHand, "m_RightHand");
        TransferBlobArray(transfer, m_HandlesCount, m_Handles, "m_Handles");
        TransferBlobArray(transfer, m_ColliderCount, m_ColliderArray, "m_ColliderArray");
        TransferStaticArray(transfer, m_HumanBoneIndex, "m_HumanBoneIndex");
        TransferStaticArray(transfer, m_HumanBoneMass, "m_HumanBoneMass");
        TransferStaticArray(transfer, m_ColliderIndex, "m_ColliderIndex");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_ArmTwist, "m_ArmTwist");
        transfer.Transfer(m_ForeArmTwist, "m_ForeArmTwist");
        transfer.Transfer(m_UpperLegTwist, "m_UpperLegTwist");
        transfer.Transfer(m_LegTwist, "m_LegTwist");
        transfer.Transfer(m_ArmStretch, "m_ArmStretch");
        transfer.Transfer(m_LegStretch, "m_LegStretch");
        transfer.Transfer(m_FeetSpacing, "m_FeetSpacing");
        transfer.Transfer(m_HasLeftHand, "m_HasLeftHand");
        transfer.Transfer(m_HasRightHand, "m_HasRightHand");
        transfer.Align();
    }
};

struct alignas(16) HumanGoal
{
    xform m_X;
    // Position and rotation are weighted apart: the first drives the limb solver, the second the
    // end bone's rotation. Either is skipped at 0 and cut to 1 above it.
    float m_WeightT = 0;
    float m_WeightR = 0;
};

struct alignas(16) HandPose
{
    xform m_GrabX;
    float m_DoFArray[kHandDoFCount] = {};
    float m_Override = 0;
    float m_CloseOpen = 0;
    float m_InOut = 0;
    float m_Grab = 0;
};

struct alignas(16) HumanPose
{
    xform m_RootX;
    float4 m_LookAtPosition{0, 0, 0, 0};
    // Read by the look-at as x clamp, y body, z head and w eyes, each limited to 0 to 1.
    float4 m_LookAtWeight{0, 0, 0, 0};
    // Goals 0 and 1 are the left and right foot and stretch by m_LegStretch; 2 and 3 use
    // m_ArmStretch.
    HumanGoal m_GoalArray[kLastGoal];
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    float m_DoFArray[kLastDoF] = {};
};

void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool musclesOnly = false);
void HumanPoseCopyMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
void HumanPoseClear(HumanPose& pose);
// EvaluateHumanClip passes the same pose as out and a, so the sum has to work in place.
void HumanPoseAdd(HumanPose& out, const HumanPose& a, const HumanPose& b);
void HumanPoseSub(HumanPose& out, const HumanPose& a, const HumanPose& b);
// Scales a difference pose before it is added: a quarter of the way through a clip, the loop delta
// goes in at 0.25.
void HumanPoseWeight(HumanPose& out, const HumanPose& a, float weight);
void HumanPoseBlend(HumanPose& out, const HumanPose* const* poses, const float* weights, uint32_t count);
void HumanPoseBlendOverride(HumanPose& out, const HumanPose& source, float weight, const HumanPoseMask& mask);
void HumanPoseBlendAdditive(HumanPose& out, const HumanPose& source, float weight, const HumanPoseMask& mask);
void HumanPoseMirror(HumanPose& pose);
} // namespace human
} // namespace movanta
