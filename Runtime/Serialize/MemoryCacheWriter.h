#pragma once

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Serialize/CacheWriterBase.h"

// Writes into a caller-owned byte array in 256-byte blocks, growing it as
// blocks are locked; completing cuts it to the bytes written.
class MemoryCacheWriter : public CacheWriterBase
{
public:
    enum
    {
        kBlockSize = 256
    };

    explicit MemoryCacheWriter(dynamic_array<unsigned char>& data) : m_Data(data) {}
    ~MemoryCacheWriter() override = default;

    bool CompleteWriting(size_t finalSize) override;
    void LockCacheBlock(int block, unsigned char** begin, unsigned char** end) override;
    void UnlockCacheBlock(int block) override { --m_LockCount; }
    int GetCacheSize() const override { return kBlockSize; }
    const char* GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Data.size(); }

    int GetLockCount() const { return m_LockCount; }

private:
    dynamic_array<unsigned char>& m_Data;
    int m_LockCount = 0;
};
