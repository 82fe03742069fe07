// Render surfaces, framebuffers, resolves and readback of the OpenGL ES 3.0
// device.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Image/BlitImage.h"
#include "Runtime/Core/Image/Blitter.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/RenderTargetSetGLES.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// Indexed by face number 0 to 5, so face 2 is positive Y. The cube texture's attach methods clamp
// the face before the lookup, and MakeSurface walks the whole table to give every face storage.
const GLenum kCubeFaces[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                              GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                              GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};

// The attach methods ask this before they fill the stencil attachment: a depth-only image there
// would leave the framebuffer incomplete.
bool HasStencil(GLenum format)
{
    return format == GL_DEPTH24_STENCIL8 || format == GL_DEPTH32F_STENCIL8;
}

GLenum ColorFormatOf(int format, unsigned flags)
{
    // This flag wins over the format number: with it set, even format 4 gives GL_SRGB8_ALPHA8 and
    // not GL_RGB565.
    if (flags & 4)
        return GL_SRGB8_ALPHA8;
    // The position in the table is the format number, so entries must not be reordered. Entries 1
    // and 3 hold 0 and come back as 0, while a number outside 0 to 19 falls back to GL_RGBA8.
    static const GLenum kFormats[20] = {GL_RGBA8,   0,          GL_RGBA16F,     0,        GL_RGB565,
                                        GL_RGBA4,   GL_RGB5_A1, GL_RGBA8,       GL_RGB10_A2, GL_R11F_G11F_B10F,
                                        GL_RGBA8,   GL_RGBA32F, GL_RG32F,       GL_RG16F, GL_R32F,
                                        GL_R16F,    GL_R8,      GL_RGBA32I,     GL_RG32I, GL_R32I};
    return format >= 0 && format < 20 ? kFormats[format] : GLenum(GL_RGBA8);
}

// The format and type that define storage of a sized format without data.
void TransferOf(GLenum internal, GLenum& format, GLenum& type)
{
    struct Row
    {
        GLenum internal, format, type;
    };
    // ES 3.0 rejects glTexImage2D when format and type do not fit the sized internal format, even
    // with no pixels passed. GL_RGBA16F, for instance, needs GL_RGBA with GL_HALF_FLOAT.
    static const Row kRows[] = {
        {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
        {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE},
        {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
        {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
        {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV},
        {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
        {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE},
        {GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE},
        {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV},
        {GL_RGB9_E5, GL_RGB, GL_UNSIGNED_INT_5_9_9_9_REV},
        {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT},
        {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT},
        {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT},
        {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8},
        {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV},
        {GL_RGBA32F, GL_RGBA, GL_FLOAT},
        {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT},
        {GL_RGB32F, GL_RGB, GL_FLOAT},
        {GL_RGB16F, GL_RGB, GL_HALF_FLOAT},
        {GL_RG32F, GL_RG, GL_FLOAT},
        {GL_RG16F, GL_RG, GL_HALF_FLOAT},
        {GL_R32F, GL_RED, GL_FLOAT},
        {GL_R16F, GL_RED, GL_HALF_FLOAT},
        {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT},
        {GL_RG32I, GL_RG_INTEGER, GL_INT},
        {GL_R32I, GL_RED_INTEGER, GL_INT},
        {GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT},
        {GL_RG32UI, GL_RG_INTEGER, GL_UNSIGNED_INT},
        {GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT},
        {GL_RGBA16I, GL_RGBA_INTEGER, GL_SHORT},
        {GL_RGBA16UI, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT},
        {GL_RGBA8I, GL_RGBA_INTEGER, GL_BYTE},
        {GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE},
        {GL_R8, GL_RED, GL_UNSIGNED_BYTE},
        {GL_RG8, GL_RG, GL_UNSIGNED_BYTE},
        {GL_R8_SNORM, GL_RED, GL_BYTE},
        {GL_RG8_SNORM, GL_RG, GL_BYTE},
        {GL_RGB8_SNORM, GL_RGB, GL_BYTE},
        {GL_RGBA8_SNORM, GL_RGBA, GL_BYTE},
    };
    // Cleared first, so a format without a row yields 0 and 0 and not whatever the caller's
    // variables held.
    format = type = 0;
    for (const Row& row : kRows)
        if (row.internal == internal)
        {
            format = row.format;
            type = row.type;
            return;
        }
}

// The cast is unchecked, so the free functions that go through here need the ES 3.0 device to be
// the real device.
GfxDeviceGLES30& Device()
{
    return static_cast<GfxDeviceGLES30&>(GetRealGfxDevice());
}

// An empty handle gives null, which callers test for. The cast is unchecked, so the handle must
// hold a surface made by this device.
RenderSurfaceGLES30* AsSurface(RenderSurfaceHandle handle)
{
    return static_cast<RenderSurfaceGLES30*>(handle.object);
}

// Fills the shared fields of a new surface.
template <typename T> T* NewSurface(TextureID texture, int width, int height, int samples, bool color, GLenum format)
{
    // The kind stays kKindPlaceholder until the caller or RenderBufferGLES30::Create sets it. A
    // plain RenderSurfaceGLES30 made here is therefore a placeholder with no GL object behind it.
    T* surface = ARDYN_NEW(T, kMemGfxDevice)();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->colorSurface = color;
    surface->glFormat = format;
    return surface;
}

// A texture, cube texture, renderbuffer or cube renderbuffer for the
// request; null for other dimensions.
RenderSurfaceGLES30* MakeSurface(GfxDeviceGLES30& device, TextureID texture, int width, int height, int samples,
                                 int dimension, bool color, GLenum format, bool shadowMap)
{
    // ES 3.0 has no multisampled textures, so a request with a texture ID but 4 samples falls
    // through to a renderbuffer. Such a surface keeps its texture ID but not a texture kind, which
    // is why DestroySurface looks at the kind.
    if (texture != 0 && samples < 2)
    {
        GLenum transferFormat, transferType;
        TransferOf(format, transferFormat, transferType);
        RenderSurfaceGLES30* surface = nullptr;
        GLenum target = GL_TEXTURE_2D;
        if (dimension == kTexDimCUBE)
        {
            surface = NewSurface<RenderTextureCubeGLES30>(texture, width, height, 1, color, format);
            surface->kind = RenderSurfaceGLES30::kKindTextureCube;
            target = GL_TEXTURE_CUBE_MAP;
            EnsureTextureNameGLES(texture);
            // glTexImage2D defines the image of whatever texture is bound to the target, so the
            // name must exist and be bound before the loop over the faces.
            device.SetTexture(2, 0, 0, texture, kTexDimCUBE, 0.0f);
            for (GLenum face : kCubeFaces)
                gGL.TexImage2D(face, 0, GLint(format), width, height, 0, transferFormat, transferType, nullptr);
        }
        else if (dimension == kTexDim2D)
        {
            surface = NewSurface<RenderTexture2DGLES30>(texture, width, height, 1, color, format);
            surface->kind = RenderSurfaceGLES30::kKindTexture2D;
            EnsureTextureNameGLES(texture);
            device.SetTexture(2, 0, 0, texture, kTexDim2D, 0.0f);
            gGL.TexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, transferFormat, transferType,
                           nullptr);
        }
        else
            return nullptr;
        // Comparison mode makes a sampler return the result of a depth test instead of the stored
        // depth. The calls act on the texture still bound to the target, hence the variable for 2D
        // or cube.
        if (shadowMap)
        {
            gGL.TexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            gGL.TexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        return surface;
    }
    // A request for 0 samples becomes 1, and 8 on a device that allows 4 becomes 4. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp does not allow.
    samples = std::clamp(samples, 1, std::max(1, GetGpuCaps().maxSamples));
    if (dimension == kTexDimCUBE)
    {
        RenderBufferCubeGLES30* cube = NewSurface<RenderBufferCubeGLES30>(texture, width, height, samples, color,
                                                                          format);
        cube->kind = RenderSurfaceGLES30::kKindRenderBufferCube;
        // GL has no cube renderbuffer, so the cube is six separate 2D ones, each with the cube's
        // size, format and sample count. The cube owns them and deletes them in its destructor.
        for (RenderBufferGLES30*& face : cube->faces)
        {
            face = NewSurface<RenderBufferGLES30>(0, width, height, samples, color, format);
            face->Create(0);
        }
        return cube;
    }
    if (dimension != kTexDim2D)
        return nullptr;
    RenderBufferGLES30* buffer = NewSurface<RenderBufferGLES30>(texture, width, height, samples, color, format);
    // NewSurface has already filled the size, format and sample count that Create reads to
    // allocate storage.
    buffer->Create(0);
    return buffer;
}

// Fixed-point colour formats that glReadPixels can return as RGBA bytes. ReadPixelsRGBA refuses a
// surface of another format, such as the float and integer ones.
const GLenum kReadableFormats[] = {GL_RGB8,   GL_RGBA4, GL_RGB5_A1,      GL_RGBA8, GL_RGB10_A2,
                                   GL_RGB565, GL_SRGB8, GL_SRGB8_ALPHA8, GL_R8,    GL_RG8};
} // namespace

void RenderTexture2DGLES30::AttachColor(int index, int)
{
    // The GL name is looked up from the texture ID at the moment of attaching, so the ID must be
    // mapped by then. Level 0 is attached, and the face has no meaning for a 2D texture.
    gGL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + index, GL_TEXTURE_2D,
                             TextureIdMap::QueryNativeTexture(textureID), 0);
}

void RenderTexture2DGLES30::AttachDepth(int)
{
    const GLuint name = TextureIdMap::QueryNativeTexture(textureID);
    gGL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, name, 0);
    // A packed depth-stencil texture serves both attachments under the same name.
    if (HasStencil(glFormat))
        gGL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, name, 0);
}

