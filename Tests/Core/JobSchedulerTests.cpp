#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/MemoryManager.h"
#include "Tests/Support/CapturedLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace
{
// Job data: the job's index within its group and the group's number.
struct SquareJob
{
    int index;
    int group;
};

uintptr_t Square(void* data)
{
    const SquareJob& job = *static_cast<SquareJob*>(data);
    return static_cast<uintptr_t>(job.index) * job.index + job.group;
}

uintptr_t CountRun(void* data)
{
    static_cast<std::atomic<int>*>(data)->fetch_add(1);
    return 1;
}

uintptr_t RecordThread(void* data)
{
    *static_cast<pthread_t*>(data) = pthread_self();
    return 5;
}

uintptr_t BlockUntilReleased(void* data)
{
    std::atomic<bool>& released = *static_cast<std::atomic<bool>*>(data);
    while (!released.load())
        std::this_thread::yield();
    return 0;
}

class JobSchedulerTest : public ::testing::Test
{
protected:
    void TearDown() override { DestroyJobScheduler(); }
};
}

TEST_F(JobSchedulerTest, SixteenConcurrentGroupsOfFiveHundredJobsGiveEveryResultAndFreeEveryGroup)
{
    CapturedLog log;
    JobScheduler scheduler(3);
    const int kGroups = JobScheduler::kGroupCount;
    const int kJobs = 500;
    std::vector<std::vector<SquareJob>> data(kGroups, std::vector<SquareJob>(kJobs));
    std::vector<std::vector<uintptr_t>> results(kGroups, std::vector<uintptr_t>(kJobs, 0));
    std::atomic<int> unrecorded{0};

    // Each caller owns one group; all sixteen are reserved at the same time.
    std::atomic<int> reserved{0};
    std::vector<std::thread> callers;
    for (int g = 0; g < kGroups; ++g)
        callers.emplace_back([&, g] {
            JobScheduler::JobGroupID group = scheduler.BeginGroup(kJobs);
            reserved.fetch_add(1);
            if (group < 0)
                return;
            while (reserved.load() < kGroups)
                std::this_thread::yield();
            for (int i = 0; i < kJobs; ++i)
            {
                data[g][i] = {i, g};
                // Every tenth job has no result address and stores nothing.
                if (i % 10 == 0)
                    scheduler.SubmitJob(group, CountRun, &unrecorded, nullptr);
                else
                    scheduler.SubmitJob(group, Square, &data[g][i], &results[g][i]);
            }
            scheduler.WaitForGroup(group);
        });
    for (std::thread& caller : callers)
        caller.join();

    for (int g = 0; g < kGroups; ++g)
        for (int i = 0; i < kJobs; ++i)
        {
            uintptr_t expected = i % 10 == 0 ? 0 : static_cast<uintptr_t>(i) * i + g;
            ASSERT_EQ(results[g][i], expected) << "group " << g << " job " << i;
        }
    EXPECT_EQ(unrecorded.load(), kGroups * kJobs / 10);
    EXPECT_TRUE(log.GetLines().empty());

    // Every group is free again: all sixteen can be reserved at once.
    std::vector<JobScheduler::JobGroupID> groups;
    for (int g = 0; g < kGroups; ++g)
        groups.push_back(scheduler.BeginGroup(1));
    for (JobScheduler::JobGroupID group : groups)
    {
        EXPECT_GE(group, 0);
        scheduler.WaitForGroup(group);
    }
}

TEST_F(JobSchedulerTest, SeventeenthGroupIsRefusedWithItsMessage)
{
    CapturedLog log;
    JobScheduler scheduler(2);
    std::vector<JobScheduler::JobGroupID> groups;
    for (int g = 0; g < 16; ++g)
        groups.push_back(scheduler.BeginGroup(4));
    for (int g = 0; g < 16; ++g)
        EXPECT_EQ(groups[g], g);
    EXPECT_TRUE(log.GetLines().empty());

    EXPECT_EQ(scheduler.BeginGroup(4), -1);
    std::vector<std::string> lines = log.GetLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "JobScheduler: too many job groups\n \n(Filename:  Line: 301)\n\n");

    // Waiting on a group with no jobs returns at once and frees it.
    scheduler.WaitForGroup(groups[5]);
    EXPECT_EQ(scheduler.BeginGroup(4), 5);
    for (JobScheduler::JobGroupID group : groups)
        scheduler.WaitForGroup(group);
}

