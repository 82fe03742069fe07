#include "Runtime/Graphics/RenderTexture.h"

#include <algorithm>
#include <bit>

#include "Runtime/Camera/CameraList.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/RenderTextureTargets.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"

namespace
{
List<RenderTexture> gRenderTextureList;

// The device's total of render-texture bytes.
int64_t& TotalMemory()
{
    return GetGfxDevice().GetFrameStats().RenderTextureBytes();
}

bool IsPowerOfTwo(int value)
{
    return value > 0 && std::has_single_bit(unsigned(value));
}

bool CanRenderToFormat(int format)
{
    return format >= 0 && format < kRTFormatCount && GetGpuCaps().supportsRenderTextureFormat[format];
}

// Colour formats 1 and 3 live in the depth surface when the device has
// native depth textures or shadow maps.
bool FormatIsNativeDepth(int format)
{
    const GpuCaps& caps = GetGpuCaps();
    return (format == kRTFormatDepth && caps.hasDepthTexture) ||
           (format == kRTFormatShadowMap && caps.hasNativeShadowMap);
}

// The cameras' view of render textures, by instance ID.
class RenderTextureTargetAnswers : public RenderTextureTargets
{
public:
    bool Describe(int instanceID, RenderTextureTargetInfo& out) override
    {
        RenderTexture* texture = FindRenderTexture(instanceID);
        if (texture == nullptr)
            return false;
        if (!texture->IsCreated())
            texture->Create();
        out.width = texture->GetWidth();
        out.height = texture->GetHeight();
        out.antiAliasing = texture->GetAntiAliasing();
        out.isCubemap = texture->GetDimension() == kTexDimCUBE;
        out.color = texture->GetColorSurfaceHandle();
        out.depth = texture->GetDepthSurfaceHandle();
        return true;
    }

    void SetActiveTargets(int instanceID, int colorCount, const RenderSurfaceHandle* colors,
                          RenderSurfaceHandle depth, int cubeFace) override
    {
        RenderTexture::SetActiveTargets(colorCount, colors, depth, FindRenderTexture(instanceID), 0, cubeFace, 0);
    }
};

RenderTextureTargetAnswers gTargetAnswers;
} // namespace

RenderTexture* FindRenderTexture(int instanceID)
{
    Object* object = instanceID != 0 ? FindObjectForInstanceID(instanceID) : nullptr;
    return object != nullptr && object->GetClassID() == RenderTexture::kClassID ? static_cast<RenderTexture*>(object)
                                                                                 : nullptr;
}

RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Width(256), m_Height(256), m_AntiAliasing(1), m_VolumeDepth(1),
      m_ColorFormat(kRTFormatARGB32), m_DepthFormat(2), m_Dimension(kTexDim2D), m_MipMap(false),
      m_GenerateMips(true), m_SRGB(false), m_ExtraColorSurfaceFlag(false), m_PoolRequestFlag(false),
      m_DepthSurfaceFlag(false), m_FlipProjection(true), m_SecondaryTexID(GfxDevice::CreateTextureID()),
      m_RegisteredSize(0), m_ListNode(this), m_SecondaryInUse(false)
{
    m_TextureSettings.m_WrapMode = 1;
}

RenderTexture::~RenderTexture()
{
    Release();
    m_ListNode.RemoveFromList();
    TextureIdMap::Erase(m_SecondaryTexID);
    GetUnderlyingGfxDevice().FreeTextureID(m_SecondaryTexID);
}

template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

int RenderTexture::GetColorBytesPerPixel(int format)
{
    static const int kBytes[21] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4};
    return format >= 0 && format < 21 ? kBytes[format] : 0;
}

bool RenderTexture::FormatNeedsPointFilter(int format)
{
    return format == kRTFormatDepth || format == kRTFormatARGBHalf || format == kRTFormatShadowMap ||
           format == kRTFormatRGHalf || format == kRTFormatRHalf;
}

