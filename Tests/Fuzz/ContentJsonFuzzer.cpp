// Fuzzes the content builder with the JSON text of a project: the project
// file, one scene and the project settings, cut from the input at its first
// two zero bytes. The builder parses them, creates the objects they name,
// sets their fields through the objects' own transfers and writes the data
// folder; every input builds or is refused with a message, never a crash.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Classes/Ardyn/HostServices.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tools/ContentBuilder/ContentBuilder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    SetEngineInternalCallRegistration(RegisterAllInternalCalls);
    InitializeThreadMemory();
    RunInitCallbacks();
    RegisterKeptClasses();
    RunClassRegistration();
    CreateMessageHandlerTable();
    InitializeManagerContext();
    RunClassInitialization();
    CreatePersistentManager(2);
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    std::string parts[3];
    size_t part = 0;
    for (size_t i = 0; i < size; ++i)
    {
        if (text[i] == '\0' && part < 2)
            ++part;
        else
            parts[part] += text[i];
    }
    const std::string content = JoinPath(FuzzScratchFolder(), "Content");
    const std::string output = JoinPath(FuzzScratchFolder(), "Data");
    DeleteFileOrDirectory(content);
    DeleteFileOrDirectory(output);
    CreateDirectoryRecursive(content);
    const char* const names[3] = {"Project.json", "Scene.json", "Settings.json"};
    for (size_t i = 0; i < 3; ++i)
        WriteFuzzFile(JoinPath(content, names[i]), parts[i].data(), parts[i].size());
    BuildDataFolder(content, output);
    return 0;
}
