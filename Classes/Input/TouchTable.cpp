/*
 * Collects touch samples that arrive in batches, turns them into one steady picture per frame for
 * scripts, and derives mouse state and mouse events from the same touches. UpdateTouchTable writes
 * samples into slots stamped with the current frame counter; AdvanceTouchPhases then ages the
 * slots that got no sample, raises the counter and emulates the mouse. Scripts can read a slot
 * only while the counter is one above its stamp, so new samples stay hidden until that step has
 * run. One static state object holds the slots, the view lists and the mouse history.
 */
#include "Classes/Input/TouchTable.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <vector>

#include "Classes/Input/GameControllerInput.h"
#include "Classes/Input/InputStores.h"
#include "Classes/UI/ArdynView.h"
#include "Platform/Shell/ShellView.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ScreenManager.h"

namespace
{
// A slot is free while its handle is null. Once claimed it stays with one touch until
// UpdateTouchTable finds it finished with a stamp below the counter, or the table is reset.
struct TouchSlot
{
    Touch touch;
    // The shell touch occupying the slot; compared, never read through (it
    // may be gone once it ended).
    const ShellTouch* handle;
    // The counter value of the last sample or ageing step. Equal to frameCounter means the slot
    // already holds news for the coming frame.
    int frame;
    float timestamp;
    // An end or cancel held back for one frame because the touch began under the same counter. 0
    // means none: it equals kTouchBegan, which IsFinished rejects.
    int pendingEndPhase;
};

struct TouchTableState
{
    TouchSlot slots[kTouchSlotCount];
    // Read by the sensor thread when it files a sample.
    std::atomic<int> frameCounter{1};
    std::vector<ShellView*> mainViewKindViews; // kind 1
    std::vector<ShellView*> ignoredViews;      // kind 0
    // Mouse emulation.
    int previousActiveCount = 0;
    // Buttons 0 and 1 as last reported by events, so that only changes are sent.
    bool previousHeld[2] = {false, false};
    float previousAverage[2] = {0.0f, 0.0f};
    float pendingWheel = 0.0f;

