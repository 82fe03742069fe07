/*
 * Drives the Game Center bridge against a fake service and checks the exact calls it makes into
 * scripts. A recorder turns each of those calls into one line of text, and a console redirect
 * collects the log messages. Answers reach scripts by two routes: directly, or through a queue
 * that gives out one callback per frame. Settle waits for the service, runs the frames and marks
 * the calls of the second route with "frame: ", so an expected list states both the call and its
 * route. Bridge, queue, service and scripting interface are global, so the fixture resets them
 * around each test.
 */
#include "Classes/Ardyn/GameCenterBridge.h"
#include "Platform/GameKit/FakeGameKitService.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Player/ModuleInterfaces/IGameCenterScripting.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <mutex>

namespace
{
// A text that is not present is written as "null", which keeps it apart from one that is present
// but empty.
std::string Show(const GcText& text)
{
    return text.present ? text.text : "null";
}

// Writes every call the bridge makes into scripts as one line.
class RecordingScripting : public IGameCenterScripting
{
public:
    void Call(const char* method) override { Add(std::string(method) + "()"); }
    void Call(const char* method, int32_t argument) override { Add(FormatString("%s(%d)", method, argument)); }
    // Written as name, ID, friend flag, image, index: "SetFriends(Striker,G:2,1,0,0)" is a friend
    // without an image yet, at index 0.
    void Call(const char* method, const GcUserProfileData& r, int32_t index) override
    {
        Add(FormatString("%s(%s,%s,%d,%d,%d)", method, Show(r.userName).c_str(), Show(r.userID).c_str(), r.isFriend,
                         r.image, index));
    }
    // The four texts come first, then the hidden flag, the points and the index, as in
    // "(first-goal,First goal,Scored,null,0,10,0)".
    void Call(const char* method, const GcAchievementDescriptionData& r, int32_t index) override
    {
        Add(FormatString("%s(%s,%s,%s,%s,%d,%d,%d)", method, Show(r.identifier).c_str(), Show(r.title).c_str(),
                         Show(r.achievedDescription).c_str(), Show(r.unachievedDescription).c_str(), r.hidden,
                         r.points, index));
    }
    void CallWithImage(const char* method, int32_t image, int32_t index) override
    {
        // Writes what the image was created from instead of its number, so an expected line can
        // tell a photo from a placeholder. ImageName has released the mutex before Add takes it;
        // the mutex is not recursive, so neither may call the other while holding it.
        Add(FormatString("%s(image %s,%d)", method, ImageName(image).c_str(), index));
    }
    void Call(const char* method, const std::vector<GcAchievementData>& records) override
    {
        // Each record ends with a semicolon, and an empty list leaves just "[]".
        std::string text = std::string(method) + "[";
        for (const GcAchievementData& r : records)
            text += FormatString("%s %g %d;", Show(r.identifier).c_str(), r.percentCompleted, r.completed);
        Add(text + "]");
    }
    void Call(const char* method, const std::vector<GcScoreData>& records) override
    {
        Add(std::string(method) + "[" + Scores(records) + "]");
    }
    void CallLeaderboard(void* leaderboard, const char* method, const std::vector<GcScoreData>& scores) override
    {
        // The object is identified by its address alone. Tests build the same prefix by formatting
        // the pointer they passed in with %p.
        Add(FormatString("%p.%s[%s]", leaderboard, method, Scores(scores).c_str()));
    }
    void CallLeaderboard(void* leaderboard, const char* method, const GcScoreData& score) override
    {
        // Wrapped in a list of one, so a single score reads the same as an entry of a longer list.
        Add(FormatString("%p.%s[%s]", leaderboard, method, Scores({score}).c_str()));
    }
    void CallLeaderboard(void* leaderboard, const char* method, uint32_t value) override
    {
        Add(FormatString("%p.%s(%u)", leaderboard, method, value));
    }
    void CallLeaderboard(void* leaderboard, const char* method, const std::string& text) override
    {
        Add(FormatString("%p.%s(%s)", leaderboard, method, text.c_str()));
    }
    void ReleaseLeaderboard(void* leaderboard) override { Add(FormatString("%p.released", leaderboard)); }
    // Returns the count after adding, so the first image is number 1 and 0 never names an image. A
    // null png means a placeholder; the bytes themselves are not looked at.
    int32_t CreateImage(int width, int height, const uint8_t* png, size_t pngLength) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Images.push_back(png == nullptr ? FormatString("placeholder %dx%d", width, height)
                                          : FormatString("photo %dx%d", width, height));
        return int32_t(m_Images.size());
    }

    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::vector<std::string> calls;
        // The swap empties the record under the lock, so each Take returns only the calls made
        // since the one before.
        calls.swap(m_Calls);
        return calls;
    }
    std::string ImageName(int32_t image)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Numbers start at 1, hence the minus 1. Zero, negative and too large numbers give "none";
        // the first comparison keeps a negative one from reaching the unsigned cast.
        return image >= 1 && size_t(image) <= m_Images.size() ? m_Images[image - 1] : "none";
    }

