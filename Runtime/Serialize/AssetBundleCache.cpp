/*
 * Keeps downloaded bundles in one folder per entry and holds their total size under a limit. A
 * scan thread lists the folders already on disk through RegisterEntry, which finished downloads
 * use too, and m_Ready tells when the list is complete. MakeRoom deletes entries to free space,
 * and small information files carry write and expiry times from one run to the next. m_Mutex
 * guards the entries and the byte count, which have to change together.
 */
#include "Runtime/Serialize/AssetBundleCache.h"

#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtilities.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <random>

static const char kInfoFileName[] = "__info";
// Hidden, so listings and folder sizes pass over a half-written information file.
static const char kInfoTemporaryName[] = ".__info.partial";

static int Now()
{
    return int(std::time(nullptr));
}

std::string GetCacheRoot()
{
    const std::string caches = GetCachesDirectory();
    return caches.empty() ? std::string() : JoinPath(caches, "ArdynCache");
}

// Written under a hidden name and renamed over the old file, so a reader (or
// a crash) never sees half of it.
static size_t WriteInfoFile(const std::string& folder, const std::string& text)
{
    const std::string temporary = JoinPath(folder, kInfoTemporaryName);
    File file;
    if (!file.Open(temporary, kWritePermission, kFileFlagSilent | kFileFlagRetry))
        return 0;
    const bool written = file.Write(text.data(), text.size());
    // Close runs first whatever the write gave, so the file is closed before it is renamed or
    // deleted, and a failed close counts as a failed write.
    if (!file.Close() || !written ||
        !RenameFile(ToAbsolutePath(temporary), ToAbsolutePath(JoinPath(folder, kInfoFileName))))
    {
        DeleteFileOrDirectory(temporary);
        return 0;
    }
    return text.size();
}

static std::vector<std::string> ReadLines(const std::string& path)
{
    std::string text;
    std::vector<std::string> lines;
    if (!ReadFileToString(path, text))
        return lines;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find('\n', start);
        // Text after the last line break still counts as a line, but a closing break adds no empty
        // one: "a\nb" and "a\nb\n" both give two lines.
        if (end == std::string::npos)
        {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A whole decimal number, optionally signed; nothing else on the line.
static bool ParseNumber(const std::string& line, long long& value)
{
    if (line.empty())
        return false;
    char* end = nullptr;
    value = std::strtoll(line.c_str(), &end, 10);
    return end != line.c_str() && *end == '\0';
}

bool ReadEntryInfo(const std::string& folder, int& writeTime)
{
    const std::vector<std::string> lines = ReadLines(JoinPath(folder, kInfoFileName));
    long long marker = 0, time = 0;
    // The negative first line marks an entry's file; the cache's own file begins with its expiry
    // time and is refused. "-1", "1000", "2" gives a write time of 1000. On failure writeTime is
    // left as it was.
    if (lines.size() < 3 || !ParseNumber(lines[0], marker) || marker >= 0 || !ParseNumber(lines[1], time))
        return false;
    writeTime = int(time);
    return true;
}

Cache::Cache()
    : m_ExpirationTime(0x7fffffff), m_BytesUsed(0), m_MaximumBytes(0),
      m_ExpirationDelay(kDefaultExpirationDelay), m_Ready(false)
{
    m_ScanThread.SetName("ArdynCacheScan");
}

Cache::~Cache()
{
    // Scan stops at the next folder once this is true. The wait has to end before the entries go,
    // because the thread still uses them.
    m_Ready.store(true, std::memory_order_release);
    m_ScanThread.WaitForExit(true);
    Mutex::AutoLock lock(m_Mutex);
    m_Entries.clear();
}

void Cache::Initialize(const std::string& name, bool scan)
{
    m_Name = name;
    m_ExpirationTime = Now() + m_ExpirationDelay;
    const std::vector<std::string> lines = ReadLines(JoinPath(GetFolder("", false), kInfoFileName));
    long long stored = 0;
    // An expiry time stored by an earlier run wins over the fresh one.
    if (!lines.empty() && ParseNumber(lines[0], stored))
        m_ExpirationTime = int(stored);
    if (scan)
    {
        // Has to come before the thread starts, as Scan takes true for a request to stop.
        m_Ready.store(false, std::memory_order_release);
        {
            Mutex::AutoLock lock(m_Mutex);
            m_BytesUsed = 0;
            m_Entries.clear();
        }
        m_ScanThread.Run(&CacheScanThread, this, 0);
    }
    else
        m_Ready.store(true, std::memory_order_release);
}

int Cache::CacheScanThread(void* userData)
{
    static_cast<Cache*>(userData)->Scan();
    return 0;
}

void Cache::Scan()
{
    std::set<std::string> paths;
    ListDirectory(GetFolder("", false), paths);
    for (const std::string& path : paths)
    {
        if (m_Ready.load(std::memory_order_acquire) || m_ScanThread.IsQuitRequested())
            break;
        // Plain files, such as the cache's own information file, are not entries.
        if (DirectoryExists(path))
            RegisterEntry(path, uint64_t(GetFolderSize(path)));
    }
    // Held until the scan is marked done, so no entry is added between writing the file and that
    // mark. WriteInfo locks the same mutex again on this thread, so it has to be recursive.
    Mutex::AutoLock lock(m_Mutex);
    WriteInfo(false);
    m_Ready.store(true, std::memory_order_release);
}

void Cache::WaitForScan()
{
    m_ScanThread.WaitForExit(false);
}

uint64_t Cache::GetBytesUsed() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_BytesUsed;
}

size_t Cache::GetEntryCount() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Entries.size();
}

