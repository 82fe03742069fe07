/*
 * Turns one camera's cull results into draws. BuildRenderObjects makes a record for each usable
 * material of each visible renderer and files it as opaque or transparent; RunRenderLoop then
 * draws the opaque list, the skybox, the opaque image filters and the transparent list. The
 * RenderLoop context carries the camera values, both lists and the current queue range, so these
 * are filled in before a path function is called. BuildRenderObjects zeroes the temporary texture
 * count without releasing, so ReleaseRenderLoopTemporaryTextures has to run before the next build.
 */
#include "Runtime/Camera/RenderLoop.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/DeferredLighting.h"
#include "Runtime/Camera/DepthTextures.h"
#include "Runtime/Camera/ForwardRenderLoop.h"
#include "Runtime/Camera/ReplacementShaderLoop.h"
#include "Runtime/Camera/VertexLitRenderLoop.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Shaders/LoopMaterials.h"
#include "Runtime/Shaders/RuntimeShader.h"

namespace
{
// Zero scale gives an infinite inverse scale: all exponent bits set.
bool IsFiniteScale(float value)
{
    // Exponent bits all set mean infinity or NaN, so both are rejected. 1.0f is 0x3F800000 and
    // passes; infinity is 0x7F800000 and fails.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return (bits & 0x7F800000u) != 0x7F800000u;
}

struct Replacement : ReplacementShader
{
    bool inUse = false;
};

Replacement ResolveReplacement(const CullOutput& results)
{
    Replacement replacement;
    replacement.inUse = ResolveCullReplacement(results, replacement);
    return replacement;
}

// Distances, bias and batch index belong to the renderer and are worked out once; the loop then
// adds at most one object per material slot. The node's renderer is used unchecked, so the caller
// must have skipped null ones.
void AddRenderObjects(RenderLoop& loop, VisibleNode& node, const Replacement& replacement)
{
    // Along the camera's view axis: row 2 of the world-to-camera matrix.
    const Vector3f& c = node.worldAABB.m_Center;
    const Matrix4x4f& view = loop.worldToCamera;
    const float z = view.Get(2, 0) * c.x + view.Get(2, 1) * c.y + view.Get(2, 2) * c.z + view.Get(2, 3);
    const Vector3f toCamera = c - loop.cameraPosition;
    // Both forms grow as the object gets nearer, which the sort orders rely on. Objects 5 and 10
    // units straight ahead give -5 and -10 in orthographic sorting, -25 and -100 (negated squares)
    // in perspective. No square root is needed, since only the order matters.
    const float distance =
        loop.sortOrthographic ? z : -(toCamera.x * toCamera.x + toCamera.y * toCamera.y + toCamera.z * toCamera.z);

    BaseRenderer& renderer = *node.renderer;
    const float bias = renderer.GetSortDistanceBias();
    const int materialCount = renderer.GetMaterialCount();
    const int staticBatchIndex = renderer.GetStaticBatchIndex();
    for (int i = 0; i < materialCount; ++i)
    {
        LoopMaterial material;
        // A skipped slot still advances i, so materialIndex stays the renderer's own slot number.
        if (!ResolveRendererMaterial(renderer, i, material))
            continue;

        // Stays -1 without replacement. With replacement, a material that matches no subshader is
        // not drawn at all.
        int subShader = -1;
        if (replacement.inUse)
        {
            subShader = ReplacementSubshaderForMaterial(material, replacement);
            if (subShader < 0)
                continue;
        }

        // A custom queue of 0 or more wins, even under replacement. A negative one means the queue
        // comes from the shader that will draw: the matched replacement subshader, or else the
        // material's own shader.
        int queue = material.customRenderQueue;
        if (queue < 0)
            queue = replacement.inUse ? replacement.shader.form->GetSubShaderQueue(subShader)
                                      : material.shader.form->GetQueue();

        RenderObjectData object;
        object.material = material.material;
        object.queue = int16_t(queue);
        object.subsetIndex = uint16_t(renderer.GetSubsetIndex(i));
        object.subShaderIndex = int16_t(subShader);
        object.materialIndex = uint16_t(i);
        object.lightmapIndex = uint16_t(renderer.GetLightmapIndex());
        object.staticBatchIndex = staticBatchIndex;
        // A positive bias makes the object sort as farther away: -25 with a bias of 10 becomes
        // -35. In perspective sorting the bias therefore counts in squared units.
        object.distance = distance - bias;
        object.distanceAlongView = -z;
        // Points into the cull output, so the object lists are usable only while its nodes stay in
        // place.
        object.visibleNode = &node;
        // Replacement swaps the shader alone; the object keeps its own material and that
        // material's instance ID.
        const LoopShader& shader = replacement.inUse ? replacement.shader : material.shader;
        object.shader = shader.shader;
        object.shaderInstanceID = shader.instanceID;
        object.shaderForm = shader.form;
        object.materialInstanceID = material.instanceID;
        object.sortingKey = renderer.GetSortingKey();
        // Queue 2500 still goes to the opaque list, 2501 to the transparent one.
        loop.objects[queue <= kOpaqueQueueLimit ? kOpaqueRenderObjects : kTransparentRenderObjects].push_back(object);
    }
}
} // namespace

