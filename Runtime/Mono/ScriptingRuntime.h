#pragma once

// What the engine's start-up, shutdown, player loop and level loading call of
// the scripting host. The managed runtime is not built yet: nothing is started
// or collected, and no managed method is ever invoked.

// Starts the managed runtime and registers the internal calls; with no
// runtime in this build there is nothing to start, so it succeeds.
bool InitializeMono();
void CleanupMono();
// A full collection of the managed garbage collector.
void CollectManagedGarbage();
// Invokes the managed SendMouseEvents.DoSendMouseEvents(guiUsedEvent, mode)
// through the scripting manager's method table.
void InvokeSendMouseEvents(int guiUsedEvent, int mode);
