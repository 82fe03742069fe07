/*
 * Drives the on-screen keyboard from both ends: the tests open it through the script and engine
 * calls, then type, delete, confirm or cancel through the shell's system keyboard. One
 * KeyboardDelegate instance sits between the two, so text typed into the shell comes back through
 * GetKeyboardText and the state checks. The expected rectangles are in points and follow from the
 * size of the fixture's view. The delegate and the shell keyboard are shared by the whole process,
 * so the fixture attaches a view before each test and takes everything down after it.
 */
#include "Classes/Ardyn/ScreenMetrics.h"
#include "Classes/UI/ArdynView.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/Shell/ShellView.h"
#include "Platform/Shell/TextInput.h"
#include "Runtime/Player/OnScreenKeyboard.h"

#include <gtest/gtest.h>

namespace
{
// A 320 x 480 point portrait view at one pixel per point (160 dpi).
class KeyboardTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The same view goes to the application and to the shell keyboard, since the delegate's
        // layout and the keyboard's frame have to refer to one coordinate space.
        SetArdynView(&view);
        ShellKeyboard::Shared().SetMainView(&view);
        ResetScreenDPI();
    }
    void TearDown() override
    {
        // The delegate goes first, while the view its input sits in still exists. Both view
        // pointers are then cleared, because the view is a member of the fixture and dies with it.
        KeyboardDelegate::Destroy();
        ShellKeyboard::Shared().SetMainView(nullptr);
        SetArdynView(nullptr);
        ResetScreenDPI();
    }

    static KeyboardDelegate& Keyboard() { return KeyboardDelegate::Instance(); }
    static ShellKeyboard& System() { return ShellKeyboard::Shared(); }
    static std::string Text()
    {
        // Reads through the public call and not from the text field, so the same helper serves
        // single-line and multi-line input.
        std::string text;
        GetKeyboardText(text);
        return text;
    }
    static void ExpectRect(const ShellRect& expected, const ShellRect& actual, const char* what)
    {
        EXPECT_FLOAT_EQ(expected.x, actual.x) << what;
        EXPECT_FLOAT_EQ(expected.y, actual.y) << what;
        EXPECT_FLOAT_EQ(expected.width, actual.width) << what;
        EXPECT_FLOAT_EQ(expected.height, actual.height) << what;
    }

    // Each test gets a new fixture and so a new view; a test may change the bounds or the scale
    // without affecting the next one.
    ShellView view{320, 480};
};
} // namespace

TEST_F(KeyboardTest, TypingThenDoneOrCancelGivesTheTextAndTheResult)
{
    struct Case
    {
        const char* what;
        bool cancel;
        // Done keeps what was typed, while cancel gives back the text the keyboard was opened
        // with, so the edit to "hi there" ends as "hi".
        const char* expectedText;
    } cases[] = {{"done", false, "hi there"}, {"cancel", true, "hi"}};
    for (const Case& c : cases)
    {
        ShowKeyboard(0, true, false, false, false, "hi", "your name");
        EXPECT_TRUE(IsKeyboardActive()) << c.what;
        EXPECT_FALSE(IsKeyboardDone()) << c.what;
        EXPECT_EQ("your name", Keyboard().textField().placeholder);
        EXPECT_TRUE(Keyboard().textField().IsFirstResponder());
        // "hi" grows to "hi therf", the delete drops the f, and the e makes it "hi there": typing
        // appends to the initial text and a delete takes one character.
        System().InsertText(" therf");
        System().DeleteBackward();
        System().InsertText("e");
        EXPECT_EQ("hi there", Text()) << c.what;
        if (c.cancel)
            System().PressEscape();
        else
            System().PressReturn();
        EXPECT_FALSE(IsKeyboardActive()) << c.what;
        EXPECT_TRUE(IsKeyboardDone()) << c.what;
        EXPECT_EQ(c.cancel, Keyboard().canceled()) << c.what;
        EXPECT_EQ(c.expectedText, Text()) << c.what;
        EXPECT_FALSE(System().IsVisible()) << c.what;
    }
}

