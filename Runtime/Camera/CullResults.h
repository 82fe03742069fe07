#pragma once

// What one camera culls against (CullInput) and what survives (CullOutput):
// the five renderer groups, their visible index lists and the visible-node
// records the render loops draw from. One CullOutput is made per camera and
// render and destroyed after the camera has drawn.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/CulledLights.h"
#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Math/Matrix4x4.h"

class BaseRenderer;

namespace OcclusionKit
{
struct Query;
struct Visibility;
}

enum
{
    kMaxCullingPlanes = 10,
    kCullingLayerCount = 32
};

enum LayerCullMode
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2
};

enum CullGroup
{
    kCullGroupStatic = 0,
    kCullGroupDynamic,
    kCullGroupSceneIntermediate,
    kCullGroupCameraIntermediate,
    kCullGroupTerrain,
    kCullGroupCount
};

struct CullInput
{
    Vector3f lodPosition;
    float fieldOfView = 60.0f;
    float orthoSize = 5.0f;
    int pixelHeight = 0;
    Plane planes[kMaxCullingPlanes];
    int planeCount = 0;
    uint32_t cullingMask = 0;
    float layerFarDistances[kCullingLayerCount] = {};
    int layerCullMode = kLayerCullNone;
    bool isOrthographic = false;
    Vector3f lightDir;
    Matrix4x4f worldToClip;
    Vector3f sphereCenter;
    // One selected-level mask per LOD group (the cull output's storage).
    const uint8_t* lodMasks = nullptr;
    int lodGroupCount = 0;
};

struct RendererGroup
{
    const AABB* bounds = nullptr;
    SceneNode* nodes = nullptr;
    int count = 0;
};

struct VisibleNode
{
    Matrix4x4f worldMatrix;
    AABB worldAABB;
    AABB localAABB;
    float invScale = 1.0f;
    int transformType = 0;
    BaseRenderer* renderer = nullptr;
    uint32_t lodFade = 0;
};

struct CullOutput
{
    template <class T> using Array = std::vector<T, LabeledStlAllocator<T, kMemCullingId>>;

    // Cull results live on the stack of whoever culls (main thread only);
    // each is known while it lives, so that a renderer leaving the scene
    // leaves them too.
    CullOutput();
    CullOutput(const CullOutput&) = delete;
    CullOutput& operator=(const CullOutput&) = delete;
    // Releases the occlusion visibility objects.
    ~CullOutput();

    Array<int> visible[kCullGroupCount];
    Array<VisibleNode> nodes;
    // The lights the camera keeps (reserved once, so pointers into it stay
    // valid while the camera draws).
    CulledLightSet activeLights;
    // Per-object lights: each visible node's run of indices into the active
    // lights starts at its offset; a final offset closes the last run.
    Array<int> objectLightIndices;
    Array<int> objectLightOffsets;
    // The active lights that cast shadows in this camera.
    Array<int> shadowLights;
    ShadowCullData shadowCullData;
    CullInput input;
    // Sized to the LOD group count; the LOD selection fills them.
    Array<uint8_t> lodMaskStorage;
    Array<float> lodFadeStorage;
    RendererGroup groups[kCullGroupCount];
    bool occlusionCulling = false;
    // The scene's query object and this cull's visibility objects, while
    // occlusion culling is on.
    OcclusionKit::Query* occlusionQuery = nullptr;
    OcclusionKit::Visibility* occlusionVisibility = nullptr;
    bool cullLights = false;
    bool needsPerObjectLights = false;
    // The forward path without dual lightmaps: lightmapped objects read
    // their single lightmap.
    bool forwardSingleLightmaps = false;
    int renderPath = 1;
    int replacementShaderID = 0;
    int replacementTagID = 0;
    bool replacementTagSet = false;
    bool isCulled = false;
    // The terrain group's storage: the culling entries and world bounds the
    // terrain module hands over for this cull.
    std::vector<SceneNode> terrainNodes;
    std::vector<AABB> terrainBounds;
};

// Every living cull result's visible nodes of the renderer lose it (their
// renderer becomes none, which the render loops skip): called when the
// renderer leaves the scene, so that results culled before never reach a
// renderer destroyed or disabled since.
void ForgetRendererInCullResults(const BaseRenderer& renderer);

// The per-node test: layer mask, a live renderer, LOD mask and layer
// distance.
bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const CullInput& input);
// Keeps the visible indices in place, in order.
void FilterVisibleNodes(CullOutput::Array<int>& indices, const SceneNode* nodes, const AABB* bounds, const CullInput& input);
void CullGroupsFrustum(const CullInput& input, CullOutput& results);
// Through the occlusion kit; a failed kit query falls back to the frustum
// and turns occlusion off for these results.
void CullGroupsOcclusion(const CullInput& input, CullOutput& results);
// Visibility, visible nodes, the scene's became-visible calls,
// "OnWillRenderObject" and the refreshed render state of every visible node.
void CullRendererGroups(CullOutput& results);
