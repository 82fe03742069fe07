#pragma once

// The native half of every script component and script asset. A script
// component is a MonoBehaviour on a game object whose managed instance is an
// object of a script class derived from ArdynEngine.MonoBehaviour; a script
// asset (ScriptableObject) is one without a game object. The behaviour binds
// its script's class and managed instance, runs the life cycle (Awake,
// OnEnable, Start, the per-frame calls, OnDisable, OnDestroy), joins the
// update lists in its script's execution order and runs its coroutines.

#include <cstdint>
#include <string>

#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourList.h"
#include "Runtime/Objects/ListNode.h"

class MonoScript;
class AudioCustomFilter;
struct MonoScriptCache;
struct ScriptingMethod;
struct Coroutine;
template <class T> class PPtr;

// The managed Collision2D of a 2D collision record, made by the 2D physics
// bindings, which install it; without one the message argument is null.
typedef MonoObject* (*ScriptCollision2DFactory)(const void* record);
void SetScriptCollision2DFactory(ScriptCollision2DFactory factory);

// The m_Enabled binding of animation curves, created and freed by the
// class's initialisation and clean-up.
void InitializeMonoBehaviourAnimationBindingInterface();
void CleanupMonoBehaviourAnimationBindingInterface();

class MonoBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(MonoBehaviour, Behaviour)

