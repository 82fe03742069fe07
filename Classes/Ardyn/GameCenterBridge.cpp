/*
 * Turns script requests into game service calls and carries the answers back to the scripting
 * side. A request hands the service a completion handler; the handler passes data straight to
 * Scripts() and usually queues a closing event by name, which ProcessGameCenterCallbacks delivers
 * later, so scripts hold the data before they hear that a load is done. Handlers share the
 * bridge's state, so the user image, the achievement cache and the set of live leaderboard holders
 * are touched under m_Mutex, while the queue has its own lock. ReportProgress depends on the
 * cache, which LoadAchievements also fills.
 */
#include "Classes/Ardyn/GameCenterBridge.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Player/ModuleInterfaces/IGameCenterScripting.h"

#include <atomic>
#include <deque>

namespace
{
IGameCenterScripting& Scripts()
{
    return GetIGameCenterScripting();
}

// Presence travels beside the text, so a script can tell a missing value from an empty string.
GcText Text(const GameKit::OptionalText& text)
{
    GcText result;
    result.present = text.present;
    result.text = text.text;
    return result;
}

// For a present text the result points into the argument, so it is good only while that object
// lives; the callers here print it at once. An absent text gives a literal, since %s needs a valid
// string.
const char* Printable(const GameKit::OptionalText& text)
{
    return text.present ? text.text.c_str() : "(null)";
}

GcAchievementData ToRecord(const GameKit::Achievement& achievement)
{
    GcAchievementData record;
    record.identifier = Text(achievement.identifier);
    record.percentCompleted = achievement.percentComplete;
    record.completed = achievement.completed ? 1 : 0;
    record.hidden = achievement.hidden ? 1 : 0;
    // Dates are narrowed to 32 bits for the script record, and flags become 0 or 1.
    record.lastReportedDate = int32_t(achievement.lastReportedDate);
    return record;
}

GcScoreData ToRecord(const GameKit::Score& score)
{
    GcScoreData record;
    record.category = Text(score.category);
    record.value = score.value;
    record.date = int32_t(score.date);
    record.formattedValue = Text(score.formattedValue);
    record.playerID = Text(score.playerID);
    record.rank = score.rank;
    return record;
}

// Keeps the service's order and logs each row with its zero-based index, so the first score is
// printed as Nr 0.
std::vector<GcScoreData> ToRecords(const std::vector<GameKit::Score>& scores)
{
    std::vector<GcScoreData> records;
    for (size_t i = 0; i < scores.size(); ++i)
    {
        records.push_back(ToRecord(scores[i]));
        PrintToConsole("Nr %d: %s - %s - %d\n", int(i), Printable(scores[i].playerID),
                       Printable(scores[i].formattedValue), int(scores[i].date));
    }
    return records;
}

struct CallbackQueue
{
    Mutex mutex;
    // The name is kept as a bare pointer, not a copy: it has to stay valid until the entry is
    // delivered or cleared. The bridge passes string literals, which do.
    std::deque<std::pair<const char*, int32_t>> entries;
};

// Built on first use and separate from the bridge, so GameCenterBridge::Reset leaves waiting
// events in place.
CallbackQueue& GetCallbackQueue()
{
    static CallbackQueue queue;
    return queue;
}

// Made and deleted under gBridgeMutex, so two threads asking for the first time together get one
// bridge.
GameCenterBridge* gBridge = nullptr;
Mutex gBridgeMutex;
} // namespace

void QueueGameCenterCallback(const char* name, int32_t argument)
{
    CallbackQueue& queue = GetCallbackQueue();
    Mutex::AutoLock lock(queue.mutex);
    queue.entries.emplace_back(name, argument);
}

