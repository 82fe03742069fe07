/*
 * Checks the life of a user authorization request, from asking through the dialog to the reply.
 * Modes are bits in a mask, and a request that needs a new one stays pending until
 * ReplyToUserAuthorizationRequest settles it. While it is pending, GetAuthorizationDialog keeps
 * one dialog alive through the provider, and the first call after the reply removes it. The fake
 * provider records the dialogs made and destroyed, and the callbacks count resumes and clean-ups.
 * Callers own a reference to each operation they are given and must release it.
 */
#include "Runtime/Player/UserAuthorization.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Object.h"
#include "Tests/Support/CapturedLog.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
// A live engine object for a coroutine to wait in.
class WaitingBehaviour : public Object
{
public:
    WaitingBehaviour() : Object(kMemBaseObject, kCreateObjectDefault) {}

    static WaitingBehaviour* Create()
    {
        // The block is allocated under the same memory label that the constructor passes to
        // Object, and the instance ID is assigned before anyone can refer to the object.
        void* memory = MallocWithLabel(sizeof(WaitingBehaviour), alignof(WaitingBehaviour), kMemBaseObject);
        WaitingBehaviour* behaviour = new (memory) WaitingBehaviour();
        behaviour->AssignNewInstanceID();
        return behaviour;
    }
};

// Stands in for the GUI's dialog: game objects are instance IDs it hands out.
struct FakeDialogs : UserAuthorizationDialogProvider
{
    // IDs count upwards and are not reused, so a dialog made again can be told from the first one.
    int nextID = 100;
    std::set<int> live;
    std::vector<int> created, destroyed;
    // Lends its address as a non-null behaviour pointer. There is no MonoBehaviour behind it, so
    // it may be compared but not dereferenced.
    char behaviour = 0;

    int CreateDialogObject() override
    {
        created.push_back(nextID);
        live.insert(nextID);
        return nextID++;
    }
    bool DialogObjectExists(int id) override { return live.count(id) != 0; }
    void DestroyDialogObject(int id) override
    {
        destroyed.push_back(id);
        live.erase(id);
    }
    MonoBehaviour* GetDialogBehaviour(int id) override
    {
        return live.count(id) ? reinterpret_cast<MonoBehaviour*>(&behaviour) : nullptr;
    }
};

struct Resumes
{
    std::vector<Object*> resumed;
    int cleanups = 0;
};

void Resume(Object* waiting, void* userData)
{
    static_cast<Resumes*>(userData)->resumed.push_back(waiting);
}

void Cleanup(void* userData)
{
    ++static_cast<Resumes*>(userData)->cleanups;
}

class UserAuthorizationTest : public testing::Test
{
protected:
    void SetUp() override { SetUserAuthorizationDialogProvider(&dialogs); }
    // The provider is global and points into this fixture, so it is removed before the fixture is
    // destroyed.
    void TearDown() override { SetUserAuthorizationDialogProvider(nullptr); }

    FakeDialogs dialogs;
    // Declared after the dialogs, so it is destroyed before them.
    UserAuthorizationManager manager;
};

TEST_F(UserAuthorizationTest, ModesOneAndTwoAreAuthorizedFromTheStart)
{
    // 3 is modes 1 and 2 together, so a mask is granted at once when each of its bits already is.
    for (uint32_t modes : {1u, 2u, 3u})
    {
        AsyncOperation* operation = manager.RequestUserAuthorization(modes);
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(0, operation->GetProgress());
        // The operation is finished when it is returned, so the manager keeps no reference and the
        // caller's is the only one.
        EXPECT_EQ(1, operation->GetReferenceCount());
        operation->Release();
        EXPECT_TRUE(manager.HasUserAuthorization(modes));
    }
    EXPECT_EQ(0u, manager.GetUserAuthorizationRequestMode());
    EXPECT_EQ(nullptr, manager.GetAuthorizationDialog());
    EXPECT_TRUE(dialogs.created.empty());
    EXPECT_FALSE(manager.HasUserAuthorization(4));
    // 5 is 4 | 1: having mode 1 is not enough while mode 4 is missing.
    EXPECT_FALSE(manager.HasUserAuthorization(5));
}

TEST_F(UserAuthorizationTest, ARequestStaysPendingUntilAnswered)
{
    WaitingBehaviour* coroutineOwner = WaitingBehaviour::Create();
    Resumes resumes;

    AsyncOperation* operation = manager.RequestUserAuthorization(4);
    EXPECT_EQ(2, operation->GetReferenceCount()) << "the manager and the caller hold it";
    // The coroutine owner is the object to resume, and the counters travel as user data to both
    // callbacks.
    operation->SetCompletionCallback(Resume, coroutineOwner, &resumes, Cleanup);
    EXPECT_EQ(4u, manager.GetUserAuthorizationRequestMode());

    // Any number of GUI events later, still pending, with one dialog.
    for (int event = 0; event < 3; ++event)
    {
        EXPECT_FALSE(operation->IsDone());
        EXPECT_NE(nullptr, manager.GetAuthorizationDialog());
    }
    EXPECT_EQ(1u, dialogs.created.size());
    EXPECT_TRUE(resumes.resumed.empty());

    manager.ReplyToUserAuthorizationRequest(true, false);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(manager.HasUserAuthorization(4));
    // The reply added mode 4 to modes 1 and 2, so the full mask 7 now passes.
    EXPECT_TRUE(manager.HasUserAuthorization(7));
    EXPECT_EQ((std::vector<Object*>{coroutineOwner}), resumes.resumed);
    EXPECT_EQ(1, resumes.cleanups);
    EXPECT_EQ(1, operation->GetReferenceCount()) << "the manager let go of it";

    // The next GUI event removes the dialog.
    EXPECT_EQ(nullptr, manager.GetAuthorizationDialog());
    // Equal lists mean that the one dialog made was destroyed exactly once.
    EXPECT_EQ(dialogs.created, dialogs.destroyed);

    // Replying again changes nothing and resumes nobody twice.
    manager.ReplyToUserAuthorizationRequest(true, false);
    EXPECT_EQ(1u, resumes.resumed.size());
    operation->Release();
    DestroyObjectImmediate(coroutineOwner);
}

