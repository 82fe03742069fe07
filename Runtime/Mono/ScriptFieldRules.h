#pragma once

// Which managed fields of a script class are stored, which nested classes are
// stored by value, and the serialization callbacks a class receives.

#include <string>

#include "Runtime/Mono/ScriptFieldCommands.h"

// The field filter: also sets the field's meta flags and, when the nesting
// depth drops the field, the list's depth-limit flag.
bool ShouldTransferScriptField(ScriptFieldInfo& info, MonoClass* klass, int depth, ScriptFieldCommandList& output);
// A single-dimension array, or mscorlib's generic List.
bool IsScriptArrayOrList(MonoClass* klass);
bool IsScriptList(MonoClass* klass);
// A [Serializable], concrete, non-interface class or struct of a script
// assembly (not mscorlib).
bool IsSerializableScriptClass(MonoClass* klass);
// Whether the image is one of the assemblies the scripting manager loaded.
bool IsScriptAssemblyImage(MonoImage* image);
// "PPtr<$Name>", or "PPtr<$>" without a class.
std::string MakeScriptPPtrTypeName(MonoClass* klass);

// Appends the class's OnBeforeSerialize (before) or OnAfterDeserialize
// (after) command when the class receives serialization callbacks.
void AddSerializationCallbackCommand(MonoClass* klass, const CommonScriptingClasses& common,
                                     ScriptFieldCommandKey key, ScriptFieldCommandList& output, bool before,
                                     bool after);
