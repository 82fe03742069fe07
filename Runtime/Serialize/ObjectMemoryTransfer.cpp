#include "Runtime/Serialize/ObjectMemoryTransfer.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

void WriteObjectToMemory(Object& object, dynamic_array<unsigned char>& data, uint32_t flags)
{
    data.ClearAndFree();
    MemoryCacheWriter cacher(data);
    BinaryWriteTransfer transfer(flags, BinaryWriteTransfer::kTargetPlatformMemory);
    transfer.SetOutput(&cacher);
    object.TransferWrite(transfer);
    const size_t position = transfer.GetWriter().GetPosition();
    if (!transfer.CompleteWriting() || data.size() != position)
        ErrorString("Error while writing serialized data.");
}

void ReadObjectFromMemory(Object& object, const dynamic_array<unsigned char>& data, uint32_t flags)
{
    MemoryCacheReader cacher(data);
    BinaryReadTransfer transfer(flags);
    transfer.SetInput(&cacher, 0, data.size());
    object.TransferRead(transfer);
    const bool outOfBounds = transfer.GetReader().IsOutOfBounds();
    if (transfer.End() > data.size() || outOfBounds)
    {
        ErrorString("Error while reading serialized data.");
        // What was read before the end is valid only together with what
        // could not be read: nothing of it is kept.
        object.Reset();
    }
}

void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags)
{
    tree.DestroyChildren();
    tree.m_Parent = nullptr;
    tree.m_TypeName.clear();
    tree.m_FieldName.clear();
    tree.m_ByteSize = -1;
    tree.m_Index = -1;
    tree.m_IsArray = 0;
    tree.m_Version = 1;
    tree.m_MetaFlags = 0;
    tree.m_ByteOffset = -1;
    tree.m_DataAddress = nullptr;
    const ClassRecord* record = FindObjectClass(object.GetClassID());
    TypeTreeTransfer transfer(tree, flags, &object, record != nullptr ? record->size : 0);
    object.TransferTypeTree(transfer);
}

void CopySerializedObjectData(Object& source, Object& destination)
{
    if (source.GetClassID() != destination.GetClassID())
    {
        ErrorString("Source and Destination Types do not match");
        return;
    }
    if (source.HasScriptLayout())
    {
        TypeTree sourceTree;
        TypeTree destinationTree;
        GenerateTypeTree(source, sourceTree, kTransferCopyingObject);
        GenerateTypeTree(destination, destinationTree, kTransferCopyingObject);
        if (!TypeTree::Equals(sourceTree, destinationTree))
        {
            ErrorString("Source and Destination Types do not match");
            return;
        }
    }
    dynamic_array<unsigned char> data(kMemTempAllocId);
    WriteObjectToMemory(source, data, kTransferCopyingObject);
    ReadObjectFromMemory(destination, data, kTransferCopyingObject);
    destination.OnLoaded(kOnLoadedCreatedOrCloned);
}

int IDCollectorFunctor::GenerateInstanceID(int instanceID, TransferMetaFlags metaFlags)
{
    if ((metaFlags & kMetaStrongReference) == 0)
        return instanceID;
    Object* object = DereferencePPtr(instanceID);
    if (object == nullptr)
        return instanceID;
    if (!m_Collected.insert(instanceID).second)
        return instanceID;
    ReferenceRemapTransfer transfer(kTransferNoFlags, false);
    transfer.SetGenerateIDFunctor(this);
    object->TransferRemapPPtrs(transfer);
    return instanceID;
}

void CollectReferencedObjects(Object& object, InstanceIDSet& collected)
{
    IDCollectorFunctor collector(collected);
    collector.GenerateInstanceID(object.GetInstanceID(), kMetaStrongReference);
}
