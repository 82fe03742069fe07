#pragma once

#include <type_traits>

// Managed code that recurses without end runs the thread out of stack. The
// runtime turns an overflow in managed code into a StackOverflowException,
// but one that first touches the guard pages inside an engine call is fatal
// (the runtime cannot unwind native frames). So every internal call checks
// the stack before it runs: with less than kScriptingStackReserve bytes left
// it raises StackOverflowException instead, before any native frame nears
// the guard pages, and the script unwinds as from a managed overflow.

// The bytes an engine call may still use below its entry: far more than any
// call's own native frames, with the runtime's guard pages below that.
constexpr unsigned long kScriptingStackReserve = 256 * 1024;

// True when the calling thread has less than kScriptingStackReserve of stack
// left below the caller's frame.
bool IsScriptingStackNearlyExhausted();

// Leaves a StackOverflowException pending; the caller returns at once.
void RaiseScriptingStackOverflow();

template <auto Function>
struct StackCheckedInternalCall;

template <typename Result, typename... Arguments, Result (*Function)(Arguments...)>
struct StackCheckedInternalCall<Function>
{
    static Result Call(Arguments... arguments)
    {
        if (IsScriptingStackNearlyExhausted())
        {
            RaiseScriptingStackOverflow();
            if constexpr (std::is_void_v<Result>)
                return;
            else
                return Result{};
        }
        return Function(arguments...);
    }
};
