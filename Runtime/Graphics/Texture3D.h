#pragma once

#include <cstdint>

#include "Runtime/Graphics/Texture.h"

// A volume texture with its own pixels: levels from the largest down, each
// width x height x depth pixels (sides halved per level, never below 1),
// slices one after the other. Not in the class registry: the built-in
// textures make their instances with Create.
class Texture3D : public Texture
{
    DECLARE_OBJECT_CLASS(Texture3D, Texture)

public:
    // The largest side InitTexture takes.
    static constexpr int kMaxSide = 1024;

    Texture3D(MemoryLabel label, ObjectCreationMode mode);
    // A new, reset instance with an instance ID.
    static Texture3D* Create();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool ReleaseNativeResources() override;
    void OnLoaded(int mode) override;
    void Reset() override;
    size_t GetMemorySize() const override { return m_DataSize; }

    int GetDimension() const override { return kTexDim3D; }
    bool ExtractImage(const ImageView& destination, int imageIndex) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override { DeleteGfxTexture(); }
    void UploadToGfxDevice() override { UploadTexture(true); }

    // False, with a message, for non-power-of-two sides, a format that is
    // not an uncompressed one up to 9, or a side above kMaxSide; the old
    // contents stay.
    bool InitTexture(int width, int height, int depth, int format, bool mipMap);
    // False when the device has no volume textures; the pixels stay.
    bool UploadTexture(bool recreate);
    void UpdateImageData(bool rebuildMipMaps);
    void RebuildMipMap();

    int GetDepth() const { return m_Depth; }
    int GetTextureFormat() const { return m_Format; }
    uint8_t* GetImageData() const { return m_Data; }
    uint32_t GetDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_Uploaded; }

protected:
    ~Texture3D() override;

private:
    void DeleteGfxTexture();
    void FreeData();
    // Bytes of every level the sides, format and mip flag describe.
    int64_t ComputeDataSize() const;

    int m_Width;
    int m_Height;
    int m_Depth;
    int m_Format;
    uint8_t* m_Data;
    uint32_t m_DataSize;
    bool m_MipMap;
    bool m_Uploaded;
};
