/*
 * Converts rotations between quaternions, matrices and Euler angles, and builds them from
 * directions. The matrix is the meeting point: quaternion to Euler, look rotations and from-to
 * rotations all go through a Matrix3x3f, and MatrixToQuaternion turns the result back where a
 * quaternion is wanted. Matrix elements are stored column by column, while FromToRotationMatrix
 * fills a row-major array that SetFromToRotation rearranges. The functions keep no state between
 * calls; degenerate directions are caught by length checks before a division.
 */
#include "Runtime/Core/Math/Rotations.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/MathConstants.h"

void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out)
{
    // The doubled components give the 2xy style products of the standard formula with few
    // multiplications. The formula assumes unit length. For q = (0, 0.7071, 0, 0.7071), yy and wy
    // are both 1, so the third column becomes (1, 0, 0): a quarter turn about Y takes +Z to +X.
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;

    out.m_Data[0] = 1.0f - (yy + zz);
    out.m_Data[1] = xy + wz;
    out.m_Data[2] = xz - wy;

    out.m_Data[3] = xy - wz;
    out.m_Data[4] = 1.0f - (xx + zz);
    out.m_Data[5] = yz + wx;

    out.m_Data[6] = xz + wy;
    out.m_Data[7] = yz - wx;
    out.m_Data[8] = 1.0f - (xx + yy);
}

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out)
{
    Matrix3x3f rotation;
    QuaternionToMatrix3x3(q, rotation);
    out.SetFromMatrix3x3(rotation);
}

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q)
{
    // For a rotation the trace is 4w² - 1, so a positive trace means w is large enough to divide
    // by. Identity has trace 3: s is 2, w is 1, and the factor for x, y and z is 0.25.
    float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        float s = std::sqrt(trace + 1.0f);
        q.w = 0.5f * s;
        s = 0.5f / s;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * s;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * s;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * s;
    }
    else
    {
        // Here w may be near zero, so the largest diagonal element picks the largest of x, y and z
        // as divisor instead. kNext keeps i, j, k in cyclic order, which the sign of w depends on.
        // A half turn about Y has diagonal (-1, 1, -1): i is 1, s is 2, and the result is (0, 1,
        // 0, 0).
        static const int kNext[3] = { 1, 2, 0 };
        int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        int j = kNext[i];
        int k = kNext[j];
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        q[i] = 0.5f * s;
        s = 0.5f / s;
        q.w = (m.Get(k, j) - m.Get(j, k)) * s;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * s;
    }
    // Takes out the length error left by rounding or by a matrix that is not quite orthonormal.
    q = Normalize(q);
}

void EulerToQuaternion(const Vector3f& euler, Quaternionf& q)
{
    // Half angles, because a quaternion holds the sine and cosine of half the turn. The four sums
    // below are the product qY * qX * qZ written out, so Z is applied first. Angles (0, pi/2, 0)
    // give (0, 0.7071, 0, 0.7071).
    float cx = std::cos(euler.x * 0.5f), sx = std::sin(euler.x * 0.5f);
    float cy = std::cos(euler.y * 0.5f), sy = std::sin(euler.y * 0.5f);
    float cz = std::cos(euler.z * 0.5f), sz = std::sin(euler.z * 0.5f);
    q.x = sx * cy * cz + cx * sy * sz;
    q.y = cx * sy * cz - sx * cy * sz;
    q.z = cx * cy * sz - sx * sy * cz;
    q.w = cx * cy * cz + sx * sy * sz;
}

namespace
{
// Brings an extracted angle into [0, 2pi), with a little slack at both ends so
// that angles a hair below 0 or 2pi come back as 0.
float WrapAngle(float a)
{
    // One turn is enough, since asin and atan2 return values between -pi and pi: -1.5708 becomes
    // 4.7124.
    if (a < -0.0001f)
        a += kTwoPI;
    else if (a > kTwoPI - 0.0001f)
        a -= kTwoPI;
    return a;
}
}

