#pragma once

// What the player loop and level loading call of the renderer scene and the
// render manager. The rendering library installs its render manager (the
// camera list's rendering of off-screen and on-screen cameras) with
// SetRenderManager while the graphics settings class is initialised; until
// then, and in builds without rendering, the null one renders no camera. The
// renderer scene is still the null one: it holds no renderer node and queues
// nothing as changed.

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

class RenderManager
{
public:
    virtual ~RenderManager() {}
    // Waits for the particle systems' jobs, then updates every renderer
    // queued as changed and empties that queue.
    virtual void PreRender() {}
    // Cull and render every camera that targets a texture.
    virtual void RenderOffScreenCameras() {}
    // Cull and render every on-screen camera.
    virtual void RenderOnScreenCameras() {}
};

// The installed scene and render manager, or the null ones; null puts the
// null one back. The caller keeps ownership.
RendererScene& GetScene();
void SetRendererScene(RendererScene* scene);
RenderManager& GetRenderManager();
void SetRenderManager(RenderManager* manager);

inline void RenderOffScreenCameras()
{
    GetRenderManager().RenderOffScreenCameras();
}
inline void RenderOnScreenCameras()
{
    GetRenderManager().RenderOnScreenCameras();
}