private:
    // One entry is category, value, formatted value, player and rank: "goals 7 null G:1 #2;" is 7
    // goals by G:1 in second place, with no formatted value.
    static std::string Scores(const std::vector<GcScoreData>& records)
    {
        std::string text;
        for (const GcScoreData& r : records)
            text += FormatString("%s %lld %s %s #%d;", Show(r.category).c_str(), (long long)r.value,
                                 Show(r.formattedValue).c_str(), Show(r.playerID).c_str(), r.rank);
        return text;
    }
    void Add(const std::string& line)
    {
        // Service answers can arrive on its worker while the test thread reads, so every access to
        // the two lists takes this lock.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Calls.push_back(line);
    }

    std::mutex m_Mutex;
    std::vector<std::string> m_Calls;
    std::vector<std::string> m_Images;
};

// Global because the redirect is a plain function with no object to write to.
std::vector<std::string> gConsole;
std::mutex gConsoleMutex;
int CaptureConsole(int, const char* format, va_list args)
{
    char text[1024];
    // Longer messages are cut to 1023 characters and a terminator, so a text to be looked up has
    // to be shorter than that.
    vsnprintf(text, sizeof(text), format, args);
    std::lock_guard<std::mutex> lock(gConsoleMutex);
    gConsole.push_back(text);
    return 0;
}
// Matches a whole message, not a part of one, so the expected text has to include its line break.
bool ConsoleHas(const std::string& text)
{
    std::lock_guard<std::mutex> lock(gConsoleMutex);
    for (const std::string& line : gConsole)
        if (line == text)
            return true;
    return false;
}

typedef std::vector<std::string> Calls;

class GameCenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetIGameCenterScripting(&scripts);
        gConsole.clear();
        SetConsoleRedirect(&CaptureConsole);
        ClearGameCenterCallbacks();
        GameCenterBridge::Reset();
    }
    // The order matters. The service goes idle first, so no answer arrives while the bridge is
    // being reset, and callbacks queued up to then are thrown away before the next test. GameKit
    // lets go of the service before it is destroyed, and the recorder stays connected until the
    // end.
    void TearDown() override
    {
        if (service)
            service->WaitUntilIdle();
        GameCenterBridge::Reset();
        GameKit::SetService(nullptr);
        service.reset();
        ClearGameCenterCallbacks();
        SetConsoleRedirect(nullptr);
        SetIGameCenterScripting(nullptr);
    }

    // Has to come before Authenticated or Settle, which both need the service. The fixture owns it
    // and GameKit gets only the pointer. The local player is G:1, alias Keeper, with a 96 by 96
    // photo, the values that later checks look for.
    GameKit::FakeService& UseFakeService()
    {
        service = std::make_unique<GameKit::FakeService>();
        service->localPlayer.playerID = GameKit::OptionalText("G:1");
        service->localPlayer.alias = GameKit::OptionalText("Keeper");
        service->photos["G:1"] = GameKit::Image{{0x89, 'P', 'N', 'G'}, 96, 96};
        GameKit::SetService(service.get());
        return *service;
    }
    // Lets the service finish, then runs frames until the queue is empty.
    Calls Settle()
    {
        service->WaitUntilIdle();
        // What is recorded before the first frame came directly from the service's answers; it
        // goes first and without a prefix.
        Calls calls = scripts.Take();
        // The count is read again on each pass, so a callback queued by a frame is run too. The
        // service is not waited for a second time.
        while (GetQueuedGameCenterCallbackCount() > 0)
        {
            ProcessGameCenterCallbacks();
            for (const std::string& call : scripts.Take())
                calls.push_back("frame: " + call);
        }
        return calls;
    }
    // Settle's result is dropped, so the caller starts with an empty record and an empty queue and
    // sees only the calls of its own requests.
    GameCenterBridge& Authenticated()
    {
        GameCenterBridge& bridge = GameCenterBridge::Get();
        bridge.Authenticate();
        Settle();
        return bridge;
    }

    RecordingScripting scripts;
    // Null until UseFakeService is called, which is why TearDown checks it.
    std::unique_ptr<GameKit::FakeService> service;
};

