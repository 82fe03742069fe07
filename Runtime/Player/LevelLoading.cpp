/*
 * Brings a loaded level into play, replacing the old one or adding to it. ResolveLevelFiles turns
 * a name or index into file paths; IntegrateLoadedLevel later picks the full, additive or
 * first-level path, and each registers the queued objects before FinishLevelFile wakes them. A
 * full load first destroys the old level's objects, sparing those reached from the keep-alive
 * list. That list, the current level and the name of a bundle scene waiting to be integrated share
 * one LevelState.
 */
#include "Runtime/Player/LevelLoading.h"

#include <set>
#include <vector>

#include "Runtime/Player/ModuleInterfaces/RenderLoops.h"
#include "Runtime/Core/EngineString.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/ModuleInterfaces/RenderTexturePool.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/IScripting.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/ModuleInterfaces/ParticleSystems.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/GlobalCallbacks.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Runtime/Player/ModuleInterfaces/IAudio.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/AwakeQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Runtime/Serialize/UnusedAssets.h"
#include "Runtime/Player/ModuleInterfaces/TextMeshCache.h"

namespace
{
const char* const kBundleScenePrefix = "BuildPlayer-";

// A loadedLevel of -1 stands for no level as well as for a bundle scene; loadedFromBundle tells
// them apart. The keep-alive list stores instance IDs instead of pointers, so an object destroyed
// in the meantime can be noticed by looking it up.
struct LevelState
{
    int loadedLevel = -1;
    bool loadedFromBundle = false;
    EngineString loadedLevelName;
    EngineString pendingBundleSceneName;
    dynamic_array<int> keepAlive{kMemManager};
};

LevelState& GetLevelState()
{
    static LevelState state;
    return state;
}

std::string BundleSceneFileName(const std::string& name)
{
    return kBundleScenePrefix + name;
}

// The prefix alone is not enough: a file that merely has such a name, without a loaded stream, is
// treated as an ordinary level file.
bool IsBundleSceneFile(const std::string& levelPath)
{
    return HasPersistentManager() && StartsWith(levelPath, kBundleScenePrefix) &&
           GetPersistentManager().IsStreamLoaded(levelPath);
}

// A game object with its components and, through its transform, every
// descendant; a component brings its game object's hierarchy.
void CollectHierarchy(Object* object, std::set<Object*>& collected)
{
    // The failed insert ends the recursion. A component leads to its game object, which leads back
    // to the same component, so without this test the walk would not end.
    if (object == nullptr || !collected.insert(object).second)
        return;
    if (IsDerivedFrom<Ardyn::Component>(object))
    {
        CollectHierarchy(static_cast<Ardyn::Component*>(object)->GetGameObject(), collected);
        return;
    }
    // Any other kind of object is kept by itself; what it refers to is not followed.
    if (!IsDerivedFrom<Ardyn::GameObject>(object))
        return;
    Ardyn::GameObject& gameObject = *static_cast<Ardyn::GameObject*>(object);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        CollectHierarchy(gameObject.GetComponentAtIndex(i), collected);
    if (Transform* transform = gameObject.GetTransform())
    {
        // The walk only goes down, so keeping a child does not add its parent to the set.
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
            CollectHierarchy(transform->GetChild(i), collected);
    }
}

// The keep-alive objects and everything they reference, minus the ones whose
// object died (dropped by moving the last entry into their place).
void CollectKeptObjects(std::set<Object*>& kept)
{
    dynamic_array<int>& keepAlive = GetLevelState().keepAlive;
    for (size_t i = 0; i < keepAlive.size();)
    {
        Object* object = FindObjectForInstanceID(keepAlive[i]);
        if (object == nullptr)
        {
            // The index stays put, because the entry moved in has not been looked at yet. With 5
            // dead, the list 5, 8, 9 becomes 9, 8 and position 0 is tested again. The order of the
            // list is therefore not stable.
            keepAlive[i] = keepAlive.back();
            keepAlive.pop_back();
            continue;
        }
        CollectHierarchy(object, kept);
        ++i;
    }
}

// Unless the level came from a bundle its file is closed; then the level's
// objects get their after-load call.
void FinishLevelFile(const std::string& levelPath, AwakeQueue& queue)
{
    // A bundle scene's stream stays loaded, so IsBundleSceneAvailable still finds it for a later
    // load.
    if (!IsBundleSceneFile(levelPath) && HasPersistentManager())
        GetPersistentManager().UnloadStream(levelPath);
    queue.AwakeAllByExecutionOrder(kOnLoadedIntegratedFromThread);
}

// Steps of the clean-up after a load that the first level shares.
void ReapplySettingsAfterLoad()
{
    // Each manager here is optional; an empty slot just skips its step.
    if (GameManager* physics = GetManagerPtrByIndex(kPhysicsManagerSlot))
        physics->OnLoaded(kOnLoadedDefault);
    if (GameManager* delayedCalls = GetManagerPtrByIndex(kDelayedCallManagerSlot))
        static_cast<DelayedCallManager*>(delayedCalls)->Update(DelayedCallManager::kAfterLoadingCompleted);
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->ApplySettings();
}

float GetFrameDeltaTime()
{
    TimeManager* timeManager = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
    return timeManager != nullptr ? timeManager->GetDeltaTime() : 0.0f;
}
} // namespace

