/*
 * Solves limbs on a pair of poses, local and global, that the caller keeps in step. Positions and
 * lengths are measured in the global pose and results are written to the local one, so the caller
 * must rebuild the global chain after a call before reading it. The stretch is meant to run before
 * the bend, since it changes the bone lengths that the bend measures.
 */
#include "Runtime/Animator/movanta/LimbIK.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animator/movanta/Axes.h"
#include "Runtime/Animator/movanta/xform.h"

namespace movanta
{
namespace skeleton
{
using namespace math;

namespace
{
float Distance(const float4& a, const float4& b)
{
    return Length3(a - b);
}

float4 PostQ(const Skeleton& skeleton, int node)
{
    const Axes* axes = NodeAxes(skeleton, node);
    return axes != nullptr ? axes->m_PostQ : float4(0, 0, 0, 1);
}

// init + w (±target − init), normalised, target taken in init's hemisphere.
float4 BlendRotation(const float4& init, const float4& target, float w)
{
    // q and -q are the same rotation, so the flip keeps the blend on the shorter way round.
    const float4 t = Dot4(init, target) < 0 ? target * -1.0f : target;
    return Normalize(init + (t - init) * w);
}

float MiddleAngle(float ab, float bc, float ac)
{
    // The law of cosines, giving the inner angle at the middle joint; ab and bc must be above 0.
    // The clamp handles targets out of reach: with bones of 1 and a distance of 3 the cosine would
    // be -3.5, is cut to -1, and the limb is straight.
    return std::acos(std::clamp((ab * ab + bc * bc - ac * ac) * (1.0f / (ab * bc)) * 0.5f, -1.0f, 1.0f));
}
} // namespace

float4 ShortestArc(const float4& a, const float4& b)
{
    const float4 axis = Cross3(a, b);
    // Cross product and w together hold the half angle, so no trigonometry is needed and the
    // inputs need not be unit length. For unit vectors 90° apart the cross product has length 1
    // and w is 1, which normalises to a 90° turn.
    const float w = Dot3(a, b) + Length3(a) * Length3(b);
    // Opposite or zero vectors have no shortest arc.
    if (!(w > 1e-12f))
        return float4(0, 0, 0, 1);
    return Normalize(float4(axis.x, axis.y, axis.z, w));
}

void AlignNodeAxis(const Skeleton& skeleton, const float4& target, float4& rotation, int node)
{
    const Axes* axes = NodeAxes(skeleton, node);
    if (axes == nullptr)
        return;
    const float4 xAxis(1, 0, 0, 0);
    const float4 a = Rotate(Normalize(QuatMul(rotation, axes->m_PostQ)), xAxis);
    const float4 b = Rotate(Normalize(QuatMul(Normalize(target), axes->m_PostQ)), xAxis);
    // Applied in front of the rotation, so the bone swings to the new direction by the shortest
    // way rather than taking over the target's twist.
    rotation = Normalize(QuatMul(ShortestArc(a, b), rotation));
}

void StretchLimb(int upper, int middle, int end, const float4& target, float stretch, SkeletonPose& local,
                 const SkeletonPose& global)
{
    const float4& pu = global.m_X[upper].t;
    const float4& pm = global.m_X[middle].t;
    const float4& pe = global.m_X[end].t;
    const float reach = Distance(pm, pu) + Distance(pe, pm);
    if (!(reach > 0) || !(stretch > 0))
        return;
    const float ratio = Distance(target, pu) / reach;
    if (ratio <= 1 - stretch)
        return;
    // Eases in from 0: with a stretch of 0.05, a ratio of 0.95 gives a factor of 1, a ratio of 1
    // gives x = 0.5 and 1.0125, and from 1.05 on it stays at 1.05.
    const float x = std::clamp((ratio - (1 - stretch)) / (2 * stretch), 0.0f, 1.0f);
    const float factor = 1 + stretch * x * x;
    local.m_X[middle].t = local.m_X[middle].t * factor;
    local.m_X[end].t = local.m_X[end].t * factor;
}

void SolveTwoBoneIK(const Skeleton& skeleton, int upper, int middle, int end, const float4& target, float weight,
                    SkeletonPose& local, SkeletonPose& global)
{
    const float4 initUpper = local.m_X[upper].q;
    const float4 initMiddle = local.m_X[middle].q;

    // The middle joint reduced to its main bend.
    float4 dof;
    NodeRotationToDoF(dof, skeleton, local, middle);
    // Keeps x, drops y and takes a tenth off z: (0.2, 0.1, 0.5) becomes (0.2, 0, 0.45).
    NodeDoFToRotation(skeleton, local, float4(dof.x, 0, 0.9f * dof.z, 0), middle);
    SkeletonLocalToGlobalChain(skeleton, local, global, end, middle);

    const float4 pu = global.m_X[upper].t, pm = global.m_X[middle].t, pe = global.m_X[end].t;
    const float ab = Distance(pm, pu), bc = Distance(pe, pm);
    if (!(ab > 0) || !(bc > 0))
    {
        local.m_X[upper].q = initUpper;
        local.m_X[middle].q = initMiddle;
        return;
    }
    const float current = MiddleAngle(ab, bc, Distance(pe, pu));
    const float wanted = MiddleAngle(ab, bc, Distance(target, pu));
    float4 axis = Cross3(pm - pu, pe - pm);
    const float axisLength = Length3(axis);
    // Relative to the bone lengths, so the test depends on the bend and not on the size of the
    // skeleton.
    if (axisLength > 1e-7f * ab * bc)
        axis = axis * (1.0f / axisLength);
    else
    {
        // Collinear bones bend about the middle joint's own bend axis.
        const float4 frame = Normalize(QuatMul(global.m_X[middle].q, PostQ(skeleton, middle)));
        axis = Rotate(frame, float4(0, 0, 1, 0));
    }
    // Half the angle, as a quaternion needs. From 150° to a wanted 90° the joint turns by 60°, so
    // delta is 30°; a positive turn about this axis closes the limb.
    const float delta = (current - wanted) * 0.5f;
    const float s = std::sin(delta);
    global.m_X[middle].q =
        Normalize(QuatMul(float4(axis.x * s, axis.y * s, axis.z * s, std::cos(delta)), global.m_X[middle].q));
    SkeletonGlobalToLocalChain(skeleton, global, local, middle, middle);
    local.m_X[middle].q = BlendRotation(initMiddle, local.m_X[middle].q, weight);
    // The aim must start from where the end really lies after the weighted bend.
    SkeletonLocalToGlobalChain(skeleton, local, global, end, middle);

    // Aim the limb at the target.
    const float4 r = ShortestArc(global.m_X[end].t - pu, target - pu);
    global.m_X[upper].q = Normalize(QuatMul(r, global.m_X[upper].q));
    SkeletonGlobalToLocalChain(skeleton, global, local, upper, upper);
    // The share of the old upper rotation that returns: none at weight 1, all at weight 0, but
    // only 0.0625 at 0.5, so the aim takes hold sooner than the bend.
    const float back = std::pow(1.0f - weight, 4.0f);
    local.m_X[upper].q = BlendRotation(local.m_X[upper].q, initUpper, back);
}
} // namespace skeleton
} // namespace movanta
