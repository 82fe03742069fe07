#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Serialize/CacheReaderBase.h"

// Serves a file on disk as fixed-size blocks, keeping a few of them cached and
// evicting the least recently used unlocked block when the cache is full.
class FileCacherRead : public CacheReaderBase
{
public:
    FileCacherRead(const std::string& path, int blockSize, int maximumBlocks);
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    void DirectRead(void* destination, size_t offset, size_t n) override;
    void LockCacheBlock(int block, unsigned char** begin, unsigned char** end) override;
    void UnlockCacheBlock(int block) override;
    int GetCacheSize() const override { return m_BlockSize; }
    const char* GetPathName() const override { return m_Path.c_str(); }
    size_t GetFileLength() const override { return m_FileSize; }

    // For tests: how many blocks are cached now.
    size_t GetCachedBlockCount() const { return m_Blocks.size(); }
    bool IsBlockCached(int block) const { return m_Blocks.count(block) != 0; }

private:
    struct CacheBlock
    {
        unsigned char* data;
        int block;
        int lockCount;
        unsigned useStamp;
    };
    typedef std::map<int, CacheBlock, std::less<int>, LabeledStlAllocator<std::pair<const int, CacheBlock>, kMemFileId>>
        BlockMap;

    void EvictLeastRecentlyUsed();
    size_t BytesInBlock(int block) const;

    BlockMap m_Blocks;
    int m_BlockSize;
    int m_MaximumBlocks;
    size_t m_FileSize;
    unsigned m_UseCounter;
    std::string m_Path;
    File m_File;
};