// Takes one entry per call, first in, first out: three waiting events need three calls. An entry
// with a null name is removed and still uses up its call.
void ProcessGameCenterCallbacks()
{
    CallbackQueue& queue = GetCallbackQueue();
    Mutex::AutoLock lock(queue.mutex);
    if (queue.entries.empty())
        return;
    // A copy, since pop_front destroys the element a reference would point to.
    const std::pair<const char*, int32_t> entry = queue.entries.front();
    queue.entries.pop_front();
    if (entry.first == nullptr)
        return;
    // The sentinel picks the overload without an argument. A queued 0 is therefore still passed as
    // 0, while -1000 itself can not be sent as a value.
    if (entry.second != -1000)
        Scripts().Call(entry.first, entry.second);
    else
        Scripts().Call(entry.first);
}

size_t GetQueuedGameCenterCallbackCount()
{
    CallbackQueue& queue = GetCallbackQueue();
    Mutex::AutoLock lock(queue.mutex);
    return queue.entries.size();
}

void ClearGameCenterCallbacks()
{
    CallbackQueue& queue = GetCallbackQueue();
    Mutex::AutoLock lock(queue.mutex);
    queue.entries.clear();
}

GameCenterBridge& GameCenterBridge::Get()
{
    Mutex::AutoLock lock(gBridgeMutex);
    if (gBridge == nullptr)
        gBridge = ARDYN_NEW(GameCenterBridge, kMemDefaultId)();
    return *gBridge;
}

void GameCenterBridge::Reset()
{
    Mutex::AutoLock lock(gBridgeMutex);
    ARDYN_DELETE(gBridge, kMemDefaultId);
    gBridge = nullptr;
}

// Availability is asked once here and kept for the bridge's life; a service that changes its
// answer later is noticed after Reset and a new Get.
GameCenterBridge::GameCenterBridge()
    : m_Available(GameKit::GetService().IsAvailable()), m_ShowBanner(false), m_UserImage(0), m_HasCache(false)
{
    if (!m_Available)
        PrintToConsole("Warning, GameCenter is not supported on this device\n");
}

// m_Available is tested first, so a missing service is not asked about its player. The same test
// guards the name, ID and age queries, which then answer empty or false.
bool GameCenterBridge::IsAuthenticated() const
{
    return m_Available && GameKit::GetService().IsLocalPlayerAuthenticated();
}

std::string GameCenterBridge::GetUserName() const
{
    return m_Available ? GameKit::GetService().GetLocalPlayerAlias().text : std::string();
}

std::string GameCenterBridge::GetUserID() const
{
    return m_Available ? GameKit::GetService().GetLocalPlayerID().text : std::string();
}

bool GameCenterBridge::IsUnderage() const
{
    return m_Available && GameKit::GetService().IsLocalPlayerUnderage();
}

// A 76 by 76 image made without picture data, used where a photo is missing.
int32_t GameCenterBridge::CreatePlaceholderImage()
{
    return Scripts().CreateImage(76, 76, nullptr, 0);
}

int32_t GameCenterBridge::ImageToTexture(const GameKit::Image& image)
{
    return Scripts().CreateImage(image.width, image.height, image.png.data(), image.png.size());
}

// Gives an image whatever the outcome, so photo loads need no failure path of their own: an error
// is logged, and the photo pointer alone decides between the real picture and a placeholder.
int32_t GameCenterBridge::PhotoResult(const GameKit::Image* photo, const GameKit::Error* error)
{
    if (error != nullptr)
    {
        PrintToConsole("Failed to download image: %s\n", error->description.c_str());
        if (error->domain == GameKit::kErrorDomain && error->code == GameKit::kErrorNoPhoto)
            PrintToConsole("The user probably does not have a profile photo set up\n");
    }
    if (photo == nullptr)
        return CreatePlaceholderImage();
    PrintToConsole("Using cached image\n");
    return ImageToTexture(*photo);
}

void GameCenterBridge::SetUserImage(int32_t image)
{
    Mutex::AutoLock lock(m_Mutex);
    m_UserImage = image;
}

