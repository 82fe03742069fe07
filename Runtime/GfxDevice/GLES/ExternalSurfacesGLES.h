#pragma once

// The host's framebuffers as the engine's render surfaces: the host wraps
// its renderbuffers and textures in external colour and depth surfaces,
// tells the device which framebuffer renders a pair, and makes a pair the
// back buffer. api is the host context's API (1 or 2: the ES 2.0 device,
// otherwise the ES 3.0 device).
//
// For now both devices share one record here: it remembers the GL names
// and the framebuffer registered for it, and making a pair the back buffer
// makes that framebuffer the device's system framebuffer.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// existing, when valid, is reused (its texture ID too).
RenderSurfaceHandle CreateExternalColorSurface(int api, RenderSurfaceHandle existing, unsigned glTexture,
                                               unsigned glRenderbuffer, int width, int height, bool use32bitColor,
                                               int samples, bool backBuffer);
RenderSurfaceHandle CreateExternalDepthSurface(int api, RenderSurfaceHandle existing, unsigned glTexture,
                                               unsigned glRenderbuffer, int width, int height, bool use24bitDepth,
                                               int samples, bool backBuffer);
void DestroyExternalColorSurface(int api, RenderSurfaceHandle& surface);
void DestroyExternalDepthSurface(int api, RenderSurfaceHandle& surface);
// The framebuffer that renders the pair.
void RegisterSurfaceFramebuffer(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth, unsigned framebuffer);
// The pair becomes the active render target and the default back buffer.
void SetBackBufferSurfaces(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth);

// What an external surface was made with (for the host's checks and tests);
// false for a handle that is not an external surface.
struct ExternalSurfaceDesc
{
    unsigned glTexture = 0;
    unsigned glRenderbuffer = 0;
    int width = 0;
    int height = 0;
    int samples = 0;
    bool color = false;
    bool highPrecision = false; // 32-bit colour or 24-bit depth
    bool backBuffer = false;
    unsigned framebuffer = 0;
    TextureID textureID = 0;
};
bool GetExternalSurfaceDesc(RenderSurfaceHandle surface, ExternalSurfaceDesc& desc);
