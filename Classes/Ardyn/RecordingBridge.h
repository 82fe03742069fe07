#pragma once

// The host's side of the game's recording service: the player's own local
// recorder (Platform/RecordingKit), recording into the user's data folder
// ("$XDG_DATA_HOME/ardyn/Recordings"), or the folder "-recording-dir PATH" names.
// Scripts reach it through the exported "ArdynRecording..." functions
// (platform-invoke calls into the executable); when there is no folder to
// record into they answer "not available" and do nothing.

// Reads the command line; called once at start-up.
void ConfigureRecordingFromCommandLine();
// Finishes a clip that still records; called at shutdown.
void ShutdownRecording();
// Whether the presented frame is wanted for the clip.
bool IsRecordingFrameWanted();
// Reads the bound colour buffer (width x height pixels) into the clip.
void CaptureRecordingFrame(int width, int height);
