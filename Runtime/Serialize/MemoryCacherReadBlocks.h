#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/CacheReaderBase.h"

// Serves data that already lies in memory as a table of equal-sized blocks
// (the blocks of a downloaded archive, or of an in-memory copy). The table and
// the blocks belong to the caller.
class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    enum
    {
        // Serialized files held in memory.
        kSerializedFileBlockSize = 102400
    };

    MemoryCacherReadBlocks(uint8_t** blocks, size_t length, int blockSize);
    ~MemoryCacherReadBlocks() override = default;

    void DirectRead(void* destination, size_t offset, size_t n) override;
    void LockCacheBlock(int block, unsigned char** begin, unsigned char** end) override;
    void UnlockCacheBlock(int block) override {}
    int GetCacheSize() const override { return m_BlockSize; }
    const char* GetPathName() const override { return "none"; }
    size_t GetFileLength() const override { return m_Length; }
    unsigned char* GetAddressOfMemory() override { return m_Blocks != nullptr ? m_Blocks[0] : nullptr; }

private:
    uint8_t** m_Blocks;
    size_t m_Length;
    int m_BlockSize;
};