void RenderTextureCubeGLES30::AttachColor(int index, int face)
{
    // The clamp keeps the table lookup in range: face -1 attaches positive X and face 7 attaches
    // negative Z.
    gGL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + index, kCubeFaces[std::clamp(face, 0, 5)],
                             TextureIdMap::QueryNativeTexture(textureID), 0);
}

void RenderTextureCubeGLES30::AttachDepth(int face)
{
    const GLuint name = TextureIdMap::QueryNativeTexture(textureID);
    // Depth and stencil must come from the same face, so the target is worked out once and used
    // for both attachments.
    const GLenum target = kCubeFaces[std::clamp(face, 0, 5)];
    gGL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, target, name, 0);
    if (HasStencil(glFormat))
        gGL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, target, name, 0);
}

// Deletes whatever name the object holds, adopted or not. A name that belongs to the host must be
// set to 0 before this runs, as DestroyBackBufferSurfaceGLES30 does.
RenderBufferGLES30::~RenderBufferGLES30()
{
    if (renderbuffer != 0)
        gGL.DeleteRenderbuffers(1, &renderbuffer);
}

void RenderBufferGLES30::Create(GLuint adopt)
{
    kind = kKindRenderBuffer;
    // An adopted renderbuffer already has its storage from the host, so only the name is taken;
    // allocating again would throw away its contents.
    if (adopt != 0)
    {
        renderbuffer = adopt;
        return;
    }
    gGL.GenRenderbuffers(1, &renderbuffer);
    gGL.BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // Samples of 0 or 1 take the plain call. The new renderbuffer stays bound to GL_RENDERBUFFER
    // afterwards.
    if (samples < 2)
        gGL.RenderbufferStorage(GL_RENDERBUFFER, glFormat, width, height);
    else
        gGL.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, glFormat, width, height);
}

void RenderBufferGLES30::AttachColor(int index, int)
{
    gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + index, GL_RENDERBUFFER, renderbuffer);
}

void RenderBufferGLES30::AttachDepth(int)
{
    gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    if (HasStencil(glFormat))
        gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
}

// The faces belong to this object alone; deleting each one also frees its GL renderbuffer.
RenderBufferCubeGLES30::~RenderBufferCubeGLES30()
{
    for (RenderBufferGLES30* face : faces)
        ARDYN_DELETE(face, kMemGfxDevice);
}

void RenderBufferCubeGLES30::AttachColor(int index, int face)
{
    // Picks the face's own renderbuffer and passes face 0 on, since a single renderbuffer ignores
    // it.
    faces[std::clamp(face, 0, 5)]->AttachColor(index, 0);
}

void RenderBufferCubeGLES30::AttachDepth(int face)
{
    faces[std::clamp(face, 0, 5)]->AttachDepth(0);
}

bool FramebufferSetupGLES30::Uses(const RenderSurfaceGLES30* surface) const
{
    return TargetSetUses(*this, surface);
}

