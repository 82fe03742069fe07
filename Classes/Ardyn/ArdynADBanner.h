#pragma once

// One advertisement banner in a parent view, placed by a layout code or at
// a centre given by scripts. It is made hidden below its parent and moves
// into place when shown; it hides while the view rotates, pauses the engine
// while the user is inside an advertisement and turns clicks and loads into
// deferred script events. Main thread only.

#include "Platform/AdKit/AdBannerView.h"

class ShellView;

// Layout codes: bits 0-1 the vertical place, bits 2-3 the horizontal place.
enum ArdynADBannerLayout
{
    kBannerLayoutManual = -1,
    kBannerPlaceTop = 0,
    kBannerPlaceBottom = 1,
    kBannerPlaceVerticalCenter = 2,
    kBannerPlaceLeft = 0 << 2,
    kBannerPlaceRight = 1 << 2,
    kBannerPlaceHorizontalCenter = 2 << 2,
};

struct ArdynPoint
{
    float x;
    float y;
};

class ArdynADBanner : public AdBannerViewDelegate
{
public:
    ArdynADBanner(ShellView* parent, int layout, int adType = kAdTypeBanner);
    ~ArdynADBanner() override;
    ArdynADBanner(const ArdynADBanner&) = delete;
    ArdynADBanner& operator=(const ArdynADBanner&) = delete;

    void layoutBanner(int layout);
    void positionForUserLayout(ArdynPoint center);
    void showBanner(bool show);
    AdBannerView& view() { return *_view; }
    bool adVisible() const { return _showingBanner != 0; }

    // The main view's "kArdynViewWillRotate" and "kArdynViewDidRotate".
    void orientationWillChange();
    void orientationDidChange();

    bool bannerViewActionShouldBegin(AdBannerView& banner, bool willLeaveApplication) override;
    void bannerViewActionDidFinish(AdBannerView& banner) override;
    void bannerViewDidLoadAd(AdBannerView& banner) override;
    void bannerViewDidFailToReceiveAd(AdBannerView& banner, const std::string& errorDescription) override;

private:
    float layoutXImpl(const ShellView& parent) const;
    float layoutYImpl(const ShellView& parent) const;
    void layoutBannerImpl();
    // The banner draws the same in every orientation.
    void orientBannerImpl(int interfaceOrientation) {}

    AdBannerView* _view;
    ArdynPoint _userLayoutCenter = {0.0f, 0.0f};
    int _bannerLayout;
    uint8_t _showingBanner = 0;
};
