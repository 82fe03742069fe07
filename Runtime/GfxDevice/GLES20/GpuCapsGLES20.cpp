/*
 * Works out what an OpenGL ES 2.0 context can do and records it in the capability table.
 * InitGpuCapsGLES20 first loads the optional entry points, then sets capabilities from the
 * extension list, in many cases together with the pointers a feature needs. Render-texture formats
 * that an extension string does not settle are tried on a small framebuffer by
 * ProbeRenderTextureFormat. A GL context must be current, and the order matters, because later
 * capabilities are derived from earlier ones and from the loaded pointers.
 */
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES20/RenderTextureFormatsGLES20.h"
#include "Runtime/GfxDevice/GfxHostServices.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/ProgramBinaryCache.h"

#include <algorithm>

namespace
{
// T is deduced from the pointer that receives the address, so the cast gives the entry its own
// signature. Without suffixes the exact name is looked up.
template <typename T> void LoadEntry(T& entry, const char* name, bool withSuffixes)
{
    entry = reinterpret_cast<T>(withSuffixes ? GetGLProcAddressWithSuffixes(name) : GetGLProcAddress(name));
}

// Renders into an 8x8 texture of the format with a 16-bit depth buffer and
// answers whether the framebuffer is complete.
bool ProbeRenderTextureFormat(int code)
{
    const RenderTextureFormatGLES20& format = GetRenderTextureFormatGLES20(code);
    GLint previousFramebuffer = 0, previousRenderbuffer = 0;
    // The probe replaces both bindings, so they are saved here and put back before it returns.
    gGL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    gGL.GetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);

    GLuint framebuffer = 0, depth = 0, texture = 0;
    gGL.GenFramebuffers(1, &framebuffer);
    gGL.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gGL.GenRenderbuffers(1, &depth);
    gGL.BindRenderbuffer(GL_RENDERBUFFER, depth);
    gGL.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
    gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    gGL.GenTextures(1, &texture);
    gGL.BindTexture(GL_TEXTURE_2D, texture);
    // The default minification filter expects a full mip chain, and this texture has just level 0.
    // Nearest filtering also avoids the extra extension that linear filtering of float textures
    // needs.
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // ES 2.0 wants the internal format equal to the format, so the same value is passed twice.
    // Null data allocates the storage without filling it.
    gGL.TexImage2D(GL_TEXTURE_2D, 0, format.format, 8, 8, 0, format.format, format.type, nullptr);
    gGL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = gGL.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    // The result is already held in a local, so the objects can go. Deleting the bound texture
    // leaves 0 bound on the active unit.
    gGL.DeleteTextures(1, &texture);
    gGL.DeleteRenderbuffers(1, &depth);
    gGL.DeleteFramebuffers(1, &framebuffer);
    gGL.BindFramebuffer(GL_FRAMEBUFFER, previousFramebuffer);
    gGL.BindRenderbuffer(GL_RENDERBUFFER, previousRenderbuffer);
    // A refused format leaves an error behind; it must not reach later checks.
    while (gGL.GetError() != GL_NO_ERROR)
    {
    }
    return complete;
}
} // namespace

