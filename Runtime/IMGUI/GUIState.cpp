/*
 * Gives controls IDs that stay the same from pass to pass, and keeps keyboard focus, control names
 * and event filtering around them. An event is copied in with SetEvent, BeginOnGUI opens a scope,
 * and control requests then go to that scope's GUIOwnerState, which matches hints against its list
 * and notes the Tab neighbours on key-down. CycleKeyboardFocus reads those notes across owners to
 * pick the next focus. KeyboardFocusState lends focus, names and windows to the GUI state and
 * takes them back, so load and save must come in pairs.
 */
#include "Runtime/IMGUI/GUIState.h"

#include <cstring>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/UTF16String.h"
#include "Runtime/Player/InputEvent.h"

namespace
{
GUIState* gGUIState = nullptr;
MakeMasterEventCurrentFunction* gMakeMasterEventCurrent = nullptr;

const int kIgnore = InputEvent::kIgnore;

// Takes the pointer by reference so the owner's field is null afterwards and a second call does
// nothing.
void DestroyNamedControls(NamedControlList*& list)
{
    if (list != nullptr)
        ARDYN_DELETE(list, kMemDefault);
    list = nullptr;
}

void DestroyWindows(GUIWindowList*& windows)
{
    if (windows != nullptr)
        GetGUIWindowSteps().DestroyWindowList(windows);
    windows = nullptr;
}
} // namespace

// One counter serves all owners, so two behaviours never share an ID through it, and
// CleanupGUIState does not restart it.
GUIPermanentState& GetGUIPermanentState()
{
    // Lives to the end of the process, like the IDs it hands out.
    static GUIPermanentState state;
    return state;
}

GUIOwnerState::GUIOwnerState() : idList(kMemDynamicArrayId), scanPosition(0), m_LastEntry(-1)
{
    Reset();
}

void GUIOwnerState::Reset()
{
    cyclePhase = 1;
    firstKeyboardControl = -1;
    lastKeyboardControl = -1;
    previousKeyboardControl = -1;
    nextKeyboardControl = -1;
    hasKeyboardControl = false;
    scanPosition = 0;
    m_LastEntry = -1;
}

// Searches only from scanPosition on, so two controls with the same hint in one pass get different
// entries. With stored hints 10, 20, 30 and a pass asking for 10, 40, 20, the 40 is appended at
// index 3 and moves the scan to 4, so 20 is appended at index 4 too. The next pass finds them at
// 0, 3 and 4.
int GUIOwnerState::GetNextID(GUIState& state, int hint, bool focusable)
{
    // Entries of other hints are skipped, so IDs stay stable while controls
    // come in the same hint order; after a mismatch every later control of
    // the pass gets a new ID, which the next pass then finds again.
    for (size_t i = size_t(scanPosition); i < idList.size(); ++i)
    {
        if (idList[i].hint != hint)
            continue;
        scanPosition = int32_t(i + 1);
        m_LastEntry = int32_t(i);
        if (idList[i].controlID != 0)
            return idList[i].controlID;
        break;
    }
    GUIPermanentState& permanent = *state.m_PermanentState;
    const int id = permanent.m_NextControlID++;
    idList.push_back(ControlIDEntry{hint, id, focusable, Rectf(-1, -1, -1, -1)});
    scanPosition = int32_t(idList.size());
    m_LastEntry = int32_t(idList.size() - 1);
    return id;
}

int GUIOwnerState::GetControlID(GUIState& state, int hint, int focusType)
{
    const bool focusable = focusType != kFocusNative && focusType != kFocusPassive;
    const InputEvent& event = *state.m_CurrentEvent;
    // A used event consumes no entry: the scan position stays put, and clearing m_LastEntry leaves
    // no entry for a rect to be written to.
    if (event.type == InputEvent::kUsed)
    {
        m_LastEntry = -1;
        return -1;
    }
    const int id = GetNextID(state, hint, focusable);
    // Tab marks are gathered only on key-down, and only from enabled, focusable controls. With IDs
    // 5, 6, 7 and the focus on 6, the pass ends with first 5, previous 5, next 7 and last 7. If
    // the focused ID never comes, previous ends up as the last ID, but hasKeyboardControl stays
    // false and cycling ignores it.
    if (event.type == InputEvent::kKeyDown && state.m_OnGUIState.m_Enabled == 1 && focusable)
    {
        if (cyclePhase == 2)
        {
            nextKeyboardControl = id;
            cyclePhase = 3;
        }
        else if (cyclePhase == 1)
        {
            if (firstKeyboardControl == -1)
                firstKeyboardControl = id;
            if (id == state.m_KeyboardControl)
            {
                cyclePhase = 2;
                hasKeyboardControl = true;
            }
            else
                previousKeyboardControl = id;
        }
        lastKeyboardControl = id;
    }
    return id;
}

