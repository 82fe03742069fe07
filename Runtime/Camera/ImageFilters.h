#pragma once

// A camera's image filters (the post-processing chain its scripts add).
// Image filters are not built yet: every chain is empty, preparing makes no
// texture and there is none to draw into, so cameras draw to their own
// target.
class ImageFilters
{
public:
    bool HasOpaqueFilters() const { return false; }
    bool HasFilters() const { return false; }
    // Makes the textures the filters draw through.
    void Prepare(bool needsFilterTarget, bool useHDR, int antiAliasing) {}
    // The first (or second) filter texture by instance ID; 0 none.
    int GetTargetTextureID(bool second) const { return 0; }
    // Runs the opaque chain (after the skybox) or the final chain (after
    // everything) into the target texture (0 the screen).
    void DoRender(int targetTextureID, bool opaqueOnly) {}
};
