#pragma once

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"

// The device of OpenGL ES 3.0 contexts, the one the player uses by default.
class GfxDeviceGLES30 : public GfxDeviceGLES
{
public:
    GfxDeviceGLES30();

protected:
    void DiscardDepthAtFrameEnd() override;
};

// Runs the ES 3.0 capability setup and constructs the device.
GfxDevice* CreateGfxDeviceGLES30();
