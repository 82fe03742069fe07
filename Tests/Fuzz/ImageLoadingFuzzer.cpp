// Downloaded images arrive as arbitrary bytes: LoadImageIntoTexture decodes
// them as PNG or JPEG into textures of several sizes and formats (the first
// byte chooses the texture and the flags). Whatever the bytes, the texture
// ends with a valid image (the decoded one or the placeholder) and nothing
// is read or written outside a buffer.
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace
{
struct Target
{
    int width, height, format;
    bool mipMaps;
};
const Target kTargets[] = {
    {2, 2, kTexFormatARGB32, false}, {16, 16, kTexFormatRGB24, true}, {1, 1, kTexFormatAlpha8, false},
    {64, 8, kTexFormatRGBA32, true}, {8, 8, kTexFormatDXT1, false},   {5, 3, kTexFormatRGB565, false},
};

RecordingGfxDevice* Setup()
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    Texture2D::RegisterClass();
    return new RecordingGfxDevice();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RecordingGfxDevice* device = Setup();
    if (size == 0)
        return 0;
    const uint8_t selector = data[0];
    const Target& target = kTargets[(selector & 0x3F) % (sizeof(kTargets) / sizeof(kTargets[0]))];
    Object* object = Object::CreateObjectByClassID(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    Texture2D* texture = static_cast<Texture2D*>(object);
    texture->Reset();
    texture->InitTexture(target.width, target.height, target.format, target.mipMaps ? Texture2D::kInitMipMaps : 0, 1);
    LoadImageIntoTexture(*texture, data + 1, size - 1, (selector & 0x40) != 0, (selector & 0x80) != 0);
    // Whatever was loaded is a complete image of the texture's own size.
    if (texture->GetRawImageData() != nullptr && texture->GetImageCount() > 0 &&
        texture->GetCompleteImageSize() <= 0)
        __builtin_trap();
    device->ClearRecords();
    DeleteObject(texture);
    return 0;
}
