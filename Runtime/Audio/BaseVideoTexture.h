#pragma once

#include <cstdint>

#include "Runtime/Graphics/Texture.h"

// The base of textures whose pixels come from a running video source. It
// sizes a device texture for the source's frames (the next power of two when
// the device lacks non-power-of-two support), keeps an optional CPU copy of
// the current frame (lowest row first, with an edge column and row that
// repeat the frame's last ones when the texture has room), uploads new
// frames, and plays, pauses and stops. Every live video texture is in one
// list, through which the audio module updates, pauses and stops them.
// Main thread only.
class BaseVideoTexture : public Texture
{
public:
    BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode);

    virtual void UpdateVideoTexture() = 0;
    virtual void Play() { m_IsPlaying = true; }
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual int GetVideoRotationAngle() const { return 0; }
    virtual bool IsVideoVerticallyMirrored() const { return false; }
    virtual int GetBufferTextureFormat() const { return 5; }
    // A base video texture can be made readable but not unreadable.
    virtual bool CanSetReadable(bool readable) const { return readable; }

    size_t GetMemorySize() const override { return size_t(m_TextureWidth) * size_t(m_TextureHeight) * 4u; }
    int GetDimension() const override { return 2; }
    bool ExtractImage(const ImageView& destination, int imageIndex) const override;
    int GetDataWidth() const override { return m_VideoWidth; }
    int GetDataHeight() const override { return m_VideoHeight; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override {}
    void UploadToGfxDevice() override {}

    void InitVideoMemory(int width, int height);
    void CreateGfxTextureAndUploadData(bool uploadCurrent);
    void UploadTextureData();
    void ReleaseVideoMemory();

    static void UpdateVideoTextures();
    static void PauseVideoTextures();
    static void StopVideoTextures();

    uint32_t* GetImageBuffer() const { return m_ImageBuffer; }
    int GetVideoWidth() const { return m_VideoWidth; }
    int GetVideoHeight() const { return m_VideoHeight; }
    int GetTextureWidth() const { return m_TextureWidth; }
    int GetTextureHeight() const { return m_TextureHeight; }
    int GetBufferRowWidth() const { return m_BufferRowWidth; }
    int GetBufferRowCount() const { return m_BufferRowCount; }
    bool DidUpdateThisFrame() const { return m_DidUpdateThisFrame; }
    bool IsReadable() const { return m_IsReadable; }
    void SetReadable(bool readable) { m_IsReadable = readable; }

protected:
    ~BaseVideoTexture() override;

    bool m_IsPlaying = false;
    bool m_DidUpdateThisFrame = false;
    bool m_IsReadable = true;

private:
    void UploadWholeTexture(const uint32_t* pixels);

    uint32_t* m_Allocation = nullptr;
    uint32_t* m_ImageBuffer = nullptr;
    int m_VideoWidth = 16, m_VideoHeight = 16;
    int m_TextureWidth = 16, m_TextureHeight = 16;
    int m_BufferRowWidth = 0, m_BufferRowCount = 0;
};
