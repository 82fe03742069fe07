#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
MonoClass* TestClass(const char* name)
{
    return GetScriptingManager().GetTypeRegistry().GetType("MonoTestScripts.dll", "MonoTestScripts", name);
}

// Every slot of the common table that holds an engine class (its name is a
// registered class ID) maps to that class ID and back.
TEST(ScriptingManager, CommonEngineClassesRoundTripThroughTheirClassIDs)
{
    ScriptingManager& manager = GetScriptingManager();
    const CommonScriptingEntry* entries = GetCommonScriptingEntries();
    int checkedClasses = 0;
    for (int slot = 0; slot < kCommonScriptingSlotCount; ++slot)
    {
        const CommonScriptingEntry& entry = entries[slot];
        MonoClass* klass = manager.GetCommonClasses().GetClass(slot);
        if (entry.methodName != nullptr || klass == nullptr || std::string(entry.nameSpace) != "ArdynEngine")
            continue;
        const int classID = ClassNameToID(entry.className);
        if (classID == -1)
            continue;
        SCOPED_TRACE(entry.className);
        EXPECT_EQ(klass, manager.GetScriptingClassForClassID(classID));
        EXPECT_EQ(classID, manager.GetClassIDForScriptingClass(klass));
        ++checkedClasses;
    }
    // Object, Component and Camera at least are engine classes here.
    EXPECT_GE(checkedClasses, 3);
}

TEST(ScriptingManager, AClassWithoutManagedCounterpartMapsToItsNearestBase)
{
    ScriptingManager& manager = GetScriptingManager();
    MonoClass* component = manager.GetScriptingClassForClassID(ClassID::Component);
    ASSERT_NE(nullptr, component);
    // A registered class that the engine assembly has no class for (which
    // ones those are changes as the API grows) maps to its nearest base that
    // has one.
    MonoImage* engine = mono_class_get_image(component);
    int bare = -1;
    const ClassRecord* base = nullptr;
    for (int classID = 0; classID < 2000 && bare == -1; ++classID)
    {
        const ClassRecord* record = FindObjectClass(classID);
        if (record == nullptr || record->base == nullptr || !IsDerivedFrom(classID, ClassID::Component) ||
            mono_class_from_name(engine, "ArdynEngine", ClassIDToName(classID)) != nullptr)
            continue;
        bare = classID;
        base = record->base;
        while (base != nullptr && mono_class_from_name(engine, "ArdynEngine", base->name.c_str()) == nullptr)
            base = base->base;
    }
    ASSERT_NE(-1, bare);
    ASSERT_NE(nullptr, base);
    SCOPED_TRACE(ClassIDToName(bare));
    EXPECT_EQ(manager.GetScriptingClassForClassID(base->classID), manager.GetScriptingClassForClassID(bare));
    // The base's managed class answers the base's ID, not the derived one.
    EXPECT_EQ(ClassID::Component, manager.GetClassIDForScriptingClass(component));
}

TEST(ScriptingManager, UnknownClassesAnswerNullOrMinusOne)
{
    ScriptingManager& manager = GetScriptingManager();
    EXPECT_EQ(nullptr, manager.GetScriptingClassForClassID(100000));
    EXPECT_EQ(nullptr, manager.GetScriptingClassForClassID(-1));
    EXPECT_EQ(-1, manager.GetClassIDForScriptingClass(mono_get_string_class()));
    EXPECT_EQ(-1, manager.GetClassIDForScriptingClass(TestClass("Probe")));
    EXPECT_EQ(-1, manager.GetClassIDForScriptingClass(nullptr));
    EXPECT_EQ(nullptr, manager.GetTypeRegistry().GetType("ArdynEngine.dll", "ArdynEngine", "NoSuchClass"));
}

TEST(ScriptingManager, ObjectsOfAClassIDAreMadeThroughItsVTableWithoutAConstructor)
{
    MonoObject* object = CreateScriptingObjectForClassID(ClassID::Component);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(GetScriptingManager().GetScriptingClassForClassID(ClassID::Component),
              mono_object_get_class(object));
    EXPECT_EQ(nullptr, CreateScriptingObjectForClassID(100000));
}

