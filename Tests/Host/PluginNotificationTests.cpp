// Render plug-in delegates, the application's notifications, the
// notification store and the launch screen's rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Ardyn/GlesHelper.h"
#include "Classes/Ardyn/NotificationStore.h"
#include "Classes/ArdynAppController.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/UI/SplashScreen.h"
#include "Platform/Shell/NotificationCenter.h"

namespace
{
// Notes every hook and notification it gets, answering the ones it is
// given.
class RecordingDelegate : public RenderPluginDelegate
{
public:
    // The log is held by reference and must outlive the delegate, so the tests declare it first.
    // It can then be read after the delegate is gone, and several delegates can share it to show
    // their relative order.
    RecordingDelegate(std::vector<std::string>& log, const char* name,
                      std::vector<RenderPluginSelector> answers, bool answersBecomeActive)
        : m_Log(log), m_Name(name), m_Answers(answers), m_BecomeActive(answersBecomeActive)
    {
    }
    // The display hook is always answered; any other hook counts only if it was listed. The
    // overrides below exist in either case, so an entry for an unlisted hook would mean that the
    // sender did not ask first.
    bool RespondsTo(RenderPluginSelector selector) const override
    {
        if (selector == kRenderPluginMainDisplayInited)
            return true;
        for (RenderPluginSelector answered : m_Answers)
            if (answered == selector)
                return true;
        return false;
    }
    // Only the become-active notification can be answered, and only when the constructor was told
    // so; every other life cycle selector is refused.
    bool RespondsToLifeCycle(LifeCycleSelector selector) const override
    {
        return m_BecomeActive && selector == kDidBecomeActive;
    }
    void mainDisplayInited(ArdynRenderingSurface* surface) override
    {
        // The base class handles the surface first. The tests later read it back from
        // mainDisplaySurface, so an override that skipped this call would lose it.
        RenderPluginDelegate::mainDisplayInited(surface);
        Note("inited");
    }
    // Only the call is noted. The parameters are not touched, as the host sequence passes none.
    void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override { Note("before"); }
    void onAfterMainDisplaySurfaceRecreate() override { Note("after"); }
    void onOrientationChange(int orientation) override { Note("orientation " + std::to_string(orientation)); }
    void onFrameResolved() override { Note("resolved"); }
    void didBecomeActive(const ShellNotification& notification) override { Note("active"); }

private:
    // Entries read as name, space, event, for example "full orientation 3", which lets one log
    // hold the calls of several delegates.
    void Note(const std::string& what) { m_Log.push_back(m_Name + " " + what); }
    std::vector<std::string>& m_Log;
    std::string m_Name;
    std::vector<RenderPluginSelector> m_Answers;
    bool m_BecomeActive;
};

// Sends the hooks in a fixed order, which the expected logs rely on. The before-recreate hook gets
// a null argument and the orientation hook gets 3. mainDisplayInited is not part of it; the tests
// call that themselves.
void SendHostSequence()
{
    SendToRenderDelegateWithArg(kRenderPluginOnBeforeMainDisplaySurfaceRecreate, 0);
    SendToRenderDelegate(kRenderPluginOnAfterMainDisplaySurfaceRecreate);
    SendToRenderDelegateWithArg(kRenderPluginOnOrientationChange, 3);
    SendToRenderDelegate(kRenderPluginOnFrameResolved);
}
} // namespace

TEST(RenderPluginDelegates, ADelegateGetsOnlyTheHooksAndNotificationsItAnswers)
{
    std::vector<std::string> log;
    ArdynRenderingSurface surface;
    {
        // This delegate lists no hooks, so the whole sequence and the posted notification must
        // leave just the "inited" entry. As it wants no life cycle notification either, the centre
        // holds no observer for it. The inner scope destroys it before the checks that follow.
        RecordingDelegate minimal(log, "minimal", {}, false);
        SetRenderDelegate(&minimal);
        GetRenderDelegate()->mainDisplayInited(&surface);
        SendHostSequence();
        ShellNotificationCenter::Default().Post(kShellDidBecomeActiveNotification, nullptr);
        EXPECT_EQ(&surface, minimal.mainDisplaySurface);
        EXPECT_EQ(0, ShellNotificationCenter::Default().GetObserverCount(&minimal));
    }
    EXPECT_EQ(nullptr, GetRenderDelegate()) << "a destroyed delegate is no longer the render delegate";
    EXPECT_EQ((std::vector<std::string>{"minimal inited"}), log);

    log.clear();
    {
        RecordingDelegate full(log, "full",
                               {kRenderPluginOnBeforeMainDisplaySurfaceRecreate,
                                kRenderPluginOnAfterMainDisplaySurfaceRecreate,
                                kRenderPluginOnOrientationChange, kRenderPluginOnFrameResolved},
                               true);
        SetRenderDelegate(&full);
        full.mainDisplayInited(&surface);
        SendHostSequence();
        // Two posts give two "active" entries, so a delegate stays registered after its first
        // notification. The resign-active post adds nothing because the delegate does not answer
        // it.
        ShellNotificationCenter::Default().Post(kShellDidBecomeActiveNotification, nullptr);
        ShellNotificationCenter::Default().Post(kShellDidBecomeActiveNotification, nullptr);
        ShellNotificationCenter::Default().Post(kShellWillResignActiveNotification, nullptr);
    }
    EXPECT_EQ((std::vector<std::string>{"full inited", "full before", "full after", "full orientation 3",
                                        "full resolved", "full active", "full active"}),
              log);
    // Gone with the delegate.
    ShellNotificationCenter::Default().Post(kShellDidBecomeActiveNotification, nullptr);
    // One display entry, four hooks and two activations make seven. The post after the scope must
    // not add an eighth: the destroyed delegate may no longer be called.
    EXPECT_EQ(7u, log.size());
}