RenderSurfaceHandle GfxDeviceGLES30::CreateColorSurface(TextureID textureID, int width, int height, int samples,
                                                        int depth, int dimension, int format, unsigned flags)
{
    // With this flag the surface is a record only, carrying size and texture ID but no GL storage.
    // Framebuffer creation attaches nothing for it, and CurrentTargetHasColor does not count it as
    // colour.
    if (flags & 0x40)
    {
        RenderSurfaceGLES30* placeholder = NewSurface<RenderSurfaceGLES30>(textureID, width, height, 1, true, 0);
        return RenderSurfaceHandle(placeholder);
    }
    return RenderSurfaceHandle(MakeSurface(*this, textureID, width, height, samples, dimension, true,
                                           ColorFormatOf(format, flags), false));
}

RenderSurfaceHandle GfxDeviceGLES30::CreateDepthSurface(TextureID textureID, int width, int height, int samples,
                                                        int dimension, int depthFormat, unsigned flags)
{
    // A depth format of 0 asks for no depth at all and gets the same kind of placeholder as the
    // flag does, so callers still receive a handle they can bind and destroy.
    if (depthFormat == 0 || (flags & 0x40))
    {
        RenderSurfaceGLES30* placeholder = NewSurface<RenderSurfaceGLES30>(textureID, width, height, 1, false, 0);
        return RenderSurfaceHandle(placeholder);
    }
    const bool shadowMap = (flags & 8) != 0;
    GLenum format = 0;
    // Shadow maps take a depth-only format: 1 gives 16 bits and 2 gives 24. Other depth surfaces
    // get the packed format with stencil for both numbers, so format 1 without the shadow flag is
    // still 24 bits plus 8.
    if (shadowMap)
        format = depthFormat == 1 ? GL_DEPTH_COMPONENT16 : depthFormat == 2 ? GL_DEPTH_COMPONENT24 : 0;
    else
        format = depthFormat == 1 || depthFormat == 2 ? GL_DEPTH24_STENCIL8 : 0;
    return RenderSurfaceHandle(
        MakeSurface(*this, textureID, width, height, samples, dimension, false, format, shadowMap));
}

void GfxDeviceGLES30::DestroySurface(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES30* surface = AsSurface(handle);
    if (surface == nullptr)
        return;
    // The current framebuffer is left before the loop frees it; otherwise m_CurrentFramebuffer
    // would point at deleted memory.
    if (m_CurrentFramebuffer != nullptr && m_CurrentFramebuffer->setup.Uses(surface))
    {
        m_CurrentFramebuffer = nullptr;
        BindDefaultFramebufferGLES30();
    }
    // One surface can be part of several setups, for example with different depth surfaces or cube
    // faces, so the whole map is searched. The map's keys hold raw surface pointers, so each
    // matching entry must go before the surface does.
    for (auto it = m_Framebuffers.framebuffers.begin(); it != m_Framebuffers.framebuffers.end();)
    {
        if (!it->first.Uses(surface))
        {
            ++it;
            continue;
        }
        // With the pointer cleared, DefaultFramebufferName falls back to the host's framebuffer.
        if (it->second == m_DefaultFramebuffer)
            m_DefaultFramebuffer = nullptr;
        gGL.DeleteFramebuffers(1, &it->second->name);
        ARDYN_DELETE(it->second, kMemGfxDevice);
        // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
        it = m_Framebuffers.framebuffers.erase(it);
    }
    // A texture surface takes its texture with it, the cube's too: nothing
    // else would ever delete that GL texture.
    if ((surface->kind == RenderSurfaceGLES30::kKindTexture2D ||
         surface->kind == RenderSurfaceGLES30::kKindTextureCube) &&
        surface->textureID != 0)
        DeleteTexture(surface->textureID);
    // The virtual destructor frees what the kind owns, such as a renderbuffer or the six of a
    // cube. Emptying the caller's handle turns a second call with it into a no-op.
    ARDYN_DELETE(surface, kMemGfxDevice);
    handle = RenderSurfaceHandle();
}

// Looks the setup up and builds its framebuffer on first use. The face is part of the key, so
// rendering to six faces of a cube makes six framebuffers. The map owns the result, and the
// pointer holds until a surface of the setup is destroyed or forgotten.
FramebufferGLES30* GfxDeviceGLES30::FindOrCreateFramebuffer(const FramebufferSetupGLES30& setup, GLuint adoptName)
{
    auto found = m_Framebuffers.framebuffers.find(setup);
    if (found != m_Framebuffers.framebuffers.end())
    {
        // Registering a known setup again with another host name updates the entry in place, so
        // pointers to it held elsewhere stay valid.
        if (adoptName != 0)
            found->second->name = adoptName;
        return found->second;
    }
    FramebufferGLES30* framebuffer = ARDYN_NEW(FramebufferGLES30, kMemGfxDevice)();
    framebuffer->setup = setup;
    m_Framebuffers.framebuffers[setup] = framebuffer;
    // The host has already built an adopted framebuffer, so nothing is attached and its
    // completeness is not checked.
    if (adoptName != 0)
    {
        framebuffer->name = adoptName;
        return framebuffer;
    }
    GLint previous = 0;
    // Attaching needs the new framebuffer bound, so the binding found here is put back at the end.
    gGL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gGL.GenFramebuffers(1, &framebuffer->name);
    gGL.BindFramebuffer(GL_FRAMEBUFFER, framebuffer->name);
    // Attachment numbers follow the array positions: if colors[0] is a placeholder, colors[1]
    // still goes to attachment 1.
    for (int i = 0; i < setup.colorCount; ++i)
        if (setup.colors[i] != nullptr && setup.colors[i]->kind != RenderSurfaceGLES30::kKindPlaceholder)
            setup.colors[i]->AttachColor(i, setup.cubeFace);
    // A placeholder needs no test here, because the base class's AttachDepth does nothing.
    if (setup.depth != nullptr)
        setup.depth->AttachDepth(setup.cubeFace);
    const GLenum status = gGL.CheckFramebufferStatus(GL_FRAMEBUFFER);
    // The failure is only logged: the framebuffer stays in the map, so the message appears once
    // for the setup and not at every bind.
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ErrorStringMsg("Framebuffer is not complete: %s", FramebufferStatusName(status));
    gGL.BindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return framebuffer;
}

