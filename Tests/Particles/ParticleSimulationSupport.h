#pragma once

// A particle-system fixture for the simulation tests: systems on game
// objects that are destroyed after each test, played by hand.

#include <vector>

#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Tests/Particles/ParticleTestSupport.h"

namespace ParticleTests
{
class ParticleSimulation : public ::testing::Test
{
protected:
    void TearDown() override { DestroyKept(); }
    // A parent takes its children with it, so each one is looked up first.
    void DestroyKept()
    {
        for (int instanceID : m_GameObjects)
            if (Object* gameObject = FindObjectForInstanceID(instanceID))
                DestroyObjectImmediate(gameObject);
        m_GameObjects.clear();
    }
    // A playing system whose random streams start from the given value, at
    // the start of its cycle.
    ParticleSystem& System(uint32_t seed = 1, Transform* parent = nullptr)
    {
        ParticleSystem& system = NewParticleSystem("System", parent);
        m_GameObjects.push_back(system.GetGameObject()->GetInstanceID());
        system.GetReadOnlyState().randomSeed = seed;
        system.GetInitialModule().Seed(seed);
        system.GetShapeModule().Seed(seed);
        ParticleSystemState& state = system.GetState();
        state.playing = true;
        state.stopped = false;
        return system;
    }
    Ardyn::GameObject& Keep(Ardyn::GameObject& gameObject)
    {
        m_GameObjects.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    std::vector<int> m_GameObjects;
};
} // namespace ParticleTests
