/*
 * Brings the engine up, handles pausing and quitting, and takes it down again. Process-wide
 * globals come first, then the data files, class registration and preload without graphics, then
 * graphics and the global managers, and last the first level. gRunState records how far this has
 * gone, which lets the guarded steps return early when repeated. Going down starts with a quit
 * request that may be refused, followed by the objects, the services they use, the persistent
 * manager and, at process exit, the globals.
 */
#include "Runtime/Player/EngineStartup.h"

#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/ModuleInterfaces/RenderTexturePool.h"
#include "Runtime/Player/ModuleInterfaces/IGUIManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Player/BuildClassList.h"
#include "Runtime/Objects/IScripting.h"
#include "Runtime/Objects/IShaders.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/GlobalCallbacks.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/ModuleInterfaces/IAudio.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/ScreenCapture.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/AwakeQueue.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Runtime/Player/ModuleInterfaces/TextMeshCache.h"

const char* const kEngineVersion = "4.5.2f1 (7c1e0a9d52b3)";

namespace
{
const char* const kMainDataFile = "mainData";
const int kPersistentManagerCacheBlocks = 2;
const int kIOSPlatform = 8;

struct PlayerRunState
{
    int pauseState = kPlayerRunning;
    bool graphicsInitialized = false;
    bool globalsInitialized = false;
    int hardwareStatsRequest = 0;
    // Stays -1 until SetTargetFrameRate is called.
    int targetFrameRate = -1;
};
PlayerRunState gRunState;

bool HasHideFlag(const Object& object, int flag)
{
    return (object.GetHideFlags() & flag) != 0;
}

// Every live object's instance ID, taken afresh for each destruction pass.
std::vector<int> CollectLiveInstanceIDs()
{
    std::vector<int> instanceIDs;
    Object::FindAllDerivedObjects(ClassID::Object, &instanceIDs, false);
    return instanceIDs;
}

// One destruction pass: every object that is still alive and matches is
// destroyed; an object removed by an earlier step of the pass is skipped.
template <class Matches, class Destroy> void RunDestructionPass(Matches matches, Destroy destroy)
{
    for (int instanceID : CollectLiveInstanceIDs())
    {
        // IDs are looked up one by one because destroying an object can take others on the list
        // with it; a kept pointer to one of those would dangle, while its ID gives null.
        Object* object = FindObjectForInstanceID(instanceID);
        if (object != nullptr && matches(*object))
            destroy(object);
    }
}

void DestroyThroughObjectModel(Object* object)
{
    DestroyObjectImmediate(object);
}

void DeleteDirectly(Object* object)
{
    // The caller must hold the object table lock, as CleanupAllObjects does for its direct passes.
    DeleteObjectLocked(object);
}

void SendApplicationPause(bool paused)
{
    MessageData data;
    data.SetBool(paused);
    SendMessageToAllActiveGameObjects(kApplicationPause, data);
}

void SendApplicationQuit()
{
    MessageData data;
    SendMessageToAllActiveGameObjects(kApplicationQuit, data);
}
} // namespace

void InitializeEngineGlobals()
{
    if (gRunState.globalsInitialized)
        return;
    Thread::SetMainThreadID();
    // Set before the callbacks run, so a nested call from one of them returns at once.
    gRunState.globalsInitialized = true;
    InitializeThreadMemory();
    RunInitCallbacks();
    // Exit handlers run in reverse order of registration, so the shutdown comes before handlers
    // and static destructors that were registered earlier.
    std::atexit(ShutdownEngineGlobals);
}

bool AreEngineGlobalsInitialized()
{
    return gRunState.globalsInitialized;
}

