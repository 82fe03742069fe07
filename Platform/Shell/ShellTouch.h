#pragma once

// One finger (or the held mouse button) on a view, as the shell reports it to
// the view's touch handlers. The object lives from the finger going down to
// the end of the handler call that reports it lifted or cancelled; code that
// keeps the pointer after that may compare it but never read through it.

#include <vector>

class ShellView;

enum ShellTouchPhase
{
    kShellTouchBegan = 0,
    kShellTouchMoved = 1,
    kShellTouchStationary = 2,
    kShellTouchEnded = 3,
    kShellTouchCancelled = 4,
};

struct ShellPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

struct ShellTouch
{
    ShellTouchPhase phase = kShellTouchBegan;
    // The view the finger went down on.
    ShellView* view = nullptr;
    // In the coordinates of view (points, origin at the top left).
    ShellPoint location;
    ShellPoint previousLocation;
    int tapCount = 1;
    // Seconds on the shell's clock of the latest change.
    double timestamp = 0.0;

    // The location converted into another view's coordinates (views of one
    // window share their origin here, so only the scale of their bounds
    // differs).
    ShellPoint LocationInView(const ShellView* other) const;
    ShellPoint PreviousLocationInView(const ShellView* other) const;
};

typedef std::vector<ShellTouch*> ShellTouchSet;
