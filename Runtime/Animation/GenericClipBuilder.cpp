/*
 * Turns keyed curves into the data blocks of a muscle clip. BuildGenericClip sorts the properties
 * into moving and flat ones, and that order fixes the number of each curve. The streamed data, the
 * constants, the start and stop deltas, the channel table and the binding list all rely on this
 * one numbering, so a change to the order in one place must be made in the others too. Arrays are
 * gathered in vectors first and then copied into memory from the clip's own allocator.
 */
#include "Runtime/Animation/GenericClipBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "Runtime/Animation/ClipSetBindings.h"
#include "Runtime/Animator/movanta/ClipMuscleConstant.h"
#include "Runtime/Animator/movanta/MuscleClip.h"
#include "Runtime/Animator/movanta/NameID.h"
#include "Runtime/Animator/movanta/xform.h"
#include "Runtime/Objects/ClassIDs.h"

using namespace movanta;
using namespace movanta::animation;

namespace
{
// A curve with equal values can still bulge between its keys when a slope is not zero, so both
// slopes must be 0 too. A curve without keys counts as flat and ends up as the constant 0 through
// FirstValue.
bool IsFlat(const AnimationCurve& curve)
{
    for (int i = 0; i < curve.GetKeyCount(); ++i)
    {
        const auto& key = curve.GetKey(i);
        if (key.value != curve.GetKey(0).value || key.inSlope != 0 || key.outSlope != 0)
            return false;
    }
    return true;
}

float FirstValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}

// One cubic piece of one curve. With t measured from the time of the frame that holds the key, the
// value is ((c0 * t + c1) * t + c2) * t + c3.
struct Key
{
    uint32_t curve;
    float c0, c1, c2, c3;
};

template <class T>
T* Copy(memory::Allocator& allocator, const std::vector<T>& values)
{
    T* array = memory::NewBlobArray<T>(allocator, values.size());
    std::copy(values.begin(), values.end(), array);
    return array;
}

// The channel whose name has the ID, or -1.
int FindMuscleChannel(uint32_t id)
{
    // The binary search works only while the channel index is sorted by ID. lower_bound gives the
    // first entry not below id, so the ID still has to be compared.
    const MuscleClipChannelID* index = GetMuscleClipChannelIndex();
    const MuscleClipChannelID* end = index + kClipMuscleIndexCount;
    const MuscleClipChannelID* found =
        std::lower_bound(index, end, id, [](const MuscleClipChannelID& a, uint32_t b) { return a.id < b; });
    return found != end && found->id == id ? found->channel : -1;
}

// A transform of seven channels read from the deltas at the start or stop.
xform ChannelTransform(const ClipMuscleConstant& muscle, const std::vector<ValueDelta>& deltas, int first, bool stop)
{
    float c[7];
    for (int i = 0; i < 7; ++i)
    {
        // A channel without a curve has -1 here and reads as 0, except the seventh, the rotation's
        // w, which reads as 1. With no curves at all the result is a zero position and the
        // identity rotation (0, 0, 0, 1).
        const int32_t curve = muscle.m_IndexArray[first + i];
        c[i] = curve >= 0 && size_t(curve) < deltas.size() ? (stop ? deltas[curve].m_Stop : deltas[curve].m_Start)
                                                           : (i == 6 ? 1.0f : 0.0f);
    }
    xform x;
    x.t = float4(c[0], c[1], c[2], 0);
    x.q = math::Normalize(float4(c[3], c[4], c[5], c[6]));
    return x;
}

void AppendWord(std::vector<uint32_t>& words, float value)
{
    uint32_t word;
    std::memcpy(&word, &value, 4);
    words.push_back(word);
}
} // namespace