void GfxDeviceGLES30::BindFramebuffer(FramebufferGLES30* framebuffer)
{
    GLenum drawBuffers[4];
    int drawCount = 0;
    // Room for the worst case: four colours plus depth and stencil as two separate entries.
    GLenum discards[6];
    int discardCount = 0;
    const FramebufferSetupGLES30& setup = framebuffer->setup;
    // Name 0 is the window's own framebuffer, which GL addresses by buffer names such as GL_COLOR
    // and GL_DEPTH instead of attachment points.
    const bool own = framebuffer->name != 0;
    for (int k = 0; k < setup.colorCount; ++k)
    {
        RenderSurfaceGLES30* color = setup.colors[k];
        if (color == nullptr)
            continue;
        drawBuffers[drawCount++] = GL_COLOR_ATTACHMENT0 + k;
        // DiscardSurfaceContents sets this flag on a surface that is not in use at the time. It is
        // cleared as it is collected, so one discard request invalidates once and later binds keep
        // what has been drawn since.
        if (color->flags & RenderSurfaceGLES30::kFlagDiscard)
        {
            discards[discardCount++] = own ? GLenum(GL_COLOR_ATTACHMENT0 + k) : GLenum(GL_COLOR);
            color->flags &= ~RenderSurfaceGLES30::kFlagDiscard;
        }
    }
    if (RenderSurfaceGLES30* depth = setup.depth)
        if ((depth->flags & RenderSurfaceGLES30::kFlagDiscard) && depth->kind != RenderSurfaceGLES30::kKindPlaceholder)
        {
            discards[discardCount++] = own ? GLenum(GL_DEPTH_ATTACHMENT) : GLenum(GL_DEPTH);
            discards[discardCount++] = own ? GLenum(GL_STENCIL_ATTACHMENT) : GLenum(GL_STENCIL);
            depth->flags &= ~RenderSurfaceGLES30::kFlagDiscard;
        }
    // The bind has to come before the two calls below, as both act on the framebuffer that is
    // bound.
    gGL.BindFramebuffer(GL_FRAMEBUFFER, framebuffer->name);
    // Attachment names are not valid draw buffers for framebuffer 0, so its setting is left alone.
    if (own)
        gGL.DrawBuffers(drawCount, drawBuffers);
    // The old contents are declared unneeded before the first draw, which can spare a tiled GPU
    // from loading them.
    if (discardCount > 0)
        gGL.InvalidateFramebuffer(GL_FRAMEBUFFER, discardCount, discards);
}

void GfxDeviceGLES30::ForgetHostSurface(const RenderSurfaceGLES30* surface)
{
    // The framebuffers are the host's: their names stay, only the entries
    // go, so that no later surface at the same address finds them.
    for (auto it = m_Framebuffers.framebuffers.begin(); it != m_Framebuffers.framebuffers.end();)
    {
        if (!it->first.Uses(surface))
        {
            ++it;
            continue;
        }
        // Both pointers are cleared before the entry is freed. No GL call is made here, so the
        // framebuffer that is bound stays bound.
        if (it->second == m_DefaultFramebuffer)
            m_DefaultFramebuffer = nullptr;
        if (it->second == m_CurrentFramebuffer)
            m_CurrentFramebuffer = nullptr;
        ARDYN_DELETE(it->second, kMemGfxDevice);
        it = m_Framebuffers.framebuffers.erase(it);
    }
}

FramebufferGLES30* GfxDeviceGLES30::AdoptWindowFramebuffer(const FramebufferSetupGLES30& setup)
{
    // The subscript inserts a null entry for a new setup, and the reference lets the code below
    // fill it in place.
    FramebufferGLES30*& framebuffer = m_Framebuffers.framebuffers[setup];
    if (framebuffer == nullptr)
    {
        framebuffer = ARDYN_NEW(FramebufferGLES30, kMemGfxDevice)();
        framebuffer->setup = setup;
    }
    // FindOrCreateFramebuffer reads an adopted name of 0 as a request to make a framebuffer, so
    // the window's framebuffer needs this separate way in. An entry already there is switched to
    // the window as well.
    framebuffer->name = 0;
    return framebuffer;
}

// Until a default framebuffer is set, or after its surfaces are gone, the host's framebuffer
// stands in.
GLuint GfxDeviceGLES30::DefaultFramebufferName() const
{
    return m_DefaultFramebuffer != nullptr ? m_DefaultFramebuffer->name : m_HostFramebuffer;
}

void GfxDeviceGLES30::BindDefaultFramebufferGLES30()
{
    const GLuint name = DefaultFramebufferName();
    gGL.BindFramebuffer(GL_FRAMEBUFFER, name);
    // A window's own framebuffer names its back buffer, not attachments.
    const GLenum drawBuffer = name != 0 ? GLenum(GL_COLOR_ATTACHMENT0) : GLenum(GL_BACK);
    gGL.DrawBuffers(1, &drawBuffer);
}

// Puts the device's own target back after code that has bound read and draw framebuffers
// separately, such as the blits. A null current framebuffer means the default one.
void GfxDeviceGLES30::BindCurrent()
{
    if (m_CurrentFramebuffer != nullptr)
        BindFramebuffer(m_CurrentFramebuffer);
    else
        BindDefaultFramebufferGLES30();
}

void GfxDeviceGLES30::SetDefaultFramebuffer(FramebufferGLES30* framebuffer)
{
    m_DefaultFramebuffer = framebuffer;
    // Null means rendering goes to the default framebuffer, so the next SetRenderTargets call with
    // back-buffer surfaces finds nothing to change.
    m_CurrentFramebuffer = nullptr;
    BindDefaultFramebufferGLES30();
}

void GfxDeviceGLES30::SetRenderTargets(int count, const RenderSurfaceHandle* colorHandles,
                                       RenderSurfaceHandle depthHandle, int mipLevel, int cubeFace)
{
    RenderSurfaceGLES30* first = count > 0 ? AsSurface(colorHandles[0]) : nullptr;
    RenderSurfaceGLES30* depth = AsSurface(depthHandle);
    // A missing surface counts like a back-buffer one, so no colour and no depth also select the
    // default framebuffer. A colour texture paired with the back buffer's depth does not pass and
    // gets a framebuffer of its own.
    if ((first == nullptr || first->backBuffer) && (depth == nullptr || depth->backBuffer))
    {
        // If the default is already current, neither a bind nor a counted target change happens.
        if (m_CurrentFramebuffer != nullptr)
        {
            m_CurrentFramebuffer = nullptr;
            BindDefaultFramebufferGLES30();
            ++m_Stats.GetDrawStats().renderTargetChanges;
        }
        return;
    }
    FramebufferSetupGLES30 setup;
    // The setup has room for four colours: a count of 6 is cut to 4 and a negative one becomes 0.
    setup.colorCount = std::clamp(count, 0, 4);
    for (int i = 0; i < setup.colorCount; ++i)
        setup.colors[i] = AsSurface(colorHandles[i]);
    setup.depth = depth;
    setup.cubeFace = cubeFace;
    FramebufferGLES30* framebuffer = FindOrCreateFramebuffer(setup);
    // Equal setups share one framebuffer object, so comparing pointers is enough to skip a
    // redundant bind.
    if (framebuffer == m_CurrentFramebuffer)
        return;
    m_CurrentFramebuffer = framebuffer;
    BindFramebuffer(framebuffer);
    ++m_Stats.GetDrawStats().renderTargetChanges;
}

