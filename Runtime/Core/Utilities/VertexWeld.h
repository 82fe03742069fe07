#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"

// Merges vertices at exactly the same position: positions are compacted in
// first-occurrence order and every index is rewritten to the surviving vertex;
// remap receives the new index of every original vertex. Returns true when at
// least one vertex was merged; false leaves positions and indices as they were.
// Meshes with more vertices than 16-bit indices address, or with an index past
// the last vertex, are refused with an error (false, remap empty).
bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices,
                  dynamic_array<uint16_t>& remap);