    TouchTableState() { ResetSlots(); }
    // Sets fingerId to the slot index, and UpdateSlot never writes it, so a finger keeps its id
    // for as long as it holds the slot. The view lists and the mouse history are left as they are.
    void ResetSlots()
    {
        // Slots restart with frame 0, one below the counter, so the first sample of any phase
        // counts as fresh.
        frameCounter = 1;
        for (int i = 0; i < kTouchSlotCount; ++i)
        {
            TouchSlot& slot = slots[i];
            slot = TouchSlot();
            slot.touch.fingerId = i;
            slot.touch.phase = kTouchCanceled;
        }
    }
};

TouchTableState& State()
{
    static TouchTableState state;
    return state;
}

bool IsFinished(int phase)
{
    return phase == kTouchEnded || phase == kTouchCanceled;
}

bool Contains(const std::vector<ShellView*>& views, const ShellView* view)
{
    return std::find(views.begin(), views.end(), view) != views.end();
}

void Remove(std::vector<ShellView*>& views, const ShellView* view)
{
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
}

// Finds the slot the touch already holds, or claims the first free one; returns null when all are
// taken. A claimed slot still carries its old values until UpdateSlot overwrites them.
TouchSlot* FindSlot(const ShellTouch* touch, int counter)
{
    TouchTableState& state = State();
    for (TouchSlot& slot : state.slots)
    {
        if (slot.handle != touch)
            continue;
        // A matching handle is not enough, because the shell may reuse the address of a finished
        // touch. A slot that has ended, or has an end pending, is passed over, and the new touch
        // gets a slot of its own.
        const bool current = slot.frame >= counter ? !IsFinished(slot.touch.phase) && !IsFinished(slot.pendingEndPhase)
                                                   : !IsFinished(slot.pendingEndPhase);
        if (current)
            return &slot;
    }
    for (TouchSlot& slot : state.slots)
    {
        if (slot.handle == nullptr)
        {
            slot.handle = touch;
            return &slot;
        }
    }
    return nullptr;
}

// Merges one sample into the slot. The first sample under a counter starts the deltas afresh;
// later ones add to them, so two batches moving 3 and 4 pixels give a delta of 7. Began survives
// later moves under the same counter, so scripts do not miss it.
void UpdateSlot(TouchSlot& slot, const ShellTouch& touch, int counter)
{
    TouchTableState& state = State();
    const int phase = int(touch.phase);
    bool fresh = false;
    if (phase == kTouchBegan)
    {
        slot.timestamp = float(touch.timestamp);
        fresh = true;
    }
    else if (slot.frame < counter)
        fresh = true;
    else if (IsFinished(phase))
    {
        // Ended in the batch it began in: the frame still sees it begin.
        if (slot.touch.phase != kTouchBegan)
            slot.touch.phase = phase;
        else
            slot.pendingEndPhase = phase;
    }
    else if (phase == kTouchMoved && slot.touch.phase == kTouchStationary)
        slot.touch.phase = kTouchMoved;

    if (fresh)
    {
        slot.touch.deltaPosition[0] = slot.touch.deltaPosition[1] = 0.0f;
        slot.touch.deltaTime = 0.0f;
        slot.touch.tapCount = 0;
        slot.touch.phase = phase;
        slot.pendingEndPhase = 0;
    }

    // Touches on kind 1 views are measured in the main view, so their positions share one
    // coordinate space. Without a main view the touch's own view serves.
    ShellView* mainView = GetArdynView();
    const ShellView* reference =
        Contains(state.mainViewKindViews, touch.view) && mainView != nullptr ? mainView : touch.view;
    const ShellPoint location = touch.LocationInView(reference);
    const ShellPoint previous = touch.PreviousLocationInView(reference);
    // Both points are converted before they are subtracted, which puts the delta in screen pixels
    // with y pointing up, like position.
    const ShellPoint position = ScreenPointFromView(location.x, location.y, reference);
    const ShellPoint previousPosition = ScreenPointFromView(previous.x, previous.y, reference);
    slot.touch.position[0] = position.x;
    slot.touch.position[1] = position.y;
    slot.touch.rawPosition[0] = location.x;
    slot.touch.rawPosition[1] = location.y;
    slot.touch.deltaPosition[0] += position.x - previousPosition.x;
    slot.touch.deltaPosition[1] += position.y - previousPosition.y;
    slot.touch.tapCount = touch.tapCount;

    const double elapsed = touch.timestamp - double(slot.timestamp);
    if (elapsed > 0.0)
        slot.touch.deltaTime += float(elapsed);
    // Written as a negated comparison so that NaN also becomes 0.
    if (!(slot.touch.deltaTime >= 0.0f))
        slot.touch.deltaTime = 0.0f;
    slot.frame = counter;
    slot.timestamp = touch.timestamp < 0.0 ? 0.0f : float(touch.timestamp);
}

// A touch sampled at counter 5 shows once the counter is 6. Unless it is sampled or aged again, it
// is hidden at 7, which is how an ended touch is seen for a single frame.
bool IsVisible(const TouchSlot& slot, int counter)
{
    return slot.handle != nullptr && slot.frame + 1 == counter;
}
} // namespace

void UpdateTouchTable(const ShellTouchSet& touches, const ShellTouchSet& allTouches)
{
    TouchTableState& state = State();
    const int counter = state.frameCounter;
    // Finished slots are freed only when their stamp is old. One that ended under the present
    // counter must stay until scripts have seen it end.
    for (TouchSlot& slot : state.slots)
    {
        if (slot.frame < counter && IsFinished(slot.touch.phase))
            slot.handle = nullptr;
    }

    for (const ShellTouch* touch : touches)
    {
        if (touch == nullptr || Contains(state.ignoredViews, touch->view))
            continue;
        // A touch beyond the table's 16 slots is dropped.
        TouchSlot* slot = FindSlot(touch, counter);
        if (slot != nullptr)
            UpdateSlot(*slot, *touch, counter);
    }

    // A held touch that the event no longer lists will get no end of its own. Cancelling it lets a
    // later call free the slot.
    for (TouchSlot& slot : state.slots)
    {
        if (slot.handle == nullptr || IsFinished(slot.touch.phase) || IsFinished(slot.pendingEndPhase))
            continue;
        if (std::find(allTouches.begin(), allTouches.end(), slot.handle) == allTouches.end())
        {
            slot.touch.phase = kTouchCanceled;
            ErrorString("Stale touch detected!");
        }
    }
}

