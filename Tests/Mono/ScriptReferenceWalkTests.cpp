// The managed-heap walk of the unused-asset collection over real managed
// objects: static fields, behaviour instances and what they reach.

#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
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

extern "C" void* mono_vtable_get_static_field_data(MonoVTable* vtable);
// The runtime's collector: a thread it starts is registered with it, and one
// in a blocking wait tells it so (the runtime's finalizer does, between
// finalizers); both ends of such a wait take the collector's allocation lock.
extern "C" int GC_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*entry)(void*),
                                 void* argument);
extern "C" int GC_pthread_join(pthread_t thread, void** result);
extern "C" void GC_start_blocking(void);
extern "C" void GC_end_blocking(void);

namespace
{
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

// What the walks of one pass reported: engine objects by instance ID,
// flagged objects by themselves, and the size of every batch.
struct Reports
{
    std::map<int, int> counts;
    std::map<MonoObject*, int> flagged;
    std::vector<int> batches;
    std::function<void()> during;
    static void Report(const uintptr_t* values, int count, void* user)
    {
        Reports& reports = *static_cast<Reports*>(user);
        reports.batches.push_back(count);
        for (int i = 0; i < count; ++i)
        {
            MonoObject* object = reinterpret_cast<MonoObject*>(values[i] & ~uintptr_t(1));
            if ((values[i] & 1) != 0)
                ++reports.flagged[object];
            else
                ++reports.counts[GetInstanceIDFromScriptingObject(object)];
        }
        if (reports.during)
            reports.during();
    }
};

void WalkStatics(Reports& reports)
{
    ASSERT_TRUE(BeginScriptReferenceWalk(0, &Reports::Report, &reports));
    EXPECT_TRUE(ReportScriptReferencesFromStatics());
    EndScriptReferenceWalk();
}

Ardyn::GameObject* NewGameObject(const char* name)
{
    return CreateGameObject(name, "Transform", nullptr);
}

TEST(ScriptReferenceWalk, StaticsReportEveryReachedEngineObjectOnce)
{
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
    WalkStatics(reports);
    EXPECT_EQ(1, reports.counts[kept->GetInstanceID()]);
    EXPECT_EQ(1, reports.counts[inPair->GetInstanceID()]);
    EXPECT_EQ(1, reports.counts[inCycle->GetInstanceID()]);
    for (Ardyn::GameObject* gameObject : many)
        EXPECT_EQ(1, reports.counts[gameObject->GetInstanceID()]);

    ClearStatics();
    for (int batch : reports.batches)
        EXPECT_LE(batch, 64);
    Reports after;
    WalkStatics(after);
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
    MonoClass* fine = ManagedTestHost::FindClass("MissingDependencyScripts", "NeedsNothingMissing");
    ASSERT_NE(nullptr, fine);
    Ardyn::GameObject* kept = NewGameObject("Kept");
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), fine),
                                mono_class_get_field_from_name(fine, "kept"), ObjectToScriptingObject(kept));

    CapturedLog log;
    for (int pass = 0; pass < 2; ++pass)
    {
        Reports reports;
        WalkStatics(reports);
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
// A flagged class's objects are reported with bit 0 set, once, and walked
// into like any other.
TEST(ScriptReferenceWalk, AFlaggedObjectIsReportedMarkedAndWalkedInto)
{
    MonoClass* flaggedClass = WalkFixture("LivenessFlagged");
    ASSERT_NE(nullptr, flaggedClass);
    SetScriptClassReportFlag(flaggedClass);
    EXPECT_TRUE(HasScriptClassReportFlag(flaggedClass));
    EXPECT_FALSE(HasScriptClassReportFlag(WalkFixture("LivenessNode")));
    Ardyn::GameObject* inside = NewGameObject("Inside");
    MonoObject* flagged = mono_object_new(mono_domain_get(), flaggedClass);
    mono_runtime_object_init(flagged);
    MonoObject* insideWrapper = ObjectToScriptingObject(inside);
    mono_field_set_value(flagged, mono_class_get_field_from_name(flaggedClass, "inside"), insideWrapper);
    SetStatic("flagged", flagged);

    Reports reports;
    WalkStatics(reports);
    EXPECT_EQ(1, reports.flagged[flagged]);
    EXPECT_EQ(1u, reports.flagged.size());
    EXPECT_EQ(1, reports.counts[inside->GetInstanceID()]);
    ClearStatics();
    DestroyObjectImmediate(inside);
}

// The walk goes through what the class library's containers, nullable
// structs and delegates hold.
TEST(ScriptReferenceWalk, ContainersNullablesAndClosuresAreWalkedInto)
{
    const char* holders[] = {"in a list", "in a dictionary", "in a nullable struct", "in a closure"};
    std::vector<Ardyn::GameObject*> objects;
    void* arguments[4];
    for (int i = 0; i < 4; ++i)
    {
        objects.push_back(NewGameObject(holders[i]));
        arguments[i] = ObjectToScriptingObject(objects.back());
    }
    CallScriptingMethodByName(WalkFixture("LivenessStatics"), "FillContainers", arguments);

    Reports reports;
    WalkStatics(reports);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(1, reports.counts[objects[size_t(i)]->GetInstanceID()]) << holders[i];
    ClearStatics();
    for (Ardyn::GameObject* gameObject : objects)
        DestroyObjectImmediate(gameObject);
}

// A pass that visits more objects than its first tables hold grows them and
// still reports each engine object once.
TEST(ScriptReferenceWalk, APassLargerThanItsFirstTablesReportsEverythingOnce)
{
    Ardyn::GameObject* target = NewGameObject("Target");
    Ardyn::GameObject* end = NewGameObject("End");
    int count = 100000;
    void* arguments[3] = {&count, ObjectToScriptingObject(target), ObjectToScriptingObject(end)};
    CallScriptingMethodByName(WalkFixture("LivenessStatics"), "MakeMany", arguments);

    Reports reports;
    WalkStatics(reports);
    EXPECT_EQ(1, reports.counts[target->GetInstanceID()]);
    EXPECT_EQ(1, reports.counts[end->GetInstanceID()]);
    ClearStatics();
    DestroyObjectImmediate(target);
    DestroyObjectImmediate(end);
}

// A collection while a pass runs could free an object that only the pass's
// own lists still name (the collector does not scan them), and the walk would
// then read it. Here the root's walk queues first, then grows its tables
// several times over the array, while a managed thread told to do so drops
// the root's reference to first and collects: it must not get to collect
// before the pass ends.
TEST(ScriptReferenceWalk, NoCollectionRunsWhileAPassGrowsItsTables)
{
    MonoClass* rootClass = WalkFixture("LivenessWideRoot");
    ASSERT_NE(nullptr, rootClass);
    Ardyn::GameObject* first = NewGameObject("First");
    Ardyn::GameObject* inMany = NewGameObject("InMany");
    int count = 100000;
    void* arguments[3] = {&count, ObjectToScriptingObject(first), ObjectToScriptingObject(inMany)};
    CallScriptingMethodByName(rootClass, "Make", arguments);
    char* data = static_cast<char*>(mono_vtable_get_static_field_data(mono_class_vtable(mono_domain_get(), rootClass)));
    auto staticField = [&](const char* name)
    { return data + mono_field_get_offset(mono_class_get_field_from_name(rootClass, name)); };
    volatile bool* drop = reinterpret_cast<volatile bool*>(staticField("drop"));
    volatile bool* passRunning = reinterpret_cast<volatile bool*>(staticField("passRunning"));
    MonoObject* root = *reinterpret_cast<MonoObject**>(staticField("root"));

    Reports reports;
    EXPECT_TRUE(BeginScriptReferenceWalk(0, &Reports::Report, &reports));
    *passRunning = true;
    *drop = true;
    EXPECT_TRUE(ReportScriptReferencesFromRoot(root));
    *passRunning = false;
    EndScriptReferenceWalk();
    MonoObject* outcome = CallScriptingMethodByName(rootClass, "Finish", nullptr);
    ASSERT_NE(nullptr, outcome);
    EXPECT_EQ(0, *static_cast<int*>(mono_object_unbox(outcome)))
        << "1: another thread collected during the pass; 2: and freed what only the walk's queue named";
    EXPECT_EQ(1, reports.counts[first->GetInstanceID()]);
    EXPECT_EQ(1, reports.counts[inMany->GetInstanceID()]);
    DestroyObjectImmediate(first);
    DestroyObjectImmediate(inMany);
}

// The other managed threads stand still from the start of a pass to its end,
// and run again after it.
TEST(ScriptReferenceWalk, NoOtherManagedThreadRunsDuringAPass)
{
    MonoClass* counterClass = WalkFixture("LivenessCounter");
    ASSERT_NE(nullptr, counterClass);
    CallScriptingMethodByName(counterClass, "Start", nullptr);
    // Read where the runtime keeps it: nothing managed may run in the pass.
    const char* data = static_cast<const char*>(mono_vtable_get_static_field_data(
        mono_class_vtable(mono_domain_get(), counterClass)));
    const volatile int64_t* count = reinterpret_cast<const volatile int64_t*>(
        data + mono_field_get_offset(mono_class_get_field_from_name(counterClass, "count")));
    Ardyn::GameObject* kept = NewGameObject("Kept");
    SetStatic("kept", ObjectToScriptingObject(kept));

    Reports reports;
    int64_t before = 0, after = 0;
    reports.during = [&]
    {
        before = *count;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        after = *count;
    };
    WalkStatics(reports);
    ASSERT_FALSE(reports.batches.empty());
    EXPECT_EQ(before, after) << "the counting thread ran during the pass";
    const int64_t ended = *count;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_GT(*count, ended) << "the counting thread runs again after the pass";

    CallScriptingMethodByName(counterClass, "Stop", nullptr);
    ClearStatics();
    DestroyObjectImmediate(kept);
}

// A registered thread in a blocking wait is passed over when a pass stops the
// others, so it must not leave the wait before the pass ends: it would be
// sent the pass's restart, which it has no stop to answer, and the end of the
// pass would wait for it for ever. Leaving the wait takes the collector's
// allocation lock, which the pass holds.
TEST(ScriptReferenceWalk, AThreadThatLeavesABlockingWaitDuringAPassWaitsForItsEnd)
{
    enum Stage
    {
        kStarted,
        kBlocking,
        kLeave,
        kLeft,
        kBlockingAgain,
        kFinish
    };
    std::atomic<int> stage{kStarted};
    auto waitFor = [&stage](int wanted, std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (stage.load() < wanted && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return stage.load() >= wanted;
    };
    auto body = [](void* argument) -> void*
    {
        std::atomic<int>& at = *static_cast<std::atomic<int>*>(argument);
        GC_start_blocking();
        at.store(kBlocking);
        while (at.load() < kLeave)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        GC_end_blocking();
        at.store(kLeft);
        // Back into a blocking wait at once, so that a pass that let this
        // thread out fails here instead of hanging at its end.
        GC_start_blocking();
        at.store(kBlockingAgain);
        while (at.load() < kFinish)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        GC_end_blocking();
        return nullptr;
    };
    pthread_t thread;
    ASSERT_EQ(0, GC_pthread_create(&thread, nullptr, body, &stage));
    ASSERT_TRUE(waitFor(kBlocking, std::chrono::seconds(10)));

    Reports reports;
    ASSERT_TRUE(BeginScriptReferenceWalk(0, &Reports::Report, &reports));
    stage.store(kLeave);
    const bool leftDuringThePass = waitFor(kLeft, std::chrono::milliseconds(100));
    if (leftDuringThePass)
        waitFor(kBlockingAgain, std::chrono::seconds(10));
    EndScriptReferenceWalk();
    EXPECT_FALSE(leftDuringThePass) << "the thread left its blocking wait while the pass held the others";
    EXPECT_TRUE(waitFor(kBlockingAgain, std::chrono::seconds(10))) << "the thread runs again after the pass";

    stage.store(kFinish);
    EXPECT_EQ(0, GC_pthread_join(thread, nullptr));
}
} // namespace
