/*
 * Owns at most one full-screen advertisement and swaps it for a new one as it fails or is
 * dismissed. Showing pauses the player, and both dismissal callbacks meet in dismissed(), which
 * resumes it and then reloads or unloads.
 */
#include "Classes/Ardyn/ArdynInterstitialAd.h"

#include "Classes/Ardyn/DeferredPlatformEvents.h"
#include "Classes/ArdynAppController.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"

ArdynInterstitialAd::ArdynInterstitialAd(ShellView* presentFrom, bool autoReload)
    : _view(ARDYN_NEW(AdInterstitialAd, kMemDefaultId)()), _presentController(presentFrom),
      _autoReload(autoReload ? 1 : 0)
{
    _view->SetDelegate(this);
}

ArdynInterstitialAd::~ArdynInterstitialAd()
{
    unloadAD();
}

void ArdynInterstitialAd::show()
{
    // Returns before pausing, because without an advertisement no dismissal would follow to resume
    // the player.
    if (_view == nullptr)
        return;
    SetPlayerPaused(true);
    _view->PresentFromView(_presentController);
}

void ArdynInterstitialAd::unloadAD()
{
    if (_view == nullptr)
        return;
    // Detached before deletion, so the old advertisement can't call back into this object. The
    // null pointer set below makes repeated calls harmless.
    _view->SetDelegate(nullptr);
    ARDYN_DELETE(_view, kMemDefaultId);
    _view = nullptr;
}

void ArdynInterstitialAd::reloadAD()
{
    unloadAD();
    _view = ARDYN_NEW(AdInterstitialAd, kMemDefaultId)();
    _view->SetDelegate(this);
}

void ArdynInterstitialAd::interstitialAdDidFailWithError(AdInterstitialAd& ad, const std::string& errorDescription)
{
    PrintToConsole("ADInterstitialAd error: %s\n", errorDescription.c_str());
    // Runs whatever _autoReload says; that flag is read only on dismissal.
    reloadAD();
}

void ArdynInterstitialAd::dismissed()
{
    SetPlayerPaused(false);
    if (_autoReload)
        reloadAD();
    else
        unloadAD();
}

void ArdynInterstitialAd::interstitialAdDidUnload(AdInterstitialAd& ad)
{
    dismissed();
}

void ArdynInterstitialAd::interstitialAdActionDidFinish(AdInterstitialAd& ad)
{
    dismissed();
}

void ArdynInterstitialAd::interstitialAdDidLoad(AdInterstitialAd& ad)
{
    RequestInterstitialWasLoadedEvent();
}
