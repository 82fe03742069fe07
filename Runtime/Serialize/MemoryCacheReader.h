#pragma once

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Serialize/CacheReaderBase.h"

// Serves a caller-owned byte array as 256-byte blocks.
class MemoryCacheReader : public CacheReaderBase
{
public:
    enum
    {
        kBlockSize = 256
    };

    explicit MemoryCacheReader(const dynamic_array<unsigned char>& data) : m_Data(data) {}
    ~MemoryCacheReader() override = default;

    void DirectRead(void* destination, size_t offset, size_t n) override;
    void LockCacheBlock(int block, unsigned char** begin, unsigned char** end) override;
    void UnlockCacheBlock(int block) override { --m_LockCount; }
    int GetCacheSize() const override { return kBlockSize; }
    const char* GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Data.size(); }
    unsigned char* GetAddressOfMemory() override { return const_cast<unsigned char*>(m_Data.data()); }

    int GetLockCount() const { return m_LockCount; }

private:
    const dynamic_array<unsigned char>& m_Data;
    int m_LockCount = 0;
};
