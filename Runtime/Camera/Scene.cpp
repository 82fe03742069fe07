#include "Runtime/Camera/Scene.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"

namespace
{
Scene* gScene = nullptr;
}

Scene::Scene() = default;

Scene::~Scene() = default;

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
    if (IsIterating())
    {
        m_PendingRemovals.push_back(handle);
        m_Nodes[handle].pendingRemoval = 1;
        return renderer;
    }
    RemoveNow(handle);
    return renderer;
}

void Scene::RemoveNow(SceneHandle handle)
{
    if (handle < m_StaticCount)
    {
        // Static nodes keep their place in the occlusion data's order.
        SceneNode& node = m_Nodes[handle];
        node.renderer = nullptr;
        node.boundsDirty = 0;
        node.pendingRemoval = 0;
        m_Listeners[handle] = nullptr;
        m_Visibility[handle] = 0;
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
    if (m_PendingRemovals.empty())
        return;
    Array<int> pending;
    pending.swap(m_PendingRemovals);
    std::sort(pending.begin(), pending.end());
    pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
    {
        if (IsValidHandle(*it))
            RemoveNow(*it);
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
}

void DestroyScene()
{
    if (gScene == nullptr)
        return;
    if (&GetScene() == gScene)
        SetRendererScene(nullptr);
    ARDYN_DELETE(gScene, kMemRenderer);
    gScene = nullptr;
}
