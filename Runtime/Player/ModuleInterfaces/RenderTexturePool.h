#pragma once

// What the player reaches of the pool of temporary render textures. The
// render-texture class installs the engine's pool (TemporaryRenderTextures.h)
// with SetRenderTexturePool at its class initialisation; until then, and in
// builds without rendering, the null pool holds nothing, so purging and
// releasing do nothing.
class RenderTexturePool
{
public:
    virtual ~RenderTexturePool() {}
    // Advances the pool's frame number and releases every pooled texture
    // whose age in pool frames is above frameLimit or negative.
    virtual void PurgeUnused(int frameLimit) {}
    // Releases every texture of the pool.
    virtual void ReleaseAll() {}
};

// The installed pool, or the null one; null puts the null one back. The
// caller keeps ownership.
RenderTexturePool& GetRenderTexturePool();
void SetRenderTexturePool(RenderTexturePool* pool);
