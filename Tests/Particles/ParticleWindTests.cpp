/*
 * Checks wind at two levels: the wind a zone gives a box, and the velocity ExternalForcesModule
 * adds to particles. The fixture builds zones and puts them on the list that all of WindZones
 * works from, so that list must be empty again when a test ends. The module reads a snapshot in
 * the system state instead: PrepareWindZones takes it, Update applies it over a range of
 * particles, and ReleaseWindZones empties it. The last test runs that whole path through a playing
 * system.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/OverLifetimeModules.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemState.h"
#include "Runtime/Particles/WindZones.h"
#include "Tests/Particles/ParticleSimulationSupport.h"

using namespace ParticleTests;

namespace
{
// Zones on game objects, listed for one test and unlisted after it.
class ParticleWind : public ParticleSimulation
{
protected:
    void TearDown() override
    {
        // Unlisting comes first, while the zones still exist: m_Zones is destroyed with the
        // fixture, after TearDown. A zone left listed would add its wind to the next test.
        WindZones::Clear();
        ParticleSimulation::TearDown();
    }
    // Turbulence 0.5 and radius 10 are the same for every zone, and the expected values below are
    // worked out from them. With the default pulse magnitude of 0 the wind does not change with
    // time. The zone is listed last, once its fields and position are set.
    WindZone& Zone(int mode, const Vector3f& position, float windMain, float pulseMagnitude = 0.0f)
    {
        m_Zones.emplace_back(new WindZone());
        WindZone& zone = *m_Zones.back();
        zone.mode = mode;
        zone.windMain = windMain;
        zone.windTurbulence = 0.5f;
        zone.windPulseMagnitude = pulseMagnitude;
        // Dividing by pi makes one second advance the pulse by one phase unit, which the
        // comparison of boxes 10 apart depends on.
        zone.windPulseFrequency = 1.0f / 3.1415927f;
        zone.radius = 10.0f;
        zone.gameObject = &Keep(NewGameObject("Zone"));
        TransformOf(*zone.gameObject).SetPosition(position);
        WindZones::Add(zone);
        return zone;
    }

    // Held by pointer so that a zone keeps its address when the vector grows; the tests keep
    // references to earlier zones while adding later ones.
    std::vector<std::unique_ptr<WindZone>> m_Zones;
};

// The first three components are the wind and the fourth is the turbulence.
void ExpectNear(const Vector4f& expected, const Vector4f& actual)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-4f) << "component " << i;
}

// n still particles at the given positions, moving at zero.
ParticleSystemParticles Still(std::initializer_list<Vector3f> positions)
{
    ParticleSystemParticles p;
    p.Resize(positions.size());
    size_t i = 0;
    for (const Vector3f& position : positions)
    {
        p.position[i] = position;
        // Starting from zero means that any velocity found later is exactly what the module added.
        p.velocity[i] = Vector3f(0, 0, 0);
        ++i;
    }
    return p;
}
} // namespace

TEST_F(ParticleWind, AZoneBlowsAlongItsAxisOrFromItsCentre)
{
    // The second argument is the half size, so this box reaches from -1 to 1 and a zone at z = 13
    // is 12 from its face.
    const AABB origin(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    WindZone& directional = Zone(WindZone::kDirectional, Vector3f(50, 0, 0), 2.0f);
    // A directional zone blows along its own z axis wherever it stands, so x = 50 plays no part,
    // and without a pulse neither does the time of 3.
    ExpectNear(Vector4f(0, 0, 2, 0.5f), WindZones::ComputeWind(directional, origin, 3.0f));
    // A quarter turn about y, which takes the z axis to x.
    TransformOf(*directional.gameObject).SetRotation(Quaternionf(0.0f, 0.7071068f, 0.0f, 0.7071068f));
    ExpectNear(Vector4f(2, 0, 0, 0.5f), WindZones::ComputeWind(directional, origin, 3.0f));
    // Phase 0: 1 + 0.333 × 3.
    directional.windPulseMagnitude = 1.0f;
    // The pulse scales the turbulence as well as the wind: 2 becomes 3.998 and 0.5 becomes 0.9995.
    ExpectNear(Vector4f(2 * 1.999f, 0, 0, 0.5f * 1.999f), WindZones::ComputeWind(directional, origin, 0.0f));
    // Boxes 10 apart along x see the pulse one phase unit (here one second) apart.
    const AABB along(Vector3f(10, 0, 0), Vector3f(1, 1, 1));
    ExpectNear(WindZones::ComputeWind(directional, origin, 1.0f), WindZones::ComputeWind(directional, along, 0.0f));

    WindZone& spherical = Zone(WindZone::kSpherical, Vector3f(0, 0, 13), 4.0f);
    // 12 from the box's face, radius 10: nothing.
    ExpectNear(Vector4f(0, 0, 0, 0), WindZones::ComputeWind(spherical, origin, 0.0f));
    // Inside the box: full strength towards the raised centre (0, 0.5, 0).
    TransformOf(*spherical.gameObject).SetPosition(Vector3f(0, -0.5f, 0));
    ExpectNear(Vector4f(0, 4, 0, 0.5f), WindZones::ComputeWind(spherical, origin, 0.0f));
    // 5 from the face: a = 1 - 25/100.
    TransformOf(*spherical.gameObject).SetPosition(Vector3f(0, 0.5f, 6));
    // The zone is level with the raised centre, so the wind has no y part: 4 × 0.75 = 3 away from
    // the zone, and turbulence 0.5 × 0.75 = 0.375.
    ExpectNear(Vector4f(0, 0, -3, 0.375f), WindZones::ComputeWind(spherical, origin, 0.0f));
}

TEST_F(ParticleWind, TheSumOverTheListAddsEveryZoneAndAnEmptyListGivesNothing)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    ExpectNear(Vector4f(0, 0, 0, 0), WindZones::ComputeWindSum(box));
    EXPECT_EQ(0, WindZones::Count());
    WindZone& a = Zone(WindZone::kDirectional, Vector3f(0, 0, 0), 1.0f);
    Zone(WindZone::kDirectional, Vector3f(0, 0, 0), 2.0f);
    EXPECT_EQ(2, WindZones::Count());
    // Turbulence adds up like the wind: 1 + 2 = 3 and 0.5 + 0.5 = 1.
    ExpectNear(Vector4f(0, 0, 3, 1.0f), WindZones::ComputeWindSum(box));
    // This only unlists the zone; m_Zones still owns it.
    WindZones::Remove(a);
    ExpectNear(Vector4f(0, 0, 2, 0.5f), WindZones::ComputeWindSum(box));
    // A zone that goes away leaves the list.
    m_Zones.pop_back();
    // The destroyed zone was the last one listed, since the first had already been removed, so the
    // count drops from 1 to 0.
    EXPECT_EQ(0, WindZones::Count());
}

TEST_F(ParticleWind, ExternalForcesPushAlongAZonesUnnormalizedAxis)
{
    ExternalForcesModule module;
    module.multiplier = 0.5f;
    ParticleSystemReadOnlyState ro;
    ro.moveWithTransform = false;
    ParticleSystemState state;
    ParticleSystemParticles p = Still({{0, 0, 0}, {5, 5, 5}});
    // No zones: an empty snapshot that changes nothing.
    ExternalForcesModule::PrepareWindZones(state);
    EXPECT_EQ(0, state.windZoneCount);
    // The two numbers are a range of particle indices, first included and last excluded.
    module.Update(ro, state, p, 0, 2, 0.1f);
    EXPECT_EQ(Vector3f(0, 0, 0), p.velocity[0]);

    WindZone& zone = Zone(WindZone::kDirectional, Vector3f(0, 0, 0), 2.0f);
    ExternalForcesModule::PrepareWindZones(state);
    ASSERT_EQ(1, state.windZoneCount);
    // Each step adds 2 × 0.5 × 0.1 s = 0.1, so the third leaves 0.3. Particle 1 stands away from
    // the zone to show that distance does not matter here.
    for (int step = 1; step <= 3; ++step)
    {
        module.Update(ro, state, p, 0, 2, 0.1f);
        EXPECT_NEAR(0.1f * float(step), p.velocity[1].z, 1e-6f);
    }
    // Scaled by 2, the axis doubles the push.
    TransformOf(*zone.gameObject).SetLocalScale(Vector3f(2, 2, 2));
    // Update works from the snapshot, so a changed transform needs a new one. It replaces the old
    // snapshot: if it were added to it, the push would be 0.1 + 0.2 = 0.3.
    ExternalForcesModule::PrepareWindZones(state);
    p = Still({{0, 0, 0}});
    module.Update(ro, state, p, 0, 1, 0.1f);
    EXPECT_NEAR(0.2f, p.velocity[0].z, 1e-6f);
    ExternalForcesModule::ReleaseWindZones(state);
    EXPECT_EQ(0, state.windZoneCount);
    EXPECT_EQ(0u, state.windZoneSnapshots.size());
}

// The module pulls particles towards a spherical zone, whereas ComputeWind blows away from it.
TEST_F(ParticleWind, ASphericalZonePullsWithinItsRadiusWhenItReachesTheBounds)
{
    // The multiplier keeps its default, which has to be 1 for the velocities below to hold.
    ExternalForcesModule module;
    ParticleSystemReadOnlyState ro;
    ro.moveWithTransform = false;
    ParticleSystemState state;
    state.boundsMin = Vector3f(-1, -1, -1);
    state.boundsMax = Vector3f(1, 1, 1);
    Zone(WindZone::kSpherical, Vector3f(0, 0, 5), 1.0f);
    ExternalForcesModule::PrepareWindZones(state);
    struct Case
    {
        const char* name;
        Vector3f position;
        Vector3f velocity;
    };
    // Strength 1, dt 1: (1 - (d/10)^2) towards (0, 0, 5).
    const Case cases[] = {
        {"at the centre", {0, 0, 5}, {0, 0, 0}},
        {"5 away", {0, 0, 0}, {0, 0, 0.75f}},
        {"at the radius", {0, 0, -5}, {0, 0, 0}},
        {"beyond it", {0, 0, -8}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystemParticles p = Still({c.position});
        module.Update(ro, state, p, 0, 1, 1.0f);
        EXPECT_NEAR(c.velocity.z, p.velocity[0].z, 1e-5f);
        EXPECT_EQ(0.0f, p.velocity[0].x);
    }
    // A sphere that misses the bounds touches nothing, not even a particle
    // inside the sphere outside the bounds.
    state.boundsMin = Vector3f(-1, -1, -20);
    // The nearest face is now 23 from the zone's centre, beyond its radius of 10. The particle is
    // only 3 from the centre and would otherwise gain 0.91. Update reads the bounds on each call,
    // so the snapshot need not be taken again.
    state.boundsMax = Vector3f(1, 1, -18);
    ParticleSystemParticles p = Still({{0, 0, 2}});
    module.Update(ro, state, p, 0, 1, 1.0f);
    EXPECT_EQ(Vector3f(0, 0, 0), p.velocity[0]);
}

TEST_F(ParticleWind, APlayingSystemFeelsTheWindAndReleasesItsSnapshot)
{
    Zone(WindZone::kDirectional, Vector3f(0, 0, 0), 4.0f);
    ParticleSystem& system = System();
    system.GetEmissionModule().rate.SetScalar(100.0f);
    // With no start speed and no shape, velocity along z can come only from the wind.
    system.GetInitialModule().startSpeed.SetScalar(0.0f);
    system.GetShapeModule().enabled = false;
    system.GetExternalForcesModule().enabled = true;
    system.UpdateImmediate(0.2f, false, false, 0);
    const ParticleSystemParticles& p = system.GetParticles();
    ASSERT_GT(p.GetParticleCount(), 5u);
    // The oldest particle has felt most of the 0.2 s at 4 a second squared.
    float most = 0.0f;
    for (size_t i = 0; i < p.GetParticleCount(); ++i)
    {
        // A particle born at the very end may not have been pushed yet, so zero is allowed.
        EXPECT_GE(p.velocity[i].z, 0.0f);
        most = std::max(most, p.velocity[i].z);
    }
    EXPECT_GT(most, 0.6f);
    EXPECT_LE(most, 0.8f + 1e-5f);
    // The update takes and releases the snapshot itself, so none is left between updates.
    EXPECT_EQ(0, system.GetState().windZoneCount);
}
