/*
 * Culls the scene for one camera and fills a CullOutput that the render step then draws from. The
 * two entry points choose option flags and go through CameraCull, which runs the OnPreCull
 * scripts, updates the scene and calls PrepareCullOutput, PrepareTerrainGroup and
 * CullRendererGroups in that order. PrepareCullOutput resets the renderer groups, so the terrain
 * group has to be filled after it. The groups hold pointers into arrays of the scene, the
 * intermediate renderers or the output itself, so those arrays must stay unchanged while the
 * results are in use.
 */
#include "Runtime/Camera/CameraCulling.h"

#include "Runtime/Camera/OcclusionKitInterface.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/ReplacementShaderLoop.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/ObjectInUse.h"
#include "Runtime/Player/ModuleInterfaces/ITerrainManager.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderTags.h"

void CameraCullForRender(Camera& camera, CullOutput& results)
{
    CameraCull(camera, kCullFlagNeedsLighting | (camera.GetOcclusionCulling() ? kCullFlagOcclusionCull : 0), results);
}

void CameraCullForReplacement(Camera& camera, int shaderID, const std::string& tag, CullOutput& results)
{
    // The force flag lets a disabled camera through the activity check in CameraCull, which a
    // render on demand relies on.
    CameraCull(camera,
               kCullFlagForceEvenIfCameraIsNotActive | kCullFlagNeedsLighting |
                   (camera.GetOcclusionCulling() ? kCullFlagOcclusionCull : 0),
               results);
    // Without a shader the results keep the replacement PrepareCullOutput took from the camera
    // itself; otherwise the arguments overwrite it, so this has to follow the cull.
    if (shaderID == 0)
        return;
    results.replacementShaderID = shaderID;
    results.replacementTagSet = !tag.empty();
    results.replacementTagID = results.replacementTagSet ? GetShaderTagID(tag.c_str()) : 0;
}

// Each early return leaves results.isCulled as it was, and CameraRender refuses results where it
// is false. The activity check comes after the script message, so an OnPreCull that disables the
// camera stops this cull.
void CameraCull(Camera& camera, int options, CullOutput& results)
{
    if (camera.IsCulling())
    {
        LogMessage("Recursive culling with the same camera is not possible.", 0, __FILE__, __LINE__, kLogModeError,
                   camera.GetInstanceID(), 0);
        return;
    }
    if (!camera.CanRender())
        return;
    // OnPreCull and OnWillRenderObject may destroy the camera or its game object.
    ObjectInUseScope inUse(camera);
    // The renderers changed since the last camera take their places first.
    Renderer::UpdateAllPendingRenderers();
    // The ID is read before the scripts run, so that the check after them can look the camera up
    // without touching an object that may be gone.
    const int cameraID = camera.GetInstanceID();
    if (Ardyn::GameObject* gameObject = camera.GetGameObject())
    {
        MessageData data;
        gameObject->SendMessage(kPreCull, data);
    }
    // A script may have destroyed the camera.
    if (FindObjectForInstanceID(cameraID) != &camera)
        return;
    Ardyn::GameObject* gameObject = camera.GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActive() && camera.GetEnabled();
    if (!active && (options & kCullFlagForceEvenIfCameraIsNotActive) == 0)
        return;

    // From here to the end there is no return, so the flag is cleared on the way out. A return
    // added in between must clear it too.
    camera.SetCulling(true);
    Scene* scene = GetScenePtr();
    if (scene != nullptr)
        scene->UpdateDirtyBounds();
    // The terrains queue their patches and details on the camera before its
    // one-frame renderers are gathered.
    ITerrainManager* terrains = GetITerrainManager();
    if (terrains != nullptr && camera.GetCullingMask() != 0)
        terrains->PrepareTerrainsForCamera(int(camera.GetCullingMask()));
    PrepareCullOutput(camera, options, results);
    PrepareTerrainGroup(results);
    CullRendererGroups(results);
    results.isCulled = true;
    camera.SetCulling(false);
}

// Space for the visible trees is reserved here because PrepareCullOutput makes its reservations
// before the trees are known. The vectors are cleared even without a terrain module, so a reused
// output carries no trees from an earlier cull.
void PrepareTerrainGroup(CullOutput& results)
{
    results.terrainNodes.clear();
    results.terrainBounds.clear();
    ITerrainManager* terrains = GetITerrainManager();
    if (terrains == nullptr)
        return;
    terrains->AddTreeSceneNodes(results.terrainNodes, results.terrainBounds);
    RendererGroup& group = results.groups[kCullGroupTerrain];
    // These pointers refer to the vectors in results, so adding to either vector afterwards could
    // leave them dangling.
    group.nodes = results.terrainNodes.data();
    group.bounds = results.terrainBounds.data();
    // The shorter vector sets the count, so that each index is valid in both: 5 nodes with 4
    // bounds give 4.
    group.count = int(results.terrainNodes.size() < results.terrainBounds.size() ? results.terrainNodes.size()
                                                                                 : results.terrainBounds.size());
    results.visible[kCullGroupTerrain].reserve(size_t(group.count));
}

