#include "Runtime/Objects/ManagerContext.h"

#include <algorithm>
#include <map>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/AwakeQueue.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
struct ManagerContext
{
    GameManager* managers[kManagerCount];
    int classIDs[kManagerCount];
};

ManagerContext gManagerContext = {{}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                       -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};

const char* const kManagerClassNames[kManagerCount] = {
    "PlayerSettings",   "InputManager",       "TagManager",            "AudioManager",
    "ScriptMapper",     "MonoManager",        "GraphicsSettings",      "TimeManager",
    "DelayedCallManager", "PhysicsManager",   "BuildSettings",         "QualitySettings",
    "ResourceManager",  "NetworkManager",     "MasterServerInterface", "NavMeshLayers",
    "Physics2DSettings", "SceneSettings",     "RenderSettings",        "HaloManager",
    "LightmapSettings", "NavMeshSettings",
};

// The slots the start without graphics needs, in the order they are loaded.
const int kPreloadedSlots[] = {kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot, kGraphicsSettingsSlot,
                               kQualitySettingsSlot};

GameManager* AsManager(Object* object)
{
    return IsDerivedFrom<GameManager>(object) ? static_cast<GameManager*>(object) : nullptr;
}

GameManager* CreateManagerFromCode(int classID)
{
    Object* object = Object::CreateObjectByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    object->Reset();
    object->OnLoaded(kOnLoadedDefault);
    object->SetName(ClassIDToName(classID));
    return AsManager(object);
}
} // namespace

GameManager& GetManagerByIndex(int slot)
{
    ARDYN_ASSERT(slot >= 0 && slot < kManagerCount);
    ARDYN_ASSERT(gManagerContext.managers[slot] != nullptr);
    return *gManagerContext.managers[slot];
}

GameManager* GetManagerPtrByIndex(int slot)
{
    return gManagerContext.managers[slot];
}

GameManager* FindManagerByIndex(int slot)
{
    return gManagerContext.managers[slot];
}

void SetManagerByIndex(int slot, GameManager* manager)
{
    gManagerContext.managers[slot] = manager;
}

int GetManagerClassIDByIndex(int slot)
{
    return gManagerContext.classIDs[slot];
}

void InitializeManagerContext()
{
    for (int slot = 0; slot < kManagerCount; ++slot)
        gManagerContext.classIDs[slot] = -1;
    for (int slot = 0; slot < kManagerCount; ++slot)
        gManagerContext.classIDs[slot] = ClassNameToID(kManagerClassNames[slot]);
}

void ReadGlobalManagerList(const char* path, GlobalManagerList& list)
{
    PersistentManager& persistentManager = GetPersistentManager();
    std::vector<SerializedFileObjectEntry> objects;
    persistentManager.Lock();
    persistentManager.ListFileObjects(path, objects);
    for (const SerializedFileObjectEntry& entry : objects)
    {
        if (IsDerivedFrom(entry.classID, ClassID::GlobalGameManager))
            list.push_back(ManagerListEntry{entry.classID, PPtr<Object>::FromInstanceID(entry.instanceID)});
    }
    persistentManager.Unlock();
    std::stable_sort(list.begin(), list.end(),
                     [](const ManagerListEntry& a, const ManagerListEntry& b) { return a.classID < b.classID; });
}

Object* FindManagerInList(GlobalManagerList& list, int classID)
{
    auto it = std::lower_bound(list.begin(), list.end(), classID,
                               [](const ManagerListEntry& entry, int id) { return entry.classID < id; });
    if (it == list.end() || it->classID != classID)
        return nullptr;
    return it->object.Resolve();
}

