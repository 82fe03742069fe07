#pragma once

// The sixteen index strips of a terrain patch, one per edge mask, shared by
// every patch of every terrain. Vertex v(x, z) of a patch is 17 * x + z. A
// set bit i of the mask means side i (0 -x, 1 +x, 2 +z, 3 -z) meets patches
// of the same or a finer level and is drawn at full resolution; a clear bit
// stitches that side to a neighbour one level coarser, leaving out the side's
// odd vertices. Every strip covers the 256 quads of the patch with one facing.

#include <cstdint>

#include "Runtime/Core/dynamic_array.h"

// The triangle list of the mask (before it becomes a strip), three indices a
// triangle: stitched sides, then corner blocks, then the interior rows.
void BuildPatchIndices(int edgeMask, dynamic_array<uint32_t>& triangles);

// The strip of (mask AND 15), built on first use; length is its index count.
const uint16_t* GetPatchIndexStrip(int edgeMask, int& length);

// Frees the cached strips (the terrain module's clean-up does this).
void FreePatchIndexStrips();