int GUIOwnerState::GetControlIDWithRect(GUIState& state, int hint, int focusType, const Rectf& rect)
{
    const int id = GetControlID(state, hint, focusType);
    const uint32_t type = state.m_CurrentEvent->type;
    // The layout pass is left out, so a rect passed during layout never replaces the one stored by
    // an earlier event.
    if (type != InputEvent::kLayout && type != InputEvent::kUsed && focusType == kFocusKeyboard && m_LastEntry >= 0)
        idList[size_t(m_LastEntry)].rect = rect;
    return id;
}

// The old copy is freed before name is read, so name must not point into the pending name itself.
void GUIScopeState::SetNextControlName(const char* name)
{
    if (m_NextControlName != nullptr)
        ARDYN_FREE(kMemDefault, m_NextControlName);
    m_NextControlName = nullptr;
    if (name == nullptr)
        return;
    const size_t length = std::strlen(name);
    m_NextControlName = static_cast<char*>(ARDYN_MALLOC(kMemDefault, length + 1));
    std::memcpy(m_NextControlName, name, length + 1);
}

namespace
{
void SetTooltip(UTF16String*& slot, const UTF16String& text)
{
    if (slot == nullptr)
        slot = ARDYN_NEW(UTF16String, kMemUTF16String)(text);
    else
        slot->Assign(text);
}
} // namespace

void GUIScopeState::SetMouseTooltip(const UTF16String& text)
{
    SetTooltip(m_MouseTooltip, text);
}

void GUIScopeState::SetKeyTooltip(const UTF16String& text)
{
    SetTooltip(m_KeyTooltip, text);
}

// Leaves all three pointers null, so it can run at the end of each scope and again in the
// destructor.
void GUIScopeState::ClearStrings()
{
    SetNextControlName(nullptr);
    if (m_MouseTooltip != nullptr)
        ARDYN_DELETE(m_MouseTooltip, kMemUTF16String);
    if (m_KeyTooltip != nullptr)
        ARDYN_DELETE(m_KeyTooltip, kMemUTF16String);
    m_MouseTooltip = nullptr;
    m_KeyTooltip = nullptr;
}

GUIState::GUIState()
    : m_KeyboardControl(0), m_NamedControls(nullptr), m_Windows(nullptr), m_CurrentOwnerState(nullptr),
      m_MouseUsed(0), m_PermanentState(&GetGUIPermanentState()), m_CurrentEvent(nullptr), m_OnGUIDepth(0)
{
    m_OwnedEvent = ARDYN_NEW(InputEvent, kMemDefault)();
    m_CurrentEvent = m_OwnedEvent;
}

GUIState::~GUIState()
{
    // Deletes the owned record, not m_CurrentEvent, which SetEventPointer may have aimed at a
    // record that belongs to someone else.
    ARDYN_DELETE(m_OwnedEvent, kMemDefault);
    m_OnGUIState.ClearStrings();
    DestroyNamedControls(m_NamedControls);
    DestroyWindows(m_Windows);
}

void GUIState::SetEvent(const InputEvent& event)
{
    // Must run before the copy: the call may change which record m_CurrentEvent points to, and the
    // event has to land in the new one.
    if (gMakeMasterEventCurrent != nullptr)
        gMakeMasterEventCurrent();
    *m_CurrentEvent = event;
}

// Resets the script-visible colours and flags so one behaviour's settings don't leak into the
// next. m_ShowKeyboardControl is left alone because it belongs to the focus that is loaded and
// saved around the event.
int GUIState::BeginOnGUI(GUIOwnerState& owner)
{
    m_CurrentOwnerState = &owner;
    m_OnGUIState.m_Color = ColorRGBAf(1, 1, 1, 1);
    m_OnGUIState.m_BackgroundColor = ColorRGBAf(1, 1, 1, 1);
    m_OnGUIState.m_ContentColor = ColorRGBAf(1, 1, 1, 1);
    m_OnGUIState.m_Enabled = 1;
    m_OnGUIState.m_Changed = 0;
    m_OnGUIState.m_Depth = 1;
    owner.Reset();
    return ++m_OnGUIDepth;
}

