/*
 * Answers game service requests from data in memory, through one worker thread. A request method
 * wraps its work in a closure and gives it to Post, which counts it, settles whether it fails and
 * queues it; Run takes the closures in order and calls the handlers. m_Mutex guards the queue, the
 * flags, the counts and the reported lists, but not the public data, which the closures read and
 * change on the worker. Tests therefore fill that data before making requests and call
 * WaitUntilIdle before looking at the results.
 */
#include "Platform/GameKit/FakeGameKitService.h"

#include <algorithm>

namespace GameKit
{
// m_Worker is the last member declared, so the mutex, conditions and queue that Run uses exist
// before the thread starts.
FakeService::FakeService() : m_Worker([this] { Run(); }) {}

FakeService::~FakeService()
{
    WaitUntilIdle();
    {
        // Set under the mutex so that the worker cannot test its condition, miss the change and
        // then sleep through the notification.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    m_Worker.join();
}

void FakeService::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return m_Stop || !m_Queue.empty(); });
        // The wait ends with an empty queue only when stopping, so work still queued is run before
        // the thread ends.
        if (m_Queue.empty())
            return;
        std::function<void()> work = std::move(m_Queue.front());
        m_Queue.pop_front();
        m_Busy = true;
        // Work runs unlocked because handlers may make new requests or read counts, which take the
        // same non-recursive mutex.
        lock.unlock();
        work();
        lock.lock();
        m_Busy = false;
        // The work may have queued more, and then the service is not idle yet.
        if (m_Queue.empty())
            m_Idle.notify_all();
    }
}

void FakeService::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // An empty queue is not enough, as the last request may still be running. A handler must not
    // wait here: m_Busy stays true until it returns.
    m_Idle.wait(lock, [this] { return m_Queue.empty() && !m_Busy; });
}

void FakeService::Post(const std::string& kind, std::function<void(const Error* error)> work)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    ++m_Counts[kind];
    // Decided when the request is made: a later Fail or Succeed does not change requests already
    // queued.
    const bool fail = m_Failing.count(kind) != 0;
    m_Queue.push_back([work, fail, kind] {
        if (fail)
        {
            // Lives only during the call, so a handler that keeps the error must copy it.
            const Error error{kErrorDomain, 2, kind + " failed"};
            work(&error);
        }
        else
            work(nullptr);
    });
    m_Wake.notify_all();
}

int FakeService::Count(const std::string& kind)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A kind never requested gets an entry of 0; failed requests count too, from the moment they
    // are posted.
    return m_Counts[kind];
}

std::vector<Score> FakeService::GetReportedScores()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ReportedScores;
}

std::vector<Achievement> FakeService::GetReportedAchievements()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ReportedAchievements;
}

OptionalText FakeService::GetLocalPlayerAlias() const
{
    return IsLocalPlayerAuthenticated() ? localPlayer.alias : OptionalText();
}

OptionalText FakeService::GetLocalPlayerID() const
{
    return IsLocalPlayerAuthenticated() ? localPlayer.playerID : OptionalText();
}

void FakeService::AuthenticateLocalPlayer(Completion done)
{
    Post("Authenticate", [this, done](const Error* error) {
        if (error == nullptr)
            m_Authenticated = true;
        done(error);
    });
}

void FakeService::LoadFriends(std::function<void(const std::vector<std::string>*, const Error*)> done)
{
    // The handler sees the service's own list, not a copy.
    Post("LoadFriends", [this, done](const Error* error) { done(error ? nullptr : &friendIDs, error); });
}

void FakeService::LoadPlayers(const std::vector<std::string>& ids,
                              std::function<void(const std::vector<Player>*, const Error*)> done)
{
    // The ids are captured by value because the caller's vector may be gone when the worker runs
    // this. Unknown ids are skipped and repeated ones repeat: with only "a" known, {a, x, a}
    // yields two players.
    Post("LoadPlayers", [this, ids, done](const Error* error) {
        std::vector<Player> found;
        for (const std::string& id : ids)
        {
            auto it = players.find(id);
            if (it != players.end())
                found.push_back(it->second);
        }
        done(error ? nullptr : &found, error);
    });
}

void FakeService::LoadPhoto(const std::string& playerID, std::function<void(const Image*, const Error*)> done)
{
    Post("LoadPhoto", [this, playerID, done](const Error* error) {
        auto it = photos.find(playerID);
        // A failure set through Fail wins over the missing photo; the iterator is dereferenced
        // below only when there is no error, and then it is valid.
        if (error == nullptr && it == photos.end())
        {
            const Error none{kErrorDomain, kErrorNoPhoto, "The player has no photo"};
            done(nullptr, &none);
            return;
        }
        done(error ? nullptr : &it->second, error);
    });
}

