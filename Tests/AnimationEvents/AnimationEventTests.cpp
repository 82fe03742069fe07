/*
 * Checks animation events, curves on script fields and the scripted animation API through a
 * running Mono domain, mostly by comparing text. The receiving scripts add what they hear to a
 * managed trace; a test fires an event or a clip and then compares that trace, which is emptied by
 * taking it. Larger scenarios run in managed code and hand back a transcript joined with '|'. The
 * fixture puts the player loop on a scripted clock, so that frames have an exact length, and
 * destroys the objects made through it. Script classes come from one assembly, opened on first use
 * and then shared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationCurveBinding.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/ManagedHost/ManagedTestHost.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/ScriptedClock.h"

namespace
{
// The comma expression gives the call a value to initialise a constant with, so the registration
// function is handed over during static initialisation, before a test body runs.
const bool gBindingsInstalled = (SetEngineInternalCallRegistration(RegisterAllInternalCalls), true);

// The image is kept for the whole run. A failed open leaves it null, so the next call tries again.
// It needs a current Mono domain on the calling thread.
MonoImage* FixtureImage()
{
    static MonoImage* image = nullptr;
    if (image == nullptr)
    {
        const std::string path = ManagedTestHost::GetDataFolder() + "/Managed/AnimationEventScripts.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }
    return image;
}

// Uses EXPECT because ASSERT cannot return from a function with a result: a missing class is
// recorded as a failure and null still goes back to the caller.
MonoClass* Class(const char* name)
{
    MonoImage* image = FixtureImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "EventTests", name) : nullptr;
    EXPECT_NE(nullptr, klass) << name;
    return klass;
}

// The tests rely on taking being destructive: a second call with nothing fired in between gives an
// empty string. Entries are joined with '|', oldest first.
std::string TakeTrace()
{
    MonoObject* text = CallScriptingMethodByName(Class("Trace"), "Take", nullptr);
    return ScriptingStringToStdString(reinterpret_cast<MonoString*>(text));
}

// Runs one managed scenario and returns its transcript; a null string from the script becomes an
// empty one. Tests that declare a local struct named Case hide this function.
std::string Case(const char* name)
{
    MonoObject* text = CallScriptingMethodByName(Class("AnimationCases"), name, nullptr);
    return text != nullptr ? ScriptingStringToStdString(reinterpret_cast<MonoString*>(text)) : "";
}

AnimationEvent Event(float time, const char* function)
{
    AnimationEvent event;
    event.time = time;
    event.functionName = function;
    return event;
}

// Each test starts and ends with an empty trace and its own clock, so the order in which tests run
// does not matter.
class AnimationEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ScriptedClock::Install(100.0);
        // The result is dropped on purpose: this only clears what an earlier test may have left.
        TakeTrace();
    }
    void TearDown() override
    {
        // A test may already have destroyed an object, so the pointer is only compared with what
        // its ID finds now and is not followed unless they match.
        for (size_t i = 0; i < m_Objects.size(); ++i)
            if (FindObjectForInstanceID(m_IDs[i]) == m_Objects[i])
                DestroyObjectImmediate(m_Objects[i]);
        // Taken after the destruction, so that anything scripts trace while being destroyed is
        // dropped too.
        TakeTrace();
        TestSupport::ScriptedClock::Remove();
    }

    // A game object named name with the scripts, in this order.
    MonoBehaviour& Make(const char* name, std::vector<const char*> scripts)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        m_Objects.push_back(gameObject);
        m_IDs.push_back(gameObject->GetInstanceID());
        MonoBehaviour* first = nullptr;
        for (const char* script : scripts)
        {
            Component* component = AddComponentWithTypeFromScript(*gameObject, Class(script));
            EXPECT_NE(nullptr, component) << script;
            if (first == nullptr)
                first = static_cast<MonoBehaviour*>(component);
        }
        // The list must name at least one script, since the result refers to the first component.
        // The later ones are reached through the game object.
        return *first;
    }

    // One frame is 0.025 s, so 4 frames make 0.1 s and 40 make a second. The clock has to move
    // before the loop runs, or the frame would see no time pass.
    static void Frame()
    {
        TestSupport::ScriptedClock::Advance(0.025);
        PlayerLoop();
    }

    // Parallel to m_IDs: entry i of both describes the same object, so they are only added to
    // together, in Make.
    std::vector<GameObject*> m_Objects;
    std::vector<int> m_IDs;
};

// One record carries a float, an int, a string and an object at once; the parameter type of the
// method decides which of them is passed.
TEST_F(AnimationEvents, EachParameterTypeGetsItsArgument)
{
    MonoBehaviour& receiver = Make("A", {"Receiver"});
    // The target has a Receiver of its own, yet every expected line starts with "A:", so being an
    // argument must not make it a receiver.
    GameObject& target = *Make("Target", {"Receiver"}).GetGameObject();
    struct Case
    {
        const char* function;
        const char* heard;
    };
    // The enum row has no field of its own in the event: the intParameter of 2 arrives as the
    // value printed as Both. The event row prints function, string, float, int and object, which
    // shows the whole record getting through.
    const Case cases[] = {
        {"NoArgument", "A:none"},
        {"TakesFloat", "A:float 1.5"},
        {"TakesInt", "A:int 2"},
        {"TakesString", "A:string text"},
        {"TakesEnum", "A:enum Both"},
        {"TakesObject", "A:object Target"},
        {"TakesGameObject", "A:game object Target"},
        {"TakesEvent", "A:event TakesEvent text 1.5 2 Target"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.function);
        AnimationEvent event = Event(0, c.function);
        event.floatParameter = 1.5f;
        event.intParameter = 2;
        event.data = "text";
        event.objectReferenceParameter = PPtr<Object>(&target);
        EXPECT_TRUE(FireEvent(event, nullptr, receiver));
        EXPECT_EQ(TakeTrace(), c.heard);
        // No state was passed to FireEvent, and the record must not be left pointing at one.
        EXPECT_EQ(event.stateSender, nullptr);
    }
}

TEST_F(AnimationEvents, UnsupportedParametersAreLoggedAndTheOtherScriptsStillRun)
{
    // Receiver sits between two scripts that cannot take the event, so the test sees both that a
    // refusal does not end the loop and that it is logged once per component, twice in all.
    MonoBehaviour& receiver = Make("A", {"VectorReceiver", "Receiver", "VectorReceiver"});
    CapturedLog log;
    AnimationEvent event = Event(0, "Part");
    // The result is true although two of the three components refused the call.
    EXPECT_TRUE(FireEvent(event, nullptr, receiver));
    EXPECT_EQ(TakeTrace(), "A:Part");
    EXPECT_EQ(log.Count("Failed to call AnimationEvent Part of class VectorReceiver.\nThe function must have either 0 "
                        "or 1 parameters and the parameter can only be: string, float, int, enum, Object and "
                        "AnimationEvent."),
              2);

    AnimationEvent two = Event(0, "TakesTwo");
    FireEvent(two, nullptr, receiver);
    // Only the start of the message is given here, which is enough for a match. The method is not
    // called with missing arguments: the trace stays empty.
    EXPECT_EQ(log.Count("Failed to call AnimationEvent TakesTwo of class Receiver."), 1);
    EXPECT_EQ(TakeTrace(), "");

    // A throwing method is logged; the next script is still called.
    AnimationEvent throws = Event(0, "Throws");
    FireEvent(throws, nullptr, receiver);
    EXPECT_EQ(log.Count("thrown by the event"), 1);
    // One logged exception and two trace entries account for all three components.
    EXPECT_EQ(TakeTrace(), "A:after the throw|A:after the throw");
}

TEST_F(AnimationEvents, AnEnumeratorMethodRunsAsACoroutine)
{
    MonoBehaviour& receiver = Make("A", {"Receiver"});
    AnimationEvent event = Event(0, "Routine");
    FireEvent(event, nullptr, receiver);
    // The part before the first yield runs inside FireEvent, before any frame has passed.
    EXPECT_EQ(TakeTrace(), "A:routine started");
    // The rest is left to the player loop. Two frames run but only one more entry is expected, so
    // the routine resumes once and ends.
    Frame();
    Frame();
    EXPECT_EQ(TakeTrace(), "A:routine resumed");
}

TEST_F(AnimationEvents, AnInactiveGameObjectCallsNothing)
{
    MonoBehaviour& receiver = Make("A", {"Receiver"});
    receiver.GetGameObject()->SetActive(false);
    AnimationEvent event = Event(0, "NoArgument");
    // False tells the caller that nothing was called, unlike the refused calls above, where one
    // script still ran.
    EXPECT_FALSE(FireEvent(event, nullptr, receiver));
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(AnimationEvents, ClipWindowsFireTheirEventsInOrder)
{
    MonoBehaviour& receiver = Make("A", {"Receiver"});
    struct Case
    {
        std::vector<float> times;
        float from;
        float to;
        const char* fired;
    };
    // The rows pin down which ends of a window count. From 0 to 1 fires both 0 and 1, but from 0.5
    // to 1 leaves out 0.5, which the window before it has fired. A start above the end means the
    // clip wrapped: 0.9 to 0.1 fires 0.95 and 1 from the tail, then 0 from the head. An event
    // exactly at the wrapped end 0.1 waits, and a window of no length fires nothing.
    const Case cases[] = {
        {{0.0f, 0.5f, 1.0f}, 0.0f, 1.0f, "0|0.5|1"},
        {{0.0f, 0.5f, 1.0f}, 0.5f, 1.0f, "1"},
        {{0.0f, 0.5f, 0.95f, 1.0f}, 0.9f, 0.1f, "0.95|1|0"},
        {{0.1f, 0.5f}, 0.9f, 0.1f, ""},
        {{0.5f}, 0.5f, 0.5f, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fired);
        AnimationClip* clip = static_cast<AnimationClip*>(
            Object::CreateObjectByClassID(ClassID::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
        // Reset and OnLoaded are called by hand, in this order, before the clip gets any content.
        clip->Reset();
        clip->OnLoaded(0);
        for (float time : c.times)
        {
            AnimationEvent event = Event(time, "TakesFloat");
            // The event carries its own time as the argument, so the trace tells which events
            // fired and in what order.
            event.floatParameter = time;
            clip->AddEvent(event);
        }
        clip->FireAnimationEvents(c.from, c.to, receiver);
        // Turns the short form into trace form: "0|0.5|1" becomes "A:float 0|A:float 0.5|A:float
        // 1". For the last piece find gives npos, min cuts that to the size, and start then passes
        // the size and ends the loop. An empty string skips the loop, so nothing is expected.
        std::string expected;
        for (std::string part : {std::string(c.fired)})
        {
            size_t start = 0;
            while (!part.empty() && start <= part.size())
            {
                const size_t end = std::min(part.find('|', start), part.size());
                expected += (expected.empty() ? "" : "|") + std::string("A:float ") + part.substr(start, end - start);
                start = end + 1;
            }
        }
        EXPECT_EQ(TakeTrace(), expected);
        DestroyObjectImmediate(clip);
    }
}

TEST_F(AnimationEvents, ScriptsMakeEventsAndAddThemToClips)
{
    // The last steps show the order of the checks: a null event on a destroyed clip gives the same
    // '(null)' message as a null event alone, so the event is checked before the clip.
    EXPECT_EQ(Case("EventRecords"),
              "new 0 '' '' 0 0 0 True|set 0.75 TakesFloat '' 2.5 3 1 Argument|stop 0.5 with the event 0.75|cleared "
              "True|null event NullReferenceException '(null)'|null event, dead clip NullReferenceException "
              "'(null)'|dead clip NullReferenceException ''");
}

TEST_F(AnimationEvents, AnEventHandedToAMethodIsDetachedAfterTheCall)
{
    // The managed event only borrows the native record on this stack frame, so a script that keeps
    // it must lose access when the call returns.
    MonoBehaviour& receiver = Make("A", {"Receiver"});
    AnimationEvent event = Event(0.25f, "TakesEvent");
    event.data = "kept";
    FireEvent(event, nullptr, receiver);
    EXPECT_EQ(TakeTrace(), "A:event TakesEvent kept 0 0 null");
    // Each use of the kept event throws instead of reading a record that may be gone.
    EXPECT_EQ(Case("KeptEvent"), "NullReferenceException 'GetRef' NullReferenceException 'GetRef'");
    // Collecting the borrowed event and events that own their records frees
    // only the owned ones: the fired record is whole and fires again.
    CallScriptingMethodByName(Class("AnimationCases"), "CollectEvents", nullptr);
    EXPECT_EQ(event.functionName, "TakesEvent");
    EXPECT_EQ(event.data, "kept");
    // Firing the same record again shows that detaching touched the managed object and not the
    // record.
    FireEvent(event, nullptr, receiver);
    EXPECT_EQ(TakeTrace(), "A:event TakesEvent kept 0 0 null");
}

// The handler adds 64 events to the list being walked. That can move the list's storage, so the
// event handed to the script must not depend on the old place.
TEST_F(AnimationEvents, AMethodThatAddsEventsToTheFiringClipStillReadsItsEvent)
{
    MonoBehaviour& receiver = Make("A", {"Receiver"});
    AnimationClip* clip = static_cast<AnimationClip*>(
        Object::CreateObjectByClassID(ClassID::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    clip->Reset();
    clip->OnLoaded(0);
    AnimationEvent grows = Event(0.5f, "GrowsClip");
    grows.data = "before the growth";
    clip->AddEvent(grows);
    // Mono takes reference arguments as the object pointer itself in the array, not as a pointer
    // to it.
    void* arguments[] = {ObjectToScriptingObject(clip)};
    CallScriptingMethodByName(Class("AnimationCases"), "SetGrowingClip", arguments);
    clip->FireAnimationEvents(0.0f, 1.0f, receiver);
    EXPECT_EQ(TakeTrace(), "A:grew at 0.5 GrowsClip before the growth");
    // One event at the start plus 64 added by the handler. The first is still the one at 0.5, so
    // none of the added ones was sorted ahead of it.
    EXPECT_EQ(clip->GetEvents().size(), 65u);
    EXPECT_EQ(clip->GetEvents()[0].functionName, "GrowsClip");
    // Clears the script's static reference before the clip it points to is destroyed.
    void* none[] = {nullptr};
    CallScriptingMethodByName(Class("AnimationCases"), "SetGrowingClip", none);
    DestroyObjectImmediate(clip);
}

// A clip over [0, 1] with an event calling Mark-like methods at each time.
AnimationClip& ClipWithEvents(std::vector<std::pair<float, const char*>> events)
{
    AnimationClip* clip = static_cast<AnimationClip*>(
        Object::CreateObjectByClassID(ClassID::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    clip->Reset();
    clip->OnLoaded(0);
    // The curve holds the range at [0, 1]. Without it the range would follow the events alone, and
    // events at 0.2 and 0.6 would not give a clip one second long.
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 0.0f));
    curve.AddKey(Keyframe(1.0f, 1.0f));
    clip->SetCurve("", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.x", &curve);
    for (const auto& event : events)
        clip->AddEvent(Event(event.first, event.second));
    // The caller owns the clip and has to destroy it; the fixture does not track it.
    return *clip;
}

TEST_F(AnimationEvents, PlayingStatesFireTheirEventsAcrossLoopsAndTurns)
{
    // Has to be in place before states are made from the clip, and is removed at the end so that
    // later tests start without it.
    InstallAnimationClipHook();
    MonoBehaviour& receiver = Make("A", {"Receiver"});
    AnimationClip& clip = ClipWithEvents({{0.0f, "AtStart"}, {1.0f, "AtEnd"}});
    // In ping-pong the turns lie at 1 and 2: the step to 0.5 fires the start, the step to 1.1 the
    // end and the step to 2.1 the start again. Clamped, the step to 1.5 fires the end and the one
    // to 2.5 nothing, as the time stays at the end.
    const struct
    {
        int wrapMode;
        std::vector<double> times;
        const char* heard;
    } cases[] = {
        // Crossing the loop point fires the end, then the start.
        {AnimationState::kWrapLoop, {0.5, 0.9, 1.1, 1.5}, "A:start|A:end|A:start"},
        // Each turn fires its event once.
        {AnimationState::kWrapPingPong, {0.5, 0.9, 1.1, 1.5, 1.9, 2.1, 2.5}, "A:start|A:end|A:start"},
        {AnimationState::kWrapClampForever, {0.5, 1.5, 2.5}, "A:start|A:end"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.wrapMode);
        // A new state for each row starts at time 0, which is why the first step also fires the
        // event at 0. It is gone before the clip is destroyed.
        AnimationState state;
        state.Init("Walk", &clip, 0.0, c.wrapMode, false);
        state.SetFlag(AnimationState::kEnabled, true);
        for (double time : c.times)
            state.UpdateTime(time, receiver);
        EXPECT_EQ(TakeTrace(), c.heard);
    }
    DestroyObjectImmediate(&clip);
    RemoveAnimationClipHook();
}

TEST_F(AnimationEvents, ACurveOnAScriptFieldMovesTheValueTheScriptReads)
{
    MonoBehaviour& mover = Make("A", {"Mover"});
    Transform& root = *mover.GetGameObject()->QueryComponent<Transform>();
    // A field whose type no curve can drive is refused by BindCurve and has to leave the target
    // marked as unbound.
    const struct
    {
        const char* attribute;
        CurveTargetKind kind;
    } cases[] = {
        {"speed", kCurveTargetFloatField},
        {"grounded", kCurveTargetBoolField},
        {"label", kCurveTargetUnbound},
        {"m_Enabled", kCurveTargetBoolField},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        CurveKey key;
        // An empty path means the root object itself.
        key.path = "";
        key.classID = ClassID::MonoBehaviour;
        key.attribute = c.attribute;
        key.script = mover.GetScript();
        // Computed last, when path, class, attribute and script are all set.
        key.ComputeHash();
        CurveTarget target;
        EXPECT_EQ(c.kind != kCurveTargetUnbound, GetCurveBindingResolver().BindCurve(key, target, root));
        EXPECT_EQ(c.kind, GetCurveTargetKind(target.kind));
    }
    CurveKey key;
    key.classID = ClassID::MonoBehaviour;
    key.attribute = "speed";
    key.script = mover.GetScript();
    key.ComputeHash();
    CurveTarget target;
    // ASSERT, because the lines below write through the target.
    ASSERT_TRUE(GetCurveBindingResolver().BindCurve(key, target, root));
    EXPECT_TRUE(SetCurveTargetFloat(target, 4.5f));
    // The write alone only changes the value; the notification follows it, as the owner has to
    // learn of the change.
    NotifyCurveTargetWritten(target);
    MonoObject* text = CallScriptingMethodByName(Class("Mover"), "Describe", nullptr);
    EXPECT_EQ(ScriptingStringToStdString(reinterpret_cast<MonoString*>(text)), "speed 4.5");
    // Another script with a field of that name is another key.
    CurveKey other = key;
    // ComputeHash is not called on the copy after its script changes, so the set must not take
    // equal stored hashes for equal keys.
    other.script = Make("B", {"Receiver"}).GetScript();
    CurveKeySet set;
    set.Prepare();
    EXPECT_EQ(0, set.Insert(key));
    EXPECT_EQ(1, set.Insert(other));
}

TEST_F(AnimationEvents, ScriptsUseCurvesClipsStatesAndTheComponent)
{
    // Opened outside the loop, as the count at the end covers all rows: only one attempt to play
    // the missing state may log.
    CapturedLog log;
    const struct
    {
        const char* name;
        const char* seen;
    } cases[] = {
        {"CurveKeys", "0 1 -1|0 1 2 length 3|moved to 1 1 1.5 2|removed 1.5 2|wrap 8 2|linear 2 ease 0.5"},
        {"PlayAndFind",
         "clips 3|play missing True playing False|play walk True walk True run False|state True missing "
         "True|clip of run True|enumerated state state state|after remove 2 True|stopped False"},
        {"StatesOutOfRange", "-1:ArdynException Animation State out of bounds!|0:state|1:ArdynException "
                             "Animation State out of bounds!"},
        {"StateReferences", "same True True hash True|empty True false|released True"},
    };
    // With a single state, index 0 works while -1 and 1 both throw, which covers either side of
    // the range.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Case(c.name), c.seen);
    }
    EXPECT_EQ(log.Count("The animation state missing could not be played because it couldn't be found!"), 1);
}

TEST_F(AnimationEvents, AScriptedQueuedCrossFadeMovesTheObjectFrameByFrame)
{
    // Settle the clock so that every frame advances the same time.
    Frame();
    Frame();
    CallScriptingMethodByName(Class("AnimationCases"), "StartCrossFade", nullptr);
    std::string seen;
    // 48 frames are 1.2 s. A sample after every fourth frame gives 12 of them, 0.1 s apart, at 0.1
    // s to 1.2 s.
    for (int frame = 0; frame < 48; ++frame)
    {
        Frame();
        if (frame % 4 == 3)
            seen += (seen.empty() ? "" : "|") + Case("FadingPosition");
    }
    CallScriptingMethodByName(Class("AnimationCases"), "EndCrossFade", nullptr);
    // Walk (x = 10 t) plays alone until 0.2 s before its end; then the queued
    // run fades in over 0.2 s while walk fades out, and run goes on alone.
    EXPECT_EQ(
        seen,
        "1.00 walk True run False|2.00 walk True run False|3.00 walk True run False|4.00 walk True run "
        "False|5.00 walk True run False|6.00 walk True run False|7.00 walk True run False|8.00 walk True "
        "run True|5.00 walk True run True|2.00 walk False run True|3.00 walk False run True|4.00 walk "
        "False run True");
}

TEST_F(AnimationEvents, TheDefaultCrossFadeTakesThreeTenthsOfASecond)
{
    Frame();
    Frame();
    CallScriptingMethodByName(Class("AnimationCases"), "StartDefaultCrossFade", nullptr);
    // Walk fades out from the first frame on, 0.025 s at a time: its weight
    // is zero after 12 frames (0.3 s), and the update after that stops it.
    int frames = 0;
    // The bound of 40 frames turns a fade that never ends into a failure instead of a hang.
    while (frames < 40 && Case("Playing") == "walk True run True")
    {
        Frame();
        ++frames;
    }
    // Tells the wanted end of the loop, walk stopped, from reaching the bound or from any other
    // change.
    EXPECT_EQ(Case("Playing"), "walk False run True");
    EXPECT_EQ(frames, 13);
    // Nothing here was made through Make, so TearDown has no object to destroy; the managed side
    // ends what it started.
    CallScriptingMethodByName(Class("AnimationCases"), "EndCrossFade", nullptr);
}

TEST_F(AnimationEvents, AHandlerThatRewindsItsStateEndsTheFiringAndKeepsTheTime)
{
    InstallAnimationClipHook();
    MonoBehaviour& rewinder = Make("A", {"Rewinder"});
    GameObject& owner = *rewinder.GetGameObject();
    Animation& animation = *static_cast<Animation*>(AddComponentFromScript(owner, "Animation"));
    // Leaves Play below as the only thing that starts the state.
    animation.SetPlayAutomatically(false);
    AnimationClip& clip = ClipWithEvents({{0.2f, "RewindWalk"}, {0.6f, "AtEnd"}});
    // Named before SetClips, since Play and GetState look the state up under this name.
    clip.SetName("walk");
    Animation::Clips clips;
    clips.push_back(PPtr<AnimationClip>(&clip));
    animation.SetClips(clips);
    animation.Play("walk", 0);
    // UpdateAnimation takes absolute times, so the steps are counted from the moment Play was
    // called.
    const double start = GetTimeManager().GetCurTime();
    // One update across both events: the rewind at 0.2 ends the firing.
    animation.UpdateAnimation(start + 0.7);
    EXPECT_EQ(TakeTrace(), "A:rewind");
    // The time the handler set must survive: writing the advanced time of 0.7 back after the
    // firing would undo the rewind.
    EXPECT_EQ(0.0, animation.GetState("walk")->GetTime());
    animation.UpdateAnimation(start + 0.75);
    EXPECT_EQ(TakeTrace(), "");
    // The next step adds only the time since the last update, 0.75 - 0.7 = 0.05, to the rewound 0.
    // That is short of the event at 0.2, so the trace stays empty.
    EXPECT_NEAR(0.05, animation.GetState("walk")->GetTime(), 1e-6);
    // The component goes before the clip it plays. The game object itself is left to TearDown.
    DestroyObjectImmediate(&animation);
    DestroyObjectImmediate(&clip);
    RemoveAnimationClipHook();
}
} // namespace
