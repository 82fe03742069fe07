#include "Runtime/Graphics/Cubemap.h"

#include <bit>

#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Objects/ImplementObjectClass.h"

Cubemap::Cubemap(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_SourceTextures(6)
{
    m_TextureDimension = kTexDimCUBE;
}

Cubemap::~Cubemap() = default;

template <class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
}

bool Cubemap::InitTexture(int width, int height, int format, int flags, int imageCount, uintptr_t nativeTexture)
{
    if (!std::has_single_bit(unsigned(width)) || !std::has_single_bit(unsigned(height)))
    {
        ErrorStringWithContext("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorStringWithContext("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    if (!Super::InitTexture(width, height, format, flags, 6, nativeTexture))
        return false;
    m_TextureDimension = kTexDimCUBE;
    return true;
}

void Cubemap::UploadTexture(bool recreate)
{
    if (m_ImageData == nullptr)
    {
        ErrorStringWithContext("No Texture memory available to upload", GetInstanceID());
        return;
    }
    m_TextureDimension = kTexDimCUBE;
    if (m_GLWidth != m_GLHeight || m_ImageCount != 6)
    {
        // The device reads six square faces: other pixels would be read
        // past their end.
        ErrorStringWithContext("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", GetInstanceID());
        return;
    }
    const int srgb = GetSRGBFlag();
    GetGfxDevice().UploadTextureCube(m_TexID, m_ImageData, m_CompleteImageSize, m_GLWidth, m_TextureFormat,
                                     CountMipmaps(), srgb);
    TextureIdMap::Insert(m_TexID, this);
    m_TextureSettings.m_WrapMode = 1;
    ApplySettings();
    m_TextureUploaded = true;
    if (!m_IsReadable)
    {
        FreeImageData();
        m_CompleteImageSize = 0;
    }
}

void Cubemap::RebuildMipMap()
{
    if (m_ImageData == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringWithContext("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_ImageCount != 6)
    {
        ErrorStringWithContext("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    for (int face = 0; face < 6; ++face)
        CreateMipMaps(m_ImageData + size_t(face) * m_CompleteImageSize, m_Width, m_Width, 1, m_TextureFormat);
}

IMPLEMENT_OBJECT_CLASS(Cubemap)