// The kept image is returned for an authenticated player who has one; otherwise a placeholder is
// created and stored over what was kept.
int32_t GameCenterBridge::GetUserImage()
{
    {
        // This scope ends the lock before SetUserImage takes the same mutex.
        Mutex::AutoLock lock(m_Mutex);
        if (IsAuthenticated() && m_UserImage != 0)
            return m_UserImage;
    }
    const int32_t image = CreatePlaceholderImage();
    SetUserImage(image);
    return image;
}

// The script gets 1 or 0. When the answer is known without a request, it is called before this
// method returns; otherwise a handler queues the event.
void GameCenterBridge::Authenticate()
{
    if (!m_Available)
    {
        Scripts().Call("AuthenticateCallbackWrapper", 0);
        return;
    }
    GameKit::Service& service = GameKit::GetService();
    if (service.IsLocalPlayerAuthenticated())
    {
        Scripts().Call("AuthenticateCallbackWrapper", 1);
        return;
    }
    service.AuthenticateLocalPlayer(
        [this](const GameKit::Error* error)
        {
            GameKit::Service& service = GameKit::GetService();
            // The player's state decides the result, not the error argument, which serves just for
            // the log text.
            if (service.IsLocalPlayerAuthenticated())
            {
                PrintToConsole("User authenticated (>iOS5)\n");
                // Success is queued after the photo has arrived or failed, so a script that asks
                // for the user image in its callback finds one stored.
                service.LoadPhoto(service.GetLocalPlayerID().text,
                                  [this](const GameKit::Image* photo, const GameKit::Error* photoError)
                                  {
                                      SetUserImage(PhotoResult(photo, photoError));
                                      QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
                                  });
            }
            else
            {
                PrintToConsole("Failed to authenticate local user %s\n",
                               error != nullptr ? error->description.c_str() : "");
                QueueGameCenterCallback("AuthenticateCallbackWrapper", 0);
            }
        });
}

void GameCenterBridge::LoadFriends()
{
    if (!IsAuthenticated())
    {
        PrintToConsole("Must authenticate first\n");
        Scripts().Call("FriendsCallbackWrapper", 0);
        return;
    }
    // An error drops the ID list, and the null then takes LoadUsers straight to its trigger.
    GameKit::GetService().LoadFriends([this](const std::vector<std::string>* ids, const GameKit::Error* error)
                                      { LoadUsers(error == nullptr ? ids : nullptr, true); });
}

void GameCenterBridge::LoadUsers(const std::vector<std::string>& ids)
{
    LoadUsers(&ids, false);
}

void GameCenterBridge::TriggerUsers(bool friends)
{
    if (friends)
        QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
    else
        QueueGameCenterCallback("TriggerUsersCallbackWrapper");
}

// Shared by friends and other users; the flag chooses the script methods and the closing event.
// Every way out leads to TriggerUsers, so a failed list still ends the script's wait.
void GameCenterBridge::LoadUsers(const std::vector<std::string>* ids, bool friends)
{
    if (ids == nullptr)
    {
        TriggerUsers(friends);
        return;
    }
    GameKit::GetService().LoadPlayers(
        *ids,
        [this, friends](const std::vector<GameKit::Player>* players, const GameKit::Error* error)
        {
            if (error != nullptr || players == nullptr)
            {
                PrintToConsole("Error while loading user list\n");
                TriggerUsers(friends);
                return;
            }
            ProcessUsers(*players, friends);
        });
}

