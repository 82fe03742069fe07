/*
 * Checks how a waiting object is resumed once a web request has finished. WWW::CallWhenDone takes
 * a reference to the request and polls it through the delayed calls that the player loop runs; it
 * then resumes the waiter, cleans up and lets the request go. The tests finish a request by
 * setting a flag, step frames and count resumes, clean-ups and references.
 */
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Serialize/WWW.h"
#include "Tests/Player/EngineTestFixture.h"

#include <gtest/gtest.h>

namespace
{
// A request whose transfer the test ends by hand.
class HandRequest : public WWW
{
public:
    HandRequest() : WWW(false, 0, 0) {}
    const uint8_t* GetData() override { return nullptr; }
    const uint8_t* GetPartialData() const override { return nullptr; }
    int32_t GetSize() override { return 0; }
    int32_t GetPartialSize() const override { return 0; }
    double GetETA() const override { return 0.0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() const override { return done ? 1.0f : 0.0f; }
    float GetUploadProgress() const override { return 0.0f; }
    const char* GetUrl() const override { return "http://127.0.0.1/"; }
    bool IsDataComplete() const override { return done; }
    void StopStream() override {}
    int GetType() const override { return kPlainDownload; }
    bool IsRequestDone() const override { return done; }
    void Feed(bool) override {}
    int32_t GetEstimatedSize() const override { return 0; }
    // The single switch behind IsRequestDone, IsDataComplete and GetProgress, so these three
    // cannot disagree.
    bool done = false;
};

struct Wait
{
    int resumed = 0;
    int cleaned = 0;
};

void ResumeWaiter(Object*, void* user)
{
    ++static_cast<Wait*>(user)->resumed;
}

void CleanupWaiter(void* user)
{
    ++static_cast<Wait*>(user)->cleaned;
}

class WWWWaitTest : public EngineTests::EngineTest
{
};

TEST_F(WWWWaitTest, AWaitResumesOnceFromTheFrameAfterTheRequestIsDone)
{
    Ardyn::GameObject* waiter = CreateGameObject("Waiter", "Transform", nullptr);
    HandRequest* request = ARDYN_NEW(HandRequest, kMemNetworkId)();
    Wait wait;
    WWW::CallWhenDone(request, &ResumeWaiter, waiter, &wait, &CleanupWaiter);
    // One reference is the test's own and the other belongs to the wait.
    EXPECT_EQ(request->GetReferenceCount(), 2);

    PlayerLoop();
    PlayerLoop();
    EXPECT_EQ(wait.resumed, 0) << "still running";
    request->done = true;
    PlayerLoop();
    EXPECT_EQ(wait.resumed, 1);
    EXPECT_EQ(wait.cleaned, 1);
    EXPECT_EQ(request->GetReferenceCount(), 1) << "the wait let go of the request";
    // A further frame must not resume the waiter again, since the wait ended with the first
    // resume.
    PlayerLoop();
    EXPECT_EQ(wait.resumed, 1);
    // Gives up the test's own reference, the last one left.
    WWW::Release(request);
}

TEST_F(WWWWaitTest, AWaitOnAFinishedRequestResumesInTheNextFrameNotThisOne)
{
    Ardyn::GameObject* waiter = CreateGameObject("Waiter", "Transform", nullptr);
    HandRequest* request = ARDYN_NEW(HandRequest, kMemNetworkId)();
    request->done = true;
    Wait wait;
    // Queued while a frame's delayed calls run, as a coroutine's yield is.
    WWW::CallWhenDone(request, &ResumeWaiter, waiter, &wait, &CleanupWaiter);
    // Runs the delayed calls without starting a new frame. The request is already done, so a
    // resume here would mean that the wait ran in the frame that queued it.
    GetDelayedCallManager().Update(2);
    EXPECT_EQ(wait.resumed, 0);
    PlayerLoop();
    EXPECT_EQ(wait.resumed, 1);
    WWW::Release(request);
}

TEST_F(WWWWaitTest, ADestroyedWaiterDropsItsWaitAndTheRequest)
{
    Ardyn::GameObject* waiter = CreateGameObject("Waiter", "Transform", nullptr);
    HandRequest* request = ARDYN_NEW(HandRequest, kMemNetworkId)();
    Wait wait;
    WWW::CallWhenDone(request, &ResumeWaiter, waiter, &wait, &CleanupWaiter);
    // The waiter goes while the request is still running. Its callback must not be called with a
    // dead object, but the clean-up still has to run once, or the user data and the request
    // reference would be left behind.
    DestroyObjectImmediate(waiter);
    request->done = true;
    PlayerLoop();
    PlayerLoop();
    EXPECT_EQ(wait.resumed, 0);
    EXPECT_EQ(wait.cleaned, 1);
    EXPECT_EQ(request->GetReferenceCount(), 1);
    WWW::Release(request);
}
} // namespace
