#pragma once

// Script fields of the engine value types that hold a native value behind
// the managed object (AnimationCurve, Gradient, RectOffset, GUIStyle): their
// commands in the read, write and type-tree kinds. Remap lists leave them
// out: only a style refers to objects (its font and backgrounds), which a
// read resolves from the file's references at once.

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

// The command of the type in a transfer kind; null for the remap kind and
// for no type.
ScriptFieldCommandFunction GetScriptNativeValueCommand(uint8_t transferKind, ScriptNativeValueType type);
// The element command of arrays and lists of the type, the same way.
ScriptArrayElementFunction GetScriptNativeValueElementCommand(uint8_t transferKind, ScriptNativeValueType type);
