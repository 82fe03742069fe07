/*
 * Moves a read cursor over a byte range, one locked block at a time. Small reads copy straight
 * from the window between m_Cursor and m_WindowEnd; when too little is left there, the slow path
 * checks the range and changes blocks. Init must come first, and End releases the block while the
 * cacher is still alive. A failed bounds check sticks until the next Init: the window closes at
 * the cursor, slow reads give zeros, and m_Overrun keeps the position advancing.
 */
#include "Runtime/Serialize/BlockCachedReader.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Serialize/ResourceImage.h"

namespace
{
// Logged as an error marked with bit 0x10.
const unsigned kCorruptionLogMode = 0x11;
} // namespace

BlockCachedReader::~BlockCachedReader()
{
    UnlockBlock();
}

// Leaves m_Cursor in the old window, so the caller must set it right after. A block past the data
// gives a null, empty window, which sends reads to the checked path.
void BlockCachedReader::LockBlock(int block)
{
    unsigned char* begin = nullptr;
    unsigned char* end = nullptr;
    m_Cacher->LockCacheBlock(block, &begin, &end);
    m_Block = block;
    m_WindowBegin = begin;
    m_WindowEnd = begin != nullptr ? end : nullptr;
}

void BlockCachedReader::UnlockBlock()
{
    // The -1 makes a repeated call harmless: once End has run, the destructor no longer touches
    // the cacher.
    if (m_Cacher != nullptr && m_Block != -1)
        m_Cacher->UnlockCacheBlock(m_Block);
    m_Block = -1;
}

void BlockCachedReader::Init(CacheReaderBase* cacher, size_t start, size_t size)
{
    // The old block must be released through the old cacher, before m_Cacher changes.
    UnlockBlock();
    m_Cacher = cacher;
    m_BlockSize = size_t(cacher->GetCacheSize());
    m_RangeStart = start;
    m_RangeEnd = start + size;
    m_OutOfBounds = false;
    m_Overrun = 0;

    LockBlock(int(start / m_BlockSize));
    // Only this first window is cut at the end of the range.
    if (m_WindowBegin != nullptr)
    {
        // With blocks of 256, start 300 and size 100, block 1 is locked and the window ends at
        // offset 400 - 256 = 144.
        unsigned char* rangeEnd = m_WindowBegin + (m_RangeEnd - size_t(m_Block) * m_BlockSize);
        m_WindowEnd = std::min(m_WindowEnd, rangeEnd);
    }
    m_Cursor = m_WindowBegin;
    SetPosition(start);
}

size_t BlockCachedReader::GetPosition() const
{
    // Holds at a window's very end too: with blocks of 256, offset 256 in block 0 is the same
    // position as offset 0 in block 1.
    return size_t(m_Cursor - m_WindowBegin) + size_t(m_Block) * m_BlockSize + m_Overrun;
}

void BlockCachedReader::SetPosition(size_t position)
{
    if (!CheckBounds(position, 0))
        return;
    const int block = int(position / m_BlockSize);
    if (block != m_Block)
    {
        UnlockBlock();
        LockBlock(block);
    }
    m_Cursor = m_WindowBegin + (position - size_t(block) * m_BlockSize);
}

size_t BlockCachedReader::End()
{
    // Taken before the unlock, since m_Block is part of the sum and becomes -1.
    const size_t position = GetPosition();
    CheckBounds(position, 0);
    UnlockBlock();
    return position;
}

bool BlockCachedReader::CheckBounds(size_t position, size_t n)
{
    if (m_OutOfBounds)
        return false;
    const char* path = m_Cacher->GetPathName();
    const size_t length = m_Cacher->GetFileLength();
    const size_t last = position + n;
    static const char kFormat[] =
        "The file '%s' is corrupted! Remove it and launch ardyn again!\n[Position out of bounds! %zu %s %zu]";
    if (last > length)
    {
        LogMessageFormat(__FILE__, __LINE__, kCorruptionLogMode, kFormat, path, last, ">", length);
        m_OutOfBounds = true;
    }
    // When the range ends with the data the two checks would log the same
    // line twice.
    if (last > m_RangeEnd && !(last > length && m_RangeEnd == length))
    {
        LogMessageFormat(__FILE__, __LINE__, kCorruptionLogMode, kFormat, path, last, ">", m_RangeEnd);
        m_OutOfBounds = true;
    }
    if (position < m_RangeStart)
    {
        LogMessageFormat(__FILE__, __LINE__, kCorruptionLogMode, kFormat, path, last, "<", m_RangeStart);
        m_OutOfBounds = true;
    }
    // From now on every read takes the checked path and yields zeros, so
    // nothing is read from where the cursor stopped.
    if (m_OutOfBounds)
        m_WindowEnd = m_Cursor;
    return !m_OutOfBounds;
}

