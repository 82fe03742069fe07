/*
 * Binds a native behaviour to an instance of a managed script class and turns engine events into
 * calls of the script's methods. Setting a script releases the old instance, builds a method cache
 * for the new class, then creates or adopts a managed object. Enlist joins the lists that the
 * script has callbacks for and runs Awake and OnEnable; Delist undoes this. Frame callbacks pass
 * through CallUpdateMethod, which runs Start first. A script call can destroy or unbind the
 * behaviour, so code that goes on afterwards tests StillExists, with an instance ID read
 * beforehand, or IsBound.
 */
#include "Runtime/Mono/MonoBehaviour.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/reflection.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviourScriptFields.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Player/ModuleInterfaces/IAudio.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/RenameTables.h"

namespace
{
// Script constructors running on this thread; scripts' own code can ask
// whether it runs inside one.
thread_local int tRunningScriptConstructors = 0;

// The delayed start call is queued already due, in whichever of the fixed
// step, dynamic frame and start-up frame passes comes first.
const float kDelayedStartDelay = -10.0f;
const int kDelayedStartModes = DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate |
                               DelayedCallManager::kRunStartupFrame;

// Usable on the loading thread too, since the lookup is the any-thread one. The class is checked
// before the cast because the ID comes from stored data and may name an object of another class;
// that case gives null, like an ID of 0 or an unknown one.
MonoScript* ResolveScript(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = LookupObjectFromAnyThread(instanceID);
    if (object == nullptr || !IsDerivedFrom(object->GetStoredClassID(), ClassID::MonoScript))
        return nullptr;
    return static_cast<MonoScript*>(object);
}

// Problems of binding a script are reported only where scripts can run: the
// tools write behaviours without a managed runtime.
bool ReportsScriptProblems()
{
    return IsGameRunning() && IsScriptingRuntimeStarted();
}

// A script asset in a missing or damaged data file was reported with that
// file; the behaviours that use it stay quiet.
bool ScriptFileWasReported(int scriptInstanceID)
{
    // ID 0 means that no script was asked for, so no file can be to blame. The manager's existence
    // is tested before the getter is used.
    return scriptInstanceID != 0 && HasPersistentManager() &&
           GetPersistentManager().IsInUnreadableFile(scriptInstanceID);
}
} // namespace

// The cache starts null, so until a script is set GetMethod finds nothing and the script type
// reads as not initialised. Each node refers to this behaviour except m_GUINode, which refers to
// m_GUITarget, filled in later by Enlist.
MonoBehaviour::MonoBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_ScriptInstanceID(0), m_ScriptCache(nullptr), m_UpdateNode(this),
      m_FixedUpdateNode(this), m_LateUpdateNode(this), m_GUINode(&m_GUITarget), m_RenderObjectNode(this),
      m_AwakeCalled(false),
      m_StartCalled(false),
      m_UseGUILayout(true), m_IsDestroying(false)
{
}

MonoBehaviour::~MonoBehaviour()
{
    delete m_AudioCustomFilter;
    m_AudioCustomFilter = nullptr;
    // Unlinking the managed object and stopping the coroutines happen under one hold of the object
    // table's lock, so code that takes the same lock never sees the state between the two steps.
    LockObjectTable();
    ReleaseScriptInstance();
    StopAllCoroutines();
    UnlockObjectTable();
    // The nodes are members of this object, so they must leave their lists before its memory goes;
    // otherwise a manager would walk into freed memory. The calls are made whether or not a node
    // was ever added.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
    if (m_GUIOwnerState != nullptr)
        ARDYN_DELETE(m_GUIOwnerState, kMemDefault);
    m_GUIOwnerState = nullptr;
    // Records still held elsewhere (a managed Coroutine) outlive the list.
    m_Coroutines.clear();
}

