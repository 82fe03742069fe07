#pragma once

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

// Internal calls of Mathf, Matrix4x4 and Quaternion. Structs travel by
// pointer with the result first; angles are radians except AngleAxis's.
int Mathf_NextPowerOfTwo(int value);
void Matrix4x4_INTERNAL_CALL_TRS(Matrix4x4f* result, const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale);
void Quaternion_INTERNAL_CALL_AngleAxis(Quaternionf* result, float angleDegrees, const Vector3f* axis);
void Quaternion_INTERNAL_CALL_FromToRotation(Quaternionf* result, const Vector3f* from, const Vector3f* to);
void Quaternion_INTERNAL_CALL_LookRotation(Quaternionf* result, const Vector3f* forward, const Vector3f* up);
void Quaternion_INTERNAL_CALL_Inverse(Quaternionf* result, const Quaternionf* rotation);
void Quaternion_INTERNAL_CALL_Internal_ToEulerRad(Vector3f* result, const Quaternionf* rotation);
void Quaternion_INTERNAL_CALL_Internal_FromEulerRad(Quaternionf* result, const Vector3f* euler);
