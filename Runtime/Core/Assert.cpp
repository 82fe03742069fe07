/*
 * Logs the failed condition with its source position before aborting, since nothing can be
 * reported after std::abort.
 */
#include "Runtime/Core/Assert.h"

#include <cstdlib>
#include <string>

#include "Runtime/Core/Log.h"

void AssertionFailed(const char* condition, const char* file, int line)
{
    const std::string message = std::string("Assertion failed: ") + condition;
    LogMessage(message.c_str(), 0, file, line, kLogModeAssert, 0, 0);
    std::abort();
}
