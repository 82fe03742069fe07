/*
 * Drives Animator components over small scenes built in code and checks what reaches the child
 * transforms and the reported layer state. A test builds clips, puts their IDs into a controller
 * record, loads a controller from it and hands that to an animator, after which UpdateAnimators is
 * called by hand with chosen time steps. Playback, state requests, blend trees and loop blending
 * are checked through the value left on the lid, culling also through the visibility flag. Time
 * accumulates from one update to the next, so the expected numbers in a test depend on all the
 * steps before them. Assets are destroyed after the scene object that uses them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Animation/GenericClipBuilder.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/movanta/NameID.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Checksums/Crc32.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Animator/AnimatorAssetSupport.h"
#include "Tests/Animator/AnimatorSceneSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace AnimatorSceneTests;
using namespace AnimatorTests;

namespace
{
// A prop whose child "Lid" a "Hop" clip scales from 1 to 1.2 in 0.25 s,
// beside an "Idle" state (the default) whose clip holds the lid's scale.
struct Prop
{
    Ardyn::GameObject* root = nullptr;
    // Null once a test has destroyed the lid; LidScale must not be called after that.
    Transform* lid = nullptr;
    Animator* animator = nullptr;
    AnimationClip* idle = nullptr;
    AnimationClip* hop = nullptr;
    AnimatorController* controller = nullptr;

    // With more than one layer, each layer gets its own Idle and Hop entries, but all of them
    // refer to the same two clips.
    Prop(bool hopLoops = false, uint32_t layerCount = 1)
    {
        root = CreateGameObject("Prop", "Transform", nullptr);
        Ardyn::GameObject* lidObject = CreateGameObject("Lid", "Transform", nullptr);
        lid = lidObject->GetTransform();
        lid->SetParent(root->GetTransform());

        idle = NewAsset<AnimationClip>("Idle");
        BuildGenericClip(*idle, {{TransformBinding("Lid", 3), {Flat(1), Flat(1), Flat(1)}}}, 0, 1, true);
        hop = NewAsset<AnimationClip>("Hop");
        // The x scale climbs by (1.2 - 1) / 0.25 = 0.8 per second, which is the 0.8 in the
        // expectations of the tests; y and z stay at 1.
        BuildGenericClip(*hop, {{TransformBinding("Lid", 3), {Line(0, 1, 0.25f, 1.2f), Flat(1), Flat(1)}}}, 0,
                         0.25f, hopLoops);

        // The constant lives only as long as this local allocator. That is enough because the
        // controller is loaded from a record made out of it.
        memory::ChainedAllocator allocator;
        ControllerConstant* constant = SingleClipController(allocator, {"Idle", "Hop"}, layerCount);
        std::vector<int> clips;
        // The clip list runs layer by layer: two layers give Idle, Hop, Idle, Hop.
        for (uint32_t l = 0; l < layerCount; ++l)
        {
            clips.push_back(idle->GetInstanceID());
            clips.push_back(hop->GetInstanceID());
        }
        controller = NewAsset<AnimatorController>("Props");
        LoadFromRecord(*controller, ControllerRecord("Props", *constant, allocator, movanta::TOSVector(), clips));

        animator = static_cast<Animator*>(AddComponentFromScript(*root, "Animator"));
        animator->SetController(controller);
    }

    // The scene object goes first, so no live animator still plays the controller and clips
    // destroyed after it. The lid goes with its parent.
    ~Prop()
    {
        DestroyObjectImmediate(root);
        DestroyObjectImmediate(controller);
        DestroyObjectImmediate(idle);
        DestroyObjectImmediate(hop);
    }

    // Passes dt as both the scaled and the real time, so the animator's update mode makes no
    // difference through this helper.
    void Update(float dt)
    {
        Animator* list[] = {animator};
        UpdateAnimators(list, 1, dt, true, true, dt);
    }

    // Only x is worth reading, since the other two curves of Hop are flat.
    float LidScale() const { return lid->GetLocalScale().x; }
};
} // namespace

// Hop's expected scale is 1 + 0.8 * t, with t the time summed since the state was entered. The
// first update still plays Idle, so the scale stays at 1.
TEST(AnimatorComponent, PlayedStatesDriveTheBoundTransformAtTheSummedTime)
{
    Prop prop;
    ASSERT_TRUE(prop.animator->IsValid());
    // The index is -1 while the animator is not in the update list.
    EXPECT_NE(-1, prop.animator->m_NormalListIndex);
    prop.Update(0.1f);
    EXPECT_FLOAT_EQ(1.0f, prop.LidScale());

    // Layer -1 leaves it to the animator to find the layer that has the state. Hop is not playing
    // yet, so minus infinity starts it from its beginning.
    prop.animator->GotoState(-1, Hash("Hop"), -std::numeric_limits<float>::infinity(), 0, 0);
    float time = 0;
    // Uneven steps show that time is summed: after 0.05, 0.05 and 0.03 the clip stands at 0.13 s
    // and the scale at 1.104.
    for (float dt : {0.05f, 0.05f, 0.03f})
    {
        prop.Update(dt);
        time += dt;
        EXPECT_NEAR(1.0f + 0.8f * time, prop.LidScale(), 1e-5f) << time;
    }
    // Past its end a clip that does not loop holds its last value.
    prop.Update(0.5f);
    EXPECT_NEAR(1.2f, prop.LidScale(), 1e-5f);

    // Mid-clip, and at half speed.
    prop.animator->GotoState(0, Hash("Hop"), 0.5f, 0, 0);
    // Normalized time 0.5 of a 0.25 s clip is 0.125 s, and 0.1 s at half speed adds 0.05 s, so the
    // scale is 1 + 0.8 * 0.175 = 1.14.
    prop.animator->SetSpeed(0.5f);
    prop.Update(0.1f);
    EXPECT_NEAR(1.0f + 0.8f * (0.125f + 0.05f), prop.LidScale(), 1e-5f);
}

TEST(AnimatorComponent, GotoStateChecksItsLayerAndState)
{
    Prop prop(false, 2);
    {
        EngineLogCapture log;
        // No layer has this state, so the call logs twice: first that the state was not found,
        // then that the layer index, still -1, is invalid.
        prop.animator->GotoState(-1, 12345, 0, 0, 0);
        ASSERT_EQ(2, log.EntryCount());
        // A find result of 0 means the message starts with this text, not merely that it contains
        // it.
        EXPECT_EQ(0u, log.GetEntries()[0].message.find("Animator.GotoState: State could not be found"));
        EXPECT_EQ(0u, log.GetEntries()[1].message.find("Invalid Layer Index"));
    }
    {
        // Edits the constant the animator is playing from, in place, so that layer 1 counts as
        // synchronized for this one call.
        LayerConstant& synchronized = const_cast<LayerConstant&>(*prop.animator->m_ControllerConstant->m_LayerArray[1]);
        synchronized.m_StateMachineMotionSetIndex = 1;
        EngineLogCapture log;
        prop.animator->GotoState(1, Hash("Hop"), 0, 0, 0);
        EXPECT_EQ(1, log.Count("Calling Animator.GotoState on Synchronize layer"));
        // Has to be put back before the updates below, which evaluate both layers from the same
        // constant.
        synchronized.m_StateMachineMotionSetIndex = 0;
    }
    {
        EngineLogCapture log;
        // The controller has only layers 0 and 1.
        prop.animator->GotoState(7, Hash("Hop"), 0, 0, 0);
        EXPECT_EQ(1, log.Count("Invalid Layer Index"));
    }
    // Minus infinity on the playing state does nothing; the second call of a frame wins.
    prop.Update(0.1f);
    prop.animator->GotoState(0, Hash("Idle"), -std::numeric_limits<float>::infinity(), 0, 0);
    // No request is left pending, so the next update would simply carry on with Idle.
    EXPECT_FALSE(prop.animator->m_ControllerMemory->m_StateMachineMemory[0]->m_ActiveGotoState);
    prop.animator->GotoState(0, Hash("Hop"), 0.25f, 0, 0);
    prop.animator->GotoState(0, Hash("Hop"), 0.75f, 0, 0);
    // A step of zero carries out the pending request without moving time on, so the normalized
    // time read below is exactly the requested 0.75.
    prop.Update(0.0f);
    Animator::StateInfo info;
    ASSERT_TRUE(prop.animator->GetLayerStateInfo(0, false, info));
    EXPECT_EQ(Hash("Hop"), info.nameID);
    EXPECT_FLOAT_EQ(0.75f, info.normalizedTime);
}

// A looping clip that blends its loop closes it on an additive layer too:
// a ramp of the lid's x from 0 to 1 cancels on both layers, so the additive
// layer adds nothing on top of the base.
TEST(AnimatorComponent, AnAdditiveLayerBlendsTheLoopOfALoopBlendClip)
{
    Ardyn::GameObject* root = CreateGameObject("Prop", "Transform", nullptr);
    Transform* lid = CreateGameObject("Lid", "Transform", nullptr)->GetTransform();
    lid->SetParent(root->GetTransform());
    AnimationClip* ramp = NewAsset<AnimationClip>("Ramp");
    GenericClipSettings settings;
    settings.loopBlend = true;
    // The lid's x equals the clip time, so without the loop blend the updates below would read
    // 0.25 and then 0.5 on the base layer alone.
    BuildGenericClip(*ramp, {{TransformBinding("Lid", 1), {Line(0, 0, 1, 1), Flat(0), Flat(0)}}}, 0, 1, true,
                     settings);
    memory::ChainedAllocator allocator;
    ControllerConstant* constant = SingleClipController(allocator, {"Ramp"}, 2);
    LayerConstant& additive = *constant->m_LayerArray[1];
    additive.m_LayerBlendingMode = 1;
    // At full weight, anything the additive layer failed to cancel would show undiminished in the
    // lid's position.
    additive.m_DefaultWeight = 1.0f;
    AnimatorController* controller = NewAsset<AnimatorController>("Ramps");
    // Each of the two layers has its own clip entry, and both entries are the same ramp.
    LoadFromRecord(*controller, ControllerRecord("Ramps", *constant, allocator, movanta::TOSVector(),
                                                 {ramp->GetInstanceID(), ramp->GetInstanceID()}));
    Animator* animator = static_cast<Animator*>(AddComponentFromScript(*root, "Animator"));
    animator->SetController(controller);
    Animator* list[] = {animator};
    for (float dt : {0.25f, 0.25f})
    {
        UpdateAnimators(list, 1, dt, true, true, dt);
        EXPECT_NEAR(0.0f, lid->GetLocalPosition().x, 1e-5f) << dt;
    }
    DestroyObjectImmediate(root);
    DestroyObjectImmediate(controller);
    DestroyObjectImmediate(ramp);
}

// A blend tree of 128 leaves, all weighted at once (seven levels of
// one-dimensional nodes halfway between their two children): clip k holds
// the lid's x at k, so the layer's value is their mean, 63.5, only when
// every leaf's value takes part.
TEST(AnimatorComponent, ValuesBlendOverEveryLeafOfALargeBlendTree)
{
    const uint32_t kLeaves = 128;
    Ardyn::GameObject* root = CreateGameObject("Prop", "Transform", nullptr);
    Transform* lid = CreateGameObject("Lid", "Transform", nullptr)->GetTransform();
    lid->SetParent(root->GetTransform());
    std::vector<AnimationClip*> clips;
    std::vector<int> clipIDs;
    for (uint32_t k = 0; k < kLeaves; ++k)
    {
        AnimationClip* clip = NewAsset<AnimationClip>("Level");
        // The value is constant over the clip, so the time at which the tree is evaluated does not
        // affect the result.
        BuildGenericClip(*clip, {{TransformBinding("Lid", 1), {Flat(float(k)), Flat(0), Flat(0)}}}, 0, 1, true);
        clips.push_back(clip);
        clipIDs.push_back(clip->GetInstanceID());
    }

    memory::ChainedAllocator allocator;
    // Nodes in breadth-first order: node n's children are 2n + 1 and 2n + 2;
    // the last kLeaves nodes are the leaves, clip IDs 1.. in order.
    const uint32_t nodeCount = 2 * kLeaves - 1;
    BlendTreeConstant* tree = memory::NewBlob<BlendTreeConstant>(allocator);
    OffsetPtr<BlendTreeNodeConstant>* nodes =
        memory::NewBlobArray<OffsetPtr<BlendTreeNodeConstant>>(allocator, nodeCount);
    for (uint32_t n = 0; n < nodeCount; ++n)
    {
        BlendTreeNodeConstant* node = memory::NewBlob<BlendTreeNodeConstant>(allocator);
        // Of the 255 nodes, 0 to 126 blend two children and 127 to 254 are leaves. Node 126 has
        // children 253 and 254, the last two.
        if (n < kLeaves - 1)
        {
            node->m_BlendType = 0;
            node->m_BlendEventID = 1000;
            node->m_ChildCount = 2;
            uint32_t* children = memory::NewBlobArray<uint32_t>(allocator, 2);
            children[0] = 2 * n + 1;
            children[1] = 2 * n + 2;
            node->m_ChildIndices.Set(children);
            Blend1dDataConstant* data = memory::NewBlob<Blend1dDataConstant>(allocator);
            float* thresholds = memory::NewBlobArray<float>(allocator, 2);
            // With thresholds 0 and 1, a parameter of 0.5 gives each child half of its parent's
            // weight.
            thresholds[0] = 0;
            thresholds[1] = 1;
            data->m_ChildCount = 2;
            data->m_ChildThresholdArray.Set(thresholds);
            node->m_Blend1dData.Set(data);
        }
        else
        {
            // Clip IDs count from 1 and clip indices from 0: node 127 is leaf 0 with clip ID 1,
            // node 254 is leaf 127 with clip ID 128.
            const uint32_t leaf = n - (kLeaves - 1);
            node->m_ClipID = leaf + 1;
            node->m_ClipIndex = leaf;
            node->m_Duration = 1;
        }
        nodes[n].Set(node);
    }
    tree->m_NodeCount = nodeCount;
    tree->m_NodeArray.Set(nodes);
    StateConstant* state =
        CreateStateConstant(nullptr, 0, 1, false, false, 0, &tree, 1, Hash("Mix"), Hash("Mix"), 0, true, allocator);
    state->m_PathID = Hash("Base Layer.Mix");
    StateMachineConstant* machine = CreateStateMachineConstant(&state, 1, 0, nullptr, 0, 1, allocator);
    LayerConstant* layer = CreateLayerConstant(0, 0, allocator);
    ValueArrayConstant* parameters = NewParameters(allocator, {kFloatType});
    ValueArray* defaults = MakeValueArray(*parameters, allocator);
    // This one parameter drives all the inner nodes. Halved over seven levels, a leaf's weight is
    // 1/128.
    defaults->m_FloatValues[0] = 0.5f;
    ControllerConstant* constant =
        CreateControllerConstant(1, &layer, 1, &machine, parameters, defaults, allocator);

    AnimatorController* controller = NewAsset<AnimatorController>("Mixes");
    // The order of clipIDs must match m_ClipIndex, so that leaf k plays the clip holding k.
    LoadFromRecord(*controller, ControllerRecord("Mixes", *constant, allocator, movanta::TOSVector(), clipIDs));
    Animator* animator = static_cast<Animator*>(AddComponentFromScript(*root, "Animator"));
    animator->SetController(controller);
    Animator* list[] = {animator};
    UpdateAnimators(list, 1, 0.1f, true, true, 0.1f);
    // Losing even clip 1 would lower the sum by 1/128, about 0.0078, which is well outside the
    // tolerance.
    EXPECT_NEAR(63.5f, lid->GetLocalPosition().x, 1e-3f);
    DestroyObjectImmediate(root);
    DestroyObjectImmediate(controller);
    for (AnimationClip* clip : clips)
        DestroyObjectImmediate(clip);
}

TEST(AnimatorComponent, StringToHashIsZlibsCrcAndZeroForEmpty)
{
    // The last name has bytes above 127, which would give a different checksum if they were
    // sign-extended on the way in.
    const char* names[] = {"Hop", "Base Layer.Idle", "\xc3\xa9t\xc3\xa9"};
    for (const char* name : names)
    {
        // The checksum is unsigned and the hash signed, so the cast compares the same 32 bits.
        EXPECT_EQ(int32_t(Crc32Finish(Crc32Update(Crc32Init(), name, std::strlen(name)))),
                  AnimatorStringToHash(name, std::strlen(name)));
    }
    EXPECT_EQ(0, AnimatorStringToHash("", 0));
    // A null pointer is accepted as long as the length is 0.
    EXPECT_EQ(0, AnimatorStringToHash(nullptr, 0));
}

TEST(AnimatorComponent, DisabledAnimatorsLeaveTheListAndADestroyedChildIsSkipped)
{
    // Hop loops here, so the clip is still playing when the lid disappears.
    Prop prop(true);
    prop.animator->SetEnabled(false);
    EXPECT_EQ(-1, prop.animator->m_NormalListIndex);
    prop.animator->SetEnabled(true);
    EXPECT_NE(-1, prop.animator->m_NormalListIndex);
    prop.animator->GotoState(0, Hash("Hop"), 0, 0, 0);
    prop.Update(0.1f);
    // The animator has already written to this transform and is given no notice by the test; the
    // update below has to cope with the target being gone.
    DestroyObjectImmediate(prop.lid->GetGameObject());
    prop.lid = nullptr;
    prop.Update(0.1f);
    // Nothing is left to measure: getting through the update without crashing is the result.
    SUCCEED();
}

TEST(AnimatorComponent, UnscaledUpdateModeAdvancesByRealTimeWhenTimeStands)
{
    Prop normal;
    Prop unscaled;
    // Mode 2 makes the animator advance by the last argument of UpdateAnimators instead of the
    // scaled step.
    unscaled.animator->SetUpdateMode(2);
    for (Prop* prop : {&normal, &unscaled})
        prop->animator->GotoState(0, Hash("Hop"), 0, 0, 0);
    Animator* list[] = {normal.animator, unscaled.animator};
    // Time scale 0: no scaled time passes, 0.1 s of real time does.
    UpdateAnimators(list, 2, 0.0f, true, true, 0.1f);
    EXPECT_FLOAT_EQ(1.0f, normal.LidScale());
    EXPECT_NEAR(1.0f + 0.8f * 0.1f, unscaled.LidScale(), 1e-5f);
    // Speed scales either.
    unscaled.animator->SetSpeed(0.5f);
    // The first update gave 0.1 s and this one gives 0.1 * 0.5 = 0.05 s, so the clip stands at
    // 0.15 s and the scale at 1.12.
    UpdateAnimators(list, 2, 0.0f, true, true, 0.1f);
    EXPECT_NEAR(1.0f + 0.8f * 0.15f, unscaled.LidScale(), 1e-5f);
}

TEST(AnimatorComponent, TheAvatarRootIsTheSubtreeMatchingMostSkeletonPaths)
{
    // Skeleton: root, "Hips", "Hips/Spine", "Hips/Leg".
    memory::ChainedAllocator allocator;
    // The first list gives each node's parent: the root has none, Hips is below the root, and
    // Spine and Leg are both below Hips. The second gives the hashes of their paths.
    skeleton::Skeleton* skeleton =
        MakeSkeleton(allocator, {-1, 0, 1, 1}, {0, Hash("Hips"), Hash("Hips/Spine"), Hash("Hips/Leg")});
    AvatarConstant* constant = CreateAvatarConstant(skeleton, skeleton::MakeSkeletonPose(*skeleton, allocator),
                                                    skeleton::MakeSkeletonPose(*skeleton, allocator), nullptr,
                                                    nullptr, -1, xform(), allocator);
    Avatar* avatar = NewAsset<Avatar>("Body");
    LoadFromRecord(*avatar, AvatarRecord("Body", *constant, allocator));

    // Prop / Decoy / Hips / Spine (one match deep), then Prop / Rig / Hips / {Spine, Leg}.
    Ardyn::GameObject* prop = CreateGameObject("Prop", "Transform", nullptr);
    auto child = [](Transform& parent, const char* name) {
        Transform* transform = CreateGameObject(name, "Transform", nullptr)->GetTransform();
        transform->SetParent(&parent);
        return transform;
    };
    Transform* decoy = child(*prop->GetTransform(), "Decoy");
    // Arm is not a skeleton path, so below Decoy only Hips matches, while below Rig Hips,
    // Hips/Spine and Hips/Leg all do.
    child(*child(*decoy, "Hips"), "Arm");
    Transform* rig = child(*prop->GetTransform(), "Rig");
    Transform* hips = child(*rig, "Hips");
    child(*hips, "Spine");
    child(*hips, "Leg");
    Animator* animator = static_cast<Animator*>(AddComponentFromScript(*prop, "Animator"));
    // Without an avatar the root is the animator's own transform.
    EXPECT_EQ(prop->GetTransform(), &animator->GetAvatarRoot());
    animator->SetAvatar(avatar);
    EXPECT_EQ(rig, &animator->GetAvatarRoot());
    // On a tie the first depth-first wins.
    child(*decoy->GetChild(0), "Spine");
    // Decoy now matches the same three paths as Rig, and the extra Arm does not count against it.
    // It was added to the prop first, so it wins, and the new root is found without setting the
    // avatar again.
    child(*decoy->GetChild(0), "Leg");
    EXPECT_EQ(decoy, &animator->GetAvatarRoot());
    DestroyObjectImmediate(prop);
    DestroyObjectImmediate(avatar);
}

TEST(AnimatorComponent, CullingByRenderersWithNoneBelowAdvancesButWritesNothing)
{
    Prop prop;
    // Mode 1 ties writing to the visibility of the gathered renderers. With nothing to gather, the
    // animator ends up invisible.
    prop.animator->SetCullingMode(1);
    prop.animator->GatherCullingRenderers();
    EXPECT_FALSE(prop.animator->GetVisible());
    prop.animator->GotoState(0, Hash("Hop"), 0, 0, 0);
    prop.Update(0.1f);
    // The update ran but left the transform alone; the layer state read next shows that time still
    // passed.
    EXPECT_FLOAT_EQ(1.0f, prop.LidScale());
    Animator::StateInfo info;
    ASSERT_TRUE(prop.animator->GetLayerStateInfo(0, false, info));
    EXPECT_EQ(Hash("Hop"), info.nameID);
    EXPECT_NEAR(0.1f / 0.25f, info.normalizedTime, 1e-5f);
    // Mode 0 always writes.
    prop.animator->SetCullingMode(0);
    prop.animator->GatherCullingRenderers();
    // The 0.1 s spent invisible counts: the clip is now at 0.15 s and the scale at 1.12.
    prop.Update(0.05f);
    EXPECT_NEAR(1.0f + 0.8f * 0.15f, prop.LidScale(), 1e-5f);
}

// Gathering again (a renderer added) starts from what the renderers report
// of themselves: one still on screen keeps the animator visible when
// another leaves the screen.
TEST(AnimatorComponent, CullingAsksTheRenderersOwnVisibilityAfterAGatherAgain)
{
    Prop prop;
    Renderer* lid = static_cast<Renderer*>(AddComponentFromScript(*prop.lid->GetGameObject(), "MeshRenderer"));
    ASSERT_NE(nullptr, lid);
    prop.animator->SetCullingMode(1);
    prop.animator->GatherCullingRenderers();
    lid->EnterVisibleSet();
    EXPECT_TRUE(prop.animator->GetVisible());
    // Adding a renderer to the animator's own object makes it gather again, and that must not lose
    // the lid's earlier report.
    Renderer* own = static_cast<Renderer*>(AddComponentFromScript(*prop.root, "MeshRenderer"));
    ASSERT_NE(nullptr, own);
    own->EnterVisibleSet();
    // Only the new renderer leaves the screen. A count restarted from zero at the second gathering
    // would now wrongly reach none visible.
    own->LeaveVisibleSet();
    EXPECT_TRUE(prop.animator->GetVisible()) << "the lid is still on screen";
    lid->LeaveVisibleSet();
    EXPECT_FALSE(prop.animator->GetVisible());
    DestroyObjectImmediate(own);
    DestroyObjectImmediate(lid);
}

TEST(AnimatorComponent, CullingFollowsTheRenderersBelow)
{
    Prop prop;
    Renderer* renderer =
        static_cast<Renderer*>(AddComponentFromScript(*prop.lid->GetGameObject(), "MeshRenderer"));
    ASSERT_NE(nullptr, renderer);
    prop.animator->SetCullingMode(1);
    prop.animator->GatherCullingRenderers();
    // The flag keeps its value until a gathered renderer reports.
    EXPECT_TRUE(prop.animator->GetVisible());
    prop.animator->GotoState(0, Hash("Hop"), 0, 0, 0);
    // Still visible, so the first 0.05 s is written and the scale is 1.04.
    prop.Update(0.05f);
    EXPECT_NEAR(1.0f + 0.8f * 0.05f, prop.LidScale(), 1e-5f);

    renderer->LeaveVisibleSet();
    EXPECT_FALSE(prop.animator->GetVisible());
    // The clip moves on to 0.1 s, but the lid keeps the 1.04 written before.
    prop.Update(0.05f);
    EXPECT_NEAR(1.0f + 0.8f * 0.05f, prop.LidScale(), 1e-5f);

    // Invisible, the state still advanced: the next visible write shows it.
    renderer->EnterVisibleSet();
    EXPECT_TRUE(prop.animator->GetVisible());
    // The clip reaches 0.15 s, and the scale jumps from 1.04 to 1.12 in one write.
    prop.Update(0.05f);
    EXPECT_NEAR(1.0f + 0.8f * 0.15f, prop.LidScale(), 1e-5f);

    // A destroyed renderer leaves the list; none is left visible.
    DestroyObjectImmediate(renderer);
    EXPECT_FALSE(prop.animator->GetVisible());

    // One added to the animator's own object is gathered at once.
    Renderer* own = static_cast<Renderer*>(AddComponentFromScript(*prop.root, "MeshRenderer"));
    own->EnterVisibleSet();
    EXPECT_TRUE(prop.animator->GetVisible());
}
