/*
 * Hands each internal call to Mono and records its name in one shared list.
 */
#include "Runtime/Bindings/InternalCallRegistry.h"

#include <mono/metadata/loader.h>

namespace
{
std::vector<std::string>& RegisteredNames()
{
    // Built on first use, so the order of static initialisation doesn't matter.
    static std::vector<std::string> names;
    return names;
}
}

void RegisterInternalCall(const char* fullName, const void* function)
{
    mono_add_internal_call(fullName, function);
    RegisteredNames().push_back(fullName);
}

const std::vector<std::string>& GetRegisteredInternalCalls()
{
    return RegisteredNames();
}
