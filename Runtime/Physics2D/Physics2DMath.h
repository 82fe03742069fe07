#pragma once

// Small helpers shared by the 2D physics components: the angle factors of the
// script boundary and the clamps that keep out-of-range values in range.

#include <cmath>

#include "Runtime/Core/Math/Vector2.h"

const float kDegreesToRadians2D = 0.017453292f;
const float kRadiansToDegrees2D = 57.29578f;

inline bool IsFinite2D(float value)
{
    return std::isfinite(value);
}

inline bool IsFinite2D(const Vector2f& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y);
}

inline float Clamp2D(float value, float lower, float upper)
{
    return value < lower ? lower : (value > upper ? upper : value);
}

// A non-finite value becomes the fallback; a finite one is clamped.
inline float ClampFinite(float value, float lower, float upper, float fallback)
{
    return IsFinite2D(value) ? Clamp2D(value, lower, upper) : fallback;
}