int64_t RenderTexture::ComputeMemorySize() const
{
    const GpuCaps& caps = GetGpuCaps();
    const int64_t pixels = int64_t(m_Width) * m_Height;
    int64_t color = FormatIsNativeDepth(m_ColorFormat) ? 0 : GetColorBytesPerPixel(m_ColorFormat) * pixels;
    if (m_Dimension == kTexDimCUBE)
        color *= 6;
    else if (m_Dimension == kTexDim3D)
        color *= m_VolumeDepth;
    if (m_MipMap && caps.hasMipMappedRenderTextures)
        color += color / 3;
    const int depthBytes = m_DepthFormat == 1 ? 2 : m_DepthFormat == 2 ? 4 : 0;
    return (color + pixels * depthBytes) * m_AntiAliasing;
}

int64_t RenderTexture::GetTotalMemory()
{
    return TotalMemory();
}

bool RenderTexture::IsEnabled()
{
    return GetGpuCaps().hasRenderToTexture;
}

RenderTexture* RenderTexture::GetActive()
{
    return static_cast<RenderTexture*>(GetGfxDevice().GetActiveRenderTexture());
}

void RenderTexture::DestroySurfaces()
{
    if (!IsCreated())
        return;
    TotalMemory() -= m_RegisteredSize;
    m_RegisteredSize = 0;
    GfxDevice& device = GetGfxDevice();
    if (m_ColorHandle.IsValid())
        device.DestroySurface(m_ColorHandle);
    if (m_ResolveHandle.IsValid())
        device.DestroySurface(m_ResolveHandle);
    if (m_DepthHandle.IsValid())
        device.DestroySurface(m_DepthHandle);
}

void RenderTexture::Release()
{
    GfxDevice& device = GetGfxDevice();
    if (device.GetActiveRenderTexture() == this)
    {
        ErrorStringWithContext("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        device.SetActiveRenderTexture(nullptr);
    }
    DestroySurfaces();
}

bool RenderTexture::Create()
{
    if (!IsEnabled())
        return false;
    DestroySurfaces();
    const GpuCaps& caps = GetGpuCaps();
    GfxDevice& device = GetGfxDevice();
    const int instanceID = GetInstanceID();

    if (m_Width < 1 || m_Height < 1)
    {
        ErrorStringWithContext("RenderTexture.Create failed: width & height must be larger than 0", instanceID);
        return false;
    }
    if (m_Dimension == kTexDimCUBE && (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height) || m_Width != m_Height))
    {
        ErrorStringWithContext(
            "RenderTexture.Create failed: cube maps must be power of two and width must match height", instanceID);
        return false;
    }
    while (!device.IsRenderTargetSizeSupported(m_Width, m_Height, m_ColorFormat, m_DepthFormat))
    {
        // The halving ends at 4x4: a device that refuses even that cannot
        // take the texture.
        if (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height) || (m_Width <= 4 && m_Height <= 4))
        {
            ErrorStringWithContext("RenderTexture.Create failed: requested size is too large.", instanceID);
            return false;
        }
        if (caps.maxRenderTextureSize <= 3)
        {
            ErrorStringWithContext("RenderTexture.Create failed: maxRenderTextureSize is too small", instanceID);
            return false;
        }
        m_Width = std::max(m_Width / 2, 4);
        m_Height = std::max(m_Height / 2, 4);
    }
    if (!CanRenderToFormat(m_ColorFormat))
    {
        ErrorStringWithContext("RenderTexture.Create failed: format unsupported.", instanceID);
        return false;
    }
    const bool powerOfTwo = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height);
    if (!powerOfTwo && caps.npotRenderTextureSupport == 0)
    {
        ErrorStringWithContext("RenderTexture.Create failed: non-power-of-two sizes not supported.", instanceID);
        return false;
    }
    if (m_Dimension == kTexDimCUBE && (!caps.hasRenderToCubemap || IsDepthFormat(m_ColorFormat)))
    {
        ErrorStringWithContext("RenderTexture.Create failed: cubemap not supported.", instanceID);
        return false;
    }
    if (m_Dimension == kTexDim3D && (!caps.has3DTexture || !caps.hasRenderTo3D))
    {
        ErrorStringWithContext("RenderTexture.Create failed: volume texture not supported.", instanceID);
        return false;
    }

    bool mipMap = m_MipMap && caps.hasMipMappedRenderTextures &&
                  (m_Dimension != kTexDimCUBE || !caps.noMipmapsOnCubeRenderTextures) &&
                  (m_Dimension != kTexDim3D || !caps.noMipmapsOn3DRenderTextures) && powerOfTwo;
    int samples = std::clamp(m_AntiAliasing, 1, 8);
    if (!caps.hasMultiSample || m_Dimension != kTexDim2D)
        samples = 1;
    if (samples >= 2)
        mipMap = false;
    const bool separateResolve = samples >= 2 && !caps.hasMultiSampleAutoResolve;

    TextureID colorTexture = 0, resolveTexture = 0, depthTexture = 0;
    if (FormatIsNativeDepth(m_ColorFormat))
    {
        depthTexture = m_TexID;
        m_SecondaryInUse = false;
    }
    else
    {
        if (separateResolve)
            resolveTexture = m_TexID;
        else
            colorTexture = m_TexID;
        m_SecondaryInUse = m_Dimension == kTexDim2D && m_DepthFormat != 0 && caps.hasDepthStencilTexture &&
                           samples == 1 && !caps.noDepthStencilForRenderTextures;
        if (m_SecondaryInUse)
            depthTexture = m_SecondaryTexID;
    }

    unsigned colorFlags = 0;
    if (mipMap)
        colorFlags |= 2;
    if (m_GenerateMips)
        colorFlags |= 0x80;
    if (m_SRGB)
        colorFlags |= 4;
    if (m_ExtraColorSurfaceFlag)
        colorFlags |= 0x10;
    if (colorTexture == 0 && samples < 2)
        colorFlags |= 0x40;
    m_ColorHandle = device.CreateColorSurface(colorTexture, m_Width, m_Height, samples, m_VolumeDepth, m_Dimension,
                                              m_ColorFormat, colorFlags);
    if (separateResolve)
        m_ResolveHandle = device.CreateColorSurface(resolveTexture, m_Width, m_Height, 1, m_VolumeDepth,
                                                    m_Dimension, m_ColorFormat, colorFlags);
    unsigned depthFlags = 0;
    if (m_ColorFormat == kRTFormatShadowMap)
        depthFlags |= 8;
    if (m_DepthSurfaceFlag)
        depthFlags |= 0x20;
    m_DepthHandle =
        device.CreateDepthSurface(depthTexture, m_Width, m_Height, samples, m_Dimension, m_DepthFormat, depthFlags);
    if (!m_ColorHandle.IsValid() && !m_DepthHandle.IsValid())
    {
        if (m_ResolveHandle.IsValid())
            device.DestroySurface(m_ResolveHandle);
        ErrorStringWithContext("RenderTexture.Create failed", instanceID);
        return false;
    }

    m_RegisteredSize = int(ComputeMemorySize());
    TotalMemory() += m_RegisteredSize;
    SetStoredColorSpaceNoDirty(m_SRGB ? 1 : 0);
    ApplySettings();
    UpdateTexelSize();
    return true;
}

