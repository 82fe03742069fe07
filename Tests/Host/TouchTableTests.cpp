/*
 * Drives the touch table the way the shell would and checks what a frame then sees of it. Each
 * test edits ShellTouch objects in place, hands them over with UpdateTouchTable, and calls
 * AdvanceTouchPhases to make the result readable through GetTouch, the emulated mouse and the
 * event queue. The table, screen size, input manager and queue are shared by the process, so the
 * fixture resets them before each test. Raw positions are view points measured from the top;
 * positions are pixels measured from the bottom.
 */
#include "Runtime/Player/ScreenManager.h"
#include "Classes/Input/InputStores.h"
#include "Classes/Input/TouchTable.h"
#include "Classes/UI/ArdynView.h"
#include "Platform/Shell/ShellView.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Player/InputManager.h"
#include "Tests/Support/CapturedLog.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <deque>

namespace
{
// A 320 x 480 point view on a screen twice as fine: 640 x 960 pixels.
class TouchTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GetScreenManager().SetScreenSize(640, 960);
        SetArdynView(&view);
        ResetTouchTable();
        Input().ResetInput();
        ClearInputEvents(*GetInputEventQueue());
        // The emulation remembers the previous frame: start from no touches.
        AdvanceTouchPhases();
        // The advance can queue mouse events of its own, as when an earlier test left a finger
        // down; they must not show up in this test's TakeEvents.
        ClearInputEvents(*GetInputEventQueue());
    }
    void TearDown() override
    {
        // The views are members of the fixture, so the process-wide state must let go of them
        // before they are destroyed. The two removals run even in tests that never gave those
        // views a kind.
        SetArdynView(nullptr);
        RemoveTouchView(&ignored);
        RemoveTouchView(&banner);
    }

    static InputManager& Input() { return GetInputManager(); }

    // Makes a finger that has just landed, on the main view unless another is given. Both
    // locations start equal, so it carries no movement yet.
    ShellTouch* NewTouch(float x, float y, double time, ShellView* on = nullptr)
    {
        touches.emplace_back();
        ShellTouch& touch = touches.back();
        touch.phase = kShellTouchBegan;
        touch.view = on != nullptr ? on : &view;
        touch.location = touch.previousLocation = {x, y};
        touch.timestamp = time;
        return &touch;
    }
    // Keeps just the last step in previousLocation, so each move has to be handed over with Batch
    // before the next one is made.
    static void MoveTo(ShellTouch* touch, float x, float y, double time)
    {
        touch->previousLocation = touch->location;
        touch->location = {x, y};
        touch->timestamp = time;
        touch->phase = kShellTouchMoved;
    }
    // Reports one changed touch. The second set is every touch still on the screen, by default
    // this one alone; a live finger left out of it is cancelled as stale.
    static void Batch(ShellTouch* touch, ShellTouchSet all = {})
    {
        if (all.empty())
            all.push_back(touch);
        UpdateTouchTable({touch}, all);
    }
    // The index counts the touches visible this frame and is not the finger id: once finger 0 is
    // gone, index 0 can hold finger 1.
    static Touch TouchAt(unsigned index)
    {
        Touch touch = {};
        EXPECT_TRUE(GetTouch(index, touch));
        return touch;
    }
    // Empties the queue, so each call returns just the events queued since the one before.
    static std::vector<InputEvent> TakeEvents()
    {
        std::vector<InputEvent> events;
        InputEvent event;
        while (PopInputEvent(*GetInputEventQueue(), event))
            events.push_back(event);
        return events;
    }

    ShellView view{320, 480, 2};
    ShellView ignored{100, 100};
    ShellView banner{160, 240};
    // A deque, because adding at its end leaves earlier elements in place: the pointers NewTouch
    // returned stay valid.
    std::deque<ShellTouch> touches;
};
} // namespace

