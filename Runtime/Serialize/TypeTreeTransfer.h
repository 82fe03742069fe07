#pragma once

#include <cstdint>

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferAllocator.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

// Builds the type tree of a class's field list: one node per transferred
// field, children in transfer order, byte sizes summed up the tree (-1 once
// anything is variable-sized).
class TypeTreeTransfer
{
public:
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsTypeTreeTransfer() { return true; }

    // objectBase and objectSize locate the described object, so that nodes
    // of its fields record their offsets; both may be 0.
    TypeTreeTransfer(TypeTree& root, uint32_t flags, void* objectBase = nullptr, int objectSize = 0);

    uint32_t GetFlags() const { return m_Flags; }
    // The allocator blob fields take their parts from (see TransferAllocator.h).
    void SetAllocator(movanta::memory::Allocator* allocator) { m_Allocator = allocator; }
    movanta::memory::Allocator* GetAllocator() const { return m_Allocator; }

    void BeginTransfer(const char* name, const char* typeName, void* data, TransferMetaFlags metaFlags);
    void EndTransfer();
    // Opens an array node with its "size" child; the caller then describes
    // one element as "data" and closes with EndArrayTransfer.
    void BeginArrayTransfer(const char* name, const char* typeName, void* count, TransferMetaFlags metaFlags);
    void EndArrayTransfer();
    void SetVersion(int version);
    // Marks the last child aligned and the current node as holding an aligned
    // child.
    void Align();
    // ORs flags into the current node.
    void AddMetaFlag(TransferMetaFlags metaFlags);

    void TransferTypeless(unsigned* byteCount, const char* name, TransferMetaFlags metaFlags = kMetaNone);
    void TransferTypelessData(unsigned byteCount, void* data) {}

    TypeTree* GetCurrentNode() { return m_Current; }

    template <class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kMetaNone)
    {
        BeginTransfer(name, SerializeTraits<T>::GetTypeString(), &data, metaFlags);
        if constexpr (SerializeTraits<T>::kIsBasicType)
            m_Current->m_ByteSize = int32_t(sizeof(T));
        else
            SerializeTraits<T>::Transfer(data, *this);
        EndTransfer();
    }

    template <class Container>
    void TransferSTLStyleArray(Container& data)
    {
        typedef typename SerializeContainer<Container>::Element Element;
        int32_t count = 0;
        BeginArrayTransfer("Array", "Array", &count, kMetaNone);
        Element element{};
        Transfer(element, "data");
        EndArrayTransfer();
    }

    // An object reference: "m_FileID" and "m_PathID".
    void TransferPPtr(uintptr_t& word);

private:
    movanta::memory::Allocator* m_Allocator = nullptr;
    uint32_t m_Flags;
    TypeTree& m_Root;
    TypeTree* m_Current;
    char* m_ObjectBase;
    int m_ObjectSize;
    int m_NextIndex;
};