template <class TransferFunction> void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    PPtr<MonoScript> script;
    if (m_ScriptInstanceID != 0)
        script.SetInstanceID(m_ScriptInstanceID);
    // The script reference comes before the script's own fields: on reading, SetScript must first
    // create the managed instance that those fields are then stored into. The order of these
    // transfers is also the order of the data, so it can't change on one side only.
    transfer.Transfer(script, "m_Script");
    transfer.Transfer(m_Name, "m_Name", kMetaHideInEditor);
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        SetScript(script);
    else if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        // A remapping pass changes the script only when it writes the new IDs back; a pass that
        // merely visits references leaves the instance alone.
        if (transfer.IsWriteBack())
            SetScript(script);
    }
    // Tested after SetScript, which may have made or dropped the instance. On reading, the stored
    // values replace what the script's constructor set; without an instance the script's fields
    // are skipped.
    if (GetInstance() != nullptr)
        TransferMonoBehaviourScriptFields(*this, transfer);
}

namespace
{
void RunRenderObject(Behaviour& behaviour);
} // namespace

IMPLEMENT_OBJECT_CLASS(MonoBehaviour, &MonoBehaviour::InitializeClass, nullptr, &MonoBehaviour::CleanupClass)

void MonoBehaviour::InitializeClass()
{
    RegisterAllMessagesHandler(ClassID::MonoBehaviour, &MonoBehaviour::HandleNotifyMessage,
                               &MonoBehaviour::CanHandleNotifyMessage);
    RegisterFieldRename("GUISkin", "customStyles", "m_CustomStyles");
    RegisterFieldRename("MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
    InitializeMonoBehaviourAnimationBindingInterface();
    InitializeGUI();
    CameraList::SetRenderObjectCall(&RunRenderObject);
}

void MonoBehaviour::CleanupClass()
{
    // The camera list's callback is cleared first, so that no camera calls into scripts while the
    // GUI and animation parts are taken down, in the reverse order of InitializeClass.
    CameraList::SetRenderObjectCall(nullptr);
    CleanupGUI();
    CleanupMonoBehaviourAnimationBindingInterface();
}

// Checks the link in both directions: this behaviour has an instance, and that instance still
// points back here. An instance whose pointer was cleared or now leads to another object doesn't
// count as bound.
bool MonoBehaviour::IsBound() const
{
    MonoObject* instance = GetInstance();
    return instance != nullptr && GetCachedPtrFromScriptingObject(instance) == this;
}

// Static, and only compares the pointer without following it, so it may be asked about a behaviour
// that has already been freed. The caller must read the ID before the call that might destroy the
// object. An ID of 0 gives false even for a null pointer.
bool MonoBehaviour::StillExists(const MonoBehaviour* behaviour, int instanceID)
{
    return instanceID != 0 && FindObjectForInstanceID(instanceID) == behaviour;
}

// Asks about the game object only, not the enabled flag. A behaviour without a game object, such
// as an asset script, is never active.
bool MonoBehaviour::IsActive() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

// Looked up by ID on each call instead of keeping a pointer, so a script asset that has gone gives
// null rather than a dangling pointer.
MonoScript* MonoBehaviour::GetScript() const
{
    return ResolveScript(m_ScriptInstanceID);
}

// Taken from the cache and not from the script asset, so it also works for a behaviour bound by
// class alone.
MonoClass* MonoBehaviour::GetScriptClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr;
}

// The asset is asked first because it can name a class that could not be found, which is what the
// warnings need; the bound class is the fallback.
std::string MonoBehaviour::GetScriptClassName() const
{
    if (MonoScript* script = GetScript())
        return script->GetScriptClassName();
    if (MonoClass* klass = GetScriptClass())
        return mono_class_get_name(klass);
    return std::string();
}

