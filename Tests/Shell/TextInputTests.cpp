/*
 * Checks two paths from the shell to its clients. In the first, scripted text and keys go through
 * the shared keyboard to the field that is first responder, while the delegate records what the
 * keyboard reports. In the second, injected accelerometer samples go through an operation queue to
 * a handler on the queue's thread.
 */
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/MotionManager.h"
#include "Platform/Shell/OperationQueue.h"
#include "Platform/Shell/ShellApplication.h"
#include "Platform/Shell/TextInput.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Opens a one-line field at launch and writes down what the keyboard does.
class TypingDelegate : public ShellApplicationDelegate, public ShellTextInputDelegate, public ShellKeyboardObserver
{
public:
    ShellTextInput field{ShellTextInput::kTextField, {}};
    std::vector<std::string> calls;
    // Frames are display-link ticks.
    ShellDisplayLink link{[] {}};

    bool applicationDidFinishLaunching(ShellApplication& app) override
    {
        // The main view and the observer are set before the field becomes first responder, so the
        // keyboard has both when it shows.
        ShellKeyboard::Shared().SetMainView(&app.GetMainWindow().GetRootView());
        ShellKeyboard::Shared().SetObserver(this);
        field.delegate = this;
        field.BecomeFirstResponder();
        link.AddToRunLoop(app.GetRunLoop());
        return true;
    }
    bool textFieldShouldReturn(ShellTextInput& input) override
    {
        calls.push_back("return " + input.text);
        return true;
    }
    void textInputCancel(ShellTextInput& input) override { calls.push_back("cancel"); }
    void keyboardDidShow(const ShellRect& frame) override
    {
        calls.push_back("show at " + std::to_string(int(frame.y)) + " height " + std::to_string(int(frame.height)));
    }
    void keyboardWillHide() override { calls.push_back("hide"); }
    void keyboardDidChangeFrame(const ShellRect& frame) override
    {
        calls.push_back("frame at " + std::to_string(int(frame.y)));
    }
};
} // namespace

TEST(TextInputTest, ScriptedTextAndKeysReachTheFirstResponderInAHeadlessRun)
{
    ShellOptions options;
    options.windowWidth = 480;
    options.windowHeight = 320;
    ShellApplication app(options);
    // The backspace takes the final "d" off the text, which leaves "héllo wörl" for the return.
    app.GetScriptedInput().LoadText("0 text héllo wörld\n"
                                    "1 key backspace\n"
                                    "1 key shiftreturn\n" // a one-line field has no second line: Done
                                    "2 quit\n");
    TypingDelegate delegate;
    EXPECT_EQ(0, app.Run(delegate));
    // The keyboard is shared and outlives this test, so it must let go of the delegate and the
    // view before both are destroyed.
    ShellKeyboard::Shared().SetObserver(nullptr);
    ShellKeyboard::Shared().SetMainView(nullptr);
    // The keyboard covers the bottom of the 320-high window: 158 + 162 = 320. Once hidden, its
    // frame starts at 320, just below the visible area.
    EXPECT_EQ((std::vector<std::string>{"show at 158 height 162", "return héllo wörl", "hide", "frame at 320"}),
              delegate.calls);
    EXPECT_FALSE(delegate.field.IsFirstResponder());
}

// Four samples are injected and two arrive: the first comes before updates start and the last
// after they stop.
TEST(MotionManagerTest, InjectedSamplesReachTheHandlerOnTheQueueThreadOnlyWhileUpdating)
{
    ShellOperationQueue queue;
    ShellMotionManager manager;
    EXPECT_EQ(&manager, ShellMotionManager::Current());
    std::vector<ShellAccelerometerData> samples;
    std::vector<bool> onQueue;
    manager.InjectAcceleration(9, 9, 9); // not updating: dropped
    manager.startAccelerometerUpdates(queue,
                                      [&](const ShellAccelerometerData* data)
                                      {
                                          samples.push_back(*data);
                                          onQueue.push_back(queue.IsQueueThread());
                                      });
    // The interval does not thin out injected samples: the two that follow at once are both
    // delivered.
    manager.setAccelerometerUpdateInterval(0.5);
    manager.InjectAcceleration(0.1, 0.2, 0.3);
    manager.InjectAcceleration(0.4, 0.5, 0.6);
    manager.stopAccelerometerUpdates(); // delivers what was injected first
    manager.InjectAcceleration(1, 1, 1);
    // The handler fills both vectors on the queue's thread without a lock, so they may be read
    // only after this wait.
    queue.WaitUntilAllOperationsAreFinished();
    ASSERT_EQ(2u, samples.size());
    EXPECT_DOUBLE_EQ(0.1, samples[0].x);
    EXPECT_DOUBLE_EQ(0.6, samples[1].z);
    // Two samples may share a timestamp, but time must not run backwards.
    EXPECT_LE(samples[0].timestamp, samples[1].timestamp);
    EXPECT_EQ((std::vector<bool>{true, true}), onQueue);
    EXPECT_DOUBLE_EQ(0.5, manager.accelerometerUpdateInterval());
}
