#pragma once

// Every class the engine holds, with the call that hands its callbacks to the
// class registry. The content builder keeps them all, so content may describe
// any of them; the player keeps the data folder's class list.

#include <string>
#include <vector>

struct EngineClass
{
    int classID;
    const char* (*className)();
    void (*registerKeptClass)();
};

// Sorted by class ID.
const std::vector<EngineClass>& GetEngineClasses();

// The modules' start-up with every engine class (the content builder's).
void RegisterEveryEngineClass();

// The modules' start-up with the classes of the class list in dataFolder
// (and their base classes, which their register callbacks register first).
// A line naming no engine class, or naming it under another ID, is logged
// and left out; false (after logging why) when the list can not be read or
// keeps no class.
bool RegisterBuildClassList(const std::string& dataFolder);
// Whether the last class list registered had lines it could not take (named
// in the log when it was read): the classes they stood for are missing.
bool WasBuildClassListDamaged();
