#include "Runtime/Core/Allocator/MembershipTable.h"

#include "Runtime/Core/Allocator/LowLevelAllocator.h"

namespace
{
// Interior levels from the top: shift of the level's index and its width.
struct Level
{
    int shift;
    int bits;
};
constexpr Level kLevels[] = {{36, 12}, {24, 12}, {13, 11}};
constexpr int kLevelCount = sizeof(kLevels) / sizeof(kLevels[0]);
constexpr uintptr_t kAddressLimit = uintptr_t(1) << 48;

inline size_t IndexAt(uintptr_t address, int level)
{
    return (address >> kLevels[level].shift) & ((uintptr_t(1) << kLevels[level].bits) - 1);
}
}

struct MembershipTable::Leaf
{
    uint32_t words[16];
    uint32_t count;
};

MembershipTable::~MembershipTable()
{
    // Walk depth first, freeing every node.
    struct Frame
    {
        void** node;
        int level;
        size_t next;
    };
    if (m_Root == nullptr)
        return;
    Frame stack[kLevelCount];
    int depth = 0;
    stack[0] = {static_cast<void**>(m_Root), 0, 0};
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
        void* child = frame.node[frame.next++];
        if (child == nullptr)
            continue;
        if (frame.level + 1 == kLevelCount)
            LowLevelAllocator::Free(child);
        else
        {
            stack[depth + 1] = {static_cast<void**>(child), frame.level + 1, 0};
            ++depth;
        }
    }
    m_Root = nullptr;
}

bool MembershipTable::Insert(const void* ptr)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    if (address >= kAddressLimit)
        return false;
    void** slot = &m_Root;
#pragma GCC unroll 4
    for (int level = 0; level < kLevelCount; ++level)
    {
        if (*slot == nullptr)
        {
            size_t bytes = (size_t(1) << kLevels[level].bits) * sizeof(void*);
            *slot = LowLevelAllocator::Calloc(1, bytes);
            if (*slot == nullptr)
                return false;
            m_Bytes += bytes;
        }
        slot = &static_cast<void**>(*slot)[IndexAt(address, level)];
    }
    if (*slot == nullptr)
    {
        *slot = LowLevelAllocator::Calloc(1, sizeof(Leaf));
        if (*slot == nullptr)
            return false;
        m_Bytes += sizeof(Leaf);
    }
    Leaf* leaf = static_cast<Leaf*>(*slot);
    uint32_t& word = leaf->words[(address >> 9) & 15];
    uint32_t bit = uint32_t(1) << ((address >> 4) & 31);
    if ((word & bit) == 0)
    {
        word |= bit;
        ++leaf->count;
    }
    return true;
}

void MembershipTable::Remove(const void* ptr)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    if (address >= kAddressLimit)
        return;
    void** slot = &m_Root;
#pragma GCC unroll 4
    for (int level = 0; level < kLevelCount; ++level)
    {
        if (*slot == nullptr)
            return;
        slot = &static_cast<void**>(*slot)[IndexAt(address, level)];
    }
    Leaf* leaf = static_cast<Leaf*>(*slot);
    if (leaf == nullptr)
        return;
    uint32_t& word = leaf->words[(address >> 9) & 15];
    uint32_t bit = uint32_t(1) << ((address >> 4) & 31);
    if ((word & bit) == 0)
        return;
    word &= ~bit;
    if (--leaf->count == 0 && m_FreeEmptyLeaves)
    {
        LowLevelAllocator::Free(leaf);
        *slot = nullptr;
        m_Bytes -= sizeof(Leaf);
    }
}

bool MembershipTable::Contains(const void* ptr) const
{
    uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    if (address >= kAddressLimit)
        return false;
    const void* node = m_Root;
#pragma GCC unroll 4
    for (int level = 0; level < kLevelCount; ++level)
    {
        if (node == nullptr)
            return false;
        node = static_cast<void* const*>(node)[IndexAt(address, level)];
    }
    if (node == nullptr)
        return false;
    const Leaf* leaf = static_cast<const Leaf*>(node);
    return (leaf->words[(address >> 9) & 15] >> ((address >> 4) & 31)) & 1;
}
