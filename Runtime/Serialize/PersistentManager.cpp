/*
 * Turns instance IDs into live objects by way of a file index and a path ID, opening serialized
 * files when something first needs them. A path name gets an index once and keeps it; that index
 * selects one entry in several parallel per-file tables, and the remapper ties each instance ID to
 * an index and path ID. During a read or write, the file on top of the active-file stack decides
 * how references to other files are translated, so reads and writes push their file first and pop
 * it afterwards. Closing a file empties its slot but leaves the index and the remapper alone, so
 * the same IDs can be used after it is opened again. The free functions at the end own the single
 * manager and connect it to archive loading and the asset bundle cache.
 */
#include "Runtime/Serialize/PersistentManager.h"

#include <sys/stat.h>

#include <algorithm>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Streams/PersistentManagerInterface.h"
#include "Runtime/Serialize/AssetBundleCache.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/AsciiCase.h"
#include "Runtime/Serialize/RenameTables.h"
#include "Runtime/Serialize/TransferFlags.h"

// Entries must be in lower case: IsBuiltinResourcePath lowers only the path it is given, so an
// entry with a capital letter would never match.
const char* const kBuiltinResourcePaths[3] = {"library/ardyn default resources", "library/ardyn_web_old",
                                              "library/ardyn editor resources"};

namespace
{
// Map and list nodes are well below this on 64-bit hosts.
const int kPoolBlockSize = 64;
const int kPoolBubbleSize = 16384;
const int kHighestIDFloor = 10000;

PersistentManager* gPersistentManager = nullptr;

// What downloaded archives reach of the manager to register their files.
class StreamRegistration : public IPersistentManager
{
public:
    // The forwarder holds no state and looks the manager up on each call, so this static object
    // does not depend on when the manager is made or destroyed.
    void Lock() override { GetPersistentManager().Lock(); }
    void Unlock() override { GetPersistentManager().Unlock(); }
    bool IsStreamLoaded(const std::string& path) override { return GetPersistentManager().IsStreamLoaded(path); }
    bool LoadFileFromStream(const std::string& path, uint8_t** blocks, uint32_t baseOffset, uint32_t length) override
    {
        return GetPersistentManager().LoadFileFromStream(path, blocks, baseOffset, length);
    }
};
StreamRegistration gStreamRegistration;
} // namespace

// The pools are declared ahead of the remapper pointer and the activation containers that draw
// nodes from them. Members are built in declaration order and destroyed in reverse, so the pools
// exist before their users and outlast the containers; keep that order in the class.
PersistentManager::PersistentManager(int cacheBlockCount)
    : m_RemapperPool("Remapper pool", kPoolBlockSize, kPoolBubbleSize, kMemPoolAllocId)
    , m_QueuePool("Remapper pool", kPoolBlockSize, kPoolBubbleSize, kMemPoolAllocId)
    , m_RemapperMapPool("RemapperMap pool", kPoolBlockSize, kPoolBubbleSize, kMemPoolAllocId)
    , m_Remapper(ARDYN_NEW(InstanceIDRemapper, kMemSerializationId)(&m_RemapperPool))
    , m_CacheBlockCount(cacheBlockCount)
    , m_ActivationQueue(PoolNodeAllocator<ActivationEntry>(&m_QueuePool))
    , m_ActivationMap(std::less<int>(), PoolNodeAllocator<ActivationMapEntry>(&m_RemapperMapPool))
    , m_IntegrationAllowed(false)
{
    RegisterPersistentTypeRenames();
}

PersistentManager::~PersistentManager()
{
    {
        // The main mutex is released before the integration mutex is taken below, so the two are
        // not held together here.
        Mutex::AutoLock lock(m_Mutex);
        for (SerializedAssetFile*& file : m_Files)
        {
            ARDYN_DELETE(file, kMemSerializationId);
            file = nullptr;
        }
        ARDYN_DELETE(m_Remapper, kMemSerializationId);
        m_Remapper = nullptr;
        ClearRenameTables();
    }
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    m_ActivationMap.clear();
    m_ActivationQueue.clear();
    m_InProgress.clear();
}

