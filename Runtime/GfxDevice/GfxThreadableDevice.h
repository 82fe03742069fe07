#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"

// The base of both OpenGL ES devices. Both report themselves threadable,
// although everything runs on the main thread: there is no render thread.
class GfxThreadableDevice : public GfxDevice
{
public:
    GfxThreadableDevice() { m_IsThreadable = true; }

    bool IsThreadable() const override { return true; }
    // Shader code hands a threadable device its programs through
    // SetProgramUniformData; this only logs the misuse.
    void SetShadersMainThread(SubProgram* const* subPrograms, const ShaderPropertySource* sheet) override;

    // The programs of the next draws by shader stage, the vertex stage first,
    // with their parameter sets and uniform data (laid out as the parameters
    // say). A GLSL program in the vertex stage is drawn with; anything else
    // leaves the draws to the generated fixed-function programs.
    virtual void SetProgramUniformData(GpuProgram* const* programs, GpuProgramParameters* const* params,
                                       const uint8_t* const* data)
    {
    }
};
