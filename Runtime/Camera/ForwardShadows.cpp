/*
 * Gathers the lights that need shadows, renders their maps, hands their values to the receivers
 * and gives the textures back, all through one shared ForwardShadows. GatherForwardShadows runs
 * per object and fills the collector list and one record per light with the bounds of what it
 * shadows. RenderForwardShadowMaps reads those bounds, so it must wait until the gathering is
 * done. Where the device has screen-space shadows, it also replaces a directional main light's map
 * by one collected on the screen. Drawing then looks records up and sets receiver values from
 * them, and ReleaseForwardShadows comes last because it drops the textures being sampled.
 */
#include "Runtime/Camera/ForwardShadows.h"

#include <algorithm>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderObjects.h"
#include "Runtime/Camera/RendererBatcher.h"
#include "Runtime/Camera/ShadowKeywords.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// A null light counts as casting nothing, so callers can pass an object's main light or additive
// light unchecked. Shadow type 0 means the light has no shadows.
bool CastsShadows(const CulledLight* light)
{
    return light != nullptr && light->light != nullptr && light->shadowed && light->light->GetShadowType() != 0;
}

// The two extreme corners are enough, since the bounds grow on each axis separately.
void Merge(MinMaxAABB& bounds, const AABB& box)
{
    const MinMaxAABB corners(box);
    bounds.Encapsulate(corners.m_Min);
    bounds.Encapsulate(corners.m_Max);
}

// Pads both sides of every axis, so a receiver that is flat on one axis still gets some depth: an
// amount of 0.01 makes a zero-height box 0.02 high.
void Grow(MinMaxAABB& bounds, float amount)
{
    bounds.m_Min -= Vector3f(amount, amount, amount);
    bounds.m_Max += Vector3f(amount, amount, amount);
}

// The pointer leads into the loop's own cull results. Null means culling left no results, and
// callers then treat the loop as having no shadows.
const ShadowCullData* CullData(const RenderLoop& loop)
{
    return loop.cullResults != nullptr ? &loop.cullResults->shadowCullData : nullptr;
}

// The bounds grow in place, so a record should pass through here once per gathering. ownsTexture
// is set even when no map came back; the release checks the texture for null as well.
bool RenderMap(ShadowedLight& record, const ShadowCullData& data)
{
    Grow(record.receiverBounds, 0.01f);
    record.texture = ShadowMapRender(data, *record.light, record.receiverBounds, record.result);
    record.ownsTexture = true;
    return record.texture != nullptr;
}

// A negative index means the object names no subshader, and the shader's active one is used. The
// pass test and the pass set-up both go through here, so they agree on which subshader's collector
// pass is meant.
int CollectorSubShader(const RenderObjectData& object)
{
    return object.subShaderIndex >= 0 ? object.subShaderIndex : object.shader->GetActiveSubShaderIndex();
}

// The collector items of the objects whose shader has a collector pass, in
// their draw order.
ForwardShadows::Array<ShadowCollectorItem> BuildCollectorItems(const ForwardShadows& shadows, Camera& camera,
                                                                const RenderObjectDataContainer& objects)
{
    ForwardShadows::Array<ShadowCollectorItem> items;
    items.reserve(shadows.collectors.size());
    const Matrix4x4f& worldToClip = camera.GetWorldToClipMatrix();
    for (int index : shadows.collectors)
    {
        const RenderObjectData& object = objects[size_t(index)];
        // The null tests must come first, because CollectorSubShader may dereference the shader.
        // Objects that fail stay in the collector list but get no item and are not drawn.
        if (object.material == nullptr || object.shader == nullptr || object.visibleNode == nullptr ||
            object.shader->GetShadowCollectorPass(CollectorSubShader(object)) == nullptr)
            continue;
        const VisibleNode& node = *object.visibleNode;
        const Vector3f& centre = node.worldAABB.m_Center;
        // Only rows 2 and 3 of the column-major matrix are needed: clip z and clip w of the
        // centre, whose quotient is the depth that goes into the sort key.
        const float clipZ = worldToClip[2] * centre.x + worldToClip[6] * centre.y + worldToClip[10] * centre.z +
                            worldToClip[14];
        const float clipW = worldToClip[3] * centre.x + worldToClip[7] * centre.y + worldToClip[11] * centre.z +
                            worldToClip[15];
        ShadowCollectorItem item;
        item.key = MakeShadowCollectorKey(node.renderer->GetMeshSortKey(), node.transformType, clipZ / clipW);
        // A hash of 0 is taken as not yet computed. It must be filled in before it is copied,
        // since the draw loop treats equal state keys as the same material state and would
        // otherwise run different materials together.
        if (object.material->GetStateKeyHash() == 0)
            object.material->UpdateStateHashes();
        item.materialStateKey = object.material->GetStateKeyHash();
        // The item keeps the index into the object list, so sorting can move items without losing
        // their objects.
        item.roIndex = index;
        items.push_back(item);
    }
    // The draw loop compares each item only with the one before it, so this order decides how long
    // the batches become.
    std::sort(items.begin(), items.end(), ShadowCollectorSort);
    return items;
}

