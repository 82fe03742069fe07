#pragma once

#include <cstddef>
#include <cstdint>

// One bit per 16-byte granule of the 48-bit user address space, for the
// caller pointers of an allocator's live blocks. Four table steps, as on a
// 32-bit address space, with wider interior levels for 64-bit addresses:
// bits 47-36 and 35-24 select one of 4,096 entries, bits 23-13 one of 2,048,
// and the leaf holds 16 words selected by bits 12-9 with the bit chosen by
// bits 8-4. Nodes are zero-filled system memory made on first need; upper
// levels stay, and a leaf is freed as soon as its last bit clears unless the
// owner keeps them (saving the churn of remaking one). Not thread-safe: the
// owner locks.
class MembershipTable
{
public:
    explicit MembershipTable(bool freeEmptyLeaves = true) : m_FreeEmptyLeaves(freeEmptyLeaves) {}
    ~MembershipTable();
    MembershipTable(const MembershipTable&) = delete;
    MembershipTable& operator=(const MembershipTable&) = delete;

    // False when a node could not be made or the address lies above 48 bits.
    bool Insert(const void* ptr);
    void Remove(const void* ptr);
    bool Contains(const void* ptr) const;
    // Bytes taken by the table's nodes.
    size_t GetBytes() const { return m_Bytes; }

private:
    struct Leaf;

    // Interior nodes are arrays of child pointers sized by their level.
    void* m_Root = nullptr;
    size_t m_Bytes = 0;
    bool m_FreeEmptyLeaves;
};
