/*
 * Builds affine and projection matrices, multiplies, inverts and classifies them, and applies them
 * to arrays of vectors. Setters return the matrix for chaining, and richer ones build on simpler
 * ones, such as SetTRS on SetTR and SetPerspective on SetPerspectiveCotan. There are two
 * inversions: a general elimination that can work in place, and a shorter affine one that needs a
 * separate destination. Both zero the destination when they fail. The array transforms share one
 * strided template, which ignores row 3 and so never divides by w.
 */
#include "Runtime/Core/Math/Matrix4x4.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Math/VectorKernels.h"

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    return SetScale(Vector3f(1.0f, 1.0f, 1.0f));
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& s)
{
    for (float& e : m_Data)
        e = 0.0f;
    m_Data[0] = s.x;
    m_Data[5] = s.y;
    m_Data[10] = s.z;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& t)
{
    SetIdentity();
    m_Data[12] = t.x;
    m_Data[13] = t.y;
    m_Data[14] = t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetFromMatrix3x3(const Matrix3x3f& m)
{
    // Supplies the zero translation and the 0 0 0 1 bottom row, which the loop below does not
    // write.
    SetIdentity();
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetRows(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    SetIdentity();
    for (int column = 0; column < 3; ++column)
    {
        Get(0, column) = a[column];
        Get(1, column) = b[column];
        Get(2, column) = c[column];
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndAxes(const Vector3f& position, const Vector3f& xAxis, const Vector3f& yAxis, const Vector3f& zAxis)
{
    // Position is the fourth column, so the loop writes all 16 elements and needs no SetIdentity
    // first. The bottom row becomes 0 0 0 1.
    const Vector3f* columns[4] = { &xAxis, &yAxis, &zAxis, &position };
    for (int column = 0; column < 4; ++column)
    {
        Get(0, column) = columns[column]->x;
        Get(1, column) = columns[column]->y;
        Get(2, column) = columns[column]->z;
        Get(3, column) = column == 3 ? 1.0f : 0.0f;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    // Only the translation is written here; the other thirteen elements are as
    // QuaternionToMatrix4x4 leaves them.
    QuaternionToMatrix4x4(rotation, *this);
    m_Data[12] = position.x;
    m_Data[13] = position.y;
    m_Data[14] = position.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    SetTR(position, rotation);
    // Multiplying on the right by a scale multiplies whole columns. Column 3 is left out, so the
    // position is not scaled.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) *= scale[column];
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    // The inverse of T * R is R^-1 * T^-1, hence the inverse rotation first and then Translate on
    // its right. The conjugate equals the inverse only for a unit quaternion, so rotation must be
    // normalized.
    QuaternionToMatrix4x4(Conjugate(rotation), *this);
    return Translate(-position);
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& s)
{
    // All four rows are scaled, so this is also correct for a matrix whose bottom row is not 0 0 0
    // 1.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row)
            Get(row, column) *= s[column];
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t)
{
    // Only column 3 changes, and it is computed from columns 0 to 2, so no temporary is needed.
    // The offset t is taken in the matrix's own axes: after a scale of 2, translating by 3 along x
    // adds 6.
    for (int row = 0; row < 4; ++row)
        Get(row, 3) += t.x * Get(row, 0) + t.y * Get(row, 1) + t.z * Get(row, 2);
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    // Visits only the elements above the diagonal; going over all pairs would swap each one back.
    for (int row = 0; row < 4; ++row)
        for (int column = row + 1; column < 4; ++column)
            std::swap(Get(row, column), Get(column, row));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovy, float aspect, float zNear, float zFar)
{
    // Kept in this single-precision order so results match to the last bit.
    float angle = ((fovy * 0.5f) / 360.0f * 2.0f) * kPI;
    float cotangent = std::cos(angle) / std::sin(angle);
    // Fills the whole matrix with equal x and y factors, so it must come before the aspect
    // correction. With fovy 90 the cotangent is about 1, and an aspect of 2 then makes the x
    // factor 0.5.
    SetPerspectiveCotan(cotangent, zNear, zFar);
    m_Data[0] = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    for (float& e : m_Data)
        e = 0.0f;
    // Negative when zNear is less than zFar. The two must differ, as it is a divisor.
    float deltaZ = zNear - zFar;
    m_Data[0] = cotangent;
    m_Data[5] = cotangent;
    m_Data[10] = (zNear + zFar) / deltaZ;
    // Makes the clip w equal to -z, the distance in front of the viewer. With near 1 and far 3,
    // m_Data[10] is -2 and m_Data[14] is -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
    m_Data[11] = -1.0f;
    m_Data[14] = (2.0f * zNear) * zFar / deltaZ;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    for (float& e : m_Data)
        e = 0.0f;
    // Each axis is scaled to a length of 2 and then shifted to be centred on 0. With left 0 and
    // right 4 the factor is 0.5 and the offset -1, so x = 0 maps to -1 and x = 4 to 1. Opposite
    // planes must not coincide, or the division is by zero.
    m_Data[0] = 2.0f / (right - left);
    m_Data[5] = 2.0f / (top - bottom);
    m_Data[10] = -2.0f / (zFar - zNear);
    m_Data[12] = -(left + right) / (right - left);
    m_Data[13] = -(bottom + top) / (top - bottom);
    m_Data[14] = -(zNear + zFar) / (zFar - zNear);
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar)
{
    for (float& e : m_Data)
        e = 0.0f;
    m_Data[0] = 2.0f * zNear / (right - left);
    m_Data[5] = 2.0f * zNear / (top - bottom);
    // The off-centre terms sit in column 2, not column 3, so that they grow with depth and survive
    // the division by w. They are zero for a symmetric frustum.
    m_Data[8] = (left + right) / (right - left);
    m_Data[9] = (top + bottom) / (top - bottom);
    m_Data[10] = -(zNear + zFar) / (zFar - zNear);
    m_Data[11] = -1.0f;
    m_Data[14] = -(2.0f * zFar) * zNear / (zFar - zNear);
    return *this;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& rhs)
{
    // The kernel writes to a temporary, so neither operand changes while it is being read, even
    // when rhs is this matrix.
    Matrix4x4f product;
    MultiplyMatrices4x4Kernel(*this, rhs, product);
    CopyMatrix4x4(product, *this);
    return *this;
}

double Matrix4x4f::GetDeterminant() const
{
    // Leibniz expansion over the 24 permutations, all in double.
    static const int kPermutations[24][4] = {
        {0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {0, 3, 2, 1},
        {1, 0, 2, 3}, {1, 0, 3, 2}, {1, 2, 0, 3}, {1, 2, 3, 0}, {1, 3, 0, 2}, {1, 3, 2, 0},
        {2, 0, 1, 3}, {2, 0, 3, 1}, {2, 1, 0, 3}, {2, 1, 3, 0}, {2, 3, 0, 1}, {2, 3, 1, 0},
        {3, 0, 1, 2}, {3, 0, 2, 1}, {3, 1, 0, 2}, {3, 1, 2, 0}, {3, 2, 0, 1}, {3, 2, 1, 0}};
    double sum = 0.0;
    for (const int* p : kPermutations)
    {
        // The parity of the permutation gives the sign of its term. {1, 0, 2, 3} has one inversion
        // and is subtracted; {1, 2, 0, 3} has two and is added.
        int inversions = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                inversions += p[i] > p[j];
        double term = double(Get(0, p[0])) * double(Get(1, p[1])) * double(Get(2, p[2])) * double(Get(3, p[3]));
        sum += (inversions & 1) ? -term : term;
    }
    return sum;
}

void MultiplyMatrices3x4(const Matrix4x4f& lhs, const Matrix4x4f& rhs, Matrix4x4f& out)
{
    // Elements of out are written while later ones still read the inputs, so sharing storage would
    // corrupt the product.
    assert(&out != &lhs && &out != &rhs);
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            float value = lhs.Get(row, 0) * rhs.Get(0, column)
                        + lhs.Get(row, 1) * rhs.Get(1, column)
                        + lhs.Get(row, 2) * rhs.Get(2, column);
            // Row 3 of rhs is taken as 0 0 0 1, so the translation of lhs enters only in the last
            // column.
            if (column == 3)
                value += lhs.Get(row, 3);
            out.Get(row, column) = value;
        }
        out.Get(3, column) = column == 3 ? 1.0f : 0.0f;
    }
}

bool InvertMatrix4x4Full(const Matrix4x4f& src, Matrix4x4f& dst)
{
    // Gauss-Jordan elimination with partial pivoting on [src | identity].
    // Only exact zero pivots count as singular.
    float rows[4][8];
    // Copies all of src before anything is written to dst, which is what lets the two be the same
    // matrix.
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            rows[i][j] = src.Get(i, j);
            rows[i][4 + j] = i == j ? 1.0f : 0.0f;
        }
    }
    // Rows are exchanged by swapping these pointers, not the data. From here on r0 to r3 give the
    // pivot order, and rows[] must not be indexed directly.
    float* r0 = rows[0];
    float* r1 = rows[1];
    float* r2 = rows[2];
    float* r3 = rows[3];

    auto singular = [&dst]() {
        std::memset(dst.m_Data, 0, sizeof(dst.m_Data));
        return false;
    };

    // Column 0. Strict comparisons keep the upper row on ties.
    if (std::fabs(r3[0]) > std::fabs(r2[0])) std::swap(r3, r2);
    // The swaps run from the bottom up, so the largest absolute value in the column reaches the
    // pivot row in one pass.
    if (std::fabs(r2[0]) > std::fabs(r1[0])) std::swap(r2, r1);
    if (std::fabs(r1[0]) > std::fabs(r0[0])) std::swap(r1, r0);
    if (r0[0] == 0.0f)
        return singular();
    {
        float m1 = r1[0] / r0[0];
        float m2 = r2[0] / r0[0];
        float m3 = r3[0] / r0[0];
        // Starts at column 1: the entries below the pivot would become zero, but they are not read
        // again and so are left as they are.
        for (int c = 1; c < 4; ++c)
        {
            float s = r0[c];
            r1[c] -= m1 * s;
            r2[c] -= m2 * s;
            r3[c] -= m3 * s;
        }
        for (int c = 4; c < 8; ++c)
        {
            float s = r0[c];
            // The right half begins as the identity and still holds many zeros; a zero here would
            // change nothing in the other rows.
            if (s != 0.0f)
            {
                r1[c] -= m1 * s;
                r2[c] -= m2 * s;
                r3[c] -= m3 * s;
            }
        }
    }

    // Column 1.
    if (std::fabs(r3[1]) > std::fabs(r2[1])) std::swap(r3, r2);
    // Row r0 is finished as a pivot row and takes no further part in the swaps.
    if (std::fabs(r2[1]) > std::fabs(r1[1])) std::swap(r2, r1);
    if (r1[1] == 0.0f)
        return singular();
    {
        float m2 = r2[1] / r1[1];
        float m3 = r3[1] / r1[1];
        for (int c = 2; c < 4; ++c)
        {
            float s = r1[c];
            r2[c] -= m2 * s;
            r3[c] -= m3 * s;
        }
        for (int c = 4; c < 8; ++c)
        {
            float s = r1[c];
            if (s != 0.0f)
            {
                r2[c] -= m2 * s;
                r3[c] -= m3 * s;
            }
        }
    }

    // Column 2.
    if (std::fabs(r3[2]) > std::fabs(r2[2])) std::swap(r3, r2);
    if (r2[2] == 0.0f)
        return singular();
    {
        float m3 = r3[2] / r2[2];
        for (int c = 3; c < 8; ++c)
            r3[c] -= m3 * r2[c];
    }

    // The last pivot has no rows left to swap with, so a zero here means that the matrix is
    // singular.
    if (r3[3] == 0.0f)
        return singular();

    // Back substitution on the right half.
    float s = 1.0f / r3[3];
    // Solves the last row first, because every row above needs its final values.
    for (int c = 4; c < 8; ++c)
        r3[c] *= s;

    float m2 = r2[3];
    s = 1.0f / r2[2];
    // Removes the column 3 part and divides by the pivot in one step, which completes r2. Rows r1
    // and r0 lose only their column 3 part in the loops that follow, and are divided later.
    for (int c = 4; c < 8; ++c)
        r2[c] = s * (r2[c] - r3[c] * m2);
    float m1 = r1[3];
    for (int c = 4; c < 8; ++c)
        r1[c] -= r3[c] * m1;
    float m0 = r0[3];
    for (int c = 4; c < 8; ++c)
        r0[c] -= r3[c] * m0;

    m1 = r1[2];
    s = 1.0f / r1[1];
    // Uses the finished r2, and must itself be finished before r0 is solved with it.
    for (int c = 4; c < 8; ++c)
        r1[c] = s * (r1[c] - r2[c] * m1);
    m0 = r0[2];
    for (int c = 4; c < 8; ++c)
        r0[c] -= r2[c] * m0;

    m0 = r0[1];
    s = 1.0f / r0[0];
    for (int c = 4; c < 8; ++c)
        r0[c] = s * (r0[c] - r1[c] * m0);

    // Read through the pointers, so the rows come out in pivot order, which undoes the exchanges.
    const float* result[4] = { r0, r1, r2, r3 };
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            dst.Get(i, j) = result[i][4 + j];
    return true;
}

bool InvertMatrix3x4(const Matrix4x4f& src, Matrix4x4f& dst)
{
    assert(&src != &dst);
    auto m = [&src](int row, int column) { return src.Get(row, column); };

    // Positive and negative triple products are summed apart to lose less
    // precision to cancellation.
    float positive = 0.0f;
    float negative = 0.0f;
    auto accumulate = [&](float value) {
        if (value >= 0.0f)
            positive += value;
        else
            negative += value;
    };
    accumulate(m(0, 0) * m(1, 1) * m(2, 2));
    accumulate(m(1, 0) * m(2, 1) * m(0, 2));
    accumulate(m(2, 0) * m(0, 1) * m(1, 2));
    accumulate(-m(2, 0) * m(1, 1) * m(0, 2));
    accumulate(-m(1, 0) * m(0, 1) * m(2, 2));
    accumulate(-m(0, 0) * m(2, 1) * m(1, 2));
    float det = positive + negative;

    // Rejects determinants with an absolute value below about 3.2e-13. A uniform scale of 0.0001
    // has 1e-12 and is inverted; 0.00005 has 1.25e-13 and counts as singular. Squaring in double
    // keeps tiny and huge values in range.
    if (double(det) * double(det) < 1e-25)
    {
        std::memset(dst.m_Data, 0, sizeof(dst.m_Data));
        return false;
    }

    float invDet = 1.0f / det;
    // The inverse is the transposed cofactor matrix divided by the determinant.
    dst.Get(0, 0) =  (m(1, 1) * m(2, 2) - m(2, 1) * m(1, 2)) * invDet;
    dst.Get(1, 0) = -(m(1, 0) * m(2, 2) - m(2, 0) * m(1, 2)) * invDet;
    dst.Get(2, 0) =  (m(1, 0) * m(2, 1) - m(2, 0) * m(1, 1)) * invDet;
    dst.Get(0, 1) = -(m(0, 1) * m(2, 2) - m(2, 1) * m(0, 2)) * invDet;
    dst.Get(1, 1) =  (m(0, 0) * m(2, 2) - m(2, 0) * m(0, 2)) * invDet;
    dst.Get(2, 1) = -(m(0, 0) * m(2, 1) - m(2, 0) * m(0, 1)) * invDet;
    dst.Get(0, 2) =  (m(0, 1) * m(1, 2) - m(1, 1) * m(0, 2)) * invDet;
    dst.Get(1, 2) = -(m(0, 0) * m(1, 2) - m(1, 0) * m(0, 2)) * invDet;
    dst.Get(2, 2) =  (m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1)) * invDet;

    // The inverse translation is the old one carried through the inverted 3x3 part and negated, so
    // that part must be complete. A scale of 2 with a translation of 6 gives 0.5 and -3.
    for (int row = 0; row < 3; ++row)
        dst.Get(row, 3) = -(dst.Get(row, 0) * m(0, 3) + dst.Get(row, 1) * m(1, 3) + dst.Get(row, 2) * m(2, 3));

    dst.Get(3, 0) = 0.0f;
    dst.Get(3, 1) = 0.0f;
    dst.Get(3, 2) = 0.0f;
    dst.Get(3, 3) = 1.0f;
    return true;
}

int ClassifyMatrixScale(const Matrix4x4f& m, float& outScale, float tolerance)
{
    // Stays 1 unless the scale is found to be uniform.
    outScale = 1.0f;
    float lengths[3];
    // Column lengths are the scale factors along the axes. They carry no sign, so a scale of (-1,
    // 1, 1) counts as no scale.
    for (int column = 0; column < 3; ++column)
        lengths[column] = std::sqrt(m.Get(0, column) * m.Get(0, column) + m.Get(1, column) * m.Get(1, column) + m.Get(2, column) * m.Get(2, column));
    float lo = std::fmin(std::fmin(lengths[0], lengths[1]), lengths[2]);
    float hi = std::fmax(std::fmax(lengths[0], lengths[1]), lengths[2]);

    if (double(lo) >= 1.0 - double(tolerance) && double(hi) <= 1.0 + double(tolerance))
        return kNoScaleTransform;
    // A collapsed axis is settled here, which keeps the ratio below from dividing by zero.
    if (lo == 0.0f)
        return kNonUniformScaleTransform;
    // The spread is judged relative to the size. With tolerance 0.01, lengths 2, 2 and 2.01 have a
    // ratio of 1.005 and are uniform with outScale 2.
    if (double(hi) / double(lo) < 1.0 + double(tolerance))
    {
        outScale = lo;
        return kUniformScaleTransform;
    }
    return kNonUniformScaleTransform;
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
    {
        // Negated so that a NaN difference counts as unequal. As the comparison is strict, a
        // tolerance of 0 makes even identical matrices unequal.
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) < tolerance))
            return false;
    }
    return true;
}