// Sends the profiles first and the photos as they come. The index ties a photo to its profile,
// since the photo loads may finish in another order.
void GameCenterBridge::ProcessUsers(const std::vector<GameKit::Player>& players, bool friends)
{
    const int count = int(players.size());
    Scripts().Call(friends ? "ClearFriends" : "ClearUsers", count);
    // Each load counts its own photos, so two loads at once never finish each other.
    auto loaded = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < count; ++i)
    {
        const GameKit::Player& player = players[i];
        GcUserProfileData record;
        record.userName = Text(player.alias);
        record.userID = Text(player.playerID);
        record.isFriend = player.isFriend ? 1 : 0;
        Scripts().Call(friends ? "SetFriends" : "SetUser", record, i);
        GameKit::GetService().LoadPhoto(
            player.playerID.text,
            [this, friends, i, count, loaded](const GameKit::Image* photo, const GameKit::Error* error)
            {
                Scripts().CallWithImage(friends ? "SetFriendImage" : "SetUserImage",
                                        PhotoResult(photo, error), i);
                // fetch_add returns the old value, so with three players the handlers compute 1, 2
                // and 3, and just the last equals count and triggers. A failed photo counts too,
                // as a placeholder; otherwise one failure would hold the event back for good.
                if (loaded->fetch_add(1) + 1 == count)
                    TriggerUsers(friends);
            });
    }
    // With no players no photo handler runs, so the event has to be queued here.
    if (count == 0)
        TriggerUsers(friends);
}

void GameCenterBridge::LoadAchievementDescriptions()
{
    GameKit::GetService().LoadAchievementDescriptions(
        [this](const std::vector<GameKit::AchievementDescription>* descriptions, const GameKit::Error* error)
        {
            if (error != nullptr || descriptions == nullptr)
            {
                PrintToConsole("Failed to load achievement descriptions %s\n",
                               error != nullptr ? error->description.c_str() : "");
                // Queued rather than called, the clear still goes before the trigger because the
                // queue keeps order; the two take separate calls of ProcessGameCenterCallbacks.
                QueueGameCenterCallback("ClearAchievementDescriptions", 0);
                QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                return;
            }
            const int count = int(descriptions->size());
            // An empty list is a success, but the image loop below would not run for it, leaving
            // nothing to queue the trigger.
            if (count == 0)
            {
                Scripts().Call("ClearAchievementDescriptions", 0);
                PrintToConsole("Achievement description loading was successful but none were returned\n");
                QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                return;
            }
            Scripts().Call("ClearAchievementDescriptions", count);
            // Shared by the image handlers, which may still run after this handler and its locals
            // are gone.
            auto loaded = std::make_shared<std::atomic<int>>(0);
            for (int i = 0; i < count; ++i)
            {
                const GameKit::AchievementDescription& description = (*descriptions)[i];
                GcAchievementDescriptionData record;
                record.identifier = Text(description.identifier);
                record.title = Text(description.title);
                record.achievedDescription = Text(description.achievedDescription);
                record.unachievedDescription = Text(description.unachievedDescription);
                record.hidden = description.hidden ? 1 : 0;
                record.points = description.maximumPoints;
                Scripts().Call("SetAchievementDescription", record, i);
                GameKit::GetService().LoadAchievementImage(
                    description.identifier.text,
                    [this, i, count, loaded](const GameKit::Image* image, const GameKit::Error* imageError)
                    {
                        // Unlike user photos, a missing achievement image gets no placeholder and
                        // no script call, yet it is counted below so that the trigger still comes.
                        if (imageError != nullptr || image == nullptr)
                            PrintToConsole("Failed to load achievement image nr %d\n", i);
                        else
                            Scripts().CallWithImage("SetAchievementDescriptionImage", ImageToTexture(*image),
                                                    i);
                        if (loaded->fetch_add(1) + 1 == count)
                            QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                    });
            }
        });
}

