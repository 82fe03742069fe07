/*
 * Draws a list of render objects with forward lighting, falling back to vertex-lit sub-shaders
 * where a shader has no forward one. BuildForwardPasses picks each object's sub-shader and lights,
 * writes one record per pass that survives the filter, and sorts the records. ForwardLitLoop takes
 * such a list or builds its own, renders the shadow maps, then walks the records in order,
 * changing device state where it differs from the last record and handing draws to a batcher.
 * Records, object entries and light sets refer to one another by index, so the object list must
 * stay unchanged between building and drawing.
 */
#include "Runtime/Camera/ForwardRenderLoop.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardShadows.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/OpaqueCover.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSetup.h"
#include "Runtime/Camera/QueueCallbacks.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RendererBatcher.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/ShadowKeywords.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/LoopMaterials.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"
#include "Runtime/Shaders/RuntimeShader.h"

namespace
{
using Quorvane::LightMode;

// Without quality settings soft vegetation counts as off, and the passes that require it are
// dropped.
bool SoftVegetationEnabled()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().softVegetation;
}

// Falls back to 0 without quality settings, which leaves the light selection no per-pixel additive
// lights to hand out.
int PixelLightCount()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;
}

bool ForwardDualLightmaps()
{
    LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr && settings->GetLightmapsMode() == 1;
}


// Decides whether a pass takes part, from one of two tables. A vertex-lit sub-shader admits
// exactly one of the three vertex modes for an object, besides the unconditional mode: a
// lightmapped object with rgbm false gets VertexLM, while Vertex and VertexLMRGBM are refused.
// BuildForwardPasses calls this twice per pass with the same arguments, so the answer must depend
// on nothing else.
bool PassesForwardFilter(const Quorvane::Pass& pass, bool softVegetation, bool lightmapped, bool rgbm,
                         bool vertexLitSubShader, bool hasAdditiveLights)
{
    if (pass.RequiresSoftVegetation() && !softVegetation)
        return false;
    const int mode = pass.GetLightMode();
    if (vertexLitSubShader)
    {
        switch (mode)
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
    switch (mode)
    {
    case Quorvane::kLightModeAlways:
    case Quorvane::kLightModeForwardBase:
        return true;
    case Quorvane::kLightModeForwardAdd:
        // Without additive lights the pass would loop over nothing. Refusing it here also keeps it
        // out of the pass count, so an object left with its base pass alone can still be batched.
        return hasAdditiveLights;
    default:
        return false;
    }
}

// What must match between two consecutive records for the second to reuse the pass, lights and
// lightmaps set for the first. A new input to the state set-up in ForwardLitLoop has to be added
// here and to ForwardStatesEqual, or objects would be drawn with their predecessor's values.
struct ForwardDrawState
{
    uint32_t rendererWord = 0;
    uint32_t nodeFlags = 0;
    float lodFade[2] = {0.0f, 0.0f};
    Material* material = nullptr;
    Shader* shader = nullptr;
    int subShader = -1;
    int lightMode = 0;
    int pass = 0;
    // Points into the pass list's light stream and isn't owned. It stays valid because the drawing
    // loop appends nothing to that stream.
    const ObjectLightSet* lights = nullptr;
    bool receivesShadows = false;
    int lightmapIndex = 0;
    // The bits of the four tiling and offset floats, kept as integers for a bytewise comparison.
    uint32_t tilingOffset[4] = {};
    uint32_t propertiesHash = 0;
};

// Compares what two sets contain, not where they lie, because each object has its own set even
// when the lights are the same. Both sets must belong to the given stream.
bool LightSetsEqual(const ForwardLightStream& stream, const ObjectLightSet& a, const ObjectLightSet& b)
{
    if (a.mainLight != b.mainLight || a.additiveCount != b.additiveCount || a.vertexCount != b.vertexCount)
        return false;
    // The coefficients must match bit for bit. A tiny difference merely costs a state change,
    // whereas a false match would light an object with its neighbour's ambient and probe light.
    if (std::memcmp(a.sh, b.sh, sizeof(a.sh)) != 0)
        return false;
    if (std::fabs(a.lastAdditiveFade - b.lastAdditiveFade) >= 1e-6f ||
        std::fabs(a.lastVertexFade - b.lastVertexFade) >= 1e-6f)
        return false;
    // Additive and vertex lights lie next to each other from firstLight on, so one loop covers
    // both. With 2 additive lights and 1 vertex light it compares 3 pointers. The counts were
    // found equal above, so the same length holds for b.
    const int count = a.additiveCount + a.vertexCount;
    for (int i = 0; i < count; ++i)
        if (stream.lights[size_t(a.firstLight + i)] != stream.lights[size_t(b.firstLight + i)])
            return false;
    return true;
}

bool ForwardStatesEqual(const ForwardLightStream& stream, const ForwardDrawState& a, const ForwardDrawState& b)
{
    if (&a == &b)
        return true;
    if (a.rendererWord != b.rendererWord || a.nodeFlags != b.nodeFlags || a.material != b.material ||
        a.shader != b.shader)
        return false;
    // A state without lights equals no other state, not even another one without lights.
    if (a.lights == nullptr || b.lights == nullptr || !LightSetsEqual(stream, *a.lights, *b.lights))
        return false;
    if (a.subShader != b.subShader || a.lightMode != b.lightMode || a.pass != b.pass)
        return false;
    // The second fade value has a coarse tolerance of 1/16, so objects in slightly different
    // stages of a fade still share a batch: 0.50 and 0.55 match, 0.50 and 0.57 don't.
    if (std::fabs(a.lodFade[0] - b.lodFade[0]) >= 1e-6f || std::fabs(a.lodFade[1] - b.lodFade[1]) >= 0.0625f)
        return false;
    return a.receivesShadows == b.receivesShadows && a.lightmapIndex == b.lightmapIndex &&
           std::memcmp(a.tilingOffset, b.tilingOffset, sizeof(a.tilingOffset)) == 0 &&
           a.propertiesHash == b.propertiesHash;
}

} // namespace

