#include "Runtime/Camera/RenderingModule.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/ShadersModule.h"

void RegisterRenderingClasses()
{
    // Each rendering class adds its registration here, in dependency order:
    // textures and meshes, then shaders and materials, then cameras and
    // renderers.
    Texture::RegisterKeptClass();
    Texture2D::RegisterKeptClass();
    Mesh::RegisterKeptClass();
    InstallShadersModule();
    GraphicsSettings::RegisterKeptClass();
    Camera::RegisterKeptClass();
}
