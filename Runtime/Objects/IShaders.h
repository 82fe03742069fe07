#pragma once

// What the object model and the player ask of shaders and materials, a
// subsystem above them. The shader module installs its implementation with
// SetIShaders; until then the null one has no default material, gives no
// property name an ID, has no procedural texture queue, never has a shader
// queued for unloading, has no error shader and keeps no global state.

class Material;

// The main-thread step of procedural texture generation.
class ProceduralTextureQueue
{
public:
    virtual ~ProceduralTextureQueue() {}
    virtual void Update(int limit) = 0;
};

class IShaders
{
public:
    virtual ~IShaders() {}

    // The material new primitives draw with: made once, on first use, from
    // the shader named "Diffuse", and kept.
    virtual Material* GetDefaultMaterial() { return nullptr; }
    // The shader property ID of a name (FastPropertyName::Init); -1 for none.
    virtual int GetPropertyID(const char* name) { return -1; }

    // Null while procedural materials have no generation queue.
    virtual ProceduralTextureQueue* GetProceduralTextureQueue() { return nullptr; }
    // Replaces the compiled form of every queued shader by the error shader
    // and empties the queue.
    virtual void UnloadPendingShaders() {}
    // Loads the built-in "Internal-ErrorShader.shader"; false when it is not
    // available.
    virtual bool LoadErrorShader() { return false; }
    // The global property sheet and built-in state: made at graphics
    // start-up, released at engine clean-up.
    virtual void CreateShaderRuntimeState() {}
    virtual void ReleaseShaderRuntimeState() {}
    // Empties the list of temporary textures waiting to be released.
    virtual void ClearPendingTemporaryTextureReleases() {}
};

// The installed implementation, or the null one; null puts the null one
// back. The caller keeps ownership.
IShaders& GetIShaders();
void SetIShaders(IShaders* shaders);