TEST_F(GameCenterTest, WithoutTheServiceEveryAnswerComesAtOnce)
{
    GameCenterBridge& bridge = GameCenterBridge::Get();
    EXPECT_FALSE(bridge.IsAvailable());
    EXPECT_TRUE(ConsoleHas("Warning, GameCenter is not supported on this device\n"));

    bridge.Authenticate();
    // Take is used instead of Settle: there is no service to wait for, and the answer must be
    // there without a frame having run.
    EXPECT_EQ(scripts.Take(), Calls{"AuthenticateCallbackWrapper(0)"}) << "during the call itself";
    EXPECT_FALSE(bridge.IsAuthenticated());
    EXPECT_EQ(bridge.GetUserName(), "");
    EXPECT_EQ(bridge.GetUserID(), "");

    bridge.LoadAchievements();
    EXPECT_EQ(scripts.Take(), Calls{"AchievementCallbackWrapper[]"});
    bridge.LoadFriends();
    EXPECT_EQ(scripts.Take(), Calls{"FriendsCallbackWrapper(0)"});
    EXPECT_TRUE(ConsoleHas("Must authenticate first\n"));

    // Before authentication each request for the player's image makes a new placeholder.
    const int32_t first = bridge.GetUserImage();
    const int32_t second = bridge.GetUserImage();
    EXPECT_NE(first, second);
    EXPECT_EQ(scripts.ImageName(first), "placeholder 76x76");
    // Confirms that none of the answers above went through the queue.
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 0u);
}

TEST_F(GameCenterTest, AuthenticationAnswersThroughTheQueueAndKeepsThePhoto)
{
    UseFakeService();
    GameCenterBridge& bridge = GameCenterBridge::Get();
    bridge.Authenticate();
    EXPECT_EQ(Settle(), Calls{"frame: AuthenticateCallbackWrapper(1)"});
    EXPECT_TRUE(bridge.IsAuthenticated());
    EXPECT_EQ(bridge.GetUserName(), "Keeper");
    EXPECT_EQ(bridge.GetUserID(), "G:1");
    EXPECT_TRUE(ConsoleHas("User authenticated (>iOS5)\n"));
    EXPECT_TRUE(ConsoleHas("Using cached image\n"));
    const int32_t image = bridge.GetUserImage();
    EXPECT_EQ(scripts.ImageName(image), "photo 96x96");
    // The kept photo is handed out again under the same number, unlike the placeholders made
    // before authentication.
    EXPECT_EQ(bridge.GetUserImage(), image);

    // Once authenticated the answer comes during the call.
    bridge.Authenticate();
    EXPECT_EQ(scripts.Take(), Calls{"AuthenticateCallbackWrapper(1)"});
    // Still 1 after two calls, so the second answer was given without asking the service.
    EXPECT_EQ(service->Count("Authenticate"), 1);
}

TEST_F(GameCenterTest, AFailedAuthenticationIsReportedWithFailure)
{
    UseFakeService().Fail("Authenticate");
    GameCenterBridge::Get().Authenticate();
    EXPECT_EQ(Settle(), Calls{"frame: AuthenticateCallbackWrapper(0)"});
    EXPECT_TRUE(ConsoleHas("Failed to authenticate local user Authenticate failed\n"));
}

TEST_F(GameCenterTest, QueuedCallbacksArriveOnePerFrameInQueueingOrder)
{
    GameKit::FakeService& fake = UseFakeService();
    GameCenterBridge& bridge = Authenticated();
    bridge.ReportScore(10, "goals");
    // Waiting after each request fixes the order in which the answers are queued. No frame runs in
    // between, so three of them pile up.
    fake.WaitUntilIdle();
    bridge.ResetAllAchievements();
    fake.WaitUntilIdle();
    fake.Fail("ReportScore");
    bridge.ReportScore(11, "goals");
    fake.WaitUntilIdle();
    ASSERT_EQ(GetQueuedGameCenterCallbackCount(), 3u);
    // One entry per frame. The fourth is empty: a frame with nothing queued calls nothing.
    const Calls expected[] = {{"ScoreCallbackWrapper(1)"}, {"TriggerResetAchievementCallback(1)"},
                              {"ScoreCallbackWrapper(0)"}, {}};
    for (const Calls& frame : expected)
    {
        ProcessGameCenterCallbacks();
        EXPECT_EQ(scripts.Take(), frame);
    }
}

