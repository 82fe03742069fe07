#pragma once

// What the engine's start-up, shutdown and player loop call of the shader
// runtime. Shaders and materials are not built yet: there is no procedural
// texture queue, no shader is ever queued for unloading, and the global state
// holds nothing.

// The main-thread step of procedural texture generation.
class ProceduralTextureQueue
{
public:
    void Update(int limit) {}
};

// Null: no procedural materials exist in this build.
ProceduralTextureQueue* GetProceduralTextureQueue();

class Shader
{
public:
    // Replaces the compiled form of every queued shader by the error shader
    // and empties the queue.
    static void UnloadPendingShaders();
    // Loads the built-in "Internal-ErrorShader.shader"; false when it is not
    // available.
    static bool LoadErrorShader();
};

// The global property sheet and built-in state: made at graphics start-up,
// released at engine clean-up.
void CreateShaderRuntimeState();
void ReleaseShaderRuntimeState();
// Empties the list of temporary textures waiting to be released.
void ClearPendingTemporaryTextureReleases();
