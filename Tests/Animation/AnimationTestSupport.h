#pragma once

// Small builders shared by the legacy animation tests: curves through
// points, new objects, and hierarchies of game objects.

#include <initializer_list>
#include <utility>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"

namespace AnimationTests
{
// A float curve through (time, value) points, slopes 0.
inline AnimationCurve Points(std::initializer_list<std::pair<float, float>> points)
{
    AnimationCurve curve;
    for (const auto& point : points)
        curve.AddKey(Keyframe(point.first, point.second));
    return curve;
}

// A straight line through two points (slopes set to the line's).
inline AnimationCurve Line(float t0, float v0, float t1, float v1)
{
    const float slope = (v1 - v0) / (t1 - t0);
    Keyframe a(t0, v0), b(t1, v1);
    a.inSlope = a.outSlope = slope;
    b.inSlope = b.outSlope = slope;
    AnimationCurve curve;
    curve.AddKey(a);
    curve.AddKey(b);
    return curve;
}

// A new object of the class, reset and woken as when a script makes one.
Object* NewObject(int classID);
template <class T>
T* NewObject()
{
    return static_cast<T*>(NewObject(T::kClassID));
}

// A game object with a Transform and, when named, one more component,
// under parent when given.
Ardyn::GameObject& NewGameObject(const char* name, Transform* parent = nullptr, const char* component = nullptr);
inline Transform& TransformOf(Ardyn::GameObject& gameObject)
{
    return *gameObject.QueryComponent<Transform>();
}
} // namespace AnimationTests