TEST_F(UserAuthorizationTest, ASecondRequestWhileOneIsPendingIsAnError)
{
    CapturedLog log;
    AsyncOperation* first = manager.RequestUserAuthorization(4);
    AsyncOperation* second = manager.RequestUserAuthorization(8);
    EXPECT_EQ(1, log.Count("A RequestUserAuthorization is already pending."));
    // The refused request comes back already finished, so its caller does not wait for a reply
    // that will not concern it. The pending mask stays 4, and mode 8 is not granted later.
    EXPECT_TRUE(second->IsDone());
    EXPECT_FALSE(first->IsDone());
    EXPECT_EQ(4u, manager.GetUserAuthorizationRequestMode());

    // Even a request for authorized modes is refused while one is pending.
    AsyncOperation* third = manager.RequestUserAuthorization(1);
    EXPECT_EQ(2, log.Count("A RequestUserAuthorization is already pending."));

    manager.ReplyToUserAuthorizationRequest(true, false);
    EXPECT_TRUE(manager.HasUserAuthorization(4));
    EXPECT_FALSE(manager.HasUserAuthorization(8));
    // Refused operations carry a reference for the caller too, so all three are released.
    for (AsyncOperation* operation : {first, second, third})
        operation->Release();
}

TEST_F(UserAuthorizationTest, ReplyingNotGrantedCompletesWithoutAddingModes)
{
    Resumes resumes;
    // Mode 1 is already granted and mode 4 is not, so the mask 5 has to wait for the reply. A
    // refusal then leaves mode 1 as it was.
    AsyncOperation* operation = manager.RequestUserAuthorization(4 | 1);
    operation->SetCompletionCallback(Resume, nullptr, &resumes, Cleanup);
    manager.ReplyToUserAuthorizationRequest(false, true);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(manager.HasUserAuthorization(4));
    EXPECT_TRUE(manager.HasUserAuthorization(1));
    // No waiting object: only the clean-up runs.
    EXPECT_TRUE(resumes.resumed.empty());
    EXPECT_EQ(1, resumes.cleanups);
    operation->Release();

    // A new request can be made afterwards.
    AsyncOperation* again = manager.RequestUserAuthorization(4);
    EXPECT_FALSE(again->IsDone());
    manager.ReplyToUserAuthorizationRequest(true, false);
    again->Release();
}

TEST_F(UserAuthorizationTest, ADialogDestroyedElsewhereIsMadeAgainWhileStillPending)
{
    AsyncOperation* operation = manager.RequestUserAuthorization(16);
    EXPECT_NE(nullptr, manager.GetAuthorizationDialog());
    // Removes the dialog without going through DestroyDialogObject, so the provider does not
    // record it as destroyed.
    dialogs.live.clear();
    EXPECT_NE(nullptr, manager.GetAuthorizationDialog());
    EXPECT_EQ(2u, dialogs.created.size());
    manager.ReplyToUserAuthorizationRequest(true, false);
    EXPECT_EQ(nullptr, manager.GetAuthorizationDialog());
    // Dialogs 100 and 101 were made, but the manager destroys just 101, since 100 was already
    // gone.
    EXPECT_EQ((std::vector<int>{dialogs.created[1]}), dialogs.destroyed);
    operation->Release();
}

TEST_F(UserAuthorizationTest, WithoutADialogTheRequestWaitsForTheReply)
{
    // With no provider there is nothing to show, but the request must still wait and accept a
    // reply instead of failing or granting itself.
    SetUserAuthorizationDialogProvider(nullptr);
    AsyncOperation* operation = manager.RequestUserAuthorization(4);
    EXPECT_EQ(nullptr, manager.GetAuthorizationDialog());
    EXPECT_FALSE(operation->IsDone());
    manager.ReplyToUserAuthorizationRequest(true, false);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(nullptr, manager.GetAuthorizationDialog());
    operation->Release();
}

TEST(UserAuthorizationManager, IsOneInstance)
{
    // This is the shared manager, not the fixture's own, so modes granted in the tests above do
    // not reach it.
    EXPECT_EQ(&GetUserAuthorizationManager(), &GetUserAuthorizationManager());
    EXPECT_TRUE(GetUserAuthorizationManager().HasUserAuthorization(3));
}
} // namespace
