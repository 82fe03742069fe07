#pragma once

// A game service held in memory, for tests and for trying the Game Center
// API on this machine: one local player, friends, other players with photos,
// achievement descriptions with images, reported achievements and scores.
// Every completion handler runs on the service's own worker thread, in
// request order.

#include "Platform/GameKit/GameKit.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace GameKit
{
class FakeService : public Service
{
public:
    FakeService();
    // Finishes the queued requests, then stops the worker.
    ~FakeService() override;

    // What the service holds; set before the requests that read it.
    Player localPlayer;
    bool underage = false;
    std::vector<std::string> friendIDs;
    std::map<std::string, Player> players;
    std::map<std::string, Image> photos;
    std::vector<AchievementDescription> descriptions;
    std::map<std::string, Image> achievementImages;
    std::map<std::string, Achievement> achievements;
    std::vector<Score> scores;
    std::string leaderboardTitle = "All scores";

    // Requests of these kinds ("Authenticate", "LoadFriends", "LoadPlayers",
    // "LoadPhoto", "LoadAchievementDescriptions", "LoadAchievementImage",
    // "LoadAchievements", "ReportAchievement", "ResetAchievements",
    // "ReportScore", "LoadScores") fail.
    void Fail(const std::string& kind) { std::lock_guard<std::mutex> lock(m_Mutex); m_Failing.insert(kind); }
    void Succeed(const std::string& kind) { std::lock_guard<std::mutex> lock(m_Mutex); m_Failing.erase(kind); }
    // Blocks until every request made so far has run its completion handler.
    void WaitUntilIdle();
    // How many requests of a kind were made.
    int Count(const std::string& kind);
    // Scores and achievements reported so far, in order.
    std::vector<Score> GetReportedScores();
    std::vector<Achievement> GetReportedAchievements();

    bool IsAvailable() const override { return true; }
    bool IsLocalPlayerAuthenticated() const override { return m_Authenticated.load(); }
    OptionalText GetLocalPlayerAlias() const override;
    OptionalText GetLocalPlayerID() const override;
    bool IsLocalPlayerUnderage() const override { return underage; }
    void AuthenticateLocalPlayer(Completion done) override;
    void LoadFriends(std::function<void(const std::vector<std::string>*, const Error*)> done) override;
    void LoadPlayers(const std::vector<std::string>& ids,
                     std::function<void(const std::vector<Player>*, const Error*)> done) override;
    void LoadPhoto(const std::string& playerID, std::function<void(const Image*, const Error*)> done) override;
    void LoadAchievementDescriptions(
        std::function<void(const std::vector<AchievementDescription>*, const Error*)> done) override;
    void LoadAchievementImage(const std::string& identifier,
                              std::function<void(const Image*, const Error*)> done) override;
    void LoadAchievements(std::function<void(const std::vector<Achievement>*, const Error*)> done) override;
    void ReportAchievement(const Achievement& achievement, Completion done) override;
    void ResetAchievements(Completion done) override;
    void ReportScore(const Score& score, Completion done) override;
    void LoadScores(std::shared_ptr<Leaderboard> leaderboard, Completion done) override;
    bool ShowAchievements() override { return false; }
    bool ShowLeaderboard(const std::string&, int) override { return false; }

private:
    // Queues the work for the worker; failing kinds hand it the error instead.
    void Post(const std::string& kind, std::function<void(const Error* error)> work);
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<std::function<void()>> m_Queue;
    bool m_Busy = false;
    bool m_Stop = false;
    std::set<std::string> m_Failing;
    std::map<std::string, int> m_Counts;
    std::vector<Score> m_ReportedScores;
    std::vector<Achievement> m_ReportedAchievements;
    std::atomic<bool> m_Authenticated{false};
    std::thread m_Worker;
};
} // namespace GameKit
