/*
 * Holds the fixed tables of the human body, with its bones, muscles, fingers and limbs, and the
 * arithmetic on poses expressed in those muscles. The tables are tied together by position: a
 * bone's row names its muscles by index, and mirroring relies on where the blocks of muscles
 * begin. Most pose operations pass a small function to ZipMuscles and ZipX, which call it for each
 * value along with the mask bit that governs it. The full name lists are separate shared state:
 * BuildHumanNameLists has to run before the getters return anything but null, and
 * ReleaseHumanNameLists ends the life of what they returned.
 */
#include "Runtime/Animator/movanta/Human.h"

#include "Runtime/Animator/movanta/xform.h"

namespace movanta
{
namespace human
{
namespace
{
// One row per bone. A muscle index of -1 means the bone has no muscle for that rotation component.
struct BoneRecord
{
    const char* name;
    float mass;
    // Muscles of the z, y and x rotation components.
    int muscles[3];
};

// The row number is the bone index, and kGoals and the muscle columns refer to it by number, so
// rows cannot be moved alone. Row 3, the left lower leg, has muscle 21 (stretch) for z, none for y
// and 22 (twist) for x.
const BoneRecord kBones[kLastBone] = {
    {"Hips", 12, {-1, -1, -1}},          {"LeftUpperLeg", 10, {18, 19, 20}},  {"RightUpperLeg", 10, {26, 27, 28}},
    {"LeftLowerLeg", 4, {21, -1, 22}},   {"RightLowerLeg", 4, {29, -1, 30}},  {"LeftFoot", 0.8f, {23, 24, -1}},
    {"RightFoot", 0.8f, {31, 32, -1}},   {"Spine", 2.5f, {0, 1, 2}},          {"Chest", 24, {3, 4, 5}},
    {"Neck", 1, {6, 7, 8}},              {"Head", 4, {9, 10, 11}},            {"LeftShoulder", 0.5f, {34, 35, -1}},
    {"RightShoulder", 0.5f, {43, 44, -1}}, {"LeftUpperArm", 2, {36, 37, 38}}, {"RightUpperArm", 2, {45, 46, 47}},
    {"LeftLowerArm", 1.5f, {39, -1, 40}}, {"RightLowerArm", 1.5f, {48, -1, 49}}, {"LeftHand", 0.5f, {41, 42, -1}},
    {"RightHand", 0.5f, {50, 51, -1}},   {"LeftToes", 0.2f, {25, -1, -1}},    {"RightToes", 0.2f, {33, -1, -1}},
    {"LeftEye", 0, {12, 13, -1}},        {"RightEye", 0, {14, 15, -1}},       {"Jaw", 0, {16, 17, -1}}};

// The sum of the masses in kBones. It has to follow any change there, or the shares from
// HumanBoneDefaultMass no longer add up to 1.
const float kTotalMass = 82.5f;

// Ordered in blocks: trunk, head and face at 0 to 17, left leg 18 to 25, right leg 26 to 33, left
// arm 34 to 42, right arm 43 to 51. Left and right blocks list their muscles in the same order,
// which HumanPoseMirror needs in order to swap them by offset.
const char* const kMuscles[kLastDoF] = {"Spine Front-Back",
                                        "Spine Left-Right",
                                        "Spine Twist Left-Right",
                                        "Chest Front-Back",
                                        "Chest Left-Right",
                                        "Chest Twist Left-Right",
                                        "Neck Nod Down-Up",
                                        "Neck Tilt Left-Right",
                                        "Neck Turn Left-Right",
                                        "Head Nod Down-Up",
                                        "Head Tilt Left-Right",
                                        "Head Turn Left-Right",
                                        "Left Eye Down-Up",
                                        "Left Eye In-Out",
                                        "Right Eye Down-Up",
                                        "Right Eye In-Out",
                                        "Jaw Close",
                                        "Jaw Left-Right",
                                        "Left Upper Leg Front-Back",
                                        "Left Upper Leg In-Out",
                                        "Left Upper Leg Twist In-Out",
                                        "Left Lower Leg Stretch",
                                        "Left Lower Leg Twist In-Out",
                                        "Left Foot Up-Down",
                                        "Left Foot Twist In-Out",
                                        "Left Toes Up-Down",
                                        "Right Upper Leg Front-Back",
                                        "Right Upper Leg In-Out",
                                        "Right Upper Leg Twist In-Out",
                                        "Right Lower Leg Stretch",
                                        "Right Lower Leg Twist In-Out",
                                        "Right Foot Up-Down",
                                        "Right Foot Twist In-Out",
                                        "Right Toes Up-Down",
                                        "Left Shoulder Down-Up",
                                        "Left Shoulder Front-Back",
                                        "Left Arm Down-Up",
                                        "Left Arm Front-Back",
                                        "Left Arm Twist In-Out",
                                        "Left Forearm Stretch",
                                        "Left Forearm Twist In-Out",
                                        "Left Hand Down-Up",
                                        "Left Hand In-Out",
                                        "Right Shoulder Down-Up",
                                        "Right Shoulder Front-Back",
                                        "Right Arm Down-Up",
                                        "Right Arm Front-Back",
                                        "Right Arm Twist In-Out",
                                        "Right Forearm Stretch",
                                        "Right Forearm Twist In-Out",
                                        "Right Hand Down-Up",
                                        "Right Hand In-Out"};

const char* const kFingers[kLastFinger] = {"Thumb", "Index", "Middle", "Ring", "Little"};
const char* const kPhalanges[kLastPhalange] = {"Proximal", "Intermediate", "Distal"};
// The four muscles of one finger. A hand lists them finger by finger, so hand muscle 5 is finger 5
// / 4 = 1 and entry 5 % 4 = 1, the spread of the index finger.
const char* const kFingerMuscles[kLastFingerDoF] = {"1 Stretched", "Spread", "2 Stretched", "3 Stretched"};

// Goal bone, then the limb's top, middle and end.
const int kGoals[kLastGoal][4] = {{5, 1, 3, 5}, {6, 2, 4, 6}, {17, 13, 15, 17}, {18, 14, 16, 18}};

// Both lists are null until BuildHumanNameLists runs. They are owned here and created and freed
// together.
std::string* gMuscleNames = nullptr;
std::string* gBoneNames = nullptr;

using namespace math;

// Expresses a in the frame of b, so that applying b's rotation and translation to the result leads
// back to a. The conjugate stands in for the inverse, which holds only while b.q has unit length.
// Scale is not compared and comes out as 1.
xform DifferenceX(const xform& a, const xform& b)
{
    xform r;
    r.t = Rotate(Conjugate(b.q), a.t - b.t);
    r.q = Normalize(QuatMul(Conjugate(b.q), a.q));
    r.s = {1, 1, 1, 1};
    return r;
}

// Runs function(out muscle, a muscle, b muscle, mask bit) over every muscle.
template <class Function>
void ZipMuscles(HumanPose& out, const HumanPose& a, const HumanPose& b, Function&& function)
{
    // The casts let the callbacks take plain references for all three values. A callback must
    // write only to its first argument, since a and b may be const objects of the caller.
    HumanPose& ma = const_cast<HumanPose&>(a);
    HumanPose& mb = const_cast<HumanPose&>(b);
    for (int i = 0; i < kLastDoF; ++i)
        function(out.m_DoFArray[i], ma.m_DoFArray[i], mb.m_DoFArray[i], kMaskDoFStartIndex + i);
    // All the muscles of a hand share one mask bit, unlike the body muscles above, so a mask can
    // only take or leave a hand as a whole.
    for (int i = 0; i < kHandDoFCount; ++i)
        function(out.m_LeftHandPose.m_DoFArray[i], ma.m_LeftHandPose.m_DoFArray[i], mb.m_LeftHandPose.m_DoFArray[i],
                 int(kMaskLeftHand));
    for (int i = 0; i < kHandDoFCount; ++i)
        function(out.m_RightHandPose.m_DoFArray[i], ma.m_RightHandPose.m_DoFArray[i],
                 mb.m_RightHandPose.m_DoFArray[i], int(kMaskRightHand));
}

// Runs function(out x, a x, b x, mask bit) over the root and the goals.
template <class Function>
void ZipX(HumanPose& out, const HumanPose& a, const HumanPose& b, Function&& function)
{
    function(out.m_RootX, a.m_RootX, b.m_RootX, int(kMaskRootIndex));
    for (int g = 0; g < kLastGoal; ++g)
        function(out.m_GoalArray[g].m_X, a.m_GoalArray[g].m_X, b.m_GoalArray[g].m_X, kMaskGoalStartIndex + g);
}
} // namespace

// Sets 32 + 27 = 59 bits: 52 body muscles, 4 goals, the root and the 2 hands. The top 5 bits stay
// clear, and HumanPoseCopyMasked compares against exactly this pattern to recognise a full mask.
void HumanPoseMaskFill(HumanPoseMask& mask)
{
    mask.word0 = 0xFFFFFFFFu;
    mask.word1 = 0x07FFFFFFu;
}

// True only if all 16 leg muscles, 18 to 33, are in the mask. A single missing toe muscle makes it
// false, and the foot goals are not considered.
bool HumanPoseMaskHasBothLegs(const HumanPoseMask& mask)
{
    for (int bit = kMaskDoFStartIndex + 18; bit <= kMaskDoFStartIndex + 33; ++bit)
    {
        if (!mask.Test(bit))
            return false;
    }
    return true;
}

// The index goes straight into the table, here and in the lookups that follow, so the caller has
// to keep it at 0 or above and below the matching kLast constant.
const char* HumanBoneName(int index)
{
    return kBones[index].name;
}
const char* MuscleName(int index)
{
    return kMuscles[index];
}
const char* FingerName(int index)
{
    return kFingers[index];
}
const char* PhalanxName(int index)
{
    return kPhalanges[index];
}
const char* FingerMuscleName(int index)
{
    return kFingerMuscles[index];
}
// The bone's share of the whole body's mass, not a weight: the hips give 12 / 82.5, about 0.145.
// Eyes and jaw give 0.
float HumanBoneDefaultMass(int index)
{
    return kBones[index].mass / kTotalMass;
}
// axis is 0 for z, 1 for y and 2 for x. The result can be -1 and has to be tested before it is
// used as an index: bone 3 gives 22 for axis 2 but -1 for axis 1.
int MuscleFromBone(int bone, int axis)
{
    return kBones[bone].muscles[axis];
}
int GoalBone(int goal)
{
    return kGoals[goal][0];
}
// part is 0 for the top, 1 for the middle and 2 for the end of the limb; the added 1 steps over
// the goal bone. Goal 2 with part 1 gives bone 15, the left lower arm.
int GoalLimbBone(int goal, int part)
{
    return kGoals[goal][1 + part];
}

// Bones are numbered finger by finger, three to each: bone 7 is finger 7 / 3 = 2 and phalanx 7 % 3
// = 1, giving "Left Middle Intermediate". Out of range, the name is just the side with its
// trailing space.
void FingerBoneFullName(std::string& name, int bone, bool left)
{
    name = left ? "Left " : "Right ";
    if (bone < 0 || bone >= kHandBoneCount)
        return;
    name += kFingers[bone / kLastPhalange];
    name += ' ';
    name += kPhalanges[bone % kLastPhalange];
}

// Works like FingerBoneFullName but with four muscles per finger, so muscle 5 of the right hand
// becomes "Right Index Spread".
void FingerMuscleFullName(std::string& name, int muscle, bool left)
{
    name = left ? "Left " : "Right ";
    if (muscle < 0 || muscle >= kHandDoFCount)
        return;
    name += kFingers[muscle / kLastFingerDoF];
    name += ' ';
    name += kFingerMuscles[muscle % kLastFingerDoF];
}

void BuildHumanNameLists()
{
    // A repeated call keeps the existing lists, so pointers handed out earlier stay valid. Testing
    // one pointer is enough because both are set and cleared together.
    if (gMuscleNames != nullptr)
        return;
    gMuscleNames = new std::string[kMuscleNameCount];
    gBoneNames = new std::string[kBoneNameCount];
    for (int i = 0; i < kLastDoF; ++i)
        gMuscleNames[i] = kMuscles[i];
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        // The list holds the body first, then the whole left hand, then the whole right hand. The
        // bone list below follows the same order.
        FingerMuscleFullName(gMuscleNames[kLastDoF + i], i, true);
        FingerMuscleFullName(gMuscleNames[kLastDoF + kHandDoFCount + i], i, false);
    }
    for (int i = 0; i < kLastBone; ++i)
        gBoneNames[i] = kBones[i].name;
    for (int i = 0; i < kHandBoneCount; ++i)
    {
        FingerBoneFullName(gBoneNames[kLastBone + i], i, true);
        FingerBoneFullName(gBoneNames[kLastBone + kHandBoneCount + i], i, false);
    }
}

// Pointers obtained from the getters dangle after this. Setting both to null lets the lists be
// built again and makes a second release harmless.
void ReleaseHumanNameLists()
{
    delete[] gMuscleNames;
    delete[] gBoneNames;
    gMuscleNames = nullptr;
    gBoneNames = nullptr;
}

// Null before BuildHumanNameLists and after ReleaseHumanNameLists. The array stays owned here and
// has kMuscleNameCount entries; the bone list has kBoneNameCount.
const std::string* GetMuscleNameList()
{
    return gMuscleNames;
}
const std::string* GetBoneNameList()
{
    return gBoneNames;
}

// Starts with no bone and no collider assigned, which -1 stands for, and with masses as shares of
// the body that add up to 1.
Human::Human()
{
    for (int i = 0; i < kLastBone; ++i)
    {
        m_HumanBoneIndex[i] = -1;
        m_ColliderIndex[i] = -1;
        m_HumanBoneMass[i] = HumanBoneDefaultMass(i);
    }
}

void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool musclesOnly)
{
    // With musclesOnly the destination keeps its own root and goals, while body and finger muscles
    // are still overwritten.
    if (!musclesOnly)
    {
        destination.m_RootX = source.m_RootX;
        for (int g = 0; g < kLastGoal; ++g)
            destination.m_GoalArray[g].m_X = source.m_GoalArray[g].m_X;
    }
    ZipMuscles(destination, source, source, [](float& out, float& a, float&, int) { out = a; });
}