TEST_F(TouchTableTest, ATapWithinOneBatchIsSeenBeganThenEndedThenFreed)
{
    ShellTouch* tap = NewTouch(100, 200, 1.0);
    Batch(tap);
    tap->phase = kShellTouchEnded;
    tap->timestamp = 1.01;
    Batch(tap);

    // Both batches came before this frame, yet only the beginning is shown; the end waits for the
    // next advance, so code polling once a frame still sees the tap.
    AdvanceTouchPhases();
    ASSERT_EQ(1u, GetTouchCount());
    Touch first = TouchAt(0);
    EXPECT_EQ(kTouchBegan, first.phase);
    EXPECT_EQ(0, first.fingerId);
    EXPECT_FLOAT_EQ(200.0f, first.position[0]); // 100 / 320 * 640
    EXPECT_FLOAT_EQ(560.0f, first.position[1]); // (1 - 200 / 480) * 960
    EXPECT_FLOAT_EQ(100.0f, first.rawPosition[0]);
    EXPECT_FLOAT_EQ(200.0f, first.rawPosition[1]);

    AdvanceTouchPhases();
    ASSERT_EQ(1u, GetTouchCount());
    EXPECT_EQ(kTouchEnded, TouchAt(0).phase);

    AdvanceTouchPhases();
    EXPECT_EQ(0u, GetTouchCount());
    EXPECT_EQ(0, GetActiveTouchCount());

    // The next batch frees the slot: a new finger takes slot 0 again.
    ShellTouch* next = NewTouch(10, 10, 2.0);
    Batch(next);
    AdvanceTouchPhases();
    EXPECT_EQ(0, TouchAt(0).fingerId);
}

TEST_F(TouchTableTest, MovesBetweenFramesSumTheirDeltasAndAStillTouchIsStationary)
{
    ShellTouch* finger = NewTouch(100, 100, 1.0);
    Batch(finger);
    AdvanceTouchPhases();

    MoveTo(finger, 105, 100, 1.010);
    Batch(finger);
    MoveTo(finger, 110, 90, 1.025);
    Batch(finger);
    // The steps (5, 0) and (5, -10) add up to (10, -10) points; y changes sign because pixels
    // count upwards.
    AdvanceTouchPhases();
    ASSERT_EQ(1u, GetTouchCount());
    Touch moved = TouchAt(0);
    EXPECT_EQ(kTouchMoved, moved.phase);
    EXPECT_FLOAT_EQ(20.0f, moved.deltaPosition[0]); // 10 points, 2 pixels each
    EXPECT_FLOAT_EQ(20.0f, moved.deltaPosition[1]); // 10 points up
    // 1.025 - 1.0: the time covers both moves, not just the 0.015 since the latest batch.
    EXPECT_NEAR(0.025f, moved.deltaTime, 1e-5f);

    AdvanceTouchPhases();
    Touch still = TouchAt(0);
    EXPECT_EQ(kTouchStationary, still.phase);
    EXPECT_EQ(0.0f, still.deltaPosition[0]);
    EXPECT_EQ(0.0f, still.deltaPosition[1]);
    // A stationary touch has its movement cleared but keeps the deltaTime of its last move.
    EXPECT_NEAR(0.025f, still.deltaTime, 1e-5f);
}

TEST_F(TouchTableTest, ASeventeenthFingerIsDroppedAndTheOthersKeepTheirSlots)
{
    ShellTouchSet all;
    for (int i = 0; i < 17; ++i)
        all.push_back(NewTouch(float(i * 10), 50, 1.0));
    // Slots are given out in the order of the set, so the touch at x = i * 10 gets finger id i and
    // the last one finds no slot.
    UpdateTouchTable(all, all);
    AdvanceTouchPhases();

    ASSERT_EQ(16u, GetTouchCount());
    for (unsigned i = 0; i < 16; ++i)
    {
        const Touch touch = TouchAt(i);
        EXPECT_EQ(int(i), touch.fingerId);
        EXPECT_FLOAT_EQ(float(i * 10) * 2.0f, touch.position[0]);
    }
    Touch none;
    EXPECT_FALSE(GetTouch(16, none));
    EXPECT_EQ(16, GetActiveTouchCount());
}