void DontDestroyOnLoad(Object* object)
{
    // A null object still adds an entry, with ID 0. Adding an object twice gives two entries,
    // which the set in CollectKeptObjects merges.
    GetLevelState().keepAlive.push_back(object != nullptr ? object->GetInstanceID() : 0);
}

int GetLoadedLevel()
{
    return GetLevelState().loadedLevel;
}

std::string GetLoadedLevelName()
{
    const LevelState& state = GetLevelState();
    if (state.loadedLevel >= 0)
    {
        BuildSettings* build = GetBuildSettingsPtr();
        return build != nullptr ? build->GetLevelName(state.loadedLevel) : std::string();
    }
    if (state.loadedFromBundle)
        return std::string(state.loadedLevelName.c_str());
    return std::string();
}

int GetLevelCount()
{
    BuildSettings* build = GetBuildSettingsPtr();
    return build != nullptr ? build->GetLevelCount() : 0;
}

bool IsLoadingLevel()
{
    return GetPreloadManager().IsBusy();
}

bool IsBundleSceneAvailable(const std::string& name)
{
    return HasPersistentManager() && GetPersistentManager().IsStreamLoaded(BundleSceneFileName(name));
}

bool ResolveLevelFiles(const std::string& name, int index, std::string& levelPath, std::string& assetPath,
                       int& resolvedIndex)
{
    levelPath.clear();
    assetPath.clear();
    resolvedIndex = -1;

    // Only a request by name, with index -1, can reach a bundle scene, and a loaded one takes
    // precedence over a build level of the same name. The resolved index stays -1, which LoadLevel
    // reads as a bundle scene.
    if (index == -1 && IsBundleSceneAvailable(name))
    {
        levelPath = BundleSceneFileName(name);
        assetPath = levelPath + ".sharedAssets";
        // LoadLevel receives the path but not the name, so the name waits here until then.
        GetLevelState().pendingBundleSceneName = name.c_str();
        return true;
    }

    BuildSettings* build = GetBuildSettingsPtr();
    int level = index;
    if (level == -1 && build != nullptr)
        level = build->GetLevelIndex(name);
    const std::string fileName = build != nullptr ? build->GetLevelFileName(level) : std::string();
    // The index is checked here because it is still negative when neither the caller nor the build
    // settings supplied a level.
    if (level >= 0 && !fileName.empty() && FileExists(fileName))
    {
        levelPath = fileName;
        resolvedIndex = level;
        // Level 3 is paired with "sharedassets3.assets".
        assetPath = FormatString("sharedassets%d.assets", level);
        return true;
    }

    // A listed level whose file is missing is refused with the same words as
    // an unknown one: both mean the build does not hold that level.
    ErrorStringMsg("Level '%s' (%d) couldn't be loaded because it has not been added to the build settings.\n"
                   "To add a level to the build settings use the menu File->Build Settings...",
                   name.c_str(), level);
    return false;
}

// Records a level as current without loading anything, and forgets the keep-alive objects and both
// bundle scene names.
void SetLoadedLevel(int index)
{
    LevelState& state = GetLevelState();
    state.loadedLevel = index;
    state.keepAlive.clear();
    state.loadedLevelName.clear();
    state.pendingBundleSceneName.clear();
    state.loadedFromBundle = false;
}

void LoadLevel(int index, const std::string& levelPath, AwakeQueue& queue)
{
    GetIHost().HideOnScreenKeyboard();

    // Kept objects are marked so the unload passes them by; only the marks
    // set here are taken off again.
    std::set<Object*> kept;
    CollectKeptObjects(kept);
    // IDs rather than pointers, since a marked object may be destroyed during the unload; the loop
    // that removes the marks looks each one up again.
    std::vector<int> marked;
    for (Object* object : kept)
    {
        // An object that already had the flag is not recorded, so it still has the flag after the
        // load.
        if ((object->GetHideFlags() & Object::kDontUnloadHideFlag) == 0)
        {
            object->SetHideFlags(object->GetHideFlags() | Object::kDontUnloadHideFlag);
            marked.push_back(object->GetInstanceID());
        }
    }

    if (IAudio* audio = GetIAudio())
        audio->OnLevelLoaded();
    UnloadLevelObjects();

    for (int instanceID : marked)
    {
        if (Object* object = FindObjectForInstanceID(instanceID))
            object->SetHideFlags(object->GetHideFlags() & ~Object::kDontUnloadHideFlag);
    }

    // Updated between the unload and the wake-up: code running during the unload still sees the
    // old level, while the new objects' after-load calls already see the new one.
    LevelState& state = GetLevelState();
    state.loadedLevel = index;
    state.loadedFromBundle = false;
    // A negative index means a bundle scene, whose name moves from pending to loaded here.
    if (index < 0)
    {
        state.loadedFromBundle = true;
        state.loadedLevelName = state.pendingBundleSceneName;
        state.pendingBundleSceneName.clear();
    }

    // Registration waits until after the unload, because UnloadLevelObjects destroys the game
    // objects it finds that are neither persistent nor flagged.
    queue.RegisterObjects();
    ResetManagersForLevel(queue);
    FinishLevelFile(levelPath, queue);
    AfterLevelLoaded();

    // Sent once the new objects are awake and the clean-up is done. For a bundle scene the message
    // carries its negative index.
    MessageData data;
    data.SetInt(index);
    SendMessageToAllActiveGameObjects(kLevelWasLoaded, data);
    GetGlobalCallbacks().arrays[kAfterLevelLoadedCallbacks].Invoke();
    if (TimeManager* timeManager = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot)))
        timeManager->DidFinishLoadingLevel();
}

