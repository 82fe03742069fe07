#pragma once

// Platform callbacks (advertisements, the display list) never call scripts
// directly: each sets its request here, and the player loop delivers every
// requested event to its static script method once per frame on the main
// thread. A request set several times before a frame is delivered once.

#include <cstdint>

struct DeferredPlatformEvents
{
    uint8_t displaysUpdated = 0;
    uint8_t bannerWasClicked = 0;
    uint8_t bannerWasLoaded = 0;
    uint8_t interstitialWasLoaded = 0;
};

DeferredPlatformEvents& GetDeferredPlatformEvents();

void RequestDisplaysUpdatedEvent();
void RequestBannerWasClickedEvent();
void RequestBannerWasLoadedEvent();
void RequestInterstitialWasLoadedEvent();

// Main thread, once per frame: "Display.FireDisplaysUpdated",
// "ADBannerView.FireBannerWasClicked", "ADBannerView.FireBannerWasLoaded" and
// "ADInterstitialAd.FireInterstitialWasLoaded", in that order, each when
// requested; every request is cleared afterwards.
void DeliverDeferredPlatformEvents();
