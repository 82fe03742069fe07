/*
 * The override uses neither argument and changes no device state; it logs an error and returns.
 */
#include "Runtime/GfxDevice/GfxThreadableDevice.h"

#include "Runtime/Core/Log.h"

void GfxThreadableDevice::SetShadersMainThread(SubProgram* const*, const ShaderPropertySource*)
{
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}