TEST_F(KeyboardTest, OptionsReachTheInputAndANullTextOpensEmpty)
{
    // After the type come autocorrection, multi-line, secure and alert. Autocorrection off shows
    // up as type 1, and alert as appearance 1.
    ShowKeyboard(7, false, false, true, true, "secret", "");
    const ShellTextInput& field = Keyboard().textField();
    EXPECT_EQ(7, field.keyboardType);
    EXPECT_EQ(1, field.autocorrectionType);
    EXPECT_EQ(1, field.keyboardAppearance);
    EXPECT_TRUE(field.secureTextEntry);
    EXPECT_EQ((std::vector<int>{ShellToolbar::kTextFieldItem, ShellToolbar::kDoneItem, ShellToolbar::kCancelItem}),
              Keyboard().toolbar().items);

    // Opening again hides the first keyboard and starts afresh.
    Keyboard().textInputCancel(const_cast<ShellTextInput&>(field));
    // Calls show directly with a null text, which has to read back as an empty string. It also has
    // to clear the canceled and done states that the cancel just before left behind.
    KeyboardShowParam param = {nullptr, "", 0, 0, 0, false, false};
    Keyboard().show(param);
    EXPECT_TRUE(IsKeyboardActive());
    EXPECT_FALSE(IsKeyboardDone());
    EXPECT_FALSE(Keyboard().canceled());
    EXPECT_EQ("", Text());

    // This time the keyboard is still open when the next show arrives; the new text replaces the
    // old one and the keyboard stays active.
    ShowKeyboard(0, true, false, false, false, "second", "");
    EXPECT_EQ("second", Text());
    EXPECT_TRUE(IsKeyboardActive());
}

TEST_F(KeyboardTest, AMultiLineKeyboardSitsItsViewAndToolbarAboveTheKeyboard)
{
    ShowKeyboard(0, true, true, true, false, "line", "");
    const ShellTextInput& textView = Keyboard().textView();
    EXPECT_TRUE(textView.IsFirstResponder());
    EXPECT_TRUE(textView.secureTextEntry);
    EXPECT_EQ(&view, textView.superview);
    EXPECT_FALSE(textView.hidden);
    EXPECT_EQ((std::vector<int>{ShellToolbar::kDoneItem, ShellToolbar::kCancelItem}), Keyboard().toolbar().items);
    // The keyboard covers the bottom 216 points.
    ExpectRect({0, 216, 320, 48}, Keyboard().toolbar().frame, "toolbar");
    // The toolbar starts at 480 - 216 - 48 = 216, and the 100-point text view ends there, so it
    // starts at 116. The area checked next is 48 + 216 = 264 points high: it counts the toolbar
    // and the keyboard but not the text view.
    ExpectRect({0, 116, 320, 100}, textView.frame, "text view at 160 dpi");
    ExpectRect({0, 216, 320, 264}, Keyboard().queryArea(), "area with the toolbar");

    // With true, Return adds a line break to the text; the plain Return further down ends the
    // input instead, even in a multi-line view.
    System().PressReturn(true);
    System().InsertText("two");
    EXPECT_EQ("line\ntwo", Text());
    System().PressReturn();
    EXPECT_TRUE(IsKeyboardDone());
    EXPECT_EQ("line\ntwo", Text());
    // Hiding detaches the text view but does not destroy it, as the reference taken at the start
    // is still read here.
    EXPECT_EQ(nullptr, textView.superview);
    ExpectRect({}, Keyboard().queryArea(), "area once hidden");
}

TEST_F(KeyboardTest, AFineScreenGetsTheShorterTextView)
{
    // The scale doubles the density from 160 to 320 dpi, and the reset makes the next layout see
    // it. The text view is then 75 points high, so its top is at 216 - 75 = 141.
    view.SetContentScale(2.0f);
    ResetScreenDPI();
    ShowKeyboard(0, true, true, false, false, "", "");
    ExpectRect({0, 141, 320, 75}, Keyboard().textView().frame, "text view at 320 dpi");
}

TEST_F(KeyboardTest, HiddenInputDependsOnTheKeyboardTypeAndWaitsForTheNextShow)
{
    // Types 4, 5 and 6 keep their input visible even when hiding was asked for; the other types
    // listed obey the request.
    struct Case
    {
        int type;
        bool hidden;
    } cases[] = {{0, true}, {1, true}, {3, true}, {7, true}, {4, false}, {5, false}, {6, false}};
    SetKeyboardInputHidden(true); // no keyboard yet: applies at the next show
    for (const Case& c : cases)
    {
        ShowKeyboard(c.type, true, false, false, false, "", "");
        EXPECT_EQ(c.hidden, Keyboard().inputHidden()) << c.type;
        EXPECT_EQ(c.hidden, Keyboard().toolbar().hidden) << c.type;
        EXPECT_EQ(c.hidden ? 9 : 0, Keyboard().textField().returnKeyType) << c.type;
        // Without the toolbar the area is the bare keyboard, 216 points from y 264; with it, the
        // area begins 48 points higher and is 264 high.
        ExpectRect(c.hidden ? ShellRect{0, 264, 320, 216} : ShellRect{0, 216, 320, 264}, Keyboard().queryArea(),
                   "area");
    }
    // Shown again while open.
    SetKeyboardInputHidden(false);
    EXPECT_FALSE(Keyboard().inputHidden());
    EXPECT_FALSE(Keyboard().toolbar().hidden);
}

