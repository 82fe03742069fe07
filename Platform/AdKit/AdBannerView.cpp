/*
 * Works out the banner's size and forwards reported advertisement events to the delegate, if one
 * is set.
 */
#include "Platform/AdKit/AdBannerView.h"

AdBannerView::AdBannerView(int adType)
    : ShellView(0.0f, 0.0f), m_AdType(adType == kAdTypeMediumRectangle ? kAdTypeMediumRectangle : kAdTypeBanner)
{
}

AdSize AdBannerView::SizeThatFits(float parentWidth, float parentHeight) const
{
    if (m_AdType == kAdTypeMediumRectangle)
        return {300.0f, 250.0f};
    // The parent's height plays no part: a width of 320 gives 320 x 50, and 768 gives 768 x 66.
    return {parentWidth, parentWidth >= 768.0f ? 66.0f : 50.0f};
}

bool AdBannerView::ReportActionBegin(bool willLeaveApplication)
{
    // Without a delegate the action is allowed; otherwise the delegate's answer decides.
    return m_Delegate == nullptr || m_Delegate->bannerViewActionShouldBegin(*this, willLeaveApplication);
}

void AdBannerView::ReportActionFinished()
{
    if (m_Delegate != nullptr)
        m_Delegate->bannerViewActionDidFinish(*this);
}

void AdBannerView::ReportAdLoaded()
{
    if (m_Delegate != nullptr)
        m_Delegate->bannerViewDidLoadAd(*this);
}

void AdBannerView::ReportFailure(const std::string& errorDescription)
{
    if (m_Delegate != nullptr)
        m_Delegate->bannerViewDidFailToReceiveAd(*this, errorDescription);
}