RenderLoop* CreateRenderLoop(Camera& camera)
{
    return ARDYN_NEW(RenderLoop, kMemDynamicArray)(camera);
}

void DeleteRenderLoop(RenderLoop* loop)
{
    // The memory label must be the one CreateRenderLoop allocated with.
    ARDYN_DELETE(loop, kMemDynamicArray);
}

void BuildRenderObjects(RenderLoop& loop, CullOutput& results)
{
    Camera& camera = *loop.camera;
    loop.worldToCamera = camera.GetWorldToCameraMatrix();
    loop.cameraPosition = camera.GetPosition();
    loop.cameraRect = camera.GetCurrentTargetRect();
    const int sortMode = camera.GetTransparencySortMode();
    // Mode 2 forces sorting along the view axis, mode 1 forces sorting by distance from the
    // camera, and any other value follows the camera's projection.
    loop.sortOrthographic = sortMode == 2 ? true : (sortMode == 1 ? false : camera.GetOrthographic());
    // The loop object is reused, so objects of the previous build must go before new ones are
    // added; their node pointers refer to older cull results.
    loop.objects[kOpaqueRenderObjects].clear();
    loop.objects[kTransparentRenderObjects].clear();
    loop.temporaryTextureCount = 0;

    const Replacement replacement = ResolveReplacement(results);
    loop.replacementInUse = replacement.inUse;
    for (VisibleNode& node : results.nodes)
    {
        // Nodes without a renderer or with a scale that collapsed to zero have nothing to draw.
        if (node.renderer == nullptr || !IsFiniteScale(node.invScale))
            continue;
        AddRenderObjects(loop, node, replacement);
    }
}

