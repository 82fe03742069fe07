#include "Runtime/Camera/DepthTextures.h"

void RenderCameraDepthTextures(Camera&, CullOutput&) {}

void RenderDepthTexturesAfterBase(Camera&, int, int, RenderObjectDataContainer&, bool, bool, bool) {}

void ReleaseCameraDepthTextures(Camera&) {}
