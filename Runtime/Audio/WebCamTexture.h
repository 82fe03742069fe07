#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Audio/BaseVideoTexture.h"

class MyAVController;

// A camera as the enumeration lists it.
struct CameraRecord
{
    std::string name;
    bool isFrontFacing = false;
};

// Every video capture device in the platform's order, each name made unique
// by appending " 1", then " 2" to that, and so on. Logs an error and lists
// none when capture is not available.
void EnumerateCameras(std::vector<CameraRecord>& cameras);
// The index of the camera of the name (the first camera for an empty name),
// or -1 with an error logged.
int GetCameraIndex(const std::string& name);

// A video texture fed by a camera: the frame update and the capture query
// are its subclass's.
class BaseWebCamTexture : public BaseVideoTexture
{
public:
    BaseWebCamTexture(MemoryLabel label, ObjectCreationMode mode) : BaseVideoTexture(label, mode) {}
    virtual bool IsCaptureInitialized() const = 0;

    void SetRequestedWidth(int width) { m_RequestedWidth = width; }
    void SetRequestedHeight(int height) { m_RequestedHeight = height; }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }
    void SetDevice(const std::string& name) { m_DeviceName = name; }
    int GetRequestedWidth() const { return m_RequestedWidth; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    float GetRequestedFPS() const { return m_RequestedFPS; }
    const std::string& GetDevice() const { return m_DeviceName; }

protected:
    ~BaseWebCamTexture() override = default;

    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    std::string m_DeviceName;
};

class WebCamTexture : public BaseWebCamTexture
{
    DECLARE_OBJECT_CLASS(WebCamTexture, BaseWebCamTexture)

public:
    WebCamTexture(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void UpdateVideoTexture() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    int GetVideoRotationAngle() const override;
    bool IsVideoVerticallyMirrored() const override;
    int GetBufferTextureFormat() const override { return 14; }
    bool CanSetReadable(bool readable) const override;
    bool IsCaptureInitialized() const override { return m_IsCaptureInitialized; }
    // Reads the CPU copy under the frame lock, so no frame is half written.
    bool ExtractImage(const ImageView& destination, int imageIndex) const override;

    // The controller while a capture exists, else null.
    const MyAVController* GetController() const { return m_Controller.get(); }

protected:
    ~WebCamTexture() override;

private:
    void InitCapture();

    bool m_IsCaptureInitialized = false;
    std::unique_ptr<MyAVController> m_Controller;
};
