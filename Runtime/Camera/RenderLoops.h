#pragma once

// What the player loop and level loading call of the renderer scene, the
// render manager and the cameras. Cameras and render loops are not built yet:
// the scene and render manager in use are the null ones, which hold no
// renderer node, queue nothing as changed and render no camera. The render
// loops install theirs with SetRendererScene and SetRenderManager.

// The renderer scene and its two per-frame passes.
class RendererScene
{
public:
    virtual ~RendererScene() {}
    // Gives every node whose state is 2 its changed-notification, then sets
    // each node's state to 2 if it was 1 and to 0 otherwise.
    virtual void UpdateNodeStates() {}
    // The second per-frame pass, after the present.
    virtual void EndFrame() {}
};

// The on-screen cameras.
class CameraList
{
};

class RenderManager
{
public:
    virtual ~RenderManager() {}
    // Waits for the particle systems' jobs, then updates every renderer
    // queued as changed and empties that queue.
    virtual void PreRender() {}
    // Cull and render every camera that targets a texture.
    virtual void RenderOffScreenCameras() {}
    // Cull and render every camera of the list.
    virtual void RenderOnScreenCameras(CameraList& cameras) {}
    virtual CameraList& GetCameraList() { return m_Cameras; }

private:
    CameraList m_Cameras;
};

// The installed scene and render manager, or the null ones; null puts the
// null one back. The caller keeps ownership.
RendererScene& GetScene();
void SetRendererScene(RendererScene* scene);
RenderManager& GetRenderManager();
void SetRenderManager(RenderManager* manager);

inline CameraList& GetCameraList()
{
    return GetRenderManager().GetCameraList();
}
inline void RenderOffScreenCameras()
{
    GetRenderManager().RenderOffScreenCameras();
}
inline void RenderOnScreenCameras(CameraList& cameras)
{
    GetRenderManager().RenderOnScreenCameras(cameras);
}
