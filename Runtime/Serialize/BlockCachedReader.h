#pragma once

#include <cstddef>
#include <cstring>

class CacheReaderBase;
class ResourceImage;

// The read cursor of a binary transfer: runs over one locked block of a
// cacher at a time and checks the object's byte range. Reads that would leave
// the range log the corruption message once; from then on slow-path reads
// yield zeros.
class BlockCachedReader
{
public:
    BlockCachedReader() = default;
    ~BlockCachedReader();
    BlockCachedReader(const BlockCachedReader&) = delete;
    BlockCachedReader& operator=(const BlockCachedReader&) = delete;

    // Reads the bytes [start, start + size) of the cacher.
    void Init(CacheReaderBase* cacher, size_t start, size_t size);
    void SetPosition(size_t position);
    // The absolute position; reads refused as out of bounds still count, so a
    // transfer that ran past the end ends past it.
    size_t GetPosition() const;
    // Checks and returns the final position and unlocks the block.
    size_t End();

    void ReadBytes(void* destination, size_t n);
    // The slow path of small reads: n is at most one block.
    void ReadCrossing(void* destination, size_t n);
    void Skip(size_t n);
    void Align();

    // True when [position, position + n) lies inside the range and the data;
    // otherwise logs (once per reader) and marks the reader out of bounds.
    bool CheckBounds(size_t position, size_t n);
    bool IsOutOfBounds() const { return m_OutOfBounds; }

    // Whether count elements of at least elementBytes each can still follow;
    // a count that cannot is reported like any read past the range.
    bool CheckElementCount(size_t count, size_t elementBytes);
    // The bytes of the range after the cursor (0 once past its end).
    size_t GetRemainingBytes() const
    {
        const size_t position = GetPosition();
        return m_RangeEnd > position ? m_RangeEnd - position : 0;
    }

    // The companion images of the file being read (three, any may be null).
    void SetResourceImages(ResourceImage* const* images) { m_ResourceImages = images; }
    // The next bulk value comes from image kind (ResourceImage::Kind).
    void SelectResourceImage(int kind) { m_SelectedImage = kind; }
    int GetSelectedResourceImage() const { return m_SelectedImage; }
    // One of the companion images, or null.
    const ResourceImage* GetResourceImage(int kind) const
    {
        return m_ResourceImages != nullptr && kind >= 0 && kind < 3 ? m_ResourceImages[kind] : nullptr;
    }
    // The address of [offset, offset + size) in the selected image, which is
    // then deselected; null (and an error) without an image or when the
    // range does not lie in it.
    unsigned char* GetResourceImageData(size_t offset, size_t size);

    void Read8(void* destination) { ReadSmall<1>(destination); }
    void Read16(void* destination) { ReadSmall<2>(destination); }
    void Read32(void* destination) { ReadSmall<4>(destination); }
    void Read64(void* destination) { ReadSmall<8>(destination); }

    template <size_t N>
    void ReadSmall(void* destination)
    {
        if (m_WindowEnd - m_Cursor >= ptrdiff_t(N))
        {
            std::memcpy(destination, m_Cursor, N);
            m_Cursor += N;
        }
        else
        {
            ReadCrossing(destination, N);
        }
    }

private:
    void LockBlock(int block);
    void UnlockBlock();

    unsigned char* m_Cursor = nullptr;
    unsigned char* m_WindowBegin = nullptr;
    unsigned char* m_WindowEnd = nullptr;
    CacheReaderBase* m_Cacher = nullptr;
    int m_Block = -1;
    size_t m_BlockSize = 0;
    size_t m_RangeStart = 0;
    size_t m_RangeEnd = 0;
    bool m_OutOfBounds = false;
    // Bytes consumed by reads refused as out of bounds.
    size_t m_Overrun = 0;
    int m_SelectedImage = -1;
    ResourceImage* const* m_ResourceImages = nullptr;
};
