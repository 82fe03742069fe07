/*
 * Forwards class-ID lookups to the scripting manager; the other queries ignore their arguments and
 * return a fixed value, so callers take their no-script path.
 */
#include "Runtime/Mono/ScriptComponents.h"

#include "Runtime/Mono/ScriptingManager.h"

MonoClass* GetScriptingClassForClassID(int classID)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    // A missing manager reads the same as an unregistered ID, so callers need only one null test.
    return manager != nullptr ? manager->GetScriptingClassForClassID(classID) : nullptr;
}

Object* FindMonoScriptForClass(MonoClass* klass)
{
    return nullptr;
}

Object* FindMonoScriptForClassName(const char* className)
{
    return nullptr;
}

Object* CreateMonoScriptForClass(MonoClass* klass)
{
    return nullptr;
}

int CheckScriptClass(Object& script)
{
    // Without a runtime nothing is ever compiled.
    return -1;
}

bool IsEditorScript(Object& script)
{
    return false;
}

MonoClass* GetScriptClassOfScript(Object& script)
{
    return nullptr;
}

std::vector<MonoClass*> GetRequiredComponentTypesOfClass(MonoClass* klass)
{
    return {};
}

MonoClass* GetParentTypeDisallowingMultipleInclusion(MonoClass* klass)
{
    return nullptr;
}

MonoClass* GetScriptClassOfBehaviour(Object& behaviour)
{
    return nullptr;
}

std::vector<MonoClass*> GetRequiredComponentTypesOfBehaviour(Object& behaviour)
{
    return {};
}

bool IsScriptBehaviourDestroying(Object& behaviour)
{
    return false;
}

// Stores neither script nor klass, so GetScriptClassOfBehaviour still answers null for this
// behaviour afterwards.
void SetBehaviourScript(Object& behaviour, Object* script, MonoClass* klass) {}
