/*
 * Writes an archive's plain bytes into one file per directory entry inside a temporary folder,
 * then renames that folder to its place in the cache. Both streams read the directory from their
 * first piece and have the writer make room, then pass each piece with its position to
 * WriteWindow. Finish calls Commit when no error is set and the processed size equals the total.
 * Failures are kept as text in m_Error, and a folder that was not committed is deleted with the
 * writer.
 */
#include "Runtime/Core/Streams/DiskCacheFileStream.h"

#include "Runtime/Core/Checksums/Crc32.h"
#include "Runtime/Core/Files/CacheInterface.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

static const char kCouldNotWriteCacheFile[] = "Couldn't write to cache file!";
static const char kNotEnoughSpace[] = "Not enough space in cache to write file.";

// Archive file names come from the download: anything that could reach
// outside the temporary folder is refused.
static bool IsSafeArchiveFileName(const std::string& name)
{
    // An empty name would denote the folder itself. The search for two dots matches inside a name
    // too, so "a..b" is refused like "../a", while "a/b" passes.
    return !name.empty() && name[0] != '/' && name.find('\0') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// The lock file is held with an exclusive lock while the download writes, so
// another process (or a cache clean-up) sees the folder in use.
static int OpenLockFile(const std::string& path)
{
    // O_CLOEXEC keeps the descriptor out of programs started by this process; an inherited copy
    // would hold the flock after this one is closed.
    const int descriptor = open(ToAbsolutePath(path).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    // LOCK_NB makes a lock held elsewhere fail at once instead of blocking. The result is then -1,
    // as when the open fails.
    if (descriptor >= 0 && flock(descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

void DiskCacheWriter::CloseLockFile()
{
    if (m_LockDescriptor >= 0)
        close(m_LockDescriptor);
    m_LockDescriptor = -1;
}

DiskCacheWriter::DiskCacheWriter(const std::string& url, int version)
    : m_LockDescriptor(-1), m_HasOpenFile(false), m_URL(url), m_Version(version), m_BytesWritten(0)
{
    // Nothing is reported here: a missing cache, an empty folder name or a failed lock stays in
    // the members, and EnsureSpace turns it into an error before the first write.
    ICache* cache = GetCurrentCache();
    if (cache != nullptr)
        m_TemporaryFolder = cache->GetNewTempFolder();
    if (!m_TemporaryFolder.empty())
        m_LockDescriptor = OpenLockFile(JoinPath(m_TemporaryFolder, "__lock"));
}

DiskCacheWriter::~DiskCacheWriter()
{
    // After a successful Commit the folder has been renamed, so this test fails and the cached
    // files stay. Otherwise the output file and the lock are closed before their folder is
    // deleted.
    if (!m_TemporaryFolder.empty() && DirectoryExists(m_TemporaryFolder))
    {
        m_Output.Close();
        CloseLockFile();
        DeleteFileOrDirectory(m_TemporaryFolder);
    }
    CloseLockFile();
}

bool DiskCacheWriter::EnsureSpace(uint32_t totalSize, std::string& error)
{
    ICache* cache = GetCurrentCache();
    if (cache == nullptr || m_TemporaryFolder.empty() || m_LockDescriptor < 0)
    {
        error = kCouldNotWriteCacheFile;
        return false;
    }
    const uint64_t used = cache->GetBytesUsed();
    const uint64_t maximum = cache->GetMaximumBytes();
    // The comparison keeps the unsigned subtraction from wrapping: with 120 bytes used of 100, the
    // free size is 0.
    const uint64_t freeBytes = maximum > used ? maximum - used : 0;
    if (freeBytes < totalSize && !cache->MakeRoom(totalSize))
    {
        error = kNotEnoughSpace;
        return false;
    }
    return true;
}

bool DiskCacheWriter::OpenArchiveFile(const std::string& name, std::string& error)
{
    if (!IsSafeArchiveFileName(name) || !m_Output.Open(JoinPath(m_TemporaryFolder, name), kWritePermission))
    {
        error = kCouldNotWriteCacheFile;
        return false;
    }
    m_CurrentFileName = name;
    m_HasOpenFile = true;
    return true;
}

bool DiskCacheWriter::CloseArchiveFile(std::string& error)
{
    // Cleared before the result of Close is known, so Commit does not try to close the same file
    // again.
    m_HasOpenFile = false;
    m_CurrentFileName.clear();
    if (!m_Output.Close())
    {
        error = kCouldNotWriteCacheFile;
        return false;
    }
    return true;
}

// Whether the window holds bytes of the entry. An empty file is due where it
// starts, or at the very end of the data when it starts there.
static bool WindowTouches(const FileStreamEntry& entry, uint32_t window, uint32_t count, uint32_t totalSize)
{
    const uint64_t windowEnd = uint64_t(window) + count;
    // The overlap test below misses an empty range at a window's start. With 100 bytes in total
    // and the last window 60 to 100, an empty entry at 60 is due here, not in the window before;
    // one at 100 has no later window and is due here too.
    if (entry.start == entry.end)
        return (entry.start >= window && entry.start < windowEnd) ||
               (entry.start == windowEnd && windowEnd == totalSize);
    return entry.start < windowEnd && window < entry.end;
}

bool DiskCacheWriter::WriteWindow(const std::vector<FileStreamEntry>& files, uint32_t window, const uint8_t* buffer,
                                  uint32_t count, uint32_t totalSize, std::string& error)
{
    // Data arrives in order, so a file opens at its first byte and closes at its
    // last, one at a time. An entry due while another file is still open is
    // taken in a later pass; each entry's part of the window is written once.
    std::vector<char> written(files.size(), 0);
    // Example: the open file A covers 0 to 100 and B, listed before it, 100 to 200. In the window
    // 50 to 150 the first pass defers B, then finishes and closes A; the second opens B and writes
    // its first 50 bytes.
    for (;;)
    {
        bool deferred = false;
        bool progress = false;
        for (size_t i = 0; i < files.size(); ++i)
        {
            const FileStreamEntry& entry = files[i];
            if (written[i] || !WindowTouches(entry, window, count, totalSize))
                continue;
            if (!m_HasOpenFile || entry.name != m_CurrentFileName)
            {
                if (m_HasOpenFile)
                {
                    deferred = true;
                    continue;
                }
                if (!OpenArchiveFile(entry.name, error))
                    return false;
            }
            const uint32_t size = entry.end - entry.start;
            // With a window of 100 bytes at 200, an entry from 100 to 250 gives offset 100,
            // position 0 and length 50, which reaches its size of 150 and closes it. An entry from
            // 250 to 400 gives offset 0, position 50 and length 50 and stays open for the next
            // window.
            const uint32_t offset = window > entry.start ? window - entry.start : 0;
            const uint32_t position = entry.start > window ? entry.start - window : 0;
            const uint32_t length = std::min<uint32_t>(size - offset, count - position);
            // An empty entry has length 0: nothing is written, but it has been opened and is
            // closed below, as 0 + 0 equals its size.
            if (length > 0 && !m_Output.WriteAt(offset, buffer + position, length))
            {
                error = kCouldNotWriteCacheFile;
                return false;
            }
            m_BytesWritten += length;
            written[i] = 1;
            progress = true;
            if (offset + length == size && !CloseArchiveFile(error))
                return false;
        }
        if (!deferred)
            return true;
        // Entries whose ranges overlap keep a file open while another is due:
        // another pass would change nothing.
        if (!progress)
        {
            error = "Invalid Ardyn Web File (Overlapping files in Directory).";
            return false;
        }
    }
}

uint32_t DiskCacheWriter::ComputeCRC(const std::vector<FileStreamEntry>& files)
{
    // The bytes of the listed files in list order, read back from what was written.
    uint32_t crc = Crc32Init();
    uint8_t buffer[65536];
    // A file of 150000 bytes is read in pieces of 65536, 65536 and 18928. A file that cannot be
    // opened adds nothing to the sum.
    for (const FileStreamEntry& entry : files)
    {
        if (entry.start >= entry.end)
            continue;
        File file;
        if (!file.Open(JoinPath(m_TemporaryFolder, entry.name), kReadPermission, kFileFlagSilent))
            continue;
        const uint32_t size = entry.end - entry.start;
        for (uint32_t offset = 0; offset < size;)
        {
            const size_t read = file.ReadAt(offset, buffer, std::min<uint32_t>(sizeof(buffer), size - offset));
            if (read == 0)
                break;
            crc = Crc32Update(crc, buffer, read);
            offset += uint32_t(read);
        }
    }
    return Crc32Finish(crc);
}

bool DiskCacheWriter::Commit(const std::vector<FileStreamEntry>& files, uint32_t expectedCRC, std::string& error)
{
    if (m_HasOpenFile && !CloseArchiveFile(error))
        return false;
    // A requested CRC is tested before anything enters the cache.
    if (expectedCRC != 0)
    {
        const uint32_t crc = ComputeCRC(files);
        if (crc != expectedCRC)
        {
            error = FormatString(
                "CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                expectedCRC, crc);
            return false;
        }
    }
    ICache* cache = GetCurrentCache();
    if (cache == nullptr)
    {
        error = "Couldn't move cache data into place.";
        return false;
    }
    cache->GetFolder("", true);

    std::vector<std::string> names;
    names.reserve(files.size());
    for (const FileStreamEntry& entry : files)
        names.push_back(entry.name);
    // The entry info is written while the folder is still temporary, so one rename moves it
    // together with the files. Its size counts towards the bytes registered for the entry.
    const size_t infoBytes = cache->WriteEntryInfo(m_TemporaryFolder, names);
    if (infoBytes == 0)
    {
        error = "Couldn't write cache header file.";
        return false;
    }
    m_BytesWritten += uint32_t(infoBytes);

    // The name depends on URL and version, so caching the same pair again finds the earlier
    // folder. It has to go first, because a rename does not replace a directory with content.
    const std::string finalFolder = cache->GetFolder(ICache::MakeEntryName(m_URL, m_Version), false);
    if (DirectoryExists(finalFolder) && !DeleteFileOrDirectory(finalFolder))
    {
        error = "Couldn't remove existing cached file.";
        return false;
    }
    // The lock is given up and its file deleted just before the move, so that it does not end up
    // in the cached entry.
    CloseLockFile();
    DeleteFileOrDirectory(JoinPath(m_TemporaryFolder, "__lock"));
    if (!RenameFile(m_TemporaryFolder, finalFolder))
    {
        error = "Couldn't move cache data into place.";
        return false;
    }
    for (const std::string& name : names)
        SetExcludedFromBackup(JoinPath(finalFolder, name));
    PrintToConsole("%s cached to %s\n", RemoveURLQuery(m_URL).c_str(), finalFolder.c_str());
    cache->RegisterEntry(finalFolder, m_BytesWritten);
    return true;
}

// ---- LZMA-compressed archives ----

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(const std::string& url, int version)
    : m_Writer(url, version)
{
}

CompressedFileStreamDiskCache::~CompressedFileStreamDiskCache()
{
}

// Lists each entry at once, whether or not its bytes have arrived, because WriteWindow needs the
// ranges of files still to come.
void CompressedFileStreamDiskCache::AddFile(const char* name, uint32_t start, uint32_t end)
{
    AddEntry(name, start, end, nullptr);
}

// Decompress calls this before it advances the decoded size, so GetDecodedSize is the position of
// the buffer's first byte. At 0 this is the first window, and the whole directory has to lie in
// its at most 262144 bytes.
void CompressedFileStreamDiskCache::WriteDecompressed(uint32_t count)
{
    const uint32_t decoded = GetDecodedSize();
    if (decoded == 0)
    {
        if (!m_Writer.EnsureSpace(GetTotalSize(), m_Error))
            return;
        if (!ReadDirectory(GetOutputBuffer(), count))
            return;
    }
    const uint32_t length = std::min<uint32_t>(count, GetTotalSize() - decoded);
    // Taken after ReadDirectory, which locks the same mutex itself. The result of WriteWindow can
    // be dropped: its error text is in m_Error, which Decompress checks on return.
    Mutex::AutoLock lock(m_Mutex);
    m_Writer.WriteWindow(m_Files, decoded, GetOutputBuffer(), length, GetTotalSize(), m_Error);
}

void CompressedFileStreamDiskCache::Finish()
{
    // Only a complete download without errors enters the cache.
    if (m_Error.empty() && IsTotalSizeKnown() && GetProcessedSize() == GetTotalSize())
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Writer.Commit(m_Files, m_ExpectedCRC, m_Error);
    }
    ReleaseDecoder();
}

// ---- Stored archives ----

UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(const std::string& url, int version)
    : m_Writer(url, version), m_DirectoryRead(false)
{
}

UncompressedFileStreamDiskCache::~UncompressedFileStreamDiskCache()
{
}

void UncompressedFileStreamDiskCache::AddFile(const char* name, uint32_t start, uint32_t end)
{
    AddEntry(name, start, end, nullptr);
}

void UncompressedFileStreamDiskCache::Feed(const uint8_t* data, size_t length)
{
    if (!m_Error.empty() || length == 0 || GetProcessedSize() > m_TotalSize)
        return;
    while (length > 0)
    {
        // A call with 600000 bytes is cut into pieces of 262144, 262144 and 75712. The mutex is
        // taken per piece, so other threads can reach the file list in between.
        const uint32_t piece = uint32_t(std::min<size_t>(length, kPieceSize));
        const uint32_t processed = GetProcessedSize();
        if (!m_DirectoryRead)
        {
            // The directory lies at the start of the data, in the first piece.
            if (processed != 0 || !ReadDirectory(data, piece))
                return;
            if (!m_Writer.EnsureSpace(m_TotalSize, m_Error))
                return;
            m_DirectoryRead = true;
        }
        {
            Mutex::AutoLock lock(m_Mutex);
            if (!m_Writer.WriteWindow(m_Files, processed, data, piece, m_TotalSize, m_Error))
                return;
        }
        // Advanced after the write, since it is also the position of the next piece. The sum is
        // formed in 64 bits and held at the 32-bit maximum instead of wrapping to a small count.
        m_ReceivedSize.store(uint32_t(std::min<uint64_t>(uint64_t(processed) + piece, 0xFFFFFFFFu)),
                             std::memory_order_release);
        data += piece;
        length -= piece;
    }
}

void UncompressedFileStreamDiskCache::Finish()
{
    // A short or overlong download fails the size comparison, so nothing is committed.
    if (m_Error.empty() && IsTotalSizeKnown() && GetProcessedSize() == m_TotalSize)
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Writer.Commit(m_Files, m_ExpectedCRC, m_Error);
    }
}
