#pragma once

// ARDYN_ASSERT states an invariant where the code relies on it (an index
// inside its array, a manager that must exist). In debug and test builds a
// false condition logs "Assertion failed: <condition>" with its source
// position through the engine log and aborts; release builds compile it out
// and never evaluate the condition. Outside input is not asserted: it is
// checked and logged where it enters.

#ifndef ARDYN_ASSERTS
#define ARDYN_ASSERTS 1
#endif

[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);

#if ARDYN_ASSERTS
#define ARDYN_ASSERT(condition)                                                                              \
    ((condition) ? static_cast<void>(0) : ::AssertionFailed(#condition, __FILE__, __LINE__))
#else
#define ARDYN_ASSERT(condition) static_cast<void>(0)
#endif
