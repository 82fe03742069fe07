#pragma once

// The managed wrappers of engine objects, as the bindings need them: one
// wrapper per object, made on first request from the managed class of the
// object's class (or its nearest engine base that has one), pinned while the
// object lives and unbound when it is destroyed. Script behaviours never get
// one here: their wrapper is the script instance.

#include <mono/metadata/object-forward.h>

class Object;

// Installs the object model's wrapper hooks; run when the managed runtime starts.
void InstallScriptingWrapperHooks();

// Binds a new wrapper (an object under construction, say) to the object; when
// the object has a wrapper already, that one is answered and the new one is
// left to the collector.
MonoObject* BindScriptingObject(MonoObject* wrapper, Object* object);

// The managed class of the engine's ArdynEngine image for a class ID: the
// class itself or its nearest base with a managed counterpart; null when none.
MonoClass* ScriptingClassForClassID(int classID);

// The engine class ID of a managed class of the engine image, walking up its
// bases to the first the engine knows; -1 when none.
int ClassIDForScriptingClass(MonoClass* klass);
