/*
 * Builds, shares and frees the method tables through which the engine calls scripts.
 * BuildScriptCache first judges whether a class can be a script, then collects its instance
 * methods by name and fills the callback and message slots with those whose signatures pass. A
 * single registry behind one mutex holds the caches by class identity. Callers build, then retain,
 * and later release; building alone neither counts a reference for the caller nor registers the
 * cache. A method that fails its check is logged and leaves its slot null, while the class stays
 * usable with its other methods.
 */
#include "Runtime/Mono/MonoScriptCache.h"

#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Mono/ConstructorsWithoutEffect.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ScriptingUtility.h"

namespace
{
// The position of a name is its slot, so the order must match ScriptCallback. Start and Main
// appear twice on purpose: at 4 and 5, and again at 10 and 11 for the coroutine slots. A name
// inserted here without its enum value would shift every later callback to the wrong slot.
const char* const kCallbackNames[kScriptCallbackCount] = {"Update",
                                                          "LateUpdate",
                                                          "FixedUpdate",
                                                          "Awake",
                                                          "Start",
                                                          "Main",
                                                          "OnRenderObject",
                                                          "OnEnable",
                                                          "OnDisable",
                                                          "OnDisableINTERNAL",
                                                          "Start",
                                                          "Main",
                                                          "OnRenderImage",
                                                          "OnDrawGizmos",
                                                          "OnGUI",
                                                          "OnValidate",
                                                          "OnSerializeNetworkView",
                                                          "OnNetworkInstantiate",
                                                          "OnDestroy",
                                                          "OnAudioFilterRead",
                                                          "OnDidApplyAnimationProperties"};

// The abstract bit of the type attributes in .NET metadata, tested against mono_class_get_flags.
const unsigned kTypeAttributeAbstract = 0x80;

// The registry of shared caches by full class identity. Caches are built on
// the loading thread too, so building and the registry share one lock.
struct ScriptCacheRegistry
{
    Mutex mutex;
    std::map<std::string, MonoScriptCache*> caches;
};

ScriptCacheRegistry& GetRegistry()
{
    // Allocated once and never deleted, so the mutex and the map still exist for a script that
    // releases its cache during static destruction at exit.
    static ScriptCacheRegistry* registry = new ScriptCacheRegistry();
    return *registry;
}

// Both the script and the manager may be absent; the log then gets instance ID 0 in their place.
void LogScriptError(const std::string& message, Object* script)
{
    MonoManager* manager = GetMonoManagerPtr();
    LogMessage(message, 0, "Runtime/Mono/MonoScriptCache", 0, 0x804,
               script != nullptr ? script->GetInstanceID() : 0,
               manager != nullptr ? manager->GetInstanceID() : 0);
}

std::string KeyText(MonoClass* klass)
{
    // All lookups that found no class get this one key, so their scripts share a single cache.
    if (klass == nullptr)
        return "ClassNotFound";
    // Class Player in namespace Actors of assembly Game gives "Game:Actors:Player"; without a
    // namespace it is "Game::Player".
    return FormatString("%s:%s:%s", mono_image_get_name(mono_class_get_image(klass)),
                        mono_class_get_namespace(klass), mono_class_get_name(klass));
}

// Gives null while there is no manager, so callers have to allow for a null class when they
// compare.
MonoClass* CommonClass(int slot)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->GetCommonClasses().GetClass(slot) : nullptr;
}

// Null when the signature cannot be read. BuildScriptCache compares the result only with a
// non-null enumerator class, so such a method does not count as a coroutine.
MonoClass* ReturnClass(MonoMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    return signature != nullptr ? mono_class_from_mono_type(mono_signature_get_return_type(signature))
                                : nullptr;
}

// A generic definition (its name carries the arity) or an instance of one.
bool IsGenericClass(MonoClass* klass)
{
    return std::strchr(mono_class_get_name(klass), '`') != nullptr ||
           mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_GENERICINST;
}

// Called with the registry lock held, once the count has reached zero. The command cache is an
// untyped pointer that delete would not free, so it goes first through its own function. The
// ScriptingMethod pointers are left alone, because they came from the manager's method registry.
void DestroyCache(MonoScriptCache* cache)
{
    FreeScriptClassCommandCache(cache->fieldCommandCache);
    delete cache;
}

