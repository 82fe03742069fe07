// Particles colliding with planes placed by transforms: the planes are
// prepared once a frame on the main thread, and each step after integration
// reflects the particles that reach one.

#include <cmath>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"

void CollisionModule::PreparePlanes(const ParticleSystemReadOnlyState& ro, ParticleSystemState& state) const
{
    state.collisionPlanes.clear();
    for (const PPtr<Transform>& reference : planes)
    {
        Object* object = DereferencePPtr(reference.GetInstanceID());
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
        plane.distance = -Dot(normal, point) * inverseLength;
        state.collisionPlanes.push_back(plane);
    }
}

void ParticleSystem::CollideWithPlanes(ParticleSystemParticles& particles, size_t from)
{
    const CollisionModule& module = *m_CollisionModule;
    if (from >= particles.GetParticleCount())
        return;
    particles.SetRecordsCollisionEvents(module.collisionMessages);
    // World collision asks the physics scene; only planes collide here.
    if (module.type != CollisionModule::kTypePlanes || m_State->collisionPlanes.empty())
        return;
    const float radius = module.particleRadius;
    const float keep = 1.0f - module.dampen;
    const float flatten = 1.0f - module.bounce;
    const float minKillSpeed2 = module.minKillSpeed * module.minKillSpeed;
    for (size_t i = from; i < particles.GetParticleCount();)
    {
        const Vector3f position = particles.position[i];
        const CollisionPlane* hit = nullptr;
        for (const CollisionPlane& plane : m_State->collisionPlanes)
        {
            if (Dot(plane.normal, position) + plane.distance <= radius)
            {
                hit = &plane;
                break;
            }
        }
        const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
        const float towards = hit != nullptr ? Dot(hit->normal, v) : 0.0f;
        if (hit == nullptr || towards == 0.0f)
        {
            ++i;
            continue;
        }
        const Vector3f& n = hit->normal;
        const float dist = Dot(n, position) + hit->distance;
        const Vector3f contact = position + v * (-(dist - radius) / towards);
        // Position: mirrored about the plane, damped, flattened by the bounce.
        const Vector3f e = position - contact;
        const Vector3f mirrored = (e - n * (2.0f * Dot(e, n))) * keep;
        particles.position[i] = contact + mirrored - n * (flatten * Dot(n, mirrored));
        // Velocity likewise; the animated part is rebuilt next step.
        const Vector3f reflected = (v - n * (2.0f * Dot(v, n))) * keep;
        particles.velocity[i] = reflected - n * (flatten * Dot(n, reflected)) - particles.animatedVelocity[i];
        if (m_SubModule->enabled)
        {
            for (const SubEmitterEntry& entry : m_State->subEmitters[SubModule::kKindCollision])
            {
                EmissionAccumulator pair;
                SubEmit(pair, entry, particles, SubModule::kKindCollision, i, 0.0f, 0.0001f, 1.0f);
            }
        }
        particles.lifetime[i] -= module.energyLossOnCollision * particles.startLifetime[i];
        // Plane contacts have no receiver and are never recorded.
        if (particles.lifetime[i] < 0.0f ||
            SqrMagnitude(particles.velocity[i] + particles.animatedVelocity[i]) < minKillSpeed2)
        {
            KillParticle(particles, i);
            continue;
        }
        ++i;
    }
}
