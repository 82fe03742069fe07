#pragma once

// The game service the Game Center bridge talks to: the local player, friends
// and other players with their photos, achievements and their descriptions,
// scores and leaderboards. Every request answers through a completion handler,
// which may run on any thread. No such service exists on this machine: the
// installed service is the unavailable one unless another is set (the
// in-memory service of FakeGameKitService.h, for tests).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace GameKit
{
// Code 3 of the service's domain: the player has no photo.
extern const char kErrorDomain[];
enum
{
    kErrorNoPhoto = 3
};

struct Error
{
    std::string domain;
    int code = 0;
    std::string description;
};

// A photo or an image: PNG bytes and the size in points.
struct Image
{
    std::vector<uint8_t> png;
    int width = 0;
    int height = 0;
};

// Texts the service may leave out are optional: nothing set means "nil".
struct OptionalText
{
    bool present = false;
    std::string text;
    OptionalText() = default;
    OptionalText(const char* value) : present(value != nullptr), text(value != nullptr ? value : "") {}
    OptionalText(const std::string& value) : present(true), text(value) {}
};

struct Player
{
    OptionalText playerID;
    OptionalText alias;
    bool isFriend = false;
};

struct AchievementDescription
{
    OptionalText identifier;
    OptionalText title;
    OptionalText achievedDescription;
    OptionalText unachievedDescription;
    bool hidden = false;
    int maximumPoints = 0;
};

struct Achievement
{
    OptionalText identifier;
    double percentComplete = 0.0;
    bool completed = false;
    bool hidden = false;
    // Seconds since 1970.
    double lastReportedDate = 0.0;
    bool showsCompletionBanner = false;
};

struct Score
{
    OptionalText category;
    int64_t value = 0;
    double date = 0.0;
    OptionalText formattedValue;
    OptionalText playerID;
    int rank = 0;
};

// One score request. Time scope 0 today, 1 week, 2 all time; player scope 0
// global, 1 friends; the range is (first rank, length).
class Leaderboard
{
public:
    std::vector<std::string> playerIDs;
    std::string category;
    int timeScope = 2;
    int playerScope = 0;
    int rangeFrom = 1;
    int rangeLength = 25;

    bool IsLoading() const { return loading.load(); }

    // Filled before the completion handler runs.
    std::vector<Score> scores;
    bool hasLocalPlayerScore = false;
    Score localPlayerScore;
    unsigned maxRange = 0;
    OptionalText title;
    std::atomic<bool> loading{false};
};

typedef std::function<void(const Error* error)> Completion;

class Service
{
public:
    virtual ~Service() {}

    // Whether the service exists on this device.
    virtual bool IsAvailable() const = 0;

    virtual bool IsLocalPlayerAuthenticated() const = 0;
    virtual OptionalText GetLocalPlayerAlias() const = 0;
    virtual OptionalText GetLocalPlayerID() const = 0;
    virtual bool IsLocalPlayerUnderage() const = 0;
    virtual void AuthenticateLocalPlayer(Completion done) = 0;

    virtual void LoadFriends(std::function<void(const std::vector<std::string>* ids, const Error* error)> done) = 0;
    virtual void LoadPlayers(const std::vector<std::string>& ids,
                             std::function<void(const std::vector<Player>* players, const Error* error)> done) = 0;
    virtual void LoadPhoto(const std::string& playerID,
                           std::function<void(const Image* photo, const Error* error)> done) = 0;

    virtual void LoadAchievementDescriptions(
        std::function<void(const std::vector<AchievementDescription>* descriptions, const Error* error)> done) = 0;
    virtual void LoadAchievementImage(const std::string& identifier,
                                      std::function<void(const Image* image, const Error* error)> done) = 0;
    virtual void LoadAchievements(
        std::function<void(const std::vector<Achievement>* achievements, const Error* error)> done) = 0;
    virtual void ReportAchievement(const Achievement& achievement, Completion done) = 0;
    virtual void ResetAchievements(Completion done) = 0;

    virtual void ReportScore(const Score& score, Completion done) = 0;
    // Sets the leaderboard loading until the handler has run.
    virtual void LoadScores(std::shared_ptr<Leaderboard> leaderboard, Completion done) = 0;

    // The service's standard views; false when it has none to show.
    virtual bool ShowAchievements() = 0;
    virtual bool ShowLeaderboard(const std::string& category, int timeScope) = 0;
};

// The unavailable service: no local player, and every request fails at once
// with an error on the calling thread.
Service& GetUnavailableService();
Service& GetService();
// Null restores the unavailable service; the caller keeps ownership.
void SetService(Service* service);
} // namespace GameKit