bool GfxDeviceGLES30::CurrentTargetHasColor() const
{
    // The default framebuffer is taken to have colour; for others, a setup whose colours are all
    // null or placeholders counts as depth-only.
    if (m_CurrentFramebuffer == nullptr)
        return true;
    const FramebufferSetupGLES30& setup = m_CurrentFramebuffer->setup;
    for (int i = 0; i < setup.colorCount; ++i)
        if (setup.colors[i] != nullptr && setup.colors[i]->kind != RenderSurfaceGLES30::kKindPlaceholder)
            return true;
    return false;
}

void GfxDeviceGLES30::ResolveColorSurface(RenderSurfaceHandle sourceHandle, RenderSurfaceHandle destinationHandle)
{
    RenderSurfaceGLES30* source = AsSurface(sourceHandle);
    RenderSurfaceGLES30* destination = AsSurface(destinationHandle);
    if (source == nullptr || destination == nullptr)
        return;
    FramebufferSetupGLES30 from, to;
    from.colorCount = to.colorCount = 1;
    from.colors[0] = source;
    to.colors[0] = destination;
    gGL.BindFramebuffer(GL_READ_FRAMEBUFFER, FindOrCreateFramebuffer(from)->name);
    gGL.BindFramebuffer(GL_DRAW_FRAMEBUFFER, FindOrCreateFramebuffer(to)->name);
    // Both rectangles have the destination's size, because GL resolves a multisampled source only
    // without scaling or shifting.
    gGL.BlitFramebuffer(0, 0, destination->width, destination->height, 0, 0, destination->width,
                        destination->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The blit leaves different framebuffers bound for reading and drawing; without this, later
    // draws would go into the destination.
    BindCurrent();
}

// Tells GL that the contents are no longer needed. A surface in the current framebuffer is
// invalidated at once; for another one the request is noted and carried out when BindFramebuffer
// next binds it.
void GfxDeviceGLES30::DiscardSurfaceContents(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES30* surface = AsSurface(handle);
    if (surface == nullptr)
        return;
    if (m_CurrentFramebuffer != nullptr && m_CurrentFramebuffer->setup.Uses(surface))
    {
        const FramebufferSetupGLES30& setup = m_CurrentFramebuffer->setup;
        // At most four colours and one combined depth-stencil entry. The same surface may sit in
        // more than one slot, so the loop does not stop at the first match.
        GLenum attachments[5];
        int count = 0;
        for (int i = 0; i < setup.colorCount; ++i)
            if (setup.colors[i] == surface)
                attachments[count++] = GL_COLOR_ATTACHMENT0 + i;
        if (setup.depth == surface)
            attachments[count++] = GL_DEPTH_STENCIL_ATTACHMENT;
        gGL.InvalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
    }
    else
        surface->flags |= RenderSurfaceGLES30::kFlagDiscard;
}

void GfxDeviceGLES30::ResolveDepthIntoTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle)
{
    RenderSurfaceGLES30* depth = AsSurface(depthHandle);
    if (depth == nullptr)
        return;
    FramebufferSetupGLES30 setup;
    setup.colorCount = 1;
    setup.colors[0] = AsSurface(colorHandle);
    setup.depth = depth;
    FramebufferGLES30* target = FindOrCreateFramebuffer(setup);
    gGL.BindFramebuffer(GL_FRAMEBUFFER, target->name);
    // The read buffer belongs to the framebuffer that is bound, so this sets it on the target,
    // before the next line moves the read binding to the source.
    gGL.ReadBuffer(GL_NONE);
    gGL.BindFramebuffer(GL_READ_FRAMEBUFFER,
                        m_CurrentFramebuffer != nullptr ? m_CurrentFramebuffer->name : DefaultFramebufferName());
    gGL.BindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
    // GL accepts only nearest filtering when depth is blitted. The rectangle is the depth
    // surface's full size on both sides.
    gGL.BlitFramebuffer(0, 0, depth->width, depth->height, 0, 0, depth->width, depth->height, GL_DEPTH_BUFFER_BIT,
                        GL_NEAREST);
    BindCurrent();
}

RenderSurfaceHandle GfxDeviceGLES30::GetActiveColorSurface(int index) const
{
    // The default framebuffer has no surface objects to report here, so the handle is empty. A
    // slot below 4 that the setup does not use holds null and gives an empty handle too.
    if (m_CurrentFramebuffer == nullptr || index < 0 || index >= 4)
        return RenderSurfaceHandle();
    return RenderSurfaceHandle(m_CurrentFramebuffer->setup.colors[index]);
}

RenderSurfaceHandle GfxDeviceGLES30::GetActiveDepthSurface() const
{
    return RenderSurfaceHandle(m_CurrentFramebuffer != nullptr ? m_CurrentFramebuffer->setup.depth : nullptr);
}

// Supplies a single-sample framebuffer to resolve into, since GL cannot read pixels from a
// multisampled one. A format of 0 leaves that part out.
FramebufferGLES30* GfxDeviceGLES30::ResolveFramebuffer(GLenum colorFormat, GLenum depthFormat, int width, int height)
{
    FramebufferSetupGLES30 setup;
    setup.colorCount = 1;
    const GLenum formats[2] = {colorFormat, depthFormat};
    for (int i = 0; i < 2; ++i)
    {
        if (formats[i] == 0)
            continue;
        // Buffers are kept by format, width and height, so repeated grabs of a 640 by 480 GL_RGBA8
        // target reuse one renderbuffer, while another size makes a new one.
        RenderBufferGLES30*& buffer = m_Framebuffers.resolveBuffers[std::make_tuple(formats[i], width, height)];
        if (buffer == nullptr)
        {
            buffer = NewSurface<RenderBufferGLES30>(0, width, height, 1, i == 0, formats[i]);
            buffer->Create(0);
        }
        if (i == 0)
            setup.colors[0] = buffer;
        else
            setup.depth = buffer;
    }
    return FindOrCreateFramebuffer(setup);
}

