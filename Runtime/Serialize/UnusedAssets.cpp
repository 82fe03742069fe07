#include "Runtime/Serialize/UnusedAssets.h"

#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/IScripting.h"
#include "Runtime/Objects/IntHashMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/ResourceManager.h"

#include <chrono>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
typedef std::chrono::steady_clock Clock;

float Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return float(std::chrono::duration<double>(to - from).count()) * 1000.0f;
}

// Classes whose objects are kept when reached but whose references are never followed.
bool IsLeafClass(int classID)
{
    switch (classID)
    {
    case 27:  // Texture
    case 28:  // Texture2D
    case 43:  // Mesh
    case 78:  // TagManager
    case 84:  // RenderTexture
    case 89:  // Cubemap
    case 94:  // ScriptMapper
    case 115: // MonoScript
    case 147: // ResourceManager
    case 150: // PreloadData
    case 158: // WebCamTexture
        return true;
    default:
        return false;
    }
}

class GenericSlowGarbageCollector : public GenerateIDFunctor
{
public:
    enum
    {
        kDirectTableLimit = 64000
    };

    GenericSlowGarbageCollector() : m_Remap(0x2002000, false) { m_Remap.SetGenerateIDFunctor(this); }

    int GenerateInstanceID(int instanceID, TransferMetaFlags) override
    {
        MarkInstanceID(instanceID);
        return instanceID;
    }

    void FindLiveObjects()
    {
        GetInstanceIDMap().ForEach(
            [this](int, Object* object)
            {
                if (object != nullptr)
                    m_Objects.push_back({object, false});
            });
        for (size_t i = 0; i < m_Objects.size();)
        {
            Object& object = *m_Objects[i].object;
            const int classID = object.GetClassID();
            const bool persistent = object.IsPersistent();
            const bool dontUnload = (object.GetHideFlags() & 4) != 0;
            if (!persistent && (classID == ClassID::GameObject || classID == ClassID::Transform))
            {
                // Scene game objects and transforms are neither unloaded nor followed.
                m_Objects[i] = m_Objects.back();
                m_Objects.pop_back();
                continue;
            }
            bool root;
            if (persistent)
                root = dontUnload;
            else if (classID == ClassID::MonoBehaviour)
                root = static_cast<Ardyn::Component&>(object).GetGameObject() != nullptr || dontUnload;
            else
                root = IsDerivedFrom(classID, ClassID::Component) || dontUnload;
            if (root)
                MarkIndex(int(i));
            ++i;
        }
    }

    void CreateObjectMapping()
    {
        int maximum = 0;
        for (size_t i = 0; i < m_Objects.size(); ++i)
        {
            if (m_Objects[i].marked)
                continue;
            const int id = m_Objects[i].object->GetInstanceID();
            if (id > 0 && id > maximum)
                maximum = id;
            if (id <= 0)
                m_Map[id] = int(i);
        }
        const bool direct = maximum < kDirectTableLimit;
        if (direct)
            m_Direct.assign(size_t(maximum) + 1, -1);
        for (size_t i = 0; i < m_Objects.size(); ++i)
        {
            const int id = m_Objects[i].object->GetInstanceID();
            if (m_Objects[i].marked || id <= 0)
                continue;
            if (direct)
                m_Direct[size_t(id)] = int(i);
            else
                m_Map[id] = int(i);
        }
    }

    // False when the managed walk could not be made: what the scripts hold
    // is then unknown.
    bool Mark(bool managedWalk)
    {
        for (int slot = 0; slot < kManagerCount; ++slot)
        {
            if (GameManager* manager = GetManagerPtrByIndex(slot))
                MarkInstanceID(manager->GetInstanceID());
        }
        // Each object is pushed at most once: the stack never grows while
        // the other managed threads are held (one of them may hold the
        // allocator's lock).
        m_Stack.reserve(m_Objects.size());
        IScripting& scripting = GetIScripting();
        bool walked = true;
        if (managedWalk)
        {
            walked = scripting.BeginScriptReferenceWalk(int(m_Objects.size()), &ReportReached, this) &&
                     scripting.ReportObjectsReachableFromStatics();
        }
        while (walked && !m_Stack.empty())
        {
            const int index = m_Stack.back();
            m_Stack.pop_back();
            Object& object = *m_Objects[size_t(index)].object;
            if (managedWalk && object.GetClassID() == ClassID::MonoBehaviour)
            {
                // The script fields are the managed walk's: their remap
                // commands would make managed objects for null fields. The
                // references are marked by ID, never resolved: a load would
                // run managed code while the other managed threads are held.
                MarkInstanceID(static_cast<Ardyn::Component&>(object).GetGameObjectPtrInternal().GetInstanceID());
                MarkInstanceID(scripting.GetScriptIDOfBehaviour(object));
                walked = scripting.ReportObjectsReachableFromBehaviour(object);
            }
            else
            {
                object.TransferRemapPPtrs(m_Remap);
            }
        }
        if (managedWalk)
            scripting.EndScriptReferenceWalk();
        return walked;
    }

