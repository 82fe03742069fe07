/*
 * Turns a render-object list into a sorted list of passes, then walks it and hands each draw to a
 * batcher. The build step writes one entry per object, plus passes and lights that refer to each
 * other by index. The draw step packs what a draw depends on into a state and compares it with the
 * state that began the current run. A difference flushes the batcher before lightmaps, lights or
 * the shader pass are changed, and queue callbacks run between flushed runs.
 */
#include "Runtime/Camera/VertexLitRenderLoop.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/ForwardRenderLoop.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/LightmapSetup.h"
#include "Runtime/Camera/QueueCallbacks.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RendererBatcher.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/LoopMaterials.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"
#include "Runtime/Shaders/RuntimeShader.h"

namespace
{
// The lightmap at the index exists and has its texture (unlike the forward
// path, which only asks for an index below 254).
bool HasLightmapTexture(const LightmapSettings* settings, int index)
{
    if (settings == nullptr || index < 0 || index >= settings->GetTextureIDCount())
        return false;
    // Each lightmap has three consecutive IDs, so index 2 reads entry 6. A first ID of 0 counts as
    // no texture.
    return settings->GetTextureIDs()[size_t(index) * 3] != 0;
}

// Decides whether an object draws a pass. A lightmapped object takes the Always passes and one of
// the two lightmapped modes, any other object Always and Vertex. The build step asks twice per
// pass, to count and to emit, so the answer must depend on the arguments alone.
bool PassesVertexLitFilter(const Quorvane::Pass& pass, int requirementMask, bool lightmapped, bool rgbm)
{
    if (pass.RequiresSoftVegetation() && (requirementMask & 1) == 0)
        return false;
    switch (pass.GetLightMode())
    {
    case Quorvane::kLightModeAlways:
        return true;
    case Quorvane::kLightModeVertex:
        return !lightmapped;
    case Quorvane::kLightModeVertexLM:
        return lightmapped && !rgbm;
    case Quorvane::kLightModeVertexLMRGBM:
        return lightmapped && rgbm;
    default:
        return false;
    }
}

// What two draws must share to stay in one run. The lights pointer refers to the pass list's
// buffer, so a state must not outlive that list or any growth of it.
struct VertexLitDrawState
{
    uint32_t rendererWord = 0;
    uint32_t nodeFlags = 0;
    float lodFade[2] = {0.0f, 0.0f};
    Material* material = nullptr;
    Shader* shader = nullptr;
    int subShader = -1;
    int pass = 0;
    const CulledLight* const* lights = nullptr;
    int lightCount = -1;
    int lightmapIndex = 0;
    uint32_t tilingOffset[4] = {};
    uint32_t propertiesHash = 0;
};

bool VertexLitStatesEqual(const VertexLitDrawState& a, const VertexLitDrawState& b)
{
    if (&a == &b)
        return true;
    if (a.rendererWord != b.rendererWord || a.nodeFlags != b.nodeFlags || a.material != b.material ||
        a.shader != b.shader)
        return false;
    // A negative count marks a state that was never filled in, and it matches no other state.
    if (a.lightCount < 0 || b.lightCount < 0 || a.lightCount != b.lightCount)
        return false;
    // Lights are compared by address and in order, so the same two lights in swapped order end the
    // run.
    for (int i = 0; i < a.lightCount; ++i)
        if (a.lights[i] != b.lights[i])
            return false;
    if (a.subShader != b.subShader || a.pass != b.pass)
        return false;
    // The first fade value must agree almost exactly, while the second may differ by less than
    // 1/16: 0.50 and 0.55 match there, 0.50 and 0.60 do not.
    if (std::fabs(a.lodFade[0] - b.lodFade[0]) >= 1e-6f || std::fabs(a.lodFade[1] - b.lodFade[1]) >= 0.0625f)
        return false;
    return a.lightmapIndex == b.lightmapIndex && std::memcmp(a.tilingOffset, b.tilingOffset, sizeof(a.tilingOffset)) == 0 &&
           a.propertiesHash == b.propertiesHash;
}
} // namespace

