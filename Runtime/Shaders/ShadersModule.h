#pragma once

// Installs the shader module's answers to what the object model and the
// player ask of shaders (IShaders).
void InstallShadersModule();
// Registers the shader asset, the ScriptMapper and materials.
void RegisterShaderClasses();
