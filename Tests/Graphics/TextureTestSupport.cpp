/*
 * Creates engine objects by class ID for the texture tests and carries their stored fields to and
 * from a plain byte vector, both ways through the binary transfers.
 */
#include "Tests/Graphics/TextureTestSupport.h"

#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace TextureTests
{
void ObjectDeleter::operator()(Object* object) const
{
    DeleteObject(object);
}

ObjectPtr<Texture2D> MakeTexture2D()
{
    return MakeObject<Texture2D>();
}

// The caller owns the raw pointer; MakeObject wraps it in an ObjectPtr, whose deleter calls
// DeleteObject.
Object* MakeResetObject(int classID)
{
    Object* object = Object::CreateObjectByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    return object;
}

std::vector<uint8_t> WriteObject(Object& object)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    MemoryCacheWriter cacher(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    object.TransferWrite(transfer);
    // The transfer is completed before the bytes are copied out into the result.
    transfer.CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void ReadObject(const std::vector<uint8_t>& blob, Object& object)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    bytes.assign(blob.begin(), blob.end());
    MemoryCacheReader cacher(bytes);
    BinaryReadTransfer transfer(0);
    transfer.SetInput(&cacher, 0, bytes.size());
    object.TransferRead(transfer);
}
} // namespace TextureTests
