/*
 * Turns a human pose of muscle values into a local skeleton pose. HumanPoseToSkeletonPose drives
 * the work: it scales and places the root and goals, applies the muscles to a default pose, then
 * measures the mass centre and body rotation of the result to express the hips relative to the
 * body. Muscles of unmapped bones are first folded into neighbouring bones, so their motion is not
 * lost. An optional second pose supplies the goals and replaces the muscles after the hips are
 * solved.
 */
#include "Runtime/Animator/movanta/Retarget.h"

#include "Runtime/Animator/movanta/Axes.h"
#include "Runtime/Animator/movanta/xform.h"

namespace movanta
{
namespace human
{
using namespace math;

namespace
{
// Left and right bones alternate, so bone + 2 is the next bone on the same side: 1, 3, 5 run down
// the left leg and 11, 13 go from shoulder to upper arm. HumanBoneCenter relies on this spacing.
enum
{
    kHips = 0,
    kLeftUpperLeg = 1,
    kRightUpperLeg = 2,
    kLeftLowerLeg = 3,
    kRightLowerLeg = 4,
    kLeftFoot = 5,
    kRightFoot = 6,
    kSpine = 7,
    kChest = 8,
    kNeck = 9,
    kHead = 10,
    kLeftShoulder = 11,
    kRightShoulder = 12,
    kLeftUpperArm = 13,
    kRightUpperArm = 14,
    kLeftLowerArm = 15,
    kRightLowerArm = 16,
    kLeftHand = 17,
    kRightHand = 18
};

bool Mapped(const Human& human, int bone)
{
    return human.m_HumanBoneIndex[bone] >= 0;
}

// A bone's position; an unmapped one stands at the hips (or at node 0).
float4 Position(const Human& human, const skeleton::SkeletonPose& global, int bone)
{
    int node = human.m_HumanBoneIndex[bone];
    if (node < 0 || uint32_t(node) >= global.m_Count)
        node = human.m_HumanBoneIndex[kHips] >= 0 && uint32_t(human.m_HumanBoneIndex[kHips]) < global.m_Count
                   ? human.m_HumanBoneIndex[kHips]
                   : 0;
    return global.m_Count > 0 ? global.m_X[node].t : float4(0, 0, 0, 0);
}

float4 Mid(const float4& a, const float4& b)
{
    return (a + b) * 0.5f;
}

// The normalised vector, or zero for one of no length.
float4 Direction(const float4& v)
{
    const float length = Length3(v);
    return length > 0 ? v * (1.0f / length) : float4(0, 0, 0, 0);
}
} // namespace

void ApplyBoneMuscles(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& out, int bone)
{
    const int node = human.m_HumanBoneIndex[bone];
    if (node < 0)
        return;
    // The hips have no muscles and keep zero here.
    float4 dof(0, 0, 0, 0);
    if (bone != kHips)
    {
        // The table's columns are z, y, x.
        for (int axis = 0; axis < 3; ++axis)
        {
            // A negative muscle means the bone does not move about that axis, which then stays at
            // zero.
            const int muscle = MuscleFromBone(bone, axis);
            if (muscle >= 0)
                dof[2 - axis] = pose.m_DoFArray[muscle];
        }
    }
    skeleton::NodeDoFToRotation(*human.m_Skeleton, out, dof, node);
}

void ApplyFingerMuscles(const Hand& hand, const skeleton::Skeleton& skeleton, const HandPose& pose,
                        skeleton::SkeletonPose& out)
{
    // The three joints of a finger bend by muscles 0, 2 and 3; muscle 1 is the sideways value and
    // goes to the first joint only.
    static const int kStretched[kLastPhalange] = {0, 2, 3};
    for (int f = 0; f < kLastFinger; ++f)
    {
        for (int j = 0; j < kLastPhalange; ++j)
        {
            const int node = hand.m_HandBoneIndex[kLastPhalange * f + j];
            if (node < 0)
                continue;
            const float* muscles = pose.m_DoFArray + kLastFingerDoF * f;
            const float4 dof(0, j == 0 ? muscles[1] : 0.0f, muscles[kStretched[j]], 0);
            skeleton::NodeDoFToRotation(skeleton, out, dof, node);
        }
    }
}

void ApplyMusclesToSkeleton(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& out)
{
    // Bone 0, the hips, is left out because its transform comes from the body frame; a second call
    // therefore keeps hips that are already solved.
    for (int bone = 1; bone < kLastBone; ++bone)
        ApplyBoneMuscles(human, pose, out, bone);
    if (human.m_HasLeftHand && !human.m_LeftHand.IsNull())
        ApplyFingerMuscles(*human.m_LeftHand, *human.m_Skeleton, pose.m_LeftHandPose, out);
    if (human.m_HasRightHand && !human.m_RightHand.IsNull())
        ApplyFingerMuscles(*human.m_RightHand, *human.m_Skeleton, pose.m_RightHandPose, out);
}

// ApplyBoneMuscles skips unmapped bones, so their values would vanish without this step. With no
// chest, muscles 0 and 3 at 0.2 and 0.3 become 0.5 and 0. The pose is changed in place, and
// zeroing the sources means that a second call adds nothing.
void FoldMissingBoneMuscles(const Human& human, HumanPose& pose)
{
    float* m = pose.m_DoFArray;
    auto fold = [m](int to, int from, float factor) {
        m[to] += factor * m[from];
    };
    if (!Mapped(human, kNeck))
    {
        for (int i = 0; i < 3; ++i)
        {
            fold(9 + i, 6 + i, 1);
            m[6 + i] = 0;
        }
    }
    if (!Mapped(human, kChest))
    {
        for (int i = 0; i < 3; ++i)
        {
            fold(0 + i, 3 + i, 1);
            m[3 + i] = 0;
        }
    }
    if (!Mapped(human, kLeftShoulder))
    {
        // Only part of a shoulder's motion passes to the arm: a value of 1 in muscle 34 adds 0.15
        // to muscle 36.
        fold(36, 34, 0.15f);
        fold(37, 35, 0.28125f);
        m[34] = m[35] = 0;
    }
    if (!Mapped(human, kRightShoulder))
    {
        fold(45, 43, 0.15f);
        fold(46, 44, 0.28125f);
        m[43] = m[44] = 0;
    }
}

// Estimates where a bone's mass sits from the joint positions around it. Position puts an unmapped
// bone at the hips, so the spine and chest cases test the mapping first to keep a missing joint
// from dragging the average down there.
float4 HumanBoneCenter(const Human& human, const skeleton::SkeletonPose& global, int bone)
{
    auto p = [&](int b) { return Position(human, global, b); };
    switch (bone)
    {
    case kHips:
        return (p(kLeftUpperLeg) + p(kRightUpperLeg) + p(kSpine)) * 0.33333334f;
    case kLeftUpperLeg:
    case kRightUpperLeg:
        return Mid(p(bone), p(bone + 2));
    case kLeftLowerLeg:
    case kRightLowerLeg:
        return Mid(p(bone), p(bone + 2));
    case kSpine:
        // Without a chest the upper arms stand in for the top of the trunk; the weights 0.1 + 2 x
        // 0.45 still add up to 1.
        return Mapped(human, kChest) ? Mid(p(kSpine), p(kChest))
                                     : p(kSpine) * 0.1f + (p(kLeftUpperArm) + p(kRightUpperArm)) * 0.45f;
    case kChest:
        if (Mapped(human, kNeck) && Mapped(human, kLeftShoulder) && Mapped(human, kRightShoulder))
            return (p(kNeck) + p(kChest) + p(kLeftShoulder) + p(kRightShoulder)) * 0.25f;
        return (p(kChest) + p(kLeftUpperArm) + p(kRightUpperArm)) * 0.33333334f;
    case kNeck:
        return Mid(p(kNeck), p(kHead));
    case kLeftShoulder:
    case kRightShoulder:
        return Mid(p(bone), p(bone + 2));
    case kLeftUpperArm:
    case kRightUpperArm:
        return Mid(p(bone), p(bone + 2));
    case kLeftLowerArm:
        return Mid(p(kLeftUpperArm), p(kLeftHand));
    case kRightLowerArm:
        return Mid(p(kRightLowerArm), p(kRightHand));
    default:
        return p(bone);
    }
}

// Masses of 3 and 1 at heights 1 and 2 give (3 + 2) / 4 = 1.25. Dividing by the mass actually
// summed keeps the centre right when some bones are unmapped.
float4 HumanMassCenter(const Human& human, const skeleton::SkeletonPose& global)
{
    float4 sum(0, 0, 0, 0);
    float mass = 0;
    for (int bone = 0; bone < kLastBone; ++bone)
    {
        if (!Mapped(human, bone))
            continue;
        sum = sum + HumanBoneCenter(human, global, bone) * human.m_HumanBoneMass[bone];
        mass += human.m_HumanBoneMass[bone];
    }
    // With no mapped bones, or masses that add up to zero, there is nothing to divide by and the
    // hips stand in.
    if (!(mass != 0))
        return Position(human, global, kHips);
    float4 center = sum * (1.0f / mass);
    center.w = 0;
    return center;
}

// Builds the body's axes from the hip and upper arm joints: l runs from left to right, u from the
// legs up to the arms. The second cross product makes x perpendicular to u even when l leans.
float4 HumanBodyRotation(const Human& human, const skeleton::SkeletonPose& global)
{
    auto p = [&](int b) { return Position(human, global, b); };
    const float4 l = Direction((p(kRightUpperLeg) - p(kLeftUpperLeg)) + (p(kRightUpperArm) - p(kLeftUpperArm)));
    const float4 u = Direction(Mid(p(kLeftUpperArm), p(kRightUpperArm)) - Mid(p(kLeftUpperLeg), p(kRightUpperLeg)));
    const float4 z = Cross3(l, u);
    const float4 x = Cross3(u, z);
    // Coinciding joints, or l parallel to u, leave no plane to build a frame from, so the rotation
    // falls back to the identity.
    if (!(Length3(z) > 0))
        return float4(0, 0, 0, 1);
    // Columns x, u, z.
    const float m00 = x.x, m10 = x.y, m20 = x.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = z.x, m12 = z.y, m22 = z.z;
    // The sign tests pick the formula whose leading component, the one starting with 1, comes out
    // at 1 or more, so the normalisation never divides by a length near zero. For the identity
    // matrix the first branch gives (0, 0, 0, 4), which normalises to the identity.
    float4 q;
    if (m00 >= 0 && m11 + m22 >= 0)
        q = float4(m21 - m12, m02 - m20, m10 - m01, 1 + m00 + m11 + m22);
    else if (m00 >= 0)
        q = float4(1 + m00 - m11 - m22, m01 + m10, m02 + m20, m21 - m12);
    else if (m11 - m22 >= 0)
        q = float4(m01 + m10, 1 - m00 + m11 - m22, m12 + m21, m02 - m20);
    else
        q = float4(m02 + m20, m12 + m21, 1 - m00 - m11 + m22, m10 - m01);
    // Taking out the rotation in human.m_RootX makes the result relative to that frame: a skeleton
    // whose axes match it gets the identity.
    return Normalize(QuatMul(Normalize(q), Conjugate(human.m_RootX.q)));
}

// The result is in local. On return, global still holds the pose from before the hips, poseB's
// muscles and node 0 were written, so it is not the global form of local.
void HumanPoseToSkeletonPose(const Human& human, const HumanPose& poseA, const HumanPose* poseB,
                             const xform& placement, HumanPose& out, skeleton::SkeletonPose& local,
                             skeleton::SkeletonPose& global)
{
    const skeleton::Skeleton& skeleton = *human.m_Skeleton;
    HumanPoseCopy(out, poseA);
    // Scaling comes before the placement, so only the pose's own translation is scaled: height 1
    // at scale 0.9 under an unrotated, unscaled placement at height 2 ends at 2.9.
    out.m_RootX.t = out.m_RootX.t * human.m_Scale;
    out.m_RootX = Multiply(placement, out.m_RootX);
    const HumanPose& goals = poseB != nullptr ? *poseB : poseA;
    for (int g = 0; g < kLastGoal; ++g)
    {
        xform goal = goals.m_GoalArray[g].m_X;
        goal.t = goal.t * human.m_Scale;
        goal = Multiply(placement, goal);
        if (g < 2)
        {
            // The foot goal moves back along its own x axis by the foot's length.
            const int node = human.m_HumanBoneIndex[GoalBone(g)];
            const skeleton::Axes* axes = node >= 0 ? skeleton::NodeAxes(skeleton, node) : nullptr;
            const float length = axes != nullptr ? axes->m_Length : 0.0f;
            goal.t = goal.t + Rotate(goal.q, goal.s * float4(-length, 0, 0, 0));
        }
        out.m_GoalArray[g].m_X = goal;
    }
    // Starting from the human's stored pose gives a value to the nodes that no muscle drives.
    skeleton::CopySkeletonPose(*human.m_SkeletonPose, local);
    FoldMissingBoneMuscles(human, out);
    ApplyMusclesToSkeleton(human, out, local);
    skeleton::SkeletonLocalToGlobal(skeleton, local, global);

    // The hips are rewritten relative to the measured body frame, so that the root placed in node
    // 0 positions the mass centre rather than the hips. With the hips at height 0.9, the centre at
    // 1.0 and no body rotation, the local height is -0.1.
    const int hips = human.m_HumanBoneIndex[kHips];
    if (hips >= 0)
    {
        xform body;
        body.t = HumanMassCenter(human, global);
        body.q = HumanBodyRotation(human, global);
        const xform& g = global.m_X[hips];
        local.m_X[hips].t = Rotate(Conjugate(body.q), g.t - body.t);
        local.m_X[hips].q = Normalize(QuatMul(Conjugate(body.q), g.q));
        local.m_X[hips].s = g.s;
    }
    if (poseB != nullptr)
    {
        // The copied muscles are not folded yet, so folding runs again. The hips keep the solution
        // found with poseA's muscles.
        HumanPoseCopy(out, *poseB, true);
        FoldMissingBoneMuscles(human, out);
        ApplyMusclesToSkeleton(human, out, local);
    }
    // Node 0 is written last, after the muscles, so nothing above can overwrite the root.
    if (local.m_Count > 0)
        local.m_X[0] = out.m_RootX;
}
} // namespace human
} // namespace movanta
