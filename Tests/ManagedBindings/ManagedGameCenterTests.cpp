/*
 * Drives the managed Game Center platform through the native bridge, first without a service and
 * then with an in-memory one. A managed method starts a request, the fake service answers it, the
 * answer waits in a queue until ProcessGameCenterCallbacks delivers it, and a further managed
 * method checks what arrived. The steps build on one another, so authentication comes before the
 * scores and a load before its check.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Classes/Ardyn/GameCenterBridge.h"
#include "Classes/Ardyn/GameCenterHost.h"
#include "Platform/GameKit/FakeGameKitService.h"
#include "Runtime/Player/ModuleInterfaces/IGameCenter.h"
#include "Tests/ManagedBindings/RunManaged.h"

namespace
{
// The managed platform over the host's bridge, on no service and on the
// in-memory one. Mono starts once per process, so one test walks through
// both in order.
class ManagedGameCenter : public ::testing::Test
{
protected:
    void SetUp() override { InstallGameCenterHost(); }
    // The order matters: outstanding work finishes first, then the bridge is reset and the service
    // unregistered, and only after that is the service object destroyed. The service is null if
    // the test stopped before creating it.
    void TearDown() override
    {
        if (service)
            service->WaitUntilIdle();
        GameCenterBridge::Reset();
        GameKit::SetService(nullptr);
        service.reset();
        ClearGameCenterCallbacks();
        SetIGameCenter(nullptr);
    }
    // Lets the service answer, then runs one frame's delivery.
    void Frame()
    {
        service->WaitUntilIdle();
        ProcessGameCenterCallbacks();
    }
    // Delivers until the queue is empty, however many rounds that takes, for steps where the
    // number of answers per frame doesn't matter.
    void Settle()
    {
        service->WaitUntilIdle();
        while (GetQueuedGameCenterCallbackCount() > 0)
            ProcessGameCenterCallbacks();
    }
    // Owned here, while GameKit is given only the raw pointer.
    std::unique_ptr<GameKit::FakeService> service;
};

TEST_F(ManagedGameCenter, RequestsAnswerThroughThePlatformsResultMethods)
{
    GameKit::SetService(nullptr);
    EXPECT_EQ(RunManaged("GameCenterTests", "WithoutTheServiceEveryAnswerComesAtOnce"), "");
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 0u);
    EXPECT_EQ(RunManaged("GameCenterTests", "RecordsHaveTheirDefaults"), "");
    EXPECT_EQ(RunManaged("GameCenterTests", "ALeaderboardWithoutALoad"), "");

    // Clears what the part without a service left in the bridge before the fake one is put in
    // place.
    GameCenterBridge::Reset();
    service = std::make_unique<GameKit::FakeService>();
    service->localPlayer.playerID = GameKit::OptionalText("G:1");
    service->localPlayer.alias = GameKit::OptionalText("Keeper");
    GameKit::SetService(service.get());

    EXPECT_EQ(RunManaged("GameCenterTests", "StartAuthentication"), "");
    Settle();
    EXPECT_EQ(RunManaged("GameCenterTests", "ThePlayerIsAuthenticated"), "");

    // Completions wait in the frame's queue: one per frame.
    EXPECT_EQ(RunManaged("GameCenterTests", "ReportAScoreAndProgress"), "");
    service->WaitUntilIdle();
    // Both answers are in and none has been delivered, so the two frames below can show them
    // arriving one at a time.
    ASSERT_EQ(GetQueuedGameCenterCallbackCount(), 2u);
    Frame();
    EXPECT_EQ(RunManaged("GameCenterTests", "OneAnswerArrived"), "");
    Frame();
    EXPECT_EQ(RunManaged("GameCenterTests", "BothAnswersArrived"), "");
    ASSERT_EQ(service->GetReportedScores().size(), 1u);
    // The value is above 2147483647, the largest signed 32-bit integer, so narrowing it anywhere
    // between the script and the service would change it.
    EXPECT_EQ(service->GetReportedScores()[0].value, 3000000000LL);

    EXPECT_EQ(RunManaged("GameCenterTests", "LoadTheScores"), "");
    Settle();
    EXPECT_EQ(RunManaged("GameCenterTests", "TheLargeScoreRoundTrips"), "");

    service->scores.clear();
    // Twelve scores of the local player, valued 1 to 12, followed by a single 100 from another
    // player, which makes the local player's best score differ from the overall best.
    for (int value = 1; value <= 12; ++value)
        service->scores.push_back(GameKit::Score{GameKit::OptionalText("goals"), value, 0.0, GameKit::OptionalText(),
                                                 GameKit::OptionalText("G:1"), 0});
    service->scores.push_back(GameKit::Score{GameKit::OptionalText("goals"), 100, 0.0, GameKit::OptionalText(),
                                             GameKit::OptionalText("G:2"), 0});
    EXPECT_EQ(RunManaged("GameCenterTests", "LoadTwoLeaderboards"), "");
    Settle();
    EXPECT_EQ(RunManaged("GameCenterTests", "TheLeaderboardsAreFilled"), "");
}
} // namespace
