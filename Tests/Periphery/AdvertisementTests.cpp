/*
 * Checks where banners are placed, and how banners and interstitial advertisements affect the
 * player and the deferred events. The tests stand in for the platform by calling the Report
 * methods on the views or posting rotation notifications, then look at position, pause state and
 * event fields. The pause state and the deferred events are global, so a test that reads events
 * first assigns a fresh set, and each pause is ended before its test returns.
 */
#include "Classes/Ardyn/ArdynADBanner.h"
#include "Classes/Ardyn/ArdynInterstitialAd.h"
#include "Classes/Ardyn/DeferredPlatformEvents.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Runtime/Player/EngineStartup.h"
#include "Tests/Support/CapturedLog.h"

#include <gtest/gtest.h>

namespace
{
// One row of the layout table. Positions are centres in points, with y growing downwards from the
// top of the parent.
struct BannerLayoutCase
{
    const char* what;
    int adType;
    int layout;
    float parentWidth, parentHeight;
    // Read only by the manual layouts and by place 3 of the rectangle; the other rows pass zeros
    // that have no effect.
    ArdynPoint userCenter;
    // An edge layout puts the centre half a banner from that edge: 480 - 25 = 455 for a standard
    // banner at the bottom, 320 - 150 = 170 for a rectangle at the right.
    ArdynPoint shown;
    // Keeps the x of the shown place, with y at the parent's height plus the banner's: 480 + 50 =
    // 530. The banner's top edge is then half its height below the parent.
    ArdynPoint hidden;
};

class BannerLayout : public ::testing::TestWithParam<BannerLayoutCase>
{
};

// Standard banners are 50 points high below 768 points of width, 66 from
// there; medium rectangles are 300 x 250.
const BannerLayoutCase kBannerLayouts[] = {
    {"standard, lower edge, centre", kAdTypeBanner, 9, 320, 480, {0, 0}, {160, 455}, {160, 530}},
    {"standard, top edge, centre", kAdTypeBanner, 8, 320, 480, {0, 0}, {160, 25}, {160, 530}},
    {"standard, centre and right read as top", kAdTypeBanner, 6, 320, 480, {0, 0}, {160, 25}, {160, 530}},
    {"standard, manual keeps x at the middle", kAdTypeBanner, -1, 320, 480, {40, 300}, {160, 300}, {160, 530}},
    {"standard on a tablet, lower edge", kAdTypeBanner, 1, 768, 1024, {0, 0}, {384, 991}, {384, 1090}},
    {"standard in landscape, lower edge", kAdTypeBanner, 1, 480, 320, {0, 0}, {240, 295}, {240, 370}},
    {"rectangle, centre, right", kAdTypeMediumRectangle, 6, 320, 480, {0, 0}, {170, 240}, {170, 730}},
    {"rectangle, lower edge, left", kAdTypeMediumRectangle, 1, 768, 1024, {0, 0}, {150, 899}, {150, 1274}},
    {"rectangle, top, centre", kAdTypeMediumRectangle, 8, 1024, 768, {0, 0}, {512, 125}, {512, 1018}},
    {"rectangle, place 3 takes the manual centre", kAdTypeMediumRectangle, 15, 320, 480, {70, 90}, {70, 90}, {70, 730}},
    {"rectangle, manual", kAdTypeMediumRectangle, -1, 320, 480, {200, 260}, {200, 260}, {200, 730}},
};

TEST_P(BannerLayout, PlacesTheBannerShownAndHidden)
{
    const BannerLayoutCase& c = GetParam();
    ShellView parent(c.parentWidth, c.parentHeight);
    ArdynADBanner banner(&parent, c.layout, c.adType);
    // Called for every layout, which also shows that the ones with a fixed place ignore the manual
    // centre.
    banner.positionForUserLayout(c.userCenter);

    // A new banner is not visible, so its hidden place can be checked before anything has shown
    // it.
    EXPECT_FALSE(banner.adVisible());
    EXPECT_FLOAT_EQ(c.hidden.x, banner.view().GetCenterX()) << c.what;
    EXPECT_FLOAT_EQ(c.hidden.y, banner.view().GetCenterY()) << c.what;

    banner.showBanner(true);
    EXPECT_TRUE(banner.adVisible());
    EXPECT_FLOAT_EQ(c.shown.x, banner.view().GetCenterX()) << c.what;
    EXPECT_FLOAT_EQ(c.shown.y, banner.view().GetCenterY()) << c.what;

    banner.showBanner(false);
    EXPECT_FLOAT_EQ(c.hidden.y, banner.view().GetCenterY()) << c.what;
}

// Each row becomes a test of its own with a new parent and banner, so adding a row needs no other
// code.
INSTANTIATE_TEST_SUITE_P(Layouts, BannerLayout, ::testing::ValuesIn(kBannerLayouts));

TEST(Banner, StartsBelowItsParentAndANewLayoutMovesItWhenShown)
{
    ShellView parent(320, 480);
    // Without an advertisement type the banner is a standard one, as its height of 50 shows.
    ArdynADBanner banner(&parent, 9);
    // Made hidden, wholly below the parent at the size it takes.
    EXPECT_FLOAT_EQ(530, banner.view().GetCenterY());
    banner.showBanner(true);
    // A banner already shown moves at once, with no second call to showBanner.
    banner.layoutBanner(8);
    EXPECT_FLOAT_EQ(25, banner.view().GetCenterY());
    EXPECT_FLOAT_EQ(320, banner.view().GetBoundsWidth());
    EXPECT_FLOAT_EQ(50, banner.view().GetBoundsHeight());
}

TEST(Banner, HidesWhileTheViewRotatesAndComesBackLaidOutForTheNewSize)
{
    ShellView parent(320, 480);
    ArdynADBanner banner(&parent, 9);
    banner.showBanner(true);

    // The main view announces its rotation to whoever listens.
    ShellNotificationCenter::Default().Post(kArdynViewWillRotate, &parent);
    EXPECT_TRUE(banner.view().IsHidden());
    // The size must change between the two notifications: the banner lays itself out on the second
    // one, from the bounds its parent has by then, giving 480 / 2 = 240 and 320 - 25 = 295.
    parent.SetBounds(480, 320);
    ShellNotificationCenter::Default().Post(kArdynViewDidRotate, &parent);
    EXPECT_FALSE(banner.view().IsHidden());
    EXPECT_FLOAT_EQ(240, banner.view().GetCenterX());
    EXPECT_FLOAT_EQ(295, banner.view().GetCenterY());

    // A banner that is not to be shown stays hidden after the rotation.
    banner.showBanner(false);
    // These do directly what the two notifications set off. The view's hidden flag is separate
    // from the place off screen, and after a rotation it is cleared only for a banner that is to
    // be shown.
    banner.orientationWillChange();
    banner.orientationDidChange();
    EXPECT_TRUE(banner.view().IsHidden());
}

TEST(Banner, AFailedAdMovesTheBannerOffScreenAndIsPrinted)
{
    CapturedLog log;
    ShellView parent(320, 480);
    ArdynADBanner banner(&parent, 9);
    banner.showBanner(true);
    banner.view().ReportFailure("no inventory");
    // A failure has the same effect as hiding the banner: it is no longer visible and returns to
    // 480 + 50 = 530.
    EXPECT_FALSE(banner.adVisible());
    EXPECT_FLOAT_EQ(530, banner.view().GetCenterY());
    EXPECT_EQ(1, log.Count("ADBannerView error: no inventory\n"));
}

TEST(Banner, AnActionInsideTheApplicationPausesTheEngineUntilItFinishes)
{
    ShellView parent(320, 480);
    ArdynADBanner banner(&parent, 9);
    // Events left by an earlier test would spoil the counts below.
    GetDeferredPlatformEvents() = DeferredPlatformEvents();

    // True means that the action leaves the application; the engine is then not paused here. Only
    // an action inside it pauses, until it finishes.
    EXPECT_TRUE(banner.view().ReportActionBegin(true));
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    EXPECT_TRUE(banner.view().ReportActionBegin(false));
    EXPECT_EQ(kPlayerPausedNotified, GetPlayerPause());
    banner.view().ReportActionFinished();
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    EXPECT_EQ(1, GetDeferredPlatformEvents().bannerWasClicked);

    banner.view().ReportAdLoaded();
    banner.view().ReportAdLoaded();
    // Two loads before delivery leave a 1, so the field is a flag and not a count.
    EXPECT_EQ(1, GetDeferredPlatformEvents().bannerWasLoaded);
    // Delivery clears the flags, so an event is not delivered a second time.
    DeliverDeferredPlatformEvents();
    EXPECT_EQ(0, GetDeferredPlatformEvents().bannerWasClicked);
    EXPECT_EQ(0, GetDeferredPlatformEvents().bannerWasLoaded);
}

TEST(Interstitial, WithoutAutoReloadHasNoAdvertisementAfterItIsDismissedUntilReloaded)
{
    ShellView root(320, 480);
    ArdynInterstitialAd ad(&root, false);
    ad.show();
    EXPECT_EQ(kPlayerPausedNotified, GetPlayerPause());
    EXPECT_EQ(&root, ad.view()->GetPresentingView());

    ad.view()->ReportActionFinished();
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    // Dismissal leaves no advertisement behind, so view() is null and must be checked before use.
    EXPECT_EQ(nullptr, ad.view());
    // Showing with nothing loaded must not pause the player, because no advertisement would ever
    // finish and resume it.
    ad.show();
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());

