#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemState.h"
#include "Runtime/Player/ModuleInterfaces/IRaycast.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Tests/Particles/ParticleSimulationSupport.h"
#include "Tests/Support/MonoBehaviourStandIn.h"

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

// The common "spawn an impact effect" handler: while the messages are sent,
// a handler starts new systems (the active list grows and moves); every
// system with events still sends its messages once, and the new ones wait
// for the next frame.
TEST_F(ParticlePlanes, HandlersThatStartNewSystemsDoNotBreakTheMessagePass)
{
    Ardyn::GameObject& target = Keep(NewGameObject("Target"));
    std::vector<int> heard(3, 0);
    for (int k = 0; k < 3; ++k)
    {
        ParticleSystem& system = Grounded(1.0f);
        system.GetCollisionModule().collisionMessages = true;
        system.Play(false);
        ParticleSystemParticles& p = system.GetParticles();
        p.SetRecordsCollisionEvents(true);
        ParticleCollisionEvent event{};
        event.receiverInstanceID = TransformOf(target).GetInstanceID();
        p.AppendEvent(event);
        auto* script = static_cast<TestSupport::MonoBehaviour*>(
            AddComponentFromScript(*system.GetGameObject(), "MonoBehaviour"));
        int* count = &heard[size_t(k)];
        script->onMessage = [this, count](const std::string& received)
        {
            if (received != "OnParticleCollision")
                return;
            ++*count;
            for (int n = 0; n < 64; ++n)
                System().Play(false);
        };
    }
    ParticleSystem::EndUpdateAll();
    EXPECT_EQ((std::vector<int>{1, 1, 1}), heard);
}

namespace
{
// A ground at y 0 answering segment casts: a segment from above to below it
// hits where it crosses, collider 11 on body 12, unless the ground is gone.
class FakeGround : public IRaycast
{
public:
    FakeGround() : previous(GetIRaycast()) { SetIRaycast(this); }
    ~FakeGround() override { SetIRaycast(previous); }
    int RaycastSegments(const Segment* segments, size_t count, SegmentHit* results, int, bool staticOnly) override
    {
        batches.emplace_back();
        staticFlags.push_back(staticOnly);
        int found = 0;
        for (size_t k = 0; k < count; ++k)
        {
            batches.back().push_back(segments[k]);
            const Segment& s = segments[k];
            if (!present || !(s.start.y > 0.0f && s.end.y <= 0.0f))
                continue;
            const float t = s.start.y / (s.start.y - s.end.y);
            results[found].segmentIndex = int(k);
            results[found].hitInfo = HitInfo{s.start + (s.end - s.start) * t, Vector3f(0, 1, 0), 11, 12};
            ++found;
        }
        return found;
    }
    bool Raycast(const Vector3f&, const Vector3f&, float, int, HitInfo&) override { return false; }

    IRaycast* previous;
    bool present = true;
    std::vector<std::vector<Segment>> batches;
    std::vector<bool> staticFlags;
};

ParticleSystem& World(ParticleSystem& system, int quality)
{
    CollisionModule& collision = system.GetCollisionModule();
    collision.type = CollisionModule::kTypeWorld;
    collision.quality = quality;
    collision.planes[0] = PPtr<Transform>();
    return system;
}

// Particles of start lifetime 10 at the positions, all moving at velocity.
void PlaceAll(ParticleSystem& system, const std::vector<Vector3f>& positions, const Vector3f& velocity)
{
    ParticleSystemParticles& p = system.GetParticles();
    p.Resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
    {
        p.position[i] = positions[i];
        p.velocity[i] = velocity;
        p.animatedVelocity[i] = Vector3f(0, 0, 0);
        p.startLifetime[i] = p.lifetime[i] = 10.0f;
        p.size[i] = 1.0f;
        p.randomSeed[i] = uint32_t(i + 1);
    }
}
} // namespace

