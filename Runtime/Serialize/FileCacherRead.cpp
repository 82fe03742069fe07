/*
 * Serves a file's bytes in fixed-size blocks kept in a small cache. LockCacheBlock finds or loads
 * a block, counts the lock and stamps the use; UnlockCacheBlock takes the count back, and the
 * unlocked block used longest ago is dropped when room is needed. DirectRead goes to the file
 * without touching the cache. Sizes are cut at m_FileSize, which is zero when opening failed.
 */
#include "Runtime/Serialize/FileCacherRead.h"

#include <cstring>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"

FileCacherRead::FileCacherRead(const std::string& path, int blockSize, int maximumBlocks)
    : m_BlockSize(blockSize > 0 ? blockSize : 1)
    , m_MaximumBlocks(maximumBlocks)
    , m_FileSize(::GetFileLength(path))
    , m_UseCounter(0)
    , m_Path(path)
{
    if (!m_File.Open(path, kReadPermission, kFileFlagSilent))
    {
        ErrorStringMsg("Could not open file %s for read", path.c_str());
        // Without a file there is nothing to serve.
        m_FileSize = 0;
    }
}

FileCacherRead::~FileCacherRead()
{
    // Frees blocks whatever their lock count, so readers must have unlocked theirs before.
    for (auto& entry : m_Blocks)
        FreeWithLabel(entry.second.data, kMemFileId);
    m_Blocks.clear();
    m_File.Close();
}

size_t FileCacherRead::BytesInBlock(int block) const
{
    const size_t start = size_t(block) * size_t(m_BlockSize);
    if (block < 0 || start >= m_FileSize)
        return 0;
    // For 1000 bytes in blocks of 256, block 3 starts at 768 and has 232; block 4 would start at
    // 1024 and has none.
    const size_t left = m_FileSize - start;
    return left < size_t(m_BlockSize) ? left : size_t(m_BlockSize);
}

void FileCacherRead::LockCacheBlock(int block, unsigned char** begin, unsigned char** end)
{
    const size_t bytes = BytesInBlock(block);
    // Blocks past the data are never cached: a damaged offset cannot make the
    // cache grow.
    if (bytes == 0)
    {
        *begin = nullptr;
        *end = nullptr;
        return;
    }
    auto it = m_Blocks.find(block);
    if (it == m_Blocks.end())
    {
        // If every block is locked, nothing is evicted and the cache grows past its maximum;
        // UnlockCacheBlock shrinks it later.
        if (int(m_Blocks.size()) >= m_MaximumBlocks)
            EvictLeastRecentlyUsed();
        CacheBlock entry;
        entry.data = static_cast<unsigned char*>(
            MallocWithLabel(size_t(m_BlockSize), 16, kMemFileId, kAllocateOptionNone, __FILE__, __LINE__));
        entry.block = block;
        entry.lockCount = 0;
        entry.useStamp = 0;
        const size_t read = m_File.IsOpen() ? m_File.ReadAt(int64_t(block) * m_BlockSize, entry.data, bytes) : 0;
        // A short read (the file shrank under us) leaves zeros, not stale heap.
        if (read < bytes)
            std::memset(entry.data + read, 0, bytes - read);
        it = m_Blocks.emplace(block, entry).first;
    }
    it->second.useStamp = ++m_UseCounter;
    ++it->second.lockCount;
    *begin = it->second.data;
    *end = it->second.data + bytes;
}

void FileCacherRead::UnlockCacheBlock(int block)
{
    auto it = m_Blocks.find(block);
    // Blocks past the data were never stored, yet a reader unlocks them like the others.
    if (it == m_Blocks.end())
        return;
    --it->second.lockCount;
    if (it->second.lockCount <= 0 && int(m_Blocks.size()) > m_MaximumBlocks)
        EvictLeastRecentlyUsed();
}

void FileCacherRead::EvictLeastRecentlyUsed()
{
    auto victim = m_Blocks.end();
    for (auto it = m_Blocks.begin(); it != m_Blocks.end(); ++it)
    {
        // A locked block's bytes are still in use through the pointers handed out.
        if (it->second.lockCount > 0)
            continue;
        if (victim == m_Blocks.end() || it->second.useStamp < victim->second.useStamp)
            victim = it;
    }
    if (victim == m_Blocks.end())
        return;
    FreeWithLabel(victim->second.data, kMemFileId);
    m_Blocks.erase(victim);
}

void FileCacherRead::DirectRead(void* destination, size_t offset, size_t n)
{
    // With a file of 1000 bytes, 20 wanted at 990 give 10 from the file and 10 zeros.
    size_t available = offset < m_FileSize ? m_FileSize - offset : 0;
    if (available < n)
        AssertString("m_FileSize - position < size");
    else
        available = n;
    size_t read = 0;
    if (available != 0 && m_File.IsOpen())
        read = m_File.ReadAt(int64_t(offset), destination, available);
    // Never hand out bytes that were not read.
    if (read < n)
        std::memset(static_cast<unsigned char*>(destination) + read, 0, n - read);
}
