// The kit UI's items, clock and manager in C#, over the real engine objects,
// the engine's message sending, time manager and input manager.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyCodes.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/SpriteKit/KitCase.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/FreshProcess.h"

namespace
{
double gClock = 0.0;
double TestClock() { return gClock; }

int RunForInt(const char* className, const char* methodName)
{
    std::string failure;
    const int result = RunKitCaseForInt(className, methodName, failure);
    EXPECT_EQ(failure, "") << methodName;
    return result;
}

std::string RunForString(const char* className, const char* methodName)
{
    std::string failure;
    const std::string result = RunKitCaseForString(className, methodName, failure);
    EXPECT_EQ(failure, "") << methodName;
    return result;
}

class KitUIItems : public ::testing::TestWithParam<const char*>
{
};

TEST_P(KitUIItems, Pass)
{
    EXPECT_EQ(RunKitCase("UIItemCases", GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, KitUIItems,
                         ::testing::Values("AnnouncementsComeInListThenItemThenMessageOrder",
                                           "PerformClickAnnouncesAllFourAndLeavesTheItemIdle",
                                           "APressedItemRefusesAnotherPress",
                                           "PressesGoUpToParentsThatAcceptChildPresses",
                                           "LeavingForAnOwnChildKeepsThePressLeavingElsewhereEndsIt",
                                           "ADestroyedParentItemCountsAsNone", "HoverPassesToHoverEnabledParents",
                                           "ParentLookupWalksTheAncestors", "TouchRecords"));
} // namespace

// A missing target, an empty name or a name nobody handles sends nothing
// and logs nothing.
TEST(KitUIItem, MessagesThatReachNobodyLogNothing)
{
    CapturedLog log;
    EXPECT_EQ(RunKitCase("UIItemCases", "NoTargetEmptyNamesOrAGoneTargetSendNothing"), "");
    EXPECT_TRUE(log.GetLines().empty()) << log.GetLines().front();
}

// A message that comes back to the item sending it, on its own object or
// through another item, is refused once per loop and logged, naming the item
// and the message; the items' announcements go on and nothing overflows.
TEST(KitUIItem, AMessageThatComesBackToItsSenderIsRefusedAndLogged)
{
    CapturedLog log;
    EXPECT_EQ(RunKitCase("UIItemCases", "MessagesThatWouldCallTheirSenderAgainAreRefused"), "");
    EXPECT_EQ(log.Count("UI item A: the message \"Release\" reached it again while it was sending it; refused, "
                        "it would loop without end"),
              2);
    EXPECT_EQ(log.Count("UI item B: the message \"Release\" reached it again while it was sending it; refused, "
                        "it would loop without end"),
              1);
    // A press message to the item's own Press, which takes a touch, is the
    // engine's usual failed call, logged once.
    EXPECT_EQ(log.Count("MissingMethodException: Method 'lumoUIItem.Press' not found."), 1);
    EXPECT_EQ(log.GetLines().size(), 4u);
}

class KitUIControls : public ::testing::TestWithParam<const char*>
{
};

TEST_P(KitUIControls, Pass)
{
    EXPECT_EQ(RunKitCase("UIControlCases", GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, KitUIControls,
                         ::testing::Values("AToggleThatIsOnInAGroupIgnoresTheUser", "MultiStateIndicesClampAndWrap",
                                           "AHoverItemShowsItsStates", "UpDownHoverWithOneObjectForDownAndHover",
                                           "APressStateSwapShowsDownWhilePressed", "ControlsWithoutAnItemStayStill"));

// The clock's value before anything resets it, then each time scale over a
// real time manager whose clock the test advances.
TEST(KitUITime, UnscaledDeltaAtEachTimeScale)
{
    // The kit's time before its first reset is the process's: an earlier
    // test may have reset it.
    if (RunsAloneInAChildProcess())
        return;
    EXPECT_EQ(RunForInt("UITimeCases", "DeltaMicroseconds"), 16667) << "1/60 before the first reset";

    gClock = 50.0;
    SetElapsedTimeSource(TestClock);
    TimeManager& time = GetTimeManager();
    time.ResetTime();
    gClock += 0.02;
    time.Update();

    EXPECT_EQ(RunKitCase("UITimeCases", "ResetAtScaleOne"), "");
    EXPECT_EQ(RunForInt("UITimeCases", "DeltaMicroseconds"), RunForInt("UITimeCases", "MaximumDeltaMicroseconds"))
        << "a reset takes the engine's maximum delta";

    struct Case
    {
        const char* reset;
        double realStep;
        int expected; // microseconds; -1: the engine's delta
    } cases[] = {
        {"ResetAtScaleOne", 0.02, -1},
        {"ResetAtATenth", 0.02, 20000},   // ten times the scaled 0.002
        {"ResetPaused", 0.5, 66667},      // a hitch, capped at 1/15 s
        {"ResetPaused", 0.01, 10000},     // paused: real time
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RunKitCase("UITimeCases", c.reset), "");
        gClock += c.realStep;
        time.Update();
        const int delta = RunForInt("UITimeCases", "UpdateMicroseconds");
        if (c.expected < 0)
            EXPECT_EQ(delta, RunForInt("UITimeCases", "EngineDeltaMicroseconds")) << c.reset;
        else
            EXPECT_NEAR(delta, c.expected, 2) << c.reset << " after " << c.realStep << " s";
    }
    EXPECT_EQ(RunKitCase("UITimeCases", "RestoreScale"), "");
    SetElapsedTimeSource(nullptr);
}

TEST(KitUIManager, SingletonCamerasAndSlots)
{
    {
        CapturedLog log;
        EXPECT_EQ(RunKitCase("UIManagerCases", "ASecondManagerEquipsItsSetupCameraAndLeaves"), "");
        EXPECT_EQ(log.Count("a second manager was found"), 1);
    }
    {
        CapturedLog log;
        EXPECT_EQ(RunKitCase("UIManagerCases", "AUICameraWithoutACameraSwitchesItselfOff"), "");
        EXPECT_EQ(log.Count("lumoUICamera on \"No Camera\" has no Camera"), 1);
    }
    EXPECT_EQ(RunKitCase("UIManagerCases", "CurrentPressItemInTheMultiTouchModeIsTheLastSlot"), "");
    EXPECT_EQ(RunKitCase("UIManagerCases", "CancellingChildPressesKeepsTheParentPressed"), "");
    {
        CapturedLog log;
        EXPECT_EQ(RunKitCase("UIManagerCases", "AManagerWithChildrenIsReported"), "");
        EXPECT_EQ(log.Count("the manager's object must have no children"), 1);
    }
}

namespace
{
// One frame of the mouse as the engine's input manager holds it.
void MouseFrame(InputManager& input, std::initializer_list<bool> buttonStates, float x, float y)
{
    for (bool down : buttonStates)
        input.SetKeyState(kFirstMouseButtonKeyCode, down);
    input.SetMousePosition(Vector2f(x, y));
    EXPECT_EQ(RunKitCase("UIMouseCases", "Frame"), "");
    input.InputEndFrame();
}

std::string Heard()
{
    return RunForString("UIMouseCases", "Heard");
}
} // namespace

// Without touches the manager reads the mouse from the input manager.
TEST(KitUIMouse, AButtonPressedAndReleasedInOneFramePressesThenEndsUnclicked)
{
    InputManager& input = GetInputManager();
    for (const char* mode : {"single", "multi"})
    {
        ASSERT_EQ(RunKitCase("UIMouseCases", "SetUp"), "");
        if (std::string(mode) == "multi")
        {
            ASSERT_EQ(RunKitCase("UIMouseCases", "MultiTouch"), "");
        }
        const float cx = float(RunForInt("UIMouseCases", "ViewWidth")) / 2.0f;
        const float cy = float(RunForInt("UIMouseCases", "ViewHeight")) / 2.0f;
        MouseFrame(input, {true, false}, cx, cy);
        EXPECT_EQ(Heard(), "Pressed Began") << mode << ": the frame sees the button-down alone";
        EXPECT_EQ(RunForInt("UIMouseCases", "TouchFinger"), 9999) << mode;
        MouseFrame(input, {}, cx, cy);
        EXPECT_EQ(Heard(), "Unpressed|Released") << mode << ": no record in the next frame";
        EXPECT_EQ(RunKitCase("UIMouseCases", "TearDown"), "");
    }
}

TEST(KitUIMouse, AHeldButtonMovesFromThePressOriginAndLiftingClicks)
{
    InputManager& input = GetInputManager();
    ASSERT_EQ(RunKitCase("UIMouseCases", "SetUp"), "");
    const float cx = float(RunForInt("UIMouseCases", "ViewWidth")) / 2.0f;
    const float cy = float(RunForInt("UIMouseCases", "ViewHeight")) / 2.0f;
    MouseFrame(input, {true}, cx, cy);
    MouseFrame(input, {}, cx, cy);
    EXPECT_EQ(RunForString("UIMouseCases", "HeldRecord"), "Stationary 0,0");
    MouseFrame(input, {}, cx + 2.0f, cy - 1.0f);
    EXPECT_EQ(RunForString("UIMouseCases", "HeldRecord"), "Moved -2,1") << "origin minus the mouse";
    MouseFrame(input, {false}, cx, cy);
    EXPECT_EQ(Heard(), "Pressed Began|Unpressed|Clicked|Released");
    EXPECT_EQ(RunForString("UIMouseCases", "HeldRecord"), "Ended 0,0");

    // Off the item while held: the press ends there, the lift only releases.
    MouseFrame(input, {true}, cx, cy);
    MouseFrame(input, {}, 1.0f, 1.0f);
    MouseFrame(input, {false}, 1.0f, 1.0f);
    EXPECT_EQ(Heard(), "Pressed Began|Unpressed|Released");
    EXPECT_EQ(RunKitCase("UIMouseCases", "TearDown"), "");
}

TEST(KitUIMeshShape, RectangleAnchorsAndReshapes)
{
    for (const char* name : {"ACentredRectangleAndItsCollider", "EveryAnchorPlacesTheCorner",
                             "ReshapeMovesTheCornersKeepingTheAnchor"})
        EXPECT_EQ(RunKitCase("UIShapeCases", name), "");
}

// The collider goes with the engine's deferred destruction.
TEST(KitUIMeshShape, SwitchingTheColliderOffRemovesIt)
{
    ASSERT_EQ(RunKitCase("UIShapeCases", "SwitchTheColliderOff"), "");
    {
        CapturedLog quiet; // calls queued by earlier cases run here too
        GetDelayedCallManager().Update(DelayedCallManager::kRunDynamicFrameRate);
    }
    EXPECT_EQ(RunKitCase("UIShapeCases", "TheColliderIsGone"), "");
}

// A paused game: the UI animator steps on real time, a plain one stands.
TEST(KitUISpriteAnimator, KeepsAnimatingWhileTheGameIsPaused)
{
    gClock = 80.0;
    SetElapsedTimeSource(TestClock);
    TimeManager& time = GetTimeManager();
    time.ResetTime();
    gClock += 0.02;
    time.Update();
    ASSERT_EQ(RunKitCase("UITimeCases", "ResetPaused"), "");
    gClock += 0.05;
    time.Update();
    EXPECT_EQ(RunKitCase("UIShapeCases", "PausedAnimators"), "");
    EXPECT_EQ(RunKitCase("UITimeCases", "RestoreScale"), "");
    SetElapsedTimeSource(nullptr);
}

class KitUILayouts : public ::testing::TestWithParam<const char*>
{
};

TEST_P(KitUILayouts, Pass)
{
    EXPECT_EQ(RunKitCase("UILayoutCases", GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, KitUILayouts,
                         ::testing::Values("AFreshLayoutGrowsAndACornerItemFollows", "PlainObjectsFollowTheirAnchoredEdges",
                                           "StretchedSpritesShapesAndNestedLayouts", "DeltasReachItemsInTheirOwnAxes",
                                           "RelayoutMovesNothing", "WorldBounds", "ColliderFollowsAndFits",
                                           "ABoxStacksFixedPercentageAndWeightedRows",
                                           "PercentagesOfWhatIsLeftAndWeights",
                                           "AHorizontalBoxKeepsHeightsWhenNotStretched", "InsertingAndRemovingLayouts"));

namespace
{
std::string TextInputString(const char* method)
{
    return RunForString("UITextInputCases", method);
}
} // namespace

// Typed characters from the engine's input string: deletes take the last
// character, line breaks, tabs and escapes are dropped, the rest is
// appended and cut at 30 characters; every change raises TextChanged and
// sends the message, and a frame that changes nothing raises nothing.
TEST(KitUITextInput, TypedCharactersEditTheTextAndAnnounceEachChange)
{
    InputManager& input = GetInputManager();
    ASSERT_EQ(RunKitCase("UITextInputCases", "SetUp"), "");
    const std::string thirtyFive = "0123456789abcdefghijklmnopqrstuvwxy";
    const std::string firstThirty = thirtyFive.substr(0, 30);
    struct Case
    {
        std::string typed;
        std::string text;
        std::string heard;
    } cases[] = {
        {"\b", "", ""},
        {"ab\tc\x1b\n\rd", "abcd", "changed abcd|message abcd"},
        {"\b\b", "ab", "changed ab|message ab"},
        {"\n\r\t", "ab", ""},
        {"\b\b\b", "", "changed |message "},
        {thirtyFive, firstThirty, "changed " + firstThirty + "|message " + firstThirty},
        {"z", firstThirty, "changed " + firstThirty + "|message " + firstThirty},
    };
    for (const Case& c : cases)
    {
        input.SetInputString(c.typed);
        ASSERT_EQ(RunKitCase("UITextInputCases", "Type"), "");
        EXPECT_EQ(TextInputString("Text"), c.text) << "typed \"" << c.typed << "\"";
        EXPECT_EQ(TextInputString("Heard"), c.heard) << "typed \"" << c.typed << "\"";
    }
    input.SetInputString("");
    EXPECT_EQ(RunKitCase("UITextInputCases", "TearDown"), "");
}