// The hooks go out one at a time, and each visits the elements in array order. Both elements
// therefore note the orientation before the first notes the resolved frame. No element answers the
// two recreate hooks, so they leave no entry.
TEST(RenderPluginDelegates, TheArrayDelegateForwardsEachHookToItsElementsInOrder)
{
    std::vector<std::string> log;
    RecordingDelegate first(log, "first", {kRenderPluginOnFrameResolved, kRenderPluginOnOrientationChange},
                            false);
    RecordingDelegate second(log, "second", {kRenderPluginOnOrientationChange}, false);
    // Declared after its elements, the array is destroyed before them and never points to a dead
    // delegate.
    RenderPluginArrayDelegate array;
    array.delegateArray = {&first, &second};
    SetRenderDelegate(&array);
    ArdynRenderingSurface surface;
    array.mainDisplayInited(&surface);
    SendHostSequence();
    // Takes the array out of the global slot while it and its elements are still alive.
    SetRenderDelegate(nullptr);
    EXPECT_EQ(&surface, second.mainDisplaySurface);
    EXPECT_EQ((std::vector<std::string>{"first inited", "second inited", "first orientation 3",
                                        "second orientation 3", "first resolved"}),
              log);
}

namespace
{
// Records what an application listener receives. It answers two selectors, so other application
// events pass it by. Names are kept for both kinds in one list, which shows their order, but the
// contents only for opened URLs.
class UrlListener : public AppDelegateListener
{
public:
    std::vector<ShellValue> urls;
    std::vector<std::string> names;
    bool RespondsToAppDelegate(AppDelegateSelector selector) const override
    {
        return selector == kOnOpenURL || selector == kDidReceiveRemoteNotification;
    }
    void onOpenURL(const ShellNotification& notification) override
    {
        names.push_back(notification.name);
        // Copies the dictionary, so it can be compared after the controller's call has returned.
        // An opened URL must come with user info, as the pointer is dereferenced without a check.
        urls.push_back(*notification.userInfo);
    }
    void didReceiveRemoteNotification(const ShellNotification& notification) override
    {
        names.push_back(notification.name);
    }
};
} // namespace

TEST(ApplicationNotifications, PostsReachTheirObserversByNameAndOpenedURLsCarryOnlyTheGivenKeys)
{
    // The store is shared by all tests in the process; entries left by another test would upset
    // the count checked at the end.
    ClearNotificationStore();
    ArdynAppController controller;
    UrlListener listener;
    AddAppDelegateListener(&listener);
    const std::string source = "com.example.mail";
    // With neither source nor annotation, the dictionary holds just "url". The second call adds
    // "sourceApplication"; keys for missing values are left out and not stored as null.
    EXPECT_TRUE(controller.openURL("ardyn://match/3", nullptr, nullptr));
    EXPECT_TRUE(controller.openURL("https://example.org/", &source, nullptr));
    ShellValue payload = ShellValue::MakeDictionary();
    payload.Set("aps", ShellValue::MakeDictionary({{"alert", ShellValue::Text("Goal!")}}));
    controller.didReceiveRemoteNotification(payload);
    // The listener is a local while the centre is shared, so it has to be taken out before it goes
    // out of scope.
    ShellNotificationCenter::Default().RemoveObserver(&listener);

    ASSERT_EQ(2u, listener.urls.size());
    EXPECT_EQ(ShellValue::MakeDictionary({{"url", ShellValue::Text("ardyn://match/3")}}), listener.urls[0]);
    EXPECT_EQ(ShellValue::MakeDictionary({{"url", ShellValue::Text("https://example.org/")},
                                          {"sourceApplication", ShellValue::Text(source)}}),
              listener.urls[1]);
    EXPECT_EQ((std::vector<std::string>{"kArdynOnOpenURL", "kArdynOnOpenURL",
                                        "kArdynDidReceiveRemoteNotification"}),
              listener.names);
    // The controller does two things with a remote payload: it posts it to the listeners and keeps
    // a parsed record in the store, whose body comes from the alert text under "aps".
    ASSERT_EQ(1u, GetRemoteNotifications().size());
    EXPECT_EQ("Goal!", GetRemoteNotifications()[0]->alertBody);
    ClearNotificationStore();
}

