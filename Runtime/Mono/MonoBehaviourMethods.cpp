// Script method calls of a behaviour outside the fixed life-cycle calls:
// methods by name with none or one converted argument, engine messages and
// the event mask that tells the game object which notifications the script
// wants.

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/IPhysics.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Core/StringUtilities.h"

namespace
{
ScriptCollision2DFactory gCollision2DFactory = nullptr;

// Log mode of the refusal on an unattached thread.
const unsigned kNotAttachedLogMode = 0x40001;

// True means the caller must give up the call; the error has then already been logged.
bool RefuseUnattachedThread()
{
    if (IsCurrentThreadAttachedToScripting())
        return false;
    LogMessage("Thread is not attached to scripting runtime", 0, __FILE__, __LINE__, kNotAttachedLogMode, 0, 0);
    return true;
}

// Null when the method has no signature or takes no parameters. The null iterator makes Mono start
// at the first parameter.
MonoType* FirstParameterType(MonoMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    if (signature == nullptr)
        return nullptr;
    void* iterator = nullptr;
    return mono_signature_get_params(signature, &iterator);
}

// Relies on Mono's numbering, in which bool, char, the sized integers, float and double follow one
// another without a gap. String comes right after double and so falls outside; the native-sized
// integers lie outside too.
bool IsPrimitiveTypeCode(int code)
{
    return code >= MONO_TYPE_BOOLEAN && code <= MONO_TYPE_R8;
}

double ReadNumber(MonoObject* boxed, int code)
{
    void* value = mono_object_unbox(boxed);
    switch (code)
    {
    case MONO_TYPE_R8:
        return *static_cast<double*>(value);
    case MONO_TYPE_R4:
        return *static_cast<float*>(value);
    default:
        return *static_cast<int32_t*>(value);
    }
}

// The boxed argument converted to the primitive parameter kind, or null when
// the two kinds have no conversion: a double takes a float or an int, a float
// a double or an int, an int a double or a float (towards zero).
MonoObject* ConvertPrimitive(MonoObject* argument, int argumentCode, MonoClass* parameterClass, int parameterCode)
{
    const bool fromFloat = argumentCode == MONO_TYPE_R4 || argumentCode == MONO_TYPE_R8;
    const bool fromInt = argumentCode == MONO_TYPE_I4;
    MonoDomain* domain = mono_domain_get();
    // A double holds each float and each 32-bit integer exactly, so going through it loses
    // nothing; precision is lost only in the final narrowing.
    const double number = ReadNumber(argument, argumentCode);
    if (parameterCode == MONO_TYPE_R8 && (argumentCode == MONO_TYPE_R4 || fromInt))
        return mono_value_box(domain, parameterClass, const_cast<double*>(&number));
    if (parameterCode == MONO_TYPE_R4 && (argumentCode == MONO_TYPE_R8 || fromInt))
    {
        // May round: the int 16777217 has no float of its own and arrives as 16777216.
        float value = float(number);
        return mono_value_box(domain, parameterClass, &value);
    }
    if (parameterCode == MONO_TYPE_I4 && fromFloat)
    {
        // The cast drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
        int32_t value = int32_t(number);
        return mono_value_box(domain, parameterClass, &value);
    }
    // Pairs such as bool to int or long to double end here. The null leaves the caller's passed
    // pointer unset, which sends the call down the managed reflection path.
    return nullptr;
}
} // namespace

void SetScriptCollision2DFactory(ScriptCollision2DFactory factory)
{
    gCollision2DFactory = factory;
}

bool MonoBehaviour::CallMethodNoArgs(ScriptingMethod* method)
{
    // The per-frame path: the cache holds instance methods only, so the
    // call goes straight to the method's entry.
    MonoObject* instance = GetInstance();
    // False covers three cases the caller can't tell apart: no method, no instance, or a method
    // that threw.
    if (method == nullptr || instance == nullptr)
        return false;
    // The script may destroy this behaviour: its ID is taken before the call.
    const int instanceID = GetInstanceID();
    MonoException* exception = nullptr;
    InvokeScriptingMethod(*method, instance, nullptr, &exception);
    if (exception == nullptr)
        return true;
    // Logs with the saved ID instead of a member read, since the script may have destroyed the
    // behaviour before it threw.
    LogScriptingExceptionWithContextID(reinterpret_cast<MonoObject*>(exception), instanceID);
    return false;
}

