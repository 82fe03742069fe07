#pragma once

// Bringing the engine up in the order the host drives it, the player's run
// state (running, paused, quitting), and taking the engine down again.
//
// Start order: InitializeEngineGlobals, the managed runtime, then
// PlayerInitEngineNoGraphics, the graphics device, PlayerInitEngineGraphics,
// PlayerLoadFirstLevel; then the host calls PlayerLoop every tick while the
// pause state is 0. Stop: PlayerCleanup, then ShutdownEngineGlobals.

#include <string>

// Main thread, static unit initialisers, exit-time teardown; once.
void InitializeEngineGlobals();
bool AreEngineGlobalsInitialized();
// Data folder, persistent manager, classes, the first global managers from
// "mainData". False (after printing why) when the player cannot start.
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder);
bool InitializeEngine();
// Job scheduler, shader runtime, class post-initialisation, the remaining
// global managers.
bool PlayerInitEngineGraphics();
bool InitializeEngineGraphics();
bool IsEngineGraphicsInitialized();
// "mainData" with "sharedassets0.assets" as level 0, loaded synchronously.
void PlayerLoadFirstLevel();

// Pause states.
enum
{
    kPlayerRunning = 0,
    // Paused without telling scripts.
    kPlayerPaused = 1,
    // Paused with OnApplicationPause sent.
    kPlayerPausedNotified = 2
};
void SetPlayerPause(int state);
int GetPlayerPause();

// Tells scripts the application quits; false when one cancelled it (only
// possible when not forced).
bool RequestQuit(bool force);
// False when a script cancelled an unforced quit; the player then runs on.
bool PlayerCleanup(bool cleanupEngine, bool force);
void CleanupEngine();
// Destroys every object in passes; objects marked to survive level unloads
// go last.
void CleanupAllObjects();
void ShutdownEngineGlobals();

int GetTargetFrameRate();
void SetTargetFrameRate(int frameRate);
bool IsRunInBackground();
void SetRunInBackground(bool runInBackground);
// The engine reports itself as the iOS player.
int GetRuntimePlatform();

// The engine version printed at graphics start-up.
extern const char* const kEngineVersion;