TEST(NotificationStore, RemotePayloadsAreReadFieldByField)
{
    using D = ShellValue::Dictionary;
    const ShellValue text = ShellValue::Text("Kick-off");
    struct Case
    {
        const char* what;
        ShellValue payload;
        std::string body;
        // True unless a nested alert sets "show-view" to false; a missing or badly typed alert
        // leaves it true.
        bool hasAction;
        int badge;
        std::string sound;
        // What is left of the payload once "aps" is taken out, or a default value if no custom key
        // remains.
        ShellValue userInfo;
    };
    // Each field is read on its own, so a value of the wrong type leaves that field at its default
    // and does not reject the payload. An "aps" that is no dictionary is still kept out of the
    // user info: with {"aps": text, "id": 1} only "id" remains. A payload that is no dictionary at
    // all gives a record of defaults.
    const Case cases[] = {
        {"plain alert",
         ShellValue::MakeDictionary(D{{"aps", ShellValue::MakeDictionary(D{{"alert", text}})}}), "Kick-off",
         true, 0, "", ShellValue()},
        {"nested alert without a body",
         ShellValue::MakeDictionary(D{
             {"aps", ShellValue::MakeDictionary(D{
                         {"alert", ShellValue::MakeDictionary(D{{"show-view", ShellValue::Boolean(false)}})},
                         {"badge", ShellValue::Integer(4)},
                         {"sound", ShellValue::Text("whistle.caf")}})}}),
         "", false, 4, "whistle.caf", ShellValue()},
        {"nested alert with a body",
         ShellValue::MakeDictionary(
             D{{"aps",
                ShellValue::MakeDictionary(D{{"alert", ShellValue::MakeDictionary(D{{"body", text}})}})}}),
         "Kick-off", true, 0, "", ShellValue()},
        {"custom keys only",
         ShellValue::MakeDictionary(D{{"match", ShellValue::Integer(7)}, {"team", ShellValue::Text("blue")}}),
         "", true, 0, "",
         ShellValue::MakeDictionary(
             D{{"match", ShellValue::Integer(7)}, {"team", ShellValue::Text("blue")}})},
        {"wrong types keep the defaults",
         ShellValue::MakeDictionary(
             D{{"aps", ShellValue::MakeDictionary(D{{"alert", ShellValue::Integer(3)},
                                                    {"badge", ShellValue::Text("many")},
                                                    {"sound", ShellValue::Integer(1)}})}}),
         "", true, 0, "", ShellValue()},
        {"aps that is no dictionary",
         ShellValue::MakeDictionary(D{{"aps", text}, {"id", ShellValue::Integer(1)}}), "", true, 0, "",
         ShellValue::MakeDictionary(D{{"id", ShellValue::Integer(1)}})},
        {"a payload that is no dictionary", text, "", true, 0, "", ShellValue()},
    };
    for (const Case& c : cases)
    {
        // Names the case in every failure message of this pass, since the comparisons themselves
        // do not say which payload was used.
        SCOPED_TRACE(c.what);
        const RemoteNotificationRecord record = ParseRemoteNotification(c.payload);
        EXPECT_EQ(c.body, record.alertBody);
        EXPECT_EQ(c.hasAction, record.hasAction);
        EXPECT_EQ(c.badge, record.badge);
        EXPECT_EQ(c.sound, record.soundName);
        EXPECT_EQ(c.userInfo, record.userInfo);
    }
}

