#include "Tests/ManagedHost/ManagedTestHost.h"

#include <cstdio>

#include "Classes/Ardyn/HostServices.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/EngineStartup.h"

namespace ManagedTestHost
{
namespace
{
std::string gDataFolder;
bool gStarted = false;

// The test data folder has no class list of a build: the suites keep the
// classes the modules hand over, as the game's build does.
class TestHostServices : public HostServices
{
public:
    void RegisterKeptClasses() override { ::RegisterKeptClasses(); }
};

TestHostServices& GetTestHostServices()
{
    static TestHostServices host;
    return host;
}
void (*gBeforeEngineStart[4])() = {};
} // namespace

void AddBeforeEngineStart(void (*callback)())
{
    for (auto& slot : gBeforeEngineStart)
    {
        if (slot == nullptr)
        {
            slot = callback;
            return;
        }
    }
}

bool Start(const std::string& dataFolder, const std::vector<std::string>& assemblyNames)
{
    gDataFolder = dataFolder;
    SetIHost(&GetTestHostServices());
    InitializeEngineGlobals();
    for (auto* callback : gBeforeEngineStart)
    {
        if (callback != nullptr)
            callback();
    }
    if (!InitializeMono(dataFolder))
    {
        std::fprintf(stderr, "the managed runtime did not start\n");
        return false;
    }
    SetCurrentDirectory(dataFolder);
    if (!InitializeEngine() || !InitializeEngineGraphics())
    {
        std::fprintf(stderr, "the engine did not start\n");
        return false;
    }
    std::string error;
    LoadGlobalManagers(error, "mainData");
    if (!error.empty())
    {
        std::fprintf(stderr, "global managers: %s\n", error.c_str());
        return false;
    }
    gStarted = true;

    // A manager read from the folder's "mainData" has loaded the assemblies
    // it names; one made from code had none to load and now gets the
    // suite's, as if "mainData" had named them.
    MonoManager& manager = GetMonoManager();
    if (manager.GetAssemblyNames() != assemblyNames || manager.GetImage(0) == nullptr)
    {
        manager.SetAssemblyNames(assemblyNames);
        manager.OnLoaded(kOnLoadedDefault);
    }
    if (manager.GetLoadResult() != MonoManager::kReloadSucceeded)
    {
        std::fprintf(stderr, "the suite's assemblies did not load\n");
        return false;
    }
    return true;
}

void Stop()
{
    if (gStarted)
        PlayerCleanup(true, true);
    else
        ShutdownScriptingRuntime();
    gStarted = false;
    ShutdownEngineGlobals();
}

const std::string& GetDataFolder()
{
    return gDataFolder;
}

MonoClass* FindClass(const char* nameSpace, const char* className)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->FindClassInAllImages(nameSpace, className) : nullptr;
}
} // namespace ManagedTestHost
