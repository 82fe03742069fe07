#pragma once

#include "Runtime/Core/Mutex.h"
#include "Runtime/Player/ModuleInterfaces/IRaycast.h"

// Ray casting for the rest of the engine (flares, particles): one ray against
// the main scene, and batches of segments against the shapes near them. The
// shape casts of all batches, and the scene query that gathers the shapes,
// run under one lock.
class PhysXRaycast : public IRaycast
{
public:
    enum
    {
        kMaxShapes = 256
    };
    int RaycastSegments(const Segment* segments, size_t segmentCount, SegmentHit* results, int layerMask,
                        bool staticOnly) override;
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, int layerMask,
                 HitInfo& hit) override;

private:
    Mutex m_Lock;
};

// Installs a new PhysXRaycast as the IRaycast, and deletes and uninstalls it.
void InstallPhysicsRaycast();
void UninstallPhysicsRaycast();
