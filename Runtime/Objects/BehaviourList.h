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

// The behaviours of one list in the order they joined, kept in arrays of
// slots: joining appends, leaving empties the node's slot, and both cost
// constant time. Walking the slots visits the behaviours without following a
// chain of pointers, so the processor fetches many of them at once. The
// behaviours and their nodes are two arrays side by side: a walk reads only
// the behaviours, eight bytes a slot, and the nodes are read only to move
// them. Compact closes the empty slots, keeping the order. A walk by slot
// index stays valid while nodes join and leave, as long as nobody compacts
// meanwhile.
class BehaviourList
{
public:
    explicit BehaviourList(MemoryLabel label) : m_Nodes(label), m_Owners(label), m_Count(0) {}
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
        node.m_Slot = static_cast<uint32_t>(m_Nodes.size());
        m_Nodes.push_back(&node);
        m_Owners.push_back(node.m_Owner);
        ++m_Count;
    }

    void Remove(BehaviourListNode& node)
    {
        assert(node.m_List == this && m_Nodes[node.m_Slot] == &node);
        m_Nodes[node.m_Slot] = nullptr;
        m_Owners[node.m_Slot] = nullptr;
        node.m_List = nullptr;
        --m_Count;
    }

    // Moves every node of other, in order, to the end of this list.
    void append(BehaviourList& other)
    {
        if (&other == this)
            return;
        m_Nodes.Reserve(m_Nodes.size() + other.m_Count);
        m_Owners.Reserve(m_Owners.size() + other.m_Count);
        for (size_t i = 0; i < other.m_Nodes.size(); ++i)
            if (BehaviourListNode* node = other.m_Nodes[i])
            {
                node->m_List = this;
                node->m_Slot = static_cast<uint32_t>(m_Nodes.size());
                m_Nodes.push_back(node);
                m_Owners.push_back(other.m_Owners[i]);
            }
        m_Count += other.m_Count;
        other.m_Nodes.clear();
        other.m_Owners.clear();
        other.m_Count = 0;
    }

    void clear()
    {
        for (size_t i = 0; i < m_Nodes.size(); ++i)
            if (BehaviourListNode* node = m_Nodes[i])
                node->m_List = nullptr;
        m_Nodes.clear();
        m_Owners.clear();
        m_Count = 0;
    }

    // Slots in the order of joining; an empty slot is a node that left.
    size_t GetSlotCount() const { return m_Owners.size(); }
    // The behaviour of each slot, null in an empty one: GetSlotCount of
    // them, where they stay until a node joins this list.
    Behaviour* const* GetOwners() const { return m_Owners.data(); }

    // Closes the empty slots, keeping the order.
    void Compact()
    {
        if (static_cast<size_t>(m_Count) == m_Nodes.size())
            return;
        size_t kept = 0;
        for (size_t i = 0; i < m_Nodes.size(); ++i)
            if (BehaviourListNode* node = m_Nodes[i])
            {
                node->m_Slot = static_cast<uint32_t>(kept);
                m_Nodes[kept] = node;
                m_Owners[kept++] = m_Owners[i];
            }
        m_Nodes.resize_uninitialized(kept);
        m_Owners.resize_uninitialized(kept);
    }

private:
    friend class BehaviourListNode;

    dynamic_array<BehaviourListNode*> m_Nodes;
    dynamic_array<Behaviour*> m_Owners;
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
        m_List->m_Owners[m_Slot] = owner;
}
