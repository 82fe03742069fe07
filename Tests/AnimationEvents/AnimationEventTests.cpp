#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/ManagedHost/ManagedTestHost.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/ScriptedClock.h"

namespace
{
const bool gBindingsInstalled = (SetEngineInternalCallRegistration(RegisterAllInternalCalls), true);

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

MonoClass* Class(const char* name)
{
    MonoImage* image = FixtureImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "EventTests", name) : nullptr;
    EXPECT_NE(nullptr, klass) << name;
    return klass;
}

std::string TakeTrace()
{
    MonoObject* text = CallScriptingMethodByName(Class("Trace"), "Take", nullptr);
    return ScriptingStringToStdString(reinterpret_cast<MonoString*>(text));
}

AnimationEvent Event(float time, const char* function)
{
    AnimationEvent event;
    event.time = time;
    event.functionName = function;
    return event;
}

class AnimationEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ScriptedClock::Install(100.0);
        TakeTrace();
    }
    void TearDown() override
    {
        for (size_t i = 0; i < m_Objects.size(); ++i)
            if (FindObjectForInstanceID(m_IDs[i]) == m_Objects[i])
                DestroyObjectImmediate(m_Objects[i]);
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
        return *first;
    }

    static void Frame()
    {
        TestSupport::ScriptedClock::Advance(0.025);
        PlayerLoop();
    }

    std::vector<GameObject*> m_Objects;
    std::vector<int> m_IDs;
};

TEST_F(AnimationEvents, EachParameterTypeGetsItsArgument)
{
    MonoBehaviour& receiver = Make("A", {"Receiver"});
    GameObject& target = *Make("Target", {"Receiver"}).GetGameObject();
    struct Case
    {
        const char* function;
        const char* heard;
    };
    const Case cases[] = {
        {"NoArgument", "A:none"},
        {"TakesFloat", "A:float 1.5"},
        {"TakesInt", "A:int 2"},
        {"TakesString", "A:string text"},
        {"TakesEnum", "A:enum Both"},
        {"TakesObject", "A:object Target"},
        {"TakesGameObject", "A:game object Target"},
        {"TakesEvent", "A:event text 1.5"},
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
        EXPECT_EQ(event.stateSender, nullptr);
    }
}

TEST_F(AnimationEvents, UnsupportedParametersAreLoggedAndTheOtherScriptsStillRun)
{
    MonoBehaviour& receiver = Make("A", {"VectorReceiver", "Receiver", "VectorReceiver"});
    CapturedLog log;
    AnimationEvent event = Event(0, "Part");
    EXPECT_TRUE(FireEvent(event, nullptr, receiver));
    EXPECT_EQ(TakeTrace(), "A:Part");
    EXPECT_EQ(log.Count("Failed to call AnimationEvent Part of class VectorReceiver.\nThe function must have either 0 "
                        "or 1 parameters and the parameter can only be: string, float, int, enum, Object and "
                        "AnimationEvent."),
              2);

    AnimationEvent two = Event(0, "TakesTwo");
    FireEvent(two, nullptr, receiver);
    EXPECT_EQ(log.Count("Failed to call AnimationEvent TakesTwo of class Receiver."), 1);
    EXPECT_EQ(TakeTrace(), "");

    // A throwing method is logged; the next script is still called.
    AnimationEvent throws = Event(0, "Throws");
    FireEvent(throws, nullptr, receiver);
    EXPECT_EQ(log.Count("thrown by the event"), 1);
    EXPECT_EQ(TakeTrace(), "A:after the throw|A:after the throw");
}

TEST_F(AnimationEvents, AnEnumeratorMethodRunsAsACoroutine)
{
    MonoBehaviour& receiver = Make("A", {"Receiver"});
    AnimationEvent event = Event(0, "Routine");
    FireEvent(event, nullptr, receiver);
    EXPECT_EQ(TakeTrace(), "A:routine started");
    Frame();
    Frame();
    EXPECT_EQ(TakeTrace(), "A:routine resumed");
}

TEST_F(AnimationEvents, AnInactiveGameObjectCallsNothing)
{
    MonoBehaviour& receiver = Make("A", {"Receiver"});
    receiver.GetGameObject()->SetActive(false);
    AnimationEvent event = Event(0, "NoArgument");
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
        clip->Reset();
        clip->OnLoaded(0);
        for (float time : c.times)
        {
            AnimationEvent event = Event(time, "TakesFloat");
            event.floatParameter = time;
            clip->AddEvent(event);
        }
        clip->FireAnimationEvents(c.from, c.to, receiver);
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
} // namespace
