#include <algorithm>
#include <cstring>

#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

void MemoryCacheReader::DirectRead(void* destination, size_t offset, size_t n)
{
    std::memcpy(destination, m_Data.data() + offset, n);
}

void MemoryCacheReader::LockCacheBlock(int block, unsigned char** begin, unsigned char** end)
{
    ++m_LockCount;
    const size_t start = size_t(block) * kBlockSize;
    if (start >= m_Data.size())
    {
        *begin = nullptr;
        *end = nullptr;
        return;
    }
    unsigned char* data = const_cast<unsigned char*>(m_Data.data());
    *begin = data + start;
    *end = *begin + std::min(size_t(kBlockSize), m_Data.size() - start);
}

void MemoryCacheWriter::LockCacheBlock(int block, unsigned char** begin, unsigned char** end)
{
    ++m_LockCount;
    const size_t blockEnd = size_t(block) * kBlockSize + kBlockSize;
    if (blockEnd > m_Data.size())
    {
        if (blockEnd > m_Data.capacity())
        {
            const size_t doubled = m_Data.capacity() * 2;
            m_Data.reserve(doubled >= blockEnd ? doubled : blockEnd);
        }
        m_Data.resize_uninitialized(blockEnd);
    }
    *begin = m_Data.data() + size_t(block) * kBlockSize;
    *end = *begin + kBlockSize;
}

bool MemoryCacheWriter::CompleteWriting(size_t finalSize)
{
    // Storage is cut to exactly the bytes written.
    finalSize = std::min(finalSize, m_Data.size());
    dynamic_array<unsigned char> exact(m_Data.get_label());
    exact.resize_uninitialized(finalSize);
    if (finalSize != 0)
        std::memcpy(exact.data(), m_Data.data(), finalSize);
    m_Data.swap(exact);
    return true;
}