    // The instance IDs of the unmarked objects, in array order.
    std::vector<int> CollectUnmarked() const
    {
        std::vector<int> ids;
        for (const Entry& entry : m_Objects)
            if (!entry.marked)
                ids.push_back(entry.object->GetInstanceID());
        return ids;
    }

private:
    struct Entry
    {
        Object* object;
        bool marked;
    };

    // Bit 0 marks an object of a class registered for the collection, whose
    // references live in its native value; the others are engine objects.
    static void ReportReached(const uintptr_t* values, int count, void* user)
    {
        GenericSlowGarbageCollector& collector = *static_cast<GenericSlowGarbageCollector*>(user);
        IScripting& scripting = GetIScripting();
        for (int i = 0; i < count; ++i)
        {
            if ((values[i] & 1) != 0)
                scripting.RemapReportedScriptObject(values[i] & ~uintptr_t(1), collector.m_Remap);
            else
                collector.MarkInstanceID(scripting.GetReportedScriptObjectInstanceID(values[i]));
        }
    }

    void MarkIndex(int index)
    {
        Entry& entry = m_Objects[size_t(index)];
        if (entry.marked)
            return;
        entry.marked = true;
        if (!IsLeafClass(entry.object->GetClassID()))
            m_Stack.push_back(index);
    }

    void MarkInstanceID(int instanceID)
    {
        if (instanceID == 0)
            return;
        int index = -1;
        if (instanceID > 0 && !m_Direct.empty())
        {
            if (size_t(instanceID) < m_Direct.size())
                index = m_Direct[size_t(instanceID)];
        }
        else
        {
            auto it = m_Map.find(instanceID);
            if (it != m_Map.end())
                index = it->second;
        }
        if (index >= 0)
            MarkIndex(index);
    }

    std::vector<Entry> m_Objects;
    std::unordered_map<int, int> m_Map;
    std::vector<int> m_Direct;
    std::vector<int> m_Stack;
    ReferenceRemapTransfer m_Remap;
};
} // namespace

void UnloadUnusedAssets(bool includeMonoReferences)
{
    const Clock::time_point start = Clock::now();
    GenericSlowGarbageCollector collector;
    const size_t countBefore = GetInstanceIDMap().size();

    const Clock::time_point findStart = Clock::now();
    collector.FindLiveObjects();
    const Clock::time_point mappingStart = Clock::now();
    collector.CreateObjectMapping();
    const Clock::time_point markStart = Clock::now();
    const bool walked = collector.Mark(includeMonoReferences);
    if (GetInstanceIDMap().size() != countBefore)
        ErrorString(
            "UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or "
            "crashes.");
    // Deleting what the scripts may still use would lose it for good (a
    // texture made at run time has no file to come back from).
    if (!walked)
        ErrorString("UnloadUnusedAssets could not walk the scripts' references: no asset is unloaded");

    const Clock::time_point deleteStart = Clock::now();
    const std::vector<int> unmarked = walked ? collector.CollectUnmarked() : std::vector<int>();
    // Script assets hear OnDisable before any of them goes.
    for (int id : unmarked)
    {
        Object* object = GetInstanceIDMap().Lookup(id);
        if (object != nullptr && object->GetStoredClassID() == ClassID::MonoBehaviour)
            GetIScripting().CallDisableForAssetScript(*object);
    }
    // The resource table outlives every level and holds its assets by ID
    // without keeping them: those it lists are unloaded, not destroyed, so
    // they stay in their file under that ID and load by path again.
    std::unordered_set<int> listed;
    if (ResourceManager* resources = GetResourceManager())
        for (const auto& entry : resources->GetContainer())
            listed.insert(entry.second.GetInstanceID());
    for (int id : unmarked)
    {
        // An object deleted with an earlier one (a component with its owner) is skipped.
        if (Object* object = GetInstanceIDMap().Lookup(id))
        {
            if (listed.count(id) != 0)
                DeleteObjectLocked(object);
            else
                DeleteObject(object);
        }
    }
    const size_t countAfterDelete = GetInstanceIDMap().size();
    const Clock::time_point deleteEnd = Clock::now();
    if (HasPersistentManager())
        GetPersistentManager().UnloadUnusedSerializedFiles();
    const Clock::time_point end = Clock::now();

    PrintToConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                   int(countBefore) - int(countAfterDelete), int(GetInstanceIDMap().size()));
    if (!LogsWallClockTimes())
        return;
    PrintToConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  "
                   "DeleteObjects: %f ms)\n\n",
                   Milliseconds(start, end), Milliseconds(findStart, mappingStart),
                   Milliseconds(mappingStart, markStart), Milliseconds(markStart, deleteStart),
                   Milliseconds(deleteStart, deleteEnd));
}
