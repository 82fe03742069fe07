// Start-up and shutdown stages, the pause states, quitting and the global
// callback table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Player/GlobalCallbacks.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ModuleInterfaces/IAudio.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Player/EngineTestFixture.h"

namespace
{

// One log is shared by the callbacks, the audio recorder and the listening behaviours, so their
// relative order can be checked. It is created on first use and lives for the whole process, so
// whatever checks it has to clear it first.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}
void CallbackA()
{
    Calls().push_back("A");
}
void CallbackB()
{
    Calls().push_back("B");
}
void CallbackC()
{
    Calls().push_back("C");
}

TEST(GlobalCallbacksTest, SlotsRunInOrderAndASeventhRegistrationIsIgnored)
{
    CallbackArray array;
    // The two functions alternate and fill all six slots, so unregistering A later has to clear
    // three separate slots: 0, 2 and 4.
    GlobalCallback* const callbacks[] = {CallbackA, CallbackB, CallbackA, CallbackB, CallbackA, CallbackB};
    for (GlobalCallback* callback : callbacks)
        array.Register(callback);
    array.Register(CallbackC);
    Calls().clear();
    array.Invoke();
    EXPECT_EQ((std::vector<std::string>{"A", "B", "A", "B", "A", "B"}), Calls());

    // Unregistering clears every slot of the function; the freed slot is
    // taken by the next registration.
    array.Unregister(CallbackA);
    array.Register(CallbackC);
    Calls().clear();
    array.Invoke();
    // C took slot 0, the first free one, while 2 and 4 stay empty. Invoke has to pass over those
    // gaps, because stopping at the first empty slot would lose the Bs in 3 and 5.
    EXPECT_EQ((std::vector<std::string>{"C", "B", "B", "B"}), Calls());
    EXPECT_EQ(nullptr, array.GetSlot(2));
}

TEST(GlobalCallbacksTest, TheTableHoldsEightArrays)
{
    GlobalCallbacks& table = GetGlobalCallbacks();
    EXPECT_EQ(8, int(sizeof(table.arrays) / sizeof(table.arrays[0])));
    // A table as the program starts with it (modules register into the
    // process's own table as they start, so it is looked at fresh).
    static GlobalCallbacks fresh;
    for (const CallbackArray& array : fresh.arrays)
        for (int slot = 0; slot < CallbackArray::kSlotCount; ++slot)
            EXPECT_EQ(nullptr, array.GetSlot(slot));
}

// Records the pause, resume and stop-video calls in the shared log. The per-frame methods stay
// empty so that running PlayerLoop adds no entries of its own.
class RecordingAudio : public IAudio
{
public:
    void SetPause(bool paused) override { Calls().push_back(paused ? "pause" : "resume"); }
    void FixedUpdate() override {}
    void Update() override {}
    void StopVideoTextures() override { Calls().push_back("stopVideo"); }
    void UpdateVideoTextures() override {}
    void OnLevelLoaded() override {}
};

class EngineStartupTest : public EngineTests::EngineTest
{
protected:
    // The recorder is installed last, after the engine has started and the log is empty, so the
    // SetPlayerPause call in the base set-up cannot reach it.
    void SetUp() override
    {
        EngineTest::SetUp();
        Calls().clear();
        SetIAudio(&m_Audio);
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture, so the engine must let go of its pointer before
        // the fixture dies. Doing this before the base tear-down also keeps that shutdown from
        // calling it.
        SetIAudio(nullptr);
        SetPlayerPause(kPlayerRunning);
        EngineTest::TearDown();
    }