namespace
{
// Whether some renderer of the groups has a material whose shader the
// deferred path cannot draw: such objects are drawn forward afterwards and
// need their own lights.
bool AnyMaterialDrawnForward(const CullOutput& results)
{
    for (int group = 0; group < kCullGroupCount; ++group)
    {
        const RendererGroup& nodes = results.groups[group];
        for (int i = 0; i < nodes.count; ++i)
        {
            const BaseRenderer* renderer = nodes.nodes[i].renderer;
            if (renderer == nullptr)
                continue;
            for (int m = 0; m < renderer->GetMaterialCount(); ++m)
            {
                LoopMaterial material;
                // A result of -1 means the shader has no subshader for the deferred lighting path.
                if (ResolveRendererMaterial(*renderer, m, material) && material.shader.form != nullptr &&
                    material.shader.form->GetSubShaderForPath(Quorvane::kRenderPathDeferredLighting) == -1)
                    return true;
            }
        }
    }
    return false;
}
} // namespace

void PrepareCullOutput(Camera& camera, int options, CullOutput& results)
{
    Scene* scene = GetScenePtr();
    // A reused output may hold pointers from an earlier cull, and without a scene the static and
    // dynamic groups are not filled again.
    for (RendererGroup& group : results.groups)
        group = RendererGroup();
    if (scene != nullptr)
    {
        // No occlusion data: every node after the static part is dynamic.
        RendererGroup& statics = results.groups[kCullGroupStatic];
        statics.nodes = scene->GetNodes();
        statics.bounds = scene->GetBounds();
        statics.count = scene->GetStaticCount();
        RendererGroup& dynamics = results.groups[kCullGroupDynamic];
        // The scene keeps its static nodes first in one array: with 100 static and 20 dynamic
        // nodes this group starts at element 100 and counts 20.
        dynamics.nodes = scene->GetNodes() + scene->GetStaticCount();
        dynamics.bounds = scene->GetBounds() + scene->GetStaticCount();
        dynamics.count = scene->GetDynamicCount();
    }
    IntermediateRenderers& sceneRequests = GetSceneIntermediateRenderers();
    results.groups[kCullGroupSceneIntermediate] =
        RendererGroup{sceneRequests.GetBounds(), sceneRequests.GetNodes(), sceneRequests.GetCount()};
    IntermediateRenderers& cameraRequests = GetCameraIntermediateRenderers(camera);
    results.groups[kCullGroupCameraIntermediate] =
        RendererGroup{cameraRequests.GetBounds(), cameraRequests.GetNodes(), cameraRequests.GetCount()};
    for (int group = 0; group < kCullGroupCount; ++group)
        results.visible[group].reserve(size_t(results.groups[group].count));
    BuildCullInput(camera, results.input);
    // The LOD group manager chooses each group's level; without one there
    // are no groups.
    const LODGroupManager* lods = GetLODGroupManagerPtr();
    // One mask and one fade per LOD group, zeroed on each cull. input.lodMasks points into this
    // storage, so resizing it later would break the culling input.
    results.lodMaskStorage.assign(size_t(lods != nullptr ? lods->GetCount() : 0), 0);
    results.lodFadeStorage.assign(results.lodMaskStorage.size(), 0.0f);
    if (lods != nullptr)
        lods->SelectLevels(results.input, results.lodMaskStorage.data(), results.lodFadeStorage.data());
    results.input.lodMasks = results.lodMaskStorage.data();
    results.input.lodGroupCount = int(results.lodMaskStorage.size());
    results.occlusionCulling = false;
    if ((options & kCullFlagOcclusionCull) != 0 && GetOcclusionKit() != nullptr && scene != nullptr &&
        scene->GetOcclusionQuery() != nullptr &&
        scene->GetOcclusionData() != nullptr)
    {
        results.occlusionCulling = true;
        results.occlusionQuery = scene->GetOcclusionQuery();
        if (results.occlusionVisibility == nullptr)
            results.occlusionVisibility = GetOcclusionKit()->CreateVisibility(*scene->GetOcclusionData());
    }
    results.cullLights = (options & kCullFlagNeedsLighting) != 0;
    if (results.cullLights)
        SetupShadowCullData(camera, results.shadowCullData, &results.input);
    results.shadowCullData.cullResults = &results;
    results.renderPath = camera.ResolveRenderingPath();
    // Forward and vertex rendering need lights per object. The pre-pass path needs them just when
    // some material is drawn forward, and the short-circuit keeps the scan of all materials to
    // that path.
    results.needsPerObjectLights =
        results.renderPath == Camera::kRenderPathForward || results.renderPath == Camera::kRenderPathVertex ||
        (results.renderPath == Camera::kRenderPathPrePass && AnyMaterialDrawnForward(results));
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    results.forwardSingleLightmaps = results.renderPath == Camera::kRenderPathForward &&
                                     !(lightmaps != nullptr && lightmaps->UseDualLightmapsInForward());
    results.replacementShaderID = camera.GetReplacementShaderID();
    results.replacementTagSet = !camera.GetReplacementTag().empty();
    results.replacementTagID = results.replacementTagSet ? GetShaderTagID(camera.GetReplacementTag().c_str()) : 0;
}

