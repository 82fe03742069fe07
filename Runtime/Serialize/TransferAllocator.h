#pragma once

#include <cstddef>

// The allocator every transfer carries for classes whose stored form is a
// blob: a plain structure that refers to its parts by self-relative offsets.
// Such a class points the transfer at its own allocator before it transfers
// the blob, and the blob's parts are taken from it while reading. The
// animation runtime implements it; serialization only calls it.
namespace movanta
{
namespace memory
{
class Allocator
{
public:
    // A block of size bytes at the alignment, or null when the allocator is
    // full (only an arena of fixed size ever is).
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;

protected:
    ~Allocator() = default;
};
} // namespace memory
} // namespace movanta