bool MatrixToEuler(const Matrix3x3f& m, Vector3f& out)
{
    // In a Y * X * Z rotation this element is -sin(x). Near ±1 the cosine of x vanishes, and with
    // it the elements that the two atan2 calls below would need.
    float v = m.Get(1, 2);
    if (v > -0.999f && v < 0.999f)
    {
        out.x = WrapAngle(std::asin(-v));
        out.y = WrapAngle(std::atan2(m.Get(0, 2), m.Get(2, 2)));
        out.z = WrapAngle(std::atan2(m.Get(1, 0), m.Get(1, 1)));
        return true;
    }
    // Gimbal lock: the rotation about Y and about Z can not be told apart, so
    // all of it goes to Y.
    if (v <= -0.999f)
    {
        // With x at a quarter turn, the first row depends only on y - z, so y receives that
        // difference and z is set to 0. In the branch below it is the sum y + z.
        out.x = kPI * 0.5f;
        out.y = WrapAngle(std::atan2(m.Get(0, 1), m.Get(0, 0)));
    }
    else
    {
        out.x = 4.712389f;
        out.y = WrapAngle(std::atan2(-m.Get(0, 1), m.Get(0, 0)));
    }
    out.z = 0.0f;
    return false;
}

bool QuaternionToEuler(const Quaternionf& q, Vector3f& out)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(q, m);
    return MatrixToEuler(m, out);
}

void Slerp(Quaternionf& out, const Quaternionf& a, const Quaternionf& b, float t)
{
    // b and -b are the same rotation, so flipping the copy when the dot product is negative
    // selects the shorter arc. At t = 1 the result is then -b. out is assigned once, at the end,
    // and may be the same object as a or b.
    Quaternionf target = b;
    float d = Dot(a, b);
    if (d < 0.0f)
    {
        target = -target;
        d = -d;
    }
    if (d < 0.95f)
    {
        // The weights follow the sine rule: with d = 0 and t = 0.5 each side gets 0.7071, which
        // keeps unit length. d is below 0.95 here, so the sine is at least about 0.31.
        float angle = std::acos(d);
        float invSin = 1.0f / std::sin(angle);
        out = (a * std::sin((1.0f - t) * angle) + target * std::sin(t * angle)) * invSin;
    }
    else
    {
        // Nearly the same rotation: a normalised linear blend is accurate and
        // avoids dividing by a vanishing sine.
        out = Normalize(a + (target - a) * t);
    }
}

float QuaternionAngle(const Quaternionf& a, const Quaternionf& b)
{
    // The dot product is the cosine of half the angle. fabs makes q and -q count as equal, and min
    // stops rounding just above 1 from turning acos into NaN. The result lies in [0, pi].
    return 2.0f * std::acos(std::min(std::fabs(Dot(a, b)), 1.0f));
}

bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out)
{
    float forwardLength = Magnitude(forward);
    if (forwardLength < kVectorEpsilon)
    {
        out.SetIdentity();
        return false;
    }
    Vector3f f = forward / forwardLength;
    Vector3f r = Cross(up, f);
    float rightLength = Magnitude(r);
    // This length is that of up times the sine of its angle to f, so a very short up fails here as
    // well as a parallel one.
    if (rightLength < kVectorEpsilon)
    {
        out.SetIdentity();
        return false;
    }
    r = r / rightLength;
    Vector3f u = Cross(f, r);
    if (std::fabs(SqrMagnitude(u) - 1.0f) >= 0.000001f)
        return false;

    // The axes become columns: local X maps to r, Y to u and Z to f. Forward +Z with up +Y gives
    // identity.
    for (int row = 0; row < 3; ++row)
    {
        out.Get(row, 0) = r[row];
        out.Get(row, 1) = u[row];
        out.Get(row, 2) = f[row];
    }
    return true;
}

bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(forward, up, m))
        return false;
    MatrixToQuaternion(m, out);
    return true;
}