// What the mask leaves out is reset to 0 or a default xform, not kept. To leave unselected values
// as they are, use HumanPoseBlendOverride.
void HumanPoseCopyMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    HumanPoseMask full;
    HumanPoseMaskFill(full);
    // With everything selected a plain copy gives the same result and saves a bit test per value.
    if (mask.word0 == full.word0 && mask.word1 == full.word1)
    {
        HumanPoseCopy(destination, source);
        return;
    }
    ZipMuscles(destination, source, source,
               [&mask](float& out, float& a, float&, int bit) { out = mask.Test(bit) ? a : 0.0f; });
    ZipX(destination, source, source, [&mask](xform& out, const xform& a, const xform&, int bit) {
        out = mask.Test(bit) ? a : xform();
    });
}

void HumanPoseClear(HumanPose& pose)
{
    ZipX(pose, pose, pose, [](xform& out, const xform&, const xform&, int) { out = xform(); });
    ZipMuscles(pose, pose, pose, [](float& out, float&, float&, int) { out = 0.0f; });
}

// Muscles simply add up, but for the root and goals the order counts: a is the left factor of
// Multiply and b the right. Values are combined one at a time, so out may be the same pose as a or
// b.
void HumanPoseAdd(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    ZipX(out, a, b, [](xform& o, const xform& x, const xform& y, int) { o = Multiply(x, y); });
    ZipMuscles(out, a, b, [](float& o, float& x, float& y, int) { o = x + y; });
}

