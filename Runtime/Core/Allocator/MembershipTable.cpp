/*
 * Builds, marks, clears and tears down the tree of nodes that records pointers. Setting a bit
 * walks down from m_Root and makes missing nodes on the way through InstallNode, while Remove goes
 * through FindLeaf and never makes one. Both end in a single atomic change to one leaf word, so
 * they need no lock. The destructor reads without ordering and frees the nodes, so all other use
 * of the table must have finished before it runs.
 */
#include "Runtime/Core/Allocator/MembershipTable.h"

#include "Runtime/Core/Allocator/LowLevelAllocator.h"

MembershipTable::~MembershipTable()
{
    // Walk depth first, freeing every node.
    struct Frame
    {
        Slot* node;
        int level;
        size_t next;
    };
    void* root = m_Root.load(std::memory_order_relaxed);
    if (root == nullptr)
        return;
    // One frame per interior level is enough: leaves are freed straight from their parent's entry
    // and never pushed.
    Frame stack[kLevelCount];
    int depth = 0;
    stack[0] = {static_cast<Slot*>(root), 0, 0};
    while (depth >= 0)
    {
        Frame& frame = stack[depth];
        size_t width = size_t(1) << kLevels[frame.level].bits;
        if (frame.next == width)
        {
            LowLevelAllocator::Free(frame.node);
            --depth;
            continue;
        }
        void* child = frame.node[frame.next++].load(std::memory_order_relaxed);
        if (child == nullptr)
            continue;
        if (frame.level + 1 == kLevelCount)
            LowLevelAllocator::Free(child);
        else
        {
            stack[depth + 1] = {static_cast<Slot*>(child), frame.level + 1, 0};
            ++depth;
        }
    }
    m_Root.store(nullptr, std::memory_order_relaxed);
}

void* MembershipTable::InstallNode(Slot& slot, size_t bytes)
{
    void* node = LowLevelAllocator::Calloc(1, bytes);
    if (node == nullptr)
        return nullptr;
    // Writers of nearby addresses may make the same node at once; the first
    // one's stays. Zero-filled before readers can reach it.
    void* existing = nullptr;
    if (!slot.compare_exchange_strong(existing, node, std::memory_order_acq_rel, std::memory_order_acquire))
    {
        // existing now holds the winner's node, and the acquire order on failure makes its zeroed
        // contents visible here.
        LowLevelAllocator::Free(node);
        return existing;
    }
    m_Bytes.fetch_add(bytes, std::memory_order_relaxed);
    return node;
}

bool MembershipTable::InsertAddress(uintptr_t address)
{
    if (address >= kAddressLimit)
        return false;
    Slot* slot = &m_Root;
#pragma GCC unroll 4
    for (int level = 0; level < kLevelCount; ++level)
    {
        void* node = slot->load(std::memory_order_acquire);
        if (node == nullptr)
        {
            node = InstallNode(*slot, (size_t(1) << kLevels[level].bits) * sizeof(Slot));
            if (node == nullptr)
                return false;
        }
        // For address 0x12345670 the indices are 0, 0x12 and 0x1A2, followed by word 11 and bit 7
        // of the leaf.
        slot = &static_cast<Slot*>(node)[IndexAt(address, level)];
    }
    void* leaf = slot->load(std::memory_order_acquire);
    if (leaf == nullptr)
    {
        leaf = InstallNode(*slot, sizeof(Leaf));
        if (leaf == nullptr)
            return false;
    }
    static_cast<Leaf*>(leaf)->words[WordIndex(address)].fetch_or(BitOf(address), std::memory_order_release);
    return true;
}

bool MembershipTable::Remove(const void* ptr)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    Leaf* leaf = FindLeaf(address);
    if (leaf == nullptr)
        return false;
    uint32_t bit = BitOf(address);
    std::atomic<uint32_t>& word = leaf->words[WordIndex(address)];
    // A clear bit stays clear: only a recorded pointer pays for the write.
    if ((word.load(std::memory_order_relaxed) & bit) == 0)
        return false;
    // Another thread may clear the bit after the load above, so the old value returned here
    // decides.
    return (word.fetch_and(~bit, std::memory_order_acq_rel) & bit) != 0;
}