// A screen-size texture to collect into: it shares the depth of the
// camera's target when that is a created, single-sampled texture, else has
// its own. Made active and cleared; null when it cannot be had.
RenderTexture* BeginCollection(Camera& camera, bool clear)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    RenderTexture* target = FindRenderTexture(camera.GetCurrentTargetTextureID());
    // Colour and depth surfaces bound together need the same sample count, so a multisampled
    // target's depth cannot be shared. When it is shared, the temporary texture is requested
    // without depth of its own.
    const bool sharesDepth = target != nullptr && target->IsCreated() && target->GetAntiAliasing() <= 1 &&
                             target->GetDepthSurfaceHandle().IsValid();
    RenderTexture* collected =
        pool != nullptr ? pool->GetTemporary(-1, -1, sharesDepth ? 0 : 2, kRTFormatARGB32, 0,
                                             TemporaryRenderTexturePool::kReadWriteLinear, 1)
                        : nullptr;
    if (collected == nullptr)
        return nullptr;
    // A texture that cannot be created goes straight back to the pool, so the caller has nothing
    // to release after a null result.
    if (!collected->IsCreated() && !collected->Create())
    {
        pool->ReleaseTemporary(collected);
        return nullptr;
    }
    GfxDevice& device = GetGfxDevice();
    if (sharesDepth)
    {
        const RenderSurfaceHandle color = collected->GetColorSurfaceHandle();
        // Colour goes to the new texture while depth stays the camera target's, so the depth
        // already drawn there is in place for the collector passes.
        RenderTexture::SetActiveTargets(1, &color, target->GetDepthSurfaceHandle(), collected, 0, -1, 0);
    }
    else
        RenderTexture::SetActive(collected);
    // Pixels that no collector object covers keep this value.
    const float white[4] = {1, 1, 1, 0};
    // Sharing the target's depth, the scene's depth is kept unless this loop
    // clears it anyway.
    device.Clear(sharesDepth && !clear ? kGfxClearColor : kGfxClearAll, white, 1.0f, 0);
    return collected;
}

