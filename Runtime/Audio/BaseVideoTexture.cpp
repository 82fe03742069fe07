/*
 * Moves video frames from a CPU buffer into a device texture and keeps the registry through which
 * live video textures are driven as a group. InitVideoMemory comes first: it fixes the video,
 * texture and buffer sizes the other methods read, allocates the buffer if the texture is
 * readable, and creates the device texture. Pixels later written to the buffer reach the device
 * through UploadTextureData. The constructor and destructor maintain the registry, and the static
 * methods walk it.
 */
#include "Runtime/Audio/BaseVideoTexture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// Every live video texture in construction order. Main thread only.
std::vector<BaseVideoTexture*>& VideoTextures()
{
    static std::vector<BaseVideoTexture*> textures;
    return textures;
}

// Without non-power-of-two support 640 becomes 1024 and 480 becomes 512, while an exact power
// stays as it is. The 1 << 30 bound stops the shift before it overflows an int.
int SizeForDevice(int size)
{
    if (GetGpuCaps().npotSupport != 0)
        return size;
    int power = 1;
    while (power < size && power < (1 << 30))
        power <<= 1;
    return power;
}

const uint32_t kFillPixel = 255u;
} // namespace

BaseVideoTexture::BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    VideoTextures().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    ReleaseVideoMemory();
    std::vector<BaseVideoTexture*>& textures = VideoTextures();
    textures.erase(std::remove(textures.begin(), textures.end(), this), textures.end());
    if (m_TexID != 0)
        GetGfxDevice().DeleteTexture(m_TexID);
}

bool BaseVideoTexture::ExtractImage(const ImageView& destination, int imageIndex) const
{
    if (m_ImageBuffer == nullptr)
        return false;
    // The view has the video's size but steps by the buffer's row width, so the repeated edge
    // column and row stay out of the copy.
    ImageView source(m_VideoWidth, m_VideoHeight, m_BufferRowWidth * 4, GetBufferTextureFormat(), m_ImageBuffer);
    destination.BlitFrom(source, 0);
    return true;
}

void BaseVideoTexture::InitVideoMemory(int width, int height)
{
    ReleaseVideoMemory();
    m_VideoWidth = width;
    m_VideoHeight = height;
    m_TextureWidth = SizeForDevice(width);
    m_TextureHeight = SizeForDevice(height);
    // A 640 x 480 video in a 1024 x 512 texture gets a 641 x 481 buffer; in a 640 x 480 texture
    // the buffer has no edge.
    m_BufferRowWidth = std::min(width + 1, m_TextureWidth);
    m_BufferRowCount = std::min(height + 1, m_TextureHeight);

    if (m_IsReadable)
    {
        int allocatedRows = 0;
        if (__builtin_add_overflow(m_BufferRowCount, 1, &allocatedRows))
        {
            ErrorString("integer overflow in addition");
            return;
        }
        int pixels = 0;
        // After a failure here or above, the image buffer stays null, so ExtractImage returns
        // false and UploadTextureData uploads nothing.
        if (__builtin_mul_overflow(m_BufferRowWidth, allocatedRows, &pixels) || pixels < 0 || pixels >= (1 << 30))
        {
            ErrorString("integer overflow in multiplication");
            return;
        }
        // One spare row in front of the buffer.
        m_Allocation = static_cast<uint32_t*>(ARDYN_MALLOC_ALIGNED(GetMemoryLabel(), size_t(pixels) * 4u, 16));
        m_ImageBuffer = m_Allocation + m_BufferRowWidth;
        std::fill_n(m_ImageBuffer, size_t(m_BufferRowWidth) * size_t(m_BufferRowCount), kFillPixel);
    }
    // The buffer holds only fill pixels so far, so there is no frame to upload.
    CreateGfxTextureAndUploadData(false);
}

// The pixels must cover the whole texture, not just the video, since the byte count comes from the
// texture's size.
void BaseVideoTexture::UploadWholeTexture(const uint32_t* pixels)
{
    GfxDevice& device = GetGfxDevice();
    device.DeleteTexture(m_TexID);
    device.UploadTexture2D(m_TexID, 2, reinterpret_cast<const uint8_t*>(pixels), m_TextureWidth * m_TextureHeight * 4,
                           m_TextureWidth, m_TextureHeight, GetBufferTextureFormat(), 1, 1, 0, 0, GetSRGBFlag());
    TextureIdMap::Insert(m_TexID, this);
}

