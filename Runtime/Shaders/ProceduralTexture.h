#pragma once

// The texture that receives one output of a procedural material. It shows a
// placeholder until it is given pixels, uploads the images generation hands
// to the main thread, can keep and re-upload a stored copy of its pixels,
// and tells the linker which output it takes and in which format.

#include <cstdint>
#include <vector>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/PPtr.h"

class ProceduralMaterial;

// A generated image, handed over by the queue. The pixels are the queue's
// (memory label Substance); mip count 0 means "a full chain".
struct ProceduralImage
{
    dynamic_array<uint8_t> pixels{kMemSubstance};
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t mipCount = 0;
};

// The shape of stored pixels.
struct TextureParameters
{
    int width = 0;
    int height = 0;
    int mipLevels = 0;
    int textureFormat = 60;

    static const char* GetTypeString() { return "TextureParameters"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
};

enum ProceduralTextureFlags : uint32_t
{
    kProceduralTextureUploaded = 0x2,
    kProceduralTextureBindToMaterial = 0x4,
};

enum ProceduralTextureState
{
    kProceduralTextureEmpty = 0,
    kProceduralTexturePlaceholder = 1,
    kProceduralTextureStored = 3,
    kProceduralTextureGenerated = 4,
};

class ProceduralTexture : public Texture
{
    DECLARE_OBJECT_CLASS(ProceduralTexture, Texture)

public:
    ProceduralTexture(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    static ProceduralTexture* Create(int onLoadedMode, MemoryLabel label);
    static ProceduralTexture* CreateForMaterial(ProceduralTexture& source, ProceduralMaterial* material);

    void OnLoaded(int mode) override;
    void ThreadAwake() override { ComputeFormat(); }
    bool IsReferenceLeaf() const override { return false; }

    int GetDimension() const override { return 2; }
    bool ExtractImage(const ImageView&, int) const override { return false; }
    int GetDataWidth() const override { return m_LastUpload.width; }
    int GetDataHeight() const override { return m_LastUpload.height; }
    bool HasMipMap() const override { return m_LastUpload.mipLevels != 1; }
    int CountMipmaps() const override { return m_LastUpload.mipLevels; }
    void UnloadFromGfxDevice(bool) override { ReleaseDeviceTexture(); }
    void UploadToGfxDevice() override;

    void ComputeFormat();
    void SetMaterialIfUnset(ProceduralMaterial* material);
    // The material is gone: the texture never uses the pointer again.
    void ForgetMaterial(ProceduralMaterial* material);
    void UploadImage(ProceduralImage& image);
    void UploadBakedData();
    void UploadPlaceholder();
    void ReleaseDeviceTexture();
    void BindToMaterial();
    void ResetUploadRecord() { m_LastUpload = TextureParameters(); }

    ProceduralMaterial* GetMaterial() const { return m_Material; }
    int GetState() const { return m_State; }
    uint32_t GetTextureFlags() const { return m_TextureFlags; }
    int GetDeviceFormat() const { return m_DeviceFormat; }
    // Holds until the next ComputeFormat.
    void SetDeviceFormat(int format) { m_DeviceFormat = format; }
    const TextureParameters& GetLastUpload() const { return m_LastUpload; }
    TextureID GetSourceTextureID() const { return m_SourceTextureID; }

    // What linking reads and writes (the halves of the UIDs: lower the UID
    // in the current link, upper the authored UID).
    uint64_t m_SubstanceTextureUID = 0;
    uint32_t m_SelectionUID = 0;
    int m_Type = 0;
    int m_AlphaSource = 0;
    uint64_t m_AlphaSourceUID = 0;
    bool m_AlphaSourceIsGrayscale = true;
    int m_Mipmaps = 0;
    int m_Format = 0;
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    PPtr<ProceduralMaterial> m_SubstanceMaterial;

protected:
    ~ProceduralTexture() override;

private:
    int GetColorSpaceValue() const;

    ProceduralMaterial* m_Material = nullptr;
    uint32_t m_TextureFlags = 0;
    int m_State = kProceduralTextureEmpty;
    int m_DeviceFormat = 33;
    TextureParameters m_LastUpload;
    TextureID m_SourceTextureID = 0;
};

inline uint32_t LowerUID(uint64_t uid) { return uint32_t(uid & 0xffffffffu); }
inline uint32_t UpperUID(uint64_t uid) { return uint32_t(uid >> 32); }
inline uint64_t MakeUID(uint32_t upper, uint32_t lower) { return (uint64_t(upper) << 32) | lower; }
