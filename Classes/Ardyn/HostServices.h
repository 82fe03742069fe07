#pragma once

// The host application's side of the engine's host interface.

#include "Runtime/Player/ModuleInterfaces/IHost.h"

class HostServices : public IHost
{
public:
    void RegisterKeptClasses() override;
    void RunDeferredScriptNotifications() override;
    void DeliverScriptMessageQueue() override;
    void DeliverGameCenterCallback() override;
    int SendHardwareStats() override;
    void ReleaseHardwareStatsRequest(int handle) override;
    ScreenManager* CreateScreenManager() override;
    int GetProcessorCount() override;
    void ResetTouchTable() override;
    void HideOnScreenKeyboard() override;
    void SetTargetFrameRate(int frameRate) override;
    void SyncPlayerPrefs() override;
    void GetDisplaySystemExtent(void* display, int& width, int& height) override;
    bool GetDisplayRenderingBuffers(void* display, RenderSurfaceHandle& color, RenderSurfaceHandle& depth) override;
    void SetDisplayRenderingResolution(void* display, int width, int height) override;
};

// The one host instance; the program entry installs it with SetIHost before
// the engine starts.
HostServices& GetHostServices();

// The modules' start-up: each installs its hooks and hands the callbacks of
// the classes it holds to the class registry (the player's class list decides
// which it keeps, see EngineClasses.h). Test programs call it directly to
// register the classes the game's own build uses without a data folder.
void RegisterKeptClasses();
// Every kept class but the script behaviour, for test programs that run the
// engine without the managed runtime and register a native stand-in for it.
void RegisterKeptClassesButScriptBehaviour();
