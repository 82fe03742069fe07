/*
 * Tests the link between native engine objects and their managed wrappers, and the rules that
 * scripts set through attributes on their classes. The wrapper tests create game objects, ask for
 * their wrappers and follow the pairs through comparison and destruction, reading the native
 * pointer and instance ID that a wrapper holds. The attribute tests take classes from the type
 * registry and the test scripts, and set a metadata check over a class and its bases beside what
 * the scripting host answers for the same classes.
 */
#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include <vector>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptClassAttributes.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/IScripting.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
// The internal call is registered as an untyped pointer, so nothing checks its signature. This
// function fixes it as two objects in and a mono_bool out.
mono_bool CompareBaseObjectsCall(MonoObject* a, MonoObject* b)
{
    return CompareBaseObjects(a, b);
}

// The managed == null of an engine object, as scripts write it. Its internal
// call belongs to the bindings, which this suite does not link: it is bound
// here to the scripting host's comparison the bindings call.
bool ManagedIsNull(MonoObject* wrapper)
{
    // The comma expression registers the call and then yields true. As the initialiser of a static
    // local it runs only on the first call of ManagedIsNull, and it stands before the invocation
    // because IsNull needs the call to be bound.
    static const bool bound = (mono_add_internal_call("ArdynEngine.Object::CompareBaseObjectsInternal",
                                                      reinterpret_cast<const void*>(&CompareBaseObjectsCall)),
                               true);
    (void)bound;
    void* arguments[1] = {wrapper};
    MonoObject* result = CallScriptingMethodByName(ManagedTestHost::FindClass("MonoTestScripts", "Thrower"),
                                                   "IsNull", arguments);
    return IsScriptingBooleanTrue(result);
}

TEST(ManagedWrappers, AnObjectGetsOneWrapperOfItsManagedClass)
{
    Ardyn::GameObject* gameObject = CreateGameObject("Wrapped", "Transform", nullptr);
    MonoObject* wrapper = ObjectToScriptingObject(gameObject);
    ASSERT_NE(nullptr, wrapper);
    // A second wrapper for the same object would break reference equality in scripts, so repeated
    // requests have to return the first one.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(wrapper, ObjectToScriptingObject(gameObject));
    EXPECT_EQ(wrapper, ScriptingWrapperForInstanceID(gameObject->GetInstanceID()));
    EXPECT_STREQ("GameObject", mono_class_get_name(mono_object_get_class(wrapper)));
    EXPECT_EQ(gameObject->GetInstanceID(), GetInstanceIDFromScriptingObject(wrapper));
    EXPECT_EQ(static_cast<Object*>(gameObject), GetCachedPtrFromScriptingObject(wrapper));
    EXPECT_EQ(wrapper, gameObject->GetCachedScriptingObject());

    // A component without a managed class of its own is seen as its base.
    MonoObject* transform = ObjectToScriptingObject(gameObject->GetComponentAtIndex(0));
    ASSERT_NE(nullptr, transform);
    EXPECT_STREQ("Transform", mono_class_get_name(mono_object_get_class(transform)));
    DestroyObjectImmediate(gameObject);
}

TEST(ManagedWrappers, ADestroyedObjectsWrapperComparesEqualToNull)
{
    Ardyn::GameObject* gameObject = CreateGameObject("Doomed", "Transform", nullptr);
    MonoObject* wrapper = ObjectToScriptingObject(gameObject);
    const int instanceID = gameObject->GetInstanceID();
    // The handle keeps the wrapper from being collected once its native object is gone, so the
    // checks after the destruction still read a valid managed object.
    const uint32_t keep = CreateScriptingGCHandle(wrapper);
    EXPECT_FALSE(ManagedIsNull(wrapper));
    EXPECT_TRUE(IsNativeObjectAlive(wrapper));

    DestroyObjectImmediate(gameObject);
    EXPECT_EQ(nullptr, GetCachedPtrFromScriptingObject(wrapper));
    // The wrapper keeps its instance ID, which finds nothing now.
    EXPECT_EQ(instanceID, GetInstanceIDFromScriptingObject(wrapper));
    EXPECT_FALSE(IsNativeObjectAlive(wrapper));
    // The managed reference itself is not null here. Scripts see it as null because the comparison
    // takes account of the native object behind the wrapper, which no longer exists.
    EXPECT_TRUE(ManagedIsNull(wrapper));
    EXPECT_TRUE(CompareBaseObjects(wrapper, nullptr));
    EXPECT_EQ(nullptr, ScriptingWrapperForInstanceID(instanceID));
    FreeScriptingGCHandle(keep);
}

