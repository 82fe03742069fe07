/*
 * Checks the manager that loads the engine and script assemblies: which images exist after the
 * load, how classes and static methods are found by name, what is logged when a lookup fails, and
 * how behaviours release their script instances. The tests share the manager set up by the suite's
 * host and rely on its four assembly names standing in a fixed order. One piece acts before the
 * tests: a callback installed ahead of the engine's start collects the identifiers whose log
 * messages are dropped, for a later test to search.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
// The identifiers whose messages the log was asked to drop, from the start
// of the suite's host on.
std::vector<int> gRemovedIdentifiers;
void NoteRemovedIdentifier(int identifier)
{
    gRemovedIdentifiers.push_back(identifier);
}
// The initialiser registers the step while static objects are set up, before any test runs.
// Installed from inside a test, the callback would miss the load made when the host starts. The
// vector it fills is defined above, so it is constructed first.
const bool gRemovalNoted = (ManagedTestHost::AddBeforeEngineStart([] { SetLogRemovalCallback(&NoteRemovedIdentifier); }),
                            true);

int CallProbe(const char* methodName)
{
    MonoObject* result = CallScriptingMethodByName(ManagedTestHost::FindClass("MonoTestScripts", "Probe"),
                                                   methodName, nullptr);
    // An int result arrives boxed and has to be unboxed before it is read. A null result becomes
    // -1, which cannot be mistaken for a count.
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

// The suite's manager names {engine, never loaded, scripts, scripts with a
// missing dependency}, as a player data folder would.
TEST(MonoManager, LoadsTheEngineAndScriptAssembliesButNeverIndexOne)
{
    MonoManager& manager = GetMonoManager();
    ASSERT_EQ(4u, manager.GetAssemblyNames().size());
    EXPECT_EQ("NeverLoaded.dll", manager.GetAssemblyNames()[1]);
    EXPECT_EQ(MonoManager::kReloadSucceeded, manager.GetLoadResult());
    EXPECT_NE(nullptr, manager.GetImage(0));
    // The unloaded assembly keeps its place in the list with a null image, so later indices do not
    // shift: the scripts stay at 2. Code that walks the images has to expect the gap.
    EXPECT_EQ(nullptr, manager.GetImage(1));
    EXPECT_NE(nullptr, manager.GetImage(2));
    EXPECT_NE(nullptr, manager.GetImage(3));

    EXPECT_NE(nullptr, manager.FindClassInAllImages("MonoTestScripts", "Probe"));
    EXPECT_EQ(nullptr, manager.FindClassInAllImages("NeverLoadedScripts", "NeverLoadedClass"));
    MonoAssemblyName* neverLoaded = mono_assembly_name_new("NeverLoaded");
    // This asks the runtime and not the manager, so a load made by any other route would show as
    // well.
    EXPECT_EQ(nullptr, mono_assembly_loaded(neverLoaded));
    mono_assembly_name_free(neverLoaded);
}

TEST(MonoManager, RegistersTheUnhandledExceptionCatcherOnce)
{
    EXPECT_EQ(1, CallProbe("CountUnhandledExceptionHandlers"));
}

TEST(MonoManager, FindsClassesByAssemblyNameListedOrAlreadyLoaded)
{
    MonoManager& manager = GetMonoManager();
    EXPECT_NE(nullptr, manager.FindClassInAssembly("Probe", "MonoTestScripts", "MonoTestScripts.dll"));
    // The core library is not among the names but is loaded.
    EXPECT_NE(nullptr, manager.FindClassInAssembly("String", "System", "mscorlib.dll"));
    // Listed but not loaded: no class, even where the file exists.
    EXPECT_EQ(nullptr,
              manager.FindClassInAssembly("NeverLoadedClass", "NeverLoadedScripts", "NeverLoaded.dll"));
    EXPECT_EQ(nullptr, manager.FindClassInAssembly("Probe", "MonoTestScripts", "Unknown.dll"));
}

TEST(MonoManager, EngineClassLookupsLogOnlyWhenNotOptional)
{
    MonoManager& manager = GetMonoManager();
    CapturedLog log;
    EXPECT_NE(nullptr, manager.GetEngineClass("MonoBehaviour"));
    EXPECT_EQ(nullptr, manager.GetEngineClass("NoSuchClass", true));
    EXPECT_EQ(0, log.Count("couldn't be found"));
    EXPECT_EQ(nullptr, manager.GetEngineClass("NoSuchClass"));
    EXPECT_EQ(
        1,
        log.Count("Mono Class NoSuchClass couldn't be found! This might lead to random crashes later on!"));
}

TEST(MonoManager, StaticEngineMethodsAreFoundByClassAndMethodName)
{
    EXPECT_NE(nullptr, FindStaticEngineMethod("StackTraceUtility", "PostprocessStacktrace"));
    EXPECT_EQ(nullptr, FindStaticEngineMethod("StackTraceUtility", "NoSuchMethod"));
    EXPECT_EQ(nullptr, FindStaticEngineMethod("NoSuchClass", "Anything"));

    CapturedLog log;
    EXPECT_EQ(nullptr, CallStaticScriptingMethod("NoSuchClass", "Anything", nullptr));
    EXPECT_EQ(
        1, log.Count(
               "Couldn't call method Anything because the class NoSuchClass or method couldn't be found."));
}

TEST(MonoManager, PlatformAssembliesLieDirectlyInARuntimeFolder)
{
    const std::string managed = GetScriptingRuntimePaths()[0];
    std::string backslashed = managed + "/ArdynEngine.dll";
    for (char& c : backslashed)
        c = c == '/' ? '\\' : c;
    CapturedLog log;
    // Either kind of separator is accepted, and the message repeats the path as it was passed in,
    // not a normalised form.
    EXPECT_TRUE(IsPlatformAssembly(backslashed.c_str()));
    EXPECT_EQ(1, log.Count("Platform assembly: " + backslashed + " (this message is harmless)"));
    // Lying somewhere below a runtime folder is not enough, and a well-known file name such as
    // mscorlib.dll does not help outside one.
    EXPECT_FALSE(IsPlatformAssembly((managed + "/Sub/Game.dll").c_str()));
    EXPECT_FALSE(IsPlatformAssembly("/usr/lib/mono/4.5/mscorlib.dll"));
    EXPECT_EQ(2, log.Count("Non platform assembly: "));
}
} // namespace

// The load drops what the manager logged before about its assemblies.
TEST(MonoManager, LoadingTheAssembliesDropsTheManagersEarlierMessages)
{
    ASSERT_TRUE(gRemovalNoted);
    const int manager = GetMonoManager().GetInstanceID();
    EXPECT_NE(gRemovedIdentifiers.end(), std::find(gRemovedIdentifiers.begin(), gRemovedIdentifiers.end(), manager));
}

// Behaviours let go of their instances in their scripts' execution order,
// ties by instance ID, and the old instances no longer point back at them.
TEST(MonoManager, BehavioursLetGoOfTheirInstancesInExecutionOrder)
{
    MonoClass* klass = ManagedTestHost::FindClass("MonoTestScripts", "PlainStart");
    ASSERT_NE(nullptr, klass);
    // The two fives produce a tie, -3 has to sort ahead of them although it is created second, and
    // the behaviour with order 0 is the one destroyed before the release.
    const int orders[] = {5, -3, 5, 0};
    std::vector<MonoScript*> scripts;
    std::vector<MonoBehaviour*> behaviours;
    std::vector<int> ids;
    std::vector<MonoObject*> instances;
    for (int order : orders)
    {
        MonoScript* script = CreateMonoScriptForClass(klass);
        ASSERT_NE(nullptr, script);
        script->SetExecutionOrder(order);
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
            Object::CreateObjectByClassID(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->Reset();
        behaviour->SetScript(PPtr<MonoScript>(script), nullptr);
        ASSERT_NE(nullptr, behaviour->GetInstance());
        scripts.push_back(script);
        behaviours.push_back(behaviour);
        ids.push_back(behaviour->GetInstanceID());
        instances.push_back(behaviour->GetInstance());
    }
    // A behaviour destroyed before is passed over.
    DestroyObjectImmediate(behaviours.back());
    // The ID outlives its behaviour and is passed in below, so the list contains one that no
    // longer finds an object.
    const int goneID = ids.back();
    behaviours.pop_back();
    instances.pop_back();
    ids.pop_back();

    // The first and third IDs have order 5 and the second has -3, so the result is ids[1], then
    // the two fives from the lower ID to the higher. goneID is left out of the result as well.
    const std::vector<int> released = ReleaseScriptInstancesInExecutionOrder({ids[0], goneID, ids[1], ids[2]});
    const int firstFive = std::min(ids[0], ids[2]);
    const int secondFive = std::max(ids[0], ids[2]);
    EXPECT_EQ((std::vector<int>{ids[1], firstFive, secondFive}), released);
    for (size_t i = 0; i < behaviours.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(nullptr, behaviours[i]->GetInstance());
        // The link is cut on both sides. The old instance loses its instance ID too, unlike the
        // wrapper of a destroyed object, which keeps its own.
        EXPECT_EQ(nullptr, GetCachedPtrFromScriptingObject(instances[i]));
        EXPECT_EQ(0, GetInstanceIDFromScriptingObject(instances[i]));
        DestroyObjectImmediate(behaviours[i]);
    }
    for (MonoScript* script : scripts)
        DestroyObjectImmediate(script);
}