void FromToRotationMatrix(const Vector3f& from, const Vector3f& to, float mtx[9])
{
    // Moller and Hughes, "Efficiently building a matrix to rotate one vector to another".
    float e = Dot(from, to);
    // From here on the cross product is too short to divide by, and the rotation is practically
    // identity.
    if (double(e) > 0.999999)
    {
        for (int i = 0; i < 9; ++i)
            mtx[i] = (i % 4 == 0) ? 1.0f : 0.0f;
        return;
    }
    if (double(e) < -0.999999)
    {
        // Opposite directions: half a turn about an axis perpendicular to from.
        Vector3f u = Cross(from, Vector3f(1.0f, 0.0f, 0.0f));
        // The sum is the squared length of the cross product with X, so a from lying along X needs
        // Y instead. For from = X, u is Z and v is Y, and the matrix is the diagonal (-1, 1, -1).
        if (from.y * from.y + from.z * from.z < 0.000001f)
            u = Cross(from, Vector3f(0.0f, 1.0f, 0.0f));
        u = Normalize(u);
        Vector3f v = Cross(u, from);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                mtx[3 * r + c] = v[r] * v[c] - from[r] * from[c] - u[r] * u[c];
        return;
    }
    Vector3f v = Cross(from, to);
    // e is the cosine and the squared length of v is 1 - e², so h equals 1 / (1 + e). From X to Y,
    // e is 0, h is 1 and v is (0, 0, 1): the first row is (0, -1, 0) and the second (1, 0, 0).
    float h = (1.0f - e) / Dot(v, v);
    float hvx = h * v.x;
    float hvz = h * v.z;
    float hvxy = hvx * v.y;
    float hvxz = hvx * v.z;
    float hvyz = hvz * v.y;
    mtx[0] = e + hvx * v.x;
    mtx[1] = hvxy - v.z;
    mtx[2] = hvxz + v.y;
    mtx[3] = hvxy + v.z;
    mtx[4] = e + h * v.y * v.y;
    mtx[5] = hvyz - v.x;
    mtx[6] = hvxz - v.y;
    mtx[7] = hvyz + v.x;
    mtx[8] = e + hvz * v.z;
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    float rowMajor[9];
    FromToRotationMatrix(from, to, rowMajor);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Get(r, c) = rowMajor[3 * r + c];
    return *this;
}

void FromToQuaternion(Quaternionf& out, const Vector3f& from, const Vector3f& to)
{
    float fromLength = Magnitude(from);
    float toLength = Magnitude(to);
    if (fromLength < kVectorEpsilon || toLength < kVectorEpsilon)
    {
        out = Quaternionf::identity();
        return;
    }
    Matrix3x3f m;
    m.SetFromToRotation(from / fromLength, to / toLength);
    MatrixToQuaternion(m, out);
}

void OrthoNormalize(Vector3f& a, Vector3f& b)
{
    float aLength = Magnitude(a);
    if (aLength > kVectorEpsilon)
        a = a / aLength;
    else
        a = Vector3f(1.0f, 0.0f, 0.0f);

    // Removes the part of b along a, which this formula does only for a unit a, hence the order.
    // With a = (2, 0, 0) and b = (3, 4, 0), b becomes (0, 4, 0), then (0, 1, 0). A parallel b
    // leaves nothing and gets a substitute.
    b = b - a * Dot(a, b);
    float bLength = Magnitude(b);
    if (bLength < kVectorEpsilon)
        b = OrthoNormalVector(a);
    else
        b = b / bLength;
}

Vector3f OrthoNormalVector(const Vector3f& n)
{
    // The branch keeps the sum under the root at 0.5 or more for a unit n, so neither division
    // blows up. n = (0, 0, 1) gives (0, -1, 0).
    if (std::fabs(n.z) > 0.70710677f)
    {
        float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

void NormalizeRobust(const Vector3f& v, Vector3f& outNormalized, float& outInverseLength)
{
    // Dividing by the largest component first keeps the squares in range for
    // huge and tiny vectors alike.
    float c[3];
    float absolute[3];
    for (int i = 0; i < 3; ++i)
    {
        // Components within epsilon become exactly 0, which makes the L == 0 test below reliable.
        // v is not read after this loop, so outNormalized may be the same object.
        c[i] = (v[i] > -kVectorEpsilon && v[i] < kVectorEpsilon) ? 0.0f : v[i];
        absolute[i] = std::fabs(c[i]);
    }
    int largest = 0;
    if (absolute[1] > absolute[largest])
        largest = 1;
    if (absolute[2] > absolute[largest])
        largest = 2;

    float L = absolute[largest];
    if (L == 0.0f)
    {
        outNormalized = Vector3f(0.0f, 1.0f, 0.0f);
        outInverseLength = 0.0f;
        return;
    }
    int other1 = (largest + 1) % 3;
    int other2 = (largest + 2) % 3;
    // L is positive, so p and q keep their signs. For (3, 0, 4), L is 4, p is 0.75 and k is 0.8:
    // the result is (0.6, 0, 0.8) with inverse length 0.8 / 4 = 0.2.
    float p = c[other1] / L;
    float q = c[other2] / L;
    float k = 1.0f / std::sqrt(1.0f + p * p + q * q);
    outNormalized[largest] = c[largest] < 0.0f ? -k : k;
    outNormalized[other1] = p * k;
    outNormalized[other2] = q * k;
    outInverseLength = k / L;
}
