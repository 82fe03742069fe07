/*
 * Loads the ES 3.0 entry points into gGL and fills GpuCaps, partly with fixed values and partly
 * from GL queries and extension strings. Loading has to come first because the queries go through
 * gGL, and the shared setup precedes the lines that narrow or read its results.
 */
#include <algorithm>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/ProgramBinaryCache.h"

namespace
{
// The pointer type is taken from the field, so the compiler cannot notice a name that belongs to
// another function; field and string must be kept in step by hand.
template <typename T> void LoadEntry(T& entry, const char* name)
{
    entry = reinterpret_cast<T>(GetGLProcAddress(name));
}
} // namespace

void InitGpuCapsGLES30(GpuCaps& caps)
{
    LoadSharedEntryPoints();
    LoadEntry(gGL.GenQueries, "glGenQueries");
    LoadEntry(gGL.DeleteQueries, "glDeleteQueries");
    LoadEntry(gGL.BeginQuery, "glBeginQuery");
    LoadEntry(gGL.EndQuery, "glEndQuery");
    LoadEntry(gGL.GetQueryObjectuiv, "glGetQueryObjectuiv");
    LoadEntry(gGL.GetProgramBinary, "glGetProgramBinary");
    LoadEntry(gGL.ProgramBinary, "glProgramBinary");
    LoadEntry(gGL.GetActiveUniformBlockiv, "glGetActiveUniformBlockiv");
    LoadEntry(gGL.GetActiveUniformBlockName, "glGetActiveUniformBlockName");
    LoadEntry(gGL.UniformBlockBinding, "glUniformBlockBinding");
    LoadEntry(gGL.GetActiveUniformsiv, "glGetActiveUniformsiv");
    LoadEntry(gGL.BindBufferBase, "glBindBufferBase");
    LoadEntry(gGL.MapBufferRange, "glMapBufferRange");
    LoadEntry(gGL.FlushMappedBufferRange, "glFlushMappedBufferRange");
    LoadEntry(gGL.UnmapBuffer, "glUnmapBuffer");
    LoadEntry(gGL.RenderbufferStorageMultisample, "glRenderbufferStorageMultisample");

    caps.hasMultiSample = true;
    caps.hasMultiSampleAutoResolve = false;
    InitSharedCaps(caps);
    // The attribute loop in GLES3VBO covers indices 0 to 10, so a driver that reports 16 is cut to
    // 11.
    caps.maxAttributes = std::min(caps.maxAttributes, 11);
    caps.halfFloatTypeEnum = GL_HALF_FLOAT;
    caps.hasBinaryShader = InitProgramBinaryCache();
    caps.hasUniformBuffers = true;
    caps.useHighpDefaultFSPrec = true;

    InitTextureLimitCaps(caps);
    // Starts at 1 so that a query that writes nothing still leaves one target. The clamp then
    // turns 8 into 4 and 0 into 1.
    GLint attachments = 1;
    gGL.GetIntegerv(GL_MAX_COLOR_ATTACHMENTS, &attachments);
    caps.maxMRTs = std::clamp(attachments, 1, 4);

    caps.hasMipLevelBias = caps.hasMipMaxLevel = caps.hasBlendMinMax = true;
    caps.hasBlendSrcColor = caps.hasSeparateAlphaBlend = caps.hasBlendSub = true;
    caps.npotSupport = caps.npotRenderTextureSupport = 2;
    caps.hasDepthTexture = caps.hasDepthStencilTexture = true;
    caps.hasPackedDepthStencil = caps.hasPackedDepthStencilAsStencil = true;
    caps.hasNativeShadowMap = caps.hasTwoSidedStencil = caps.hasHalfFloatVertexData = true;
    caps.hasSRGBReadWrite = false;
    caps.has3DTexture = true;
    caps.hasRenderToTexture = caps.hasRenderToCubemap = true;
    caps.hasMipMappedRenderTextures = false;

    caps.supportsTextureFormat[14] = QueryExtension("GL_APPLE_texture_format_BGRA8888");
    InitCompressedFormatCaps(caps);
    caps.supportsTextureFormat[34] = true;
    for (int code = 41; code <= 47; ++code)
        caps.supportsTextureFormat[code] = true;
    const bool astc = QueryExtension("GL_KHR_texture_compression_astc_ldr");
    for (int code = 48; code <= 59; ++code)
        caps.supportsTextureFormat[code] = astc;

    const bool colorBufferFloat = QueryExtension("GL_EXT_color_buffer_float");
    // Codes 0, 1, 3 to 8 and 16 upwards are supported unconditionally. Codes 2, 9 and 11 to 15
    // depend on the float extension, and code 10 falls in neither group, so it stays false.
    for (int code = 0; code < kRTFormatCount; ++code)
    {
        const bool always = (code <= 8 && code != 2) || code >= 16;
        const bool withFloat = code == 2 || code == 9 || (code >= 11 && code <= 15);
        caps.supportsRenderTextureFormat[code] = always || (withFloat && colorBufferFloat);
    }

    // When this is false, GLES3VBO hands out its CPU copy for writing and uploads the stream on
    // unmap.
    caps.useMapBufferRangeForVertexBuffers = !caps.isAdrenoGpu;
    caps.useBoneMatricesInUniformBlocks = !caps.isAdrenoGpu;
    caps.adrenoDynamicBufferPath = caps.isAdrenoGpu;
    // CreateGPUSkinningInfo returns null unless this is set.
    caps.useTFSkinning = true;
    caps.isEmulator = caps.renderer.find("Mali OpenGL ES Emulator") != std::string::npos;
    caps.bufferUpdateWorkaround = false;
    gGL.GetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &caps.maxUniformBlockSize);
    gGL.GetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &caps.maxVertexUniformComponents);

    caps.flagA = caps.flagB = false;
    caps.flagE = false;
}