RenderTexture* RenderTexture::ResolveActiveTarget(RenderTexture* texture)
{
    if (!IsEnabled() || texture == nullptr)
        return nullptr;
    if (texture->m_ColorHandle.IsValid())
        return texture;
    if (!texture->IsCreated())
    {
        texture->Create();
        if (texture->m_ColorHandle.IsValid())
            return texture;
    }
    return texture->m_DepthHandle.IsValid() ? texture : nullptr;
}

bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int cubeFace, unsigned flags)
{
    RenderTexture* target = ResolveActiveTarget(texture);
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle color, depth;
    int mip = 0;
    if (target != nullptr)
    {
        color = target->m_ColorHandle;
        depth = target->m_DepthHandle;
        mip = target->m_MipMap ? mipLevel : 0;
    }
    else
    {
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
    }
    return SetActiveTargets(1, &color, depth, target, mip, cubeFace, flags);
}

bool RenderTexture::SetActiveTargets(int colorCount, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                     RenderTexture* texture, int mipLevel, int cubeFace, unsigned flags)
{
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle ownColors[8];
    colorCount = std::clamp(colorCount, 0, 8);
    for (int i = 0; i < colorCount; ++i)
        ownColors[i] = colors[i];
    if (!IsEnabled())
    {
        for (int i = 0; i < colorCount; ++i)
            ownColors[i] = RenderSurfaceHandle();
        ownColors[0] = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        colorCount = std::max(colorCount, 1);
    }
    const RenderSurfaceHandle first = colorCount > 0 ? ownColors[0] : RenderSurfaceHandle();
    int width = 1, height = 1;
    if (first.IsValid() && !first.object->backBuffer)
    {
        width = first.object->width;
        height = first.object->height;
    }
    mipLevel = std::clamp(mipLevel, 0, CalculateMipMapCount(width, height, 1) - 1);

    const RenderSurfaceHandle previousColor = device.GetActiveColorSurface(0);
    const RenderSurfaceHandle previousDepth = device.GetActiveDepthSurface();
    if (!(first == previousColor) || (flags & 2) != 0)
    {
        RenderTexture* active = GetActive();
        if (active != nullptr && active->m_AntiAliasing >= 2)
            active->ResolveAntiAliasing();
    }
    device.SetRenderTargetsWithFlags(colorCount, ownColors, depth, mipLevel, cubeFace,
                                     ((flags << 2) & 8) | ((flags >> 2) & 3));
    if (first == previousColor && depth == previousDepth && first.IsValid() && !first.object->backBuffer)
        return false;

    device.SetActiveRenderTexture(texture);
    if ((flags & 1) == 0)
    {
        if (texture != nullptr)
            device.SetViewport(0, 0, width >> mipLevel, height >> mipLevel);
        else if (CameraList* cameras = GetCameraListPtr())
        {
            const Rectf& window = cameras->GetWindowRect();
            device.SetViewport(int(window.x), int(window.y), int(window.width), int(window.height));
        }
    }
    if (texture != nullptr)
        device.SetProjectionFlipped(texture->m_FlipProjection && !device.UsesOpenGLTextureCoords());
    else
        device.SetProjectionFlipped(false);
    return true;
}

