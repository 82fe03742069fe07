#pragma once

// The vertex-lit path's loop, where the dispatch would call the forward
// loop on devices below shader level 20. It is not built yet (it comes with
// the replacement and vertex-lit loops): it clears the camera when asked
// and draws nothing.

#include "Runtime/Camera/RenderObjects.h"

struct CulledLightSet;
struct RenderLoop;

void VertexLitLoop(RenderLoop& loop, RenderObjectDataContainer& objects, bool opaque, const CulledLightSet* lights,
                   bool linear, bool clear);