TEST_F(JobSchedulerTest, SingleProcessorRunsJobsOnTheSubmitter)
{
    CreateJobScheduler(1);
    JobScheduler* scheduler = GetJobScheduler();
    ASSERT_NE(scheduler, nullptr);
    EXPECT_EQ(scheduler->GetWorkerCount(), 0);

    JobScheduler::JobGroupID group = scheduler->BeginGroup(1);
    pthread_t ranOn = pthread_t();
    uintptr_t result = 0;
    EXPECT_TRUE(scheduler->SubmitJob(group, RecordThread, &ranOn, &result));
    // Already done before the wait.
    EXPECT_TRUE(pthread_equal(ranOn, pthread_self()));
    EXPECT_EQ(result, 5u);
    scheduler->WaitForGroup(group);
    EXPECT_EQ(scheduler->BeginGroup(1), group);
    scheduler->WaitForGroup(group);
}

TEST_F(JobSchedulerTest, WorkerCountIsOneBelowTheProcessorsAndAtMost128)
{
    EXPECT_EQ(GetJobScheduler(), nullptr);
    struct Case
    {
        int processors;
        int workers;
    };
    const Case cases[] = {{200, 128}, {129, 128}, {4, 3}, {0, 0}};
    for (const Case& c : cases)
    {
        CreateJobScheduler(c.processors);
        ASSERT_NE(GetJobScheduler(), nullptr);
        EXPECT_EQ(GetJobScheduler()->GetWorkerCount(), c.workers) << c.processors;
        // The workers do run jobs.
        std::atomic<int> ran{0};
        JobScheduler::JobGroupID group = GetJobScheduler()->BeginGroup(64);
        for (int i = 0; i < 64; ++i)
            GetJobScheduler()->SubmitJob(group, CountRun, &ran, nullptr);
        GetJobScheduler()->WaitForGroup(group);
        EXPECT_EQ(ran.load(), 64);
        DestroyJobScheduler();
        EXPECT_EQ(GetJobScheduler(), nullptr);
    }
}

TEST_F(JobSchedulerTest, InvalidGroupIDsAreRefusedAndRunNothing)
{
    CapturedLog log;
    JobScheduler scheduler(2);
    std::atomic<int> ran{0};
    EXPECT_FALSE(scheduler.SubmitJob(-1, CountRun, &ran, nullptr));
    EXPECT_FALSE(scheduler.SubmitJob(16, CountRun, &ran, nullptr));
    scheduler.WaitForGroup(16);
    scheduler.WaitForGroup(-1);
    // A group that was never reserved (or was already waited for) would
    // otherwise never complete.
    EXPECT_FALSE(scheduler.SubmitJob(3, CountRun, &ran, nullptr));
    scheduler.WaitForGroup(3);
    EXPECT_EQ(ran.load(), 0);
    EXPECT_EQ(log.Count("Invalid job group ID\n \n(Filename:  Line: 272)"), 3);
    EXPECT_EQ(log.Count("Invalid job group ID\n \n(Filename:  Line: 351)"), 3);
    EXPECT_EQ(log.GetLines().size(), 6u);
}

TEST_F(JobSchedulerTest, WaitingCallerFinishesItsGroupWhileEveryWorkerIsBusy)
{
    JobScheduler scheduler(1);
    std::atomic<bool> released{false};
    JobScheduler::JobGroupID blocking = scheduler.BeginGroup(1);
    scheduler.SubmitJob(blocking, BlockUntilReleased, &released, nullptr);

    std::atomic<int> ran{0};
    JobScheduler::JobGroupID group = scheduler.BeginGroup(100);
    ASSERT_NE(group, blocking);
    for (int i = 0; i < 100; ++i)
        scheduler.SubmitJob(group, CountRun, &ran, nullptr);
    // Completes even if the only worker is stuck in the other group.
    scheduler.WaitForGroup(group);
    EXPECT_EQ(ran.load(), 100);

    released.store(true);
    scheduler.WaitForGroup(blocking);
}