// Slots stamped with the current counter hold fresh samples and keep their phase; older ones
// become stationary or take their pending end. A tap that begins and ends at counter 5 reads as
// Began at 6 and as Ended at 7.
void AdvanceTouchPhases()
{
    TouchTableState& state = State();
    const int counter = state.frameCounter;
    for (TouchSlot& slot : state.slots)
    {
        if (slot.handle == nullptr || slot.frame >= counter || IsFinished(slot.touch.phase))
            continue;
        if (IsFinished(slot.pendingEndPhase))
        {
            slot.touch.phase = slot.pendingEndPhase;
            slot.pendingEndPhase = 0;
        }
        else
            slot.touch.phase = kTouchStationary;
        slot.touch.deltaPosition[0] = slot.touch.deltaPosition[1] = 0.0f;
        slot.frame = counter;
    }
    // Raising the counter publishes the slots just stamped. It has to come before the mouse
    // emulation, which reads the visible touches.
    state.frameCounter = counter + 1;
    EmulateMouseFromTouches();
    UpdateGameControllers();
}

void ResetTouchTable()
{
    State().ResetSlots();
    ClearAccelerationEvents();
}

void ResetTouchTableAndOrientationEvents()
{
    ResetTouchTable();
    // The shell reports no device orientation events, so there is nothing
    // to stop.
}

// Includes touches that ended this frame, which GetActiveTouchCount leaves out.
unsigned GetTouchCount()
{
    TouchTableState& state = State();
    unsigned count = 0;
    for (const TouchSlot& slot : state.slots)
        count += IsVisible(slot, state.frameCounter) ? 1 : 0;
    return count;
}

// With slots 0 and 3 visible, index 1 gives slot 3 and so fingerId 3. The output is left unchanged
// on false.
bool GetTouch(unsigned index, Touch& touch)
{
    TouchTableState& state = State();
    for (const TouchSlot& slot : state.slots)
    {
        if (!IsVisible(slot, state.frameCounter))
            continue;
        if (index == 0)
        {
            touch = slot.touch;
            return true;
        }
        --index;
    }
    return false;
}

int GetActiveTouchCount()
{
    int count = 0;
    for (const TouchSlot& slot : State().slots)
        count += slot.handle != nullptr && !IsFinished(slot.touch.phase) ? 1 : 0;
    return count;
}

bool IsMultiTouchEnabled()
{
    const ShellView* view = GetArdynView();
    return view != nullptr && view->IsMultipleTouchEnabled();
}

void SetTouchViewKind(ShellView* view, int kind)
{
    TouchTableState& state = State();
    // Removing first keeps a view in at most one list, and there only once.
    RemoveTouchView(view);
    if (kind == 1)
        state.mainViewKindViews.push_back(view);
    else if (kind == 0)
        state.ignoredViews.push_back(view);
}

void RemoveTouchView(ShellView* view)
{
    Remove(State().mainViewKindViews, view);
    Remove(State().ignoredViews, view);
}

// Scales as if the view filled the screen. In a 200 by 100 view on a 400 by 200 screen, (50, 25)
// becomes (100, 150). Without a view, a screen or positive bounds the point comes back unchanged,
// which also avoids dividing by zero.
ShellPoint ScreenPointFromView(float x, float y, const ShellView* view)
{
    ScreenManager* screen = GetScreenManagerPtr();
    if (view == nullptr || screen == nullptr || view->GetBoundsWidth() <= 0.0f || view->GetBoundsHeight() <= 0.0f)
        return {x, y};
    return {x / view->GetBoundsWidth() * float(screen->GetWidth()),
            (1.0f - y / view->GetBoundsHeight()) * float(screen->GetHeight())};
}

void EmulateMouseFromTouches()
{
    TouchTableState& state = State();
    InputManager* input = GetInputManagerPtr();
    const int active = GetActiveTouchCount();
    bool held[3];
    for (int i = 0; i < 3; ++i)
    {
        held[i] = i < active;
        // Buttons follow the number of active touches. Going from two touches to one sets button 0
        // held and button 1 released and leaves button 2 alone, so with no touches now or before
        // the keys are not written.
        if (input != nullptr && input->GetSimulateMouseWithTouches() && (i < active || i < state.previousActiveCount))
            input->SetKeyState(kFirstMouseButtonKeyCode + i, held[i]);
    }
    state.previousActiveCount = active;
    // The wheel is no movement of the pointer: last frame's turns end before
    // the move check and this frame's are set after it.
    if (input != nullptr)
    {
        Vector3f delta = input->GetMouseDelta();
        delta.z = 0.0f;
        input->SetMouseDelta(delta);
    }

    // Visible touches, not active ones, place the mouse, so a release still happens where the
    // finger lifted.
    const unsigned visible = GetTouchCount();
    if (visible > 0 && input != nullptr)
    {
        float sum[2] = {0.0f, 0.0f};
        Touch touch;
        for (unsigned i = 0; i < visible; ++i)
        {
            GetTouch(i, touch);
            sum[0] += touch.position[0];
            sum[1] += touch.position[1];
        }
        // Touches at (100, 200) and (300, 400) put the mouse at (200, 300); if the last mean was
        // (190, 300), the delta is (10, 0).
        const float average[2] = {sum[0] / float(visible), sum[1] / float(visible)};
        input->SetMousePosition(Vector2f(average[0], average[1]));
        input->SetMouseDelta(
            Vector3f(average[0] - state.previousAverage[0], average[1] - state.previousAverage[1], 0.0f));
        state.previousAverage[0] = average[0];
        state.previousAverage[1] = average[1];
    }
    SendEmulatedMouseEvents(held);
    if (input != nullptr)
    {
        Vector3f delta = input->GetMouseDelta();
        delta.z = state.pendingWheel;
        input->SetMouseDelta(delta);
    }
    // Cleared even without an input manager, so turns do not pile up.
    state.pendingWheel = 0.0f;
}

