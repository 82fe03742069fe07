/*
 * Draws objects with the passes of a replacement shader while keeping their own materials.
 * ResolveCullReplacement fetches the shader and tag from the cull results; a build function then
 * turns render objects or visible nodes into entries, dropping those whose material has no
 * matching subshader. RenderReplacementEntries sorts the entries and draws them pass by pass.
 * Entries point into the node storage, so the nodes must outlive the drawing.
 */
#include "Runtime/Camera/ReplacementShaderLoop.h"

#include <algorithm>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"
#include "Runtime/Shaders/RuntimeShader.h"

int FindSubShaderIndexWithTag(const Quorvane::RuntimeShader& replacement, int tagID, int value)
{
    for (int i = 0; i < replacement.GetSubShaderCount(); ++i)
    {
        const Quorvane::TagMap& tags = replacement.GetSubShader(i).GetTags();
        const auto found = tags.find(tagID);
        if (found != tags.end() && found->second == value)
            return i;
    }
    return -1;
}

bool ResolveCullReplacement(const CullOutput& results, ReplacementShader& out)
{
    // Reset first, so that on failure the tag fields hold their defaults and nothing from an
    // earlier call.
    out = ReplacementShader();
    if (results.replacementShaderID == 0 || !GetLoopMaterials().FindShader(results.replacementShaderID, out.shader) ||
        out.shader.form == nullptr)
        return false;
    out.tagID = results.replacementTagID;
    out.tagSet = results.replacementTagSet;
    return true;
}

int ReplacementSubshaderForMaterial(const LoopMaterial& material, const ReplacementShader& replacement)
{
    if (replacement.shader.form == nullptr || material.shader.form == nullptr)
        return -1;
    if (!replacement.tagSet)
        return 0;
    // A negative value means the material's shader lacks the tag. With value 7 and replacement
    // subshaders tagged 3, 7 and 7, the result is index 1, the first match.
    const int value = material.shader.form->GetShaderTagValue(replacement.tagID, true);
    if (value < 0)
        return -1;
    return FindSubShaderIndexWithTag(*replacement.shader.form, replacement.tagID, value);
}

bool ResolveRendererMaterial(const BaseRenderer& renderer, int index, LoopMaterial& out)
{
    LoopMaterials& materials = GetLoopMaterials();
    // The hidden material stands in only when the lookup fails. A material that is found but has
    // no parsed shader is not replaced; the function returns false and AddEntry skips that slot.
    if (!materials.FindMaterial(renderer.GetMaterial(index).GetInstanceID(), out) &&
        !materials.GetHiddenInternalMaterial(out))
        return false;
    return out.shader.form != nullptr;
}

namespace
{
void AddEntry(VisibleNode& node, int materialIndex, float depth, const ReplacementShader& replacement,
              ReplacementEntries& out)
{
    LoopMaterial material;
    if (!ResolveRendererMaterial(*node.renderer, materialIndex, material))
        return;
    const int subShader = ReplacementSubshaderForMaterial(material, replacement);
    if (subShader < 0)
        return;
    ReplacementEntry entry;
    entry.depth = depth;
    entry.subShader = subShader;
    // The material stays the object's own; only the shader comes from the replacement.
    entry.material = material.material;
    entry.shader = replacement.shader;
    entry.node = &node;
    entry.materialIndex = materialIndex;
    entry.sortingKey = node.renderer->GetSortingKey();
    out.push_back(entry);
}

bool EntryBefore(const ReplacementEntry& a, const ReplacementEntry& b)
{
    if (SortingLayerOf(a.sortingKey) != SortingLayerOf(b.sortingKey))
        return SortingLayerOf(a.sortingKey) < SortingLayerOf(b.sortingKey);
    if (SortingOrderOf(a.sortingKey) != SortingOrderOf(b.sortingKey))
        return SortingOrderOf(a.sortingKey) < SortingOrderOf(b.sortingKey);
    if (a.subShader != b.subShader)
        return a.subShader < b.subShader;
    // The larger depth goes first. With camera-space z, negative ahead of the camera, -2 is drawn
    // before -10.
    return a.depth > b.depth;
}
} // namespace

