/*
 * Checks the in-game web page viewer: its layout, what loading and closing do to the window,
 * status bar and engine pause, and what a failed load displays. The controller gets a virtual
 * window, and the tests act as the user and the network by reporting a button touch or a load
 * failure. The pause state is shared by the whole process, so the fixture sets it back to running
 * after each test.
 */
#include "Classes/UI/WebViewController.h"
#include "Platform/Shell/ShellWindow.h"
#include "Platform/Shell/StatusBar.h"
#include "Runtime/Player/EngineStartup.h"

#include <gtest/gtest.h>

namespace
{
class WebViewControllerTest : public ::testing::Test
{
protected:
    void TearDown() override { SetPlayerPause(kPlayerRunning); }

    std::unique_ptr<ShellWindow> window = ShellWindow::CreateVirtual(320, 480, 1.0f);
};

TEST_F(WebViewControllerTest, IsMadeHiddenWithTheViewAndButtonItNeeds)
{
    WebViewController controller(window.get());
    // Hidden means not attached to a window; both views already exist and have their frames.
    EXPECT_EQ(nullptr, controller.webView().GetWindow());
    EXPECT_EQ(nullptr, controller.closeButton().GetWindow());
    const WebFrame& web = controller.webView().GetFrame();
    // The parts fill a window 480 high: 16 left free at the top, the page from 16 to 448, then the
    // button, 32 high, down to 480.
    EXPECT_EQ((std::vector<float>{0, 16, 320, 432}), (std::vector<float>{web.x, web.y, web.width, web.height}));
    const WebFrame& button = controller.closeButton().GetFrame();
    EXPECT_EQ((std::vector<float>{0, 448, 320, 32}),
              (std::vector<float>{button.x, button.y, button.width, button.height}));
    EXPECT_EQ("Close", controller.closeButton().GetTitle());
    EXPECT_TRUE(controller.webView().ScalesPageToFit());
}

TEST_F(WebViewControllerTest, LoadShowsThePageAndPausesTheGameUntilClosed)
{
    WebViewController controller(window.get());
    controller.load("https://example.org/help");
    EXPECT_EQ(window.get(), controller.webView().GetWindow());
    EXPECT_EQ(window.get(), controller.closeButton().GetWindow());
    EXPECT_EQ("https://example.org/help", controller.webView().GetRequestedURL());
    EXPECT_FALSE(IsStatusBarHidden());
    EXPECT_EQ(kPlayerPausedNotified, GetPlayerPause());

    // The touch on the button closes the viewer just as the direct call to action does further
    // down.
    controller.closeButton().ReportTouchUpInside();
    EXPECT_EQ(nullptr, controller.webView().GetWindow());
    EXPECT_EQ(nullptr, controller.closeButton().GetWindow());
    EXPECT_TRUE(IsStatusBarHidden());
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());

    // It can be shown again.
    controller.load("https://example.org/more");
    EXPECT_EQ(window.get(), controller.webView().GetWindow());
    EXPECT_EQ(kPlayerPausedNotified, GetPlayerPause());
    controller.action();
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
}

TEST_F(WebViewControllerTest, CloseLeavesAGameThatWasPausedBeforeTheViewerPaused)
{
    // The viewer has to remember whether it was the one that paused. If closing simply set the
    // state to running, it would resume a game that something else had paused.
    SetPlayerPause(kPlayerPausedNotified);
    WebViewController controller(window.get());
    controller.load("https://example.org/");
    controller.action();
    EXPECT_EQ(kPlayerPausedNotified, GetPlayerPause());

    // Nor does a Close without a load resume anything.
    WebViewController unused(window.get());
    unused.action();
    EXPECT_EQ(kPlayerPausedNotified, GetPlayerPause());
}

TEST_F(WebViewControllerTest, AFailedLoadShowsTheEscapedErrorInTheSameViewAndCloseStillWorks)
{
    WebViewController controller(window.get());
    controller.load("https://example.org/");
    controller.webView().ReportLoadFailed("bad <script>alert('x')</script> & \"more\"");
    // The error text goes into markup, so its special characters become entities. The ampersand
    // must not be replaced after the others, or the one in &lt; would itself be escaped.
    EXPECT_EQ("<html><center><font size=+5 color='red'>An error occurred:<br>"
              "bad &lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;more&quot;"
              "</font></center></html>",
              controller.webView().GetLoadedHTML());
    EXPECT_EQ("", controller.webView().GetRequestedURL());
    // The error replaces the page in the view already on screen, so the close button remains the
    // way out and still resumes the game.
    EXPECT_EQ(window.get(), controller.webView().GetWindow());

    controller.closeButton().ReportTouchUpInside();
    EXPECT_EQ(nullptr, controller.webView().GetWindow());
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
}
} // namespace
