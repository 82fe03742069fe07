#include "Runtime/Camera/Scene.h"

#include <algorithm>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/OcclusionKitInterface.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"

namespace
{
Scene* gScene = nullptr;
}

Scene::Scene() = default;

Scene::~Scene()
{
    ReleaseOcclusion();
}

void Scene::ReleaseOcclusion()
{
    if (m_OcclusionQuery != nullptr)
        GetOcclusionKit()->ReleaseQuery(m_OcclusionQuery);
    m_OcclusionQuery = nullptr;
    m_OcclusionData = nullptr;
    m_GateStates.clear();
}

void Scene::RequestOcclusionRebuild()
{
    ReleaseOcclusion();
    m_NeedsOcclusionRebuild = true;
    // While scripts run inside culling the nodes stay; the rebuild sorts
    // them out.
    if (IsIterating())
        return;
    ApplyPendingRemovals();
    m_StaticCount = 0;
    for (SceneNode& node : m_Nodes)
        node.staticIndex = -1;
    // Placeholders and emptied static nodes go; the rest become dynamic.
    for (SceneHandle handle = SceneHandle(m_Nodes.size()) - 1; handle >= 0; --handle)
    {
        if (m_Nodes[handle].renderer == nullptr)
            RemoveNow(handle);
    }
}

void Scene::ApplyPendingRebuild()
{
    if (!m_NeedsOcclusionRebuild || IsIterating())
        return;
    m_NeedsOcclusionRebuild = false;
    BuildOcclusion();
}

