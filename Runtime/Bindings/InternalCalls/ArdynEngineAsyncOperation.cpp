/*
 * Lets scripts hold and drive an engine AsyncOperation through a managed wrapper.
 * WrapAsyncOperation stores the native pointer in a new wrapper's record, and the accessors fetch
 * it back through OperationOrRaise before they read or change the operation. The wrapper owns one
 * reference from its creation until AsyncOperation_InternalDestroy clears the record and releases
 * it, so an accessor called after that raises instead of touching the operation.
 */
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingAsyncOperation.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Serialize/AsyncOperation.h"

// Takes over the caller's reference to the operation: it ends up either in the wrapper or released
// here.
MonoObject* WrapAsyncOperation(AsyncOperation* operation)
{
    if (operation == nullptr)
        return nullptr;
    MonoImage* image = mono_image_loaded("ArdynEngine");
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "ArdynEngine", "AsyncOperation") : nullptr;
    // Without the managed class no wrapper can carry the reference, so it is released here or it
    // would leak. The caller gets null and must not use the operation on the strength of that
    // reference.
    if (klass == nullptr)
    {
        operation->Release();
        return nullptr;
    }
    MonoObject* wrapper = mono_object_new(mono_domain_get(), klass);
    *GetNativeRecordField<AsyncOperation>(wrapper) = operation;
    return wrapper;
}

namespace
{
// Raising does not replace the null check: the callers test the result and fall back to 0, 0.0f or
// doing nothing.
AsyncOperation* OperationOrRaise(MonoObject* self)
{
    AsyncOperation* operation = GetNativeRecord<AsyncOperation>(self);
    if (operation == nullptr)
        RaiseNullReferenceException("GetRef");
    return operation;
}
}

// The finaliser's release of the wrapper's reference.
void AsyncOperation_InternalDestroy(MonoObject* self)
{
    // A second call finds the record already null, so it raises and cannot release the reference
    // twice.
    AsyncOperation* operation = OperationOrRaise(self);
    if (operation == nullptr)
        return;
    *GetNativeRecordField<AsyncOperation>(self) = nullptr;
    // Released only after the record is cleared, so the wrapper never points at an operation that
    // this release may have freed.
    operation->Release();
}

ScriptingBool AsyncOperation_get_isDone(MonoObject* self)
{
    AsyncOperation* operation = OperationOrRaise(self);
    return operation != nullptr ? BoolToScriptingBool(operation->IsDone()) : 0;
}

float AsyncOperation_get_progress(MonoObject* self)
{
    AsyncOperation* operation = OperationOrRaise(self);
    return operation != nullptr ? operation->GetProgress() : 0.0f;
}

int AsyncOperation_get_priority(MonoObject* self)
{
    AsyncOperation* operation = OperationOrRaise(self);
    return operation != nullptr ? operation->GetPriority() : 0;
}

void AsyncOperation_set_priority(MonoObject* self, int priority)
{
    AsyncOperation* operation = OperationOrRaise(self);
    if (operation != nullptr)
        operation->SetPriority(priority);
}

// While false a loaded level waits before it replaces the current one.
ScriptingBool AsyncOperation_get_allowSceneActivation(MonoObject* self)
{
    // The script's scene activation flag is the operation's general allow-completion flag.
    AsyncOperation* operation = OperationOrRaise(self);
    return operation != nullptr ? BoolToScriptingBool(operation->GetAllowCompletion()) : 0;
}

void AsyncOperation_set_allowSceneActivation(MonoObject* self, ScriptingBool allow)
{
    AsyncOperation* operation = OperationOrRaise(self);
    if (operation != nullptr)
        operation->SetAllowCompletion(ScriptingBoolToBool(allow));
}

ARDYN_REGISTER_INTERNAL_CALL(AsyncOperation_InternalDestroy, "ArdynEngine.AsyncOperation::InternalDestroy")
ARDYN_REGISTER_INTERNAL_CALL(AsyncOperation_get_isDone, "ArdynEngine.AsyncOperation::get_isDone")
ARDYN_REGISTER_INTERNAL_CALL(AsyncOperation_get_progress, "ArdynEngine.AsyncOperation::get_progress")
ARDYN_REGISTER_INTERNAL_CALL(AsyncOperation_get_priority, "ArdynEngine.AsyncOperation::get_priority")
ARDYN_REGISTER_INTERNAL_CALL(AsyncOperation_set_priority, "ArdynEngine.AsyncOperation::set_priority")
ARDYN_REGISTER_INTERNAL_CALL(AsyncOperation_get_allowSceneActivation, "ArdynEngine.AsyncOperation::get_allowSceneActivation")
ARDYN_REGISTER_INTERNAL_CALL(AsyncOperation_set_allowSceneActivation, "ArdynEngine.AsyncOperation::set_allowSceneActivation")
