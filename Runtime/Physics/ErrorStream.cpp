/*
 * Turns the physics kit's callbacks into engine log entries, each with its own log mode.
 */
#include "Runtime/Physics/ErrorStream.h"

#include "Runtime/Core/Log.h"

void ErrorStream::reportError(int code, const char* message, const char* file, int line)
{
    // The kit's database warnings are noise to the engine.
    if (code == NXE_DB_WARNING)
        return;
    LogMessage(message, 0, file, line, kLogModeError);
}

NxAssertResponse ErrorStream::reportAssertViolation(const char* message, const char* file, int line)
{
    LogMessage(message, 0, file, line, kLogModeAssert);
    // Continuing lets the program run on after the failed assertion is logged.
    return NX_AR_CONTINUE;
}

void ErrorStream::print(const char* message)
{
    LogMessage(message, 0, "", 0, kLogModeLog);
}
