/*
 * Hands out one scene, render manager and camera list, each built on first use; camera rendering
 * does nothing.
 */
#include "Runtime/Camera/RenderLoops.h"

RendererScene& GetScene()
{
    static RendererScene scene;
    return scene;
}

RenderManager& GetRenderManager()
{
    static RenderManager manager;
    return manager;
}

CameraList& GetCameraList()
{
    static CameraList cameras;
    return cameras;
}

void RenderOffScreenCameras() {}

void RenderOnScreenCameras(CameraList& cameras) {}
