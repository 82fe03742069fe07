// Particles colliding with planes placed by transforms, prepared once a
// frame on the main thread, or with the physics scene's colliders through
// one batch of segment casts per step (at medium and low quality a budget of
// casts in round robin, the others reusing planes a voxel cache remembers).
// Each step after integration reflects the particles that reach a plane.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/ModuleInterfaces/IRaycast.h"

// Rebuilds state.collisionPlanes from the transforms in planes: each plane passes through the
// transform's position with the transform's y axis as its normal. The planes are stored in the
// space the particles use, local with moveWithTransform and world otherwise, so that Collide can
// test positions without converting them. They are a snapshot: a transform that moves later has no
// effect until this runs again.
void CollisionModule::PreparePlanes(const ParticleSystemReadOnlyState& ro, ParticleSystemState& state) const
{
    state.collisionPlanes.clear();
    for (const PPtr<Transform>& reference : planes)
    {
        Object* object = DereferencePPtr(reference.GetInstanceID());
        // An entry whose object is not a Transform is left out, so indices in collisionPlanes need
        // not match those in planes.
        if (!IsDerivedFrom<Transform>(object))
            continue;
        Transform& transform = *static_cast<Transform*>(object);
        Vector3f normal = transform.GetLocalToWorldMatrixNoScale().MultiplyVector3(Vector3f(0.0f, 1.0f, 0.0f));
        Vector3f point = transform.GetPosition();
        if (ro.moveWithTransform)
        {
            normal = state.worldToLocal.MultiplyVector3(normal);
            point = state.worldToLocal.MultiplyPoint3(point);
        }
        CollisionPlane plane;
        float inverseLength = 0.0f;
        NormalizeRobust(normal, plane.normal, inverseLength);
        // normal still has its old length here, so the product is scaled to fit the unit normal.
        // With normal (0, 2, 0) and point (0, 3, 0) the distance is -6 * 0.5 = -3, and Dot(n, p) +
        // distance is 0 on the plane.
        plane.distance = -Dot(normal, point) * inverseLength;
        state.collisionPlanes.push_back(plane);
    }
}

namespace
{
// Marks an entry without a plane. It is only stored and copied, never computed with, so the exact
// comparison in Collide is reliable.
const float kNoPlane = std::numeric_limits<float>::max();

// A world plane (n, d) carried into simulation space by worldToLocal.
void PlaneToLocal(const Matrix4x4f& worldToLocal, Vector3f& normal, float& distance)
{
    // Carries one point of the plane across and derives the distance anew, since a translation
    // changes it. For the plane y = 2 (distance -2) and a matrix that moves by -5 in y, the point
    // (0, 2, 0) becomes (0, -3, 0) and the distance 3.
    const Vector3f point = worldToLocal.MultiplyPoint3(normal * -distance);
    normal = worldToLocal.MultiplyVector3(normal);
    distance = -Dot(normal, point);
}
} // namespace