// The two file checks come before the persistent manager is created, so failing them leaves
// nothing to clean up. Later failures return false with the engine already initialized.
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder)
{
    const std::string mainData = JoinPath(dataFolder, kMainDataFile);
    if (!FileExists(mainData))
    {
        // Something else by that name (a folder, a device) is not a missing file.
        struct stat status;
        if (stat(ToAbsolutePath(mainData).c_str(), &status) == 0)
            PrintToConsole("mainData is not a regular file, quitting player!\n   (found %s)\n", mainData.c_str());
        else
            PrintToConsole("No mainData file was found, quitting player!\n   (looked for %s)\n",
                           mainData.c_str());
        return false;
    }
    // No object of the data can be read before its class is registered.
    const std::string classList = JoinPath(dataFolder, kBuildClassListFile);
    if (!FileExists(classList))
    {
        PrintToConsole("No class list was found, quitting player!\n   (looked for %s)\n", classList.c_str());
        return false;
    }

    CreatePersistentManager(kPersistentManagerCacheBlocks);
    // mainData is passed by its bare name from here on and the extra resources path is relative
    // too, so the current directory has to be the data folder.
    SetCurrentDirectory(dataFolder);

    // Built-in resources are named by logical paths; these are the files:
    // the data folder's own, else the application's (a data folder named on
    // the command line may have none and share the application's).
    PersistentManager& persistentManager = GetPersistentManager();
    const char* const builtinName = "ardyn default resources";
    std::string builtin = JoinPath(dataFolder, builtinName);
    if (!FileExists(builtin))
        builtin = JoinPath(JoinPath(applicationFolder, "Data"), builtinName);
    persistentManager.SetPathRemap("library/ardyn default resources", builtin);
    std::string extraResources = "Resources/ardyn_builtin_extra";
    std::string extraResourcesLogical = extraResources;
    // Lowercases ASCII letters for the logical name only: "resources/ardyn_builtin_extra" maps to
    // a file path that keeps its capital R, which matters on a case-sensitive file system.
    for (char& c : extraResourcesLogical)
    {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    persistentManager.SetPathRemap(extraResourcesLogical, extraResources);

    InitializeEngine();
    // The managers the engine reaches without asking whether they exist
    // (the settings the preload below needs say so themselves): a class list
    // that does not keep one leaves no player to run.
    for (const char* manager : {"TagManager", "MonoManager", "TimeManager", "DelayedCallManager"})
    {
        // The names can be checked only now that InitializeEngine has registered the classes.
        if (ClassNameToID(manager) == -1)
        {
            PrintToConsole("The build's class list does not keep the %s class, quitting player!\n", manager);
            return false;
        }
    }

    std::string error;
    PreloadGlobalManagers(error, kMainDataFile);
    if (!error.empty())
    {
        PrintToConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The order matters: classes are registered before the message table, the manager context and the
// class initialization are set up. Nothing here starts graphics, and the result is always true.
bool InitializeEngine()
{
    Thread::SetMainThreadID();
    GetIHost().RegisterKeptClasses();
    RunClassRegistration();
    CreateMessageHandlerTable();
    InitializeManagerContext();
    SetLevelIntegrationFunction(IntegrateLoadedLevel);
    InitializeScreenManager();
    RunClassInitialization();
    return true;
}

bool PlayerInitEngineGraphics()
{
    InitializeEngineGraphics();
    gRunState.hardwareStatsRequest = GetIHost().SendHardwareStats();

    std::string error;
    LoadGlobalManagers(error, kMainDataFile);
    if (!error.empty())
    {
        PrintToConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    // A script failure is asked for separately, so an empty error is not enough to go on.
    if (GetIScripting().ScriptAssembliesFailedToLoad())
    {
        PrintToConsole("PlayerInitEngineGraphics: the script assemblies could not be loaded\n");
        return false;
    }

    GetIGUIManager().SetDefaultFont();
    return true;
}

bool InitializeEngineGraphics()
{
    // The flag stays set until CleanupEngine, so another call in between returns true without
    // creating a second job scheduler.
    if (gRunState.graphicsInitialized)
        return true;
    PrintToConsole("Initialize engine version: %s\n", kEngineVersion);
    CreateJobScheduler(GetIHost().GetProcessorCount());
    GetIShaders().CreateShaderRuntimeState();
    RunClassPostInitialization();
    if (MessageHandlerTable* messages = GetMessageHandlerTable())
        messages->BuildHandlers();
    BuildBuiltinResourceTable();
    GetIShaders().LoadErrorShader();
    // Set before the callbacks below, so one that asks IsEngineGraphicsInitialized gets true.
    gRunState.graphicsInitialized = true;
    GetGlobalCallbacks().arrays[kAfterGraphicsInitializedCallbacks].Invoke();
    return true;
}

bool IsEngineGraphicsInitialized()
{
    return gRunState.graphicsInitialized;
}

void PlayerLoadFirstLevel()
{
    SetLoadedLevel(0);
    {
        // The inner scope ends the queue's life before the level load is created.
        AwakeQueue queue(kMemTempAlloc);
        ResetManagersForLevel(queue);
    }
    PreloadLevelOperation* operation = CreateLevelLoadOperation(
        kMainDataFile, "sharedassets0.assets", 0, PreloadLevelOperation::kLoadStartupScene, true);
    GetPreloadManager().WaitForAllOperations();
    operation->Release();
    // Comes after the blocking load, so time is reset with the level in place and not before the
    // wait.
    if (TimeManager* timeManager = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot)))
        timeManager->ResetTime();
}

// There are three states: running, paused, and paused with the game objects told. Only running and
// kPlayerPausedNotified send the pause message; plain kPlayerPaused changes audio, time and the
// state without one.
void SetPlayerPause(int state)
{
    if (state == gRunState.pauseState)
        return;
    // A notified pause already covers a plain one, so it is not downgraded.
    if (state == kPlayerPaused && gRunState.pauseState == kPlayerPausedNotified)
        return;
    if (GetBuildSettingsPtr() == nullptr)
        return;

    if (IAudio* audio = GetIAudio())
        audio->SetPause(state != kPlayerRunning);
    // Called on resuming as well as on pausing, and unlike the audio call it is given no state.
    if (TimeManager* timeManager = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot)))
        timeManager->SetPause();

    if (state == kPlayerPausedNotified)
    {
        if (ScreenManager* screen = GetScreenManagerPtr())
        {
            screen->SetCursorInsideScreen(false);
            screen->SetLockCursor(false);
        }
        // Stored before the message goes out, so handlers that ask GetPlayerPause see the new
        // state and a nested call with the same state returns early.
        gRunState.pauseState = state;
        SendApplicationPause(true);
    }
    else if (state == kPlayerRunning)
    {
        gRunState.pauseState = state;
        SendApplicationPause(false);
    }
    else
        gRunState.pauseState = state;
}