// Nothing is unloaded and LevelState is left alone, so GetLoadedLevel goes on reporting the level
// that was there before.
void LoadLevelAdditive(const std::string& levelPath, AwakeQueue& queue)
{
    queue.RegisterObjects();
    RunAdditiveLevelLoadHook(queue);
    FinishLevelFile(levelPath, queue);
}

// Destroys only the level managers, not game objects, and sends no level-loaded message. It does
// not set the current level either; SetLoadedLevel can do that.
void LoadFirstLevel(const std::string& levelPath, AwakeQueue& queue)
{
    DestroyLevelManagers();
    queue.RegisterObjects();
    ResetManagersForLevel(queue);
    FinishLevelFile(levelPath, queue);
    ReapplySettingsAfterLoad();
}

void IntegrateLoadedLevel(int loadMode, int levelIndex, const std::string& levelPath, AwakeQueue& queue)
{
    switch (loadMode)
    {
        case PreloadLevelOperation::kLoadLevel:
            LoadLevel(levelIndex, levelPath, queue);
            break;
        case PreloadLevelOperation::kLoadAdditiveLevel:
            LoadLevelAdditive(levelPath, queue);
            break;
        // Any mode other than the two above is handled as a first level.
        default:
            LoadFirstLevel(levelPath, queue);
            break;
    }
}

void UnloadLevelObjects()
{
    const uint64_t start = GetHostClockTicks();

    // The IDs are gathered before anything is destroyed, and both passes look them up again, since
    // destroying one object can take others in the list with it.
    std::vector<int> level;
    std::vector<int> gameObjects;
    Object::FindAllDerivedObjects(ClassID::GameObject, &gameObjects, false);
    for (int instanceID : gameObjects)
    {
        Object* object = FindObjectForInstanceID(instanceID);
        if (object != nullptr && !object->IsPersistent() &&
            (object->GetHideFlags() & Object::kDontUnloadHideFlag) == 0)
            level.push_back(instanceID);
    }
    // Roots first, each taking its hierarchy with it; then whatever is left.
    for (int instanceID : level)
    {
        Object* object = FindObjectForInstanceID(instanceID);
        if (!IsDerivedFrom<Ardyn::GameObject>(object))
            continue;
        Transform* transform = static_cast<Ardyn::GameObject*>(object)->GetTransform();
        // A game object without a transform has no parent to go with, so it counts as a root.
        if (transform == nullptr || transform->GetParent() == nullptr)
            DestroyObjectImmediate(object);
    }
    // Catches, for instance, a child whose parent was spared as persistent or flagged: it is not a
    // root, and no destroyed parent took it along.
    for (int instanceID : level)
    {
        if (Object* object = FindObjectForInstanceID(instanceID))
            DestroyObjectImmediate(object);
    }

    // The managers go after the game objects, so they are still in place while those are being
    // destroyed.
    DestroyLevelManagers();
    GetGlobalCallbacks().arrays[kAfterLevelObjectsUnloadedCallbacks].Invoke();
    if (LogsWallClockTimes())
        PrintToConsole("UnloadTime: %f ms\n", HostClockTicksToMilliseconds(GetHostClockTicks() - start));
}

void AfterLevelLoaded()
{
    // The old objects are gone and the new ones awake by now, so use is judged against the new
    // level.
    UnloadUnusedAssets(true);
    GetTextMeshCache().ClearTextMeshGenerators();
    GetRenderTexturePool().PurgeUnused(0);
    GetGfxDevice().InvalidateState();
    GetIScripting().CollectManagedGarbage();
    // Comes after the clean-up steps above, so that memory they freed can be handed back too.
    ReleaseFreedMemoryToSystem();

    // Without a time manager the particle items are advanced by 0 seconds.
    const float deltaTime = GetFrameDeltaTime();
    ParticleSystems& particles = GetParticleSystems();
    particles.BeginUpdateAll();
    particles.EndUpdateAll();
    particles.UpdatePerFrameItems(deltaTime);
    GetRenderManager().PreRender();

    ReapplySettingsAfterLoad();
}

// May count objects that have died since, as dead entries are dropped only during a full load.
int GetKeepAliveCount()
{
    return int(GetLevelState().keepAlive.size());
}

// The index is not checked and must lie between 0 and GetKeepAliveCount() - 1. A full load can
// reorder the list, so an index should not be held across one.
int GetKeepAliveInstanceID(int index)
{
    return GetLevelState().keepAlive[index];
}