void PersistentManager::AddFileSlot()
{
    // These tables are parallel: a file index selects the same slot in each of them, so a new
    // per-file table has to grow here too. InsertPathName calls this once for each new path, which
    // keeps their length equal to the number of paths.
    m_Files.push_back(nullptr);
    m_GlobalToLocal.emplace_back();
    m_LocalToGlobal.emplace_back();
    m_WriteStandIns.push_back(false);
    m_UnreadableFiles.emplace_back();
}

bool PersistentManager::IsBuiltinResourcePath(const std::string& path)
{
    // The whole path has to match, not just its end: "Library/Ardyn Default Resources" is
    // built-in, while the same name behind a directory prefix is not.
    const std::string lower = LowerCaseAscii(path);
    for (const char* builtin : kBuiltinResourcePaths)
    {
        if (lower == builtin)
            return true;
    }
    return false;
}

std::string PersistentManager::ResolvePath(const std::string& path)
{
    for (const auto& remap : m_PathRemaps)
    {
        // The replacement is returned exactly as it was registered; only a path without an entry
        // is made absolute.
        if (CompareIgnoreAsciiCase(remap.first, path) == 0)
            return remap.second;
    }
    return ToAbsolutePath(path);
}

void PersistentManager::SetPathRemap(const std::string& path, const std::string& replacement)
{
    Mutex::AutoLock lock(m_Mutex);
    // The list is kept sorted by case-insensitive path, which this search relies on. The position
    // found serves both as the entry to remove and as the place to insert, so the order survives
    // either change.
    auto it = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), path,
                               [](const std::pair<std::string, std::string>& entry, const std::string& key) {
                                   return CompareIgnoreAsciiCase(entry.first, key) < 0;
                               });
    const bool present = it != m_PathRemaps.end() && CompareIgnoreAsciiCase(it->first, path) == 0;
    if (replacement.empty())
    {
        if (present)
            m_PathRemaps.erase(it);
        return;
    }
    if (!present)
        m_PathRemaps.insert(it, std::make_pair(path, replacement));
}

void PersistentManager::RegisterExternals(int fileIndex, SerializedAssetFile& file)
{
    for (int i = 0; i < file.GetExternalCount(); ++i)
    {
        // Inserting may add file slots, so the tables are indexed afresh.
        const int global = InsertFileIdentifier(file.GetExternalRef(i), true);
        // Local ID 0 means the file itself, so external i gets local ID i + 1. If file 4 lists
        // externals whose global indices are 7 and 9, they become local 1 and 2. When two
        // externals name the same path, both local IDs lead to the one global index, and the later
        // one is used for the way back.
        m_GlobalToLocal[size_t(fileIndex)][global] = i + 1;
        m_LocalToGlobal[size_t(fileIndex)][i + 1] = global;
    }
    // Written after the loop so that a file listing itself among its externals still maps its own
    // index to local ID 0.
    m_GlobalToLocal[size_t(fileIndex)][fileIndex] = 0;
    m_LocalToGlobal[size_t(fileIndex)][0] = fileIndex;
}

void PersistentManager::CloseFile(int fileIndex)
{
    // Only the slot is emptied; the path keeps its index, so identifiers in the remapper still
    // point at the right file. Resetting the unreadable record also lets the next
    // GetSerializedFile make a full attempt. The index must be in range, as it is not checked
    // here.
    ARDYN_DELETE(m_Files[size_t(fileIndex)], kMemSerializationId);
    m_Files[size_t(fileIndex)] = nullptr;
    m_GlobalToLocal[size_t(fileIndex)].clear();
    m_LocalToGlobal[size_t(fileIndex)].clear();
    m_WriteStandIns[size_t(fileIndex)] = false;
    m_UnreadableFiles[size_t(fileIndex)] = UnreadableFile();
}