TEST(ManagedWrappers, CompareBaseObjectsTable)
{
    Ardyn::GameObject* a = CreateGameObject("A", "Transform", nullptr);
    Ardyn::GameObject* b = CreateGameObject("B", "Transform", nullptr);
    MonoObject* wrapperA = ObjectToScriptingObject(a);
    MonoObject* wrapperB = ObjectToScriptingObject(b);
    // Live wrappers are equal only to themselves, and null equals null but no live wrapper,
    // whichever side it is on. A destroyed object's wrapper against null is covered by the test
    // before.
    struct Case
    {
        MonoObject* left;
        MonoObject* right;
        bool equal;
    } cases[] = {{nullptr, nullptr, true},
                 {wrapperA, nullptr, false},
                 {nullptr, wrapperA, false},
                 {wrapperA, wrapperA, true},
                 {wrapperA, wrapperB, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.equal, CompareBaseObjects(c.left, c.right));
    DestroyObjectImmediate(a);
    DestroyObjectImmediate(b);
}

TEST(ManagedWrappers, ManagedClassesMapToEngineClassIDs)
{
    ScriptingManager& manager = GetScriptingManager();
    ScriptingTypeRegistry& types = manager.GetTypeRegistry();
    EXPECT_EQ(ClassID::GameObject,
              ClassIDFromScriptingClass(types.GetType("ArdynEngine.dll", "ArdynEngine", "GameObject")));
    EXPECT_EQ(ClassID::Transform,
              ClassIDFromScriptingClass(types.GetType("ArdynEngine.dll", "ArdynEngine", "Transform")));
    // -1 is the answer for a class that stands for no engine class, whether it comes from the core
    // library or from the scripts.
    EXPECT_EQ(-1, ClassIDFromScriptingClass(mono_get_string_class()));
    EXPECT_EQ(-1, ClassIDFromScriptingClass(ManagedTestHost::FindClass("MonoTestScripts", "Thrower")));
}
} // namespace

