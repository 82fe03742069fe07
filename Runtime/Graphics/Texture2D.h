#pragma once

#include <cstdint>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture.h"

class ImageView;

// A texture that keeps its pixels in memory: one or more images of the same
// size and format, each with an optional mip chain, largest level first. It
// uploads them to the device, with a second, unscaled device copy when the
// device needs a power-of-two or block-aligned size, and gives pixel access
// through image views.
class Texture2D : public Texture
{
    DECLARE_OBJECT_CLASS(Texture2D, Texture)

public:
    // Bits of the init flags.
    enum
    {
        kInitMipMaps = 1,
        kInitKeepPrevious = 4,
        kInitUploadFlag2 = 8,
    };
    // The largest side InitTexture takes.
    static constexpr int kMaxSide = 10000;

    Texture2D(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool ReleaseNativeResources() override;
    void OnLoaded(int mode) override;
    void ThreadAwake() override;
    void Reset() override;
    size_t GetMemorySize() const override { return sizeof(Texture2D); }

    int GetDimension() const override { return m_TextureDimension; }
    bool ExtractImage(const ImageView& destination, int imageIndex) const override
    {
        return ExtractImageInternal(destination, true, imageIndex);
    }
    TextureID GetUnscaledTextureID() const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool CanUseNonPowerOfTwoSize() const override;
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;

    virtual void UploadTexture(bool recreate);
    // False, with a message, for sides above kMaxSide or an invalid format;
    // false without one when the size does not fit 32 bits.
    virtual bool InitTexture(int width, int height, int format, int flags, int imageCount,
                             uintptr_t nativeTexture = 0);
    virtual void UpdateImageData();
    virtual void UpdateImageDataDontTouchMipmap();
    virtual void RebuildMipMap();

    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    bool Resize(int width, int height, int format, bool mipMaps);
    // A view of one level of one image; false without pixels or for a
    // compressed format.
    bool GetImageView(ImageView& view, int imageIndex, int mipLevel) const;
    // The level that best fits the destination, scaled to it (filtered) or
    // copied to its top-left with padded edges; compressed levels decode.
    bool ExtractImageInternal(const ImageView& destination, bool scale, int imageIndex) const;
    // RGBA pixels of a level; compressed levels are at least their format's
    // decode alignment on each side, and the destination holds that many.
    bool GetPixels32(int mipLevel, uint8_t* destination) const;
    // The pixels GetPixels32 writes for a level: its size, raised to the
    // decode alignment for compressed formats.
    void GetPixels32Size(int mipLevel, int& outWidth, int& outHeight) const;
    void CopyCompressedLevel(uint8_t* destination, int width, int height, int imageIndex) const;
    int CountDataMipmaps() const;

    uint8_t* GetRawImageData() const { return m_ImageData; }
    int GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    TextureID GetUnscaledTextureIDRaw() const { return m_UnscaledTexID; }
    bool IsReadable() const { return m_IsReadable; }
    // A texture that is not readable frees its pixels once they are
    // uploaded; a tool that reads stored textures only to write them again
    // keeps them while this is on.
    static void SetKeepPixelsOfUnreadable(bool keep);
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    // Not readable, and the pixels count as gone after the next upload.
    void MarkDataReleased()
    {
        m_IsReadable = false;
        m_DataReleased = true;
    }
    bool IsUploaded() const { return m_TextureUploaded; }
    bool IsUnscaledUploaded() const { return m_UnscaledTextureUploaded; }
    int GetInitFlags() const { return m_InitFlags; }

protected:
    ~Texture2D() override;

    // The device copies go; the pixels stay.
    void DeleteGfxTextures();
    void FreeImageData();
    MemoryLabel ImageLabel() const;
    // Allocates the pixel buffer of size bytes plus the format's spare bytes.
    uint8_t* AllocateImageData(size_t size) const;
    // The level of the source that fits a destination of the given size.
    int SourceLevelFor(int width, int height) const;

    uint8_t* m_ImageData;
    int m_Width, m_Height;
    int m_TextureFormat;
    int m_CompleteImageSize;
    TextureID m_UnscaledTexID;
    int m_ImageCount;
    int m_TextureDimension;
    int m_GLWidth, m_GLHeight;
    int m_InitFlags;
    bool m_MipMap;
    bool m_PowerOfTwo;
    bool m_TextureUploaded;
    bool m_UnscaledTextureUploaded;
    bool m_IsReadable;
    bool m_ReadAllowed;
    bool m_DataReleased;
};

// A new run-time texture, reset and empty, under the memory label; null
// where the texture class is not registered.
Texture2D* CreateTexture2DObject(MemoryLabel label = kMemBaseObject);

// The device size of a side: rounded to the format's block, then to a power
// of two where the device's non-power-of-two level asks for it.
int GetGLSize(int size, bool mipMaps, int format);
// Whether the device takes non-power-of-two textures with or without mips.
bool IsNPOTTextureAllowed(bool mipMaps);
// Uploads the textures the loading thread queued; main thread.
void UploadPendingTextures();