SerializedAssetFile* PersistentManager::GetSerializedFile(int fileIndex)
{
    // Index -1, which an ID without a file or an unknown path yields, ends here as null, so
    // callers need not test for it first.
    if (fileIndex < 0 || size_t(fileIndex) >= m_Files.size())
        return nullptr;
    if (m_Files[size_t(fileIndex)] != nullptr)
        return m_Files[size_t(fileIndex)];
    const std::string path = GetPathName(fileIndex);
    if (path.empty())
        return nullptr;
    const std::string resolved = ResolvePath(path);
    UnreadableFile& unreadable = m_UnreadableFiles[size_t(fileIndex)];
    struct stat status;
    // A replacement from SetPathRemap may be relative, hence the second conversion to an absolute
    // path. Directories and other things that are not regular files count as missing.
    if (stat(ToAbsolutePath(resolved).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    {
        // Every object of the file would fail alike: one message names it.
        if (m_ReportedMissingFiles.insert(ToAbsolutePath(resolved)).second)
            ErrorStringMsg("The data file '%s' is missing: the objects it holds are not loaded", path.c_str());
        // A size of -1 can't equal that of an existing file, so once the file appears, the
        // comparison below does not hold it back and it is opened normally.
        unreadable = UnreadableFile{true, resolved, -1, 0};
        return nullptr;
    }

    // The same damaged file as at the last attempt fails alike: it was
    // reported then.
    if (unreadable.unreadable && unreadable.resolved == resolved && unreadable.size == (long long)status.st_size &&
        unreadable.modified == (long long)status.st_mtime)
        return nullptr;

    // Tested on the name the file was registered under, because the resolved path is absolute or
    // remapped and would not match the relative built-in names.
    const bool builtin = IsBuiltinResourcePath(path);

    // Each kind of resource image is an optional companion file, named by adding its extension to
    // the resolved path. A kind without such a file stays null.
    ResourceImage* images[ResourceImage::kKindCount] = {nullptr, nullptr, nullptr};
    for (int kind = 0; kind < ResourceImage::kKindCount; ++kind)
    {
        const std::string imagePath = resolved + "." + ResourceImage::GetExtension(kind);
        if (FileExists(imagePath))
            images[kind] = ARDYN_NEW(ResourceImage, kMemResourceId)(imagePath, kind == ResourceImage::kStreamed);
    }
    SerializedAssetFile* file = ARDYN_NEW(SerializedAssetFile, kMemSerializationId)();
    if (!file->InitializeRead(resolved, images, SerializedAssetFile::kFileCacheBlockSize, m_CacheBlockCount,
                              builtin ? uint32_t(kTransferBuiltinResources) : 0u, 0))
    {
        // The file said why it could not be read.
        ARDYN_DELETE(file, kMemSerializationId);
        // Remembering path, size and modification time stops repeated attempts on an unchanged
        // file. A damaged file of 500 bytes is skipped while it stays the same, but is tried again
        // once it is replaced by one of 620 bytes, gets a new time or is remapped.
        unreadable = UnreadableFile{true, resolved, (long long)status.st_size, (long long)status.st_mtime};
        return nullptr;
    }
    // This must precede RegisterExternals: that call can add file slots and reallocate
    // m_UnreadableFiles, which would leave the reference dangling.
    unreadable = UnreadableFile();
    m_Files[size_t(fileIndex)] = file;
    // Externals are only given indices here, not opened, so two files that refer to each other do
    // not set off endless opening.
    RegisterExternals(fileIndex, *file);
    return file;
}

SerializedAssetFile* PersistentManager::GetSerializedFileForPath(const std::string& path)
{
    // An unknown path gets an index even if no such file exists, and it keeps that index for the
    // manager's lifetime.
    return GetSerializedFile(InsertPathName(path, true));
}

bool PersistentManager::IsFileOpen(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    // Asking does not register the path: an unknown one gives -1, and the range test has to come
    // before the table access.
    const int fileIndex = InsertPathName(path, false);
    return fileIndex >= 0 && m_Files[size_t(fileIndex)] != nullptr;
}

int PersistentManager::GetInstanceIDFromPathAndPathID(const std::string& path, int pathID)
{
    Mutex::AutoLock lock(m_Mutex);
    // The file is not opened, so an ID can be had for an object before its file is first read, or
    // even before it exists.
    const int fileIndex = InsertPathName(path, true);
    return m_Remapper->SerializedObjectIdentifierToInstanceID(SerializedObjectIdentifier{fileIndex, pathID});
}

Object* PersistentManager::LoadObject(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    if (Object* activated = ActivateThreadedObject(instanceID))
        return activated;
    // Another read under this lock may have produced it meanwhile.
    if (Object* live = FindObjectForInstanceIDLocked(instanceID))
        return live;
    // A threaded read of it that has not finished (the activation above said
    // so) hands it over at integration; a copy read here would be replaced in
    // the ID map then, and lost.
    if (IsLoadingOrQueued(instanceID))
        return nullptr;
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier) || identifier.fileIndex == -1)
        return nullptr;
    SerializedAssetFile* file = GetSerializedFile(identifier.fileIndex);
    if (file == nullptr)
        return nullptr;
    Object* object = nullptr;
    // References met during the read are translated against the top of this stack. Because it is a
    // stack, a read started inside this one leaves this file on top again when it ends.
    m_ActiveFiles.push_back(identifier.fileIndex);
    file->ReadObject(identifier.pathID, instanceID, kCreateObjectDefault, true, &object);
    m_ActiveFiles.pop_back();
    if (object != nullptr)
    {
        // Both calls come after the pop, so this file is no longer the active one while the object
        // is checked and woken.
        object->CheckConsistency();
        object->OnLoaded(kOnLoadedReadFromFile);
    }
    else
        ReportMissingObject(identifier.fileIndex, identifier.pathID, -1);
    return object;
}

