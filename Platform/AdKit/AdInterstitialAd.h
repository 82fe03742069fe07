#pragma once

// Stand-in for the platform's full-screen advertisement. Nothing is shown on
// this machine: presenting only records the controller it was presented
// from; the service's events reach the delegate through the Report calls.

#include <string>

class AdInterstitialAd;
class ShellView;

class AdInterstitialAdDelegate
{
public:
    virtual ~AdInterstitialAdDelegate() = default;
    virtual void interstitialAdDidFailWithError(AdInterstitialAd& ad, const std::string& errorDescription) = 0;
    virtual void interstitialAdDidUnload(AdInterstitialAd& ad) = 0;
    virtual void interstitialAdActionDidFinish(AdInterstitialAd& ad) = 0;
    virtual void interstitialAdDidLoad(AdInterstitialAd& ad) = 0;
};

class AdInterstitialAd
{
public:
    AdInterstitialAdDelegate* GetDelegate() const { return m_Delegate; }
    void SetDelegate(AdInterstitialAdDelegate* delegate) { m_Delegate = delegate; }

    // Presented over the view of the controller it is shown from.
    void PresentFromView(ShellView* view) { m_PresentedFrom = view; }
    ShellView* GetPresentingView() const { return m_PresentedFrom; }

    void ReportFailure(const std::string& errorDescription);
    void ReportUnload();
    void ReportActionFinished();
    void ReportLoaded();

private:
    AdInterstitialAdDelegate* m_Delegate = nullptr;
    ShellView* m_PresentedFrom = nullptr;
};
