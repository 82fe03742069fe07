#pragma once

// The cache of generated text meshes. Text generation is not built yet, so the
// cache never holds a mesh.
class TextMeshCache
{
public:
    // Destroys every cached mesh whose last use is more than maxAge
    // time-manager frames old.
    void Purge(int maxAge) {}
    // Destroys every cached mesh.
    void DestroyAll() {}
};
TextMeshCache& GetTextMeshCache();
