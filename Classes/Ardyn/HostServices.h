#pragma once

// The host application's services that the engine core calls during start-up,
// shutdown and every frame. The application controller, its views and Game
// Center are not built yet: their queues are always empty, nothing is
// reported, and the hardware report is never sent.

// Invokes the managed callback of each pending host notification once and
// clears the four pending flags.
void RunDeferredScriptNotifications();
// Sends every queued {object name, method, argument} request from native
// code to its game object and empties the queue.
void DeliverScriptMessageQueue();
// Delivers the oldest queued Game Center callback, if any (at most one per
// call).
void DeliverGameCenterCallback();

// Writes the preferences store to disk.
void SyncPlayerPrefs();
// Each of the 16 touch slots gets its own finger ID, phase 4 and zero counts.
void ResetTouchTable();
void HideOnScreenKeyboard();
// The display link's frame interval follows the target frame rate.
void NotifyTargetFrameRateChanged(int frameRate);

// Starts the once-per-installation hardware report and gives back its
// request handle (0: no report was started).
int SendHardwareStats();
void ReleaseHardwareStatsRequest(int handle);

// The number of processors of the machine; at least 1.
int GetProcessorCount();

// Hands the callbacks of every class this build keeps to the class registry.
void RegisterKeptClasses();
