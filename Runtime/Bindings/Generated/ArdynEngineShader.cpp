#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Objects/GameObjectQueries.h"

// Shader

// -1 for null; the same name always gives the same ID.
int Shader_PropertyToID(MonoString* name)
{
    return ScriptingStringToPropertyID(name);
}

ARDYN_REGISTER_INTERNAL_CALL(Shader_PropertyToID, "ArdynEngine.Shader::PropertyToID")