// Collects the main directional light's map on the screen: every collector
// object draws its collector pass, which writes the shadow it receives.
// The map goes back to the pool; the collected (or blurred) texture takes
// its place.
void CollectMainLightShadows(ForwardShadows& shadows, RenderLoop& loop, const RenderObjectDataContainer& objects,
                             bool clear)
{
    ShadowedLight& main = shadows.main;
    Camera& camera = *loop.camera;
    // main.texture still holds the light's own map here. The collector passes sample it, so it
    // cannot be released or replaced until they have been flushed.
    const ForwardShadows::Array<ShadowCollectorItem> items = BuildCollectorItems(shadows, camera, objects);
    RenderTexture* collected = BeginCollection(camera, clear);
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (collected != nullptr)
    {
        GfxDevice& device = GetGfxDevice();
        // Applied without kApplySetTargetAndViewport, so that the texture BeginCollection made
        // active stays the target.
        camera.ApplyToDevice(0);
        // main.screenSpace is still false at this point, which selects the keywords for sampling
        // the map itself; it changes only once the collected texture takes over.
        ForwardSetupShadowReceiver(main, loop);
        const Light& light = *main.light->light;
        light.SetupColorAndCookie(1.0f);
        device.SetViewMatrix(loop.worldToCamera);
        device.SetScaleParameter(1.0f);

        RendererBatcher batcher;
        const ChannelBindings* channels = nullptr;
        // The first item must set its pass whatever its keys are, because the zeros in lastState
        // and lastKey could match real ones.
        bool first = true;
        uint32_t lastState = 0, lastKey = 0;
        for (const ShadowCollectorItem& item : items)
        {
            const RenderObjectData& object = objects[size_t(item.roIndex)];
            // A new material state sets its pass; a new mesh or transform
            // type only ends the batch.
            if (first || item.materialStateKey != lastState || (item.key >> 14) != (lastKey >> 14))
            {
                // What is already batched has to be drawn before the pass changes under it. The
                // low 14 bits of the key do not end a run: 0x4001 and 0x7fff both shift to 1 and
                // stay together, while 0x8000 shifts to 2 and starts a new run.
                batcher.Flush();
                channels = object.material->SetShadowCollectorPass(object.shader, CollectorSubShader(object));
            }
            first = false;
            lastState = item.materialStateKey;
            lastKey = item.key;
            // Without channels the pass could not be set, and the items of this run are skipped
            // until the next change sets another.
            if (channels != nullptr)
            {
                VisibleNode& node = *object.visibleNode;
                batcher.Add(*node.renderer, object.subsetIndex, *channels, node.worldMatrix, node.transformType);
            }
        }
        // The last run is still waiting in the batcher and must be drawn while the map is still
        // held.
        batcher.Flush();
    }
    // The map is given back even when no texture could be collected into. main.texture then
    // becomes null, and the caller clears hasMain, so the main light draws without shadows.
    if (pool != nullptr && main.texture != nullptr)
        pool->ReleaseTemporary(main.texture);
    main.texture = collected;
    main.ownsTexture = true;
    main.screenSpace = collected != nullptr;
    const Light& light = *main.light->light;
    // Shadow type 2 is the soft one. The result replaces the collected texture in the record,
    // which keeps screenSpace and ownsTexture as set above.
    if (collected != nullptr && light.GetShadowType() == 2 && SoftShadowsAvailable())
        main.texture = ScreenShadowCollect(collected, camera.GetFar(), light.GetShadowSoftness(),
                                           light.GetShadowSoftnessFade());
}

} // namespace

bool AreForwardShadowsOn(const RenderLoop&, bool opaque)
{
    if (!opaque || !DeviceSupportsShadows())
        return false;
    QualitySettings* quality = GetQualitySettingsPtr();
    // Missing quality settings count as shadows off, as does a shadow distance of 0.
    return quality != nullptr && quality->GetCurrent().shadows != 0 && quality->GetCurrent().shadowDistance > 0.0f;
}