std::string MonoBehaviour::GetScriptFullClassName() const
{
    if (MonoScript* script = GetScript())
        return script->GetScriptFullClassName();
    if (MonoClass* klass = GetScriptClass())
    {
        const std::string nameSpace = mono_class_get_namespace(klass);
        // A class Door in namespace Game gives "Game.Door"; with an empty namespace it gives just
        // "Door", without a leading dot.
        return nameSpace.empty() ? std::string(mono_class_get_name(klass))
                                 : nameSpace + "." + mono_class_get_name(klass);
    }
    return std::string();
}

int MonoBehaviour::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized;
}

bool MonoBehaviour::IsAssetScript() const
{
    return GetScriptType() == kScriptTypeScriptableObject;
}

// Null means either that no script is set or that the script lacks this method, so callers need a
// single test for both.
ScriptingMethod* MonoBehaviour::GetMethod(int callback) const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetMethod(callback) : nullptr;
}

// Enlist queues the delayed start on this condition and Delist cancels on the same one; the two
// must stay in step.
bool MonoBehaviour::HasStartMethod() const
{
    return GetMethod(kScriptCoroutineStart) != nullptr || GetMethod(kScriptCoroutineMain) != nullptr;
}

// The game object's name wins; m_Name counts only for a behaviour without one. The pointer belongs
// to the name's owner and must not be kept across a rename.
const char* MonoBehaviour::GetName() const
{
    if (const GameObject* gameObject = GetGameObject())
        return gameObject->GetName();
    return m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObject())
        gameObject->SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

void MonoBehaviour::ResetFromContext()
{
    // The player always runs the game, so scripts' Reset is an editing call
    // that never reaches them here.
    if (GetInstance() != nullptr && !IsGameRunning())
        CallMethodByName("Reset");
}

std::string MonoBehaviour::DescribeMissingScript() const
{
    // Which behaviour, and which script it asked for, so a user can find it.
    // Read on the loading thread the game object is looked up as that thread
    // may: resolving the reference would integrate it there, half loaded.
    const Object* object = CurrentThread::IsMainThread()
                               ? GetGameObject()
                               : LookupObjectFromAnyThread(
                                     const_cast<MonoBehaviour*>(this)->GetGameObjectPtrInternal().GetInstanceID());
    const Ardyn::GameObject* gameObject =
        object != nullptr && IsDerivedFrom(object->GetStoredClassID(), ClassID::GameObject)
            ? static_cast<const Ardyn::GameObject*>(object)
            : nullptr;
    // Begins with a space because it is appended to a finished sentence, as in "... is missing!
    // (game object 'Door', no script asset)".
    std::string text = FormatString(" (game object '%s', ", gameObject != nullptr ? gameObject->GetName() : "");
    if (const MonoScript* script = GetScript())
        text += FormatString("script '%s' of \"%s\")", script->GetScriptFullClassName().c_str(),
                             script->GetAssemblyName().c_str());
    else
        text += "no script asset)";
    return text;
}

// Stays quiet when the class is known, when scripts can't run, or when the script's data file has
// been reported already, so one damaged file doesn't cause a warning for each behaviour that uses
// it.
void MonoBehaviour::WarnMissingScript()
{
    if (GetScriptClass() == nullptr && ReportsScriptProblems() && !ScriptFileWasReported(m_ScriptInstanceID))
        LogMessage("The referenced script on this Behaviour is missing!" + DescribeMissingScript(), 0, __FILE__,
                   __LINE__, kLogModeWarning, GetInstanceID(), 0);
}

bool MonoBehaviour::LayoutIsInUnreadableFile() const
{
    return GetScriptClass() == nullptr && ScriptFileWasReported(m_ScriptInstanceID);
}

void MonoBehaviour::SetScript(const PPtr<MonoScript>& script, MonoObject* instance)
{
    const int instanceID = script.GetInstanceID();
    // Setting the same script again keeps the current instance with its field values. A new
    // behaviour read with an empty reference also ends here, since its ID is still 0, and so gets
    // its warning.
    if (instanceID == m_ScriptInstanceID)
    {
        WarnMissingScript();
        return;
    }
    // Stored before the lookup and kept even if that fails: RebuildScriptInstance reads it through
    // GetScript, and a later save writes the same reference back although the script is missing.
    m_ScriptInstanceID = instanceID;
    MonoScript* resolved = ResolveScript(instanceID);
    SetScriptClass(resolved != nullptr ? resolved->GetScriptClass() : nullptr, instance);
}