void PersistentManager::ReportMissingObject(int fileIndex, int pathID, int referrer)
{
    if (fileIndex < 0 || size_t(fileIndex) >= m_Files.size())
        return;
    SerializedAssetFile* file = m_Files[size_t(fileIndex)];
    // The file is not opened just to check it: one that is closed passes silently here and is
    // checked when the object itself is loaded.
    if (file == nullptr || file->IsAvailable(pathID))
        return;
    const std::string path = GetPathName(fileIndex);
    // The pair of path and path ID is remembered for the manager's lifetime, so a thousand
    // references to one absent object give one message, even if the file is closed and opened
    // again in between.
    if (!m_ReportedMissingObjects.insert(std::make_pair(path, pathID)).second)
        return;
    // A record marked as not there still says what it was.
    const int classID = file->GetClassID(pathID);
    const std::string what = classID >= 0 ? std::string(" (a ") + ClassIDToName(classID) + ")" : std::string();
    // The referring file is named only when it is known and differs from the file that lacks the
    // object.
    const std::string from =
        referrer >= 0 && referrer != fileIndex ? ", which '" + GetPathName(referrer) + "' refers to," : std::string();
    ErrorStringMsg("The data file '%s' lacks object %d%s%s: what refers to it reads as missing", path.c_str(), pathID,
                   what.c_str(), from.c_str());
}

bool PersistentManager::ReloadFromDisk(Object& object)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(object.GetInstanceID(), identifier) ||
        identifier.fileIndex == -1)
    {
        ErrorString("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedAssetFile* file = GetSerializedFile(identifier.fileIndex);
    if (file == nullptr)
    {
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    // Where LoadObject passes a null pointer, this one goes in already set to the live object, and
    // that same object is checked and woken afterwards.
    Object* target = &object;
    m_ActiveFiles.push_back(identifier.fileIndex);
    file->ReadObject(identifier.pathID, object.GetInstanceID(), kCreateObjectDefault, true, &target);
    m_ActiveFiles.pop_back();
    object.CheckConsistency();
    object.OnLoaded(kOnLoadedReadFromFile);
    return true;
}

void PersistentManager::DetachObject(int instanceID, bool destroyInFile)
{
    // A live object that isn't persistent is left untouched. An ID without a live object goes on,
    // since its mapping still has to be removed.
    Object* object = FindObjectForInstanceIDLocked(instanceID);
    if (object != nullptr && !object->IsPersistent())
        return;
    Mutex::AutoLock lock(m_Mutex);
    // This has to run before RemoveInstanceID, because the mapping is what tells which file and
    // path ID to mark. It may open the file to do so.
    if (destroyInFile)
    {
        SerializedObjectIdentifier identifier;
        if (m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        {
            if (SerializedAssetFile* file = GetSerializedFile(identifier.fileIndex))
                file->MarkDestroyed(identifier.pathID);
        }
    }
    m_Remapper->RemoveInstanceID(instanceID);
    if (object != nullptr)
        object->SetObjectPersistent(false);
}

bool PersistentManager::IsInUnreadableFile(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier) || identifier.fileIndex < 0 ||
        size_t(identifier.fileIndex) >= m_UnreadableFiles.size())
        return false;
    // This reports the outcome of the last attempt and does not make one, so an object in a file
    // not yet tried gives false.
    return m_UnreadableFiles[size_t(identifier.fileIndex)].unreadable;
}

bool PersistentManager::IsObjectAvailable(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    // An object being read or waiting for integration counts as available without its file being
    // consulted.
    if (IsLoadingOrQueued(instanceID))
        return true;
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier) || identifier.fileIndex == -1)
        return false;
    SerializedAssetFile* file = GetSerializedFile(identifier.fileIndex);
    if (file == nullptr || !file->IsAvailable(identifier.pathID))
        return false;
    // The object's class must be one this build knows and can instantiate; the file merely listing
    // the object is not enough. The object itself is not read.
    const ClassRecord* record = FindObjectClass(file->GetClassID(identifier.pathID));
    return record != nullptr && !record->isAbstract;
}