// Answers with the list itself instead of a queued event, and a failure arrives as an empty list.
// A success replaces the cache, which spares the next ReportProgress its own load.
void GameCenterBridge::LoadAchievements()
{
    GameKit::GetService().LoadAchievements(
        [this](const std::vector<GameKit::Achievement>* achievements, const GameKit::Error* error)
        {
            if (error != nullptr || achievements == nullptr)
            {
                PrintToConsole("Failed to load achievements %s\n",
                               error != nullptr ? error->description.c_str() : "");
                Scripts().Call("AchievementCallbackWrapper", std::vector<GcAchievementData>());
                return;
            }
            PrintToConsole("Achievements loaded %d\n", int(achievements->size()));
            std::vector<GcAchievementData> records;
            {
                Mutex::AutoLock lock(m_Mutex);
                m_Cache.clear();
                // Set even for an empty list: a player with no achievements has a loaded cache of
                // 0 entries, and testing the size instead would start another load.
                m_HasCache = true;
                for (size_t i = 0; i < achievements->size(); ++i)
                {
                    const GameKit::Achievement& achievement = (*achievements)[i];
                    // A repeated identifier leaves its last entry in the cache, while the records
                    // sent to the script hold both.
                    m_Cache[achievement.identifier.text] = achievement;
                    PrintToConsole("Nr %d: %s - %d - %d\n", int(i), Printable(achievement.identifier),
                                   achievement.completed ? 1 : 0, int(achievement.lastReportedDate));
                    records.push_back(ToRecord(achievement));
                }
            }
            // Called after the block above has ended the lock, so script code does not run with
            // m_Mutex held.
            Scripts().Call("AchievementCallbackWrapper", records);
        });
}

// Progress is checked against the cache, so a report made before it is loaded fetches it and goes
// on from the handler. Identifier and progress are captured by value, because that handler may run
// after this call has returned.
void GameCenterBridge::ReportProgress(const std::string& identifier, double progress)
{
    {
        // When there is no cache the lock ends with this block, as the handler below takes it
        // again.
        Mutex::AutoLock lock(m_Mutex);
        if (m_HasCache)
        {
            ReportWithCache(identifier, progress);
            return;
        }
    }
    GameKit::GetService().LoadAchievements(
        [this, identifier, progress](const std::vector<GameKit::Achievement>* achievements,
                                     const GameKit::Error* error)
        {
            if (error != nullptr || achievements == nullptr)
            {
                PrintToConsole("Failed to populate achievement cache\n");
                // The script waits for an answer: the report failed.
                QueueGameCenterCallback("ProgressCallbackWrapper", 0);
                return;
            }
            Mutex::AutoLock lock(m_Mutex);
            m_Cache.clear();
            m_HasCache = true;
            for (const GameKit::Achievement& achievement : *achievements)
            {
                PrintToConsole("Adding to cache %s - %f\n", achievement.identifier.text.c_str(),
                               achievement.percentComplete);
                m_Cache[achievement.identifier.text] = achievement;
            }
            ReportWithCache(identifier, progress);
        });
}

// Called with the bridge's mutex held.
void GameCenterBridge::ReportWithCache(const std::string& identifier, double progress)
{
    PrintToConsole("Looking for %s, cache count is %d\n", identifier.c_str(), int(m_Cache.size()));
    auto it = m_Cache.find(identifier);
    if (it != m_Cache.end())
    {
        // Progress may only rise. With 40 cached, a report of 40 or 30 is refused and queues 0,
        // while 55 is stored and sent; once 100 is cached, further reports are refused.
        if (it->second.percentComplete >= 100.0 || progress <= it->second.percentComplete)
        {
            PrintToConsole("Already reported %s\n", identifier.c_str());
            QueueGameCenterCallback("ProgressCallbackWrapper", 0);
            return;
        }
        it->second.percentComplete = progress;
        Report(it->second);
        return;
    }
    // The cache does not know this identifier, so there is no older value to compare with and even
    // 0 is sent. The new entry then makes a repeat of the same value a refused one.
    GameKit::Achievement achievement;
    achievement.identifier = GameKit::OptionalText(identifier);
    achievement.percentComplete = progress;
    achievement.showsCompletionBanner = m_ShowBanner;
    m_Cache[identifier] = achievement;
    Report(achievement);
}

// The handler captures nothing and touches no bridge state, so it needs no m_Mutex. The script
// gets 1 when the service gave no error, otherwise 0.
void GameCenterBridge::Report(const GameKit::Achievement& achievement)
{
    PrintToConsole("Reporting achievement %s, with %f\n", achievement.identifier.text.c_str(),
                   achievement.percentComplete);
    GameKit::GetService().ReportAchievement(
        achievement, [](const GameKit::Error* error)
        { QueueGameCenterCallback("ProgressCallbackWrapper", error == nullptr ? 1 : 0); });
}

