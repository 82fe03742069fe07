#pragma once

// What cameras use of render textures, with textures named by instance ID.
// RenderTexture (RenderTexture.h) installs its answers with
// SetRenderTextureTargets at its class initialisation; the null answers,
// in place before that, know no render texture (every target is the back
// buffer) and activate nothing.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

struct RenderTextureTargetInfo
{
    int width = 0;
    int height = 0;
    int antiAliasing = 1;
    bool isCubemap = false;
    RenderSurfaceHandle color;
    RenderSurfaceHandle depth;
};

class RenderTextureTargets
{
public:
    virtual ~RenderTextureTargets() {}
    // False when the instance ID names no render texture.
    virtual bool Describe(int instanceID, RenderTextureTargetInfo& out) { return false; }
    // Makes the texture's surfaces (or, for instance ID 0, the given ones)
    // the device's render targets: count colour surfaces, a depth surface,
    // the cube face (-1 none).
    virtual void SetActiveTargets(int instanceID, int colorCount, const RenderSurfaceHandle* colors,
                                  RenderSurfaceHandle depth, int cubeFace)
    {
    }
};

// The installed answers, or the null ones. Null puts them back; the caller
// keeps ownership.
RenderTextureTargets& GetRenderTextureTargets();
void SetRenderTextureTargets(RenderTextureTargets* targets);
