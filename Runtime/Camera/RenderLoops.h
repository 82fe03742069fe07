#pragma once

// What the player loop and level loading call of the renderer scene, the
// render manager and the cameras. Cameras and render loops are not built yet:
// the scene holds no renderer node, nothing is queued as changed and there is
// no camera to render.

// The renderer scene and its two per-frame passes.
class RendererScene
{
public:
    // Gives every node whose state is 2 its changed-notification, then sets
    // each node's state to 2 if it was 1 and to 0 otherwise.
    void UpdateNodeStates() {}
    // The second per-frame pass, after the present.
    void EndFrame() {}
};
RendererScene& GetScene();

class RenderManager
{
public:
    // Waits for the particle systems' jobs, then updates every renderer
    // queued as changed and empties that queue.
    void PreRender() {}
};
RenderManager& GetRenderManager();

// The on-screen cameras.
class CameraList
{
};
CameraList& GetCameraList();

// Cull and render every camera that targets a texture, then those of the
// list.
void RenderOffScreenCameras();
void RenderOnScreenCameras(CameraList& cameras);
