#pragma once

// The one manager of all enlisted cameras: the on-screen and off-screen
// cameras in render order, the current camera, the window and surface
// rects, and the per-frame rendering of both lists. It also keeps the
// ordered render-item set (halos) and the behaviours that receive
// "OnRenderObject".

#include <list>
#include <map>
#include <vector>

#include "Runtime/Core/Image/RectInt.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/LivePPtr.h"
#include "Runtime/Objects/PPtr.h"

class Behaviour;
class Camera;

// Something the render loops draw when they reach its render queue (halos
// at 3000).
class RenderQueueCallback
{
public:
    virtual ~RenderQueueCallback() {}
    virtual void RenderAtQueue(int queue) = 0;
};

class CameraList
{
public:
    typedef std::list<PPtr<Camera>, LabeledStlAllocator<PPtr<Camera>, kMemManagerId>> Cameras;
    typedef std::multimap<int, RenderQueueCallback*, std::less<int>,
                          LabeledStlAllocator<std::pair<const int, RenderQueueCallback*>, kMemManagerId>>
        RenderItems;

    CameraList();
    ~CameraList();
    CameraList(const CameraList&) = delete;
    CameraList& operator=(const CameraList&) = delete;

    // Inserted before the first camera of greater depth, in the off-screen
    // list when it has a target texture; while cameras render, deferred to
    // the end of the pass.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

    void RenderOffScreenCameras();
    void RenderOnScreenCameras();

    Camera* GetCurrentCamera();
    void SetCurrentCamera(Camera* camera);

    const Rectf& GetWindowRect() const { return m_WindowRect; }
    // Stores the rect and refreshes the implicit aspect of every on-screen
    // camera.
    void SetWindowRect(const Rectf& rect);
    const RectInt& GetSurfaceRect() const { return m_SurfaceRect; }
    void SetSurfaceRect(const RectInt& rect) { m_SurfaceRect = rect; }
    bool IsRendering() const { return m_IsRendering; }

    const Cameras& GetOnScreenCameras() const { return m_OnScreen; }
    const Cameras& GetOffScreenCameras() const { return m_OffScreen; }
    // The on-screen cameras, then the off-screen ones, that still resolve.
    void GetAllCameras(std::vector<Camera*>& out);
    int GetCameraCount();

    // Items ordered by key ascending; equal keys keep insertion order.
    void InsertRenderItem(int key, RenderQueueCallback* item) { m_RenderItems.emplace(key, item); }
    void EraseRenderItem(RenderQueueCallback* item);
    const RenderItems& GetRenderItems() const { return m_RenderItems; }

    // Behaviours whose scripts implement "OnRenderObject". A behaviour leaves
    // the list by unlinking its node, also while the callbacks run.
    void AddRenderObjectCallback(ListNode<Behaviour>& node) { m_RenderObjectCallbacks.push_back(node); }
    void InvokeRenderObjectCallbacks();
    // What calls a listed behaviour's "OnRenderObject": the scripting host,
    // which sits above rendering, installs it with its behaviour class (none:
    // the listed behaviours are skipped).
    typedef void RenderObjectCall(Behaviour& behaviour);
    static void SetRenderObjectCall(RenderObjectCall* call);

private:
    void ProcessPendingChanges();
    static void RemoveFrom(Cameras& cameras, const Camera& camera);

    // By instance ID: a camera made current outside the lists (a standalone
    // render) may be destroyed while it is current.
    LivePPtr<Camera> m_CurrentCamera;
    Cameras m_OnScreen;
    Cameras m_OffScreen;
    Cameras m_PendingAdds;
    Cameras m_PendingRemoves;
    bool m_IsRendering = false;
    Rectf m_WindowRect;
    RectInt m_SurfaceRect;
    RenderItems m_RenderItems;
    List<Behaviour> m_RenderObjectCallbacks;
    static RenderObjectCall* s_RenderObjectCall;
};

// The camera list exists from the graphics settings' class initialisation
// to their clean-up.
CameraList& GetCameraList();
CameraList* GetCameraListPtr();
void CreateCameraList();
void DestroyCameraList();
