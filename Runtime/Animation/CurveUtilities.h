#pragma once

// Editing operations on the curves of legacy animation: slope smoothing
// (with a looping form), quaternion sign continuity, splitting a segment,
// writing a float curve into one component of a transform curve, adding and
// moving keys with smoothing, and cropping curves and whole clips.

#include <vector>

#include "Runtime/Core/Math/AnimationCurve.h"

class AnimationClip;
struct QuaternionCurve;
struct Vector3Curve;
struct FloatCurve;

// Both slopes of key index become the spline slope through its neighbours;
// bias 1 leans on the incoming side, -1 on the outgoing one.
void RecalculateSplineSlope(AnimationCurve& curve, int index, float bias);
void RecalculateQuaternionSplineSlope(AnimationCurveQuat& curve, int index, float bias);
// The same on a curve whose first and last keys are one pose of a cycle.
void RecalculateSplineSlopeLoop(AnimationCurve& curve, int index, float bias);
void RecalculateVector3SplineSlopeLoop(AnimationCurveVec3& curve, int index, float bias);
void RecalculateQuaternionSplineSlopeLoop(AnimationCurveQuat& curve, int index, float bias);

// value / divisor, or all zeros for a divisor within 0.00001 of 0.
Vector3f SafeDivide(const Vector3f& value, float divisor);
Quaternionf SafeDivide(const Quaternionf& value, float divisor);

// Flips keys into the hemisphere of their predecessor (key 0 into the last
// key's), then smooths every key.
void EnsureQuaternionContinuityAndRecalculateSlope(AnimationCurveQuat& curve);
// Flips the last key towards the one before it and smooths it as a loop.
void EnsureLoopQuaternionContinuity(AnimationCurveQuat& curve);

// The key at time on the spline between left and right (their end key with
// zero slopes outside the segment).
Keyframe InterpolateKeyframe(const Keyframe& left, const Keyframe& right, float time);
KeyframeTpl<Vector3f> InterpolateKeyframe(const KeyframeTpl<Vector3f>& left, const KeyframeTpl<Vector3f>& right,
                                          float time);
KeyframeTpl<Quaternionf> InterpolateKeyframe(const KeyframeTpl<Quaternionf>& left,
                                             const KeyframeTpl<Quaternionf>& right, float time);

// Writes source into component (0-2 / 0-3) of destination, adding keys so
// that both curves' key times exist in destination.
void SetVector3CurveComponent(const AnimationCurve& source, int component, AnimationCurveVec3& destination);
void SetQuaternionCurveComponent(const AnimationCurve& source, int component, AnimationCurveQuat& destination);

// The new key's index with its neighbours smoothed; -1 (nothing changed)
// when a key has that time.
int AddCurveKeySmoothTangents(AnimationCurve& curve, float time, float value);
// Replaces key index by key; the key keeps its old time when the new one
// lies within 0.00001 of a neighbour. Returns the new index, or -1 (curve
// unchanged) when another key has exactly the new time.
int MoveCurveKey(AnimationCurve& curve, int index, Keyframe key);
void SmoothCurveTangents(AnimationCurve& curve, int index, float weight);

// The key nearest to time among the first key not before it and its
// predecessor (the predecessor on a tie).
int FindClosestKeyIndex(const AnimationCurve& curve, float time);
int FindClosestKeyIndex(const AnimationCurveVec3& curve, float time);
int FindClosestKeyIndex(const AnimationCurveQuat& curve, float time);

// destination = source inside [start, end], moved to begin at start; false
// (destination untouched) with fewer than two keys or a window shorter than
// 0.001 s inside the keys.
bool CropCurve(const AnimationCurve& source, AnimationCurve& destination, float start, float end);
bool CropCurve(const AnimationCurveVec3& source, AnimationCurveVec3& destination, float start, float end);
bool CropCurve(const AnimationCurveQuat& source, AnimationCurveQuat& destination, float start, float end);

// A key at time repeating key 0, with both end keys smoothed as a loop.
void AddLoopingFrame(AnimationCurve& curve, float time);
void AddLoopingFrame(AnimationCurveVec3& curve, float time);
void AddLoopingFrame(AnimationCurveQuat& curve, float time);

// Appends source's rotation, position, scale and float curves, cropped to
// [min(t1, t2), max(t1, t2)], to destination's lists; curves that crop to
// nothing are left out. Reference curves and events are not touched.
void CropAnimationClip(AnimationClip& source, AnimationClip& destination, float t1, float t2, bool addLoopFrame);
void CropRotationCurves(const std::vector<QuaternionCurve>& source, float start, float end, float sampleRate,
                        bool addLoopFrame, std::vector<QuaternionCurve>& destination);
void CropVector3Curves(const std::vector<Vector3Curve>& source, float start, float end, float sampleRate,
                       bool addLoopFrame, std::vector<Vector3Curve>& destination);
void CropFloatCurves(const std::vector<FloatCurve>& source, float start, float end, float sampleRate,
                     bool addLoopFrame, std::vector<FloatCurve>& destination);
