#pragma once

// The managed social platform's side of the Game Center results: the
// bridge's calls of GameCenterPlatform's static result methods and of
// GcLeaderboard's instance methods, made on whatever thread the bridge runs
// them (a foreign thread is attached for each call).

#include <mono/metadata/object-forward.h>

// Installed when the Game Center internal calls are registered.
void InstallGameCenterScripting();

// The handle a GcLeaderboard is known by while its load runs (it keeps the
// object alive), and the object back from it.
void* HoldGcLeaderboard(MonoObject* leaderboard);
void ReleaseGcLeaderboard(void* handle);
