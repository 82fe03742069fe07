#pragma once

#include <limits>

#include "Runtime/Core/Math/Keyframe.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

// A segment between keys lhs and rhs is stepped (holds lhs's value until rhs)
// where lhs's out-slope or rhs's in-slope is exactly +infinity; -infinity and
// NaN do not count. Vector keys are stepped per component, quaternion keys as
// a whole. These rules run after ordinary interpolation has produced cache
// coefficients, a value or a slope.

inline bool IsSteppedSlope(float slope)
{
    return slope == std::numeric_limits<float>::infinity();
}

inline bool IsSteppedComponent(float lhsOutSlope, float rhsInSlope)
{
    return IsSteppedSlope(lhsOutSlope) || IsSteppedSlope(rhsInSlope);
}

// float

// The coefficient rule of float segments, kept beside the vector and
// quaternion forms so curve code treats all three alike.
inline void ApplySteppedCoefficients(const Keyframe& lhs, const Keyframe& rhs, float coefficients[4])
{
    if (IsSteppedComponent(lhs.outSlope, rhs.inSlope))
    {
        coefficients[0] = coefficients[1] = coefficients[2] = 0.0f;
        coefficients[3] = lhs.value;
    }
}

inline void ApplySteppedValue(const Keyframe& lhs, const Keyframe& rhs, float& value)
{
    if (IsSteppedComponent(lhs.outSlope, rhs.inSlope))
        value = lhs.value;
}

inline void ApplySteppedSlope(const Keyframe& lhs, const Keyframe& rhs, float& slope)
{
    if (IsSteppedComponent(lhs.outSlope, rhs.inSlope))
        slope = std::numeric_limits<float>::infinity();
}

// Vector3f

inline void ApplySteppedCoefficients(const KeyframeTpl<Vector3f>& lhs, const KeyframeTpl<Vector3f>& rhs, Vector3f coefficients[4])
{
    for (int i = 0; i < 3; ++i)
    {
        if (IsSteppedComponent(lhs.outSlope[i], rhs.inSlope[i]))
        {
            coefficients[0][i] = coefficients[1][i] = coefficients[2][i] = 0.0f;
            coefficients[3][i] = lhs.value[i];
        }
    }
}

inline void ApplySteppedValue(const KeyframeTpl<Vector3f>& lhs, const KeyframeTpl<Vector3f>& rhs, Vector3f& value)
{
    for (int i = 0; i < 3; ++i)
        if (IsSteppedComponent(lhs.outSlope[i], rhs.inSlope[i]))
            value[i] = lhs.value[i];
}

inline void ApplySteppedSlope(const KeyframeTpl<Vector3f>& lhs, const KeyframeTpl<Vector3f>& rhs, Vector3f& slope)
{
    for (int i = 0; i < 3; ++i)
        if (IsSteppedComponent(lhs.outSlope[i], rhs.inSlope[i]))
            slope[i] = std::numeric_limits<float>::infinity();
}

// Quaternionf: a rotation can not be held per component, so one stepped
// component steps the whole value.

inline bool IsSteppedQuaternion(const KeyframeTpl<Quaternionf>& lhs, const KeyframeTpl<Quaternionf>& rhs)
{
    for (int i = 0; i < 4; ++i)
        if (IsSteppedComponent(lhs.outSlope[i], rhs.inSlope[i]))
            return true;
    return false;
}

inline void ApplySteppedCoefficients(const KeyframeTpl<Quaternionf>& lhs, const KeyframeTpl<Quaternionf>& rhs, Quaternionf coefficients[4])
{
    if (IsSteppedQuaternion(lhs, rhs))
    {
        coefficients[0] = coefficients[1] = coefficients[2] = Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
        coefficients[3] = lhs.value;
    }
}

inline void ApplySteppedValue(const KeyframeTpl<Quaternionf>& lhs, const KeyframeTpl<Quaternionf>& rhs, Quaternionf& value)
{
    if (IsSteppedQuaternion(lhs, rhs))
        value = lhs.value;
}

inline void ApplySteppedSlope(const KeyframeTpl<Quaternionf>& lhs, const KeyframeTpl<Quaternionf>& rhs, Quaternionf& slope)
{
    for (int i = 0; i < 4; ++i)
        if (IsSteppedComponent(lhs.outSlope[i], rhs.inSlope[i]))
            slope[i] = std::numeric_limits<float>::infinity();
}
