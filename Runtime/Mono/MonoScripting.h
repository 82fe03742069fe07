/*
 * Gives engine code that knows only IScripting a way to reach Mono. The class holds no data
 * members, so whatever a call depends on between calls lives outside the object. The calls pass
 * engine objects as Object and managed ones as Mono pointers, with conversions in both directions.
 * The reference walk is the one group with an order: it is begun, fed with roots, then ended.
 */
#pragma once

// The scripting host as the object model and the player reach it (their
// IScripting interface), installed when the managed runtime starts.

#include "Runtime/Objects/IScripting.h"

class MonoScripting : public IScripting
{
public:
    MonoClass* GetScriptingClassForClassID(int classID) override;
    void InvokeSendMouseEvents(int guiUsedEvent, int mode) override;
    void CollectManagedGarbage() override;
    void CleanupMono() override;
    bool ScriptAssembliesFailedToLoad() override;
    MonoClass* GetEngineClass(const char* className) override;
    void LogException(MonoObject* exception, Object* context) override;
    MonoObject* ObjectToScriptingObject(Object* object) override;
    // Mono requires a native thread to be attached before it runs managed code or touches managed
    // objects; DetachCurrentThread is the counterpart.
    void AttachCurrentThread() override;
    // The callback and its user pointer are given here alone; the two ReportObjectsReachable calls
    // take neither, so this has to come before them.
    bool BeginScriptReferenceWalk(int initialCount, ScriptReferenceReport report, void* user) override;
    bool ReportObjectsReachableFromStatics() override;
    bool ReportObjectsReachableFromBehaviour(Object& behaviour) override;
    void EndScriptReferenceWalk() override;
    int GetScriptIDOfBehaviour(Object& behaviour) override;
    int GetReportedScriptObjectInstanceID(uintptr_t value) override;
    void RemapReportedScriptObject(uintptr_t value, ReferenceRemapTransfer& transfer) override;
    void DetachCurrentThread() override;
    Object* FindMonoScriptForClass(MonoClass* klass) override;
    Object* CreateMonoScriptForClass(MonoClass* klass) override;
    int CheckScriptClass(Object& script) override;
    MonoClass* GetScriptClassOfScript(Object& script) override;
    bool IsEditorScript(Object& script) override;
    // The vector belongs to the caller, but the classes in it remain the runtime's and must not be
    // freed.
    std::vector<MonoClass*> GetRequiredComponentTypesOfClass(MonoClass* klass) override;
    MonoClass* GetParentTypeDisallowingMultipleInclusion(MonoClass* klass) override;
    MonoClass* GetScriptClassOfBehaviour(Object& behaviour) override;
    std::vector<MonoClass*> GetRequiredComponentTypesOfBehaviour(Object& behaviour) override;
    bool IsScriptBehaviourDestroying(Object& behaviour) override;
    void SetBehaviourScript(Object& behaviour, Object* script, MonoClass* klass) override;
    void CopyScriptOfBehaviour(Object& clone, Object& source) override;
    bool CallDisableForAssetScript(Object& behaviour) override;
    bool SendScriptMessage(Ardyn::GameObject& gameObject, const char* method,
                           const ScriptMessageArgument& argument) override;
};

MonoScripting& GetMonoScripting();