int PersistentManager::FileAndPathIDToInstanceID(int fileID, int pathID)
{
    // Path ID 0 is the null reference, whatever the file ID says.
    if (pathID == 0)
        return 0;
    const int activeFile = GetActiveFile();
    if (activeFile == -1)
        return 0;
    int globalIndex = activeFile;
    if (fileID != 0)
    {
        // The file ID has meaning only within the active file. With file 4 active and its local ID
        // 2 standing for global file 9, the reference (2, 5) becomes object 5 of file 9. A file ID
        // absent from the table reads as a null reference.
        const FileIDMap& localToGlobal = m_LocalToGlobal[size_t(activeFile)];
        auto it = localToGlobal.find(fileID);
        if (it == localToGlobal.end())
            return 0;
        globalIndex = it->second;
    }
    // A reference into a file already open is checked now; one into a file
    // not read yet, when the object is loaded.
    ReportMissingObject(globalIndex, pathID, activeFile);
    return m_Remapper->SerializedObjectIdentifierToInstanceID(SerializedObjectIdentifier{globalIndex, pathID});
}

void PersistentManager::InstanceIDToFileAndPathID(int instanceID, int& fileID, int& pathID)
{
    // Zeroed first so that each early return below writes a null reference: no ID, no mapping, or
    // no open active file.
    fileID = 0;
    pathID = 0;
    SerializedObjectIdentifier identifier;
    if (instanceID == 0 || !m_Remapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return;
    const int activeFile = GetActiveFile();
    if (activeFile == -1 || m_Files[size_t(activeFile)] == nullptr)
        return;
    FileIDMap& globalToLocal = m_GlobalToLocal[size_t(activeFile)];
    auto it = globalToLocal.find(identifier.fileIndex);
    int localID;
    if (it != globalToLocal.end())
    {
        localID = it->second;
    }
    else
    {
        // The first reference to a file not yet among the externals adds it. Recording the new ID
        // in both directions makes later references to that file reuse it instead of adding
        // another external, and lets it be read back.
        localID = m_Files[size_t(activeFile)]->AddExternalRef(GetFileIdentifier(identifier.fileIndex));
        globalToLocal[identifier.fileIndex] = localID;
        m_LocalToGlobal[size_t(activeFile)][localID] = identifier.fileIndex;
    }
    fileID = localID;
    pathID = identifier.pathID;
}

bool PersistentManager::LoadFileFromStream(const std::string& path, uint8_t** blocks, size_t baseOffset, size_t length)
{
    Mutex::AutoLock lock(m_Mutex);
    const int fileIndex = InsertPathName(path, true);
    // A file already open under this path gives way to the one in memory; its index stays, and
    // with it the instance IDs of its objects.
    if (m_Files[size_t(fileIndex)] != nullptr)
        CloseFile(fileIndex);
    const uint32_t options = kTransferSerializedFile | (IsBuiltinResourcePath(path) ? uint32_t(kTransferBuiltinResources) : 0u);
    SerializedAssetFile* file = ARDYN_NEW(SerializedAssetFile, kMemSerializationId)();
    // The stream holds the file at [baseOffset, baseOffset + length).
    if (!file->InitializeMemory(ResolvePath(path), blocks, baseOffset + length, baseOffset, options))
    {
        ARDYN_DELETE(file, kMemSerializationId);
        return false;
    }
    m_Files[size_t(fileIndex)] = file;
    RegisterExternals(fileIndex, *file);
    Mutex::AutoLock streamLock(m_StreamMutex);
    m_MemoryStreams.insert(path);
    return true;
}

bool PersistentManager::IsStreamLoaded(const std::string& path)
{
    // Taking only the stream mutex means this question need not wait for an object read that holds
    // the main mutex.
    Mutex::AutoLock streamLock(m_StreamMutex);
    return m_MemoryStreams.count(path) != 0;
}

void PersistentManager::UnloadStream(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    // A path never registered, or one whose file is closed, makes this a no-op. After the close,
    // the next use of the path looks for a file on disk.
    const int fileIndex = InsertPathName(path, false);
    if (fileIndex < 0 || m_Files[size_t(fileIndex)] == nullptr)
        return;
    CloseFile(fileIndex);
    Mutex::AutoLock streamLock(m_StreamMutex);
    m_MemoryStreams.erase(path);
}

void PersistentManager::UnloadUnusedSerializedFiles()
{
    Mutex::AutoLock lock(m_Mutex);
    int closed = 0;
    int open = 0;
    for (size_t fileIndex = 0; fileIndex < m_Files.size(); ++fileIndex)
    {
        SerializedAssetFile* file = m_Files[fileIndex];
        if (file == nullptr)
            continue;
        if (file->IsMemoryBacked() || m_WriteStandIns[fileIndex])
        {
            ++open;
            continue;
        }
        CloseFile(int(fileIndex));
        ++closed;
    }
    PrintToConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: "
                   "%d)\n",
                   closed, open, 0);
}

