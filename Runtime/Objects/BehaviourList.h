#pragma once

#include <cassert>
#include <cstdint>

#include "Runtime/Core/dynamic_array.h"

class Behaviour;
class BehaviourList;

// A behaviour's link into one update list; behaviours embed one per list
// they join. A node is in at most one list, and a node that goes away leaves
// its list.
class BehaviourListNode
{
public:
    explicit BehaviourListNode(Behaviour* owner = nullptr) : m_Owner(owner), m_List(nullptr), m_Slot(0) {}
    ~BehaviourListNode() { RemoveFromList(); }
    BehaviourListNode(const BehaviourListNode&) = delete;
    BehaviourListNode& operator=(const BehaviourListNode&) = delete;

    bool IsInList() const { return m_List != nullptr; }
    inline void RemoveFromList();

    Behaviour* GetOwner() const { return m_Owner; }
    inline void SetOwner(Behaviour* owner);

private:
    friend class BehaviourList;

    Behaviour* m_Owner;
    BehaviourList* m_List;
    uint32_t m_Slot;
};

// The behaviours of one list in the order they joined, kept in an array of
// slots: joining appends, leaving empties the node's slot, and both cost
// constant time. Walking the slots visits the behaviours without following a
// chain of pointers, so the processor fetches many of them at once; each slot
// also holds its behaviour, so a walk reads the nodes only to move them.
// Compact closes the empty slots, keeping the order. A walk by slot index
// stays valid while nodes join and leave, as long as nobody compacts
// meanwhile.
class BehaviourList
{
public:
    struct Slot
    {
        // Null once the node has left.
        BehaviourListNode* node;
        Behaviour* owner;
    };

    explicit BehaviourList(MemoryLabel label) : m_Slots(label), m_Count(0) {}
    // Unlinks every node; the owners are not touched.
    ~BehaviourList() { clear(); }
    BehaviourList(const BehaviourList&) = delete;
    BehaviourList& operator=(const BehaviourList&) = delete;

    bool empty() const { return m_Count == 0; }
    int size() const { return m_Count; }

    // Takes the node out of whatever list holds it and appends it.
    void push_back(BehaviourListNode& node)
    {
        node.RemoveFromList();
        node.m_List = this;
        node.m_Slot = static_cast<uint32_t>(m_Slots.size());
        m_Slots.push_back({&node, node.m_Owner});
        ++m_Count;
    }

    void Remove(BehaviourListNode& node)
    {
        assert(node.m_List == this && m_Slots[node.m_Slot].node == &node);
        m_Slots[node.m_Slot] = {nullptr, nullptr};
        node.m_List = nullptr;
        --m_Count;
    }

    // Moves every node of other, in order, to the end of this list.
    void append(BehaviourList& other)
    {
        if (&other == this)
            return;
        m_Slots.Reserve(m_Slots.size() + other.m_Count);
        for (size_t i = 0; i < other.m_Slots.size(); ++i)
            if (BehaviourListNode* node = other.m_Slots[i].node)
            {
                node->m_List = this;
                node->m_Slot = static_cast<uint32_t>(m_Slots.size());
                m_Slots.push_back(other.m_Slots[i]);
            }
        m_Count += other.m_Count;
        other.m_Slots.clear();
        other.m_Count = 0;
    }

    void clear()
    {
        for (size_t i = 0; i < m_Slots.size(); ++i)
            if (BehaviourListNode* node = m_Slots[i].node)
                node->m_List = nullptr;
        m_Slots.clear();
        m_Count = 0;
    }

    // Slots in the order of joining; an empty slot is a node that left.
    size_t GetSlotCount() const { return m_Slots.size(); }
    const Slot& GetSlot(size_t slot) const { return m_Slots[slot]; }

    // Closes the empty slots, keeping the order.
    void Compact()
    {
        if (static_cast<size_t>(m_Count) == m_Slots.size())
            return;
        size_t kept = 0;
        for (size_t i = 0; i < m_Slots.size(); ++i)
            if (BehaviourListNode* node = m_Slots[i].node)
            {
                node->m_Slot = static_cast<uint32_t>(kept);
                m_Slots[kept++] = m_Slots[i];
            }
        m_Slots.resize_uninitialized(kept);
    }

private:
    friend class BehaviourListNode;

    dynamic_array<Slot> m_Slots;
    int m_Count;
};

inline void BehaviourListNode::RemoveFromList()
{
    if (m_List != nullptr)
        m_List->Remove(*this);
}

inline void BehaviourListNode::SetOwner(Behaviour* owner)
{
    m_Owner = owner;
    if (m_List != nullptr)
        m_List->m_Slots[m_Slot].owner = owner;
}