TEST_F(GameCenterTest, AProgressThatIsNotHigherThanTheCachedOneIsAlreadyReported)
{
    GameKit::FakeService& fake = UseFakeService();
    GameKit::Achievement half;
    half.identifier = GameKit::OptionalText("first-goal");
    half.percentComplete = 50.0;
    fake.achievements["first-goal"] = half;
    GameCenterBridge& bridge = Authenticated();

    // The answer is the number the callback carries; sent tells whether the report should have
    // reached the service.
    struct Step
    {
        const char* identifier;
        double progress;
        int answer;
        bool sent;
    };
    // The cache starts at 50 for first-goal. 60 and 100 each raise it, so the second 100 is no
    // longer higher. hat-trick has no entry, so even 10 is sent. Three of the six steps reach the
    // service.
    const Step steps[] = {
        {"first-goal", 50.0, 0, false}, // equal to the cache
        {"first-goal", 40.0, 0, false}, // lower
        {"first-goal", 60.0, 1, true},  {"first-goal", 100.0, 1, true},
        {"first-goal", 100.0, 0, false}, // complete already
        {"hat-trick", 10.0, 1, true},   // new to the cache
    };
    size_t sent = 0;
    for (const Step& step : steps)
    {
        bridge.ReportProgress(step.identifier, step.progress);
        EXPECT_EQ(Settle(), Calls{FormatString("frame: ProgressCallbackWrapper(%d)", step.answer)})
            << step.identifier << " " << step.progress;
        // A bool adds 0 or 1, so this is the total number of reports expected so far, and a report
        // sent by mistake shows up at its own step.
        sent += step.sent;
        ASSERT_EQ(fake.GetReportedAchievements().size(), sent) << step.progress;
    }
    EXPECT_TRUE(ConsoleHas("Already reported first-goal\n"));
    EXPECT_TRUE(ConsoleHas("Adding to cache first-goal - 50.000000\n"));
    // The last report to get through was hat-trick at 10.
    EXPECT_EQ(fake.GetReportedAchievements().back().percentComplete, 10.0);
    EXPECT_EQ(fake.Count("LoadAchievements"), 1) << "the cache is filled once";

    // After a reset the achievements can be earned again.
    bridge.ResetAllAchievements();
    Settle();
    // 20 is below the 100 reported earlier, so it is accepted only if the reset also emptied the
    // cache.
    bridge.ReportProgress("first-goal", 20.0);
    EXPECT_EQ(Settle(), Calls{"frame: ProgressCallbackWrapper(1)"});
}

TEST_F(GameCenterTest, AReportWhoseCacheCannotBeFilledStillAnswers)
{
    UseFakeService().Fail("LoadAchievements");
    GameCenterBridge& bridge = Authenticated();
    bridge.ReportProgress("first-goal", 30.0);
    EXPECT_EQ(Settle(), Calls{"frame: ProgressCallbackWrapper(0)"});
    EXPECT_TRUE(ConsoleHas("Failed to populate achievement cache\n"));
    // With no cache to compare against, the report is answered with 0 and never handed to the
    // service.
    EXPECT_EQ(service->Count("ReportAchievement"), 0);
}

TEST_F(GameCenterTest, ASixtyFourBitScoreRoundTrips)
{
    GameKit::FakeService& fake = UseFakeService();
    GameCenterBridge& bridge = Authenticated();
    // 2 to the power of 40 plus 5 is 1099511627781. Cut to 32 bits it would be 5, so a narrowing
    // anywhere on the way would show.
    const int64_t big = (int64_t(1) << 40) + 5;
    bridge.ReportScore(big, "goals");
    EXPECT_EQ(Settle(), Calls{"frame: ScoreCallbackWrapper(1)"});
    ASSERT_EQ(fake.GetReportedScores().size(), 1u);
    EXPECT_EQ(fake.GetReportedScores()[0].value, big);
    bridge.LoadScores("goals");
    // No "frame: " here: loaded scores go to scripts directly, while the answer to a report waits
    // in the queue.
    EXPECT_EQ(Settle(), Calls{"ScoreLoaderCallbackWrapper[goals 1099511627781 null G:1 #1;]"});

    fake.Fail("LoadScores");
    bridge.LoadScores("goals");
    // A failed load answers by the same route with an empty list, so scripts still get their
    // callback.
    EXPECT_EQ(Settle(), Calls{"ScoreLoaderCallbackWrapper[]"});
}

