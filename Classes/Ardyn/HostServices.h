#pragma once

// The host application's side of the engine's host interface. The
// native-to-script message queue, the deferred platform notifications and
// Game Center are not built yet: their queues are always empty, nothing is
// reported, and the hardware report is never sent.

#include "Runtime/Player/ModuleInterfaces/IHost.h"

class HostServices : public IHost
{
public:
    void RegisterKeptClasses() override;
    void ResetTouchTable() override;
    void SetTargetFrameRate(int frameRate) override;
    void SyncPlayerPrefs() override;
};

// The one host instance; the program entry installs it with SetIHost before
// the engine starts.
HostServices& GetHostServices();

// Hands the callbacks of every class this build keeps to the class registry.
// Also called directly by the build tools and test programs that register the
// build's classes without starting the engine.
void RegisterKeptClasses();
