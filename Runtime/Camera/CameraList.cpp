/*
 * Holds cameras in two depth-sorted lists and renders each list by culling and then drawing its
 * cameras in turn. While a pass runs, m_IsRendering makes AddCamera and RemoveCamera queue their
 * changes, and ProcessPendingChanges applies them once the flag is cleared, so the list being
 * walked keeps its nodes. Entries are matched by instance ID and resolved on use, so one that no
 * longer resolves is skipped. The single global instance is reached through GetCameraList, which
 * needs CreateCameraList to have run.
 */
#include "Runtime/Camera/CameraList.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/MemoryManager.h"

namespace
{
CameraList* gCameraList = nullptr;
const Rectf kDefaultWindowRect(0, 0, 128, 128);
} // namespace

CameraList::CameraList() : m_WindowRect(kDefaultWindowRect), m_SurfaceRect(0, 0, 128, 128) {}

CameraList::~CameraList()
{
    m_RenderObjectCallbacks.clear();
    m_RenderItems.clear();
    m_OnScreen.clear();
    m_OffScreen.clear();
    m_PendingAdds.clear();
    m_PendingRemoves.clear();
}

void CameraList::RemoveFrom(Cameras& cameras, const Camera& camera)
{
    const int instanceID = camera.GetInstanceID();
    cameras.remove_if([instanceID](const PPtr<Camera>& entry) { return entry.GetInstanceID() == instanceID; });
}

void CameraList::AddCamera(Camera& camera)
{
    if (m_IsRendering)
    {
        // The later request wins: an add cancels a waiting removal, and RemoveCamera cancels a
        // waiting add.
        RemoveFrom(m_PendingRemoves, camera);
        m_PendingAdds.push_back(PPtr<Camera>(&camera));
        return;
    }
    // Taking the camera out of all lists first prevents duplicates and makes adding it again a way
    // to re-sort it after a change of depth or target texture.
    RemoveFrom(m_PendingAdds, camera);
    RemoveFrom(m_PendingRemoves, camera);
    RemoveFrom(m_OnScreen, camera);
    RemoveFrom(m_OffScreen, camera);

    Cameras& target = camera.HasTargetTexture() ? m_OffScreen : m_OnScreen;
    const float depth = camera.GetDepth();
    Cameras::iterator position = target.begin();
    for (; position != target.end(); ++position)
    {
        Camera* other = position->Resolve();
        // The test is strictly greater, so equal depths keep the order in which they were added: 1
        // joining 0, 1, 2 goes after the other 1. Entries that no longer resolve are stepped over.
        if (other != nullptr && other->GetDepth() > depth)
            break;
    }
    target.insert(position, PPtr<Camera>(&camera));
}

void CameraList::RemoveCamera(Camera& camera)
{
    RemoveFrom(m_PendingAdds, camera);
    RemoveFrom(m_PendingRemoves, camera);
    if (m_IsRendering)
        m_PendingRemoves.push_back(PPtr<Camera>(&camera));
    else
    {
        RemoveFrom(m_OnScreen, camera);
        RemoveFrom(m_OffScreen, camera);
    }
    if (m_CurrentCamera.GetInstanceID() == camera.GetInstanceID())
    {
        // While rendering the camera is still listed; the first on-screen
        // camera other than it takes over.
        m_CurrentCamera = LivePPtr<Camera>();
        // With no other on-screen camera the current camera stays null; off-screen ones are not
        // considered.
        for (PPtr<Camera>& entry : m_OnScreen)
        {
            if (entry.GetInstanceID() != camera.GetInstanceID())
            {
                m_CurrentCamera = LivePPtr<Camera>::FromInstanceID(entry.GetInstanceID());
                break;
            }
        }
    }
}

void CameraList::ProcessPendingChanges()
{
    // The queues are swapped into locals because RemoveCamera and AddCamera erase from the member
    // queues, which would pull nodes from under these loops. m_IsRendering must already be false,
    // or both calls would just queue again.
    Cameras removes;
    removes.swap(m_PendingRemoves);
    Cameras adds;
    adds.swap(m_PendingAdds);
    for (PPtr<Camera>& entry : removes)
    {
        if (Camera* camera = entry.Resolve())
            RemoveCamera(*camera);
    }
    for (PPtr<Camera>& entry : adds)
    {
        if (Camera* camera = entry.Resolve())
            AddCamera(*camera);
    }
}

Camera* CameraList::GetCurrentCamera()
{
    return m_CurrentCamera.Resolve();
}

void CameraList::SetCurrentCamera(Camera* camera)
{
    m_CurrentCamera = LivePPtr<Camera>(camera);
}

