#pragma once

// The pool of temporary render textures. Textures are not built yet: the pool
// in use is the null one, which never holds a texture, so purging and
// releasing do nothing. The texture module installs its pool with
// SetRenderTexturePool.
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
