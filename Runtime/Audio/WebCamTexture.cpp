/*
 * Feeds a video texture from a camera through a MyAVController. Play creates the controller on
 * first use and starts it, UpdateVideoTexture takes the newest frame under the controller's frame
 * mutex, and Stop ends the capture and frees the memory. The memory is sized from the first
 * delivered frame, not from the requested size. Pause keeps the controller, so a later Play
 * resumes the same session.
 */
#include "Runtime/Audio/WebCamTexture.h"

#include <algorithm>

#include "Runtime/Audio/CaptureKit.h"
#include "Runtime/Audio/MyAVController.h"
#include "Runtime/Audio/VideoTextureCache.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Player/ScreenManager.h"

void EnumerateCameras(std::vector<CameraRecord>& cameras)
{
    cameras.clear();
    if (!CaptureKit::IsCaptureDeviceClassAvailable())
    {
        ErrorString("Video Capture is not available on this device. Make sure you are running iOS 4.0 or newer");
        return;
    }
    for (const std::shared_ptr<CaptureKit::Device>& device : CaptureKit::DevicesWithMediaTypeVideo())
    {
        CameraRecord record;
        record.name = device->LocalizedName();
        for (int suffix = 1;; ++suffix)
        {
            const bool taken = std::any_of(cameras.begin(), cameras.end(),
                                           [&](const CameraRecord& other) { return other.name == record.name; });
            if (!taken)
                break;
            // The suffix is added to the already changed name. Three cameras called Cam become
            // "Cam", "Cam 1" and "Cam 1 2", because the third finds both "Cam" and "Cam 1" taken.
            record.name += " " + std::to_string(suffix);
        }
        record.isFrontFacing = device->GetPosition() == CaptureKit::kPositionFront;
        cameras.push_back(record);
    }
}

// The result is a position in EnumerateCameras' order, which follows the device list;
// MyAVController::InitCapture applies it to a freshly fetched list, so the two orders must agree.
int GetCameraIndex(const std::string& name)
{
    std::vector<CameraRecord> cameras;
    EnumerateCameras(cameras);
    if (!name.empty())
    {
        for (size_t i = 0; i < cameras.size(); ++i)
            if (cameras[i].name == name)
                return int(i);
        ErrorString(("Cannot find webcam device " + name + ".").c_str());
        return -1;
    }
    if (cameras.empty())
    {
        ErrorString("No available webcams are found. Either there is no webcam connected, or they are all in use by "
                    "other applications (such as a video-call application).");
        return -1;
    }
    return 0;
}

WebCamTexture::WebCamTexture(MemoryLabel label, ObjectCreationMode mode) : BaseWebCamTexture(label, mode) {}

WebCamTexture::~WebCamTexture()
{
    if (m_Controller != nullptr)
    {
        // This runs before the base class destructor, so frames have stopped arriving by the time
        // base class state is destroyed.
        m_Controller->Stop();
        m_Controller.reset();
    }
}

template <class TransferFunction>
void WebCamTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void WebCamTexture::InitCapture()
{
    const int index = GetCameraIndex(m_DeviceName);
    // Returning here leaves m_IsCaptureInitialized false, so the next Play looks for the camera
    // again.
    if (index == -1)
        return;
    m_Controller.reset(new MyAVController);
    // The cast drops the fraction of the requested rate: 29.97 becomes 29, and anything from 0 up
    // to but not including 1 becomes 0.
    m_Controller->InitCapture(index, m_RequestedWidth, m_RequestedHeight, int(m_RequestedFPS), m_IsReadable);
    m_IsCaptureInitialized = true;
}

void WebCamTexture::Play()
{
    if (m_IsCaptureInitialized)
        m_Controller->Start();
    else
    {
        InitCapture();
        if (m_IsCaptureInitialized)
            m_Controller->Start();
    }
    m_IsPlaying = true;
}

void WebCamTexture::Pause()
{
    if (m_IsCaptureInitialized)
        m_Controller->Pause();
    m_IsPlaying = false;
}

void WebCamTexture::Stop()
{
    if (m_IsCaptureInitialized)
    {
        // The capture thread is joined before the buffer it writes is freed.
        m_Controller->Stop();
        m_Controller.reset();
        m_IsCaptureInitialized = false;
        ReleaseVideoMemory();
    }
    m_IsPlaying = false;
}

void WebCamTexture::UpdateVideoTexture()
{
    if (m_Controller == nullptr)
        return;
    // The lock is held until the flag is cleared. If it were released earlier, a frame arriving
    // between the upload and ClearUpdated would lose its flag and not be shown.
    std::lock_guard<std::mutex> lock(m_Controller->GetFrameMutex());
    if (!m_Controller->IsUpdated())
        return;
    if (m_Controller->NeedInitTexture())
    {
        // The memory must exist before InitTexture, which is handed its buffer and row sizes; a
        // null buffer there selects the texture cache.
        InitVideoMemory(int(m_Controller->GetWidth()), int(m_Controller->GetHeight()));
        m_Controller->InitTexture(GetImageBuffer(), GetBufferRowWidth(), GetBufferRowCount());
    }
    m_Controller->UpdateTexture(m_TexID);
    UploadTextureData();
    m_Controller->ClearUpdated();
}

bool WebCamTexture::ExtractImage(const ImageView& destination, int imageIndex) const
{
    // Without a controller no capture is writing to the buffer, so there is nothing to lock
    // against.
    if (m_Controller == nullptr)
        return BaseVideoTexture::ExtractImage(destination, imageIndex);
    std::lock_guard<std::mutex> lock(m_Controller->GetFrameMutex());
    return BaseVideoTexture::ExtractImage(destination, imageIndex);
}

int WebCamTexture::GetVideoRotationAngle() const
{
    // A missing controller counts as not front-facing: orientation 3 then gives 0 and orientation
    // 4 gives 180. A missing screen manager gives 0 through the default case.
    const bool front = m_Controller != nullptr && m_Controller->IsFrontFacing();
    const ScreenManager* screen = GetScreenManagerPtr();
    switch (screen != nullptr ? screen->GetScreenOrientation() : 0)
    {
        case 1:
            return 90;
        case 2:
            return 270;
        case 3:
            return front ? 180 : 0;
        case 4:
            return front ? 0 : 180;
        default:
            return 0;
    }
}

bool WebCamTexture::IsVideoVerticallyMirrored() const
{
    // Only a texture-cache texture is stored flipped.
    return m_Controller != nullptr && m_Controller->IsTextureFlipped();
}

bool WebCamTexture::CanSetReadable(bool readable) const
{
    // InitCapture reads the readable state once to choose the thread that frames arrive on, so a
    // change during play would not reach the running capture.
    if (m_IsPlaying)
    {
        ErrorString("Can't change readable state while already playing.");
        return false;
    }
    // A readable texture uses the CPU buffer and needs no texture cache, so only a change to
    // unreadable depends on cache support.
    if (readable || CaptureKit::IsVideoTextureCacheSupported())
        return true;
    WarningString("Can't change readable state because CVOpenGLESTextureCache is not supported.");
    return false;
}

IMPLEMENT_OBJECT_CLASS(WebCamTexture)