TEST_F(KeyboardTest, TheAreaFollowsTheOrientationOfTheView)
{
    view.SetBounds(480, 320);
    ShowKeyboard(0, true, false, false, false, "", "");
    // A 162-point landscape keyboard from y 158, the toolbar above it.
    ExpectRect({0, 110, 480, 210}, Keyboard().queryArea(), "landscape area");
    ExpectRect({0, 110, 480, 48}, Keyboard().toolbar().frame, "landscape toolbar");
    // The field takes 326 of the toolbar's 480 points, leaving 154 for the other items and the
    // gaps.
    EXPECT_FLOAT_EQ(326.0f, Keyboard().textField().frame.width);

    // The bounds must change between the two calls: start hides the toolbar, and finish lays
    // everything out again from the new bounds. The keyboard counts as active afterwards.
    KeyboardDelegate::StartReorientation();
    EXPECT_TRUE(Keyboard().toolbar().hidden);
    view.SetBounds(320, 480);
    KeyboardDelegate::FinishReorientation();
    EXPECT_TRUE(IsKeyboardActive());
    ExpectRect({0, 216, 320, 48}, Keyboard().toolbar().frame, "portrait toolbar");
    ExpectRect({0, 216, 320, 264}, Keyboard().queryArea(), "portrait area");
}

TEST_F(KeyboardTest, AKeyboardMovedOffTheViewIsNoLongerActive)
{
    ShowKeyboard(0, true, true, false, false, "", "");
    // The view ends at y 480, so a frame starting there has no overlap left and the keyboard
    // counts as gone. At 479 a single point still shows, which is enough to make it active again.
    Keyboard().keyboardDidChangeFrame({0, 480, 320, 216});
    EXPECT_FALSE(IsKeyboardActive());
    EXPECT_TRUE(Keyboard().toolbar().hidden);
    EXPECT_TRUE(Keyboard().textView().hidden);
    Keyboard().keyboardDidChangeFrame({0, 479, 320, 216});
    EXPECT_TRUE(IsKeyboardActive());
}

TEST_F(KeyboardTest, TheScriptKeyboardReopensEmptyWithItsOptionsAndALevelLoadHidesIt)
{
    NativeTouchKeyboard keyboard;
    keyboard.Create("start", 3, false, false, true, false, "url");
    System().InsertText("x");
    EXPECT_EQ("startx", keyboard.GetText());
    keyboard.SetActive(false);
    EXPECT_TRUE(keyboard.IsDone());
    // Reactivating opens a fresh keyboard: "startx" is gone, yet the type, the secure flag and the
    // placeholder given to Create are used again.
    keyboard.SetActive(true);
    EXPECT_TRUE(keyboard.IsActive());
    EXPECT_EQ("", keyboard.GetText());
    EXPECT_EQ(3, Keyboard().textField().keyboardType);
    EXPECT_TRUE(Keyboard().textField().secureTextEntry);
    EXPECT_EQ("url", Keyboard().textField().placeholder);

    HideKeyboardOnLevelLoad();
    EXPECT_FALSE(keyboard.IsActive());
    EXPECT_TRUE(keyboard.IsDone());
    keyboard.Destroy();
    EXPECT_TRUE(keyboard.IsDone());
}

// Installed, the engine's calls open this keyboard: it stays active while
// text is typed, the engine reads the typed text, and Return ends it; taken
// back, the engine has no keyboard again.
TEST_F(KeyboardTest, TheEngineKeyboardIsThisKeyboardWhileInstalled)
{
    InstallEngineKeyboard();
    const OnScreenKeyboardSettings settings = {0, false, false, false, false};
    ShowOnScreenKeyboard(settings, "ab", "");
    EXPECT_TRUE(IsOnScreenKeyboardActive());
    EXPECT_FALSE(IsOnScreenKeyboardDone());
    System().InsertText("cd");
    System().DeleteBackward();
    EXPECT_EQ("abc", GetOnScreenKeyboardText());
    EXPECT_TRUE(IsOnScreenKeyboardActive());
    System().PressReturn();
    EXPECT_TRUE(IsOnScreenKeyboardDone());
    EXPECT_EQ("abc", GetOnScreenKeyboardText());

    ShowOnScreenKeyboard(settings, nullptr, "");
    EXPECT_EQ("", GetOnScreenKeyboardText()) << "no initial text: empty";
    // Hiding through the engine's call also counts as done, just as Return does.
    HideOnScreenKeyboardInput();
    EXPECT_TRUE(IsOnScreenKeyboardDone());

    // Once removed, a show has no effect: nothing becomes active and the text passed in is not
    // kept.
    RemoveEngineKeyboard();
    ShowOnScreenKeyboard(settings, "x", "");
    EXPECT_FALSE(IsOnScreenKeyboardActive());
    EXPECT_EQ("", GetOnScreenKeyboardText());
}
