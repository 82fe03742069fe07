#pragma once

// The desktop can destroy the player's window under it (a window manager's
// forced close, a tool that kills the window). The X library's default answer
// to the errors the next drawing then causes ends the process at once, so
// the run's clean-up (its preferences among it) would never happen. The watch
// takes those errors about the watched window as the window's loss instead,
// and the application, which asks after every pass, treats it as a quit.
namespace WindowLossWatch
{
// Puts the watch's error handler in place; called before the window system
// starts, so that the window system, which keeps the handler it found and
// puts it back when it shuts down, keeps this one: errors about the lost
// window that arrive during that shutdown (requests another of its
// connections made about the window) then still mean nothing. Until a
// window is watched every error goes to the handler that was there before.
void Install();
// Watches the X11 window of the connection (an X11 Display*); errors about
// any other resource go to the handler that was in place before.
void Watch(void* display, unsigned long window);
// The watched window is gone.
bool WindowLost();
// After the lost window's SDL window is destroyed: takes in the errors its
// last requests caused, so none reaches the default handler later.
void Settle();
}
