/*
 * Converts between three muscle values and a node's local quaternion. Going forward, the values
 * are turned into angles, then into signed half-angle tangents, combined in a way that depends on
 * the axes type and placed between the pre and post rotations; type 3 uses whole axis rotations
 * instead of tangents. The way back removes the pre and post rotations first and then undoes the
 * combination. The formulas for a type in the two directions depend on each other and must change
 * together.
 */
#include "Runtime/Animator/movanta/Axes.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animator/movanta/xform.h"

namespace movanta
{
namespace skeleton
{
using namespace math;

namespace
{
const float kHalfPi = 1.5707964f;

// A quaternion holds the sine and cosine of half the angle: axis 1 with an angle of pi gives about
// (0, 1, 0, 0).
float4 AxisRotation(int axis, float angle)
{
    float4 q(0, 0, 0, std::cos(angle * 0.5f));
    q[axis] = std::sin(angle * 0.5f);
    return q;
}

// The tangent with the direction of m_Sgn's lane (negated for a set sign bit).
float Signed(float value, float sign)
{
    // signbit also sees a negative zero, which a comparison with 0 would miss.
    return std::signbit(sign) ? -value : value;
}
} // namespace

// Each side of zero scales by its own limit: with limits -0.5 and 1, value -0.5 gives -0.25 and
// value 0.5 gives 0.5. A limit of 0 locks its side, and a limit on the wrong side of zero lets the
// value through unscaled.
float MuscleToAngle(float value, float min, float max)
{
    if (value < 0)
        return min < 0 ? -value * min : (min > 0 ? value : 0.0f);
    return max > 0 ? value * max : (max < 0 ? value : 0.0f);
}

// With min -0.5, angle -0.25 returns to -0.5. A side whose limit is 0 yields 0 instead of dividing
// by it.
float AngleToMuscle(float angle, float min, float max)
{
    if (angle < 0)
        return min < 0 ? -angle / min : (min > 0 ? angle : 0.0f);
    return max > 0 ? angle / max : (max < 0 ? angle : 0.0f);
}

float TangentApproximation(float halfAngle)
{
    // Near a quarter turn the denominator shrinks to about 0.0003; the clamp keeps it from
    // reaching zero and changing sign.
    const float h = std::clamp(halfAngle, -1.5707954f, 1.5707973f);
    const float h2 = h * h;
    return h * (1.0f - 0.0957823f * h2) / (1.0f - 0.42911619f * h2 + 0.0097099366f * h2 * h2);
}

const Axes* NodeAxes(const Skeleton& skeleton, int node)
{
    const int32_t id = skeleton.m_Node[node].m_AxesId;
    if (id < 0 || uint32_t(id) >= skeleton.m_AxesCount || skeleton.m_AxesArray.IsNull())
        return nullptr;
    return &skeleton.m_AxesArray[id];
}

void NodeDoFToRotation(const Skeleton& skeleton, SkeletonPose& pose, const float4& dof, int node)
{
    const Axes* axes = NodeAxes(skeleton, node);
    if (axes == nullptr)
    {
        // Without axes the values serve directly as x, y and z over a w of 1, so three zeros give
        // the identity.
        pose.m_X[node].q = Normalize(float4(dof.x, dof.y, dof.z, 1));
        return;
    }
    float4 x;
    if (axes->m_Type == 3)
        x = QuatMul(QuatMul(AxisRotation(2, dof.z), AxisRotation(1, dof.y)), AxisRotation(0, dof.x));
    else
    {
        float t[3];
        for (int c = 0; c < 3; ++c)
        {
            const float a = MuscleToAngle(dof[c], axes->m_Limit.m_Min[c], axes->m_Limit.m_Max[c]);
            // Half the angle, rounded through the quarter-turn offset in single precision.
            const float h = a == 0 ? 0.0f : std::copysign((std::fabs(a) * 0.5f + kHalfPi) - kHalfPi, a);
            t[c] = Signed(TangentApproximation(h), axes->m_Sgn[c]);
        }
        // As quaternion products, type 1 is swing times twist and type 2 twist times swing, hence
        // the opposite signs of the cross terms.
        if (axes->m_Type == 1)
            x = Normalize(float4(t[0], t[1] + t[0] * t[2], t[2] - t[0] * t[1], 1));
        else if (axes->m_Type == 2)
            x = Normalize(float4(t[0], t[1] - t[0] * t[2], t[2] + t[0] * t[1], 1));
        else
            x = Normalize(float4(t[0], t[1], t[2], 1));
    }
    pose.m_X[node].q = Normalize(QuatMul(QuatMul(axes->m_PreQ, x), Conjugate(axes->m_PostQ)));
}

void NodeRotationToDoF(float4& dof, const Skeleton& skeleton, const SkeletonPose& pose, int node)
{
    const float4& q = pose.m_X[node].q;
    const Axes* axes = NodeAxes(skeleton, node);
    if (axes == nullptr)
    {
        // A half turn has w 0; the small substitute keeps the quotients finite.
        const float w = q.w != 0 ? q.w : 1e-6f;
        dof = float4(q.x / w, q.y / w, q.z / w, 0);
        return;
    }
    const float4 x = Normalize(QuatMul(QuatMul(Conjugate(axes->m_PreQ), q), axes->m_PostQ));
    float angles[3];
    if (axes->m_Type == 3)
    {
        const float s = x.x * x.z - x.w * x.y;
        // s is minus half the sine of the y angle. Close to 0.5 in size, y is a quarter turn and x
        // and z turn about the same axis, so z is set to 0 and x carries the rest.
        if (s >= 0.49999899f)
        {
            angles[0] = std::atan2(x.w * x.x - x.z * x.y, -(x.z * x.x + x.w * x.y));
            angles[1] = -kHalfPi;
            angles[2] = 0;
        }
        else if (s <= -0.49999899f)
        {
            angles[0] = std::atan2(x.x * x.y - x.z * x.w, x.w * x.w + x.y * x.y - 0.5f);
            angles[1] = kHalfPi;
            angles[2] = 0;
        }
        else
        {
            angles[0] = std::atan2(x.w * x.x + x.z * x.y, x.w * x.w + x.z * x.z - 0.5f);
            // The branches above have taken the extremes, so the argument of asin stays inside
            // [-1, 1].
            angles[1] = float(std::asin(2.0 * (double(x.w) * x.y - double(x.z) * x.x)));
            angles[2] = std::atan2(x.x * x.y + x.z * x.w, x.w * x.w + x.x * x.x - 0.5f);
        }
    }
    else
    {
        const float w = x.w != 0 ? x.w : 1e-6f;
        const float X = x.x / w, Y = x.y / w, Z = x.z / w;
        float t[3] = {X, Y, Z};
        if (axes->m_Type == 1)
        {
            // Solves the forward type 1 formula: tangents 1, 2, 3 give Y = 5 and Z = 1, and from
            // these (5 - 1) / 2 = 2 and (1 + 5) / 2 = 3 come back.
            t[1] = (Y - X * Z) / (1 + X * X);
            t[2] = (Z + X * Y) / (1 + X * X);
        }
        else if (axes->m_Type == 2)
        {
            t[1] = (Y + X * Z) / (1 + X * X);
            t[2] = (Z - X * Y) / (1 + X * X);
        }
        for (int c = 0; c < 3; ++c)
            angles[c] = 2.0f * std::atan(Signed(t[c], axes->m_Sgn[c]));
    }
    for (int c = 0; c < 3; ++c)
        dof[c] = AngleToMuscle(angles[c], axes->m_Limit.m_Min[c], axes->m_Limit.m_Max[c]);
    dof.w = 0;
}
} // namespace skeleton
} // namespace movanta
