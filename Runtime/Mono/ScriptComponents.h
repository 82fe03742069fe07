#pragma once

// What the object model asks of the scripting host about managed classes,
// script objects (MonoScript) and script components (MonoBehaviour). The
// managed runtime is not built yet: there are no managed classes, no script
// objects and no script components, so every query answers "none" and no
// managed code runs.

#include <vector>

typedef struct _MonoClass MonoClass;
class Object;

// The managed class registered for a native class ID; null when none.
MonoClass* GetScriptingClassForClassID(int classID);

// Script objects.
Object* FindMonoScriptForClass(MonoClass* klass);
// The script manager's script object for a managed class name.
Object* FindMonoScriptForClassName(const char* className);
Object* CreateMonoScriptForClass(MonoClass* klass);
// 0 when the script's class may be attached; -1 not compiled yet, -3 file
// and class name differ, -4 abstract, -5 interface, -6 generic, any other
// value: not derived from MonoBehaviour.
int CheckScriptClass(Object& script);
bool IsEditorScript(Object& script);
MonoClass* GetScriptClassOfScript(Object& script);

// The attribute helpers of the engine's managed image, as managed classes
// (an entry is null where the managed array holds null).
std::vector<MonoClass*> GetRequiredComponentTypesOfClass(MonoClass* klass);
MonoClass* GetParentTypeDisallowingMultipleInclusion(MonoClass* klass);

// Script components.
MonoClass* GetScriptClassOfBehaviour(Object& behaviour);
// The required types of the behaviour's script, cached per script.
std::vector<MonoClass*> GetRequiredComponentTypesOfBehaviour(Object& behaviour);
// The behaviour's own flag, set once its destruction has begun.
bool IsScriptBehaviourDestroying(Object& behaviour);
// Gives a new script component its script (by the script object when there
// is one, else by the class). May run script code that destroys it.
void SetBehaviourScript(Object& behaviour, Object* script, MonoClass* klass);
