#pragma once

// A clip in the form the animator evaluates: a human pose delta, reference
// transforms, timing and loop settings, and the key data in three encodings
// (streamed keys, dense frames, constants) with the binding of those values.
// It is a blob: its records reach their arrays and sub-records through
// offset pointers and all of it lives in the clip's chained allocator.
//
// The value index space of a Clip: first the streamed curves, then the
// dense curves, then the constants. Streamed data are frames in ascending
// time: time, key count n, then n keys of (curve index, c0, c1, c2, c3);
// from the frame's time on the curve is ((c0 d + c1) d + c2) d + c3 with
// d = t - frame time. Dense data are m_FrameCount frames of m_CurveCount
// floats, frame f at m_BeginTime + f / m_SampleRate.

#include <cstdint>

#include "Runtime/Animator/movanta/BlobTransfer.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Animator/movanta/Human.h"
#include "Runtime/Animator/movanta/OffsetPtr.h"
#include "Runtime/Animator/movanta/ValueArray.h"

namespace movanta
{
namespace animation
{
// A fixed-capacity array stored as "staticvector": a count (the capacity
// when written), then the values. A stored count above the capacity keeps
// the first values and reads the rest into nothing, so the fields after it
// stay in step; a smaller one leaves the remaining elements as they were.
template <class TransferFunction, class T, size_t N>
void TransferFixedArray(TransferFunction& transfer, T (&array)[N], const char* name)
{
    if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        int32_t size = 0;
        transfer.BeginTransfer(name, "staticvector", &array, kMetaNone);
        transfer.BeginArrayTransfer("Array", "Array", &size, kMetaNone);
        T local{};
        transfer.Transfer(local, "data");
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }
    else if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
    }
    else if constexpr (TransferFunction::IsReading())
    {
        uint32_t stored = 0;
        transfer.Transfer(stored, "size");
        if (!transfer.GetReader().CheckElementCount(stored, SerializeTraits<T>::kMinimumByteSize))
            return;
        for (uint32_t i = 0; i < stored; ++i)
        {
            if (i < N)
            {
                transfer.Transfer(array[i], "data");
            }
            else
            {
                T surplus{};
                transfer.Transfer(surplus, "data");
            }
        }
    }
    else
    {
        uint32_t stored = uint32_t(N);
        transfer.Transfer(stored, "size");
        for (size_t i = 0; i < N; ++i)
            transfer.Transfer(array[i], "data");
    }
}

struct ValueDelta
{
    float m_Start = 0;
    float m_Stop = 0;

    static const char* GetTypeString() { return "ValueDelta"; }
    static constexpr size_t kMinimumStoredSize = 8;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Stop, "m_Stop");
    }
};

struct StreamedClip
{
    uint32_t dataSize = 0;
    OffsetPtr<uint32_t> data;
    uint32_t curveCount = 0;

    static const char* GetTypeString() { return "StreamedClip"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, dataSize, data, "data");
        transfer.Transfer(curveCount, "curveCount");
        // Every streamed curve has keys, each at least a word of the stream:
        // a larger count is damage, and would size the clip's caches.
        if constexpr (TransferFunction::IsReading())
        {
            if (curveCount > dataSize)
            {
                ErrorString("A streamed clip names more curves than its data holds keys for; its curves are dropped");
                curveCount = 0;
            }
        }
    }
};

struct DenseClip
{
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0;
    float m_BeginTime = 0;
    uint32_t m_SampleArraySize = 0;
    OffsetPtr<float> m_SampleArray;

    static const char* GetTypeString() { return "DenseClip"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FrameCount, "m_FrameCount");
        transfer.Transfer(m_CurveCount, "m_CurveCount");
        transfer.Transfer(m_SampleRate, "m_SampleRate");
        transfer.Transfer(m_BeginTime, "m_BeginTime");
        TransferBlobArray(transfer, m_SampleArraySize, m_SampleArray, "m_SampleArray");
        // Every dense curve has a sample in each frame.
        if constexpr (TransferFunction::IsReading())
        {
            if (m_CurveCount > m_SampleArraySize)
            {
                ErrorString("A dense clip names more curves than its samples hold; its curves are dropped");
                m_CurveCount = 0;
            }
        }
    }
};

struct ConstantClip
{
    uint32_t dataSize = 0;
    OffsetPtr<float> data;

    static const char* GetTypeString() { return "ConstantClip"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, dataSize, data, "data");
    }
};

struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;

    static const char* GetTypeString() { return "Clip"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StreamedClip, "m_StreamedClip");
        transfer.Transfer(m_DenseClip, "m_DenseClip");
        transfer.Transfer(m_ConstantClip, "m_ConstantClip");
        TransferOffsetPtr(transfer, m_Binding, "m_Binding");
    }
};

enum
{
    kClipMuscleIndexCount = 134
};

