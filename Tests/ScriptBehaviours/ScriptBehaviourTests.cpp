/*
 * Drives scripts of a fixture assembly through the real player loop and compares the marks they
 * leave, joined by '|', with expected text. A test makes game objects, adds scripts by class name,
 * steps the scripted clock one frame at a time and takes the trace after each step of interest.
 * The trace lives on the managed side and outlasts a test, so marks of no interest are taken and
 * dropped before the part under test. Errors are read from a captured log, and the coroutine tests
 * also look into the native records behind the managed objects. The last test queries classes,
 * fields and methods without any game object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/image.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include "Runtime/Player/ModuleInterfaces/AnimationBinding.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Player/ModuleInterfaces/GenericBinding.h"
#include "Runtime/Core/Checksums/Crc32.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingAsyncOperation.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptableObjectCreation.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingObjectServices.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/IScripting.h"
#include "Runtime/Objects/Instantiate.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/ScriptMessageArgument.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Serialize/AsyncOperation.h"
#include "Tests/ManagedHost/ManagedTestHost.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/ScriptedClock.h"

namespace
{
// The suite's host starts the runtime in main; the bindings must be in place
// before it does.
const bool gBindingsInstalled = (SetEngineInternalCallRegistration(RegisterAllInternalCalls), true);

// Slightly more than one fixed step per frame, so every frame runs one.
const double kFrameSeconds = 0.025;

// The fixtures' image, opened beside the scripting manager's assemblies in
// the scripts' domain.
MonoImage* FixtureImage()
{
    // Kept for the whole run once it has been opened. A failed open leaves the pointer null, so
    // the next call tries again.
    static MonoImage* image = nullptr;
    if (image == nullptr)
    {
        const std::string path = ManagedTestHost::GetDataFolder() + "/Managed/BehaviourTestScripts.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }
    return image;
}

// Looks only in the BehaviourTests namespace. An unknown name fails the expectation but the test
// goes on with a null class, so a misspelt fixture name is reported here first, whatever happens
// later.
MonoClass* Class(const char* name)
{
    MonoImage* image = FixtureImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "BehaviourTests", name) : nullptr;
    EXPECT_NE(nullptr, klass) << name;
    return klass;
}

// The System.Type object of a fixture class, which is how a script names a type to the engine. The
// native queries for objects and components below take this form and not the MonoClass.
MonoObject* TypeOf(const char* name)
{
    return reinterpret_cast<MonoObject*>(mono_type_get_object(mono_domain_get(), mono_class_get_type(Class(name))));
}

// Takes the marks left since the last take. The tests count on the taking to empty the trace: two
// takes with nothing run between them give a text and then "".
std::string TakeTrace()
{
    MonoObject* text = CallScriptingMethodByName(Class("Trace"), "Take", nullptr);
    return ScriptingStringToStdString(reinterpret_cast<MonoString*>(text));
}

// The object is active when made and is switched off afterwards, before any script is on it, so
// the switching itself leaves no mark.
GameObject* MakeObject(const char* name, bool active = true)
{
    GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
    if (!active)
        gameObject->SetActive(false);
    return gameObject;
}

// On an active game object Awake and OnEnable run inside this call, so their marks are already in
// the trace when it returns. The cast assumes that a script class was named.
MonoBehaviour* AddScript(GameObject& gameObject, const char* className)
{
    Component* component = AddComponentWithTypeFromScript(gameObject, Class(className));
    EXPECT_NE(nullptr, component) << className;
    return static_cast<MonoBehaviour*>(component);
}

void SetParent(GameObject& child, GameObject& parent)
{
    child.GetTransform()->SetParent(parent.GetTransform());
}

// Calls an instance method of the script with one string argument (or none).
void CallScript(MonoBehaviour& behaviour, const char* method, const char* argument = nullptr)
{
    // The method is looked up by name on the class of the live instance, so the behaviour must
    // have one: an abstract script, for example, has none.
    ScriptingInvocation invocation(GetScriptingObjectClass(behaviour.GetInstance()), method);
    invocation.object = behaviour.GetInstance();
    if (argument != nullptr)
        invocation.Arguments().AddString(argument);
    invocation.InvokeChecked();
}

// Makes a boxed managed value from a text of kind and value: "float 2.9" becomes a boxed float and
// "int 3" a boxed int. The native side then meets the same objects a script would pass.
MonoObject* Box(const char* kind)
{
    MonoString* text = CreateScriptingString(kind);
    void* arguments[1] = {text};
    return CallScriptingMethodByName(Class("ArgumentReceiver"), "Box", arguments);
}

// Gives each test a scripted clock and an empty trace, and destroys the objects the test made
// through Make when it ends, also after a failed ASSERT has left the test early.
class ScriptBehaviours : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before the first Frame, which advances this clock. Time starts at 100 seconds
        // and moves only when a test runs a frame.
        TestSupport::ScriptedClock::Install(100.0);
        // Frames already run by other tests leave their start-up passes behind.
        Frame();
        TakeTrace();
    }
    void TearDown() override
    {
        // The pointer may be stale, since many tests destroy their objects themselves or with a
        // parent. It is therefore only compared: the ID is looked up, and only a live object at
        // the same address is destroyed. A child that went with its parent earlier in the loop is
        // no longer found and is skipped.
        for (size_t i = 0; i < m_Objects.size(); ++i)
        {
            if (FindObjectForInstanceID(m_IDs[i]) == m_Objects[i])
                DestroyObjectImmediate(m_Objects[i]);
        }
        // One more frame lets the player loop finish with the destroyed objects, and the take
        // after it drops their OnDisable and OnDestroy marks. The clock goes last because Frame
        // still needs it.
        Frame();
        TakeTrace();
        TestSupport::ScriptedClock::Remove();
    }

    // The ID is noted while the object is certainly alive, as it could not be read from a
    // destroyed one at the end of the test.
    GameObject& Make(const char* name, bool active = true)
    {
        GameObject* gameObject = MakeObject(name, active);
        m_Objects.push_back(gameObject);
        m_IDs.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }

    // The clock moves before the loop runs, so the frame sees 0.025 seconds gone by since the last
    // one.
    static void Frame()
    {
        TestSupport::ScriptedClock::Advance(kFrameSeconds);
        PlayerLoop();
    }

    static int FrameCount()
    {
        Frame();
        return int(GetPlayerFrameCounter());
    }

    // Runs parallel to m_IDs: entry i of both describes one object. Whoever adds to one must add
    // to the other, as the test of cloning does by hand.
    std::vector<GameObject*> m_Objects;
    std::vector<int> m_IDs;
};

// Takes the trace at four points: after adding the script, after the case's own change, and after
// each of two frames. Start is expected in the first frame only, ahead of Update.
TEST_F(ScriptBehaviours, LifeCycleOrder)
{
    struct Case
    {
        const char* name;
        // What happens to the behaviour before the frames.
        void (*prepare)(GameObject&, MonoBehaviour&);
        // The four expected traces, in the order in which they are taken.
        const char* atAdd;
        const char* afterPrepare;
        const char* firstFrame;
        const char* secondFrame;
    };
    const Case cases[] = {
        {"enabled and active", nullptr, "A:Awake|A:OnEnable", "", "A:Start|A:Update|A:LateUpdate",
         "A:Update|A:LateUpdate"},
        {"disabled, then enabled",
         [](GameObject&, MonoBehaviour& b) {
             // Off and on again before any frame has run: OnDisable and OnEnable are called, but
             // Awake is not repeated, and Start still comes in the first frame, once.
             b.SetEnabled(false);
             b.SetEnabled(true);
         },
         "A:Awake|A:OnEnable", "A:OnDisable|A:OnEnable", "A:Start|A:Update|A:LateUpdate", "A:Update|A:LateUpdate"},
        {"disabled in the frame it was enabled", [](GameObject&, MonoBehaviour& b) { b.SetEnabled(false); },
         "A:Awake|A:OnEnable", "A:OnDisable", "", ""},
        {"deactivated with its game object", [](GameObject& g, MonoBehaviour&) { g.SetActive(false); },
         "A:Awake|A:OnEnable", "A:OnDisable", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& gameObject = Make("A");
        MonoBehaviour* behaviour = AddScript(gameObject, "UpdateProbe");
        EXPECT_EQ(c.atAdd, TakeTrace());
        // The first case has no change to make, and its trace at this point must be empty.
        if (c.prepare != nullptr)
            c.prepare(gameObject, *behaviour);
        EXPECT_EQ(c.afterPrepare, TakeTrace());
        Frame();
        EXPECT_EQ(c.firstFrame, TakeTrace());
        Frame();
        EXPECT_EQ(c.secondFrame, TakeTrace());
        // Every case names its object "A", so the marks of a survivor would mix with those of the
        // next case. Its destruction leaves marks too, which the take below drops.
        DestroyObjectImmediate(&gameObject);
        TakeTrace();
    }
}

// Awake depends on the game object being active, not on the script being added: neither the adding
// nor a whole frame wakes the script here.
TEST_F(ScriptBehaviours, ABehaviourOfAnInactiveGameObjectWakesWhenItIsActivated)
{
    GameObject& gameObject = Make("Sleeper", false);
    MonoBehaviour* behaviour = AddScript(gameObject, "UpdateProbe");
    EXPECT_EQ("", TakeTrace());
    Frame();
    EXPECT_EQ("", TakeTrace());
    EXPECT_FALSE(behaviour->IsAwakeCalled());

    // Awake and OnEnable run within this call, while Start waits for the next frame, as it does
    // for a script added to an active object.
    gameObject.SetActive(true);
    EXPECT_EQ("Sleeper:Awake|Sleeper:OnEnable", TakeTrace());
    Frame();
    EXPECT_EQ("Sleeper:Start|Sleeper:Update|Sleeper:LateUpdate", TakeTrace());
}

// Separates the two switches: activating the game object brings Awake, but OnEnable, and with it
// Start and the updates, waits for the behaviour's own enabled flag.
TEST_F(ScriptBehaviours, ADisabledBehaviourOfAnActivatedGameObjectGetsOnlyAwakeUntilEnabled)
{
    GameObject& gameObject = Make("Late", false);
    MonoBehaviour* behaviour = AddScript(gameObject, "UpdateProbe");
    // Leaves no mark, since the script was neither awake nor enabled yet: the trace after the
    // activation holds Awake alone.
    behaviour->SetEnabled(false);
    gameObject.SetActive(true);
    EXPECT_EQ("Late:Awake", TakeTrace());
    Frame();
    EXPECT_EQ("", TakeTrace());
    behaviour->SetEnabled(true);
    EXPECT_EQ("Late:OnEnable", TakeTrace());
    Frame();
    EXPECT_EQ("Late:Start|Late:Update|Late:LateUpdate", TakeTrace());
}

// An exception in Awake switches the behaviour off for good as far as this test goes: it is logged
// once, and the following frames call nothing.
TEST_F(ScriptBehaviours, AThrowingAwakeDisablesTheBehaviourAndCancelsStart)
{
    CapturedLog log;
    GameObject& gameObject = Make("T");
    MonoBehaviour* behaviour = AddScript(gameObject, "ThrowingAwake");
    // OnDisable comes although OnEnable was never called, because the failed Awake clears the
    // enabled flag.
    EXPECT_EQ("T:Awake|T:OnDisable", TakeTrace());
    EXPECT_FALSE(behaviour->GetEnabled());
    EXPECT_EQ(1, log.Count("awake failed"));
    Frame();
    Frame();
    EXPECT_EQ("", TakeTrace());
    EXPECT_FALSE(behaviour->IsStartCalled());
}

// The script switches itself off inside Awake. No OnEnable may follow once Awake returns, and the
// frame after it must find nothing to start or update.
TEST_F(ScriptBehaviours, AnAwakeThatDisablesItsBehaviourEndsTheEnlisting)
{
    GameObject& gameObject = Make("S");
    AddScript(gameObject, "SelfDisablingAwake");
    EXPECT_EQ("S:Awake|S:OnDisable", TakeTrace());
    Frame();
    EXPECT_EQ("", TakeTrace());
}

TEST_F(ScriptBehaviours, DestructionCallsOnDisableThenOnDestroyOnce)
{
    GameObject& gameObject = Make("D");
    AddScript(gameObject, "LifeProbe");
    TakeTrace();
    DestroyObjectImmediate(&gameObject);
    EXPECT_EQ("D:OnDisable|D:OnDestroy", TakeTrace());

    CapturedLog log;
    GameObject& again = Make("Again");
    AddScript(again, "DestroysAgain");
    // Drops Awake and OnEnable, so that only the marks of the destruction are compared.
    TakeTrace();
    DestroyObjectImmediate(&again);
    EXPECT_EQ("Again:OnDisable|Again:OnDestroy", TakeTrace());
    // The script asks for another destruction while its own is under way. The request is logged
    // and refused, and each of the two callbacks still runs only once.
    EXPECT_EQ(1, log.Count("Destroying object multiple times"));
}

// The component itself is still made, only without a managed instance. Code that walks over
// behaviours therefore has to expect a null GetInstance.
TEST_F(ScriptBehaviours, AnAbstractScriptClassGetsNoInstance)
{
    CapturedLog log;
    GameObject& gameObject = Make("Abstract");
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
        ProduceComponent(gameObject, ClassID::MonoBehaviour, Class("AbstractScript"), nullptr, nullptr));
    ASSERT_NE(nullptr, behaviour);
    EXPECT_EQ(nullptr, behaviour->GetInstance());
    EXPECT_EQ(1, log.Count("The class named 'BehaviourTests.AbstractScript' is abstract. The script class can't be "
                           "abstract!"));
}

// The late script is created first on purpose. Creation order alone would give Late before Early,
// so the expected order can only come from the execution orders 5 and -5.
TEST_F(ScriptBehaviours, UpdatesFollowTheScriptsExecutionOrder)
{
    GameObject& late = Make("Late");
    GameObject& early = Make("Early");
    MonoBehaviour* lateScript = AddScript(late, "UpdateProbe");
    MonoBehaviour* earlyScript = AddScript(early, "EarlyProbe");
    lateScript->GetScript()->SetExecutionOrder(5);
    earlyScript->GetScript()->SetExecutionOrder(-5);
    // The order is read when a behaviour joins the lists.
    for (MonoBehaviour* script : {lateScript, earlyScript})
    {
        script->SetEnabled(false);
        script->SetEnabled(true);
    }
    // This frame also runs any pending Start, so its trace is dropped and the next frame, with
    // updates alone, is compared.
    Frame();
    TakeTrace();
    Frame();
    EXPECT_EQ("Early:Update|Late:Update|Early:LateUpdate|Late:LateUpdate", TakeTrace());
    // The order is kept on the script, which other behaviours of the same class share. Left in
    // place, it would change the order of updates in later tests.
    lateScript->GetScript()->SetExecutionOrder(0);
    earlyScript->GetScript()->SetExecutionOrder(0);
}

// Each row sends one boxed argument to a method whose parameter may have another type and compares
// what the method says it received.
TEST_F(ScriptBehaviours, CallsByNameConvertTheirArgument)
{
    struct Case
    {
        const char* method;
        const char* argument;
        const char* received;
    };
    // A fraction is cut towards zero and not rounded: 2.9 arrives as 2 and -2.9 as -2. A method
    // without parameters is still called, and its argument is dropped.
    const Case cases[] = {
        {"TakeInt", "float 2.9", "int 2"},
        {"TakeInt", "float -2.9", "int -2"},
        {"TakeDouble", "int 3", "double 3"},
        {"TakeFloat", "double 2.5", "float 2.5"},
        {"TakeFloat", "int 3", "float 3"},
        {"TakeObject", "int 3", "object 3"},
        {"TakeVector", "vector", "vector 1,2,3"},
        {"TakeString", "string hi", "string hi"},
        {"TakeNothing", "int 3", "nothing"},
        // No direct conversion: the reflection call widens the int.
        {"TakeLong", "int 7", "long 7"},
    };
    GameObject& gameObject = Make("Receiver");
    AddScript(gameObject, "ArgumentReceiver");
    TakeTrace();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.method) + " with " + c.argument);
        EXPECT_TRUE(ScriptingSendMessage(gameObject, c.method, Box(c.argument)));
        EXPECT_EQ(c.received, TakeTrace());
    }

    CapturedLog log;
    // A string parameter and an int: the reflection call finds no match.
    EXPECT_TRUE(ScriptingSendMessage(gameObject, "TakeString", Box("int 3")));
    // True was returned all the same: the answer says that a method of that name was found, not
    // that the call succeeded. The empty trace shows that its body never ran.
    EXPECT_EQ("", TakeTrace());
    EXPECT_EQ(1, log.Count("MissingMethodException"));

    // A wrong number of arguments is found before the call. The log gets two texts, one naming the
    // method and class and one giving the counts; with no argument at all, the second has a
    // wording of its own.
    EXPECT_TRUE(ScriptingSendMessage(gameObject, "TakeTwo", Box("int 3")));
    EXPECT_EQ(1, log.Count("Failed to call function TakeTwo of class ArgumentReceiver"));
    EXPECT_EQ(1, log.Count("Calling function TakeTwo with 1 parameter but the function requires 2."));
    EXPECT_TRUE(ScriptingSendMessage(gameObject, "TakeInt", nullptr));
    EXPECT_EQ(1, log.Count("Calling function TakeInt with no parameters but the function requires 1."));
    EXPECT_EQ("", TakeTrace());
}

// The sender gets no iterator back. The body runs up to its first yield within the send, and the
// rest follows in the next frame.
TEST_F(ScriptBehaviours, AMessageMethodReturningAnIteratorRunsAsACoroutine)
{
    GameObject& gameObject = Make("Routine");
    AddScript(gameObject, "ArgumentReceiver");
    TakeTrace();
    EXPECT_TRUE(ScriptingSendMessage(gameObject, "TakeRoutine", Box("int 3")));
    EXPECT_EQ("routine 3", TakeTrace());
    Frame();
    EXPECT_EQ("routine resumed 3", TakeTrace());
}

TEST_F(ScriptBehaviours, MessagesWithoutAReceiverAnswerFalse)
{
    GameObject& gameObject = Make("Nobody");
    AddScript(gameObject, "ArgumentReceiver");
    EXPECT_FALSE(ScriptingSendMessage(gameObject, "Missing", nullptr));
    // The native-to-script queue reports this itself.
    EXPECT_FALSE(GetIScripting().SendScriptMessage(gameObject, "Missing", ScriptMessageArgument::Text("x")));
    // Delivered by the time the call returns, as the trace taken right after it shows without a
    // frame between.
    EXPECT_TRUE(GetIScripting().SendScriptMessage(gameObject, "TakeString", ScriptMessageArgument::Text("queued")));
    EXPECT_EQ("string queued", TakeTrace());

    // An inactive game object has no receivers, even though its script does have the method.
    GameObject& inactive = Make("Inactive", false);
    AddScript(inactive, "ArgumentReceiver");
    EXPECT_FALSE(ScriptingSendMessage(inactive, "TakeNothing", nullptr));
    EXPECT_EQ("", TakeTrace());
}

// Upwards goes from the object through its parents and leaves out the sibling. Broadcast goes
// depth first, so Child and Grandchild come before Sibling. A plain send stays on the one object.
TEST_F(ScriptBehaviours, MessagesUpwardsAndBroadcastReachTheirReceivers)
{
    GameObject& root = Make("Root");
    GameObject& child = Make("Child");
    GameObject& grandchild = Make("Grandchild");
    GameObject& sibling = Make("Sibling");
    SetParent(child, root);
    SetParent(grandchild, child);
    SetParent(sibling, root);
    for (GameObject* gameObject : {&root, &child, &grandchild, &sibling})
        AddScript(*gameObject, "Receiver");
    // A second script on the child, which must not lead to a second Ping mark there.
    AddScript(child, "OtherScript");
    TakeTrace();

    EXPECT_TRUE(ScriptingSendMessageUpwards(grandchild, "Ping", nullptr));
    EXPECT_EQ("Grandchild:Ping|Child:Ping|Root:Ping", TakeTrace());
    EXPECT_TRUE(ScriptingBroadcastMessage(root, "Ping", nullptr));
    EXPECT_EQ("Root:Ping|Child:Ping|Grandchild:Ping|Sibling:Ping", TakeTrace());
    EXPECT_TRUE(ScriptingSendMessage(child, "Ping", nullptr));
    EXPECT_EQ("Child:Ping", TakeTrace());

    // A receiver that destroys its game object ends the delivery there.
    GameObject& doomed = Make("Doomed");
    // The destroying script has to be added first, since receivers are called in the order of the
    // components. The Receiver after it must then get nothing.
    AddScript(doomed, "DestroyingReceiver");
    AddScript(doomed, "Receiver");
    TakeTrace();
    EXPECT_TRUE(ScriptingSendMessage(doomed, "Ping", nullptr));
    EXPECT_EQ("Doomed:Ping destroys", TakeTrace());
}

// Both messages arrive while the behaviour is enabled. Once it is disabled, OnWillRenderObject is
// withheld and OnJointBreak still comes.
TEST_F(ScriptBehaviours, EngineMessagesSkipDisabledBehavioursOnlyWhenTheMessageSaysSo)
{
    GameObject& gameObject = Make("M");
    MonoBehaviour* behaviour = AddScript(gameObject, "MessageProbe");
    // The mask names only the render message, although the script handles the joint message as
    // well, so having a handler does not by itself put a bit into the mask.
    EXPECT_EQ(uint32_t(GameObject::kWillRenderObjectEventMask), behaviour->GetEventMask());
    MessageData data;
    gameObject.SendMessage(kWillRenderObject, data);
    data.SetFloat(12.5f);
    gameObject.SendMessage(kJointBreak, data);
    EXPECT_EQ("M:OnWillRenderObject|M:OnJointBreak 12.5", TakeTrace());

    behaviour->SetEnabled(false);
    MessageData none;
    gameObject.SendMessage(kWillRenderObject, none);
    // Sent with the data filled above, hence 12.5 once more.
    gameObject.SendMessage(kJointBreak, data);
    EXPECT_EQ("M:OnJointBreak 12.5", TakeTrace());
}

// For each kind of yield, shows which marks come at once when the routine starts and at which
// point of the next frame it goes on.
TEST_F(ScriptBehaviours, YieldKindsTable)
{
    struct Row
    {
        const char* routine;
        // Marks made during Begin. The last one tells whether starting the routine gave a
        // Coroutine object or null.
        const char* started;
        // Marks of the next frame, in order, without the frame numbers.
        const char* nextFrame;
    };
    // The place of a mark tells the phase: a fixed step resumes before Update, null, a number, a
    // text or zero seconds between Update and LateUpdate, and the end of the frame after
    // LateUpdate. A routine that ended, stopped or threw during Begin adds nothing to the next
    // frame.
    const Row rows[] = {
        {"YieldNull", "null before|YieldNull object", "Update|null after|LateUpdate"},
        {"YieldNumber", "number before|YieldNumber object", "Update|number after|LateUpdate"},
        {"YieldText", "text before|YieldText object", "Update|text after|LateUpdate"},
        {"ZeroSeconds", "zero before|ZeroSeconds object", "Update|zero after|LateUpdate"},
        {"FixedStep", "fixed before|FixedStep object", "fixed after|Update|LateUpdate"},
        {"EndOfFrame", "end before|EndOfFrame object", "Update|LateUpdate|end after"},
        {"NeverYields", "never|NeverYields null", "Update|LateUpdate"},
        {"Outer", "outer before|inner before|Outer object", "Update|inner after|outer after|LateUpdate"},
        {"StopsAll", "stops all|StopsAll null", "Update|LateUpdate"},
        {"Throws", "throws|Throws object", "Update|LateUpdate"},
        {"Missing", "Missing null", "Update|LateUpdate"},
    };
    // Cuts a trailing number from each mark, as frame numbers depend on the tests run before.
    // "Update 12|null after 12|LateUpdate 12" becomes "Update|null after|LateUpdate". A mark whose
    // last word is not a number stays whole.
    auto withoutFrames = [](const std::string& trace) {
        std::string result;
        size_t start = 0;
        // The comparison includes the end, so the last mark, which has no bar after it, is handled
        // too. After it, start is size + 1 and the loop ends; an empty trace makes one pass and
        // gives "".
        while (start <= trace.size())
        {
            size_t end = trace.find('|', start);
            if (end == std::string::npos)
                end = trace.size();
            std::string entry = trace.substr(start, end - start);
            const size_t space = entry.find_last_of(' ');
            if (space != std::string::npos && entry.find_first_not_of("0123456789", space + 1) == std::string::npos)
                entry = entry.substr(0, space);
            if (!result.empty())
                result += "|";
            result += entry;
            start = end + 1;
        }
        return result;
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.routine);
        GameObject& gameObject = Make("C");
        MonoBehaviour* probe = AddScript(gameObject, "CoroutineProbe");
        // Gets Awake, OnEnable and the first update pass out of the way, so the trace below starts
        // with the routine itself.
        Frame();
        TakeTrace();
        CapturedLog log;
        // The number of the frame in which the routine starts. It must not turn up on marks of the
        // frame run afterwards.
        const int frame = int(GetPlayerFrameCounter());
        CallScript(*probe, "Begin", row.routine);
        EXPECT_EQ(row.started, withoutFrames(TakeTrace()));
        Frame();
        const std::string next = TakeTrace();
        EXPECT_EQ(row.nextFrame, withoutFrames(next));
        // Every mark of the next frame carries that frame's number.
        EXPECT_EQ(std::string::npos, next.find(" " + std::to_string(frame) + "|"));
        if (std::string(row.routine) == "Throws")
        {
            EXPECT_EQ(1, log.Count("step"));
        }
        if (std::string(row.routine) == "Missing")
        {
            EXPECT_EQ(1, log.Count("Coroutine 'Missing' couldn't be started!"));
        }
        DestroyObjectImmediate(&gameObject);
        TakeTrace();
    }
}

// An operation the test completes by hand.
class ManualOperation : public AsyncOperation
{
public:
    bool IsDone() override { return done; }
    float GetProgress() override { return done ? 1.0f : 0.0f; }
    // A plain flag: setting it notifies nobody. Whoever completes the operation must also call
    // InvokeCompletionCallback if a coroutine is waiting already.
    bool done = false;
};

TEST_F(ScriptBehaviours, AnAsynchronousOperationResumesItsWaiterWhenItCompletes)
{
    GameObject& gameObject = Make("C");
    MonoBehaviour* probe = AddScript(gameObject, "CoroutineProbe");
    Frame();
    // Starts a routine of the script that yields the given operation under the given name.
    auto waitFor = [probe](AsyncOperation* operation, const char* name) {
        // Taken for the managed wrapper made below, in addition to the test's own reference, which
        // the Release at the end of the test gives up.
        operation->Retain();
        ScriptingInvocation invocation(GetScriptingObjectClass(probe->GetInstance()), "WaitFor");
        invocation.object = probe->GetInstance();
        invocation.Arguments().AddObject(WrapAsyncOperation(operation));
        invocation.Arguments().AddString(name);
        invocation.InvokeChecked();
    };
    auto has = [](const std::string& trace, const char* mark) { return trace.find(mark) != std::string::npos; };

    ManualOperation* pending = ARDYN_NEW(ManualOperation, kMemDefault)();
    CapturedLog log;
    waitFor(pending, "first");
    // The waiting coroutine hangs on the operation's one callback. That place being taken is why
    // the second waiter below is turned away.
    EXPECT_TRUE(pending->HasCompletionCallback());
    // A second coroutine on the same operation does not wait for it.
    waitFor(pending, "second");
    EXPECT_EQ(1, log.Count("This asynchronous operation is already being yielded from another coroutine. An "
                           "asynchronous operation can only be yielded once."));
    TakeTrace();
    Frame();
    std::string trace = TakeTrace();
    // The refused waiter goes on as after a plain yield, one frame later, while the accepted one
    // stays suspended however many frames pass.
    EXPECT_TRUE(has(trace, "second after"));
    EXPECT_FALSE(has(trace, "first after"));
    Frame();
    EXPECT_FALSE(has(TakeTrace(), "first after"));

    // Completion resumes the waiter at once, within the completion call.
    pending->done = true;
    pending->InvokeCompletionCallback();
    EXPECT_TRUE(has(TakeTrace(), "first after"));
    EXPECT_FALSE(pending->HasCompletionCallback());

    // One that is done already resumes in the next frame.
    ManualOperation* finished = ARDYN_NEW(ManualOperation, kMemDefault)();
    // Set before the yield, so there is no completion still to come that could resume the waiter.
    // The frame has to do it.
    finished->done = true;
    waitFor(finished, "done");
    EXPECT_FALSE(has(TakeTrace(), "done after"));
    Frame();
    EXPECT_TRUE(has(TakeTrace(), "done after"));
    pending->Release();
    finished->Release();
}

TEST_F(ScriptBehaviours, WaitForSecondsResumesOnceTheTimeHasPassed)
{
    GameObject& gameObject = Make("C");
    MonoBehaviour* probe = AddScript(gameObject, "CoroutineProbe");
    Frame();
    TakeTrace();
    CallScript(*probe, "Begin", "HalfSecond");
    TakeTrace();
    int frames = 0;
    std::string trace;
    // The limit of 100 frames only ends the loop when the routine never resumes; the bounds below
    // then fail. Each pass replaces the trace, so at the end it holds the marks of the resuming
    // frame alone.
    while (trace.find("half after") == std::string::npos && frames < 100)
    {
        Frame();
        ++frames;
        trace = TakeTrace();
    }
    // 0.5 s at 0.025 s per frame.
    EXPECT_GE(frames, 20);
    // 20 frames reach the half second, and one more is allowed for rounding in the summed times.
    EXPECT_LE(frames, 21);
    EXPECT_NE(std::string::npos, trace.find("Update"));
    // The wait ends after Update within its frame, as with a yield of null.
    EXPECT_LT(trace.find("Update"), trace.find("half after"));
}

// The script implements the enumerator itself, where other routines get a compiler-made one. Step
// 0 runs inside Begin, and steps 1 and 2 in the two frames after it.
TEST_F(ScriptBehaviours, AHandWrittenEnumeratorRunsAsACoroutine)
{
    GameObject& gameObject = Make("C");
    MonoBehaviour* probe = AddScript(gameObject, "CoroutineProbe");
    Frame();
    TakeTrace();
    CallScript(*probe, "Begin", "handwritten");
    std::string trace = TakeTrace();
    EXPECT_NE(std::string::npos, trace.find("hand step 0")) << trace;
    EXPECT_NE(std::string::npos, trace.find("handwritten object")) << trace;
    Frame();
    EXPECT_NE(std::string::npos, TakeTrace().find("hand step 1"));
    Frame();
    EXPECT_NE(std::string::npos, TakeTrace().find("hand step 2"));
    Frame();
    EXPECT_EQ(std::string::npos, TakeTrace().find("hand step")) << "the routine ended after its third step";
}

// Waiting for a routine that has already ended must not cost a frame. Two frames are run so that
// the routine waited for is over before the yield is reached.
TEST_F(ScriptBehaviours, YieldingAFinishedCoroutineContinuesAtOnce)
{
    GameObject& gameObject = Make("C");
    MonoBehaviour* probe = AddScript(gameObject, "CoroutineProbe");
    Frame();
    TakeTrace();
    CallScript(*probe, "Begin", "WaitsForFinished");
    Frame();
    Frame();
    const std::string trace = TakeTrace();
    // Each mark is searched by its beginning, because a frame number may follow it. Both must be
    // present before their places can be compared.
    const size_t before = trace.find("before finished");
    const size_t after = trace.find("after finished");
    ASSERT_NE(std::string::npos, before) << trace;
    ASSERT_NE(std::string::npos, after) << trace;
    // Same step: nothing between the two marks.
    EXPECT_EQ(trace.find('|', before) + 1, after) << trace;
}

// A coroutine has room for one waiter. The second is reported as soon as it yields, during Begin,
// and stays suspended even after the first has been resumed.
TEST_F(ScriptBehaviours, ASecondWaiterOnOneCoroutineNeverResumes)
{
    CapturedLog log;
    GameObject& gameObject = Make("C");
    MonoBehaviour* probe = AddScript(gameObject, "CoroutineProbe");
    Frame();
    TakeTrace();
    CallScript(*probe, "Begin", "waiters");
    EXPECT_EQ(1, log.Count("Another coroutine is already waiting for this coroutine!"));
    // More frames than the shared routine needs, so that a late resumption of the second waiter
    // would show up in the trace.
    for (int i = 0; i < 4; ++i)
        Frame();
    const std::string trace = TakeTrace();
    EXPECT_NE(std::string::npos, trace.find("shared after"));
    EXPECT_NE(std::string::npos, trace.find("first waiter resumed"));
    EXPECT_EQ(std::string::npos, trace.find("second waiter resumed"));
    // The waiter runs in the step in which the other finishes.
    EXPECT_EQ(trace.find('|', trace.find("shared after")) + 1, trace.find("first waiter resumed"));
}

// Deactivating the game object drops its coroutines, and activating it again does not bring them
// back. The behaviour's own enabled flag has no say in whether they run.
TEST_F(ScriptBehaviours, DeactivationStopsCoroutinesAndADisabledBehaviourStillRunsThem)
{
    GameObject& gameObject = Make("C");
    MonoBehaviour* probe = AddScript(gameObject, "CoroutineProbe");
    Frame();
    CallScript(*probe, "Begin", "YieldNull");
    gameObject.SetActive(false);
    gameObject.SetActive(true);
    TakeTrace();
    Frame();
    EXPECT_EQ(std::string::npos, TakeTrace().find("null after"));
    EXPECT_TRUE(probe->GetCoroutines().empty());

    probe->SetEnabled(false);
    CallScript(*probe, "Begin", "YieldNull");
    Frame();
    EXPECT_NE(std::string::npos, TakeTrace().find("null after"));

    CapturedLog log;
    gameObject.SetActive(false);
    CallScript(*probe, "Begin", "YieldNull");
    // No "null before" in the trace: on an inactive object the routine is refused before its first
    // step.
    EXPECT_EQ("YieldNull null", TakeTrace());
    EXPECT_EQ(1, log.Count("Coroutine 'YieldNull' couldn't be started because the the game object 'C' is inactive!"));
}

TEST_F(ScriptBehaviours, StartMayBeACoroutine)
{
    GameObject& gameObject = Make("S");
    AddScript(gameObject, "CoroutineStart");
    EXPECT_EQ("", TakeTrace());
    Frame();
    const std::string started = TakeTrace();
    // Compared at position 0 because a frame number follows the text. The routine's mark must also
    // be the first of the frame, ahead of other marks.
    EXPECT_EQ(0u, started.find("start routine "));
    Frame();
    EXPECT_EQ(0u, TakeTrace().find("start routine resumed "));
}

// The script stops its coroutines from both OnDisable and OnDestroy, while the engine is itself
// taking the behaviour apart. The two frames afterwards would show a routine left in a list.
TEST_F(ScriptBehaviours, StoppingAllCoroutinesOfABehaviourBeingDestroyedIsSafe)
{
    GameObject& gameObject = Make("W");
    MonoBehaviour* behaviour = AddScript(gameObject, "StoppedWhileDestroyed");
    CallScript(*behaviour, "Begin");
    EXPECT_FALSE(behaviour->GetCoroutines().empty());
    TakeTrace();
    DestroyObjectImmediate(&gameObject);
    EXPECT_EQ("W:OnDisable stopped|W:OnDestroy stopped", TakeTrace());
    Frame();
    Frame();
    EXPECT_EQ("", TakeTrace());
}

// A running coroutine's record has two holders, the behaviour's list and the managed wrapper, and
// is freed when both have let go. The wrapper's share may be given up on the finaliser's thread,
// where the lists must not be touched.
TEST_F(ScriptBehaviours, TheFinalisersReleaseWaitsForTheMainThread)
{
    GameObject& gameObject = Make("F");
    MonoBehaviour* probe = AddScript(gameObject, "CoroutineProbe");
    Frame();
    CallScript(*probe, "Begin", "HalfSecond");
    ASSERT_FALSE(probe->GetCoroutines().empty());
    // The behaviour lists nodes, and the owner of a node is the record itself.
    Coroutine* record = probe->GetCoroutines().front()->GetOwner();
    ASSERT_TRUE(record->heldByManaged);
    // The record knows its wrapper through a garbage collection handle, from which the managed
    // object is fetched here.
    MonoObject* wrapper = GetScriptingGCHandleTarget(record->wrapperHandle);
    ASSERT_NE(nullptr, wrapper);

    // A plain thread stands in for the finaliser. Joining it before the checks makes sure that the
    // release has been queued and that nothing reads the record at the same time.
    std::thread finaliser([wrapper] { Coroutine::ReleaseFromManaged(wrapper); });
    finaliser.join();
    // Handed over, not applied: the record is untouched off the main thread.
    EXPECT_TRUE(record->heldByManaged);
    EXPECT_TRUE(record->IsInList());
    // Applies the queued release on the main thread. Only the managed share goes: the record stays
    // in the list, as its routine is still waiting.
    Coroutine::ProcessQueuedManagedReleases();
    EXPECT_FALSE(record->heldByManaged);
    EXPECT_TRUE(record->IsInList());
    // The last release now frees it.
    probe->StopAllCoroutines();
    // The record may be freed by now, so only the behaviour's list is looked at and the record
    // pointer is not used again.
    EXPECT_TRUE(probe->GetCoroutines().empty());
}

// A release handed over takes the record from its wrapper, so the wrapper's
// own finaliser, which runs whenever the collector gets to it, finds nothing
// to release again: the record is freed once, by whichever release is last.
TEST_F(ScriptBehaviours, AWrapperReleasesItsRecordOnce)
{
    GameObject& gameObject = Make("O");
    MonoBehaviour* probe = AddScript(gameObject, "CoroutineProbe");
    Frame();
    CallScript(*probe, "Begin", "waiters");
    // The script keeps its shared Coroutine in this field, which makes the wrapper reachable for
    // the test and keeps it from being collected.
    MonoClassField* sharedField = mono_class_get_field_from_name(Class("CoroutineProbe"), "m_Shared");
    ASSERT_NE(nullptr, sharedField);
    MonoObject* wrapper = nullptr;
    mono_field_get_value(probe->GetInstance(), sharedField, &wrapper);
    ASSERT_NE(nullptr, wrapper);
    // The wrapper's link to its native record. Null means that there is nothing left to release.
    MonoClassField* pointerField = mono_class_get_field_from_name(mono_object_get_class(wrapper), "m_Ptr");
    ASSERT_NE(nullptr, pointerField);
    Coroutine* record = nullptr;
    mono_field_get_value(wrapper, pointerField, &record);
    ASSERT_NE(nullptr, record);

    std::thread finaliser([wrapper] { Coroutine::ReleaseFromManaged(wrapper); });
    finaliser.join();
    Coroutine::ProcessQueuedManagedReleases();
    // Starts out as the record and not as null, so that the check below passes only if the field
    // was really read and really cleared.
    Coroutine* left = record;
    mono_field_get_value(wrapper, pointerField, &left);
    ASSERT_EQ(nullptr, left);

    // The record finishes and is freed; the wrapper, unreachable now, is
    // finalised while more coroutines come and go.
    MonoObject* none = nullptr;
    // The script's field is the lasting reference to the wrapper. It and the local copy are
    // cleared because the collector also takes values on the native stack for references.
    mono_field_set_value(probe->GetInstance(), sharedField, none);
    wrapper = nullptr;
    for (int i = 0; i < 4; ++i)
        Frame();
    ASSERT_NE(std::string::npos, TakeTrace().find("shared after"));
    // Forces the wrapper's finaliser to run now, after its record has finished.
    CallScriptingMethodByName(Class("Collector"), "CollectAndFinalise", nullptr);
    // New records may take over the freed memory. A second release by the old wrapper would then
    // hit one of these, so they are started, run for a frame and all stopped.
    for (int i = 0; i < 8; ++i)
    {
        CallScript(*probe, "Begin", "HalfSecond");
        Frame();
    }
    probe->StopAllCoroutines();
    EXPECT_TRUE(probe->GetCoroutines().empty());
}

// The runtime ends without finalising: a finished record that only its
// managed Coroutine keeps is freed then, and the wrapper, still reachable from
// a script field, forgets it instead of pointing at freed memory.
TEST_F(ScriptBehaviours, FinishedRecordsKeptOnlyByWrappersAreFreedWhenTheRuntimeEnds)
{
    GameObject& gameObject = Make("K");
    MonoBehaviour* probe = AddScript(gameObject, "CoroutineProbe");
    Frame();
    CallScript(*probe, "Begin", "waiters");
    // Lets the shared routine finish. Its record then leaves the behaviour's list, and the wrapper
    // in the script's field alone keeps it.
    for (int i = 0; i < 4; ++i)
        Frame();
    ASSERT_NE(std::string::npos, TakeTrace().find("shared after"));

    MonoClassField* sharedField = mono_class_get_field_from_name(Class("CoroutineProbe"), "m_Shared");
    ASSERT_NE(nullptr, sharedField);
    MonoObject* wrapper = nullptr;
    mono_field_get_value(probe->GetInstance(), sharedField, &wrapper);
    ASSERT_NE(nullptr, wrapper);
    MonoClassField* pointerField = mono_class_get_field_from_name(mono_object_get_class(wrapper), "m_Ptr");
    ASSERT_NE(nullptr, pointerField);
    Coroutine* record = nullptr;
    mono_field_get_value(wrapper, pointerField, &record);
    ASSERT_NE(nullptr, record);
    EXPECT_TRUE(record->done);
    EXPECT_TRUE(record->heldByManaged);
    // At least one, since wrappers from earlier tests may not have been collected yet.
    EXPECT_LE(1u, Coroutine::GetWrappedRecordCount());

    // Works on the records of the whole process, not just this test's, which is why the count
    // after it must be exactly zero.
    Coroutine::FreeRecordsKeptOnlyByWrappers();
    EXPECT_EQ(0u, Coroutine::GetWrappedRecordCount());
    // Reads the wrapper's field into the same variable. The record it pointed to is gone, so the
    // variable is only compared.
    mono_field_get_value(wrapper, pointerField, &record);
    EXPECT_EQ(nullptr, record);

    // The forgotten wrapper still reads as a finished coroutine.
    CallScript(*probe, "Begin", "FirstWaiter");
    // The waiter goes on within Begin, without a frame, just as with a coroutine known to have
    // ended. A cleared link must not suspend it for ever.
    EXPECT_NE(std::string::npos, TakeTrace().find("first waiter resumed"));
}

// The number selects what is found: 1 gives active objects, 0 adds those of inactive game objects,
// and 2 also adds those hidden by their flags. A derived class counts as its base class in all
// three.
TEST_F(ScriptBehaviours, FindObjectsOfTypeByModeInInstanceIDOrder)
{
    GameObject& active = Make("Active");
    GameObject& inactive = Make("Inactive", false);
    GameObject& hidden = Make("Hidden");
    GameObject& other = Make("Other");
    MonoBehaviour* a = AddScript(active, "Receiver");
    MonoBehaviour* derived = AddScript(active, "DerivedReceiver");
    MonoBehaviour* b = AddScript(inactive, "Receiver");
    MonoBehaviour* c = AddScript(hidden, "Receiver");
    AddScript(other, "OtherScript");
    // Set on the component and not on its game object, which takes just this behaviour out of
    // modes 0 and 1.
    c->SetHideFlags(Object::kDontUnloadHideFlag);

    auto ids = [](MonoArray* array) {
        std::vector<int> result;
        for (int i = 0; i < GetScriptingArrayLength(array); ++i)
            result.push_back(GetInstanceIDFromScriptingObject(GetScriptingArrayElement(array, i)));
        return result;
    };
    // The expected IDs are sorted, so the check does not depend on whether IDs rise or fall as
    // objects are made.
    auto ascending = [](std::vector<MonoBehaviour*> behaviours) {
        std::vector<int> result;
        for (MonoBehaviour* behaviour : behaviours)
            result.push_back(behaviour->GetInstanceID());
        std::sort(result.begin(), result.end());
        return result;
    };
    EXPECT_EQ(ascending({a, derived}), ids(FindAllObjectsOfType(TypeOf("Receiver"), 1)));
    EXPECT_EQ(ascending({a, derived, b}), ids(FindAllObjectsOfType(TypeOf("Receiver"), 0)));
    EXPECT_EQ(ascending({a, derived, b, c}), ids(FindAllObjectsOfType(TypeOf("Receiver"), 2)));
    EXPECT_EQ(ascending({derived}), ids(FindAllObjectsOfType(TypeOf("DerivedReceiver"), 1)));

    CapturedLog log;
    EXPECT_EQ(nullptr, FindAllObjectsOfType(nullptr, 1));
    EXPECT_EQ(1, log.Count("FindAllObjectsOfType: Invalid Type"));
    // A valid type that is no engine object. Unlike a null type it is named in the error, and here
    // too the result is null and not an empty array.
    MonoObject* stringType =
        reinterpret_cast<MonoObject*>(mono_type_get_object(mono_domain_get(), mono_class_get_type(mono_get_string_class())));
    EXPECT_EQ(nullptr, FindAllObjectsOfType(stringType, 1));
    EXPECT_EQ(1, log.Count("FindAllObjectsOfType: The type has to be derived from ArdynEngine.Object. Type is String."));
}

// Lookups answer with the managed instance, so results are compared with GetInstance and not with
// the native component.
TEST_F(ScriptBehaviours, ComponentsByTypeAndByName)
{
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", false);
    SetParent(child, parent);
    MonoBehaviour* first = AddScript(parent, "Receiver");
    MonoBehaviour* derived = AddScript(parent, "DerivedReceiver");
    MonoBehaviour* inChild = AddScript(child, "Receiver");

    EXPECT_EQ(first->GetInstance(), GetComponentOfType(parent, TypeOf("Receiver")));
    EXPECT_EQ(derived->GetInstance(), GetComponentOfType(parent, TypeOf("DerivedReceiver")));
    EXPECT_EQ(nullptr, GetComponentOfType(parent, TypeOf("OtherScript")));
    // Two for one class name, because DerivedReceiver is a Receiver as well. The next call differs
    // in its third flag alone, which lets in the inactive child's script, placed last.
    EXPECT_EQ(2, GetScriptingArrayLength(GetComponentsOfType(parent, TypeOf("Receiver"), true, true, false, false)));
    MonoArray* all = GetComponentsOfType(parent, TypeOf("Receiver"), true, true, true, false);
    ASSERT_EQ(3, GetScriptingArrayLength(all));
    EXPECT_EQ(inChild->GetInstance(), GetScriptingArrayElement(all, 2));

    EXPECT_EQ(first->GetInstance(), GetComponentByName(parent, "Receiver"));
    EXPECT_EQ(derived->GetInstance(), GetComponentByName(parent, "DerivedReceiver"));
    // Engine components are found by name too. They have no script instance, so the expected value
    // is the managed object that stands for the native one.
    EXPECT_EQ(ObjectToScriptingObject(parent.GetTransform()), GetComponentByName(parent, "Transform"));
    EXPECT_EQ(nullptr, GetComponentByName(parent, ""));
    EXPECT_EQ(nullptr, GetComponentByName(parent, "Nothing"));
}

// A destruction without delay has two stages: the behaviours of the object and of its direct
// children are disabled at once, and the objects themselves go in the next frame. The grandchild
// keeps running until then.
TEST_F(ScriptBehaviours, DestroyWithoutDelayDisablesTheBehavioursOfTheObjectAndItsDirectChildren)
{
    GameObject& root = Make("Root");
    GameObject& child = Make("Child");
    GameObject& grandchild = Make("Grandchild");
    SetParent(child, root);
    SetParent(grandchild, child);
    MonoBehaviour* rootScript = AddScript(root, "LifeProbe");
    MonoBehaviour* childScript = AddScript(child, "LifeProbe");
    MonoBehaviour* grandchildScript = AddScript(grandchild, "LifeProbe");
    TakeTrace();

    DestroyObjectFromScripting(&root, 0.0f);
    EXPECT_FALSE(rootScript->GetEnabled());
    EXPECT_FALSE(childScript->GetEnabled());
    EXPECT_TRUE(grandchildScript->GetEnabled());
    EXPECT_EQ("Root:OnDisable|Child:OnDisable", TakeTrace());
    // Read now, because the frame destroys the object and the reference must not be used after it.
    const int rootID = root.GetInstanceID();
    Frame();
    EXPECT_EQ(nullptr, FindObjectForInstanceID(rootID));
    // The grandchild still started; the destruction deactivates the whole
    // subtree before any OnDestroy.
    EXPECT_EQ("Grandchild:Start|Grandchild:OnDisable|Root:OnDestroy|Child:OnDestroy|Grandchild:OnDestroy", TakeTrace());
}

TEST_F(ScriptBehaviours, DestroyImmediateKeepsTheAllowAssetsFlagAndUnloadAssetRefusesSceneObjects)
{
    CapturedLog log;
    Object* asset = Object::CreateObjectByClassID(ClassID::TextAsset, 0, kMemBaseObject, kCreateObjectDefault);
    // Being persistent is what makes this object an asset for the check. Without the flag for
    // assets it is refused and stays findable under its ID.
    asset->SetObjectPersistent(true);
    const int assetID = asset->GetInstanceID();
    DestroyObjectImmediateFromScripting(asset, false);
    EXPECT_EQ(asset, FindObjectForInstanceID(assetID));
    EXPECT_EQ(1, log.Count("Destroying assets is not permitted"));
    DestroyObjectImmediateFromScripting(asset, true);
    EXPECT_EQ(nullptr, FindObjectForInstanceID(assetID));

    GameObject& scene = Make("Scene");
    MonoBehaviour* script = AddScript(scene, "LifeProbe");
    UnloadAssetFromScripting(&scene);
    UnloadAssetFromScripting(script);
    EXPECT_EQ(2, log.Count("UnloadAsset may only be used on assets"));
    EXPECT_EQ(&scene, FindObjectForInstanceID(scene.GetInstanceID()));
    // Null must be accepted. No expectation follows, as returning from the call is all that is
    // asked.
    UnloadAssetFromScripting(nullptr);

    // Never made persistent, yet it can be unloaded: the refusal above concerns the game object
    // and its component.
    Object* unused = Object::CreateObjectByClassID(ClassID::TextAsset, 0, kMemBaseObject, kCreateObjectDefault);
    const int unusedID = unused->GetInstanceID();
    UnloadAssetFromScripting(unused);
    EXPECT_EQ(nullptr, FindObjectForInstanceID(unusedID));
}

// The same native class serves scripts without a game object. They get Awake and OnEnable when
// created, but have no object to be activated with.
TEST_F(ScriptBehaviours, ScriptableObjectsLiveWithoutAGameObject)
{
    MonoObject* made = CreateScriptableObjectFromType(TypeOf("AssetProbe"));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ("asset:Awake|asset:OnEnable", TakeTrace());
    MonoBehaviour* asset = static_cast<MonoBehaviour*>(GetCachedPtrFromScriptingObject(made));
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ(kScriptTypeScriptableObject, asset->GetScriptType());
    EXPECT_EQ(nullptr, asset->GetGameObject());
    asset->SetName("Named");
    EXPECT_STREQ("Named", asset->GetName());
    EXPECT_TRUE(asset->CallDisableForAssetScript());
    EXPECT_EQ("asset:OnDisable", TakeTrace());

    CapturedLog log;
    MonoObject* text = CallScriptingMethodByName(Class("AssetProbe"), "NameOfNew", nullptr);
    // An instance made with plain new draws a message in the log but is usable all the same and
    // has its native object.
    EXPECT_EQ("alive True", ScriptingStringToStdString(reinterpret_cast<MonoString*>(text)));
    EXPECT_EQ(1, log.Count("BehaviourTests.AssetProbe must be instantiated using the ScriptableObject.CreateInstance "
                           "method instead of new AssetProbe."));
    TakeTrace();

    DestroyObjectImmediate(asset);
    // OnDisable is called again here, although the explicit call above has already run it once.
    EXPECT_EQ("asset:OnDisable|asset:OnDestroy", TakeTrace());
    EXPECT_EQ(nullptr, CreateScriptableObjectFromType(nullptr));
}

TEST_F(ScriptBehaviours, AClonedScriptComponentTakesOverItsScriptWithItsOwnInstance)
{
    GameObject& original = Make("Original");
    MonoBehaviour* script = AddScript(original, "LifeProbe");
    TakeTrace();
    GameObject* clone = static_cast<GameObject*>(Instantiate(original));
    ASSERT_NE(nullptr, clone);
    // Instantiate does not go through Make, so the clone is entered by hand; otherwise it would
    // outlive the test.
    m_Objects.push_back(clone);
    m_IDs.push_back(clone->GetInstanceID());
    MonoBehaviour* copy = static_cast<MonoBehaviour*>(clone->GetComponentOfClass(ClassID::MonoBehaviour));
    ASSERT_NE(nullptr, copy);
    ASSERT_NE(nullptr, copy->GetInstance());
    // Same class, different managed object: a shared instance would let changes to the clone show
    // up in the original.
    EXPECT_NE(script->GetInstance(), copy->GetInstance());
    EXPECT_EQ(script->GetScriptClass(), copy->GetScriptClass());
    // The marks use the clone's own name, which is read back from it here and not assumed.
    EXPECT_EQ(std::string(clone->GetName()) + ":Awake|" + clone->GetName() + ":OnEnable", TakeTrace());
}

TEST_F(ScriptBehaviours, AnimationCurvesBindOnlyTheEnabledProperty)
{
    IAnimationBinding* binding = GetCustomAnimationBinding(24);
    ASSERT_NE(nullptr, binding);
    GenericBinding record;
    EXPECT_TRUE(binding->ParseAttribute("m_Enabled", false, record));
    // Receives the refused attributes, so that the record parsed above stays intact for the
    // binding below.
    GenericBinding other;
    EXPECT_FALSE(binding->ParseAttribute("m_Enabled", true, other));
    EXPECT_FALSE(binding->ParseAttribute("m_Script", false, other));

    GameObject& gameObject = Make("Animated");
    GenericBindingTarget target;
    target.object = AddScript(gameObject, "LifeProbe");
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(target.object);
    EXPECT_EQ(100001, binding->BindTarget(behaviour, record, target));
    // A curve's float becomes a switch by its distance from zero and not by its sign: 0.0005 and
    // -0.0005 are off, 0.002 and -0.002 are on. The values alternate, so every write has to change
    // the state.
    const struct
    {
        float value;
        bool enabled;
    } cases[] = {{0.0005f, false}, {0.002f, true}, {0.0f, false}, {-0.002f, true}, {-0.0005f, false}, {1.0f, true}};
    for (const auto& c : cases)
    {
        binding->WriteFloat(target, c.value);
        EXPECT_EQ(c.enabled, behaviour.GetEnabled()) << c.value;
        // Reading gives back the switch and not the written number: after 0.002 it is 1.
        EXPECT_EQ(c.enabled ? 1.0f : 0.0f, binding->ReadFloat(target));
    }
}

// A script field's managed value, as the script reads it.
template <class T>
T ManagedField(MonoBehaviour& behaviour, const char* name)
{
    // Stays zero when the field is missing. T must match the field's managed type in size, since
    // the runtime copies the field's bytes straight into it.
    T value{};
    MonoClassField* field = mono_class_get_field_from_name(behaviour.GetScriptClass(), name);
    EXPECT_NE(nullptr, field) << name;
    if (field != nullptr)
        mono_field_get_value(behaviour.GetInstance(), field, &value);
    return value;
}

// Two script classes on one game object have fields of the same name. The script in the binding
// has to decide which component and which place in it a curve writes to.
TEST_F(ScriptBehaviours, ClipsBindScriptFieldsPerScriptClass)
{
    GameObject& gameObject = Make("Lamp and door");
    MonoBehaviour& lamp = *AddScript(gameObject, "AnimatedLamp");
    MonoBehaviour& door = *AddScript(gameObject, "AnimatedDoor");
    AnimationBindingCache& cache = GetAnimationBindingCache();
    auto bind = [&](MonoBehaviour& behaviour, const char* field, GenericBindingTarget& target) {
        GenericBinding binding;
        binding.classID = ClassID::MonoBehaviour;
        // A binding carries the CRC-32 of the field's name and not the name itself, so the cache
        // has to match fields by that number.
        binding.attribute = Crc32Finish(Crc32Update(Crc32Init(), field, std::strlen(field)));
        binding.script = PPtr<Object>(behaviour.GetScript());
        return cache.BindGeneric(binding, *gameObject.GetTransform(), target);
    };
    for (int pass = 0; pass < 2; ++pass)
    {
        // The second pass binds through tables built anew.
        if (pass == 1)
            cache.ReleaseScriptTables();
        GenericBindingTarget lampLevel, doorLevel, lampLit;
        ASSERT_EQ(int(kFloatValueType), bind(lamp, "level", lampLevel));
        ASSERT_EQ(int(kFloatValueType), bind(door, "level", doorLevel));
        ASSERT_EQ(int(kBoolValueType), bind(lamp, "lit", lampLit));
        EXPECT_EQ(&lamp, lampLevel.object);
        EXPECT_EQ(&door, doorLevel.object);
        // One name, two classes, two places.
        EXPECT_NE(lampLevel.target - uintptr_t(lamp.GetInstance()), doorLevel.target - uintptr_t(door.GetInstance()));
        // The values differ by component and by pass, 0.25 and 0.75 and then 1.25 and 1.75, so
        // neither a mixed-up target nor a value left from the first pass can satisfy the checks.
        WriteGenericFloat(lampLevel, 0.25f + float(pass));
        WriteGenericFloat(doorLevel, 0.75f + float(pass));
        WriteGenericFloat(lampLit, 1.0f);
        EXPECT_EQ(0.25f + float(pass), ManagedField<float>(lamp, "level"));
        EXPECT_EQ(0.75f + float(pass), ManagedField<float>(door, "level"));
        EXPECT_TRUE(ManagedField<bool>(lamp, "lit"));
        // Below the threshold for switches, so a bool field becomes false, and reading it gives 0
        // and not the small value written.
        WriteGenericFloat(lampLit, 0.0005f);
        EXPECT_FALSE(ManagedField<bool>(lamp, "lit"));
        EXPECT_EQ(0.0f, ReadGenericFloat(lampLit));
    }
}
} // namespace

namespace
{
// Needs no fixture: it only asks the runtime about classes of the test assembly and runs no frame.
// UtilityShapes has the cases, and UtilityShapesOverride derives from it.
TEST(ScriptingUtilityQueries, ClassesFieldsAttributesAndMethods)
{
    MonoClass* shapes = Class("UtilityShapes");
    MonoClass* obsolete = Class("MarkAttribute");
    MonoClass* serializeField = GetIScripting().GetEngineClass("SerializeField");
    ASSERT_NE(nullptr, obsolete);
    ASSERT_NE(nullptr, serializeField);
    EXPECT_STREQ("BehaviourTestScripts", GetScriptingClassImageName(shapes));
    EXPECT_TRUE(ScriptingClassHasAttribute(shapes, obsolete));
    // Only the class's own attributes count.
    EXPECT_FALSE(ScriptingClassHasAttribute(Class("UtilityShapesOverride"), obsolete));

    MonoClassField* kept = mono_class_get_field_from_name(shapes, "m_Kept");
    MonoClassField* visible = mono_class_get_field_from_name(shapes, "visible");
    MonoClassField* numbers = mono_class_get_field_from_name(shapes, "numbers");
    // The private field counts as marked for saving by its attribute, the public one has none.
    // Both facts are asked separately, as neither follows from the other.
    EXPECT_TRUE(ScriptingFieldHasAttribute(shapes, kept, serializeField));
    EXPECT_FALSE(ScriptingFieldHasAttribute(shapes, visible, serializeField));
    EXPECT_FALSE(IsScriptingFieldPublic(mono_field_get_flags(kept)));
    EXPECT_TRUE(IsScriptingFieldPublic(mono_field_get_flags(visible)));

    MonoClass* list = GetScriptingFieldClass(numbers);
    EXPECT_TRUE(IsScriptingGenericList(list));
    EXPECT_FALSE(IsScriptingGenericList(shapes));
    // For a generic list the field found is the one holding its number of elements. Any other
    // class gives null.
    MonoClassField* count = GetScriptingListField(list);
    ASSERT_NE(nullptr, count);
    EXPECT_STREQ("_size", mono_field_get_name(count));
    EXPECT_EQ(nullptr, GetScriptingListField(shapes));

    EXPECT_EQ(shapes, GetScriptingClassOfTypeObject(GetScriptingTypeObject(shapes)));
    EXPECT_EQ(nullptr, GetScriptingTypeObject(nullptr));
    EXPECT_EQ(nullptr, GetScriptingClassOfTypeObject(nullptr));

    std::vector<ScriptingMethod*> methods;
    GetScriptingMethodsOfClass(shapes, methods);
    ScriptingMethod* value = nullptr;
    ScriptingMethod* nothing = nullptr;
    // Picks two methods by name from the class's list, which comes in no order the test relies on.
    for (ScriptingMethod* method : methods)
    {
        if (std::string(GetScriptingMethodName(*method)) == "Value")
            value = method;
        if (std::string(GetScriptingMethodName(*method)) == "Nothing")
            nothing = method;
    }
    ASSERT_NE(nullptr, value);
    ASSERT_NE(nullptr, nothing);
    EXPECT_TRUE(ScriptingMethodHasAttribute(value->method, obsolete));
    EXPECT_FALSE(ScriptingMethodHasAttribute(nothing->method, obsolete));
    EXPECT_TRUE(IsScriptingMethodStatic(*nothing));
    EXPECT_EQ(0, GetScriptingMethodParameterCount(*nothing));
    // A method that returns nothing gives null and not a class for void; a method without
    // parameters likewise has no first parameter type.
    EXPECT_EQ(nullptr, GetScriptingMethodReturnClass(*nothing));
    EXPECT_EQ(mono_get_int32_class(), GetScriptingMethodReturnClass(*value));
    EXPECT_EQ(nullptr, GetScriptingMethodFirstParameterType(*value));

    MonoObject* derived = NewScriptingObject(Class("UtilityShapesOverride"));
    // Starts from the base class's method and the object's real class, as a virtual call does.
    // Invoking the result must therefore give the overriding method's 2.
    ScriptingMethod* override = GetScriptingVirtualMethod(derived, *value);
    ASSERT_NE(nullptr, override);
    MonoException* exception = nullptr;
    MonoObject* result = InvokeScriptingMethod(*override, derived, nullptr, &exception);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(2, *static_cast<int*>(mono_object_unbox(result)));
}
} // namespace
