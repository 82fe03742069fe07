#pragma once

// The frame clock: calls its target once every frame-interval refreshes of
// the screen (60 refreshes per second) while it is added to a run loop.

#include <cstdint>
#include <functional>

class ShellRunLoop;

class ShellDisplayLink
{
public:
    explicit ShellDisplayLink(std::function<void()> target);
    ~ShellDisplayLink();
    ShellDisplayLink(const ShellDisplayLink&) = delete;
    ShellDisplayLink& operator=(const ShellDisplayLink&) = delete;

    int GetFrameInterval() const { return m_FrameInterval; }
    // Values below 1 count as 1.
    void SetFrameInterval(int interval);

    void AddToRunLoop(ShellRunLoop& runLoop);
    // Leaves the run loop; the target is never called again.
    void Invalidate();

    // Targets called so far.
    uint64_t GetTickCount() const { return m_Ticks; }

    // From the run loop at every screen refresh; true when the target was
    // called.
    bool OnRefresh();

private:
    std::function<void()> m_Target;
    ShellRunLoop* m_RunLoop = nullptr;
    int m_FrameInterval = 1;
    int m_RefreshesSinceTick = 0;
    uint64_t m_Ticks = 0;
};
