// Render surfaces, the lazy render-target switch, the framebuffer cache and
// reading back the current target of the OpenGL ES 2.0 device.
#include <algorithm>
#include <vector>

#include "Runtime/Core/Image/BlitImage.h"
#include "Runtime/Core/Image/Blitter.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderTextureFormatsGLES20.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// Indexed by the cube face of a target set, 0 to 5, in GL's own order: face 3 is negative Y.
const GLenum kCubeFaces[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                              GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                              GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};

// The cast is unchecked and relies on the handle holding a surface of this device. A null handle
// gives a null pointer, which callers test for.
RenderSurfaceGLES20* AsSurface(RenderSurfaceHandle handle)
{
    return static_cast<RenderSurfaceGLES20*>(handle.object);
}

GfxDeviceGLES20& Device()
{
    return static_cast<GfxDeviceGLES20&>(GetRealGfxDevice());
}

// What a colour and a depth surface record alike: the texture, size,
// format and flags asked for, the samples within what the GPU allows.
void DescribeSurface(RenderSurfaceGLES20& surface, TextureID textureID, int width, int height, int samples,
                     int format, unsigned flags)
{
    surface.textureID = textureID;
    surface.width = width;
    surface.height = height;
    // Keeps the count between 1 and the GPU's limit: with a limit of 4, a request for 8 gives 4
    // and a request for 0 gives 1. The inner max guards against a limit of 0.
    surface.samples = std::max(1, std::min(samples, std::max(1, GetGpuCaps().maxSamples)));
    surface.flags = flags;
    surface.format = format;
}

void RenderbufferStorage(GLenum internalFormat, int width, int height, int samples)
{
    // Works on the renderbuffer that is bound, so the caller binds first. One sample, or a GPU
    // without multisampling, takes the plain call.
    if (samples > 1 && GetGpuCaps().hasMultiSample && gGL.RenderbufferStorageMultisample != nullptr)
        gGL.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat, width, height);
    else
        gGL.RenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
}

// Bytes a pixel of the image formats readback accepts; 0 for the others.
int ReadbackBytesPerPixel(int format)
{
    // The result 0 makes ReadbackToImage refuse the image. Formats 4 and 5 both take 4 bytes, but
    // ReadbackGLFormat has a layout for 4 alone, so 5 is read as RGBA and converted.
    switch (format)
    {
    case 1:
        return 1;
    case 3:
        return 3;
    case 4:
    case 5:
        return 4;
    case 7:
        return 2;
    default:
        return 0;
    }
}

// GL format and type of an image format for a direct read; 0 when GL has
// no layout of it.
void ReadbackGLFormat(int format, GLenum& glFormat, GLenum& glType)
{
    // Cleared first, so a format without a case reports 0 and the caller takes the converting
    // path.
    glFormat = glType = 0;
    switch (format)
    {
    case 1:
        glFormat = GL_ALPHA, glType = GL_UNSIGNED_BYTE;
        break;
    case 3:
        glFormat = GL_RGB, glType = GL_UNSIGNED_BYTE;
        break;
    case 4:
        glFormat = GL_RGBA, glType = GL_UNSIGNED_BYTE;
        break;
    case 7:
        glFormat = GL_RGB, glType = GL_UNSIGNED_SHORT_5_6_5;
        break;
    default:
        break;
    }
}
} // namespace

// The record starts with the defaults of its class and no GL objects. DestroySurface frees it with
// the same memory label.
RenderSurfaceGLES20* GfxDeviceGLES20::NewSurface()
{
    return ARDYN_NEW(RenderSurfaceGLES20, kMemGfxDevice)();
}

// The record takes one of three forms: a depth format gets no GL storage here, texture ID 0 gets a
// renderbuffer, and another ID gets a 2D or cube texture. The caller holds the surface until
// DestroySurface; an unsupported format gives a null handle and allocates nothing.
RenderSurfaceHandle GfxDeviceGLES20::CreateColorSurface(TextureID textureID, int width, int height, int samples,
                                                        int depth, int dimension, int format, unsigned flags)
{
    const GpuCaps& caps = GetGpuCaps();
    // The range tests come before the table lookup, so a bad format code cannot index outside the
    // table.
    if (!caps.hasRenderToTexture || format < 0 || format >= kRTFormatCount ||
        !caps.supportsRenderTextureFormat[format])
        return RenderSurfaceHandle();
    RenderSurfaceGLES20* surface = NewSurface();
    DescribeSurface(*surface, textureID, width, height, samples, format, flags);
    surface->dimension = dimension;
    surface->colorSurface = true;
    if (textureID != 0)
        EnsureTextureNameGLES(textureID);
    // Such a surface has no colour image. With no renderbuffer either, FindOrCreateFramebuffer
    // attaches nothing for it, and CurrentTargetHasColor answers false while it is the first
    // colour target.
    if (IsDepthRenderTextureFormat(format))
        return RenderSurfaceHandle(surface);

    const RenderTextureFormatGLES20& gl = GetRenderTextureFormatGLES20(format);
    // The sRGB flag takes effect for format 0 alone; other formats keep their usual GL format.
    const GLenum glFormat = (flags & RenderSurfaceGLES20::kFlagSRGB) && format == 0 ? GL_SRGB_ALPHA_EXT : gl.format;
    if (textureID == 0)
    {
        gGL.GenRenderbuffers(1, &surface->renderbuffer);
        gGL.BindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer);
        if (format == 0)
            RenderbufferStorage(GL_RGBA8_OES, width, height, surface->samples);
        else if (format == 4)
            RenderbufferStorage(GL_RGB565, width, height, surface->samples);
    }
    else if (dimension == kTexDimCUBE)
    {
        SetTexture(2, 0, 0, textureID, kTexDimCUBE, 0.0f);
        // A cube map is complete only when its six faces have the same size and format, so storage
        // is made for each of them.
        for (GLenum face : kCubeFaces)
            gGL.TexImage2D(face, 0, GLint(glFormat), width, height, 0, glFormat, gl.type, nullptr);
    }
    else
    {
        SetTexture(2, 0, 0, textureID, kTexDim2D, 0.0f);
        // The default minification filter needs mip levels, and without them the texture would be
        // incomplete when sampled. Clamping is also what ES 2.0 requires for sizes that are not
        // powers of two.
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gGL.TexImage2D(GL_TEXTURE_2D, 0, GLint(glFormat), width, height, 0, glFormat, gl.type, nullptr);
        // Defines the levels below 0 up front, so that a target set with a higher mipLevel finds
        // an image to attach. Their contents mean nothing yet.
        if (flags & RenderSurfaceGLES20::kFlagMipMapped)
            gGL.GenerateMipmap(GL_TEXTURE_2D);
    }
    return RenderSurfaceHandle(surface);
}