TEST_F(JobSchedulerTest, JobsSubmittedBeforeTheWaitRunWithoutItWhetherWorkersSleepOrLookForWork)
{
    // A caller may submit part of an announced group and go on with other
    // work before it waits: those jobs must not wait for it, whether the
    // workers had gone to sleep or were still looking for jobs.
    JobScheduler scheduler(3);
    for (bool asleep : {true, false})
        for (int submitted : {1, 3, 20, 40})
        {
            if (asleep)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            else
            {
                // Right after a group the workers still look for more.
                std::atomic<int> warm{0};
                JobScheduler::JobGroupID group = scheduler.BeginGroup(64);
                for (int i = 0; i < 64; ++i)
                    scheduler.SubmitJob(group, CountRun, &warm, nullptr);
                scheduler.WaitForGroup(group);
            }
            std::atomic<int> ran{0};
            JobScheduler::JobGroupID group = scheduler.BeginGroup(100);
            for (int i = 0; i < submitted; ++i)
                scheduler.SubmitJob(group, CountRun, &ran, nullptr);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (ran.load() < submitted && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            EXPECT_EQ(ran.load(), submitted) << (asleep ? "asleep, " : "awake, ") << submitted << " jobs";
            scheduler.WaitForGroup(group);
            EXPECT_EQ(ran.load(), submitted);
        }
}

TEST_F(JobSchedulerTest, JobsBeyondTheReservedListStillRunAndAreReported)
{
    CapturedLog log;
    JobScheduler scheduler(2);
    // One announced job reserves room for 256.
    JobScheduler::JobGroupID group = scheduler.BeginGroup(1);
    std::vector<SquareJob> data(300);
    std::vector<uintptr_t> results(300, 0);
    for (int i = 0; i < 300; ++i)
    {
        data[i] = {i, 1};
        EXPECT_TRUE(scheduler.SubmitJob(group, Square, &data[i], &results[i]));
    }
    scheduler.WaitForGroup(group);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(results[i], static_cast<uintptr_t>(i) * i + 1) << i;
    EXPECT_EQ(log.Count("JobScheduler: more jobs submitted than announced (1)"), 44);
}

TEST_F(JobSchedulerTest, GroupsCompleteWhateverTheAnnouncedCountWas)
{
    // The announced count is only a reservation: fewer jobs, none, or more
    // than announced (within the reserved list) all complete with every
    // result, and the group is free again afterwards.
    CapturedLog log;
    JobScheduler scheduler(3);
    struct Case
    {
        int announced;
        int submitted;
    };
    const Case cases[] = {{100, 37}, {1, 0}, {0, 0}, {10, 10}, {5, 200}, {256, 256}};
    for (const Case& c : cases)
        for (int round = 0; round < 20; ++round)
        {
            JobScheduler::JobGroupID group = scheduler.BeginGroup(c.announced);
            ASSERT_GE(group, 0);
            std::vector<SquareJob> data(c.submitted);
            std::vector<uintptr_t> results(c.submitted, 0);
            for (int i = 0; i < c.submitted; ++i)
            {
                data[i] = {i, round};
                ASSERT_TRUE(scheduler.SubmitJob(group, Square, &data[i], &results[i]));
            }
            scheduler.WaitForGroup(group);
            for (int i = 0; i < c.submitted; ++i)
                ASSERT_EQ(results[i], static_cast<uintptr_t>(i) * i + round) << c.announced << " " << c.submitted;
        }
    // Every group was given back.
    std::vector<JobScheduler::JobGroupID> groups;
    for (int g = 0; g < JobScheduler::kGroupCount; ++g)
        groups.push_back(scheduler.BeginGroup(1));
    for (JobScheduler::JobGroupID group : groups)
    {
        EXPECT_GE(group, 0);
        scheduler.WaitForGroup(group);
    }
    EXPECT_TRUE(log.GetLines().empty());
}

TEST_F(JobSchedulerTest, GroupsReusedAtOnceByOtherCallersKeepEveryResult)
{
    // Workers stay with the group they took jobs from while they wait for
    // more; a group given back and reserved again at once must still start
    // from its first job, with no job of its previous use run again.
    JobScheduler scheduler(3);
    const int kCallers = 4;
    const int kRounds = 300;
    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            std::vector<SquareJob> data(40);
            std::vector<uintptr_t> results(40);
            for (int round = 0; round < kRounds; ++round)
            {
                int jobs = 1 + (round * 7 + c) % 40;
                JobScheduler::JobGroupID group = scheduler.BeginGroup(jobs);
                if (group < 0)
                {
                    wrong.fetch_add(1);
                    continue;
                }
                for (int i = 0; i < jobs; ++i)
                {
                    data[i] = {i, round * kCallers + c};
                    results[i] = 0;
                    scheduler.SubmitJob(group, Square, &data[i], &results[i]);
                }
                scheduler.WaitForGroup(group);
                for (int i = 0; i < jobs; ++i)
                    if (results[i] != static_cast<uintptr_t>(i) * i + round * kCallers + c)
                        wrong.fetch_add(1);
            }
        });
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(JobSchedulerTest, AProcessForkedRightAfterStartingTheSchedulerAllocatesAndRunsGroups)
{
    // Fork-based tests start the engine and fork at once: no worker may still
    // be setting up its thread memory (and hold the memory tables' locks)
    // when the child, which has only the forking thread, allocates.
    for (int round = 0; round < 20; ++round)
    {
        JobScheduler scheduler(7);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            std::vector<void*> blocks;
            for (int i = 0; i < 2000; ++i)
                blocks.push_back(ARDYN_MALLOC(kMemDefault, size_t(16 + i % 200)));
            for (void* block : blocks)
                FreeWithLabel(block, kMemDefault);
            const JobScheduler::JobGroupID group = scheduler.BeginGroup(64);
            std::atomic<int> runs{0};
            for (int i = 0; i < 64; ++i)
                scheduler.SubmitJob(group, CountRun, &runs, nullptr);
            scheduler.WaitForGroup(group);
            _exit(runs.load() == 64 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
}
