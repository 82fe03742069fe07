#pragma once

// Stand-in for the platform's advertisement banner view. There is no
// advertisement service on this machine: the view keeps the geometry the
// engine lays out (centre, bounds, hidden, parent) and shows nothing; the
// service's events (an ad loaded, an action began or finished, a failure)
// reach the delegate only when something reports them through the Report
// calls.

#include "Platform/Shell/ShellView.h"

#include <string>

class AdBannerView;

class AdBannerViewDelegate
{
public:
    virtual ~AdBannerViewDelegate() = default;
    // True lets the action begin.
    virtual bool bannerViewActionShouldBegin(AdBannerView& banner, bool willLeaveApplication) = 0;
    virtual void bannerViewActionDidFinish(AdBannerView& banner) = 0;
    virtual void bannerViewDidLoadAd(AdBannerView& banner) = 0;
    virtual void bannerViewDidFailToReceiveAd(AdBannerView& banner, const std::string& errorDescription) = 0;
};

enum AdBannerType
{
    kAdTypeBanner = 0,
    kAdTypeMediumRectangle = 1,
};

struct AdSize
{
    float width;
    float height;
};

class AdBannerView : public ShellView
{
public:
    // Types other than the medium rectangle make a standard banner.
    explicit AdBannerView(int adType);

    int GetAdType() const { return m_AdType; }
    // The size the banner takes in a parent of that size: a standard banner
    // spans the parent's width, 50 points high (66 from 768 points wide); a
    // medium rectangle is 300 x 250.
    AdSize SizeThatFits(float parentWidth, float parentHeight) const;

    float GetCenterX() const { return m_CenterX; }
    float GetCenterY() const { return m_CenterY; }
    void SetCenter(float x, float y)
    {
        m_CenterX = x;
        m_CenterY = y;
    }
    bool IsHidden() const { return m_Hidden; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }

    ShellView* GetSuperview() const { return m_Superview; }
    void AddToSuperview(ShellView* parent) { m_Superview = parent; }
    void RemoveFromSuperview() { m_Superview = nullptr; }

    AdBannerViewDelegate* GetDelegate() const { return m_Delegate; }
    void SetDelegate(AdBannerViewDelegate* delegate) { m_Delegate = delegate; }

    // The service's events; without a delegate they go nowhere.
    bool ReportActionBegin(bool willLeaveApplication);
    void ReportActionFinished();
    void ReportAdLoaded();
    void ReportFailure(const std::string& errorDescription);

private:
    int m_AdType;
    float m_CenterX = 0.0f;
    float m_CenterY = 0.0f;
    bool m_Hidden = false;
    ShellView* m_Superview = nullptr;
    AdBannerViewDelegate* m_Delegate = nullptr;
};
