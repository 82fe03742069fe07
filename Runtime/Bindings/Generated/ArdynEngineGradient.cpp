#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/MemoryManager.h"

// A new gradient with the default keys.
void Gradient_Init(MonoObject* self)
{
    if (self == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    *GetNativeRecordField<GradientNEW>(self) = ARDYN_NEW(GradientNEW, kMemDefault)();
}

// From the finalizer; the pointer field is left as it is.
void Gradient_Cleanup(MonoObject* self)
{
    if (self == nullptr)
        return;
    if (GradientNEW* gradient = *GetNativeRecordField<GradientNEW>(self))
        ARDYN_DELETE(gradient, kMemDefault);
}

ARDYN_REGISTER_INTERNAL_CALL(Gradient_Init, "ArdynEngine.Gradient::Init")
ARDYN_REGISTER_INTERNAL_CALL(Gradient_Cleanup, "ArdynEngine.Gradient::Cleanup")
