#pragma once

// What a script class's metadata says about one attribute class, read
// without managed reflection.

#include "Runtime/Mono/ScriptingTypes.h"

// False only when the metadata shows that neither the class nor any of its
// bases up to, not including, stopAt carries the attribute (or one derived
// from it); true when one does and wherever the metadata cannot tell (a
// generic instance, a class made at run time, attributes that do not
// decode), so that the caller asks managed reflection as before. A null
// attribute class cannot be looked for: true.
bool ScriptClassMayCarryAttribute(MonoClass* klass, MonoClass* attribute, MonoClass* stopAt);