std::vector<std::string> Cache::GetEntryFolders() const
{
    Mutex::AutoLock lock(m_Mutex);
    std::vector<std::string> folders;
    for (const Entry& entry : m_Entries)
        folders.push_back(entry.folder);
    return folders;
}

std::string Cache::GetFolder(const std::string& subPath, bool create)
{
    const std::string folder = JoinPath(JoinPath(GetCacheRoot(), m_Name), subPath);
    // Only with create does an empty answer mean the folder could not be made; otherwise the path
    // may name a folder that does not exist.
    if (create && CreateDirectoryRecursive(folder) == 0)
        return std::string();
    return folder;
}

std::string Cache::GetNewTempFolder()
{
    static std::random_device device;
    static Mutex randomMutex;
    std::string name;
    {
        // The random device is shared by all callers and is not promised to allow use from several
        // threads at once.
        Mutex::AutoLock lock(randomMutex);
        for (int i = 0; i < 4; ++i)
            name += FormatString("%08X", unsigned(device()));
    }
    const std::string folder = JoinPath(JoinPath(GetCacheRoot(), "Temp"), name);
    return CreateDirectoryRecursive(folder) != 0 ? folder : std::string();
}

size_t Cache::WriteEntryInfo(const std::string& folder, const std::vector<std::string>& fileNames)
{
    // Has the layout ReadEntryInfo expects: marker, write time, number of files, then one name per
    // line.
    std::string text = FormatString("-1\n%d\n%d\n", Now(), int(fileNames.size()));
    for (const std::string& name : fileNames)
        text += name + "\n";
    return WriteInfoFile(folder, text);
}

void Cache::RegisterEntry(const std::string& folder, uint64_t size)
{
    int time = 0;
    if (!ReadEntryInfo(folder, time))
        time = 0;
    // An unreadable time (0) never expires.
    if (time >= 1 && time < Now() - m_ExpirationDelay)
    {
        DeleteFileOrDirectory(folder);
        return;
    }
    Mutex::AutoLock lock(m_Mutex);
    // A download that finishes while the scan runs may be listed by both: it counts once.
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
    {
        // Found by folder alone, since the entry listed earlier may hold another time or size.
        if (it->folder == folder)
        {
            m_BytesUsed -= it->size;
            m_Entries.erase(it);
            break;
        }
    }
    m_BytesUsed += size;
    m_Entries.insert(Entry{folder, size, time});
}