void GUIState::EndOnGUI()
{
    m_OnGUIState.ClearStrings();
    // The owner becomes null rather than an earlier one, so IDs requested after this come straight
    // from the counter.
    m_CurrentOwnerState = nullptr;
    --m_OnGUIDepth;
}

int GUIState::GetControlIDImpl(int hint, int focusType, const Rectf* rect)
{
    // Outside an OnGUI scope there is no owner to keep the ID stable.
    if (m_CurrentOwnerState == nullptr)
        return m_PermanentState->m_NextControlID++;
    const int id = rect != nullptr ? m_CurrentOwnerState->GetControlIDWithRect(*this, hint, focusType, *rect)
                                   : m_CurrentOwnerState->GetControlID(*this, hint, focusType);
    if (focusType != kFocusPassive && m_OnGUIState.m_NextControlName != nullptr)
    {
        // The name is copied into the map key here, before the next line frees it. Clearing it
        // makes the name apply to one control only; a passive control leaves it pending for the
        // next.
        RegisterNamedControl(m_OnGUIState.m_NextControlName, id, GetGUIWindowSteps().GetCurrentWindowID(*this));
        m_OnGUIState.SetNextControlName(nullptr);
    }
    return id;
}

int GUIState::GetControlID(int hint, int focusType)
{
    return GetControlIDImpl(hint, focusType, nullptr);
}

int GUIState::GetControlIDWithRect(int hint, int focusType, const Rectf& rect)
{
    return GetControlIDImpl(hint, focusType, &rect);
}

// Moves within the focused owner first, then to the other owners in a circle. With 3 owners, the
// focus in owner 1 and no neighbour there, forward tries 2, 0, 1 and backward 0, 2, 1. The focused
// owner comes last, so Tab wraps around inside a lone owner.
int CycleKeyboardFocus(GUIOwnerState* const* owners, int count, bool forward)
{
    if (count <= 0)
        return 0;
    int current = -1;
    for (int i = 0; i < count; ++i)
    {
        if (owners[i]->hasKeyboardControl)
        {
            current = i;
            break;
        }
    }
    if (forward)
    {
        if (current >= 0 && owners[current]->nextKeyboardControl != -1)
            return owners[current]->nextKeyboardControl;
        const int start = current >= 0 ? (current + 1) % count : 0;
        for (int step = 0; step < count; ++step)
        {
            const GUIOwnerState* owner = owners[(start + step) % count];
            if (owner->firstKeyboardControl != -1)
                return owner->firstKeyboardControl;
        }
        return 0;
    }
    if (current >= 0 && owners[current]->previousKeyboardControl != -1)
        return owners[current]->previousKeyboardControl;
    const int start = current >= 0 ? (current + count - 1) % count : count - 1;
    for (int step = 0; step < count; ++step)
    {
        // start - step can fall to 1 - count; adding count keeps the operand of % from going
        // negative.
        const GUIOwnerState* owner = owners[(start - step + count) % count];
        if (owner->lastKeyboardControl != -1)
            return owner->lastKeyboardControl;
    }
    return 0;
}

void GUIState::CycleKeyboardFocus(GUIOwnerState* const* owners, int count, bool forward)
{
    // The leading :: selects the free function; without it the name would find this member. A
    // result of 0 clears the focus.
    m_KeyboardControl = ::CycleKeyboardFocus(owners, count, forward);
}

// A name registered again replaces its earlier entry, so the last control with that name wins. The
// name must not be null, as it becomes a std::string key.
void GUIState::RegisterNamedControl(const char* name, int controlID, int windowID)
{
    if (m_NamedControls == nullptr)
        m_NamedControls = ARDYN_NEW(NamedControlList, kMemDefault)();
    (*m_NamedControls)[name] = NamedControl{controlID, windowID};
}

std::string GUIState::GetNameOfFocusedControl() const
{
    if (m_NamedControls == nullptr)
        return std::string();
    for (const auto& named : *m_NamedControls)
    {
        if (named.second.controlID == m_KeyboardControl)
            return named.first;
    }
    return std::string();
}

// A null or unknown name is not ignored: it drops the keyboard focus and passes -1 as the window
// to focus.
void GUIState::FocusControl(const char* name)
{
    if (m_NamedControls != nullptr && name != nullptr)
    {
        auto found = m_NamedControls->find(name);
        if (found != m_NamedControls->end())
        {
            m_KeyboardControl = found->second.controlID;
            GetGUIWindowSteps().FocusWindow(*this, found->second.windowID);
            return;
        }
    }
    m_KeyboardControl = 0;
    GetGUIWindowSteps().FocusWindow(*this, -1);
}

