#pragma once

#include <string>
#include <vector>

#include "Runtime/Bindings/ScriptingStackCheck.h"

// Binds a managed method, by its full name ("ArdynEngine.Object::Destroy"),
// to a native function, and remembers the name so that the managed image's
// internal-call declarations can be checked against what was registered.
void RegisterInternalCall(const char* fullName, const void* function);

// Every name registered so far, in registration order.
const std::vector<std::string>& GetRegisteredInternalCalls();

// Runs the registration function of every internal call of the engine API
// once, in the metadata order of the engine's managed image. Called while the
// managed runtime starts, before any script runs.
void RegisterAllInternalCalls();

// One registration function per internal call, named after the native
// function; the runtime calls it through the stack check.
#define ARDYN_REGISTER_INTERNAL_CALL(function, fullName) \
    void Register_##function() \
    { \
        RegisterInternalCall(fullName, reinterpret_cast<const void*>(&StackCheckedInternalCall<&function>::Call)); \
    }