bool MonoBehaviour::CallMethodByName(const char* name)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* klass = GetScriptClass();
    if (manager == nullptr || klass == nullptr || GetInstance() == nullptr)
        return false;
    // Asks the registry for a method without parameters, so a script method of this name that
    // needs an argument does not count. FindMethod below searches the cache's name table instead.
    ScriptingMethod* method =
        manager->GetMethodRegistry().GetMethod(klass, name, kScriptingMethodWithoutParameters);
    if (method == nullptr)
        return false;
    // The outcome is ignored on purpose of the return value's meaning: true says that the method
    // was found and called, even if it threw.
    CallMethodNoArgs(method);
    return true;
}

ScriptingMethod* MonoBehaviour::FindMethod(const char* name) const
{
    if (GetInstance() == nullptr || m_ScriptCache == nullptr || name == nullptr)
        return nullptr;
    auto found = m_ScriptCache->methodsByName.find(name);
    return found != m_ScriptCache->methodsByName.end() ? found->second : nullptr;
}

// Chooses the call by parameter count first and then by the kind of the first parameter. A null
// result is ambiguous: the method may return nothing, may have thrown, or may not have been called
// at all, so callers check the exception as well. The exception is handed back, not logged here.
// The method must not be null.
MonoObject* MonoBehaviour::CallMethodWithOptionalArgument(ScriptingMethod* method, MonoObject* argument,
                                                          MonoException** exception)
{
    *exception = nullptr;
    MonoObject* instance = GetInstance();
    const int count = method->parameterCount;
    // An argument supplied to a method without parameters is dropped and the call still goes
    // ahead.
    if (count == 0)
    {
        if (RefuseUnattachedThread())
            return nullptr;
        return InvokeScriptingMethod(*method, instance, nullptr, exception);
    }
    // At most one argument can be passed, and a null argument counts as none. A method with two
    // parameters is refused with or without an argument, and a method taking one string is refused
    // when the argument is null, with the text "with no parameters but the function requires 1".
    if (count >= 2 || argument == nullptr)
    {
        const char* name = mono_method_get_name(method->method);
        std::string text = FormatString("Failed to call function %s of class %s\n", name, GetScriptClassName().c_str());
        if (argument == nullptr)
            text += FormatString("Calling function %s with no parameters but the function requires %d.", name, count);
        else
            text += FormatString("Calling function %s with 1 parameter but the function requires %d.", name, count);
        LogMessage(text, 0, __FILE__, __LINE__, kLogModeError, GetInstanceID(), 0);
        return nullptr;
    }

    MonoType* parameterType = FirstParameterType(method->method);
    MonoClass* parameterClass = parameterType != nullptr ? mono_class_from_mono_type(parameterType) : nullptr;
    const int parameterCode = parameterType != nullptr ? mono_type_get_type(parameterType) : 0;
    MonoClass* argumentClass = mono_object_get_class(argument);
    // A boxed enum has the value type code, not that of its underlying integer, so it is matched
    // by class further down and not converted as a number.
    const int argumentCode = mono_type_get_type(mono_class_get_type(argumentClass));
    // Stays null as long as no direct way to pass the argument is found; that is the signal for
    // the reflection call at the end.
    void* passed = nullptr;
    if (IsPrimitiveTypeCode(parameterCode))
    {
        // Mono expects a pointer to the raw value for value types and the object itself for
        // reference types, hence the unboxing here and for structs. For example, a boxed int 3
        // given to a float parameter is converted to a new boxed 3.0f, and the pointer to that
        // float is passed.
        if (argumentCode == parameterCode)
            passed = mono_object_unbox(argument);
        else if (IsPrimitiveTypeCode(argumentCode))
        {
            if (MonoObject* converted = ConvertPrimitive(argument, argumentCode, parameterClass, parameterCode))
                passed = mono_object_unbox(converted);
        }
    }
    else if (parameterCode == MONO_TYPE_STRING)
    {
        if (argumentCode == MONO_TYPE_STRING)
            passed = argument;
    }
    else if (parameterCode == MONO_TYPE_OBJECT)
        passed = argument;
    else if (parameterCode == MONO_TYPE_VALUETYPE)
    {
        // Structs and enums must be of exactly the parameter's class, because the method reads the
        // raw bytes as that type.
        if (argumentClass == parameterClass)
            passed = mono_object_unbox(argument);
    }
    else if (parameterCode == MONO_TYPE_CLASS)
    {
        // The false leaves interfaces out of the test, so an argument that merely implements an
        // interface parameter is not passed directly but goes through the managed call.
        if (mono_class_is_subclass_of(argumentClass, parameterClass, false))
            passed = argument;
    }

    if (passed != nullptr)
    {
        if (RefuseUnattachedThread())
            return nullptr;
        void* arguments[1] = {passed};
        return InvokeScriptingMethod(*method, instance, arguments, exception);
    }

    // No direct conversion: the managed side calls the method by reflection,
    // which applies the runtime's own argument binding.
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingMethod* invokeMember =
        manager != nullptr ? manager->GetCommonClasses().GetMethod(kCommonSetupCoroutineInvokeMember) : nullptr;
    if (invokeMember == nullptr)
        return nullptr;
    // The managed helper is invoked without an instance of its own; the behaviour's instance, the
    // method's name and the still boxed argument are its three arguments.
    void* arguments[3] = {instance, CreateScriptingString(mono_method_get_name(method->method)), argument};
    return InvokeScriptingMethod(*invokeMember, nullptr, arguments, exception);
}

