#pragma once

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES20/DynamicGLES2VBO.h"

// The device of OpenGL ES 2.0 contexts: it keeps to the ES 2.0 calls and
// the extensions the context lists.
class GfxDeviceGLES20 : public GfxDeviceGLES
{
public:
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    DynamicVBO& GetDynamicVBO() override;
    void InvalidateState() override;

protected:
    int AdjustAlphaTest(int compare, float alphaRef) const override;
    void DiscardDepthAtFrameEnd() override;

private:
    DynamicGLES2VBO* m_DynamicVBO = nullptr;
};

// Runs the ES 2.0 capability setup and constructs the device.
GfxDevice* CreateGfxDeviceGLES20();