// A texture is used when the ID has a GL name, a renderbuffer otherwise. Format 0 without a
// texture leaves a record with no storage, and a framebuffer built from it has no depth
// attachment.
RenderSurfaceHandle GfxDeviceGLES20::CreateDepthSurface(TextureID textureID, int width, int height, int samples,
                                                        int dimension, int depthFormat, unsigned flags)
{
    const GpuCaps& caps = GetGpuCaps();
    if (!caps.hasRenderToTexture)
        return RenderSurfaceHandle();
    RenderSurfaceGLES20* surface = NewSurface();
    DescribeSurface(*surface, textureID, width, height, samples, depthFormat, flags);
    surface->colorSurface = false;

    GLenum internal = GL_DEPTH_COMPONENT16, textureFormat = GL_DEPTH_COMPONENT, type = GL_UNSIGNED_SHORT;
    // Format 2 takes packed 24-bit depth with stencil if it can, then plain 24-bit depth. With
    // neither extension it ends at 16 bits, like format 1. The nonlinear 16-bit choice affects
    // renderbuffers alone, because the texture path uses textureFormat and type, not internal.
    if (depthFormat == 2 && caps.hasPackedDepthStencil)
    {
        internal = GL_DEPTH24_STENCIL8_OES;
        textureFormat = GL_DEPTH_STENCIL_OES;
        type = GL_UNSIGNED_INT_24_8_OES;
        // Tells FindOrCreateFramebuffer to attach the same storage as stencil too.
        surface->stencil = true;
    }
    else if (depthFormat == 2 && caps.hasDepth24)
    {
        internal = GL_DEPTH_COMPONENT24_OES;
        type = GL_UNSIGNED_INT;
    }
    else if (caps.hasNLZ)
        internal = GL_DEPTH_COMPONENT16_NONLINEAR_NV;

    if (textureID != 0 && EnsureTextureNameGLES(textureID) != 0)
    {
        SetTexture(2, 0, 0, textureID, kTexDim2D, 0.0f);
        gGL.TexImage2D(GL_TEXTURE_2D, 0, GLint(textureFormat), width, height, 0, textureFormat, type, nullptr);
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (flags & RenderSurfaceGLES20::kFlagDepthCompare)
        {
            // With comparison on, sampling gives the result of a test instead of the stored depth:
            // it passes where the reference is less than or equal to it.
            gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_EXT, GL_COMPARE_REF_TO_TEXTURE_EXT);
            gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_EXT, GL_LEQUAL);
        }
        SetTexture(2, 0, 0, 0, kTexDim2D, 0.0f);
    }
    else if (depthFormat != 0)
    {
        gGL.GenRenderbuffers(1, &surface->renderbuffer);
        gGL.BindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer);
        RenderbufferStorage(internal, width, height, surface->samples);
    }
    return RenderSurfaceHandle(surface);
}

