#include <cstdlib>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Bindings/KeyboardRecord.h"

// The managed handler has logged the exception already. An exception nothing
// caught on the main thread leaves the engine in an unknown state: the process
// ends at once, leaving a crash report. Other threads simply end.
void UnhandledExceptionHandler_NativeUnhandledExceptionHandler()
{
    if (!CurrentThread::IsMainThread())
        return;
    PrintToConsole("Unhandled managed exception on the main thread: aborting\n");
    std::abort();
}

// The old keyboard object owns its record as the current one does.
void iPhoneKeyboard_Destroy(MonoObject* self)
{
    DestroyOwnedKeyboardRecord(self);
}

ARDYN_REGISTER_INTERNAL_CALL(UnhandledExceptionHandler_NativeUnhandledExceptionHandler, "ArdynEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler")
ARDYN_REGISTER_INTERNAL_CALL(iPhoneKeyboard_Destroy, "ArdynEngine.iPhoneKeyboard::Destroy")
