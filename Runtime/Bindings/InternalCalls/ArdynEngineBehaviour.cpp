/*
 * Lets scripts read and switch a behaviour's enabled state, converting between the managed and the
 * native boolean on the way.
 */
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Objects/Behaviour.h"

ScriptingBool Behaviour_get_enabled(MonoObject* self)
{
    // A null or destroyed behaviour raises, and the getter then reports 0, which is false; the
    // setter below changes nothing in that case.
    Behaviour* behaviour = ScriptingObjectToObjectOrRaise<Behaviour>(self);
    return behaviour != nullptr ? BoolToScriptingBool(behaviour->GetEnabled()) : 0;
}

// Enlists or delists the behaviour with its update managers.
void Behaviour_set_enabled(MonoObject* self, ScriptingBool value)
{
    Behaviour* behaviour = ScriptingObjectToObjectOrRaise<Behaviour>(self);
    if (behaviour != nullptr)
        behaviour->SetEnabled(ScriptingBoolToBool(value));
}

ARDYN_REGISTER_INTERNAL_CALL(Behaviour_get_enabled, "ArdynEngine.Behaviour::get_enabled")
ARDYN_REGISTER_INTERNAL_CALL(Behaviour_set_enabled, "ArdynEngine.Behaviour::set_enabled")