void CameraList::SetWindowRect(const Rectf& rect)
{
    m_WindowRect = rect;
    for (PPtr<Camera>& entry : m_OnScreen)
    {
        if (Camera* camera = entry.Resolve())
            camera->UpdateImplicitAspect();
    }
}

void CameraList::GetAllCameras(std::vector<Camera*>& out)
{
    out.clear();
    for (Cameras* cameras : {&m_OnScreen, &m_OffScreen})
    {
        for (PPtr<Camera>& entry : *cameras)
        {
            if (Camera* camera = entry.Resolve())
                out.push_back(camera);
        }
    }
}

int CameraList::GetCameraCount()
{
    std::vector<Camera*> cameras;
    GetAllCameras(cameras);
    return int(cameras.size());
}

void CameraList::EraseRenderItem(RenderQueueCallback* item)
{
    // The key is not known here, so the whole map is walked and each entry of the item goes; erase
    // returns the next iterator, which keeps the walk valid.
    for (RenderItems::iterator it = m_RenderItems.begin(); it != m_RenderItems.end();)
        it = it->second == item ? m_RenderItems.erase(it) : std::next(it);
}

CameraList::RenderObjectCall* CameraList::s_RenderObjectCall = nullptr;

void CameraList::SetRenderObjectCall(RenderObjectCall* call)
{
    s_RenderObjectCall = call;
}

void CameraList::InvokeRenderObjectCallbacks()
{
    // Walk a detached list and put each node back before its call, so that a
    // behaviour may leave the list (or be destroyed) from inside its call.
    List<Behaviour> walking;
    walking.append(m_RenderObjectCallbacks);
    // The loop ends because push_back moves the node out of walking. A behaviour added during a
    // call joins the member list and waits for the next invocation.
    while (!walking.empty())
    {
        ListNode<Behaviour>* node = walking.front();
        m_RenderObjectCallbacks.push_back(*node);
        Behaviour* behaviour = node->GetOwner();
        if (behaviour != nullptr && s_RenderObjectCall != nullptr)
            s_RenderObjectCall(*behaviour);
    }
}

void CameraList::RenderOffScreenCameras()
{
    m_IsRendering = true;
    // The rect in force before the pass is put back afterwards, whatever was set while the cameras
    // rendered.
    const RectInt savedSurface = m_SurfaceRect;
    for (PPtr<Camera>& entry : m_OffScreen)
    {
        Camera* camera = entry.Resolve();
        m_CurrentCamera = LivePPtr<Camera>(camera);
        if (camera == nullptr || !camera->GetEnabled())
            continue;
        CullOutput results;
        CameraCullForRender(*camera, results);
        // Asked again because OnPreCull may have disabled the camera during the cull.
        if (camera->GetEnabled())
            CameraRender(*camera, results, Camera::kRenderFlagSetRenderTarget);
    }
    m_SurfaceRect = savedSurface;
    m_IsRendering = false;
    ProcessPendingChanges();
}

void CameraList::RenderOnScreenCameras()
{
    m_IsRendering = true;
    for (PPtr<Camera>& entry : m_OnScreen)
    {
        // The scene's rebuild and removals run for every listed camera, also
        // one disabled or destroyed while the cameras render: skipping them
        // would keep nodes of destroyed renderers.
        if (Scene* scene = GetScenePtr())
            scene->ApplyPendingRebuild();
        Camera* camera = entry.Resolve();
        m_CurrentCamera = LivePPtr<Camera>(camera);
        if (camera != nullptr && camera->GetEnabled())
        {
            // Stereo drawing is for cameras without a target texture; it does its own culling, so
            // no CullOutput is made here.
            if (camera->IsStereoEnabled() && !camera->HasTargetTexture())
                camera->RenderStereoOrMono(Camera::kRenderFlagSetRenderTarget);
            else
            {
                CullOutput results;
                CameraCullForRender(*camera, results);
                if (camera->GetEnabled())
                    CameraRender(*camera, results, Camera::kRenderFlagSetRenderTarget);
            }
        }
        if (Scene* scene = GetScenePtr())
            scene->ApplyPendingRemovals();
    }
    m_IsRendering = false;
    ProcessPendingChanges();
}

CameraList& GetCameraList()
{
    ARDYN_ASSERT(gCameraList != nullptr);
    return *gCameraList;
}

CameraList* GetCameraListPtr()
{
    return gCameraList;
}

void CreateCameraList()
{
    if (gCameraList == nullptr)
        gCameraList = ARDYN_NEW(CameraList, kMemManager)();
}

void DestroyCameraList()
{
    ARDYN_DELETE(gCameraList, kMemManager);
    // Cleared so that GetCameraListPtr reports no list and CreateCameraList can make a new one.
    gCameraList = nullptr;
}