void PersistentManager::RaiseInstanceIDFloor()
{
    {
        Mutex::AutoLock lock(m_Mutex);
        // The floor only ever raises the value: a highest ID of 9000 becomes 10000, while 12000 is
        // kept. The block ends the main lock before the run-time IDs are raised.
        if (m_Remapper->GetHighestInstanceID() < kHighestIDFloor)
            m_Remapper->SetHighestInstanceID(kHighestIDFloor);
    }
    RaiseRuntimeInstanceIDs();
}

void PersistentManager::ListFileObjects(const char* path, std::vector<SerializedFileObjectEntry>& objects)
{
    Mutex::AutoLock lock(m_Mutex);
    const int fileIndex = InsertPathName(path, true);
    SerializedAssetFile* file = GetSerializedFile(fileIndex);
    // Results are appended, so entries already in the vector stay, and a file that can't be opened
    // adds nothing.
    if (file == nullptr)
        return;
    std::vector<int> pathIDs;
    file->ListObjects(pathIDs);
    for (int pathID : pathIDs)
    {
        const int instanceID =
            m_Remapper->SerializedObjectIdentifierToInstanceID(SerializedObjectIdentifier{fileIndex, pathID});
        objects.push_back(SerializedFileObjectEntry{instanceID, file->GetClassID(pathID)});
    }
}

void PersistentManager::MakeObjectPersistent(int instanceID, int fileIndex, int pathID)
{
    // The mapping is set even when no live object has this ID; the persistent flag is then simply
    // not touched.
    m_Remapper->SetupRemapping(instanceID, SerializedObjectIdentifier{fileIndex, pathID});
    if (Object* object = FindObjectForInstanceIDLocked(instanceID))
        object->SetObjectPersistent(true);
}

SerializedAssetFile& PersistentManager::BeginWritingFile(int fileIndex)
{
    // A file that is already open is used as it is, and writing adds any new externals to its own
    // table.
    if (m_Files[size_t(fileIndex)] == nullptr)
    {
        SerializedAssetFile* file = ARDYN_NEW(SerializedAssetFile, kMemSerializationId)();
        file->InitializeWrite(IsBuiltinResourcePath(GetPathName(fileIndex)) ? uint32_t(kTransferBuiltinResources) : 0u);
        m_Files[size_t(fileIndex)] = file;
        m_WriteStandIns[size_t(fileIndex)] = true;
        RegisterExternals(fileIndex, *file);
    }
    m_ActiveFiles.push_back(fileIndex);
    return *m_Files[size_t(fileIndex)];
}