void MonoBehaviour::SetScriptClass(MonoClass* klass, MonoObject* instance)
{
    // Delist must run against the old script and Enlist against the new one, because both decide
    // by the methods in the cache. If the old script has OnRenderImage and the new one does not, a
    // Delist after the rebuild would leave the image filter on the camera.
    const bool wasEnlisted = IsEnlisted();
    if (wasEnlisted)
        Delist();
    RebuildScriptInstance(klass, instance);
    if (wasEnlisted)
        Enlist();
}

void MonoBehaviour::RebuildScriptInstance(MonoClass* klass, MonoObject* instance)
{
    ReleaseScriptInstance();
    MonoScript* script = GetScript();
    // A script asset decides the class; the class passed in counts only when there is no asset.
    MonoClass* cacheClass = script != nullptr ? script->GetScriptClass() : klass;
    m_ScriptCache = BuildScriptCache(cacheClass, script != nullptr && script->IsEditorScript(), this);
    // This reference is given back by ReleaseScriptInstance. The cache is read right below without
    // a null test, so BuildScriptCache has to return one even for a null class.
    RetainScriptCache(m_ScriptCache);

    // A negative type marks a script that can't be instantiated. The cache is kept, so the type
    // and class can still be asked for, but no instance exists and the callbacks stay silent.
    if (m_ScriptCache->scriptType < 0)
    {
        if (ReportsScriptProblems() && !ScriptFileWasReported(m_ScriptInstanceID))
        {
            std::string text = GetScriptTypeWarning(m_ScriptCache->scriptType, GetScriptFullClassName().c_str());
            if (m_ScriptCache->scriptType == kScriptTypeMissing)
                text += DescribeMissingScript();
            LogMessage(text, 0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID(), 0);
        }
        return;
    }
    // An instance made elsewhere is only bound; its constructor is not run here.
    if (instance != nullptr)
    {
        BindScriptingObject(instance, *this);
        return;
    }
    MonoObject* created = NewScriptingObject(m_ScriptCache->klass);
    if (created == nullptr)
    {
        if (ReportsScriptProblems())
            LogMessageFormat(__FILE__, __LINE__, kLogModeWarning, "The script behaviour '%s' could not be instantiated!",
                             GetScriptFullClassName().c_str());
        return;
    }
    // Bound before the constructor runs, so that script code in the constructor which reaches for
    // the native object finds this behaviour.
    BindScriptingObject(created, *this);
    if (m_ScriptCache->constructorHasNoEffect)
        return;
    MonoException* exception = nullptr;
    // A counter and not a flag, because a constructor may create another behaviour: it then goes
    // 0, 1, 2, 1, 0 and still reads as running after the inner one ends. A script exception comes
    // back through the pointer, so the decrement is reached; it is logged and the instance stays
    // bound.
    ++tRunningScriptConstructors;
    RunScriptingDefaultConstructor(created, &exception);
    --tRunningScriptConstructors;
    if (exception != nullptr)
        LogScriptingException(reinterpret_cast<MonoObject*>(exception), this);
}

void MonoBehaviour::CreateInstanceForClass(MonoClass* klass, MonoObject* instance)
{
    if (klass == nullptr)
    {
        WarnMissingScript();
        return;
    }
    if (MonoScript* script = FindMonoScriptForClass(klass))
    {
        const char* className = mono_class_get_name(klass);
        if (script->GetScriptType() < 0)
            ErrorStringMsg("Instance of %s couldn't be created. The the script class needs to derive from "
                           "ScriptableObject.",
                           className);
        if (script->GetScriptClass() != nullptr)
        {
            // Going through the asset records its ID, so the script reference can be saved;
            // SetScriptClass below leaves the ID unchanged.
            SetScript(PPtr<MonoScript>(script), instance);
            return;
        }
        ErrorStringMsg("Instance of %s couldn't be created. All script needs to successfully compile first!",
                       className);
    }
    SetScriptClass(klass, instance);
}

