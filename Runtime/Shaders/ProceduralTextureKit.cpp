/*
 * Holds the process-wide pointer to the procedural-texture kit and supplies a fallback whose
 * operations all report failure, so callers get a usable reference without a null check. The
 * choice between the two is made on each lookup, so installing or removing a kit takes effect at
 * the next lookup, while a reference obtained earlier still points at the previous one. A small
 * mapping also turns device texture formats into the pixel formats the linker is given.
 */
#include "Runtime/Shaders/ProceduralTextureKit.h"

#include "Runtime/Core/Image/TextureFormat.h"

namespace
{
// Fails every operation: packing breaks its materials and nothing generates.
class NullProceduralTextureKit : public IProceduralTextureKit
{
public:
    // Out parameters are left untouched here and in the methods below, so callers must check the
    // returned code before they read a context, handle, UID or byte pointer.
    int CreateLinkerContext(SubstanceLinkerContext**, uint32_t, int) override { return kSubstanceErrorUnavailable; }
    int SetLinkerContextCallback(SubstanceLinkerContext*, int, SubstanceUIDChangedCallback) override
    {
        return kSubstanceErrorUnavailable;
    }
    int CreateLinkerHandle(SubstanceLinkerHandle**, SubstanceLinkerContext*) override
    {
        return kSubstanceErrorUnavailable;
    }
    int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle*, const uint8_t*, size_t) override
    {
        return kSubstanceErrorUnavailable;
    }
    int SetOutputFormat(SubstanceLinkerHandle*, uint32_t*, int, int, int, const SubstanceOutputFormat&) override
    {
        return kSubstanceErrorUnavailable;
    }
    int SetConstantInput(SubstanceLinkerHandle*, uint32_t, const int32_t[4]) override
    {
        return kSubstanceErrorUnavailable;
    }
    int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle*, int, uint32_t) override
    {
        return kSubstanceErrorUnavailable;
    }
    int substanceLinkerHandleLink(SubstanceLinkerHandle*, const uint8_t**, size_t*) override
    {
        return kSubstanceErrorUnavailable;
    }
    int ReleaseLinkerHandle(SubstanceLinkerHandle*) override { return kSubstanceErrorUnavailable; }
    int ReleaseLinkerContext(SubstanceLinkerContext*) override { return kSubstanceErrorUnavailable; }
    int CreateContext(SubstanceContext**) override { return kSubstanceErrorUnavailable; }
    int ReleaseContext(SubstanceContext*) override { return kSubstanceErrorUnavailable; }
    int substanceHandleInit(SubstanceHandle**, SubstanceContext*, const uint8_t*, size_t, void*) override
    {
        return kSubstanceErrorUnavailable;
    }
    int DescribeInput(SubstanceHandle*, uint32_t, SubstanceInputDescription*) override
    {
        return kSubstanceErrorUnavailable;
    }
    int SetInputValue(SubstanceHandle*, uint32_t, const float[4]) override { return kSubstanceErrorUnavailable; }
    int RenderOutput(SubstanceHandle*, uint32_t, int, int, int*, dynamic_array<uint8_t>&) override
    {
        return kSubstanceErrorUnavailable;
    }
    int ReleaseHandle(SubstanceHandle*) override { return kSubstanceErrorUnavailable; }
};

NullProceduralTextureKit gNullKit;
// Borrowed, not owned: nothing here deletes it, so an installed kit must outlive its use.
IProceduralTextureKit* gKit = nullptr;
} // namespace

IProceduralTextureKit& GetProceduralTextureKit()
{
    return gKit != nullptr ? *gKit : gNullKit;
}

// Passing null brings the null kit back.
void SetProceduralTextureKit(IProceduralTextureKit* kit)
{
    gKit = kit;
}

int GetSubstancePixelFormat(int deviceFormat)
{
    switch (deviceFormat)
    {
    case kTexFormatDXT1: return 1;
    case kTexFormatDXT5: return 17;
    // Both PVRTC formats give 7, so the kit format alone cannot tell RGB from RGBA.
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4: return 7;
    case kTexFormatETC_RGB4: return 11;
    // Formats without a case of their own share 0; it is not an error signal.
    default: return 0;
    }
}