Coroutine* MonoBehaviour::CallMethodOrStartCoroutine(ScriptingMethod* method, MonoObject* argument)
{
    // Taken before the call, because the script may destroy the behaviour and the ID is needed
    // both for the log and for the existence check.
    const int instanceID = GetInstanceID();
    MonoException* exception = nullptr;
    MonoObject* result = CallMethodWithOptionalArgument(method, argument, &exception);
    if (exception != nullptr)
    {
        LogScriptingExceptionWithContextID(reinterpret_cast<MonoObject*>(exception), instanceID);
        return nullptr;
    }
    // A null result gives nothing to run. The existence check must come before the coroutine is
    // started, as that works on this behaviour.
    if (result == nullptr || !StillExists(this, instanceID))
        return nullptr;
    return TryStartCoroutineFromResult(method, result);
}

Coroutine* MonoBehaviour::TryStartCoroutineFromResult(ScriptingMethod* method, MonoObject* result)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* enumeratorClass = manager != nullptr ? manager->GetCommonClasses().GetClass(kCommonIEnumerator) : nullptr;
    MonoMethodSignature* signature = mono_method_signature(method->method);
    // The declared return type decides, not the object returned, and it must be IEnumerator
    // itself. A method declared to return object, or the generic IEnumerator, starts no coroutine
    // even if its result is an enumerator.
    if (enumeratorClass == nullptr || signature == nullptr ||
        mono_class_from_mono_type(mono_signature_get_return_type(signature)) != enumeratorClass)
        return nullptr;
    return CreateCoroutine(result, method);
}

bool MonoBehaviour::CanHandleNotifyMessage(Object* receiver, int messageID, MessageData&)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    // Message methods follow the fixed callbacks in one table: the method for message 5 sits at
    // kScriptCallbackCount + 5. HandleNotifyMessage and GetEventMask use the same offset, so all
    // three must change together.
    return behaviour.GetInstance() != nullptr && behaviour.GetMethod(kScriptCallbackCount + messageID) != nullptr;
}