// Passes no instance, so this behaviour gets a fresh one of the same script. Field values are not
// copied here.
void MonoBehaviour::CopyScriptFrom(MonoBehaviour& other)
{
    if (MonoScript* script = other.GetScript())
    {
        SetScript(PPtr<MonoScript>(script), nullptr);
        return;
    }
    CreateInstanceForClass(other.GetScriptClass(), nullptr);
}

void MonoBehaviour::ResetAfterCreate()
{
    // Defaults are put in place before OnLoaded, because that may run Awake, which should find
    // them set.
    Reset();
    ResetFromContext();
    OnLoaded(kOnLoadedCreatedOrCloned);
}

void MonoBehaviour::ReleaseScriptInstance()
{
    if (MonoObject* instance = GetInstance())
    {
        // Scripts may keep the managed object alive after this, so its ID is zeroed before the
        // link to it is dropped.
        SetInstanceIDOnScriptingObject(instance, 0);
        SetCachedScriptingObject(nullptr);
    }
    // Also runs for a behaviour that never had a script, so the release has to accept a null
    // cache.
    ReleaseScriptCache(m_ScriptCache);
    m_ScriptCache = nullptr;
}

// Null when the runtime isn't up or the managed helper is absent, so callers must be ready for no
// array at all. A behaviour without a class passes null to the helper.
MonoArray* MonoBehaviour::GetRequiredComponents() const
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr || !IsScriptingRuntimeStarted())
        return nullptr;
    ScriptingMethod* helper = manager->GetCommonClasses().GetMethod(kCommonGetRequiredComponents);
    if (helper == nullptr)
        return nullptr;
    ScriptingInvocation invocation(helper);
    MonoClass* klass = GetScriptClass();
    invocation.Arguments().AddObject(
        klass != nullptr ? reinterpret_cast<MonoObject*>(mono_type_get_object(mono_domain_get(), mono_class_get_type(klass)))
                         : nullptr);
    invocation.logContext = const_cast<MonoBehaviour*>(this);
    return reinterpret_cast<MonoArray*>(invocation.InvokeChecked());
}

bool MonoBehaviour::CallAwake()
{
    // Set before the call: Awake may cause this behaviour to be enabled or loaded again, and a
    // flag set afterwards would let Awake run twice.
    m_AwakeCalled = true;
    ScriptingMethod* awake = GetMethod(kScriptAwake);
    if (awake == nullptr)
        return true;
    const int instanceID = GetInstanceID();
    const bool succeeded = CallMethodNoArgs(awake);
    if (!StillExists(this, instanceID))
        return false;
    // An Awake that throws disables the behaviour. That can run script code in turn, so existence
    // is tested again. The result is false only when the object is gone, not when Awake failed,
    // which is why Enlist also asks GetEnabled.
    if (!succeeded)
        SetEnabled(false);
    return StillExists(this, instanceID);
}

