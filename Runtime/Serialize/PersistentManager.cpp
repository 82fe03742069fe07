#include "Runtime/Serialize/PersistentManager.h"

#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/RenameTables.h"

PersistentManager::PersistentManager()
{
    RegisterPersistentTypeRenames();
}

PersistentManager::~PersistentManager() = default;

Object* PersistentManager::LoadObject(int instanceID)
{
    return nullptr;
}

Object* PersistentManager::ReadObjectThreaded(int instanceID)
{
    return nullptr;
}

bool PersistentManager::IsObjectAvailable(int instanceID)
{
    return false;
}

void PersistentManager::DetachObject(int instanceID, bool destroyInFile)
{
    Mutex::AutoLock lock(m_Mutex);
    Object* object = FindObjectForInstanceIDLocked(instanceID);
    if (object != nullptr)
        object->SetObjectPersistent(false);
}

int PersistentManager::FileAndPathIDToInstanceID(int fileID, int pathID)
{
    return 0;
}

void PersistentManager::InstanceIDToFileAndPathID(int instanceID, int& fileID, int& pathID)
{
    fileID = 0;
    pathID = 0;
}

void PersistentManager::RaiseInstanceIDFloor()
{
    RaiseRuntimeInstanceIDs();
}

void PersistentManager::ListFileObjects(const char* path, std::vector<SerializedFileObjectEntry>& objects)
{
}

PersistentManager& GetPersistentManager()
{
    static PersistentManager manager;
    return manager;
}
