/*
 * Runs one camera session and hands its frames to a texture by one of two routes. InitCapture
 * wires device, output and session, and InitTexture then picks the route: a CPU buffer that
 * CaptureOutput copies rows into, or a texture cache, for which CaptureOutput keeps the pixel
 * buffer and UpdateTexture makes a GL texture from it. Before InitTexture has run, CaptureOutput
 * records just the frame size and the updated flag, which lets the owner size its memory.
 * CaptureOutput locks the frame mutex itself; InitTexture and UpdateTexture use the same fields
 * without locking, so their caller must hold it.
 */
#include "Runtime/Audio/MyAVController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Audio/VideoFrameCopy.h"
#include "Runtime/Audio/VideoTextureCache.h"
#include "Runtime/GfxDevice/GfxDevice.h"

int ChooseSessionPreset(const CaptureKit::Session& session, int width)
{
    int chosen = -1;
    int chosenWidth = 0;
    for (int preset = CaptureKit::kPresetLow; preset <= CaptureKit::kPreset1280x720; ++preset)
    {
        int presetWidth = 0, presetHeight = 0;
        CaptureKit::GetPresetSize(CaptureKit::Preset(preset), presetWidth, presetHeight);
        // While nothing is chosen every width passes; after that the comparison is with the last
        // accepted width, since a refused preset leaves chosenWidth alone. For accepted widths
        // 480, 640 and 1280 and a request of 700 the distances are 220, 60 and 580, so 640 wins.
        // Subtracting in 64 bits keeps an extreme request from overflowing int.
        const bool considered = chosen < 0 || std::abs(int64_t(presetWidth) - width) < std::abs(int64_t(chosenWidth) - width);
        if (considered && session.CanSetSessionPreset(CaptureKit::Preset(preset)))
        {
            chosen = preset;
            chosenWidth = presetWidth;
        }
    }
    return chosen;
}

int ChooseFrameRateRange(const std::vector<CaptureKit::FrameRateRange>& ranges, float rate)
{
    int chosen = -1;
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        // The distance is 0 inside a range and otherwise the gap to its nearer end. A rate of 60
        // against 1-30 and 1-60 gives 30 and 0, so index 1; a rate of 15 gives 0 twice, and the
        // strict comparison keeps index 0. The inner max is there because std::clamp requires an
        // upper bound that is not below the lower one.
        const double clamped = std::clamp(double(rate), ranges[i].minFrameRate, std::max(ranges[i].minFrameRate, ranges[i].maxFrameRate));
        const double distance = std::fabs(double(rate) - clamped);
        if (distance < best)
        {
            best = distance;
            chosen = int(i);
        }
    }
    return chosen;
}

MyAVController::~MyAVController()
{
    // The frame delegate holds a bare pointer to this object, so delivery has to end before the
    // members are destroyed.
    Stop();
}

void MyAVController::InitCapture(int deviceIndex, int width, int height, int fps, bool readable)
{
    (void)height;
    {
        // Dropping the buffer here and the cache below makes NeedInitTexture true again, so the
        // owner sizes its memory anew from the next capture's first frame.
        std::lock_guard<std::mutex> lock(m_FrameMutex);
        m_ImageBuffer = nullptr;
        m_Width = 0;
        m_Height = 0;
        m_LastImageBuffer.reset();
    }
    // This must come before the cache texture is released, or the texture ID would go on naming a
    // texture that the cache may reuse or delete.
    UnmapTexture();
    m_CacheTexture.reset();
    m_TextureCache.reset();

    std::vector<std::shared_ptr<CaptureKit::Device>> devices = CaptureKit::DevicesWithMediaTypeVideo();
    if (deviceIndex < 0 || size_t(deviceIndex) >= devices.size())
        return;
    m_CaptureInput = devices[size_t(deviceIndex)];
    m_IsFrontFacing = m_CaptureInput->GetPosition() == CaptureKit::kPositionFront;

    m_CaptureOutput = std::make_shared<CaptureKit::VideoDataOutput>();
    m_CaptureOutput->SetAlwaysDiscardsLateVideoFrames(true);

    // When the lock is refused only the frame rate settings are skipped; the session is still
    // built.
    if (m_CaptureInput->LockForConfiguration())
    {
        if (m_CaptureInput->RespondsToSetActiveVideoMinFrameDuration())
        {
            const std::vector<CaptureKit::FrameRateRange> ranges = m_CaptureInput->VideoSupportedFrameRateRanges();
            const int chosen = ChooseFrameRateRange(ranges, float(fps));
            if (chosen >= 0)
            {
                // The durations are the chosen range's own limits, not values worked out from fps,
                // which serves only to pick the range.
                m_CaptureInput->SetActiveVideoMinFrameDuration(ranges[size_t(chosen)].minFrameDuration);
                if (m_CaptureInput->RespondsToActiveVideoMaxFrameDuration())
                    m_CaptureInput->SetActiveVideoMaxFrameDuration(ranges[size_t(chosen)].maxFrameDuration);
            }
        }
        else if (fps > 0)
        {
            // A rate of 0 asks for no particular rate: no duration is set.
            m_CaptureOutput->SetMinFrameDuration(CaptureKit::MakeTime(1, fps));
        }
        m_CaptureInput->UnlockForConfiguration();
    }

    // Readable textures copy frames on their own queue; the cache textures
    // of unreadable ones are made on the main thread, so their frames come
    // there.
    CaptureKit::SampleBufferDelegate delegate = [this](const CaptureKit::Frame& frame) { CaptureOutput(frame); };
    if (readable)
        m_CaptureOutput->SetSampleBufferDelegate(std::move(delegate), "cameraQueue");
    else
        m_CaptureOutput->SetSampleBufferDelegateOnMainQueue(std::move(delegate));
    // CaptureOutput counts four bytes per pixel, so a format with another pixel size would need
    // its width * 4 changed as well.
    m_CaptureOutput->SetPixelFormatType(1111970369u);

    m_CaptureSession = std::make_shared<CaptureKit::Session>();
    m_CaptureSession->AddInput(m_CaptureInput);
    m_CaptureSession->AddOutput(m_CaptureOutput);
    // The session is asked after its input and output are attached, so its answer can take them
    // into account. With -1 the session keeps the preset it already has.
    const int preset = ChooseSessionPreset(*m_CaptureSession, width);
    if (preset >= 0)
        m_CaptureSession->SetSessionPreset(CaptureKit::Preset(preset));
}

