#pragma once

// Makes the animator's form of a generic clip (type 2) from keyed curves:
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

// Replaces the clip's muscle clip and bindings; the clip plays from
// startTime to stopTime and loops when loop is set.
void BuildGenericClip(AnimationClip& clip, const std::vector<GenericClipProperty>& properties, float startTime,
                      float stopTime, bool loop);

// The streamed part of a clip from keyed curves: one cubic per Hermite
// segment, and a flat key at each curve's last key.
void BuildStreamedCurves(movanta::animation::Clip& clip, const std::vector<const AnimationCurve*>& curves,
                         movanta::memory::Allocator& allocator);
// The dense part: every curve sampled at sampleRate from beginTime through endTime.
void BuildDenseCurves(movanta::animation::Clip& clip, const std::vector<const AnimationCurve*>& curves,
                      float sampleRate, float beginTime, float endTime, movanta::memory::Allocator& allocator);