TEST_F(TouchTableTest, ATouchTheEventNoLongerHasIsCancelledAsStale)
{
    ShellTouch* lost = NewTouch(10, 10, 1.0);
    ShellTouch* kept = NewTouch(20, 20, 1.0);
    // The order matters below: the first touch takes slot 0 and the second slot 1.
    UpdateTouchTable({lost, kept}, {lost, kept});
    AdvanceTouchPhases();

    CapturedLog log;
    MoveTo(kept, 30, 30, 1.1);
    Batch(kept, {kept});
    EXPECT_EQ(1, log.Count("Stale touch detected!"));
    // The lost touch is cancelled without being shown again; its slot is
    // free at the next batch.
    AdvanceTouchPhases();
    ASSERT_EQ(1u, GetTouchCount());
    EXPECT_EQ(1, TouchAt(0).fingerId);
    EXPECT_EQ(kTouchMoved, TouchAt(0).phase);
    EXPECT_EQ(1, GetActiveTouchCount());

    ShellTouch* next = NewTouch(5, 5, 1.2);
    // Listing the kept finger as still present stops it from going stale too, so the log count
    // stays at 1.
    Batch(next, {kept, next});
    AdvanceTouchPhases();
    EXPECT_EQ(0, TouchAt(0).fingerId);
    EXPECT_EQ(1, log.Count("Stale touch detected!"));
}

TEST_F(TouchTableTest, ViewKindsDecideWhetherAndWhereATouchIsTaken)
{
    // Kind 0 makes the table ignore a view's touches; kind 1 takes them, scaled to the main view's
    // size.
    SetTouchViewKind(&ignored, 0);
    SetTouchViewKind(&banner, 1);
    Batch(NewTouch(50, 50, 1.0, &ignored));
    // Half-size view: (80, 120) is the main view's (160, 240).
    ShellTouch* onBanner = NewTouch(80, 120, 1.0, &banner);
    Batch(onBanner);
    AdvanceTouchPhases();
    ASSERT_EQ(1u, GetTouchCount());
    const Touch touch = TouchAt(0);
    EXPECT_FLOAT_EQ(160.0f, touch.rawPosition[0]);
    EXPECT_FLOAT_EQ(320.0f, touch.position[0]);
    EXPECT_FLOAT_EQ(480.0f, touch.position[1]);

    // Another kind only removes the view: its touches are then taken.
    SetTouchViewKind(&ignored, 7);
    ShellTouch* taken = NewTouch(50, 50, 2.0, &ignored);
    // The banner's finger is still down and has to be listed, or it would be cancelled and the
    // count would be 1.
    Batch(taken, {onBanner, taken});
    AdvanceTouchPhases();
    EXPECT_EQ(2u, GetTouchCount());
}

TEST_F(TouchTableTest, TwoFingersHoldTwoMouseButtonsAtTheirMidpointAndLiftingSendsUpEvents)
{
    ShellTouch* a = NewTouch(100, 100, 1.0);
    ShellTouch* b = NewTouch(200, 300, 1.0);
    b->tapCount = 2;
    UpdateTouchTable({a, b}, {a, b});
    AdvanceTouchPhases();

    InputManager& input = Input();
    // One key is held per finger: two fingers hold 323 and 324, and 325 stays up.
    EXPECT_TRUE(input.GetKey(323));
    EXPECT_TRUE(input.GetKey(324));
    EXPECT_FALSE(input.GetKey(325));
    // Pixels (200, 760) and (400, 360): the midpoint.
    EXPECT_FLOAT_EQ(300.0f, input.GetMousePosition().x);
    EXPECT_FLOAT_EQ(560.0f, input.GetMousePosition().y);

    std::vector<InputEvent> down = TakeEvents();
    ASSERT_EQ(3u, down.size());
    EXPECT_EQ(uint32_t(InputEvent::kMouseMove), down[0].type); // from (0, 0) to the midpoint
    EXPECT_EQ(uint32_t(InputEvent::kMouseDown), down[1].type);
    EXPECT_EQ(0, down[1].button);
    EXPECT_FLOAT_EQ(300.0f, down[1].mousePosition[0]);
    EXPECT_FLOAT_EQ(400.0f, down[1].mousePosition[1]); // 960 - 560: from the top
    // The click count is the 2 set on the second finger, although this event is for button 0.
    EXPECT_EQ(2, down[1].clickCount);
    EXPECT_FLOAT_EQ(1.0f, down[1].pressure);
    EXPECT_EQ(uint32_t(InputEvent::kMouseDown), down[2].type);
    EXPECT_EQ(1, down[2].button);

    // Both fingers drag: one drag event for button 1.
    MoveTo(a, 110, 100, 1.1);
    MoveTo(b, 210, 300, 1.1);
    UpdateTouchTable({a, b}, {a, b});
    AdvanceTouchPhases();
    std::vector<InputEvent> drag = TakeEvents();
    ASSERT_EQ(1u, drag.size());
    EXPECT_EQ(uint32_t(InputEvent::kMouseDrag), drag[0].type);
    EXPECT_EQ(1, drag[0].button);
    // Both fingers moved 10 points right, so their midpoint did too: 20 pixels.
    EXPECT_FLOAT_EQ(20.0f, drag[0].delta[0]);

    a->phase = b->phase = kShellTouchEnded;
    // With no step left between the two locations, the lift carries no movement.
    a->previousLocation = a->location;
    b->previousLocation = b->location;
    UpdateTouchTable({a, b}, {a, b});
    AdvanceTouchPhases();
    EXPECT_TRUE(input.GetKeyUp(323));
    EXPECT_TRUE(input.GetKeyUp(324));
    std::vector<InputEvent> up = TakeEvents();
    ASSERT_EQ(4u, up.size());
    for (int button = 0; button < 2; ++button)
    {
        // Each lifted button queues a pair: its own release, then one far outside the screen that
        // names button 0 even when button 1 was lifted. Button 1's pair is up[2] and up[3].
        const InputEvent& release = up[button * 2];
        const InputEvent& away = up[button * 2 + 1];
        EXPECT_EQ(uint32_t(InputEvent::kMouseUp), release.type);
        EXPECT_EQ(button, release.button);
        EXPECT_EQ(uint32_t(InputEvent::kMouseUp), away.type);
        EXPECT_EQ(FLT_MAX, away.mousePosition[0]);
        EXPECT_EQ(FLT_MAX, away.mousePosition[1]);
        EXPECT_EQ(0, away.button);
    }
}

