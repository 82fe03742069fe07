#pragma once

// The application's status bar. The shell draws none: only whether it is
// meant to be shown is kept, for the views that change it. Main thread only.

bool IsStatusBarHidden();
void SetStatusBarHidden(bool hidden);

// The orientation the status bar is laid out for (1 portrait, 2 portrait
// upside down, 3 landscape left, 4 landscape right; 1 at first). A change
// posts the will-change-status-bar-orientation notification first, with the
// new value under "UIApplicationStatusBarOrientationUserInfoKey".
int GetStatusBarOrientation();
void SetStatusBarOrientation(int orientation);