TEST(ScriptingMethodRegistry, AnswersOneHandlePerMethodAndRemembersMisses)
{
    ScriptingMethodRegistry& methods = GetScriptingManager().GetMethodRegistry();
    MonoClass* shapes = TestClass("MethodShapes");
    MonoClass* derived = TestClass("DerivedShapes");
    ASSERT_NE(nullptr, shapes);
    ASSERT_NE(nullptr, derived);

    ScriptingMethod* empty = methods.GetMethod(shapes, "Empty");
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(empty, methods.GetMethod(shapes, "Empty"));
    EXPECT_EQ(empty, methods.GetMethod(empty->method));
    EXPECT_EQ(empty, methods.GetMethod("MonoTestScripts.dll", "MonoTestScripts", "MethodShapes", "Empty"));
    // Found through the base class, as the same handle.
    EXPECT_EQ(empty, methods.GetMethod(derived, "Empty"));

    // Without searching the bases an inherited method is missing, and the
    // miss stays remembered whatever the flags.
    EXPECT_EQ(nullptr, methods.GetMethod(derived, "Inherited", kScriptingMethodDontSearchBaseClasses));
    EXPECT_EQ(nullptr, methods.GetMethod(derived, "Inherited"));
    EXPECT_NE(nullptr, methods.GetMethod(shapes, "Inherited"));
}

TEST(ScriptingMethodRegistry, FlagsChooseBetweenOverloads)
{
    ScriptingMethodRegistry& methods = GetScriptingManager().GetMethodRegistry();
    MonoClass* derived = TestClass("DerivedShapes");
    ScriptingMethod* instance = methods.GetMethod(derived, "Overloaded", kScriptingMethodInstanceOnly);
    ScriptingMethod* parameterless =
        methods.GetMethod(derived, "Overloaded", kScriptingMethodWithoutParameters);
    ScriptingMethod* onlyStatic = methods.GetMethod(derived, "Overloaded", kScriptingMethodStaticOnly);
    ASSERT_NE(nullptr, instance);
    ASSERT_NE(nullptr, parameterless);
    EXPECT_TRUE(instance->isInstance);
    EXPECT_EQ(1, instance->parameterCount);
    EXPECT_FALSE(parameterless->isInstance);
    EXPECT_EQ(0, parameterless->parameterCount);
    EXPECT_EQ(parameterless, onlyStatic);
}

