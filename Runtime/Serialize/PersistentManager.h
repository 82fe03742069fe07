#pragma once

#include <vector>

#include "Runtime/Core/Mutex.h"

class Object;

// One object of a serialized file, as the file's object table lists it.
struct SerializedFileObjectEntry
{
    int instanceID;
    int classID;
};

// The owner of every serialized file and of the objects read from them.
// Serialized files are not read by this build yet: the manager knows no file,
// so every file-side answer is "nothing there" and no object is ever loaded.
// Its lock is real, so callers already take it where they must.
class PersistentManager
{
public:
    PersistentManager();
    ~PersistentManager();
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    void Lock() { m_Mutex.Lock(); }
    void Unlock() { m_Mutex.Unlock(); }

    // Null: no file holds the ID.
    Object* LoadObject(int instanceID);
    // Null: no file holds the ID.
    Object* ReadObjectThreaded(int instanceID);
    // False: no file holds the ID.
    bool IsObjectAvailable(int instanceID);
    // Clears the persistent flag of a live object; there is no file mapping
    // to forget.
    void DetachObject(int instanceID, bool destroyInFile);
    // References of files convert to 0 (the null reference) and back to
    // (0, 0): no file is open to resolve them against.
    int FileAndPathIDToInstanceID(int fileID, int pathID);
    void InstanceIDToFileAndPathID(int instanceID, int& fileID, int& pathID);
    // Moves file IDs to 10000 and above (none are handed out yet) and the
    // run-time counter below -10000.
    void RaiseInstanceIDFloor();
    // Appends the objects of the file at path; no file can be opened, so none.
    void ListFileObjects(const char* path, std::vector<SerializedFileObjectEntry>& objects);

private:
    Mutex m_Mutex;
};

PersistentManager& GetPersistentManager();
