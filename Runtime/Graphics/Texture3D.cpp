/*
 * Keeps the pixels of a power-of-two, uncompressed volume texture in one memory block, largest mip
 * level first, and copies them to the device. InitTexture or a reading Transfer supplies the
 * block, UpdateImageData can refill the smaller levels, and UploadTexture sends the whole chain.
 * Width, height, depth, format and the mip flag together determine how many bytes the block must
 * hold, so they change together with it. Replacing the block also drops the device copy, and a new
 * upload is needed afterwards.
 */
#include "Runtime/Graphics/Texture3D.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Objects/ImplementObjectClass.h"

namespace
{
// The sign test must come first: the lowest int, cast to unsigned, is 0x80000000, which has a
// single bit and would pass as a power of two.
bool IsPowerOfTwoSide(int value)
{
    return value > 0 && std::has_single_bit(unsigned(value));
}

// Halves the side per level but never goes below 1, so a side of 16 gives 4 at level 2 and 1 at
// level 6. The shift is capped at 31 because shifting an int by 32 or more is undefined.
int VolumeLevelSide(int size, int level)
{
    return std::max(size >> std::min(level, 31), 1);
}

bool IsVolumeFormat(int format)
{
    return format >= 1 && format <= 9 && IsValidTextureFormat(format) && !IsCompressedTextureFormat(format);
}
} // namespace

Texture3D::Texture3D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Width(0), m_Height(0), m_Depth(0), m_Format(kTexFormatARGB32), m_Data(nullptr),
      m_DataSize(0), m_MipMap(false), m_Uploaded(false)
{
}

Texture3D::~Texture3D()
{
    FreeData();
    DeleteGfxTexture();
}

Texture3D* Texture3D::Create()
{
    // The new object has an instance ID and default settings but no pixels, so UploadTexture
    // returns false until InitTexture has succeeded.
    Texture3D* texture = static_cast<Texture3D*>(ProduceObject<Texture3D>(kMemBaseObject, kCreateObjectDefault));
    texture->AssignNewInstanceID();
    texture->Reset();
    return texture;
}

void Texture3D::FreeData()
{
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, kMemTexture);
    m_Data = nullptr;
}

void Texture3D::DeleteGfxTexture()
{
    // The flag makes repeated calls harmless, which matters because the destructor may run after
    // ReleaseNativeResources has already deleted the device texture.
    if (!m_Uploaded)
        return;
    GetGfxDevice().DeleteTexture(m_TexID);
    m_Uploaded = false;
}

bool Texture3D::ReleaseNativeResources()
{
    DeleteGfxTexture();
    return Super::ReleaseNativeResources();
}

void Texture3D::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
}

void Texture3D::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // In other modes an empty texture gets as far as UploadTexture, which itself returns false
    // without pixels.
    if ((mode == kOnLoadedDefault || mode == kOnLoadedCreatedOrCloned) && m_Data == nullptr)
        return;
    UploadTexture(false);
}

int Texture3D::CountMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount(m_Width, m_Height, m_Depth) : 1;
}

// Sums the levels from the current member values, in 64 bits so that large sides do not overflow
// int. A 4x4x4 texture with 4 bytes per pixel and three levels needs 256 + 32 + 4 = 292 bytes.
int64_t Texture3D::ComputeDataSize() const
{
    const int bytes = GetBytesPerPixel(m_Format);
    int64_t size = 0;
    for (int level = 0; level < CountMipmaps(); ++level)
        size += int64_t(bytes) * VolumeLevelSide(m_Width, level) * VolumeLevelSide(m_Height, level) * VolumeLevelSide(m_Depth, level);
    return size;
}

