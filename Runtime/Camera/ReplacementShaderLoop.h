#pragma once

// Drawing objects with a shader other than their own: every object keeps
// its material's values, but its passes come from one replacement shader,
// chosen per object by the value of a shader tag ("RenderType" for the
// depth textures). Entries are sorted by sorting layer, sorting order,
// replacement subshader and depth (nearer first) and drawn one by one.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderObjects.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Shaders/LoopMaterials.h"

namespace Quorvane
{
class RuntimeShader;
}

struct ReplacementEntry
{
    float depth = 0.0f;
    int subShader = 0;
    Material* material = nullptr;
    LoopShader shader;
    VisibleNode* node = nullptr;
    int materialIndex = 0;
    uint32_t sortingKey = 0;
};

typedef std::vector<ReplacementEntry, LabeledStlAllocator<ReplacementEntry, kMemTempAllocId>> ReplacementEntries;

// The replacement shader and the tag objects are matched on (tagSet false:
// every object draws with subshader 0).
struct ReplacementShader
{
    LoopShader shader;
    int tagID = 0;
    bool tagSet = false;
};

// The cull's replacement shader (its instance ID, tag and whether a tag is
// set); false when the cull has none or it names no parsed shader.
bool ResolveCullReplacement(const CullOutput& results, ReplacementShader& out);
// The first subshader of the replacement whose tag has the value; -1.
int FindSubShaderIndexWithTag(const Quorvane::RuntimeShader& replacement, int tagID, int value);
// The replacement subshader a material draws with; -1 when it is skipped
// (its shader has no value for the tag, or the replacement none of it).
int ReplacementSubshaderForMaterial(const LoopMaterial& material, const ReplacementShader& replacement);
// The renderer's material at the index, or the hidden internal material;
// false when neither resolves to one with a parsed shader.
bool ResolveRendererMaterial(const BaseRenderer& renderer, int index, LoopMaterial& out);

// One entry per render object whose material matches, with the object's
// sort distance as depth.
void BuildReplacementForRenderObjects(const RenderObjectDataContainer& objects, const ReplacementShader& replacement,
                                      ReplacementEntries& out);
// One entry per visible node and material that matches, with the camera
// space z of the node's bounds centre as depth.
void BuildReplacementForNodes(CullOutput::Array<VisibleNode>& nodes, const ReplacementShader& replacement,
                              const Matrix4x4f& worldToCamera, ReplacementEntries& out);
void SortReplacementEntries(ReplacementEntries& entries);
// Sorts and draws every pass of each entry's replacement subshader,
// unbatched, viewed through the matrix.
void RenderReplacementEntries(ReplacementEntries& entries, const Matrix4x4f& worldToCamera);

void RenderReplacementForRenderObjects(const RenderObjectDataContainer& objects, const ReplacementShader& replacement,
                                       const Matrix4x4f& worldToCamera);
void RenderReplacementForNodes(CullOutput::Array<VisibleNode>& nodes, const ReplacementShader& replacement,
                               const Matrix4x4f& worldToCamera);
