#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <algorithm>
#include <cstring>

MemoryCacherReadBlocks::MemoryCacherReadBlocks(uint8_t** blocks, size_t length, int blockSize)
    : m_Blocks(blocks), m_Length(length), m_BlockSize(blockSize > 0 ? blockSize : 1)
{
}

void MemoryCacherReadBlocks::LockCacheBlock(int block, unsigned char** begin, unsigned char** end)
{
    const size_t start = size_t(block) * size_t(m_BlockSize);
    if (block < 0 || start >= m_Length || m_Blocks == nullptr)
    {
        *begin = nullptr;
        *end = nullptr;
        return;
    }
    *begin = m_Blocks[block];
    *end = *begin + std::min(size_t(m_BlockSize), m_Length - start);
}

void MemoryCacherReadBlocks::DirectRead(void* destination, size_t offset, size_t n)
{
    unsigned char* out = static_cast<unsigned char*>(destination);
    while (n != 0)
    {
        const int block = int(offset / size_t(m_BlockSize));
        unsigned char* begin = nullptr;
        unsigned char* end = nullptr;
        LockCacheBlock(block, &begin, &end);
        const size_t inBlock = offset - size_t(block) * size_t(m_BlockSize);
        if (begin == nullptr || begin + inBlock >= end)
        {
            // Past the data: zeros, never memory that is not ours.
            std::memset(out, 0, n);
            return;
        }
        const size_t piece = std::min(n, size_t(end - begin) - inBlock);
        std::memcpy(out, begin + inBlock, piece);
        UnlockCacheBlock(block);
        out += piece;
        offset += piece;
        n -= piece;
    }
}
