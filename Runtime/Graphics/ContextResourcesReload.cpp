#include "Runtime/Graphics/ContextResourcesReload.h"

#include <algorithm>
#include <vector>

#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
std::vector<ContextResourcesRebuild*>& GetRebuilds()
{
    static std::vector<ContextResourcesRebuild*> rebuilds;
    return rebuilds;
}
} // namespace

void AddContextResourcesRebuild(ContextResourcesRebuild* rebuild)
{
    std::vector<ContextResourcesRebuild*>& rebuilds = GetRebuilds();
    if (std::find(rebuilds.begin(), rebuilds.end(), rebuild) == rebuilds.end())
        rebuilds.push_back(rebuild);
}

void RemoveContextResourcesRebuild(ContextResourcesRebuild* rebuild)
{
    std::vector<ContextResourcesRebuild*>& rebuilds = GetRebuilds();
    rebuilds.erase(std::remove(rebuilds.begin(), rebuilds.end(), rebuild), rebuilds.end());
}

void ReloadResourcesForNewContext()
{
    // Every delete of an old name runs before the first new name exists: the
    // new context hands out the same numbers again, so a dead texture deleted
    // after the uploads would delete a live one. Hence the render textures
    // first, then every unload, then every upload. Textures whose pixels were
    // released cannot come back; they lose their old name all the same.
    RenderTexture::ReleaseAll();
    Texture::ReloadAll(true, false, true);
    ReloadBuiltinVolumeTextures(true, false);
    Texture::ReloadAll(false, true, false);
    ReloadBuiltinVolumeTextures(false, true);
    Shader::ReloadAllShaders();
    for (ContextResourcesRebuild* rebuild : GetRebuilds())
        rebuild();
}
