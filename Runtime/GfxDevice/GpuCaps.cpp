/*
 * Fills the capability record from the current GL context and the host's memory figure, and holds
 * the helpers that take the driver's strings apart. The steps build on each other:
 * LoadSharedEntryPoints has to run before InitSharedCaps, whose debug and alpha-test flags need
 * both the extension and a loaded function pointer, and the deferred-lighting flag is worked out
 * last from fields that other steps set. All extension tests go through one cached pointer to the
 * driver's text, which has to be dropped when the context changes.
 */
#include "Runtime/GfxDevice/GpuCaps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxHostServices.h"

namespace
{
// Points at text the driver owns, not at a copy. Null means not fetched yet; a fetch that fails
// leaves it null, so the next query tries again.
const char* gExtensions = nullptr;

std::string GLStringOrUnknown(GLenum name)
{
    const GLubyte* text = gGL.GetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "<unknown>";
}
} // namespace

GpuCaps::GpuCaps()
{
    // Codes 0 to 14 start out as supported, 10 to 12 among them, which is why
    // InitCompressedFormatCaps must write false as well as true.
    for (int i = 0; i < kTexFormatCount; ++i)
        supportsTextureFormat[i] = i <= 14;
    for (int i = 0; i < kRTFormatCount; ++i)
        supportsRenderTextureFormat[i] = i == 7 || i == 9;
}

GpuCaps& GetGpuCaps()
{
    static GpuCaps caps;
    return caps;
}

bool IsExtensionListed(const char* extensions, const char* name)
{
    // A name with a space in it could match across two neighbouring entries, so it is refused like
    // an empty one.
    if (name == nullptr || *name == '\0' || std::strchr(name, ' ') != nullptr || extensions == nullptr)
        return false;
    const size_t length = std::strlen(name);
    const char* start = extensions;
    for (;;)
    {
        const char* found = std::strstr(start, name);
        if (found == nullptr)
            return false;
        const char* end = found + length;
        // Looking for "GL_EXT_a" in "GL_EXT_ab GL_EXT_a", the first hit is followed by 'b' and
        // fails; the search resumes behind it, and the second hit, with a space before it and the
        // terminator after it, passes.
        if ((found == start || found[-1] == ' ') && (*end == ' ' || *end == '\0'))
            return true;
        start = end;
    }
}

bool QueryExtension(const char* name)
{
    if (gExtensions == nullptr && gGL.GetString != nullptr)
        gExtensions = reinterpret_cast<const char*>(gGL.GetString(GL_EXTENSIONS));
    if (gExtensions == nullptr)
        return false;
    return IsExtensionListed(gExtensions, name);
}

void ResetExtensionCache()
{
    gExtensions = nullptr;
}

std::string ParseDriverVersion(const std::string& version)
{
    // Tokens are separated by single spaces: "OpenGL", "ES...", a number,
    // then the driver text, spaces included.
    size_t tokenStart = 0;
    // "OpenGL ES 3.0 build 7" passes the three tests in turn and leaves "build 7". Only the start
    // of each token is compared, and a text that stops right after the number has no third space,
    // so it gives "n/a".
    for (int token = 0; token < 3; ++token)
    {
        const char* text = version.c_str() + tokenStart;
        const bool ok = token == 0   ? std::strncmp(text, "OpenGL", 6) == 0
                        : token == 1 ? std::strncmp(text, "ES", 2) == 0
                                     : (*text >= '0' && *text <= '9');
        if (!ok)
            return "n/a";
        const size_t space = version.find(' ', tokenStart);
        if (space == std::string::npos)
            return "n/a";
        tokenStart = space + 1;
    }
    return version.substr(tokenStart);
}

float VideoMemoryFromPhysicalMB(int physicalMB)
{
    if (physicalMB <= 1)
        return 0.0f;
    // Rounds up to a power of two and then takes a quarter: 1000 MB becomes 1024 and gives 256,
    // while exactly 1024 stays as it is.
    int power = 1;
    while (power < physicalMB)
        power *= 2;
    return power / 4.0f;
}

