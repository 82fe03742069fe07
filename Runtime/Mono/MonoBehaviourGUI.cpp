/*
 * Delivers GUI events to the OnGUI methods of script behaviours and connects the behaviours with
 * the GUI manager. A dispatch entry holds an instance ID disguised as a pointer plus function
 * pointers; each thunk resolves the ID anew and forwards to the behaviour it finds. CallOnGUI
 * opens the clip state and the GUI state, runs the managed begin call, the script's method and the
 * managed end call, and closes both states again, on a separate path when the script throws.
 * InitializeGUI installs the hooks through which the manager reaches the managed event code and
 * the authorization dialog, and CleanupGUI removes them.
 */
#include <cstdint>

#include <mono/metadata/object.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Player/UserAuthorization.h"

namespace
{
// The result is a number in pointer form, not an address: it may only be turned back by
// TargetToBehaviour and must not be dereferenced.
void* InstanceIDToTarget(int instanceID)
{
    return reinterpret_cast<void*>(intptr_t(instanceID));
}

// Null when the ID no longer resolves or resolves to an object of another class; the class check
// is what makes the static_cast below valid.
MonoBehaviour* TargetToBehaviour(void* target)
{
    Object* object = FindObjectForInstanceID(int(reinterpret_cast<intptr_t>(target)));
    if (object == nullptr || !IsDerivedFrom(object->GetStoredClassID(), ClassID::MonoBehaviour))
        return nullptr;
    return static_cast<MonoBehaviour*>(object);
}

// A behaviour that is gone reports the event as not used, so a stale entry is harmless to the
// dispatch.
bool CallOnGUIThunkForBehaviour(void* target, bool layout, int skinMode)
{
    MonoBehaviour* behaviour = TargetToBehaviour(target);
    return behaviour != nullptr && behaviour->CallOnGUI(layout, skinMode);
}

GUIOwnerState* GetGUIOwnerStateThunkForBehaviour(void* target)
{
    MonoBehaviour* behaviour = TargetToBehaviour(target);
    return behaviour != nullptr ? &behaviour->GetGUIOwnerState() : nullptr;
}

bool GetUseGUILayoutThunkForBehaviour(void* target)
{
    MonoBehaviour* behaviour = TargetToBehaviour(target);
    return behaviour != nullptr && behaviour->GetUseGUILayout();
}

// Null without a scripting manager, so callers test the method and skip the managed step.
ScriptingMethod* GetCommonMethod(int slot)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->GetCommonClasses().GetMethod(slot) : nullptr;
}

void MakeMasterEventCurrent()
{
    if (!IsScriptingRuntimeStarted())
        return;
    if (ScriptingMethod* method = GetCommonMethod(kCommonMakeMasterEventCurrent))
    {
        ScriptingInvocation invocation(method);
        invocation.InvokeChecked();
    }
}

bool QueryAuthorizationDialog(GUIDispatchEntry& out)
{
    // out is written only when a dialog exists; on false the caller's entry keeps its old
    // contents.
    MonoBehaviour* dialog = GetUserAuthorizationManager().GetAuthorizationDialog();
    if (dialog == nullptr)
        return false;
    out = dialog->GetGUIDispatchEntry();
    return true;
}

bool IsEventUsed(GUIState& state)
{
    return state.GetCurrentEvent().type == InputEvent::kUsed;
}
} // namespace

GUIBehaviour MonoBehaviour::MakeGUIBehaviour() const
{
    GUIBehaviour behaviour;
    behaviour.entry.target = InstanceIDToTarget(GetInstanceID());
    behaviour.entry.callOnGUI = CallOnGUIThunkForBehaviour;
    behaviour.entry.getGUIOwnerState = GetGUIOwnerStateThunkForBehaviour;
    behaviour.getUseGUILayout = GetUseGUILayoutThunkForBehaviour;
    return behaviour;
}

GUIOwnerState& MonoBehaviour::GetGUIOwnerState()
{
    if (m_GUIOwnerState == nullptr)
        m_GUIOwnerState = ARDYN_NEW(GUIOwnerState, kMemDefault)();
    return *m_GUIOwnerState;
}

bool MonoBehaviour::CallOnGUI(bool layout, int skinMode)
{
    MonoObject* instance = GetInstance();
    ScriptingMethod* onGUI = GetMethod(kScriptOnGUI);
    if (instance == nullptr || onGUI == nullptr)
        return false;
    // False from CallStart means Main or Start destroyed this behaviour, so the return must not
    // touch a member.
    if (!m_StartCalled && !CallStart())
        return false;
    // GUI code may destroy this behaviour: past the script's OnGUI only the
    // instance ID taken here is read.
    const int instanceID = GetInstanceID();
    // Read again because Main or Start may have released the instance while the behaviour itself
    // lived on.
    instance = GetInstance();
    if (instance == nullptr)
        return false;

    GUIState& state = GetCurrentGUIState();
    state.m_ClipState.BeginOnGUI(state.GetCurrentEvent());
    state.BeginOnGUI(GetGUIOwnerState());
    // The managed begin and end calls are optional: when the method is not available, the script's
    // OnGUI still runs.
    if (ScriptingMethod* begin = GetCommonMethod(kCommonBeginGUI))
    {
        ScriptingInvocation invocation(begin);
        invocation.Arguments().AddInt(skinMode);
        invocation.Arguments().AddInt(instanceID);
        invocation.Arguments().AddInt(layout ? 1 : 0);
        invocation.logContext = this;
        invocation.InvokeChecked();
    }
    MonoException* exception = nullptr;
    // Invoked with an exception slot because an exception here needs its own way of closing the
    // GUI scope.
    InvokeScriptingMethod(*onGUI, instance, nullptr, &exception);
    if (exception == nullptr)
    {
        if (ScriptingMethod* end = GetCommonMethod(kCommonEndGUI))
        {
            ScriptingInvocation invocation(end);
            invocation.Arguments().AddInt(layout ? 1 : 0);
            invocation.InvokeChecked();
        }
        // The state comes from GetCurrentGUIState, not from a member, so it can be used here even
        // if the script destroyed the behaviour.
        state.EndOnGUI();
        state.m_ClipState.EndOnGUI(state.GetCurrentEvent());
        return IsEventUsed(state);
    }

    // The managed side sees the exception first and answers with a boxed bool. True means it dealt
    // with the exception, which is then not logged; false or a null result leads to the log call
    // below.
    void* arguments[1] = {exception};
    MonoObject* handled = CallStaticScriptingMethod("GUIUtility", "EndGUIFromException", arguments);
    // Replaces the clip state's normal EndOnGUI, which belongs to the path where the script
    // returned properly.
    state.m_ClipState.EndThroughException();
    state.EndOnGUI();
    if (handled != nullptr && *static_cast<uint8_t*>(mono_object_unbox(handled)) != 0)
        return IsEventUsed(state);
    LogScriptingExceptionWithContextID(reinterpret_cast<MonoObject*>(exception), instanceID);
    return false;
}

void MonoBehaviour::InitializeGUI()
{
    InitializeGUIManager();
    SetMakeMasterEventCurrentFunction(MakeMasterEventCurrent);
    SetAuthorizationDialogQuery(QueryAuthorizationDialog);
}

void MonoBehaviour::CleanupGUI()
{
    // Both hooks are withdrawn before the manager is destroyed, the reverse of the set-up order.
    SetAuthorizationDialogQuery(nullptr);
    SetMakeMasterEventCurrentFunction(nullptr);
    CleanupGUIManager();
}