void BuildVertexLitPasses(RenderLoop& loop, const RenderObjectDataContainer& objects, bool opaque,
                          const CulledLightSet* lights, VertexLitPassList& out)
{
    out.objects.clear();
    out.passes.clear();
    out.lights.clear();
    // Entries run parallel to the input, so one index reaches both. Clearing first resets reused
    // entries, and an object skipped below keeps subshader -1 and adds no passes.
    out.objects.resize(objects.size());
    out.passes.reserve(objects.size());

    // No device of this build reports the RGBM lightmap capability.
    const bool rgbm = false;
    const int requirementMask = GetPassRequirementMask();
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const RenderObjectData& object = objects[i];
        VertexLitObjectEntry& entry = out.objects[i];
        const Quorvane::RuntimeShader* form = object.shaderForm;
        if (form == nullptr)
            continue;
        const bool lightmapped = HasLightmapTexture(settings, object.lightmapIndex);
        int subShader = object.subShaderIndex;
        // Only -1 asks for a choice by render path. Another index is taken as it is and checked
        // against the range below.
        if (subShader == -1)
            subShader = form->GetSubShaderForPath(lightmapped ? Quorvane::kRenderPathLightmappedVertexLit
                                                              : Quorvane::kRenderPathVertexLit);
        if (subShader < 0 || subShader >= form->GetSubShaderCount())
            continue;
        const Quorvane::SubShader& sub = form->GetSubShader(subShader);
        entry.subShaderIndex = subShader;
        entry.lightmapped = lightmapped;

        // Kept as an offset because the buffer may move as later objects append their lights.
        entry.firstLight = int(out.lights.size());
        const int* lightIndices = nullptr;
        int lightCount = 0;
        NodeLights(loop, object, lightIndices, lightCount);
        if (lights != nullptr && object.visibleNode != nullptr)
            entry.lightCount = SelectVertexLitLights(lightIndices, lightCount, *lights, *object.visibleNode, out.lights);

        // Counting stops at 2, since only one pass or several matters.
        int passing = 0;
        const int passCount = sub.GetPassCount();
        for (int p = 0; p < passCount && passing < 2; ++p)
            if (PassesVertexLitFilter(*sub.GetPass(p), requirementMask, lightmapped, rgbm))
                ++passing;
        bool first = true;
        for (int p = 0; p < passCount; ++p)
        {
            if (!PassesVertexLitFilter(*sub.GetPass(p), requirementMask, lightmapped, rgbm))
                continue;
            RenderPassData data;
            data.roIndex = int(i);
            // The index is the pass's place in the subshader, not among the passing ones. If
            // passes 0 and 2 of three qualify, the entries carry 0 with both flags and 2 with the
            // multi-pass flag.
            data.data = uint32_t(p);
            if (first)
                data.data |= kVertexLitFirstPassFlag;
            if (passing >= 2)
                data.data |= kVertexLitMultiPassFlag;
            first = false;
            out.passes.push_back(data);
        }
    }
    SortVertexLitPasses(objects, out.passes, opaque);
}

