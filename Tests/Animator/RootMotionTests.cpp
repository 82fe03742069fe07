/*
 * Checks how an animator turns a clip's motion channels into movement of its object, and how foot
 * speeds and the foot pivot feed into that movement. The scene tests build a walker from a clip,
 * an avatar and a controller, step it through the batch update and read the transforms back. The
 * avatar's root-motion bone decides whether the walker travels. The last two tests call the motion
 * functions directly on hand-filled records, where speeds left in the workspace and the pivot left
 * in memory carry over between calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Animation/GenericClipBuilder.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/RootMotion.h"
#include "Runtime/Animator/movanta/xform.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Animator/AnimatorAssetSupport.h"
#include "Tests/Animator/AnimatorSceneSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace AnimatorSceneTests;
using namespace AnimatorTests;
using namespace movanta::math;

namespace
{
// The axis may have any length but 0, since it is divided by its length; the angle is in radians.
float4 AxisAngle(float4 axis, float angle)
{
    axis = axis * (1.0f / Length3(axis));
    const float s = std::sin(angle / 2);
    return float4(axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2));
}

// A walker whose child "Body" a looping one-second clip moves one unit
// along x, with the motion channels of that movement; the root's own y
// rises two units per cycle in the same clip.
struct Walker
{
    // The destructor destroys the root object and the three assets; the body and the animator
    // belong to the root and go with it.
    Ardyn::GameObject* root = nullptr;
    Transform* body = nullptr;
    Animator* animator = nullptr;
    Avatar* avatar = nullptr;
    AnimationClip* walk = nullptr;
    AnimatorController* controller = nullptr;

    // rootMotionMap: the avatar node of each root-motion node.
    explicit Walker(bool rootMotionBone, std::vector<int32_t> rootMotionMap = {0, 1})
    {
        root = CreateGameObject("Walker", "Transform", nullptr);
        Ardyn::GameObject* bodyObject = CreateGameObject("Body", "Transform", nullptr);
        body = bodyObject->GetTransform();
        body->SetParent(root->GetTransform());

        walk = NewAsset<AnimationClip>("Walk");
        BuildGenericClip(*walk,
                         {{TransformBinding("Body", 1), {Line(0, 0, 1, 1), Flat(0), Flat(0)}},
                          {TransformBinding("", 1), {Flat(0), Line(0, 0, 1, 2), Flat(0)}},
                          MuscleClipChannelProperty("MotionT.x", Line(0, 0, 1, 1)),
                          MuscleClipChannelProperty("MotionT.y", Flat(0)),
                          MuscleClipChannelProperty("MotionT.z", Flat(0)),
                          MuscleClipChannelProperty("MotionQ.w", Flat(1))},
                         0, 1, true);

        // The constants live only as long as this constructor runs; what remains is the assets
        // loaded from their records.
        memory::ChainedAllocator allocator;
        skeleton::Skeleton* bones = MakeSkeleton(allocator, {-1, 0}, {0, Hash("Body")});
        // With a root-motion bone the same two-node skeleton also serves as the root-motion
        // skeleton, and node 1, Body, is the bone. Without one the skeleton is null and the index
        // is -1.
        AvatarConstant* constant =
            CreateAvatarConstant(bones, skeleton::MakeSkeletonPose(*bones, allocator),
                                 skeleton::MakeSkeletonPose(*bones, allocator), nullptr,
                                 rootMotionBone ? bones : nullptr, rootMotionBone ? 1 : -1, xform(), allocator);
        if (rootMotionBone)
            constant->m_RootMotionSkeletonPose.Set(skeleton::MakeSkeletonPose(*bones, allocator));
        // The default map {0, 1} sends each node to itself, as both skeletons are the same.
        if (rootMotionBone)
            for (size_t i = 0; i < rootMotionMap.size(); ++i)
                constant->m_RootMotionSkeletonIndexArray[i] = rootMotionMap[i];
        avatar = NewAsset<Avatar>("Walker");
        LoadFromRecord(*avatar, AvatarRecord("Walker", *constant, allocator));

        ControllerConstant* controllerConstant = SingleClipController(allocator, {"Walk"});
        controller = NewAsset<AnimatorController>("Walking");
        LoadFromRecord(*controller,
                       ControllerRecord("Walking", *controllerConstant, allocator, movanta::TOSVector(),
                                        {walk->GetInstanceID()}));
        animator = static_cast<Animator*>(AddComponentFromScript(*root, "Animator"));
        animator->SetAvatar(avatar);
        animator->SetController(controller);
    }

    ~Walker()
    {
        // The object goes first, so that the animator is gone before the assets it plays.
        DestroyObjectImmediate(root);
        DestroyObjectImmediate(controller);
        DestroyObjectImmediate(avatar);
        DestroyObjectImmediate(walk);
    }

    void Update(float dt)
    {
        // The update works on a list of animators, here a list of one.
        Animator* list[] = {animator};
        UpdateAnimators(list, 1, dt, true, true, dt);
    }

    Vector3f Position() const { return root->GetTransform()->GetPosition(); }
};
} // namespace

TEST(RootMotion, AnAvatarWithARootMotionBoneMovesByTheClipAcrossLoops)
{
    Walker walker(true);
    ASSERT_TRUE(walker.animator->IsValid());
    ASSERT_NE(nullptr, walker.animator->m_AvatarOutput->m_MotionOutput);
    float time = 0;
    // The steps add up to 1.65, and the fourth crosses the loop end: the clip's x falls from 0.9
    // to 0.2 while the root has to go on to 1.2.
    for (float dt : {0.3f, 0.3f, 0.3f, 0.3f, 0.05f, 0.4f})
    {
        walker.Update(dt);
        time += dt;
        EXPECT_NEAR(time, walker.Position().x, 1e-4f) << time;
        // The bone stays on the moving root; the root's own curve is not applied.
        EXPECT_NEAR(0.0f, walker.body->GetLocalPosition().x, 1e-4f) << time;
        EXPECT_EQ(0.0f, walker.Position().y);
        // The animator's own record of the avatar's place must travel the same distance as the
        // transform.
        EXPECT_NEAR(time, walker.animator->m_AvatarMemory->m_AvatarX.t.x, 1e-4f);
    }

    // Without applying root motion the root follows its own curves.
    walker.animator->SetApplyRootMotion(false);
    walker.Update(0.1f);
    time += 0.1f;
    // At 1.75 seconds the second cycle is at 0.75, where the root's curve gives y = 1.5.
    const float u = time - std::floor(time);
    EXPECT_NEAR(2 * u, walker.root->GetTransform()->GetLocalPosition().y, 1e-4f);
}

TEST(RootMotion, AvatarsWithoutARootMotionSourceStayWhereTheyAre)
{
    Walker walker(false);
    ASSERT_TRUE(walker.animator->IsValid());
    EXPECT_EQ(nullptr, walker.animator->m_AvatarOutput->m_MotionOutput);
    // The clip's motion channels have no effect here: Body follows its curve to 0.25, the root's y
    // curve gives 2 * 0.25 = 0.5, and the root's x stays 0.
    walker.Update(0.25f);
    EXPECT_NEAR(0.25f, walker.body->GetLocalPosition().x, 1e-5f);
    EXPECT_NEAR(0.5f, walker.Position().y, 1e-5f);
    EXPECT_EQ(0.0f, walker.Position().x);
    EXPECT_EQ(0.0f, walker.animator->m_AvatarMemory->m_AvatarX.t.x);

    // A root-motion map the load check refuses drops the constant: the
    // animator plays its values and does not move.
    EngineLogCapture log;
    // Node 7 does not exist in a skeleton of two nodes. The log capture starts before the walker
    // is built because the message comes during loading.
    Walker damaged(true, {0, 7});
    EXPECT_EQ(1, log.Count("damaged constant"));
    ASSERT_TRUE(damaged.animator->IsValid());
    damaged.Update(0.25f);
    EXPECT_NEAR(0.25f, damaged.body->GetLocalPosition().x, 1e-5f);
    EXPECT_EQ(0.0f, damaged.Position().x);
}

TEST(RootMotion, FeetSpeedsMeasureTheRootMovedGoal)
{
    struct Case
    {
        float4 axis;
        float angle;
        float expected;
    };
    // A turn of 1 radian in 0.02 seconds gives 50 about a single axis. About the diagonal the same
    // angle gives 52.133, so the measure is not the plain rotation angle. The turn of goal 1 shows
    // in lane w, while y stays 0.
    for (const Case& c : {Case{float4(1, 0, 0, 0), 1.0f, 50.0f}, Case{float4(1, 1, 0, 0), 1.0f, 52.133f}})
    {
        AvatarWorkspace workspace;
        MotionOutput motion;
        human::HumanPose pose;
        pose.m_GoalArray[1].m_X.q = AxisAngle(c.axis, c.angle);
        AccumulateFeetSpeeds(motion, pose, 0.02f, workspace);
        EXPECT_EQ(0.0f, workspace.m_FeetSpeeds.y);
        EXPECT_NEAR(c.expected, workspace.m_FeetSpeeds.w, 1e-3f);
    }
    // A goal moved by the root delta; the largest speed of the frame stays.
    AvatarWorkspace workspace;
    workspace.m_FeetSpeeds.x = 3;
    MotionOutput motion;
    // Goals that stand still in the pose still move with the root: 0.02 in 0.02 seconds is a speed
    // of 1. It shows in z, while x keeps its larger 3.
    motion.m_DX.t = float4(0.02f, 0, 0, 0);
    human::HumanPose pose;
    AccumulateFeetSpeeds(motion, pose, 0.02f, workspace);
    EXPECT_FLOAT_EQ(3.0f, workspace.m_FeetSpeeds.x);
    EXPECT_FLOAT_EQ(1.0f, workspace.m_FeetSpeeds.z);
    // A delta time of 0 gives no speed to measure, and the earlier values remain.
    AccumulateFeetSpeeds(motion, pose, 0, workspace);
    EXPECT_FLOAT_EQ(1.0f, workspace.m_FeetSpeeds.z);
}

TEST(RootMotion, FeetPivotCorrectsOnlyAfterTheFirstEvaluationAndOnlyAcross)
{
    memory::ChainedAllocator allocator;
    AvatarConstant avatar;
    AvatarInput input;
    AvatarMemory memory;
    AvatarWorkspace workspace;
    MotionOutput motion;
    human::HumanPose pose;
    AvatarOutput output;
    output.m_MotionOutput = &motion;
    output.m_FinalHumanPose = &pose;
    pose.m_GoalArray[0].m_X.t = float4(-0.2f, 0, 0, 0);
    pose.m_GoalArray[1].m_X.t = float4(0.2f, 0, 1, 0);
    motion.m_PrevLeftFootX.t = float4(-0.2f, 0.3f, 0, 0);
    motion.m_PrevRightFootX.t = float4(0.2f, 0.5f, 0, 0);
    // A pivot far from both feet makes any use of it in the first evaluation visible in the delta.
    memory.m_Pivot = float4(5, 5, 5, 0);

    // No feet speed (a delta time of 0): the pivot sits halfway.
    ApplyFeetPivot(avatar, input, output, memory, workspace);
    // Halfway between the two goals is (0, 0, 0.5), which stays in memory for the next call. The
    // root delta remains 0 because this is the first evaluation.
    EXPECT_EQ(0.5f, memory.m_PivotWeight);
    EXPECT_FLOAT_EQ(0.5f, memory.m_Pivot.z);
    EXPECT_EQ(0.0f, motion.m_DX.t.x);
    EXPECT_EQ(0.0f, motion.m_DX.t.z);

    memory.m_FirstEval = false;
    motion.m_DX.q = AxisAngle(float4(0, 1, 0, 0), 1.5707964f);
    // The pivot leans away from the faster foot: a speed of 1.75 for goal 0 alone gives a weight
    // of 2 / 2.25, about 0.889, towards goal 1.
    workspace.m_FeetSpeeds = float4(1.75f, 0, 0, 0);
    ApplyFeetPivot(avatar, input, output, memory, workspace);
    // The offset (0, 0, 0.5) from the previous feet's pivot, turned by the delta.
    EXPECT_NEAR(0.5f, motion.m_DX.t.x, 1e-6f);
    // The previous feet are 0.3 and 0.5 high, yet the height difference is left out of the
    // correction.
    EXPECT_EQ(0.0f, motion.m_DX.t.y);
    EXPECT_NEAR(0.0f, motion.m_DX.t.z, 1e-6f);
    EXPECT_FLOAT_EQ(0.25f / 2.25f + 1.75f / 2.25f, memory.m_PivotWeight);
    // Goal 0 has z 0 and goal 1 has z 1, so the pivot's z equals the weight.
    EXPECT_FLOAT_EQ(memory.m_PivotWeight, memory.m_Pivot.z);
    // The avatar's transform takes the same correction as the delta.
    EXPECT_NEAR(0.5f, workspace.m_AvatarX.t.x, 1e-6f);
}