// Gives a relative to b, so swapping the arguments gives a different result. Scale differences are
// lost, because DifferenceX returns a scale of 1.
void HumanPoseSub(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    ZipX(out, a, b, [](xform& o, const xform& x, const xform& y, int) { o = DifferenceX(x, y); });
    ZipMuscles(out, a, b, [](float& o, float& x, float& y, int) { o = x - y; });
}

void HumanPoseWeight(HumanPose& out, const HumanPose& a, float weight)
{
    ZipX(out, a, a, [weight](xform& o, const xform& x, const xform&, int) { o = Weight(x, weight); });
    ZipMuscles(out, a, a, [weight](float& o, float& x, float&, int) { o = x * weight; });
}

// Adds up the poses by weight without dividing by the weights' sum, so the caller has to supply
// weights that sum to 1 for an average. Two weights of 0.25 would halve the muscles. out is
// cleared first and therefore must not be one of the input poses.
void HumanPoseBlend(HumanPose& out, const HumanPose* const* poses, const float* weights, uint32_t count)
{
    ZipMuscles(out, out, out, [](float& o, float&, float&, int) { o = 0.0f; });
    // Rotation starts from all zeros and not from identity, which would otherwise be mixed in as
    // an extra pose. Scale starts from 1 because it is gathered by multiplication.
    ZipX(out, out, out, [](xform& o, const xform&, const xform&, int) {
        o.t = {0, 0, 0, 0};
        o.q = {0, 0, 0, 0};
        o.s = {1, 1, 1, 1};
    });
    for (uint32_t k = 0; k < count; ++k)
    {
        const float w = weights[k];
        ZipMuscles(out, *poses[k], *poses[k], [w](float& o, float& x, float&, int) { o += w * x; });
        ZipX(out, *poses[k], *poses[k], [w](xform& o, const xform& x, const xform&, int) {
            o.t = o.t + x.t * w;
            // q and -q are the same rotation, so a pose on the opposite side of the sum is negated
            // first. With a sum of (0, 0, 0, 0.5), adding (0, 0, 0, -1) at weight 0.5 would
            // otherwise cancel to zero; negated, it gives (0, 0, 0, 1).
            const float4 q = Dot4(o.q, x.q) < 0.0f ? x.q * -w : x.q * w;
            o.q = o.q + q;
            o.s = o.s * Power(x.s, w);
        });
    }
    // Done once at the end, because normalizing after each pose would change how much the earlier
    // ones count against the later ones.
    ZipX(out, out, out, [](xform& o, const xform&, const xform&, int) { o.q = Normalize(o.q); });
}

