// Texture objects arrive in asset files and downloaded bundles: arbitrary
// stored fields are read into a Texture2D, Cubemap, RenderTexture or
// Texture3D (the first byte chooses), which is then loaded (uploaded to the
// recording device, a render texture created), written back and read again.
// Sizes, formats and image data that do not fit each other must be refused
// at load: never a read outside the stored bytes or the pixel buffer.
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace
{
RecordingGfxDevice* Setup()
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    Texture2D::RegisterClass();
    Cubemap::RegisterClass();
    RenderTexture::RegisterClass();
    return new RecordingGfxDevice();
}

void Read(const uint8_t* data, size_t size, Object& object)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    bytes.assign(data, data + size);
    MemoryCacheReader cacher(bytes);
    BinaryReadTransfer transfer(0);
    transfer.SetInput(&cacher, 0, bytes.size());
    object.TransferRead(transfer);
}

void Write(Object& object, dynamic_array<unsigned char>& bytes)
{
    MemoryCacheWriter cacher(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    object.TransferWrite(transfer);
    transfer.CompleteWriting();
}

Object* Make(int kind)
{
    if (kind == 3)
        return Texture3D::Create();
    static const int kClasses[3] = {Texture2D::kClassID, Cubemap::kClassID, RenderTexture::kClassID};
    Object* object = Object::CreateObjectByClassID(kClasses[kind], 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    return object;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RecordingGfxDevice* device = Setup();
    if (size == 0)
        return 0;
    const int kind = data[0] % 4;
    Object* object = Make(kind);
    Read(data + 1, size - 1, *object);
    object->CheckConsistency();
    object->OnLoaded(kOnLoadedReadFromFile);
    if (kind == 2)
    {
        RenderTexture* target = static_cast<RenderTexture*>(object);
        if (target->Create())
            target->Release();
    }
    dynamic_array<unsigned char> written(kMemTempAllocId);
    Write(*object, written);
    Object* again = Make(kind);
    Read(written.data(), written.size(), *again);
    DeleteObject(again);
    DeleteObject(object);
    device->ClearRecords();
    return 0;
}
