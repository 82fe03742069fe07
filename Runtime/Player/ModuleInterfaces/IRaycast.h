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

    // What a ray found: where, and the instance IDs of the collider and of
    // its body (the collider's own when it has none).
    struct HitInfo
    {
        Vector3f point;
        Vector3f normal;
        int colliderInstanceID;
        int rigidBodyOrColliderInstanceID;
    };
    struct SegmentHit
    {
        int segmentIndex;
        HitInfo hitInfo;
    };

    IRaycast() = default;
    IRaycast(const IRaycast&) = delete;
    IRaycast& operator=(const IRaycast&) = delete;
    virtual ~IRaycast() {}

    // Each segment against the colliders near all of them (at most 256
    // shapes, triggers never hit); results has room for one hit per segment
    // and receives them in segment order. Answers the number written. Safe
    // from several threads at once.
    virtual int RaycastSegments(const Segment* segments, size_t segmentCount, SegmentHit* results, int layerMask,
                                bool staticOnly) = 0;
    // The closest collider along the ray (direction of unit length); main
    // thread only.
    virtual bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, int layerMask,
                         HitInfo& hit) = 0;
};

IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* raycast);

// The box of every start and end point; with no segments min stays at
// (+inf, +inf, +inf) and max at (-inf, -inf, -inf).
void BoundsOfSegments(const IRaycast::Segment* segments, size_t count, Vector3f& outMin, Vector3f& outMax);
// Whether the min-max box overlaps (touching counts) any of the centre-extents
// boxes, tested in order up to the first hit.
bool MinMaxBoxIntersectsAny(const Vector3f& min, const Vector3f& max, const AABB* boxes, int count);
