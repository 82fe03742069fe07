#pragma once

// Screen facts the host's views are laid out with.

// Dots per inch of the main screen: 160 per point scale (the device is no
// tablet), worked out once.
float ScreenDPI();
// Forgets the cached value (the main screen changed).
void ResetScreenDPI();
// The status bar's height in points; the shell shows no status bar.
float GetStatusBarHeight();
