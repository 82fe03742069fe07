#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// One bit per 16-byte granule of the 48-bit user address space, for the
// caller pointers of an allocator's live blocks. Four table steps, as on a
// 32-bit address space, with wider interior levels for 64-bit addresses:
// bits 47-36 and 35-24 select one of 4,096 entries, bits 23-13 one of 2,048,
// and the leaf holds 16 words selected by bits 12-9 with the bit chosen by
// bits 8-4. Nodes are zero-filled system memory made on first need.
//
// Every operation is lock-free and may run on any thread at the same time:
// a bit is set and cleared with one atomic instruction, nodes are published
// by compare-and-swap and never given back while the table lives, so a
// reader always walks valid memory, and a block that is live (or not) while
// it is asked about gets the right answer. Remove tests and clears in that
// one instruction, so of two removals of one pointer exactly one succeeds.
// A node stays once made (the next block of its range needs it again) and
// its bytes stay counted.
class MembershipTable
{
public:
    MembershipTable() = default;
    ~MembershipTable();
    MembershipTable(const MembershipTable&) = delete;
    MembershipTable& operator=(const MembershipTable&) = delete;

    // False when a node could not be made or the address lies above 48 bits.
    // Only the address is read: the memory behind it may be uninitialised.
    bool Insert(const void* ptr) { return InsertAddress(reinterpret_cast<uintptr_t>(ptr)); }
    // False when the pointer was not recorded.
    bool Remove(const void* ptr);
    bool Contains(const void* ptr) const
    {
        const Leaf* leaf = FindLeaf(ptr);
        return leaf != nullptr && LeafContains(*leaf, ptr);
    }
    // Bytes taken by the table's nodes.
    size_t GetBytes() const { return m_Bytes.load(std::memory_order_relaxed); }

    // The bits of one 8 KiB range of addresses. A caller asking about many
    // pointers of one range may keep its leaf: a leaf stays while the table
    // lives.
    struct Leaf
    {
        std::atomic<uint32_t> words[16];
    };
    // The leaf of ptr's range, or null when none was made.
    const Leaf* FindLeaf(const void* ptr) const { return FindLeaf(reinterpret_cast<uintptr_t>(ptr)); }
    // Pointers of one range share a leaf; an address above 48 bits has none.
    static uintptr_t LeafRange(const void* ptr) { return reinterpret_cast<uintptr_t>(ptr) >> 13; }
    // Whether ptr, whose range leaf covers, is recorded.
    static bool LeafContains(const Leaf& leaf, const void* ptr)
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
        return (leaf.words[WordIndex(address)].load(std::memory_order_acquire) & BitOf(address)) != 0;
    }

private:
    // Interior nodes are arrays of child pointers sized by their level.
    typedef std::atomic<void*> Slot;

    // Interior levels from the top: shift of the level's index and its width.
    struct Level
    {
        int shift;
        int bits;
    };
    static constexpr Level kLevels[] = {{36, 12}, {24, 12}, {13, 11}};
    static constexpr int kLevelCount = sizeof(kLevels) / sizeof(kLevels[0]);
    static constexpr uintptr_t kAddressLimit = uintptr_t(1) << 48;

    static size_t IndexAt(uintptr_t address, int level)
    {
        return (address >> kLevels[level].shift) & ((uintptr_t(1) << kLevels[level].bits) - 1);
    }
    static size_t WordIndex(uintptr_t address) { return (address >> 9) & 15; }
    static uint32_t BitOf(uintptr_t address) { return uint32_t(1) << ((address >> 4) & 31); }

    bool InsertAddress(uintptr_t address);
    // Inline: the free path asks on every block.
    Leaf* FindLeaf(uintptr_t address) const
    {
        if (address >= kAddressLimit)
            return nullptr;
        void* node = m_Root.load(std::memory_order_acquire);
#pragma GCC unroll 4
        for (int level = 0; level < kLevelCount; ++level)
        {
            if (node == nullptr)
                return nullptr;
            node = static_cast<Slot*>(node)[IndexAt(address, level)].load(std::memory_order_acquire);
        }
        return static_cast<Leaf*>(node);
    }

    // Makes the node of slot (bytes, zero-filled) unless another writer
    // did meanwhile; null when there is no memory.
    void* InstallNode(Slot& slot, size_t bytes);

    Slot m_Root{nullptr};
    std::atomic<size_t> m_Bytes{0};
};