void MonoBehaviour::HandleNotifyMessage(Object* receiver, int messageID, MessageData& data)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    ScriptingMethod* method = behaviour.GetMethod(kScriptCallbackCount + messageID);
    MonoObject* instance = behaviour.GetInstance();
    if (instance == nullptr || method == nullptr)
        return;
    MessageHandlerTable* table = GetMessageHandlerTable();
    // A disabled behaviour still receives messages unless the message's options exclude it.
    // Without a handler table the options can't be looked up and the message is delivered.
    if (!behaviour.GetEnabled() && table != nullptr &&
        (table->GetMessageForID(messageID).options & MessageIdentifier::kDontSendToDisabled) != 0)
        return;

    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.logContext = &behaviour;
    ScriptingArguments& arguments = invocation.Arguments();
    switch (data.kind)
    {
    case MessageData::kMessageDataNone:
        break;
    case MessageData::kMessageDataInt:
        arguments.AddInt(data.GetInt());
        break;
    case MessageData::kMessageDataBool:
        arguments.AddBoolean(data.GetBool());
        break;
    case MessageData::kMessageDataFloat:
        arguments.AddFloat(data.GetFloat());
        break;
    case MessageData::kMessageDataManagedObject:
    {
        MonoObject* object = static_cast<MonoObject*>(data.managedValue);
        MonoType* parameterType = method->parameterCount > 0 ? FirstParameterType(method->method) : nullptr;
        MonoClass* parameterClass = parameterType != nullptr ? mono_class_from_mono_type(parameterType) : nullptr;
        // Checked here because the object is passed on unconverted. A null object passes the test
        // and arrives as null, and a method without parameters has no class to compare with. As
        // above, interfaces are not considered.
        if (object != nullptr && parameterClass != nullptr &&
            !mono_class_is_subclass_of(mono_object_get_class(object), parameterClass, false))
        {
            LogMessage(FormatString("%s couldn't be called because the expected parameter %s doesn't match %s.",
                                    mono_method_get_name(method->method), mono_class_get_name(parameterClass),
                                    mono_class_get_name(mono_object_get_class(object))),
                       0, __FILE__, __LINE__, kLogModeError, behaviour.GetInstanceID(), 0);
            return;
        }
        arguments.AddObject(object);
        break;
    }
    // The native collision record is turned into a managed object only now, once it is known that
    // the script has a method for it; without a physics module the argument is null.
    case MessageData::kMessageDataCollision:
        arguments.AddObject(GetIPhysics() != nullptr
                                ? GetIPhysics()->ConvertCollisionToScript(*data.GetPointer<Collision>())
                                : nullptr);
        break;
    case MessageData::kMessageDataCollision2D:
        arguments.AddObject(gCollision2DFactory != nullptr ? gCollision2DFactory(data.GetPointer<void>()) : nullptr);
        break;
    // Kinds not listed above are taken to carry a pointer to an engine object. A new kind with
    // another payload needs its own case, or its pointer would be misread as an Object.
    default:
        arguments.AddObject(ObjectToScriptingObject(data.GetPointer<Object>()));
        break;
    }
    invocation.AdjustArgumentCount();
    // The ID is read before the script runs; afterwards the reference to the behaviour may dangle
    // until StillExists confirms it.
    const int instanceID = behaviour.GetInstanceID();
    MonoException* exception = nullptr;
    MonoObject* result = invocation.Invoke(&exception);
    // This is what lets a message method be a coroutine: a collision handler declared to return
    // IEnumerator has its enumerator started here. After an exception nothing is started.
    if (exception == nullptr && result != nullptr && StillExists(&behaviour, instanceID))
        behaviour.TryStartCoroutineFromResult(method, result);
}

// Built from the methods in the script's table, so the result depends on the bound class and not
// on whether the behaviour is enabled. Without an instance no events are requested.
uint32_t MonoBehaviour::GetEventMask() const
{
    if (GetInstance() == nullptr)
        return 0;
    auto has = [this](const MessageIdentifier& message) {
        // The range test keeps a negative ID from reaching into the fixed callbacks: -1 would
        // select the last slot before the messages and report a method unrelated to the message.
        return message.messageID >= 0 && GetMethod(kScriptCallbackCount + message.messageID) != nullptr;
    };
    uint32_t mask = 0;
    if (has(kCollisionStay))
        mask |= GameObject::kCollisionStayEventMask;
    // Enter and exit share one bit, while stay has its own above. A script with only the exit
    // method therefore sets the shared bit, and the lookup in CanHandleNotifyMessage sorts out
    // which of the two it has.
    if (has(kCollisionEnter) || has(kCollisionExit))
        mask |= GameObject::kCollisionEnterExitEventMask;
    if (has(kWillRenderObject))
        mask |= GameObject::kWillRenderObjectEventMask;
    if (has(kAnimatorMove))
        mask |= GameObject::kAnimatorMoveEventMask;
    if (has(kAnimatorIK))
        mask |= GameObject::kAnimatorIKEventMask;
    // Unlike the 3D messages, the three 2D ones share a single bit, so a script with only the stay
    // method sets the same mask as one with all three.
    if (has(kCollisionEnter2D) || has(kCollisionExit2D) || has(kCollisionStay2D))
        mask |= GameObject::kCollision2DEventMask;
    return mask;
}
