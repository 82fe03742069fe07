/*
 * Checks the helpers that build game objects from a primitive type, from a script call or from a
 * list of component class names. Each test creates objects, then compares their components, name,
 * active state or hide flags with fixed expectations. Where log output matters, an
 * EngineLogCapture is opened just before the call under test and its entries are counted
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Objects/SceneOperationsTestSupport.h"

namespace SceneOperationsTests
{
namespace
{
typedef SceneOperationsTest GameObjectUtilityTest;

int CountGameObjects()
{
    // With a null output list the call only returns the count.
    return Object::FindAllDerivedObjects(ClassID::GameObject, nullptr, false);
}

TEST_F(GameObjectUtilityTest, PrimitivesGetTheirMeshFilterColliderAndRenderer)
{
    struct Case
    {
        int type;
        const char* name;
        // Compared as whole vectors, so order matters: the collider sits between the mesh filter
        // and the renderer.
        std::vector<int> components;
        // Checked against both the capsule message count and the total entry count, so an
        // unrelated log entry fails the case too.
        int errors;
    };
    const int T = ClassID::Transform;
    const int filter = ClassID::MeshFilter;
    const int renderer = ClassID::MeshRenderer;
    const Case cases[] = {
        {kPrimitiveSphere, "Sphere", {T, filter, ClassID::SphereCollider, renderer}, 0},
        // This build's class list does not keep the capsule collider.
        {kPrimitiveCapsule, "Capsule", {T, filter, renderer}, 1},
        {kPrimitiveCylinder, "Cylinder", {T, filter, renderer}, 1},
        {kPrimitiveCube, "Cube", {T, filter, ClassID::BoxCollider, renderer}, 0},
        {kPrimitivePlane, "Plane", {T, filter, ClassID::MeshCollider, renderer}, 0},
        {kPrimitiveQuad, "Quad", {T, filter, ClassID::MeshCollider, renderer}, 0},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps the counts apart; with a shared one the cylinder would
        // see the capsule's entry as well as its own.
        EngineLogCapture capture;
        Ardyn::GameObject* primitive = CreatePrimitive(c.type);
        ASSERT_NE(primitive, nullptr) << c.name;
        EXPECT_STREQ(primitive->GetName(), c.name);
        EXPECT_EQ(ComponentClasses(*primitive), c.components) << c.name;
        EXPECT_TRUE(primitive->IsActive()) << c.name;
        EXPECT_EQ(capture.Count("Can't add component because class 'CapsuleCollider' doesn't exist!"),
                  c.errors)
            << c.name;
        EXPECT_EQ(capture.EntryCount(), c.errors) << c.name;
    }
}

TEST_F(GameObjectUtilityTest, AnUnknownPrimitiveTypeCreatesNothing)
{
    // Comparing the counts catches a game object that is made first and then abandoned when the
    // type is rejected.
    const int before = CountGameObjects();
    EXPECT_EQ(CreatePrimitive(6), nullptr);
    EXPECT_EQ(CreatePrimitive(-1), nullptr);
    EXPECT_EQ(CountGameObjects(), before);
}

TEST_F(GameObjectUtilityTest, ScriptsCreateGameObjectsWithATransform)
{
    // A null name is accepted and replaced by the default one.
    Ardyn::GameObject* unnamed = CreateGameObjectFromScript(nullptr);
    EXPECT_STREQ(unnamed->GetName(), "New Game Object");
    EXPECT_EQ(ComponentClasses(*unnamed), std::vector<int>{ClassID::Transform});
    EXPECT_TRUE(unnamed->IsActive());
    EXPECT_STREQ(CreateGameObjectFromScript("Named")->GetName(), "Named");
}

TEST_F(GameObjectUtilityTest, ARefusedScriptAddComponentIsAPlainLogLine)
{
    Ardyn::GameObject* gameObject = CreateGameObject("Obj", "Transform", "MeshRenderer", nullptr);
    // Opened after the setup, so the single entry expected below can come only from the refused
    // add.
    EngineLogCapture capture;
    EXPECT_EQ(AddComponentFromScript(*gameObject, "MeshRenderer"), nullptr);
    const std::vector<EngineLogCapture::Entry> entries = capture.GetEntries();
    ASSERT_EQ(entries.size(), 1u);
    // A find result of 0 means the message starts with this text; anything may follow it.
    EXPECT_EQ(entries[0].message.find(
                  "Can't add component 'MeshRenderer' to Obj because such a component is already "
                  "added to the game object!"),
              0u);
    EXPECT_EQ(entries[0].mode, unsigned(kLogModeLog));
    EXPECT_EQ(entries[0].contextInstanceID, gameObject->GetInstanceID());
    // The refusal concerns the duplicate class alone, so the same object still takes a different
    // component.
    EXPECT_NE(AddComponentFromScript(*gameObject, "MeshFilter"), nullptr);
}

TEST_F(GameObjectUtilityTest, HiddenGameObjectsAreActivatedOnlyWhenAsked)
{
    // The hide flags reach the components as well as the game object.
    Ardyn::GameObject* hidden = CreateGameObjectWithHideFlags("Hidden", false, 1, "Transform", nullptr);
    EXPECT_FALSE(hidden->IsActive());
    EXPECT_EQ(hidden->GetHideFlags(), 1);
    EXPECT_EQ(hidden->GetComponentAtIndex(0)->GetHideFlags(), 1);
    // The first null ends the component list, so this object has no components, not even a
    // Transform.
    Ardyn::GameObject* shown = CreateGameObjectWithHideFlags("Shown", true, 1, nullptr, nullptr);
    EXPECT_TRUE(shown->IsActive());
    EXPECT_EQ(shown->GetComponentCount(), 0);
}
} // namespace
} // namespace SceneOperationsTests
