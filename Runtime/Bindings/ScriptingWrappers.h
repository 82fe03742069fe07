#pragma once

// The bindings use the scripting host's managed wrappers of engine objects:
// one per object, unbound when it is destroyed.
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/IScripting.h"
