#pragma once

// The application's status bar. The shell draws none: only whether it is
// meant to be shown is kept, for the views that change it. Main thread only.

bool IsStatusBarHidden();
void SetStatusBarHidden(bool hidden);
