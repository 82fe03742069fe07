/*
 * Exercises an asynchronous operation through its reference count and its completion callbacks. A
 * test hands the operation a callback, a waiting object, a Record as user data and a cleanup
 * function; the callbacks append words to the Record, so one string shows what ran, how often and
 * in which order. Destruction is seen through a counter shared by the file, which the fixture sets
 * back to zero before a test starts.
 */
#include "Runtime/Serialize/AsyncOperation.h"

#include <string>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/Object.h"

#include <gtest/gtest.h>

namespace
{
// Kept outside the operation because the tests read it after the object is gone.
int gDestroyed = 0;

// The smallest concrete operation.
class TestOperation : public AsyncOperation
{
public:
    ~TestOperation() override { ++gDestroyed; }
    bool IsDone() override { return false; }
    float GetProgress() override { return 0.0f; }

    static TestOperation* Create() { return ARDYN_NEW(TestOperation, kMemDefault)(); }
};

// A live engine object for a coroutine to wait in.
class Waiter : public Object
{
public:
    Waiter() : Object(kMemBaseObject, kCreateObjectDefault) {}

    static Waiter* Create()
    {
        // The memory is allocated by hand and the object built in place; the tests end its life
        // with DeleteObject, not with delete.
        void* memory = MallocWithLabel(sizeof(Waiter), alignof(Waiter), kMemBaseObject);
        Waiter* waiter = new (memory) Waiter();
        waiter->AssignNewInstanceID();
        return waiter;
    }
};

struct Record
{
    std::string events;
    Object* resumed = nullptr;
    AsyncOperation* operation = nullptr;
};

// The word ends in a space so that a repeated call stays visible, as "resume resume ".
void Resume(Object* waiting, void* userData)
{
    Record* record = static_cast<Record*>(userData);
    record->events += "resume ";
    record->resumed = waiting;
}

void Cleanup(void* userData)
{
    static_cast<Record*>(userData)->events += "cleanup ";
}

// A coroutine that ends inside its resume: it drops its reference, the
// last one.
void ResumeAndRelease(Object*, void* userData)
{
    Record* record = static_cast<Record*>(userData);
    record->events += "resume ";
    // The record belongs to the test's stack frame, not to the operation, so it outlives the
    // destruction this call causes.
    record->operation->Release();
}

class AsyncOperationTest : public testing::Test
{
protected:
    void SetUp() override { gDestroyed = 0; }
};
} // namespace

TEST_F(AsyncOperationTest, ReferenceCountingDestroysExactlyOnce)
{
    TestOperation* operation = TestOperation::Create();
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    operation->Retain();
    EXPECT_EQ(operation->GetReferenceCount(), 2);
    operation->Release();
    EXPECT_EQ(gDestroyed, 0);
    operation->Release();
    EXPECT_EQ(gDestroyed, 1);
}

TEST_F(AsyncOperationTest, CompletionResumesALiveWaiterOnceThenCleansUp)
{
    TestOperation* operation = TestOperation::Create();
    Waiter* waiter = Waiter::Create();
    Record record;
    operation->SetCompletionCallback(Resume, waiter, &record, Cleanup);
    operation->InvokeCompletionCallback();
    // The first call used up the callbacks, so this one must add no words to the string.
    operation->InvokeCompletionCallback();
    EXPECT_EQ(record.events, "resume cleanup ");
    EXPECT_EQ(record.resumed, waiter);
    operation->CancelCompletionCallback();
    EXPECT_EQ(record.events, "resume cleanup ") << "nothing is left to cancel";
    operation->Release();
    DeleteObject(waiter);
}

TEST_F(AsyncOperationTest, ADestroyedWaiterIsNotResumedButStillCleanedUp)
{
    TestOperation* operation = TestOperation::Create();
    Waiter* waiter = Waiter::Create();
    Record record;
    operation->SetCompletionCallback(Resume, waiter, &record, Cleanup);
    // The waiter goes before the operation completes. Resuming needs a live object, but the
    // cleanup takes only the user data and must run all the same.
    DeleteObject(waiter);
    operation->InvokeCompletionCallback();
    EXPECT_EQ(record.events, "cleanup ");
    operation->Release();
}

TEST_F(AsyncOperationTest, CancellingRunsOnlyTheCleanupAndADetachedWaiterGetsNothing)
{
    TestOperation* operation = TestOperation::Create();
    Waiter* waiter = Waiter::Create();
    Record record;
    operation->SetCompletionCallback(Resume, waiter, &record, Cleanup);
    operation->CancelCompletionCallback();
    operation->InvokeCompletionCallback();
    EXPECT_EQ(record.events, "cleanup ");

    operation->SetCompletionCallback(Resume, waiter, &record, Cleanup);
    // Setting null callbacks replaces the pending set without running its cleanup, unlike a
    // cancel: the string still holds just the one "cleanup " from above.
    operation->SetCompletionCallback(nullptr, nullptr, nullptr, nullptr);
    operation->InvokeCompletionCallback();
    EXPECT_EQ(record.events, "cleanup ");
    operation->Release();
    DeleteObject(waiter);
}

TEST_F(AsyncOperationTest, AWaiterThatDropsTheLastReferenceWhileResumedIsStillCleanedUp)
{
    TestOperation* operation = TestOperation::Create();
    Waiter* waiter = Waiter::Create();
    Record record;
    record.operation = operation;
    operation->SetCompletionCallback(ResumeAndRelease, waiter, &record, Cleanup);
    operation->InvokeCompletionCallback();
    // The test does not call Release itself, since the callback gave up the only reference. The
    // cleanup word must arrive even though the operation's last reference went during the resume.
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(record.events, "resume cleanup ");
    DeleteObject(waiter);
}
