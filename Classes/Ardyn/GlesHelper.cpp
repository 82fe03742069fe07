/*
 * Builds and tears down the framebuffers a display surface renders through, wraps them in records
 * for the graphics device and brings the finished frame to the screen. The buffers are made in
 * order: the screen's own, the optional target texture and multisampled storage, depth, then the
 * engine records, each step reading what the earlier ones left in the surface. Present resolves
 * multisampling, takes captures, draws the target texture to the screen and discards what is no
 * longer needed. The extension flags, the surface serving as back buffer and a copy program for
 * one context are shared across these steps.
 */
#include "Classes/Ardyn/GlesHelper.h"

#include <cstdio>
#include <cstring>

#include "Classes/Ardyn/DeviceInfo.h"
#include "Classes/Ardyn/DisplayManager.h"
#include "Classes/Ardyn/RecordingBridge.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ProgramEntry.h"
#include "Platform/GL/GLContextEGL.h"
#include "Platform/GL/GLLayer.h"
#include "Platform/Shell/ShellWindow.h"
#include "Runtime/Bindings/DeviceMatrices.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/GLES30/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/ScreenCapture.h"

// Every GL call of the surface code is checked, and a failure only printed.
#define GLES_CHK(call)                                                                                       \
    do                                                                                                       \
    {                                                                                                        \
        call;                                                                                                \
        CheckGLError("Classes/Ardyn/GlesHelper", __LINE__);                                                  \
    } while (0)

