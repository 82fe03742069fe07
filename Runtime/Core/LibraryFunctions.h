#pragma once

#include <mutex>
#include <string>
#include <type_traits>

// A shared library the engine opens at its first use instead of linking it,
// so that a start does not pay for what a run may never call. One call opens
// the library and binds each function the caller names; when the library is
// missing or lacks one of them, the call answers false, the library is closed
// again and `failure` says why in words a log line can carry.
class LibraryFunctionBinder
{
public:
    explicit LibraryFunctionBinder(void* handle) : m_Handle(handle) {}

    template <class Function>
    void operator()(Function& function, const char* name)
    {
        static_assert(std::is_pointer_v<Function>, "bind a function pointer");
        function = reinterpret_cast<Function>(Find(name));
    }

    const std::string& Lacking() const { return m_Lacking; }

private:
    void* Find(const char* name);

    void* m_Handle;
    std::string m_Lacking;
};

namespace LibraryFunctionsDetail
{
void* Open(const char* file, const char* name, std::string& failure);
bool Finish(void* handle, const char* name, const LibraryFunctionBinder& binder, bool keepOpenOnFailure,
            std::string& failure);
} // namespace LibraryFunctionsDetail

// Opens `file` (e.g. "libv4l2.so.0") and calls `bindAll(binder)`, which binds
// every function with `binder(pointer, "symbol")`. True when all are bound
// (the library then stays open for the process); otherwise `failure` reads
// "<name> could not be loaded (<why>)" or "the <name> found lacks functions:
// <symbols>". A library whose threads or exit handlers may outlive a failed
// binding is kept open with `keepOpenOnFailure`.
template <class BindAll>
bool LoadLibraryFunctions(const char* file, const char* name, BindAll&& bindAll, std::string& failure,
                          bool keepOpenOnFailure = false)
{
    void* handle = LibraryFunctionsDetail::Open(file, name, failure);
    if (handle == nullptr)
        return false;
    LibraryFunctionBinder binder(handle);
    bindAll(binder);
    return LibraryFunctionsDetail::Finish(handle, name, binder, keepOpenOnFailure, failure);
}

namespace LibraryFunctionsDetail
{
void LogLoadFailure(const char* subsystem, const std::string& failure, const char* consequence);
} // namespace LibraryFunctionsDetail

// The usual use: a table of a library's functions (a struct with a `loaded`
// flag and the pointers) bound at its first use, once for the process, by
// `bindAll(binder, table)`. A failure is logged once, as
// "<subsystem>: <failure>; <consequence>", and the table stays not loaded.
template <class Library, class BindAll>
const Library& LoadLibraryOnce(const char* file, const char* name, BindAll bindAll, const char* subsystem,
                               const char* consequence)
{
    static Library library;
    static std::once_flag once;
    std::call_once(once,
                   [&]
                   {
                       std::string failure;
                       library.loaded = LoadLibraryFunctions(
                           file, name, [&](LibraryFunctionBinder& binder) { bindAll(binder, library); }, failure);
                       if (!library.loaded)
                           LibraryFunctionsDetail::LogLoadFailure(subsystem, failure, consequence);
                   });
    return library;
}
