#pragma once

// The rendering surface of a display: the GL objects around its layer that
// the engine renders into, with an optional lower-resolution target texture
// (scaled up at present), a multisample buffer (resolved at present) and a
// depth buffer; and the GL context creation. Main thread only. Every
// surface function makes the surface's context current for its duration
// and restores the previous one.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GLContextEGL;
class GLLayer;
class ShellWindow;

struct ArdynRenderingSurface
{
    GLLayer* layer = nullptr;
    GLContextEGL* context = nullptr;
    // The video texture cache objects; there is no such cache here, so they
    // stay null and the target is an ordinary texture.
    void* cvTextureCache = nullptr;
    void* cvTextureCacheTexture = nullptr;
    void* cvPixelBuffer = nullptr;

    RenderSurfaceHandle ardynColorBuffer;
    RenderSurfaceHandle ardynDepthBuffer;
    // Only while a target or multisample buffer exists.
    RenderSurfaceHandle systemColorBuffer;
    RenderSurfaceHandle systemDepthBuffer;

    unsigned systemFB = 0;
    unsigned systemColorRB = 0;
    unsigned targetFB = 0;
    unsigned targetColorRT = 0;
    unsigned msaaFB = 0;
    unsigned msaaColorRB = 0;
    unsigned depthRB = 0;

    unsigned systemW = 0, systemH = 0;
    unsigned targetW = 0, targetH = 0;
    unsigned colorFormat = 0; // 0x8058 RGBA8 or 0x8D62 RGB565
    unsigned depthFormat = 0; // 0x81A5, 0x81A6 or 0x88F0
    int msaaSamples = 0;
    bool use32bitColor = false;
    bool use24bitDepth = false;
    bool allowScreenshot = false;
    bool useCVTextureCache = false;
    // On a window the system framebuffer is the window's own back buffer
    // (framebuffer 0): the surface makes no colour buffer for it, and
    // presenting shows it without a copy.
    bool drawsIntoWindow = false;
    // Headless the system framebuffer is the context's own screen
    // framebuffer: the surface makes no second one, and the names are the
    // context's to delete.
    bool systemBuffersOfContext = false;
    // The screen's framebuffer (the window's, or headless the context's) has
    // depth or stencil storage of its own. Screens are made without them (a
    // software rasteriser draws a colour-only framebuffer several times
    // faster); once a frame draws into one with a depth or stencil test, the
    // frames go through a target with a depth buffer instead
    // (screenNeedsDepth), blitted onto the screen.
    bool screenHasDepth = false;
    bool screenNeedsDepth = false;
};

struct RenderingSurfaceParams
{
    int samples = 0;
    // Below 1: the system size.
    int renderW = -1;
    int renderH = -1;
    bool use32bitColor = true;
    bool use24bitDepth = true;
    bool useCVTextureCache = false;
};

// Set once the device exists (callbackGfxInited).
struct GLESExtensionFlags
{
    bool discardFramebuffer = false;
    bool multisampleFramebuffer = false;
    bool packedDepthStencil = false;
};
GLESExtensionFlags& GetGLESExtensionFlags();
// API 3: all three; otherwise from the extension string.
void SetGLESExtensionFlagsForAPI(int api);

void CreateSystemBuffers(ArdynRenderingSurface* surface);
void DestroySystemBuffers(ArdynRenderingSurface* surface);
void CreateTargetBuffers(ArdynRenderingSurface* surface);
void DestroyTargetBuffers(ArdynRenderingSurface* surface);
void CreateDepthBuffer(ArdynRenderingSurface* surface);
void DestroyDepthBuffer(ArdynRenderingSurface* surface);
void CreateEngineSurfaces(ArdynRenderingSurface* surface);
void DestroyEngineSurfaces(ArdynRenderingSurface* surface);
// Resolve, pending screenshot, plug-in hook, lower-resolution blit, discard.
void PreparePresentRenderingSurface(ArdynRenderingSurface* surface, GLContextEGL* mainContext);
// The surface's engine colour and depth buffers become the render target.
void ActivateSurfaceBuffers(ArdynRenderingSurface* surface);
// After a frame drew into the surface's screen framebuffer with the depth or
// stencil test it lacks: gives the surface a target with a depth buffer for
// the frames to come and answers true (that frame, drawn wrongly, is not to
// be shown). Otherwise false.
bool GiveScreenSurfaceDepthIfNeeded(ArdynRenderingSurface* surface);
// The framebuffer the engine renders into: msaaFB, else targetFB, else
// systemFB.
unsigned RenderingFramebuffer(const ArdynRenderingSurface* surface);

// A context for the window (on its X11 window when it has one, headless of
// its size otherwise), sharing with share when given: API 3 first when the
// system is 7.0 or newer and the settings allow it, then API 2. Null when
// none could be made. The caller owns it (ReleaseGLContext).
GLContextEGL* CreateGLContext(GLContextEGL* share, ShellWindow* window);
void ReleaseGLContext(GLContextEGL* context);
// API 2 always; API 3 when targetGlesGraphics is above 1 or -1.
bool IsGLESAPIAllowed(int api);
// The initial target size and the main display's context (made current);
// answers 1. window, width, height and api are outputs.
int CreateGLContextForDevice(ShellWindow** window, int* width, int* height, int* api);

// Draws the target texture scaled over the whole system framebuffer.
void BlitTargetToScreen(unsigned texture, unsigned targetWidth, unsigned targetHeight, unsigned systemWidth,
                        unsigned systemHeight);
// The device forgets its cached GL state, keeping its matrices.
void InvalidateGraphicsState();

// The engine's stand-in texture for the target texture the blit draws.
struct LowerResBlitTexture
{
    TextureID textureID = 0;
    int width = 0;
    int height = 0;
    float texelSize[2] = {0.0f, 0.0f};
};
// Made on first use, never destroyed.
LowerResBlitTexture& GetLowerResBlitTexture();

// There is no video texture cache on this platform: these answer null or
// do nothing.
bool IsVideoTextureCacheAvailable();
void* CreateVideoTextureCache();
void FlushVideoTextureCache(void* cache);
void* CreateTextureFromImage(void* cache, void* image, int width, int height, unsigned format,
                             unsigned internalFormat, unsigned type);
unsigned GetVideoTextureName(void* cacheTexture);
void* CreateGLCompatiblePixelBuffer(int width, int height);
void* CreateCacheTargetTexture(void* cache, int width, int height, void** pixelBuffer);

// Prints "OpenGLES error 0x%04X in %s:%i\n" when GL reports an error.
void CheckGLError(const char* file, int line);
