/*
 * Brings up the engine once for the test program and builds the objects the animation tests work
 * on. The environment is registered while static objects are initialised, so its SetUp runs before
 * the first test; the builders rely on it.
 */
#include "Tests/Animation/AnimationTestSupport.h"

#include <gtest/gtest.h>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Tests/Support/StandInHostServices.h"

namespace AnimationTests
{
namespace
{
class EngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Host, main thread and thread memory are set before the init callbacks and the engine
        // start. The asserts end the setup at the first failed stage.
        SetIHost(&TestSupport::GetStandInHostServices());
        Thread::SetMainThreadID();
        InitializeThreadMemory();
        RunInitCallbacks();
        ASSERT_TRUE(InitializeEngine());
        ASSERT_TRUE(InitializeEngineGraphics());
        // States and components read the frame time.
        if (GetManagerPtrByIndex(kTimeManagerSlot) == nullptr)
            SetManagerByIndex(kTimeManagerSlot, static_cast<GameManager*>(NewObject(ClassID::TimeManager)));
    }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace

Object* NewObject(int classID)
{
    Object* object = Object::CreateObjectByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(4);
    return object;
}

Ardyn::GameObject& NewGameObject(const char* name, Transform* parent, const char* component)
{
    // The null pointer ends the list of component names. A null component ends it one place
    // earlier, leaving just the Transform.
    Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", component, nullptr);
    if (parent != nullptr)
        TransformOf(*gameObject).SetParent(parent);
    return *gameObject;
}
} // namespace AnimationTests