void GameCenterBridge::ReportScore(int64_t score, const std::string& category)
{
    GameKit::Score report;
    report.category = GameKit::OptionalText(category);
    report.value = score;
    GameKit::GetService().ReportScore(
        report, [](const GameKit::Error* error)
        { QueueGameCenterCallback("ScoreCallbackWrapper", error == nullptr ? 1 : 0); });
}

void GameCenterBridge::ResetAllAchievements()
{
    GameKit::GetService().ResetAchievements(
        [this](const GameKit::Error* error)
        {
            if (error == nullptr)
            {
                // Reset achievements may be earned again: the cache must not refuse them.
                Mutex::AutoLock lock(m_Mutex);
                m_Cache.clear();
                // Dropped along with the entries so that the next ReportProgress loads the list
                // again; an empty cache still marked as loaded would be used as it is.
                m_HasCache = false;
            }
            QueueGameCenterCallback("TriggerResetAchievementCallback", error == nullptr ? 1 : 0);
        });
}

void GameCenterBridge::LoadScores(const std::string& category)
{
    // The results are read from this same object; the handler's shared pointer keeps it alive
    // until then.
    auto leaderboard = std::make_shared<GameKit::Leaderboard>();
    leaderboard->category = category;
    leaderboard->timeScope = 2;
    leaderboard->rangeFrom = 1;
    leaderboard->rangeLength = 1;
    GameKit::GetService().LoadScores(
        leaderboard,
        [leaderboard](const GameKit::Error* error)
        {
            if (error != nullptr)
            {
                PrintToConsole("Failed to load scores %s\n", error->description.c_str());
                Scripts().Call("ScoreLoaderCallbackWrapper", std::vector<GcScoreData>());
                return;
            }
            Scripts().Call("ScoreLoaderCallbackWrapper", ToRecords(leaderboard->scores));
        });
}

// The returned holder belongs to the bridge's set until DisposeLeaderboard frees it. Its fields
// are filled before the load starts, because the handler reads them.
GameCenterLeaderboardHolder* GameCenterBridge::LoadLeaderboardScores(void* managed,
                                                                     const std::string& category, int from,
                                                                     int count, int playerScope,
                                                                     int timeScope)
{
    GameCenterLeaderboardHolder* holder = ARDYN_NEW(GameCenterLeaderboardHolder, kMemDefaultId)();
    holder->leaderboard = std::make_shared<GameKit::Leaderboard>();
    holder->leaderboard->category = category;
    holder->leaderboard->timeScope = timeScope;
    holder->leaderboard->playerScope = playerScope;
    holder->leaderboard->rangeFrom = from;
    holder->leaderboard->rangeLength = count;
    holder->managed = managed;
    StartLeaderboardLoad(holder);
    return holder;
}

// The same path for a given list of players, with scope 0 and a range of 10 starting at 1 in place
// of values from the caller.
GameCenterLeaderboardHolder*
GameCenterBridge::LoadLeaderboardScoresWithUsers(void* managed, const std::string& category, int timeScope,
                                                 const std::vector<std::string>& ids)
{
    GameCenterLeaderboardHolder* holder = ARDYN_NEW(GameCenterLeaderboardHolder, kMemDefaultId)();
    holder->leaderboard = std::make_shared<GameKit::Leaderboard>();
    holder->leaderboard->playerIDs = ids;
    holder->leaderboard->category = category;
    holder->leaderboard->timeScope = timeScope;
    holder->leaderboard->playerScope = 0;
    holder->leaderboard->rangeFrom = 1;
    holder->leaderboard->rangeLength = 10;
    holder->managed = managed;
    StartLeaderboardLoad(holder);
    return holder;
}