void RenderTexture::ResolveAntiAliasing()
{
    if (m_ResolveHandle.IsValid())
        GetGfxDevice().ResolveColorSurface(m_ColorHandle, m_ResolveHandle);
}

void RenderTexture::DiscardContents(RenderTexture* texture, bool color, bool depth)
{
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle colorHandle, resolveHandle, depthHandle;
    if (texture != nullptr)
    {
        colorHandle = texture->m_ColorHandle;
        resolveHandle = texture->m_ResolveHandle;
        depthHandle = texture->m_DepthHandle;
    }
    else
    {
        colorHandle = device.GetBackBufferColorSurface();
        depthHandle = device.GetBackBufferDepthSurface();
    }
    if (color)
    {
        if (colorHandle.IsValid())
            device.DiscardSurfaceContents(colorHandle);
        if (resolveHandle.IsValid())
            device.DiscardSurfaceContents(resolveHandle);
    }
    if (depth && depthHandle.IsValid())
        device.DiscardSurfaceContents(depthHandle);
}

void RenderTexture::GrabScreenRegion(int x, int y, int width, int height)
{
    if (!IsCreated())
        Create();
    const RenderSurfaceHandle target = m_AntiAliasing > 1 ? m_ResolveHandle : m_ColorHandle;
    if (!target.IsValid())
        return;
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    GfxDevice& device = GetGfxDevice();
    device.GrabIntoRenderTexture(target, m_DepthHandle, x, y, std::min(m_Width, width), std::min(m_Height, height));
    ++device.GetFrameStats().GetDrawStats().renderTargetChanges;
}

bool RenderTexture::CorrectVerticalTexelSize(bool upright)
{
    if (GetGfxDevice().UsesOpenGLTextureCoords())
        return upright;
    const bool wasNegative = m_TexelSizeY < 0.0f;
    m_TexelSizeY = upright ? std::abs(m_TexelSizeY) : -std::abs(m_TexelSizeY);
    return wasNegative && m_TexelSizeY < 0.0f;
}

void RenderTexture::SetGlobalShaderProperty(int propertyID)
{
    Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties();
    if (global == nullptr)
        return;
    const FastPropertyName name(propertyID);
    global->SetTexture(name, this);
    if (TexEnv* env = global->FindTexEnv(name))
    {
        static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        env->SetMatrix(kIdentity);
        env->SetScale(1.0f, 1.0f);
        env->SetOffset(0.0f, 0.0f);
    }
}

void RenderTexture::SetSRGBWrite(RenderTexture* texture)
{
    const bool linear = GetActiveColorSpace() == 1;
    GetGfxDevice().SetSRGBWrite(linear && (texture == nullptr || texture->GetSRGB()));
}