void MonoBehaviour::OnLoaded(int mode)
{
    if (GameObject* gameObject = GetGameObject())
        gameObject->UpdateEventMask();
    if (GetInstance() == nullptr)
    {
        Super::OnLoaded(mode);
        return;
    }
    const int instanceID = GetInstanceID();
    if ((mode & kOnLoadedAnimationProperties) != 0 && IsActive())
    {
        if (ScriptingMethod* applied = GetMethod(kScriptOnDidApplyAnimationProperties))
        {
            if (IsActive())
            {
                CallMethodNoArgs(applied);
                if (!StillExists(this, instanceID))
                    return;
            }
        }
    }
    // For an enabled behaviour on an active game object Awake is not called here; Enlist makes
    // that call, after joining the lists.
    if (GetEnabled() && IsActive())
    {
        Super::OnLoaded(mode);
        return;
    }
    // Left are two cases: a disabled behaviour on an active game object gets Awake but no
    // OnEnable, while an asset script, which has no game object to be active, gets both here. A
    // behaviour on an inactive game object waits.
    if (!m_AwakeCalled && (IsActive() || IsAssetScript()))
    {
        if (!CallAwake() || !IsBound())
            return;
        if (IsAssetScript())
        {
            if (ScriptingMethod* enable = GetMethod(kScriptOnEnable))
            {
                CallMethodNoArgs(enable);
                if (!StillExists(this, instanceID) || !IsBound())
                    return;
            }
        }
    }
    Super::OnLoaded(mode);
}

// Enlist passes false and Delist true, so a disabled script's filter lets sound through
// unprocessed. Nothing happens without the audio module or a filter.
void MonoBehaviour::ApplyAudioFilterBypass(bool bypass)
{
    IAudio* audio = GetIAudio();
    if (audio != nullptr && m_AudioCustomFilter != nullptr)
        audio->SetUnitBypass(audio->GetScriptFilterUnitIfAny(m_AudioCustomFilter), bypass);
}

namespace
{

// A script with an image-effect method joins the camera on its game object
// as one of its image filters while it is enabled.
void RunScriptImageFilter(Behaviour* behaviour, RenderTexture* source, RenderTexture* destination)
{
    static_cast<MonoBehaviour*>(behaviour)->RenderImage(source, destination);
}

Camera* CameraOf(MonoBehaviour& behaviour)
{
    Ardyn::GameObject* gameObject = behaviour.GetGameObject();
    return gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
}

void RunRenderObject(Behaviour& behaviour)
{
    // The camera list hands over a plain Behaviour, so the exact class is checked before the cast.
    if (behaviour.GetClassID() == ClassID::MonoBehaviour)
        static_cast<MonoBehaviour&>(behaviour).CallOnRenderObject();
}

bool MethodHasAttribute(ScriptingMethod* method, int commonClass)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* attribute = manager != nullptr ? manager->GetCommonClasses().GetClass(commonClass) : nullptr;
    return attribute != nullptr && method != nullptr && ScriptingMethodHasAttribute(method->method, attribute);
}
} // namespace


void MonoBehaviour::RenderImage(Object* source, Object* destination)
{
    MonoObject* instance = GetInstance();
    // An image may be drawn before the delayed start pass has come, so Start is made to run first.
    // It can also unbind or replace the script, hence the method is looked up and IsBound asked
    // only afterwards.
    if (instance == nullptr || !CallStart())
        return;
    ScriptingMethod* method = GetMethod(kScriptOnRenderImage);
    if (method == nullptr || !IsBound())
        return;
    void* arguments[2] = {ObjectToScriptingObject(source), ObjectToScriptingObject(destination)};
    // Read before the call, because OnRenderImage may destroy this behaviour; the exception is
    // then logged by ID without touching any member.
    const int instanceID = GetInstanceID();
    MonoException* exception = nullptr;
    InvokeScriptingMethod(*method, instance, arguments, &exception);
    if (exception != nullptr)
        LogScriptingExceptionWithContextID(reinterpret_cast<MonoObject*>(exception), instanceID);
}