TEST_F(GameCenterTest, FriendsArriveWithTheirPhotosAndOneTriggerAfterTheLast)
{
    GameKit::FakeService& fake = UseFakeService();
    fake.friendIDs = {"G:2", "G:3"};
    fake.players["G:2"] = GameKit::Player{GameKit::OptionalText("G:2"), GameKit::OptionalText("Striker"), true};
    // This friend has neither an alias nor a photo, which leads to the "null" name and the
    // placeholder below.
    fake.players["G:3"] = GameKit::Player{GameKit::OptionalText("G:3"), GameKit::OptionalText(), true};
    fake.photos["G:2"] = GameKit::Image{{1, 2, 3}, 32, 32};
    GameCenterBridge& bridge = Authenticated();
    bridge.LoadFriends();
    const Calls calls = Settle();
    // Both profiles come before any image, each image names its friend by index, and the trigger
    // comes last, when the data is complete.
    const Calls expected = {"ClearFriends(2)",
                            "SetFriends(Striker,G:2,1,0,0)",
                            "SetFriends(null,G:3,1,0,1)",
                            "SetFriendImage(image photo 32x32,0)",
                            "SetFriendImage(image placeholder 76x76,1)",
                            "frame: TriggerFriendsCallbackWrapper(1)"};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(ConsoleHas("The user probably does not have a profile photo set up\n"));

    // No friends: cleared with 0 and the trigger queued at once.
    fake.friendIDs.clear();
    bridge.LoadFriends();
    EXPECT_EQ(Settle(), (Calls{"ClearFriends(0)", "frame: TriggerFriendsCallbackWrapper(1)"}));

    // Users by ID, and a list the service cannot load.
    bridge.LoadUsers({"G:2"});
    EXPECT_EQ(Settle(), (Calls{"ClearUsers(1)", "SetUser(Striker,G:2,1,0,0)", "SetUserImage(image photo 32x32,0)",
                               "frame: TriggerUsersCallbackWrapper()"}));
    fake.Fail("LoadPlayers");
    bridge.LoadUsers({"G:2"});
    // On failure there is no ClearUsers call, only the trigger, which carries no result; the
    // console message is what tells the failure.
    EXPECT_EQ(Settle(), Calls{"frame: TriggerUsersCallbackWrapper()"});
    EXPECT_TRUE(ConsoleHas("Error while loading user list\n"));
}

TEST_F(GameCenterTest, AchievementDescriptionsArriveWithImagesThenTheTrigger)
{
    GameKit::FakeService& fake = UseFakeService();
    GameKit::AchievementDescription description;
    // The unachieved description is left unset and shows up as "null" in the expected line.
    description.identifier = GameKit::OptionalText("first-goal");
    description.title = GameKit::OptionalText("First goal");
    description.achievedDescription = GameKit::OptionalText("Scored");
    description.maximumPoints = 10;
    fake.descriptions = {description};
    fake.achievementImages["first-goal"] = GameKit::Image{{9}, 64, 64};
    GameCenterBridge& bridge = Authenticated();
    bridge.LoadAchievementDescriptions();
    EXPECT_EQ(Settle(), (Calls{"ClearAchievementDescriptions(1)",
                               "SetAchievementDescription(first-goal,First goal,Scored,null,0,10,0)",
                               "SetAchievementDescriptionImage(image photo 64x64,0)",
                               "frame: TriggerAchievementDescriptionCallback()"}));

    fake.Fail("LoadAchievementDescriptions");
    bridge.LoadAchievementDescriptions();
    // After a failure the clearing call waits in the queue as well, one frame ahead of the
    // trigger; on success it came directly.
    EXPECT_EQ(Settle(), (Calls{"frame: ClearAchievementDescriptions(0)",
                               "frame: TriggerAchievementDescriptionCallback()"}));
}

