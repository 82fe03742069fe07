#pragma once

// Script fields of the engine value types that hold a native value behind
// the managed object (AnimationCurve, Gradient, RectOffset, GUIStyle): their
// commands in the read, write and type-tree kinds, and for styles, the only
// ones that refer to objects (their font and backgrounds), in the remap kind.

#include "Runtime/Mono/ScriptFieldCommands.h"

enum ScriptNativeValueType : uint8_t
{
    kScriptNativeValueNone = 0,
    kScriptNativeValueAnimationCurve,
    kScriptNativeValueGradient,
    kScriptNativeValueRectOffset,
    kScriptNativeValueGUIStyle
};

// The type of a field's class; none for every other class.
ScriptNativeValueType GetScriptNativeValueType(MonoClass* klass, const CommonScriptingClasses& common);

// The command of the type in a transfer kind; null for no type, and in the
// remap kind for every type but GUIStyle.
ScriptFieldCommandFunction GetScriptNativeValueCommand(uint8_t transferKind, ScriptNativeValueType type);
// The element command of arrays and lists of the type, the same way.
ScriptArrayElementFunction GetScriptNativeValueElementCommand(uint8_t transferKind, ScriptNativeValueType type);

// The references of a managed style's native record through the transfer
// (nothing for another object or a style without a record): what the
// unused-asset collection does with the styles the managed walk reports.
void RemapScriptStyleReferences(MonoObject* style, ReferenceRemapTransfer& transfer);
