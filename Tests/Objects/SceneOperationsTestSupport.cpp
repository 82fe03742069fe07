/*
 * Supplies a recording component and the set-up that scene-operation tests share. Probe callbacks,
 * message handlers and unregister callbacks append to one log, so a test can compare the order of
 * events across objects. EnsureSceneOperationClasses builds on the scene suite's classes, adds its
 * own, and then has to rebuild both the class data and the message table. The fixture clears the
 * log and resets the lock flag before each test.
 */
#include "Tests/Objects/SceneOperationsTestSupport.h"

#include <thread>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"

namespace SceneOperationsTests
{
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

namespace
{
std::string OwnerName(const Object& object)
{
    return object.GetName();
}
} // namespace

void Probe::WillDestroy()
{
    // The entry is written before the hook runs, so whatever the hook logs comes after it. On a
    // game object "A" with the default tag it reads "A: WillDestroy probe".
    Log().push_back(OwnerName(*this) + ": WillDestroy " + tag);
    if (onWillDestroy)
        onWillDestroy();
}

void Probe::Deactivate(int reason)
{
    Log().push_back(OwnerName(*this) + ": Deactivate " + std::to_string(reason) + " " + tag);
}

template <class TransferFunction> void Probe::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
IMPLEMENT_OBJECT_CLASS(Probe)

bool gEveryFreeHeldTheObjectTableLock = true;

namespace
{
void OnUnregistered(void* userData, void* sender, int eventCode)
{
    Object* object = static_cast<Object*>(sender);
    Log().push_back(*static_cast<std::string*>(userData) + ": freed " + GetClassName(object));
    // WatchUnregister allocated this string for the callback, which owns it and frees it after its
    // last use. One registration must therefore fire at most once.
    delete static_cast<std::string*>(userData);
    bool lockedForOthers = false;
    // The question is asked from a helper thread, because a lock held by the current thread counts
    // as another thread's only when seen from there.
    std::thread other([&lockedForOthers]
                      { lockedForOthers = GetObjectTableMutex().IsLockedByOtherThread(); });
    // The join makes the helper's result ready to read and keeps the captured local alive until
    // the helper is done.
    other.join();
    // One unlocked free turns the flag false, and it stays false until the next SetUp.
    gEveryFreeHeldTheObjectTableLock = gEveryFreeHeldTheObjectTableLock && lockedForOthers;
}

void ProbeHandlesMessage(Object* receiver, int messageID, MessageData& data)
{
    // The cast is unchecked and relies on this handler being registered only for the OffMeshLink
    // ID, under which Probe is declared.
    Probe* probe = static_cast<Probe*>(receiver);
    // Message entries begin with the probe's tag instead of its owner's name, as in "probe:
    // OnApplicationQuit".
    Log().push_back(probe->tag + ": " + GetMessageHandlerTable()->GetMessageName(messageID));
    if (probe->onMessage)
        probe->onMessage();
}

// A component class that cannot be produced, and one whose requirement is
// the abstract AudioBehaviour of the object-core suite.
void RegisterUnproducibleComponent()
{
    RegisterObjectClass(ClassID::AudioReverbZone, ClassID::Component, "AudioReverbZone", 8, nullptr, false);
}
} // namespace

// Outside the unnamed namespace: the class macro defines members the suite
// does not call.
class AudioLowPassFilter : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(AudioLowPassFilter, Ardyn::Component)
public:
    AudioLowPassFilter(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};
IMPLEMENT_OBJECT_CLASS(AudioLowPassFilter)

void WatchUnregister(Object& object)
{
    // The game object's name is read now: at unregistration its components
    // may already have lost it.
    object.AddEventCallback(OnUnregistered, new std::string(object.GetName()));
}

void EnsureSceneOperationClasses()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a nested call returns at once and the registrations below run
    // a single time.
    done = true;

    // The data-only component classes come from the test environment, as
    // from the build's class list.
    SceneTests::EnsureSceneClasses();
    struct Candidate
    {
        int classID;
        void (*registerClass)();
    };
    const Candidate candidates[] = {
        {ClassID::OffMeshLink, &Probe::RegisterClass},
        {ClassID::AudioReverbZone, &RegisterUnproducibleComponent},
        {ClassID::AudioLowPassFilter, &AudioLowPassFilter::RegisterClass},
    };
    // An ID that already has a class is skipped, so nothing is registered twice under it.
    for (const Candidate& candidate : candidates)
        if (FindObjectClass(candidate.classID) == nullptr)
            candidate.registerClass();
    // EnsureSceneClasses ran this before the candidates above existed, so it has to run again to
    // take them in.
    RunClassRegistration();

    RegisterClassMessage(ClassID::OffMeshLink, kApplicationQuit, ProbeHandlesMessage, 0);
    RegisterClassMessage(ClassID::OffMeshLink, kDidModifyMotion, ProbeHandlesMessage, 0);
    GetMessageHandlerTable()->BuildHandlers();
}

std::vector<int> SceneOperationsTest::ComponentClasses(Ardyn::GameObject& gameObject)
{
    std::vector<int> classes;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        classes.push_back(gameObject.GetComponentClassIDAtIndex(i));
    return classes;
}

Probe& SceneOperationsTest::AddProbe(Ardyn::GameObject& gameObject, const std::string& tag)
{
    Probe* probe = SceneTests::AddComponent<Probe>(gameObject);
    // The tag is set after the component is fully produced, so anything logged during production
    // still carries the default "probe".
    probe->tag = tag;
    return *probe;
}
} // namespace SceneOperationsTests