int GetPlayerPause()
{
    return gRunState.pauseState;
}

// Sets the quit flag, sends the quit message and then reads the flag back: a handler that clears
// it makes this return false. With force, or without an input manager, the request cannot be
// refused.
bool RequestQuit(bool force)
{
    if (GetPlayerSettingsPtr() == nullptr)
        return true;

    InputManager* input = GetInputManagerPtr();
    if (input != nullptr)
        input->SetQuitRequested(true);
    SendApplicationQuit();
    if (!force && input != nullptr && !input->GetQuitRequested())
        return false;

    // Only an accepted quit gets here, so a refused one leaves video, network and loading
    // untouched.
    if (IAudio* audio = GetIAudio())
        audio->StopVideoTextures();
    for (int slot : {kNetworkManagerSlot, kMasterServerInterfaceSlot})
    {
        if (GameManager* manager = GetManagerPtrByIndex(slot))
            manager->NetworkShutdown();
    }
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->ResetCursorState();
    StopPreloadManager();
    return true;
}

bool PlayerCleanup(bool cleanupEngine, bool force)
{
    // Set directly, so no pause message is sent. While it holds, a quit handler that calls
    // SetPlayerPause with either paused state changes nothing.
    gRunState.pauseState = kPlayerPausedNotified;
    if (!RequestQuit(force))
    {
        gRunState.pauseState = kPlayerRunning;
        return false;
    }

    DeletePreloadManager();
    GetIHost().SyncPlayerPrefs();
    GetIHost().ResetTouchTable();

    if (cleanupEngine)
    {
        // Objects are destroyed while the script runtime still exists; the runtime goes after
        // them.
        CleanupEngine();
        GetIScripting().CleanupMono();
    }

    // Comes after the engine's clean-up because CleanupAllObjects still detaches the managers from
    // it.
    DestroyPersistentManager();
    GetIHost().ReleaseHardwareStatsRequest(gRunState.hardwareStatsRequest);
    gRunState.hardwareStatsRequest = 0;
    return true;
}

void CleanupEngine()
{
    // Rendering is finished before the objects it may be using are deleted.
    GetGfxDevice().FinishRendering();
    GetTextMeshCache().ClearTextMeshGenerators();
    // Objects go before the class clean-up, since the passes still ask which class each object
    // derives from.
    CleanupAllObjects();
    DestroyMessageHandlerTable();
    RunClassCleanup();

    GetIShaders().ReleaseShaderRuntimeState();
    GetRenderTexturePool().ReleaseAll();
    DestroyJobScheduler();
    ReleaseScreenManager();
    CleanupLogListeners();
    // The scheduler and the shader state are gone: a later start builds
    // them again.
    gRunState.graphicsInitialized = false;
}

