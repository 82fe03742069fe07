#pragma once

// The time slice the scheduler gives a thread before another of the same
// priority may run in its place. A thread that wakes for a deadline (the
// frame clock's refresh) and then runs a few milliseconds asks for a short
// one: the kernel's fair scheduler runs a woken thread with a shorter slice
// ahead of the one on the processor, instead of at the end of that one's
// slice (up to a few milliseconds behind a busy neighbour). Its share of the
// processor stays the same.

#include <cstdint>

// Asks for the calling thread's slice; the kernel keeps it within its own
// bounds (0.1 to 100 ms). Its policy and priority stay as they are. Returns
// the slice the thread now has; 0 when none was asked for, the kernel sets
// no slice per thread (before Linux 6.12) or the thread is not scheduled
// fairly (a real-time one), which leaves the thread as it was.
int64_t RequestThreadTimeSlice(int64_t nanoseconds);

// The calling thread's slice (the kernel's default one unless asked for
// another), 0 when the kernel reports none per thread.
int64_t GetThreadTimeSlice();