void LoadSharedEntryPoints()
{
    auto load = [](const char* name) { return GetGLProcAddress(name); };
    gGL.PushGroupMarker = reinterpret_cast<decltype(gGL.PushGroupMarker)>(load("glPushGroupMarkerEXT"));
    gGL.PopGroupMarker = reinterpret_cast<decltype(gGL.PopGroupMarker)>(load("glPopGroupMarkerEXT"));
    gGL.AlphaFunc = reinterpret_cast<decltype(gGL.AlphaFunc)>(load("glAlphaFuncQCOM"));
    // The EXT name wins and the NV one is only a fallback; callers use the same pointer either
    // way.
    void* counter = load("glQueryCounterEXT");
    gGL.QueryCounter =
        reinterpret_cast<decltype(gGL.QueryCounter)>(counter != nullptr ? counter : load("glQueryCounterNV"));
    void* query64 = load("glGetQueryObjectui64vEXT");
    gGL.GetQueryObjectui64v = reinterpret_cast<decltype(gGL.GetQueryObjectui64v)>(
        query64 != nullptr ? query64 : load("glGetQueryObjectui64vNV"));
    void* control = load("glDebugMessageControlKHR");
    void* callback = load("glDebugMessageCallbackKHR");
    // The unsuffixed names are tried only when both KHR ones are missing, so the two pointers
    // never come from different sets.
    if (control == nullptr && callback == nullptr)
    {
        control = load("glDebugMessageControl");
        callback = load("glDebugMessageCallback");
    }
    gGL.DebugMessageControl = reinterpret_cast<decltype(gGL.DebugMessageControl)>(control);
    gGL.DebugMessageCallback = reinterpret_cast<decltype(gGL.DebugMessageCallback)>(callback);
}

void InitSharedCaps(GpuCaps& caps)
{
    caps.renderer = GLStringOrUnknown(GL_RENDERER);
    caps.vendor = GLStringOrUnknown(GL_VENDOR);
    caps.version = GLStringOrUnknown(GL_VERSION);
    caps.driverVersion = ParseDriverVersion(caps.version);
    caps.versionForReports = caps.version;
    caps.videoMemoryMB = VideoMemoryFromPhysicalMB(HostPhysicalMemoryMB());

    gGL.GetIntegerv(GL_MAX_VERTEX_ATTRIBS, &caps.maxAttributes);
    gGL.GetIntegerv(GL_MAX_VARYING_VECTORS, &caps.maxVaryings);
    gGL.GetIntegerv(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, &caps.maxVertexTextureUnits);
    // A device setup may have chosen another enum beforehand, and GL_MAX_SAMPLES only fills the
    // gap. The setup also has to decide hasMultiSample before this point, or maxSamples keeps its
    // old value.
    if (caps.maxSamplesQueryEnum == 0)
        caps.maxSamplesQueryEnum = GL_MAX_SAMPLES;
    if (caps.hasMultiSample)
        gGL.GetIntegerv(caps.maxSamplesQueryEnum, &caps.maxSamples);

    caps.isPvrGpu = caps.renderer.find("PowerVR") != std::string::npos;
    caps.isMaliGpu = caps.renderer.find("Mali") != std::string::npos;
    caps.isAdrenoGpu = caps.renderer.find("Adreno") != std::string::npos;
    caps.isTegraGpu = caps.renderer.find("Tegra") != std::string::npos;
    // Every GPU of the target platform is treated as PowerVR.
    caps.isPvrGpu = true;
    caps.clearDiscardedContents = true;

    caps.hasDebugMarkers = QueryExtension("GL_EXT_debug_marker") && gGL.PushGroupMarker != nullptr &&
                           gGL.PopGroupMarker != nullptr;
    caps.hasAlphaTestQCOM = QueryExtension("GL_QCOM_alpha_test") && gGL.AlphaFunc != nullptr;
    caps.hasDebugOutput = QueryExtension("GL_KHR_debug") && gGL.DebugMessageControl != nullptr &&
                          gGL.DebugMessageCallback != nullptr;
    caps.bufferUpdateWorkaround = false;

    PrintToConsole("Renderer: %s\n", caps.renderer.c_str());
    PrintToConsole("Vendor:   %s\n", caps.vendor.c_str());
    PrintToConsole("Version:  %s\n", caps.version.c_str());
    const GLubyte* extensions = gGL.GetString(GL_EXTENSIONS);
    if (extensions != nullptr)
        PrintLongText(reinterpret_cast<const char*>(extensions));
    else
        PrintToConsole("glGetString(GL_EXTENSIONS) - failure");
}