    ad.reloadAD();
    ASSERT_NE(nullptr, ad.view());
    GetDeferredPlatformEvents() = DeferredPlatformEvents();
    ad.view()->ReportLoaded();
    EXPECT_EQ(1, GetDeferredPlatformEvents().interstitialWasLoaded);
    // Clears the load event so that it does not stay pending for later tests.
    GetDeferredPlatformEvents() = DeferredPlatformEvents();
}

TEST(Interstitial, WithAutoReloadAFreshAdvertisementFollowsEveryShowingAndFailure)
{
    CapturedLog log;
    ShellView root(320, 480);
    ArdynInterstitialAd ad(&root, true);
    // Kept so that the unload is reported by the advertisement that was shown; afterwards view()
    // is asked again for the current one.
    AdInterstitialAd* first = ad.view();
    ad.show();
    first->ReportUnload();
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    ASSERT_NE(nullptr, ad.view());
    // The fresh advertisement is ready but not presented; it needs its own call to show.
    EXPECT_EQ(nullptr, ad.view()->GetPresentingView());

    ad.view()->ReportFailure("offline");
    ASSERT_NE(nullptr, ad.view());
    // The delegate must be set again after a failure, or later reports would not reach the
    // ArdynInterstitialAd.
    EXPECT_EQ(&ad, ad.view()->GetDelegate());
    EXPECT_EQ(1, log.Count("ADInterstitialAd error: offline\n"));
}
} // namespace
