/*
 * Drives an Animation component through play, queue, cross-fade, blend, stop and culling calls and
 * checks the states, the queue and the pose that result. The AnimationComponent fixture builds a
 * root with a child "Arm"; a test makes clips with NewClip, hands them to the component with Use,
 * starts them, and then moves time with Update or applies the pose with Sample. Most results are
 * read back as the arm's x, which a clip moves in a straight line, so expected values are simple
 * fractions of the clip's end value. The fixture owns the clips in m_Clips, and clips made in
 * other ways have to be added there to be destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/ModuleInterfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Tests/Animation/AnimationTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace AnimationTests;

namespace
{
// Compares the owner's address, so a different component of the same kind does not count. An empty
// list gives false.
bool InList(List<Animation>& list, Animation& animation)
{
    for (ListNode<Animation>* node = list.front(); node != nullptr && node != list.end(); node = node->GetNext())
        if (node->GetOwner() == &animation)
            return true;
    return false;
}

// A root with an Animation component and a child "Arm"; clips move the
// arm's x from 0 to a clip's own value over one second.
class AnimationComponent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = &NewGameObject("Root", nullptr, "Animation");
        m_Arm = &NewGameObject("Arm", &TransformOf(*m_Root));
        m_Animation = m_Root->QueryComponent<Animation>();
        // With automatic play off, a state runs only when a test starts it.
        m_Animation->SetPlayAutomatically(false);
        // Play stamps states with the time manager's clock, so this is time zero for the offsets
        // given to Update.
        m_Start = GetTimeManager().GetCurTime();
    }
    void TearDown() override
    {
        // The component goes before the clips its list points to. The clips are objects of their
        // own and are not children of the root, so they are destroyed one by one.
        DestroyObjectImmediate(m_Root);
        for (AnimationClip* clip : m_Clips)
            DestroyObjectImmediate(clip);
    }

    // The fixture keeps ownership of the clip; a test must not destroy it. With armX 4 and length
    // 1 the arm is at x = 2 after half a second.
    AnimationClip& NewClip(const char* name, float armX, int wrapMode = 0, float length = 1.0f)
    {
        AnimationClip* clip = NewObject<AnimationClip>();
        clip->SetName(name);
        const AnimationCurve curve = Line(0, 0, length, armX);
        clip->SetCurve("Arm", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.x", &curve);
        clip->SetWrapMode(wrapMode);
        m_Clips.push_back(clip);
        return *clip;
    }
    // The component's clip list is the clips, in order.
    void Use(std::vector<AnimationClip*> clips)
    {
        // Null pointers and repeated clips are passed on as they are, since a test relies on both.
        Animation::Clips list;
        for (AnimationClip* clip : clips)
            list.push_back(PPtr<AnimationClip>(clip));
        m_Animation->SetClips(list);
    }
    // The offset counts from m_Start, not from the previous update: two calls with 0.5 evaluate
    // the same moment.
    void Update(double seconds) { m_Animation->UpdateAnimation(m_Start + seconds); }
    float ArmX() { return TransformOf(*m_Arm).GetLocalPosition().x; }
    // GetState gives null for an unknown name and the result is dereferenced here, so the name
    // must belong to a state of the component.
    AnimationState& State(const char* name) { return *m_Animation->GetState(name); }

    Ardyn::GameObject* m_Root = nullptr;
    Ardyn::GameObject* m_Arm = nullptr;
    Animation* m_Animation = nullptr;
    std::vector<AnimationClip*> m_Clips;
    double m_Start = 0.0;
};
} // namespace

TEST_F(AnimationComponent, StatesAreBuiltPerClipEntryAndFoundByExactName)
{
    AnimationClip& walk = NewClip("Walk", 1);
    // The null entry counts as a clip but gets no state, and the repeated clip gets a second one:
    // three entries, two states.
    Use({&walk, nullptr, &walk});
    EXPECT_EQ(3, m_Animation->GetClipCount());
    m_Animation->BuildAnimationStates();
    ASSERT_EQ(2, m_Animation->GetStateCount());
    EXPECT_EQ("Walk", m_Animation->GetStateAtIndex(0)->GetName());
    EXPECT_EQ("Walk", m_Animation->GetStateAtIndex(1)->GetName());
    // When two states share a name, the lookup returns the first.
    EXPECT_EQ(m_Animation->GetStateAtIndex(0), m_Animation->GetState("Walk"));
    // The name begins with that of an existing state, so this would fail if a partial match were
    // enough.
    EXPECT_EQ(nullptr, m_Animation->GetState("Walk - Queued Clone"));

    EngineLogCapture log;
    AnimationClip& generic = NewClip("Generic", 1);
    // A generic clip is refused when states are built: it stays in the clip list, gets no state,
    // and one message names both the clip and the component.
    generic.SetAnimationType(AnimationClip::kGeneric);
    m_Animation->RemoveClip(walk);
    Use({&generic});
    EXPECT_EQ(0, m_Animation->GetStateCount());
    m_Animation->BuildAnimationStates();
    EXPECT_EQ(0, m_Animation->GetStateCount());
    EXPECT_EQ(1, log.Count("The AnimationClip 'Generic' used by the Animation component 'Root' must be marked as "
                           "Legacy."));
}

TEST_F(AnimationComponent, PlayWithModeOneQueuesAClone)
{
    Use({&NewClip("Walk", 1)});
    EXPECT_TRUE(m_Animation->Play("Walk", Animation::kQueueWithPlay));
    EXPECT_EQ(1, m_Animation->GetQueueLength());
    // The source state comes first and its clone is appended after it. The clone's longer name
    // keeps a lookup of "Walk" on the source, while the parent name still ties the two together.
    ASSERT_EQ(2, m_Animation->GetStateCount());
    AnimationState& clone = *m_Animation->GetStateAtIndex(1);
    EXPECT_EQ("Walk - Queued Clone", clone.GetName());
    EXPECT_EQ("Walk", clone.GetParentName());
    EXPECT_TRUE(clone.HasFlag(AnimationState::kAutoCleanup));

    EngineLogCapture log;
    // Play returns true even for an unknown name; the failure shows only in the log.
    EXPECT_TRUE(m_Animation->Play("Missing", 0));
    EXPECT_EQ(1, log.Count("The animation state Missing could not be played because it couldn't be found!"));
}

TEST_F(AnimationComponent, CrossFadesStopOrFadeTheOtherStatesByPlayMode)
{
    Use({&NewClip("A", 1, 2), &NewClip("B", 2, 2), &NewClip("C", 3, 2)});
    // A and B stay together on one layer and C moves to another, so that stopping the same layer
    // and stopping all give different results for C.
    State("C").SetLayer(1);
    const struct
    {
        // The columns are the play mode, the fade length in seconds, whether C is faded too, and
        // whether A is switched off without a fade. A length of 0.001 is short enough to count as
        // no fade at all.
        int mode;
        float fade;
        bool cFades;
        bool aStopsAtOnce;
    } cases[] = {
        {Animation::kStopSameLayer, 0.3f, false, false},
        {Animation::kStopAll, 0.3f, true, false},
        {Animation::kStopSameLayer, 0.001f, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        for (const char* name : {"A", "C"})
        {
            // The previous case ended with Stop, so A and C have to be running at full weight
            // again before each cross-fade.
            State(name).SetEnabled(true);
            State(name).SetWeightImmediate(1.0f, false);
        }
        // This entry waits behind the running states. It is on A's layer, which every case
        // affects, so the cross-fade has to drop it.
        m_Animation->QueueCrossFade("A", 0, Animation::kCompleteOthers, 0);
        m_Animation->CrossFade("B", c.fade, c.mode);
        EXPECT_TRUE(State("B").IsEnabled());
        EXPECT_EQ(c.aStopsAtOnce, !State("A").IsEnabled());
        if (c.aStopsAtOnce)
        {
            // No update runs between the cross-fade and these checks: CrossFade itself has already
            // moved the whole weight from A to B.
            EXPECT_EQ(0.0f, State("A").GetWeight());
            EXPECT_EQ(1.0f, State("B").GetWeight());
        }
        else
            EXPECT_TRUE(State("A").IsFading() && State("A").HasFlag(AnimationState::kStopWhenFaded));
        EXPECT_EQ(c.cFades, State("C").IsFading());
        // The queue loses the entries of the affected layers.
        EXPECT_EQ(0, m_Animation->GetQueueLength());
        m_Animation->Stop();
    }
}

TEST_F(AnimationComponent, StopNamedStopsTheQueuedClonesOfItsState)
{
    Use({&NewClip("Walk", 1, 1), &NewClip("Run", 2, 1)});
    m_Animation->Play("Walk", 0);
    // kPlayNow starts the clone at once, while the two kCompleteOthers clones below stay in the
    // queue. This gives one running and one waiting clone of Walk, and one waiting clone of Run.
    AnimationState* running = m_Animation->QueueCrossFade("Walk", 0, Animation::kPlayNow, 0);
    m_Animation->QueueCrossFade("Walk", 0, Animation::kCompleteOthers, 0);
    m_Animation->QueueCrossFade("Run", 0, Animation::kCompleteOthers, 0);
    ASSERT_NE(nullptr, running);
    EXPECT_TRUE(m_Animation->IsPlayingNamed("Walk"));
    m_Animation->StopNamed("Walk");
    EXPECT_FALSE(running->IsEnabled());
    EXPECT_FALSE(m_Animation->IsPlayingNamed("Walk"));
    // Only Run's clone is left; the waiting clone of Walk went with its source.
    EXPECT_EQ(1, m_Animation->GetQueueLength());
}

TEST_F(AnimationComponent, CullingTypesAboveOneAreStoredAsOne)
{
    m_Animation->SetCullingType(3);
    EXPECT_EQ(1, m_Animation->GetCullingType());
    // Back to 0, so that the 1 read at the end can only come from the changed record.
    m_Animation->SetCullingType(0);
    // A stored 2 reads as 1.
    Animation* other = m_Arm->QueryComponent<Animation>();
    EXPECT_EQ(nullptr, other);
    dynamic_array<unsigned char> record(kMemTempAllocId);
    // A culling type of 0 is written as four zero bytes. Putting 2 in the first of them makes the
    // int 2 in little-endian order.
    WriteObjectToMemory(*m_Animation, record, 0);
    // The culling type is the record's last int.
    record[record.size() - 4] = 2;
    ReadObjectFromMemory(*m_Animation, record, 0);
    EXPECT_EQ(1, m_Animation->GetCullingType());
}

TEST_F(AnimationComponent, RendererCullingKeepsInvisibleComponentsOutOfTheLists)
{
    // Gives the component a renderer to be culled by; nothing in the test makes it visible.
    Ardyn::GameObject& body = NewGameObject("Body", &TransformOf(*m_Root), "MeshRenderer");
    Use({&NewClip("Walk", 1, 2)});
    m_Animation->SetCullingType(1);
    m_Animation->Play("Walk", 0);
    AnimationManager& manager = *AnimationManager::Get();
    // The state is playing, yet the component is in neither list, so the manager's walks pass it
    // by.
    EXPECT_FALSE(InList(manager.GetFrameList(), *m_Animation));
    EXPECT_FALSE(InList(manager.GetFixedStepList(), *m_Animation));
    // Changing the culling type updates the lists at once, with no further Play or update.
    m_Animation->SetCullingType(0);
    EXPECT_TRUE(InList(manager.GetFrameList(), *m_Animation));
    // The component moves from one list to the other and is not left in both, which would let it
    // be updated twice.
    m_Animation->SetAnimatePhysics(true);
    EXPECT_TRUE(InList(manager.GetFixedStepList(), *m_Animation));
    EXPECT_FALSE(InList(manager.GetFrameList(), *m_Animation));
    (void)body;
}

TEST_F(AnimationComponent, AddClipAddsTheClipItselfOrANamedCopy)
{
    AnimationClip& walk = NewClip("Walk", 1);
    Use({});
    // The full frame range under the clip's own name needs no copy, so the list holds the very
    // same object.
    m_Animation->AddClip(walk, "Walk", Animation::kWholeClipFirstFrame, Animation::kWholeClipLastFrame, false);
    Animation::Clips clips = m_Animation->GetClips();
    EXPECT_EQ(&walk, clips[0].Resolve());
    // A different name needs a clip of its own, because renaming the original would change it for
    // its other users.
    m_Animation->AddClip(walk, "Stroll", Animation::kWholeClipFirstFrame, Animation::kWholeClipLastFrame, false);
    clips = m_Animation->GetClips();
    AnimationClip* copy = clips[1].Resolve();
    ASSERT_NE(nullptr, copy);
    // The copy is a new object that NewClip did not register, so it is added here for TearDown to
    // destroy.
    m_Clips.push_back(copy);
    EXPECT_NE(&walk, copy);
    EXPECT_STREQ("Stroll", copy->GetName());
    EXPECT_EQ(1u, copy->GetPositionCurves().size());
    // A frame range crops the copy (sample rate 60: frames 0 to 30 are half
    // a second).
    m_Animation->AddClip(walk, "Half", 0, 30, false);
    clips = m_Animation->GetClips();
    AnimationClip* half = clips[2].Resolve();
    m_Clips.push_back(half);
    EXPECT_FLOAT_EQ(0.5f, half->GetRange().second);
}

TEST_F(AnimationComponent, TwoFullWeightStatesOfOneLayerBlendEvenly)
{
    // At half a second A gives x = 1 and B gives x = 2; equal weights on one layer make 1.5.
    Use({&NewClip("A", 2, 2), &NewClip("B", 4, 2)});
    m_Animation->Blend("A", 1.0f, 0.0f);
    m_Animation->Blend("B", 1.0f, 0.0f);
    Update(0.5);
    EXPECT_FLOAT_EQ(1.5f, ArmX());
    // A higher layer at a quarter leaves three quarters to the lower one.
    State("B").SetLayer(1);
    // The layer has just changed, so the states are marked to be sorted again before the next
    // sample.
    State("B").SetDirtyBits(AnimationState::kResortStates);
    State("B").SetWeightImmediate(0.25f, false);
    m_Animation->Sample();
    // The same moment as before: the clips still give 1 and 2 and only the weights differ, which
    // makes 0.25 * 2 + 0.75 * 1 = 1.25.
    Update(0.5);
    EXPECT_FLOAT_EQ(0.25f * 2.0f + 0.75f * 1.0f, ArmX());
}

TEST_F(AnimationComponent, OppositeQuaternionsBlendAlongTheShortArc)
{
    AnimationClip& a = NewClip("A", 0, 2);
    AnimationClip& b = NewClip("B", 0, 2);
    // q and -q are the same rotation. Added with equal weights and no sign correction they would
    // cancel to zero, so the blend has to flip one of them first.
    const Quaternionf q = Normalize(Quaternionf(0, 0.2f, 0, 1));
    for (AnimationClip* clip : {&a, &b})
    {
        const float sign = clip == &a ? 1.0f : -1.0f;
        for (int c = 0; c < 4; ++c)
        {
            // Two equal keys hold the component constant. A single key would not do, because such
            // a curve is bound but not written.
            const AnimationCurve component = Points({{0, sign * q[c]}, {1, sign * q[c]}});
            const char* names[] = {"m_LocalRotation.x", "m_LocalRotation.y", "m_LocalRotation.z", "m_LocalRotation.w"};
            clip->SetCurve("Arm", ClassID::Transform, PPtr<MonoScript>(), names[c], &component);
        }
    }
    Use({&a, &b});
    m_Animation->Blend("A", 1.0f, 0.0f);
    m_Animation->Blend("B", 1.0f, 0.0f);
    Update(0.25);
    const Quaternionf result = TransformOf(*m_Arm).GetLocalRotation();
    // Either sign of the result is the same rotation, hence the absolute value of the dot product.
    EXPECT_NEAR(1.0f, std::fabs(Dot(result, q)), 1e-5f);
}

TEST_F(AnimationComponent, QueuedClipsWaitForTheStatesTheyFollow)
{
    Use({&NewClip("Loop", 1, AnimationState::kWrapLoop), &NewClip("Once", 1, AnimationState::kWrapClampOnce),
         &NewClip("Next", 5, AnimationState::kWrapClampOnce)});
    m_Animation->Play("Loop", 0);
    // A kCompleteOthers entry waits until the other states end. A looping state does not end, so
    // the clone is still waiting after one and after two full passes.
    AnimationState* behindLoop = m_Animation->QueueCrossFade("Next", 0, Animation::kCompleteOthers, 0);
    for (double t : {0.5, 1.5, 2.5})
    {
        Update(t);
        EXPECT_FALSE(behindLoop->IsEnabled()) << t;
    }
    // Playing another clip stops the loop and also empties the queue, so the clone that waited
    // behind it is dropped.
    m_Animation->Play("Once", 0);
    EXPECT_EQ(0, m_Animation->GetQueueLength());
    AnimationState* behindOnce = m_Animation->QueueCrossFade("Next", 0, Animation::kCompleteOthers, 0);
    // Once was enabled at the start time, so its time restarts there.
    Update(0.5);
    EXPECT_FALSE(behindOnce->IsEnabled());
    // Once lasts one second, so at 1.1 it has ended; the clone starts in that same update and
    // leaves the queue.
    Update(1.1);
    EXPECT_TRUE(behindOnce->IsEnabled());
    EXPECT_EQ(0, m_Animation->GetQueueLength());
}

TEST_F(AnimationComponent, AStateThatStopsIsSampledOnceMoreAtItsLastFrame)
{
    Use({&NewClip("Once", 4, AnimationState::kWrapClampOnce)});
    m_Animation->Play("Once", 0);
    Update(0.5);
    EXPECT_FLOAT_EQ(2.0f, ArmX());
    // The update jumps past the clip's end at one second. The state is switched off, but its end
    // value of 4 is still applied; without that last sample the arm would stay at 2.
    Update(1.5);
    EXPECT_FALSE(State("Once").IsEnabled());
    EXPECT_FLOAT_EQ(4.0f, ArmX());
}

TEST_F(AnimationComponent, ASingleKeyCurveBindsButNeverWrites)
{
    AnimationClip& clip = NewClip("Hold", 1, 2);
    // The only key has the value 9, so a write would show at once against the scale's default of
    // 1.
    const AnimationCurve single = Points({{0, 9}});
    clip.SetCurve("Arm", ClassID::Transform, PPtr<MonoScript>(), "m_LocalScale.y", &single);
    Use({&clip});
    m_Animation->Play("Hold", 0);
    Update(0.5);
    EXPECT_FLOAT_EQ(0.5f, ArmX());
    EXPECT_EQ(1.0f, TransformOf(*m_Arm).GetLocalScale().y);
    // Both curves have a target, the arm's position x and its scale y, although only the first is
    // written.
    EXPECT_EQ(2u, m_Animation->GetCurveTargets().size());
}

TEST_F(AnimationComponent, MaskedAndGenericBlendsAgree)
{
    // 32 qualifying states use the masked blend; one more the generic one.
    std::vector<AnimationClip*> clips;
    for (int i = 0; i < 33; ++i)
        clips.push_back(&NewClip(("S" + std::to_string(100 + i)).c_str(), float(i), 2));
    // Leaves out the last clip, so that exactly 32 states take part in the first blend.
    Use(std::vector<AnimationClip*>(clips.begin(), clips.end() - 1));
    for (int i = 0; i < 32; ++i)
        m_Animation->Blend("S" + std::to_string(100 + i), 1.0f, 0.0f);
    Update(0.5);
    EXPECT_TRUE(m_Animation->IsUsingMaskedBlend());
    const float masked = ArmX();
    // The clips end at 0 to 31, which average 15.5; half way through, that is 7.75.
    EXPECT_FLOAT_EQ(0.5f * 15.5f, masked);

    m_Animation->AddClip(*clips[32], "S132", Animation::kWholeClipFirstFrame, Animation::kWholeClipLastFrame,
                         false);
    m_Animation->Blend("S132", 1.0f, 0.0f);
    // On a layer below the others and with no weight, the 33rd state adds nothing to the pose. It
    // only raises the count past 32, so both ways of blending must give the same x.
    State("S132").SetLayer(-1);
    State("S132").SetDirtyBits(AnimationState::kResortStates);
    State("S132").SetWeightImmediate(0.0f, false);
    m_Animation->Sample();
    EXPECT_FALSE(m_Animation->IsUsingMaskedBlend());
    EXPECT_FLOAT_EQ(masked, ArmX());
}

TEST_F(AnimationComponent, FixedStepComponentsWaitForAFixedStep)
{
    Use({&NewClip("Walk", 1, 2)});
    // Moves the component to the fixed-step list, which the manager's update outside a fixed step
    // does not walk.
    m_Animation->SetAnimatePhysics(true);
    m_Animation->Play("Walk", 0);
    // Outside a fixed step the manager walks the frame list only.
    AnimationManager::Get()->Update();
    EXPECT_EQ(0.0, State("Walk").GetTime());
    EXPECT_TRUE(InList(AnimationManager::Get()->GetFixedStepList(), *m_Animation));
}

TEST_F(AnimationComponent, TheNetworkProviderBuildsStatesAndReadsThem)
{
    Use({&NewClip("Walk", 1, 2), &NewClip("Run", 1, 2)});
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    ASSERT_NE(nullptr, provider);
    // Nothing has built the states yet; asking for their number does so.
    EXPECT_EQ(2, provider->GetNetworkStateCount(*m_Animation));
    // Each record holds enabled, weight and time, and belongs to the state with the same index:
    // the first to Walk, the second to Run. 0.5 and 0.25 are exact in binary, so they can be
    // compared without a tolerance after the round trip.
    NetworkAnimationStateRecord records[2] = {{true, 0.5f, 0.25f}, {false, 0.0f, 0.0f}};
    provider->SetNetworkStates(*m_Animation, records, 2);
    NetworkAnimationStateRecord read[2];
    provider->GetNetworkStates(*m_Animation, read, 2);
    EXPECT_TRUE(read[0].enabled);
    EXPECT_EQ(0.5f, read[0].weight);
    EXPECT_EQ(0.25f, read[0].time);
    EXPECT_FALSE(read[1].enabled);
}

TEST_F(AnimationComponent, AComponentWokenWithoutATimeManagerPlaysFromTimeZero)
{
    // Files read outside the player (tools, the file fuzzer) have no time
    // manager; playing automatically at the wake-up must still work.
    AnimationClip& walk = NewClip("Walk", 2);
    Use({&walk});
    m_Animation->SetClip(&walk);
    m_Animation->SetPlayAutomatically(true);
    // Kept so that the slot can be filled again; TearDown and later tests share the same managers.
    GameManager* time = GetManagerPtrByIndex(kTimeManagerSlot);
    SetManagerByIndex(kTimeManagerSlot, nullptr);
    // Stands for the wake-up, which starts the default clip because automatic play is on.
    m_Animation->OnLoaded(1);
    EXPECT_TRUE(m_Animation->IsPlayingNamed("Walk"));
    // Absolute time, without the m_Start that the Update helper adds: the state began at zero, so
    // 0.5 is half way and the arm is at 1.
    m_Animation->UpdateAnimation(0.5);
    // The checks above do not end the test when they fail, so this line is reached and the manager
    // put back even then.
    SetManagerByIndex(kTimeManagerSlot, time);
    EXPECT_FLOAT_EQ(1.0f, ArmX());
}

TEST_F(AnimationComponent, AComponentEnabledDuringTheWalkRunsFromTheNextUpdate)
{
    // The child "Other" has an Animation of its own, playing but disabled,
    // whose clip holds its child "Leg" at x = 5; the root's clip switches
    // that component on by its m_Enabled field.
    Ardyn::GameObject& other = NewGameObject("Other", &TransformOf(*m_Root), "Animation");
    Ardyn::GameObject& leg = NewGameObject("Leg", &TransformOf(other));
    Animation& second = *other.QueryComponent<Animation>();
    second.SetPlayAutomatically(false);
    AnimationClip& hold = *NewObject<AnimationClip>();
    hold.SetName("Hold");
    // The curve is 5 at both ends, so a single sample at whatever time moves the leg away from 0
    // and shows that the component ran.
    const AnimationCurve five = Line(0, 5, 1, 5);
    hold.SetCurve("Leg", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.x", &five);
    m_Clips.push_back(&hold);
    Animation::Clips list;
    list.push_back(PPtr<AnimationClip>(&hold));
    second.SetClips(list);
    // Played first and disabled afterwards: the state is already running, and switching the
    // component on is all that is needed for it to take effect.
    second.Play("Hold", 0);
    second.SetEnabled(false);

    AnimationClip& wake = *NewObject<AnimationClip>();
    wake.SetName("Wake");
    // Held at 1 from the first key, so the very first sample of Wake enables the other component.
    const AnimationCurve on = Line(0, 1, 1, 1);
    wake.SetCurve("Other", ClassID::Animation, PPtr<MonoScript>(), "m_Enabled", &on);
    m_Clips.push_back(&wake);
    Use({&wake});
    m_Animation->Play("Wake", 0);

    AnimationManager::Get()->Update();
    EXPECT_TRUE(second.GetEnabled());
    EXPECT_TRUE(InList(AnimationManager::Get()->GetFrameList(), second));
    // The component has joined the list during this walk but has not been run by it, so the leg
    // has not moved yet.
    EXPECT_EQ(0.0f, TransformOf(leg).GetLocalPosition().x);
    AnimationManager::Get()->Update();
    EXPECT_EQ(5.0f, TransformOf(leg).GetLocalPosition().x);
}

// The queued clone has a curve table of its own: removing its source's clip
// frees the source's table, never the clone's, and the clone still drives
// the arm when it starts.
TEST_F(AnimationComponent, AQueuedClonePlaysItsClipAfterTheSourceStateIsRemoved)
{
    Use({&NewClip("Once", 1, AnimationState::kWrapClampOnce), &NewClip("Walk", 3, AnimationState::kWrapClampOnce)});
    m_Animation->Play("Once", 0);
    // The clone is still waiting when its source is removed below, so it has to start later
    // without the source state.
    AnimationState* clone = m_Animation->QueueCrossFade("Walk", 0, Animation::kCompleteOthers, 0);
    ASSERT_NE(nullptr, clone);
    Update(0.5);
    EXPECT_FLOAT_EQ(0.5f, ArmX());
    m_Animation->RemoveClipNamed("Walk");
    EXPECT_EQ(nullptr, m_Animation->GetState("Walk"));
    // Once has ended by 1.1, which lets the waiting clone start.
    Update(1.1);
    ASSERT_TRUE(clone->IsEnabled());
    // Sets the time by hand so that the result does not depend on when the clone started: half of
    // 3 is 1.5.
    clone->SetTime(0.5);
    m_Animation->Sample();
    EXPECT_FLOAT_EQ(1.5f, ArmX());
}

// Stopping ends every queued clone: the waiting ones leave the state list at
// once, the running ones in the next update, so queue-and-stop does not grow
// the list.
TEST_F(AnimationComponent, StoppingLeavesNoQueuedClonesBehind)
{
    // Looping clips do not end by themselves, so clones leave the state list only because of the
    // stop.
    Use({&NewClip("Walk", 1, AnimationState::kWrapLoop), &NewClip("Run", 2, AnimationState::kWrapLoop)});
    const struct
    {
        const char* what;
        bool byName;
    } cases[] = {{"Stop", false}, {"StopNamed", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Repeated because a clone left over from one round would raise the count of 5 in the
        // next.
        for (int round = 0; round < 3; ++round)
        {
            m_Animation->Play("Walk", 0);
            m_Animation->QueueCrossFade("Walk", 0, Animation::kPlayNow, 0);
            m_Animation->QueueCrossFade("Walk", 0, Animation::kCompleteOthers, 0);
            m_Animation->QueueCrossFade("Walk", 0, Animation::kCompleteOthers, 0);
            // Two source states, one running clone and two waiting ones.
            EXPECT_EQ(5, m_Animation->GetStateCount());
            if (c.byName)
                m_Animation->StopNamed("Walk");
            else
                m_Animation->Stop();
            EXPECT_EQ(0, m_Animation->GetQueueLength());
            // The two waiting clones are gone already. The running one is stopped but stays in the
            // list until the update below, which brings the count back to the two sources.
            EXPECT_EQ(3, m_Animation->GetStateCount());
            Update(0.1 * (round + 1));
            EXPECT_EQ(2, m_Animation->GetStateCount());
        }
    }
    // A clone of another state stays queued when a name is stopped.
    m_Animation->Play("Walk", 0);
    m_Animation->QueueCrossFade("Run", 0, Animation::kCompleteOthers, 0);
    m_Animation->StopNamed("Walk");
    EXPECT_EQ(1, m_Animation->GetQueueLength());
    // The two source states and the waiting clone of Run.
    EXPECT_EQ(3, m_Animation->GetStateCount());
}
