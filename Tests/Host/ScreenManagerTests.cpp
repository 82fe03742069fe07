/*
 * Checks how the screen manager turns resolution and orientation requests, and the shape of the
 * view, into the size and orientation it reports. The tests play the host's part: they pass view
 * sizes to UpdateScreenFromView, make requests as a game would, and read the outcome through the
 * getters. What was requested and what is reported are kept apart, and a request is turned to the
 * orientation in force when it is read. The last test uses the base ScreenManager, where requests
 * wait until ApplyPendingRequests is called.
 */
#include "Classes/Ardyn/ScreenManagerIPhone.h"
#include "Classes/Ardyn/SystemFunctions.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Tests/Support/CapturedLog.h"

#include <gtest/gtest.h>

namespace
{
struct Size
{
    int width, height;
    bool operator==(const Size& other) const { return width == other.width && height == other.height; }
};
// Lets a failed comparison print a size as 480x320 instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const Size& size)
{
    return out << size.width << "x" << size.height;
}

Size Reported(const ScreenManager& screen)
{
    return {screen.GetWidth(), screen.GetHeight()};
}

Size Requested(const ScreenManagerIPhone& screen)
{
    Size size;
    screen.GetRequestedRenderSize(size.width, size.height);
    return size;
}
} // namespace

TEST(ScreenManagerTest, ARequestedResolutionTurnsToFitTheOrientation)
{
    ScreenManagerIPhone screen;
    screen.UpdateScreenFromView(640, 960, ScreenManager::kPortrait);
    EXPECT_EQ((Size{640, 960}), Reported(screen));
    screen.RequestOrientation(ScreenManager::kAutoRotation);
    screen.RequestResolution(480, 320, 1, 60);
    // The view is still portrait, so the sides of the 480x320 request are swapped. The request
    // itself is kept: once the view below is landscape, the same request reads 480x320 without
    // being made again.
    EXPECT_EQ((Size{320, 480}), Requested(screen));
    screen.UpdateScreenFromView(960, 640, ScreenManager::kLandscapeLeft);
    EXPECT_EQ((Size{480, 320}), Requested(screen));
    EXPECT_EQ((Size{480, 320}), Reported(screen));
    EXPECT_EQ(ScreenManager::kLandscapeLeft, screen.GetScreenOrientation());

    // A forced portrait orientation turns it back.
    screen.RequestOrientation(ScreenManager::kPortraitUpsideDown);
    // The view is still 960x640 here; the forced orientation alone decides how the request is
    // turned.
    EXPECT_EQ((Size{320, 480}), Requested(screen));

    // No size (0 or less) is no request.
    screen.RequestResolution(0, 480, -1, -1);
    EXPECT_EQ((Size{480, 320}), Requested(screen)); // the reported size
    CapturedLog log;
    screen.RequestMainScreenResolution(1024, 768);
    EXPECT_EQ(1, log.Count("Requesting Resolution: 1024x768"));
    // This request replaces the refused one and is turned as well, since the forced portrait
    // orientation still holds.
    EXPECT_EQ((Size{768, 1024}), Requested(screen));
}

TEST(ScreenManagerTest, TheViewsShapeOverridesAnOrientationThatDoesNotFitIt)
{
    struct Case
    {
        Size view;
        // Orientations 1 and 2 are upright, 3 and 4 are landscape. A misfit moves to a fixed
        // partner, and the way back is not the same: 1 becomes 3 in a wide view, but 3 becomes 2
        // in a tall one. A square view fits all of them, so 3 stays 3.
        int reported;
        int expected;
    } cases[] = {
        {{1024, 768}, 1, 3}, {{1024, 768}, 2, 4}, {{768, 1024}, 3, 2}, {{768, 1024}, 4, 1},
        {{768, 1024}, 1, 1}, {{1024, 768}, 4, 4}, {{600, 600}, 3, 3},
    };
    for (const Case& c : cases)
    {
        ScreenManagerIPhone screen;
        screen.UpdateScreenFromView(c.view.width, c.view.height, c.reported);
        EXPECT_EQ(c.expected, screen.GetScreenOrientation()) << c.view << " reported " << c.reported;
        Size pixels;
        screen.GetViewPixelSize(pixels.width, pixels.height);
        EXPECT_EQ(c.view, pixels);
    }
    CapturedLog log;
    ScreenManagerIPhone screen;
    screen.SetScreenOrientation(3);
    EXPECT_EQ(1, log.Count("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation"));
    // The call only logs; the orientation stays at the 1 a new manager starts with.
    EXPECT_EQ(1, screen.GetScreenOrientation());
}