namespace
{
TEST(ScriptAttributes, RequiredComponentsAndSingleInstanceComeFromTheScriptsAttributes)
{
    IScripting& scripting = GetIScripting();
    ScriptingTypeRegistry& types = GetScriptingManager().GetTypeRegistry();
    MonoClass* transform = types.GetType("ArdynEngine.dll", "ArdynEngine", "Transform");
    MonoClass* camera = types.GetType("ArdynEngine.dll", "ArdynEngine", "Camera");
    MonoClass* needsTransform = ManagedTestHost::FindClass("MonoTestScripts", "NeedsTransform");
    // NeedsMore has NeedsTransform among its bases. Its result below names the transform twice, so
    // duplicates are kept, and its length depends on the requirements found, whereas
    // NeedsTransform gives three slots with two of them null.
    MonoClass* needsMore = ManagedTestHost::FindClass("MonoTestScripts", "NeedsMore");

    // One attribute directly on a behaviour: all three slots, nulls kept.
    EXPECT_EQ((std::vector<MonoClass*>{transform, nullptr, nullptr}),
              scripting.GetRequiredComponentTypesOfClass(needsTransform));
    // Walking the bases: own requirements first, nulls dropped.
    EXPECT_EQ((std::vector<MonoClass*>{camera, transform, transform}),
              scripting.GetRequiredComponentTypesOfClass(needsMore));
    EXPECT_TRUE(
        scripting
            .GetRequiredComponentTypesOfClass(ManagedTestHost::FindClass("MonoTestScripts", "PlainStart"))
            .empty());

    // The class returned need not be the one asked about: for NeedsMore it is NeedsTransform,
    // which carries the single instance attribute.
    EXPECT_EQ(needsTransform, scripting.GetParentTypeDisallowingMultipleInclusion(needsMore));
    EXPECT_EQ(nullptr, scripting.GetParentTypeDisallowingMultipleInclusion(
                           ManagedTestHost::FindClass("MonoTestScripts", "PlainStart")));
}

TEST(ScriptAttributes, TheMetadataRulesOutOnlyClassesWhoseChainCarriesNoSuchAttribute)
{
    ScriptingTypeRegistry& types = GetScriptingManager().GetTypeRegistry();
    MonoClass* behaviour = types.GetType("ArdynEngine.dll", "ArdynEngine", "MonoBehaviour");
    MonoClass* requirement = types.GetType("ArdynEngine.dll", "ArdynEngine", "ComponentRequirementAttribute");
    MonoClass* single = types.GetType("ArdynEngine.dll", "ArdynEngine", "SingleInstanceAttribute");
    MonoClass* inEditor = types.GetType("ArdynEngine.dll", "ArdynEngine", "RunInEditorAttribute");
    MonoClass* needsTransform = ManagedTestHost::FindClass("MonoTestScripts", "NeedsTransform");
    MonoClass* inherits = ManagedTestHost::FindClass("MonoTestScripts", "InheritsTheRules");
    MonoClass* missing = ManagedTestHost::FindClass("MissingDependencyScripts", "CarriesMissingAttribute");
    ASSERT_NE(nullptr, inherits);
    ASSERT_NE(nullptr, missing);
    // The answers are not symmetrical. False means the attribute is absent from the classes
    // examined, so reflection can be skipped; true means only that it may be there, and the
    // attributes still have to be read.
    struct Case
    {
        const char* className;
        MonoClass* klass;
        MonoClass* attribute;
        // The walk up the bases ends before this class. InheritsTheRules takes its requirement
        // from NeedsTransform: with MonoBehaviour as the stop it is found, with NeedsTransform as
        // the stop it is not.
        MonoClass* stopAt;
        bool may;
    };
    // Doubt is answered with true. A null attribute class gives true even for PlainStart, which
    // carries no attributes, since a false would claim an absence that nothing established.
    const Case cases[] = {
        {"own attribute", needsTransform, requirement, behaviour, true},
        {"own attribute", needsTransform, single, behaviour, true},
        {"attribute on neither", needsTransform, inEditor, behaviour, false},
        {"base's attribute", inherits, requirement, behaviour, true},
        {"base's attribute", inherits, single, behaviour, true},
        {"base past the stop", inherits, requirement, needsTransform, false},
        {"no attributes", ManagedTestHost::FindClass("MonoTestScripts", "PlainStart"), requirement, behaviour,
         false},
        {"another attribute only", ManagedTestHost::FindClass("MonoTestScripts", "MarkedOnly"), single,
         behaviour, false},
        {"no attribute class", ManagedTestHost::FindClass("MonoTestScripts", "PlainStart"), nullptr,
         behaviour, true},
        // The attributes cannot be read: left to reflection, which reports it.
        {"attribute class missing", missing, requirement, behaviour, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.may, ScriptClassMayCarryAttribute(c.klass, c.attribute, c.stopAt)) << c.className;

    // What the scripting host answers for them is the helpers' answer.
    IScripting& scripting = GetIScripting();
    MonoClass* transform = types.GetType("ArdynEngine.dll", "ArdynEngine", "Transform");
    // The requirement found on the base comes back in the same three-slot form as for
    // NeedsTransform itself, nulls included.
    EXPECT_EQ((std::vector<MonoClass*>{transform, nullptr, nullptr}),
              scripting.GetRequiredComponentTypesOfClass(inherits));
    EXPECT_EQ(needsTransform, scripting.GetParentTypeDisallowingMultipleInclusion(inherits));
    MonoClass* marked = ManagedTestHost::FindClass("MonoTestScripts", "MarkedOnly");
    EXPECT_TRUE(scripting.GetRequiredComponentTypesOfClass(marked).empty());
    EXPECT_EQ(nullptr, scripting.GetParentTypeDisallowingMultipleInclusion(marked));
}
} // namespace
