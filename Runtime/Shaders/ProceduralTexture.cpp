#include "Runtime/Shaders/ProceduralTexture.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ProceduralMaterial.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"

namespace
{
const uint8_t kPlaceholderPixel[4] = {0xff, 0x00, 0x00, 0xff};
}

ProceduralTexture::ProceduralTexture(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

ProceduralTexture::~ProceduralTexture()
{
    ProceduralMaterial* material = m_Material;
    if (material == nullptr)
    {
        Object* object = FindObjectForInstanceID(m_SubstanceMaterial.GetInstanceID());
        if (IsDerivedFrom<ProceduralMaterial>(object))
            material = static_cast<ProceduralMaterial*>(object);
    }
    if (material != nullptr)
    {
        // The queue may wait for a generation in progress; the worker must be
        // able to look objects up meanwhile.
        m_Material = material;
        const bool released = GetObjectTableMutex().TryUnlock();
        if (ProceduralTextureQueue* queue = GetProceduralTextureQueue())
            queue->UnregisterTextureMaterial(this);
        if (released)
            LockObjectTable();
    }
    // A clone shares its source's textures until its first rebuild: every
    // material that may hold this texture forgets it.
    std::vector<Object*> materials;
    Object::FindAllDerivedObjectPointers(ClassID::ProceduralMaterial, &materials, false);
    for (Object* object : materials)
        static_cast<ProceduralMaterial*>(object)->ForgetTexture(this);
    ReleaseDeviceTexture();
    m_BakedData.clear();
    m_BakedData.shrink_to_fit();
}

ProceduralTexture* ProceduralTexture::Create(int onLoadedMode, MemoryLabel label)
{
    Object* object = ProduceObject<ProceduralTexture>(label, kCreateObjectDefault);
    object->AssignNewInstanceID();
    object->Reset();
    object->OnLoaded(onLoadedMode);
    return static_cast<ProceduralTexture*>(object);
}

ProceduralTexture* ProceduralTexture::CreateForMaterial(ProceduralTexture& source, ProceduralMaterial* material)
{
    ProceduralTexture* texture = Create(4, kMemBaseObject);
    texture->m_SubstanceMaterial.SetInstanceID(material != nullptr ? material->GetInstanceID() : 0);
    texture->m_Material = material;
    texture->m_SubstanceTextureUID = source.m_SubstanceTextureUID;
    texture->m_Type = source.m_Type;
    texture->m_AlphaSource = source.m_AlphaSource;
    texture->m_AlphaSourceUID = source.m_AlphaSourceUID;
    // Where alpha comes from is part of the output the copy stands for.
    texture->m_AlphaSourceIsGrayscale = source.m_AlphaSourceIsGrayscale;
    texture->m_Mipmaps = source.m_Mipmaps;
    texture->m_Format = source.m_Format;
    texture->m_DeviceFormat = source.m_DeviceFormat;
    texture->m_SourceTextureID = source.GetTextureID();
    texture->SetName(source.GetName());
    texture->m_TextureFlags |= kProceduralTextureBindToMaterial;
    texture->SetLightmapFormat(source.GetLightmapFormat());
    texture->SetStoredColorSpace(source.GetStoredColorSpace());
    return texture;
}

void ProceduralTexture::SetMaterialIfUnset(ProceduralMaterial* material)
{
    if (m_Material == nullptr)
        m_Material = material;
}

void ProceduralTexture::ForgetMaterial(ProceduralMaterial* material)
{
    if (m_Material == material)
        m_Material = nullptr;
}

void ProceduralTexture::ComputeFormat()
{
    switch (m_Format)
    {
    case 0: m_DeviceFormat = kTexFormatPVRTC_RGBA4; break;
    case 2: m_DeviceFormat = kTexFormatPVRTC_RGB4; break;
    default: m_DeviceFormat = kTexFormatRGBA32; break;
    }
    if (m_LightmapFormat == 3)
        m_LightmapFormat = 4;
    if ((m_LightmapFormat == 3 || m_LightmapFormat == 4) && m_DeviceFormat == kTexFormatDXT1)
        m_DeviceFormat = kTexFormatDXT5;
}

void ProceduralTexture::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    if ((mode & 0x2) == 0)
        m_SubstanceMaterial.Resolve();
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        if (m_State == kProceduralTextureEmpty || m_State == kProceduralTexturePlaceholder)
            UploadBakedData();
    }
    else if (m_State == kProceduralTextureEmpty)
    {
        UploadPlaceholder();
    }
    ComputeFormat();
}

int ProceduralTexture::GetColorSpaceValue() const
{
    return GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
}

