#pragma once

// Draws of a camera's lists that later draws paint over: under an
// orthographic camera, a quad drawn without blending, alpha test, depth test
// or a fragment program writes every pixel of its rectangle, so whatever was
// drawn there before it is never seen. Such earlier draws that leave nothing
// but colour behind (no depth or stencil writes) need not be rasterised
// where they are painted over: not at all when nothing of them shows, or
// only within the bounds of what shows.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/RenderObjects.h"

struct RenderLoop;
struct ForwardPassList;

// Pixel columns and rows [xMin, xMax) x [yMin, yMax) of the camera's view,
// from its lower left corner.
struct ViewPixelRect
{
    int xMin, yMin, xMax, yMax;
    bool Empty() const { return !(xMin < xMax && yMin < yMax); }
};

// What later covering quads leave of each pass entry of a list (in drawing
// order).
struct CoveredDraws
{
    enum Fate : uint8_t
    {
        kDrawnWhole,
        kHidden,
        // Drawn once within each of rects[first[i]] … rects[end[i] - 1]
        // (rectangles that do not overlap): the rest of it is painted over.
        kTrimmed
    };
    // More rectangles of what shows than this are drawn as their bounds.
    static constexpr size_t kMostRects = 4;
    std::vector<uint8_t> fate;
    std::vector<uint32_t> first, end;
    std::vector<ViewPixelRect> rects;
};

// The pixels the list's covering quads paint over, in drawing order, up to
// its first pass that reads what is drawn (a grab): what a list drawn before
// this one leaves there is never seen.
void FindOpaqueQuadCovers(RenderLoop& loop, const RenderObjectDataContainer& objects, const ForwardPassList& list,
                          std::vector<ViewPixelRect>& covers);

// The fate of each pass entry of the list under the covering quads drawn
// after it: those later in the list, then coversAfter (of what is drawn
// after the whole list, nothing reading the target in between).
void FindDrawsUnderLaterOpaqueQuads(RenderLoop& loop, const RenderObjectDataContainer& objects,
                                    const ForwardPassList& list, const std::vector<ViewPixelRect>& coversAfter,
                                    CoveredDraws& out);
