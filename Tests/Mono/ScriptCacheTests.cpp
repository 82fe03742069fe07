/*
 * Checks how the per-class script cache is built and shared: which managed methods fill its
 * callback and message slots, what is logged for refused ones, how a class is sorted into a script
 * type and how its key is spelled. The cache tests look up a managed class with Fixture, build and
 * retain its cache in a HeldCache, then compare the cache or the captured log; leaving the scope
 * releases it. A log capture has to be alive before the build, because refusals are reported while
 * the cache is built. The MonoScript test watches the registry size instead.
 */
#include <gtest/gtest.h>

#include <string>

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
// Resolves a class of the test assembly through the manager's type registry. Pass an empty
// namespace for a class declared outside any namespace; a generic class is looked up with its
// arity suffix, as the GenericBehaviour case does.
MonoClass* Fixture(const char* name, const char* nameSpace = "MonoTestScripts")
{
    return GetScriptingManager().GetTypeRegistry().GetType("MonoTestScripts.dll", nameSpace, name);
}

// A cache held for the test's scope, as a script holds it.
struct HeldCache
{
    explicit HeldCache(MonoClass* klass) : cache(BuildScriptCache(klass, false, nullptr))
    {
        // Taking a reference here pairs with the release in the destructor, so the raw pointer
        // stays usable for as long as this object lives. A copy of this struct would release the
        // same reference twice.
        RetainScriptCache(cache);
    }
    ~HeldCache() { ReleaseScriptCache(cache); }
    MonoScriptCache* cache;
};

// Messages share the method table with the fixed callbacks and come after them, so messageID 0
// lands at index kScriptCallbackCount and messageID 3 three places further on.
int MessageSlot(const MessageIdentifier& message)
{
    return kScriptCallbackCount + message.messageID;
}

// A Start that is a coroutine fills just the coroutine slot, while a plain Start fills both Start
// slots. The InheritsUpdate rows expect both update slots to be filled, and the last row shows
// that a callback the class lacks leaves its slot null.
TEST(MonoScriptCache, CallbackSlotsFollowTheSignatureRules)
{
    struct Case
    {
        const char* className;
        int slot;
        bool filled;
    } cases[] = {
        {"CoroutineStart", kScriptStart, false},
        {"CoroutineStart", kScriptCoroutineStart, true},
        {"CoroutineStart", kScriptUpdate, true},
        {"PlainStart", kScriptStart, true},
        {"PlainStart", kScriptCoroutineStart, true},
        {"OneParameterRenderImage", kScriptOnRenderImage, false},
        {"TextureRenderImage", kScriptOnRenderImage, true},
        {"UpdateWithParameter", kScriptUpdate, false},
        {"CoroutineLateUpdate", kScriptLateUpdate, false},
        {"InheritsUpdate", kScriptUpdate, true},
        {"InheritsUpdate", kScriptFixedUpdate, true},
        {"PlainStart", kScriptUpdate, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.className) + " slot " + std::to_string(c.slot));
        HeldCache held(Fixture(c.className));
        ASSERT_EQ(kScriptTypeMonoBehaviour, held.cache->scriptType);
        EXPECT_EQ(c.filled, held.cache->GetMethod(c.slot) != nullptr);
    }
}

TEST(MonoScriptCache, RefusedCallbacksLogTheScriptError)
{
    struct Case
    {
        const char* className;
        const char* message;
    } cases[] = {
        {"OneParameterRenderImage",
         "Script error (OneParameterRenderImage): OnRenderImage.\nThe function must have "
         "exactly 2 parameters.\nThe function will be ignored."},
        {"UpdateWithParameter", "Script error (UpdateWithParameter): Update() can not take parameters."},
        {"CoroutineLateUpdate", "Script error (CoroutineLateUpdate): LateUpdate() can not be a coroutine."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.className);
        // Declared before the cache so that it captures what the build logs. The expected count of
        // 1 also catches a refusal that is reported twice.
        CapturedLog log;
        HeldCache held(Fixture(c.className));
        EXPECT_EQ(1, log.Count(c.message));
    }
}

TEST(MonoScriptCache, ADerivedMethodHidesTheBaseOne)
{
    HeldCache derived(Fixture("DerivedUpdate"));
    HeldCache base(Fixture("BaseUpdate"));
    ASSERT_NE(nullptr, derived.cache->GetMethod(kScriptUpdate));
    ASSERT_NE(nullptr, base.cache->GetMethod(kScriptUpdate));
    // mono_method_get_class returns the class that declares the method, so this tells an override
    // found on DerivedUpdate apart from the base method reached through inheritance.
    EXPECT_EQ(Fixture("DerivedUpdate"),
              mono_method_get_class(derived.cache->GetMethod(kScriptUpdate)->method));
    EXPECT_NE(derived.cache->GetMethod(kScriptUpdate), base.cache->GetMethod(kScriptUpdate));
}

