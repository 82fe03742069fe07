#pragma once

// A readable dump of an object's type tree, for tests that compare stored
// layouts with what they expect.

#include <string>

#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

// One line per node: depth, type, name, and the version and the compact
// layout flag (0x200000) where a node sets them (children inherit the flag).
inline void Dump(const TypeTree& node, int depth, std::string& out)
{
    out += std::string(size_t(depth), ' ') + node.m_TypeName.c_str() + " " + node.m_FieldName.c_str();
    if (node.m_Version != 1)
        out += " v" + std::to_string(node.m_Version);
    const bool inherited = node.m_Parent != nullptr && (node.m_Parent->m_MetaFlags & 0x200000) != 0;
    if ((node.m_MetaFlags & 0x200000) != 0 && !inherited)
        out += " compact";
    out += "\n";
    for (const TypeTree& child : node.m_Children)
        Dump(child, depth + 1, out);
}

inline std::string DumpOf(Object& object)
{
    TypeTree tree;
    GenerateTypeTree(object, tree, 0);
    std::string out;
    Dump(tree, 0, out);
    tree.DestroyChildren();
    return out;
}

