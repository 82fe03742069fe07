/*
 * Delivers application notifications and display hooks to native plug-in objects. Notifications go
 * through tables that pair each selector with a name and a method; the Add functions subscribe a
 * listener to the entries it answers. Hooks go from the Send functions to the single registered
 * render delegate, by way of a switch that turns a selector and a pointer-sized argument back into
 * a typed virtual call. An array delegate registered there passes each hook on to its elements
 * through the same switch.
 */
#include "Classes/PluginBase/RenderPluginDelegate.h"

#include "Runtime/Core/Log.h"

// These const arrays are visible to other sources only because the header declares them extern;
// without that they would be local here.
const char kArdynDidRegisterForRemoteNotificationsWithDeviceToken[] =
    "kArdynDidRegisterForRemoteNotificationsWithDeviceToken";
const char kArdynDidFailToRegisterForRemoteNotificationsWithError[] =
    "kArdynDidFailToRegisterForRemoteNotificationsWithError";
const char kArdynDidReceiveRemoteNotification[] = "kArdynDidReceiveRemoteNotification";
const char kArdynDidReceiveLocalNotification[] = "kArdynDidReceiveLocalNotification";
const char kArdynOnOpenURL[] = "kArdynOnOpenURL";
// Neither table below lists the two rotation names, so the Add functions do not subscribe anyone
// to them.
const char kArdynViewWillRotate[] = "kArdynViewWillRotate";
const char kArdynViewDidRotate[] = "kArdynViewDidRotate";

namespace
{
// Not owned. The delegate's destructor clears it, so it does not outlive the object it points to.
RenderPluginDelegate* gRenderDelegate = nullptr;

// Calls through these member pointers are virtual, so a listener's override is the one that runs.
typedef void (LifeCycleListener::*LifeCycleMethod)(const ShellNotification&);
typedef void (AppDelegateListener::*AppDelegateMethod)(const ShellNotification&);

struct LifeCycleEntry
{
    const char* name;
    LifeCycleMethod method;
};
// Rows must stand in the order of LifeCycleSelector, because one index serves as both selector and
// row. Swapping two rows would ask a listener about one method and subscribe another.
const LifeCycleEntry kLifeCycle[kLifeCycleSelectorCount] = {
    {kShellDidFinishLaunchingNotification, &LifeCycleListener::didFinishLaunching},
    {kShellDidBecomeActiveNotification, &LifeCycleListener::didBecomeActive},
    {kShellWillResignActiveNotification, &LifeCycleListener::willResignActive},
    {kShellDidEnterBackgroundNotification, &LifeCycleListener::didEnterBackground},
    {kShellWillEnterForegroundNotification, &LifeCycleListener::willEnterForeground},
    {kShellWillTerminateNotification, &LifeCycleListener::willTerminate},
};

struct AppDelegateEntry
{
    const char* name;
    AppDelegateMethod method;
};
// The same rule holds for AppDelegateSelector: kOnOpenURL is 4, so its row must be the fifth. A
// new selector needs its row at the matching place, since a missing row would leave null pointers
// at the end.
const AppDelegateEntry kAppDelegate[kAppDelegateSelectorCount] = {
    {kArdynDidRegisterForRemoteNotificationsWithDeviceToken,
     &AppDelegateListener::didRegisterForRemoteNotificationsWithDeviceToken},
    {kArdynDidFailToRegisterForRemoteNotificationsWithError,
     &AppDelegateListener::didFailToRegisterForRemoteNotificationsWithError},
    {kArdynDidReceiveRemoteNotification, &AppDelegateListener::didReceiveRemoteNotification},
    {kArdynDidReceiveLocalNotification, &AppDelegateListener::didReceiveLocalNotification},
    {kArdynOnOpenURL, &AppDelegateListener::onOpenURL},
    {kShellDidReceiveMemoryWarningNotification, &AppDelegateListener::applicationDidReceiveMemoryWarning},
    {kShellSignificantTimeChangeNotification, &AppDelegateListener::applicationSignificantTimeChange},
    {kShellWillChangeStatusBarFrameNotification, &AppDelegateListener::applicationWillChangeStatusBarFrame},
    {kShellWillChangeStatusBarOrientationNotification,
     &AppDelegateListener::applicationWillChangeStatusBarOrientation},
};
} // namespace

// Asks the listener once per selector, at the time of the call; a later change in its answers has
// no effect. The callbacks hold the raw pointer, so the listener must be removed from the
// notification center before it dies. RenderPluginDelegate does that in its destructor,
// LifeCycleListener does not.
void AddLifeCycleListener(LifeCycleListener* listener)
{
    if (listener == nullptr)
        return;
    for (int i = 0; i < kLifeCycleSelectorCount; ++i)
    {
        if (!listener->RespondsToLifeCycle(LifeCycleSelector(i)))
            continue;
        const LifeCycleMethod method = kLifeCycle[i].method;
        ShellNotificationCenter::Default().AddObserver(
            listener, kLifeCycle[i].name, nullptr,
            [listener, method](const ShellNotification& notification) { (listener->*method)(notification); });
    }
}

void AddAppDelegateListener(AppDelegateListener* listener)
{
    if (listener == nullptr)
        return;
    AddLifeCycleListener(listener);
    for (int i = 0; i < kAppDelegateSelectorCount; ++i)
    {
        if (!listener->RespondsToAppDelegate(AppDelegateSelector(i)))
            continue;
        const AppDelegateMethod method = kAppDelegate[i].method;
        ShellNotificationCenter::Default().AddObserver(
            listener, kAppDelegate[i].name, nullptr,
            [listener, method](const ShellNotification& notification) { (listener->*method)(notification); });
    }
}

