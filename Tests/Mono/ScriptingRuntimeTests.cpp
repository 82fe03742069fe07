#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <latch>
#include <thread>
#include <vector>

#include <mono/jit/jit.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Thread.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
// Probe.Add(a, b) through the runtime, from whatever thread calls it; -1
// when the call was refused.
MonoClass* gProbe = nullptr;

int CallAdd(int a, int b)
{
    void* arguments[2] = {&a, &b};
    MonoObject* result = CallScriptingMethodByName(gProbe, "Add", arguments);
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

TEST(ScriptingRuntime, StartsWithTheDataFoldersManagedFolderAsItsOnlyPath)
{
    ASSERT_TRUE(IsScriptingRuntimeStarted());
    ASSERT_EQ(1u, GetScriptingRuntimePaths().size());
    EXPECT_EQ(ManagedTestHost::GetDataFolder() + "/Managed", GetScriptingRuntimePaths()[0]);
    EXPECT_TRUE(IsCurrentThreadAttachedToScripting());
}

TEST(ScriptingRuntime, AScopeOnTheMainThreadNeitherAttachesNorDetaches)
{
    const int before = GetAttachedScriptingThreadCount();
    {
        ScriptingThreadAttachScope scope(GetScriptingRootDomain());
        EXPECT_FALSE(scope.Attached());
        EXPECT_EQ(before, GetAttachedScriptingThreadCount());
    }
    EXPECT_EQ(before, GetAttachedScriptingThreadCount());
    EXPECT_TRUE(IsCurrentThreadAttachedToScripting());
}

TEST(ScriptingRuntime, FourForeignThreadsAttachNestedAndTheFifthIsRefused)
{
    ASSERT_EQ(0, GetAttachedScriptingThreadCount());
    // Looked up on the main thread: the refused thread must not touch the
    // runtime at all.
    gProbe = ManagedTestHost::FindClass("MonoTestScripts", "Probe");
    ASSERT_NE(nullptr, gProbe);
    std::latch attached(4);
    std::latch fifthDone(1);
    std::atomic<int> nestedStillAttached{0};
    std::atomic<int> callsAnswered{0};
    std::atomic<int> detachedAfterScopes{0};

    std::vector<std::thread> holders;
    for (int i = 0; i < 4; ++i)
    {
        holders.emplace_back(
            [&, i]
            {
                {
                    ScriptingThreadAttachScope outer(GetScriptingRootDomain());
                    {
                        // A nested scope only raises the slot's count.
                        ScriptingThreadAttachScope inner(GetScriptingRootDomain());
                        if (outer.Attached() && inner.Attached())
                            callsAnswered += CallAdd(i, 10) == i + 10 ? 1 : 0;
                    }
                    if (IsCurrentThreadAttachedToScripting())
                        ++nestedStillAttached;
                    attached.count_down();
                    fifthDone.wait();
                }
                if (!IsCurrentThreadAttachedToScripting())
                    ++detachedAfterScopes;
            });
    }
    attached.wait();
    EXPECT_EQ(4, GetAttachedScriptingThreadCount());
    EXPECT_EQ(4, nestedStillAttached.load());
    EXPECT_EQ(4, callsAnswered.load());

    CapturedLog log;
    unsigned long fifthAttach = 1;
    bool fifthScopeAttached = true;
    int fifthCall = 0;
    std::thread fifth(
        [&]
        {
            ScriptingThreadAttachScope scope(GetScriptingRootDomain());
            fifthScopeAttached = scope.Attached();
            fifthAttach = AttachCurrentThreadToScripting(GetScriptingRootDomain());
            // The refused thread never reaches the runtime.
            fifthCall = CallAdd(1, 2);
        });
    fifth.join();
    EXPECT_FALSE(fifthScopeAttached);
    EXPECT_EQ(0ul, fifthAttach);
    EXPECT_EQ(-1, fifthCall);
    EXPECT_EQ(1, log.Count("Thread is not attached to scripting runtime"));
    EXPECT_EQ(4, GetAttachedScriptingThreadCount());

    fifthDone.count_down();
    for (std::thread& holder : holders)
        holder.join();
    EXPECT_EQ(4, detachedAfterScopes.load());
    EXPECT_EQ(0, GetAttachedScriptingThreadCount());

    // A freed slot serves the next thread.
    int laterCall = 0;
    std::thread later(
        [&]
        {
            ScriptingThreadAttachScope scope(GetScriptingRootDomain());
            laterCall = CallAdd(2, 3);
        });
    later.join();
    EXPECT_EQ(5, laterCall);
    EXPECT_EQ(0, GetAttachedScriptingThreadCount());
}

// The system hands an ended thread's ID (and stack) to the next thread of the
// same stack size; the runtime's collector still has a record of its own
// script threads that ended. A thread that gets such an ID attaches and calls
// into the runtime all the same: an engine thread that runs scripts (started
// through the collector) and a thread of a library the engine never started
// (a sound kit's mixer), which attaches on its own.
int gAnswer = 0;

void* AttachAndAdd(void*)
{
    ScriptingThreadAttachScope scope(GetScriptingRootDomain());
    gAnswer = CallAdd(20, 22);
    return nullptr;
}

void RunAnEngineThread(int stackSize)
{
    Thread engineThread;
    engineThread.SetRunsScripts(true);
    engineThread.Run(
        [](void*)
        {
            AttachAndAdd(nullptr);
            return 0;
        },
        nullptr, uint32_t(stackSize));
    engineThread.WaitForExit(false);
}

void RunALibrarysThread(int stackSize)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, size_t(stackSize));
    pthread_t thread;
    ASSERT_EQ(0, pthread_create(&thread, &attributes, AttachAndAdd, nullptr));
    pthread_attr_destroy(&attributes);
    pthread_join(thread, nullptr);
}

