#include "Runtime/Graphics/ContextResourcesReload.h"

#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Shader.h"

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
}
