#pragma once

// Managed exceptions raised by internal calls are the scripting utilities'
// (RaiseNullExceptionForObject, RaiseArgumentException, RaiseArdynException,
// ...): each leaves the exception pending, and the caller returns at once.
#include "Runtime/Objects/ScriptingUtility.h"
