#pragma once

// What the object model and the player ask of shaders and materials, a
// subsystem above them. The shader module installs its implementation with
// SetIShaders; until then the null one has no default material, gives no
// property name an ID, has no procedural texture queue, never has a shader
// queued for unloading, has no error shader and keeps no global state.

class Material;
class ProceduralMaterial;
class ProceduralTexture;
struct LoadProgress;
struct SubstanceContext;

// The value an input change carries: four floats and a texture instance ID.
struct SubstanceValueChange
{
    float scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int texture = 0;
};

// The engine-wide generation queue between procedural materials, the
// loading thread and the worker that links and generates them.
class ProceduralTextureQueue
{
public:
    virtual ~ProceduralTextureQueue() {}
    // The main-thread step: mode 0 every frame, mode 1 while the preload
    // thread stops (drops the requests).
    virtual void Update(int mode) = 0;
    virtual bool IsEmpty() const = 0;
    virtual bool IsLevelWorkDone() = 0;
    // Steps and sleeps until no work of the current load generation is left.
    virtual void WaitForLevelWork(LoadProgress* progress) = 0;
    // Which level load is running; the level-load operation advances it.
    virtual int GetLoadGeneration() const = 0;
    virtual void AdvanceLoadGeneration() = 0;
    // The procedural-texture kit's context that engine handles are made in.
    virtual SubstanceContext* GetKitContext() const = 0;

    virtual void QueueInputChange(ProceduralMaterial* material, const char* name,
                                  const SubstanceValueChange& value) = 0;
    virtual void RequestRebuild(ProceduralMaterial* material) = 0;
    virtual void RequestLink(ProceduralMaterial* material) = 0;
    virtual void RegisterAnimated(ProceduralMaterial* material) = 0;
    virtual void Unregister(ProceduralMaterial* material) = 0;
    virtual void UnregisterTextureMaterial(ProceduralTexture* texture) = 0;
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