    RecordingAudio m_Audio;
};

TEST_F(EngineStartupTest, GraphicsStartCreatesTheSchedulerOnceAndRunsItsCallbacks)
{
    JobScheduler* scheduler = GetJobScheduler();
    ASSERT_NE(nullptr, scheduler);
    // One processor is left out of the worker count and the result is capped at 128: 8 processors
    // give 7 workers, 200 give 128.
    EXPECT_EQ(std::min(GetIHost().GetProcessorCount() - 1, 128), scheduler->GetWorkerCount());

    GetGlobalCallbacks().arrays[kAfterGraphicsInitializedCallbacks].Register(CallbackA);
    CapturedLog log;
    // The fixture has already started graphics, so this second call must report success without
    // repeating the work: the scheduler is the same object, no version line is logged and the
    // callback does not run.
    EXPECT_TRUE(InitializeEngineGraphics());
    // The table belongs to the process, so a callback left in it would still be registered when a
    // later test starts the engine.
    GetGlobalCallbacks().arrays[kAfterGraphicsInitializedCallbacks].Unregister(CallbackA);
    EXPECT_EQ(scheduler, GetJobScheduler());
    EXPECT_EQ(0, log.Count("Initialize engine version"));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(EngineStartupTest, PauseStatesAndTheirTransitions)
{
    SetPlayerPause(kPlayerPausedNotified);
    EXPECT_EQ(kPlayerPausedNotified, GetPlayerPause());
    // 1 while in 2 is refused; 2 while in 2 does nothing.
    SetPlayerPause(kPlayerPaused);
    SetPlayerPause(kPlayerPausedNotified);
    EXPECT_EQ(kPlayerPausedNotified, GetPlayerPause());
    // State 1 is refused from state 2, so the player has to pass through running before the plain
    // pause can be tried.
    SetPlayerPause(kPlayerRunning);
    SetPlayerPause(kPlayerPaused);
    EXPECT_EQ(kPlayerPaused, GetPlayerPause());
    SetPlayerPause(kPlayerRunning);
    EXPECT_EQ((std::vector<std::string>{"pause", "resume", "pause", "resume"}), Calls());
}

TEST_F(EngineStartupTest, TheFirstFrameAfterAPauseAdvancesByTheNominalStep)
{
    TestSupport::ScriptedClock::Advance(0.02);
    PlayerLoop();
    TestSupport::ScriptedClock::Advance(0.02);
    PlayerLoop();
    TestSupport::ScriptedClock::Advance(0.02);
    PlayerLoop();
    const double before = Time().GetCurTime();

    SetPlayerPause(kPlayerPausedNotified);
    // These 5 seconds pass while the player is paused and must not show up in game time.
    TestSupport::ScriptedClock::Advance(5.0);
    SetPlayerPause(kPlayerRunning);
    Time().SetTimeScale(0.5f);
    TestSupport::ScriptedClock::Advance(0.02);
    PlayerLoop();
    // The nominal step of 0.02 s times the time scale of 0.5 gives 0.01 s.
    EXPECT_NEAR(before + 0.01, Time().GetCurTime(), 1e-6);
}

TEST_F(EngineStartupTest, PauseBeforeTheBuildSettingsAreLoadedDoesNothing)
{
    GameManager* build = GetManagerPtrByIndex(kBuildSettingsSlot);
    SetManagerByIndex(kBuildSettingsSlot, nullptr);
    SetPlayerPause(kPlayerPausedNotified);
    // The manager goes back at once, so that it can be reached through its slot again when
    // TearDown shuts the engine down.
    SetManagerByIndex(kBuildSettingsSlot, build);
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    EXPECT_TRUE(Calls().empty());
}

TEST_F(EngineStartupTest, RunInBackgroundResumesAPausedPlayer)
{
    // Setting the value it already has changes nothing, so the test proves something only if the
    // setting starts out false.
    ASSERT_FALSE(IsRunInBackground());
    SetPlayerPause(kPlayerPausedNotified);
    SetRunInBackground(true);
    EXPECT_TRUE(IsRunInBackground());
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());

    // The value it already has changes nothing.
    SetPlayerPause(kPlayerPausedNotified);
    SetRunInBackground(true);
    EXPECT_EQ(kPlayerPausedNotified, GetPlayerPause());
    SetRunInBackground(false);
    EXPECT_FALSE(IsRunInBackground());
}

TEST_F(EngineStartupTest, TargetFrameRateStartsUnsetAndIsStored)
{
    EXPECT_EQ(-1, GetTargetFrameRate());
    SetTargetFrameRate(30);
    EXPECT_EQ(30, GetTargetFrameRate());
    SetTargetFrameRate(-1);
    EXPECT_EQ(8, GetRuntimePlatform());
}

// The destruction pass of an object, seen through its destroyed callback.
std::vector<int>& DestroyedOrder()
{
    static std::vector<int> order;
    return order;
}
// The user data is a small tag stored in the pointer's bits, not an address, and must never be
// dereferenced. The event code is not looked at, so any event sent to the callback is recorded.
void RecordDestroyed(void* userData, void* sender, int eventCode)
{
    DestroyedOrder().push_back(int(intptr_t(userData)));
}

// Creates the object by class ID and then takes it through Reset and OnLoaded by hand before
// tagging it. The tests don't delete it themselves but leave that to CleanupAllObjects. The
// downcast holds because the class ID asked for is EditorExtension.
EditorExtension* CreateTracked(int tag, int hideFlags)
{
    Object* object =
        Object::CreateObjectByClassID(ClassID::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    object->SetHideFlags(hideFlags);
    object->AddEventCallback(RecordDestroyed, reinterpret_cast<void*>(intptr_t(tag)));
    return static_cast<EditorExtension*>(object);
}

TEST_F(EngineStartupTest, ObjectsKeptThroughUnloadsAreDeletedAfterTheOthersAndBeforeTheManagers)
{
    DestroyedOrder().clear();
    // Made first, so an ID-ordered walk would meet it first.
    CreateTracked(1, Object::kDontUnloadHideFlag);
    CreateTracked(2, 0);
    GetManagerByIndex(kTimeManagerSlot)
        .AddEventCallback(RecordDestroyed, reinterpret_cast<void*>(intptr_t(3)));
    GetManagerByIndex(kPlayerSettingsSlot)
        .AddEventCallback(RecordDestroyed, reinterpret_cast<void*>(intptr_t(4)));

    CleanupAllObjects();
    // Object 2 goes first although 1 is older, because 1 carries the keep flag. The managers 3 and
    // 4 follow once both are gone.
    EXPECT_EQ((std::vector<int>{2, 1, 3, 4}), DestroyedOrder());
    EXPECT_EQ(0, Object::FindAllDerivedObjects(ClassID::Object, nullptr, false));
    // TearDown still runs PlayerCleanup after this, so a slot that kept its pointer would lead
    // that second shutdown to a deleted object.
    for (int slot = 0; slot < kManagerCount; ++slot)
        EXPECT_EQ(nullptr, GetManagerPtrByIndex(slot)) << "slot " << slot;
}
// A behaviour on an active game object that hears every message.
EngineTests::MonoBehaviour& AddListeningBehaviour(const char* name)
{
    // The nullptr ends the list of component class names. The behaviour returned belongs to this
    // game object, so the reference is good only until the object is destroyed.
    GameObject* gameObject = CreateGameObject(name, "Transform", "MonoBehaviour", nullptr);
    auto* behaviour =
        static_cast<EngineTests::MonoBehaviour*>(gameObject->GetComponentOfClass(ClassID::MonoBehaviour));
    behaviour->onMessage = [](const std::string& message) { Calls().push_back(message); };
    return *behaviour;
}

TEST_F(EngineStartupTest, PauseAndResumeAreAnnouncedOnlyForStatesTwoAndZero)
{
    AddListeningBehaviour("Listener");
    SetPlayerPause(kPlayerPausedNotified);
    SetPlayerPause(kPlayerPausedNotified);
    SetPlayerPause(kPlayerRunning);
    SetPlayerPause(kPlayerPaused);
    SetPlayerPause(kPlayerRunning);
    // Entering state 2 gives the audio pause and then the message, and asking for 2 again gives
    // nothing. Entering state 1 pauses the audio without a message, yet the resume that follows it
    // is announced, so a listener can hear of a resume without having heard of the pause.
    EXPECT_EQ((std::vector<std::string>{"pause", "OnApplicationPause", "resume", "OnApplicationPause",
                                        "pause", "resume", "OnApplicationPause"}),
              Calls());
}

TEST_F(EngineStartupTest, AQuitCancelledByABehaviourKeepsThePlayerRunningUnlessForced)
{
    EngineTests::MonoBehaviour& behaviour = AddListeningBehaviour("Stayer");
    behaviour.onMessage = [](const std::string& message)
    {
        Calls().push_back(message);
        // Clearing the request from inside the message is how a behaviour cancels the quit, so
        // PlayerCleanup has to look at the request after the message has been delivered.
        if (message == "OnApplicationQuit")
            GetInputManager().SetQuitRequested(false);
    };

    EXPECT_FALSE(PlayerCleanup(true, false));
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    EXPECT_EQ((std::vector<std::string>{"OnApplicationQuit"}), Calls());
    // Nothing was taken down: the next frame runs.
    TestSupport::ScriptedClock::Advance(0.02);
    EXPECT_TRUE(PlayerLoop());
    EXPECT_NE(nullptr, GetManagerPtrByIndex(kTimeManagerSlot));

    Calls().clear();
    // The second argument forces the shutdown: the behaviour is still told and still clears the
    // request, but the result is now true.
    EXPECT_TRUE(PlayerCleanup(true, true));
    EXPECT_EQ((std::vector<std::string>{"OnApplicationQuit", "stopVideo"}), Calls());
    // The state ends at 2 although the log holds neither "pause" nor "OnApplicationPause", so
    // shutdown does not announce this change the way SetPlayerPause does.
    EXPECT_EQ(kPlayerPausedNotified, GetPlayerPause());
    EXPECT_EQ(0, Object::FindAllDerivedObjects(ClassID::Object, nullptr, false));
}

TEST_F(EngineStartupTest, AGameObjectKeptThroughUnloadsSurvivesTheFirstPassAndDiesInTheSecond)
{
    DestroyedOrder().clear();
    GameObject* kept = CreateGameObject("Kept", "Transform", nullptr);
    kept->SetHideFlags(Object::kDontUnloadHideFlag);
    kept->AddEventCallback(RecordDestroyed, reinterpret_cast<void*>(intptr_t(1)));
    CreateTracked(3, 0);
    GameObject* plain = CreateGameObject("Plain", "Transform", nullptr);
    plain->AddEventCallback(RecordDestroyed, reinterpret_cast<void*>(intptr_t(2)));

    CleanupAllObjects();
    // Tag 3 has no keep flag and was created before Plain, yet it comes last. Game objects go
    // first, the unflagged ones and then the kept ones, and other objects follow.
    EXPECT_EQ((std::vector<int>{2, 1, 3}), DestroyedOrder());
}
} // namespace
