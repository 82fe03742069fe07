#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemState.h"
#include "Tests/Particles/ParticleSimulationSupport.h"

using namespace ParticleTests;

namespace
{
// A system that emits nothing, colliding with a ground plane at y 0.
class ParticlePlanes : public ParticleSimulation
{
protected:
    ParticleSystem& Grounded(float bounce, float dampen = 0.0f)
    {
        ParticleSystem& system = System();
        system.GetEmissionModule().rate.SetScalar(0.0f);
        system.GetReadOnlyState().moveWithTransform = false;
        CollisionModule& collision = system.GetCollisionModule();
        collision.enabled = true;
        collision.type = CollisionModule::kTypePlanes;
        collision.bounce = bounce;
        collision.dampen = dampen;
        collision.particleRadius = 0.01f;
        Ardyn::GameObject& ground = Keep(NewGameObject("Ground"));
        collision.planes[0] = &TransformOf(ground);
        return system;
    }
    // One particle of start lifetime 10 at position moving at velocity.
    static void Place(ParticleSystem& system, const Vector3f& position, const Vector3f& velocity)
    {
        ParticleSystemParticles& p = system.GetParticles();
        p.Resize(1);
        p.position[0] = position;
        p.velocity[0] = velocity;
        p.animatedVelocity[0] = Vector3f(0, 0, 0);
        p.startLifetime[0] = 10.0f;
        p.lifetime[0] = 10.0f;
        p.size[0] = 1.0f;
        p.randomSeed[0] = 7;
    }
    // One step of 0.02 s.
    static void Step(ParticleSystem& system)
    {
        system.PrepareForUpdate(0.02f, false);
        system.Update(system.GetParticles(), 0.02f, false, false, 0);
    }
};

void ExpectNear(const Vector3f& expected, const Vector3f& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-4f);
    EXPECT_NEAR(expected.y, actual.y, 1e-4f);
    EXPECT_NEAR(expected.z, actual.z, 1e-4f);
}
} // namespace