void BuildStreamedCurves(Clip& clip, const std::vector<const AnimationCurve*>& streamedCurves,
                         memory::Allocator& allocator)
{
    // One key per Hermite segment at its first key's time, and a flat key at
    // the last key so the curve holds its end value.
    std::map<float, std::vector<Key>> frames;
    for (uint32_t c = 0; c < streamedCurves.size(); ++c)
    {
        const AnimationCurve& curve = *streamedCurves[c];
        const int count = curve.GetKeyCount();
        for (int i = 0; i + 1 < count; ++i)
        {
            const auto& a = curve.GetKey(i);
            const auto& b = curve.GetKey(i + 1);
            const float dt = b.time - a.time;
            // Keys at the same time span no segment; skipping them keeps the divisions by dt below
            // away from zero. The test is negated so that a NaN difference is skipped as well.
            if (!(dt > 0))
                continue;
            const float m0 = a.outSlope, m1 = b.inSlope, dv = b.value - a.value;
            // Solves the cubic for the two end values and slopes. Going from 0 to 1 in 2 seconds
            // with zero slopes gives c0 = -0.25, c1 = 0.75, c2 = 0 and c3 = 0; at t = 2 this is -2
            // + 3 = 1, the second key's value.
            frames[a.time].push_back(
                {c, (m0 + m1 - 2 * dv / dt) / (dt * dt), (3 * dv / dt - 2 * m0 - m1) / dt, m0, a.value});
        }
        if (count > 0)
            frames[curve.GetKey(count - 1).time].push_back({c, 0, 0, 0, curve.GetKey(count - 1).value});
    }
    std::vector<uint32_t> words;
    // The map yields the frames in rising time. Each takes two words, time and key count, plus
    // five words a key, so a frame with three keys takes 17.
    for (const auto& frame : frames)
    {
        AppendWord(words, frame.first);
        words.push_back(uint32_t(frame.second.size()));
        for (const Key& key : frame.second)
        {
            words.push_back(key.curve);
            for (float c : {key.c0, key.c1, key.c2, key.c3})
                AppendWord(words, c);
        }
    }

    clip.m_StreamedClip.data.Set(Copy(allocator, words));
    clip.m_StreamedClip.dataSize = uint32_t(words.size());
    clip.m_StreamedClip.curveCount = uint32_t(streamedCurves.size());
}

void BuildDenseCurves(Clip& clip, const std::vector<const AnimationCurve*>& curves, float sampleRate,
                      float beginTime, float endTime, memory::Allocator& allocator)
{
    // The extra frame puts a sample at or after endTime: one second at 30 samples gives 31 frames,
    // while 0.51 seconds gives ceil(15.3) + 1 = 17, the last one 16/30 seconds in. Samples lie
    // frame by frame, with one value per curve in each.
    const int32_t frames = int32_t(std::ceil((endTime - beginTime) * sampleRate)) + 1;
    std::vector<float> samples;
    samples.reserve(size_t(frames) * curves.size());
    for (int32_t f = 0; f < frames; ++f)
        for (const AnimationCurve* curve : curves)
            samples.push_back(curve->Evaluate(beginTime + float(f) / sampleRate));
    clip.m_DenseClip.m_FrameCount = frames;
    clip.m_DenseClip.m_CurveCount = uint32_t(curves.size());
    clip.m_DenseClip.m_SampleRate = sampleRate;
    clip.m_DenseClip.m_BeginTime = beginTime;
    clip.m_DenseClip.m_SampleArray.Set(Copy(allocator, samples));
    clip.m_DenseClip.m_SampleArraySize = uint32_t(samples.size());
}

GenericClipProperty MuscleClipChannelProperty(const char* channelName, const AnimationCurve& curve)
{
    GenericClipProperty property;
    property.binding.path = 0;
    property.binding.attribute = NameToID(channelName);
    property.binding.classID = ClassID::Animator;
    property.curves.push_back(curve);
    return property;
}

