/*
 * Plays the part of a behaviour's GUI callback for tests of event dispatch. The constructor stores
 * the target's address beside plain functions, and these cast the untyped pointer back to reach
 * it. Each call opens the clip and GUI scopes, logs the event, takes control IDs and closes the
 * scopes in reverse order. The window steps write to a log of strings as well, so one log can show
 * how both interleave.
 */
#include "Tests/IMGUI/FakeGUITargets.h"

#include <algorithm>

#include "Runtime/Player/InputEvent.h"

namespace
{
const char* TypeName(int type)
{
    switch (type)
    {
    case InputEvent::kMouseDown: return "down";
    case InputEvent::kMouseUp: return "up";
    case InputEvent::kMouseDrag: return "drag";
    case InputEvent::kKeyDown: return "key";
    case InputEvent::kRepaint: return "repaint";
    case InputEvent::kLayout: return "layout";
    case InputEvent::kUsed: return "used";
    default: return "other";
    }
}

bool CallOnGUI(void* target, bool layout, int skinMode)
{
    FakeGUITarget& fake = *static_cast<FakeGUITarget*>(target);
    GUIState& state = GetCurrentGUIState();
    InputEvent& event = state.GetCurrentEvent();
    state.m_ClipState.BeginOnGUI(event);
    state.BeginOnGUI(fake.owner);
    // Logged before the uses list can change the type: a target "a" that uses a mouse down still
    // logs "a:down".
    fake.log->push_back(fake.name + ":" + TypeName(int(event.type)) + (layout ? "" : "(direct)"));
    fake.lastIDs.clear();
    for (int hint : fake.controlHints)
        fake.lastIDs.push_back(state.GetControlID(hint, kFocusKeyboard));
    state.m_OnGUIState.m_Depth = fake.depth;
    if (std::find(fake.uses.begin(), fake.uses.end(), int(event.type)) != fake.uses.end())
        event.type = InputEvent::kUsed;
    // The result follows the event's type, not the uses list, so an event that arrives already
    // used also returns true.
    const bool used = event.type == InputEvent::kUsed;
    state.EndOnGUI();
    state.m_ClipState.EndOnGUI(event);
    return used;
}

GUIOwnerState* GetOwnerState(void* target)
{
    return &static_cast<FakeGUITarget*>(target)->owner;
}

bool GetUseGUILayout(void* target)
{
    return static_cast<FakeGUITarget*>(target)->useGUILayout;
}
} // namespace

// The entry keeps this object's address, so the target has to stay where it was built while the
// entry is in use.
FakeGUITarget::FakeGUITarget(std::string targetName, int targetDepth, std::vector<std::string>* targetLog)
    : name(std::move(targetName)), depth(targetDepth), log(targetLog)
{
    behaviour.entry = GUIDispatchEntry{this, CallOnGUI, GetOwnerState};
    behaviour.getUseGUILayout = GetUseGUILayout;
}

void RecordingWindowSteps::BeginWindows(GUIState& state, bool pushClip, bool ignoreModal)
{
    // The layout pass's step is not where the windows take events.
    if (state.GetCurrentEvent().type != InputEvent::kLayout)
        m_Log->push_back("windows-begin");
}

void RecordingWindowSteps::EndWindows(GUIState& state, bool ignoreModal)
{
    if (state.GetCurrentEvent().type != InputEvent::kLayout)
        m_Log->push_back("windows-end");
}