TEST(NotificationStore, KeepsWhatArrivedInOrderWithTheTokenAndTheErrorText)
{
    ClearNotificationStore();
    // A missing token is a null pointer, while a missing error is an empty string, so callers have
    // to test the two differently.
    EXPECT_EQ(nullptr, GetDeviceToken());
    EXPECT_EQ("", GetRemoteNotificationError());
    StoreLocalNotification(ShellValue::MakeDictionary({{"alertBody", ShellValue::Text("one")}}));
    StoreLocalNotification(ShellValue::MakeDictionary({{"alertBody", ShellValue::Text("two")}}));
    ASSERT_EQ(2u, GetLocalNotifications().size());
    EXPECT_EQ("two", GetLocalNotifications()[1]->notification.Find("alertBody")->AsText());
    StoreDeviceToken({1, 2, 3});
    // A new token replaces the old one: only {9} remains and nothing of {1, 2, 3}.
    StoreDeviceToken({9});
    ASSERT_NE(nullptr, GetDeviceToken());
    EXPECT_EQ((std::vector<uint8_t>{9}), *GetDeviceToken());
    // Without a "localizedDescription" the stored text falls back to "unknown error", so a failure
    // can be told from the empty string that means none.
    StoreRemoteNotificationError(ShellValue::MakeDictionary());
    EXPECT_EQ("unknown error", GetRemoteNotificationError());
    StoreRemoteNotificationError(
        ShellValue::MakeDictionary({{"localizedDescription", ShellValue::Text("no network")}}));
    EXPECT_EQ("no network", GetRemoteNotificationError());
    ClearNotificationStore();

    // The indices run from 0 to 10. An unknown name gives -1, and index 11, one past the end,
    // gives an empty string.
    EXPECT_EQ(0, CalendarIdentifierToIndex("gregorian"));
    EXPECT_EQ(10, CalendarIdentifierToIndex("iso8601"));
    EXPECT_EQ(-1, CalendarIdentifierToIndex("martian"));
    EXPECT_EQ("islamic-civil", CalendarIndexToIdentifier(5));
    EXPECT_EQ("", CalendarIndexToIdentifier(11));
}

TEST(LaunchScreen, TheLaunchImageIsNamedForTheDeviceOrientationAndScreen)
{
    SupportedOrientationFlags all;
    all.portrait = all.landscapeLeft = all.landscapeRight = true;
    // Setting one flag is enough because the others start out false.
    SupportedOrientationFlags landscapeOnly;
    landscapeOnly.landscapeLeft = true;
    SupportedOrientationFlags portraitOnly;
    portraitOnly.portrait = true;
    struct Case
    {
        bool os70, iPad;
        float height, scale;
        const SupportedOrientationFlags* flags;
        int orientation;
        const char* name;
    };
    // The name grows from "LaunchImage": "-700" for os70, "-568h" for a 568-point phone, a
    // direction for the iPad, "@2x" at scale 2, then "~ipad". A phone's name ignores the
    // orientation. On the iPad an unsupported orientation gives way to a supported one:
    // orientation 4 with portrait only yields "-Portrait", and orientation 1 with landscape only
    // yields "-Landscape".
    const Case cases[] = {
        {true, false, 568, 2, &all, 1, "LaunchImage-700-568h@2x"},
        {false, false, 480, 1, &all, 3, "LaunchImage"},
        {false, true, 1024, 2, &all, 3, "LaunchImage-Landscape@2x~ipad"},
        {false, true, 1024, 1, &portraitOnly, 4, "LaunchImage-Portrait~ipad"},
        {true, true, 1024, 1, &landscapeOnly, 1, "LaunchImage-700-Landscape~ipad"},
        {false, false, 568, 1, &all, 1, "LaunchImage-568h"},
    };
    for (const Case& c : cases)
    {
        LaunchImageDevice device;
        device.os70 = c.os70;
        device.iPad = c.iPad;
        device.screenHeightPoints = c.height;
        device.scale = c.scale;
        EXPECT_EQ(c.name, LaunchImageName(device, *c.flags, c.orientation));
    }
}

TEST(LaunchScreen, SupportedOrientationsComeFromTheBundleSettings)
{
    ShellValue info = ShellValue::MakeDictionary();
    info.Set("UISupportedInterfaceOrientations",
             ShellValue::MakeArray({ShellValue::Text("UIInterfaceOrientationPortrait"),
                                    ShellValue::Text("UIInterfaceOrientationLandscapeRight"),
                                    ShellValue::Text("UIInterfaceOrientationLandscapeLeft")}));
    const SupportedOrientationFlags flags = ReadSupportedOrientationFlags(info);
    // The mask has one bit per orientation, at the position of its number: 2 for portrait plus 8
    // and 16 for the two landscapes make 26. Upside down would add 4, but it is not listed.
    EXPECT_EQ(26u, SupportedInterfaceOrientationsMask(flags));
    EXPECT_TRUE(flags.autorotate);
    EXPECT_TRUE(SplashShouldAutorotate(flags, 3));
    // Orientation 2 is refused because the bundle does not list it, and 7 because it is no known
    // orientation.
    EXPECT_FALSE(SplashShouldAutorotate(flags, 2));
    EXPECT_FALSE(SplashShouldAutorotate(flags, 7));
    // Settings without an orientation list give no autorotation and are not treated as allowing
    // everything.
    EXPECT_FALSE(ReadSupportedOrientationFlags(ShellValue::MakeDictionary()).autorotate);
}

