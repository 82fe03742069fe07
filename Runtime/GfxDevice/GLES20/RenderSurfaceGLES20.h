#pragma once

#include <cstring>

#include "Runtime/GfxDevice/GLES/GLIncludes.h"
#include "Runtime/GfxDevice/GLES/RenderTargetSetGLES.h"
#include "Runtime/GfxDevice/RenderSurface.h"

// A colour or depth surface of the ES 2.0 device, backed by the GL texture
// of its texture ID or by a renderbuffer.
class RenderSurfaceGLES20 : public RenderSurfaceBase
{
public:
    enum Flags
    {
        kFlagMipMapped = 2,
        kFlagSRGB = 4,
        kFlagDepthCompare = 8,
        kFlagGenerateMips = 128
    };

    unsigned flags = 0;
    bool discardPending = false;
    bool clearPending = false;
    GLuint renderbuffer = 0;
    // Colour: the render-texture format; depth: 0 none, 1 16-bit, 2 24-bit.
    int format = 0;
    // Colour: kTexDim2D or kTexDimCUBE.
    int dimension = 2;
    // Depth: the surface holds stencil too.
    bool stencil = false;
};

// What one framebuffer renders into; compared byte for byte, so it has no
// padding and is always built from a zeroed value.
struct RenderTargetSetGLES20
{
    RenderSurfaceGLES20* colors[4];
    RenderSurfaceGLES20* depth;
    int colorCount;
    int mipLevel;
    int cubeFace;
    int reserved;

    RenderTargetSetGLES20() { std::memset(this, 0, sizeof(*this)); }
    bool operator==(const RenderTargetSetGLES20& other) const
    {
        return std::memcmp(this, &other, sizeof(*this)) == 0;
    }
    bool Uses(const RenderSurfaceGLES20* surface) const { return TargetSetUses(*this, surface); }
};

struct RenderTargetSetLessGLES20
{
    bool operator()(const RenderTargetSetGLES20& a, const RenderTargetSetGLES20& b) const
    {
        return std::memcmp(&a, &b, sizeof(a)) < 0;
    }
};

// The host's view of the ES 2.0 device: it wraps its own framebuffer's
// texture or renderbuffers in surface records and hands them over as the
// back buffer. Each works on the current device, which must be the ES 2.0
// one.
//
// A colour record (existing or new) of format 0 when is32Bit, else 5-6-5;
// texture names a GL texture or is 0, renderbuffer likewise.
RenderSurfaceHandle CreateBackBufferColorSurfaceGLES20(RenderSurfaceHandle existing, GLuint texture,
                                                       GLuint renderbuffer, int width, int height, bool is32Bit,
                                                       int samples, bool backBuffer);
// A depth record of 24 bits when is24Bit, else 16.
RenderSurfaceHandle CreateBackBufferDepthSurfaceGLES20(RenderSurfaceHandle existing, GLuint texture,
                                                       GLuint renderbuffer, int width, int height, bool is24Bit,
                                                       int samples, bool backBuffer);
// Frees a record made above; no GL calls.
void DestroyBackBufferSurfaceGLES20(RenderSurfaceHandle surface);
// The GL framebuffer that renders the pair (either may be null).
void RegisterFramebufferGLES20(RenderSurfaceHandle color, RenderSurfaceHandle depth, GLuint framebuffer);
// Makes the pair the device's back buffer and the current target.
void SetBackBufferSurfacesGLES20(RenderSurfaceHandle color, RenderSurfaceHandle depth);
