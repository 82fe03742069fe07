#pragma once

// Makes the animator's form of a clip from keyed curves (type 3, humanoid,
// when it carries channels of the human body, else type 2, generic):
// each Hermite segment becomes one streamed cubic key, curves that never
// change become constants, with the start and stop values of every curve and
// the binding table in curve order. The content builder writes clips through
// it.

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/movanta/ClipMuscleConstant.h"
#include "Runtime/Core/Math/AnimationCurve.h"

struct GenericClipProperty
{
    GenericBinding binding;
    // 3 for a position or scale, 4 for a rotation (x, y, z, w), else 1.
    std::vector<AnimationCurve> curves;
};

// A property of class Animator (95) whose attribute is the ID of a
// muscle-clip channel name ("MotionT.x", "RootQ.w", a muscle name, ...)
// carries that channel: its curve becomes the channel's curve.
GenericClipProperty MuscleClipChannelProperty(const char* channelName, const AnimationCurve& curve);

// The root-motion settings of the clip's muscle clip.
struct GenericClipSettings
{
    bool loopBlend = false;
    bool loopBlendOrientation = false;
    bool loopBlendPositionY = false;
    bool loopBlendPositionXZ = false;
    bool keepOriginalOrientation = false;
    bool keepOriginalPositionY = true;
    bool keepOriginalPositionXZ = false;
    bool heightFromFeet = false;
    bool mirror = false;
    float orientationOffsetY = 0;
    float level = 0;
    float cycleOffset = 0;
};

// Replaces the clip's muscle clip and bindings; the clip plays from
// startTime to stopTime and loops when loop is set. Channel properties fill
// the channel table; the motion and body frames at the start and stop
// times are stored from their curves.
void BuildGenericClip(AnimationClip& clip, const std::vector<GenericClipProperty>& properties, float startTime,
                      float stopTime, bool loop, const GenericClipSettings& settings = GenericClipSettings());

// The streamed part of a clip from keyed curves: one cubic per Hermite
// segment, and a flat key at each curve's last key.
void BuildStreamedCurves(movanta::animation::Clip& clip, const std::vector<const AnimationCurve*>& curves,
                         movanta::memory::Allocator& allocator);
// The dense part: every curve sampled at sampleRate from beginTime through endTime.
void BuildDenseCurves(movanta::animation::Clip& clip, const std::vector<const AnimationCurve*>& curves,
                      float sampleRate, float beginTime, float endTime, movanta::memory::Allocator& allocator);