int GUIState::GetEventType(const InputEvent& event) const
{
    const int type = int(event.type);
    // A disabled GUI still repaints, lays out and sees used events.
    if (m_OnGUIState.m_Enabled == 0)
        return type == InputEvent::kRepaint || type == InputEvent::kLayout || type == InputEvent::kUsed ? type
                                                                                                       : kIgnore;
    // kMouseDrag and kScrollWheel are not in the list below, so they keep their type even with the
    // mouse outside the clip area.
    if (m_ClipState.IsMouseInside())
        return type;
    // Pointer events outside the clip area reach no control.
    if (type == InputEvent::kMouseDown || type == InputEvent::kMouseUp || type == InputEvent::kDragUpdated ||
        type == InputEvent::kDragPerform)
        return kIgnore;
    return type;
}

// While a control is hot, input outside the clip area is narrowed to the controls that hold it.
// With hot control 12 and keyboard control 15, an outside mouse-up reaches only 12, while a
// key-down reaches both. Inside the clip area, every enabled control still sees the type.
int GUIState::GetEventTypeForControl(const InputEvent& event, int controlID) const
{
    const int hot = m_PermanentState->m_HotControl;
    if (hot == 0)
        return GetEventType(event);
    const int type = int(event.type);
    const bool enabled = m_OnGUIState.m_Enabled != 0;
    if (type >= InputEvent::kKeyDown && type <= InputEvent::kScrollWheel)
    {
        if (!enabled)
            return kIgnore;
        if (m_ClipState.IsMouseInside())
            return type;
        return controlID == hot || controlID == m_KeyboardControl ? type : kIgnore;
    }
    if (type >= InputEvent::kMouseDown && type <= InputEvent::kMouseDrag)
    {
        if (!enabled)
            return kIgnore;
        if (m_ClipState.IsMouseInside())
            return type;
        return controlID == hot ? type : kIgnore;
    }
    // Everything above the scroll wheel passes, also while disabled.
    return type;
}

void InitializeGUIState()
{
    if (gGUIState == nullptr)
        gGUIState = ARDYN_NEW(GUIState, kMemDefault)();
}

void CleanupGUIState()
{
    if (gGUIState != nullptr)
        ARDYN_DELETE(gGUIState, kMemDefault);
    gGUIState = nullptr;
}

// Dereferences without a check; code that may run before initialization or after clean-up needs
// the pointer variant.
GUIState& GetCurrentGUIState()
{
    return *gGUIState;
}

GUIState* GetCurrentGUIStatePtr()
{
    return gGUIState;
}

void SetMakeMasterEventCurrentFunction(MakeMasterEventCurrentFunction* function)
{
    gMakeMasterEventCurrent = function;
}

KeyboardFocusState::~KeyboardFocusState()
{
    DestroyWindows(m_Windows);
    DestroyNamedControls(m_NamedControls);
}

// Overwrites the state's pointers without freeing them, so the state must hold no lists of its
// own, which is how the save leaves it.
void KeyboardFocusState::LoadIntoGUIState(GUIState& state)
{
    state.m_KeyboardControl = m_KeyboardControl;
    state.m_NamedControls = m_NamedControls;
    state.m_Windows = m_Windows;
    state.m_OnGUIState.m_ShowKeyboardControl = m_ShowKeyboardControl;
    // The window list moves into the state; the named controls are shared
    // until the save takes them back.
    m_Windows = nullptr;
}

void KeyboardFocusState::SaveFromGUIState(GUIState& state)
{
    m_KeyboardControl = state.m_KeyboardControl;
    // After a load both sides usually hold the same list, and the comparison keeps it from being
    // destroyed just before it is taken back. They differ when the GUI code created the first list
    // during the event.
    if (m_NamedControls != state.m_NamedControls)
        DestroyNamedControls(m_NamedControls);
    m_NamedControls = state.m_NamedControls;
    if (m_Windows != state.m_Windows)
        DestroyWindows(m_Windows);
    m_Windows = state.m_Windows;
    m_ShowKeyboardControl = state.m_OnGUIState.m_ShowKeyboardControl;
    // Ownership is back here; clearing the state's pointers keeps its destructor from freeing the
    // same lists again.
    state.m_NamedControls = nullptr;
    state.m_Windows = nullptr;
}

// Acts on the windows kept here, so it has an effect only after the save; between load and save
// m_Windows is null.
void KeyboardFocusState::EndEvent()
{
    if (m_Windows != nullptr)
        GetGUIWindowSteps().ReleaseScriptReferences(*m_Windows);
}
