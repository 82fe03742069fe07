#pragma once

#include <cstdint>

// Stand-in for the graphics device until the device itself is built: it only
// declares the calls the engine already makes. The default device can do
// nothing and reports every read-back as failed; the real devices, and test
// fakes, replace it with SetGfxDevice.
class GfxDevice
{
public:
    virtual ~GfxDevice() {}

    // Reads the rectangle of the bound framebuffer as 8-bit RGBA (bytes R, G,
    // B, A), rows from the lowest row of the framebuffer upward, into a buffer
    // of width * height * 4 bytes. False when nothing could be read.
    virtual bool ReadFramebufferRGBA(int x, int y, int width, int height, uint8_t* buffer) { return false; }
};

// The current device: the one set last, or the default that reads nothing.
GfxDevice& GetGfxDevice();
// Null puts the default back. The caller keeps ownership.
void SetGfxDevice(GfxDevice* device);
