#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Bindings/NestedEngineCalls.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptableObjectCreation.h"
#include "Runtime/Objects/ScriptingUtility.h"

namespace
{
// The script behaviour whose instance is self; raises for anything else.
MonoBehaviour* CoroutineOwnerOrRaise(MonoObject* self)
{
    MonoBehaviour* behaviour = ScriptingObjectToObjectOrRaise<MonoBehaviour>(self);
    if (behaviour == nullptr)
        return nullptr;
    if (behaviour->GetInstance() != self || GetInstanceIDFromScriptingObject(self) == 0)
    {
        RaiseArgumentException("Coroutines can only be started from a MonoBehaviour");
        return nullptr;
    }
    return behaviour;
}
} // namespace

MonoObject* MonoBehaviour_StartCoroutine_Auto(MonoObject* self, MonoObject* routine)
{
    if (routine == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    MonoBehaviour* behaviour = CoroutineOwnerOrRaise(self);
    if (behaviour == nullptr)
        return nullptr;
    // The coroutine's first step runs now, inside this call.
    NestedEngineCall call("StartCoroutine", behaviour);
    return call.IsRefused() ? nullptr : behaviour->StartCoroutineManaged(routine);
}

MonoObject* MonoBehaviour_StartCoroutine(MonoObject* self, MonoString* methodName, MonoObject* value)
{
    if (methodName == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    MonoBehaviour* behaviour = CoroutineOwnerOrRaise(self);
    if (behaviour == nullptr)
        return nullptr;
    const std::string name = ScriptingStringToStdString(methodName);
    NestedEngineCall call(("StartCoroutine '" + name + "'").c_str(), behaviour);
    return call.IsRefused() ? nullptr : behaviour->StartCoroutineByName(name.c_str(), value);
}

void MonoBehaviour_StopAllCoroutines(MonoObject* self)
{
    if (MonoBehaviour* behaviour = ScriptingObjectToObjectOrRaise<MonoBehaviour>(self))
        behaviour->StopAllCoroutines();
}

// Runs on the runtime's finaliser thread.
void Coroutine_ReleaseCoroutine(MonoObject* self)
{
    Coroutine::ReleaseFromManaged(self);
}

void ScriptableObject_Internal_CreateScriptableObject(MonoObject* self)
{
    CreateScriptableObjectForInstance(self);
}

MonoObject* ScriptableObject_CreateInstanceFromType(MonoObject* type)
{
    if (type == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    return CreateScriptableObjectFromType(type);
}

ARDYN_REGISTER_INTERNAL_CALL(MonoBehaviour_StartCoroutine_Auto, "ArdynEngine.MonoBehaviour::StartCoroutine_Auto")
ARDYN_REGISTER_INTERNAL_CALL(MonoBehaviour_StartCoroutine, "ArdynEngine.MonoBehaviour::StartCoroutine")
ARDYN_REGISTER_INTERNAL_CALL(MonoBehaviour_StopAllCoroutines, "ArdynEngine.MonoBehaviour::StopAllCoroutines")
ARDYN_REGISTER_INTERNAL_CALL(Coroutine_ReleaseCoroutine, "ArdynEngine.Coroutine::ReleaseCoroutine")
ARDYN_REGISTER_INTERNAL_CALL(ScriptableObject_Internal_CreateScriptableObject,
                             "ArdynEngine.ScriptableObject::Internal_CreateScriptableObject")
ARDYN_REGISTER_INTERNAL_CALL(ScriptableObject_CreateInstanceFromType, "ArdynEngine.ScriptableObject::CreateInstanceFromType")
