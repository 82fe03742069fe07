#pragma once

// Starts the object model the way engine start-up does, with the build's
// object-model and data-only component classes and a suite's own test classes.

#include <gtest/gtest.h>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectClasses.h"

class ObjectTestEnvironment : public ::testing::Environment
{
public:
    typedef void RegisterTestClasses();
    explicit ObjectTestEnvironment(RegisterTestClasses* registerTestClasses)
        : m_RegisterTestClasses(registerTestClasses)
    {
    }

    void SetUp() override
    {
        Thread::SetMainThreadID();
        InitializeThreadMemory();
        RunInitCallbacks();
        RegisterObjectModelClasses();
        RegisterDataOnlyComponentClasses();
        m_RegisterTestClasses();
        RunClassRegistration();
        InitializeManagerContext();
        RunClassInitialization();
    }

private:
    RegisterTestClasses* m_RegisterTestClasses;
};

// Creates an object the way the engine does: factory, ID, Reset, OnLoaded(4).
template <class T>
T* CreateTestObject(MemoryLabel label = kMemBaseObject)
{
    Object* object = Object::CreateObjectByClassID(T::kClassID, 0, label, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    return static_cast<T*>(object);
}