TEST_F(ParticlePlanes, AtHighQualityEveryParticleIsCastAlongItsStep)
{
    FakeGround ground;
    ParticleSystem& system = World(Grounded(1.0f), 0);
    system.GetCollisionModule().collisionMessages = true;
    // Two falling through the ground in this step, one high above it.
    PlaceAll(system, {{0, 0.01f, 0}, {1, 0.015f, 0}, {2, 5, 0}}, Vector3f(0, -1, 0));
    Step(system);
    ASSERT_EQ(1u, ground.batches.size());
    EXPECT_FALSE(ground.staticFlags[0]);
    const std::vector<IRaycast::Segment>& rays = ground.batches[0];
    ASSERT_EQ(3u, rays.size());
    for (size_t k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        ExpectNear(Vector3f(float(k), k == 2 ? 5.0f : (k == 0 ? 0.01f : 0.015f), 0), rays[k].start);
        ExpectNear(rays[k].start + Vector3f(0, -0.02f, 0), rays[k].end);
    }
    const ParticleSystemParticles& p = system.GetParticles();
    ASSERT_EQ(3u, p.GetParticleCount());
    int up = 0;
    for (size_t i = 0; i < 3; ++i)
        up += p.velocity[i].y > 0.0f ? 1 : 0;
    EXPECT_EQ(2, up);
    ASSERT_EQ(2u, p.CurrentEvents().size());
    EXPECT_EQ(11, p.CurrentEvents()[0].colliderInstanceID);
    EXPECT_EQ(12, p.CurrentEvents()[0].receiverInstanceID);

    // A particle at rest casts a zero-length ray that finds nothing.
    PlaceAll(system, {{0, 0.005f, 0}}, Vector3f(0, 0, 0));
    Step(system);
    EXPECT_EQ(0.0f, system.GetParticles().velocity[0].y);
}

TEST_F(ParticlePlanes, AtMediumQualityTheBudgetIsCastInRoundRobin)
{
    FakeGround ground;
    ParticleSystem& system = World(Grounded(1.0f), 1);
    std::vector<Vector3f> high;
    for (int i = 0; i < 25; ++i)
        high.push_back(Vector3f(float(i), 50, 0));
    PlaceAll(system, high, Vector3f(0, 0, 0));
    const size_t expected[][2] = {{0, 10}, {10, 20}, {20, 25}, {0, 10}};
    for (const auto& range : expected)
    {
        system.PrepareForUpdate(0.02f, false);
        system.Update(system.GetParticles(), 0.02f, false, false, 10);
        ASSERT_FALSE(ground.batches.empty());
        const std::vector<IRaycast::Segment>& rays = ground.batches.back();
        ASSERT_EQ(range[1] - range[0], rays.size());
        EXPECT_EQ(range[0], size_t(rays.front().userData));
        EXPECT_TRUE(ground.staticFlags.back());
    }
}

TEST_F(ParticlePlanes, TheCacheRemembersPlanesPerCellAndHeading)
{
    FakeGround ground;
    ParticleSystem& system = World(Grounded(1.0f), 1);
    system.GetCollisionModule().voxelSize = 0.5f;
    // Particle 0 is cast (budget 1): its ray of 2 units reaches the ground.
    PlaceAll(system, {{0.1f, 0.3f, 0.1f}}, Vector3f(0, -1, 0));
    system.PrepareForUpdate(0.02f, false);
    system.Update(system.GetParticles(), 0.02f, false, false, 1);
    EXPECT_EQ(1u, system.GetCollisionModule().voxelCache.GetCount());
    // The ground goes away; no rays are left. In the same cell a particle
    // falling through y 0 this step still bounces off the cached plane, one
    // rising does not find it.
    ground.present = false;
    PlaceAll(system, {{0.2f, 0.01f, 0.2f}, {0.3f, -0.01f, 0.3f}}, Vector3f(0, -1, 0));
    system.GetParticles().velocity[1] = Vector3f(0, 1, 0);
    system.PrepareForUpdate(0.02f, false);
    system.Update(system.GetParticles(), 0.02f, false, false, 0);
    const ParticleSystemParticles& p = system.GetParticles();
    ASSERT_EQ(2u, p.GetParticleCount());
    EXPECT_NEAR(1.0f, p.velocity[0].y, 1e-5f);
    EXPECT_NEAR(1.0f, p.velocity[1].y, 1e-5f);
    EXPECT_GT(p.position[0].y, 0.0f);
    EXPECT_NEAR(0.01f, p.position[1].y, 1e-5f);
}
