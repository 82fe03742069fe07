#pragma once

#include <cstddef>
#include <cstdint>

// Two-level segregated fit over one block of memory. The control structure
// (bitmaps, 24 x 32 free-list heads and a sentinel block) sits at the start of
// the memory and the pool follows it. Links inside the pool are 32-bit byte
// offsets from the control structure, which keeps every block and the control
// structure the same size on 64-bit targets: a used block costs a 4-byte
// header, the smallest block is 12 bytes, and a pool is at most 2^30 bytes.
//
// Sizes are multiples of 4. Blocks below 128 bytes form the first class; above
// it there is one class per power of two up to 2^30, each split into 32 lists.
// Not thread-safe: the owner locks.
namespace TLSFPool
{
enum : uint32_t
{
    kAlignSize = 4,
    kBlockHeaderOverhead = 4,
    kBlockSizeMin = 12,
    kBlockSizeMax = 1u << 30,
    kFirstLevelCount = 24,
    kSecondLevelCount = 32,
    kControlSize = 3188,
    // Control structure plus the header of the first block and the sentinel
    // block that ends the pool.
    kOverhead = kControlSize + 2 * kBlockHeaderOverhead,
    kPoolSizeMin = kOverhead + kBlockSizeMin,
    kPoolSizeMax = kOverhead + kBlockSizeMax
};

struct Control;

// Null (and a console message) when bytes lies outside
// kPoolSizeMin..kPoolSizeMax or memory is not 4-byte aligned.
Control* Create(void* memory, size_t bytes);
// The memory belongs to the caller; nothing to release.
inline void Destroy(Control*) {}

void* Malloc(Control* control, size_t size);
void Free(Control* control, void* ptr);
// Size 0 frees and returns null; a null pointer allocates. Null when the block
// cannot grow; the old block is then untouched.
void* Realloc(Control* control, void* ptr, size_t size);
// The usable size of a block handed out by Malloc.
size_t BlockSize(const void* ptr);

typedef void (*Walker)(void* ptr, size_t size, int used, void* user);
// Calls walker for every block of the pool in address order; null walker
// prints each block to the console.
void WalkPool(Control* control, Walker walker, void* user);
// The number of inconsistencies between bitmaps, lists, flags and sizes
// (0 for a healthy pool).
int Check(Control* control);
}