TEST_F(ParticlePlanes, AParticleBouncesOffAPlaneWithItsBounceAndDamping)
{
    struct Case
    {
        const char* name;
        float bounce, dampen;
        Vector3f velocity;
        Vector3f after;
        float y; // the height after the step
    };
    // From y 0.015 a step of 0.02 s at -1 reaches -0.005; the contact is at
    // the radius, 0.01, and the 0.015 beyond it comes back mirrored.
    const Case cases[] = {
        {"head-on, bounce 1", 1.0f, 0.0f, {0, -1, 0}, {0, 1, 0}, 0.025f},
        {"bounce 0 slides", 0.0f, 0.0f, {1, -1, 0}, {1, 0, 0}, 0.01f},
        {"dampen 0.5 halves", 1.0f, 0.5f, {0, -1, 0}, {0, 0.5f, 0}, 0.0175f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = Grounded(c.bounce, c.dampen);
        Place(system, Vector3f(0, 0.015f, 0), c.velocity);
        Step(system);
        ASSERT_EQ(1u, system.GetParticles().GetParticleCount());
        ExpectNear(c.after, system.GetParticles().velocity[0]);
        EXPECT_NEAR(c.y, system.GetParticles().position[0].y, 1e-4f);
    }
}

TEST_F(ParticlePlanes, CollisionsCostLifetimeAndKillSlowParticles)
{
    ParticleSystem& system = Grounded(1.0f);
    system.GetCollisionModule().energyLossOnCollision = 0.5f;
    Place(system, Vector3f(0, 0.015f, 0), Vector3f(0, -1, 0));
    Step(system);
    ASSERT_EQ(1u, system.GetParticles().GetParticleCount());
    EXPECT_NEAR(10.0f - 0.02f - 5.0f, system.GetParticles().lifetime[0], 1e-4f);
    system.GetParticles().position[0] = Vector3f(0, 0.015f, 0);
    system.GetParticles().velocity[0] = Vector3f(0, -1, 0);
    Step(system);
    EXPECT_EQ(0u, system.GetParticles().GetParticleCount());

    // Leaving at 1.5 with a kill speed of 2.
    ParticleSystem& slow = Grounded(1.0f);
    slow.GetCollisionModule().minKillSpeed = 2.0f;
    Place(slow, Vector3f(0, 0.02f, 0), Vector3f(0, -1.5f, 0));
    Step(slow);
    EXPECT_EQ(0u, slow.GetParticles().GetParticleCount());
    // Above the plane nothing happens.
    Place(slow, Vector3f(0, 1, 0), Vector3f(0, -1.5f, 0));
    Step(slow);
    ASSERT_EQ(1u, slow.GetParticles().GetParticleCount());
    ExpectNear(Vector3f(0, -1.5f, 0), slow.GetParticles().velocity[0]);
}

TEST_F(ParticlePlanes, PlanesComeFromTheResolvingReferencesInSimulationSpace)
{
    ParticleSystem& system = Grounded(1.0f);
    CollisionModule& collision = system.GetCollisionModule();
    // A reference to nothing gives one plane fewer.
    collision.planes[1].SetInstanceID(987654);
    Ardyn::GameObject& wall = Keep(NewGameObject("Wall"));
    TransformOf(wall).SetPosition(Vector3f(3, 0, 0));
    TransformOf(wall).SetRotation(Quaternionf(0.0f, 0.0f, 0.7071068f, 0.7071068f));
    collision.planes[2] = &TransformOf(wall);
    system.PrepareForUpdate(0.02f, false);
    const dynamic_array<CollisionPlane>& planes = system.GetState().collisionPlanes;
    ASSERT_EQ(2u, planes.size());
    ExpectNear(Vector3f(0, 1, 0), planes[0].normal);
    EXPECT_NEAR(0.0f, planes[0].distance, 1e-6f);
    // The wall's up axis turned a quarter about z points along -x: -x + 3 = 0.
    ExpectNear(Vector3f(-1, 0, 0), planes[1].normal);
    EXPECT_NEAR(3.0f, planes[1].distance, 1e-5f);

    // A system moving with its transform at y 5 sees the ground 5 below.
    system.GetReadOnlyState().moveWithTransform = true;
    TransformOf(*system.GetGameObject()).SetPosition(Vector3f(0, 5, 0));
    system.PrepareForUpdate(0.02f, false);
    ExpectNear(Vector3f(0, 1, 0), planes[0].normal);
    EXPECT_NEAR(5.0f, planes[0].distance, 1e-5f);
}

TEST_F(ParticlePlanes, PlaneContactsNeverRecordEventsAndFireCollisionSubEmitters)
{
    ParticleSystem& system = Grounded(1.0f);
    system.GetCollisionModule().collisionMessages = true;
    ParticleSystem& sparks = System(2);
    sparks.GetEmissionModule().rate.SetScalar(0.0f);
    sparks.GetEmissionModule().m_BurstCount = 1;
    sparks.GetEmissionModule().burstTimes[0] = 0.0f;
    sparks.GetEmissionModule().burstCounts[0] = 3;
    SubModule& sub = system.GetSubModule();
    sub.enabled = true;
    sub.GetReference(SubModule::kKindCollision, 0) = &sparks;
    Place(system, Vector3f(0, 0.015f, 0), Vector3f(0, -1, 0));
    system.UpdateImmediate(0.02f, false, false, 0);
    ASSERT_EQ(1u, system.GetParticles().GetParticleCount());
    EXPECT_TRUE(system.GetParticles().RecordsCollisionEvents());
    EXPECT_TRUE(system.GetParticles().CurrentEvents().empty());
    // Emitted at once into the target's new particles.
    sparks.MergeNewParticles();
    EXPECT_EQ(3u, sparks.GetParticles().GetParticleCount());
}

TEST_F(ParticlePlanes, CollisionMessagesSkipGoneReceiversAndRestoreTheDestroyRule)
{
    ParticleSystem& system = Grounded(1.0f);
    system.GetCollisionModule().collisionMessages = true;
    system.Play(false);
    Ardyn::GameObject& target = Keep(NewGameObject("Target"));
    ParticleSystemParticles& p = system.GetParticles();
    p.SetRecordsCollisionEvents(true);
    ParticleCollisionEvent event{};
    event.receiverInstanceID = 987655;
    p.AppendEvent(event);
    event.receiverInstanceID = TransformOf(target).GetInstanceID();
    for (int k = 0; k < 40; ++k)
        p.AppendEvent(event);
    SetDestroyImmediateForbidden(false);
    ParticleSystem::EndUpdateAll();
    EXPECT_FALSE(IsDestroyImmediateForbidden());
    // The frame's events were walked and the next frame starts empty.
    EXPECT_EQ(41u, p.PreviousEvents().size());
    EXPECT_TRUE(p.CurrentEvents().empty());
}