// Takes the surface out of the framebuffer cache and both target sets before freeing it. A pointer
// left in the cache would match a later surface allocated at the same address and hand it a
// framebuffer with the wrong attachments.
void GfxDeviceGLES20::DestroySurface(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES20* surface = AsSurface(handle);
    if (surface == nullptr)
        return;
    // Back-buffer records are not freed here: they are members of the device or belong to the
    // host. The handle stays as it was.
    if (surface->backBuffer)
    {
        InvalidateState();
        return;
    }
    if (surface->textureID != 0)
        DeleteTexture(surface->textureID);

    // The loop binds the framebuffers it takes apart, so the present binding is saved to return
    // to.
    GLint previous = 0;
    gGL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    for (auto it = m_Framebuffers.begin(); it != m_Framebuffers.end();)
    {
        if (!it->first.Uses(surface))
        {
            ++it;
            continue;
        }
        // Attachments are removed through the binding, so the framebuffer has to be bound for it.
        // Attaching renderbuffer 0 detaches whatever is there, a texture included.
        gGL.BindFramebuffer(GL_FRAMEBUFFER, it->second);
        for (int i = 0; i < it->first.colorCount; ++i)
            gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_RENDERBUFFER, 0);
        gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        // The framebuffer to return to is the one being deleted, so 0 takes its place for this
        // step and for the rest of the loop.
        if (GLint(it->second) == previous)
            previous = 0;
        gGL.BindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        gGL.DeleteFramebuffers(1, &it->second);
        // The erase call returns the following entry, which keeps the iterator valid.
        it = m_Framebuffers.erase(it);
    }

    // The framebuffer of the current set was deleted above if it had been cached. Both sets fall
    // back to the back buffer, which is bound at once instead of at the next draw.
    if (m_CurrentTargets.Uses(surface))
    {
        WarningString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        m_CurrentTargets = m_BackBufferTargets;
        m_AppliedTargets = m_BackBufferTargets;
        BindCurrentWithRectangles();
    }
    else if (m_AppliedTargets.Uses(surface))
    {
        // A new set is already recorded, but the last one bound still names this surface.
        // Replacing the applied set keeps RunPendingDiscards and the mip step of
        // ApplyPendingRenderTargets from following a freed pointer.
        m_AppliedTargets = m_BackBufferTargets;
        BindCurrentWithRectangles();
    }
    if (surface->renderbuffer != 0)
        gGL.DeleteRenderbuffers(1, &surface->renderbuffer);
    // Freed last, since the steps above still read its fields and compare its address. Resetting
    // the caller's handle keeps it from being used again.
    ARDYN_DELETE(surface, kMemGfxDevice);
    handle = RenderSurfaceHandle();
    InvalidateState();
}

// Binds here even after a cache hit, because FindOrCreateFramebuffer binds just the framebuffers
// it creates. The rectangles are sent again because SetViewport and SetScissorRect hold back their
// GL calls while a switch is pending.
void GfxDeviceGLES20::BindCurrentWithRectangles()
{
    gGL.BindFramebuffer(GL_FRAMEBUFFER, FindOrCreateFramebuffer(m_CurrentTargets));
    gGL.Viewport(m_State.viewport[0], m_State.viewport[1], m_State.viewport[2], m_State.viewport[3]);
    gGL.Scissor(m_State.scissorRect[0], m_State.scissorRect[1], m_State.scissorRect[2], m_State.scissorRect[3]);
}

void GfxDeviceGLES20::SetRenderTargets(int count, const RenderSurfaceHandle* colorHandles,
                                       RenderSurfaceHandle depthHandle, int mipLevel, int cubeFace)
{
    // The constructor zeroes the whole set, so unused slots and the reserved field compare equal
    // byte for byte. A count of 6 becomes 4 and a negative one 0.
    RenderTargetSetGLES20 set;
    set.colorCount = std::clamp(count, 0, 4);
    for (int i = 0; i < set.colorCount; ++i)
        set.colors[i] = AsSurface(colorHandles[i]);
    set.depth = AsSurface(depthHandle);
    set.mipLevel = mipLevel;
    set.cubeFace = cubeFace;
    // Setting the same targets again costs no GL work and is not counted as a change.
    if (set == m_CurrentTargets)
        return;
    ++m_Stats.GetDrawStats().renderTargetChanges;
    // Both calls depend on the old binding. The host's framebuffer can be asked for only while it
    // is still bound, and a discard acts on the framebuffer bound at that moment, which is why it
    // gets the applied set and not the current one.
    CaptureHostFramebuffer();
    RunPendingDiscards(m_AppliedTargets);
    // Recorded but not bound: several switches in a row with no drawing between them end in a
    // single bind, made by ApplyPendingRenderTargets.
    m_CurrentTargets = set;
    m_TargetsApplied = false;
    m_CurrentBlendState = nullptr;
}

void GfxDeviceGLES20::CaptureHostFramebuffer()
{
    // One capture is enough until RecreateContextResources clears the flag. SetBackBufferSurfaces
    // sets it as well, since the host has then named its surfaces itself.
    if (m_FramebufferCaptured)
        return;
    m_FramebufferCaptured = true;
    GLint name = 0;
    // The host may render through a framebuffer object of its own, so the name is asked of GL and
    // not assumed to be 0.
    gGL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
    m_Framebuffers[m_BackBufferTargets] = GLuint(name);
    // Marks the name as the host's, which keeps the destructor from deleting it.
    m_HostFramebuffers.push_back(GLuint(name));
}

