/*
 * Compares two type trees and finds a node by its dotted path; both walk the child lists and
 * change nothing.
 */
#include "Runtime/Serialize/TypeTree.h"

#include <cstring>

#include "Runtime/Serialize/TransferFlags.h"

bool TypeTree::Equals(const TypeTree& a, const TypeTree& b)
{
    // XOR keeps the bits that differ, so only a difference in kMetaAligned counts. Equal child
    // counts let the loop below test one iterator for both lists.
    if (a.m_ByteSize != b.m_ByteSize || a.m_Version != b.m_Version || a.m_FieldName != b.m_FieldName ||
        a.m_TypeName != b.m_TypeName || ((a.m_MetaFlags ^ b.m_MetaFlags) & kMetaAligned) != 0 ||
        a.m_Children.size() != b.m_Children.size())
        return false;
    auto itA = a.m_Children.begin();
    auto itB = b.m_Children.begin();
    for (; itA != a.m_Children.end(); ++itA, ++itB)
    {
        if (!Equals(*itA, *itB))
            return false;
    }
    return true;
}

const TypeTree* TypeTree::FindByPath(const TypeTree& node, const char* path)
{
    const TypeTree* current = &node;
    const char* part = path;
    while (true)
    {
        const char* dot = std::strchr(part, '.');
        const size_t length = dot != nullptr ? size_t(dot - part) : std::strlen(part);
        const TypeTree* next = nullptr;
        for (const TypeTree& child : current->m_Children)
        {
            // The length test stops a part from matching a longer name: "m_Local" does not find
            // "m_LocalPosition". The compare is bounded because part runs on into the rest of the
            // path.
            if (child.m_FieldName.size() == length && child.m_FieldName.compare(0, length, part, length) == 0)
            {
                next = &child;
                break;
            }
        }
        if (next == nullptr)
            return nullptr;
        current = next;
        if (dot == nullptr)
            return current;
        part = dot + 1;
    }
}
