/*
 * Calls through one stored function pointer, so installing a step replaces the previous one and
 * null removes it.
 */
#include "Runtime/Camera/CameraGUILayerStep.h"

namespace
{
CameraGUILayerStep* gCameraGUILayerStep = nullptr;
}

void SetCameraGUILayerStep(CameraGUILayerStep* step)
{
    gCameraGUILayerStep = step;
}

void RenderCameraGUILayer(Camera& camera)
{
    if (gCameraGUILayerStep != nullptr)
        gCameraGUILayerStep(camera);
}
