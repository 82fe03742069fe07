/*
 * Holds one flag for each kind of platform event; request functions raise the flags and the
 * delivery function turns them into script calls. The flags are plain bytes without a lock, so
 * requests belong on the thread that delivers.
 */
#include "Classes/Ardyn/DeferredPlatformEvents.h"

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"

namespace
{
DeferredPlatformEvents gEvents;

void Deliver(uint8_t& request, int methodSlot)
{
    if (request == 1)
    {
        // Without a runtime there are no scripts to tell.
        if (ScriptingManager* manager = GetScriptingManagerPtr())
        {
            ScriptingInvocation invocation(manager->GetCommonClasses().GetMethod(methodSlot));
            InvokeScriptingInvocation(invocation);
        }
    }
    // Cleared even when there is no scripting manager, so such events are dropped rather than
    // saved up.
    request = 0;
}
} // namespace

DeferredPlatformEvents& GetDeferredPlatformEvents()
{
    return gEvents;
}

void RequestDisplaysUpdatedEvent()
{
    gEvents.displaysUpdated = 1;
}

void RequestBannerWasClickedEvent()
{
    gEvents.bannerWasClicked = 1;
}

void RequestBannerWasLoadedEvent()
{
    gEvents.bannerWasLoaded = 1;
}

void RequestInterstitialWasLoadedEvent()
{
    gEvents.interstitialWasLoaded = 1;
}

void DeliverDeferredPlatformEvents()
{
    // The order matters to scripts that raise requests: one raised here for a later event goes out
    // in this same pass, while one for an earlier event waits for the next.
    Deliver(gEvents.displaysUpdated, kCommonDisplayFireDisplaysUpdated);
    Deliver(gEvents.bannerWasClicked, kCommonFireBannerWasClicked);
    Deliver(gEvents.bannerWasLoaded, kCommonFireBannerWasLoaded);
    Deliver(gEvents.interstitialWasLoaded, kCommonFireInterstitialWasLoaded);
}