void MonoBehaviour::Enlist()
{
    if (GetInstance() == nullptr)
        return;
    // Lets Start run even for a script without frame callbacks. If an update gets there first,
    // m_StartCalled turns this queued call into a no-op.
    if (HasStartMethod())
        GetDelayedCallManager().AddDelayedCall(&MonoBehaviour::DelayedStartCall, PPtr<Object>(this),
                                               kDelayedStartDelay, nullptr, 0.0f, nullptr, kDelayedStartModes);
    MonoScript* script = GetScript();
    const int executionOrder = script != nullptr ? script->GetExecutionOrder() : 0;
    if (GetMethod(kScriptUpdate) != nullptr)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, executionOrder);
    if (GetMethod(kScriptFixedUpdate) != nullptr)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, executionOrder);
    if (GetMethod(kScriptLateUpdate) != nullptr)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, executionOrder);
    if (GetMethod(kScriptOnGUI) != nullptr)
    {
        if (GUIManager* gui = GetGUIManagerPtr())
        {
            // The node refers to m_GUITarget, so that has to be filled before the GUI manager can
            // reach it through the list.
            m_GUITarget = MakeGUIBehaviour();
            gui->AddGUIScript(m_GUINode);
        }
    }
    if (GetMethod(kScriptOnRenderObject) != nullptr)
        if (CameraList* cameras = GetCameraListPtr())
            cameras->AddRenderObjectCallback(m_RenderObjectNode);

    // The lists are joined before Awake and OnEnable. If one of these disables the behaviour,
    // Delist takes the nodes out again and this method must stop: an image filter added after that
    // would stay on the camera of a disabled script.
    if (!m_AwakeCalled)
    {
        if (!CallAwake() || !IsBound() || !GetEnabled())
            return;
    }
    if (ScriptingMethod* enable = GetMethod(kScriptOnEnable))
    {
        const int instanceID = GetInstanceID();
        if (IsActive())
            CallMethodNoArgs(enable);
        if (!StillExists(this, instanceID) || !IsBound() || !GetEnabled())
            return;
    }
    if (ScriptingMethod* renderImage = GetMethod(kScriptOnRenderImage))
        if (Camera* camera = CameraOf(*this))
        {
            ImageFilter filter;
            filter.behaviour = this;
            filter.callback = &RunScriptImageFilter;
            filter.transformsToLDR = MethodHasAttribute(renderImage, kCommonImageEffectTransformsToLDR);
            filter.afterOpaque = MethodHasAttribute(renderImage, kCommonImageEffectOpaque);
            camera->AddImageFilter(filter);
        }
    // Last, so that a sequence stopped by Awake or OnEnable leaves the
    // filter's unit as it was.
    ApplyAudioFilterBypass(false);
}

void MonoBehaviour::Delist()
{
    // Done before any script runs and even without an instance, so that no list keeps a node of a
    // behaviour that is switched off.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
    if (GetInstance() == nullptr)
        return;
    if (GetMethod(kScriptOnRenderImage) != nullptr)
        if (Camera* camera = CameraOf(*this))
            camera->RemoveImageFilter(this, &RunScriptImageFilter);
    const int instanceID = GetInstanceID();
    // OnDisable is owed only to a script that has had Awake.
    if (IsBound() && m_AwakeCalled)
    {
        if (ScriptingMethod* disable = GetMethod(kScriptOnDisable))
        {
            CallMethodNoArgs(disable);
            if (!StillExists(this, instanceID))
                return;
        }
        if (ScriptingMethod* disableInternal = GetMethod(kScriptOnDisableInternal))
        {
            // Existing and being bound are separate questions: OnDisable can leave the behaviour
            // alive but without its instance.
            if (IsBound())
                CallMethodNoArgs(disableInternal);
            if (!StillExists(this, instanceID))
                return;
        }
    }
    // A start that has not run yet is dropped, but m_StartCalled stays false, so the next Enlist
    // queues it again. If Start has run, the flag keeps it from running a second time.
    if (IsBound() && HasStartMethod())
        GetDelayedCallManager().CancelDelayedCalls(PPtr<Object>(this), &MonoBehaviour::DelayedStartCall);
    if (IsBound())
        ApplyAudioFilterBypass(true);
}

