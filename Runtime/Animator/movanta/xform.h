#pragma once

// Quaternion and transform arithmetic of the animation runtime: quaternions
// x, y, z, w (w the scalar part), Hamilton products, and xform products
// a × b = (a.t + rotate(a.q, a.s ⊙ b.t), a.q · b.q, a.s ⊙ b.s).

#include <cmath>

#include "Runtime/Animator/movanta/OffsetPtr.h"

namespace movanta
{
namespace math
{
inline float4 operator+(const float4& a, const float4& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline float4 operator-(const float4& a, const float4& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline float4 operator*(const float4& a, float s)
{
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
inline float4 operator*(const float4& a, const float4& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
inline float Dot4(const float4& a, const float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline float4 Conjugate(const float4& q)
{
    return {-q.x, -q.y, -q.z, q.w};
}
inline float4 QuatMul(const float4& a, const float4& b)
{
    return {a.w * b.x + b.w * a.x + (a.y * b.z - a.z * b.y), a.w * b.y + b.w * a.y + (a.z * b.x - a.x * b.z),
            a.w * b.z + b.w * a.z + (a.x * b.y - a.y * b.x), a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z)};
}
// A zero-length quaternion normalises to the identity, never NaN.
inline float4 Normalize(const float4& q)
{
    const float lengthSquared = Dot4(q, q);
    if (!(lengthSquared > 0.0f))
        return {0, 0, 0, 1};
    return q * (1.0f / std::sqrt(lengthSquared));
}
// The vector v (w ignored) rotated by the unit quaternion q.
inline float4 Rotate(const float4& q, const float4& v)
{
    const float4 p{v.x, v.y, v.z, 0};
    const float4 r = QuatMul(QuatMul(q, p), Conjugate(q));
    return {r.x, r.y, r.z, v.w};
}
// a / b per lane, keeping a where b is zero.
inline float4 SafeDivide(const float4& a, const float4& b)
{
    return {b.x != 0 ? a.x / b.x : a.x, b.y != 0 ? a.y / b.y : a.y, b.z != 0 ? a.z / b.z : a.z,
            b.w != 0 ? a.w / b.w : a.w};
}
// Per lane sign(s)·|s|^w: a mirrored (negative) scale keeps its sign
// instead of becoming NaN.
inline float4 Power(const float4& s, float w)
{
    auto power = [w](float x) { return std::copysign(std::pow(std::fabs(x), w), x); };
    return {power(s.x), power(s.y), power(s.z), power(s.w)};
}

inline xform Identity()
{
    return xform();
}
// parent × child; the product's rotation is normalised.
inline xform Multiply(const xform& a, const xform& b)
{
    xform r;
    r.t = a.t + Rotate(a.q, a.s * b.t);
    r.q = Normalize(QuatMul(a.q, b.q));
    r.s = a.s * b.s;
    return r;
}
// The child whose product with parent is global.
inline xform InverseMultiply(const xform& parent, const xform& global)
{
    xform r;
    r.t = SafeDivide(Rotate(Conjugate(parent.q), global.t - parent.t), parent.s);
    r.q = Normalize(QuatMul(Conjugate(parent.q), global.q));
    r.s = SafeDivide(global.s, parent.s);
    return r;
}
// The transform taken w of the way from the identity: w t, the rotation's
// vector part scaled by w, and s^w.
inline xform Weight(const xform& x, float w)
{
    xform r;
    r.t = x.t * w;
    r.q = Normalize({w * x.q.x, w * x.q.y, w * x.q.z, x.q.w});
    r.s = Power(x.s, w);
    return r;
}
// (s⁻¹ ⊙ rotate(conjugate(q), −t), conjugate(q), s⁻¹), per component.
inline xform Inverse(const xform& x)
{
    xform r;
    const float4 one{1, 1, 1, 1};
    r.q = Conjugate(x.q);
    r.s = SafeDivide(one, x.s);
    r.t = r.s * Rotate(r.q, x.t * -1.0f);
    return r;
}
// a × inverse(b).
inline void XformMulInverse(xform& out, const xform& a, const xform& b)
{
    out = Multiply(a, Inverse(b));
}
inline float Length3(const float4& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
inline float4 Cross3(const float4& a, const float4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0};
}
inline float Dot3(const float4& a, const float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
} // namespace math
} // namespace movanta
