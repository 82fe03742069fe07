#pragma once

// Conversions of internal-call arguments and results: managed strings from
// text, booleans and byte arrays.

#include <cstddef>
#include <cstdint>
#include <string>

#include <mono/metadata/object-forward.h>

// Strings to text, arrays and the wrapper fields of engine objects are the
// scripting utilities'.
#include "Runtime/Objects/ScriptingUtility.h"

typedef struct _MonoString MonoString;
typedef struct _MonoArray MonoArray;

// Managed booleans cross as one byte on this platform; any non-zero value is
// true, and results are 0 or 1.
typedef uint8_t ScriptingBool;
inline bool ScriptingBoolToBool(ScriptingBool value) { return value != 0; }
inline ScriptingBool BoolToScriptingBool(bool value) { return value ? 1 : 0; }

// New managed strings from UTF-8 in the current domain; text that does not
// convert gives the empty managed string.
MonoString* StdStringToScriptingString(const std::string& text);
MonoString* CStringToScriptingString(const char* text);

// A new byte array in the current domain holding a copy of the bytes.
MonoArray* CreateScriptingByteArray(const void* bytes, size_t length);