// Finds an object's slice of the culling results' light indices. The offsets hold a start per
// node, with the next entry as the end: offsets 0, 2, 2, 5 give node 0 two lights, node 1 none and
// node 2 the three from index 2. No results, no node or a missing offset leave a null pointer and
// a count of 0.
void NodeLights(const RenderLoop& loop, const RenderObjectData& object, const int*& indices, int& count)
{
    indices = nullptr;
    count = 0;
    const CullOutput* results = loop.cullResults;
    if (results == nullptr || object.visibleNode == nullptr || results->nodes.empty())
        return;
    // The node's index comes from pointer subtraction, so visibleNode must point into this same
    // nodes array.
    const size_t node = size_t(object.visibleNode - results->nodes.data());
    // Both the node's own offset and the following one are read below, so both must exist.
    if (node + 1 >= results->objectLightOffsets.size())
        return;
    const int first = results->objectLightOffsets[node];
    count = results->objectLightOffsets[node + 1] - first;
    indices = count > 0 ? results->objectLightIndices.data() + first : nullptr;
}

// Fills out with one entry per object, at the object's own index, plus the light sets and pass
// records. An object without a shader form or a usable sub-shader gets neither a set nor a record.
// Light sets are therefore numbered separately from objects and have to be reached through the
// entry's lightSet.
void BuildForwardPasses(RenderLoop& loop, const RenderObjectDataContainer& objects, bool opaque,
                        const CulledLightSet* lights, bool linear, ForwardPassList& out)
{
    out.objects.clear();
    out.passes.clear();
    out.lights.sets.clear();
    out.lights.lights.clear();
    // Resizing after the clear gives fresh default entries, so nothing from an earlier use of the
    // list survives in objects that are skipped below.
    out.objects.resize(objects.size());
    out.lights.sets.reserve(objects.size());
    out.passes.reserve(objects.size());

    const int pixelLightCount = PixelLightCount();
    const bool softVegetation = SoftVegetationEnabled();
    // No device of this build reports the RGBM lightmap capability.
    const bool rgbm = false;
    const bool dualLightmaps = ForwardDualLightmaps();
    const ColorRGBAf ambient = GammaToLinearSpaceRGB(GetRenderSettingsAmbient(), linear);

    for (size_t i = 0; i < objects.size(); ++i)
    {
        const RenderObjectData& object = objects[i];
        ForwardObjectEntry& entry = out.objects[i];
        const Quorvane::RuntimeShader* form = object.shaderForm;
        if (form == nullptr)
            continue;
        // An index at or above the limit means that the object has no lightmap.
        const bool lightmapped = object.lightmapIndex < kLightmapIndexLimit;
        int subShader = object.subShaderIndex;
        bool vertexLit = false;
        // A sub-shader already chosen for the object is kept and treated as a forward one. With -1
        // the forward path is tried first, then the vertex-lit path that suits the object's
        // lightmapping.
        if (subShader == -1)
            subShader = form->GetSubShaderForPath(Quorvane::kRenderPathForward);
        if (subShader == -1)
        {
            subShader = form->GetSubShaderForPath(lightmapped ? Quorvane::kRenderPathLightmappedVertexLit
                                                              : Quorvane::kRenderPathVertexLit);
            vertexLit = true;
        }
        // Also catches the -1 left when neither path has a sub-shader; such an object isn't drawn
        // by this loop.
        if (subShader < 0 || subShader >= form->GetSubShaderCount())
            continue;
        const Quorvane::SubShader& sub = form->GetSubShader(subShader);
        entry.subShaderIndex = subShader;
        entry.usesVertexLitSubShader = vertexLit;

        ForwardLightRequest request;
        request.node = object.visibleNode;
        request.lightmapped = lightmapped;
        request.dualLightmaps = dualLightmaps;
        request.usesVertexLitSubShader = vertexLit;
        request.pixelLightCount = pixelLightCount;
        request.lacksAdditivePass = !sub.HasForwardAddPass();
        request.ambient = ambient;
        const int* lightIndices = nullptr;
        int lightCount = 0;
        NodeLights(loop, object, lightIndices, lightCount);
        // Taken before the call, the number of sets is the index of the set that
        // SelectForwardLights is about to append.
        entry.lightSet = int(out.lights.sets.size());
        SelectForwardLights(lightIndices, lightCount, lights, request, out.lights);
        const bool hasAdditive = out.lights.sets[size_t(entry.lightSet)].additiveCount > 0;

        // Counting stops at 2, since the records need to know just whether the object has one pass
        // or several. A sub-shader with a base and an additive pass counts 2 for an object with
        // additive lights and 1 for an object without.
        int passing = 0;
        const int passCount = sub.GetPassCount();
        for (int p = 0; p < passCount && passing < 2; ++p)
            if (PassesForwardFilter(*sub.GetPass(p), softVegetation, lightmapped, rgbm, vertexLit, hasAdditive))
                ++passing;
        bool first = true;
        for (int p = 0; p < passCount; ++p)
        {
            const Quorvane::Pass& pass = *sub.GetPass(p);
            if (!PassesForwardFilter(pass, softVegetation, lightmapped, rgbm, vertexLit, hasAdditive))
                continue;
            RenderPassData data;
            data.roIndex = int(i);
            // The pass index sits in the low bits with the light mode above it, and flags are
            // added below. ForwardLitLoop unpacks the word with the same shift and mask, so the
            // layout has to change in both places.
            data.data = uint32_t(p) | uint32_t(pass.GetLightMode()) << kForwardLightModeShift;
            // Marks the first pass that survived the filter, which need not be pass 0 of the
            // sub-shader.
            if (first)
                data.data |= kForwardFirstPassFlag;
            if (passing >= 2)
                data.data |= kForwardMultiPassFlag;
            first = false;
            out.passes.push_back(data);
        }
    }
    // Sorting moves just the records. Their roIndex still leads to the right object and entry,
    // which stay where they are.
    SortForwardPasses(objects, out.passes, opaque);
}