// Fills entries with the plane each particle of [from, count) may hit, in simulation space;
// Collide decides afterwards whether there is a contact. At quality 0 every particle gets a cast.
// Otherwise only the window that starts at first and fits the ray budget does, and the rest ask
// the voxel cache.
void ParticleSystem::CollideWorld(ParticleSystemParticles& particles, size_t from, size_t first, float dt,
                                  dynamic_array<ParticleHitEntry>& entries, size_t& raysCast, size_t& leftToCache)
{
    CollisionModule& module = *m_CollisionModule;
    const ParticleSystemState& state = *m_State;
    const bool local = m_ReadOnlyState->moveWithTransform;
    const bool useCache = module.quality > 0;
    const size_t count = particles.GetParticleCount();
    const size_t begin = useCache ? first : from;
    const size_t end = useCache ? std::min<size_t>(first + state.collisionRayBudget, count) : count;
    raysCast = end > begin ? end - begin : 0;
    leftToCache = (count - from) - raysCast;
    const float reach = std::max(4.0f * module.voxelSize, module.voxelSize);
    dynamic_array<IRaycast::Segment> segments(kMemParticles);
    segments.resize_uninitialized(raysCast);
    for (size_t i = begin; i < end; ++i)
    {
        const Vector3f v = (particles.velocity[i] + particles.animatedVelocity[i]) * dt;
        IRaycast::Segment& segment = segments[i - begin];
        segment.userData = uintptr_t(i);
        // Positions are already integrated, so stepping back by v gives the place before this
        // step.
        segment.start = particles.position[i] - v;
        const float length = Magnitude(v);
        // An exact cast covers just this step's motion. A cast for the cache looks further ahead
        // along the heading, 2 units for a voxel size of 0.5, so that the plane found can serve
        // later steps and other particles. A particle at rest skips the division by zero and gets
        // a segment of no length.
        segment.end = useCache ? segment.start + (length > 0.0f ? v / length : v) * reach : particles.position[i];
        if (local)
        {
            segment.start = state.localToWorld.MultiplyPoint3(segment.start);
            segment.end = state.localToWorld.MultiplyPoint3(segment.end);
        }
        entries[i] = ParticleHitEntry{Vector3f(0, 0, 0), kNoPlane, !useCache, -1, -1};
    }
    if (raysCast > 0)
    {
        dynamic_array<IRaycast::SegmentHit> hits(kMemParticles);
        hits.resize_uninitialized(raysCast);
        const int found = GetIRaycast()->RaycastSegments(segments.data(), raysCast, hits.data(),
                                                          int(module.collidesWith.m_Bits), useCache);
        for (int h = 0; h < found && size_t(h) < raysCast; ++h)
        {
            const IRaycast::SegmentHit& hit = hits[h];
            // Hits name their segment by index and segments without a hit keep kNoPlane, so hits
            // cannot be matched to particles by position in the array.
            if (hit.segmentIndex < 0 || size_t(hit.segmentIndex) >= raysCast)
                continue;
            const IRaycast::Segment& segment = segments[hit.segmentIndex];
            Vector3f normal = hit.hitInfo.normal;
            float distance = -Dot(normal, hit.hitInfo.point);
            if (useCache)
            {
                // The cache is keyed and filled in world space, so this has to come before
                // PlaneToLocal changes normal and distance.
                const Vector4f plane(normal.x, normal.y, normal.z, distance);
                module.voxelCache.Insert(segment.start, segment.end - segment.start, plane,
                                         hit.hitInfo.colliderInstanceID, hit.hitInfo.rigidBodyOrColliderInstanceID,
                                         module.voxelSize);
            }
            if (local)
                PlaneToLocal(state.worldToLocal, normal, distance);
            ParticleHitEntry& entry = entries[size_t(segment.userData)];
            entry.normal = normal;
            entry.distance = distance;
            entry.colliderID = hit.hitInfo.colliderInstanceID;
            entry.receiverID = hit.hitInfo.rigidBodyOrColliderInstanceID;
        }
    }
    if (!useCache)
        return;
    // The others reuse what the cache remembers for their cell and heading.
    for (size_t i = from; i < count; ++i)
    {
        if (i >= begin && i < end)
            continue;
        entries[i] = ParticleHitEntry{Vector3f(0, 0, 0), kNoPlane, false, -1, -1};
        const Vector3f v = (particles.velocity[i] + particles.animatedVelocity[i]) * dt;
        Vector3f position = particles.position[i];
        Vector3f previous = position - v;
        if (local)
        {
            position = state.localToWorld.MultiplyPoint3(position);
            previous = state.localToWorld.MultiplyPoint3(previous);
        }
        Vector4f plane;
        int collider = 0, receiver = 0;
        // The lookup uses the same world-space start and heading as Insert does. On a miss the
        // entry keeps kNoPlane and the particle passes this step without a collision.
        if (!module.voxelCache.Find(previous, position - previous, plane, collider, receiver, module.voxelSize))
            continue;
        Vector3f normal(plane.x, plane.y, plane.z);
        float distance = plane.w;
        if (local)
            PlaneToLocal(state.worldToLocal, normal, distance);
        entries[i] = ParticleHitEntry{normal, distance, false, collider, receiver};
    }
}

