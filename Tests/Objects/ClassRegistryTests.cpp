/*
 * Checks the shared class registry from several sides: lookup by name and ID, the data in a
 * record, derivation between classes, and what repeated registration does. Where possible a fast
 * answer is compared with one worked out slowly from the records, such as a walk along the base
 * pointers. Some tests register things themselves and use the log capture to tell a silent refusal
 * from a reported one. The last test uses a module list of its own and leaves the registry alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/EngineString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Objects/ObjectTestClasses.h"

using namespace ObjectsTests;

TEST(ClassRegistry, NamesAndIDsLookEachOtherUp)
{
    struct Case
    {
        const char* name;
        int classID;
    };
    // Lookup by name is exact, so "object" in lower case is not found. Joint has an ID constant
    // but no record, and it is unknown here just like a made-up name.
    const Case cases[] = {
        {"Object", 0},         {"EditorExtension", 18}, {"GameManager", 9},  {"LevelGameManager", 3},
        {"GlobalGameManager", 6}, {"NamedObject", 130}, {"AudioSource", 82}, {"Unknown", -1},
        {"", -1},              {"object", -1},          {"Joint", -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ClassNameToID(c.name), c.classID) << c.name;
        // The result -1 stands for no class, so there is no name to look up in the other
        // direction.
        if (c.classID != -1)
        {
            EXPECT_STREQ(ClassIDToName(c.classID), c.name);
        }
    }
    EXPECT_EQ(ClassNameToID(EngineString("NamedObject")), 130);
    EXPECT_STREQ(ClassIDToName(ClassID::Joint), "");
    EXPECT_STREQ(ClassIDToName(9999), "");
    EXPECT_EQ(FindObjectClass(ClassID::Joint), nullptr);
}

TEST(ClassRegistry, RecordsHoldBaseSizeFactoryAndAbstractFlag)
{
    const ClassRecord* source = FindObjectClass(ClassID::AudioSource);
    // Fatal, because the checks below read through the pointer.
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->base, FindObjectClass(ClassID::AudioBehaviour));
    // The recorded size is that of the C++ class itself, so it follows when members are added.
    EXPECT_EQ(source->size, int(sizeof(AudioSource)));
    EXPECT_NE(source->factory, nullptr);
    EXPECT_FALSE(source->isAbstract);

    const ClassRecord* behaviour = FindObjectClass(ClassID::AudioBehaviour);
    // An abstract class has no factory, while AudioSource above has one and is not abstract.
    EXPECT_EQ(behaviour->factory, nullptr);
    EXPECT_TRUE(behaviour->isAbstract);
    EXPECT_EQ(FindObjectClass(ClassID::Object)->base, nullptr);
    EXPECT_TRUE(FindObjectClass(ClassID::Object)->isAbstract);
    EXPECT_FALSE(FindObjectClass(ClassID::EditorExtension)->isAbstract);
}

TEST(ClassRegistry, SuperClassIDs)
{
    // Object is the root and gives its own ID, 0. An unregistered ID such as 9999 also gives 0, so
    // the result alone does not tell whether the class exists.
    EXPECT_EQ(GetSuperClassID(ClassID::Object), 0);
    EXPECT_EQ(GetSuperClassID(ClassID::EditorExtension), 0);
    EXPECT_EQ(GetSuperClassID(ClassID::NamedObject), ClassID::EditorExtension);
    EXPECT_EQ(GetSuperClassID(ClassID::GlobalGameManager), ClassID::GameManager);
    EXPECT_EQ(GetSuperClassID(ClassID::AudioSource), ClassID::AudioBehaviour);
    EXPECT_EQ(GetSuperClassID(9999), 0);
}

TEST(ClassRegistry, IsDerivedFromAgreesWithTheBaseChainForEveryRegisteredPair)
{
    int registered = 0;
    // Tries every ID of the matrix and skips those without a record, so newly registered classes
    // are covered without a change here.
    for (int classID = 0; classID < kClassIDMatrixSize; ++classID)
    {
        const ClassRecord* record = FindObjectClass(classID);
        if (record == nullptr)
            continue;
        ++registered;
        for (int baseID = 0; baseID < kClassIDMatrixSize; ++baseID)
        {
            const ClassRecord* base = FindObjectClass(baseID);
            if (base == nullptr)
                continue;
            bool reached = false;
            // The walk starts at the class itself, so a class counts as derived from itself. It
            // ends at the null base of a root.
            for (const ClassRecord* walk = record; walk != nullptr && !reached; walk = walk->base)
                reached = walk == base;
            EXPECT_EQ(IsDerivedFrom(classID, baseID), reached) << classID << " " << baseID;
        }
    }
    // Keeps the loops from passing on an empty registry, where they would compare nothing.
    EXPECT_GE(registered, 14);
    EXPECT_TRUE(IsDerivedFrom(ClassID::AudioSource, ClassID::Object));
    EXPECT_FALSE(IsDerivedFrom(ClassID::AudioSource, ClassID::AudioListener));
    // IDs outside the matrix never derive from anything.
    EXPECT_FALSE(IsDerivedFrom(-1, ClassID::Object));
    EXPECT_FALSE(IsDerivedFrom(ClassID::Object, -1));
    // The size is the first ID past the end. Inside the matrix a registered class derives from
    // itself, but 100000 compared with itself is still false.
    EXPECT_FALSE(IsDerivedFrom(kClassIDMatrixSize, ClassID::Object));
    EXPECT_FALSE(IsDerivedFrom(100000, 100000));
}

TEST(ClassRegistry, AClassWhoseBaseIsNotRegisteredDerivesOnlyFromItself)
{
    const ClassRecord* orphan = FindObjectClass(kOrphanClassID);
    ASSERT_NE(orphan, nullptr);
    // The missing base leaves a null link, so the chain ends at the class itself and never reaches
    // Object.
    EXPECT_EQ(orphan->base, nullptr);
    EXPECT_EQ(FindObjectClass(kOrphanBaseClassID), nullptr);
    EXPECT_TRUE(IsDerivedFrom(kOrphanClassID, kOrphanClassID));
    EXPECT_FALSE(IsDerivedFrom(kOrphanClassID, ClassID::Object));
    EXPECT_FALSE(IsDerivedFrom(kOrphanClassID, kOrphanBaseClassID));
}

TEST(ClassRegistry, CollectDerivedClassIDsInAscendingOrder)
{
    std::vector<int> concrete;
    CollectDerivedClassIDs(ClassID::Object, concrete, true);
    // The expected list is built by an ascending scan, which fixes the order as well as the
    // content.
    std::vector<int> expected;
    for (int classID = 0; classID < kClassIDMatrixSize; ++classID)
    {
        const ClassRecord* record = FindObjectClass(classID);
        if (record != nullptr && !record->isAbstract && IsDerivedFrom(classID, ClassID::Object))
            expected.push_back(classID);
    }
    EXPECT_EQ(concrete, expected);
    // Two empty lists would be equal too, so one class that must be there is checked by name.
    EXPECT_NE(std::find(concrete.begin(), concrete.end(), int(ClassID::AudioSource)), concrete.end());

    struct Case
    {
        int baseClassID;
        bool skipAbstract;
        std::vector<int> expected;
    };
    // The base class itself belongs to the result unless abstract classes are skipped.
    // AudioBehaviour stands last because its ID is higher than those of its two subclasses. The
    // orphan class is abstract, so skipping leaves nothing, and the unregistered Joint gives
    // nothing either way.
    const Case cases[] = {
        {ClassID::AudioSource, true, {ClassID::AudioSource}},
        {ClassID::AudioBehaviour, true, {ClassID::AudioListener, ClassID::AudioSource}},
        {ClassID::AudioBehaviour, false, {ClassID::AudioListener, ClassID::AudioSource, ClassID::AudioBehaviour}},
        {kOrphanClassID, true, {}},
        {kOrphanClassID, false, {kOrphanClassID}},
        {ClassID::Joint, false, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> collected;
        CollectDerivedClassIDs(c.baseClassID, collected, c.skipAbstract);
        EXPECT_EQ(collected, c.expected) << c.baseClassID << " " << c.skipAbstract;
    }
}

TEST(ClassRegistry, ASecondRegistrationOfARegisteredClassIsIgnoredSilently)
{
    EngineLogCapture capture;
    // Base, name, size, factory and abstract flag all differ from the real record. The first
    // registration must win, and the new name must not become known to the lookup either.
    RegisterObjectClass(ClassID::AudioSource, ClassID::Object, "Impostor", 4, nullptr, true);
    EXPECT_STREQ(ClassIDToName(ClassID::AudioSource), "AudioSource");
    EXPECT_EQ(ClassNameToID("Impostor"), -1);
    EXPECT_FALSE(FindObjectClass(ClassID::AudioSource)->isAbstract);
    EXPECT_EQ(capture.EntryCount(), 0);
}

namespace
{
// Callbacks are plain functions without arguments, so they can only report through variables at
// file level.
int gFirstPostInitializeCalls = 0;
int gSecondPostInitializeCalls = 0;
void FirstPostInitialize()
{
    ++gFirstPostInitializeCalls;
}
void SecondPostInitialize()
{
    ++gSecondPostInitializeCalls;
}
} // namespace

TEST(ClassRegistry, RepeatedCallbackRegistrationLogsEachRepeatAndKeepsTheLast)
{
    const int classID = ClassID::SliderJoint2D;
    EngineLogCapture capture;
    // The first registration for a class is silent. The two that follow are repeats, even though
    // the last passes the same function again, so two errors are expected.
    RegisterClassCallbacks(classID, nullptr, nullptr, FirstPostInitialize);
    EXPECT_EQ(capture.EntryCount(), 0);
    RegisterClassCallbacks(classID, nullptr, nullptr, SecondPostInitialize);
    RegisterClassCallbacks(classID, nullptr, nullptr, SecondPostInitialize);
    EXPECT_EQ(capture.Count("ClassID: 234 is already registered. ClassID's have to be unique"), 2);
    for (const EngineLogCapture::Entry& entry : capture.GetEntries())
        EXPECT_EQ(entry.mode, unsigned(kLogModeError));

    RunClassPostInitialization();
    // A class holds one set of callbacks. The first function was replaced and never runs, and the
    // one registered twice runs once.
    EXPECT_EQ(gFirstPostInitializeCalls, 0);
    EXPECT_EQ(gSecondPostInitializeCalls, 1);
}

namespace
{
// Shows the order of the calls as well as their number.
std::vector<int> gModuleCalls;
void RegisterFirstModuleCalls()
{
    gModuleCalls.push_back(1);
}
void RegisterSecondModuleCalls()
{
    gModuleCalls.push_back(2);
}
} // namespace

TEST(ModuleInitList, RunsEachModulesInternalCallRegistrationInOrderAndRefusesAnEleventh)
{
    ModuleInitList list;
    list.Register(ModuleInitRecord{nullptr, RegisterFirstModuleCalls});
    list.Register(ModuleInitRecord{nullptr, RegisterSecondModuleCalls});
    gModuleCalls.clear();
    list.RunInternalCallRegistration();
    EXPECT_EQ(gModuleCalls, (std::vector<int>{1, 2}));

    EngineLogCapture capture;
    // Two modules are in the list already, so this adds empty records up to the limit without a
    // log entry.
    for (int i = list.GetCount(); i < ModuleInitList::kMaxModules; ++i)
        list.Register(ModuleInitRecord{nullptr, nullptr});
    EXPECT_EQ(capture.EntryCount(), 0);
    // One more than fits: the count stays at the limit and one entry is logged.
    list.Register(ModuleInitRecord{nullptr, RegisterFirstModuleCalls});
    EXPECT_EQ(list.GetCount(), int(ModuleInitList::kMaxModules));
    EXPECT_EQ(capture.EntryCount(), 1);
}