// Draws the objects and leaves the scissor as it found it and the view matrix at the camera's. A
// list passed in built must have been made from these same objects in the same order; with null
// the loop builds one itself. Objects that have pass records need a visible node with a renderer,
// as both are dereferenced unchecked.
void ForwardLitLoop(RenderLoop& loop, RenderObjectDataContainer& objects, bool opaque, bool noBatch,
                    int shadowTextureID, const CulledLightSet* lights, bool linear, bool clear,
                    const std::vector<ViewPixelRect>* coversAfter, ForwardPassList* built)
{
    ForwardPassList own;
    if (built == nullptr)
        BuildForwardPasses(loop, objects, opaque, lights, linear, own);
    ForwardPassList& list = built != nullptr ? *built : own;
    ForwardShadows shadows;
    shadows.on = AreForwardShadowsOn(loop, opaque);
    if (shadows.on)
    {
        // Shadowed lights are gathered over all objects before any map is rendered.
        for (size_t i = 0; i < objects.size(); ++i)
        {
            const ForwardObjectEntry& entry = list.objects[i];
            const Quorvane::RuntimeShader* form = objects[i].shaderForm;
            // Entries that BuildForwardPasses skipped have no light set, so this test has to come
            // before the set is looked up.
            if (form == nullptr || entry.subShaderIndex < 0 || entry.subShaderIndex >= form->GetSubShaderCount())
                continue;
            GatherForwardShadows(shadows, loop, int(i), objects[i], form->GetSubShader(entry.subShaderIndex),
                                 list.lights, list.lights.sets[size_t(entry.lightSet)]);
        }
        RenderForwardShadowMaps(shadows, loop, objects, clear, shadowTextureID);
    }
    const bool shadowsOn = shadows.on;
    const CulledLight* mainShadowedLight = shadows.hasMain ? shadows.main.light : nullptr;
    // Starts the drawing without shadow keywords; base passes and additive lights switch them on
    // for the draws that receive shadows.
    SetShadowsOffKeywords();

    GfxDevice& device = GetGfxDevice();
    const bool scissorWasOn = device.IsScissorEnabled();
    int savedScissor[4];
    device.GetScissorRect(savedScissor);
    // Additive local lights touch only their screen rectangle; the camera's
    // pixel rectangle (or the whole intermediate target) is what it maps to.
    const Rectf targetRect = loop.camera->GetCurrentTargetRect();
    const int lightViewport[4] = {int(targetRect.x), int(targetRect.y), int(targetRect.width),
                                  int(targetRect.height)};
    const ShadowCullData* shadowCullData = loop.cullResults != nullptr ? &loop.cullResults->shadowCullData : nullptr;

    // Set after the shadow maps, so that the drawing starts from the camera's view whatever view
    // their rendering used.
    device.SetViewMatrix(loop.worldToCamera);
    // The sRGB write switch and the no-clear hook do nothing on the OpenGL
    // ES devices.
    if (clear)
        loop.camera->Clear(false);

    Matrix4x4f identity;
    identity.SetIdentity();
    QueueCallbacks callbacks(loop.queueLow, loop.queueHigh, loop.dispatchFlag);
    RendererBatcher batcher;
    LoopMaterials& materials = GetLoopMaterials();
    // Lower than any real queue, so the first record already runs the callbacks due up to its
    // queue.
    int lastQueue = INT_MIN;
    ForwardDrawState previous;
    bool hasPrevious = false;
    // The result of the last pass set-up, reused by following records with an equal state. If it
    // is null, those records are skipped as well.
    const ChannelBindings* channels = nullptr;

    // What later opaque quads paint over is not drawn: not at all, or only
    // within the bounds of what shows (a scissor of the view's pixels).
    CoveredDraws covered;
    static const std::vector<ViewPixelRect> kNoCovers;
    // Runs on the sorted list, because what lies under a later quad depends on the draw order. The
    // fates are stored per record, not per object.
    FindDrawsUnderLaterOpaqueQuads(loop, objects, list, coversAfter != nullptr ? *coversAfter : kNoCovers, covered);
    int viewport[4];
    device.GetViewport(viewport);
    // The kept rectangles are in view pixels. They fit the device's scissor only if the projection
    // isn't flipped and the viewport has the size of the target.
    const bool canTrim = !device.IsProjectionFlipped() && viewport[2] == int(targetRect.width) &&
                         viewport[3] == int(targetRect.height);
    for (size_t passIndex = 0; passIndex < list.passes.size(); ++passIndex)
    {
        const RenderPassData& passData = list.passes[passIndex];
        const RenderObjectData& object = objects[size_t(passData.roIndex)];
        const ForwardObjectEntry& entry = list.objects[size_t(passData.roIndex)];
        VisibleNode& node = *object.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        // Pending draws belong to lower queues and must reach the device before the callbacks do.
        // With queues 2000, 2000, 3000 this runs at the first and third record. It comes before
        // the test for hidden draws, so a callback still runs when the object that triggers it is
        // covered.
        if (object.queue > lastQueue)
        {
            batcher.Flush();
            callbacks.RunUpTo(object.queue);
            lastQueue = object.queue;
        }
        if (covered.fate[passIndex] == CoveredDraws::kHidden)
            continue;
        // Additive passes are drawn untrimmed, because each local light needs the scissor for its
        // own rectangle.
        const bool trimmed = canTrim && covered.fate[passIndex] == CoveredDraws::kTrimmed &&
                             int(passData.data >> kForwardLightModeShift & 0xFF) != Quorvane::kLightModeForwardAdd;
        // Draws still waiting in the batcher must go out before the scissor narrows, or they would
        // be cut too.
        if (trimmed)
            batcher.Flush();

        ForwardDrawState state;
        // Packs four values into one word: type from bit 0, lightmap index from bit 8, shadow
        // casting from bit 16 and receiving from bit 24. Type 1 and lightmap 2 with both flags 1
        // give 0x01010201.
        state.rendererWord = uint32_t(renderer.GetRendererType()) | uint32_t(renderer.GetLightmapIndex()) << 8 |
                             uint32_t(renderer.GetCastShadows()) << 16 | uint32_t(renderer.GetReceiveShadows()) << 24;
        state.nodeFlags = node.lodFade;
        state.lodFade[0] = entry.lodFade[0];
        state.lodFade[1] = entry.lodFade[1];
        state.material = object.material;
        state.shader = object.shader;
        state.subShader = entry.subShaderIndex;
        state.lightMode = int(passData.data >> kForwardLightModeShift & 0xFF);
        state.pass = int(passData.data & kPassIndexMask);
        const ObjectLightSet& lightSet = list.lights.sets[size_t(entry.lightSet)];
        state.lights = &lightSet;
        // Beyond the receiver volume no shadow map covers the object.
        state.receivesShadows = shadowsOn && renderer.GetReceiveShadows() && shadowCullData != nullptr &&
                                IsInShadowCullVolume(*shadowCullData, node.worldAABB);
        state.lightmapIndex = object.lightmapIndex;
        const bool staticBatched = object.staticBatchIndex != 0;
        // Statically batched objects take the identity, scale 1 and offset 0, so differences in
        // their own tiling don't split a batch.
        const Vector4f tiling = staticBatched ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapTilingOffset();
        std::memcpy(state.tilingOffset, &tiling, sizeof(state.tilingOffset));
        state.propertiesHash = renderer.GetCustomPropertiesHash();

        bool stateChanged = true;
        if (state.lightMode != Quorvane::kLightModeForwardAdd && hasPrevious &&
            ForwardStatesEqual(list.lights, state, previous))
        {
            stateChanged = false;
            const bool multiPass = (passData.data & kForwardMultiPassFlag) != 0;
            const bool shadowCaster = mainShadowedLight != nullptr && renderer.GetCastShadows();
            // Even with an equal state some draws must not join the pending batch: those of
            // multi-pass objects, of casters while the main light has shadows, and all of them
            // under noBatch. Static batches are exempt. The flush just separates the draws; the
            // pass already set is reused.
            if (!staticBatched && (noBatch || multiPass || shadowCaster))
                batcher.Flush();
        }
        else
        {
            batcher.Flush();
            previous = state;
            hasPrevious = true;
        }

        // These follow the flush decision, so pending draws of a different state have already gone
        // out with their own fade and properties.
        ApplyRenderSettingsAmbient();
        ApplyLODFade(entry.lodFade[0], entry.lodFade[1]);
        renderer.ApplyCustomPropertiesToMaterial();

        if (state.lightMode == Quorvane::kLightModeForwardAdd)
        {
            // Each additive light draws the object once, never batched.
            for (int i = 0; i < lightSet.additiveCount; ++i)
            {
                const CulledLight* light = GetAdditiveLight(list.lights, lightSet, i);
                if (light == nullptr)
                    continue;
                // Just the last additive light is faded: of three lights, the first two get 1 and
                // the third gets lastAdditiveFade.
                SetupForwardAddLight(*light, i == lightSet.additiveCount - 1 ? lightSet.lastAdditiveFade : 1.0f);
                // A directional light reaches the whole screen and has no rectangle to limit it
                // to.
                const bool scissored = light->type != kLightKindDirectional;
                if (scissored)
                    SetupLightScissor(light->screenRect, lightViewport, false, device);
                const ShadowedLight* shadowed = state.receivesShadows ? FindShadowedLight(shadows, light) : nullptr;
                if (shadowed != nullptr)
                    ForwardSetupShadowReceiver(*shadowed, loop);
                else
                    SetShadowsOffKeywords();
                // The pass is set again for each light, after the light's values and shadow
                // keywords, so that it picks them up.
                const ChannelBindings* addChannels =
                    object.material != nullptr
                        ? materials.SetPassWithShader(*object.material, state.pass, object.shader, state.subShader)
                        : nullptr;
                if (addChannels != nullptr)
                {
                    device.SetWorldMatrixAndFlags(node.worldMatrix, unsigned(node.transformType));
                    renderer.Render(object.subsetIndex, *addChannels);
                }
                // Restored after each light, so a directional light that follows isn't cut to this
                // one's rectangle.
                if (scissored)
                    ApplyLightScissor(scissorWasOn ? 1 : 0,
                                      RectInt(savedScissor[0], savedScissor[1], savedScissor[2], savedScissor[3]),
                                      device);
            }
            // The pass set here is not the one a following equal state
            // would reuse.
            hasPrevious = false;
            channels = nullptr;
            continue;
        }

        // Lights, lightmaps and shadow keywords come first and the pass last, since setting the
        // pass uses them.
        if (stateChanged)
        {
            switch (state.lightMode)
            {
            case Quorvane::kLightModeVertex:
            case Quorvane::kLightModeVertexLM:
            case Quorvane::kLightModeVertexLMRGBM:
                // An additive draw may have left its object's world matrix on the device. The
                // lights are set up under the identity instead, and the batcher gets each object's
                // matrix with the draw.
                device.SetWorldMatrix(identity);
                BindObjectLightmaps(GetLightmapSettingsPtr(), object.lightmapIndex, tiling, true);
                SetupVertexLights(list.lights, lightSet);
                break;
            case Quorvane::kLightModeForwardBase:
            {
                device.SetWorldMatrix(identity);
                SetupForwardBaseLights(list.lights, lightSet);
                const ShadowedLight* shadowed =
                    state.receivesShadows ? FindShadowedLight(shadows, lightSet.mainLight) : nullptr;
                if (shadowed != nullptr)
                    ForwardSetupShadowReceiver(*shadowed, loop);
                else
                    SetShadowsOffKeywords();
                BindObjectLightmaps(GetLightmapSettingsPtr(), object.lightmapIndex, tiling, false);
                break;
            }
            default:
            {
                // Passes of the unconditional mode take no lighting. Zeroing the light count and
                // the coefficients keeps a previously lit object's values out of them.
                device.SetLightCount(0);
                const float noSH[27] = {};
                SetSHConstants(noSH);
                BindObjectLightmaps(GetLightmapSettingsPtr(), object.lightmapIndex, tiling, false);
                break;
            }
            }
            channels = object.material != nullptr ? materials.SetPassWithShader(*object.material, state.pass,
                                                                                 object.shader, state.subShader)
                                                  : nullptr;
        }
        if (channels != nullptr && !trimmed)
            batcher.Add(renderer, object.subsetIndex, *channels, node.worldMatrix, node.transformType);
        else if (channels != nullptr)
        {
            // A trimmed object is drawn once for each rectangle in which it still shows.
            for (uint32_t k = covered.first[passIndex]; k < covered.end[passIndex]; ++k)
            {
                const ViewPixelRect& keep = covered.rects[k];
                // Shifts the rectangle by the viewport's origin, then cuts it to the caller's
                // scissor. With the viewport at (10, 20), a rectangle of x 0 to 100 and y 0 to 50
                // becomes x 10 to 110 and y 20 to 70. A caller's scissor at (50, 0), 200 wide and
                // 60 high, leaves x 50 to 110 and y 20 to 60, so 60 by 40 pixels.
                int x0 = viewport[0] + keep.xMin, y0 = viewport[1] + keep.yMin;
                int x1 = viewport[0] + keep.xMax, y1 = viewport[1] + keep.yMax;
                if (scissorWasOn)
                {
                    x0 = std::max(x0, savedScissor[0]), y0 = std::max(y0, savedScissor[1]);
                    x1 = std::min(x1, savedScissor[0] + savedScissor[2]);
                    y1 = std::min(y1, savedScissor[1] + savedScissor[3]);
                }
                // Nothing is left inside the caller's scissor, so the draw would touch no pixel.
                if (x1 <= x0 || y1 <= y0)
                    continue;
                device.SetScissorRect(x0, y0, x1 - x0, y1 - y0);
                batcher.Add(renderer, object.subsetIndex, *channels, node.worldMatrix, node.transformType);
                // The batcher may hold a draw back, so it is flushed while this rectangle is still
                // the scissor.
                batcher.Flush();
            }
            ApplyLightScissor(scissorWasOn ? 1 : 0,
                              RectInt(savedScissor[0], savedScissor[1], savedScissor[2], savedScissor[3]), device);
        }
    }

    // The last batch may sample the shadow maps, so it must be drawn before they are released.
    batcher.Flush();
    ReleaseForwardShadows(shadows);
    SetShadowsOffKeywords();
    SetActiveRendererProperties(nullptr);
    ApplyLightScissor(scissorWasOn ? 1 : 0,
                      RectInt(savedScissor[0], savedScissor[1], savedScissor[2], savedScissor[3]), device);
    // Runs the callbacks left over after the last queue drawn, or all of them if there were no
    // records, with the caller's scissor back in place.
    callbacks.RunRemaining();
    // Callbacks may have changed the view matrix, so the camera's is set once more for whatever is
    // drawn next.
    device.SetViewMatrix(loop.worldToCamera);
}
