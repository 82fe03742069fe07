#pragma once

// Screen facts the host's views are laid out with.

// Dots per inch of the main screen for the device's model and the main
// view's scale, worked out once.
float ScreenDPI();
// Forgets the cached value (the main screen changed).
void ResetScreenDPI();
// The status bar's height in points; the shell shows no status bar.
float GetStatusBarHeight();
