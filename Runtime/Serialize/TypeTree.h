#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "Runtime/Core/LabeledAllocator.h"

// One node of a type tree: the description of one stored field, its children
// the fields it is made of, in transfer order. Nodes and their strings are
// allocated with the TypeTree label.
class TypeTree
{
public:
    typedef std::basic_string<char, std::char_traits<char>, LabeledStlAllocator<char, kMemTypeTreeId>> String;
    typedef std::list<TypeTree, LabeledStlAllocator<TypeTree, kMemTypeTreeId>> Children;

    TypeTree() = default;
    // Children point at their parent, so a tree is never copied.
    TypeTree(const TypeTree&) = delete;
    TypeTree& operator=(const TypeTree&) = delete;

    // Size, names, version, the children in order and the kMetaAligned bit
    // decide; index, offset, the array flag and other meta bits do not.
    static bool Equals(const TypeTree& a, const TypeTree& b);
    // The node reached by following a dotted path of field names from node
    // ("m_LocalPosition.x"); null when a part is missing.
    static const TypeTree* FindByPath(const TypeTree& node, const char* path);

    void DestroyChildren() { m_Children.clear(); }

    Children m_Children;
    TypeTree* m_Parent = nullptr;
    String m_TypeName;
    String m_FieldName;
    // -1: variable size.
    int32_t m_ByteSize = -1;
    int32_t m_Index = -1;
    int32_t m_IsArray = 0;
    int32_t m_Version = 1;
    uint32_t m_MetaFlags = 0;
    // Offset of the value inside the described object, -1 when outside it.
    int32_t m_ByteOffset = -1;
    void* m_DataAddress = nullptr;
};
