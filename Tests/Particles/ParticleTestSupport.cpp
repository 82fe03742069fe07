/*
 * Brings the engine up through a googletest global environment and builds the game objects that
 * the particle tests work on. The environment registers itself during static initialization, and
 * googletest runs its SetUp before the first test. The builders create engine objects, so they may
 * be called only once that SetUp has succeeded.
 */
#include "Tests/Particles/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/StandInHostServices.h"

namespace ParticleTests
{
namespace
{
class EngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        SetIHost(&TestSupport::GetStandInHostServices());
        Thread::SetMainThreadID();
        InitializeThreadMemory();
        RunInitCallbacks();
        // A failed ASSERT returns from SetUp at once, so graphics and the time manager are not
        // attempted on an engine that did not start.
        ASSERT_TRUE(InitializeEngine());
        ASSERT_TRUE(InitializeEngineGraphics());
        // A time manager already in the slot is kept. A new one is reset and told it is loaded
        // before the slot makes it visible.
        if (GetManagerPtrByIndex(kTimeManagerSlot) == nullptr)
        {
            Object* time = Object::CreateObjectByClassID(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
            time->Reset();
            time->OnLoaded(4);
            SetManagerByIndex(kTimeManagerSlot, static_cast<GameManager*>(time));
        }
    }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace

Ardyn::GameObject& NewGameObject(const char* name, Transform* parent, const char* component)
{
    // The null ends the list of component names. When component is null the list ends right after
    // Transform, which gives an object with a Transform alone.
    Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", component, nullptr);
    if (parent != nullptr)
        TransformOf(*gameObject).SetParent(parent);
    return *gameObject;
}

ParticleSystem& NewParticleSystem(const char* name, Transform* parent)
{
    return *NewGameObject(name, parent, "ParticleSystem").QueryComponent<ParticleSystem>();
}

ParticleSystemRenderer* RendererOf(ParticleSystem& system)
{
    return system.GetGameObject()->QueryComponent<ParticleSystemRenderer>();
}
} // namespace ParticleTests