// The bit counts describe the framebuffer bound at the time, so the default one must be bound when
// this is called. Red 5, green 6, blue 5 and alpha 0 give GL_RGB565; a combination not listed
// gives 0, which ResolveFramebuffer takes as no colour.
GLenum GfxDeviceGLES30::DefaultColorFormat() const
{
    GLint r = 0, g = 0, b = 0, a = 0;
    gGL.GetIntegerv(GL_RED_BITS, &r);
    gGL.GetIntegerv(GL_GREEN_BITS, &g);
    gGL.GetIntegerv(GL_BLUE_BITS, &b);
    gGL.GetIntegerv(GL_ALPHA_BITS, &a);
    if (r == 4 && g == 4 && b == 4 && a == 4)
        return GL_RGBA4;
    if (r == 5 && g == 5 && b == 5 && a == 1)
        return GL_RGB5_A1;
    if (r == 5 && g == 6 && b == 5 && a == 0)
        return GL_RGB565;
    if (r == 8 && g == 8 && b == 8)
        return a == 8 ? GL_RGBA8 : a == 0 ? GL_RGB8 : 0;
    return 0;
}

// Works like DefaultColorFormat, from the bound framebuffer's bits: 24 depth bits give the packed
// format if there are stencil bits and the depth-only one if not. A result of 0 makes
// GrabIntoRenderTexture skip depth.
GLenum GfxDeviceGLES30::DefaultDepthFormat() const
{
    GLint depthBits = 0, stencilBits = 0;
    gGL.GetIntegerv(GL_DEPTH_BITS, &depthBits);
    gGL.GetIntegerv(GL_STENCIL_BITS, &stencilBits);
    if (depthBits == 16)
        return GL_DEPTH_COMPONENT16;
    if (depthBits == 24)
        return stencilBits > 0 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    if (depthBits == 32)
        return stencilBits > 0 ? GL_DEPTH32F_STENCIL8 : GL_DEPTH_COMPONENT32F;
    return 0;
}

bool GfxDeviceGLES30::DefaultIsMultisampled() const
{
    GLint buffers = 0, samples = 0;
    gGL.GetIntegerv(GL_SAMPLE_BUFFERS, &buffers);
    gGL.GetIntegerv(GL_SAMPLES, &samples);
    return buffers > 0 || samples > 1;
}

// Reads a rectangle as tightly packed RGBA bytes, so the buffer must hold width * height * 4 of
// them. A multisampled source is first resolved into a single-sample framebuffer. False means that
// nothing was written.
bool GfxDeviceGLES30::ReadPixelsRGBA(int x, int y, int width, int height, uint8_t* buffer)
{
    if (width <= 0 || height <= 0 || buffer == nullptr)
        return false;
    // Keeps GL from padding the rows: with an alignment of 8, a row of 3 pixels would take 16
    // bytes instead of 12.
    gGL.PixelStorei(GL_PACK_ALIGNMENT, 1);
    if (m_CurrentFramebuffer != nullptr)
    {
        const FramebufferSetupGLES30& setup = m_CurrentFramebuffer->setup;
        int index = -1;
        // Stops at the first colour that has real storage, and its index also names the attachment
        // to read from.
        for (int i = 0; i < setup.colorCount && index < 0; ++i)
            if (setup.colors[i] != nullptr && setup.colors[i]->kind != RenderSurfaceGLES30::kKindPlaceholder)
                index = i;
        const RenderSurfaceGLES30* color = index >= 0 ? setup.colors[index] : nullptr;
        if (color == nullptr || std::find(std::begin(kReadableFormats), std::end(kReadableFormats),
                                          color->glFormat) == std::end(kReadableFormats))
        {
            ErrorString("Active FBO is not compatible with screenshots");
            return false;
        }
        if (color->samples <= 1)
        {
            gGL.ReadBuffer(GL_COLOR_ATTACHMENT0 + index);
            gGL.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
            return true;
        }
        // The resolve buffer takes the surface's own format and size, because GL resolves samples
        // only between matching formats.
        FramebufferGLES30* resolve = ResolveFramebuffer(color->glFormat, 0, color->width, color->height);
        const GLenum attachment = GL_COLOR_ATTACHMENT0;
        gGL.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve->name);
        gGL.DrawBuffers(1, &attachment);
        gGL.ReadBuffer(GL_COLOR_ATTACHMENT0 + index);
        // The rectangle starts at the origin on both sides, so pixels keep their coordinates and
        // the read below can use x and y unchanged. With x 10 and width 100, columns 0 to 109 are
        // copied.
        gGL.BlitFramebuffer(0, 0, x + width, y + height, 0, 0, x + width, y + height, GL_COLOR_BUFFER_BIT,
                            GL_NEAREST);
        gGL.BindFramebuffer(GL_READ_FRAMEBUFFER, resolve->name);
        gGL.ReadBuffer(GL_COLOR_ATTACHMENT0);
        gGL.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
        // Binds the render target again for both reading and drawing, and sets its draw buffers.
        BindFramebuffer(m_CurrentFramebuffer);
        return true;
    }
    if (!DefaultIsMultisampled())
    {
        gGL.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
        ReadOfTheWindowIsOpaque(buffer, size_t(width) * size_t(height));
        return true;
    }
    // The buffer only has to reach the far corner of the request: a 100 by 50 read at 10, 20 needs
    // 110 by 70.
    FramebufferGLES30* resolve = ResolveFramebuffer(DefaultColorFormat(), 0, x + width, y + height);
    const GLenum attachment = GL_COLOR_ATTACHMENT0;
    gGL.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve->name);
    gGL.DrawBuffers(1, &attachment);
    gGL.ReadBuffer(GL_COLOR_ATTACHMENT0);
    gGL.BlitFramebuffer(0, 0, x + width, y + height, 0, 0, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gGL.BindFramebuffer(GL_READ_FRAMEBUFFER, resolve->name);
    gGL.ReadBuffer(GL_COLOR_ATTACHMENT0);
    gGL.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
    BindDefaultFramebufferGLES30();
    gGL.ReadBuffer(GL_COLOR_ATTACHMENT0);
    return true;
}

