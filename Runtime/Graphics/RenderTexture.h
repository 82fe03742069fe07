#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/ListNode.h"

// A texture the device renders into: a colour surface, a multisample resolve
// surface when the device does not resolve by itself, and a depth surface,
// made from the settings at the first Create (usually from SetActive). While
// surfaces exist the size, formats, dimension, samples, mip and sRGB
// settings are frozen: the setters refuse with a message.
class RenderTexture : public Texture
{
    DECLARE_OBJECT_CLASS(RenderTexture, Texture)

public:
    RenderTexture(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(int mode) override;
    size_t GetMemorySize() const override { return size_t(ComputeMemorySize()); }

    int GetDimension() const override { return m_Dimension; }
    bool ExtractImage(const ImageView& destination, int imageIndex) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override {}
    void UploadToGfxDevice() override {}

    // Builds the device surfaces; false, with a message, when the settings or
    // the device do not allow them (no message when render textures are off).
    bool Create();
    // Drops the surfaces (clearing the active texture, with an error, when
    // this is it); the next activation creates them again.
    void Release();
    void DestroySurfaces();
    bool IsCreated() const { return m_ColorHandle.IsValid() || m_DepthHandle.IsValid(); }

    static bool IsEnabled();
    static RenderTexture* GetActive();
    // Makes the texture (null: the back buffer) the render target. False when
    // the same surfaces were active already. Flags: bit 0 keeps the viewport.
    static bool SetActive(RenderTexture* texture, int mipLevel = 0, int cubeFace = -1, unsigned flags = 0);
    static bool SetActiveTargets(int colorCount, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                 RenderTexture* texture, int mipLevel, int cubeFace, unsigned flags);
    // The texture SetActive binds: null when render textures are off or the
    // texture is null or gets no surface.
    static RenderTexture* ResolveActiveTarget(RenderTexture* texture);
    // sRGB writes for drawing into the texture (null: the back buffer): on
    // only in the linear colour space, and for a texture only an sRGB one.
    static void SetSRGBWrite(RenderTexture* texture);
    void ResolveAntiAliasing();
    static void DiscardContents(RenderTexture* texture, bool color, bool depth);
    // Copies the region of the current target into the texture (creating
    // its surfaces first), clipped to the origin and to the texture; counts
    // as a target change in the device's statistics.
    void GrabScreenRegion(int x, int y, int width, int height);
    bool CorrectVerticalTexelSize(bool upright);
    // Sets the texture as a global shader texture with identity placement.
    void SetGlobalShaderProperty(int propertyID);
    // Back buffer active, then every render texture released; the devices
    // call it at a resource reset.
    static void ReleaseAll();

    void SetWidth(int width);
    void SetHeight(int height);
    void SetDepthFormat(int format);
    void SetColorFormat(int format);
    void SetDimension(int dimension);
    void SetMipMap(bool mipMap);
    void SetSRGB(bool sRGB);
    void SetAntiAliasing(int samples);
    void SetVolumeDepth(int depth) { m_VolumeDepth = depth; }
    void SetGenerateMips(bool generate) { m_GenerateMips = generate; }
    void SetDepthSurfaceFlag(bool flag) { m_DepthSurfaceFlag = flag; }
    void SetPoolRequestFlag(bool flag) { m_PoolRequestFlag = flag; }
    void SetFlipProjection(bool flip) { m_FlipProjection = flip; }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetAntiAliasing() const { return m_AntiAliasing; }
    int GetVolumeDepth() const { return m_VolumeDepth; }
    int GetColorFormat() const { return m_ColorFormat; }
    int GetDepthFormat() const { return m_DepthFormat; }
    bool GetSRGB() const { return m_SRGB; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetDepthSurfaceFlag() const { return m_DepthSurfaceFlag; }
    bool GetPoolRequestFlag() const { return m_PoolRequestFlag; }
    TextureID GetSecondaryTextureID() const { return m_SecondaryTexID; }
    bool IsSecondaryTextureInUse() const { return m_SecondaryInUse; }
    RenderSurfaceHandle GetColorSurfaceHandle() const { return m_ColorHandle; }
    RenderSurfaceHandle GetResolveSurfaceHandle() const { return m_ResolveHandle; }
    RenderSurfaceHandle GetDepthSurfaceHandle() const { return m_DepthHandle; }
    int GetRegisteredMemorySize() const { return m_RegisteredSize; }

    // Bytes of the surfaces the settings describe.
    int64_t ComputeMemorySize() const;
    // The bytes of every created render texture, kept in the device's
    // statistics.
    static int64_t GetTotalMemory();

    static bool IsDepthFormat(int format) { return format == kRTFormatDepth || format == kRTFormatShadowMap; }
    static bool FormatNeedsPointFilter(int format);
    // Colour bytes per pixel of a format code 0-20 (0 outside).
    static int GetColorBytesPerPixel(int format);

    static void InitializeClass();
    static void CleanupClass();

protected:
    ~RenderTexture() override;

private:
    void UpdateTexelSize();
    bool RefuseWhenCreated(const char* message);

    int m_Width;
    int m_Height;
    int m_AntiAliasing;
    int m_VolumeDepth;
    int m_ColorFormat;
    int m_DepthFormat;
    int m_Dimension;
    bool m_MipMap;
    bool m_GenerateMips;
    bool m_SRGB;
    bool m_ExtraColorSurfaceFlag;
    bool m_PoolRequestFlag;
    bool m_DepthSurfaceFlag;
    bool m_FlipProjection;
    TextureID m_SecondaryTexID;
    RenderSurfaceHandle m_ColorHandle;
    RenderSurfaceHandle m_ResolveHandle;
    RenderSurfaceHandle m_DepthHandle;
    int m_RegisteredSize;
    ListNode<RenderTexture> m_ListNode;
    bool m_SecondaryInUse;
};

// The render texture of an instance ID: null for 0, a missing object or one
// of another class.
RenderTexture* FindRenderTexture(int instanceID);
