/*
 * Holds the pointer to the installed game service and the fallback used when there is none.
 * GetService picks between the two at each call, so callers always get a usable reference and need
 * no null check. The fallback answers every request with the same error.
 */
#include "Platform/GameKit/GameKit.h"

namespace GameKit
{
// The header's extern declaration gives this external linkage; a const array is otherwise local to
// its file.
const char kErrorDomain[] = "GKErrorDomain";

namespace
{
const Error& NotAvailable()
{
    // Static, so the pointer given to handlers stays valid after they return.
    static const Error error{kErrorDomain, 15, "The requested operation could not be completed because this "
                                               "application is not recognized by Game Center."};
    return error;
}

// Handlers run inside the request call itself, before it returns, so a caller must not hold a lock
// that its handler also takes.
class UnavailableService : public Service
{
public:
    bool IsAvailable() const override { return false; }
    bool IsLocalPlayerAuthenticated() const override { return false; }
    OptionalText GetLocalPlayerAlias() const override { return OptionalText(); }
    OptionalText GetLocalPlayerID() const override { return OptionalText(); }
    bool IsLocalPlayerUnderage() const override { return false; }
    void AuthenticateLocalPlayer(Completion done) override { done(&NotAvailable()); }
    void LoadFriends(std::function<void(const std::vector<std::string>*, const Error*)> done) override
    {
        done(nullptr, &NotAvailable());
    }
    void LoadPlayers(const std::vector<std::string>&,
                     std::function<void(const std::vector<Player>*, const Error*)> done) override
    {
        done(nullptr, &NotAvailable());
    }
    void LoadPhoto(const std::string&, std::function<void(const Image*, const Error*)> done) override
    {
        done(nullptr, &NotAvailable());
    }
    void LoadAchievementDescriptions(
        std::function<void(const std::vector<AchievementDescription>*, const Error*)> done) override
    {
        done(nullptr, &NotAvailable());
    }
    void LoadAchievementImage(const std::string&, std::function<void(const Image*, const Error*)> done) override
    {
        done(nullptr, &NotAvailable());
    }
    void LoadAchievements(std::function<void(const std::vector<Achievement>*, const Error*)> done) override
    {
        done(nullptr, &NotAvailable());
    }
    void ReportAchievement(const Achievement&, Completion done) override { done(&NotAvailable()); }
    void ResetAchievements(Completion done) override { done(&NotAvailable()); }
    void ReportScore(const Score&, Completion done) override { done(&NotAvailable()); }
    void LoadScores(std::shared_ptr<Leaderboard>, Completion done) override { done(&NotAvailable()); }
    bool ShowAchievements() override { return false; }
    bool ShowLeaderboard(const std::string&, int) override { return false; }
};

// Not owned: the installed service must outlive its use here, or be replaced through SetService
// first.
Service* gService = nullptr;
} // namespace

Service& GetUnavailableService()
{
    static UnavailableService service;
    return service;
}

Service& GetService()
{
    // A reference obtained earlier keeps naming the former service after SetService; only later
    // calls see the new one.
    return gService != nullptr ? *gService : GetUnavailableService();
}

void SetService(Service* service)
{
    gService = service;
}
} // namespace GameKit
