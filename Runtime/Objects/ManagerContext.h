#pragma once

#include <string>
#include <vector>

#include "Runtime/Objects/PPtr.h"

class GameManager;
class AwakeQueue;

// The fixed slots through which the engine finds each manager. Slots 0-16 hold
// global managers, 17-21 level managers.
enum ManagerSlot
{
    kPlayerSettingsSlot = 0,
    kInputManagerSlot = 1,
    kTagManagerSlot = 2,
    kAudioManagerSlot = 3,
    kScriptMapperSlot = 4,
    kMonoManagerSlot = 5,
    kGraphicsSettingsSlot = 6,
    kTimeManagerSlot = 7,
    kDelayedCallManagerSlot = 8,
    kPhysicsManagerSlot = 9,
    kBuildSettingsSlot = 10,
    kQualitySettingsSlot = 11,
    kResourceManagerSlot = 12,
    kNetworkManagerSlot = 13,
    kMasterServerInterfaceSlot = 14,
    kNavMeshLayersSlot = 15,
    kPhysics2DSettingsSlot = 16,
    kSceneSettingsSlot = 17,
    kRenderSettingsSlot = 18,
    kHaloManagerSlot = 19,
    kLightmapSettingsSlot = 20,
    kNavMeshSettingsSlot = 21,

    kGlobalManagerCount = 17,
    kManagerCount = 22
};

// Slots are 0-21; there is no bounds check.
GameManager& GetManagerByIndex(int slot);
GameManager* GetManagerPtrByIndex(int slot);
GameManager* FindManagerByIndex(int slot);
void SetManagerByIndex(int slot, GameManager* manager);
// The class a slot expects (-1 when this build has no such class).
int GetManagerClassIDByIndex(int slot);

// Looks the slots' classes up by name; run once the classes are registered.
void InitializeManagerContext();

// The global managers of one serialized file, sorted by class ID.
struct ManagerListEntry
{
    int classID;
    PPtr<Object> object;
};
typedef std::vector<ManagerListEntry> GlobalManagerList;

void ReadGlobalManagerList(const char* path, GlobalManagerList& list);
// Resolves (and so loads) the listed manager of exactly that class.
Object* FindManagerInList(GlobalManagerList& list, int classID);

// Start without graphics: slots 0, 1, 10, 6 and 11 from the file. Leaves the
// error text empty on success.
void PreloadGlobalManagers(std::string& error, const char* path);
// Graphics start: every global slot, created from code when the file lacks
// it; then validation and the instance-ID floors.
void LoadGlobalManagers(std::string& error, const char* path);
// Refills every slot from the live managers; appends what is missing or
// duplicated among the global ones.
void ValidateManagers(std::string& text);
// After a level's objects were read: wakes the queued managers and refills
// every slot, creating missing managers from code.
void ResetManagersForLevel(AwakeQueue& queue);
void CollectLevelManagers(std::vector<int>& instanceIDs);
void DestroyLevelManagers();

// The player always runs in play mode.
inline bool IsGameRunning()
{
    return true;
}
