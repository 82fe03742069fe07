/*
 * Sends input events and repaints to the registered GUI behaviours and the GUI windows.
 * SendQueuedEvents passes the queued events on front to back, and Repaint replays the latest event
 * as a repaint, back to front; both go through DoGUIEvent. There a layout pass comes first and
 * yields the depths to sort by, then the real event is dispatched in that order. The keyboard
 * state is loaded into the shared GUI state before the dispatch and saved from it afterwards.
 */
#include "Runtime/IMGUI/GUIManager.h"

#include <algorithm>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
GUIManager* gGUIManager = nullptr;
AuthorizationDialogQuery* gAuthorizationDialogQuery = nullptr;

const uint16_t kTab = 9;
const uint16_t kBackTab = 25;

bool CallEntry(const GUIDispatchEntry& entry)
{
    // The result tells whether the event was used; an entry without a target uses nothing.
    return entry.target != nullptr && entry.callOnGUI(entry.target, true, 0);
}
} // namespace

void SetAuthorizationDialogQuery(AuthorizationDialogQuery* query)
{
    gAuthorizationDialogQuery = query;
}

GUIManager::GUIManager()
    : m_MouseUsed(false), m_DidGUIWindowsEatLastEvent(false), m_OrderedGUIObjects(kMemDefault),
      m_LastInputEventTime(0.0f), m_DispatchEntries(kMemDefault), m_CycleOwners(kMemDefault)
{
    // The repaint before any input carries an event with every field zero.
    m_LastEvent.type = 0;
}

GUIManager::~GUIManager()
{
    m_GUIBehaviours.clear();
}

void GUIManager::AddGUIScript(GUIBehaviourListNode& node)
{
    m_GUIBehaviours.push_back(node);
}

void GUIManager::SetDefaultFont()
{
    SetBuiltinDefaultGUIFont();
}

void GUIManager::UpdateInputEventTime(const InputEvent& event)
{
    // Only presses, releases and keys count as input here; drags and scrolling do not move the
    // time.
    if (event.type != InputEvent::kMouseDown && event.type != InputEvent::kMouseUp &&
        event.type != InputEvent::kKeyDown)
        return;
    if (TimeManager* time = static_cast<TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot)))
        m_LastInputEventTime = float(time->GetRealtime());
}

void GUIManager::SendQueuedEvents()
{
    InputEventQueue* queue = GetInputEventQueue();
    if (queue == nullptr)
        return;
    // Taken from the end of the queue whatever its type, so a mouse move, which is not dispatched
    // below, still gives Repaint the latest mouse position.
    if (CountInputEvents(*queue) > 0)
        m_LastEvent = queue->At(CountInputEvents(*queue) - 1);
    // The size is read again after every event: events queued during the
    // dispatch are sent too. The queue is left for scripts to pop and for the
    // player loop to clear.
    for (size_t i = 0; i < CountInputEvents(*queue); ++i)
    {
        // A copy, because the dispatch may add to the queue while this event is being handled.
        InputEvent event = queue->At(i);
        if (event.type == InputEvent::kMouseMove)
            continue;
        UpdateInputEventTime(event);
        DoGUIEvent(event, true);
    }
}

void GUIManager::Repaint()
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(false);
    InputEvent event = m_LastEvent;
    event.type = InputEvent::kRepaint;
    DoGUIEvent(event, false);
}