void VertexLitLoop(RenderLoop& loop, RenderObjectDataContainer& objects, bool opaque, const CulledLightSet* lights,
                   bool linear, bool clear)
{
    VertexLitPassList list;
    BuildVertexLitPasses(loop, objects, opaque, lights, list);

    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(loop.worldToCamera);
    // The sRGB write switch does nothing on the OpenGL ES devices.
    (void)linear;
    if (clear)
        loop.camera->Clear(false);

    Matrix4x4f identity;
    identity.SetIdentity();
    QueueCallbacks callbacks(loop.queueLow, loop.queueHigh, loop.dispatchFlag);
    RendererBatcher batcher;
    LoopMaterials& materials = GetLoopMaterials();
    // Below any real queue, so the first object also runs the callbacks due before it.
    int lastQueue = INT_MIN;
    VertexLitDrawState previous;
    bool hasPrevious = false;
    const ChannelBindings* channels = nullptr;

    for (const RenderPassData& passData : list.passes)
    {
        const RenderObjectData& object = objects[size_t(passData.roIndex)];
        const VertexLitObjectEntry& entry = list.objects[size_t(passData.roIndex)];
        VisibleNode& node = *object.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        if (object.queue > lastQueue)
        {
            // Draws still held by the batcher belong to the earlier queue and must reach the
            // device before the callbacks for the new one.
            batcher.Flush();
            callbacks.RunUpTo(object.queue);
            lastQueue = object.queue;
        }

        VertexLitDrawState state;
        state.rendererWord = uint32_t(renderer.GetRendererType()) | uint32_t(renderer.GetLightmapIndex()) << 8 |
                             uint32_t(renderer.GetCastShadows()) << 16 | uint32_t(renderer.GetReceiveShadows()) << 24;
        state.nodeFlags = node.lodFade;
        state.lodFade[0] = entry.lodFade[0];
        state.lodFade[1] = entry.lodFade[1];
        state.material = object.material;
        state.shader = object.shader;
        state.subShader = entry.subShaderIndex;
        state.pass = int(passData.data & kPassIndexMask);
        state.lights = entry.lightCount > 0 ? list.lights.data() + entry.firstLight : nullptr;
        state.lightCount = entry.lightCount;
        state.lightmapIndex = object.lightmapIndex;
        const bool staticBatched = object.staticBatchIndex != 0;
        // Statically batched objects all use the neutral tiling here, so their own tilings cannot
        // split a run.
        const Vector4f tiling = staticBatched ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapTilingOffset();
        std::memcpy(state.tilingOffset, &tiling, sizeof(state.tilingOffset));
        state.propertiesHash = renderer.GetCustomPropertiesHash();

        const bool multiPass = (passData.data & kVertexLitMultiPassFlag) != 0;
        bool stateChanged = false;
        // An object of several passes that is not statically batched starts a new run for each
        // pass, even when the states are equal.
        if ((!staticBatched && multiPass) || !hasPrevious || !VertexLitStatesEqual(state, previous))
        {
            batcher.Flush();
            // Updated only when a run starts, so later draws are compared with its first one and
            // small fade steps cannot add up: after 0.00 and 0.05, a second fade value of 0.10
            // starts a new run.
            previous = state;
            hasPrevious = true;
            stateChanged = true;
        }

        // The object's own matrix goes to the batcher with the draw instead.
        device.SetWorldMatrix(identity);
        ApplyRenderSettingsAmbient();
        ApplyLODFade(entry.lodFade[0], entry.lodFade[1]);
        renderer.ApplyCustomPropertiesToMaterial();
        if (stateChanged)
        {
            // Bound after the flush above, so queued draws do not pick up the new lightmaps and
            // lights. An index of -1 stands for an object without a lightmap.
            BindObjectLightmaps(GetLightmapSettingsPtr(), entry.lightmapped ? object.lightmapIndex : -1, tiling, true);
            SetupVertexLights(state.lightCount > 0 ? state.lightCount : 0, state.lights);
            // The channels stay in use for the whole run. If there is no material or the pass
            // cannot be set, they are null and every draw of the run is skipped.
            channels = object.material != nullptr ? materials.SetPassWithShader(*object.material, state.pass,
                                                                                 object.shader, state.subShader)
                                                  : nullptr;
        }
        if (channels != nullptr)
            batcher.Add(renderer, object.subsetIndex, *channels, node.worldMatrix, node.transformType);
    }

    // No later change of state would push out the last run, so it is drawn here, before the active
    // properties are cleared and the remaining callbacks run. With an empty list, all the
    // callbacks run at the end.
    batcher.Flush();
    SetActiveRendererProperties(nullptr);
    device.SetViewMatrix(loop.worldToCamera);
    callbacks.RunRemaining();
}
