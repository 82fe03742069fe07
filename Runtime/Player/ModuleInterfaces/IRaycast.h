#pragma once

// The 3D physics module's ray-cast face towards the engine, installed at the
// module's initialisation and cleared at its clean-up. The core of the engine
// calls none of its virtual operations; the physics module declares them.

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstddef>
#include <cstdint>

class IRaycast
{
public:
    // One segment of a batch ray cast.
    struct Segment
    {
        uintptr_t userData; // the caller's own; never read by the ray cast
        Vector3f start;
        Vector3f end;
    };

    IRaycast() = default;
    IRaycast(const IRaycast&) = delete;
    IRaycast& operator=(const IRaycast&) = delete;
    virtual ~IRaycast() {}
};

IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* raycast);

// The box of every start and end point; with no segments min stays at
// (+inf, +inf, +inf) and max at (-inf, -inf, -inf).
void BoundsOfSegments(const IRaycast::Segment* segments, size_t count, Vector3f& outMin, Vector3f& outMax);
// Whether the min-max box overlaps (touching counts) any of the centre-extents
// boxes, tested in order up to the first hit.
bool MinMaxBoxIntersectsAny(const Vector3f& min, const Vector3f& max, const AABB* boxes, int count);
