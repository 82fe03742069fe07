/*
 * Carries out the scripts' power-of-two, matrix and quaternion calls, partly with its own
 * arithmetic and partly through the engine's rotation helpers. Structs come in and go out through
 * pointers that are used without a null test, so callers have to supply valid ones. Degenerate
 * input such as a zero axis or a zero quaternion is treated as no rotation instead of being
 * divided by. No state is kept.
 */
#include "Runtime/Bindings/InternalCalls/ArdynEngineMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/Rotations.h"

int Mathf_NextPowerOfTwo(int value)
{
    // On the bit pattern with logical shifts: 0 and negatives give 0, and
    // everything above 2^30 gives the top bit alone.
    uint32_t v = static_cast<uint32_t>(value) - 1u;
    // Copies the highest set bit into all lower ones, so that adding 1 carries to the next power:
    // 5 becomes 4, then 7, then 8. Because 1 was taken off first, exact powers stay: 8 becomes 7,
    // then 8.
    v |= v >> 16;
    v |= v >> 8;
    v |= v >> 4;
    v |= v >> 2;
    v |= v >> 1;
    return static_cast<int>(v + 1u);
}

void Matrix4x4_INTERNAL_CALL_TRS(Matrix4x4f* result, const Vector3f* position, const Quaternionf* rotation,
                                 const Vector3f* scale)
{
    // The rotation is used as given, not normalised.
    result->SetTRS(*position, *rotation, *scale);
}

void Quaternion_INTERNAL_CALL_AngleAxis(Quaternionf* result, float angleDegrees, const Vector3f* axis)
{
    float length = Magnitude(*axis);
    // Also false for a NaN length: a tiny or broken axis means no rotation.
    if (!(length > 0.000001f))
    {
        *result = Quaternionf::identity();
        return;
    }
    // Degrees to radians and then halved, since a quaternion holds the sine and cosine of half the
    // angle.
    float half = angleDegrees / 360.0f * 2.0f * 3.1415927f * 0.5f;
    // Dividing by the length normalises the axis in the same step: for 90 degrees about (0, 2, 0),
    // s is 0.707 / 2, so y and w both come out near 0.707.
    float s = std::sin(half) / length;
    *result = Quaternionf(axis->x * s, axis->y * s, axis->z * s, std::cos(half));
}

void Quaternion_INTERNAL_CALL_FromToRotation(Quaternionf* result, const Vector3f* from, const Vector3f* to)
{
    FromToQuaternion(*result, *from, *to);
}

void Quaternion_INTERNAL_CALL_LookRotation(Quaternionf* result, const Vector3f* forward, const Vector3f* up)
{
    *result = Quaternionf::identity();
    if (LookRotationToQuaternion(*forward, *up, *result))
        return;
    // The helper found no rotation from the pair; the length of forward now tells a parallel up
    // from a zero forward.
    float forwardLength = Magnitude(*forward);
    if (forwardLength > kVectorEpsilon)
    {
        // Up is parallel to forward: turn +Z onto forward and ignore up.
        FromToQuaternion(*result, Vector3f(0.0f, 0.0f, 1.0f), *forward / forwardLength);
        return;
    }
    LogMessage("Look rotation viewing vector is zero", 0, __FILE__, __LINE__, kLogModeLog);
}

void Quaternion_INTERNAL_CALL_Inverse(Quaternionf* result, const Quaternionf* rotation)
{
    // The conjugate, by flipping sign bits: no division by the squared length.
    uint32_t bits[4];
    std::memcpy(bits, rotation, sizeof(bits));
    // The signs of x, y and z flip and w stays, which is the inverse for unit quaternions. Working
    // on a local copy lets result and rotation be the same object.
    bits[0] ^= 0x80000000u;
    bits[1] ^= 0x80000000u;
    bits[2] ^= 0x80000000u;
    std::memcpy(result, bits, sizeof(bits));
}

void Quaternion_INTERNAL_CALL_Internal_ToEulerRad(Vector3f* result, const Quaternionf* rotation)
{
    Quaternionf q = *rotation;
    // The conversion is given a unit quaternion; one too short to be scaled counts as no rotation,
    // which also avoids dividing by zero.
    float length = Magnitude(q);
    if (length < kVectorEpsilon)
        q = Quaternionf::identity();
    else
        q = q * (1.0f / length);
    QuaternionToEuler(q, *result);
}

void Quaternion_INTERNAL_CALL_Internal_FromEulerRad(Quaternionf* result, const Vector3f* euler)
{
    EulerToQuaternion(*euler, *result);
}

ARDYN_REGISTER_INTERNAL_CALL(Mathf_NextPowerOfTwo, "ArdynEngine.Mathf::NextPowerOfTwo")
ARDYN_REGISTER_INTERNAL_CALL(Matrix4x4_INTERNAL_CALL_TRS, "ArdynEngine.Matrix4x4::INTERNAL_CALL_TRS")
ARDYN_REGISTER_INTERNAL_CALL(Quaternion_INTERNAL_CALL_AngleAxis, "ArdynEngine.Quaternion::INTERNAL_CALL_AngleAxis")
ARDYN_REGISTER_INTERNAL_CALL(Quaternion_INTERNAL_CALL_FromToRotation, "ArdynEngine.Quaternion::INTERNAL_CALL_FromToRotation")
ARDYN_REGISTER_INTERNAL_CALL(Quaternion_INTERNAL_CALL_LookRotation, "ArdynEngine.Quaternion::INTERNAL_CALL_LookRotation")
ARDYN_REGISTER_INTERNAL_CALL(Quaternion_INTERNAL_CALL_Inverse, "ArdynEngine.Quaternion::INTERNAL_CALL_Inverse")
ARDYN_REGISTER_INTERNAL_CALL(Quaternion_INTERNAL_CALL_Internal_ToEulerRad, "ArdynEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad")
ARDYN_REGISTER_INTERNAL_CALL(Quaternion_INTERNAL_CALL_Internal_FromEulerRad, "ArdynEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad")
