#include <gtest/gtest.h>

#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
int CallProbe(const char* methodName)
{
    MonoObject* result = CallScriptingMethodByName(ManagedTestHost::FindClass("MonoTestScripts", "Probe"),
                                                   methodName, nullptr);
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
    EXPECT_EQ(nullptr, manager.GetImage(1));
    EXPECT_NE(nullptr, manager.GetImage(2));
    EXPECT_NE(nullptr, manager.GetImage(3));

    EXPECT_NE(nullptr, manager.FindClassInAllImages("MonoTestScripts", "Probe"));
    EXPECT_EQ(nullptr, manager.FindClassInAllImages("NeverLoadedScripts", "NeverLoadedClass"));
    MonoAssemblyName* neverLoaded = mono_assembly_name_new("NeverLoaded");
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
    EXPECT_TRUE(IsPlatformAssembly(backslashed.c_str()));
    EXPECT_EQ(1, log.Count("Platform assembly: " + backslashed + " (this message is harmless)"));
    EXPECT_FALSE(IsPlatformAssembly((managed + "/Sub/Game.dll").c_str()));
    EXPECT_FALSE(IsPlatformAssembly("/usr/lib/mono/4.5/mscorlib.dll"));
    EXPECT_EQ(2, log.Count("Non platform assembly: "));
}
} // namespace
