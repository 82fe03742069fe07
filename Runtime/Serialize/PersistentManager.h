#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/MemoryPool.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Semaphore.h"
#include "Runtime/Serialize/InstanceIDRemapper.h"
#include "Runtime/Serialize/LoadProgress.h"
#include "Runtime/Serialize/SerializedFile.h"

class AwakeQueue;
class Object;

// One object of a serialized file, as the file's object table lists it.
struct SerializedFileObjectEntry
{
    int instanceID;
    int classID;
};

// The owner of every serialized file the player has opened and of every
// object read from one. Files are known by a file index, their objects by path
// ID, and every such object by a positive even instance ID. Objects are read
// when first dereferenced; references between files resolve through each
// file's table of external files.
//
// Locks, always in this order: the main mutex (files, maps, remapper, the
// active-file stack), the integration mutex (the activation queue of objects
// read on the loading thread), then the object-table lock. The stream mutex
// (the set of files opened from memory) is taken alone or inside the main
// mutex. All are recursive.
class PersistentManager
{
public:
    explicit PersistentManager(int cacheBlockCount);
    virtual ~PersistentManager();
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // The file index of the reference's path.
    virtual int InsertFileIdentifier(const SerializedExternalReference& reference, bool create) = 0;
    // The index of the path, matched ignoring ASCII case; with create a new
    // path gets the next index, otherwise an unknown one gives -1.
    virtual int InsertPathName(const std::string& path, bool create) = 0;
    virtual std::string GetPathName(int fileIndex) = 0;
    virtual SerializedExternalReference GetFileIdentifier(int fileIndex) = 0;

    void Lock() { m_Mutex.Lock(); }
    void Unlock() { m_Mutex.Unlock(); }

    int GetInstanceIDFromPathAndPathID(const std::string& path, int pathID);
    // Reads the object on first dereference and wakes it (mode 1). Null when
    // no file holds it.
    Object* LoadObject(int instanceID);
    bool ReloadFromDisk(Object& object);
    void DetachObject(int instanceID, bool destroyInFile);
    bool IsObjectAvailable(int instanceID);
    // True when the object lives in a data file that is missing or could not
    // be read: that was reported once, with the file's name, so what needs
    // the object is refused without a message of its own.
    bool IsInUnreadableFile(int instanceID);

    // The object-reference conversions of the transfers, for the file on top
    // of the active-file stack; the caller holds the main mutex.
    int FileAndPathIDToInstanceID(int fileID, int pathID);
    void InstanceIDToFileAndPathID(int instanceID, int& fileID, int& pathID);

    // Opens on demand; null when the file does not exist or is refused. The
    // caller holds the main mutex.
    SerializedAssetFile* GetSerializedFile(int fileIndex);
    SerializedAssetFile* GetSerializedFileForPath(const std::string& path);
    bool IsFileOpen(const std::string& path);

    // Files held in memory (inside downloaded archives), in blocks of 102400
    // bytes that the caller keeps alive until the stream is unloaded.
    bool LoadFileFromStream(const std::string& path, uint8_t** blocks, size_t baseOffset, size_t length);
    bool IsStreamLoaded(const std::string& path);
    void UnloadStream(const std::string& path);

    // Closes every file read from disk; their objects can be read again later
    // under the same instance IDs.
    void UnloadUnusedSerializedFiles();
    // An empty replacement removes the path's entry; an existing entry is kept.
    void SetPathRemap(const std::string& path, const std::string& replacement);
    // After the global managers: file IDs continue above 10000, run-time IDs
    // below -10000.
    void RaiseInstanceIDFloor();

    // The file's objects that this build can create, with their instance IDs,
    // in file order.
    void ListFileObjects(const char* path, std::vector<SerializedFileObjectEntry>& objects);

    InstanceIDRemapper& GetRemapper() { return *m_Remapper; }
    int GetFileCount() const { return int(m_Files.size()); }

    // Reads on threads other than the main thread. The objects produced stay
    // out of the instance-ID map in the activation queue until the main thread
    // integrates them.
    Object* ReadObjectThreaded(int instanceID);
    void ReadObjectsThreaded(const int* instanceIDs, int count, LoadProgress& progress);
    // count -1 reads every object of the file (outInstanceIDs is then not
    // used). A scene file's objects get a fresh contiguous range of IDs and
    // are not persistent. 1 when the file does not open, else 0.
    int ReadFileThreaded(const std::string& path, const int* pathIDs, int* outInstanceIDs, int count, bool scene,
                         LoadProgress& progress);
    // The loading thread waits here until the main thread has integrated
    // everything queued.
    void WaitForIntegration();
    // Main thread, each frame: integrates queued objects in order for at most
    // timeLimit seconds, never waiting for the loading thread.
    void IntegrateStep(double timeLimit);
    void IntegrateAllThreadedObjects();
    void MoveLoadedToAwakeQueue(AwakeQueue& queue);
    Object* ActivateThreadedObject(int instanceID);
    Object* FindThreadedObject(int instanceID);
    bool IsLoadingOrQueued(int instanceID);
    bool HasObjectsToIntegrate();
    bool IsIntegrationAllowed() const { return m_IntegrationAllowed.load(); }
    // Given by the loading thread whenever the main thread has something to
    // do for it (integrate objects, a level, finish an operation), so that a
    // main thread waiting for a load wakes at once.
    Semaphore& GetLoadingProgress() { return m_LoadingProgress; }

