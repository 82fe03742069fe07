#pragma once

#include "Runtime/Core/Math/Rect.h"

class Texture2D;

// Packs the images (ARGB32, none repeated) at their full size into the
// smallest atlas that holds them: the smallest area first, of equal areas
// the squarer, then the wider. Its sides are powers of two, or any multiple
// of 16 texels where the device may sample the atlas at that size (the
// graphics caps' non-power-of-two support: full, or restricted with no mip
// maps and the atlas's wrap mode clamp, so the caller gives the atlas its
// sampling settings first). As in PackTextures, the atlas has mip maps when
// any image has them (made from its largest level). Each size is tried with
// the engine's space-partition tree (AtlasNode) and the images in a few
// orders (largest area, longest side, tallest, widest first): the engine's
// packer grows from one starting shape and places in one order, so a
// collection that fits a smaller atlas in another order would get a larger
// one, and the game would hold the difference in texture memory. The
// rectangles are those PackTextures gives (normalised, y up); when not even
// the largest atlas holds the images at full size, this is PackTextures,
// which shrinks them.
bool PackIntoSmallestAtlas(Texture2D& atlas, int maximumSize, int count, Texture2D* const* images,
                           Rectf* rects, int padding);
