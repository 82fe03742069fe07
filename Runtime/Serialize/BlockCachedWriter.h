#pragma once

#include <cstddef>
#include <cstring>

class CacheWriterBase;

// The write cursor of a binary transfer over a growing block output.
class BlockCachedWriter
{
public:
    BlockCachedWriter() = default;
    ~BlockCachedWriter();
    BlockCachedWriter(const BlockCachedWriter&) = delete;
    BlockCachedWriter& operator=(const BlockCachedWriter&) = delete;

    void Init(CacheWriterBase* cacher);
    void WriteBytes(const void* source, size_t n);
    // The slow path: fills the current block, then continues in the block of
    // the position after the write. n is at most one block.
    void WriteCrossing(const void* source, size_t n);
    void LockBlockAt(size_t position);
    size_t GetPosition() const;
    void Align();
    // Unlocks the block and completes the output with the position.
    bool CompleteWriting();

    void Write8(const void* source) { WriteSmall<1>(source); }
    void Write16(const void* source) { WriteSmall<2>(source); }
    void Write32(const void* source) { WriteSmall<4>(source); }
    void Write64(const void* source) { WriteSmall<8>(source); }

    template <size_t N>
    void WriteSmall(const void* source)
    {
        // Strictly below the end: a write that fills the block starts the next.
        if (m_BlockEnd - m_Cursor > ptrdiff_t(N))
        {
            std::memcpy(m_Cursor, source, N);
            m_Cursor += N;
        }
        else
        {
            WriteCrossing(source, N);
        }
    }

private:
    unsigned char* m_Cursor = nullptr;
    unsigned char* m_BlockBegin = nullptr;
    unsigned char* m_BlockEnd = nullptr;
    int m_Block = -1;
    size_t m_BlockSize = 0;
    CacheWriterBase* m_Cacher = nullptr;
};