bool GfxDeviceGLES30::ReadbackToImage(ImageReference& image, int x, int y, int width, int height, int destX,
                                      int destY)
{
    if (image.data == nullptr)
        return false;
    if (!ClipReadbackToImage(image, x, y, width, height, destX, destY))
        return false;
    // Pixels can go straight into the image only if they match what ReadPixelsRGBA writes: the
    // same four-byte format, starting at column 0, with no gap between rows. A 256 pixel wide read
    // needs rowBytes of exactly 1024.
    if (image.format == 4 && destX == 0 && image.rowBytes == width * 4)
        return ReadPixelsRGBA(x, y, width, height, image.data + size_t(destY) * image.rowBytes);
    const PixelFormatDesc format = GetPixelFormatDesc(image.format);
    // Checked before the read, so an image that cannot be addressed pixel by pixel costs no GPU
    // round trip.
    if (format.GetBytesPerPixel() == 0)
        return false;
    // Other layouts are read into a temporary RGBA image, which BlitAt then converts and places. A
    // 100 by 50 read takes 20000 bytes.
    std::vector<uint8_t> rgba(size_t(width) * height * 4, 0);
    if (!ReadPixelsRGBA(x, y, width, height, rgba.data()))
        return false;
    const BlitImage source(width, height, width * 4, GetPixelFormatDesc(4), rgba.data());
    const BlitImage target(image.width, image.height, image.rowBytes, format, image.data);
    BlitAt(target, destX, destY, source);
    return true;
}

// Copies a rectangle of the current target, or of the screen, to the origin of the given surfaces.
// It takes the cheapest way that GL allows: a texture copy, then one blit, then a resolve followed
// by a blit.
void GfxDeviceGLES30::GrabIntoRenderTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle, int x,
                                            int y, int width, int height)
{
    RenderSurfaceGLES30* color = AsSurface(colorHandle);
    RenderSurfaceGLES30* depth = AsSurface(depthHandle);
    if (color == nullptr)
        return;
    if (color->samples > 1 || (depth != nullptr && depth->samples > 1))
    {
        ErrorString("GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported");
        return;
    }
    // A placeholder has no storage to copy into; treating it as no depth also keeps the texture
    // copy below open to such pairs.
    if (depth != nullptr && depth->kind == RenderSurfaceGLES30::kKindPlaceholder)
        depth = nullptr;
    // A texture copy cannot read a multisampled framebuffer, so a
    // multisampled screen goes through the blits below.
    if (depth == nullptr && color->kind == RenderSurfaceGLES30::kKindTexture2D && m_CurrentFramebuffer == nullptr &&
        !DefaultIsMultisampled())
    {
        // The copy writes to the texture bound to the target and reads from the bound framebuffer,
        // so the destination is bound first.
        SetTexture(2, 0, 0, color->textureID, kTexDim2D, 0.0f);
        gGL.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
        return;
    }
    FramebufferSetupGLES30 setup;
    setup.colorCount = 1;
    setup.colors[0] = color;
    setup.depth = depth;
    FramebufferGLES30* target = FindOrCreateFramebuffer(setup);

    // The source: the current framebuffer's first colour surface and its
    // depth surface, or the screen's buffers as their bit counts tell.
    bool sourceHasColor = true;
    GLenum sourceColorFormat = 0, sourceDepthFormat = 0;
    bool colorMultisampled = false, depthMultisampled = false;
    // For the screen, the far corner of the rectangle serves as the source size; a surface's real
    // size replaces it below.
    int sourceWidth = x + width, sourceHeight = y + height;
    GLenum readBuffer = GL_COLOR_ATTACHMENT0;
    if (m_CurrentFramebuffer != nullptr)
    {
        const FramebufferSetupGLES30& source = m_CurrentFramebuffer->setup;
        int index = -1;
        // The first colour with storage is the source, and readBuffer follows its index so that
        // the blit reads that attachment.
        for (int i = 0; i < source.colorCount && index < 0; ++i)
            if (source.colors[i] != nullptr && source.colors[i]->kind != RenderSurfaceGLES30::kKindPlaceholder)
                index = i;
        sourceHasColor = index >= 0;
        if (sourceHasColor)
        {
            const RenderSurfaceGLES30* sourceColor = source.colors[index];
            sourceColorFormat = sourceColor->glFormat;
            colorMultisampled = sourceColor->samples > 1;
            sourceWidth = sourceColor->width;
            sourceHeight = sourceColor->height;
            readBuffer = GL_COLOR_ATTACHMENT0 + index;
        }
        if (source.depth != nullptr && source.depth->kind != RenderSurfaceGLES30::kKindPlaceholder)
        {
            sourceDepthFormat = source.depth->glFormat;
            depthMultisampled = source.depth->samples > 1;
            // The colour surface sets the size if there is one; the depth surface's size counts
            // only for a depth-only target.
            if (!sourceHasColor)
            {
                sourceWidth = source.depth->width;
                sourceHeight = source.depth->height;
            }
        }
    }
    else
    {
        sourceColorFormat = DefaultColorFormat();
        sourceDepthFormat = DefaultDepthFormat();
        colorMultisampled = depthMultisampled = DefaultIsMultisampled();
    }
    const bool copyColor = sourceHasColor;
    // Depth is copied only if both sides have it. With nothing to copy the mask stays 0 and both
    // blit branches are skipped.
    const bool copyDepth = depth != nullptr && sourceDepthFormat != 0;
    GLbitfield mask = 0;
    if (copyColor)
        mask |= GL_COLOR_BUFFER_BIT;
    if (copyDepth)
        mask |= GL_DEPTH_BUFFER_BIT;

    // A multisampled buffer resolves only 1:1 into one of its own format.
    const bool atOrigin = x == 0 && y == 0;
    // A grab at 0, 0 from a multisampled GL_RGBA8 target into a GL_RGBA8 surface can go directly;
    // at 16, 8, or into GL_RGB565, it needs the extra step. Depth has the same test, and one
    // failure sends both the long way.
    const bool colorDirect = !copyColor || !colorMultisampled || (atOrigin && sourceColorFormat == color->glFormat);
    const bool depthDirect = !copyDepth || !depthMultisampled || (atOrigin && sourceDepthFormat == depth->glFormat);
    const GLenum attachment = GL_COLOR_ATTACHMENT0;
    if (mask != 0 && colorDirect && depthDirect)
    {
        // Only the draw binding moves, so reading still comes from the source framebuffer.
        gGL.BindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
        gGL.DrawBuffers(1, &attachment);
        gGL.ReadBuffer(readBuffer);
        gGL.BlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, mask, GL_NEAREST);
    }
    else if (mask != 0)
    {
        // The whole source is resolved at its own size and format, which meets the 1:1 rule; the
        // single-sample copy may then be shifted freely.
        FramebufferGLES30* resolve = ResolveFramebuffer(copyColor ? sourceColorFormat : 0,
                                                        copyDepth ? sourceDepthFormat : 0, sourceWidth, sourceHeight);
        gGL.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve->name);
        gGL.DrawBuffers(1, &attachment);
        gGL.ReadBuffer(readBuffer);
        gGL.BlitFramebuffer(0, 0, sourceWidth, sourceHeight, 0, 0, sourceWidth, sourceHeight, mask, GL_NEAREST);
        gGL.BindFramebuffer(GL_READ_FRAMEBUFFER, resolve->name);
        gGL.BindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
        gGL.ReadBuffer(GL_COLOR_ATTACHMENT0);
        gGL.DrawBuffers(1, &attachment);
        // The second blit does the shift: a 128 by 64 grab at 16, 8 reads up to 144, 72 and writes
        // from 0, 0 to 128, 64.
        gGL.BlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, mask, GL_NEAREST);
    }
    BindCurrent();
    gGL.ReadBuffer(GL_COLOR_ATTACHMENT0);
}