namespace
{
// Multisampling, discarding and the packed depth-stencil format are decided from these, so
// SetGLESExtensionFlagsForAPI has to run before surface buffers are built.
GLESExtensionFlags gExtensionFlags;

// A surface without a context counts as API 2 and so takes the ES 2.0 path in the device switches
// below.
int SurfaceAPI(const ArdynRenderingSurface* surface)
{
    return surface->context != nullptr ? surface->context->GetRequestedAPI() : 2;
}

// The device the surface's buffers are handed to: the ES 2.0 device for
// API 1 and 2, the ES 3.0 device otherwise. None when there is no device
// yet, or when the device is not the one of the context's API (its entry
// points would work on the wrong records).
enum class SurfaceDevice
{
    // On this value the helpers return an empty handle or skip the device call, so a surface's GL
    // objects can be built before there is a device.
    kNone,
    kES20,
    kES30
};

SurfaceDevice DeviceForAPI(int api)
{
    if (!IsGfxDevicePresent())
        return SurfaceDevice::kNone;
    const SurfaceDevice wanted = api <= 2 ? SurfaceDevice::kES20 : SurfaceDevice::kES30;
    const int renderer = GetRealGfxDevice().GetRenderer();
    // For example, a context of API 3 with the ES 2.0 renderer wants kES30, fails this comparison,
    // and gets no device at all rather than the wrong one.
    if (renderer != (wanted == SurfaceDevice::kES20 ? kGfxRendererOpenGLES20 : kGfxRendererOpenGLES30))
    {
        ErrorStringMsg("Rendering surface: the graphics device (renderer %d) is not the one of the context's "
                       "API %d",
                       renderer, api);
        return SurfaceDevice::kNone;
    }
    return wanted;
}

// The surface whose engine buffers the device renders into; a rebuild of
// its buffers hands the new ones over at once, so the device never renders
// into the screen while present copies the surface's framebuffer over it.
const ArdynRenderingSurface* gBackBufferSurface = nullptr;

// The ES 3.0 device makes a new record each time; the old one goes first,
// keeping its texture ID for the same texture.
RenderSurfaceHandle CreateColorBuffer(int api, RenderSurfaceHandle existing, unsigned texture,
                                      unsigned renderbuffer, int width, int height, bool is32Bit, int samples)
{
    switch (DeviceForAPI(api))
    {
    case SurfaceDevice::kES20:
        return CreateBackBufferColorSurfaceGLES20(existing, texture, renderbuffer, width, height, is32Bit,
                                                  samples, true);
    case SurfaceDevice::kES30:
    {
        // Read before the destroy below, since the ID lives in the old record. With no old record
        // it is 0.
        TextureID textureID = existing.IsValid() ? existing.object->textureID : 0;
        if (existing.IsValid())
            DestroyBackBufferSurfaceGLES30(existing);
        return CreateBackBufferColorSurfaceGLES30(&textureID, texture, renderbuffer, width, height, is32Bit,
                                                  samples, true);
    }
    case SurfaceDevice::kNone:
        break;
    }
    // Callers tell through IsValid that no record was made.
    return RenderSurfaceHandle();
}

// The record of the window's own colour buffer, which has no GL name.
RenderSurfaceHandle CreateWindowColorBuffer(int api, RenderSurfaceHandle existing, int width, int height,
                                            bool is32Bit)
{
    switch (DeviceForAPI(api))
    {
    case SurfaceDevice::kES20:
        // Both GL names are 0 and the sample count is 1, because the window's buffer is neither a
        // texture nor a renderbuffer made here.
        return CreateBackBufferColorSurfaceGLES20(existing, 0, 0, width, height, is32Bit, 1, true);
    case SurfaceDevice::kES30:
        if (existing.IsValid())
            DestroyBackBufferSurfaceGLES30(existing);
        return CreateWindowColorSurfaceGLES30(width, height, is32Bit);
    case SurfaceDevice::kNone:
        break;
    }
    return RenderSurfaceHandle();
}

// The depth counterpart of CreateColorBuffer. It carries no texture ID over to the new record, and
// a renderbuffer of 0 is what CreateEngineSurfaces passes for the screen's pair, which has no
// depth storage of its own.
RenderSurfaceHandle CreateDepthBufferSurface(int api, RenderSurfaceHandle existing, unsigned renderbuffer,
                                             int width, int height, bool is24Bit, int samples)
{
    switch (DeviceForAPI(api))
    {
    case SurfaceDevice::kES20:
        return CreateBackBufferDepthSurfaceGLES20(existing, 0, renderbuffer, width, height, is24Bit, samples,
                                                  true);
    case SurfaceDevice::kES30:
        if (existing.IsValid())
            DestroyBackBufferSurfaceGLES30(existing);
        return CreateBackBufferDepthSurfaceGLES30(nullptr, 0, renderbuffer, width, height, is24Bit, samples,
                                                  true);
    case SurfaceDevice::kNone:
        break;
    }
    return RenderSurfaceHandle();
}

// Takes the handle by reference so that the caller's copy is emptied too. A second call on the
// same handle then stops at the IsValid check instead of destroying the record twice.
void DestroyBuffer(int api, RenderSurfaceHandle& surface)
{
    if (!surface.IsValid())
        return;
    switch (DeviceForAPI(api))
    {
    case SurfaceDevice::kES20:
        DestroyBackBufferSurfaceGLES20(surface);
        break;
    case SurfaceDevice::kES30:
        DestroyBackBufferSurfaceGLES30(surface);
        break;
    case SurfaceDevice::kNone:
        break;
    }
    surface = RenderSurfaceHandle();
}

// The framebuffer has to be the one the pair's storage is attached to: RenderingFramebuffer for
// the engine's pair, systemFB for the screen's.
void RegisterBuffers(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth, unsigned framebuffer)
{
    switch (DeviceForAPI(api))
    {
    case SurfaceDevice::kES20:
        RegisterFramebufferGLES20(color, depth, framebuffer);
        break;
    case SurfaceDevice::kES30:
        RegisterFramebufferGLES30(color, depth, framebuffer);
        break;
    case SurfaceDevice::kNone:
        break;
    }
}

// The pair becomes the device's back buffer and current target.
void MakeBackBuffer(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    // Without a colour record the device keeps its present back buffer. The depth handle is passed
    // on unchecked.
    if (!color.IsValid())
        return;
    switch (DeviceForAPI(api))
    {
    case SurfaceDevice::kES20:
        SetBackBufferSurfacesGLES20(color, depth);
        break;
    case SurfaceDevice::kES30:
        CreateDefaultFramebufferGLES30(color, depth);
        break;
    case SurfaceDevice::kNone:
        break;
    }
}

// The surface's system framebuffer is the screen's own: the window's back
// buffer, or headless the context's screen framebuffer.
bool DrawsIntoScreen(const ArdynRenderingSurface* surface)
{
    return surface->drawsIntoWindow || surface->systemBuffersOfContext;
}

// Drawn straight into a screen framebuffer without depth, the device notes
// the draws that needed depth.
void NoteBackBufferDepth(const ArdynRenderingSurface* surface)
{
    if (!IsGfxDevicePresent())
        return;
    // Once a target or multisampled framebuffer exists, RenderingFramebuffer is no longer systemFB
    // and the result is false, because CreateDepthBuffer gives that framebuffer a depth buffer of
    // its own.
    const bool depthless = DrawsIntoScreen(surface) && !surface->screenHasDepth &&
                           RenderingFramebuffer(surface) == surface->systemFB;
    GetGfxDevice().SetBackBufferHasDepth(!depthless);
}

// Whether the screen's framebuffer came with depth or stencil storage.
void NoteScreenDepth(ArdynRenderingSurface* surface)
{
    // Starting from zero makes a query that fails count as no storage.
    GLint depthBits = 0, stencilBits = 0;
    // The bit counts are those of the bound framebuffer, so the bind has to come before the
    // queries. It stays bound afterwards.
    GLES_CHK(gGL.BindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
    GLES_CHK(gGL.GetIntegerv(GL_DEPTH_BITS, &depthBits));
    GLES_CHK(gGL.GetIntegerv(GL_STENCIL_BITS, &stencilBits));
    surface->screenHasDepth = depthBits > 0 || stencilBits > 0;
}

// Asking for samples is not enough: with msaaSamples at 4 but no multisample support this is
// false, and the storage below is allocated with a single sample.
bool UsesMultisampling(const ArdynRenderingSurface* surface)
{
    return surface->msaaSamples > 1 && gExtensionFlags.multisampleFramebuffer;
}

// Allocates storage for whichever renderbuffer is bound, so the caller binds first. Multisampled
// colour and depth both go through here, which keeps their sample counts equal; a framebuffer with
// differing counts would be incomplete.
void StorageOfTargetSize(const ArdynRenderingSurface* surface, GLenum format)
{
    // GLES_CHK expands to a single do/while statement, which is why it can stand without braces
    // between if and else.
    if (UsesMultisampling(surface))
        GLES_CHK(gGL.RenderbufferStorageMultisample(GL_RENDERBUFFER, surface->msaaSamples, format,
                                                    GLsizei(surface->targetW), GLsizei(surface->targetH)));
    else
        GLES_CHK(gGL.RenderbufferStorage(GL_RENDERBUFFER, format, GLsizei(surface->targetW),
                                         GLsizei(surface->targetH)));
}

// Discards attachments through the API's own entry point; nothing without
// one.
void DiscardAttachments(int api, GLenum target, int count, const GLenum* attachments)
{
    // Discarded contents are undefined afterwards, so a caller names only attachments that nothing
    // will read again.
    if (api >= 3)
        GLES_CHK(gGL.InvalidateFramebuffer(target, count, attachments));
    else if (gExtensionFlags.discardFramebuffer)
        GLES_CHK(gGL.DiscardFramebuffer(target, count, attachments));
}

// The copy shader the blit draws with: the texture over the whole target.
const char kBlitVertexShader[] =
    "attribute vec2 position;\n"
    "varying vec2 uv;\n"
    "void main() { uv = position * 0.5 + 0.5; gl_Position = vec4(position, 0.0, 1.0); }\n";
// The precision line is required: GLSL ES gives fragment shaders no default precision for floats.
const char kBlitFragmentShader[] = "precision mediump float;\n"
                                   "uniform sampler2D source;\n"
                                   "varying vec2 uv;\n"
                                   "void main() { gl_FragColor = texture2D(source, uv); }\n";

// Returns 0 on failure, after deleting the shader, and BlitProgram tests for that 0. The null
// length array tells GL that the text ends at its terminating zero.
GLuint CompileBlitShader(GLenum kind, const char* text)
{
    GLuint shader = gGL.CreateShader(kind);
    gGL.ShaderSource(shader, 1, &text, nullptr);
    gGL.CompileShader(shader);
    GLint compiled = 0;
    gGL.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
    {
        ErrorString("Blit: the copy shader does not compile");
        gGL.DeleteShader(shader);
        return 0;
    }
    return shader;
}

// The copy program belongs to the context it was made in; another context
// (the old one released) makes its own.
struct BlitProgramRecord
{
    // Compared by address only. ReleaseGLContext therefore clears the record, since a new context
    // could be allocated at the same address and would inherit a program name that does not exist
    // in it.
    const GLContextEGL* context = nullptr;
    GLuint program = 0;
    // Remembers failures as well: program then stays 0 and the shaders are not compiled, nor the
    // error logged, again for each frame.
    bool tried = false;
};
BlitProgramRecord gBlitProgram;

GLuint BlitProgram()
{
    const GLContextEGL* current = GLContextEGL::GetCurrent();
    // The tried flag is needed besides the context, because an untouched record holds a null
    // context and would match when no context is current.
    if (gBlitProgram.tried && gBlitProgram.context == current)
        return gBlitProgram.program;
    gBlitProgram = BlitProgramRecord();
    gBlitProgram.context = current;
    gBlitProgram.tried = true;
    // A reference into the record, so the reset to 0 after a failed link is also what later calls
    // return.
    GLuint& program = gBlitProgram.program;
    const GLuint vertex = CompileBlitShader(GL_VERTEX_SHADER, kBlitVertexShader);
    const GLuint fragment = CompileBlitShader(GL_FRAGMENT_SHADER, kBlitFragmentShader);
    if (vertex == 0 || fragment == 0)
        return 0;
    program = gGL.CreateProgram();
    gGL.AttachShader(program, vertex);
    gGL.AttachShader(program, fragment);
    // An attribute location takes effect only at link time, so this must precede LinkProgram.
    // DrawCopyQuad feeds its corners to attribute 0.
    gGL.BindAttribLocation(program, 0, "position");
    gGL.LinkProgram(program);
    // The program still holds the attached shaders; GL frees them when the program itself goes.
    gGL.DeleteShader(vertex);
    gGL.DeleteShader(fragment);
    GLint linked = 0;
    gGL.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        ErrorString("Blit: the copy program does not link");
        gGL.DeleteProgram(program);
        program = 0;
        return 0;
    }
    // Uniform1i writes to the program in use, so the program is made current first. The sampler is
    // set once to unit 0, the unit DrawCopyQuad binds the texture on.
    gGL.UseProgram(program);
    gGL.Uniform1i(gGL.GetUniformLocation(program, "source"), 0);
    return program;
}

// Draws the texture over the whole viewport and puts back the GL state the
// draw touched.
void DrawCopyQuad(GLuint texture, int api)
{
    const GLuint program = BlitProgram();
    // Nothing is drawn without a program; the screen then keeps the black that BlitTargetToScreen
    // cleared it to.
    if (program == 0)
        return;
    GLint previousProgram = 0, previousUnit = 0, previousTexture = 0, previousBuffer = 0, previousArray = 0;
    gGL.GetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    gGL.GetIntegerv(GL_ACTIVE_TEXTURE, &previousUnit);
    gGL.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    // The corners come from client memory, which ES 3.0 accepts only while vertex array object 0
    // is bound. Core ES 2.0 has no such objects, so the query is left out there.
    if (api >= 3)
    {
        gGL.GetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousArray);
        gGL.BindVertexArray(0);
    }
    gGL.ActiveTexture(GL_TEXTURE0);
    // This binding is kept per texture unit, so unit 0 has to be active before it is asked for.
    gGL.GetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);

    // A triangle strip in the order bottom left, bottom right, top left, top right. The vertex
    // shader maps -1 to 0 and 1 to 1, so the corner (1, -1) samples the texture at (1, 0).
    static const float kCorners[8] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    gGL.UseProgram(program);
    gGL.BindTexture(GL_TEXTURE_2D, texture);
    // With no buffer bound, the last argument of VertexAttribPointer is an address in memory and
    // not an offset into a buffer.
    gGL.BindBuffer(GL_ARRAY_BUFFER, 0);
    gGL.EnableVertexAttribArray(0);
    gGL.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kCorners);
    GLES_CHK(gGL.DrawArrays(GL_TRIANGLE_STRIP, 0, 4));

    // The device's record of enabled attributes starts again from none.
    ResetVertexAttributesGLES();
    gGL.BindBuffer(GL_ARRAY_BUFFER, GLuint(previousBuffer));
    // Put back while unit 0 is still active; after the next line the bind could land on another
    // unit.
    gGL.BindTexture(GL_TEXTURE_2D, GLuint(previousTexture));
    gGL.ActiveTexture(GLenum(previousUnit));
    gGL.UseProgram(GLuint(previousProgram));
    if (api >= 3)
        gGL.BindVertexArray(GLuint(previousArray));
}
} // namespace

