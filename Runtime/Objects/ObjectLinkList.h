#pragma once

#include <cstdint>

#include "Runtime/Core/dynamic_array.h"

class Object;
class MessageIdentifier;
class ObjectSingleLink;

// Mutual links between an asset and the objects that use it (a clip and the
// animators that play it), so either side can tell the other it changed or
// went away. Every entry stores where its partner's matching entry lies, so
// linking and unlinking are constant time. Both kinds of record begin with
// their owning object, which is what notification reaches.
class ObjectLinkList
{
public:
    struct Entry
    {
        // Another ObjectLinkList, or an ObjectSingleLink when partnerIndex is -1.
        void* partner;
        // The index of the matching entry in the partner list; -1 for a single link.
        int32_t partnerIndex;
    };

    explicit ObjectLinkList(Object* owner, MemoryLabel label = kMemDynamicArrayId)
        : m_Owner(owner), m_Entries(label)
    {
    }
    // Entries point at this record's address; it never moves or copies.
    ObjectLinkList(const ObjectLinkList&) = delete;
    ObjectLinkList& operator=(const ObjectLinkList&) = delete;

    // A two-way link between this list and other.
    void Link(ObjectLinkList& other);
    // Moves the single link into this list (out of any list it was in).
    void LinkSingle(ObjectSingleLink& single);
    // Swaps the last entry into index and repairs its partner's back-reference.
    void RemoveEntry(int index);
    // Tells every partner the link is gone, then frees the entries.
    void UnlinkAll();
    void Reserve(int count);
    // Sends the message with empty data to every partner's owner, last entry
    // first. Receivers may unlink themselves or others while it runs.
    void SendMessageToLinked(const MessageIdentifier& message);

    Object* GetOwner() const { return m_Owner; }
    int GetCount() const { return int(m_Entries.size()); }
    const Entry& GetEntry(int index) const { return m_Entries[index]; }

private:
    Object* m_Owner;
    dynamic_array<Entry> m_Entries;
};

// One object's link into one list (the animator's link to its controller).
class ObjectSingleLink
{
public:
    explicit ObjectSingleLink(Object* owner) : m_Owner(owner), m_List(nullptr), m_Index(-1) {}
    ObjectSingleLink(const ObjectSingleLink&) = delete;
    ObjectSingleLink& operator=(const ObjectSingleLink&) = delete;

    void Unlink();

    Object* GetOwner() const { return m_Owner; }
    ObjectLinkList* GetList() const { return m_List; }
    int GetIndex() const { return m_Index; }
    bool IsLinked() const { return m_List != nullptr; }

private:
    friend class ObjectLinkList;

    Object* m_Owner;
    ObjectLinkList* m_List;
    int m_Index;
};