void PreloadGlobalManagers(std::string& error, const char* path)
{
    error.clear();
    GlobalManagerList list;
    ReadGlobalManagerList(path, list);
    for (int position = 0; position < int(sizeof(kPreloadedSlots) / sizeof(kPreloadedSlots[0])); ++position)
    {
        const int slot = kPreloadedSlots[position];
        const int classID = gManagerContext.classIDs[slot];
        Object* object = classID != -1 ? FindManagerInList(list, classID) : nullptr;
        GameManager* manager = object != nullptr && IsDerivedFrom(object->GetStoredClassID(), classID)
                                   ? AsManager(object)
                                   : nullptr;
        SetManagerByIndex(slot, manager);
        if (manager == nullptr)
        {
            // The slot and the position in the preload order, as the
            // start-up failure has always been reported.
            error = FormatString("Could..... not preload global game manager #%i   i=%i", slot, position);
            return;
        }
    }
}

void LoadGlobalManagers(std::string& error, const char* path)
{
    error.clear();
    GlobalManagerList list;
    ReadGlobalManagerList(path, list);
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        const int classID = gManagerContext.classIDs[slot];
        if (classID == -1)
        {
            SetManagerByIndex(slot, nullptr);
            continue;
        }
        GameManager* manager = AsManager(FindManagerInList(list, classID));
        if (manager == nullptr)
        {
            manager = CreateManagerFromCode(classID);
            PrintToConsole("Loading manager failed, creating from code %d\n", classID);
        }
        SetManagerByIndex(slot, manager);
    }

    std::string problems;
    ValidateManagers(problems);
    if (!problems.empty())
    {
        error = FormatString("PlayerLoadGlobalManagers: %s\n", problems.c_str());
        return;
    }
    GetPersistentManager().RaiseInstanceIDFloor();
    RaiseRuntimeInstanceIDs();
}

void ValidateManagers(std::string& text)
{
    std::vector<Object*> managers;
    Object::FindAllDerivedObjectPointers(ClassID::GameManager, &managers, false);
    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        SetManagerByIndex(slot, nullptr);
        const int classID = gManagerContext.classIDs[slot];
        if (classID == -1)
            continue;
        Object* found = nullptr;
        int count = 0;
        for (Object* object : managers)
        {
            if (IsDerivedFrom(object->GetStoredClassID(), classID))
            {
                found = object;
                ++count;
            }
        }
        if (count == 1)
            SetManagerByIndex(slot, AsManager(found));
        else if (slot < kGlobalManagerCount)
        {
            text += count > 1 ? " Too many instances of " : " Missing ";
            text += ClassIDToName(classID);
        }
    }
}

void ResetManagersForLevel(AwakeQueue& queue)
{
    queue.AwakeBucketAndClear(AwakeQueue::kManagerBucket, kOnLoadedIntegratedFromThread);

    // Live managers by exact class, each group ordered by address.
    std::vector<Object*> managers;
    Object::FindAllDerivedObjectPointers(ClassID::GameManager, &managers, false);
    std::map<int, std::vector<Object*>> byClass;
    for (Object* object : managers)
        byClass[object->GetStoredClassID()].push_back(object);
    for (auto& group : byClass)
        std::sort(group.second.begin(), group.second.end(), std::less<Object*>());

    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        SetManagerByIndex(slot, nullptr);
        const int classID = gManagerContext.classIDs[slot];
        if (classID == -1)
            continue;
        auto it = byClass.find(classID);
        if (it == byClass.end())
        {
            SetManagerByIndex(slot, CreateManagerFromCode(classID));
            continue;
        }
        if (it->second.size() > 1)
            ErrorStringMsg("Multiple managers are loaded of type: %s", ClassIDToName(classID));
        SetManagerByIndex(slot, AsManager(it->second.front()));
    }
}

void CollectLevelManagers(std::vector<int>& instanceIDs)
{
    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        GameManager* manager = gManagerContext.managers[slot];
        if (manager != nullptr && IsDerivedFrom<LevelGameManager>(manager))
            instanceIDs.push_back(manager->GetInstanceID());
    }
}

void DestroyLevelManagers()
{
    std::vector<int> instanceIDs;
    CollectLevelManagers(instanceIDs);
    for (int instanceID : instanceIDs)
        DestroyObjectImmediate(FindObjectForInstanceID(instanceID));
}
