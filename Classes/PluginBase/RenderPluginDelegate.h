#pragma once

// What native plug-ins linked into the application hear of the host: a
// render plug-in delegate gets the main display's rendering surface and
// hooks around surface re-creation, orientation changes and each resolved
// frame; any listener may subscribe to the application's life-cycle
// notifications and to the host's own notifications. Every method is
// optional but mainDisplayInited: a listener answers through RespondsTo
// which of them it implements, and only those are called or subscribed.

#include <cstdint>
#include <vector>

#include "Platform/Shell/NotificationCenter.h"

struct ArdynRenderingSurface;
struct RenderingSurfaceParams;

enum LifeCycleSelector
{
    kDidFinishLaunching,
    kDidBecomeActive,
    kWillResignActive,
    kDidEnterBackground,
    kWillEnterForeground,
    kWillTerminate,
    kLifeCycleSelectorCount
};

class LifeCycleListener
{
public:
    virtual ~LifeCycleListener() = default;
    virtual bool RespondsToLifeCycle(LifeCycleSelector selector) const { return false; }
    virtual void didFinishLaunching(const ShellNotification& notification) {}
    virtual void didBecomeActive(const ShellNotification& notification) {}
    virtual void willResignActive(const ShellNotification& notification) {}
    virtual void didEnterBackground(const ShellNotification& notification) {}
    virtual void willEnterForeground(const ShellNotification& notification) {}
    virtual void willTerminate(const ShellNotification& notification) {}
};

enum AppDelegateSelector
{
    kDidRegisterForRemoteNotificationsWithDeviceToken,
    kDidFailToRegisterForRemoteNotificationsWithError,
    kDidReceiveRemoteNotification,
    kDidReceiveLocalNotification,
    kOnOpenURL,
    kApplicationDidReceiveMemoryWarning,
    kApplicationSignificantTimeChange,
    kApplicationWillChangeStatusBarFrame,
    kApplicationWillChangeStatusBarOrientation,
    kAppDelegateSelectorCount
};

class AppDelegateListener : public LifeCycleListener
{
public:
    virtual bool RespondsToAppDelegate(AppDelegateSelector selector) const { return false; }
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(const ShellNotification& notification) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(const ShellNotification& notification) {}
    virtual void didReceiveRemoteNotification(const ShellNotification& notification) {}
    virtual void didReceiveLocalNotification(const ShellNotification& notification) {}
    virtual void onOpenURL(const ShellNotification& notification) {}
    virtual void applicationDidReceiveMemoryWarning(const ShellNotification& notification) {}
    virtual void applicationSignificantTimeChange(const ShellNotification& notification) {}
    virtual void applicationWillChangeStatusBarFrame(const ShellNotification& notification) {}
    virtual void applicationWillChangeStatusBarOrientation(const ShellNotification& notification) {}
};

enum RenderPluginSelector
{
    kRenderPluginMainDisplayInited,
    kRenderPluginOnBeforeMainDisplaySurfaceRecreate,
    kRenderPluginOnAfterMainDisplaySurfaceRecreate,
    kRenderPluginOnOrientationChange,
    kRenderPluginOnFrameResolved,
    // Forwarded by the array delegate; the host never sends these.
    kRenderPluginOnDidBecomeActive,
    kRenderPluginOnWillResignActive,
    kRenderPluginOnDidReceiveMemoryWarning,
    kRenderPluginOnWillTerminate
};

// The base a render plug-in subclasses. It answers mainDisplayInited: only.
class RenderPluginDelegate : public LifeCycleListener
{
public:
    ~RenderPluginDelegate() override;
    virtual bool RespondsTo(RenderPluginSelector selector) const
    {
        return selector == kRenderPluginMainDisplayInited;
    }
    // Keeps the surface and subscribes the delegate to the life-cycle
    // notifications it answers; an override calls this first.
    virtual void mainDisplayInited(ArdynRenderingSurface* surface);
    virtual void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) {}
    virtual void onAfterMainDisplaySurfaceRecreate() {}
    // Screen orientation 1..4.
    virtual void onOrientationChange(int orientation) {}
    virtual void onFrameResolved() {}
    virtual void onDidBecomeActive() {}
    virtual void onWillResignActive() {}
    virtual void onDidReceiveMemoryWarning() {}
    virtual void onWillTerminate() {}

    ArdynRenderingSurface* mainDisplaySurface = nullptr;
};

// Forwards every hook to each delegate of its array, in order.
class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    bool RespondsTo(RenderPluginSelector selector) const override { return true; }
    void mainDisplayInited(ArdynRenderingSurface* surface) override;
    void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override;
    void onAfterMainDisplaySurfaceRecreate() override;
    void onOrientationChange(int orientation) override;
    void onFrameResolved() override;
    void onDidBecomeActive() override;
    void onWillResignActive() override;
    void onDidReceiveMemoryWarning() override;
    void onWillTerminate() override;

    // Not owned.
    std::vector<RenderPluginDelegate*> delegateArray;

private:
    void callSelectorOnArray(RenderPluginSelector selector, intptr_t argument = 0);
};

// Subscribes each life-cycle method the listener answers to its
// application notification (any sender).
void AddLifeCycleListener(LifeCycleListener* listener);
// The same, then each app-delegate method to the host's notifications and
// the remaining application notifications.
void AddAppDelegateListener(AppDelegateListener* listener);

// The application delegate's render delegate (not owned); null unless set.
RenderPluginDelegate* GetRenderDelegate();
void SetRenderDelegate(RenderPluginDelegate* delegate);
// The hook reaches the render delegate when it answers it; the argument is
// pointer-sized (a pointer, or the orientation).
void SendToRenderDelegate(RenderPluginSelector selector);
void SendToRenderDelegateWithArg(RenderPluginSelector selector, intptr_t argument);
// Calls the hook on one delegate, answered or not.
void PerformRenderPluginSelector(RenderPluginDelegate* delegate, RenderPluginSelector selector,
                                 intptr_t argument);

// The host's notification names.
extern const char kArdynDidRegisterForRemoteNotificationsWithDeviceToken[];
extern const char kArdynDidFailToRegisterForRemoteNotificationsWithError[];
extern const char kArdynDidReceiveRemoteNotification[];
extern const char kArdynDidReceiveLocalNotification[];
extern const char kArdynOnOpenURL[];
extern const char kArdynViewWillRotate[];
extern const char kArdynViewDidRotate[];
