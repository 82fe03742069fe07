#pragma once

// The native side of the managed Game Center platform: starts the game
// service's requests and hands their results to scripts. Data arrives at once
// from the completion handlers (on whatever thread they run); completion
// events ("trigger" and result-flag callbacks) wait in a queue of their own
// that the frame drains, one callback per frame.

#include "Platform/GameKit/GameKit.h"
#include "Runtime/Core/Mutex.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// One GcLeaderboard's load: the service request and the managed object that
// receives the results.
struct GameCenterLeaderboardHolder
{
    std::shared_ptr<GameKit::Leaderboard> leaderboard;
    void* managed = nullptr;
    bool managedHeld = false;
};

class GameCenterBridge
{
public:
    // Made by the first call that needs it; learns whether the service exists.
    static GameCenterBridge& Get();
    // Forgets the bridge (tests); the next Get makes a new one.
    static void Reset();

    bool IsAvailable() const { return m_Available; }

    void Authenticate();
    bool IsAuthenticated() const;
    std::string GetUserName() const;
    std::string GetUserID() const;
    bool IsUnderage() const;
    // The local player's photo, or a new placeholder that is kept instead.
    int32_t GetUserImage();
    void LoadFriends();
    void LoadUsers(const std::vector<std::string>& ids);
    void LoadAchievementDescriptions();
    void LoadAchievements();
    void ReportProgress(const std::string& identifier, double progress);
    void ReportScore(int64_t score, const std::string& category);
    // All-time scores of the category, without a managed leaderboard.
    void LoadScores(const std::string& category);
    void ShowAchievementsUI();
    void ShowLeaderboardUI();
    void ShowSpecificLeaderboardUI(const std::string& category, int timeScope);
    void ResetAllAchievements();
    void ShowDefaultAchievementBanner(bool show) { m_ShowBanner = show; }

    // GcLeaderboard: a holder for the managed object, loading at once.
    GameCenterLeaderboardHolder* LoadLeaderboardScores(void* managed, const std::string& category, int from,
                                                       int count, int playerScope, int timeScope);
    GameCenterLeaderboardHolder* LoadLeaderboardScoresWithUsers(void* managed, const std::string& category,
                                                                int timeScope,
                                                                const std::vector<std::string>& ids);
    bool IsLeaderboardLoading(const GameCenterLeaderboardHolder* holder) const;
    // Ends the holder; null is allowed.
    void DisposeLeaderboard(GameCenterLeaderboardHolder* holder);
    size_t GetLiveLeaderboardCount() const;

    size_t GetAchievementCacheCount() const;

private:
    GameCenterBridge();
    struct Users;
    void LoadUsers(const std::vector<std::string>* ids, bool friends);
    void ProcessUsers(const std::vector<GameKit::Player>& players, bool friends);
    void TriggerUsers(bool friends);
    int32_t PhotoResult(const GameKit::Image* photo, const GameKit::Error* error);
    int32_t ImageToTexture(const GameKit::Image& image);
    int32_t CreatePlaceholderImage();
    void SetUserImage(int32_t image);
    void ReportWithCache(const std::string& identifier, double progress);
    void Report(const GameKit::Achievement& achievement);
    void StartLeaderboardLoad(GameCenterLeaderboardHolder* holder);

    bool m_Available;
    bool m_ShowBanner;
    // Completion handlers run on other threads: the image and the cache are guarded.
    mutable Mutex m_Mutex;
    int32_t m_UserImage;
    bool m_HasCache;
    std::map<std::string, GameKit::Achievement> m_Cache;
    std::set<GameCenterLeaderboardHolder*> m_Leaderboards;
};

// Completion events for the frame to deliver; -1000 means "no argument".
void QueueGameCenterCallback(const char* name, int32_t argument = -1000);
// Delivers the oldest queued callback, if any; the frame's last step.
void ProcessGameCenterCallbacks();
size_t GetQueuedGameCenterCallbackCount();
void ClearGameCenterCallbacks();
