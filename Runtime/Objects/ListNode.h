#pragma once

#include <cassert>

// Circular doubly linked lists whose nodes live inside their owners (the
// active game objects, the behaviours of the update lists). Linking and
// unlinking never allocate and cost constant time; a node is in at most one
// list, and a node that goes away unlinks itself.
template <class T> class List;

template <class T> class ListNode
{
public:
    explicit ListNode(T* owner = nullptr) : m_Prev(nullptr), m_Next(nullptr), m_Owner(owner) {}
    ~ListNode() { RemoveFromList(); }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    bool IsInList() const { return m_Prev != nullptr; }
    void RemoveFromList()
    {
        if (!IsInList())
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = nullptr;
        m_Next = nullptr;
    }

    T* GetOwner() const { return m_Owner; }
    void SetOwner(T* owner) { m_Owner = owner; }
    ListNode* GetNext() const { return m_Next; }
    ListNode* GetPrev() const { return m_Prev; }

private:
    friend class List<T>;

    // Links this (unlinked) node in front of position.
    void InsertBefore(ListNode& position)
    {
        assert(!IsInList());
        m_Prev = position.m_Prev;
        m_Next = &position;
        m_Prev->m_Next = this;
        position.m_Prev = this;
    }

    ListNode* m_Prev;
    ListNode* m_Next;
    T* m_Owner;
};

template <class T> class List
{
public:
    typedef ListNode<T> Node;

    List() { m_Root.m_Prev = m_Root.m_Next = &m_Root; }
    // Unlinks every node; the owners are not touched.
    ~List() { clear(); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    bool empty() const { return m_Root.m_Next == &m_Root; }
    Node* front() const { return empty() ? nullptr : m_Root.m_Next; }
    // The sentinel: iteration stops when GetNext() returns it.
    const Node* end() const { return &m_Root; }

    // Takes the node out of whatever list holds it and appends it.
    void push_back(Node& node)
    {
        node.RemoveFromList();
        node.InsertBefore(m_Root);
    }

    // Takes the node out of whatever list holds it and puts it first.
    void push_front(Node& node)
    {
        node.RemoveFromList();
        node.InsertBefore(*m_Root.m_Next);
    }
    // Moves every node of other, in order, to the end of this list.
    void append(List& other)
    {
        while (!other.empty())
            push_back(*other.m_Root.m_Next);
    }

    void clear()
    {
        while (!empty())
            m_Root.m_Next->RemoveFromList();
    }

    int size() const
    {
        int count = 0;
        for (const Node* node = m_Root.m_Next; node != &m_Root; node = node->m_Next)
            ++count;
        return count;
    }

private:
    Node m_Root;
};
