#pragma once

#include <cstddef>

// A growing output cut into fixed-size blocks; writers lock one block at a
// time and complete the output with its final size.
class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;

    virtual bool CompleteWriting(size_t finalSize) = 0;
    virtual void LockCacheBlock(int block, unsigned char** begin, unsigned char** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    virtual int GetCacheSize() const = 0;
    virtual const char* GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    virtual unsigned char* GetAddressOfMemory();
};
