#pragma once

// The cache of generated text meshes. Text generation is not built yet: the
// cache in use is the null one, which never holds a mesh, so purging and
// destroying do nothing. The text module installs its cache with
// SetTextMeshCache.
class TextMeshCache
{
public:
    virtual ~TextMeshCache() {}
    // Destroys every cached mesh whose last use is more than maxAge
    // time-manager frames old.
    virtual void Purge(int maxAge) {}
    // Destroys every cached mesh.
    virtual void DestroyAll() {}
};

// The installed cache, or the null one; null puts the null one back. The
// caller keeps ownership.
TextMeshCache& GetTextMeshCache();
void SetTextMeshCache(TextMeshCache* cache);