// Works in passes: game objects through the normal destruction path, then everything but the
// managers directly, then the managers, then whatever is left. The first two groups take two
// passes each, so objects with kDontUnloadHideFlag outlast the unflagged ones of their group.
void CleanupAllObjects()
{
    const auto isGameObject = [](const Object& object)
    { return IsDerivedFrom(object.GetStoredClassID(), ClassID::GameObject); };
    const auto isManager = [](const Object& object)
    { return IsDerivedFrom(object.GetStoredClassID(), ClassID::GameManager); };

    // Persistent game objects are left out of this pass and the next, and fall to the direct
    // deletion below.
    RunDestructionPass(
        [&](const Object& object)
        {
            return isGameObject(object) && !object.IsPersistent() &&
                   !HasHideFlag(object, Object::kDontUnloadHideFlag);
        },
        DestroyThroughObjectModel);
    RunDestructionPass([&](const Object& object) { return isGameObject(object) && !object.IsPersistent(); },
                       DestroyThroughObjectModel);

    // The managers leave the persistent manager before the object table is
    // locked: loading takes the persistent manager's lock first and the
    // object table's inside it, so the other order could deadlock.
    if (HasPersistentManager())
    {
        for (int slot = kManagerCount - 1; slot >= 1; --slot)
        {
            if (GameManager* manager = GetManagerPtrByIndex(slot))
                GetPersistentManager().DetachObject(manager->GetInstanceID(), false);
        }
    }

    // No other thread may look objects up while they are deleted.
    LockObjectTable();
    // Repeats the clear from CleanupEngine, since destroying the game objects in between may have
    // filled the cache again.
    GetTextMeshCache().ClearTextMeshGenerators();
    GetRenderTexturePool().ReleaseAll();
    GetIShaders().ClearPendingTemporaryTextureReleases();

    RunDestructionPass([&](const Object& object)
                       { return !isManager(object) && !HasHideFlag(object, Object::kDontUnloadHideFlag); },
                       DeleteDirectly);
    RunDestructionPass([&](const Object& object) { return !isManager(object); }, DeleteDirectly);

    for (int slot = kManagerCount - 1; slot >= 1; --slot)
    {
        GameManager* manager = GetManagerPtrByIndex(slot);
        if (manager == nullptr)
            continue;
        DeleteDirectly(manager);
        // Cleared right after each deletion, so a manager deleted later finds null in this slot
        // and not a dangling pointer.
        SetManagerByIndex(slot, nullptr);
    }

    // The player settings of slot 0 go with the rest.
    RunDestructionPass([](const Object&) { return true; }, DeleteDirectly);
    SetManagerByIndex(kPlayerSettingsSlot, nullptr);

    WaitForScreenshotWriter();
    UnlockObjectTable();
}

void ShutdownEngineGlobals()
{
    // Makes the exit handler harmless when the shutdown has already been run by a direct call.
    if (!gRunState.globalsInitialized)
        return;
    gRunState.globalsInitialized = false;
    // A process that leaves through exit without the player's clean-up still
    // has the engine's threads running, some maybe still starting: they are
    // stopped and joined before the memory they use is taken down.
    StopPreloadManager();
    DeletePreloadManager();
    DestroyJobScheduler();
    RunCleanupCallbacks();
    ClearCurrentDirectory();
    GetMemoryManager().FrameMaintenance(true);
    // Comes last because the steps above may still use this thread's memory.
    CleanupThreadMemory();
}

int GetTargetFrameRate()
{
    return gRunState.targetFrameRate;
}

void SetTargetFrameRate(int frameRate)
{
    gRunState.targetFrameRate = frameRate;
    GetIHost().SetTargetFrameRate(frameRate);
}

bool IsRunInBackground()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->runInBackground;
}

void SetRunInBackground(bool runInBackground)
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr || settings->runInBackground == runInBackground)
        return;
    settings->runInBackground = runInBackground;
    // Turning the setting on ends a pause at once; turning it off leaves the pause state alone.
    if (runInBackground)
        SetPlayerPause(kPlayerRunning);
}

int GetRuntimePlatform()
{
    return kIOSPlatform;
}