TEST_F(TouchTableTest, AnAccelerationSampleInANewFrameClearsTheLastFramesSamples)
{
    // With no earlier timestamp to measure from, the first sample's deltaTime is 0, whatever was
    // queued before this test.
    ForgetAccelerationTimestamp();
    QueueAcceleration(0.1f, 0.2f, -1.0f, 5.0);
    QueueAcceleration(0.2f, 0.2f, -1.0f, 5.02);
    std::vector<AccelerationEvent> first = GetAccelerationEvents();
    ASSERT_EQ(2u, first.size());
    EXPECT_EQ(0.0f, first[0].deltaTime); // the first sample
    EXPECT_NEAR(0.02f, first[1].deltaTime, 1e-5f);

    AdvanceTouchPhases();
    // The first sample after an advance replaces the two of the frame before, so one is left.
    QueueAcceleration(0.3f, 0.2f, -1.0f, 5.04);
    std::vector<AccelerationEvent> second = GetAccelerationEvents();
    ASSERT_EQ(1u, second.size());
    EXPECT_FLOAT_EQ(0.3f, second[0].x);
    float newest[3];
    GetAcceleration(newest);
    EXPECT_FLOAT_EQ(0.3f, newest[0]);

    ResetTouchTable();
    EXPECT_TRUE(GetAccelerationEvents().empty());
}

// The turns of a frame are the next frame's wheel axis, and only that
// frame's: they are no pointer movement, so no mouse event is queued.
TEST_F(TouchTableTest, WheelTurnsAreOneFramesScrollWheelAxisAndNoMouseMovement)
{
    InputManager& input = Input();
    TurnMouseWheel(1.0f);
    TurnMouseWheel(0.5f);
    AdvanceTouchPhases();
    input.ProcessInput(0.02f);
    // The turns of one frame add up, 1.0 + 0.5, and the axis reads a tenth of the sum.
    EXPECT_FLOAT_EQ(1.5f, input.GetMouseDelta().z);
    EXPECT_FLOAT_EQ(0.15f, input.GetAxis("Mouse ScrollWheel"));
    EXPECT_TRUE(TakeEvents().empty());

    // No turn came since the last advance, so the axis must fall back to 0 and not hold its value.
    AdvanceTouchPhases();
    input.ProcessInput(0.02f);
    EXPECT_FLOAT_EQ(0.0f, input.GetMouseDelta().z);
    EXPECT_FLOAT_EQ(0.0f, input.GetAxis("Mouse ScrollWheel"));
    EXPECT_TRUE(TakeEvents().empty());

    TurnMouseWheel(-2.0f);
    AdvanceTouchPhases();
    input.ProcessInput(0.02f);
    EXPECT_FLOAT_EQ(-0.2f, input.GetAxis("Mouse ScrollWheel"));
}