void InitGpuCapsGLES20(GpuCaps& caps)
{
    // Optional entry points: the shared ones, then the ES 2.0 extension names.
    LoadSharedEntryPoints();
    // ES 2.0 itself has none of the functions loaded below, so a pointer may stay null and has to
    // be tested before use.
    LoadEntry(gGL.GenQueries, "glGenQueries", true);
    LoadEntry(gGL.DeleteQueries, "glDeleteQueries", true);
    LoadEntry(gGL.BeginQuery, "glBeginQuery", true);
    LoadEntry(gGL.EndQuery, "glEndQuery", true);
    LoadEntry(gGL.GetQueryObjectuiv, "glGetQueryObjectuiv", true);
    LoadEntry(gGL.MapBufferRange, "glMapBufferRange", true);
    LoadEntry(gGL.FlushMappedBufferRange, "glFlushMappedBufferRange", true);
    LoadEntry(gGL.UnmapBuffer, "glUnmapBuffer", true);
    LoadEntry(gGL.DiscardFramebuffer, "glDiscardFramebufferEXT", true);
    LoadEntry(gGL.MapBuffer, "glMapBufferOES", true);
    LoadEntry(gGL.DrawBuffersNV, "glDrawBuffersNV", true);
    LoadEntry(gGL.GetProgramBinary, "glGetProgramBinaryOES", false);
    LoadEntry(gGL.ProgramBinary, "glProgramBinaryOES", false);

    // Multisampling of either kind.
    caps.hasAppleMSAA = false;
    caps.hasImgMSAA = false;
    if (QueryExtension("GL_APPLE_framebuffer_multisample"))
    {
        LoadEntry(gGL.RenderbufferStorageMultisample, "glRenderbufferStorageMultisampleAPPLE", false);
        LoadEntry(gGL.ResolveMultisampleFramebuffer, "glResolveMultisampleFramebufferAPPLE", false);
        caps.hasAppleMSAA =
            gGL.RenderbufferStorageMultisample != nullptr && gGL.ResolveMultisampleFramebuffer != nullptr;
        // With just one of the two functions found, both pointers are nulled, so code that tests
        // either one sees the feature as missing.
        if (caps.hasAppleMSAA)
            caps.maxSamplesQueryEnum = 0x8D57;
        else
            gGL.RenderbufferStorageMultisample = nullptr, gGL.ResolveMultisampleFramebuffer = nullptr;
    }
    const bool img = QueryExtension("GL_IMG_multisampled_render_to_texture");
    if (img || QueryExtension("GL_EXT_multisampled_render_to_texture"))
    {
        // Loaded into locals first, so that an extension with one function missing does not
        // overwrite the pointers set for the APPLE kind.
        decltype(gGL.RenderbufferStorageMultisample) storage = nullptr;
        decltype(gGL.FramebufferTexture2DMultisample) attach = nullptr;
        LoadEntry(storage,
                  img ? "glRenderbufferStorageMultisampleIMG" : "glRenderbufferStorageMultisampleEXT", false);
        LoadEntry(attach,
                  img ? "glFramebufferTexture2DMultisampleIMG" : "glFramebufferTexture2DMultisampleEXT",
                  false);
        if (storage != nullptr && attach != nullptr)
        {
            caps.hasImgMSAA = true;
            gGL.RenderbufferStorageMultisample = storage;
            gGL.FramebufferTexture2DMultisample = attach;
            caps.maxSamplesQueryEnum = img ? 0x9135 : 0x8D57;
        }
    }
    caps.hasMultiSample = caps.hasAppleMSAA || caps.hasImgMSAA;
    // This kind resolves by itself when the texture is used; the APPLE kind needs an explicit
    // resolve call.
    caps.hasMultiSampleAutoResolve = caps.hasImgMSAA;

    InitSharedCaps(caps);
    caps.halfFloatTypeEnum = GL_HALF_FLOAT_OES;
    // The cache is set up only if the extension is listed, because && stops at the first false
    // operand.
    caps.hasBinaryShader = QueryExtension("GL_OES_get_program_binary") && InitProgramBinaryCache();

    InitTextureLimitCaps(caps);

    caps.hasMipLevelBias = QueryExtension("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = QueryExtension("GL_APPLE_texture_max_level");
    caps.hasBlendMinMax = QueryExtension("GL_EXT_blend_minmax");
    caps.hasHalfFloatVertexData = QueryExtension("GL_OES_vertex_half_float");
    caps.hasNLZ = QueryExtension("GL_NV_depth_nonlinear");
    caps.hasNativeShadowMap = QueryExtension("GL_EXT_shadow_samplers");
    caps.hasHalfLinearFilter = QueryExtension("GL_OES_texture_half_float_linear");
    caps.hasBlendSrcColor = caps.hasSeparateAlphaBlend = caps.hasBlendSub = true;
    caps.hasMipMappedRenderTextures = true;

    // The conditional binds more loosely than ||, so either extension gives 2 and neither gives 1.
    caps.npotSupport =
        QueryExtension("GL_OES_texture_npot") || QueryExtension("GL_ARB_texture_non_power_of_two") ? 2 : 1;
    caps.npotRenderTextureSupport = caps.npotSupport;

    // Texture formats: 5, 8 and 9 have no GL format on this device.
    caps.supportsTextureFormat[5] = caps.supportsTextureFormat[8] = caps.supportsTextureFormat[9] = false;
    caps.supportsTextureFormat[14] = QueryExtension("GL_APPLE_texture_format_BGRA8888") ||
                                     QueryExtension("GL_EXT_texture_format_BGRA8888");
    InitCompressedFormatCaps(caps);
    caps.supportsTextureFormat[34] = QueryExtension("GL_OES_compressed_ETC1_RGB8_texture");

    // Render-texture formats.
    const bool rg = QueryExtension("GL_EXT_texture_rg");
    caps.supportsRenderTextureFormat[0] = true;
    caps.supportsRenderTextureFormat[16] = rg;
    // No extension is asked about for these codes; the probe alone decides.
    for (int code : {4, 5, 6})
        caps.supportsRenderTextureFormat[code] = ProbeRenderTextureFormat(code);
    // Sampling float textures and rendering into them are separate extensions, so both must be
    // listed before a probe is worth making. Codes 14 and 12 need the GL_EXT_texture_rg formats as
    // well. The half-float block below follows the same pattern.
    if (QueryExtension("GL_OES_texture_float") && QueryExtension("GL_EXT_color_buffer_float"))
    {
        caps.supportsRenderTextureFormat[11] = ProbeRenderTextureFormat(11);
        if (rg)
        {
            caps.supportsRenderTextureFormat[14] = ProbeRenderTextureFormat(14);
            caps.supportsRenderTextureFormat[12] = ProbeRenderTextureFormat(12);
        }
    }
    if (QueryExtension("GL_OES_texture_half_float") && QueryExtension("GL_EXT_color_buffer_half_float"))
    {
        caps.supportsRenderTextureFormat[2] = ProbeRenderTextureFormat(2);
        if (rg)
        {
            caps.supportsRenderTextureFormat[15] = ProbeRenderTextureFormat(15);
            caps.supportsRenderTextureFormat[13] = ProbeRenderTextureFormat(13);
        }
    }

    // Depth.
    const bool packed = QueryExtension("GL_OES_packed_depth_stencil");
    caps.hasPackedDepthStencil = packed;
    caps.hasTwoSidedStencil = packed;
    // On Adreno the packed extension alone is not enough: the cube-map depth extension must be
    // listed too.
    caps.hasPackedDepthStencilAsStencil =
        packed && (!caps.isAdrenoGpu || QueryExtension("GL_OES_depth_texture_cube_map"));
    caps.hasDepthTexture =
        QueryExtension("GL_OES_depth_texture") || QueryExtension("GL_GOOGLE_depth_texture");
    // Needs both halves. A context with depth textures but no packed depth-stencil gets
    // hasDepthTexture true and this one false, and FindOrCreateFramebuffer then leaves the stencil
    // attachment of a depth texture empty.
    caps.hasDepthStencilTexture = caps.hasDepthTexture && caps.hasPackedDepthStencilAsStencil;
    caps.supportsRenderTextureFormat[1] = caps.hasDepthTexture;
    caps.supportsRenderTextureFormat[3] = caps.hasNativeShadowMap;
    caps.hasDepth24 = QueryExtension("GL_OES_depth24");
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;
    caps.hasSRGBReadWrite = QueryExtension("GL_EXT_sRGB") && QueryExtension("GL_NV_sRGB_formats");

    // The extension string and the pointers are both tested, because a lookup can return an
    // address for a function the context does not support.
    caps.hasMapbuffer =
        QueryExtension("GL_OES_mapbuffer") && gGL.MapBuffer != nullptr && gGL.UnmapBuffer != nullptr;
    caps.hasMapbufferRange = QueryExtension("GL_EXT_map_buffer_range") && gGL.MapBufferRange != nullptr &&
                             gGL.UnmapBuffer != nullptr;

    caps.hasDrawBuffersNV = QueryExtension("GL_NV_draw_buffers") &&
                            QueryExtension("GL_NV_fbo_color_attachments") && gGL.DrawBuffersNV != nullptr;
    caps.maxMRTs = 1;
    if (caps.hasDrawBuffersNV)
    {
        // Starts at 1, so a query that writes nothing still leaves a usable count.
        GLint drawBuffers = 1;
        gGL.GetIntegerv(GL_MAX_DRAW_BUFFERS_NV, &drawBuffers);
        // The upper bound matches the four colour slots of RenderTargetSetGLES20: a driver that
        // reports 8 gives 4, one that reports 0 gives 1.
        caps.maxMRTs = std::clamp(drawBuffers, 1, 4);
    }

    caps.colorMaskWorkaround = HostDeviceGeneration() == 10 && HostSystemVersionInRange("4.3", "5.0");
    caps.hasDiscardFramebuffer =
        QueryExtension("GL_EXT_discard_framebuffer") && gGL.DiscardFramebuffer != nullptr;

    caps.tinyAlphaRefWorkaround = caps.isPvrGpu || caps.isAdrenoGpu;
    // True on PVR, Adreno and Mali, false elsewhere.
    caps.useClientMemoryDynamicBuffers = caps.isPvrGpu || caps.isAdrenoGpu ? true : caps.isMaliGpu;
    caps.useClientMemoryIndexData = true;
    caps.flushAfterTextureUpload = caps.isAdrenoGpu;
    caps.useHighpDefaultFSPrec = caps.isTegraGpu || caps.isAdrenoGpu;

    caps.has3DTexture = false;
    caps.hasUniformBuffers = false;
    caps.flagA = caps.flagB = false;
    caps.flagE = true;
}
