/*
 * Opens shared libraries at run time, looks up their symbols and turns the outcome into a bool
 * plus a failure text that can be logged.
 */
#include "Runtime/Core/LibraryFunctions.h"

#include "Runtime/Core/Log.h"

#include <dlfcn.h>

void* LibraryFunctionBinder::Find(const char* name)
{
    void* address = dlsym(m_Handle, name);
    // A missing symbol does not stop the binding: with a and b absent the list reads "a, b", and
    // Finish reports both at once.
    if (address == nullptr)
        m_Lacking += std::string(m_Lacking.empty() ? "" : ", ") + name;
    return address;
}

namespace LibraryFunctionsDetail
{
void* Open(const char* file, const char* name, std::string& failure)
{
    // RTLD_NOW makes unresolved references fail here, where they can be reported, and not at some
    // later call.
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* reason = dlerror();
        failure = std::string(name) + " could not be loaded (" + (reason != nullptr ? reason : "no reason given") + ")";
    }
    return handle;
}

bool Finish(void* handle, const char* name, const LibraryFunctionBinder& binder, bool keepOpenOnFailure,
            std::string& failure)
{
    if (binder.Lacking().empty())
        return true;
    failure = std::string("the ") + name + " found lacks functions: " + binder.Lacking();
    // Closing leaves the pointers already bound dangling, so they must not be called after a false
    // result.
    if (!keepOpenOnFailure)
        dlclose(handle);
    return false;
}
void LogLoadFailure(const char* subsystem, const std::string& failure, const char* consequence)
{
    ErrorStringMsg("%s: %s; %s", subsystem, failure.c_str(), consequence);
}
} // namespace LibraryFunctionsDetail
