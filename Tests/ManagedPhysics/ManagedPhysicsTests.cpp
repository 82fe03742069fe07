// The 3D physics bindings driven from C# in the embedded runtime: each case
// builds a small scene natively, runs a method of the suite's script
// assembly on it, and checks what reached the engine.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
// The suite's host starts the runtime and the engine in main; the bindings
// and the Bullet kit must be in place before it does.
const bool gBindingsInstalled = (SetEngineInternalCallRegistration(RegisterAllInternalCalls), true);
const bool gKitInstalled = (InstallPlatformPhysicsKit(), true);

MonoImage* ScriptImage()
{
    static MonoImage* image = nullptr;
    if (image == nullptr)
    {
        std::string path = ManagedTestHost::GetDataFolder() + "/Managed/PhysicsScripts.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }
    return image;
}

// Runs a static method of RaycastCases; the text of the exception it
// throws, or "" when it returns.
std::string RunCase(const char* methodName)
{
    MonoImage* image = ScriptImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "PhysicsScripts", "RaycastCases") : nullptr;
    if (klass == nullptr)
        return "no class RaycastCases";
    MonoMethod* method = mono_class_get_method_from_name(klass, methodName, 0);
    if (method == nullptr)
        return std::string("no method ") + methodName;
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, nullptr, nullptr, &exception);
    if (exception == nullptr)
        return std::string();
    MonoObject* inner = nullptr;
    return ScriptingStringToStdString(mono_object_to_string(exception, &inner));
}

class ManagedPhysics : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gBindingsInstalled && gKitInstalled);
        ASSERT_NE(GetPhysicsScene(), nullptr);
    }

    void TearDown() override
    {
        for (int id : m_Created)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
        if (PhysicsManager* manager = GetPhysicsManager())
            manager->SetGravity(Vector3f(0, -9.81f, 0));
    }

    Ardyn::GameObject& Make(const char* name, const Vector3f& position, const char* component)
    {
        Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        m_Created.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform()->SetPosition(position);
        AddComponentFromScript(*gameObject, component);
        return *gameObject;
    }

    void MakeWalls()
    {
        Make("Wall", Vector3f(0, 0, 5), "BoxCollider");
        Make("Hidden", Vector3f(3, 0, 5), "BoxCollider").SetLayer(2);
    }

    std::vector<int> m_Created;
};

TEST_F(ManagedPhysics, SceneRaysNameTheColliderOnceAndSkipWhatTheMaskLeavesOut)
{
    MakeWalls();
    EXPECT_EQ(RunCase("SceneRays"), "");
}

TEST_F(ManagedPhysics, ColliderRaysAndBoundsReadTheShape)
{
    MakeWalls();
    EXPECT_EQ(RunCase("ColliderRays"), "");
}

TEST_F(ManagedPhysics, ADestroyedColliderRaisesNullReference)
{
    MakeWalls();
    EXPECT_EQ(RunCase("DestroyedColliderRaises"), "");
}

TEST_F(ManagedPhysics, GravityFromScriptsReachesTheKitScene)
{
    EXPECT_EQ(RunCase("GravityReachesTheScene"), "");
    const NxVec3 gravity = GetPhysicsScene()->getGravity();
    EXPECT_FLOAT_EQ(gravity.x, 1);
    EXPECT_FLOAT_EQ(gravity.y, -2);
    EXPECT_FLOAT_EQ(gravity.z, 3);
}
} // namespace