// What a message's parameter is called on the script side; null when the
// message has none.
const char* MessageParameterClassName(const MessageIdentifier& message)
{
    // A name given by the message itself takes precedence over one derived from its kind.
    if (message.scriptParameterName != nullptr)
        return message.scriptParameterName;
    switch (message.parameterKind)
    {
    case MessageData::kMessageDataNone:
        return nullptr;
    case MessageData::kMessageDataInt:
        return "int";
    case MessageData::kMessageDataBool:
        return "bool";
    case MessageData::kMessageDataFloat:
        return "float";
    case MessageData::kMessageDataCollision:
        return "Collision";
    case MessageData::kMessageDataCollision2D:
        return "Collision2D";
    default:
        // Kinds below kMessageDataInt are engine class IDs, so the class name serves as the
        // parameter name. Other kinds without a case of their own are described as "object".
        return message.parameterKind < MessageData::kMessageDataInt ? ClassIDToName(message.parameterKind)
                                                                    : "object";
    }
}

// Returns the method if the engine may call it for this message; otherwise logs the reason and
// returns null, which the caller stores as an empty slot.
ScriptingMethod* CheckMessageMethod(const MessageIdentifier& message, ScriptingMethod* method, Object* script)
{
    const std::string name = message.messageName;
    if (method->parameterCount > 1)
    {
        LogScriptError("Script error: " + name +
                           "\nThe message must have 0 or 1 parameters.\nThe message will be ignored.",
                       script);
        return nullptr;
    }
    // A script may leave the parameter out even when the message carries data, so no type has to
    // be checked.
    if (method->parameterCount == 0)
        return method;
    const char* parameterClassName = MessageParameterClassName(message);
    if (parameterClassName == nullptr)
    {
        LogScriptError("Script error: " + name +
                           "\nThe message may not have any parameters.\nThe message will be ignored.",
                       script);
        return nullptr;
    }

    // The iterator must start as null; the first call then yields the first parameter, the only
    // one left to look at after the count checks above.
    void* iterator = nullptr;
    MonoType* parameterType = mono_signature_get_params(mono_method_signature(method->method), &iterator);
    MonoClass* parameter = mono_class_from_mono_type(parameterType);
    // Primitives are matched exactly by type code. A method taking a long or an enum for an int
    // message is refused, as is one taking a double for a float message.
    const int typeCode = mono_type_get_type(parameterType);
    const int kind = message.parameterKind;
    MonoManager* manager = GetMonoManagerPtr();
    // Stays null when the core image is not loaded or has no class of that name. That is harmless
    // in the comparison below, where the parameter class is a real one; "int" or "float" are
    // settled by type code instead.
    MonoClass* named = nullptr;
    if (manager != nullptr && manager->GetImage(0) != nullptr)
        named = mono_class_from_name(manager->GetImage(0), "ArdynEngine", parameterClassName);

    // System.Object is accepted for every message that has a parameter, whatever its kind.
    bool accepted = parameter == named || parameter == mono_get_object_class();
    if (!accepted)
    {
        if (kind == MessageData::kMessageDataCollision2D)
            accepted = parameter == CommonClass(kCommonCollision2D);
        else if (kind == MessageData::kMessageDataCollision)
            accepted = parameter == CommonClass(kCommonCollision);
        else if (kind == MessageData::kMessageDataManagedObject)
            accepted = true;
        else if (kind == MessageData::kMessageDataBool)
            accepted = typeCode == MONO_TYPE_BOOLEAN;
        else if (kind == MessageData::kMessageDataFloat)
            accepted = typeCode == MONO_TYPE_R4;
        else if (kind == MessageData::kMessageDataInt)
            accepted = typeCode == MONO_TYPE_I4;
        else if (kind > 0 && kind < MessageData::kMessageDataInt)
        {
            // An ID of -1 means the parameter's class stands for no engine class. It is ruled out
            // before IsDerivedFrom, which is asked whether the parameter's class derives from the
            // message's class.
            const int parameterClassID = ClassIDFromScriptingClass(parameter);
            accepted = parameterClassID != -1 && IsDerivedFrom(parameterClassID, kind);
        }
    }
    if (accepted)
        return method;

    // The error names the type that the kind calls for. For collisions and engine classes this
    // replaces a name that the message may have set itself; for the other kinds that name is kept.
    std::string expected = parameterClassName;
    if (kind == MessageData::kMessageDataCollision2D)
        expected = "Collision2D";
    else if (kind == MessageData::kMessageDataCollision)
        expected = "Collision";
    else if (kind > 0 && kind < MessageData::kMessageDataInt)
        expected = ClassIDToName(kind);
    LogScriptError("Script error: " + name + "\nThis message parameter has to be of type: " + expected +
                       "\nThe message will be ignored.",
                   script);
    return nullptr;
}
} // namespace

