/*
 * Brings up the rendering classes in one fixed sequence: RegisterRenderingClasses registers them
 * and, in between, hands functions to hooks and setters through which other code reaches them
 * later. Nothing is drawn here; the order of the calls is what matters, and a new class belongs
 * after those it depends on.
 */
#include "Runtime/Camera/RenderingModule.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Halos.h"
#include "Runtime/Camera/LensFlares.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/LocalBounds.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RendererBatcher.h"
#include "Runtime/Camera/RendererBounds.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShadersModule.h"

namespace
{
// Primitives get one material slot, holding the default material.
void SetUpPrimitiveRenderer(Ardyn::Component& component, Material* material)
{
    // A component that is not a Renderer is left alone. With a null material the slot count still
    // becomes 1, but slot 0 is not assigned.
    if (Renderer* renderer = dynamic_cast<Renderer*>(&component))
    {
        renderer->SetMaterialCount(1);
        if (material != nullptr)
            renderer->SetMaterial(0, MaterialReference(material->GetInstanceID()));
    }
}
} // namespace

void RegisterRenderingClasses()
{
    // Each rendering class adds its registration here, in dependency order:
    // textures and meshes, then shaders and materials, then cameras and
    // renderers.
    Texture::RegisterKeptClass();
    Texture2D::RegisterKeptClass();
    RenderTexture::RegisterKeptClass();
    Cubemap::RegisterKeptClass();
    Mesh::RegisterKeptClass();
    InstallShadersModule();
    RegisterShaderClasses();
    GraphicsSettings::RegisterKeptClass();
    SceneSettings::RegisterKeptClass();
    RenderSettings::RegisterKeptClass();
    LightmapSettings::RegisterKeptClass();
    SetAdditiveLevelLoadHook(MergeAdditiveLevelLightmaps);
    SetPendingUploadsHook(UploadPendingTextures);
    Camera::RegisterKeptClass();
    FlareLayer::RegisterKeptClass();
    Skybox::RegisterKeptClass();
    HaloManager::RegisterKeptClass();
    // The renderer base has its own messages, which its kinds inherit.
    Renderer::RegisterKeptClass();
    MeshRenderer::RegisterKeptClass();
    LODGroup::RegisterKeptClass();
    // Gives RendererBatcher its mesh routine. Without it Flush would still draw collected meshes,
    // but one at a time.
    SetRendererBatchRoutine(kRendererMesh, MeshRenderer::RenderMultiple);
    SkinnedMeshRenderer::RegisterKeptClass();
    InstallSkinnedMeshes();
    InstallSpriteRenderer();
    // The function sits in the unnamed namespace above, so other files can reach it only through
    // this pointer.
    SetPrimitiveRendererSetup(SetUpPrimitiveRenderer);
    SetMeshFilterMeshHandOver(HandMeshFilterMeshToRenderer);
    // Callers of this hook get the rules of RendererBounds, including the false return for an
    // object without bounds.
    SetLocalBoundsCalculator(CalculateLocalAABB);
    InstallRenderingGUIDeviceSetup();
}
