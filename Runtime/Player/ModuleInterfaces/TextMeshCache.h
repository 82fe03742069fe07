#pragma once

// The cache of generated text meshes as the player loop and level loading
// reach it (the text library sits above the player). The text library
// installs its cache (TextMeshGenerator.h) when the Font class initialises;
// until then the null one holds no mesh, so purging and clearing do nothing.
class TextMeshCache
{
public:
    virtual ~TextMeshCache() {}
    // Once per frame: deletes the meshes unused for 6 or more frames.
    virtual void PurgeTextMeshGenerators() {}
    // Deletes every cached mesh.
    virtual void ClearTextMeshGenerators() {}
};

// The installed cache, or the null one; null puts the null one back. The
// caller keeps ownership.
TextMeshCache& GetTextMeshCache();
void SetTextMeshCache(TextMeshCache* cache);
