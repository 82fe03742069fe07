#pragma once

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"

// The device of OpenGL ES 2.0 contexts: it keeps to the ES 2.0 calls and
// the extensions the context lists.
class GfxDeviceGLES20 : public GfxDeviceGLES
{
public:
    GfxDeviceGLES20();

protected:
    int AdjustAlphaTest(int compare, float alphaRef) const override;
    void DiscardDepthAtFrameEnd() override;
};

// Runs the ES 2.0 capability setup and constructs the device.
GfxDevice* CreateGfxDeviceGLES20();
