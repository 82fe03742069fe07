#pragma once

// The graphics device's frame calls that the player loop and the engine's
// start-up and shutdown make. The device class does not declare them yet, so
// they live here beside it until it does. The default is the null device of a
// headless run: always usable, recovery always succeeds, it keeps the in-frame
// flag and draws and presents nothing. The real devices, and test fakes,
// replace it with SetGfxDeviceFrame.
class GfxDeviceFrame
{
public:
    virtual ~GfxDeviceFrame() {}

    // True while the device can render.
    virtual bool IsDeviceUsable() { return true; }
    // Tries to make a lost device usable again; answers whether it did.
    virtual bool RecoverDevice() { return true; }
    virtual void BeginFrame() { m_InsideFrame = true; }
    virtual void EndFrame() { m_InsideFrame = false; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    // Presents the rendered frame; on the way it hands a copy of the player
    // loop's frame timings to the host.
    virtual void PresentFrame() {}
    // The per-frame draw statistics start over.
    virtual void ResetFrameStats() {}
    // Waits for the GPU; before engine clean-up.
    virtual void FinishRendering() {}
    // Forgets cached render state; after a level load.
    virtual void InvalidateState() {}

protected:
    bool m_InsideFrame = false;
};

// The current device: the one set last, or the null device.
GfxDeviceFrame& GetGfxDeviceFrame();
// Null puts the null device back. The caller keeps ownership.
void SetGfxDeviceFrame(GfxDeviceFrame* device);
