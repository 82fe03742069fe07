/*
 * Serves allocations from one memory block by keeping free blocks in lists sorted by size class,
 * with two levels of bitmaps that find a fitting list without walking any. Malloc rounds the
 * request, takes the head of a suitable list and splits off the surplus; Free merges the block
 * with free neighbours and lists the result. Physical neighbours are found through sizes and back
 * offsets stored in the blocks themselves. A block must be unlisted before its size changes and
 * listed again afterwards, because the size decides its list.
 */
#include "Runtime/Core/Allocator/TLSFPool.h"

#include <cstring>

#include "Runtime/Core/Log.h"

namespace TLSFPool
{
namespace
{
constexpr uint32_t kSecondLevelLog2 = 5;
// Class 0 holds the blocks below 2^kFirstLevelShift bytes.
constexpr uint32_t kFirstLevelShift = kSecondLevelLog2 + 2;
constexpr uint32_t kSmallBlockSize = 1u << kFirstLevelShift;

// Sizes are multiples of 4, so the two low bits of the size word are free to hold these flags.
constexpr uint32_t kFreeBit = 1;
constexpr uint32_t kPrevFreeBit = 2;
constexpr uint32_t kFlagMask = 3;

// A block as seen at its offset. prevPhysical lies in the last 4 bytes of
// the previous block and is only valid while that block is free; the free
// links lie in the block's own payload and are only valid while it is free.
struct Block
{
    uint32_t prevPhysical;
    uint32_t size;
    uint32_t nextFree;
    uint32_t prevFree;
};

// Offset 0 is the sentinel block: an empty list points to it.
constexpr uint32_t kNullBlock = 0;
// From a block's offset to its payload.
constexpr uint32_t kPayloadOffset = 8;
}

struct Control
{
    Block nullBlock;
    uint32_t firstLevelBitmap;
    uint32_t secondLevelBitmap[kFirstLevelCount];
    uint32_t blocks[kFirstLevelCount][kSecondLevelCount];
};

// The first block's offset is computed from kControlSize, so a changed Control layout must change
// that constant too: 16 + 4 + 24 * 4 + 24 * 32 * 4 = 3188.
static_assert(sizeof(Control) == kControlSize, "TLSF control structure size");

namespace
{
inline int FindLastSet(uint32_t word)
{
    return word != 0 ? 31 - __builtin_clz(word) : -1;
}

inline int FindFirstSet(uint32_t word)
{
    return word != 0 ? __builtin_ctz(word) : -1;
}

inline char* Base(Control* control)
{
    return reinterpret_cast<char*>(control);
}

inline Block* At(Control* control, uint32_t offset)
{
    return reinterpret_cast<Block*>(Base(control) + offset);
}

inline uint32_t OffsetOf(Control* control, const void* address)
{
    return static_cast<uint32_t>(static_cast<const char*>(address) - Base(control));
}

inline uint32_t SizeOf(const Block* block)
{
    return block->size & ~kFlagMask;
}

// Keeps the two flag bits already in the word. On memory that was payload until now those bits are
// leftovers, so the caller has to set both flags afterwards.
inline void SetSize(Block* block, uint32_t size)
{
    block->size = size | (block->size & kFlagMask);
}

inline bool IsLast(const Block* block)
{
    return SizeOf(block) == 0;
}

inline bool IsFree(const Block* block)
{
    return (block->size & kFreeBit) != 0;
}

inline bool IsPrevFree(const Block* block)
{
    return (block->size & kPrevFreeBit) != 0;
}

inline void SetFreeFlag(Block* block, bool free)
{
    block->size = free ? (block->size | kFreeBit) : (block->size & ~kFreeBit);
}

inline void SetPrevFreeFlag(Block* block, bool free)
{
    block->size = free ? (block->size | kPrevFreeBit) : (block->size & ~kPrevFreeBit);
}

inline uint32_t PayloadOf(uint32_t block)
{
    return block + kPayloadOffset;
}

inline uint32_t BlockOfPayload(uint32_t payload)
{
    return payload - kPayloadOffset;
}

// The next block starts 4 bytes before this payload ends, since its prevPhysical word overlaps it.
// A block at 3184 with size 100 has its payload at 3192 and its successor at 3288.
inline uint32_t NextPhysical(Control* control, uint32_t block)
{
    return PayloadOf(block) + SizeOf(At(control, block)) - kBlockHeaderOverhead;
}

inline uint32_t LinkNext(Control* control, uint32_t block)
{
    uint32_t next = NextPhysical(control, block);
    At(control, next)->prevPhysical = block;
    return next;
}

// The back offset is written into the last 4 payload bytes, which is allowed only because the
// block's contents are no longer needed.
inline void MarkAsFree(Control* control, uint32_t block)
{
    uint32_t next = LinkNext(control, block);
    SetPrevFreeFlag(At(control, next), true);
    SetFreeFlag(At(control, block), true);
}

inline void MarkAsUsed(Control* control, uint32_t block)
{
    SetPrevFreeFlag(At(control, NextPhysical(control, block)), false);
    SetFreeFlag(At(control, block), false);
}

// Works only for an align that is a power of two.
inline uint32_t AlignUp(uint32_t value, uint32_t align)
{
    return (value + (align - 1)) & ~(align - 1);
}

// A request as a block size: a multiple of 4, at least the minimum; 0 when
// it cannot be served.
inline uint32_t AdjustRequestSize(size_t size)
{
    // The upper limit is tested on the full size_t, before the cast to 32 bits could cut off high
    // bits. A request of 5 becomes 8 and is then raised to the minimum of 12, which holds the two
    // free links and the successor's back offset.
    if (size == 0 || size >= kBlockSizeMax)
        return 0;
    uint32_t aligned = AlignUp(static_cast<uint32_t>(size), kAlignSize);
    return aligned < kBlockSizeMin ? kBlockSizeMin : aligned;
}

// Gives the list a block of this size belongs to. Below 128 the lists are 4 bytes apart, so 100
// goes to (0, 25). For 200 the highest bit is 7, 200 >> 2 is 50, and removing the leading bit
// leaves 18, so the list is (1, 18), covering 200 to 203.
inline void MappingInsert(uint32_t size, int* firstLevel, int* secondLevel)
{
    if (size < kSmallBlockSize)
    {
        *firstLevel = 0;
        *secondLevel = static_cast<int>(size / (kSmallBlockSize / kSecondLevelCount));
    }
    else
    {
        int last = FindLastSet(size);
        *secondLevel = static_cast<int>((size >> (last - kSecondLevelLog2)) ^ (1u << kSecondLevelLog2));
        *firstLevel = last - static_cast<int>(kFirstLevelShift - 1);
    }
}

// Rounds the request up so that any block of the list found fits it.
inline void MappingSearch(uint32_t size, int* firstLevel, int* secondLevel)
{
    uint64_t rounded = size;
    if (size >= (1u << kSecondLevelLog2))
        rounded += (uint64_t(1) << (FindLastSet(size) - kSecondLevelLog2)) - 1;
    // A first level of kFirstLevelCount is out of range on purpose: SearchSuitableBlock reads it
    // as no match.
    if (rounded >= kBlockSizeMax)
    {
        *firstLevel = kFirstLevelCount;
        *secondLevel = 0;
        return;
    }
    MappingInsert(static_cast<uint32_t>(rounded), firstLevel, secondLevel);
}

// Looks for a non-empty list at or above the given one and writes the levels it found back through
// the pointers, so that the caller can unlink the block from the right list.
uint32_t SearchSuitableBlock(Control* control, int* firstLevel, int* secondLevel)
{
    if (*firstLevel >= static_cast<int>(kFirstLevelCount))
        return kNullBlock;
    uint32_t secondMap = control->secondLevelBitmap[*firstLevel] & (~0u << *secondLevel);
    if (secondMap == 0)
    {
        // Blocks in a higher class are larger than the request, so there any list will do and the
        // lowest one wastes least.
        uint32_t firstMap = *firstLevel + 1 < 32 ? control->firstLevelBitmap & (~0u << (*firstLevel + 1)) : 0;
        if (firstMap == 0)
            return kNullBlock;
        *firstLevel = FindFirstSet(firstMap);
        // Can't be zero: a first-level bit is set only while its class has a non-empty list.
        secondMap = control->secondLevelBitmap[*firstLevel];
    }
    *secondLevel = FindFirstSet(secondMap);
    return control->blocks[*firstLevel][*secondLevel];
}

void RemoveFreeBlock(Control* control, uint32_t block, int firstLevel, int secondLevel)
{
    Block* header = At(control, block);
    uint32_t prev = header->prevFree;
    uint32_t next = header->nextFree;
    // Neither end of the list needs a test, because offset 0 is a real block inside Control that
    // absorbs these writes; its links are never read.
    At(control, next)->prevFree = prev;
    At(control, prev)->nextFree = next;
    if (control->blocks[firstLevel][secondLevel] == block)
    {
        control->blocks[firstLevel][secondLevel] = next;
        if (next == kNullBlock)
        {
            // The bits are cleared from the inside out: the class bit may go only when the last
            // list of the class is empty.
            control->secondLevelBitmap[firstLevel] &= ~(1u << secondLevel);
            if (control->secondLevelBitmap[firstLevel] == 0)
                control->firstLevelBitmap &= ~(1u << firstLevel);
        }
    }
}

// Adds the block at the head, so the block freed last is reused first within its list.
void InsertFreeBlock(Control* control, uint32_t block, int firstLevel, int secondLevel)
{
    uint32_t current = control->blocks[firstLevel][secondLevel];
    Block* header = At(control, block);
    header->nextFree = current;
    header->prevFree = kNullBlock;
    At(control, current)->prevFree = block;
    control->blocks[firstLevel][secondLevel] = block;
    control->firstLevelBitmap |= 1u << firstLevel;
    control->secondLevelBitmap[firstLevel] |= 1u << secondLevel;
}

void Remove(Control* control, uint32_t block)
{
    int firstLevel, secondLevel;
    MappingInsert(SizeOf(At(control, block)), &firstLevel, &secondLevel);
    RemoveFreeBlock(control, block, firstLevel, secondLevel);
}

void Insert(Control* control, uint32_t block)
{
    int firstLevel, secondLevel;
    MappingInsert(SizeOf(At(control, block)), &firstLevel, &secondLevel);
    InsertFreeBlock(control, block, firstLevel, secondLevel);
}

// The rest must hold a 4-byte header and the 12-byte minimum, together sizeof(Block). With a
// request of 84 a block of 100 is split and leaves 12; with 88 it is handed out whole.
inline bool CanSplit(const Block* block, uint32_t size)
{
    return SizeOf(block) >= sizeof(Block) + size;
}

// Splits block after size bytes of payload; the rest becomes a free block.
uint32_t Split(Control* control, uint32_t block, uint32_t size)
{
    uint32_t remaining = PayloadOf(block) + size - kBlockHeaderOverhead;
    // Must be read before the block is shrunk two lines below.
    uint32_t remainingSize = SizeOf(At(control, block)) - (size + kBlockHeaderOverhead);
    SetSize(At(control, remaining), remainingSize);
    SetSize(At(control, block), size);
    // Sets the rest's free bit and tells its successor. The rest's own prev-free bit is left to
    // the caller, who knows whether the front part is free or used.
    MarkAsFree(control, remaining);
    return remaining;
}

// Merges block into prev, its physical predecessor.
uint32_t Absorb(Control* control, uint32_t prev, uint32_t block)
{
    Block* prevHeader = At(control, prev);
    // Both summands are multiples of 4, so the flags of prev stay intact. Blocks of 20 and 40
    // merge to 64, as the second header becomes payload.
    prevHeader->size += SizeOf(At(control, block)) + kBlockHeaderOverhead;
    LinkNext(control, prev);
    return prev;
}

// The flag must be tested first: without it prevPhysical is payload of the block before. The first
// block never has it set, so merging stops at the pool's start.
uint32_t MergePrev(Control* control, uint32_t block)
{
    if (IsPrevFree(At(control, block)))
    {
        uint32_t prev = At(control, block)->prevPhysical;
        Remove(control, prev);
        block = Absorb(control, prev, block);
    }
    return block;
}

uint32_t MergeNext(Control* control, uint32_t block)
{
    // The sentinel that ends the pool is never marked free, so merging can't run past it.
    uint32_t next = NextPhysical(control, block);
    if (IsFree(At(control, next)))
    {
        Remove(control, next);
        block = Absorb(control, block, next);
    }
    return block;
}

// No merge is needed here: two free blocks are never neighbours, so whatever follows the rest is
// in use.
void TrimFree(Control* control, uint32_t block, uint32_t size)
{
    if (CanSplit(At(control, block), size))
    {
        uint32_t remaining = Split(control, block, size);
        LinkNext(control, block);
        SetPrevFreeFlag(At(control, remaining), true);
        Insert(control, remaining);
    }
}

void TrimUsed(Control* control, uint32_t block, uint32_t size)
{
    if (CanSplit(At(control, block), size))
    {
        uint32_t remaining = Split(control, block, size);
        SetPrevFreeFlag(At(control, remaining), false);
        // The block behind a used one may be free, so the rest is merged with it before it is
        // listed.
        remaining = MergeNext(control, remaining);
        Insert(control, remaining);
    }
}

uint32_t LocateFree(Control* control, uint32_t size)
{
    int firstLevel, secondLevel;
    MappingSearch(size, &firstLevel, &secondLevel);
    uint32_t block = SearchSuitableBlock(control, &firstLevel, &secondLevel);
    if (block != kNullBlock)
        RemoveFreeBlock(control, block, firstLevel, secondLevel);
    return block;
}

void* PrepareUsed(Control* control, uint32_t block, uint32_t size)
{
    if (block == kNullBlock)
        return nullptr;
    // Trimming comes first because MarkAsUsed finds the successor through the block's size, which
    // must be final by then.
    TrimFree(control, block, size);
    MarkAsUsed(control, block);
    return Base(control) + PayloadOf(block);
}

void PrintBlock(void* ptr, size_t size, int used, void*)
{
    PrintToConsole("\t%p %s size: %x (%p)\n", ptr, used ? "used" : "free", static_cast<unsigned>(size),
                   static_cast<void*>(static_cast<char*>(ptr) - kPayloadOffset));
}
}

Control* Create(void* memory, size_t bytes)
{
    if (bytes < kPoolSizeMin || bytes > kPoolSizeMax || (reinterpret_cast<uintptr_t>(memory) % kAlignSize) != 0)
    {
        PrintToConsole("tlsf_create: Pool size must be between %u and %u bytes.\n",
                       static_cast<unsigned>(kPoolSizeMin), static_cast<unsigned>(kPoolSizeMax));
        return nullptr;
    }
    Control* control = static_cast<Control*>(memory);
    // Zeroed bitmaps and heads mean empty lists, as kNullBlock is 0. The pool behind Control is
    // not cleared, so the headers below are written in full.
    memset(control, 0, sizeof(Control));

    uint32_t poolBytes = static_cast<uint32_t>((bytes - kOverhead) & ~size_t(kAlignSize - 1));
    // The first block's prevPhysical word overlaps the end of the control
    // structure; it is never read because nothing precedes the block.
    uint32_t block = kControlSize - kBlockHeaderOverhead;
    Block* header = At(control, block);
    header->size = poolBytes;
    SetFreeFlag(header, true);
    SetPrevFreeFlag(header, false);
    Insert(control, block);

    // With 4096 bytes the first block gets 900, which puts the sentinel at 3184 + 900 + 4 = 4088.
    // Only its first 8 bytes are used, and they end exactly at 4096.
    uint32_t sentinel = LinkNext(control, block);
    Block* sentinelHeader = At(control, sentinel);
    sentinelHeader->size = 0;
    SetFreeFlag(sentinelHeader, false);
    SetPrevFreeFlag(sentinelHeader, true);
    return control;
}

void* Malloc(Control* control, size_t size)
{
    uint32_t adjusted = AdjustRequestSize(size);
    if (adjusted == 0)
        return nullptr;
    return PrepareUsed(control, LocateFree(control, adjusted), adjusted);
}

void Free(Control* control, void* ptr)
{
    if (ptr == nullptr)
        return;
    uint32_t block = BlockOfPayload(OffsetOf(control, ptr));
    // Must precede the merges: it sets the prev-free flag of the successor, which stays right when
    // the block is then absorbed by its predecessor.
    MarkAsFree(control, block);
    block = MergePrev(control, block);
    block = MergeNext(control, block);
    Insert(control, block);
}

void* Realloc(Control* control, void* ptr, size_t size)
{
    if (ptr != nullptr && size == 0)
    {
        Free(control, ptr);
        return nullptr;
    }
    if (ptr == nullptr)
        return Malloc(control, size);

    uint32_t adjusted = AdjustRequestSize(size);
    if (adjusted == 0)
        return nullptr;
    uint32_t block = BlockOfPayload(OffsetOf(control, ptr));
    uint32_t next = NextPhysical(control, block);
    uint32_t current = SizeOf(At(control, block));
    // The size after merging with the next block, whose header turns into payload; it is used only
    // when that block is free.
    uint32_t combined = current + SizeOf(At(control, next)) + kBlockHeaderOverhead;

    if (adjusted > current && (!IsFree(At(control, next)) || adjusted > combined))
    {
        void* moved = Malloc(control, size);
        if (moved != nullptr)
        {
            // Copies the smaller of old and new size, and the old block is released only after
            // that.
            memcpy(moved, ptr, current < size ? current : size);
            Free(control, ptr);
        }
        return moved;
    }
    if (adjusted > current)
    {
        // Grows in place, so the contents stay put. With a block of 40, a free successor of 100
        // and a request of 60, the merge gives 144 and TrimUsed returns a free block of 80.
        MergeNext(control, block);
        // The block behind the absorbed one still has its prev-free flag set; this clears it.
        MarkAsUsed(control, block);
    }
    // Also serves shrinking: a tail too small to be a block of its own stays with the allocation.
    TrimUsed(control, block, adjusted);
    return ptr;
}

// Reads the header before the payload, so no control is needed. The result may exceed the request:
// 5 bytes asked for report at least 12.
size_t BlockSize(const void* ptr)
{
    const Block* block = reinterpret_cast<const Block*>(static_cast<const char*>(ptr) - kPayloadOffset);
    return SizeOf(block);
}

void WalkPool(Control* control, Walker walker, void* user)
{
    if (walker == nullptr)
        walker = PrintBlock;
    uint32_t block = kControlSize - kBlockHeaderOverhead;
    while (!IsLast(At(control, block)))
    {
        Block* header = At(control, block);
        walker(Base(control) + PayloadOf(block), SizeOf(header), !IsFree(header), user);
        // The step uses the block's size after the callback has run, so a walker must not free or
        // resize the block.
        block = NextPhysical(control, block);
    }
}

// Goes through the lists first, comparing each with its bitmap bits and its blocks' neighbours,
// then through the pool in address order. It changes nothing, and status counts downwards, hence
// the negated result.
int Check(Control* control)
{
    int status = 0;
    for (int i = 0; i < static_cast<int>(kFirstLevelCount); ++i)
    {
        for (int j = 0; j < static_cast<int>(kSecondLevelCount); ++j)
        {
            bool firstListed = (control->firstLevelBitmap & (1u << i)) != 0;
            uint32_t secondListed = control->secondLevelBitmap[i];
            bool listed = (secondListed & (1u << j)) != 0;
            uint32_t block = control->blocks[i][j];
            if (!firstListed && secondListed != 0)
                --status;
            if (!listed)
            {
                if (block != kNullBlock)
                    --status;
                continue;
            }
            if (secondListed == 0 || block == kNullBlock)
                --status;
            while (block != kNullBlock)
            {
                Block* header = At(control, block);
                if (!IsFree(header))
                    --status;
                if (IsPrevFree(header))
                    --status; // free neighbours should have merged
                Block* next = At(control, NextPhysical(control, block));
                if (IsFree(next))
                    --status;
                if (!IsPrevFree(next))
                    --status;
                if (SizeOf(header) < kBlockSizeMin)
                    --status;
                int firstLevel, secondLevel;
                MappingInsert(SizeOf(header), &firstLevel, &secondLevel);
                if (firstLevel != i || secondLevel != j)
                    --status;
                block = header->nextFree;
            }
        }
    }
    // Every block's prev-free flag must match its predecessor.
    bool prevFree = false;
    uint32_t block = kControlSize - kBlockHeaderOverhead;
    while (true)
    {
        Block* header = At(control, block);
        // Tested before the loop ends, so the sentinel's flag is checked against the last real
        // block too.
        if (IsPrevFree(header) != prevFree)
            --status;
        if (IsLast(header))
            break;
        prevFree = IsFree(header);
        block = NextPhysical(control, block);
    }
    return -status;
}
}