bool IsValidScriptType(int type)
{
    return type == 0 || type == 1 || type == 2;
}

std::string GetScriptTypeWarning(int type, const char* className)
{
    // A null or empty name becomes "Unknown", so the formatted texts always have something to
    // print. The text for a missing script does not use the name.
    const char* name = className != nullptr && className[0] != '\0' ? className : "Unknown";
    switch (type)
    {
    case kScriptTypeMissing:
        return "The referenced script on this Behaviour is missing!";
    case kScriptTypeGeneric:
        return FormatString("The class named '%s' is generic. Generic MonoBehaviours are not supported!",
                            name);
    case kScriptTypeInterface:
        return FormatString("The class named '%s' is an interface. The script can't be an interface!", name);
    case kScriptTypeAbstract:
        return FormatString("The class named '%s' is abstract. The script class can't be abstract!", name);
    case kScriptTypeClassNotFound:
        return FormatString("The class named '%s' does not exist!", name);
    case kScriptTypeNotDerived:
        return FormatString("The class named '%s' is not derived from MonoBehaviour or ScriptableObject!",
                            name);
    case kScriptTypeCreatedThroughProxy:
        return FormatString(
            "The class named '%s' is a COM import or a context-bound class, which a script can't be!", name);
    case kScriptTypeNotInitialized:
        return FormatString("The class named '%s' is not yet initialized!", name);
    // Valid types end here, as do values with no text of their own, so an empty result means there
    // is nothing to tell the user.
    default:
        return std::string();
    }
}

// Checks the number of parameters first and then each type, and logs the first failure only. A
// null entry in expected stands for a class that could not be found; such a parameter passes only
// if the script declares it as System.Object.
bool CheckMethodSignature(MonoMethod* method, MonoClass* klass, MonoClass* const* expected, int expectedCount,
                          Object* scriptForMessages)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    const char* className = mono_class_get_name(klass);
    const char* methodName = mono_method_get_name(method);
    if (signature == nullptr || int(mono_signature_get_param_count(signature)) != expectedCount)
    {
        LogScriptError(FormatString("Script error (%s): %s.\n", className, methodName) +
                           FormatString("%sThe function must have exactly %i parameters.\n%s", "",
                                        expectedCount, "The function will be ignored."),
                       scriptForMessages);
        return false;
    }
    void* iterator = nullptr;
    for (int i = 0; i < expectedCount; ++i)
    {
        MonoClass* parameter = mono_class_from_mono_type(mono_signature_get_params(signature, &iterator));
        // The test asks whether the expected class derives from the declared one, not the reverse:
        // the engine passes an object of the expected class, so a parameter typed as one of its
        // base classes can hold it. The last argument lets interfaces count too.
        if (parameter == mono_get_object_class() ||
            (expected[i] != nullptr && mono_class_is_subclass_of(expected[i], parameter, true)))
            continue;
        // Lists every expected type, not just the one that failed: types A and B give "A and B".
        std::string names;
        for (int k = 0; k < expectedCount; ++k)
        {
            if (k != 0)
                names += " and ";
            names += expected[k] != nullptr ? mono_class_get_name(expected[k]) : "Unknown";
        }
        LogScriptError(FormatString("Script error(%s): %s.\n", className, methodName) +
                           "The function parameters have to be of type: " + names +
                           ".\nThe function will be ignored.",
                       scriptForMessages);
        return false;
    }
    return true;
}