bool Texture3D::InitTexture(int width, int height, int depth, int format, bool mipMap)
{
    if (!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height) || !IsPowerOfTwoSide(depth))
    {
        ErrorStringWithContext("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (!IsVolumeFormat(format))
    {
        ErrorStringWithContext("Invalid texture format for Texture3D", GetInstanceID());
        return false;
    }
    if (width > kMaxSide || height > kMaxSide || depth > kMaxSide)
    {
        ErrorStringWithContext("Texture3D has out of range width / height / depth", GetInstanceID());
        return false;
    }
    // ComputeDataSize reads the members, so they take the new values before the allocation is
    // known to work. The old values are kept to undo this if it fails.
    const int oldWidth = m_Width, oldHeight = m_Height, oldDepth = m_Depth, oldFormat = m_Format;
    const bool oldMipMap = m_MipMap;
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipMap = mipMap;
    const int64_t size = ComputeDataSize();
    // One extra pixel is allocated past the end; m_DataSize does not count it.
    const size_t allocation = size_t(size) + size_t(GetBytesPerPixel(format));
    uint8_t* data = static_cast<uint8_t*>(
        MallocWithLabel(allocation, 32, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (data == nullptr)
    {
        m_Width = oldWidth;
        m_Height = oldHeight;
        m_Depth = oldDepth;
        m_Format = oldFormat;
        m_MipMap = oldMipMap;
        return false;
    }
    std::memset(data, 0xCD, allocation);
    // The old pixels and device copy go only once the new block exists, so a failed call leaves
    // the texture as it was. Both blocks are briefly in memory together.
    FreeData();
    DeleteGfxTexture();
    m_Data = data;
    m_DataSize = uint32_t(size);
    SetTexelSize(1.0f / float(width), 1.0f / float(height));
    return true;
}

bool Texture3D::UploadTexture(bool recreate)
{
    if (!GetGpuCaps().has3DTexture || m_Data == nullptr)
        return false;
    GetGfxDevice().UploadTexture3D(m_TexID, m_Data, m_Width, m_Height, m_Depth, m_Format, CountMipmaps());
    TextureIdMap::Insert(m_TexID, this);
    ApplySettings();
    // From here on DeleteGfxTexture has a device texture to delete.
    m_Uploaded = true;
    return true;
}

void Texture3D::UpdateImageData(bool rebuildMipMaps)
{
    // The rebuild has to precede the upload, or the device would receive the old smaller levels.
    if (rebuildMipMaps)
        RebuildMipMap();
    UploadTexture(false);
}

void Texture3D::RebuildMipMap()
{
    if (!m_MipMap || m_Data == nullptr)
        return;
    if (IsCompressedTextureFormat(m_Format))
    {
        ErrorStringWithContext("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    CreateMipMaps(m_Data, m_Width, m_Height, m_Depth, m_Format);
}

bool Texture3D::ExtractImage(const ImageView& destination, int imageIndex) const
{
    if (m_Data == nullptr)
        return false;
    // The view starts at m_Data and spans one width by height, so it shows the first depth slice
    // of the largest level, whatever imageIndex is.
    destination.BlitFrom(ImageView(m_Width, m_Height, GetRowBytes(m_Width, m_Format), m_Format, m_Data), 2);
    return true;
}

// The order of the calls is the stored layout, so reading and writing must go through the same
// sequence.
template <class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", TransferMetaFlags(16));
    transfer.Transfer(m_Height, "m_Height", TransferMetaFlags(16));
    transfer.Transfer(m_Depth, "m_Depth", TransferMetaFlags(16));
    unsigned format = unsigned(m_Format);
    transfer.Transfer(format, "m_Format", TransferMetaFlags(16));
    m_Format = int(format);
    transfer.Transfer(m_MipMap, "m_MipMap", TransferMetaFlags(16));
    transfer.Align();
    transfer.Transfer(m_DataSize, "m_DataSize", TransferMetaFlags(16));
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");

    if constexpr (TransferFunction::IsReading())
    {
        unsigned storedSize = 0;
        transfer.TransferTypeless(&storedSize, "image data");
        FreeData();
        DeleteGfxTexture();
        // The sides and format come from stored data and are checked before ComputeDataSize uses
        // them.
        const bool sane = IsVolumeFormat(m_Format) && IsPowerOfTwoSide(m_Width) && IsPowerOfTwoSide(m_Height) &&
                          IsPowerOfTwoSide(m_Depth) && m_Width <= kMaxSide && m_Height <= kMaxSide &&
                          m_Depth <= kMaxSide;
        const int64_t expected = sane ? ComputeDataSize() : 0;
        const bool fits = transfer.GetReader().CheckElementCount(storedSize, 1);
        // The upload is given sides and a level count but no byte count, so both the stored block
        // and the recorded size must cover the computed size. A larger block is accepted.
        if (!sane || int64_t(storedSize) < expected || int64_t(m_DataSize) < expected || !fits)
        {
            ErrorStringMsg("Texture3D '%s' (%dx%dx%d, format %d) holds %u bytes of image data but needs %lld; the "
                           "texture has no pixels",
                           GetName(), m_Width, m_Height, m_Depth, m_Format, storedSize,
                           static_cast<long long>(expected));
            if (fits)
                transfer.TransferTypelessData(storedSize, nullptr);
            // Zero sides and no block leave an empty texture that UploadTexture refuses.
            m_DataSize = 0;
            m_Width = m_Height = m_Depth = 0;
            m_Format = sane ? m_Format : int(kTexFormatARGB32);
        }
        else
        {
            m_Data = static_cast<uint8_t*>(MallocWithLabel(size_t(storedSize) + GetBytesPerPixel(m_Format), 32,
                                                           kMemTexture, kAllocateOptionNone, __FILE__, __LINE__));
            transfer.TransferTypelessData(storedSize, m_Data);
            // Both sizes are at least the expected one, so the smaller still covers every level: a
            // recorded 400 with 292 stored bytes becomes 292.
            m_DataSize = std::min(m_DataSize, storedSize);
        }
        // A rejected texture has zero sides here; raising them to 1 avoids a division by zero.
        SetTexelSize(1.0f / float(std::max(m_Width, 1)), 1.0f / float(std::max(m_Height, 1)));
    }
    else
    {
        unsigned size = m_Data != nullptr ? m_DataSize : 0;
        transfer.TransferTypeless(&size, "image data");
        transfer.TransferTypelessData(size, m_Data);
    }
}

IMPLEMENT_OBJECT_CLASS(Texture3D)