// Sets layerCullMode to none and leaves layerFarDistances alone, so a caller passing its own
// planes gets no per-layer distances; BuildCullInput fills them in afterwards.
void FillCullInput(Camera& camera, const Plane* planes, int planeCount, CullInput& input)
{
    const Vector3f position = camera.GetPosition();
    input.lodPosition = position;
    input.sphereCenter = position;
    input.fieldOfView = camera.GetFieldOfView();
    input.orthoSize = camera.GetOrthographicSize();
    input.pixelHeight = int(camera.GetPixelRect(false).height);
    input.planeCount = planeCount < kMaxCullingPlanes ? planeCount : int(kMaxCullingPlanes);
    for (int i = 0; i < input.planeCount; ++i)
        input.planes[i] = planes[i];
    input.cullingMask = camera.GetCullingMask();
    input.isOrthographic = camera.GetOrthographic();
    input.worldToClip = camera.GetWorldToClipMatrix();
    input.layerCullMode = kLayerCullNone;
}

void BuildCullInput(Camera& camera, CullInput& input)
{
    Plane planes[kPlaneFrustumCount];
    MatrixToFrustumPlanes(camera.GetWorldToClipMatrix(), planes);

    // With the camera's own view the near and far planes are rebuilt exactly
    // from its position and axis; an explicit view keeps the matrix planes.
    float base = 0.0f;
    // base is the far plane's offset without the far distance, so base plus a distance gives the
    // offset of a parallel plane that far from the camera.
    if (!camera.IsImplicitWorldToCamera())
        base = planes[kPlaneFrustumFar].d - camera.GetFar();
    else
    {
        const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
        // The third column points backwards out of the camera, so the view looks along -axis. For
        // a camera at z = 10 with axis (0, 0, 1), near 0.3 and far 100, along is 10: the near
        // plane keeps z up to 9.7, the far plane keeps z from -90, and base is -10.
        Vector3f axis(cameraToWorld[8], cameraToWorld[9], cameraToWorld[10]);
        const float length = Magnitude(axis);
        axis = length > 1e-5f ? axis / length : Vector3f(0, 0, 0);
        const Vector3f position(cameraToWorld[12], cameraToWorld[13], cameraToWorld[14]);
        const float along = Dot(axis, position);
        planes[kPlaneFrustumNear] = Plane(-axis.x, -axis.y, -axis.z, along - camera.GetNear());
        planes[kPlaneFrustumFar] = Plane(axis.x, axis.y, axis.z, camera.GetFar() - along);
        base = -along;
    }
    FillCullInput(camera, planes, kPlaneFrustumCount, input);

    const float* distances = camera.GetLayerCullDistances();
    if (camera.GetLayerCullSpherical())
    {
        for (int layer = 0; layer < kCullingLayerCount; ++layer)
            input.layerFarDistances[layer] = distances[layer];
        input.layerCullMode = kLayerCullSpherical;
        return;
    }
    // Planar distances become plane offsets. In the example above a layer distance of 50 stores
    // -10 + 50 = 40, a plane at z = -40; a distance of 0 takes the camera's far distance and so
    // lands on the far plane.
    for (int layer = 0; layer < kCullingLayerCount; ++layer)
        input.layerFarDistances[layer] = base + (distances[layer] != 0.0f ? distances[layer] : camera.GetFar());
    input.layerCullMode = kLayerCullPlanar;
}
