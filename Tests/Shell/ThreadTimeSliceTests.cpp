#include "Platform/Shell/ThreadTimeSlice.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

// A thread's asked-for slice is the kernel's, within its bounds; the thread
// keeps its nice value, and the threads it makes afterwards start with the
// same slice. Each case runs on a thread of its own, so the test program's
// thread keeps its own settings.
TEST(ThreadTimeSlice, AThreadGetsTheSliceItAsksForWithinTheKernelsBoundsAndKeepsItsPriority)
{
    std::thread(
        []
        {
            if (GetThreadTimeSlice() == 0)
            {
                // Before Linux 6.12 a fair thread has no slice of its own.
                EXPECT_EQ(0, RequestThreadTimeSlice(100000));
                return;
            }
            const pid_t self = pid_t(syscall(SYS_gettid));
            ASSERT_EQ(0, setpriority(PRIO_PROCESS, self, 5));
            struct Case
            {
                int64_t asked, given;
            };
            for (const Case& c : {Case{100000, 100000}, Case{250000, 250000}, Case{1000, 100000},
                                  Case{int64_t(1000000000), int64_t(100000000)}})
            {
                EXPECT_EQ(c.given, RequestThreadTimeSlice(c.asked)) << c.asked;
                EXPECT_EQ(c.given, GetThreadTimeSlice()) << c.asked;
            }
            EXPECT_EQ(5, getpriority(PRIO_PROCESS, self));
            EXPECT_EQ(0, RequestThreadTimeSlice(0));

            RequestThreadTimeSlice(100000);
            int64_t inherited = 0;
            std::thread([&] { inherited = GetThreadTimeSlice(); }).join();
            EXPECT_EQ(100000, inherited);
        })
        .join();
}
