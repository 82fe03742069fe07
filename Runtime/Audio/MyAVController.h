#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "Runtime/Audio/CaptureKit.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace CaptureKit
{
class TextureCache;
class CacheTexture;
} // namespace CaptureKit

// The platform-side capture controller of a camera texture: one capture
// session from one camera into one video data output. Readable textures
// receive frames on the session's "cameraQueue" thread, which copies each
// frame into the texture's CPU buffer (lowest row first) and raises the
// updated flag; the main thread takes frames only while holding the frame
// lock, so the buffer is never written and uploaded at once. Unreadable
// textures receive frames on the main queue and keep the last frame's pixel
// buffer, which the video texture cache turns into the GL texture that the
// texture's ID then names.
class MyAVController
{
public:
    MyAVController() = default;
    ~MyAVController();
    MyAVController(const MyAVController&) = delete;
    MyAVController& operator=(const MyAVController&) = delete;

    // The height is not used: the preset is chosen by width.
    void InitCapture(int deviceIndex, int width, int height, int fps, bool readable);
    bool NeedInitTexture() const { return m_TextureCache == nullptr && m_ImageBuffer == nullptr; }
    // The buffer holds rowCount rows of rowWidth pixels; a null buffer makes
    // a video texture cache instead (none when it cannot be made).
    void InitTexture(uint32_t* buffer, int rowWidth, int rowCount);
    // Makes the GL texture of the last frame through the cache and lets the
    // texture ID name it. Main thread, with the main display's context.
    void UpdateTexture(TextureID textureID);
    // The frame in the cache texture is stored upside down.
    bool IsTextureFlipped() const;
    bool HasTextureCache() const { return m_TextureCache != nullptr; }
    void Start();
    void Pause();
    // Stops the session and joins its capture thread: no frame is written
    // after it returns. The texture ID stops naming a cache texture.
    void Stop();

    // Held by the main thread while it reads the frame state below.
    std::mutex& GetFrameMutex() const { return m_FrameMutex; }
    bool IsUpdated() const { return m_IsUpdated; }
    void ClearUpdated() { m_IsUpdated = false; }
    unsigned GetWidth() const { return m_Width; }
    unsigned GetHeight() const { return m_Height; }
    bool IsFrontFacing() const { return m_IsFrontFacing; }

    const CaptureKit::Session* GetCaptureSession() const { return m_CaptureSession.get(); }
    const CaptureKit::Device* GetCaptureDevice() const { return m_CaptureInput.get(); }
    const CaptureKit::VideoDataOutput* GetCaptureOutput() const { return m_CaptureOutput.get(); }

    // The capture thread's frame hand-over.
    void CaptureOutput(const CaptureKit::Frame& frame);

private:
    std::shared_ptr<CaptureKit::Session> m_CaptureSession;
    std::shared_ptr<CaptureKit::Device> m_CaptureInput;
    std::shared_ptr<CaptureKit::VideoDataOutput> m_CaptureOutput;

    // Gives the texture ID back its own (empty) state before the cache
    // texture it names goes, so the device never deletes the cache's name.
    void UnmapTexture();

    std::shared_ptr<CaptureKit::TextureCache> m_TextureCache;
    std::shared_ptr<CaptureKit::CacheTexture> m_CacheTexture;
    std::shared_ptr<const CaptureKit::PixelBuffer> m_LastImageBuffer;
    TextureID m_MappedTextureID = 0;
    unsigned m_MappedName = 0;

    mutable std::mutex m_FrameMutex;
    uint32_t* m_ImageBuffer = nullptr;
    int m_BufferRowWidth = 0;
    int m_BufferRowCount = 0;
    unsigned m_Width = 0;
    unsigned m_Height = 0;
    bool m_IsUpdated = false;
    bool m_IsFrontFacing = false;
};

// The preset table's choice for a requested width: an entry is considered
// when none is chosen yet or its width is strictly closer; a considered entry
// the session accepts becomes the choice. -1 when none is accepted.
int ChooseSessionPreset(const CaptureKit::Session& session, int width);
// The index of the rate range nearest to the rate (the earlier one on a
// tie), -1 for no ranges.
int ChooseFrameRateRange(const std::vector<CaptureKit::FrameRateRange>& ranges, float rate);
