#pragma once

// The command functions of one transfer kind, as the list builders pick them.
// Internal to the script field serialization.

#include "Runtime/Mono/ScriptFieldCommands.h"

struct ScriptFieldKindCommands
{
    // Single fields, by value kind.
    ScriptFieldCommandFunction value[kScriptValueObjectReference + 1];
    ScriptFieldCommandFunction nestedHeader;
    ScriptFieldCommandFunction serializationCallback;
    ScriptFieldCommandFunction arrayField;
    // Array elements, by value kind, and arrays of nested classes.
    ScriptArrayElementFunction element[kScriptValueObjectReference + 1];
    ScriptArrayElementFunction nestedElements;
};

// Null for a kind code that is none of the four.
const ScriptFieldKindCommands* GetScriptFieldKindCommands(uint8_t kind);

// Array and list fields: appends the array command (and, for arrays of
// nested classes, the element class's commands).
void AddScriptArrayFieldCommand(ScriptFieldInfo& info, ScriptFieldCommandList& output);

// Builds the nested class's commands one level deeper and appends them behind
// header, which takes their count; a references-only list leaves out a class
// that holds no references. Carries the nested list's depth-limit flag over.
void AppendNestedScriptFieldCommands(MonoClass* nestedClass, const ScriptFieldInfo& info,
                                     ScriptFieldCommand& header, ScriptFieldCommandList& output);

// Fill a kind's table: the single-field and header commands, and the array
// commands. T is the kind's transfer record.
template <class T>
void FillScriptFieldValueCommands(ScriptFieldKindCommands& commands);
template <class T>
void FillScriptArrayCommands(ScriptFieldKindCommands& commands);

// The type-tree node of one plain value (a field, or an array's "data");
// address (may be null) is where the value lives.
void DescribeScriptValue(TypeTreeTransfer& transfer, const char* name, ScriptValueKind kind,
                         TransferMetaFlags metaFlags, MonoClass* klass, char* address = nullptr);
// The stored size of a plain value other than strings; 0 for strings.
int GetScriptValueStoredSize(ScriptValueKind kind);
// Reads or writes one plain value (not a string or a reference) at address;
// a null address reads into scratch memory and writes zeros. Bytes are not
// aligned here.
void ReadScriptPlainValue(BinaryReadTransfer& transfer, ScriptValueKind kind, char* address);
void WriteScriptPlainValue(BinaryWriteTransfer& transfer, ScriptValueKind kind, const char* address);
// Runs a serialization callback on the context's object.
void InvokeSerializationCallback(const ScriptFieldCommand& command, ScriptFieldRunContext& context);
