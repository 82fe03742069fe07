/*
 * Turns the renderer groups of a CullOutput into the list of nodes to draw. CullRendererGroups
 * drives it: the occlusion or the frustum path fills results.visible with indices into each group,
 * and FilterVisibleNodes drops those that fail on layer, LOD or distance. The scene then hears
 * what is visible, scripts get their message, and only afterwards is each remaining renderer's
 * state copied into results.nodes. Each CullOutput is also listed while it lives, so that
 * ForgetRendererInCullResults can reach it.
 */
#include "Runtime/Camera/CullResults.h"

#include <algorithm>

#include "Runtime/Camera/OcclusionKitInterface.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifier.h"

bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const CullInput& input)
{
    // The mask keeps the layer inside the shift and the distance table. It acts as a remainder
    // only for a power-of-two layer count: a count of 32 would turn layer 33 into 1.
    const int layer = node.layer & (kCullingLayerCount - 1);
    if ((input.cullingMask & (1u << layer)) == 0)
        return false;
    if (node.renderer == nullptr || node.pendingRemoval)
        return false;
    // A zero mask means the node is not tied to a LOD and skips this test. Otherwise one shared
    // bit is enough: mask 2 passes against a group mask of 3 and fails against 1. A group outside
    // the table hides the node.
    if (node.lodMask != 0)
    {
        if (node.lodGroup < 0 || node.lodGroup >= input.lodGroupCount || input.lodMasks == nullptr)
            return false;
        if ((node.lodMask & input.lodMasks[node.lodGroup]) == 0)
            return false;
    }
    const float distance = input.layerFarDistances[layer];
    switch (input.layerCullMode)
    {
    case kLayerCullSpherical:
        // Squares are compared to spare a root, and only the box centre counts: with distance 10,
        // a centre offset by (8, 6, 0) gives 100 <= 100 and stays, whatever the box's size. Zero
        // means no limit.
        return distance == 0.0f || SqrMagnitude(bounds.m_Center - input.sphereCenter) <= distance * distance;
    case kLayerCullPlanar:
    {
        // The far plane keeps its direction while the layer's value replaces its d, so here the
        // whole box is tested and not just its centre.
        const Plane farPlane(input.planes[kPlaneFrustumFar].normal.x, input.planes[kPlaneFrustumFar].normal.y,
                             input.planes[kPlaneFrustumFar].normal.z, distance);
        return IntersectAABBPlanes(bounds, &farPlane, 1);
    }
    default:
        return true;
    }
}

void FilterVisibleNodes(CullOutput::Array<int>& indices, const SceneNode* nodes, const AABB* bounds,
                        const CullInput& input)
{
    // Compacts in place and keeps the order: kept never passes the read position, so nothing
    // unread is overwritten. If 5 fails in {2, 5, 7}, 7 moves to slot 1 and the size becomes 2.
    size_t kept = 0;
    for (int index : indices)
    {
        if (IsNodeVisible(nodes[index], bounds[index], input))
            indices[kept++] = index;
    }
    indices.resize(kept);
}

void CullGroupsFrustum(const CullInput& input, CullOutput& results)
{
    for (int group = 0; group < kCullGroupCount; ++group)
    {
        const RendererGroup& source = results.groups[group];
        CullOutput::Array<int>& visible = results.visible[group];
        visible.clear();
        visible.reserve(size_t(source.count));
        for (int k = 0; k < source.count; ++k)
        {
            if (IntersectAABBPlanes(source.bounds[k], input.planes, input.planeCount))
                visible.push_back(k);
        }
        FilterVisibleNodes(visible, source.nodes, source.bounds, input);
    }
}

namespace
{
void CopyRenderState(BaseRenderer& renderer, VisibleNode& node)
{
    renderer.RefreshIfDirty();
    node.worldMatrix = renderer.GetWorldMatrix();
    node.worldAABB = renderer.GetWorldAABB();
    node.localAABB = renderer.GetLocalAABB();
    node.invScale = renderer.GetInverseScale();
    node.transformType = renderer.GetTransformType();
    node.renderer = &renderer;
    node.lodFade = 0;
}
} // namespace

namespace
{
// The cull results alive now, innermost last: a camera's, a camera rendered
// from its scripts, a depth or reflection render.
std::vector<CullOutput*>& LiveCullResults()
{
    static std::vector<CullOutput*> live;
    return live;
}
} // namespace

CullOutput::CullOutput()
{
    LiveCullResults().push_back(this);
}

CullOutput::~CullOutput()
{
    std::vector<CullOutput*>& live = LiveCullResults();
    // Found by address, so results may end in any order. The constructor's entry must still be
    // there, as erasing end() is undefined.
    live.erase(std::find(live.begin(), live.end(), this));
    if (occlusionVisibility != nullptr)
        GetOcclusionKit()->ReleaseVisibility(occlusionVisibility);
}

void ForgetRendererInCullResults(const BaseRenderer& renderer)
{
    // The nodes keep their places, so readers of results.nodes have to expect a null renderer.
    for (CullOutput* results : LiveCullResults())
        for (VisibleNode& node : results->nodes)
            if (node.renderer == &renderer)
                node.renderer = nullptr;
}

