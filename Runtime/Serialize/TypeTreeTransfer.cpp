/*
 * Builds the tree with a cursor, m_Current: BeginTransfer opens a node under it and moves down,
 * EndTransfer folds the node's size into its parent and moves back up. Every begin therefore needs
 * its matching end. The first node opened fills the caller's root.
 */
#include "Runtime/Serialize/TypeTreeTransfer.h"

TypeTreeTransfer::TypeTreeTransfer(TypeTree& root, uint32_t flags, void* objectBase, int objectSize)
    : m_Flags(flags), m_Root(root), m_Current(nullptr), m_ObjectBase(static_cast<char*>(objectBase)),
      m_ObjectSize(objectSize), m_NextIndex(0)
{
}

void TypeTreeTransfer::BeginTransfer(const char* name, const char* typeName, void* data,
                                     TransferMetaFlags metaFlags)
{
    TypeTree* node;
    if (m_Current == nullptr)
    {
        node = &m_Root;
        node->m_Parent = nullptr;
        node->m_MetaFlags = metaFlags;
    }
    else
    {
        m_Current->m_Children.emplace_back();
        node = &m_Current->m_Children.back();
        node->m_Parent = m_Current;
        // Flags are inherited when the child opens, so a flag added to the parent later does not
        // reach it. kMetaChildAligned is dropped because it speaks of the parent's own children.
        node->m_MetaFlags = (m_Current->m_MetaFlags | metaFlags) & ~uint32_t(kMetaChildAligned);
    }
    node->m_TypeName = typeName;
    node->m_FieldName = name;
    node->m_ByteSize = 0;

    // A skipped node does not advance the counter, so the other nodes keep consecutive indices.
    if ((node->m_MetaFlags & kMetaDebugOnly) != 0 && (m_Flags & kTransferSkipDebugIndices) != 0)
        node->m_Index = -1;
    else
        node->m_Index = m_NextIndex++;

    m_Current = node;

    if (data != nullptr && m_ObjectBase != nullptr)
    {
        // With an object size of 32, offsets 0 to 31 are recorded; a value elsewhere, such as a
        // local element, keeps -1.
        const ptrdiff_t offset = static_cast<char*>(data) - m_ObjectBase;
        if (offset >= 0 && offset < m_ObjectSize)
            node->m_ByteOffset = int32_t(offset);
    }
    node->m_DataAddress = data;
}

void TypeTreeTransfer::EndTransfer()
{
    TypeTree* closed = m_Current;
    m_Current = closed->m_Parent;
    if (m_Current == nullptr)
        return;
    // Once -1, a size stays -1: children of 4 and 4 give 8, a variable one then gives -1, and a
    // further 4 changes nothing.
    if (closed->m_ByteSize == -1 || m_Current->m_ByteSize == -1)
        m_Current->m_ByteSize = -1;
    else
        m_Current->m_ByteSize += closed->m_ByteSize;
    if ((closed->m_MetaFlags & kMetaChildAligned) != 0)
        m_Current->m_MetaFlags |= kMetaChildAligned;
}

void TypeTreeTransfer::BeginArrayTransfer(const char* name, const char* typeName, void* count,
                                          TransferMetaFlags metaFlags)
{
    BeginTransfer(name, typeName, nullptr, metaFlags);
    m_Current->m_IsArray = 1;
    BeginTransfer("size", "int", count, kMetaNone);
    m_Current->m_ByteSize = 4;
    EndTransfer();
}

void TypeTreeTransfer::EndArrayTransfer()
{
    // Replaces the sum of the "size" child and one element, since the real count varies. It must
    // come before EndTransfer, which passes the size up.
    m_Current->m_ByteSize = -1;
    EndTransfer();
}

void TypeTreeTransfer::SetVersion(int version)
{
    if (m_Current != nullptr)
        m_Current->m_Version = version;
}

void TypeTreeTransfer::Align()
{
    if (m_Current == nullptr || m_Current->m_Children.empty())
        return;
    // The field to align is already closed, so it is the last child of the current node.
    m_Current->m_Children.back().m_MetaFlags |= kMetaAligned;
    m_Current->m_MetaFlags |= kMetaChildAligned;
}

void TypeTreeTransfer::AddMetaFlag(TransferMetaFlags metaFlags)
{
    if (m_Current != nullptr)
        m_Current->m_MetaFlags |= metaFlags;
}

void TypeTreeTransfer::TransferTypeless(unsigned* byteCount, const char* name, TransferMetaFlags metaFlags)
{
    BeginArrayTransfer(name, "TypelessData", byteCount, metaFlags);
    BeginTransfer("data", "UInt8", nullptr, metaFlags);
    m_Current->m_ByteSize = 1;
    EndTransfer();
    EndArrayTransfer();
    Align();
}

void TypeTreeTransfer::TransferPPtr(uintptr_t& word)
{
    int32_t fileID = 0;
    int32_t pathID = 0;
    Transfer(fileID, "m_FileID");
    Transfer(pathID, "m_PathID");
}