void BuildReplacementForRenderObjects(const RenderObjectDataContainer& objects, const ReplacementShader& replacement,
                                      ReplacementEntries& out)
{
    out.reserve(out.size() + objects.size());
    for (const RenderObjectData& object : objects)
        if (object.visibleNode != nullptr && object.visibleNode->renderer != nullptr)
            AddEntry(*object.visibleNode, object.materialIndex, object.distance, replacement, out);
}

void BuildReplacementForNodes(CullOutput::Array<VisibleNode>& nodes, const ReplacementShader& replacement,
                              const Matrix4x4f& worldToCamera, ReplacementEntries& out)
{
    for (VisibleNode& node : nodes)
    {
        if (node.renderer == nullptr)
            continue;
        const Vector3f& c = node.worldAABB.m_Center;
        // Only the third row of the matrix is needed for z. With the row (0, 0, 1, -5) and a
        // centre of (1, 2, 3), z is 3 - 5 = -2.
        const float z = worldToCamera.Get(2, 0) * c.x + worldToCamera.Get(2, 1) * c.y +
                        worldToCamera.Get(2, 2) * c.z + worldToCamera.Get(2, 3);
        const int count = node.renderer->GetMaterialCount();
        for (int i = 0; i < count; ++i)
            AddEntry(node, i, z, replacement, out);
    }
}

void SortReplacementEntries(ReplacementEntries& entries)
{
    // Stable, so ties keep the order they were built in: materials of one node share its z, and
    // those using the same subshader stay in slot order.
    std::stable_sort(entries.begin(), entries.end(), EntryBefore);
}

void RenderReplacementEntries(ReplacementEntries& entries, const Matrix4x4f& worldToCamera)
{
    SortReplacementEntries(entries);
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(worldToCamera);
    LoopMaterials& materials = GetLoopMaterials();
    for (const ReplacementEntry& entry : entries)
    {
        if (entry.material == nullptr)
            continue;
        BaseRenderer& renderer = *entry.node->renderer;
        device.SetScaleParameter(1.0f);
        renderer.ApplyCustomPropertiesToMaterial();
        // The form and the node's renderer are used without a check, because the build functions
        // add no entry when either is null. Entries made elsewhere must keep to that.
        const int passCount = entry.shader.form->GetSubShader(entry.subShader).GetPassCount();
        for (int pass = 0; pass < passCount; ++pass)
        {
            const ChannelBindings* channels =
                materials.SetPassWithShader(*entry.material, pass, entry.shader.shader, entry.subShader);
            // A pass that yields no channels is skipped alone; the entry's later passes are still
            // tried.
            if (channels == nullptr)
                continue;
            device.SetWorldMatrixAndFlags(entry.node->worldMatrix, unsigned(entry.node->transformType));
            renderer.Render(renderer.GetSubsetIndex(entry.materialIndex), *channels);
        }
    }
    // Ends the use of the last renderer's property overrides, so they do not carry over into later
    // draws.
    SetActiveRendererProperties(nullptr);
}

void RenderReplacementForRenderObjects(const RenderObjectDataContainer& objects, const ReplacementShader& replacement,
                                       const Matrix4x4f& worldToCamera)
{
    // No entry could match without a parsed shader; returning here also leaves the device's view
    // matrix as it was.
    if (replacement.shader.form == nullptr)
        return;
    ReplacementEntries entries;
    BuildReplacementForRenderObjects(objects, replacement, entries);
    RenderReplacementEntries(entries, worldToCamera);
}

void RenderReplacementForNodes(CullOutput::Array<VisibleNode>& nodes, const ReplacementShader& replacement,
                               const Matrix4x4f& worldToCamera)
{
    if (replacement.shader.form == nullptr)
        return;
    ReplacementEntries entries;
    BuildReplacementForNodes(nodes, replacement, worldToCamera, entries);
    RenderReplacementEntries(entries, worldToCamera);
}
