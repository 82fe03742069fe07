#pragma once

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/GLTextureSettings.h"
#include "Runtime/Graphics/TexEnvTexture.h"
#include "Runtime/Objects/NamedObject.h"

class ImageView;
class TexEnv;

// The abstract base of every image the engine samples. It owns the device
// texture ID (taken at construction, returned at release), the sampling
// settings, the UV scale and texel size shaders read, and the engine-wide
// texture settings: the master texture limit (top mip levels skipped at
// upload) and the anisotropic filtering mode.
class Texture : public NamedObject, public TexEnvTexture
{
    DECLARE_OBJECT_CLASS(Texture, NamedObject)

public:
    Texture(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool ReleaseNativeResources() override;
    void CheckConsistency() override;
    void Reset() override;
    bool IsReferenceLeaf() const override { return true; }

    // Dimension code: 2 two-dimensional, 3 volume, 4 cube.
    int GetDimension() const override = 0;
    // Copies one image into the view.
    virtual bool ExtractImage(const ImageView& destination, int imageIndex) const = 0;
    virtual TextureID GetUnscaledTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool CanUseNonPowerOfTwoSize() const { return false; }
    int GetGLWidth() const override { return GetDataWidth(); }
    int GetGLHeight() const override { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual int CountMipmaps() const = 0;
    // Sends the sampling settings to the device and the mip bias to the
    // environments.
    virtual void ApplySettings();
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) = 0;
    virtual void UploadToGfxDevice() = 0;

    TextureID GetTextureID() const override { return m_TexID; }
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }
    int GetLightmapFormat() const { return m_LightmapFormat; }
    int GetStoredColorSpace() const { return m_ColorSpace; }
    float GetTexelSizeX() const override { return m_TexelSizeX; }
    float GetTexelSizeY() const override { return m_TexelSizeY; }
    float GetUVScaleX() const override { return m_UVScaleX; }
    float GetUVScaleY() const override { return m_UVScaleY; }
    float GetMipBias() const override { return m_TextureSettings.m_MipBias; }

    // The environments that show this texture. Adding sets the environment's
    // back reference and its index (the list's previous length); removing
    // moves the last entry into the index and clears the removed one's.
    void AddTexEnvUser(TexEnv* texEnv) override;
    void RemoveTexEnvUser(TexEnv* texEnv, int index) override;
    int GetTexEnvUserCount() const { return int(m_TexEnvUsers.size()); }
    TexEnv* GetTexEnvUser(int index) const { return m_TexEnvUsers[index]; }
    // The mip bias, or the UV scale as texel scale, to every environment.
    void PropagateMipBias();
    void PropagateUVScale();

    // Each stores its value and applies the settings only when it changed.
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetMipBias(float bias);
    void SetLightmapFormat(int format);
    void SetStoredColorSpace(int colorSpace);
    void SetStoredColorSpaceNoDirty(int colorSpace) { m_ColorSpace = colorSpace; }
    // The native texture the device knows for the texture ID, 0 for none.
    unsigned GetNativeTextureID() const;

    // The flag the device receives: the stored colour space while the
    // active colour space is linear, else 0.
    int GetSRGBFlag() const;

    // The engine-wide settings. A changed limit re-uploads every texture when
    // reload is set; a changed mode re-applies every texture's settings.
    static void SetMasterTextureLimit(int limit, bool reload);
    static int GetGlobalTextureQuality();
    static void SetAnisoFilteringMode(int mode, bool force);
    static void SetAnisoFilteringMode(int mode) { SetAnisoFilteringMode(mode, false); }
    static int GetAnisoFilteringMode();
    // Every live texture in instance-ID order: unloaded (with the force
    // argument) and uploaded as the flags say. The devices call it after a
    // new context.
    static void ReloadAll(bool unload, bool upload, bool forceUnloadAll);

    static void InitializeClass();
    static void CleanupClass();

protected:
    ~Texture() override;

    void SetTexelSize(float x, float y)
    {
        m_TexelSizeX = x;
        m_TexelSizeY = y;
    }

    GLTextureSettings m_TextureSettings;
    TextureID m_TexID;
    int m_LightmapFormat;
    int m_ColorSpace;
    float m_UVScaleX, m_UVScaleY;
    float m_TexelSizeX, m_TexelSizeY;
    // The environments that show this texture; not owned.
    dynamic_array<TexEnv*> m_TexEnvUsers;
};