void GfxDeviceGLES20::ApplyPendingRenderTargets()
{
    if (m_TargetsApplied)
        return;
    // Set before the work starts, so a nested call made along the way, for instance while
    // clearing, returns at once.
    m_TargetsApplied = true;
    // Read before the applied set is overwritten; the mip step at the end needs the surface that
    // was just left.
    RenderSurfaceGLES20* previousColor = m_AppliedTargets.colors[0];
    m_AppliedTargets = m_CurrentTargets;
    // Comes before the bind, because binding the back buffer looks up the name that the capture
    // stores.
    CaptureHostFramebuffer();
    BindCurrentWithRectangles();

    RenderSurfaceGLES20* color = m_CurrentTargets.colors[0];
    RenderSurfaceGLES20* depth = m_CurrentTargets.depth;
    // The requests are read and then dropped whether or not a clear follows, so an old one cannot
    // wipe the surface at a later switch.
    const bool clearColor = color != nullptr && color->clearPending;
    const bool clearDepth = depth != nullptr && depth->clearPending;
    if (color != nullptr)
        color->clearPending = false;
    if (depth != nullptr)
        depth->clearPending = false;
    if ((clearColor || clearDepth) && GetGpuCaps().clearDiscardedContents)
    {
        const float black[4] = {0, 0, 0, 1};
        // Clears just what was asked for: with a request on the depth surface alone, depth goes to
        // 1 and stencil to 0 while colour stays untouched.
        Clear((clearColor ? kGfxClearColor : 0) | (clearDepth ? kGfxClearDepth | kGfxClearStencil : 0), black,
              1.0f, 0);
    }
    const unsigned mips = RenderSurfaceGLES20::kFlagMipMapped | RenderSurfaceGLES20::kFlagGenerateMips;
    // Both flags are needed, 2 and 128, so the masked value must be 130; a surface with flag 2
    // alone keeps the levels it has. The chain is rebuilt on leaving the surface, once drawing
    // into it has ended, and not when it stays the first colour target.
    if (previousColor != nullptr && previousColor != color && (previousColor->flags & mips) == mips &&
        previousColor->textureID != 0)
    {
        const bool cube = previousColor->dimension == kTexDimCUBE;
        SetTexture(2, 0, 0, previousColor->textureID, cube ? kTexDimCUBE : kTexDim2D, 0.0f);
        gGL.GenerateMipmap(cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
    }
}

// Looks the set up by its bytes, so a different mip level or cube face gets a framebuffer of its
// own. A new framebuffer is left bound, a cached one is not, so callers bind the result
// themselves.
GLuint GfxDeviceGLES20::FindOrCreateFramebuffer(const RenderTargetSetGLES20& set)
{
    auto found = m_Framebuffers.find(set);
    if (found != m_Framebuffers.end())
        return found->second;
    GLuint framebuffer = 0;
    gGL.GenFramebuffers(1, &framebuffer);
    gGL.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Slots that get no image stay GL_NONE, which turns off output to them in the draw-buffer
    // list.
    GLenum attachments[4] = {GL_NONE, GL_NONE, GL_NONE, GL_NONE};
    for (int i = 0; i < set.colorCount; ++i)
    {
        const RenderSurfaceGLES20* color = set.colors[i];
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + i;
        if (color == nullptr)
            continue;
        const GLuint texture = TextureIdMap::QueryNativeTexture(color->textureID);
        // The placeholder colour has neither texture nor renderbuffer, so it ends at the continue
        // and attaches nothing.
        if (color->textureID == 0 || texture == 0 || IsDepthRenderTextureFormat(color->format))
        {
            if (color->renderbuffer == 0)
                continue;
            gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, color->renderbuffer);
        }
        else if (color->dimension == kTexDimCUBE)
        {
            // Sets that name no face carry -1, which is clamped to face 0.
            const int face = std::clamp(set.cubeFace, 0, 5);
            gGL.FramebufferTexture2D(GL_FRAMEBUFFER, attachment, kCubeFaces[face], texture, set.mipLevel);
        }
        else if (color->samples > 1 && GetGpuCaps().hasImgMSAA && gGL.FramebufferTexture2DMultisample != nullptr)
            gGL.FramebufferTexture2DMultisample(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture,
                                                set.mipLevel, color->samples);
        else
            gGL.FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, set.mipLevel);
        attachments[i] = attachment;
    }
    // The draw-buffer list belongs to the framebuffer object, so setting it once at creation is
    // enough.
    if (GetGpuCaps().hasDrawBuffersNV && gGL.DrawBuffersNV != nullptr)
        gGL.DrawBuffersNV(set.colorCount, attachments);

    if (const RenderSurfaceGLES20* depth = set.depth)
    {
        // A texture is preferred; a depth surface whose texture has no GL name falls back to its
        // renderbuffer, if it has one.
        const GLuint texture = depth->textureID != 0 ? TextureIdMap::QueryNativeTexture(depth->textureID) : 0;
        if (texture != 0)
        {
            gGL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            // One packed image serves as both depth and stencil. Without that support the stencil
            // attachment is left empty.
            if (depth->stencil && GetGpuCaps().hasDepthStencilTexture)
                gGL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            else
                gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        }
        else if (depth->renderbuffer != 0)
        {
            gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
            if (depth->stencil)
                gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                            depth->renderbuffer);
        }
    }
    // An incomplete framebuffer is kept (drawing into it does nothing) but
    // never without a word: the caller asked for a target GL cannot render.
    const GLenum status = gGL.CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ErrorStringMsg("Framebuffer is not complete: %s", FramebufferStatusName(status));
    // Stored under the whole set, so the next switch to these targets skips the creation and the
    // status check.
    m_Framebuffers[set] = framebuffer;
    return framebuffer;
}