namespace
{
// The texture ID of a host texture (the one given, else a new one, handed
// back), mapped to the host's GL name.
TextureID AdoptHostTexture(TextureID* textureID, GLuint texture)
{
    // A null pointer or an ID of 0 both lead to a new ID; a pointer also receives the ID in use.
    const TextureID id = textureID != nullptr && *textureID != 0 ? *textureID : GfxDevice::CreateTextureID();
    if (textureID != nullptr)
        *textureID = id;
    // Surfaces look up their GL name through this map when they attach, so it must know the host's
    // texture before a framebuffer is built.
    TextureIdMap::UpdateTexture(id, texture);
    return id;
}
} // namespace

RenderSurfaceHandle CreateBackBufferColorSurfaceGLES30(TextureID* textureID, GLuint texture, GLuint renderbuffer,
                                                       int width, int height, bool is32Bit, int samples,
                                                       bool backBuffer)
{
    const GLenum format = is32Bit ? GL_RGBA8 : GL_RGB565;
    RenderSurfaceGLES30* surface = nullptr;
    // A texture takes precedence if both names are given. The surface only refers to it, and no
    // storage is defined here.
    if (texture != 0)
    {
        const TextureID id = AdoptHostTexture(textureID, texture);
        surface = NewSurface<RenderTexture2DGLES30>(id, width, height, std::max(1, samples), true, format);
        surface->kind = RenderSurfaceGLES30::kKindTexture2D;
    }
    else
    {
        RenderBufferGLES30* buffer = NewSurface<RenderBufferGLES30>(0, width, height, std::max(1, samples), true,
                                                                    format);
        buffer->Create(renderbuffer);
        surface = buffer;
    }
    // SetRenderTargets uses this mark to choose the default framebuffer instead of building one
    // for the surface.
    surface->backBuffer = backBuffer;
    return RenderSurfaceHandle(surface);
}

RenderSurfaceHandle CreateBackBufferDepthSurfaceGLES30(TextureID* textureID, GLuint texture, GLuint renderbuffer,
                                                       int width, int height, bool is32Bit, int samples,
                                                       bool backBuffer)
{
    RenderSurfaceGLES30* surface = nullptr;
    // As for colour, a texture goes before a renderbuffer. Both get the packed depth-stencil
    // format, so the attach methods fill the stencil attachment too.
    if (texture != 0)
    {
        const TextureID id = AdoptHostTexture(textureID, texture);
        surface = NewSurface<RenderTexture2DGLES30>(id, width, height, std::max(1, samples), false,
                                                    GL_DEPTH24_STENCIL8);
        surface->kind = RenderSurfaceGLES30::kKindTexture2D;
    }
    else if (renderbuffer == 0)
    {
        // The host's framebuffer has no depth buffer: the record stands for
        // none, and nothing is made for it.
        surface = NewSurface<RenderSurfaceGLES30>(0, width, height, std::max(1, samples), false,
                                                  GL_DEPTH24_STENCIL8);
    }
    else
    {
        RenderBufferGLES30* buffer = NewSurface<RenderBufferGLES30>(0, width, height, std::max(1, samples), false,
                                                                    GL_DEPTH24_STENCIL8);
        buffer->Create(renderbuffer);
        surface = buffer;
    }
    surface->backBuffer = backBuffer;
    return RenderSurfaceHandle(surface);
}

RenderSurfaceHandle CreateWindowColorSurfaceGLES30(int width, int height, bool is32Bit)
{
    // Create is not called, since with name 0 it would allocate a new renderbuffer. The
    // renderbuffer kind set below still makes the surface count as real colour where placeholders
    // are passed over.
    RenderBufferGLES30* buffer =
        NewSurface<RenderBufferGLES30>(0, width, height, 1, true, is32Bit ? GL_RGBA8 : GL_RGB565);
    // The window's back buffer has no renderbuffer name: nothing to make.
    buffer->kind = RenderSurfaceGLES30::kKindRenderBuffer;
    buffer->renderbuffer = 0;
    buffer->backBuffer = true;
    return RenderSurfaceHandle(buffer);
}

void DestroyBackBufferSurfaceGLES30(RenderSurfaceHandle surface)
{
    // The host owns its renderbuffers and textures: the record goes alone.
    if (RenderSurfaceGLES30* record = AsSurface(surface))
    {
        // The framebuffer entries are keyed by this pointer, so they go while the record still
        // exists.
        Device().ForgetHostSurface(record);
        // With the name at 0, the destructor leaves the host's renderbuffer alone.
        if (record->kind == RenderSurfaceGLES30::kKindRenderBuffer)
            static_cast<RenderBufferGLES30*>(record)->renderbuffer = 0;
        ARDYN_DELETE(record, kMemGfxDevice);
    }
}

void RegisterFramebufferGLES30(RenderSurfaceHandle color, RenderSurfaceHandle depth, GLuint framebuffer)
{
    FramebufferSetupGLES30 setup;
    setup.colorCount = 1;
    setup.colors[0] = AsSurface(color);
    setup.depth = AsSurface(depth);
    // A name of 0 passed to FindOrCreateFramebuffer would make a new framebuffer, so the window's
    // own takes the other path.
    if (framebuffer == 0)
        Device().AdoptWindowFramebuffer(setup);
    else
        Device().FindOrCreateFramebuffer(setup, framebuffer);
}

void CreateDefaultFramebufferGLES30(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    FramebufferSetupGLES30 setup;
    setup.colorCount = 1;
    setup.colors[0] = AsSurface(color);
    setup.depth = AsSurface(depth);
    GfxDeviceGLES30& device = Device();
    // If the host has registered a framebuffer for this pair, the lookup finds that one; otherwise
    // one is built from the two surfaces. Registration therefore has to come first for the host's
    // framebuffer to be used.
    device.SetDefaultFramebuffer(device.FindOrCreateFramebuffer(setup));
}
