/*
 * Hands each service event to the delegate along with the ad itself, and drops it when no delegate
 * is set; the pointer is not owned, so the delegate must outlive its registration here.
 */
#include "Platform/AdKit/AdInterstitialAd.h"

void AdInterstitialAd::ReportFailure(const std::string& errorDescription)
{
    if (m_Delegate != nullptr)
        m_Delegate->interstitialAdDidFailWithError(*this, errorDescription);
}

void AdInterstitialAd::ReportUnload()
{
    if (m_Delegate != nullptr)
        m_Delegate->interstitialAdDidUnload(*this);
}

void AdInterstitialAd::ReportActionFinished()
{
    if (m_Delegate != nullptr)
        m_Delegate->interstitialAdActionDidFinish(*this);
}

void AdInterstitialAd::ReportLoaded()
{
    if (m_Delegate != nullptr)
        m_Delegate->interstitialAdDidLoad(*this);
}