void BaseVideoTexture::CreateGfxTextureAndUploadData(bool uploadCurrent)
{
    if (m_IsReadable)
    {
        if (m_BufferRowWidth == m_TextureWidth && m_BufferRowCount == m_TextureHeight && m_ImageBuffer != nullptr)
            UploadWholeTexture(m_ImageBuffer);
        else
        {
            const size_t count = size_t(m_TextureWidth) * size_t(m_TextureHeight);
            // Small fills stay on the stack.
            if (count * 4 + 3 < 2000)
            {
                // Holds 499 pixels, the most the test admits (499 * 4 + 3 = 1999).
                uint32_t local[(2000 - 3) / 4];
                std::fill_n(local, count, kFillPixel);
                UploadWholeTexture(local);
            }
            else
            {
                uint32_t* fill = static_cast<uint32_t*>(ARDYN_MALLOC_ALIGNED(kMemTempAlloc, count * 4u, 16));
                std::fill_n(fill, count, kFillPixel);
                UploadWholeTexture(fill);
                ARDYN_FREE(kMemTempAlloc, fill);
            }
            if (uploadCurrent)
                UploadTextureData();
        }
        m_DidUpdateThisFrame = true;
    }
    GetGfxDevice().SetTextureParams(m_TexID, 2, 1, 1, 1, false, GetSRGBFlag());
    // The part of the texture the video covers: 640 / 1024 = 0.625 across and 480 / 512 = 0.9375
    // up.
    m_UVScaleX = float(m_VideoWidth) / float(m_TextureWidth);
    m_UVScaleY = float(m_VideoHeight) / float(m_TextureHeight);
    PropagateUVScale();
}

void BaseVideoTexture::UploadTextureData()
{
    if (m_ImageBuffer == nullptr)
    {
        // With no CPU copy, an unreadable texture counts as updated and a readable one does not.
        m_DidUpdateThisFrame = !m_IsReadable;
        return;
    }
    const size_t rowWidth = size_t(m_BufferRowWidth);
    // The row is copied before the column, whose loop covers the extra row too and so fills the
    // corner. The count > 1 test keeps a zero-height video from reading before the buffer.
    if (m_BufferRowCount > m_VideoHeight && m_BufferRowCount > 1)
        memcpy(m_ImageBuffer + size_t(m_VideoHeight) * rowWidth, m_ImageBuffer + size_t(m_VideoHeight - 1) * rowWidth,
               rowWidth * 4u);
    if (m_VideoWidth < m_BufferRowWidth && m_BufferRowWidth > 1)
        for (int row = 0; row < m_BufferRowCount; ++row)
        {
            uint32_t* line = m_ImageBuffer + size_t(row) * rowWidth;
            line[m_VideoWidth] = line[m_VideoWidth - 1];
        }
    GetGfxDevice().UploadTextureSubRect(m_TexID, 0, 0, 0, m_BufferRowWidth, m_BufferRowCount,
                                        reinterpret_cast<const uint8_t*>(m_ImageBuffer),
                                        m_BufferRowWidth * m_BufferRowCount * 4, GetBufferTextureFormat(),
                                        GetSRGBFlag());
    m_DidUpdateThisFrame = true;
}

void BaseVideoTexture::ReleaseVideoMemory()
{
    if (m_Allocation == nullptr)
        return;
    // Frees the allocation's start, as the image buffer points one row into it.
    ARDYN_FREE(GetMemoryLabel(), m_Allocation);
    m_Allocation = nullptr;
    m_ImageBuffer = nullptr;
}

void BaseVideoTexture::UpdateVideoTextures()
{
    std::vector<BaseVideoTexture*>& textures = VideoTextures();
    for (size_t i = 0; i < textures.size(); ++i)
    {
        // Cleared even for textures that are not playing, so the flag never outlasts its frame.
        textures[i]->m_DidUpdateThisFrame = false;
        if (textures[i]->m_IsPlaying)
            textures[i]->UpdateVideoTexture();
    }
}

void BaseVideoTexture::PauseVideoTextures()
{
    std::vector<BaseVideoTexture*>& textures = VideoTextures();
    for (size_t i = 0; i < textures.size(); ++i)
        textures[i]->Pause();
}

void BaseVideoTexture::StopVideoTextures()
{
    std::vector<BaseVideoTexture*>& textures = VideoTextures();
    for (size_t i = 0; i < textures.size(); ++i)
    {
        textures[i]->Stop();
        // Both calls do nothing in the base class; they act only where a subclass overrides them.
        textures[i]->UnloadFromGfxDevice(false);
        textures[i]->UploadToGfxDevice();
    }
}
