#include "Runtime/Camera/LensFlares.h"

void RenderCameraFlares(Camera&) {}
