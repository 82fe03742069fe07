#pragma once

#include "Runtime/Core/Math/Vector3.h"

struct Matrix4x4f;

// 3x3 float matrix, column-major: element (row r, column c) at index 3c + r.
// Memory only; never serialized.
struct Matrix3x3f
{
    float m_Data[9];

    Matrix3x3f() = default;

    float& Get(int row, int column) { return m_Data[3 * column + row]; }
    float Get(int row, int column) const { return m_Data[3 * column + row]; }
    float& operator[](int index) { return m_Data[index]; }
    float operator[](int index) const { return m_Data[index]; }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetRows(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix3x3f& SetScale(const Vector3f& s);
    // Rotation taking the unit direction from onto the unit direction to.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);
    Matrix3x3f& Transpose();

    // False for a singular matrix, which is then all zeros.
    bool Invert();
    bool InvertTranspose();

    // this = this * other (other applied first).
    Matrix3x3f& operator*=(const Matrix3x3f& other);

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
};

// The upper-left 3x3 of a 4x4 matrix.
Matrix3x3f ExtractMatrix3x3(const Matrix4x4f& m);