void GUIManager::DoGUIEvent(InputEvent& sourceEvent, bool frontToBack)
{
    GUIState& state = GetCurrentGUIState();
    state.SetEvent(sourceEvent);
    GUIDispatchEntry dialog = {};
    const bool hasDialog = gAuthorizationDialogQuery != nullptr && gAuthorizationDialogQuery(dialog);
    if (m_GUIBehaviours.empty() && !hasDialog)
    {
        m_MouseUsed = false;
        return;
    }
    m_KeyboardState.LoadIntoGUIState(state);
    InputEvent& event = state.GetCurrentEvent();
    // A locked cursor is put far off the screen, so controls at ordinary positions do not react to
    // it.
    if (ScreenManager* screen = GetScreenManagerPtr(); screen != nullptr && screen->GetCursorLocked())
        event.mousePosition[0] = event.mousePosition[1] = -10000.0f;

    int tabDirection = 0;
    // Noted now, because the event's type changes during the dispatch. Shift makes the direction
    // -1, backwards.
    if (event.type == InputEvent::kKeyDown && (event.character == kTab || event.character == kBackTab))
        tabDirection = (event.modifiers & InputEvent::kModifierShift) != 0 ? -1 : 1;
    // The layout pass overwrites the type and controls may set it to kUsed, so later decisions
    // read this copy.
    const uint32_t arrivalType = event.type;

    bool used = false;
    m_DispatchEntries.clear();
    if (hasDialog)
    {
        // The dialog is modal: the GUI behaviours do not run for this event.
        m_DispatchEntries.push_back(dialog);
    }
    else
    {
        m_DispatchEntries.reserve(size_t(m_GUIBehaviours.size()));
        // Each node goes back to the manager's list before its behaviour
        // runs, so GUI code that removes itself or others breaks nothing.
        List<GUIBehaviour> pending;
        pending.append(m_GUIBehaviours);
        while (GUIBehaviourListNode* node = pending.front())
        {
            m_GUIBehaviours.push_back(*node);
            const GUIBehaviour& behaviour = *node->GetOwner();
            // A behaviour without layout runs right here with the real event, ahead of the sorted
            // ones, and once one of them uses the event the others without layout are skipped.
            // Those with layout are only collected.
            if (behaviour.getUseGUILayout(behaviour.entry.target))
                m_DispatchEntries.push_back(behaviour.entry);
            else if (!used)
                used = behaviour.entry.callOnGUI(behaviour.entry.target, false, 0);
        }
    }

    GUIWindowSteps& windows = GetGUIWindowSteps();
    const bool ignoreModal = !(state.m_Windows != nullptr && windows.HasModalWindow(*state.m_Windows));
    const bool hasModal = !ignoreModal;

    m_OrderedGUIObjects.clear();
    if (!m_DispatchEntries.empty())
    {
        event.type = InputEvent::kLayout;
        windows.BeginWindows(state, true, ignoreModal);
        for (const GUIDispatchEntry& entry : m_DispatchEntries)
        {
            if (entry.target == nullptr)
                continue;
            entry.callOnGUI(entry.target, true, 0);
            // The depth is read straight after the call, since the next behaviour's call may set
            // it anew.
            m_OrderedGUIObjects.push_back(OrderedGUIObject{state.m_OnGUIState.m_Depth, entry});
        }
        // The windows belong to no behaviour, so they get a clip stack of their own around the
        // call.
        state.m_ClipState.BeginOnGUI(event);
        windows.EndWindows(state, ignoreModal);
        state.m_ClipState.EndOnGUI(event);
        // Lower depths are in front. Equal depths keep their order of dispatch: 1, 0, 1 becomes 0,
        // then the first 1, then the second.
        std::stable_sort(m_OrderedGUIObjects.begin(), m_OrderedGUIObjects.end(),
                         [](const OrderedGUIObject& a, const OrderedGUIObject& b) { return a.depth < b.depth; });
        // The layout is over; the pass below must see the event as it arrived.
        event.type = arrivalType;
    }

    const size_t count = m_OrderedGUIObjects.size();
    if (frontToBack)
    {
        state.m_MouseUsed = m_MouseUsed ? 1 : 0;
        if (count > 0 && !used)
        {
            // The windows take the event just before the first behaviour at
            // depth 1 or more (or the back-most), first of all with a modal one.
            size_t windowsAt = count - 1;
            if (hasModal)
                windowsAt = 0;
            else
            {
                for (size_t i = 0; i < count; ++i)
                {
                    if (m_OrderedGUIObjects[i].depth >= 1)
                    {
                        windowsAt = i;
                        break;
                    }
                }
            }
            // Stops at the first behaviour that uses the event, so those further back do not see
            // it.
            for (size_t i = 0; i < count && !used; ++i)
            {
                if (i == windowsAt)
                    windows.BeginWindows(state, true, ignoreModal);
                used = CallEntry(m_OrderedGUIObjects[i].entry);
                if (i == windowsAt)
                    windows.EndWindows(state, ignoreModal);
            }
        }
        // A click outside every control removes the keyboard focus.
        if (arrivalType == InputEvent::kMouseDown && !used)
            state.m_KeyboardControl = 0;
        // Gathers over presses and releases: once set, the flag stays until a repaint clears it,
        // and other event types leave it alone.
        if (arrivalType == InputEvent::kMouseDown || arrivalType == InputEvent::kMouseUp)
            state.m_MouseUsed = state.m_MouseUsed != 0 || used ? 1 : 0;
    }
    else
    {
        state.m_MouseUsed = 0;
        m_MouseUsed = false;
        windows.BeginWindows(state, true, ignoreModal);
        // Back to front; the windows are painted right after the first
        // behaviour that is the last or whose next one in front has a depth
        // below 1.
        bool windowsPainted = false;
        // The test comes before the decrement, so the unsigned index runs from count - 1 down to 0
        // and a count of 0 skips the loop.
        for (size_t i = count; i-- > 0;)
        {
            CallEntry(m_OrderedGUIObjects[i].entry);
            // With sorted depths 0, 0, 2, 3 the windows are painted after index 2, over the depths
            // 2 and 3 and under both 0s, the same place they have for input. Testing i == 0 first
            // keeps i - 1 in range.
            if (!windowsPainted && (i == 0 || m_OrderedGUIObjects[i - 1].depth < 1))
            {
                windowsPainted = true;
                state.m_ClipState.BeginOnGUI(event);
                windows.EndWindows(state, ignoreModal);
                state.m_ClipState.EndOnGUI(event);
            }
        }
        // Painted after everything else, so the modal window lies on top.
        if (hasModal)
        {
            state.m_ClipState.BeginOnGUI(event);
            windows.RepaintModalWindow(state);
            state.m_ClipState.EndOnGUI(event);
        }
    }

    // A tab that a control has used, such as one typed into a text, does not move the focus.
    if (tabDirection != 0 && !used && count > 0)
    {
        m_CycleOwners.clear();
        // A focused window keeps the cycle to its own controls; otherwise it runs through the
        // behaviours' controls from front to back.
        if (GUIOwnerState* focused = windows.FindFocusedWindowOwnerState(state))
            m_CycleOwners.push_back(focused);
        else
        {
            for (const OrderedGUIObject& object : m_OrderedGUIObjects)
            {
                if (object.entry.target == nullptr)
                    continue;
                if (GUIOwnerState* owner = object.entry.getGUIOwnerState(object.entry.target))
                    m_CycleOwners.push_back(owner);
            }
        }
        state.CycleKeyboardFocus(m_CycleOwners.data(), int(m_CycleOwners.size()), tabDirection == 1);
    }

    // Saved after the focus has moved, so the next event starts with the new focus.
    m_KeyboardState.SaveFromGUIState(state);
    m_KeyboardState.EndEvent();
    m_MouseUsed = state.m_MouseUsed != 0;
}

void InitializeGUIManager()
{
    if (gGUIManager != nullptr)
        return;
    // The manager is announced through SetIGUIManager last, when the GUI state is ready;
    // CleanupGUIManager withdraws it first, before either is destroyed.
    gGUIManager = ARDYN_NEW(GUIManager, kMemDefault)();
    InitializeGUIState();
    SetIGUIManager(gGUIManager);
}

void CleanupGUIManager()
{
    if (gGUIManager == nullptr)
        return;
    SetIGUIManager(nullptr);
    CleanupGUIState();
    ARDYN_DELETE(gGUIManager, kMemDefault);
    gGUIManager = nullptr;
}

// May be called only between InitializeGUIManager and CleanupGUIManager, since the pointer is not
// checked; GetGUIManagerPtr returns null outside that time.
GUIManager& GetGUIManager()
{
    return *gGUIManager;
}

GUIManager* GetGUIManagerPtr()
{
    return gGUIManager;
}