struct alignas(16) ClipMuscleConstant
{
    human::HumanPose m_DeltaPose;
    xform m_StartX;
    xform m_LeftFootStartX;
    xform m_RightFootStartX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    float4 m_AverageSpeed{0, 0, 0, 0};
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0;
    float m_StopTime = 1;
    float m_OrientationOffsetY = 0;
    float m_Level = 0;
    float m_CycleOffset = 0;
    float m_AverageAngularSpeed = 0;
    int32_t m_IndexArray[kClipMuscleIndexCount];
    uint32_t m_ValueArrayDeltaCount = 0;
    OffsetPtr<ValueDelta> m_ValueArrayDelta;
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;

    ClipMuscleConstant();

    static const char* GetTypeString() { return "ClipMuscleConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_DeltaPose, "m_DeltaPose");
        transfer.Transfer(m_StartX, "m_StartX");
        transfer.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
        transfer.Transfer(m_RightFootStartX, "m_RightFootStartX");
        transfer.Transfer(m_MotionStartX, "m_MotionStartX");
        transfer.Transfer(m_MotionStopX, "m_MotionStopX");
        transfer.Transfer(m_AverageSpeed, "m_AverageSpeed");
        TransferOffsetPtr(transfer, m_Clip, "m_Clip");
        transfer.Transfer(m_StartTime, "m_StartTime");
        transfer.Transfer(m_StopTime, "m_StopTime");
        transfer.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
        transfer.Transfer(m_Level, "m_Level");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
        TransferFixedArray(transfer, m_IndexArray, "m_IndexArray");
        TransferBlobArray(transfer, m_ValueArrayDeltaCount, m_ValueArrayDelta, "m_ValueArrayDelta");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Transfer(m_LoopTime, "m_LoopTime");
        transfer.Transfer(m_LoopBlend, "m_LoopBlend");
        transfer.Transfer(m_LoopBlendOrientation, "m_LoopBlendOrientation");
        transfer.Transfer(m_LoopBlendPositionY, "m_LoopBlendPositionY");
        transfer.Transfer(m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
        transfer.Transfer(m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
        transfer.Transfer(m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
        transfer.Transfer(m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
        transfer.Transfer(m_HeightFromFeet, "m_HeightFromFeet");
        transfer.Align();
    }
};
} // namespace animation
} // namespace movanta

// The human pose records keep their arrays inline, as fixed arrays.
template <>
struct SerializeTraits<movanta::human::HumanGoal>
{
    static const char* GetTypeString() { return "HumanGoal"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainReferences = false;
    static constexpr size_t kMinimumByteSize = 56;
    template <class TransferFunction>
    static void Transfer(movanta::human::HumanGoal& goal, TransferFunction& transfer)
    {
        transfer.Transfer(goal.m_X, "m_X");
        transfer.Transfer(goal.m_WeightT, "m_WeightT");
        transfer.Transfer(goal.m_WeightR, "m_WeightR");
    }
};

template <>
struct SerializeTraits<movanta::human::HandPose>
{
    static const char* GetTypeString() { return "HandPose"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainReferences = false;
    static constexpr size_t kMinimumByteSize = 68;
    template <class TransferFunction>
    static void Transfer(movanta::human::HandPose& hand, TransferFunction& transfer)
    {
        transfer.Transfer(hand.m_GrabX, "m_GrabX");
        movanta::animation::TransferFixedArray(transfer, hand.m_DoFArray, "m_DoFArray");
        transfer.Transfer(hand.m_Override, "m_Override");
        transfer.Transfer(hand.m_CloseOpen, "m_CloseOpen");
        transfer.Transfer(hand.m_InOut, "m_InOut");
        transfer.Transfer(hand.m_Grab, "m_Grab");
    }
};

template <>
struct SerializeTraits<movanta::human::HumanPose>
{
    static const char* GetTypeString() { return "HumanPose"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainReferences = false;
    static constexpr size_t kMinimumByteSize = 48 + 32 + 4 + 2 * 68 + 4;
    template <class TransferFunction>
    static void Transfer(movanta::human::HumanPose& pose, TransferFunction& transfer)
    {
        transfer.Transfer(pose.m_RootX, "m_RootX");
        transfer.Transfer(pose.m_LookAtPosition, "m_LookAtPosition");
        transfer.Transfer(pose.m_LookAtWeight, "m_LookAtWeight");
        movanta::animation::TransferFixedArray(transfer, pose.m_GoalArray, "m_GoalArray");
        transfer.Transfer(pose.m_LeftHandPose, "m_LeftHandPose");
        transfer.Transfer(pose.m_RightHandPose, "m_RightHandPose");
        movanta::animation::TransferFixedArray(transfer, pose.m_DoFArray, "m_DoFArray");
    }
};