namespace
{
// kIsPoint chooses at compile time whether the translation is added; directions leave it out.
template<bool kIsPoint>
inline void TransformStrided(const Matrix4x4f& matrix, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, int count)
{
    // The matrix is read once; each output comes from its own input only.
    const float m0 = matrix[0], m1 = matrix[1], m2 = matrix[2];
    const float m4 = matrix[4], m5 = matrix[5], m6 = matrix[6];
    const float m8 = matrix[8], m9 = matrix[9], m10 = matrix[10];
    const float t0 = kIsPoint ? matrix[12] : 0.0f;
    const float t1 = kIsPoint ? matrix[13] : 0.0f;
    const float t2 = kIsPoint ? matrix[14] : 0.0f;
    const char* src = reinterpret_cast<const char*>(in);
    char* dst = reinterpret_cast<char*>(out);
    for (int i = 0; i < count; ++i)
    {
        const Vector3f& v = *reinterpret_cast<const Vector3f*>(src);
        // Copied before the output is written, because o may be the same element as v.
        float x = v.x, y = v.y, z = v.z;
        Vector3f& o = *reinterpret_cast<Vector3f*>(dst);
        o.x = m0 * x + m4 * y + m8 * z + t0;
        o.y = m1 * x + m5 * y + m9 * z + t1;
        o.z = m2 * x + m6 * y + m10 * z + t2;
        src += inStride;
        dst += outStride;
    }
}
}

void TransformVectors3x3Packed(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    TransformStrided<false>(m, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

void TransformPoints3x4Packed(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    TransformStrided<true>(m, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

void TransformVectors3x3(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, int count)
{
    TransformStrided<false>(m, in, inStride, out, outStride, count);
}

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride, int count)
{
    TransformStrided<true>(m, in, inStride, out, outStride, count);
}
