#pragma once

// The host's Game Center bridge as the script bindings start its
// operations. Results never come back through these calls: the bridge hands
// them to scripts through IGameCenterScripting. The host installs its bridge
// at start-up; until then the null one answers: no player is authenticated,
// texts are empty, images are 0 and requests go nowhere.

#include <cstdint>
#include <string>
#include <vector>

class IGameCenter
{
public:
    virtual ~IGameCenter() {}

    virtual void Authenticate() {}
    virtual bool IsAuthenticated() { return false; }
    virtual std::string GetUserName() { return std::string(); }
    virtual std::string GetUserID() { return std::string(); }
    virtual bool IsUnderage() { return false; }
    // Instance ID of the player's image (a Texture2D), 0 for none.
    virtual int32_t GetUserImage() { return 0; }
    virtual void LoadFriends() {}
    virtual void LoadUsers(const std::vector<std::string>& userIDs) {}
    virtual void LoadAchievementDescriptions() {}
    virtual void LoadAchievements() {}
    virtual void ReportProgress(const std::string& identifier, double percent) {}
    virtual void ReportScore(int64_t score, const std::string& category) {}
    virtual void LoadScores(const std::string& category) {}
    virtual void ShowAchievementsUI() {}
    virtual void ShowLeaderboardUI() {}
    virtual void ShowSpecificLeaderboardUI(const std::string& leaderboardID, int timeScope) {}
    virtual void ResetAllAchievements() {}
    virtual void ShowDefaultAchievementBanner(bool show) {}

    // A leaderboard load for a managed GcLeaderboard (the bindings' handle of
    // it); the result is the bridge's wrapper of the load, null when none was
    // started. The wrapper lives until DisposeLeaderboard.
    virtual void* LoadLeaderboardScores(void* managed, const std::string& category, int from, int count,
                                        int userScope, int timeScope)
    {
        return nullptr;
    }
    virtual void* LoadLeaderboardScoresWithUsers(void* managed, const std::string& category, int timeScope,
                                                 const std::vector<std::string>& userIDs)
    {
        return nullptr;
    }
    virtual bool IsLeaderboardLoading(void* wrapper) { return false; }
    virtual void DisposeLeaderboard(void* wrapper) {}
};

IGameCenter& GetIGameCenter();
// Null restores the null bridge; the caller keeps ownership.
void SetIGameCenter(IGameCenter* gameCenter);