TEST(ScriptingRuntime, AThreadThatReusesAnEndedScriptThreadsIDRunsScripts)
{
    gProbe = ManagedTestHost::FindClass("MonoTestScripts", "Probe");
    ASSERT_NE(nullptr, gProbe);
    const struct
    {
        const char* name;
        void (*run)(int stackSize);
    } kinds[] = {{"an engine thread", RunAnEngineThread}, {"a library's thread", RunALibrarysThread}};
    const int stackSize = 1 << 20;
    for (const auto& kind : kinds)
    {
        for (int round = 0; round < 10; ++round)
        {
            void* arguments[1] = {const_cast<int*>(&stackSize)};
            CallScriptingMethodByName(gProbe, "RunAThreadToItsEnd", arguments);
            // The runtime joins its thread on its finalizer thread, after
            // which the stack is free for the next thread.
            usleep(20000);
            gAnswer = 0;
            kind.run(stackSize);
            ASSERT_EQ(42, gAnswer) << kind.name << ", round " << round;
        }
    }
}

TEST(ScriptingRuntime, DetachingAThreadWithoutASlotDoesNothing)
{
    bool detached = true;
    std::thread stranger([&] { detached = DetachCurrentThreadFromScripting(); });
    stranger.join();
    EXPECT_FALSE(detached);
    EXPECT_EQ(0, GetAttachedScriptingThreadCount());
}
// The runtime's Boehm build cannot run compiled images (it aborts while it
// checks one), so it must never open a file that stands beside an assembly
// under an image's name: the assembly still loads and runs on the JIT.
TEST(ScriptingRuntime, AFileUnderAnAssemblysImageNameBesideItIsNeverOpened)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("ardyn-image-probe-" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::copy_file(ARDYN_IMAGE_PROBE_TARGET, folder / "ImageProbeTarget.dll", fs::copy_options::overwrite_existing);
    fs::copy_file(ARDYN_IMAGE_PROBE, folder / "ImageProbeTarget.dll.so", fs::copy_options::overwrite_existing);
    unsetenv("ARDYN_IMAGE_PROBE_MAPPED");

    MonoAssembly* assembly =
        mono_domain_assembly_open(GetScriptingRootDomain(), (folder / "ImageProbeTarget.dll").string().c_str());
    EXPECT_NE(nullptr, assembly);
    EXPECT_EQ(nullptr, std::getenv("ARDYN_IMAGE_PROBE_MAPPED"));
    fs::remove_all(folder);
}
} // namespace
