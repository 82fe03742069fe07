/*
 * Copies values into one locked output block at a time. After Init, writes that stay strictly
 * inside the block are copied at the cursor; others go through WriteCrossing, which locks the next
 * block once one is full, so the cursor stays below the block's end between writes.
 * CompleteWriting ends the sequence.
 */
#include "Runtime/Serialize/BlockCachedWriter.h"

#include <algorithm>

#include "Runtime/Serialize/CacheWriterBase.h"

BlockCachedWriter::~BlockCachedWriter()
{
    if (m_Cacher != nullptr && m_Block != -1)
        m_Cacher->UnlockCacheBlock(m_Block);
}

void BlockCachedWriter::Init(CacheWriterBase* cacher)
{
    m_Cacher = cacher;
    m_BlockSize = size_t(cacher->GetCacheSize());
    m_Block = 0;
    cacher->LockCacheBlock(0, &m_BlockBegin, &m_BlockEnd);
    m_Cursor = m_BlockBegin;
}

size_t BlockCachedWriter::GetPosition() const
{
    return size_t(m_Cursor - m_BlockBegin) + size_t(m_Block) * m_BlockSize;
}

void BlockCachedWriter::LockBlockAt(size_t position)
{
    const int block = int(position / m_BlockSize);
    if (block != m_Block)
    {
        m_Cacher->UnlockCacheBlock(m_Block);
        m_Block = block;
        m_Cacher->LockCacheBlock(block, &m_BlockBegin, &m_BlockEnd);
    }
    m_Cursor = m_BlockBegin + (position - size_t(block) * m_BlockSize);
}

void BlockCachedWriter::WriteCrossing(const void* source, size_t n)
{
    const unsigned char* in = static_cast<const unsigned char*>(source);
    const size_t position = GetPosition();
    const size_t inBlock = std::min(n, size_t(m_BlockEnd - m_Cursor));
    std::memcpy(m_Cursor, in, inBlock);
    // In blocks of 256, 4 bytes at 254 put 2 in block 0 and 2 in block 1; 4 bytes at 252 fill
    // block 0 and leave nothing for the copy below.
    LockBlockAt(position + n);
    std::memcpy(m_BlockBegin, in + inBlock, n - inBlock);
}

void BlockCachedWriter::WriteBytes(const void* source, size_t n)
{
    if (m_BlockEnd - m_Cursor > ptrdiff_t(n))
    {
        std::memcpy(m_Cursor, source, n);
        m_Cursor += n;
        return;
    }
    const unsigned char* in = static_cast<const unsigned char*>(source);
    while (n != 0)
    {
        // One block at most, because WriteCrossing can split a piece over two blocks but not
        // three.
        const size_t piece = std::min(n, m_BlockSize);
        WriteCrossing(in, piece);
        in += piece;
        n -= piece;
    }
}

void BlockCachedWriter::Align()
{
    const unsigned char zero = 0;
    // Position 13 gets three zero bytes; Write8 handles a block change on the way.
    while (GetPosition() % 4 != 0)
        Write8(&zero);
}

bool BlockCachedWriter::CompleteWriting()
{
    // Must precede the unlock, as the position depends on m_Block.
    const size_t position = GetPosition();
    m_Cacher->UnlockCacheBlock(m_Block);
    m_Block = -1;
    return m_Cacher->CompleteWriting(position);
}