TEST(ScreenManagerTest, OrientationMasksOfferedToTheRootViewController)
{
    struct Case
    {
        // These numbers are not the ones the manager uses: default 0 requests orientation 1, 2
        // requests 4, and 4 requests 5, which is auto-rotation.
        int defaultOrientation;
        bool portrait, upsideDown, right, left;
        // One bit for each orientation, 1 shifted left by its number: orientation 4 gives 16, and
        // all four together give 2 + 4 + 8 + 16 = 30. The four permissions count only under
        // auto-rotation; a fixed orientation offers its own bit alone, even with all of them set.
        unsigned supported;
        bool autorotate;
        int requested;
    } cases[] = {
        {0, true, true, true, true, 2, false, 1},   {1, true, true, true, true, 4, false, 2},
        {2, true, true, true, true, 16, false, 4},  {3, true, true, true, true, 8, false, 3},
        {4, true, false, true, false, 2 | 16, true, 5}, {4, false, true, false, true, 4 | 8, true, 5},
        {4, true, true, true, true, 30, true, 5},
    };
    for (const Case& c : cases)
    {
        // The settings are shared by the whole process and the calls below do not get the
        // permissions as arguments, so each row writes all four first.
        PlayerSettings& settings = GetPlayerSettings();
        settings.allowedAutorotateToPortrait = c.portrait;
        settings.allowedAutorotateToPortraitUpsideDown = c.upsideDown;
        settings.allowedAutorotateToLandscapeRight = c.right;
        settings.allowedAutorotateToLandscapeLeft = c.left;
        ScreenManagerIPhone screen;
        InitializeScreenManager(screen);
        ApplyDefaultOrientation(screen, c.defaultOrientation);
        EXPECT_EQ(c.requested, screen.GetRequestedOrientation()) << c.defaultOrientation;
        EXPECT_EQ(c.supported, screen.SupportedInterfaceOrientations()) << c.defaultOrientation;
        EXPECT_EQ(c.autorotate, screen.ShouldAutorotate()) << c.defaultOrientation;
    }
    ScreenManagerIPhone screen;
    ApplyDefaultOrientation(screen, 9); // changes nothing
    EXPECT_EQ(1, screen.GetRequestedOrientation());
    EXPECT_TRUE(PrefersStatusBarHidden());
}

TEST(ScreenManagerTest, TheSleepTimeoutIsTheIdleTimer)
{
    ScreenManagerIPhone screen;
    screen.SetSleepTimeout(-1);
    EXPECT_EQ(-1, screen.GetSleepTimeout());
    // This query takes no manager: the timeout set on one acts beyond that object.
    EXPECT_FALSE(IsScreenSleepAllowed());
    screen.SetSleepTimeout(30);
    // The value set does not read back as given: 30 comes back as 15, while -1 above is kept.
    EXPECT_EQ(15, screen.GetSleepTimeout());
    EXPECT_TRUE(IsScreenSleepAllowed());
    EXPECT_EQ(60, screen.GetCurrentResolution().refreshRate);
}

TEST(ScreenManagerTest, PendingRequestsApplyOncePerFrame)
{
    // The base manager: requests are applied through SetResolutionImmediate.
    ScreenManager screen;
    EXPECT_FALSE(screen.ApplyPendingRequests());
    screen.RequestResolution(800, 600, -1, -1);
    EXPECT_TRUE(screen.ApplyPendingRequests());
    // Applying uses the request up, so a second call without a new one finds nothing to do.
    EXPECT_FALSE(screen.ApplyPendingRequests());
    screen.RequestResolution(-1, -1, 1, -1); // only full screen, which differs
    EXPECT_TRUE(screen.ApplyPendingRequests());
    // This also shows that applying the request above did not make the base manager full screen;
    // otherwise 0 would be a change and be applied.
    screen.RequestResolution(-1, -1, 0, -1); // not full screen already
    EXPECT_FALSE(screen.ApplyPendingRequests());
    // Rounds to the nearest pixel: cutting off would give 799 for the width, rounding up 601 for
    // the height.
    screen.SetWindowSizeRounded(799.6f, 600.4f);
    EXPECT_EQ(800, screen.GetWidth());
    EXPECT_EQ(600, screen.GetHeight());
}