// Indices are appended in call order, so calls must follow the list for the collectors to be in
// list order. The object's light set has to be complete, because both the main and the additive
// lights are read from it.
void GatherForwardShadows(ForwardShadows& shadows, const RenderLoop& loop, int objectIndex,
                          const RenderObjectData& object, const Quorvane::SubShader& subShader,
                          const ForwardLightStream& stream, const ObjectLightSet& lights)
{
    const ShadowCullData* data = CullData(loop);
    if (!shadows.on || data == nullptr || object.visibleNode == nullptr)
        return;
    const AABB& bounds = object.visibleNode->worldAABB;
    // An object outside the volume leaves no trace: it neither draws a collector pass nor widens
    // the bounds of any light's map.
    if (!IsInShadowCullVolume(*data, bounds))
        return;
    // Added before the receive test, so an object that takes no shadows still draws its collector
    // pass, yet it does not enlarge the receiver bounds.
    shadows.collectors.push_back(objectIndex);
    const BaseRenderer* renderer = object.visibleNode->renderer;
    if (renderer == nullptr || !renderer->GetReceiveShadows())
        return;

    // The first shadowed main light found becomes the loop's main light. A later object with
    // another main light does not replace it.
    if (CastsShadows(lights.mainLight) && !shadows.hasMain)
    {
        shadows.hasMain = true;
        // A fresh record clears the texture, flags and bounds left from earlier use.
        shadows.main = ShadowedLight();
        shadows.main.light = lights.mainLight;
    }
    // Only objects that have this very light as their main light widen its bounds. A null main
    // light cannot match, since hasMain implies a light that passed CastsShadows.
    if (shadows.hasMain && lights.mainLight == shadows.main.light)
        Merge(shadows.main.receiverBounds, bounds);

    // If the subshader's additive pass cannot sample a map, this object gives no reason to render
    // one for its additive lights.
    if (!subShader.ForwardAddSupportsShadows())
        return;
    for (int i = 0; i < lights.additiveCount; ++i)
    {
        const CulledLight* light = GetAdditiveLight(stream, lights, i);
        if (!CastsShadows(light))
            continue;
        ShadowedLight* record = nullptr;
        // Lights are matched by pointer, so objects that share a light share one record and its
        // map is rendered once.
        for (ShadowedLight& existing : shadows.additional)
            if (existing.light == light)
                record = &existing;
        if (record == nullptr)
        {
            // A local light whose whole range lies beyond the shadow
            // distance shadows nothing the camera shows.
            if (light->light->GetType() != kLightKindDirectional)
            {
                // The nearest depth the light reaches is its depth along the view direction minus
                // its range. At depth 60 with range 15 that is 45, beyond a shadow distance of 40,
                // so it is skipped; with range 25 it is 35 and gets a record.
                const float depth = Dot(data->forward, light->light->GetWorldPosition() - data->position);
                if (depth - light->light->GetRange() > data->shadowDistance)
                    continue;
            }
            shadows.additional.push_back(ShadowedLight());
            // This pointer is good only until the next push_back, which may move the records, so
            // it is looked up afresh for each light.
            record = &shadows.additional.back();
            record->light = light;
        }
        Merge(record->receiverBounds, bounds);
    }
}

// The result tells whether the device state was disturbed, not whether shadows exist: with only a
// handed-in texture it returns false although the main light has shadows.
bool RenderForwardShadowMaps(ForwardShadows& shadows, RenderLoop& loop, const RenderObjectDataContainer& objects,
                             bool clear, int collectedTextureID)
{
    const ShadowCullData* data = CullData(loop);
    if (!shadows.on || data == nullptr)
        return false;
    bool rendered = false;
    if (shadows.hasMain)
    {
        RenderTexture* collected = FindRenderTexture(collectedTextureID);
        const bool screenSpace = GetGpuCaps().hasScreenSpaceShadows;
        if (screenSpace && collected != nullptr)
        {
            // The caller's texture already holds collected shadows, so no map is rendered for the
            // main light. ownsTexture keeps the release from giving the caller's texture to the
            // pool.
            shadows.main.texture = collected;
            shadows.main.ownsTexture = false;
            shadows.main.screenSpace = true;
        }
        else
        {
            rendered |= RenderMap(shadows.main, *data);
            // Only a directional main light is collected on the screen. A main light of another
            // kind is sampled from its own map, even on a device that collects.
            if (screenSpace && shadows.main.texture != nullptr &&
                shadows.main.light->light->GetType() == kLightKindDirectional)
                CollectMainLightShadows(shadows, loop, objects, clear);
        }
        // From here on hasMain means that a texture is there to sample, whichever way it was
        // obtained.
        shadows.hasMain = shadows.main.texture != nullptr;
    }
    // The compound assignment evaluates its right side each time, so one success does not stop the
    // remaining maps from being rendered. A record whose map fails keeps a null texture, and
    // FindShadowedLight passes over it.
    for (ShadowedLight& record : shadows.additional)
        rendered |= RenderMap(record, *data);
    if (rendered)
    {
        // Map rendering has moved the target and viewport away from the camera's, and collecting
        // leaves receiver keywords on. Without both resets the loop would draw into the wrong
        // place, or draw unshadowed passes with shadow variants.
        loop.camera->ApplyToDevice(Camera::kApplySetTargetAndViewport);
        SetShadowsOffKeywords();
    }
    return rendered;
}

