#include "Platform/Shell/ThreadTimeSlice.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace
{
// The kernel's struct sched_attr (the C library has no wrapper).
struct SchedulingAttributes
{
    uint32_t size;
    uint32_t policy;
    uint64_t flags;
    int32_t nice;
    uint32_t priority;
    uint64_t runtime;
    uint64_t deadline;
    uint64_t period;
    uint32_t utilMin;
    uint32_t utilMax;
};

bool ReadAttributes(SchedulingAttributes& attributes)
{
    std::memset(&attributes, 0, sizeof(attributes));
    return syscall(SYS_sched_getattr, 0, &attributes, unsigned(sizeof(attributes)), 0u) == 0;
}

bool IsFair(uint32_t policy)
{
    return policy == SCHED_OTHER || policy == SCHED_BATCH;
}
} // namespace

int64_t GetThreadTimeSlice()
{
    // Kernels with slices per thread report a fair thread's slice as its
    // runtime; older ones report 0.
    SchedulingAttributes attributes;
    if (!ReadAttributes(attributes) || !IsFair(attributes.policy))
        return 0;
    return int64_t(attributes.runtime);
}

int64_t RequestThreadTimeSlice(int64_t nanoseconds)
{
    SchedulingAttributes attributes;
    if (nanoseconds <= 0 || !ReadAttributes(attributes) || !IsFair(attributes.policy))
        return 0;
    // The attributes read back keep the thread's policy and nice value; only
    // the runtime (a fair thread's slice) changes. Older kernels take the
    // runtime and ignore it.
    attributes.size = sizeof(attributes);
    attributes.flags = 0;
    attributes.runtime = uint64_t(nanoseconds);
    if (syscall(SYS_sched_setattr, 0, &attributes, 0u) != 0)
        return 0;
    return GetThreadTimeSlice();
}