void BuildGenericClip(AnimationClip& clip, const std::vector<GenericClipProperty>& properties, float startTime,
                      float stopTime, bool loop, const GenericClipSettings& settings)
{
    clip.ClipWasModified(true);
    // Streamed properties first, then the constant ones: the binding table
    // follows the curve numbering.
    std::vector<const GenericClipProperty*> streamed, constant;
    for (const GenericClipProperty& property : properties)
    {
        // One moving curve makes the whole property streamed, so the components of a rotation or
        // position keep consecutive numbers.
        bool flat = true;
        for (const AnimationCurve& curve : property.curves)
            flat = flat && IsFlat(curve);
        (flat ? constant : streamed).push_back(&property);
    }
    std::vector<const AnimationCurve*> streamedCurves;
    for (const GenericClipProperty* property : streamed)
        for (const AnimationCurve& curve : property->curves)
            streamedCurves.push_back(&curve);
    std::vector<float> constants;
    for (const GenericClipProperty* property : constant)
        for (const AnimationCurve& curve : property->curves)
            constants.push_back(FirstValue(curve));

    // Indexed by curve number, hence the same order as above: streamed curves, then constants,
    // whose start and stop are equal. ChannelTransform looks values up here through the channel
    // table.
    std::vector<ValueDelta> deltas;
    for (const AnimationCurve* curve : streamedCurves)
        deltas.push_back({curve->Evaluate(startTime), curve->Evaluate(stopTime)});
    for (float value : constants)
        deltas.push_back({value, value});

    memory::ChainedAllocator& allocator = clip.GetMuscleClipAllocator();
    ClipMuscleConstant& muscle = clip.GetOrCreateMuscleClip();
    Clip* curves = memory::NewBlob<Clip>(allocator);
    BuildStreamedCurves(*curves, streamedCurves, allocator);
    curves->m_ConstantClip.data.Set(Copy(allocator, constants));
    curves->m_ConstantClip.dataSize = uint32_t(constants.size());
    muscle.m_Clip.Set(curves);
    muscle.m_StartTime = startTime;
    muscle.m_StopTime = stopTime;
    muscle.m_LoopTime = loop;
    muscle.m_ValueArrayDelta.Set(Copy(allocator, deltas));
    muscle.m_ValueArrayDeltaCount = uint32_t(deltas.size());
    muscle.m_LoopBlend = settings.loopBlend;
    muscle.m_LoopBlendOrientation = settings.loopBlendOrientation;
    muscle.m_LoopBlendPositionY = settings.loopBlendPositionY;
    muscle.m_LoopBlendPositionXZ = settings.loopBlendPositionXZ;
    muscle.m_KeepOriginalOrientation = settings.keepOriginalOrientation;
    muscle.m_KeepOriginalPositionY = settings.keepOriginalPositionY;
    muscle.m_KeepOriginalPositionXZ = settings.keepOriginalPositionXZ;
    muscle.m_HeightFromFeet = settings.heightFromFeet;
    muscle.m_Mirror = settings.mirror;
    muscle.m_OrientationOffsetY = settings.orientationOffsetY;
    muscle.m_Level = settings.level;
    muscle.m_CycleOffset = settings.cycleOffset;
    for (int32_t& index : muscle.m_IndexArray)
        index = -1;
    int32_t curveNumber = 0;
    // A clip that carries the human body (its root, goals or muscles) is a
    // humanoid clip; motion channels alone make a generic one.
    bool human = false;
    for (const std::vector<const GenericClipProperty*>* list : {&streamed, &constant})
        for (const GenericClipProperty* property : *list)
        {
            // Only a single-curve Animator property can name a channel. The number counts curves,
            // not properties: after a streamed rotation with four curves and a position with
            // three, the next property starts at 7.
            const int channel =
                property->binding.classID == ClassID::Animator && property->curves.size() == 1
                    ? FindMuscleChannel(property->binding.attribute)
                    : -1;
            if (channel >= 0)
                muscle.m_IndexArray[channel] = curveNumber;
            human = human || channel >= kRootChannelStart;
            curveNumber += int32_t(property->curves.size());
        }
    // These reads need the finished channel table and deltas.
    muscle.m_MotionStartX = ChannelTransform(muscle, deltas, kMotionChannelStart, false);
    muscle.m_MotionStopX = ChannelTransform(muscle, deltas, kMotionChannelStart, true);
    muscle.m_StartX = ChannelTransform(muscle, deltas, kRootChannelStart, false);

    AnimationClipBindingConstant& bindings = clip.GetBindingConstant();
    bindings.genericBindings.clear();
    for (const GenericClipProperty* property : streamed)
        bindings.genericBindings.push_back(property->binding);
    for (const GenericClipProperty* property : constant)
        bindings.genericBindings.push_back(property->binding);
    clip.SetAnimationType(human ? AnimationClip::kHumanoid : AnimationClip::kGeneric);
    // A reservation for the reader: the blob and its arrays.
    clip.SetMuscleClipSize(uint32_t(sizeof(ClipMuscleConstant) + sizeof(Clip) + 4 * curves->m_StreamedClip.dataSize +
                                    4 * constants.size() + sizeof(ValueDelta) * deltas.size() + 256));
    clip.ClipWasModified(false);
}