    // The clock integration measures its budget with (seconds); tests replace
    // it to count time deterministically. Null restores the system clock.
    typedef double IntegrationClock();
    static void SetIntegrationClock(IntegrationClock* clock);

    // Writing files (the content builder): the object is path ID pathID of
    // the file, so references to it are written as such. The caller holds
    // the main mutex.
    void MakeObjectPersistent(int instanceID, int fileIndex, int pathID);
    // Makes the file the active one for writing its objects; a file that is
    // not open gets an empty stand-in whose externals the writes fill.
    SerializedAssetFile& BeginWritingFile(int fileIndex);
    // Pops it; a stand-in is closed again, so a later read opens the file.
    void EndWritingFile(int fileIndex);

protected:
    // Per-file tables grow with the path table.
    void AddFileSlot();

private:
    struct ActivationEntry
    {
        int instanceID;
        Object* object;
        bool ready;
    };
    typedef std::list<ActivationEntry, PoolNodeAllocator<ActivationEntry>> ActivationList;
    typedef std::pair<const int, ActivationList::iterator> ActivationMapEntry;
    typedef std::map<int, ActivationList::iterator, std::less<int>, PoolNodeAllocator<ActivationMapEntry>>
        ActivationMap;
    typedef std::map<int, int> FileIDMap;

    std::string ResolvePath(const std::string& path);
    static bool IsBuiltinResourcePath(const std::string& path);
    void RegisterExternals(int fileIndex, SerializedAssetFile& file);
    void CloseFile(int fileIndex);
    int GetActiveFile() const { return m_ActiveFiles.empty() ? -1 : m_ActiveFiles.back(); }

    bool AddToActivationQueue(int instanceID);
    void SetActivationEntryReady(int instanceID, Object* object);
    void FilterLoadedIDs(int* instanceIDs, int count);
    void ReadAndQueue(int fileIndex, int pathID, int instanceID, bool persistent);
    // Names, once, an object that a reference or a load asks of an open file
    // that does not hold it (left out of the data); referrer is the file
    // being read, or -1.
    void ReportMissingObject(int fileIndex, int pathID, int referrer);
    void IntegrateEntry(ActivationEntry entry);

    std::vector<SerializedAssetFile*> m_Files;
    std::vector<FileIDMap> m_GlobalToLocal;
    std::vector<FileIDMap> m_LocalToGlobal;
    std::vector<bool> m_WriteStandIns;
    // Files found missing or damaged at the last attempt, by slot (the path
    // as resolved then, and the damaged file's size and time). They are
    // tried again at the next use: paths can be remapped and files appear.
    struct UnreadableFile
    {
        bool unreadable = false;
        std::string resolved;
        long long size = -1;
        long long modified = 0;
    };
    std::vector<UnreadableFile> m_UnreadableFiles;
    // Missing files already named in the log, by resolved path.
    std::set<std::string> m_ReportedMissingFiles;
    // Objects found missing from their files, already named in the log.
    std::set<std::pair<std::string, int>> m_ReportedMissingObjects;
    // One pool per lock: the remapper's nodes are taken under the main mutex,
    // the activation queue's under the integration mutex, which another
    // thread may hold at the same time.
    MemoryPool m_RemapperPool;
    MemoryPool m_QueuePool;
    MemoryPool m_RemapperMapPool;
    InstanceIDRemapper* m_Remapper;
    std::vector<std::pair<std::string, std::string>> m_PathRemaps;
    int m_CacheBlockCount;
    std::vector<int> m_ActiveFiles;
    std::set<std::string> m_MemoryStreams;

    Mutex m_Mutex;
    Mutex m_IntegrationMutex;
    Mutex m_StreamMutex;

    ActivationList m_ActivationQueue;
    ActivationMap m_ActivationMap;
    std::atomic<bool> m_IntegrationAllowed;
    std::set<int> m_InProgress;
    Semaphore m_LoadingProgress;
    // Given when an integration step empties the activation queue.
    Semaphore m_QueueIntegrated;
};

// Knows files by their path names.
class PathNamePersistentManager : public PersistentManager
{
public:
    explicit PathNamePersistentManager(int cacheBlockCount);
    ~PathNamePersistentManager() override;

    int InsertFileIdentifier(const SerializedExternalReference& reference, bool create) override;
    int InsertPathName(const std::string& path, bool create) override;
    std::string GetPathName(int fileIndex) override;
    SerializedExternalReference GetFileIdentifier(int fileIndex) override;

private:
    std::vector<std::string> m_Paths;
    std::map<std::string, int> m_PathToIndex;
};

// Engine start-up makes the one manager (cache block count 2) and shutdown
// destroys it. GetPersistentManager makes it when nothing has yet.
void CreatePersistentManager(int cacheBlockCount);
void DestroyPersistentManager();
PersistentManager& GetPersistentManager();
bool HasPersistentManager();

// The files whose objects are built-in resources (any letter case).
extern const char* const kBuiltinResourcePaths[3];
