#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

// Shader

// The shader of that name, retrying with the mapper's other name; null when
// none.
MonoObject* Shader_Find(MonoString* name)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    if (mapper == nullptr)
        return nullptr;
    return ObjectToScriptingObject(mapper->FindShader(ScriptingStringToStdString(name)));
}

// -1 for null; the same name always gives the same ID.
int Shader_PropertyToID(MonoString* name)
{
    return ScriptingStringToPropertyID(name);
}

ARDYN_REGISTER_INTERNAL_CALL(Shader_Find, "ArdynEngine.Shader::Find")
ARDYN_REGISTER_INTERNAL_CALL(Shader_PropertyToID, "ArdynEngine.Shader::PropertyToID")
