#pragma once

// The host application's services that the engine calls during start-up,
// shutdown and every frame. The host installs its one instance before it
// starts the engine. Until then (tools, tests, a program that never
// installs one) the null host answers: no classes are kept, the screen manager
// is the plain one, the queues are empty, nothing is stored, no hardware
// report is sent, displays answer nothing and the processor count is the
// machine's.

class ScreenManager;
struct RenderSurfaceHandle;

class IHost
{
public:
    virtual ~IHost() {}

    // Hands the callbacks of every class this build keeps to the class
    // registry; called once by the engine's start-up.
    virtual void RegisterKeptClasses() {}
    // The one screen manager, made with ARDYN_NEW under kMemManager; the
    // engine deletes it at clean-up.
    virtual ScreenManager* CreateScreenManager();

    // Invokes the managed callback of each pending host notification once and
    // clears the four pending flags; before the fixed steps of every frame.
    virtual void RunDeferredScriptNotifications() {}
    // Sends every queued {object name, method, argument} request from native
    // code to its game object and empties the queue.
    virtual void DeliverScriptMessageQueue() {}
    // Delivers the oldest queued Game Center callback, if any (at most one
    // per call).
    virtual void DeliverGameCenterCallback() {}

    // Writes the preferences store to disk.
    virtual void SyncPlayerPrefs() {}
    // Each of the 16 touch slots gets its own finger ID, phase 4 and zero
    // counts.
    virtual void ResetTouchTable() {}
    virtual void HideOnScreenKeyboard() {}
    // The display link's frame interval follows the target frame rate.
    virtual void SetTargetFrameRate(int frameRate) {}

    // Starts the once-per-installation hardware report and gives back its
    // request handle (0: no report was started).
    virtual int SendHardwareStats() { return 0; }
    virtual void ReleaseHardwareStatsRequest(int handle) {}

    // The displays scripts see, by the native handle the host gave them
    // (0 the main screen). Each makes sure the display has its view and
    // rendering surface first. The extent leaves the outputs as they are and
    // the buffers give false when there is no such display.
    virtual void GetDisplaySystemExtent(void* display, int& width, int& height) {}
    virtual bool GetDisplayRenderingBuffers(void* display, RenderSurfaceHandle& color, RenderSurfaceHandle& depth)
    {
        return false;
    }
    // The main screen asks the screen manager; another display keeps it as
    // its requested rendering size.
    virtual void SetDisplayRenderingResolution(void* display, int width, int height) {}

    // The number of processors the process may run on; at least 1.
    virtual int GetProcessorCount();
};

// The installed host, or the null host.
IHost& GetIHost();
// Null puts the null host back. The caller keeps ownership.
void SetIHost(IHost* host);
