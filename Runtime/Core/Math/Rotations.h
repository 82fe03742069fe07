#pragma once

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

// Conversions between unit quaternions, rotation matrices and Euler angles
// (radians; rotation about Z, then X, then Y), and rotations built from
// directions. Vectors shorter than kVectorEpsilon count as degenerate.

// q is not normalised first.
void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out);
void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out);
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& out);

void EulerToQuaternion(const Vector3f& euler, Quaternionf& out);
// Angles come back in [0, 2pi). False in the two gimbal-lock cases.
bool MatrixToEuler(const Matrix3x3f& m, Vector3f& out);
bool QuaternionToEuler(const Quaternionf& q, Vector3f& out);

// Along the shorter arc; t is not clamped.
void Slerp(Quaternionf& out, const Quaternionf& a, const Quaternionf& b, float t);
// The angle between two rotations.
float QuaternionAngle(const Quaternionf& a, const Quaternionf& b);

// Local +Z onto forward, +Y towards up. False (and identity) when forward is
// degenerate or parallel to up.
bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out);
// On false q is not written.
bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out);

// Rotation taking unit direction from onto unit direction to, as 9 floats row-major.
void FromToRotationMatrix(const Vector3f& from, const Vector3f& to, float outRowMajor[9]);
// Identity when either direction is degenerate.
void FromToQuaternion(Quaternionf& out, const Vector3f& from, const Vector3f& to);

// a becomes unit; b unit and perpendicular to a.
void OrthoNormalize(Vector3f& a, Vector3f& b);
// A unit vector perpendicular to the unit vector n.
Vector3f OrthoNormalVector(const Vector3f& n);

// Normalisation that neither overflows nor underflows. A vector without a
// usable component gives (0, 1, 0) with inverse length 0.
void NormalizeRobust(const Vector3f& v, Vector3f& outNormalized, float& outInverseLength);
