#pragma once

// The clock of tests: installed as the time manager's elapsed-time source
// instead of the monotonic clock, it stands still until the test sets or
// advances it, so frame times are exact.

#include "Runtime/Player/TimeManager.h"

namespace TestSupport
{
class ScriptedClock
{
public:
    // Starts the clock at seconds and makes it the time source.
    static void Install(double seconds)
    {
        Seconds() = seconds;
        SetElapsedTimeSource(Read);
    }
    // The monotonic clock is the source again.
    static void Remove() { SetElapsedTimeSource(nullptr); }

    static void Set(double seconds) { Seconds() = seconds; }
    static void Advance(double seconds) { Seconds() += seconds; }
    static double Read() { return Seconds(); }

private:
    static double& Seconds()
    {
        static double seconds = 0.0;
        return seconds;
    }
};
} // namespace TestSupport