TEST(ScriptingMethodRegistry, OnlyParameterlessInstanceMethodsGetACompiledEntry)
{
    ScriptingMethodRegistry& methods = GetScriptingManager().GetMethodRegistry();
    MonoClass* shapes = TestClass("MethodShapes");
    struct Case
    {
        const char* name;
        bool direct;
    } cases[] = {{"Empty", true}, {"StaticEmpty", false}, {"Twice", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptingMethod* method = methods.GetMethod(shapes, c.name);
        ASSERT_NE(nullptr, method);
        EXPECT_EQ(c.direct, method->takesDirectEntry);
        EXPECT_EQ(c.direct, GetScriptingDirectEntry(*method) != nullptr);
    }
}

// A method that returns nothing is called through the runtime's invoke the
// first time (most such calls are a behaviour's only Start) and through its
// compiled entry from the second; one with a result gets its entry at the
// first call. Either way every call runs the method on the object, and a
// boolean answer reads the same through both paths.
TEST(ScriptingMethodRegistry, TheCompiledEntryIsMadeAtTheSixteenthCallOfAMethodReturningNothingAndAtTheFirstOfOthers)
{
    ScriptingManager& manager = GetScriptingManager();
    MonoClass* shapes = TestClass("MethodShapes");
    MonoObject* object = manager.NewObjectOfClass(shapes);
    // A registry of its own: the manager's keeps the handles an earlier run
    // of this test in the process already called.
    ScriptingMethodFactory_Mono factory;
    ScriptingMethodRegistry methods(factory, manager.GetTypeRegistry());
    MonoClassField* calls = mono_class_get_field_from_name(shapes, "calls");
    auto callsSoFar = [&]
    {
        int value = 0;
        mono_field_get_value(object, calls, &value);
        return value;
    };

    ScriptingMethod* count = methods.GetMethod(shapes, "Count");
    ASSERT_TRUE(count->takesDirectEntry);
    EXPECT_EQ(nullptr, count->directEntry);
    ScriptingInvocationNoArgs invocation(count);
    invocation.object = object;
    static_assert(kCallsBeforeDirectEntry == 16);
    for (int call = 1; call < 16; ++call)
        invocation.InvokeChecked();
    EXPECT_EQ(nullptr, count->directEntry);
    EXPECT_EQ(15, callsSoFar());
    invocation.InvokeChecked();
    ASSERT_NE(nullptr, count->directEntry);
    const ScriptingDirectEntry first = count->directEntry;
    invocation.InvokeChecked();
    EXPECT_EQ(first, count->directEntry);
    EXPECT_EQ(17, callsSoFar());

    ScriptingMethod* answer = methods.GetMethod(shapes, "CountAndAnswer");
    ASSERT_TRUE(answer->takesDirectEntry);
    ScriptingInvocationNoArgs asking(answer);
    asking.object = object;
    MonoException* exception = nullptr;
    EXPECT_FALSE(InvokeBooleanScriptingInvocation(asking, &exception));
    EXPECT_NE(nullptr, answer->directEntry);
    EXPECT_TRUE(InvokeBooleanScriptingInvocation(asking, &exception));
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ(19, callsSoFar());
}

TEST(ScriptingMethodRegistry, AllMethodsListsTheMostDerivedClassFirst)
{
    ScriptingMethodRegistry& methods = GetScriptingManager().GetMethodRegistry();
    std::vector<ScriptingMethod*> all;
    methods.AllMethods(TestClass("DerivedShapes"), all, kScriptingMethodInstanceOnly);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(TestClass("DerivedShapes"), mono_method_get_class(all.front()->method));
    bool sawBase = false;
    for (ScriptingMethod* method : all)
    {
        EXPECT_TRUE(method->isInstance);
        sawBase = sawBase || mono_method_get_class(method->method) == TestClass("MethodShapes");
    }
    EXPECT_TRUE(sawBase);

    std::vector<ScriptingMethod*> own;
    methods.AllMethods(TestClass("DerivedShapes"), own,
                       kScriptingMethodInstanceOnly | kScriptingMethodDontSearchBaseClasses);
    for (ScriptingMethod* method : own)
        EXPECT_EQ(TestClass("DerivedShapes"), mono_method_get_class(method->method));

    // Asked again, the kept list is appended as the first answer was; the
    // base asked on its own lists its own and its bases' methods, the tail
    // of the derived class's list.
    std::vector<ScriptingMethod*> again = own;
    methods.AllMethods(TestClass("DerivedShapes"), again, kScriptingMethodInstanceOnly);
    ASSERT_EQ(own.size() + all.size(), again.size());
    EXPECT_TRUE(std::equal(all.begin(), all.end(), again.begin() + std::ptrdiff_t(own.size())));
    std::vector<ScriptingMethod*> base;
    methods.AllMethods(TestClass("MethodShapes"), base, kScriptingMethodInstanceOnly);
    ASSERT_FALSE(base.empty());
    ASSERT_LT(base.size(), all.size());
    EXPECT_TRUE(std::equal(base.begin(), base.end(), all.end() - std::ptrdiff_t(base.size())));
}
} // namespace

namespace
{
// The loading thread builds script caches while the main thread calls
// scripts: concurrent first lookups still give one handle per method.
TEST(ScriptingMethodRegistry, ConcurrentFirstLookupsAgreeOnOneHandlePerMethod)
{
    ScriptingManager& manager = GetScriptingManager();
    const char* classNames[] = {"Math", "Convert", "BitConverter", "Buffer"};
    std::vector<MonoClass*> classes;
    for (const char* name : classNames)
        classes.push_back(mono_class_from_name(mono_get_corlib(), "System", name));

    const int threadCount = 4;
    std::vector<std::vector<ScriptingMethod*>> found(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                ScriptingThreadAttachScope scope(GetScriptingRootDomain());
                for (MonoClass* klass : classes)
                {
                    manager.GetMethodRegistry().AllMethods(klass, found[t],
                                                           kScriptingMethodDontSearchBaseClasses);
                    found[t].push_back(manager.GetMethodRegistry().GetMethod(klass, "ToString"));
                    manager.GetTypeRegistry().GetType(klass);
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_FALSE(found[0].empty());
    for (int t = 1; t < threadCount; ++t)
        EXPECT_EQ(found[0], found[t]);
}
} // namespace
