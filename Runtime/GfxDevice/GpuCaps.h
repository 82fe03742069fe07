#pragma once

#include <string>

// Texture format codes the capability record has a flag for.
enum
{
    kTexFormatCount = 60,
    kRTFormatCount = 20,
};

// What the GPU and its OpenGL ES driver can do. Constructed with
// conservative defaults; the device's capability setup fills it once while
// the device is created, and from then on it is read-only.
struct GpuCaps
{
    GpuCaps();

    std::string renderer;
    std::string vendor;
    std::string version;
    std::string versionForReports;
    std::string driverVersion;

    int shaderLevel = 20;
    float videoMemoryMB = 16.0f;
    int maxLights = 8;
    int maxAnisoLevel = 1;
    int maxTexUnits = 8;
    int maxTexCoords = 1;
    int maxTexImageUnits = 1;
    int maxTextureSize = 256;
    int maxCubeMapSize = 64;
    int maxRenderTextureSize = 128;
    int maxMRTs = 1;

    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    bool hasFixedFunction = true;
    bool hasMultiSample = false;
    bool hasMultiSampleAutoResolve = false;
    bool hasBlendSrcColor = false;
    bool hasSeparateAlphaBlend = false;
    bool hasBlendSub = false;
    bool hasBlendMinMax = false;
    bool hasBlendLogicOps = false;
    bool compressLoadedImages = false;
    bool hasMipMappedRenderTextures = false;

    bool supportsTextureFormat[kTexFormatCount];
    bool supportsRenderTextureFormat[kRTFormatCount];

    bool has3DTexture = false;
    int npotSupport = 0;
    int npotRenderTextureSupport = 0;
    bool npotRestrictedExcludesCompressed = false;
    bool hasSRGBReadWrite = false;
    bool hasRenderToTexture = false;
    bool hasRenderToCubemap = false;
    bool hasRenderTo3D = false;
    bool hasPackedDepthStencil = false;
    bool hasPackedDepthStencilAsStencil = false;
    bool hasDepthTexture = false;
    bool hasDepthStencilTexture = false;
    bool hasNativeShadowMap = false;
    bool flagA = true;
    bool clearDiscardedContents = false;
    bool bindRenderTargetsAtOnce = false;
    bool hasTwoSidedStencil = false;
    bool flagB = true;
    bool hasHalfFloatVertexData = false;
    bool flagC = false;
    bool flagD = false;
    bool hasGrabPass = true;
    bool hasDeferredLighting = false;
    // Screen-space shadow collection; both OpenGL ES devices leave it off.
    bool hasScreenSpaceShadows = false;
    bool flagE = false;
    bool noDepthStencilForRenderTextures = false;
    bool flagF = false;
    bool noMipmapsOnCubeRenderTextures = false;
    bool noMipmapsOn3DRenderTextures = false;
    bool flagG = false;
    bool flagH = false;

    int maxAttributes = 0;
    int maxVaryings = 0;
    int maxSamples = 0;
    int maxVertexTextureUnits = 0;
    int maxSamplesQueryEnum = 0;
    int halfFloatTypeEnum = 0;

    bool isPvrGpu = false;
    bool isMaliGpu = false;
    bool isAdrenoGpu = false;
    bool isTegraGpu = false;
    bool hasBinaryShader = false;
    bool hasUniformBuffers = false;
    bool hasDebugMarkers = false;
    bool programRebindWorkaround = false;
    bool useHighpDefaultFSPrec = false;
    bool bufferUpdateWorkaround = false;
    bool hasAlphaTestQCOM = false;
    bool hasDebugOutput = false;
    bool tinyAlphaRefWorkaround = false;
    bool useClientMemoryDynamicBuffers = false;
    bool useClientMemoryIndexData = false;
    bool hasDepth24 = false;
    bool hasMapbuffer = false;
    bool hasMapbufferRange = false;
    bool hasDiscardFramebuffer = false;
    bool hasHalfLinearFilter = false;
    bool hasAppleMSAA = false;
    bool hasImgMSAA = false;
    bool colorMaskWorkaround = false;
    bool flushAfterTextureUpload = false;
    bool hasNLZ = false;
    bool hasDrawBuffersNV = false;

    int maxUniformBlockSize = 0;
    int maxVertexUniformComponents = 0;
    bool useMapBufferRangeForVertexBuffers = false;
    bool useTFSkinning = false;
    bool useBoneMatricesInUniformBlocks = false;
    bool adrenoDynamicBufferPath = false;
    bool isEmulator = false;
    // Rules out sub-rectangle texture uploads: textures that change in parts
    // are kept in memory and applied whole.
    bool disableSubTextureUpload = false;
    // Keeps shader assets from putting the error shader's pass in front of a
    // subshader whose only passes were unsupported shadow-free ones.
    bool noDefaultPassInsertion = false;
};

// The process-wide record.
GpuCaps& GetGpuCaps();

// The shared step of both device setups: strings, driver version, video
// memory, limits, vendor class, debug and alpha-test extensions, banner.
void InitSharedCaps(GpuCaps& caps);
// The other step both setups share: shader level, fixed-function lights,
// anisotropic filtering, texture units and the texture, cube-map and
// renderbuffer size limits.
void InitTextureLimitCaps(GpuCaps& caps);
// The compressed formats both devices take from the same extensions: DXT,
// PVRTC and ATC.
void InitCompressedFormatCaps(GpuCaps& caps);
// The capability setup of each device kind, including the shared step and
// the loading of the optional GL entry points.
void InitGpuCapsGLES20(GpuCaps& caps);
void InitGpuCapsGLES30(GpuCaps& caps);
// The record of a run on the null device ("-nographics"): textures of any
// size are taken at their own size, as both OpenGL ES devices of this
// platform take them. The null device keeps no pixels, so claiming less
// would only make the start scale every other texture on the CPU for
// nothing, and give its scripts other texture sizes than a drawing run.
void InitGpuCapsNullDevice(GpuCaps& caps);

// True when the current context's extension text lists the name.
bool QueryExtension(const char* name);
// Whole-word test of a name in an extension text.
bool IsExtensionListed(const char* extensions, const char* name);
// Forgets the cached extension text (a new context is about to be used).
void ResetExtensionCache();

// The driver part of a GL_VERSION text ("OpenGL ES <n> <driver>"), or "n/a".
std::string ParseDriverVersion(const std::string& version);
// 2^ceil(log2(memory)) / 4; 0 for 0 or 1 MB.
float VideoMemoryFromPhysicalMB(int physicalMB);

// Fills the debug-marker, vendor alpha, query-counter and debug entries of
// the GL function table.
void LoadSharedEntryPoints();

// Sets the deferred-lighting flag from the other capabilities and the
// physical memory; returns the physical memory in MB (0 when unknown).
int UpdateDeferredLightingCapability(GpuCaps& caps, int physicalMemoryMB);

// Why the GPU cannot run the player; always empty here.
std::string GetUnsupportedGpuReason(const GpuCaps& caps);