void RenderTexture::ReleaseAll()
{
    SetActive(nullptr, 0, -1, 0);
    for (const ListNode<RenderTexture>* node = gRenderTextureList.front();
         node != nullptr && node != gRenderTextureList.end(); node = node->GetNext())
        node->GetOwner()->Release();
}

bool RenderTexture::RefuseWhenCreated(const char* message)
{
    if (!IsCreated())
        return false;
    ErrorStringWithContext(message, GetInstanceID());
    return true;
}

void RenderTexture::SetWidth(int width)
{
    if (RefuseWhenCreated("Resizing of render texture that is loaded not supported!"))
        return;
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (RefuseWhenCreated("Resizing of render texture that is loaded not supported!"))
        return;
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDepthFormat(int format)
{
    if (RefuseWhenCreated("Setting depth of render texture that is loaded not supported!"))
        return;
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(int format)
{
    if (RefuseWhenCreated("Changing format of render texture that is loaded not supported!"))
        return;
    if (format == 7)
        format = GetGfxDevice().GetCurrentColorFormat();
    m_ColorFormat = format;
    if (IsDepthFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int dimension)
{
    if (dimension == m_Dimension)
        return;
    if (RefuseWhenCreated("Setting dimension of already created render texture is not supported!"))
        return;
    m_Dimension = dimension;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    const GpuCaps& caps = GetGpuCaps();
    const bool effective = mipMap && caps.hasMipMappedRenderTextures &&
                           (m_Dimension != kTexDimCUBE || !caps.noMipmapsOnCubeRenderTextures) &&
                           (m_Dimension != kTexDim3D || !caps.noMipmapsOn3DRenderTextures);
    if (effective == m_MipMap)
        return;
    if (RefuseWhenCreated("Setting mipmap mode of render texture that is loaded not supported!"))
        return;
    m_MipMap = effective;
}

void RenderTexture::SetSRGB(bool sRGB)
{
    if (RefuseWhenCreated("Changing srgb mode of render texture that is loaded not supported!"))
        return;
    m_SRGB = sRGB && GetActiveColorSpace() == 1 && m_ColorFormat != GetGfxDevice().GetHDRColorFormat();
}

void RenderTexture::SetAntiAliasing(int samples)
{
    if (samples == m_AntiAliasing)
        return;
    if (samples < 1 || samples > 8 || !IsPowerOfTwo(samples))
    {
        ErrorStringWithContext("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    if (RefuseWhenCreated("Setting anti-aliasing of already created render texture is not supported!"))
        return;
    m_AntiAliasing = samples;
}

void RenderTexture::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    if (IsDepthFormat(m_ColorFormat))
        m_MipMap = false;
    if (m_Dimension == kTexDimCUBE)
        m_Height = m_Width;
    if ((!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)) && m_TextureSettings.m_WrapMode == 0)
        m_TextureSettings.m_WrapMode = 1;
    if (IsDepthFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = 1;
    if (FormatNeedsPointFilter(m_ColorFormat) && !GetGpuCaps().hasHalfLinearFilter)
        m_TextureSettings.m_FilterMode = 0;
    gRenderTextureList.push_front(m_ListNode);
    UpdateTexelSize();
}

void RenderTexture::ApplySettings()
{
    if (IsDepthFormat(m_ColorFormat) || m_SecondaryInUse)
        m_TextureSettings.m_Aniso = 0;
    const int srgb = GetSRGBFlag();
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), srgb);
    if (m_SecondaryInUse)
        m_TextureSettings.Apply(m_SecondaryTexID, GetDimension(), HasMipMap(), srgb);
    PropagateMipBias();
}

void RenderTexture::UpdateTexelSize()
{
    m_UVScaleX = 1.0f;
    m_UVScaleY = 1.0f;
    PropagateUVScale();
    if (m_Width != 0 && m_Height != 0)
        SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
}

void RenderTexture::InitializeClass()
{
    SetRenderTextureTargets(&gTargetAnswers);
    CreateTemporaryRenderTexturePool();
}

void RenderTexture::CleanupClass()
{
    DestroyTemporaryRenderTexturePool();
    SetRenderTextureTargets(nullptr);
}

IMPLEMENT_OBJECT_CLASS(RenderTexture, &RenderTexture::InitializeClass, nullptr, &RenderTexture::CleanupClass)