void MonoBehaviour::WillDestroy()
{
    // Reached when OnDisable or OnDestroy below destroys the same behaviour again. The flag is not
    // reset, so OnDestroy can't be entered twice.
    if (m_IsDestroying)
    {
        ErrorString("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour");
        return;
    }
    m_IsDestroying = true;
    // A script that never had Awake gets no OnDestroy either.
    if (GetInstance() == nullptr || !m_AwakeCalled)
        return;
    const int instanceID = GetInstanceID();
    CallAssetScriptDisable();
    if (StillExists(this, instanceID) && IsBound())
    {
        if (ScriptingMethod* destroy = GetMethod(kScriptOnDestroy))
            CallMethodNoArgs(destroy);
    }
}

void MonoBehaviour::Deactivate(int reason)
{
    // Deactivation for any other reason than mode 1 ends the coroutines.
    if (reason != 1)
        StopAllCoroutines();
    Super::Deactivate(reason);
}

// Only for asset scripts; those on a game object get these calls from Delist. Either call may
// destroy the behaviour, so the caller must test StillExists before using it.
void MonoBehaviour::CallAssetScriptDisable()
{
    if (!IsAssetScript())
        return;
    const int instanceID = GetInstanceID();
    if (ScriptingMethod* disable = GetMethod(kScriptOnDisable))
    {
        CallMethodNoArgs(disable);
        if (!StillExists(this, instanceID))
            return;
    }
    if (ScriptingMethod* disableInternal = GetMethod(kScriptOnDisableInternal))
    {
        if (IsBound())
            CallMethodNoArgs(disableInternal);
    }
}

// Tells the caller whether it may go on with this behaviour. With no script there is nothing to
// call and the answer is true.
bool MonoBehaviour::CallDisableForAssetScript()
{
    if (GetInstance() == nullptr || m_ScriptCache == nullptr)
        return true;
    const int instanceID = GetInstanceID();
    CallAssetScriptDisable();
    return StillExists(this, instanceID) && IsBound();
}

bool MonoBehaviour::CallStart()
{
    if (m_StartCalled)
        return true;
    // Set before the calls, so an update or image callback that arrives while Main or Start is
    // running doesn't start them again.
    m_StartCalled = true;
    const int instanceID = GetInstanceID();
    if (ScriptingMethod* main = GetMethod(kScriptCoroutineMain))
    {
        CallMethodOrStartCoroutine(main, nullptr);
        if (!StillExists(this, instanceID))
            return false;
    }
    if (ScriptingMethod* start = GetMethod(kScriptCoroutineStart))
    {
        if (IsBound())
            CallMethodOrStartCoroutine(start, nullptr);
    }
    // True says only that the object is there; Start may have unbound it, so callers ask IsBound
    // as well.
    return StillExists(this, instanceID);
}

// Delist cancels by this function together with the behaviour, so both must match what Enlist
// queued.
void MonoBehaviour::DelayedStartCall(Object* object, void*)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
    if (behaviour->GetInstance() != nullptr)
        behaviour->CallStart();
}

void MonoBehaviour::CallUpdateMethod(int callback)
{
    if (GetInstance() == nullptr)
        return;
    // On the first frame Start and then the callback run within this one call; later CallStart
    // returns at once. False means that the object is gone, and no member may be read after it.
    if (!CallStart())
        return;
    // Looked up after Start, which may have changed the script, and called only if Start left the
    // behaviour bound and its game object active.
    ScriptingMethod* method = GetMethod(callback);
    if (method != nullptr && IsBound() && IsActive())
        CallMethodNoArgs(method);
}

void MonoBehaviour::Update()
{
    CallUpdateMethod(kScriptUpdate);
}

void MonoBehaviour::FixedUpdate()
{
    CallUpdateMethod(kScriptFixedUpdate);
}

void MonoBehaviour::LateUpdate()
{
    CallUpdateMethod(kScriptLateUpdate);
}

// Takes the same path as the updates, so Start also comes before the first OnRenderObject.
void MonoBehaviour::CallOnRenderObject()
{
    CallUpdateMethod(kScriptOnRenderObject);
}