// Moves out towards source by weight, only where the mask allows; the rest of out is kept. A
// muscle at 0.2 blended towards 1 with weight 0.25 becomes 0.15 + 0.25 = 0.4. Weights of 0 or less
// change nothing, and 1 or more copies the source exactly.
void HumanPoseBlendOverride(HumanPose& out, const HumanPose& source, float weight, const HumanPoseMask& mask)
{
    const float w = weight;
    if (w <= 0.0f)
        return;
    ZipMuscles(out, source, source, [w, &mask](float& o, float& x, float&, int bit) {
        if (mask.Test(bit))
            o = w >= 1.0f ? x : (1.0f - w) * o + w * x;
    });
    ZipX(out, source, source, [w, &mask](xform& o, const xform& x, const xform&, int bit) {
        if (!mask.Test(bit))
            return;
        if (w >= 1.0f)
        {
            o = x;
            return;
        }
        o.t = o.t + (x.t - o.t) * w;
        // Picks the sign of the source rotation that lies nearer to the current one, so the blend
        // takes the shorter way round.
        const float4 q = Dot4(x.q, o.q) < 0.0f ? x.q * -1.0f : x.q;
        o.q = Normalize(o.q * (1.0f - w) + q * w);
        // Scales blend as a product of powers: halfway between 1 and 4 is 2, not 2.5.
        o.s = Power(o.s, 1.0f - w) * Power(x.s, w);
    });
}