TEST_F(GameCenterTest, ALeaderboardLoadFillsItsObjectAndItsEntryGoesWithDispose)
{
    GameKit::FakeService& fake = UseFakeService();
    GameCenterBridge& bridge = Authenticated();
    // Given out of order on purpose: ranked they are 9, 7, 5. The 7 belongs to the local player
    // G:1, the others to G:9.
    for (int64_t value : {5, 9, 7})
    {
        GameKit::Score score;
        score.category = GameKit::OptionalText("goals");
        score.value = value;
        score.playerID = GameKit::OptionalText(value == 7 ? "G:1" : "G:9");
        fake.scores.push_back(score);
    }
    // Only the address is used, as the identity of the script object; the recorder never reads the
    // value.
    int managed = 0;
    // The range starts at rank 1 and holds 2 entries, so 9 and 7 are delivered and 5 is left out,
    // while the maximum range still counts all 3.
    GameCenterLeaderboardHolder* holder = bridge.LoadLeaderboardScores(&managed, "goals", 1, 2, 0, 2);
    EXPECT_EQ(bridge.GetLiveLeaderboardCount(), 1u);
    const Calls calls = Settle();
    const std::string self = FormatString("%p", static_cast<void*>(&managed));
    // The script object is released as soon as the load has filled it, before the callback's
    // frame. The bridge's own entry stays until DisposeLeaderboard.
    EXPECT_EQ(calls, (Calls{self + ".SetScores[goals 9 null G:9 #1;goals 7 null G:1 #2;]",
                            self + ".SetLocalScore[goals 7 null G:1 #2;]", self + ".SetMaxRange(3)",
                            self + ".SetTitle(All scores)", self + ".released",
                            "frame: LeaderboardCallbackWrapper(1)"}));
    EXPECT_FALSE(bridge.IsLeaderboardLoading(holder));
    bridge.DisposeLeaderboard(holder);
    EXPECT_EQ(bridge.GetLiveLeaderboardCount(), 0u);
    // Null is accepted and, as the next check shows, causes no call.
    bridge.DisposeLeaderboard(nullptr);
    EXPECT_EQ(scripts.Take(), Calls{}) << "a released object is not released again";

    // Scores of chosen players: ten entries from rank 1.
    GameCenterLeaderboardHolder* users = bridge.LoadLeaderboardScoresWithUsers(&managed, "goals", 2, {"G:1"});
    // Read from the holder itself, since this call takes no range from which the values could
    // come.
    EXPECT_EQ(users->leaderboard->rangeFrom, 1);
    EXPECT_EQ(users->leaderboard->rangeLength, 10);
    EXPECT_EQ(users->leaderboard->playerScope, 0);
    Settle();
    bridge.DisposeLeaderboard(users);
}

TEST_F(GameCenterTest, ALeaderboardDisposedWhileLoadingGetsNothing)
{
    GameKit::FakeService& fake = UseFakeService();
    GameCenterBridge& bridge = Authenticated();
    int managed = 0;
    // The worker is kept busy so the load is still pending at the dispose.
    std::mutex gate;
    gate.lock();
    // The callback blocks on the gate that this thread holds, so the worker cannot get to the
    // leaderboard load queued behind it. The gate is captured by reference and has to live until
    // the service is idle, which Settle below ensures.
    fake.LoadFriends([&gate](const std::vector<std::string>*, const GameKit::Error*) { std::lock_guard<std::mutex> wait(gate); });
    GameCenterLeaderboardHolder* holder = bridge.LoadLeaderboardScores(&managed, "goals", 1, 5, 0, 2);
    EXPECT_TRUE(bridge.IsLeaderboardLoading(holder));
    bridge.DisposeLeaderboard(holder);
    const std::string self = FormatString("%p", static_cast<void*>(&managed));
    // As the load never got to release the object, the dispose does it, during the call.
    EXPECT_EQ(scripts.Take(), Calls{self + ".released"});
    // Has to come before Settle, which would otherwise wait forever for the blocked worker.
    gate.unlock();
    // The load now finishes, but its leaderboard is gone: no scores, no second release and no
    // callback.
    EXPECT_EQ(Settle(), Calls{});
    EXPECT_EQ(bridge.GetLiveLeaderboardCount(), 0u);
}
} // namespace
