/*
 * Copies vectors, quaternions and poses component by component between the engine's types and the
 * kit's, with no change of axes, units or handedness.
 */
#pragma once

// Engine values to the kit's and back.

#include <cmath>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/PhysicsKitTypes.h"

inline NxVec3 ToKit(const Vector3f& v)
{
    return NxVec3(v.x, v.y, v.z);
}
inline Vector3f FromKit(const NxVec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}
inline NxQuat ToKit(const Quaternionf& q)
{
    return NxQuat(q.x, q.y, q.z, q.w);
}
inline Quaternionf FromKit(const NxQuat& q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}
inline NxMat34 PoseToKit(const Vector3f& position, const Quaternionf& rotation)
{
    NxMat34 pose;
    // Expects a unit rotation: fromQuat doesn't normalise, so another length would distort the
    // pose.
    pose.M.fromQuat(ToKit(rotation));
    pose.t = ToKit(position);
    return pose;
}
// The rotation part and translation of a column-major matrix.
inline NxMat34 MatrixToKit(const Matrix4x4f& m)
{
    // Any scale in the upper 3x3 part is copied along; the fourth column becomes the translation.
    NxMat34 pose;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            pose.M.m[row][column] = m.Get(row, column);
    pose.t = NxVec3(m.Get(0, 3), m.Get(1, 3), m.Get(2, 3));
    return pose;
}
inline bool IsFiniteVector(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
