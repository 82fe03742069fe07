#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The block layout shared by the heap allocators. A request (size, align)
// takes size + align + 3 bytes at raw; with pad = (-(raw + 4)) mod align the
// word at raw + pad holds (size << 1) | (pad != 0), the word before it holds
// pad when pad is non-zero, and the caller's pointer is raw + pad + 4.
namespace HeapBlockHeader
{
enum
{
    kBookKeepingBytes = 19,
    // The header word keeps size << 1 in 32 bits.
    kMaxSize = 0x7FFFFFFF
};

inline size_t RawSize(size_t size, size_t align)
{
    return size + align + 3;
}

inline size_t PadFor(const void* raw, size_t align)
{
    return (align - ((reinterpret_cast<uintptr_t>(raw) + 4) % align)) % align;
}

// Writes the header for a block whose caller pointer sits pad bytes in.
inline void* Write(void* raw, size_t pad, size_t size)
{
    char* header = static_cast<char*>(raw) + pad;
    uint32_t word = static_cast<uint32_t>(size << 1) | (pad != 0 ? 1u : 0u);
    std::memcpy(header, &word, 4);
    if (pad != 0)
    {
        uint32_t padWord = static_cast<uint32_t>(pad);
        std::memcpy(header - 4, &padWord, 4);
    }
    return header + 4;
}

// A block resized by the layer below keeps its data at the old pad; the new
// block must reach that far even when the alignment shrank.
inline size_t ResizedRawSize(size_t size, size_t align, size_t oldPad, size_t kept)
{
    return RawSize(size, align) > oldPad + 4 + kept ? RawSize(size, align) : oldPad + 4 + kept;
}

// After the layer below resized the block to raw: moves the kept bytes from
// the old pad to the pad the alignment needs at raw and writes the header.
inline void* Rewrite(void* raw, size_t oldPad, size_t kept, size_t size, size_t align)
{
    size_t pad = PadFor(raw, align);
    if (pad != oldPad)
        std::memmove(static_cast<char*>(raw) + pad + 4, static_cast<char*>(raw) + oldPad + 4, kept);
    return Write(raw, pad, size);
}

inline uint32_t HeaderWord(const void* ptr)
{
    uint32_t word;
    std::memcpy(&word, static_cast<const char*>(ptr) - 4, 4);
    return word;
}

inline size_t Size(const void* ptr)
{
    return HeaderWord(ptr) >> 1;
}

// The word below the header; the pad only when the header's bit 0 is set.
inline uint32_t PadWord(const void* ptr)
{
    uint32_t pad;
    std::memcpy(&pad, static_cast<const char*>(ptr) - 8, 4);
    return pad;
}

inline size_t Pad(const void* ptr)
{
    return (HeaderWord(ptr) & 1) == 0 ? 0 : PadWord(ptr);
}

inline void* Raw(void* ptr)
{
    return static_cast<char*>(ptr) - 4 - Pad(ptr);
}
}
