/*
 * Supplies the three-component arithmetic used for positions and directions, along with the dot
 * and cross products, lengths and normalisation built on it. Magnitude and SqrMagnitude both rest
 * on Dot, and the two normalising functions rest on Magnitude. They differ in what they expect:
 * Normalize needs a vector already known to have length, NormalizeOrZero checks for itself.
 */
#pragma once

#include <algorithm>
#include <cmath>

// Vectors shorter than this are treated as having no direction.
constexpr float kVectorEpsilon = 0.00001f;

// Three-component float vector; same layout as the managed Vector3.
struct Vector3f
{
    float x, y, z;

    Vector3f() = default;
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}

    // i must be 0 to 2; loops over rows or components rely on x, y, z lying in this order.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3f& v) const { return !(*this == v); }

    Vector3f operator+(const Vector3f& v) const { return Vector3f(x + v.x, y + v.y, z + v.z); }
    Vector3f operator-(const Vector3f& v) const { return Vector3f(x - v.x, y - v.y, z - v.z); }
    Vector3f operator-() const { return Vector3f(-x, -y, -z); }
    Vector3f operator*(float s) const { return Vector3f(x * s, y * s, z * s); }
    Vector3f operator/(float s) const { return Vector3f(x / s, y / s, z / s); }
    Vector3f& operator+=(const Vector3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3f& operator-=(const Vector3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }

    static const char* GetTypeString() { return "Vector3f"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The same flag that Vector2f sets in its Transfer.
        transfer.AddMetaFlag(0x200000);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};

static_assert(sizeof(Vector3f) == 12, "Vector3f is shared with managed code by copying");

inline Vector3f operator*(float s, const Vector3f& v) { return v * s; }

inline float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Perpendicular to both inputs and zero when they are parallel. X cross Y gives +Z; swapping the
// arguments flips the sign.
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Saves the square root where a comparison of squares will do.
inline float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
inline float Magnitude(const Vector3f& v) { return std::sqrt(Dot(v, v)); }
// No length check: the zero vector divides 0 by 0 and gives NaN in each component.
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }
// Per-axis smaller and larger values: the corners of a box around both.
inline Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}
inline Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}
// v at length 1, or zero when its length is not above epsilon.
inline Vector3f NormalizeOrZero(const Vector3f& v, float epsilon = 1e-5f)
{
    const float length = Magnitude(v);
    // A NaN length fails the comparison as well, so such input also comes back as zero.
    return length > epsilon ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}
