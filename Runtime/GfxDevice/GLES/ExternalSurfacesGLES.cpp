/*
 * Keeps a heap record for each external colour or depth surface and hands out its address as a
 * render surface handle. The other calls reach the record through one lookup that checks a magic
 * number. A surface is created first, then given its framebuffer, then made the back buffer, which
 * is when that framebuffer reaches the device and GL. The GL textures, renderbuffers and
 * framebuffers are neither created nor deleted here.
 */
#include "Runtime/GfxDevice/GLES/ExternalSurfacesGLES.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// A handle points at the record; the record is never any other surface.
struct ExternalSurface
{
    ExternalSurfaceDesc desc;
    uint32_t magic = kMagic;
    static constexpr uint32_t kMagic = 0x45585453; // "EXTS"
};

// Gives null both for an empty handle and for an object without the magic, so callers treat the
// two alike.
ExternalSurface* Record(RenderSurfaceHandle handle)
{
    ExternalSurface* record = reinterpret_cast<ExternalSurface*>(handle.object);
    return record != nullptr && record->magic == ExternalSurface::kMagic ? record : nullptr;
}

RenderSurfaceHandle Create(RenderSurfaceHandle existing, bool color, unsigned glTexture,
                           unsigned glRenderbuffer, int width, int height, bool highPrecision, int samples,
                           bool backBuffer)
{
    ExternalSurface* record = Record(existing);
    // An existing handle that fails the lookup leads to a fresh record, not to an error.
    if (record == nullptr)
        record = ARDYN_NEW(ExternalSurface, kMemGfxDevice)();
    ExternalSurfaceDesc& desc = record->desc;
    if (glTexture != 0)
    {
        // A reused record keeps its texture ID and only registers the new GL name under it, so the
        // ID stays the same for its holders.
        if (desc.textureID == 0)
            desc.textureID = GfxDevice::CreateTextureID();
        GetGfxDevice().RegisterNativeTexture(desc.textureID, glTexture);
    }
    desc.glTexture = glTexture;
    desc.glRenderbuffer = glRenderbuffer;
    desc.width = width;
    desc.height = height;
    desc.samples = samples < 1 ? 1 : samples;
    desc.color = color;
    desc.highPrecision = highPrecision;
    desc.backBuffer = backBuffer;
    // Reuse drops the earlier registration: RegisterSurfaceFramebuffer has to be called again
    // before SetBackBufferSurfaces, or framebuffer 0 becomes the system framebuffer.
    desc.framebuffer = 0;
    return RenderSurfaceHandle(reinterpret_cast<RenderSurfaceBase*>(record));
}

void Destroy(RenderSurfaceHandle& surface)
{
    if (ExternalSurface* record = Record(surface))
    {
        GfxDevice& device = GetGfxDevice();
        // The device must let go of the handle before the record is freed, or its back buffer
        // would refer to released memory.
        if (device.GetBackBufferColorSurface() == surface)
            device.SetBackBufferColorSurface(RenderSurfaceHandle());
        if (device.GetBackBufferDepthSurface() == surface)
            device.SetBackBufferDepthSurface(RenderSurfaceHandle());
        record->magic = 0;
        ARDYN_DELETE(record, kMemGfxDevice);
    }
    surface = RenderSurfaceHandle();
}
} // namespace

RenderSurfaceHandle CreateExternalColorSurface(int api, RenderSurfaceHandle existing, unsigned glTexture,
                                               unsigned glRenderbuffer, int width, int height,
                                               bool use32bitColor, int samples, bool backBuffer)
{
    return Create(existing, true, glTexture, glRenderbuffer, width, height, use32bitColor, samples,
                  backBuffer);
}

RenderSurfaceHandle CreateExternalDepthSurface(int api, RenderSurfaceHandle existing, unsigned glTexture,
                                               unsigned glRenderbuffer, int width, int height,
                                               bool use24bitDepth, int samples, bool backBuffer)
{
    return Create(existing, false, glTexture, glRenderbuffer, width, height, use24bitDepth, samples,
                  backBuffer);
}

void DestroyExternalColorSurface(int api, RenderSurfaceHandle& surface)
{
    Destroy(surface);
}

void DestroyExternalDepthSurface(int api, RenderSurfaceHandle& surface)
{
    Destroy(surface);
}

void RegisterSurfaceFramebuffer(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth,
                                unsigned framebuffer)
{
    if (ExternalSurface* record = Record(color))
        record->desc.framebuffer = framebuffer;
    if (ExternalSurface* record = Record(depth))
        record->desc.framebuffer = framebuffer;
}

void SetBackBufferSurfaces(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    // The colour record's framebuffer wins; the depth record supplies it only when colour is not
    // an external surface. With neither, nothing changes.
    ExternalSurface* record = Record(color);
    if (record == nullptr)
        record = Record(depth);
    if (record == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetBackBufferColorSurface(color);
    device.SetBackBufferDepthSurface(depth);
    SetSystemFramebufferGLES(record->desc.framebuffer);
    if (IsGfxDevicePresent())
        gGL.BindFramebuffer(GL_FRAMEBUFFER, record->desc.framebuffer);
}

bool GetExternalSurfaceDesc(RenderSurfaceHandle surface, ExternalSurfaceDesc& desc)
{
    const ExternalSurface* record = Record(surface);
    if (record == nullptr)
        return false;
    desc = record->desc;
    return true;
}
