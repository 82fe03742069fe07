/*
 * Gives the shader runtime's entry points empty answers: null, false or no work at all.
 */
#include "Runtime/Shaders/ShaderRuntime.h"

ProceduralTextureQueue* GetProceduralTextureQueue()
{
    return nullptr;
}

void Shader::UnloadPendingShaders() {}

bool Shader::LoadErrorShader()
{
    return false;
}

void CreateShaderRuntimeState() {}

void ReleaseShaderRuntimeState() {}

void ClearPendingTemporaryTextureReleases() {}