void TurnMouseWheel(float amount)
{
    State().pendingWheel += amount;
}

void MoveMouseWithoutTouches(float x, float y)
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr || GetActiveTouchCount() > 0)
        return;
    const ShellPoint screen = ScreenPointFromView(x, y, GetArdynView());
    input->SetMousePosition(Vector2f(screen.x, screen.y));
}

// Fills in everything but type and button, which the caller sets. The position is flipped to a top
// origin: y 150 on a 200 pixel high screen becomes 50. The click count is the largest tap count
// found, and at least 1.
void MakeMouseEvent(InputEvent& event)
{
    InputManager* input = GetInputManagerPtr();
    ScreenManager* screen = GetScreenManagerPtr();
    if (input != nullptr)
    {
        const Vector2f& position = input->GetMousePosition();
        const Vector3f& delta = input->GetMouseDelta();
        const float height = screen != nullptr ? float(screen->GetHeight()) : 0.0f;
        event.mousePosition[0] = position.x;
        event.mousePosition[1] = height - position.y;
        event.delta[0] = delta.x;
        event.delta[1] = delta.y;
    }
    event.pressure = 1.0f;
    int clicks = 1;
    const int active = GetActiveTouchCount();
    Touch touch;
    for (int i = 0; i < active && GetTouch(unsigned(i), touch); ++i)
        clicks = std::max(clicks, int(touch.tapCount));
    event.clickCount = clicks;
}

// The queue exists from the engine's start-up callbacks to its clean-up.
static void QueueEvent(const InputEvent& event)
{
    if (InputEventQueue* queue = GetInputEventQueue())
        QueueInputEvent(*queue, event);
}

void SendMouseButtonEvent(int button, bool pressed)
{
    InputEvent event;
    MakeMouseEvent(event);
    event.type = pressed ? InputEvent::kMouseDown : InputEvent::kMouseUp;
    event.button = button;
    QueueEvent(event);
    if (!pressed)
    {
        // Moves the GUI's idea of the mouse off every control.
        InputEvent away;
        away.type = InputEvent::kMouseUp;
        away.mousePosition[0] = away.mousePosition[1] = FLT_MAX;
        QueueEvent(away);
    }
}

// Sends movement before button changes, so the pointer arrives before a press or release. It
// compares with previousHeld, which the loop at the end updates, so the movement part must run
// first.
void SendEmulatedMouseEvents(const bool held[2])
{
    TouchTableState& state = State();
    InputManager* input = GetInputManagerPtr();
    if (input != nullptr)
    {
        const Vector3f& delta = input->GetMouseDelta();
        // Squared length, so movement up to 0.001 is ignored.
        if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z > 1e-6f)
        {
            InputEvent event;
            MakeMouseEvent(event);
            event.type = InputEvent::kMouseMove;
            event.button = 0;
            // A drag needs the button held in both the last frame and this one; the frame of the
            // press itself sends a plain move. With both buttons held, button 1 wins.
            if (state.previousHeld[0] && held[0])
                event.type = InputEvent::kMouseDrag;
            if (state.previousHeld[1] && held[1])
            {
                event.type = InputEvent::kMouseDrag;
                event.button = 1;
            }
            QueueEvent(event);
        }
    }
    for (int button = 0; button < 2; ++button)
    {
        if (held[button] == state.previousHeld[button])
            continue;
        SendMouseButtonEvent(button, held[button]);
        state.previousHeld[button] = held[button];
    }
}

int GetTouchFrameCounter()
{
    return State().frameCounter;
}