void RunRenderLoop(RenderLoop& loop, int renderPath, CullOutput& results, bool dispatchFlag)
{
    Camera& camera = *loop.camera;
    // Borrowed from the caller and reset to null at the end, so no pointer to the results outlives
    // this call.
    loop.cullResults = &results;
    loop.shadowCullData = nullptr;
    loop.dispatchFlag = dispatchFlag;
    BuildRenderObjects(loop, results);

    const bool linear = GetActiveColorSpace() == 1;
    // The camera's culled lights: culls without lighting have none.
    const CulledLightSet* lights = results.cullLights ? &results.activeLights : nullptr;

    // The range is half open, hence the + 1: [0, 2501) covers queue 2500. It must be set before
    // the opaque drawing below and moved on before the transparent drawing.
    loop.queueLow = 0;
    loop.queueHigh = kOpaqueQueueLimit + 1;
    // The depth textures the deferred path made, redrawn over by the objects
    // drawn after its final pass.
    int depthID = 0, depthNormalsID = 0;
    bool depthFromBase = false;
    // Declared outside the branches because the orthographic branch may fill it early and the
    // transparent draw near the end then uses it instead of building the passes again.
    ForwardPassList transparentPasses;
    bool transparentBuilt = false;
    if (renderPath == Camera::kRenderPathVertex)
        VertexLitLoop(loop, loop.objects[kOpaqueRenderObjects], true, lights, linear, true);
    else if (renderPath == Camera::kRenderPathPrePass)
    {
        // Objects without a deferred subshader draw forward afterwards, over
        // the final pass.
        RenderObjectDataContainer forwardObjects;
        // Its textures feed the forward draw that follows: the screen shadows are passed on by
        // instance ID, with 0 standing for none.
        DeferredOutputs deferred;
        DeferredLightingLoop(loop, loop.objects[kOpaqueRenderObjects], forwardObjects, lights, linear, deferred);
        ForwardLitLoop(loop, forwardObjects, true, true,
                       deferred.screenShadows != nullptr ? deferred.screenShadows->GetInstanceID() : 0, lights,
                       linear, false, nullptr);
        // Kept for the depth update after the transparent list. On the other paths both IDs stay
        // 0.
        depthID = deferred.depthTexture != nullptr ? deferred.depthTexture->GetInstanceID() : 0;
        depthNormalsID = deferred.depthNormalsTexture != nullptr ? deferred.depthNormalsTexture->GetInstanceID() : 0;
        depthFromBase = deferred.depthTextureMadeHere;
        if (!forwardObjects.empty())
            RenderDepthTexturesAfterBase(camera, depthID, depthNormalsID, forwardObjects, depthFromBase, true, true);
    }
    else if (camera.GetOrthographic() && loop.imageFilters.GetOpaqueChain().empty() &&
             !loop.objects[kOpaqueRenderObjects].empty())
    {
        // What the transparent list's opaque quads paint over later need not
        // be drawn by the opaque list, unless image filters read it first.
        // The transparent list's passes made for that are the ones it draws.
        BuildForwardPasses(loop, loop.objects[kTransparentRenderObjects], false, lights, linear, transparentPasses);
        transparentBuilt = true;
        std::vector<ViewPixelRect> laterCovers;
        // Needs the transparent passes built just above; the covers it finds let the opaque draw
        // leave out what would be painted over.
        FindOpaqueQuadCovers(loop, loop.objects[kTransparentRenderObjects], transparentPasses, laterCovers);
        ForwardLitLoop(loop, loop.objects[kOpaqueRenderObjects], true, false, 0, lights, linear, true, &laterCovers);
    }
    else
        ForwardLitLoop(loop, loop.objects[kOpaqueRenderObjects], true, false, 0, lights, linear, true, nullptr);

    // sRGB writes around the skybox do nothing on the OpenGL ES devices.
    camera.RenderSkybox();
    // Runs after the skybox and before any transparent object, so these filters see the opaque
    // scene with its background only.
    ApplyImageFilters(loop, TargetTextureOf(camera), true);

    // The second range starts where the first one ended, at 2501, so no queue falls into both.
    loop.queueLow = kOpaqueQueueLimit + 1;
    loop.queueHigh = 5000;
    if (renderPath == Camera::kRenderPathVertex)
        VertexLitLoop(loop, loop.objects[kTransparentRenderObjects], false, lights, linear, false);
    else
        ForwardLitLoop(loop, loop.objects[kTransparentRenderObjects], false, false, 0, lights, linear, false,
                       nullptr, transparentBuilt ? &transparentPasses : nullptr);
    // The transparent objects are drawn by now, so this is the second update of the deferred depth
    // textures; the first covered the forward-drawn opaque objects.
    RenderDepthTexturesAfterBase(camera, depthID, depthNormalsID, loop.objects[kTransparentRenderObjects],
                                 depthFromBase, false, false);

    loop.cullResults = nullptr;
    loop.shadowCullData = nullptr;
}

bool AddRenderLoopTemporaryTexture(RenderLoop& loop, int textureID)
{
    // With eight IDs stored, a ninth is refused and not recorded, so the release function will not
    // release it; the caller must handle false.
    if (loop.temporaryTextureCount >= kMaxRenderLoopTemporaryTextures)
        return false;
    loop.temporaryTextureIDs[loop.temporaryTextureCount++] = textureID;
    return true;
}

void ReleaseRenderLoopTemporaryTextures(RenderLoop& loop)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    for (int i = 0; i < loop.temporaryTextureCount; ++i)
    {
        // Looked up by ID rather than kept as a pointer, so a texture that no longer exists comes
        // back null and is passed over.
        RenderTexture* texture = FindRenderTexture(loop.temporaryTextureIDs[i]);
        if (pool != nullptr && texture != nullptr)
            pool->ReleaseTemporary(texture);
    }
    // Makes a second call release nothing.
    loop.temporaryTextureCount = 0;
}
