#pragma once

// Screenshots requested by scripts. A request is only recorded; the host's
// presentation step captures the finished frame (optionally at a multiple of
// the screen resolution) and a writer thread stores it as a PNG file in the
// documents folder.

#include <string>

// Records a request for the documents folder's file of that name, replacing a
// request that is still pending. superSize is clamped to 0..16; 2 and more
// render the frame superSize x superSize times with sub-pixel offsets.
void RequestScreenshot(const char* fileName, int superSize);
// The same for a file named by its full path (the host's own captures).
void RequestScreenshotAtPath(const std::string& path, int superSize);
bool IsScreenshotRequested();
// Called by the host after the frame has been rendered, with its colour buffer
// bound, before it is presented. Does nothing without a request; afterwards no
// request is pending, whether the capture succeeded or not.
void CaptureRequestedScreenshot();
// Joins the writer of the previous capture, if one runs.
void WaitForScreenshotWriter();
// The writer thread's entry: converts the captured picture to RGB, writes the
// PNG and frees the request.
int ScreenshotWriterThread(void* request);