void PersistentManager::EndWritingFile(int fileIndex)
{
    // The top entry is popped without comparing it to fileIndex, so each call must match the
    // latest BeginWritingFile.
    if (!m_ActiveFiles.empty())
        m_ActiveFiles.pop_back();
    if (m_WriteStandIns[size_t(fileIndex)])
        CloseFile(fileIndex);
}

PathNamePersistentManager::PathNamePersistentManager(int cacheBlockCount) : PersistentManager(cacheBlockCount)
{
}

PathNamePersistentManager::~PathNamePersistentManager() = default;

int PathNamePersistentManager::InsertFileIdentifier(const SerializedExternalReference& reference, bool create)
{
    return InsertPathName(reference.path, create);
}

int PathNamePersistentManager::InsertPathName(const std::string& path, bool create)
{
    Lock();
    // The lower-case form serves only as the lookup key. m_Paths keeps the spelling first
    // registered, which messages and written external references then show.
    const std::string key = LowerCaseAscii(path);
    auto it = m_PathToIndex.find(key);
    int fileIndex = -1;
    if (it != m_PathToIndex.end())
    {
        fileIndex = it->second;
    }
    else if (create)
    {
        // The new index is the current number of paths, so the third path gets 2. Paths are not
        // removed, which keeps indices stable, and AddFileSlot runs under the same lock so the
        // per-file tables match the path list before another thread can use the index.
        fileIndex = int(m_Paths.size());
        m_Paths.push_back(path);
        m_PathToIndex.emplace(key, fileIndex);
        AddFileSlot();
    }
    Unlock();
    return fileIndex;
}

std::string PathNamePersistentManager::GetPathName(int fileIndex)
{
    // The name is returned as a copy because m_Paths may reallocate once the lock is released. An
    // index out of range gives an empty string, which GetSerializedFile takes to mean no file.
    Lock();
    std::string path;
    if (fileIndex >= 0 && size_t(fileIndex) < m_Paths.size())
        path = m_Paths[size_t(fileIndex)];
    Unlock();
    return path;
}

SerializedExternalReference PathNamePersistentManager::GetFileIdentifier(int fileIndex)
{
    SerializedExternalReference reference;
    reference.path = GetPathName(fileIndex);
    return reference;
}

// Downloads that ask for the disk cache write into the caching manager's current cache.
static ICache* CurrentAssetBundleCache()
{
    // The cache is looked up at each call rather than stored, so a change of the current cache
    // takes effect at the next request.
    return &GetCachingManager().GetCurrentCache();
}

void CreatePersistentManager(int cacheBlockCount)
{
    // A second call keeps the existing manager and ignores the new block count, but installs both
    // hooks again.
    if (gPersistentManager == nullptr)
        gPersistentManager = ARDYN_NEW(PathNamePersistentManager, kMemSerializationId)(cacheBlockCount);
    SetIPersistentManager(&gStreamRegistration);
    SetCurrentCacheProvider(&CurrentAssetBundleCache);
}

void DestroyPersistentManager()
{
    // The hooks are withdrawn before anything is destroyed, so archive loading can't reach the
    // manager through them while it is torn down.
    SetIPersistentManager(nullptr);
    SetCurrentCacheProvider(nullptr);
    DestroyCachingManager();
    // The global pointer is cleared only after the destructor has finished. Were it null earlier,
    // a call to GetPersistentManager during destruction would create a second manager.
    ARDYN_DELETE(gPersistentManager, kMemSerializationId);
    gPersistentManager = nullptr;
}

PersistentManager& GetPersistentManager()
{
    if (gPersistentManager == nullptr)
        CreatePersistentManager(2);
    return *gPersistentManager;
}

bool HasPersistentManager()
{
    // Unlike GetPersistentManager, this does not create a manager, so it suits code that may run
    // before start-up or after shutdown.
    return gPersistentManager != nullptr;
}
