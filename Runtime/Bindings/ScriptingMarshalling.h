#pragma once

// Conversions of internal-call arguments and results: strings, booleans,
// arrays and the two fields of an engine object's managed wrapper.

#include <cstddef>
#include <cstdint>
#include <string>

#include <mono/metadata/object-forward.h>

typedef struct _MonoString MonoString;
typedef struct _MonoArray MonoArray;

// Managed booleans cross as one byte on this platform; any non-zero value is
// true, and results are 0 or 1.
typedef uint8_t ScriptingBool;
inline bool ScriptingBoolToBool(ScriptingBool value) { return value != 0; }
inline ScriptingBool BoolToScriptingBool(bool value) { return value ? 1 : 0; }

// UTF-8; a null string gives the empty string.
std::string ScriptingStringToStdString(MonoString* string);
// New managed strings from UTF-8 in the current domain; text that does not
// convert gives the empty managed string.
MonoString* StdStringToScriptingString(const std::string& text);
MonoString* CStringToScriptingString(const char* text);

// 0 for a null array.
size_t GetScriptingArrayLength(MonoArray* array);
void* GetScriptingArrayElementAddress(MonoArray* array, size_t elementSize, size_t index);
// A new byte array in the current domain holding a copy of the bytes.
MonoArray* CreateScriptingByteArray(const void* bytes, size_t length);

// The wrapper fields of ArdynEngine.Object: the instance ID (0 when never
// bound) and the cached native pointer. Both give 0 for a null wrapper.
int GetInstanceIDFromScriptingObject(MonoObject* object);
void* GetCachedPtrFromScriptingObject(MonoObject* object);
