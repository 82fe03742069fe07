#pragma once

// The main thread's run loop: calls performed "after a delay of 0" and the
// screen refreshes that drive display links. Its clock is either the real
// monotonic clock (a window paces the refreshes at 60 per second) or virtual
// time, where every refresh advances the clock by exactly one step (1/60 s
// unless told otherwise) and nothing waits, so headless runs are fast and the
// same on every run. A window may keep a fixed step too: its refreshes are
// still paced by the real clock, but its time is the steps taken.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class ShellDisplayLink;

class ShellRunLoop
{
public:
    static constexpr int kRefreshesPerSecond = 60;

    // A fixedStep above 0 makes the time the number of refreshes times it;
    // 0 keeps 1/60 s in virtual time and the real clock otherwise.
    explicit ShellRunLoop(bool virtualTime, double fixedStep = 0.0);
    ~ShellRunLoop();

    bool UsesVirtualTime() const { return m_VirtualTime; }
    // The fixed step asked for (0: none).
    double GetFixedStep() const { return m_FixedStep; }
    // Seconds since the run loop was made.
    double GetTime() const;

    // Runs the call in the run loop's next pass, after the current callback
    // has returned.
    void PerformSoon(std::function<void()> call);
    // Runs the calls queued before this pass began; calls they queue wait for
    // the next pass. True when any ran.
    bool RunPendingCalls();
    bool HasPendingCalls() const { return !m_Pending.empty(); }

    void AddDisplayLink(ShellDisplayLink* link);
    void RemoveDisplayLink(ShellDisplayLink* link);
    bool HasDisplayLinks() const { return !m_Links.empty(); }

    // Seconds until the next refresh is due on the real clock (0 when it is
    // due already; always 0 in virtual time).
    double SecondsUntilNextRefresh() const;
    // Sleeps until the next refresh is due, to the clock's own precision
    // (returns at once in virtual time or when it is due already).
    void SleepUntilNextRefresh() const;
    // One screen refresh: advances virtual time and gives every display link
    // its refresh. On the real clock, refreshes missed while a frame ran long
    // are dropped, not queued.
    void Refresh();
    uint64_t GetRefreshCount() const { return m_Refreshes; }
    // On the real clock: the refresh slots (a fixed grid of 1/60 s from the
    // first refresh) in which no refresh ended, so no new picture was shown
    // (always 0 in virtual time).
    uint64_t GetMissedRefreshCount() const { return m_MissedRefreshes; }
    // The refreshes (counted from 1) that ended a slot or more after the
    // one before them, the first kMissRecordLength of them.
    static constexpr size_t kMissRecordLength = 32;
    const std::vector<uint64_t>& GetLateRefreshes() const { return m_LateRefreshes; }
    // The refresh that runs now changes the level. Its slots missed, and the
    // next refresh's (the new level's first frame, which starts its
    // scripts), are counted apart too: a level change may take longer than a
    // slot, a frame of play may not.
    void NoteLevelChange() { m_LevelChangeRefresh = m_Refreshes; }
    // Of the missed slots, those of level changes.
    uint64_t GetMissedRefreshCountAtLevelChanges() const { return m_MissedAtLevelChanges; }
    // Display-link targets called so far, of every link.
    uint64_t GetTickCount() const { return m_Ticks; }

private:
    void NoteFrameEnd(int64_t nowNanoseconds);

    bool m_VirtualTime;
    double m_FixedStep;
    int64_t m_StartNanoseconds;
    int64_t m_NextRefreshNanoseconds;
    uint64_t m_Refreshes = 0;
    uint64_t m_Ticks = 0;
    int64_t m_GridOriginNanoseconds = 0;
    int64_t m_LastFrameEndSlot = -1;
    uint64_t m_MissedRefreshes = 0;
    // The refresh (counted from 1) that changed the level last; 0: none.
    uint64_t m_LevelChangeRefresh = 0;
    uint64_t m_MissedAtLevelChanges = 0;
    std::vector<uint64_t> m_LateRefreshes;
    std::vector<std::function<void()>> m_Pending;
    std::vector<ShellDisplayLink*> m_Links;
};
