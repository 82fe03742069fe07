#pragma once

// What every script of one class shares: the class, whether it can be a
// script, and the method handles of the engine callbacks and messages, with
// the signature checks that decide which script methods the engine calls.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

struct ScriptingMethod;
class Object;

// The callback slots; engine message i lives at kScriptCallbackCount + i.
enum ScriptCallback
{
    kScriptUpdate = 0,
    kScriptLateUpdate,
    kScriptFixedUpdate,
    kScriptAwake,
    kScriptStart,
    kScriptMain,
    kScriptOnRenderObject,
    kScriptOnEnable,
    kScriptOnDisable,
    kScriptOnDisableInternal,
    kScriptCoroutineStart,
    kScriptCoroutineMain,
    kScriptOnRenderImage,
    kScriptOnDrawGizmos,
    kScriptOnGUI,
    kScriptOnValidate,
    kScriptOnSerializeNetworkView,
    kScriptOnNetworkInstantiate,
    kScriptOnDestroy,
    kScriptOnAudioFilterRead,
    kScriptOnDidApplyAnimationProperties,
    kScriptCallbackCount
};

// Script types; negative values say why a class cannot be a script.
enum ScriptType
{
    kScriptTypeMonoBehaviour = 0,
    kScriptTypeScriptableObject = 1,
    kScriptTypeNotInitialized = -1,
    kScriptTypeNotDerived = -2,
    kScriptTypeClassNotFound = -3,
    kScriptTypeAbstract = -4,
    kScriptTypeInterface = -5,
    kScriptTypeGeneric = -6,
    kScriptTypeMissing = -7,
    // A COM import or context-bound class, which the engine cannot create.
    kScriptTypeCreatedThroughProxy = -8
};
bool IsValidScriptType(int type);
// The user-facing text of a negative script type ("" otherwise).
std::string GetScriptTypeWarning(int type, const char* className);

struct MonoScriptCache
{
    std::atomic<int> referenceCount{1};
    MonoClass* klass = nullptr;
    std::vector<ScriptingMethod*> methods;
    std::map<std::string, ScriptingMethod*, std::less<>> methodsByName;
    int scriptType = kScriptTypeNotInitialized;
    // A new object's constructor chain does nothing a script could see, so
    // it is not run (ConstructorsWithoutEffect.h).
    bool constructorHasNoEffect = false;
    // "assembly:namespace:class" (or "ClassNotFound"): the full identity,
    // so two classes never share a cache.
    std::string key;
    // The field command lists of the class, built on its first transfer.
    void* fieldCommandCache = nullptr;

    ScriptingMethod* GetMethod(int index) const
    {
        return index >= 0 && size_t(index) < methods.size() ? methods[index] : nullptr;
    }
};

// The shared cache of a class (null for "no class"), not yet retained by the
// caller. Script errors are logged with the script as context.
MonoScriptCache* BuildScriptCache(MonoClass* klass, bool isEditorScript, Object* scriptForMessages);
// Retain puts the cache into the manager's registry unless its key is there.
void RetainScriptCache(MonoScriptCache* cache);
// The last reference destroys it; the registry lets go when it holds the
// only other reference.
void ReleaseScriptCache(MonoScriptCache* cache);
// The number of caches in the registry.
int GetScriptCacheRegistrySize();

// Parameter checks of the callbacks with fixed signatures.
bool CheckMethodSignature(MonoMethod* method, MonoClass* klass, MonoClass* const* expected, int expectedCount,
                          Object* scriptForMessages);
