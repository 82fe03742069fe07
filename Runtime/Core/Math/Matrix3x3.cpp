/*
 * Builds, transposes, multiplies and inverts 3x3 matrices in place. Inversion is done by the 4x4
 * solver: the matrix is widened, inverted there and cut back by ExtractMatrix3x3. The bool results
 * pass on whether that solver found an inverse.
 */
#include "Runtime/Core/Math/Matrix3x3.h"

#include "Runtime/Core/Math/Matrix4x4.h"

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    return SetScale(Vector3f(1.0f, 1.0f, 1.0f));
}

Matrix3x3f& Matrix3x3f::SetRows(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    for (int column = 0; column < 3; ++column)
    {
        Get(0, column) = a[column];
        Get(1, column) = b[column];
        Get(2, column) = c[column];
    }
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& s)
{
    for (float& e : m_Data)
        e = 0.0f;
    m_Data[0] = s.x;
    m_Data[4] = s.y;
    m_Data[8] = s.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    float t;
    t = m_Data[1]; m_Data[1] = m_Data[3]; m_Data[3] = t;
    t = m_Data[2]; m_Data[2] = m_Data[6]; m_Data[6] = t;
    t = m_Data[5]; m_Data[5] = m_Data[7]; m_Data[7] = t;
    return *this;
}

bool Matrix3x3f::Invert()
{
    // The row and column added by widening are those of the identity, so they do not change the
    // inverse of the 3x3 part.
    Matrix4x4f wide;
    wide.SetFromMatrix3x3(*this);
    bool success = InvertMatrix4x4Full(wide, wide);
    *this = ExtractMatrix3x3(wide);
    return success;
}

bool Matrix3x3f::InvertTranspose()
{
    bool success = Invert();
    Transpose();
    return success;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& other)
{
    // The product goes to a temporary because its elements still read this matrix, and other may
    // be this matrix too.
    Matrix3x3f product;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            product.Get(row, column) = Get(row, 0) * other.Get(0, column)
                                     + Get(row, 1) * other.Get(1, column)
                                     + Get(row, 2) * other.Get(2, column);
    *this = product;
    return *this;
}

Matrix3x3f ExtractMatrix3x3(const Matrix4x4f& m)
{
    Matrix3x3f result;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            result.Get(row, column) = m.Get(row, column);
    return result;
}
