/*
 * Answers ray queries from the rest of the engine with the kit's scene. InstallPhysicsRaycast
 * creates the one shared instance and registers it, and UninstallPhysicsRaycast undoes both. A
 * single ray goes through the PhysicsManager; a batch gathers the shapes near all its segments
 * once, rejects by cached boxes, and casts at the few left.
 */
#include "Runtime/Physics/PhysicsRaycast.h"

#include <cmath>
#include <limits>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
PhysXRaycast* gRaycast = nullptr;

// Colliders on one body share the body's ID, so a caller can treat them as one object.
int BodyOrColliderID(Collider& collider)
{
    Rigidbody* body = collider.GetAttachedRigidbody();
    return body != nullptr ? body->GetInstanceID() : collider.GetInstanceID();
}

bool Overlap(const AABB& a, const AABB& b)
{
    // Extents are half sizes, and boxes that just touch overlap: centres 3 apart with extents 1
    // and 2 give 3 > 3, which is false.
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(a.m_Center[axis] - b.m_Center[axis]) > a.m_Extent[axis] + b.m_Extent[axis])
            return false;
    return true;
}
} // namespace

void InstallPhysicsRaycast()
{
    if (gRaycast == nullptr)
        gRaycast = ARDYN_NEW(PhysXRaycast, kMemPhysics)();
    SetIRaycast(gRaycast);
}

void UninstallPhysicsRaycast()
{
    // Another implementation registered since stays in place; ours is unregistered before it is
    // deleted, so the interface never points at freed memory.
    if (GetIRaycast() == gRaycast)
        SetIRaycast(nullptr);
    if (gRaycast != nullptr)
        ARDYN_DELETE(gRaycast, kMemPhysics);
    gRaycast = nullptr;
}

bool PhysXRaycast::Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, int layerMask,
                           HitInfo& hit)
{
    PhysicsManager* manager = GetPhysicsManager();
    if (manager == nullptr)
        return false;
    RaycastHit found;
    // On a miss hit is left untouched.
    if (!manager->Raycast(Ray3D{origin, direction}, maxDistance, found, uint32_t(layerMask)) ||
        found.collider == nullptr)
        return false;
    hit.point = found.point;
    hit.normal = found.normal;
    hit.colliderInstanceID = found.collider->GetInstanceID();
    hit.rigidBodyOrColliderInstanceID = BodyOrColliderID(*found.collider);
    return true;
}

int PhysXRaycast::RaycastSegments(const Segment* segments, size_t segmentCount, SegmentHit* results, int layerMask,
                                  bool staticOnly)
{
    // The caller's results array needs room for segmentCount entries, since every segment may hit.
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr || segmentCount == 0)
        return 0;
    Vector3f lo, hi;
    BoundsOfSegments(segments, segmentCount, lo, hi);
    // Gives thickness to boxes that would be flat, such as that of a segment along one axis.
    const Vector3f grow(1e-5f, 1e-5f, 1e-5f);
    NxBounds3 all;
    all.min = ToKit(lo - grow);
    all.max = ToKit(hi + grow);
    NxShape* shapes[kMaxShapes];
    AABB boxes[kMaxShapes];
    NxU32 shapeCount;
    {
        // The kit's scene queries are not safe from several threads at once.
        Mutex::AutoLock lock(m_Lock);
        shapeCount = scene->overlapAABBShapes(all, staticOnly ? NX_STATIC_SHAPES : NX_ALL_SHAPES, kMaxShapes, shapes,
                                              uint32_t(layerMask));
        for (NxU32 i = 0; i < shapeCount; ++i)
        {
            NxBounds3 bounds;
            shapes[i]->getWorldBounds(bounds);
            const Vector3f a = FromKit(bounds.min), b = FromKit(bounds.max);
            boxes[i] = AABB((a + b) * 0.5f, (b - a) * 0.5f + grow);
        }
    }
    int written = 0;
    for (size_t index = 0; index < segmentCount; ++index)
    {
        const Segment& segment = segments[index];
        if (!MinMaxBoxIntersectsAny(segment.start, segment.end, boxes, int(shapeCount)))
            continue;
        const Vector3f delta = segment.end - segment.start;
        const float length = Magnitude(delta);
        // Written as a negation so that a NaN length is skipped too, before the division below.
        if (!(length > 1e-6f))
            continue;
        const Vector3f direction = delta / length;
        const Vector3f half = direction * (length * 0.5f);
        // From (0,0,0) to (4,-2,0) the centre is (2,-1,0) and the half extents (2,1,0) plus the
        // padding.
        const AABB rayBox(segment.start + half,
                          Vector3f(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)) + grow);
        float best = std::numeric_limits<float>::infinity();
        HitInfo bestHit{};
        const NxRay ray(ToKit(segment.start), ToKit(direction));
        for (NxU32 i = 0; i < shapeCount; ++i)
        {
            if (!Overlap(rayBox, boxes[i]))
                continue;
            // Taken for each cast, so box rejection runs unlocked and other batches can run
            // between casts.
            Mutex::AutoLock lock(m_Lock);
            NxRaycastHit kitHit;
            if (!shapes[i]->raycast(ray, length, kitHit))
                continue;
            const Vector3f point = FromKit(kitHit.worldImpact);
            const float d = SqrMagnitude(point - segment.start);
            auto* collider = static_cast<Collider*>(shapes[i]->userData);
            // A rejected trigger leaves best alone, so a solid collider behind it can still win.
            if (d < best && collider != nullptr && !collider->GetIsTrigger())
            {
                best = d;
                bestHit.point = point;
                bestHit.normal = FromKit(kitHit.worldNormal);
                bestHit.colliderInstanceID = collider->GetInstanceID();
                bestHit.rigidBodyOrColliderInstanceID = BodyOrColliderID(*collider);
            }
        }
        // Segments without a hit leave no entry: if only the third of three hits, results holds
        // one entry with index 2.
        if (std::isfinite(best))
            results[written++] = SegmentHit{int(index), bestHit};
    }
    return written;
}
