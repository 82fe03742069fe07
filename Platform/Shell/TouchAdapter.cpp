/*
 * Tracks the pointers that are down and turns their events into phase changes on one touch object
 * each, reported to the view's responder. A touch enters the active list before its first report
 * and leaves it after its last, so the responder finds it among all touches every time. The end of
 * a tap leaves its place, time and count behind, from which the next touch down works out its own
 * count.
 */
#include "Platform/Shell/TouchAdapter.h"

#include <algorithm>

#include "Platform/Shell/ShellView.h"

namespace
{
float DistanceSquared(ShellPoint a, ShellPoint b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}
} // namespace

ShellTouchAdapter::~ShellTouchAdapter() = default;

ShellTouchAdapter::ActiveTouch* ShellTouchAdapter::Find(PointerID pointer)
{
    for (ActiveTouch& active : m_Active)
    {
        if (active.pointer == pointer)
            return &active;
    }
    return nullptr;
}

void ShellTouchAdapter::Report(ShellTouch& touch)
{
    // Looked up for every report; without a view or responder the touches are still tracked, just
    // not heard.
    ShellTouchResponder* responder = m_View != nullptr ? m_View->GetResponder() : nullptr;
    if (responder == nullptr)
        return;
    // These are plain pointers to touches the active list owns; an ended or cancelled one is
    // destroyed soon after its report returns.
    ShellTouchSet all;
    all.reserve(m_Active.size());
    for (ActiveTouch& active : m_Active)
        all.push_back(active.touch.get());
    const ShellTouchSet changed{&touch};
    switch (touch.phase)
    {
    case kShellTouchBegan:
        responder->touchesBegan(changed, all);
        break;
    case kShellTouchMoved:
    case kShellTouchStationary:
        responder->touchesMoved(changed, all);
        break;
    case kShellTouchEnded:
        responder->touchesEnded(changed, all);
        break;
    case kShellTouchCancelled:
        responder->touchesCancelled(changed, all);
        break;
    }
}

void ShellTouchAdapter::PointerDown(PointerID pointer, ShellPoint position, double time)
{
    if (Find(pointer) != nullptr)
        return;
    std::unique_ptr<ShellTouch> touch(new ShellTouch);
    touch->phase = kShellTouchBegan;
    touch->view = m_View;
    touch->location = position;
    touch->previousLocation = position;
    touch->timestamp = time;
    const float near = kMultiTapPoints * kMultiTapPoints;
    // Squared distances avoid a root. After a tap that ended at (100, 100) at 1.00 s, a down at
    // (110, 110) at 1.30 s is 0.30 s and 200 against 900 away, so it counts as tap 2.
    const bool continuesTap = m_HasLastTap && time - m_LastTapTime <= kMultiTapSeconds &&
                              DistanceSquared(position, m_LastTapPosition) <= near;
    touch->tapCount = continuesTap ? m_LastTapCount + 1 : 1;
    // The touch has its own allocation, so its address holds when the list grows or closes a gap.
    m_Active.push_back({pointer, position, true, std::move(touch)});
    Report(*m_Active.back().touch);
}

void ShellTouchAdapter::PointerMove(PointerID pointer, ShellPoint position, double time)
{
    ActiveTouch* active = Find(pointer);
    if (active == nullptr)
        return;
    ShellTouch& touch = *active->touch;
    if (position.x == touch.location.x && position.y == touch.location.y)
        return;
    touch.previousLocation = touch.location;
    touch.location = position;
    touch.timestamp = time;
    touch.phase = kShellTouchMoved;
    // Measured from the start, not the last position, and never set back: a finger that strays and
    // returns is still no tap. A move by (8, 8) gives 128, above 100.
    if (DistanceSquared(position, active->start) > kTapSlopPoints * kTapSlopPoints)
        active->tap = false;
    Report(touch);
}

void ShellTouchAdapter::Finish(PointerID pointer, ShellTouchPhase phase, const ShellPoint* position, double time)
{
    ActiveTouch* active = Find(pointer);
    if (active == nullptr)
        return;
    ShellTouch& touch = *active->touch;
    // A cancel brings no position, so both locations end up the same.
    touch.previousLocation = touch.location;
    if (position != nullptr)
        touch.location = *position;
    touch.timestamp = time;
    touch.phase = phase;
    // The distance is checked again because the up may bring a position no move reported. Any
    // other ending, a drag or a cancel, breaks the chain and the next touch counts from 1.
    if (phase == kShellTouchEnded && active->tap &&
        DistanceSquared(touch.location, active->start) <= kTapSlopPoints * kTapSlopPoints)
    {
        m_HasLastTap = true;
        m_LastTapPosition = touch.location;
        m_LastTapTime = time;
        m_LastTapCount = touch.tapCount;
    }
    else
        m_HasLastTap = false;
    Report(touch);
    // The touch is gone once its end has been reported.
    m_Active.erase(std::remove_if(m_Active.begin(), m_Active.end(),
                                  [pointer](const ActiveTouch& entry) { return entry.pointer == pointer; }),
                   m_Active.end());
}

void ShellTouchAdapter::PointerUp(PointerID pointer, ShellPoint position, double time)
{
    Finish(pointer, kShellTouchEnded, &position, time);
}

void ShellTouchAdapter::PointerCancel(PointerID pointer, double time)
{
    Finish(pointer, kShellTouchCancelled, nullptr, time);
}

void ShellTouchAdapter::CancelAll(double time)
{
    // Each cancel removes the front entry, so the loop ends, and each report lists only the
    // touches not yet cancelled plus its own.
    while (!m_Active.empty())
        PointerCancel(m_Active.front().pointer, time);
}