void CullGroupsOcclusion(const CullInput& input, CullOutput& results)
{
    if (results.occlusionQuery == nullptr || results.occlusionVisibility == nullptr || GetOcclusionKit() == nullptr)
    {
        // CullRendererGroups copies this flag to the shadow data after culling, so a fallback here
        // reaches the shadow casters too.
        results.occlusionCulling = false;
        CullGroupsFrustum(input, results);
        return;
    }
    OcclusionKit::Frustum frustum;
    const float position[3] = {input.lodPosition.x, input.lodPosition.y, input.lodPosition.z};
    GetOcclusionKit()->SetupFrustum(frustum, input.worldToClip.GetPtr(), position);
    // The matrix covers the frustum's own planes; only the extra ones from kPlaneFrustumCount on
    // are handed over singly.
    for (int i = kPlaneFrustumCount; i < input.planeCount; ++i)
    {
        const float plane[4] = {input.planes[i].normal.x, input.planes[i].normal.y, input.planes[i].normal.z,
                                input.planes[i].d};
        GetOcclusionKit()->AddFrustumPlane(frustum, plane);
    }
    OcclusionKit::Query& query = *results.occlusionQuery;
    OcclusionKit::Visibility& visibility = *results.occlusionVisibility;
    GetOcclusionKit()->SetQueryOption(query, 0);
    if (GetOcclusionKit()->QueryStaticObjects(query, 0 | 2, visibility, frustum, 0, -1.0f, 0, 0, 1) ==
        OcclusionKit::kQueryError)
    {
        results.occlusionCulling = false;
        CullGroupsFrustum(input, results);
        return;
    }

    CullOutput::Array<int>& statics = results.visible[kCullGroupStatic];
    const int* kitStatics = GetOcclusionKit()->GetVisibleStatics(visibility);
    statics.clear();
    for (int i = 0; i < GetOcclusionKit()->GetVisibleStaticCount(visibility); ++i)
    {
        // Only indices of the static group are taken.
        if (kitStatics[i] >= 0 && kitStatics[i] < results.groups[kCullGroupStatic].count)
            statics.push_back(kitStatics[i]);
    }
    const RendererGroup& staticGroup = results.groups[kCullGroupStatic];
    FilterVisibleNodes(statics, staticGroup.nodes, staticGroup.bounds, input);
    GetOcclusionKit()->SetVisibleStaticCount(visibility, int(statics.size()));

    for (int group = kCullGroupDynamic; group < kCullGroupCount; ++group)
    {
        const RendererGroup& source = results.groups[group];
        CullOutput::Array<int>& visible = results.visible[group];
        visible.clear();
        for (int k = 0; k < source.count; ++k)
        {
            const AABB& box = source.bounds[k];
            // The kit takes corners, not centre and extent: centre 5 with extent 2 becomes 3 to 7
            // on that axis.
            const Vector3f low = box.m_Center - box.m_Extent;
            const Vector3f high = box.m_Center + box.m_Extent;
            const float minimum[3] = {low.x, low.y, low.z};
            const float maximum[3] = {high.x, high.y, high.z};
            if (GetOcclusionKit()->IsBoxVisible(visibility, minimum, maximum))
                visible.push_back(k);
        }
        FilterVisibleNodes(visible, source.nodes, source.bounds, input);
    }
}

void CullRendererGroups(CullOutput& results)
{
    if (results.occlusionCulling)
        CullGroupsOcclusion(results.input, results);
    else
        CullGroupsFrustum(results.input, results);
    // Shadow casters are culled the way the camera's objects were.
    results.shadowCullData.occlusionCulling = results.occlusionCulling;

    // Nodes are kept by place, not by renderer: a renderer destroyed by a
    // script below leaves its node marked for removal, never a pointer.
    struct NodePlace
    {
        SceneNode* node;
    };
    std::vector<NodePlace> places;
    for (int group = 0; group < kCullGroupCount; ++group)
    {
        const RendererGroup& source = results.groups[group];
        for (int index : results.visible[group])
            places.push_back(NodePlace{&source.nodes[index]});
    }

    Scene* scene = GetScenePtr();
    if (scene != nullptr)
    {
        const CullOutput::Array<int>& statics = results.visible[kCullGroupStatic];
        const CullOutput::Array<int>& dynamics = results.visible[kCullGroupDynamic];
        scene->NotifyVisible(statics.data(), int(statics.size()), dynamics.data(), int(dynamics.size()));

        // Scripts may move, disable or destroy renderers here; removals wait
        // for the end of the camera.
        scene->BeginIterating();
        for (const NodePlace& place : places)
        {
            // Tested at each step, since a script run for an earlier place can have removed this
            // renderer.
            if (!place.node->willRender || place.node->pendingRemoval || place.node->renderer == nullptr)
                continue;
            // A BaseRenderer that is no Renderer gives null here and gets no message, yet still
            // goes into results.nodes.
            Renderer* component = dynamic_cast<Renderer*>(place.node->renderer);
            Ardyn::GameObject* gameObject = component != nullptr ? component->GetGameObject() : nullptr;
            if (gameObject != nullptr)
            {
                MessageData data;
                gameObject->SendMessage(kWillRenderObject, data);
            }
        }
        scene->EndIterating();
    }

    results.nodes.reserve(places.size());
    // Copied after the scripts, so that changes they made to a renderer are picked up. Renderers
    // removed meanwhile are skipped, so results.nodes can be shorter than the visible lists
    // together and its indices need not match theirs.
    for (const NodePlace& place : places)
    {
        if (place.node->pendingRemoval || place.node->renderer == nullptr)
            continue;
        VisibleNode visible;
        CopyRenderState(*place.node->renderer, visible);
        results.nodes.push_back(visible);
    }
    if (results.cullLights)
        CullLightsAndObjectLights(results);
}
