/*
 * Forwards engine requests to the script runtime through the one MonoScripting object that
 * GetMonoScripting hands out. Scripts and behaviours arrive as plain Object references, and a
 * class ID check decides whether they may be cast; other objects get a fixed answer such as null,
 * false or 0. Questions about attributes go through CallAttributeHelper, which runs a managed
 * helper only if the metadata leaves room for the attribute. Message arguments are turned into
 * managed objects before they are sent.
 */
#include "Runtime/Mono/MonoScripting.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjectServices.h"
#include "Runtime/Objects/ScriptMessageArgument.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptClassAttributes.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Mono/ScriptNativeValueFields.h"
#include "Runtime/Mono/ScriptReferenceWalker.h"
#include "Runtime/Mono/ScriptingRuntime.h"

MonoClass* MonoScripting::GetScriptingClassForClassID(int classID)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->GetScriptingClassForClassID(classID) : nullptr;
}

// Does nothing until the runtime has started and the managed method is known. The arguments are
// added in the order of the managed method's parameters, so the two AddInt calls must not be
// swapped.
void MonoScripting::InvokeSendMouseEvents(int guiUsedEvent, int mode)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr || !IsScriptingRuntimeStarted())
        return;
    ScriptingMethod* send = manager->GetCommonClasses().GetMethod(kCommonDoSendMouseEvents);
    if (send == nullptr)
        return;
    ScriptingInvocation invocation(send);
    invocation.Arguments().AddInt(guiUsedEvent);
    invocation.Arguments().AddInt(mode);
    invocation.InvokeChecked();
}

// The leading :: selects the global function. Without it the member would call itself without end;
// the same holds for the other forwarding methods here that share a name with a global function.
void MonoScripting::CollectManagedGarbage()
{
    ::CollectManagedGarbage();
}

void MonoScripting::CleanupMono()
{
    // No finaliser runs once the runtime has ended.
    Coroutine::FreeRecordsKeptOnlyByWrappers();
    ShutdownScriptingRuntime();
}

// A runtime that has not started is not a failure and gives false. Once it runs, any load result
// other than success counts as failed.
bool MonoScripting::ScriptAssembliesFailedToLoad()
{
    MonoManager* manager = GetMonoManagerPtr();
    return IsScriptingRuntimeStarted() && manager != nullptr &&
           manager->GetLoadResult() != MonoManager::kReloadSucceeded;
}

MonoClass* MonoScripting::GetEngineClass(const char* className)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetEngineClass(className, true) : nullptr;
}

void MonoScripting::LogException(MonoObject* exception, Object* context)
{
    LogScriptingException(exception, context);
}

MonoObject* MonoScripting::ObjectToScriptingObject(Object* object)
{
    return ::ObjectToScriptingObject(object);
}

// Does nothing before the runtime starts or after it shuts down. A thread that calls too early
// stays unattached and has to call again later.
void MonoScripting::AttachCurrentThread()
{
    if (IsScriptingRuntimeStarted() && !IsScriptingRuntimeShutDown())
        AttachCurrentThreadToScripting(GetScriptingRootDomain());
}

bool MonoScripting::BeginScriptReferenceWalk(int initialCount, ScriptReferenceReport report, void* user)
{
    return ::BeginScriptReferenceWalk(initialCount, report, user);
}

bool MonoScripting::ReportObjectsReachableFromStatics()
{
    return ReportScriptReferencesFromStatics();
}

// An object that is not a script behaviour has no script fields to report, so the answer is simply
// true.
bool MonoScripting::ReportObjectsReachableFromBehaviour(Object& behaviour)
{
    if (behaviour.GetClassID() == ClassID::MonoBehaviour || IsDerivedFrom(behaviour.GetClassID(), ClassID::MonoBehaviour))
        return ReportScriptReferencesFromBehaviour(static_cast<MonoBehaviour&>(behaviour));
    return true;
}

void MonoScripting::EndScriptReferenceWalk()
{
    ::EndScriptReferenceWalk();
}

int MonoScripting::GetScriptIDOfBehaviour(Object& behaviour)
{
    // The cast below is valid only for behaviours; 0 stands for no script.
    if (behaviour.GetClassID() != ClassID::MonoBehaviour && !IsDerivedFrom(behaviour.GetClassID(), ClassID::MonoBehaviour))
        return 0;
    // By ID: resolving could load the script while the collection holds the
    // other managed threads.
    return static_cast<MonoBehaviour&>(behaviour).GetScriptInstanceID();
}

int MonoScripting::GetReportedScriptObjectInstanceID(uintptr_t value)
{
    // The number is cast straight back to a pointer, so it must be the address of a managed object
    // that still exists, as the walk reported it.
    return GetInstanceIDFromScriptingObject(reinterpret_cast<MonoObject*>(value));
}

