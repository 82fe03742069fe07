// ardyn-content-builder CONTENT_FOLDER DATA_FOLDER [GENERATED_FOLDER]: writes
// the player's data folder from the project's content; files the content
// names are also looked for in GENERATED_FOLDER (what the build made).
// ardyn-content-builder --check DATA_FOLDER: reads every object of a written
// data folder back and checks that it writes the same bytes.

#include <cstdio>
#include <cstring>

#include "Classes/Ardyn/EngineClasses.h"
#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/ContentBuilder/ContentBuilder.h"
#include "Tools/ContentBuilder/ContentCheck.h"

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 3 && argc != 4)
    {
        std::fprintf(stderr, "usage: %s CONTENT_FOLDER DATA_FOLDER [GENERATED_FOLDER]\n       %s --check DATA_FOLDER\n",
                     argv[0], argv[0]);
        return 2;
    }
    Thread::SetMainThreadID();
    // Script constructors may call into the engine while script components
    // get their fields.
    SetEngineInternalCallRegistration(RegisterAllInternalCalls);
    // The physics settings the builder writes are the kit's, as the player's
    // are: without the kit the physics manager would write its fallbacks
    // whatever the project sets.
    InstallPlatformPhysicsKit();
    InitializeThreadMemory();
    RunInitCallbacks();
    // Content may describe any engine class, and the data folder's class list
    // names those the player keeps; the check reads the data with the
    // player's classes, so a class the list lacks fails it.
    if (check)
    {
        if (!RegisterBuildClassList(ResolveAgainstWorkingDirectory(argv[2])))
            return 1;
    }
    else
        RegisterEveryEngineClass();
    RunClassRegistration();
    CreateMessageHandlerTable();
    InitializeManagerContext();
    RunClassInitialization();
    CreatePersistentManager(2);
    // The builder has no GPU to ask: atlases it packs are sized for the
    // phone the data is for, whose textures reach 2048 pixels a side and
    // may have other sides than powers of two only without mip maps and
    // clamped (its restricted non-power-of-two support).
    GetGpuCaps().maxTextureSize = 2048;
    GetGpuCaps().npotSupport = 1;

    // Relative folders are the builder's current folder's: the engine's own
    // current folder moves to the data folder while scripts load.
    ContentBuildOptions options;
    if (argc == 4)
        options.generatedFolder = ResolveAgainstWorkingDirectory(argv[3]);
    const bool built = check ? CheckDataFolderReadsBack(ResolveAgainstWorkingDirectory(argv[2]))
                             : BuildDataFolder(ResolveAgainstWorkingDirectory(argv[1]),
                                               ResolveAgainstWorkingDirectory(argv[2]), nullptr, options);

    // What the build made (objects of the scenes, assets the kit's scripts
    // created, script records) goes as at the player's quit, while the
    // persistent manager and the runtime still stand.
    CleanupAllObjects();
    DestroyPersistentManager();
    // Script components started the managed runtime.
    if (IsScriptingRuntimeStarted())
        ShutdownScriptingRuntime();
    RunClassCleanup();
    RunCleanupCallbacks();
    return built ? 0 : 1;
}