TEST(LaunchScreen, OrientationsConvertAndViewsTurnByTheirTransforms)
{
    unsigned mask = 0;
    EXPECT_EQ(3, ConvertToScreenOrientation(3, &mask));
    // Here the bit sits one lower than the orientation's number: 3 gives 1 << 2 = 4. The unknown 9
    // falls back to orientation 1 and its mask 1.
    EXPECT_EQ(4u, mask);
    EXPECT_EQ(1, ConvertToScreenOrientation(9, &mask));
    EXPECT_EQ(1u, mask);
    EXPECT_EQ(1, ConvertToInterfaceOrientation(0));
    EXPECT_EQ(4, ConvertToInterfaceOrientation(4));

    const AffineTransform half = TransformForOrientation(2);
    // The transforms are rotations, with the cosine in a and d and the sine in b. A half turn
    // gives -1 for a and d; quarter turns give b = 1 for orientation 3 and -1 for 4. An unknown
    // orientation yields the identity. The tolerance is there because sines and cosines of these
    // angles are not exact in floating point.
    EXPECT_NEAR(-1.0f, half.a, 1e-6f);
    EXPECT_NEAR(-1.0f, half.d, 1e-6f);
    EXPECT_NEAR(1.0f, TransformForOrientation(3).b, 1e-6f);
    EXPECT_NEAR(-1.0f, TransformForOrientation(4).b, 1e-6f);
    EXPECT_FLOAT_EQ(1.0f, TransformForOrientation(7).a);
    // Turning from an orientation to itself must cancel out to the identity, even when that
    // orientation is itself a quarter turn.
    const AffineTransform between = TransformBetweenOrientations(3, 3);
    EXPECT_NEAR(1.0f, between.a, 1e-6f);
    EXPECT_NEAR(0.0f, between.b, 1e-6f);

    OrientedView view;
    view.boundsWidth = 320;
    view.boundsHeight = 480;
    // Portrait upside down from the identity: a half turn, the same extent.
    const OrientedView upsideDown = OrientViewForOrientation(1, view, 2, true);
    EXPECT_NEAR(-1.0f, upsideDown.transform.a, 1e-6f);
    EXPECT_NEAR(320.0f, upsideDown.boundsWidth, 1e-3f);
    EXPECT_NEAR(480.0f, upsideDown.boundsHeight, 1e-3f);
    // A quarter turn swaps the bounds.
    const OrientedView landscape = OrientViewForOrientation(1, view, 3, false);
    EXPECT_NEAR(480.0f, landscape.boundsWidth, 1e-3f);
    EXPECT_NEAR(320.0f, landscape.boundsHeight, 1e-3f);
}

TEST(LaunchScreen, TheIndicatorShowsOnlyForAStyleAndSitsInTheMiddle)
{
    ShowSplashScreen(nullptr);
    ASSERT_NE(nullptr, SplashScreen::Instance());
    // The bounds are set before the indicator is shown, because its centre is worked out from
    // them: 200 / 2 = 100 and 100 / 2 = 50.
    SplashScreen::Instance()->view.boundsWidth = 200;
    SplashScreen::Instance()->view.boundsHeight = 100;
    // A style of -1 means no indicator, so no instance may be created. Style 0 is a real style,
    // and a check for non-zero would wrongly drop it.
    ShowActivityIndicator(SplashScreen::Instance(), -1);
    EXPECT_EQ(nullptr, ActivityIndicator::Instance());
    ShowActivityIndicator(SplashScreen::Instance(), 0);
    ASSERT_NE(nullptr, ActivityIndicator::Instance());
    EXPECT_EQ(0, ActivityIndicator::Instance()->style);
    EXPECT_TRUE(ActivityIndicator::Instance()->animating);
    EXPECT_FLOAT_EQ(100.0f, ActivityIndicator::Instance()->center[0]);
    EXPECT_FLOAT_EQ(50.0f, ActivityIndicator::Instance()->center[1]);
    // The indicator goes before the splash screen it was shown on; afterwards neither instance
    // remains for later tests.
    HideActivityIndicator();
    HideSplashScreen();
    EXPECT_EQ(nullptr, ActivityIndicator::Instance());
    EXPECT_EQ(nullptr, SplashScreen::Instance());
}