// Acts on the bound framebuffer. GL names the buffers of framebuffer 0 differently from the
// attachments of a framebuffer object, and hostFramebuffer picks between them. Depth and stencil
// go together: depthStencil alone gives two entries, colour as well gives three.
void GfxDeviceGLES20::Discard(bool color, bool depthStencil, bool hostFramebuffer)
{
    GLenum attachments[3];
    int count = 0;
    if (color)
        attachments[count++] = hostFramebuffer ? GL_COLOR_EXT : GL_COLOR_ATTACHMENT0;
    if (depthStencil)
    {
        attachments[count++] = hostFramebuffer ? GL_DEPTH_EXT : GL_DEPTH_ATTACHMENT;
        attachments[count++] = hostFramebuffer ? GL_STENCIL_EXT : GL_STENCIL_ATTACHMENT;
    }
    if (count > 0 && gGL.DiscardFramebuffer != nullptr)
        gGL.DiscardFramebuffer(GL_FRAMEBUFFER, count, attachments);
}

// The set passed in must be the one that is bound, since Discard has no framebuffer argument. The
// flags are dropped here, so a request runs once.
void GfxDeviceGLES20::RunPendingDiscards(const RenderTargetSetGLES20& set)
{
    RenderSurfaceGLES20* color = set.colors[0];
    RenderSurfaceGLES20* depth = set.depth;
    const bool discardColor = color != nullptr && color->discardPending;
    const bool discardDepth = depth != nullptr && depth->discardPending;
    if (color != nullptr)
        color->discardPending = false;
    if (depth != nullptr)
        depth->discardPending = false;
    if (!discardColor && !discardDepth)
        return;
    // A host that renders through its own framebuffer object has a name other than 0 and needs the
    // attachment names, even though the surface is a back buffer.
    const bool host = color != nullptr && color->backBuffer && GetBackBufferFramebuffer() == 0;
    Discard(discardColor, discardDepth, host);
}

void GfxDeviceGLES20::DiscardSurfaceContents(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES20* surface = AsSurface(handle);
    if (surface == nullptr)
        return;
    // For colour just the first slot counts, the same one that RunPendingDiscards looks at.
    const bool current = surface->colorSurface ? surface == m_CurrentTargets.colors[0]
                                               : surface == m_CurrentTargets.depth;
    // Put off until the device leaves the set, because GL can discard only through a bound
    // framebuffer. A surface that is not a current target gets no discard, just the clear request
    // below.
    if (current && GetGpuCaps().hasDiscardFramebuffer)
        surface->discardPending = true;
    // Discarded contents are undefined. Where the capability asks for it,
    // ApplyPendingRenderTargets clears the surface the next time it binds a set with it.
    surface->clearPending = GetGpuCaps().clearDiscardedContents;
}

// Builds the key for a lone colour surface with placeholder depth. RegisterFramebuffer and
// SetBackBufferSurfaces start from the same values, so a pair registered by one is found by the
// other. The casts are needed because the set holds non-const pointers and this method is const.
RenderTargetSetGLES20 GfxDeviceGLES20::SingleTargetSet(RenderSurfaceGLES20* color) const
{
    RenderTargetSetGLES20 set;
    set.colors[0] = color != nullptr ? color : const_cast<RenderSurfaceGLES20*>(&m_PlaceholderColor);
    set.depth = const_cast<RenderSurfaceGLES20*>(&m_PlaceholderDepth);
    set.colorCount = 1;
    set.cubeFace = -1;
    return set;
}

// Copies the bound multisampled framebuffer into the destination's texture. The read and draw
// bindings are left apart afterwards, so ResolveForReading and GrabIntoRenderTexture bind again.
void GfxDeviceGLES20::ResolveInto(RenderSurfaceGLES20* destination)
{
    RenderSurfaceGLES20* depth = m_AppliedTargets.depth;
    // Runs while the source is still bound for both reading and drawing. Dropping the flag keeps
    // RunPendingDiscards from repeating the discard.
    if (depth != nullptr && depth->discardPending)
    {
        Discard(false, true, false);
        depth->discardPending = false;
    }
    GLint source = 0;
    // Asked before the lookup on the next line, which may create a framebuffer and leave that one
    // bound.
    gGL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &source);
    const GLuint target = FindOrCreateFramebuffer(SingleTargetSet(destination));
    // The extension resolves from the read binding into the draw binding, so the two must name
    // different framebuffers.
    gGL.BindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, target);
    gGL.BindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, GLuint(source));
    gGL.ResolveMultisampleFramebuffer();
    Discard(true, false, false);
    if (RenderSurfaceGLES20* color = m_AppliedTargets.colors[0])
        color->discardPending = false;
}