int UpdateDeferredLightingCapability(GpuCaps& caps, int physicalMemoryMB)
{
    // Unknown memory, given as 0, does not rule the feature out, but a known amount must reach 450
    // MB: 449 fails. The result is a snapshot, so a later change to one of these fields needs
    // another call.
    caps.hasDeferredLighting = caps.shaderLevel >= 30 && caps.hasRenderToTexture &&
                               caps.supportsRenderTextureFormat[1] && caps.hasPackedDepthStencilAsStencil &&
                               caps.hasTwoSidedStencil && (physicalMemoryMB == 0 || physicalMemoryMB >= 450);
    return physicalMemoryMB;
}

std::string GetUnsupportedGpuReason(const GpuCaps& caps)
{
    return std::string();
}

void InitTextureLimitCaps(GpuCaps& caps)
{
    caps.shaderLevel = 30;
    caps.maxLights = 4;
    caps.hasAnisoFilter = QueryExtension("GL_EXT_texture_filter_anisotropic");
    // The limit is queried only when the extension is listed, because its enum is unknown to other
    // drivers; 1 stands otherwise.
    caps.maxAnisoLevel = 1;
    if (caps.hasAnisoFilter)
        gGL.GetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &caps.maxAnisoLevel);

    // 16 when the query leaves the value as it was.
    GLint units = 16;
    gGL.GetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    // A driver that reports 32 units is cut to 16, and one that reports 0 is raised to 1. The
    // combined limit counts the units of all shader stages together.
    units = std::clamp(units, 1, 16);
    caps.maxTexUnits = caps.maxTexCoords = caps.maxTexImageUnits = units;
    // A query that fails writes nothing, so these fields then keep the values they had: 256, 64
    // and 128 in a fresh record.
    gGL.GetIntegerv(GL_MAX_TEXTURE_SIZE, &caps.maxTextureSize);
    gGL.GetIntegerv(GL_MAX_CUBE_MAP_TEXTURE_SIZE, &caps.maxCubeMapSize);
    gGL.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &caps.maxRenderTextureSize);
}

void InitGpuCapsNullDevice(GpuCaps& caps)
{
    caps.npotSupport = caps.npotRenderTextureSupport = 2;
}

void InitCompressedFormatCaps(GpuCaps& caps)
{
    const bool s3tc = QueryExtension("GL_EXT_texture_compression_s3tc");
    // The general extension vouches for all three DXT codes, while each of the narrower ones
    // vouches for a single code.
    caps.supportsTextureFormat[10] = s3tc || QueryExtension("GL_EXT_texture_compression_dxt1");
    caps.supportsTextureFormat[11] = s3tc || QueryExtension("GL_CHROMIUM_texture_compression_dxt3");
    caps.supportsTextureFormat[12] = s3tc || QueryExtension("GL_CHROMIUM_texture_compression_dxt5");
    const bool pvrtc = QueryExtension("GL_IMG_texture_compression_pvrtc");
    for (int code = 30; code <= 33; ++code)
        caps.supportsTextureFormat[code] = pvrtc;
    const bool atc =
        QueryExtension("GL_AMD_compressed_ATC_texture") || QueryExtension("GL_ATI_texture_compression_atitc");
    caps.supportsTextureFormat[35] = caps.supportsTextureFormat[36] = atc;
}
