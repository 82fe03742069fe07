/*
 * Divides a run loop's screen refreshes down to calls of a target. The link registers its own
 * address with one run loop at a time, and OnRefresh counts refreshes between ticks.
 */
#include "Platform/Shell/DisplayLink.h"

#include "Platform/Shell/RunLoop.h"

ShellDisplayLink::ShellDisplayLink(std::function<void()> target) : m_Target(std::move(target)) {}

ShellDisplayLink::~ShellDisplayLink()
{
    Invalidate();
}

void ShellDisplayLink::SetFrameInterval(int interval)
{
    m_FrameInterval = interval < 1 ? 1 : interval;
}

void ShellDisplayLink::AddToRunLoop(ShellRunLoop& runLoop)
{
    if (m_RunLoop == &runLoop)
        return;
    // Leaving the old loop first keeps the link in at most one.
    Invalidate();
    m_RunLoop = &runLoop;
    m_RefreshesSinceTick = 0;
    runLoop.AddDisplayLink(this);
}

void ShellDisplayLink::Invalidate()
{
    if (m_RunLoop == nullptr)
        return;
    m_RunLoop->RemoveDisplayLink(this);
    m_RunLoop = nullptr;
}

bool ShellDisplayLink::OnRefresh()
{
    // The first refresh after being added ticks at once; then every
    // interval-th refresh.
    if (m_RefreshesSinceTick > 0 && m_RefreshesSinceTick < m_FrameInterval)
    {
        ++m_RefreshesSinceTick;
        return false;
    }
    // With an interval of 3, the count goes 1 (tick), 2, 3, and the fourth refresh ticks again.
    m_RefreshesSinceTick = 1;
    ++m_Ticks;
    if (m_Target)
        m_Target();
    return true;
}