// Hands out the record itself, not a copy, so a change made through it counts from the next check
// on.
GLESExtensionFlags& GetGLESExtensionFlags()
{
    return gExtensionFlags;
}

// ES 3.0 has all three features in its core, so exactly 3 sets them without asking. Any other
// value goes by the extension names the driver reports.
void SetGLESExtensionFlagsForAPI(int api)
{
    if (api == 3)
    {
        gExtensionFlags.discardFramebuffer = gExtensionFlags.multisampleFramebuffer =
            gExtensionFlags.packedDepthStencil = true;
        return;
    }
    gExtensionFlags.discardFramebuffer = QueryExtension("GL_EXT_discard_framebuffer");
    gExtensionFlags.multisampleFramebuffer = QueryExtension("GL_APPLE_framebuffer_multisample");
    gExtensionFlags.packedDepthStencil = QueryExtension("GL_OES_packed_depth_stencil");
}

// GetError hands back a recorded error and clears it. Since some calls here are not followed by a
// check, the error printed may come from an earlier call than the one at the given line.
void CheckGLError(const char* file, int line)
{
    const GLenum error = gGL.GetError();
    if (error != GL_NO_ERROR)
        PrintToConsole("OpenGLES error 0x%04X in %s:%i\n", unsigned(error), file, line);
}