void MonoScripting::RemapReportedScriptObject(uintptr_t value, ReferenceRemapTransfer& transfer)
{
    RemapScriptStyleReferences(reinterpret_cast<MonoObject*>(value), transfer);
}

void MonoScripting::DetachCurrentThread()
{
    DetachCurrentThreadFromScripting();
}

Object* MonoScripting::FindMonoScriptForClass(MonoClass* klass)
{
    return ::FindMonoScriptForClass(klass);
}

Object* MonoScripting::CreateMonoScriptForClass(MonoClass* klass)
{
    return ::CreateMonoScriptForClass(klass);
}

// Returns 0 for a class that can be attached as a component, or a negative ScriptType that says
// why not. An abstract class keeps its -4, and a script whose cache was never built gives -1.
int MonoScripting::CheckScriptClass(Object& script)
{
    if (!IsDerivedFrom(script.GetStoredClassID(), ClassID::MonoScript))
        return kScriptTypeNotDerived;
    const int type = static_cast<MonoScript&>(script).GetScriptType();
    if (type == kScriptTypeMonoBehaviour)
        return 0;
    // A scriptable object cannot be attached to a game object.
    return type == kScriptTypeScriptableObject ? kScriptTypeNotDerived : type;
}

MonoClass* MonoScripting::GetScriptClassOfScript(Object& script)
{
    // The stored class ID has to be checked before the cast, since any Object may be passed in.
    if (!IsDerivedFrom(script.GetStoredClassID(), ClassID::MonoScript))
        return nullptr;
    return static_cast<MonoScript&>(script).GetScriptClass();
}

namespace
{
// One of the engine's attribute helpers, called with the class's type
// object; null when the helper or the class is missing, and when the
// metadata shows that no class the helper walks carries the attribute it
// looks for (what the helper would answer). The helpers read attributes
// through reflection, which compiles and runs a few dozen library methods
// the first time, while adding a script; most script classes carry none.
MonoObject* CallAttributeHelper(int slot, const char* attributeName, MonoClass* klass)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr || klass == nullptr || !IsScriptingRuntimeStarted())
        return nullptr;
    ScriptingMethod* helper = manager->GetCommonClasses().GetMethod(slot);
    if (helper == nullptr)
        return nullptr;
    // The attribute is looked up in the assembly that holds the helper, not in the script's own
    // assembly.
    MonoClass* attribute = mono_class_from_name(mono_class_get_image(mono_method_get_class(helper->method)),
                                                "ArdynEngine", attributeName);
    if (!ScriptClassMayCarryAttribute(klass, attribute,
                                      manager->GetCommonClasses().GetClass(kCommonMonoBehaviour)))
        return nullptr;
    ScriptingInvocation invocation(helper);
    // The helper expects a System.Type, so the class is wrapped in its reflection object for the
    // current domain.
    invocation.Arguments().AddObject(
        reinterpret_cast<MonoObject*>(mono_type_get_object(mono_domain_get(), mono_class_get_type(klass))));
    return invocation.InvokeChecked();
}
} // namespace

// Asks the class for its attribute and does not read the flag stored in the MonoScript, so the two
// answers can differ.
bool MonoScripting::IsEditorScript(Object& script)
{
    return IsScriptingBooleanTrue(CallAttributeHelper(kCommonCheckIsEditorScript, "RunInEditorAttribute",
                                                      GetScriptClassOfScript(script)));
}

std::vector<MonoClass*> MonoScripting::GetRequiredComponentTypesOfClass(MonoClass* klass)
{
    std::vector<MonoClass*> required;
    MonoArray* types = reinterpret_cast<MonoArray*>(
        CallAttributeHelper(kCommonGetRequiredComponents, "ComponentRequirementAttribute", klass));
    // Not tested for null: an element can only be there if CallAttributeHelper ran the helper, and
    // it does so only after finding a manager.
    ScriptingManager* manager = GetScriptingManagerPtr();
    for (int i = 0; i < GetScriptingArrayLength(types); ++i)
    {
        MonoObject* type = GetScriptingArrayElement(types, i);
        required.push_back(manager->GetTypeRegistry().GetType(reinterpret_cast<MonoReflectionType*>(type)));
    }
    return required;
}

MonoClass* MonoScripting::GetParentTypeDisallowingMultipleInclusion(MonoClass* klass)
{
    MonoObject* type = CallAttributeHelper(kCommonGetParentTypeDisallowingMultipleInclusion,
                                           "SingleInstanceAttribute", klass);
    ScriptingManager* manager = GetScriptingManagerPtr();
    // The manager is used only with a type in hand, which again shows that one was found. Null
    // means no class in the chain carries the attribute, or that the helper could not be asked.
    return type != nullptr ? manager->GetTypeRegistry().GetType(reinterpret_cast<MonoReflectionType*>(type))
                           : nullptr;
}

