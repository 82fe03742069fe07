#pragma once

// What the object model and the player ask of the scripting host (a
// subsystem above them) about managed classes, script objects (MonoScript),
// script components (MonoBehaviour) and the managed runtime's life cycle.
// Until the scripting host installs its implementation with SetIScripting,
// the null one answers: there are no managed classes, no script objects and
// no script components, every query answers "none", nothing is collected and
// no managed code runs.

#include <cstdint>
#include <vector>

// Declared as the runtime's own headers declare it.
typedef struct _MonoClass MonoClass;
typedef struct _MonoObject MonoObject;
class Object;
class ReferenceRemapTransfer;
namespace Ardyn
{
class GameObject;
}
struct ScriptMessageArgument;

class IScripting
{
public:
    virtual ~IScripting() {}

    // The managed class registered for a native class ID; null when none.
    virtual MonoClass* GetScriptingClassForClassID(int classID) { return nullptr; }

    // Script objects: by managed class, by the script manager's class name,
    // and made for a managed class that has none.
    virtual Object* FindMonoScriptForClass(MonoClass* klass) { return nullptr; }
    virtual Object* FindMonoScriptForClassName(const char* className) { return nullptr; }
    virtual Object* CreateMonoScriptForClass(MonoClass* klass) { return nullptr; }
    // 0 when the script's class may be attached; -1 not compiled yet, -3 file
    // and class name differ, -4 abstract, -5 interface, -6 generic, any other
    // value: not derived from MonoBehaviour. Without a runtime nothing is
    // ever compiled.
    virtual int CheckScriptClass(Object& script) { return -1; }
    virtual bool IsEditorScript(Object& script) { return false; }
    virtual MonoClass* GetScriptClassOfScript(Object& script) { return nullptr; }

    // The attribute helpers of the engine's managed image, as managed classes
    // (an entry is null where the managed array holds null).
    virtual std::vector<MonoClass*> GetRequiredComponentTypesOfClass(MonoClass* klass) { return {}; }
    virtual MonoClass* GetParentTypeDisallowingMultipleInclusion(MonoClass* klass) { return nullptr; }

    // Script components.
    virtual MonoClass* GetScriptClassOfBehaviour(Object& behaviour) { return nullptr; }
    // The required types of the behaviour's script, cached per script.
    virtual std::vector<MonoClass*> GetRequiredComponentTypesOfBehaviour(Object& behaviour) { return {}; }
    // The behaviour's own flag, set once its destruction has begun.
    virtual bool IsScriptBehaviourDestroying(Object& behaviour) { return false; }
    // Gives a new script component its script (by the script object when
    // there is one, else by the class). May run script code that destroys it.
    virtual void SetBehaviourScript(Object& behaviour, Object* script, MonoClass* klass) {}
    // A script asset about to be unloaded hears OnDisable and
    // OnDisableINTERNAL; false when its instance went away meanwhile.
    virtual bool CallDisableForAssetScript(Object& behaviour) { return true; }
    // A clone of a script component takes over its source's script (with a
    // new instance) before the source's data is copied into it.
    virtual void CopyScriptOfBehaviour(Object& clone, Object& source) {}

    // Invokes the managed SendMouseEvents.DoSendMouseEvents(guiUsedEvent,
    // mode) through the scripting manager's method table.
    virtual void InvokeSendMouseEvents(int guiUsedEvent, int mode) {}
    // A full collection of the managed garbage collector.
    virtual void CollectManagedGarbage() {}
    // Shuts the managed runtime down, after the engine's clean-up.
    virtual void CleanupMono() {}
    // A thread that reads script objects (the loading thread) attaches itself
    // to the managed runtime for its whole life and detaches at its end.
    virtual void AttachCurrentThread() {}
    virtual void DetachCurrentThread() {}

    // The unused-asset collection's walk of the managed heap. One pass runs
    // from BeginScriptReferenceWalk to EndScriptReferenceWalk, and no other
    // managed thread runs in between. Each walk hands report(values, count,
    // user) what it reached, in batches: managed engine objects, and (with
    // bit 0 set) objects of the classes registered for the collection. A
    // walk that could not be made answers false, and the collection then
    // unloads nothing. Without a runtime nothing is reached.
    typedef void (*ScriptReferenceReport)(const uintptr_t* values, int count, void* user);
    virtual bool BeginScriptReferenceWalk(int initialCount, ScriptReferenceReport report, void* user) { return true; }
    // What the script assemblies' static fields reach.
    virtual bool ReportObjectsReachableFromStatics() { return true; }
    // What the behaviour's managed instance and its running coroutines reach.
    virtual bool ReportObjectsReachableFromBehaviour(Object& behaviour) { return true; }
    virtual void EndScriptReferenceWalk() {}
    // The instance ID of the behaviour's script (0 for none).
    virtual int GetScriptIDOfBehaviour(Object& behaviour) { return 0; }
    // A reported engine object's instance ID.
    virtual int GetReportedScriptObjectInstanceID(uintptr_t value) { return 0; }
    // Passes the references that a reported object of a registered class
    // holds natively (a style's backgrounds and font) through the transfer.
    virtual void RemapReportedScriptObject(uintptr_t value, ReferenceRemapTransfer& transfer) {}

    // Calls the method with the argument (as its managed value; arrays nested
    // deeper than 10 levels arrive as null there) on every script behaviour of
    // the game object that has it. False when none had it.
    virtual bool SendScriptMessage(Ardyn::GameObject& gameObject, const char* method, const ScriptMessageArgument& argument)
    {
        return false;
    }
    // True when the scripting manager could not load a requested script
    // assembly; the player does not start then.
    virtual bool ScriptAssembliesFailedToLoad() { return false; }
    // A class of the engine's managed namespace in its image; null when none.
    virtual MonoClass* GetEngineClass(const char* className) { return nullptr; }
    // Logs a managed exception with its processed stack trace.
    virtual void LogException(MonoObject* exception, Object* context) {}
    // The managed wrapper of an engine object (made on first request); null
    // without a runtime, for script behaviours without an instance, or when
    // the class has no managed counterpart.
    virtual MonoObject* ObjectToScriptingObject(Object* object) { return nullptr; }
};

// The installed scripting host, or the null one; null puts the null one
// back. The caller keeps ownership.
IScripting& GetIScripting();
void SetIScripting(IScripting* scripting);
