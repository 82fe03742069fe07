/*
 * Moves twist between neighbouring limb bones while the lower bone keeps its orientation. Both
 * kinds of move follow the same path: Accumulate records the lower bone's rotation,
 * TurnAboutOwnAxis changes the upper bone, and KeepAccumulated solves the lower bone's local
 * rotation against the changed chain. The local pose is edited in place, and the scratch pose only
 * holds rotations accumulated during a call, so nothing in it has to be prepared. A bone that is
 * not mapped, or a pair that is not connected, leaves the pose as it was.
 */
#include "Runtime/Animator/movanta/Twist.h"

#include <cmath>

#include "Runtime/Animator/movanta/Axes.h"
#include "Runtime/Animator/movanta/xform.h"

namespace movanta
{
namespace human
{
using namespace math;

namespace
{
const float4 kIdentity(0, 0, 0, 1);

// The rotations from the top node down to the bottom node (its
// descendant), relative to the top's parent, into the scratch pose; false
// when the bottom does not lie below the top.
bool Accumulate(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& local,
                skeleton::SkeletonPose& scratch, int top, int bottom)
{
    int chain[64];
    int count = 0;
    for (int node = bottom; node != top; node = skeleton.m_Node[node].m_ParentId)
    {
        // The test comes before the loop reads the parent of node, so walking past the root (-1)
        // never indexes the skeleton. A chain of 64 nodes below the top still fits; one more
        // fails, with scratch untouched.
        if (node < 0 || count == 64)
            return false;
        chain[count++] = node;
    }
    // Starting at the top's local rotation is enough: everything above the top is common to both
    // bones and does not change, so it would cancel out.
    scratch.m_X[top].q = local.m_X[top].q;
    for (int i = count - 1; i >= 0; --i)
    {
        const int node = chain[i];
        scratch.m_X[node].q = Normalize(QuatMul(scratch.m_X[skeleton.m_Node[node].m_ParentId].q, local.m_X[node].q));
    }
    return true;
}

// The bottom's local rotation that gives it the wanted accumulated rotation
// under the (changed) chain above it.
void KeepAccumulated(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& local,
                     skeleton::SkeletonPose& scratch, skeleton::SkeletonPose& out, int top, int bottom,
                     const float4& wanted)
{
    const int parent = skeleton.m_Node[bottom].m_ParentId;
    // The chain has to be accumulated again because the top's local rotation has just changed. The
    // result can be ignored, since the callers have already walked this chain successfully.
    if (parent != top)
        Accumulate(skeleton, local, scratch, top, parent);
    else
        scratch.m_X[top].q = local.m_X[top].q;
    // With P the parent's accumulated rotation, the local rotation must satisfy P × local =
    // wanted, hence the conjugate of P on the left.
    out.m_X[bottom].q = Normalize(QuatMul(Conjugate(scratch.m_X[parent].q), wanted));
    scratch.m_X[bottom].q = wanted;
}

float4 PreQ(const skeleton::Axes* axes)
{
    return axes != nullptr ? axes->m_PreQ : kIdentity;
}
float4 PostQ(const skeleton::Axes* axes)
{
    return axes != nullptr ? axes->m_PostQ : kIdentity;
}

// The twist about x of a rotation: 2 atan2(x, w) in the w ≥ 0 hemisphere.
float TwistAngle(float4 r)
{
    // q and -q are the same rotation. Without the flip, x = 0.707 and w = -0.707 would give 270
    // degrees; flipped, it gives -90, so the result stays within half a turn either way.
    if (r.w < 0)
        r = r * -1.0f;
    return 2.0f * std::atan2(r.x, r.w);
}

// q turned about its bone's own axis (x of its PostQ frame) by angle.
float4 TurnAboutOwnAxis(const float4& q, const skeleton::Axes* axes, float angle)
{
    // The twist is applied on the child side of q, so the direction of the bone's axis stays put
    // and only the roll around it changes. An angle of 0 gives q back.
    const float4 twist(std::sin(angle * 0.5f), 0, 0, std::cos(angle * 0.5f));
    return Normalize(QuatMul(QuatMul(QuatMul(q, PostQ(axes)), twist), Conjugate(PostQ(axes))));
}

int Node(const Human& human, int bone)
{
    return bone >= 0 && bone < kLastBone ? human.m_HumanBoneIndex[bone] : -1;
}
} // namespace

void TwistBonePair(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& scratch, int b, int c,
                   const float4& factor)
{
    const skeleton::Skeleton& skeleton = *human.m_Skeleton;
    const int nb = Node(human, b), nc = Node(human, c);
    if (nb < 0 || nc < 0 || !Accumulate(skeleton, local, scratch, nb, nc))
        return;
    // Taken before the upper bone is turned; this is the rotation the lower bone has to end up
    // with.
    const float4 wanted = scratch.m_X[nc].q;
    const skeleton::Axes* axes = skeleton::NodeAxes(skeleton, nb);
    const float4 r = Normalize(QuatMul(QuatMul(Conjugate(PreQ(axes)), local.m_X[nb].q), PostQ(axes)));
    const float theta = TwistAngle(r);
    float value = theta;
    if (axes != nullptr && axes->m_Type == 3)
        value = skeleton::AngleToMuscle(theta, axes->m_Limit.m_Min.x, axes->m_Limit.m_Max.x);
    // Turning by the target minus the present twist leaves the target. For axes that keep value
    // equal to theta, a twist of 1.0 rad and a factor of 0.4 turn the bone by -0.6 and leave 0.4.
    // Only the x lane of factor is read.
    local.m_X[nb].q = TurnAboutOwnAxis(local.m_X[nb].q, axes, factor.x * value - theta);
    KeepAccumulated(skeleton, local, scratch, local, nb, nc, wanted);
}

void HumanTwistSolve(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& scratch)
{
    struct Pair
    {
        int b, c;
        float factor;
    };
    // Within a limb the lower pair comes first. Solving 13 and 15 hands twist to 15; if that ran
    // first, 15 would then pass part of the received twist on to 17.
    const Pair pairs[] = {{15, 17, human.m_ForeArmTwist}, {13, 15, human.m_ArmTwist},
                          {16, 18, human.m_ForeArmTwist}, {14, 16, human.m_ArmTwist},
                          {3, 5, human.m_LegTwist},       {1, 3, human.m_UpperLegTwist},
                          {4, 6, human.m_LegTwist},       {2, 4, human.m_UpperLegTwist}};
    for (const Pair& pair : pairs)
        TwistBonePair(human, local, scratch, pair.b, pair.c,
                      float4(pair.factor, pair.factor, pair.factor, pair.factor));
}

void EndBoneTwistToParent(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& scratch,
                          int middle, int end)
{
    const skeleton::Skeleton& skeleton = *human.m_Skeleton;
    const int nm = Node(human, middle), ne = Node(human, end);
    if (nm < 0 || ne < 0 || !Accumulate(skeleton, local, scratch, nm, ne))
        return;
    const float4 wanted = scratch.m_X[ne].q;
    // The end bone's twist about its own axis, relative to its parent.
    const skeleton::Axes* endAxes = skeleton::NodeAxes(skeleton, ne);
    const float4 r = Normalize(QuatMul(QuatMul(Conjugate(PostQ(endAxes)), local.m_X[ne].q), PostQ(endAxes)));
    const float angle = TwistAngle(r);
    // The middle bone takes the whole angle, with no factor, and the end bone is then solved back
    // to the rotation saved above.
    local.m_X[nm].q = TurnAboutOwnAxis(local.m_X[nm].q, skeleton::NodeAxes(skeleton, nm), angle);
    KeepAccumulated(skeleton, local, scratch, local, nm, ne, wanted);
}

void SetGoalEndRotation(const Human& human, const float4& rotation, int goal, skeleton::SkeletonPose& local,
                        const skeleton::SkeletonPose& global, skeleton::SkeletonPose& scratch)
{
    const int end = GoalLimbBone(goal, 2), middle = GoalLimbBone(goal, 1);
    const int node = Node(human, end);
    if (node < 0)
        return;
    const int parent = human.m_Skeleton->m_Node[node].m_ParentId;
    // global must already be up to date for the end bone's parent. It is not rewritten here, so
    // after the call it no longer matches the changed local pose.
    const float4 parentRotation = parent >= 0 ? global.m_X[parent].q : kIdentity;
    local.m_X[node].q = Normalize(QuatMul(Conjugate(parentRotation), rotation));
    EndBoneTwistToParent(human, local, scratch, middle, end);
}
} // namespace human
} // namespace movanta
