// The notification centre: posts reach the handlers of their name (and
// sender) in registration order, and the application posts its life cycle
// after telling its delegate.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/ShellApplication.h"

TEST(NotificationCenter, APostReachesTheObserversOfItsNameAndSenderInOrder)
{
    ShellNotificationCenter center;
    std::vector<std::string> heard;
    // These serve only as identities. sender and other both hold 0, so telling them apart depends
    // on their addresses.
    int first = 0, second = 0, third = 0;
    const int sender = 0, other = 0;
    center.AddObserver(&first, "goal", nullptr,
                       [&](const ShellNotification& n) { heard.push_back("first"); });
    center.AddObserver(&second, "goal", &sender,
                       [&](const ShellNotification& n) { heard.push_back("second"); });
    center.AddObserver(&third, "kick", nullptr,
                       [&](const ShellNotification& n) { heard.push_back("third"); });
    // A null sender at registration accepts posts from anyone. This post reaches first and second,
    // the next one only first, and the kick observer hears neither.
    center.Post("goal", &sender);
    center.Post("goal", &other);
    EXPECT_EQ((std::vector<std::string>{"first", "second", "first"}), heard);

    // A handler that removes a later observer: that one hears nothing more.
    heard.clear();
    // third already listens for kick; one observer can be registered for several names.
    center.AddObserver(&third, "goal", nullptr,
                       [&](const ShellNotification& n)
                       {
                           heard.push_back("third");
                           // This runs in the middle of a post. second was registered earlier and
                           // has already heard it, so its entry is still in the log, but
                           // afterwards it has no registrations left.
                           center.RemoveObserver(&second);
                       });
    // Removing first and adding it again below moves it to the end of the order. It then runs
    // after the removal inside third's handler, which shows that the post carries on to the
    // remaining observers.
    center.RemoveObserver(&first);
    const ShellValue info = ShellValue::Text("1-0");
    std::string received;
    // userInfo is null when a post carries no information. This handler writes to received instead
    // of heard, so the log holds only second and third.
    center.AddObserver(&first, "goal", nullptr,
                       [&](const ShellNotification& n)
                       { received = n.userInfo != nullptr ? n.userInfo->AsText() : ""; });
    center.Post("goal", &sender, &info);
    EXPECT_EQ((std::vector<std::string>{"second", "third"}), heard);
    EXPECT_EQ("1-0", received);
    EXPECT_EQ(0, center.GetObserverCount(&second));
}

namespace
{
// Logs each life cycle call and asks the application to end as soon as it is active, so that Run
// returns.
class QuietDelegate : public ShellApplicationDelegate
{
public:
    // Refers to the test's own log, which the notification handlers also write to, so a single
    // list shows the order of both. The log must outlive the delegate.
    std::vector<std::string>& log;
    explicit QuietDelegate(std::vector<std::string>& log) : log(log) {}
    bool applicationDidFinishLaunching(ShellApplication& application) override
    {
        log.push_back("delegate launched");
        return true;
    }
    void applicationDidBecomeActive(ShellApplication& application) override
    {
        log.push_back("delegate active");
        application.RequestTerminate();
    }
    void applicationWillTerminate(ShellApplication& application) override
    {
        log.push_back("delegate terminate");
    }
};
} // namespace

TEST(NotificationCenter, TheApplicationPostsItsLifeCycleAfterTheDelegateHeardIt)
{
    std::vector<std::string> log;
    int listener = 0;
    // The application posts to this shared centre, so the observers are registered here before it
    // runs.
    ShellNotificationCenter& center = ShellNotificationCenter::Default();
    for (const char* name : {kShellDidFinishLaunchingNotification, kShellDidBecomeActiveNotification,
                             kShellWillTerminateNotification})
        center.AddObserver(&listener, name, nullptr,
                           [&](const ShellNotification& n) { log.push_back(n.name); });
    ShellOptions options;
    options.headless = true;
    ShellApplication application(options);
    QuietDelegate delegate(log);
    EXPECT_EQ(0, application.Run(delegate));
    // The default centre outlives this test, and its handlers hold references to the local log, so
    // they must be removed before the test returns.
    center.RemoveObserver(&listener);
    // Each delegate entry comes directly before the notification for the same step.
    EXPECT_EQ((std::vector<std::string>{"delegate launched", "UIApplicationDidFinishLaunchingNotification",
                                        "delegate active", "UIApplicationDidBecomeActiveNotification",
                                        "delegate terminate", "UIApplicationWillTerminateNotification"}),
              log);
}