bool BlockCachedReader::CheckElementCount(size_t count, size_t elementBytes)
{
    if (elementBytes == 0)
        elementBytes = 1;
    // Dividing keeps a huge count from wrapping: with 100 bytes left and 12 per element, 8
    // elements pass and 9 are reported as a read of 108.
    if (count <= GetRemainingBytes() / elementBytes)
        return true;
    // Report as the read the count asks for; the product cannot wrap for a
    // 32-bit count.
    CheckBounds(GetPosition(), count * elementBytes);
    return false;
}

void BlockCachedReader::ReadCrossing(void* destination, size_t n)
{
    const size_t position = GetPosition();
    if (!CheckBounds(position, n))
    {
        std::memset(destination, 0, n);
        m_Overrun += n;
        return;
    }
    // The last read may have stopped exactly at the window's end; this moves on to the next block
    // so that there are bytes to copy.
    SetPosition(position);
    unsigned char* out = static_cast<unsigned char*>(destination);
    const size_t inWindow = std::min(n, size_t(m_WindowEnd - m_Cursor));
    std::memcpy(out, m_Cursor, inWindow);
    m_Cursor += inWindow;
    if (inWindow < n)
    {
        // At 254 in blocks of 256, a 4-byte read takes 2 bytes from block 0; position 258 then
        // locks block 1 with the cursor already at 2, behind the 2 bytes copied below.
        SetPosition(position + n);
        const size_t rest = n - inWindow;
        std::memcpy(out + inWindow, m_WindowBegin, rest);
    }
}

// Reading 700 bytes at 200 with blocks of 256 takes 56 through the window, 512 directly, and the
// last 132 through the window again.
void BlockCachedReader::ReadBytes(void* destination, size_t n)
{
    if (m_WindowEnd - m_Cursor >= ptrdiff_t(n))
    {
        std::memcpy(destination, m_Cursor, n);
        m_Cursor += n;
        return;
    }
    size_t position = GetPosition();
    if (!CheckBounds(position, n))
    {
        std::memset(destination, 0, n);
        m_Overrun += n;
        return;
    }
    unsigned char* out = static_cast<unsigned char*>(destination);

    // Up to the next block boundary through the cached window.
    const size_t intoBlock = position % m_BlockSize;
    if (intoBlock != 0)
    {
        const size_t piece = std::min(n, m_BlockSize - intoBlock);
        ReadCrossing(out, piece);
        out += piece;
        position += piece;
        n -= piece;
    }

    // Whole blocks straight from the source, leaving the block cache alone.
    const size_t end = std::min(m_Cacher->GetFileLength(), position + n);
    const size_t wholeBlocks = end > position ? (end - position) / m_BlockSize : 0;
    if (wholeBlocks != 0)
    {
        const size_t bytes = wholeBlocks * m_BlockSize;
        m_Cacher->DirectRead(out, position, bytes);
        out += bytes;
        position += bytes;
        n -= bytes;
        SetPosition(position);
    }

    while (n != 0)
    {
        const size_t piece = std::min(n, m_BlockSize);
        ReadCrossing(out, piece);
        out += piece;
        n -= piece;
    }
}

void BlockCachedReader::Skip(size_t n)
{
    if (m_WindowEnd - m_Cursor >= ptrdiff_t(n))
    {
        m_Cursor += n;
        return;
    }
    const size_t position = GetPosition() + n;
    if (CheckBounds(position, 0))
        SetPosition(position);
    else
        m_Overrun += n;
}

void BlockCachedReader::Align()
{
    if (m_Overrun != 0)
    {
        // The cursor stands still after a refused read, so the padding goes to m_Overrun: position
        // 1001 gains 3.
        m_Overrun += (4 - GetPosition() % 4) % 4;
        return;
    }
    // Rounding the offset aligns the absolute position as long as the block size is a multiple of
    // 4. The cursor may pass the end of a cut window; the next read then takes the slow path.
    const size_t offset = size_t(m_Cursor - m_WindowBegin);
    m_Cursor = m_WindowBegin + ((offset + 3) & ~size_t(3));
}

unsigned char* BlockCachedReader::GetResourceImageData(size_t offset, size_t size)
{
    const int kind = m_SelectedImage;
    // A selection serves one call, even a failed one, so a later value cannot pick up the old
    // image.
    m_SelectedImage = -1;
    ResourceImage* image = kind >= 0 && kind < ResourceImage::kKindCount && m_ResourceImages != nullptr
                               ? m_ResourceImages[kind]
                               : nullptr;
    unsigned char* data = image != nullptr ? image->GetRange(offset, size) : nullptr;
    if (data == nullptr)
    {
        std::string message = "Resource image for '";
        message += m_Cacher != nullptr ? m_Cacher->GetPathName() : "";
        message += "' couldn't be loaded!";
        ErrorString(message.c_str());
    }
    return data;
}
