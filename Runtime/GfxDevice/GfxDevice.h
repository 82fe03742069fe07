#pragma once

#include <cstdint>

// The graphics device as the engine calls it. The default is the null device
// of a headless run: always usable, recovery always succeeds, it keeps the
// in-frame flag, draws and presents nothing and reports every read-back as
// failed. The real devices, and test fakes, replace it with SetGfxDevice.
class GfxDevice
{
public:
    virtual ~GfxDevice() {}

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

    // Reads the rectangle of the bound framebuffer as 8-bit RGBA (bytes R, G,
    // B, A), rows from the lowest row of the framebuffer upward, into a buffer
    // of width * height * 4 bytes. False when nothing could be read.
    virtual bool ReadFramebufferRGBA(int x, int y, int width, int height, uint8_t* buffer) { return false; }

protected:
    bool m_InsideFrame = false;
};

// The current device: the one set last, or the null device.
GfxDevice& GetGfxDevice();
// Null puts the null device back. The caller keeps ownership.
void SetGfxDevice(GfxDevice* device);
