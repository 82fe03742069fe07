// The managed-heap walk of the unused-asset collection over real managed
// objects: static fields, behaviour instances and what they reach.

#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <map>
#include <vector>

#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptReferenceWalker.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Serialize/UnusedAssets.h"
#include "Tests/ManagedHost/ManagedTestHost.h"
#include "Tests/Support/CapturedLog.h"

namespace
{
// The walker's internal call belongs to the bindings, which this suite does
// not link: it is bound here to the scripting host's report.
void BindWalkerCall()
{
    static const bool bound = (RegisterScriptReferenceWalkerInternalCalls(), true);
    (void)bound;
}

MonoClass* WalkFixture(const char* name)
{
    MonoClass* klass = ManagedTestHost::FindClass("MonoTestScripts", name);
    EXPECT_NE(nullptr, klass) << name;
    return klass;
}

void SetStatic(const char* name, void* value)
{
    MonoClass* klass = WalkFixture("LivenessStatics");
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), klass),
                                mono_class_get_field_from_name(klass, name), value);
}

void ClearStatics()
{
    CallScriptingMethodByName(WalkFixture("LivenessStatics"), "Clear", nullptr);
}

struct Reports
{
    std::map<int, int> counts;
    static void Report(int instanceID, void* user) { ++static_cast<Reports*>(user)->counts[instanceID]; }
};

Ardyn::GameObject* NewGameObject(const char* name)
{
    return CreateGameObject(name, "Transform", nullptr);
}

TEST(ScriptReferenceWalk, StaticsReportEveryReachedEngineObjectOnce)
{
    BindWalkerCall();
    Ardyn::GameObject* kept = NewGameObject("Kept");
    Ardyn::GameObject* inPair = NewGameObject("InPair");
    Ardyn::GameObject* inCycle = NewGameObject("InCycle");
    MonoObject* keptWrapper = ObjectToScriptingObject(kept);
    SetStatic("kept", keptWrapper);
    // A struct field is followed into.
    MonoClass* pairClass = WalkFixture("ReferencePair");
    std::vector<char> pair(size_t(mono_class_value_size(pairClass, nullptr)), 0);
    *reinterpret_cast<MonoObject**>(pair.data() +
                                    mono_field_get_offset(mono_class_get_field_from_name(pairClass, "first")) -
                                    sizeof(void*) * 2) = ObjectToScriptingObject(inPair);
    SetStatic("pair", pair.data());
    void* cycleArguments[1] = {ObjectToScriptingObject(inCycle)};
    CallScriptingMethodByName(WalkFixture("LivenessStatics"), "MakeCycle", cycleArguments);
    // 200 engine objects in one array (reported in batches), one of them twice.
    std::vector<Ardyn::GameObject*> many;
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_object_class(), 201);
    for (int i = 0; i < 200; ++i)
    {
        many.push_back(NewGameObject("Many"));
        mono_array_setref(array, i, ObjectToScriptingObject(many.back()));
    }
    mono_array_setref(array, 200, keptWrapper);
    SetStatic("many", array);

    Reports reports;
    ReportScriptReferencesFromStatics(&Reports::Report, &reports);
    EndScriptReferenceWalk();
    EXPECT_EQ(1, reports.counts[kept->GetInstanceID()]);
    EXPECT_EQ(1, reports.counts[inPair->GetInstanceID()]);
    EXPECT_EQ(1, reports.counts[inCycle->GetInstanceID()]);
    for (Ardyn::GameObject* gameObject : many)
        EXPECT_EQ(1, reports.counts[gameObject->GetInstanceID()]);

    ClearStatics();
    Reports after;
    ReportScriptReferencesFromStatics(&Reports::Report, &after);
    EndScriptReferenceWalk();
    EXPECT_EQ(0u, after.counts.count(kept->GetInstanceID()));
    for (Ardyn::GameObject* gameObject : many)
        DestroyObjectImmediate(gameObject);
    DestroyObjectImmediate(kept);
    DestroyObjectImmediate(inPair);
    DestroyObjectImmediate(inCycle);
}

// A script assembly whose dependency is missing: the classes that need it are
// skipped, named by each walk, and the walk goes on through the others.
TEST(ScriptReferenceWalk, ClassesThatNeedAMissingAssemblyAreSkippedWithAMessage)
{
    BindWalkerCall();
    MonoClass* fine = ManagedTestHost::FindClass("MissingDependencyScripts", "NeedsNothingMissing");
    ASSERT_NE(nullptr, fine);
    Ardyn::GameObject* kept = NewGameObject("Kept");
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), fine),
                                mono_class_get_field_from_name(fine, "kept"), ObjectToScriptingObject(kept));

    CapturedLog log;
    for (int pass = 0; pass < 2; ++pass)
    {
        Reports reports;
        ReportScriptReferencesFromStatics(&Reports::Report, &reports);
        EndScriptReferenceWalk();
        EXPECT_EQ(1, reports.counts[kept->GetInstanceID()]);
    }
    for (const char* name : {"DerivedFromMissing", "HoldsMissing"})
        EXPECT_EQ(2, log.Count(FormatString("The script class MissingDependencyScripts.%s of MissingDependency.dll "
                                            "cannot be loaded",
                                            name)))
            << name;
    EXPECT_EQ(0, log.Count("NeedsNothingMissing"));
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), fine),
                                mono_class_get_field_from_name(fine, "kept"), nullptr);
    DestroyObjectImmediate(kept);
}

TEST(ScriptReferenceWalk, AnAssetHeldByAStaticFieldOrACoroutineSurvivesTheCollection)
{
    BindWalkerCall();
    Object* asset = Object::CreateObjectByClassID(ClassID::TextAsset, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, asset);
    asset->Reset();
    const int assetID = asset->GetInstanceID();
    SetStatic("kept", ObjectToScriptingObject(asset));
    UnloadUnusedAssets(true);
    EXPECT_NE(nullptr, FindObjectForInstanceID(assetID));

    // Held only by a waiting coroutine's local.
    ClearStatics();
    Ardyn::GameObject* holder = CreateGameObject("Holder", "Transform", nullptr);
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(AddComponentWithTypeFromScript(*holder, WalkFixture("LivenessHolder")));
    ASSERT_NE(nullptr, behaviour);
    ASSERT_NE(nullptr, behaviour->GetInstance());
    void* arguments[1] = {ObjectToScriptingObject(asset)};
    MonoMethod* method = mono_class_get_method_from_name(WalkFixture("LivenessHolder"), "HoldWhileWaiting", 1);
    MonoObject* exception = nullptr;
    MonoObject* enumerator = mono_runtime_invoke(method, behaviour->GetInstance(), arguments, &exception);
    ASSERT_EQ(nullptr, exception);
    ASSERT_NE(nullptr, behaviour->CreateCoroutine(enumerator, nullptr));
    UnloadUnusedAssets(true);
    EXPECT_NE(nullptr, FindObjectForInstanceID(assetID));

    // Held by the script instance's field.
    behaviour->StopAllCoroutines();
    MonoClassField* held = mono_class_get_field_from_name(WalkFixture("LivenessHolder"), "held");
    mono_field_set_value(behaviour->GetInstance(), held, ObjectToScriptingObject(asset));
    UnloadUnusedAssets(true);
    EXPECT_NE(nullptr, FindObjectForInstanceID(assetID));

    // Unreferenced, it goes.
    mono_field_set_value(behaviour->GetInstance(), held, nullptr);
    UnloadUnusedAssets(true);
    EXPECT_EQ(nullptr, FindObjectForInstanceID(assetID));
    DestroyObjectImmediate(holder);
}
} // namespace
