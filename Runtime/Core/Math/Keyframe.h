#pragma once

#include <cstddef>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

// One key of a curve: a time, a value and the slopes (value change per
// second) on either side. An in or out slope of +infinity marks a stepped
// segment. Stored in this field order.
template<class T>
struct KeyframeTpl
{
    float time;
    T value;
    T inSlope;
    T outSlope;

    KeyframeTpl() = default;
    KeyframeTpl(float inTime, const T& inValue);

    static const char* GetTypeString() { return "Keyframe"; }
    // Time and three values, back to back.
    static constexpr size_t kMinimumStoredSize = 4 + 3 * sizeof(T);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};

typedef KeyframeTpl<float> Keyframe;

inline float ZeroValue(float) { return 0.0f; }
inline Vector3f ZeroValue(const Vector3f&) { return Vector3f(0.0f, 0.0f, 0.0f); }
inline Quaternionf ZeroValue(const Quaternionf&) { return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f); }

template<class T>
KeyframeTpl<T>::KeyframeTpl(float inTime, const T& inValue)
    : time(inTime), value(inValue), inSlope(ZeroValue(inValue)), outSlope(ZeroValue(inValue))
{
}

static_assert(sizeof(Keyframe) == 16, "float keys are copied to and from managed code as 16-byte records");
static_assert(sizeof(KeyframeTpl<Vector3f>) == 40, "Vector3f keys are stored back to back");
static_assert(sizeof(KeyframeTpl<Quaternionf>) == 52, "Quaternionf keys are stored back to back");
