#pragma once

// Draws of a camera's back-to-front list that later draws paint over
// entirely: under an orthographic camera, a quad drawn without blending,
// alpha test, depth test or a fragment program writes every pixel of its
// rectangle, so whatever was drawn there before it is never seen. Such
// earlier draws that leave nothing but colour behind (no depth or stencil
// writes) need not be rasterised at all.

#include <vector>

#include "Runtime/Camera/RenderObjects.h"

struct RenderLoop;
struct ForwardPassList;

// hidden[i] is set for pass entry i of list.passes (in drawing order) when
// the rectangles of later covering quads hide all of its visible part.
void FindDrawsHiddenByLaterOpaqueQuads(RenderLoop& loop, const RenderObjectDataContainer& objects,
                                       const ForwardPassList& list, std::vector<bool>& hidden);
