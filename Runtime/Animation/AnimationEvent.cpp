#include "Runtime/Animation/AnimationEvent.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingUtility.h"

namespace
{
// The managed event a running event method was handed, so that it stays
// reachable for the call; it borrows the record and is detached afterwards.
MonoObject* gManagedEventInCall = nullptr;

void SetManagedEventRecord(MonoObject* managed, AnimationEvent* event)
{
    if (MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(managed), "m_Ptr"))
        mono_field_set_value(managed, field, &event);
}

// Made without its constructor: its ownership flag stays 0, so it never
// frees the record it refers to.
MonoObject* CreateManagedEvent(MonoClass* klass, AnimationEvent& event)
{
    MonoObject* managed = mono_object_new(mono_domain_get(), klass);
    if (managed != nullptr)
        SetManagedEventRecord(managed, &event);
    return managed;
}

// Fills arguments[0] for the method's one parameter; false for a type an
// event cannot pass.
bool ChooseArgument(MonoClass* parameter, AnimationEvent& event, CommonScriptingClasses& common, void** arguments,
                    MonoObject*& boxedEvent)
{
    switch (mono_type_get_type(mono_class_get_type(parameter)))
    {
        case MONO_TYPE_R4:
            arguments[0] = &event.floatParameter;
            return true;
        case MONO_TYPE_I4:
            arguments[0] = &event.intParameter;
            return true;
        case MONO_TYPE_STRING:
            arguments[0] = CreateScriptingString(event.data.c_str());
            return true;
        default:
            break;
    }
    if (parameter == common.GetClass(kCommonAnimationEvent))
    {
        boxedEvent = CreateManagedEvent(parameter, event);
        arguments[0] = boxedEvent;
        return boxedEvent != nullptr;
    }
    MonoClass* objectClass = common.GetClass(kCommonObject);
    if (objectClass != nullptr && mono_class_is_subclass_of(parameter, objectClass, false))
    {
        arguments[0] = ObjectToScriptingObject(event.objectReferenceParameter.Resolve());
        return true;
    }
    if (mono_class_is_enum(parameter))
    {
        arguments[0] = &event.intParameter;
        return true;
    }
    return false;
}
} // namespace

bool FireEvent(AnimationEvent& event, AnimationState* state, Component& component)
{
    GameObject* gameObject = component.GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
        return true;
    CommonScriptingClasses& common = manager->GetCommonClasses();
    // A called method may add or remove components: the count is read anew.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (gameObject->GetComponentClassIDAtIndex(i) != ClassID::MonoBehaviour)
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject->GetComponentAtIndex(i));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        ScriptingMethod* method = behaviour->FindMethod(event.functionName.c_str());
        if (method == nullptr)
            continue;

        void* arguments[1] = {nullptr};
        MonoObject* boxedEvent = nullptr;
        const int parameterCount = GetScriptingMethodParameterCount(*method);
        bool callable = parameterCount == 0;
        if (parameterCount == 1)
            callable = ChooseArgument(GetScriptingMethodFirstParameterType(*method), event, common, arguments,
                                      boxedEvent);
        if (!callable)
        {
            LogMessage(FormatString("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 "
                                    "parameters and the parameter can only be: string, float, int, enum, Object and "
                                    "AnimationEvent.",
                                    event.functionName.c_str(), behaviour->GetScriptClassName().c_str()),
                       0, __FILE__, __LINE__, kLogModeError, behaviour->GetInstanceID(), 0);
            continue;
        }

        const int instanceID = behaviour->GetInstanceID();
        const bool wasForbidden = IsDestroyImmediateForbidden();
        SetDestroyImmediateForbidden(true);
        event.stateSender = state;
        MonoObject* outerEvent = gManagedEventInCall;
        if (boxedEvent != nullptr)
            gManagedEventInCall = boxedEvent;
        MonoException* exception = nullptr;
        MonoObject* result =
            InvokeScriptingMethod(*method, behaviour->GetInstance(), parameterCount == 1 ? arguments : nullptr, &exception);
        SetDestroyImmediateForbidden(wasForbidden);
        if (exception != nullptr)
            LogScriptingExceptionWithContextID(reinterpret_cast<MonoObject*>(exception), instanceID);
        else if (result != nullptr && FindObjectForInstanceID(instanceID) == behaviour)
            behaviour->TryStartCoroutineFromResult(method, result);
        event.stateSender = nullptr;
        if (boxedEvent != nullptr)
        {
            SetManagedEventRecord(boxedEvent, nullptr);
            gManagedEventInCall = outerEvent;
        }
    }
    return true;
}
