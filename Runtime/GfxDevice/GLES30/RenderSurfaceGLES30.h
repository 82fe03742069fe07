#pragma once

#include <cstddef>
#include <map>
#include <tuple>

#include "Runtime/GfxDevice/GLES/GLIncludes.h"
#include "Runtime/GfxDevice/RenderSurface.h"

class GfxDeviceGLES30;

// A render surface of the ES 3.0 device. Each kind attaches itself to the
// framebuffer bound to GL_FRAMEBUFFER.
class RenderSurfaceGLES30 : public RenderSurfaceBase
{
public:
    enum Kind
    {
        kKindTexture2D = 0,
        kKindTextureCube = 1,
        kKindRenderBuffer = 2,
        kKindRenderBufferCube = 3,
        kKindPlaceholder = 4
    };
    enum
    {
        kFlagDiscard = 1
    };

    int kind = kKindPlaceholder;
    GLenum glFormat = 0;
    unsigned flags = 0;

    virtual void AttachColor(int index, int face) {}
    virtual void AttachDepth(int face) {}
};

// What one framebuffer renders into. Ordered by the colour count, the depth
// surface, the face, then the colours.
struct FramebufferSetupGLES30
{
    int colorCount = 0;
    RenderSurfaceGLES30* colors[4] = {nullptr, nullptr, nullptr, nullptr};
    RenderSurfaceGLES30* depth = nullptr;
    int cubeFace = 0;

    bool Uses(const RenderSurfaceGLES30* surface) const;
    bool operator<(const FramebufferSetupGLES30& other) const
    {
        return std::tie(colorCount, depth, cubeFace, colors[0], colors[1], colors[2], colors[3]) <
               std::tie(other.colorCount, other.depth, other.cubeFace, other.colors[0], other.colors[1],
                        other.colors[2], other.colors[3]);
    }
};

struct FramebufferGLES30
{
    GLuint name = 0;
    FramebufferSetupGLES30 setup;
};

// The surface kinds: textures, renderbuffers (adopted from the host or
// made here) and six renderbuffers of a cube.
class RenderTexture2DGLES30 : public RenderSurfaceGLES30
{
public:
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;
};

class RenderTextureCubeGLES30 : public RenderSurfaceGLES30
{
public:
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;
};

class RenderBufferGLES30 : public RenderSurfaceGLES30
{
public:
    ~RenderBufferGLES30() override;
    // Adopts the name, or makes storage of the surface's format and size.
    void Create(GLuint adopt);
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;

    GLuint renderbuffer = 0;
};

class RenderBufferCubeGLES30 : public RenderSurfaceGLES30
{
public:
    ~RenderBufferCubeGLES30() override;
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;

    RenderBufferGLES30* faces[6] = {};
};

// The device's framebuffers, one per distinct setup, and the single-sample
// renderbuffers that resolves read through.
struct FramebufferCacheGLES30
{
    std::map<FramebufferSetupGLES30, FramebufferGLES30*> framebuffers;
    std::map<std::tuple<GLenum, int, int>, RenderBufferGLES30*> resolveBuffers;
};

// The host's entry points for its framebuffer while the ES 3.0 device is
// the current device. The colour surface wraps the host's GL texture (its
// texture ID is the one given or a new one, mapped to the texture) or its
// renderbuffer, as RGBA8 when is32Bit, else RGB565.
RenderSurfaceHandle CreateBackBufferColorSurfaceGLES30(TextureID* textureID, GLuint texture, GLuint renderbuffer,
                                                       int width, int height, bool is32Bit, int samples,
                                                       bool backBuffer);
// The same as a 24-bit depth, 8-bit stencil surface.
RenderSurfaceHandle CreateBackBufferDepthSurfaceGLES30(TextureID* textureID, GLuint texture, GLuint renderbuffer,
                                                       int width, int height, bool is32Bit, int samples,
                                                       bool backBuffer);
// The colour buffer of a window's own framebuffer (framebuffer 0 of its
// context), which has no renderbuffer name.
RenderSurfaceHandle CreateWindowColorSurfaceGLES30(int width, int height, bool is32Bit);
void DestroyBackBufferSurfaceGLES30(RenderSurfaceHandle surface);
// Enters the host's GL framebuffer for the pair; framebuffer 0 is the
// window's own.
void RegisterFramebufferGLES30(RenderSurfaceHandle color, RenderSurfaceHandle depth, GLuint framebuffer);
// Makes the pair's framebuffer the default one, binds it and draws into its
// first colour attachment.
void CreateDefaultFramebufferGLES30(RenderSurfaceHandle color, RenderSurfaceHandle depth);