void MyAVController::InitTexture(uint32_t* buffer, int rowWidth, int rowCount)
{
    // If the cache cannot be made, both it and the buffer stay null, NeedInitTexture remains true
    // and the owner tries again on its next updated frame.
    m_TextureCache = buffer == nullptr ? CaptureKit::CreateTextureCache() : nullptr;
    m_ImageBuffer = buffer;
    m_BufferRowWidth = buffer != nullptr ? rowWidth : 0;
    m_BufferRowCount = buffer != nullptr ? rowCount : 0;
}

void MyAVController::Start()
{
    if (m_CaptureSession != nullptr)
        m_CaptureSession->StartRunning();
}

void MyAVController::Pause()
{
    if (m_CaptureSession != nullptr)
        m_CaptureSession->StopRunning();
}

void MyAVController::UpdateTexture(TextureID textureID)
{
    // The buffer route has no cache and ends here, so the owner can call this for both kinds of
    // texture.
    if (m_TextureCache == nullptr)
        return;
    // Giving the previous texture back first lets the cache reuse it for this frame, usually under
    // the same GL name.
    m_CacheTexture.reset();
    CaptureKit::FlushTextureCache(*m_TextureCache);
    // The frame that led to InitTexture arrived before the cache existed, so its pixel buffer was
    // not kept and the first texture waits for a later frame.
    if (m_LastImageBuffer == nullptr)
        return;
    m_CacheTexture = CaptureKit::CreateTextureFromImage(*m_TextureCache, *m_LastImageBuffer, CaptureKit::kGLTexture2D,
                                                        CaptureKit::kGLRGBA, int(m_Width), int(m_Height),
                                                        CaptureKit::kGLBGRA, CaptureKit::kGLUnsignedByte, 0);
    if (m_CacheTexture == nullptr)
        return;
    const unsigned name = CaptureKit::GetTextureName(*m_CacheTexture);
    GfxDevice& device = GetGfxDevice();
    const unsigned current = device.GetNativeTextureName(textureID);
    // The ID already names this texture, so registration and sampling parameters still hold.
    if (current == name)
        return;
    // A name the ID had before the cache named it is the device's own
    // texture (made when the texture was sized): the device deletes it.
    if (current != 0 && !(textureID == m_MappedTextureID && current == m_MappedName))
        device.DeleteTexture(textureID);
    device.RegisterNativeTexture(textureID, name);
    // The pair is remembered so that later calls can tell the cache's name from one the device
    // owns, which decides whether the device may delete it.
    m_MappedTextureID = textureID;
    m_MappedName = name;
    // GL keeps sampling parameters in the texture object, so they are set again whenever the ID
    // comes to name a different one.
    device.SetTexture(2, 0, 0, textureID, kTexDim2D, std::numeric_limits<float>::infinity());
    device.SetTextureParams(textureID, kTexDim2D, 1, 1, 1, false, 0);
}

bool MyAVController::IsTextureFlipped() const
{
    return m_CacheTexture != nullptr && CaptureKit::IsTextureFlipped(*m_CacheTexture);
}

void MyAVController::UnmapTexture()
{
    if (m_MappedTextureID == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    // The ID is cleared only if it still names the cache's texture; a name registered for it since
    // then is left alone.
    if (device.GetNativeTextureName(m_MappedTextureID) == m_MappedName)
        device.RegisterNativeTexture(m_MappedTextureID, 0);
    m_MappedTextureID = 0;
    m_MappedName = 0;
}

void MyAVController::Stop()
{
    // A repeated call, such as the destructor's after an explicit Stop, finds the session null and
    // has nothing left to release.
    if (m_CaptureSession != nullptr)
    {
        m_CaptureSession->StopRunning();
        m_CaptureSession->RemoveInput();
        m_CaptureSession->RemoveOutput();
        m_CaptureSession.reset();
        m_CaptureInput.reset();
        m_CaptureOutput.reset();
    }
    // The capture thread is gone: the cache state is the main thread's.
    UnmapTexture();
    m_CacheTexture.reset();
    m_TextureCache.reset();
    m_LastImageBuffer.reset();
}

void MyAVController::CaptureOutput(const CaptureKit::Frame& frame)
{
    std::lock_guard<std::mutex> lock(m_FrameMutex);
    m_LastImageBuffer.reset();
    if (m_TextureCache != nullptr)
        m_LastImageBuffer = CaptureKit::RetainImageBuffer(frame);
    // Negative sizes become 0 before the cast, which would otherwise turn -1 into 4294967295.
    m_Width = unsigned(std::max(frame.width, 0));
    m_Height = unsigned(std::max(frame.height, 0));
    if (m_ImageBuffer != nullptr)
        CopyFrameRowsBottomUp(frame.pixels, frame.rowBytes, frame.width * 4, frame.height,
                              reinterpret_cast<uint8_t*>(m_ImageBuffer), m_BufferRowWidth * 4, m_BufferRowCount);
    // The flag is raised under the same lock as the size and pixels, so a reader holding the lock
    // never sees it without the frame it stands for.
    m_IsUpdated = true;
}