MonoScriptCache* BuildScriptCache(MonoClass* klass, bool isEditorScript, Object* scriptForMessages)
{
    ScriptCacheRegistry& registry = GetRegistry();
    // Held for the whole build, so two threads cannot read or change the registry at the same
    // time. The script errors below are therefore logged under the lock.
    Mutex::AutoLock lock(registry.mutex);
    const std::string key = KeyText(klass);
    // On a hit nothing is checked again, so signature errors are logged for the script that caused
    // the build and not for later scripts that share the cache.
    auto found = registry.caches.find(key);
    if (found != registry.caches.end())
        return found->second;

    // The count starts at 1, which stands for the registry's reference. The caller's own reference
    // is added by RetainScriptCache, and the cache enters the registry there as well.
    MonoScriptCache* cache = new MonoScriptCache();
    cache->klass = klass;
    cache->key = key;
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* behaviourClass = CommonClass(kCommonMonoBehaviour);
    MonoClass* scriptableClass = CommonClass(kCommonScriptableObject);
    // Everything below needs both the class and the manager. On this and the other early returns
    // the method table stays empty, so GetMethod answers null for any index and callers need no
    // special case.
    if (klass == nullptr || manager == nullptr)
    {
        cache->scriptType = kScriptTypeMissing;
        return cache;
    }
    // Interfaces carry the abstract flag in metadata too, and so do C# static classes, so both are
    // reported as abstract. This test also comes before the base class test, so an abstract class
    // that derives from nothing relevant gets the same answer.
    if ((mono_class_get_flags(klass) & kTypeAttributeAbstract) != 0)
    {
        cache->scriptType = kScriptTypeAbstract;
        return cache;
    }
    if (IsGenericClass(klass))
    {
        cache->scriptType = kScriptTypeGeneric;
        return cache;
    }
    const bool isBehaviour =
        behaviourClass != nullptr && mono_class_is_subclass_of(klass, behaviourClass, false);
    const bool isScriptable =
        scriptableClass != nullptr && mono_class_is_subclass_of(klass, scriptableClass, false);
    // A common class that could not be found counts as no match, so a class can also end here
    // because the engine's base classes are unavailable.
    if (!isBehaviour && !isScriptable)
    {
        cache->scriptType = kScriptTypeNotDerived;
        return cache;
    }
    // Asked only of classes that pass the other tests; a proxy class without a script base is
    // reported as not derived.
    if (IsScriptingClassCreatedThroughProxy(klass))
    {
        cache->scriptType = kScriptTypeCreatedThroughProxy;
        return cache;
    }
    cache->scriptType = isBehaviour ? kScriptTypeMonoBehaviour : kScriptTypeScriptableObject;
    cache->constructorHasNoEffect = ConstructorChainHasNoEffect(klass);

    std::vector<ScriptingMethod*> all;
    // Static methods are left out, so a static Update is not found as a callback.
    manager->GetMethodRegistry().AllMethods(klass, all, kScriptingMethodInstanceOnly);
    // emplace keeps the first method of a name. When a class has overloads, only the one that
    // AllMethods lists first is checked and called.
    for (ScriptingMethod* method : all)
        cache->methodsByName.emplace(mono_method_get_name(method->method), method);

    MessageHandlerTable* messages = GetMessageHandlerTable();
    const int messageCount = messages != nullptr ? messages->GetMessageCount() : 0;
    // All slots start as null, meaning the engine has nothing to call. With 21 callbacks, message
    // 0 is at slot 21 and message 3 at slot 24.
    cache->methods.assign(size_t(kScriptCallbackCount + messageCount), nullptr);
    const char* className = mono_class_get_name(klass);
    MonoClass* enumeratorClass = CommonClass(kCommonIEnumerator);

    for (int index = 0; index < kScriptCallbackCount; ++index)
    {
        auto named = cache->methodsByName.find(kCallbackNames[index]);
        if (named == cache->methodsByName.end())
            continue;
        ScriptingMethod* method = named->second;
        bool keep = false;
        if (index == kScriptOnRenderImage)
        {
            MonoClass* expected[2] = {CommonClass(kCommonRenderTexture), CommonClass(kCommonRenderTexture)};
            keep = CheckMethodSignature(method->method, klass, expected, 2, scriptForMessages);
        }
        else if (index == kScriptOnSerializeNetworkView)
        {
            // The second parameter is optional here. A method with one parameter is checked
            // against the first type only; any other count is checked against two, so none or
            // three is logged as an error.
            MonoClass* expected[2] = {CommonClass(kCommonBitStream), CommonClass(kCommonNetworkMessageInfo)};
            keep = CheckMethodSignature(method->method, klass, expected, method->parameterCount == 1 ? 1 : 2,
                                        scriptForMessages);
        }
        else if (index == kScriptOnNetworkInstantiate)
        {
            MonoClass* expected[1] = {CommonClass(kCommonNetworkMessageInfo)};
            keep = CheckMethodSignature(method->method, klass, expected, 1, scriptForMessages);
        }
        else if (index == kScriptOnAudioFilterRead)
        {
            MonoClass* expected[2] = {CommonClass(kCommonSingleArray), CommonClass(kCommonInt32)};
            keep = CheckMethodSignature(method->method, klass, expected, 2, scriptForMessages);
        }
        else if (method->parameterCount != 0)
            LogScriptError(std::string("Script error (") + className + "): " + kCallbackNames[index] +
                               "() can not take parameters.",
                           scriptForMessages);
        else if (enumeratorClass != nullptr && ReturnClass(method->method) == enumeratorClass)
        {
            // An enumerator Start is refused at slot 4 without an error, because the same method
            // is met again at slot 10 and kept there. Main does the same with slots 5 and 11. Any
            // other callback that returns an enumerator is logged, as nothing would step through
            // it.
            if (index == kScriptCoroutineStart || index == kScriptCoroutineMain)
                keep = true;
            else if (index != kScriptStart && index != kScriptMain)
                LogScriptError(std::string("Script error (") + className + "): " + kCallbackNames[index] +
                                   "() can not be a coroutine.",
                               scriptForMessages);
        }
        else
            keep = true;
        if (keep)
            cache->methods[index] = method;
    }

    for (int i = 0; i < messageCount; ++i)
    {
        const MessageIdentifier& message = messages->GetMessageForID(i);
        // Messages not meant for scripts keep a null slot, even if the class has a method of the
        // same name.
        if ((message.options & MessageIdentifier::kSendToScripts) == 0)
            continue;
        // The map's transparent comparison lets the message name be looked up directly, without
        // making a temporary string.
        auto named = cache->methodsByName.find(message.messageName);
        if (named != cache->methodsByName.end())
            cache->methods[kScriptCallbackCount + i] =
                CheckMessageMethod(message, named->second, scriptForMessages);
    }
    return cache;
}

