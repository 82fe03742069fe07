#pragma once

// Script assets made by scripts: a MonoBehaviour without a game object whose
// managed instance is an object of a ScriptableObject class.

#include "Runtime/Mono/ScriptingTypes.h"

// ScriptableObject.CreateInstance: the new asset's instance, or null when
// the System.Type names no class.
MonoObject* CreateScriptableObjectFromType(MonoObject* type);
// The managed constructor of ScriptableObject: an object made with new gets
// its native half too, after a warning; a bound one is left alone.
void CreateScriptableObjectForInstance(MonoObject* instance);