// Runs one collision step on [from, count) after integration. It first finds a candidate plane per
// particle, then computes the contact, reflects position and velocity, emits sub-particles,
// records events and kills particles that are spent or too slow. The particle count can shrink
// during the call.
void ParticleSystem::Collide(ParticleSystemParticles& particles, size_t from, float dt)
{
    const CollisionModule& module = *m_CollisionModule;
    ParticleSystemState& state = *m_State;
    const size_t count = particles.GetParticleCount();
    if (from >= count)
        return;
    particles.SetRecordsCollisionEvents(module.collisionMessages);
    // Resumes the round robin where the last step stopped and wraps to from once the stored index
    // reaches the count. With 100 particles and windows of 30 the starts are 0, 30, 60, 90 and
    // then from again.
    const size_t first = state.nextRaycastIndex < count ? std::max<size_t>(state.nextRaycastIndex, from) : from;
    dynamic_array<ParticleHitEntry> entries(kMemParticles);
    entries.resize_uninitialized(count);
    // The array is uninitialized, and the plane branch writes only the particles that touch, so
    // each entry must first say that it has no plane.
    for (size_t i = 0; i < count; ++i)
        entries[i].distance = kNoPlane;
    const float radius = module.particleRadius;
    size_t raysCast = 0, leftToCache = 0;
    bool touched = false;
    if (module.type == CollisionModule::kTypePlanes)
    {
        for (size_t i = from; i < count; ++i)
        {
            for (const CollisionPlane& plane : state.collisionPlanes)
            {
                // The first plane in list order within the radius wins, even if a later one is
                // nearer. Particles behind a plane count as touching too.
                if (Dot(plane.normal, particles.position[i]) + plane.distance <= radius)
                {
                    entries[i] = ParticleHitEntry{plane.normal, plane.distance, false, 0, 0};
                    touched = true;
                    break;
                }
            }
        }
    }
    else if (GetIRaycast() != nullptr)
        CollideWorld(particles, from, first, dt, entries, raysCast, leftToCache);
    // Must precede the next line, which spends the budget: with first 30 and a budget of 20 the
    // next start is 50, while the reduced budget of 0 would leave it at 30.
    state.nextRaycastIndex = uint32_t(first + state.collisionRayBudget);
    state.collisionRayBudget = uint32_t(std::max<int64_t>(int64_t(state.collisionRayBudget) - int64_t(raysCast), 0));
    if (raysCast == 0 && leftToCache == 0 && !touched)
        return;

    const bool planes = module.type == CollisionModule::kTypePlanes;
    const bool local = m_ReadOnlyState->moveWithTransform;
    const float keep = 1.0f - module.dampen;
    const float flatten = 1.0f - module.bounce;
    const float minKillSpeed2 = module.minKillSpeed * module.minKillSpeed;
    // The count is read anew in each pass because KillParticle lowers it.
    for (size_t i = from; i < particles.GetParticleCount();)
    {
        const ParticleHitEntry entry = entries[i];
        if (entry.distance == kNoPlane)
        {
            ++i;
            continue;
        }
        const Vector3f& n = entry.normal;
        const Vector3f position = particles.position[i];
        const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
        bool contact = false;
        Vector3f c;
        if (planes)
        {
            const float dist = Dot(n, position) + entry.distance;
            const float towards = Dot(n, v);
            // Motion parallel to the plane never crosses it, and the division below would be by
            // zero.
            if (dist <= radius && towards != 0.0f)
            {
                // Slides along v to where the centre is exactly radius from the plane. With radius
                // 0.5, dist 0.2 and towards -3 the factor is -0.1, which moves the point back to a
                // distance of 0.5.
                c = position + v * (-(dist - radius) / towards);
                contact = true;
            }
        }
        else
        {
            const Vector3f move = v * dt;
            const Vector3f previous = position - move;
            const float denom = Dot(n, move);
            // A cached plane counts only for motion against its normal; an exact hit needs no such
            // test, as the cast itself found the crossing.
            if (denom != 0.0f && (entry.exact || denom < 0.0f))
            {
                const float t = -(Dot(n, previous) + entry.distance) / denom;
                // A cached plane may lie beyond this step's motion, so t must fall within it. From
                // height 1 with a move of -2 towards a plane at height 0, t is 0.5.
                if (entry.exact || (t >= 0.0f && t <= 1.0f))
                {
                    // The small offset along the normal keeps the contact point off the surface.
                    c = previous + move * t + n * 0.00001f;
                    contact = true;
                }
            }
        }
        if (!contact)
        {
            ++i;
            continue;
        }
        // Position: mirrored about the plane, damped, flattened by the bounce.
        const Vector3f e = position - c;
        const Vector3f mirrored = (e - n * (2.0f * Dot(e, n))) * keep;
        particles.position[i] = c + mirrored - n * (flatten * Dot(n, mirrored));
        // Velocity likewise; the animated part is rebuilt next step.
        const Vector3f reflected = (v - n * (2.0f * Dot(v, n))) * keep;
        // Reflection acts on the total velocity, so the animated part is taken out again to keep
        // the sum right. With dampen 0.2, bounce 0.5 and n up, a total of (3, -4, 0) mirrors and
        // damps to (2.4, 3.2, 0) and flattens to (2.4, 1.6, 0).
        particles.velocity[i] = reflected - n * (flatten * Dot(n, reflected)) - particles.animatedVelocity[i];
        if (m_SubModule->enabled)
        {
            for (const SubEmitterEntry& target : state.subEmitters[SubModule::kKindCollision])
            {
                // A fresh accumulator per collision, so no emission remainder carries over from
                // one hit to the next.
                EmissionAccumulator pair;
                SubEmit(pair, target, particles, SubModule::kKindCollision, i, 0.0f, 0.0001f, 1.0f);
            }
        }
        // The loss is a share of the start lifetime, not of what remains: 0.25 of a start lifetime
        // of 8 takes 2.
        particles.lifetime[i] -= module.energyLossOnCollision * particles.startLifetime[i];
        // Plane contacts have no receiver and are never recorded.
        if (particles.RecordsCollisionEvents() && entry.receiverID != 0)
        {
            // The event holds the velocity before the bounce, v, not the reflected one.
            ParticleCollisionEvent event{c, n, v, entry.colliderID, entry.receiverID};
            if (local)
            {
                event.intersection = state.localToWorld.MultiplyPoint3(c);
                event.normal = state.localToWorld.MultiplyVector3(n);
                event.velocity = state.localToWorld.MultiplyVector3(v);
            }
            particles.AppendEvent(event);
        }
        if (particles.lifetime[i] < 0.0f ||
            SqrMagnitude(particles.velocity[i] + particles.animatedVelocity[i]) < minKillSpeed2)
        {
            // The last particle moves into i with its entry.
            entries[i] = entries[particles.GetParticleCount() - 1];
            KillParticle(particles, i);
            // The index stays, so the particle moved into this slot is handled with its own entry
            // in the next pass.
            continue;
        }
        ++i;
    }
    if (particles.RecordsCollisionEvents())
        particles.SortEvents();
}