bool Cache::MakeRoom(uint64_t bytes)
{
    Mutex::AutoLock lock(m_Mutex);
    // Signed, because the cache may already be over its limit: a maximum of 100 with 120 used
    // leaves -20, where unsigned arithmetic would wrap to a huge free space.
    const int64_t request = int64_t(bytes);
    auto it = m_Entries.begin();
    // With a maximum of 100, 90 used and 30 asked for, removing a first entry of 25 leaves 65 used
    // and 35 free, and the loop ends. Nothing is reserved: the bytes count only once RegisterEntry
    // adds them.
    while (int64_t(m_MaximumBytes) - int64_t(m_BytesUsed) < request && it != m_Entries.end())
    {
        const bool gone = !DirectoryExists(it->folder);
        // A folder that has vanished only needs its bytes taken off. One in use, or one that
        // cannot be deleted, stays listed and the next is tried, so the answer may be false after
        // some were removed.
        if (gone || (!IsFileOrDirectoryInUse(it->folder) && DeleteFileOrDirectory(it->folder)))
        {
            m_BytesUsed -= it->size;
            it = m_Entries.erase(it);
        }
        else
            ++it;
    }
    return int64_t(m_MaximumBytes) - int64_t(m_BytesUsed) >= request;
}

void Cache::WriteInfo(bool renew)
{
    const std::string folder = GetFolder("", false);
    // A cache that has stored nothing yet gets no folder just for this file.
    if (!DirectoryExists(folder))
        return;
    if (renew)
        m_ExpirationTime = Now() + m_ExpirationDelay;
    Mutex::AutoLock lock(m_Mutex);
    const int oldest = m_Entries.empty() ? 0 : m_Entries.begin()->time;
    // Both times are 32-bit values widened with their sign.
    const std::string text = FormatString("%llu\n%d\n%llu\n", (unsigned long long)(int64_t(m_ExpirationTime)),
                                          1, (unsigned long long)(int64_t(oldest)));
    WriteInfoFile(folder, text);
}

CachingManager::CachingManager() : m_Current(nullptr) {}

CachingManager::~CachingManager()
{
    ARDYN_DELETE(m_Current, kMemFileId);
}

void CachingManager::SetCurrentCache(const std::string& name, uint64_t maximumBytes)
{
    // The old cache's destructor waits for its scan, so two scans never run for this manager.
    ARDYN_DELETE(m_Current, kMemFileId);
    m_Current = ARDYN_NEW(Cache, kMemFileId)();
    Cache& cache = *m_Current;
    // The first pass sets the name, which the folder path needs, without starting a thread. Expiry
    // time and limit are then written while nothing else uses the cache, and the second pass reads
    // the expiry back and starts the scan.
    cache.Initialize(name, false);
    if (DirectoryExists(cache.GetFolder("", false)))
        cache.WriteInfo(true);
    cache.SetMaximumBytes(maximumBytes);
    cache.Initialize(name, true);
}

static CachingManager* gCachingManager = nullptr;
static Mutex gCachingManagerMutex;

CachingManager& GetCachingManager()
{
    Mutex::AutoLock lock(gCachingManagerMutex);
    if (gCachingManager == nullptr)
    {
        gCachingManager = ARDYN_NEW(CachingManager, kMemFileId)();
        // The largest signed 64-bit value, so MakeRoom's signed arithmetic still holds it; in
        // effect there is no limit.
        gCachingManager->SetCurrentCache("Shared", 0x7fffffffffffffffull);
        CleanTempFolder();
    }
    return *gCachingManager;
}

void DestroyCachingManager()
{
    Mutex::AutoLock lock(gCachingManagerMutex);
    // Waits for a running scan through the cache's destructor. A later GetCachingManager call
    // builds a new manager.
    ARDYN_DELETE(gCachingManager, kMemFileId);
    gCachingManager = nullptr;
}

void CleanTempFolder()
{
    const std::string root = GetCacheRoot();
    if (root.empty())
        return;
    std::set<std::string> paths;
    ListDirectory(JoinPath(root, "Temp"), paths);
    for (const std::string& path : paths)
    {
        if (!DirectoryExists(path))
            continue;
        // A folder survives only if it has a lock file and is in use; what an ended run left
        // behind is removed.
        if (!FileExists(JoinPath(path, "__lock")) || !IsFileOrDirectoryInUse(path))
            DeleteFileOrDirectory(path);
    }
}