// Delivers one result per holder: the first completion gives up the managed object, and
// managedHeld then turns later ones away.
void GameCenterBridge::StartLeaderboardLoad(GameCenterLeaderboardHolder* holder)
{
    {
        // Registered before the request goes out: a handler that ran at once would otherwise take
        // the holder for a disposed one and drop the result.
        Mutex::AutoLock lock(m_Mutex);
        holder->managedHeld = true;
        m_Leaderboards.insert(holder);
    }
    std::shared_ptr<GameKit::Leaderboard> leaderboard = holder->leaderboard;
    GameKit::GetService().LoadScores(
        leaderboard,
        [this, holder, leaderboard](const GameKit::Error* error)
        {
            // A holder disposed while its load ran gets nothing.
            Mutex::AutoLock lock(m_Mutex);
            // The set is asked first, since a disposed holder must not be read. A new holder may
            // get the old one's address, so the leaderboard is compared too; the captured shared
            // pointer keeps the old leaderboard alive, so its address can not be reused meanwhile.
            if (m_Leaderboards.count(holder) == 0 || holder->leaderboard != leaderboard ||
                !holder->managedHeld)
                return;
            void* managed = holder->managed;
            if (error != nullptr)
            {
                PrintToConsole("Failed to load scores %s\n", error->description.c_str());
                QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
            }
            else
            {
                // The data calls come before the queued 1, so the managed leaderboard has been
                // given its results when the event arrives.
                Scripts().CallLeaderboard(managed, "SetScores", ToRecords(leaderboard->scores));
                if (leaderboard->hasLocalPlayerScore)
                    Scripts().CallLeaderboard(managed, "SetLocalScore",
                                              ToRecord(leaderboard->localPlayerScore));
                else
                    PrintToConsole("No local player score found\n");
                Scripts().CallLeaderboard(managed, "SetMaxRange", uint32_t(leaderboard->maxRange));
                Scripts().CallLeaderboard(managed, "SetTitle", leaderboard->title.text);
                QueueGameCenterCallback("LeaderboardCallbackWrapper", 1);
            }
            // Cleared together with the release, so DisposeLeaderboard does not release the object
            // a second time. Both follow the last use of managed.
            holder->managedHeld = false;
            Scripts().ReleaseLeaderboard(managed);
        });
}

bool GameCenterBridge::IsLeaderboardLoading(const GameCenterLeaderboardHolder* holder) const
{
    return holder != nullptr && holder->leaderboard->IsLoading();
}

// The lock makes this wait for a result that is being delivered, so the holder is not deleted
// while the handler uses it.
void GameCenterBridge::DisposeLeaderboard(GameCenterLeaderboardHolder* holder)
{
    if (holder == nullptr)
        return;
    Mutex::AutoLock lock(m_Mutex);
    // A pointer that is unknown or already disposed erases nothing, so a second call returns
    // without touching the freed holder.
    if (m_Leaderboards.erase(holder) == 0)
        return;
    // Still held means that no result was delivered, so the managed object is released here
    // instead.
    if (holder->managedHeld)
        Scripts().ReleaseLeaderboard(holder->managed);
    ARDYN_DELETE(holder, kMemDefaultId);
}

// Counts the holders not yet disposed, those with finished loads included.
size_t GameCenterBridge::GetLiveLeaderboardCount() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Leaderboards.size();
}

// Includes entries that ReportProgress added for identifiers the service had not listed.
size_t GameCenterBridge::GetAchievementCacheCount() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Cache.size();
}

void GameCenterBridge::ShowAchievementsUI()
{
    // Nothing is shown when the service has no view to present.
    GameKit::GetService().ShowAchievements();
}

void GameCenterBridge::ShowLeaderboardUI()
{
    // No category is named, and the scope is the one LoadScores asks for.
    GameKit::GetService().ShowLeaderboard(std::string(), 2);
}

void GameCenterBridge::ShowSpecificLeaderboardUI(const std::string& category, int timeScope)
{
    GameKit::GetService().ShowLeaderboard(category, timeScope);
}