public:
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    void OnLoaded(int mode) override;
    void ResetFromContext() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool HasScriptLayout() const override { return true; }
    uint32_t GetEventMask() const override;
    void WillDestroy() override;
    void Deactivate(int reason) override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void Enlist() override;
    void Delist() override;

    // Binds the behaviour to a script asset; with an instance, that managed
    // object becomes the script instance instead of a new one.
    void SetScript(const PPtr<MonoScript>& script, MonoObject* instance = nullptr);
    // Binds the behaviour to a script class given directly.
    void CreateInstanceForClass(MonoClass* klass, MonoObject* instance = nullptr);
    // Instantiation: the same script as other, with a new instance.
    void CopyScriptFrom(MonoBehaviour& other);
    // Reset, ResetFromContext, then OnLoaded as created.
    void ResetAfterCreate();
    // Unbinds the managed instance and drops the cache.
    void ReleaseScriptInstance();

    // The managed instance, or null.
    MonoObject* GetInstance() const { return GetCachedScriptingObject(); }
    // The script's instance ID (0 when none) and the script when it resolves.
    int GetScriptInstanceID() const { return m_ScriptInstanceID; }
    MonoScript* GetScript() const;
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    MonoClass* GetScriptClass() const;
    std::string GetScriptClassName() const;
    std::string GetScriptFullClassName() const;
    // 0 script component, 1 script asset, negative: why it is no script; -1
    // without a cache.
    int GetScriptType() const;
    bool IsAssetScript() const;
    bool IsDestroying() const { return m_IsDestroying; }
    bool IsAwakeCalled() const { return m_AwakeCalled; }
    bool IsStartCalled() const { return m_StartCalled; }
    // The managed AttributeHelperEngine.GetRequiredComponents of the class.
    MonoArray* GetRequiredComponents() const;
    // For script assets before the unused-asset collection unloads them:
    // OnDisable, OnDisableINTERNAL; false when the instance went away.
    bool CallDisableForAssetScript();
    void CallOnRenderObject();
    // The script's OnRenderImage with the managed wrappers of the textures;
    // the first call runs Main and Start when they have not run yet.
    void RenderImage(Object* source, Object* destination);
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }

    // The script's OnGUI for the GUI state's current event, inside one OnGUI
    // scope; true when the event is used afterwards. False at once without
    // an instance or an OnGUI; the first call runs Main and Start when they
    // have not run yet.
    bool CallOnGUI(bool layout, int skinMode);
    // Created on first use, destroyed with the behaviour.
    GUIOwnerState& GetGUIOwnerState();
    // How the GUI manager reaches this behaviour.
    GUIDispatchEntry GetGUIDispatchEntry() const { return MakeGUIBehaviour().entry; }
    GUIBehaviourListNode& GetGUIListNode() { return m_GUINode; }
    // Installs the behaviours' OnGUI calls into the GUI and creates the GUI
    // manager; the clean-up destroys it.
    static void InitializeGUI();
    static void CleanupGUI();

    // Method calls (script method calls and messages).
    ScriptingMethod* GetMethod(int callback) const;
    bool CallMethodNoArgs(ScriptingMethod* method);
    bool CallMethodByName(const char* name);
    ScriptingMethod* FindMethod(const char* name) const;
    MonoObject* CallMethodWithOptionalArgument(ScriptingMethod* method, MonoObject* argument,
                                               MonoException** exception);
    Coroutine* CallMethodOrStartCoroutine(ScriptingMethod* method, MonoObject* argument);
    Coroutine* TryStartCoroutineFromResult(ScriptingMethod* method, MonoObject* result);
    static void HandleNotifyMessage(Object* receiver, int messageID, MessageData& data);
    static bool CanHandleNotifyMessage(Object* receiver, int messageID, MessageData& data);

    // Coroutines.
    MonoObject* StartCoroutineManaged(MonoObject* enumerator);
    MonoObject* StartCoroutineByName(const char* name, MonoObject* argument);
    MonoObject* WrapCoroutine(Coroutine* coroutine);
    Coroutine* CreateCoroutine(MonoObject* enumerator, ScriptingMethod* startingMethod);
    void StopAllCoroutines();
    List<Coroutine>& GetCoroutines() { return m_Coroutines; }

    // The first delayed-call pass or update call runs Main and Start.
    static void DelayedStartCall(Object* object, void* userData);

    // The audio filter of a behaviour whose class has OnAudioFilterRead,
    // made by the audio module on demand; the behaviour owns it and keeps
    // its unit bypassed while disabled.
    AudioCustomFilter* GetAudioCustomFilter() const { return m_AudioCustomFilter; }
    void SetAudioCustomFilter(AudioCustomFilter* filter) { m_AudioCustomFilter = filter; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~MonoBehaviour() override;

private:
    void ApplyAudioFilterBypass(bool bypass);
    bool IsActive() const;
    // The instance still points back at this behaviour: a script call that
    // destroyed or released it ends every sequence of calls.
    bool IsBound() const;
    // A script call may destroy its own behaviour (DestroyImmediate), which
    // frees it: after each call only the instance ID taken before it tells
    // whether the behaviour still exists, and nothing else of it is read
    // until it does.
    static bool StillExists(const MonoBehaviour* behaviour, int instanceID);
    // " (game object '<name>', script '<class>' of "<assembly>")" for the
    // missing-script warnings.
    std::string DescribeMissingScript() const;
    void SetScriptClass(MonoClass* klass, MonoObject* instance);
    void RebuildScriptInstance(MonoClass* klass, MonoObject* instance);
    // False when Awake (or the OnDisable of a throwing Awake) destroyed it.
    bool CallAwake();
    // A script asset's OnDisable, then its OnDisableINTERNAL while the
    // instance is still bound; nothing for a script component.
    void CallAssetScriptDisable();
    // False when Main or Start destroyed the behaviour.
    bool CallStart();
    void CallUpdateMethod(int callback);
    bool HasStartMethod() const;
    // The targets carry the instance ID, so a behaviour destroyed by GUI
    // code is never reached again.
    GUIBehaviour MakeGUIBehaviour() const;
    void WarnMissingScript();
    bool LayoutIsInUnreadableFile() const override;

    int m_ScriptInstanceID;
    std::string m_Name;
    MonoScriptCache* m_ScriptCache;
    List<Coroutine> m_Coroutines;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    GUIBehaviour m_GUITarget;
    GUIBehaviourListNode m_GUINode;
    // Membership in the camera list's behaviours with OnRenderObject.
    ListNode<Behaviour> m_RenderObjectNode;
    GUIOwnerState* m_GUIOwnerState = nullptr;
    bool m_AwakeCalled;
    bool m_StartCalled;
    bool m_UseGUILayout;
    bool m_IsDestroying;
    AudioCustomFilter* m_AudioCustomFilter = nullptr;
};