// The framebuffer the engine draws into: multisampled first, then the target, then the screen's. A
// result of 0 is valid and means the window's back buffer.
unsigned RenderingFramebuffer(const ArdynRenderingSurface* surface)
{
    if (surface->msaaFB != 0)
        return surface->msaaFB;
    if (surface->targetFB != 0)
        return surface->targetFB;
    return surface->systemFB;
}

// Sets up the screen's side in one of three ways: the window's back buffer, the framebuffer of a
// headless context, or names generated here when there is no context. It has to run before
// CreateTargetBuffers, which reads the draws-into-screen flags and screenHasDepth.
void CreateSystemBuffers(ArdynRenderingSurface* surface)
{
    GLContextScope scope(surface->context);
    // Dropping the old buffers first lets the function be called again for a rebuild, and leaves
    // systemFB and systemColorRB at 0 for the window case below.
    DestroySystemBuffers(surface);
    if (surface->layer != nullptr)
    {
        surface->layer->SetOpaque(true);
        surface->layer->SetDrawableProperties(false, surface->use32bitColor);
    }
    // CreateTargetBuffers allocates the multisampled colour storage in this format.
    surface->colorFormat = surface->use32bitColor ? 0x8058 : 0x8D62;
    surface->drawsIntoWindow = surface->context != nullptr && !surface->context->IsHeadless();
    if (surface->drawsIntoWindow)
    {
        // The window's back buffer is the system framebuffer: drawn into
        // directly, shown by the swap.
        if (surface->layer != nullptr)
            surface->layer->UseWindowStorage(*surface->context);
        // Asked only after the layer has taken the window's storage. The framebuffer queried is 0,
        // the window's own.
        NoteScreenDepth(surface);
        return;
    }
    if (surface->context != nullptr)
    {
        // Nobody sees a headless screen: the frame is drawn into the
        // context's screen framebuffer, given the layer's size.
        if (surface->layer != nullptr)
            surface->layer->UseWindowStorage(*surface->context);
        surface->systemFB = surface->context->GetSystemFramebuffer();
        surface->systemColorRB = surface->context->GetSystemColorRenderbuffer();
        // Marks the two names as borrowed, so DestroySystemBuffers leaves their deletion to the
        // context.
        surface->systemBuffersOfContext = true;
        NoteScreenDepth(surface);
        return;
    }
    // On this path neither drawsIntoWindow nor systemBuffersOfContext is set, so the names belong
    // to the surface and DestroySystemBuffers deletes them.
    GLES_CHK(gGL.GenRenderbuffers(1, &surface->systemColorRB));
    GLES_CHK(gGL.BindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
    CheckGLError("Classes/Ardyn/GlesHelper", __LINE__);
    GLES_CHK(gGL.GenFramebuffers(1, &surface->systemFB));
    GLES_CHK(gGL.BindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
    GLES_CHK(gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                         surface->systemColorRB));
}

void DestroySystemBuffers(ArdynRenderingSurface* surface)
{
    GLContextScope scope(surface->context);
    GLES_CHK(gGL.BindRenderbuffer(GL_RENDERBUFFER, 0));
    GLES_CHK(gGL.BindFramebuffer(GL_FRAMEBUFFER, 0));
    // Has to come before the deletions: with the borrowed names set to 0 here, the checks below
    // pass them over.
    if (surface->systemBuffersOfContext)
    {
        // The context's own: only forgotten.
        surface->systemColorRB = 0;
        surface->systemFB = 0;
        surface->systemBuffersOfContext = false;
    }
    if (surface->systemColorRB != 0)
    {
        // The layer's storage goes with the renderbuffer.
        GLES_CHK(gGL.DeleteRenderbuffers(1, &surface->systemColorRB));
        surface->systemColorRB = 0;
    }
    // With a target or multisampled framebuffer the depth buffer is attached there instead, and is
    // left for DestroyDepthBuffer.
    if (surface->targetFB == 0 && surface->msaaFB == 0 && surface->depthRB != 0)
    {
        // It was attached to the system framebuffer.
        GLES_CHK(gGL.DeleteRenderbuffers(1, &surface->depthRB));
        surface->depthRB = 0;
    }
    if (surface->systemFB != 0)
    {
        GLES_CHK(gGL.DeleteFramebuffers(1, &surface->systemFB));
        surface->systemFB = 0;
    }
}

void CreateTargetBuffers(ArdynRenderingSurface* surface)
{
    GLContextScope scope(surface->context);
    DestroyTargetBuffers(surface);
    // Once a frame has needed depth that the screen lacks, a target is made even at the screen's
    // own size, because a depth buffer can be attached to it.
    const bool depthTarget = DrawsIntoScreen(surface) && surface->screenNeedsDepth && !surface->screenHasDepth;
    // A 1280x720 target on a 1920x1080 screen gets a texture to be scaled up at present. With
    // equal sizes and neither other condition, targetFB stays 0 and the engine draws into the
    // screen or the multisampled buffer.
    if (surface->systemW != surface->targetW || surface->systemH != surface->targetH ||
        surface->useCVTextureCache || depthTarget)
    {
        if (surface->useCVTextureCache)
            surface->cvTextureCache = CreateVideoTextureCache();
        // CreateVideoTextureCache returns null, so an ordinary texture is generated even when
        // useCVTextureCache is set.
        if (surface->cvTextureCache != nullptr)
        {
            surface->cvTextureCacheTexture =
                CreateCacheTargetTexture(surface->cvTextureCache, int(surface->targetW),
                                         int(surface->targetH), &surface->cvPixelBuffer);
            surface->targetColorRT = GetVideoTextureName(surface->cvTextureCacheTexture);
        }
        else
            GLES_CHK(gGL.GenTextures(1, &surface->targetColorRT));
        GLES_CHK(gGL.BindTexture(GL_TEXTURE_2D, surface->targetColorRT));
        // The texture has a single level, and GL's default minifying filter expects mipmaps, so
        // without this line it would be incomplete and sample black. Linear filtering also smooths
        // the scaling to the screen.
        GLES_CHK(gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GLES_CHK(gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        // Core ES 2.0 samples textures whose sides are not powers of two, as screen sizes usually
        // are, only with clamped edges.
        GLES_CHK(gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLES_CHK(gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        if (surface->cvTextureCache == nullptr)
        {
            if (surface->use32bitColor)
                GLES_CHK(gGL.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(surface->targetW),
                                        GLsizei(surface->targetH), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
            else
                GLES_CHK(gGL.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB, GLsizei(surface->targetW),
                                        GLsizei(surface->targetH), 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                                        nullptr));
        }
        GLES_CHK(gGL.GenFramebuffers(1, &surface->targetFB));
        GLES_CHK(gGL.BindFramebuffer(GL_FRAMEBUFFER, surface->targetFB));
        GLES_CHK(gGL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                          surface->targetColorRT, 0));
        GLES_CHK(gGL.BindTexture(GL_TEXTURE_2D, 0));
    }
    // Independent of the texture above: both may exist, in which case the engine draws into msaaFB
    // and present resolves it into targetFB. Without a texture it resolves into systemFB.
    if (gExtensionFlags.multisampleFramebuffer && surface->msaaSamples > 1)
    {
        GLES_CHK(gGL.GenRenderbuffers(1, &surface->msaaColorRB));
        GLES_CHK(gGL.BindRenderbuffer(GL_RENDERBUFFER, surface->msaaColorRB));
        GLES_CHK(gGL.GenFramebuffers(1, &surface->msaaFB));
        GLES_CHK(gGL.BindFramebuffer(GL_FRAMEBUFFER, surface->msaaFB));
        StorageOfTargetSize(surface, surface->colorFormat);
        GLES_CHK(gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                             surface->msaaColorRB));
    }
}

void DestroyTargetBuffers(ArdynRenderingSurface* surface)
{
    GLContextScope scope(surface->context);
    // Only a texture generated by CreateTargetBuffers is deleted by name; one that came from a
    // cache texture would belong to that object.
    if (surface->targetColorRT != 0 && surface->cvTextureCacheTexture == nullptr)
        GLES_CHK(gGL.DeleteTextures(1, &surface->targetColorRT));
    surface->targetColorRT = 0;
    // No cache objects are ever made here; the handles only go back to null.
    surface->cvTextureCacheTexture = surface->cvPixelBuffer = surface->cvTextureCache = nullptr;
    if (surface->targetFB != 0)
        GLES_CHK(gGL.DeleteFramebuffers(1, &surface->targetFB));
    if (surface->msaaColorRB != 0)
        GLES_CHK(gGL.DeleteRenderbuffers(1, &surface->msaaColorRB));
    if (surface->msaaFB != 0)
        GLES_CHK(gGL.DeleteFramebuffers(1, &surface->msaaFB));
    // With these at 0, RenderingFramebuffer falls back to the screen's framebuffer.
    surface->targetFB = surface->msaaColorRB = surface->msaaFB = 0;
}

// Has to follow CreateTargetBuffers, since it attaches to whatever RenderingFramebuffer returns.
// With multisampling that is msaaFB, and the storage gets the same sample count as its colour
// buffer.
void CreateDepthBuffer(ArdynRenderingSurface* surface)
{
    GLContextScope scope(surface->context);
    DestroyDepthBuffer(surface);
    surface->depthFormat = surface->use24bitDepth ? 0x81A6 : 0x81A5;
    // The packed format is chosen only for 24-bit depth with the extension present, and is the one
    // format for which a stencil attachment is made below.
    if (surface->use24bitDepth && gExtensionFlags.packedDepthStencil)
        surface->depthFormat = 0x88F0;
    // Drawn straight into the screen's framebuffer, the engine uses the
    // screen's own depth buffer, if it has one.
    if (DrawsIntoScreen(surface) && RenderingFramebuffer(surface) == surface->systemFB)
        return;
    GLES_CHK(gGL.GenRenderbuffers(1, &surface->depthRB));
    GLES_CHK(gGL.BindRenderbuffer(GL_RENDERBUFFER, surface->depthRB));
    StorageOfTargetSize(surface, surface->depthFormat);
    GLES_CHK(gGL.BindFramebuffer(GL_FRAMEBUFFER, RenderingFramebuffer(surface)));
    GLES_CHK(
        gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface->depthRB));
    // The same renderbuffer goes to both attachment points, since it holds depth and stencil
    // together.
    if (surface->depthFormat == 0x88F0)
        GLES_CHK(gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                             surface->depthRB));
}

void DestroyDepthBuffer(ArdynRenderingSurface* surface)
{
    GLContextScope scope(surface->context);
    if (surface->depthRB != 0)
        GLES_CHK(gGL.DeleteRenderbuffers(1, &surface->depthRB));
    surface->depthRB = 0;
}

// Needs the GL buffers finished, because it wraps their names. Call it again after any of them has
// been rebuilt, or the records would go on naming deleted objects.
void CreateEngineSurfaces(ArdynRenderingSurface* surface)
{
    GLContextScope scope(surface->context);
    const int api = SurfaceAPI(surface);
    unsigned colorTexture = 0;
    unsigned colorRenderbuffer = surface->systemColorRB;
    // The colour storage follows the order of RenderingFramebuffer: multisampled renderbuffer,
    // target texture, screen. At most one of the two names ends up nonzero.
    if (surface->msaaColorRB != 0)
        colorRenderbuffer = surface->msaaColorRB;
    else if (surface->targetColorRT != 0)
    {
        colorTexture = surface->targetColorRT;
        colorRenderbuffer = 0;
    }
    // Both names are 0 only when the engine draws straight into the window.
    if (surface->drawsIntoWindow && colorTexture == 0 && colorRenderbuffer == 0)
        surface->ardynColorBuffer = CreateWindowColorBuffer(api, surface->ardynColorBuffer, int(surface->targetW),
                                                            int(surface->targetH), surface->use32bitColor);
    else
        surface->ardynColorBuffer =
            CreateColorBuffer(api, surface->ardynColorBuffer, colorTexture, colorRenderbuffer,
                              int(surface->targetW), int(surface->targetH), surface->use32bitColor,
                              surface->msaaSamples);
    surface->ardynDepthBuffer =
        CreateDepthBufferSurface(api, surface->ardynDepthBuffer, surface->depthRB, int(surface->targetW),
                                 int(surface->targetH), surface->use24bitDepth, surface->msaaSamples);
    RegisterBuffers(api, surface->ardynColorBuffer, surface->ardynDepthBuffer, RenderingFramebuffer(surface));
    if (surface->msaaFB != 0 || surface->targetFB != 0)
    {
        // The screen's own pair, which the lower-resolution blit draws into;
        // the system framebuffer has no depth buffer.
        if (surface->drawsIntoWindow)
            surface->systemColorBuffer = CreateWindowColorBuffer(api, surface->systemColorBuffer,
                                                                 int(surface->systemW), int(surface->systemH),
                                                                 surface->use32bitColor);
        else
            surface->systemColorBuffer =
                CreateColorBuffer(api, surface->systemColorBuffer, 0, surface->systemColorRB,
                                  int(surface->systemW), int(surface->systemH), surface->use32bitColor, 1);
        surface->systemDepthBuffer =
            CreateDepthBufferSurface(api, surface->systemDepthBuffer, 0, int(surface->systemW),
                                     int(surface->systemH), surface->use24bitDepth, 1);
        RegisterBuffers(api, surface->systemColorBuffer, surface->systemDepthBuffer, surface->systemFB);
    }
    else
    {
        // Drawing straight into the screen, the engine's pair already is the screen's, so a second
        // pair from an earlier setup is dropped.
        DestroyBuffer(api, surface->systemColorBuffer);
        DestroyBuffer(api, surface->systemDepthBuffer);
    }
    // Done last, once the new records are registered. A surface that is not the active one changes
    // nothing on the device.
    if (gBackBufferSurface == surface)
    {
        MakeBackBuffer(api, surface->ardynColorBuffer, surface->ardynDepthBuffer);
        NoteBackBufferDepth(surface);
    }
}

void DestroyEngineSurfaces(ArdynRenderingSurface* surface)
{
    const int api = SurfaceAPI(surface);
    // Forgotten first, so a later CreateEngineSurfaces does not make this surface the back buffer
    // again until ActivateSurfaceBuffers asks for it.
    if (gBackBufferSurface == surface)
        gBackBufferSurface = nullptr;
    DestroyBuffer(api, surface->ardynColorBuffer);
    DestroyBuffer(api, surface->ardynDepthBuffer);
    DestroyBuffer(api, surface->systemColorBuffer);
    DestroyBuffer(api, surface->systemDepthBuffer);
}

void ActivateSurfaceBuffers(ArdynRenderingSurface* surface)
{
    // No records were made, for instance because there is no device yet, so the surface that was
    // active before stays active.
    if (!surface->ardynColorBuffer.IsValid())
        return;
    gBackBufferSurface = surface;
    MakeBackBuffer(SurfaceAPI(surface), surface->ardynColorBuffer, surface->ardynDepthBuffer);
    NoteBackBufferDepth(surface);
}

// Returns true only when the buffers were rebuilt. It reacts to draws already made, so the new
// depth buffer serves the frames that follow.
bool GiveScreenSurfaceDepthIfNeeded(ArdynRenderingSurface* surface)
{
    if (!IsGfxDevicePresent() || gBackBufferSurface != surface)
        return false;
    GfxDevice& device = GetGfxDevice();
    if (!device.WasDepthNeededInBackBuffer())
        return false;
    // Cleared before the checks below, so that a note about a surface that cannot or need not
    // change is not found again on the next call.
    device.ForgetDepthNeededInBackBuffer();
    if (!DrawsIntoScreen(surface) || surface->screenHasDepth || surface->screenNeedsDepth)
        return false;
    PrintToConsole("The frame drew with a depth or stencil test: from now on the screen's frames are drawn into "
                   "a target with depth and stencil buffers\n");
    // Set before the rebuild, because CreateTargetBuffers reads it. It stays set, so later
    // rebuilds keep the depth target and this function does not rebuild a second time.
    surface->screenNeedsDepth = true;
    // The order matters: the target framebuffer must exist before depth is attached to it, and
    // both before the engine records wrap their names.
    CreateTargetBuffers(surface);
    CreateDepthBuffer(surface);
    CreateEngineSurfaces(surface);
    // The rebuild changed GL bindings with direct calls, so what the device remembers of them no
    // longer holds.
    InvalidateGraphicsState();
    return true;
}

// Works in three stages: resolve and captures under the surface's context, the draw to the screen
// under mainContext, then the discards under the surface's context again.
void PreparePresentRenderingSurface(ArdynRenderingSurface* surface, GLContextEGL* mainContext)
{
    const int api = SurfaceAPI(surface);
    {
        GLContextScope scope(surface->context);
        if (UsesMultisampling(surface))
        {
            const GLuint destination = surface->targetFB != 0 ? surface->targetFB : surface->systemFB;
            GLES_CHK(gGL.BindFramebuffer(GL_READ_FRAMEBUFFER, surface->msaaFB));
            GLES_CHK(gGL.BindFramebuffer(GL_DRAW_FRAMEBUFFER, destination));
            const GLenum depthStencil[2] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
            // Only colour is resolved, so depth and stencil can go before the copy and need not be
            // written out.
            DiscardAttachments(api, GL_READ_FRAMEBUFFER, 2, depthStencil);
            // Both rectangles have the target's size, as ES 3.0 demands when resolving
            // multisampled storage. Any scaling is left to BlitTargetToScreen.
            if (api >= 3)
                GLES_CHK(gGL.BlitFramebuffer(0, 0, GLint(surface->targetW), GLint(surface->targetH), 0, 0,
                                             GLint(surface->targetW), GLint(surface->targetH),
                                             GL_COLOR_BUFFER_BIT, GL_NEAREST));
            else
                GLES_CHK(gGL.ResolveMultisampleFramebuffer());
        }
        // Captures come after the resolve and read the single-sampled framebuffer, since pixels
        // cannot be read directly from a multisampled one.
        if (surface->allowScreenshot && IsScreenshotRequested())
        {
            GLES_CHK(gGL.BindFramebuffer(GL_FRAMEBUFFER,
                                         surface->targetFB != 0 ? surface->targetFB : surface->systemFB));
            CaptureRequestedScreenshot();
        }
        if (IsRecordingFrameWanted())
        {
            GLES_CHK(gGL.BindFramebuffer(GL_FRAMEBUFFER,
                                         surface->targetFB != 0 ? surface->targetFB : surface->systemFB));
            // The size is the target's, not the screen's, as the frame has not been scaled yet.
            CaptureRecordingFrame(int(surface->targetW), int(surface->targetH));
        }
    }
    // Sent once the frame is resolved and captured, but before it is drawn to the screen.
    SendToRenderDelegate(kRenderPluginOnFrameResolved);
    // Without a target texture the frame is already in the system framebuffer, drawn there
    // directly or resolved into it.
    if (surface->targetColorRT != 0)
    {
        GLContextScope scope(mainContext);
        if (!surface->systemColorBuffer.IsValid() || !surface->systemDepthBuffer.IsValid())
            AssertString("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        // The device now draws into the screen's pair, while gBackBufferSurface is left as it was.
        // ActivateSurfaceBuffers brings the engine's own pair back.
        MakeBackBuffer(api, surface->systemColorBuffer, surface->systemDepthBuffer);
        BlitTargetToScreen(surface->targetColorRT, surface->targetW, surface->targetH, surface->systemW,
                           surface->systemH);
    }
    // Comes last because the target texture was the source of the draw above and had to keep its
    // contents until then.
    if (gExtensionFlags.discardFramebuffer)
    {
        GLContextScope scope(surface->context);
        const GLenum all[3] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (surface->msaaFB != 0)
        {
            GLES_CHK(gGL.BindFramebuffer(GL_READ_FRAMEBUFFER, surface->msaaFB));
            DiscardAttachments(api, GL_READ_FRAMEBUFFER, 3, all);
        }
        if (surface->targetFB != 0)
        {
            GLES_CHK(gGL.BindFramebuffer(GL_FRAMEBUFFER, surface->targetFB));
            DiscardAttachments(api, GL_FRAMEBUFFER, 3, all);
        }
        GLES_CHK(gGL.BindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
        // The window's own framebuffer names its buffers, not attachments.
        const GLenum windowDepthStencil[2] = {GL_DEPTH, GL_STENCIL};
        // Starting at all + 1 skips the colour entry: the screen's colour is the finished frame
        // and must survive until it is shown.
        DiscardAttachments(api, GL_FRAMEBUFFER, 2, surface->systemFB == 0 ? windowDepthStencil : all + 1);
    }
}

LowerResBlitTexture& GetLowerResBlitTexture()
{
    static LowerResBlitTexture texture;
    // The engine's ID is made on the first call and kept, so later blits reuse it whichever GL
    // texture it then stands for.
    if (texture.textureID == 0)
        texture.textureID = GfxDevice::CreateTextureID();
    return texture;
}

void BlitTargetToScreen(unsigned texture, unsigned targetWidth, unsigned targetHeight, unsigned systemWidth,
                        unsigned systemHeight)
{
    GfxDevice& device = GetGfxDevice();
    LowerResBlitTexture& blitTexture = GetLowerResBlitTexture();
    // Registered again on each blit, because a rebuild of the target buffers can give the texture
    // another GL name while the engine's ID stays the same.
    device.RegisterNativeTexture(blitTexture.textureID, texture);
    blitTexture.width = int(targetWidth);
    blitTexture.height = int(targetHeight);
    // One texel as a fraction of the texture: a width of 1280 gives 0.00078125. A size of 0 gives
    // 0 instead of a division by zero.
    blitTexture.texelSize[0] = targetWidth != 0 ? 1.0f / float(targetWidth) : 0.0f;
    blitTexture.texelSize[1] = targetHeight != 0 ? 1.0f / float(targetHeight) : 0.0f;

    device.SetViewport(0, 0, int(systemWidth), int(systemHeight));
    // A scissor rectangle left over from the frame would cut off both the clear and the copy.
    device.DisableScissor();
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    device.Clear(kGfxClearColor, black, 1.0f, 0);
    // The copy has to cover the screen whatever depth state the frame ended with, so the test
    // passes in all cases and nothing is written.
    GfxDepthState noDepth;
    noDepth.depthWrite = 0;
    noDepth.depthFunc = kFuncAlways;
    device.SetDepthState(device.CreateDepthState(noDepth));
    // Taken from the current context, not from a surface, because the draw may run in a context
    // other than the one that rendered the frame.
    const GLContextEGL* current = GLContextEGL::GetCurrent();
    DrawCopyQuad(texture, current != nullptr ? current->GetRequestedAPI() : 2);
    // DrawCopyQuad talks to GL directly, past the device, so the device's remembered state is
    // dropped before the next draw.
    InvalidateGraphicsState();
}

void InvalidateGraphicsState()
{
    InvalidateDeviceStateKeepMatrices();
}

bool IsGLESAPIAllowed(int api)
{
    if (api == 2)
        return true;
    if (api != 3)
        return false;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Missing settings count as -1, which allows API 3, as do values from 2 up. Values such as 0
    // and 1 leave only API 2.
    const int target = settings != nullptr ? settings->targetGlesGraphics : -1;
    return target > 1 || target == -1;
}

// Returns null when no context could be made; otherwise the caller owns the result and hands it to
// ReleaseGLContext. Failure to get a window surface is not fatal, as a headless context is tried
// next.
GLContextEGL* CreateGLContext(GLContextEGL* share, ShellWindow* window)
{
    void* x11Display = nullptr;
    unsigned long x11Window = 0;
    const bool onWindow = window != nullptr && window->GetX11Handles(x11Display, x11Window);
    int width = 1024, height = 768;
    // A window that reports 0 for either side leaves both defaults in place. The size is used only
    // for a headless context.
    if (window != nullptr && window->GetPixelWidth() > 0 && window->GetPixelHeight() > 0)
    {
        width = window->GetPixelWidth();
        height = window->GetPixelHeight();
    }
    GLContextEGL* context = ARDYN_NEW(GLContextEGL, kMemGfxDevice)();
    // Tries the window and then headless for one API before the caller moves to the next. On a
    // window with both APIs allowed the order is window 3, headless 3, window 2, headless 2.
    auto tryAPI = [&](int api)
    {
        if (onWindow && context->CreateForX11Window(api, x11Display, x11Window, share))
            return true;
        if (onWindow)
            PrintToConsole("The window has no GL surface: the player draws without showing it\n");
        return context->CreateHeadless(api, width, height, share);
    };
    bool created = false;
    // A sharing context has to use the API of the one it shares with, so no other version is tried
    // if that fails.
    if (share != nullptr)
        created = tryAPI(share->GetRequestedAPI());
    else
    {
        if (GetOSVersionFlags().os70OrNewer && IsGLESAPIAllowed(3))
            created = tryAPI(3);
        if (!created && IsGLESAPIAllowed(2))
            created = tryAPI(2);
    }
    if (!created)
    {
        ARDYN_DELETE(context, kMemGfxDevice);
        return nullptr;
    }
    return context;
}

void ReleaseGLContext(GLContextEGL* context)
{
    if (context == nullptr)
        return;
    // The copy program goes with its context. Forgetting it before the delete keeps a later
    // context at the same address from using the stale name.
    if (gBlitProgram.context == context)
        gBlitProgram = BlitProgramRecord();
    ARDYN_DELETE(context, kMemGfxDevice);
}

// Creates the main display's context and makes it current. Each output is optional, and the size
// reported is the target resolution, not the window's. The result is 1 in every case, so a missing
// context shows only as API 0.
int CreateGLContextForDevice(ShellWindow** window, int* width, int* height, int* api)
{
    int targetWidth = 0, targetHeight = 0;
    GetTargetResolution(targetWidth, targetHeight);
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    main->createContext(nullptr);
    GLContextEGL* context = main->surface.context;
    if (window != nullptr)
        *window = main->window;
    if (width != nullptr)
        *width = targetWidth;
    if (height != nullptr)
        *height = targetHeight;
    if (api != nullptr)
        *api = context != nullptr ? context->GetRequestedAPI() : 0;
    if (context != nullptr)
        context->MakeCurrent();
    return 1;
}

// No texture cache exists in this implementation, and the functions below answer accordingly with
// null or 0.
bool IsVideoTextureCacheAvailable()
{
    return false;
}

// The null result sends CreateTargetBuffers down its ordinary texture path.
void* CreateVideoTextureCache()
{
    return nullptr;
}

// Takes any argument, null included, since there is no cache to flush.
void FlushVideoTextureCache(void* cache) {}

void* CreateTextureFromImage(void* cache, void* image, int width, int height, unsigned format,
                             unsigned internalFormat, unsigned type)
{
    return nullptr;
}

// Zero is GL's name for no texture.
unsigned GetVideoTextureName(void* cacheTexture)
{
    return 0;
}

void* CreateGLCompatiblePixelBuffer(int width, int height)
{
    return nullptr;
}

// The output is cleared as well, so the caller is not left with an old pixel buffer pointer beside
// the null result.
void* CreateCacheTargetTexture(void* cache, int width, int height, void** pixelBuffer)
{
    if (pixelBuffer != nullptr)
        *pixelBuffer = nullptr;
    return nullptr;
}
