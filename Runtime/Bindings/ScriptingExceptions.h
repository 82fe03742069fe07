#pragma once

// RaiseArdynException is the object model's (Runtime/Objects/ScriptingUtility.h),
// raised through the hooks installed here.
#include "Runtime/Objects/ScriptingUtility.h"

// Managed exceptions raised by internal calls. Each helper creates the
// exception and leaves it pending in the managed runtime; the exception is
// thrown when the internal call returns to managed code, so the caller returns
// at once (nothing may unwind over C++ frames). Messages longer than the
// buffer are cut.

// Size of the buffer the formatting helpers format into, terminator included.
constexpr int kScriptingExceptionBufferSize = 5120;

// System.NullReferenceException with an empty message: a null or destroyed
// engine object.
void RaiseNullExceptionForObject();

// printf-style formats; script text is passed as an argument ("%s"), never as
// the format.
void RaiseNullReferenceException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Installs the object model's scripting hooks (class names, strings and
// ArdynException); run when the managed runtime starts.
void InstallScriptingUtilityHooks();