// Lays source on top of out, so source should hold a difference, such as the result of
// HumanPoseSub. Unlike the override blend it has no special case at weight 1, and larger weights
// exaggerate the motion.
void HumanPoseBlendAdditive(HumanPose& out, const HumanPose& source, float weight, const HumanPoseMask& mask)
{
    const float w = weight;
    if (w <= 0.0f)
        return;
    ZipMuscles(out, source, source, [w, &mask](float& o, float& x, float&, int bit) {
        if (mask.Test(bit))
            o += w * x;
    });
    ZipX(out, source, source, [w, &mask](xform& o, const xform& x, const xform&, int bit) {
        if (mask.Test(bit))
            o = Multiply(o, Weight(x, w));
    });
}

// Swaps left and right in place. Applying it twice gives back the starting pose, because each step
// below undoes itself.
void HumanPoseMirror(HumanPose& pose)
{
    // Movement in the front-back plane keeps its sign, while leaning and twisting to a side are
    // negated. For the spine, {0.3, 0.2, 0.1} becomes {0.3, -0.2, -0.1}.
    static const float kTrunkSigns[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
    for (int i = 0; i < 18; ++i)
        pose.m_DoFArray[i] *= kTrunkSigns[i];
    // Limb muscles change sides without a change of sign, since they are measured as in and out
    // from the body and not as left and right.
    for (int i = 0; i < 8; ++i)
        std::swap(pose.m_DoFArray[18 + i], pose.m_DoFArray[26 + i]);
    for (int i = 0; i < 9; ++i)
        std::swap(pose.m_DoFArray[34 + i], pose.m_DoFArray[43 + i]);

    // Goals 0 and 1 are the feet, 2 and 3 the hands. They trade places first, and the loop then
    // reflects each one.
    std::swap(pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
    std::swap(pose.m_GoalArray[2].m_X, pose.m_GoalArray[3].m_X);
    for (int g = 0; g < kLastGoal; ++g)
    {
        xform& x = pose.m_GoalArray[g].m_X;
        x.t.x = -x.t.x;
        const float4 c = g < 2 ? float4(0, 1, 0, 0) : float4(0, 0, 1, 0);
        // Negating y and z reflects the rotation across the plane x = 0. The factor c adds a half
        // turn in the goal's own frame, about y for feet and about z for hands.
        x.q = QuatMul(float4(x.q.x, -x.q.y, -x.q.z, x.q.w), c);
    }
    // The root has no counterpart to swap with and gets the reflection alone, without the half
    // turn.
    pose.m_RootX.t.x = -pose.m_RootX.t.x;
    pose.m_RootX.q = {pose.m_RootX.q.x, -pose.m_RootX.q.y, -pose.m_RootX.q.z, pose.m_RootX.q.w};
    for (int i = 0; i < kHandDoFCount; ++i)
        std::swap(pose.m_LeftHandPose.m_DoFArray[i], pose.m_RightHandPose.m_DoFArray[i]);
}
} // namespace human
} // namespace movanta