void GfxDeviceGLES20::ResolveColorSurface(RenderSurfaceHandle sourceHandle, RenderSurfaceHandle destinationHandle)
{
    RenderSurfaceGLES20* source = AsSurface(sourceHandle);
    RenderSurfaceGLES20* destination = AsSurface(destinationHandle);
    if (source == nullptr || destination == nullptr || !source->colorSurface || !destination->colorSurface)
    {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    // Without the explicit resolve there is nothing to do: the other multisampling kind resolves
    // by itself.
    if (!GetGpuCaps().hasAppleMSAA || gGL.ResolveMultisampleFramebuffer == nullptr)
        return;
    // The destination must have a live GL texture and the source a renderbuffer, the form a
    // multisampled colour surface has with texture ID 0.
    if (TextureIdMap::QueryNativeTexture(destination->textureID) != 0 && source->renderbuffer != 0)
        ResolveInto(destination);
    else
        WarningString("RenderTexture: Resolving NULL buffers.");
}

// Answers from the recorded set, which may not be bound yet. An index outside 0 to 3 gives a null
// handle.
RenderSurfaceHandle GfxDeviceGLES20::GetActiveColorSurface(int index) const
{
    return RenderSurfaceHandle(index >= 0 && index < 4 ? m_CurrentTargets.colors[index] : nullptr);
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveDepthSurface() const
{
    return RenderSurfaceHandle(m_CurrentTargets.depth);
}

bool GfxDeviceGLES20::CurrentTargetHasColor() const
{
    const RenderSurfaceGLES20* color = m_CurrentTargets.colors[0];
    // A missing colour surface counts as colour; only a depth format in the first slot gives
    // false.
    return color == nullptr || !IsDepthRenderTextureFormat(color->format);
}

GLuint GfxDeviceGLES20::GetBackBufferFramebuffer() const
{
    auto found = m_Framebuffers.find(m_BackBufferTargets);
    // The fallback 0 is GL's default framebuffer, so callers treat an absent entry as the window's
    // own.
    return found != m_Framebuffers.end() ? found->second : 0;
}

// Null means that no copy was needed or none could be made, and the caller then reads the
// framebuffer already bound. Otherwise the copy is bound on return, and the caller destroys it and
// restores the old binding.
RenderSurfaceGLES20* GfxDeviceGLES20::ResolveForReading()
{
    RenderSurfaceGLES20* color = m_CurrentTargets.colors[0];
    if (color == nullptr || color->samples <= 1 || !GetGpuCaps().hasAppleMSAA ||
        gGL.ResolveMultisampleFramebuffer == nullptr)
        return nullptr;
    // Same size and format as the target but a single sample. The fresh texture ID makes it a
    // texture surface, and DestroySurface later deletes that texture with it.
    RenderSurfaceHandle temporary = CreateColorSurface(CreateTextureID(), color->width, color->height, 1, 0,
                                                       kTexDim2D, color->format, 0);
    RenderSurfaceGLES20* surface = AsSurface(temporary);
    if (surface == nullptr)
        return nullptr;
    ResolveInto(surface);
    // Binding GL_FRAMEBUFFER sets reading and drawing together, which ends the split that
    // ResolveInto leaves.
    gGL.BindFramebuffer(GL_FRAMEBUFFER, FindOrCreateFramebuffer(SingleTargetSet(surface)));
    return surface;
}

bool GfxDeviceGLES20::ReadbackToImage(ImageReference& image, int x, int y, int width, int height, int destX,
                                      int destY)
{
    const int bytesPerPixel = ReadbackBytesPerPixel(image.format);
    if (bytesPerPixel == 0 || image.data == nullptr)
        return false;
    if (!ClipReadbackToImage(image, x, y, width, height, destX, destY))
        return false;

    // The current set may be recorded but not bound; without this call the pixels would come from
    // the previous target.
    ApplyPendingRenderTargets();
    GLint framebuffer = 0;
    // Saved after the pending switch and before the resolve, so the restore returns to the
    // framebuffer of the current set.
    gGL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    RenderSurfaceGLES20* temporary = ResolveForReading();
    // GL pads rows to 4 bytes by default. A row of 3 pixels at 3 bytes takes 9 bytes, but would be
    // written as 12 and shift the rows after it.
    gGL.PixelStorei(GL_PACK_ALIGNMENT, 1);

    // For position (2, 1) in a 4-byte format with 64 bytes a row, the offset is 64 + 8 = 72.
    uint8_t* destination = image.data + destY * image.rowBytes + destX * bytesPerPixel;
    GLenum glFormat, glType;
    ReadbackGLFormat(image.format, glFormat, glType);
    GLint readFormat = 0, readType = 0;
    // ES 2.0 guarantees RGBA bytes and one further pair that the implementation picks. The direct
    // read is used when the image's layout is that reported pair.
    gGL.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    gGL.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    // ES 2.0 has no row-length setting for reads, so writing straight into the image needs rows
    // that span its full width with no bytes between them.
    if (glFormat != 0 && GLenum(readFormat) == glFormat && GLenum(readType) == glType && width == image.width &&
        image.rowBytes == width * bytesPerPixel)
    {
        gGL.ReadPixels(x, y, width, height, glFormat, glType, destination);
        // Both keep alpha in the fourth byte.
        if (glType == GL_UNSIGNED_BYTE && (glFormat == GL_RGBA || glFormat == GL_BGRA_EXT))
            ReadOfTheWindowIsOpaque(destination, size_t(width) * size_t(height));
    }
    else
    {
        // Reads the pair that GL guarantees into a tightly packed buffer, then lets Blit convert
        // it. The target keeps the image's own row size, so this path also serves part of an image
        // or padded rows.
        std::vector<uint8_t> rgba(size_t(width) * height * 4);
        gGL.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        ReadOfTheWindowIsOpaque(rgba.data(), size_t(width) * size_t(height));
        const BlitImage source(width, height, width * 4, GetPixelFormatDesc(4), rgba.data());
        const BlitImage target(width, height, image.rowBytes, GetPixelFormatDesc(image.format), destination);
        Blit(target, source, 0);
    }
    // Comes before the temporary is destroyed, so that DestroySurface does not find the
    // temporary's framebuffer bound.
    gGL.BindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    if (temporary != nullptr)
    {
        RenderSurfaceHandle handle(temporary);
        DestroySurface(handle);
    }
    return true;
}

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle, int x, int y,
                                            int width, int height)
{
    RenderSurfaceGLES20* destination = AsSurface(colorHandle);
    // The copy goes into a texture, so a back buffer is refused as destination.
    if (destination == nullptr || destination->backBuffer)
        return;
    ApplyPendingRenderTargets();
    GLint framebuffer = 0;
    gGL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    RenderSurfaceGLES20* current = m_CurrentTargets.colors[0];
    RenderSurfaceGLES20* temporary = nullptr;
    if (current != nullptr && current->samples > 1 && GetGpuCaps().hasAppleMSAA &&
        gGL.ResolveMultisampleFramebuffer != nullptr)
    {
        // When the grab covers the whole target, the resolve can write straight into the
        // destination and no temporary is needed. Grabbing 100x50 from a 200x100 target takes the
        // other way, because a resolve has no rectangle.
        if (x == 0 && y == 0 && width == current->width && height == current->height)
        {
            ResolveInto(destination);
            gGL.BindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
            return;
        }
        // Leaves the single-sample copy bound, so the copy call below reads from it. If it returns
        // null, the read comes from the current target's own framebuffer.
        temporary = ResolveForReading();
    }
    SetTexture(2, 0, 0, destination->textureID, kTexDim2D, 0.0f);
    gGL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Reads from the bound framebuffer at (x, y) and writes to level 0 of the destination from its
    // corner. The storage must already exist, since this call does not allocate.
    gGL.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    gGL.BindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    if (temporary != nullptr)
    {
        RenderSurfaceHandle handle(temporary);
        DestroySurface(handle);
    }
}

int GfxDeviceGLES20::GetCurrentColorFormat() const
{
    const RenderSurfaceGLES20* color = m_CurrentTargets.colors[0];
    // No colour surface counts as format 0, and so does a format the GPU cannot render to, so the
    // result can be used to create a matching surface.
    const int format = color != nullptr ? color->format : 0;
    return format >= 0 && format < kRTFormatCount && GetGpuCaps().supportsRenderTextureFormat[format] ? format
                                                                                                      : 0;
}

int GfxDeviceGLES20::GetHDRColorFormat() const
{
    return GetGpuCaps().supportsRenderTextureFormat[kRTFormatARGBHalf] ? int(kRTFormatARGBHalf)
                                                                       : GetCurrentColorFormat();
}

void GfxDeviceGLES20::SetViewport(int x, int y, int width, int height)
{
    // Recorded even while a switch is pending; BindCurrentWithRectangles sends the values once the
    // new framebuffer is bound.
    m_State.viewport[0] = x, m_State.viewport[1] = y, m_State.viewport[2] = width,
    m_State.viewport[3] = height;
    if (m_TargetsApplied)
        gGL.Viewport(x, y, width, height);
}

void GfxDeviceGLES20::SetScissorRect(int x, int y, int width, int height)
{
    EnableScissorRect(x, y, width, height);
    // Held back in the same way as the viewport while a switch is pending.
    if (m_TargetsApplied)
        gGL.Scissor(x, y, width, height);
}

// Goes through SetRenderTargets, so pending discards of the set being left still run, and nothing
// happens if the back buffer is already current.
void GfxDeviceGLES20::MakeBackBufferCurrent(bool clearRequests)
{
    RenderSurfaceHandle color(m_BackBufferTargets.colors[0]);
    SetRenderTargets(1, &color, RenderSurfaceHandle(m_BackBufferTargets.depth), 0, -1);
    if (clearRequests)
    {
        // The flags go on the device's own records, the ones the back-buffer set points to, and
        // not on the host's.
        m_BackBufferColorRecord.clearPending = true;
        m_BackBufferDepthRecord.clearPending = true;
    }
}

void GfxDeviceGLES20::BeginFrame()
{
    m_InsideFrame = true;
    MakeBackBufferCurrent(true);
}

void GfxDeviceGLES20::EndFrame()
{
    if (GetGpuCaps().hasDiscardFramebuffer && gGL.DiscardFramebuffer != nullptr)
    {
        // Discard works on the bound framebuffer, so the back buffer has to be really bound first,
        // not just recorded. Its depth and stencil are not needed after the frame, and dropping
        // them spares tile-based GPUs the write to memory.
        MakeBackBufferCurrent(false);
        ApplyPendingRenderTargets();
        Discard(false, true, GetBackBufferFramebuffer() == 0);
        MakeBackBufferCurrent(false);
    }
    m_InsideFrame = false;
}

void GfxDeviceGLES20::RegisterFramebuffer(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth,
                                          GLuint framebuffer)
{
    // A null colour or depth is stood in for by the placeholder, which gives the same key that
    // SetBackBufferSurfaces looks up. Registering a pair again replaces its name.
    RenderTargetSetGLES20 set = SingleTargetSet(color);
    if (depth != nullptr)
        set.depth = depth;
    set.cubeFace = -1;
    m_Framebuffers[set] = framebuffer;
    // Keeps the destructor from deleting a framebuffer that the host created.
    m_HostFramebuffers.push_back(framebuffer);
}

void GfxDeviceGLES20::ForgetHostSurface(const RenderSurfaceGLES20* surface)
{
    // The framebuffers are the host's: their names stay, only the entries
    // go, so that no later surface at the same address finds them. The back
    // buffer's set names the device's own copies and stays.
    for (auto it = m_Framebuffers.begin(); it != m_Framebuffers.end();)
    {
        if (it->first.Uses(surface))
            it = m_Framebuffers.erase(it);
        else
            ++it;
    }
}

void GfxDeviceGLES20::SetBackBufferSurfaces(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth)
{
    // Worked out before the records below change. A framebuffer registered for the pair wins;
    // otherwise one is built from the surfaces' own textures or renderbuffers.
    const GLuint framebuffer = [&]
    {
        RenderTargetSetGLES20 hostSet = SingleTargetSet(color);
        if (depth != nullptr)
            hostSet.depth = depth;
        auto found = m_Framebuffers.find(hostSet);
        return found != m_Framebuffers.end() ? found->second : FindOrCreateFramebuffer(hostSet);
    }();
    // The back-buffer set names the device's own records, so the host's
    // framebuffer is entered again under them.
    m_Framebuffers.erase(m_BackBufferTargets);
    // Copied by value, so the addresses in the back-buffer set, and with them its cache key, stay
    // the same when the host changes surfaces. A null argument keeps the earlier record.
    if (color != nullptr)
        m_BackBufferColorRecord = *color;
    if (depth != nullptr)
        m_BackBufferDepthRecord = *depth;
    // The copies may have brought in a false flag. DestroySurface relies on it to leave these
    // members alone.
    m_BackBufferColorRecord.backBuffer = m_BackBufferDepthRecord.backBuffer = true;
    m_Framebuffers[m_BackBufferTargets] = framebuffer;
    // The host's framebuffer is now known, so a later capture must not replace it with whatever
    // happens to be bound then.
    m_FramebufferCaptured = true;
    m_BackBufferColorRecord.clearPending = m_BackBufferDepthRecord.clearPending = true;
    m_CurrentTargets = m_BackBufferTargets;
    // Leaves the bind to ApplyPendingRenderTargets, which also carries out the clear requests set
    // above.
    m_TargetsApplied = false;
}

namespace
{
// A host surface record (the one given, else a new one) over the host's own
// texture or renderbuffer; the caller sets what differs between colour and
// depth.
RenderSurfaceGLES20* HostSurfaceRecord(RenderSurfaceHandle existing, GLuint texture, GLuint renderbuffer,
                                       int width, int height, int samples, bool backBuffer)
{
    RenderSurfaceGLES20* surface = AsSurface(existing);
    if (surface == nullptr)
        surface = ARDYN_NEW(RenderSurfaceGLES20, kMemGfxDevice)();
    // A record passed in again keeps its texture ID, so users of that ID follow along when the GL
    // texture behind it changes.
    if (surface->textureID == 0)
        surface->textureID = GfxDevice::CreateTextureID();
    // With texture 0 the ID is left without a new mapping, as for a host surface made of a
    // renderbuffer.
    if (texture != 0)
        TextureIdMap::UpdateTexture(surface->textureID, texture);
    surface->width = width;
    surface->height = height;
    // Raised to at least 1 but not cut to the GPU's limit as in DescribeSurface, because the host
    // has already made the storage.
    surface->samples = std::max(1, samples);
    surface->renderbuffer = renderbuffer;
    surface->flags = 0;
    surface->backBuffer = backBuffer;
    return surface;
}
} // namespace

RenderSurfaceHandle CreateBackBufferColorSurfaceGLES20(RenderSurfaceHandle existing, GLuint texture,
                                                       GLuint renderbuffer, int width, int height,
                                                       bool is32Bit, int samples, bool backBuffer)
{
    RenderSurfaceGLES20* surface =
        HostSurfaceRecord(existing, texture, renderbuffer, width, height, samples, backBuffer);
    surface->format = is32Bit ? kRTFormatARGB32 : kRTFormatRGB565;
    surface->dimension = kTexDim2D;
    surface->colorSurface = true;
    return RenderSurfaceHandle(surface);
}

RenderSurfaceHandle CreateBackBufferDepthSurfaceGLES20(RenderSurfaceHandle existing, GLuint texture,
                                                       GLuint renderbuffer, int width, int height, bool is24Bit,
                                                       int samples, bool backBuffer)
{
    RenderSurfaceGLES20* surface =
        HostSurfaceRecord(existing, texture, renderbuffer, width, height, samples, backBuffer);
    // The same depth codes as in CreateDepthSurface: 2 for 24 bits, 1 for 16.
    surface->format = is24Bit ? 2 : 1;
    surface->colorSurface = false;
    return RenderSurfaceHandle(surface);
}

void DestroyBackBufferSurfaceGLES20(RenderSurfaceHandle surface)
{
    // The cache entries go while the record still exists, because they are found by its address. A
    // null handle skips this step.
    if (RenderSurfaceGLES20* record = AsSurface(surface))
        Device().ForgetHostSurface(record);
    ARDYN_DELETE(AsSurface(surface), kMemGfxDevice);
}

void RegisterFramebufferGLES20(RenderSurfaceHandle color, RenderSurfaceHandle depth, GLuint framebuffer)
{
    Device().RegisterFramebuffer(AsSurface(color), AsSurface(depth), framebuffer);
}

void SetBackBufferSurfacesGLES20(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    Device().SetBackBufferSurfaces(AsSurface(color), AsSurface(depth));
}
