#include "Runtime/Objects/ObjectLinkList.h"

#include <algorithm>

#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"

namespace
{
Object* GetPartnerOwner(const ObjectLinkList::Entry& entry)
{
    if (entry.partnerIndex == -1)
        return static_cast<const ObjectSingleLink*>(entry.partner)->GetOwner();
    return static_cast<const ObjectLinkList*>(entry.partner)->GetOwner();
}
} // namespace

void ObjectLinkList::Link(ObjectLinkList& other)
{
    // Each side stores the index its entry gets in the other; the count of
    // this list is read before it grows, so linking a list to itself works too.
    const int32_t indexHere = int32_t(m_Entries.size());
    const int32_t indexThere = int32_t(other.m_Entries.size()) + (&other == this ? 1 : 0);
    m_Entries.push_back(Entry{&other, indexThere});
    other.m_Entries.push_back(Entry{this, indexHere});
}

void ObjectLinkList::LinkSingle(ObjectSingleLink& single)
{
    if (single.IsLinked())
        single.Unlink();
    single.m_List = this;
    single.m_Index = int(m_Entries.size());
    m_Entries.push_back(Entry{&single, -1});
}

void ObjectSingleLink::Unlink()
{
    if (m_List == nullptr)
        return;
    m_List->RemoveEntry(m_Index);
    m_List = nullptr;
    m_Index = -1;
}

void ObjectLinkList::RemoveEntry(int index)
{
    const int last = int(m_Entries.size()) - 1;
    if (index != last)
    {
        const Entry moved = m_Entries[last];
        m_Entries[index] = moved;
        if (moved.partnerIndex == -1)
            static_cast<ObjectSingleLink*>(moved.partner)->m_Index = index;
        else
            static_cast<ObjectLinkList*>(moved.partner)->m_Entries[moved.partnerIndex].partnerIndex = index;
    }
    m_Entries.pop_back();
}

void ObjectLinkList::UnlinkAll()
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const Entry& entry = m_Entries[i];
        if (entry.partnerIndex == -1)
        {
            ObjectSingleLink* single = static_cast<ObjectSingleLink*>(entry.partner);
            single->m_List = nullptr;
            single->m_Index = -1;
        }
        else
        {
            ObjectLinkList* partner = static_cast<ObjectLinkList*>(entry.partner);
            if (partner != this)
                partner->RemoveEntry(entry.partnerIndex);
        }
    }
    m_Entries.ClearAndFree();
}

void ObjectLinkList::Reserve(int count)
{
    if (count > 0)
        m_Entries.Reserve(size_t(count));
}

void ObjectLinkList::SendMessageToLinked(const MessageIdentifier& message)
{
    MessageData noData;
    int i = int(m_Entries.size()) - 1;
    while (i >= 0)
    {
        SendMessageToObject(*GetPartnerOwner(m_Entries[i]), message, noData);
        // Entries above i were visited; an unlinked receiver's place is taken
        // by the last entry, which was one of them. When several entries went
        // away the walk resumes at the new last one.
        i = std::min(i - 1, int(m_Entries.size()) - 1);
    }
}
