#include "Runtime/Graphics/RenderTextureTargets.h"

#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// Without render textures the targets are the given surfaces, the face as
// given: the back buffer is no cube, and a face named for it would make the
// device look for a framebuffer other than the one the host draws into.
class NullRenderTextureTargets : public RenderTextureTargets
{
public:
    void SetActiveTargets(int instanceID, int colorCount, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                          int cubeFace) override
    {
        if (instanceID == 0)
            GetGfxDevice().SetRenderTargets(colorCount, colors, depth, 0, cubeFace);
    }
};

NullRenderTextureTargets gNullTargets;
RenderTextureTargets* gTargets = nullptr;
} // namespace

RenderTextureTargets& GetRenderTextureTargets()
{
    return gTargets != nullptr ? *gTargets : gNullTargets;
}

void SetRenderTextureTargets(RenderTextureTargets* targets)
{
    gTargets = targets;
}
