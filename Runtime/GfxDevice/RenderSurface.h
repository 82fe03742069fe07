#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// What every device's render surface has: the texture behind it (0 for a
// renderbuffer), its size and sample count, whether it holds colour and
// whether it stands for the host's framebuffer. Each device derives its own
// record with its GL storage.
class RenderSurfaceBase
{
public:
    virtual ~RenderSurfaceBase() {}

    TextureID textureID = 0;
    int width = 0;
    int height = 0;
    int samples = 1;
    bool colorSurface = false;
    bool backBuffer = false;
};

// The pixels of an image the device reads into. format is the texture
// format code of the pixels (1 alpha 8, 3 RGB 24, 4 RGBA 32, 5 ARGB 32,
// 7 RGB 5-6-5); rows go from the lowest row upward.
struct ImageReference
{
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    int format = 0;
    uint8_t* data = nullptr;
};