namespace
{
// Narrows an Object to a script behaviour, or gives null for anything else. The methods below rely
// on that null to ignore other objects instead of making a wrong cast.
MonoBehaviour* AsMonoBehaviour(Object& object)
{
    return IsDerivedFrom(object.GetStoredClassID(), ClassID::MonoBehaviour)
               ? static_cast<MonoBehaviour*>(&object)
               : nullptr;
}

// Arrays nested deeper than this arrive as null.
const int kMaxMessageArgumentDepth = 10;

// Converts one argument and, for arrays, calls itself for each element with depth raised by one.
// Types without a case arrive in the script as null.
MonoObject* MessageArgumentToScripting(const ScriptMessageArgument& argument, int depth)
{
    MonoDomain* domain = mono_domain_get();
    switch (argument.type)
    {
    case ScriptMessageArgument::kInteger:
    {
        // Boxing copies from an address, so the value is first put in a local of exactly the
        // managed type's size.
        int32_t value = argument.integerValue;
        return mono_value_box(domain, mono_get_int32_class(), &value);
    }
    case ScriptMessageArgument::kFloat:
    {
        float value = argument.floatValue;
        return mono_value_box(domain, mono_get_single_class(), &value);
    }
    case ScriptMessageArgument::kText:
        return reinterpret_cast<MonoObject*>(CreateScriptingString(argument.textValue.c_str()));
    case ScriptMessageArgument::kArray:
    {
        // The outermost array has depth 0, so ten levels, 0 to 9, are converted and an array at
        // depth 10 becomes null. Numbers and texts at depth 10 still arrive, as only arrays are
        // limited.
        if (depth >= kMaxMessageArgumentDepth)
            return nullptr;
        // The element type is System.Object, so a single array can mix numbers, texts and further
        // arrays.
        MonoArray* array = mono_array_new(domain, mono_get_object_class(), argument.elements.size());
        for (size_t i = 0; i < argument.elements.size(); ++i)
            SetScriptingArrayElement(array, int(i),
                                    MessageArgumentToScripting(argument.elements[i], depth + 1));
        return reinterpret_cast<MonoObject*>(array);
    }
    default:
        return nullptr;
    }
}
} // namespace

MonoClass* MonoScripting::GetScriptClassOfBehaviour(Object& behaviour)
{
    MonoBehaviour* script = AsMonoBehaviour(behaviour);
    return script != nullptr ? script->GetScriptClass() : nullptr;
}

std::vector<MonoClass*> MonoScripting::GetRequiredComponentTypesOfBehaviour(Object& behaviour)
{
    // For other objects the class is null, which CallAttributeHelper answers without running
    // anything.
    return GetRequiredComponentTypesOfClass(GetScriptClassOfBehaviour(behaviour));
}

bool MonoScripting::IsScriptBehaviourDestroying(Object& behaviour)
{
    MonoBehaviour* script = AsMonoBehaviour(behaviour);
    return script != nullptr && script->IsDestroying();
}

// A script asset takes precedence, and klass is then ignored. The class is used only when script
// is null or is not a MonoScript.
void MonoScripting::SetBehaviourScript(Object& behaviour, Object* script, MonoClass* klass)
{
    MonoBehaviour* target = AsMonoBehaviour(behaviour);
    if (target == nullptr)
        return;
    if (script != nullptr && IsDerivedFrom(script->GetStoredClassID(), ClassID::MonoScript))
        target->SetScript(PPtr<MonoScript>(static_cast<MonoScript*>(script)));
    else
        target->CreateInstanceForClass(klass);
}

void MonoScripting::CopyScriptOfBehaviour(Object& clone, Object& source)
{
    MonoBehaviour* target = AsMonoBehaviour(clone);
    MonoBehaviour* original = AsMonoBehaviour(source);
    // Both objects have to be script behaviours; otherwise the clone is left unchanged.
    if (target != nullptr && original != nullptr)
        target->CopyScriptFrom(*original);
}

bool MonoScripting::CallDisableForAssetScript(Object& behaviour)
{
    MonoBehaviour* script = AsMonoBehaviour(behaviour);
    // An object without a script has nothing to disable and counts as success, the opposite of the
    // false that IsScriptBehaviourDestroying gives for it.
    return script == nullptr || script->CallDisableForAssetScript();
}

bool MonoScripting::SendScriptMessage(Ardyn::GameObject& gameObject, const char* method,
                                      const ScriptMessageArgument& argument)
{
    // Tested before the argument is converted, because boxing and creating strings need a running
    // domain.
    if (!IsScriptingRuntimeStarted())
        return false;
    return ScriptingSendMessage(gameObject, method, MessageArgumentToScripting(argument, 0));
}

MonoScripting& GetMonoScripting()
{
    // Created on the first call; C++ guarantees that this happens once even if several threads
    // arrive together.
    static MonoScripting scripting;
    return scripting;
}
