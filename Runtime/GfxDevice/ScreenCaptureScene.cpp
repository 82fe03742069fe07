/*
 * Hands out the scene set last through a plain pointer, so that scene must outlive its
 * registration.
 */
#include "Runtime/GfxDevice/ScreenCaptureScene.h"

namespace
{
ScreenCaptureScene gEmptyScene;
ScreenCaptureScene* gScene = nullptr;
} // namespace

ScreenCaptureScene& GetScreenCaptureScene()
{
    return gScene != nullptr ? *gScene : gEmptyScene;
}

void SetScreenCaptureScene(ScreenCaptureScene* scene)
{
    gScene = scene;
}
