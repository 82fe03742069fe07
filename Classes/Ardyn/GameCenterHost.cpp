/*
 * Plugs the Game Center bridge into the player's IGameCenter interface: InstallGameCenterHost
 * registers one adapter object, and each call on it is forwarded with its arguments unchanged to
 * the current bridge. The adapter keeps no state of its own. Leaderboard holders cross the
 * interface as void pointers, handed out by the two load calls and cast back when they return.
 */
#include "Classes/Ardyn/GameCenterHost.h"

#include "Classes/Ardyn/GameCenterBridge.h"
#include "Runtime/Player/ModuleInterfaces/IGameCenter.h"

namespace
{
// Every call asks for the bridge, which is made on first use and learns then
// whether the service exists.
GameCenterBridge& Bridge()
{
    return GameCenterBridge::Get();
}

// Holding no bridge pointer, it reaches the new bridge after GameCenterBridge::Reset instead of a
// deleted one.
class GameCenterHost : public IGameCenter
{
public:
    void Authenticate() override { Bridge().Authenticate(); }
    bool IsAuthenticated() override { return Bridge().IsAuthenticated(); }
    std::string GetUserName() override { return Bridge().GetUserName(); }
    std::string GetUserID() override { return Bridge().GetUserID(); }
    bool IsUnderage() override { return Bridge().IsUnderage(); }
    int32_t GetUserImage() override { return Bridge().GetUserImage(); }
    void LoadFriends() override { Bridge().LoadFriends(); }
    void LoadUsers(const std::vector<std::string>& userIDs) override { Bridge().LoadUsers(userIDs); }
    void LoadAchievementDescriptions() override { Bridge().LoadAchievementDescriptions(); }
    void LoadAchievements() override { Bridge().LoadAchievements(); }
    void ReportProgress(const std::string& identifier, double percent) override
    {
        Bridge().ReportProgress(identifier, percent);
    }
    void ReportScore(int64_t score, const std::string& category) override { Bridge().ReportScore(score, category); }
    void LoadScores(const std::string& category) override { Bridge().LoadScores(category); }
    void ShowAchievementsUI() override { Bridge().ShowAchievementsUI(); }
    void ShowLeaderboardUI() override { Bridge().ShowLeaderboardUI(); }
    void ShowSpecificLeaderboardUI(const std::string& leaderboardID, int timeScope) override
    {
        Bridge().ShowSpecificLeaderboardUI(leaderboardID, timeScope);
    }
    void ResetAllAchievements() override { Bridge().ResetAllAchievements(); }
    void ShowDefaultAchievementBanner(bool show) override { Bridge().ShowDefaultAchievementBanner(show); }

    // The result is a GameCenterLeaderboardHolder; the caller hands it back as wrapper and ends it
    // with DisposeLeaderboard.
    void* LoadLeaderboardScores(void* managed, const std::string& category, int from, int count, int userScope,
                                int timeScope) override
    {
        return Bridge().LoadLeaderboardScores(managed, category, from, count, userScope, timeScope);
    }
    void* LoadLeaderboardScoresWithUsers(void* managed, const std::string& category, int timeScope,
                                         const std::vector<std::string>& userIDs) override
    {
        return Bridge().LoadLeaderboardScoresWithUsers(managed, category, timeScope, userIDs);
    }
    bool IsLeaderboardLoading(void* wrapper) override
    {
        // The cast is right just for pointers that came from the two load calls, or for null,
        // which gives false.
        return Bridge().IsLeaderboardLoading(static_cast<GameCenterLeaderboardHolder*>(wrapper));
    }
    void DisposeLeaderboard(void* wrapper) override
    {
        Bridge().DisposeLeaderboard(static_cast<GameCenterLeaderboardHolder*>(wrapper));
    }
};
} // namespace

void InstallGameCenterHost()
{
    // Static, because SetIGameCenter is given its address and the object has to outlive this
    // function. Installing makes no bridge; that waits for the first call.
    static GameCenterHost host;
    SetIGameCenter(&host);
}
