#pragma once

// One full-screen advertisement, presented over a view and, with auto-reload,
// replaced by a fresh one after every showing or failure. Main thread only.

#include "Platform/AdKit/AdInterstitialAd.h"

class ShellView;

class ArdynInterstitialAd : public AdInterstitialAdDelegate
{
public:
    ArdynInterstitialAd(ShellView* presentFrom, bool autoReload);
    ~ArdynInterstitialAd() override;
    ArdynInterstitialAd(const ArdynInterstitialAd&) = delete;
    ArdynInterstitialAd& operator=(const ArdynInterstitialAd&) = delete;

    // Pauses the engine and presents the advertisement.
    void show();
    void unloadAD();
    void reloadAD();
    // Null once unloaded.
    AdInterstitialAd* view() const { return _view; }

    void interstitialAdDidFailWithError(AdInterstitialAd& ad, const std::string& errorDescription) override;
    void interstitialAdDidUnload(AdInterstitialAd& ad) override;
    void interstitialAdActionDidFinish(AdInterstitialAd& ad) override;
    void interstitialAdDidLoad(AdInterstitialAd& ad) override;

private:
    void dismissed();

    AdInterstitialAd* _view = nullptr;
    ShellView* _presentController;
    uint8_t _autoReload;
};