// The cast yields the same pointer type that AddLifeCycleListener registered as observer. The
// global is cleared only if it still points here, so destroying a replaced delegate leaves its
// successor in place.
RenderPluginDelegate::~RenderPluginDelegate()
{
    // A listener that goes away is heard no more.
    ShellNotificationCenter::Default().RemoveObserver(static_cast<LifeCycleListener*>(this));
    if (gRenderDelegate == this)
        gRenderDelegate = nullptr;
}

void RenderPluginDelegate::mainDisplayInited(ArdynRenderingSurface* surface)
{
    mainDisplaySurface = surface;
    AddLifeCycleListener(this);
}

// Elements are asked before they are called, as the array itself answers every selector on their
// behalf. Null elements are reported and skipped. A hook must not add to or remove from
// delegateArray, which would invalidate the running loop.
void RenderPluginArrayDelegate::callSelectorOnArray(RenderPluginSelector selector, intptr_t argument)
{
    for (RenderPluginDelegate* element : delegateArray)
    {
        if (element == nullptr)
        {
            AssertString("only render delegates can be added to RenderPluginArrayDelegate");
            continue;
        }
        if (element->RespondsTo(selector))
            PerformRenderPluginSelector(element, selector, argument);
    }
}

void RenderPluginArrayDelegate::mainDisplayInited(ArdynRenderingSurface* surface)
{
    // The base call stores the surface and subscribes the array object itself; the elements do the
    // same for themselves when the hook reaches them.
    RenderPluginDelegate::mainDisplayInited(surface);
    callSelectorOnArray(kRenderPluginMainDisplayInited, reinterpret_cast<intptr_t>(surface));
}

// All elements get the same params pointer, so a change made by one is seen by those after it.
void RenderPluginArrayDelegate::onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params)
{
    callSelectorOnArray(kRenderPluginOnBeforeMainDisplaySurfaceRecreate, reinterpret_cast<intptr_t>(params));
}

void RenderPluginArrayDelegate::onAfterMainDisplaySurfaceRecreate()
{
    callSelectorOnArray(kRenderPluginOnAfterMainDisplaySurfaceRecreate);
}

void RenderPluginArrayDelegate::onOrientationChange(int orientation)
{
    callSelectorOnArray(kRenderPluginOnOrientationChange, orientation);
}

void RenderPluginArrayDelegate::onFrameResolved()
{
    callSelectorOnArray(kRenderPluginOnFrameResolved);
}

void RenderPluginArrayDelegate::onDidBecomeActive()
{
    callSelectorOnArray(kRenderPluginOnDidBecomeActive);
}

void RenderPluginArrayDelegate::onWillResignActive()
{
    callSelectorOnArray(kRenderPluginOnWillResignActive);
}

void RenderPluginArrayDelegate::onDidReceiveMemoryWarning()
{
    callSelectorOnArray(kRenderPluginOnDidReceiveMemoryWarning);
}

void RenderPluginArrayDelegate::onWillTerminate()
{
    callSelectorOnArray(kRenderPluginOnWillTerminate);
}

RenderPluginDelegate* GetRenderDelegate()
{
    return gRenderDelegate;
}

// Only stores the pointer. The previous delegate is neither deleted nor unsubscribed, and the new
// one gets no hook for events that have already passed.
void SetRenderDelegate(RenderPluginDelegate* delegate)
{
    gRenderDelegate = delegate;
}

// The delegate must not be null. The argument has to match the selector, since the casts cannot
// check it: a surface pointer, a params pointer or an orientation, and it is ignored for the rest.
// A value outside the enum does nothing.
void PerformRenderPluginSelector(RenderPluginDelegate* delegate, RenderPluginSelector selector,
                                 intptr_t argument)
{
    switch (selector)
    {
    case kRenderPluginMainDisplayInited:
        delegate->mainDisplayInited(reinterpret_cast<ArdynRenderingSurface*>(argument));
        break;
    case kRenderPluginOnBeforeMainDisplaySurfaceRecreate:
        delegate->onBeforeMainDisplaySurfaceRecreate(reinterpret_cast<RenderingSurfaceParams*>(argument));
        break;
    case kRenderPluginOnAfterMainDisplaySurfaceRecreate:
        delegate->onAfterMainDisplaySurfaceRecreate();
        break;
    case kRenderPluginOnOrientationChange:
        delegate->onOrientationChange(int(argument));
        break;
    case kRenderPluginOnFrameResolved:
        delegate->onFrameResolved();
        break;
    case kRenderPluginOnDidBecomeActive:
        delegate->onDidBecomeActive();
        break;
    case kRenderPluginOnWillResignActive:
        delegate->onWillResignActive();
        break;
    case kRenderPluginOnDidReceiveMemoryWarning:
        delegate->onDidReceiveMemoryWarning();
        break;
    case kRenderPluginOnWillTerminate:
        delegate->onWillTerminate();
        break;
    }
}

// Meant for hooks without an argument; those that take one would receive null or orientation 0.
void SendToRenderDelegate(RenderPluginSelector selector)
{
    SendToRenderDelegateWithArg(selector, 0);
}

// Does nothing when no delegate is set or the delegate does not answer the selector. The check
// belongs here because PerformRenderPluginSelector makes none.
void SendToRenderDelegateWithArg(RenderPluginSelector selector, intptr_t argument)
{
    RenderPluginDelegate* delegate = gRenderDelegate;
    if (delegate != nullptr && delegate->RespondsTo(selector))
        PerformRenderPluginSelector(delegate, selector, argument);
}