void ProceduralTexture::UploadImage(ProceduralImage& image)
{
    if (image.mipCount == 0)
        image.mipCount = uint8_t(CalculateMipMapCount(image.width, image.height, 1));
    const int width = image.width;
    const int height = image.height;
    const int mipCount = image.mipCount;
    unsigned uploadFlags = 0;
    if (width != m_LastUpload.width || height != m_LastUpload.height || mipCount != m_LastUpload.mipLevels ||
        m_DeviceFormat != m_LastUpload.textureFormat)
    {
        ReleaseDeviceTexture();
        uploadFlags = 1;
    }
    const int byteSize = ComputeTextureSize(width, height, m_DeviceFormat, mipCount);
    if (size_t(byteSize) > image.pixels.size())
    {
        ErrorStringWithContext("A generated procedural image holds fewer pixels than its size asks for",
                               GetInstanceID());
        return;
    }
    const int skip = std::min(GetGlobalTextureQuality(), mipCount - 1);
    GetGfxDevice().UploadTexture2D(m_TexID, GetDimension(), image.pixels.data(), byteSize, width, height,
                                   m_DeviceFormat, mipCount, uploadFlags, std::max(skip, 0), m_LightmapFormat,
                                   GetColorSpaceValue());
    TextureIdMap::Insert(m_TexID, this);
    m_TextureFlags |= kProceduralTextureUploaded;
    m_LastUpload = {width, height, mipCount, m_DeviceFormat};

    if (m_Material != nullptr && (m_Material->GetFlags() & kProceduralKeepBakedData) != 0 &&
        (m_DeviceFormat == kTexFormatRGBA32 || m_DeviceFormat == kTexFormatARGB32))
    {
        const size_t topLevel = size_t(width) * size_t(height) * 4;
        m_BakedData.assign(image.pixels.data(), image.pixels.data() + topLevel);
        m_BakedParameters = {width, height, mipCount, m_DeviceFormat};
    }
    if ((m_TextureFlags & kProceduralTextureBindToMaterial) != 0)
        BindToMaterial();
    m_TextureSettings.Apply(m_TexID, GetDimension(), mipCount != 1, GetColorSpaceValue());
    m_State = kProceduralTextureGenerated;
}

void ProceduralTexture::BindToMaterial()
{
    if (m_Material != nullptr)
    {
        m_Material->BuildPropertySheet();
        if (Quorvane::PropertySheet* sheet = m_Material->GetPropertySheetIfBuilt())
        {
            std::vector<FastPropertyName> names;
            for (const auto& [name, entry] : sheet->GetTexEnvs())
            {
                if (entry.texEnv != nullptr && m_SourceTextureID != 0 &&
                    entry.texEnv->GetAssignedTextureID() == m_SourceTextureID)
                    names.push_back(name);
            }
            for (const FastPropertyName& name : names)
                m_Material->SetTexture(name, this);
        }
    }
    m_TextureFlags &= ~uint32_t(kProceduralTextureBindToMaterial);
}

void ProceduralTexture::UploadBakedData()
{
    ReleaseDeviceTexture();
    const TextureParameters& shape = m_BakedParameters;
    // A stored copy may hold only the top level of a generated chain: upload
    // as many whole levels as the bytes hold, never reading past them.
    int levels = std::max(shape.mipLevels, 1);
    while (levels > 1 && size_t(ComputeTextureSize(shape.width, shape.height, shape.textureFormat, levels)) >
                             m_BakedData.size())
        --levels;
    const size_t needed = size_t(ComputeTextureSize(shape.width, shape.height, shape.textureFormat, levels));
    if (needed == 0 || needed > m_BakedData.size())
    {
        ErrorStringWithContext("The stored pixels of a procedural texture are fewer than their size asks for",
                               GetInstanceID());
        m_BakedData.clear();
        return;
    }
    GetGfxDevice().UploadTexture2D(m_TexID, GetDimension(), m_BakedData.data(), int(needed), shape.width,
                                   shape.height, shape.textureFormat, levels, 1, 0, m_LightmapFormat,
                                   GetColorSpaceValue());
    TextureIdMap::Insert(m_TexID, this);
    m_TextureFlags |= kProceduralTextureUploaded;
    m_State = kProceduralTextureStored;
    m_TextureSettings.Apply(m_TexID, GetDimension(), levels != 1, GetColorSpaceValue());
    m_LastUpload = {shape.width, shape.height, levels, shape.textureFormat};
    m_BakedData.clear();
}

void ProceduralTexture::UploadPlaceholder()
{
    ReleaseDeviceTexture();
    GetGfxDevice().UploadTexture2D(m_TexID, GetDimension(), kPlaceholderPixel, 4, 1, 1, kTexFormatARGB32, 1, 1, 0,
                                   m_LightmapFormat, 0);
    TextureIdMap::Insert(m_TexID, this);
    m_TextureFlags |= kProceduralTextureUploaded;
    m_State = kProceduralTexturePlaceholder;
    m_TextureSettings.Apply(m_TexID, GetDimension(), false, 0);
}

void ProceduralTexture::ReleaseDeviceTexture()
{
    if ((m_TextureFlags & kProceduralTextureUploaded) != 0)
    {
        GetGfxDevice().DeleteTexture(m_TexID);
        m_TextureFlags &= ~uint32_t(kProceduralTextureUploaded);
    }
    m_State = kProceduralTextureEmpty;
}

void ProceduralTexture::UploadToGfxDevice()
{
    if (m_BakedParameters.width == 0)
        return;
    if (!m_BakedData.empty())
        UploadBakedData();
    else
        GetPersistentManager().ReloadFromDisk(*this);
}

template <class TransferFunction> void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    // The texture base stores nothing of its own: the sampling settings,
    // lightmap format and colour space come at their places below.
    Super::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Type, "Type");
    transfer.Transfer(m_AlphaSource, "AlphaSource");
    transfer.Transfer(m_AlphaSourceUID, "m_AlphaSourceUID");
    transfer.Transfer(m_AlphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
    transfer.Align();
    transfer.Transfer(m_Mipmaps, "m_Mipmaps");
    if (m_Format > 3)
        m_Format = 0;
    transfer.Transfer(m_Format, "Format");
    if (m_Format > 3)
        m_Format = 0;
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    transfer.Align();
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
}

IMPLEMENT_OBJECT_CLASS_WITH_FACTORY(ProceduralTexture, nullptr, true)