void Scene::BuildOcclusion()
{
    if (IsIterating())
    {
        m_NeedsOcclusionRebuild = true;
        return;
    }
    UpdateDirtyBounds();
    RequestOcclusionRebuild();
    m_NeedsOcclusionRebuild = false;

    const SceneSettings* settings = GetSceneSettingsPtr();
    const OcclusionKit::Data* data = settings != nullptr ? settings->GetOcclusionData() : nullptr;
    if (data == nullptr)
        return;
    m_OcclusionData = data;

    // The node of every object of the data, in the data's order.
    const int objectCount = GetOcclusionKit()->GetObjectCount(*data);
    const SceneSettings::Array<PPtr<Renderer>>& objects = settings->GetPVSObjects();
    Array<int> order;
    order.reserve(size_t(objectCount));
    for (int i = 0; i < objectCount; ++i)
    {
        const uint32_t user = GetOcclusionKit()->GetObjectUserIndex(*data, i);
        SceneHandle handle = kInvalidSceneHandle;
        if (user < objects.size())
        {
            Renderer* renderer = dynamic_cast<Renderer*>(FindObjectForInstanceID(objects[user].GetInstanceID()));
            if (renderer != nullptr && IsValidHandle(renderer->GetSceneHandle()) &&
                m_Nodes[renderer->GetSceneHandle()].renderer == static_cast<BaseRenderer*>(renderer) &&
                m_Nodes[renderer->GetSceneHandle()].staticIndex == -1)
                handle = renderer->GetSceneHandle();
        }
        if (handle == kInvalidSceneHandle)
        {
            // The placeholder stands for an object whose renderer is gone.
            m_Nodes.push_back(SceneNode());
            m_Bounds.push_back(AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
            m_Visibility.push_back(0);
            m_Listeners.push_back(nullptr);
            handle = SceneHandle(m_Nodes.size() - 1);
        }
        m_Nodes[handle].staticIndex = i;
        order.push_back(handle);
    }
    // The static nodes first in the data's order, then the dynamic ones in
    // the order they had.
    for (SceneHandle handle = 0; handle < GetNodeCount(); ++handle)
    {
        if (m_Nodes[handle].staticIndex == -1)
            order.push_back(handle);
    }
    Array<SceneNode> nodes;
    Array<AABB> bounds;
    Array<uint8_t> visibility;
    Array<SceneRendererListener*> listeners;
    nodes.reserve(order.size());
    bounds.reserve(order.size());
    visibility.reserve(order.size());
    listeners.reserve(order.size());
    for (int handle : order)
    {
        nodes.push_back(m_Nodes[handle]);
        bounds.push_back(m_Bounds[handle]);
        visibility.push_back(m_Visibility[handle]);
        listeners.push_back(m_Listeners[handle]);
    }
    m_Nodes.swap(nodes);
    m_Bounds.swap(bounds);
    m_Visibility.swap(visibility);
    m_Listeners.swap(listeners);
    m_StaticCount = objectCount;
    m_DirtyHandles.clear();
    for (SceneHandle handle = 0; handle < GetNodeCount(); ++handle)
    {
        if (m_Listeners[handle] != nullptr)
            m_Listeners[handle]->SetSceneHandle(handle);
        if (m_Nodes[handle].boundsDirty)
            m_DirtyHandles.push_back(handle);
    }

    m_OcclusionQuery = GetOcclusionKit()->CreateQuery(*data);
    if (GetOcclusionKit()->GetPortalCount(*data) > 0 && !settings->GetPVSPortals().empty())
    {
        // Every gate starts closed; occlusion portals are not built in
        // this player, so none is opened.
        m_GateStates.resize(GetOcclusionKit()->GetGateStateSize(*data));
        GetOcclusionKit()->InitializeGateStates(m_GateStates.data(), *data);
    }
}

SceneHandle Scene::AddRenderer(BaseRenderer& renderer, SceneRendererListener& listener)
{
    if (IsIterating())
        return kInvalidSceneHandle;
    SceneNode node;
    node.renderer = &renderer;
    node.layer = renderer.GetLayer();
    m_Nodes.push_back(node);
    m_Bounds.push_back(renderer.GetWorldAABB());
    m_Visibility.push_back(0);
    m_Listeners.push_back(&listener);
    return SceneHandle(m_Nodes.size() - 1);
}

BaseRenderer* Scene::RemoveRenderer(SceneHandle handle)
{
    if (!IsValidHandle(handle))
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    BaseRenderer* renderer = m_Nodes[handle].renderer;
    // Cull results made before (a script of OnPreRender may destroy what
    // the camera is about to draw) must not reach the renderer either.
    if (renderer != nullptr)
        ForgetRendererInCullResults(*renderer);
    if (IsIterating())
    {
        // The node keeps its place while culling walks the arrays, but the
        // renderer (often being destroyed) is dropped at once: nothing that
        // runs before the removal may call into it.
        ClearNode(handle, true);
        m_PendingRemovals.push_back(handle);
        return renderer;
    }
    RemoveNow(handle);
    return renderer;
}

void Scene::ClearNode(SceneHandle handle, bool pendingRemoval)
{
    SceneNode& node = m_Nodes[handle];
    node.renderer = nullptr;
    node.boundsDirty = 0;
    node.pendingRemoval = pendingRemoval ? 1 : 0;
    m_Listeners[handle] = nullptr;
    m_Visibility[handle] = 0;
}

void Scene::RemoveNow(SceneHandle handle)
{
    if (handle < m_StaticCount)
    {
        // Static nodes keep their place in the occlusion data's order.
        ClearNode(handle, false);
        return;
    }
    const SceneHandle last = SceneHandle(m_Nodes.size() - 1);
    if (handle != last)
    {
        m_Nodes[handle] = m_Nodes[last];
        m_Bounds[handle] = m_Bounds[last];
        m_Visibility[handle] = m_Visibility[last];
        m_Listeners[handle] = m_Listeners[last];
        if (m_Nodes[handle].boundsDirty)
            m_DirtyHandles.push_back(handle);
        if (m_Listeners[handle] != nullptr)
            m_Listeners[handle]->SetSceneHandle(handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Visibility.pop_back();
    m_Listeners.pop_back();
}

void Scene::ApplyPendingRemovals()
{
    if (m_PendingRemovals.empty() || IsIterating())
        return;
    m_PendingRemovals.clear();
    // By flag, not by the handles noted: a removal made at once since then
    // may have moved a waiting node into another place. From the highest
    // handle down, so that a move never brings an unvisited node below.
    for (SceneHandle handle = SceneHandle(m_Nodes.size()) - 1; handle >= 0; --handle)
    {
        if (m_Nodes[handle].pendingRemoval)
            RemoveNow(handle);
    }
}

void Scene::QueueBoundsUpdate(SceneHandle handle)
{
    if (!IsValidHandle(handle) || m_Nodes[handle].boundsDirty)
        return;
    m_Nodes[handle].boundsDirty = 1;
    m_DirtyHandles.push_back(handle);
}

void Scene::UpdateDirtyBounds()
{
    for (int handle : m_DirtyHandles)
    {
        if (!IsValidHandle(handle) || !m_Nodes[handle].boundsDirty)
            continue;
        m_Nodes[handle].boundsDirty = 0;
        if (BaseRenderer* renderer = m_Nodes[handle].renderer)
            m_Bounds[handle] = renderer->GetWorldAABB();
    }
    m_DirtyHandles.clear();
}

void Scene::NotifyVisible(const int* staticIndices, int staticCount, const int* dynamicIndices, int dynamicCount)
{
    for (int i = 0; i < staticCount; ++i)
        m_Visibility[staticIndices[i]] |= kVisibleThisFrame;
    for (int i = 0; i < dynamicCount; ++i)
        m_Visibility[dynamicIndices[i] + m_StaticCount] |= kVisibleThisFrame;
    BeginIterating();
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        if (m_Visibility[i] != kVisibleThisFrame)
            continue;
        m_Visibility[i] |= kBecameVisible;
        if (m_Nodes[i].renderer != nullptr && !m_Nodes[i].pendingRemoval)
            m_Nodes[i].renderer->EnterVisibleSet();
    }
    EndIterating();
}

void Scene::EndFrameVisibility()
{
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        if (m_Visibility[i] == kVisibleLastFrame && m_Nodes[i].renderer != nullptr)
            m_Nodes[i].renderer->LeaveVisibleSet();
        m_Visibility[i] = uint8_t((m_Visibility[i] & kVisibleThisFrame) << 1);
    }
}

Scene* GetScenePtr()
{
    return gScene;
}

void CreateScene()
{
    if (gScene != nullptr)
        return;
    gScene = ARDYN_NEW(Scene, kMemRenderer)();
    SetRendererScene(gScene);
    CreateIntermediateRendererPool();
}

void DestroyScene()
{
    if (gScene == nullptr)
        return;
    if (&GetScene() == gScene)
        SetRendererScene(nullptr);
    ARDYN_DELETE(gScene, kMemRenderer);
    gScene = nullptr;
    DestroyIntermediateRendererPool();
}

void Scene::EndFrame()
{
    // Removals requested by a cull no on-screen camera followed (off-screen
    // cameras, scripted renders) go by the end of the frame.
    ApplyPendingRemovals();
    EndFrameVisibility();
    GetSceneIntermediateRenderers().ClearFrom(0);
}