void RetainScriptCache(MonoScriptCache* cache)
{
    if (cache == nullptr)
        return;
    ScriptCacheRegistry& registry = GetRegistry();
    Mutex::AutoLock lock(registry.mutex);
    // The first script takes the count from 1 to 2, one for the registry and one for the script; a
    // second script makes it 3.
    cache->referenceCount.fetch_add(1, std::memory_order_acq_rel);
    // emplace does nothing when the key is already there, so later retains leave the registered
    // entry as it is.
    registry.caches.emplace(cache->key, cache);
}

void ReleaseScriptCache(MonoScriptCache* cache)
{
    if (cache == nullptr)
        return;
    ScriptCacheRegistry& registry = GetRegistry();
    Mutex::AutoLock lock(registry.mutex);
    // The new value is computed from what fetch_sub returned, not read again, so the decision
    // rests on this very decrement.
    const int remaining = cache->referenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (remaining == 0)
    {
        auto registered = registry.caches.find(cache->key);
        // The entry is erased only if it is this same cache; another cache may stand under the
        // same key.
        if (registered != registry.caches.end() && registered->second == cache)
            registry.caches.erase(registered);
        DestroyCache(cache);
        return;
    }
    auto registered = registry.caches.find(cache->key);
    // Tells whether the registry is the last holder. With two scripts the count goes from 3 to 2
    // and the cache stays; the next release takes it to 1, the entry is erased, and giving up the
    // registry's reference brings it to 0 and destroys the cache.
    if (registered != registry.caches.end() && registered->second->referenceCount.load() <= 1)
    {
        // The pointer is taken before the erase, which invalidates the iterator.
        MonoScriptCache* onlyRegistry = registered->second;
        registry.caches.erase(registered);
        if (onlyRegistry->referenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1 == 0)
            DestroyCache(onlyRegistry);
    }
}

int GetScriptCacheRegistrySize()
{
    ScriptCacheRegistry& registry = GetRegistry();
    Mutex::AutoLock lock(registry.mutex);
    return int(registry.caches.size());
}
