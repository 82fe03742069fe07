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
// Insert and Remove of addresses in one leaf's range (8 KiB) must not run at
// the same time: the owner locks (per range, or the whole table). Contains
// takes no lock and may run on any thread at the same time: nodes are
// published with release stores and never given back while the table
// lives, so a reader always walks valid memory, and a block that is live
// (or not) while it is asked about gets the right answer. A leaf whose last
// bit clears is therefore kept for the next block in its range; with
// freeEmptyLeaves its bytes leave the byte count as if it had been freed,
// and come back when the leaf is used again.
class MembershipTable
{
public:
    explicit MembershipTable(bool freeEmptyLeaves = true) : m_FreeEmptyLeaves(freeEmptyLeaves) {}
    ~MembershipTable();
    MembershipTable(const MembershipTable&) = delete;
    MembershipTable& operator=(const MembershipTable&) = delete;

    // False when a node could not be made or the address lies above 48 bits.
    // bytesAdded receives the growth of GetBytes due to this call.
    bool Insert(const void* ptr, size_t& bytesAdded);
    bool Insert(const void* ptr)
    {
        size_t ignored;
        return Insert(ptr, ignored);
    }
    // False when the pointer was not recorded. bytesRemoved receives the
    // shrinking of GetBytes due to this call.
    bool Remove(const void* ptr, size_t& bytesRemoved);
    bool Remove(const void* ptr)
    {
        size_t ignored;
        return Remove(ptr, ignored);
    }
    bool Contains(const void* ptr) const;
    // Bytes taken by the table's nodes in use.
    size_t GetBytes() const { return m_Bytes.load(std::memory_order_relaxed); }

private:
    struct Leaf;
    // Interior nodes are arrays of child pointers sized by their level.
    typedef std::atomic<void*> Slot;

    Leaf* FindLeaf(uintptr_t address) const;

    // Makes the node of slot (bytes, zero-filled) unless another writer
    // did meanwhile; null when there is no memory.
    void* InstallNode(Slot& slot, size_t bytes, size_t& bytesAdded);

    Slot m_Root{nullptr};
    std::atomic<size_t> m_Bytes{0};
    bool m_FreeEmptyLeaves;
};