// The result points into the given ForwardShadows and holds until its records change or are
// released.
const ShadowedLight* FindShadowedLight(const ForwardShadows& shadows, const CulledLight* light)
{
    if (light == nullptr)
        return nullptr;
    if (shadows.hasMain && shadows.main.light == light && shadows.main.texture != nullptr)
        return &shadows.main;
    for (const ShadowedLight& record : shadows.additional)
        if (record.light == light && record.texture != nullptr)
            return &record;
    return nullptr;
}

// The record must have a light and a texture, as those from FindShadowedLight do. It serves the
// collector passes, which sample the map, as well as the passes that sample the collected result.
void ForwardSetupShadowReceiver(const ShadowedLight& record, RenderLoop& loop)
{
    const Light& light = *record.light->light;
    SetShadowKeywords(light.GetType(), light.GetShadowType(), record.screenSpace, SoftShadowsAvailable());
    SetShadowBuiltinMatrix("_World2Shadow", record.result.worldToShadow[0]);
    SetShadowReceiverParams(record.result.worldToShadow, record.result.splitDistances, record.result.splitSpheres);
    RenderTexture& texture = *record.texture;
    texture.SetGlobalShaderProperty(FastPropertyName("_ShadowMapTexture").index);
    if (light.GetType() == kLightKindPoint)
    {
        const Vector3f& position = light.GetWorldPosition();
        // The reciprocal range lets a shader turn a distance into a fraction of the range: with
        // range 20 it is 0.05, so a distance of 5 becomes 0.25.
        SetShadowBuiltinVector("_LightPositionRange",
                               Vector4f(position.x, position.y, position.z, 1.0f / light.GetRange()));
    }
    Vector4f fade, centre;
    ComputeShadowFadeParams(*loop.camera, light.GetShadowStrength(), fade, centre);
    // Set before the fade may be zeroed below, so the lightmap fade keeps the real values while
    // only _LightShadowData loses them.
    SetShadowBuiltinVector("ardyn_LightmapFade", fade);
    // Collected shadows under dual lightmaps do not fade out: the near
    // lightmap takes over beyond the shadow distance.
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    if (record.screenSpace && lightmaps != nullptr && lightmaps->UseDualLightmapsInForward())
        fade.z = fade.w = 0.0f;
    SetShadowBuiltinVector("_LightShadowData", fade);
    SetShadowBuiltinVector("ardyn_ShadowFadeCenterAndType", centre);
    const float w = float(texture.GetWidth());
    const float h = float(texture.GetHeight());
    // The four offsets lie half a texel from the centre on each axis, so the samples are one texel
    // apart. For a width of 1024 the x offset is about 0.000488; width and height are separate
    // because a screen-size texture is rarely square.
    SetShadowBuiltinVector("_ShadowOffsets0", Vector4f(-0.5f / w, -0.5f / h, 0, 0));
    SetShadowBuiltinVector("_ShadowOffsets1", Vector4f(0.5f / w, -0.5f / h, 0, 0));
    SetShadowBuiltinVector("_ShadowOffsets2", Vector4f(-0.5f / w, 0.5f / h, 0, 0));
    SetShadowBuiltinVector("_ShadowOffsets3", Vector4f(0.5f / w, 0.5f / h, 0, 0));
}

// Textures go back before the records are cleared, as the records hold the only pointers to them
// here. Nulling each pointer makes a second call release nothing twice; the on flag is left alone.
void ReleaseForwardShadows(ForwardShadows& shadows)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    auto release = [pool](ShadowedLight& record) {
        if (record.texture != nullptr && record.ownsTexture && pool != nullptr)
            pool->ReleaseTemporary(record.texture);
        record.texture = nullptr;
    };
    release(shadows.main);
    for (ShadowedLight& record : shadows.additional)
        release(record);
    shadows.additional.clear();
    shadows.collectors.clear();
    shadows.hasMain = false;
}