void FakeService::LoadAchievementDescriptions(
    std::function<void(const std::vector<AchievementDescription>*, const Error*)> done)
{
    Post("LoadAchievementDescriptions",
         [this, done](const Error* error) { done(error ? nullptr : &descriptions, error); });
}

void FakeService::LoadAchievementImage(const std::string& identifier,
                                       std::function<void(const Image*, const Error*)> done)
{
    Post("LoadAchievementImage", [this, identifier, done](const Error* error) {
        auto it = achievementImages.find(identifier);
        if (error == nullptr && it == achievementImages.end())
        {
            const Error none{kErrorDomain, 4, "No image for " + identifier};
            done(nullptr, &none);
            return;
        }
        done(error ? nullptr : &it->second, error);
    });
}

void FakeService::LoadAchievements(std::function<void(const std::vector<Achievement>*, const Error*)> done)
{
    Post("LoadAchievements", [this, done](const Error* error) {
        std::vector<Achievement> list;
        for (const auto& entry : achievements)
            list.push_back(entry.second);
        done(error ? nullptr : &list, error);
    });
}

void FakeService::ReportAchievement(const Achievement& achievement, Completion done)
{
    Post("ReportAchievement", [this, achievement, done](const Error* error) {
        if (error == nullptr)
        {
            Achievement stored = achievement;
            // The reported flag is ignored: 99.5 percent is stored as not completed, 100 as
            // completed.
            stored.completed = stored.percentComplete >= 100.0;
            achievements[achievement.identifier.text] = stored;
            // Held only to the end of this block, so the handler below runs unlocked. A second
            // report of an identifier replaces its entry in achievements but adds another one
            // here.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_ReportedAchievements.push_back(stored);
        }
        done(error);
    });
}

void FakeService::ResetAchievements(Completion done)
{
    Post("ResetAchievements", [this, done](const Error* error) {
        if (error == nullptr)
            achievements.clear();
        done(error);
    });
}

void FakeService::ReportScore(const Score& score, Completion done)
{
    Post("ReportScore", [this, score, done](const Error* error) {
        if (error == nullptr)
        {
            Score stored = score;
            // Whatever player the caller put in the score, it is filed under the local one.
            stored.playerID = localPlayer.playerID;
            scores.push_back(stored);
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_ReportedScores.push_back(stored);
        }
        done(error);
    });
}

void FakeService::LoadScores(std::shared_ptr<Leaderboard> leaderboard, Completion done)
{
    // Set on the calling thread, so the leaderboard already reads as loading when this method
    // returns.
    leaderboard->loading = true;
    Post("LoadScores", [this, leaderboard, done](const Error* error) {
        if (error == nullptr)
        {
            // Best first; the range counts ranks from 1.
            std::vector<Score> ranked;
            for (const Score& score : scores)
            {
                // An empty player list or category means no filter on it.
                const bool chosen = leaderboard->playerIDs.empty() ||
                                    std::find(leaderboard->playerIDs.begin(), leaderboard->playerIDs.end(),
                                              score.playerID.text) != leaderboard->playerIDs.end();
                if (chosen && (leaderboard->category.empty() || score.category.text == leaderboard->category))
                    ranked.push_back(score);
            }
            // Stable, so equal values keep the order they were reported in; they still get
            // different ranks. Values 50, 70, 70 rank the first 70 as 1, the second as 2 and 50 as
            // 3.
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const Score& a, const Score& b) { return a.value > b.value; });
            leaderboard->scores.clear();
            leaderboard->hasLocalPlayerScore = false;
            for (size_t i = 0; i < ranked.size(); ++i)
            {
                ranked[i].rank = int(i) + 1;
                // The first match is the player's best score, kept even when its rank lies outside
                // the requested range.
                if (ranked[i].playerID.text == localPlayer.playerID.text && !leaderboard->hasLocalPlayerScore)
                {
                    leaderboard->hasLocalPlayerScore = true;
                    leaderboard->localPlayerScore = ranked[i];
                }
                // The end is exclusive: from 1 with length 25 keeps ranks 1 to 25.
                if (ranked[i].rank >= leaderboard->rangeFrom &&
                    ranked[i].rank < leaderboard->rangeFrom + leaderboard->rangeLength)
                    leaderboard->scores.push_back(ranked[i]);
            }
            // Counts every score that passed the filters, not just those in the range.
            leaderboard->maxRange = unsigned(ranked.size());
            leaderboard->title = leaderboardTitle;
        }
        // Done on failure too, where the earlier scores and title stay as they were; the handler
        // already sees loading as false.
        leaderboard->loading = false;
        done(error);
    });
}
} // namespace GameKit
