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
// The value kind a field or an array element of this type code and class is
// stored as: the plain types, the engine's math classes and enums over int or
// byte; none for anything else (an enum over another type is refused with an
// error naming the field).
ScriptValueKind GetScriptValueKind(int typeCode, MonoClass* klass, const CommonScriptingClasses& common,
                                   MonoClassField* field);
// The curve, gradient, offset and style classes, which hold their value
// natively and are not stored.
bool IsNativeValueScriptClass(MonoClass* klass, const CommonScriptingClasses& common);
// A class type deriving from the engine's Object: stored as a reference.
bool IsEngineObjectScriptClass(int typeCode, MonoClass* klass, const CommonScriptingClasses& common);
// "PPtr<$Name>", or "PPtr<$>" without a class.
std::string MakeScriptPPtrTypeName(MonoClass* klass);

// Appends the class's OnBeforeSerialize (before) or OnAfterDeserialize
// (after) command when the class receives serialization callbacks.
void AddSerializationCallbackCommand(MonoClass* klass, const CommonScriptingClasses& common,
                                     ScriptFieldCommandKey key, ScriptFieldCommandList& output, bool before,
                                     bool after);