// The four refused kinds keep a cache with its own script type and no method table, rather than no
// cache at all. The null class takes the same path, which is why callers can hold a cache for a
// script whose class is gone.
TEST(MonoScriptCache, ClassesThatCannotBeScriptsKeepEmptyTables)
{
    struct Case
    {
        MonoClass* klass;
        int type;
        const char* warning;
    } cases[] = {
        {Fixture("NotABehaviour"), kScriptTypeNotDerived,
         "The class named 'NotABehaviour' is not derived from MonoBehaviour or ScriptableObject!"},
        {Fixture("AbstractBehaviour"), kScriptTypeAbstract,
         "The class named 'AbstractBehaviour' is abstract. The script class can't be abstract!"},
        {Fixture("GenericBehaviour`1"), kScriptTypeGeneric,
         "The class named 'GenericBehaviour`1' is generic. Generic MonoBehaviours are not supported!"},
        {nullptr, kScriptTypeMissing, "The referenced script on this Behaviour is missing!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.warning);
        HeldCache held(c.klass);
        EXPECT_EQ(c.type, held.cache->scriptType);
        EXPECT_FALSE(IsValidScriptType(held.cache->scriptType));
        EXPECT_TRUE(held.cache->methods.empty());
        // There is no class to ask for a name in the missing case, so an empty name goes in; the
        // expected text for that type contains no class name.
        EXPECT_EQ(c.warning,
                  GetScriptTypeWarning(c.type, c.klass != nullptr ? mono_class_get_name(c.klass) : ""));
    }
    HeldCache scriptable(Fixture("Settings"));
    EXPECT_EQ(kScriptTypeScriptableObject, scriptable.cache->scriptType);
}

// constructorHasNoEffect must be false as soon as any constructor in the chain could do something.
// The Derives rows inherit the reason from their base class, so looking at the class's own
// constructor would not be enough.
TEST(MonoScriptCache, OnlyADefaultConstructorChainWithoutStaticConstructorsIsLeftUnrun)
{
    const struct
    {
        const char* className;
        bool hasNoEffect;
    } cases[] = {
        {"DefaultConstructorBase", true},      {"DefaultConstructorDerived", true},
        {"FieldInitializerBehaviour", false},  {"DerivesFieldInitializer", false},
        {"StaticInitializerBehaviour", false}, {"DerivesStaticInitializer", false},
        {"ConstructorWithBody", false},        {"ConstructorWithParameterOnly", false},
        // Its engine base's constructor makes the native object.
        {"Settings", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.className);
        HeldCache held(Fixture(c.className));
        ASSERT_TRUE(IsValidScriptType(held.cache->scriptType));
        EXPECT_EQ(c.hasNoEffect, held.cache->constructorHasNoEffect);
    }
}

// The key joins assembly name without extension, namespace and class name with colons. An empty
// namespace leaves its place empty, which gives the two adjacent colons of the first key, so equal
// class names in different namespaces do not collide.
TEST(MonoScriptCache, KeysNameTheWholeClassIdentity)
{
    HeldCache global(Fixture("GlobalScript", ""));
    HeldCache named(Fixture("PlainStart"));
    HeldCache missing(nullptr);
    EXPECT_EQ("MonoTestScripts::GlobalScript", global.cache->key);
    EXPECT_EQ("MonoTestScripts:MonoTestScripts:PlainStart", named.cache->key);
    EXPECT_EQ("ClassNotFound", missing.cache->key);
}

TEST(MonoScriptCache, MessagesAreAcceptedByParameterKind)
{
    CapturedLog log;
    HeldCache taker(Fixture("MessageTaker"));
    EXPECT_NE(nullptr, taker.cache->GetMethod(MessageSlot(kJointBreak)));
    EXPECT_NE(nullptr, taker.cache->GetMethod(MessageSlot(kTriggerEnter)));
    EXPECT_EQ(nullptr, taker.cache->GetMethod(MessageSlot(kBecameVisible)));
    EXPECT_EQ(nullptr, taker.cache->GetMethod(MessageSlot(kCollisionEnter)));
    EXPECT_EQ(
        1, log.Count("Script error: OnBecameVisible\nThe message may not have any parameters.\nThe message "
                     "will be ignored."));
    EXPECT_EQ(
        1, log.Count("Script error: OnCollisionEnter\nThe message must have 0 or 1 parameters.\nThe message "
                     "will be ignored."));

    // The same log is still capturing here; the count stays exact because this message text
    // differs from the two checked above.
    HeldCache wrong(Fixture("WrongMessageParameter"));
    EXPECT_EQ(nullptr, wrong.cache->GetMethod(MessageSlot(kJointBreak)));
    EXPECT_EQ(1, log.Count("Script error: OnJointBreak\nThis message parameter has to be of type: float\nThe "
                           "message will be ignored."));
}

TEST(MonoScript, ScriptsOfOneClassShareACacheThatOutlivesEitherScript)
{
    // Other caches may already be registered, so the test compares against this starting size
    // instead of a fixed number.
    const int registered = GetScriptCacheRegistrySize();
    MonoScript* first = CreateMonoScriptForClass(Fixture("PlainStart"));
    MonoScript* second = CreateMonoScriptForClass(Fixture("PlainStart"));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ("MonoTestScripts.dll", first->GetAssemblyName());
    EXPECT_EQ("MonoTestScripts.PlainStart", first->GetScriptFullClassName());
    EXPECT_EQ(first->GetScriptCache(), second->GetScriptCache());
    EXPECT_EQ(Fixture("PlainStart"), first->GetScriptClass());
    // Two scripts of one class add one registry entry, not two.
    EXPECT_EQ(registered + 1, GetScriptCacheRegistrySize());
    MonoScript* found = FindMonoScriptForClass(Fixture("PlainStart"));
    EXPECT_TRUE(found == first || found == second);

    // Fetched before the first script is destroyed, so the later checks prove that the very same
    // cache survived and still has its methods.
    MonoScriptCache* shared = second->GetScriptCache();
    DestroyObjectImmediate(first);
    EXPECT_EQ(shared, second->GetScriptCache());
    EXPECT_NE(nullptr, shared->GetMethod(kScriptStart));
    // The destroyed script leaves the manager's set when it is next walked.
    EXPECT_EQ(second, FindMonoScriptForClass(Fixture("PlainStart")));
    // Destroying the last script drops the last hold on the cache, and the registry returns to its
    // starting size.
    DestroyObjectImmediate(second);
    EXPECT_EQ(registered, GetScriptCacheRegistrySize());
    EXPECT_EQ(nullptr, FindMonoScriptForClass(Fixture("PlainStart")));
}
} // namespace
