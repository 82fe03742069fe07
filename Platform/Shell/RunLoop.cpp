#include "Platform/Shell/RunLoop.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

#include "Platform/Shell/DisplayLink.h"

namespace
{
const int64_t kRefreshNanoseconds = 1000000000ll / ShellRunLoop::kRefreshesPerSecond;

int64_t MonotonicNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

ShellRunLoop::ShellRunLoop(bool virtualTime, double fixedStep)
    : m_VirtualTime(virtualTime),
      m_FixedStep(fixedStep > 0.0 ? fixedStep : 0.0),
      m_StartNanoseconds(MonotonicNanoseconds()),
      m_NextRefreshNanoseconds(m_StartNanoseconds)
{
}

ShellRunLoop::~ShellRunLoop()
{
    // Links outlive no run loop: they are told it is gone.
    while (!m_Links.empty())
        m_Links.back()->Invalidate();
}

double ShellRunLoop::GetTime() const
{
    if (m_FixedStep > 0.0)
        return double(m_Refreshes) * m_FixedStep;
    // The default step divides, so that its times are the exact sixtieths.
    if (m_VirtualTime)
        return double(m_Refreshes) / kRefreshesPerSecond;
    return double(MonotonicNanoseconds() - m_StartNanoseconds) * 1e-9;
}

void ShellRunLoop::PerformSoon(std::function<void()> call)
{
    m_Pending.push_back(std::move(call));
}

bool ShellRunLoop::RunPendingCalls()
{
    if (m_Pending.empty())
        return false;
    std::vector<std::function<void()>> calls;
    calls.swap(m_Pending);
    for (std::function<void()>& call : calls)
        call();
    return true;
}

void ShellRunLoop::AddDisplayLink(ShellDisplayLink* link)
{
    if (std::find(m_Links.begin(), m_Links.end(), link) == m_Links.end())
        m_Links.push_back(link);
}

void ShellRunLoop::RemoveDisplayLink(ShellDisplayLink* link)
{
    m_Links.erase(std::remove(m_Links.begin(), m_Links.end(), link), m_Links.end());
}

double ShellRunLoop::SecondsUntilNextRefresh() const
{
    if (m_VirtualTime)
        return 0.0;
    const int64_t wait = m_NextRefreshNanoseconds - MonotonicNanoseconds();
    return wait > 0 ? double(wait) * 1e-9 : 0.0;
}

void ShellRunLoop::SleepUntilNextRefresh() const
{
    if (m_VirtualTime)
        return;
    // The steady clock is CLOCK_MONOTONIC: an absolute wake-up on it wakes
    // at the due time, not at a relative time measured after a delay.
    timespec due;
    due.tv_sec = time_t(m_NextRefreshNanoseconds / 1000000000ll);
    due.tv_nsec = long(m_NextRefreshNanoseconds % 1000000000ll);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR)
    {
    }
}

void ShellRunLoop::Refresh()
{
    ++m_Refreshes;
    if (!m_VirtualTime)
    {
        // The slots are a fixed grid from the first refresh on, as a
        // screen's refreshes are: a refresh that ran past its slot is
        // followed by the next slot of the grid, not by one a slot after it.
        const int64_t now = MonotonicNanoseconds();
        if (m_Refreshes == 1)
            m_GridOriginNanoseconds = m_NextRefreshNanoseconds = now;
        m_NextRefreshNanoseconds += kRefreshNanoseconds;
        if (m_NextRefreshNanoseconds <= now)
            m_NextRefreshNanoseconds +=
                ((now - m_NextRefreshNanoseconds) / kRefreshNanoseconds + 1) * kRefreshNanoseconds;
    }
    // A link's target may add or remove links: tick a copy.
    const std::vector<ShellDisplayLink*> links = m_Links;
    for (ShellDisplayLink* link : links)
    {
        if (std::find(m_Links.begin(), m_Links.end(), link) != m_Links.end())
        {
            if (link->OnRefresh())
                ++m_Ticks;
        }
    }
    if (!m_VirtualTime)
        NoteFrameEnd(MonotonicNanoseconds());
}

void ShellRunLoop::NoteFrameEnd(int64_t now)
{
    // A frame's picture is presented by the end of its refresh: the slots
    // between two frames' ends in which no frame ended showed no new
    // picture.
    const int64_t slot = (now - m_GridOriginNanoseconds) / kRefreshNanoseconds;
    if (m_LastFrameEndSlot >= 0 && slot > m_LastFrameEndSlot + 1)
    {
        const uint64_t missed = uint64_t(slot - m_LastFrameEndSlot - 1);
        m_MissedRefreshes += missed;
        if (m_LevelChangeRefresh != 0 && m_Refreshes - m_LevelChangeRefresh <= 1)
            m_MissedAtLevelChanges += missed;
        if (m_LateRefreshes.size() < kMissRecordLength)
            m_LateRefreshes.push_back(m_Refreshes);
    }
    m_LastFrameEndSlot = slot;
}
