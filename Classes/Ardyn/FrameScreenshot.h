#pragma once

// The host's "-screenshot-at" capture: the picture of one frame, taken by the
// screen capture when the frame is presented and stored as a PNG file at the
// path the run gave.

#include <cstdint>
#include <string>

// Frame numbers count the player loop's frames from 1; 0 takes no picture.
void SetFrameScreenshot(uint64_t frame, const std::string& path);
// Called before each player-loop frame with the number that frame will have:
// the capture is requested when it is the one.
void RequestFrameScreenshotIfDue(uint64_t frame);
