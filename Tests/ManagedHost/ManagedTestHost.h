#pragma once

// The host of a managed test suite: one process per suite, one runtime per
// process (the runtime cannot restart). Before the first test it starts the
// engine the way the player does, with the global managers of the data
// folder's "mainData" (made from code where it has none), starts the managed runtime on a data folder's
// "Managed" folder and loads the suite's assemblies through the scripting manager; after the last test it
// takes it all down again.
//
// Suites are declared in Tests/CMakeLists.txt with
//     ardyn_managed_test_suite(<Name> <test folder>
//         ASSEMBLIES <assembly target>...   (ArdynEngine comes first on its own)
//         LIBRARIES <libraries>...)
// which compiles the folder's .cpp files with ManagedTestMain.cpp and runs the
// whole suite as one ctest test labelled <Name>.

#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

namespace ManagedTestHost
{
// Work a suite needs once the engine's globals exist and before the engine
// starts (registering classes outside the build's class list); called from
// static initialisers, at most four.
void AddBeforeEngineStart(void (*callback)());

// False (after printing why) when the engine or an assembly failed.
bool Start(const std::string& dataFolder, const std::vector<std::string>& assemblyNames);
void Stop();

const std::string& GetDataFolder();
// A class of the loaded images (the core library first), or null.
MonoClass* FindClass(const char* nameSpace, const char* className);
} // namespace ManagedTestHost
