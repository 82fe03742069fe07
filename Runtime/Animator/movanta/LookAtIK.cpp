/*
 * Applies a pose's look-at and limb goals to a skeleton, working from the trunk outwards. Spine,
 * chest, neck, head and eyes turn first, then the limbs reach for their goals, and the end bones'
 * rotations are set last, because each stage moves the bones below it. AimNode changes a single
 * node, so the global chain is rebuilt before a later stage reads positions further down. On entry
 * the global pose must already be current for the head and spine.
 */
#include "Runtime/Animator/movanta/LookAtIK.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animator/movanta/Axes.h"
#include "Runtime/Animator/movanta/LimbIK.h"
#include "Runtime/Animator/movanta/Twist.h"
#include "Runtime/Animator/movanta/xform.h"

namespace movanta
{
namespace human
{
using namespace math;

namespace
{
enum
{
    // Positions in m_HumanBoneIndex, not skeleton nodes; Node converts them.
    kSpine = 7,
    kChest = 8,
    kNeck = 9,
    kHead = 10,
    kLeftEye = 21,
    kRightEye = 22,
};

const float4 kIdentity(0, 0, 0, 1);

float Clamp01(float value)
{
    return std::min(std::max(value, 0.0f), 1.0f);
}

float4 PostQ(const skeleton::Skeleton& skeleton, int node)
{
    const skeleton::Axes* axes = skeleton::NodeAxes(skeleton, node);
    return axes != nullptr ? axes->m_PostQ : kIdentity;
}

float4 RotationTimesPostQ(const skeleton::Skeleton& skeleton, int node, const float4& q)
{
    return Normalize(QuatMul(q, PostQ(skeleton, node)));
}

float4 RotationTimesInversePostQ(const skeleton::Skeleton& skeleton, int node, const float4& q)
{
    // Undoes RotationTimesPostQ: the conjugate of a unit quaternion is its inverse, so a rotation
    // passed through both comes back.
    return Normalize(QuatMul(q, Conjugate(PostQ(skeleton, node))));
}

int Node(const Human& human, int bone)
{
    return human.m_HumanBoneIndex[bone];
}

struct LookFrame
{
    float4 frame;
    float4 headPivot;
    float4 eyePivot;
};

// The head's frame and the two pivots, from the current global pose.
LookFrame HeadFrame(const Human& human, const skeleton::SkeletonPose& global, int head)
{
    const skeleton::Skeleton& skeleton = *human.m_Skeleton;
    const xform& h = global.m_X[head];
    LookFrame look;
    look.frame = RotationTimesPostQ(skeleton, head, h.q);
    look.headPivot = h.t;
    // Stands in for the eyes when either one is missing.
    look.eyePivot = h.t;
    const int left = Node(human, kLeftEye), right = Node(human, kRightEye);
    if (left >= 0 && right >= 0)
    {
        // Uses the stored pose and not the animated one, so eye movement does not shift the pivot.
        // The midpoint counts as an offset in the head's space, hence the head's scale and
        // rotation below.
        const float4 middle = (human.m_SkeletonPose->m_X[left].t + human.m_SkeletonPose->m_X[right].t) * 0.5f;
        look.eyePivot = h.t + Rotate(h.q, middle * h.s);
    }
    return look;
}

// Turns node so that the look ray from the pivot meets the target.
void AimNode(const skeleton::Skeleton& skeleton, skeleton::SkeletonPose& local, skeleton::SkeletonPose& global,
             int node, const float4& pivot, const float4& frame, const float4& axis, const float4& target,
             float weight)
{
    const float4 r =
        AimBoneRotation(global.m_X[node], pivot, frame, axis, target, float4(weight, weight, weight, weight));
    global.m_X[node].q = Normalize(QuatMul(r, global.m_X[node].q));
    // Only this node's local rotation is written; global transforms below it stay old until the
    // chain is rebuilt.
    skeleton::SkeletonGlobalToLocalRotationChain(skeleton, global, local, node, node);
}

} // namespace

float4 AimBoneRotation(const xform& bone, const float4& pivot, const float4& frame, const float4& axis,
                       const float4& target, const float4& weight)
{
    const float d = Length3(target - pivot);
    // The look direction is the negative axis. This is the point that the ray reaches at the
    // target's distance, and the rotation swings it about the bone towards the target.
    const float4 aim = pivot - Rotate(frame, axis) * d;
    const float4 f = aim - bone.t, g = target - bone.t;
    const float lf = Length3(f), lg = Length3(g);
    if (lf == 0 || lg == 0)
        return kIdentity;
    const float4 cross = Cross3(f, g);
    const float w = Dot3(f, g) + lf * lg;
    float4 r(cross.x, cross.y, cross.z, w);
    const float length = std::sqrt(Dot4(r, r));
    // Opposite directions: no shortest arc.
    if (!(length > 1e-12f * lf * lg) || !(w > 1e-7f * lf * lg))
        return kIdentity;
    r = r * (1.0f / length);
    // Scaling x, y and z but not w scales the tangent of the half angle: a 90° turn at weight 0.5
    // gives tan = 0.5, about 53° and not 45°. Separate weights can damp one axis more than
    // another.
    return Normalize(float4(weight.x * r.x, weight.y * r.y, weight.z * r.z, r.w));
}

float4 ClampLookAtTarget(const float4& target, const float4& pivot, const float4& look, float clamp)
{
    const float4 direction = target - pivot;
    const float distance = Length3(direction);
    if (distance == 0)
        return target;
    float4 r = skeleton::ShortestArc(look, direction);
    if (r.w < 0)
        r = r * -1.0f;
    // A clamp of 0 allows 180° and a clamp of 1 allows 0°; 0.5 gives 90°, so c is cos 45° = 0.707.
    const float limit = (1 - clamp) * 180.0f * 0.0174533f;
    const float c = std::cos(limit * 0.5f);
    // r.w is the cosine of half the angle to the target, so a target within the limit has r.w of
    // at least c and is returned unchanged. The test on c also keeps it from being a divisor at 0.
    if (!(c > r.w) || c <= 0)
        return target;
    const float f = (c - r.w) / c;
    // Eases the direction back instead of cutting it at the limit. With c = 0.707 and a target
    // 120° away, r.w is 0.5 and f about 0.293, which gives a turn of about 75°. At the limit f is
    // 0, so there is no jump.
    const float4 clamped = Normalize(float4(r.x * (1 - f), r.y * (1 - f), r.z * (1 - f), c + (1 - c) * f));
    const float lookLength = Length3(look);
    if (lookLength == 0)
        return target;
    // The moved target keeps its distance from the pivot.
    return pivot + Rotate(clamped, look * (distance / lookLength));
}
void HumanLookAtAndGoals(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local,
                         skeleton::SkeletonPose& global, skeleton::SkeletonPose& scratch)
{
    const skeleton::Skeleton& skeleton = *human.m_Skeleton;
    const float clamp = Clamp01(pose.m_LookAtWeight.x);
    const float body = Clamp01(pose.m_LookAtWeight.y);
    const float headWeight = Clamp01(pose.m_LookAtWeight.z);
    const float eyes = Clamp01(pose.m_LookAtWeight.w);
    // AimBoneRotation looks along the negative axis, so the head looks along -y of its frame, and
    // the eyes, given -x below, along +x of theirs.
    const float4 up(0, 1, 0, 0);
    const int head = Node(human, kHead);

    if (head >= 0 && (clamp > 0 || body > 0 || headWeight > 0 || eyes > 0))
    {
        LookFrame look = HeadFrame(human, global, head);
        float4 target = pose.m_LookAtPosition;
        // Clamped once, against the head as it was before any turning, so that all later stages
        // aim at the same point.
        if (clamp > 0)
            target = ClampLookAtTarget(target, look.eyePivot, Rotate(look.frame, up) * -1.0f, clamp);

        const int spine = Node(human, kSpine), chest = Node(human, kChest);
        if (body > 0 && spine >= 0)
        {
            // With a chest the spine takes half the weight and the chest then the full weight on
            // what remains: for a body weight of 0.6, 0.3 and then 0.6.
            AimNode(skeleton, local, global, spine, look.headPivot, look.frame, up, target,
                    chest >= 0 ? body * 0.5f : body);
            if (chest >= 0)
            {
                // The spine's turn has moved the chest and head, whose global transforms the next
                // aim reads.
                skeleton::SkeletonLocalToGlobalChain(skeleton, local, global, head, spine);
                look = HeadFrame(human, global, head);
                AimNode(skeleton, local, global, chest, look.headPivot, look.frame, up, target, body);
            }
        }
        if (headWeight > 0)
        {
            const int neck = Node(human, kNeck);
            // Runs from the root, since the body stage leaves the head's global transform behind.
            skeleton::SkeletonLocalToGlobalChain(skeleton, local, global, head, -1);
            look = HeadFrame(human, global, head);
            if (neck >= 0)
            {
                AimNode(skeleton, local, global, neck, look.eyePivot, look.frame, up, target, headWeight * 0.5f);
                skeleton::SkeletonLocalToGlobalChain(skeleton, local, global, head, neck);
                look = HeadFrame(human, global, head);
            }
            AimNode(skeleton, local, global, head, look.eyePivot, look.frame, up, target, headWeight);
        }
        if (eyes > 0)
        {
            for (int bone : {kLeftEye, kRightEye})
            {
                const int eye = Node(human, bone);
                if (eye < 0)
                    continue;
                // The eye's position and frame depend on the head, which may just have turned.
                skeleton::SkeletonLocalToGlobalChain(skeleton, local, global, eye, -1);
                const float4 frame = RotationTimesPostQ(skeleton, eye, global.m_X[eye].q);
                AimNode(skeleton, local, global, eye, global.m_X[eye].t, frame, float4(-1, 0, 0, 0), target, eyes);
            }
        }
    }

    for (int goal = 0; goal < kLastGoal; ++goal)
    {
        const HumanGoal& g = pose.m_GoalArray[goal];
        if (!(g.m_WeightT > 0))
            continue;
        const int top = Node(human, GoalLimbBone(goal, 0)), middle = Node(human, GoalLimbBone(goal, 1)),
                  end = Node(human, GoalLimbBone(goal, 2));
        // A limb that lacks any of its three bones is left alone.
        if (top < 0 || middle < 0 || end < 0)
            continue;
        const float t = Clamp01(g.m_WeightT);
        skeleton::SkeletonLocalToGlobalChain(skeleton, local, global, end, -1);
        const float4 endPosition = global.m_X[end].t;
        // The stretch works towards the weighted target with a weighted amount, while the solver
        // below gets the full goal and applies the weight itself.
        const float4 target = endPosition + (g.m_X.t - endPosition) * t;
        const float stretch = (goal < 2 ? human.m_LegStretch : human.m_ArmStretch) * t;
        skeleton::StretchLimb(top, middle, end, target, stretch, local, global);
        // The stretch wrote only local translations, and the solver measures bone lengths in the
        // global pose.
        skeleton::SkeletonLocalToGlobalChain(skeleton, local, global, end, -1);
        skeleton::SolveTwoBoneIK(skeleton, top, middle, end, g.m_X.t, t, local, global);
    }

    // A separate pass after the position goals, because bending and aiming a limb also turns its
    // end bone.
    for (int goal = 0; goal < kLastGoal; ++goal)
    {
        const HumanGoal& g = pose.m_GoalArray[goal];
        if (!(g.m_WeightR > 0))
            continue;
        const int end = Node(human, GoalLimbBone(goal, 2));
        if (end < 0)
            continue;
        const float w = Clamp01(g.m_WeightR);
        skeleton::SkeletonLocalToGlobalChain(skeleton, local, global, end, -1);
        const float4 current = RotationTimesPostQ(skeleton, end, global.m_X[end].q);
        float4 wanted = g.m_X.q;
        if (Dot4(wanted, current) < 0)
            wanted = wanted * -1.0f;
        const float4 blended = Normalize(current + (wanted - current) * w);
        // The goal rotation includes the node's post-rotation, so current was brought into that
        // form for the blend, and the post-rotation is taken off again here.
        SetGoalEndRotation(human, RotationTimesInversePostQ(skeleton, end, blended), goal, local, global, scratch);
    }
}
} // namespace human
} // namespace movanta
