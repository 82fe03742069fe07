#pragma once

// Turns pointer events (SDL fingers, the left mouse button, scripted input)
// into touches on one view and reports them to the view's responder, one
// changed touch per call. Tap counts are worked out here: a touch that goes
// down soon after and close to the end of a tap continues its count.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Shell/ShellTouch.h"

class ShellView;

class ShellTouchAdapter
{
public:
    typedef int64_t PointerID;

    // A tap continues the previous one when it begins within this time of
    // the previous tap's end and this distance of where it ended.
    static constexpr double kMultiTapSeconds = 0.35;
    static constexpr float kMultiTapPoints = 30.0f;
    // A touch that moved further than this from where it began is no tap.
    static constexpr float kTapSlopPoints = 10.0f;

    explicit ShellTouchAdapter(ShellView* view = nullptr) : m_View(view) {}
    ~ShellTouchAdapter();

    void SetView(ShellView* view) { m_View = view; }
    ShellView* GetView() const { return m_View; }

    // Positions are in the view's points, origin at the top left; times are
    // seconds on the shell's clock. A down for a pointer that is already
    // down, or a move or up for one that is not, is ignored.
    void PointerDown(PointerID pointer, ShellPoint position, double time);
    void PointerMove(PointerID pointer, ShellPoint position, double time);
    void PointerUp(PointerID pointer, ShellPoint position, double time);
    void PointerCancel(PointerID pointer, double time);
    // Every touch on the screen is cancelled (the window lost its touches).
    void CancelAll(double time);

    size_t GetActiveTouchCount() const { return m_Active.size(); }

private:
    struct ActiveTouch
    {
        PointerID pointer;
        ShellPoint start;
        bool tap;
        std::unique_ptr<ShellTouch> touch;
    };

    ActiveTouch* Find(PointerID pointer);
    void Report(ShellTouch& touch);
    void Finish(PointerID pointer, ShellTouchPhase phase, const ShellPoint* position, double time);

    ShellView* m_View;
    std::vector<ActiveTouch> m_Active;
    bool m_HasLastTap = false;
    ShellPoint m_LastTapPosition;
    double m_LastTapTime = 0.0;
    int m_LastTapCount = 0;
};
