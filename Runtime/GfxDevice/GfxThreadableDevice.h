#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"

// The base of both OpenGL ES devices. Both report themselves threadable,
// although everything runs on the main thread: there is no render thread.
class GfxThreadableDevice : public GfxDevice
{
public:
    GfxThreadableDevice() { m_IsThreadable = true; }

    bool IsThreadable() const override { return true; }
};
