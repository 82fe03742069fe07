#pragma once

#include <cstddef>

// A source of serialized bytes cut into fixed-size blocks. Readers lock one
// block at a time and run their cursor over it.
class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() = default;

    // Copies n bytes at an absolute offset, bypassing the blocks.
    virtual void DirectRead(void* destination, size_t offset, size_t n) = 0;
    // The block's bytes: [begin, end), cut at the end of the data. A block
    // past the data gives begin = end = null.
    virtual void LockCacheBlock(int block, unsigned char** begin, unsigned char** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    virtual int GetCacheSize() const = 0;
    virtual const char* GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    // The address of contiguous data, where the source has it.
    virtual unsigned char* GetAddressOfMemory();
};
