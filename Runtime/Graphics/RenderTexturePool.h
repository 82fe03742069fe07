#pragma once

// The pool of temporary render textures. Textures are not built yet, so the
// pool never holds one; it only counts its frames.
class RenderTexturePool
{
public:
    // Advances the pool's frame number and releases every pooled texture
    // whose age in pool frames is above frameLimit or negative.
    void PurgeUnused(int frameLimit) { ++m_Frame; }
    // Releases every texture of the pool.
    void ReleaseAll() {}
    int GetFrame() const { return m_Frame; }

private:
    int m_Frame = 0;
};

// Null before CreateRenderTexturePool and after DestroyRenderTexturePool.
RenderTexturePool* GetRenderTexturePool();
void CreateRenderTexturePool();
void DestroyRenderTexturePool();
