/*
 * Checks which objects UnloadUnusedAssets destroys and what it logs about it. A test creates
 * objects, links them through references, and runs the collection. It then asks the instance ID
 * map which IDs are left. Objects survive when they are reached from one kept by its hide flags
 * or, if the managed walk is asked for with true, from what the scripting interface reports. IDs
 * are taken before the collection because the pointers of unloaded objects are no longer valid
 * after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/IScripting.h"
#include "Runtime/Objects/IntHashMap.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadData.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/UnusedAssets.h"
#include "Tests/Objects/ObjectTestEnvironment.h"
#include "Tests/Serialize/SerializeTestClasses.h"
#include "Tests/Support/CapturedLog.h"

using namespace SerializeTests;

namespace
{
bool Exists(int instanceID)
{
    return GetInstanceIDMap().Lookup(instanceID) != nullptr;
}

// What the scripts' managed objects reach: the listed objects from static
// fields; objects of a registered class whose references are native (a
// style's) are listed by those references. A walk step can be made to fail.
class ReachingScripting : public IScripting
{
public:
    bool BeginScriptReferenceWalk(int, ScriptReferenceReport reportTo, void* userData) override
    {
        // Kept for ReportObjectsReachableFromStatics, which calls through them, so the walk has to
        // begin before it reports.
        report = reportTo;
        user = userData;
        return !failBegin;
    }
    bool ReportObjectsReachableFromStatics() override
    {
        std::vector<uintptr_t> values;
        for (int id : fromStatics)
            values.push_back(uintptr_t(id) << 1);
        // Index + 1, marked: the flagged object's slot in heldNatively.
        for (size_t i = 0; i < heldNatively.size(); ++i)
            values.push_back(uintptr_t(i + 1) << 1 | 1);
        // All values go out in one call, and none is made when there is nothing to report. With
        // failStatics set they are still reported before the failure is returned.
        if (!values.empty())
            report(values.data(), int(values.size()), user);
        return !failStatics;
    }
    void EndScriptReferenceWalk() override { ++ended; }
    int GetReportedScriptObjectInstanceID(uintptr_t value) override { return int(value >> 1); }
    void RemapReportedScriptObject(uintptr_t value, ReferenceRemapTransfer& transfer) override
    {
        // Undoes the marking: 3 shifted right is 1, less one is slot 0. Null references in the
        // slot are passed on like the others.
        for (PPtr<Object>& reference : heldNatively[size_t(value >> 1) - 1])
            transfer.Transfer(reference, "reference");
    }
    std::vector<int> fromStatics;
    std::vector<std::vector<PPtr<Object>>> heldNatively;
    bool failBegin = false;
    bool failStatics = false;
    int ended = 0;
    ScriptReferenceReport report = nullptr;
    void* user = nullptr;
};

class UnusedAssetsTest : public ::testing::Test
{
protected:
    // The collection runs over objects alone: a persistent manager another
    // test left would add its own line about serialized files.
    void SetUp() override
    {
        DestroyPersistentManager();
        // Created after the manager is gone, so nothing logged while destroying it ends up in the
        // captured lines.
        log = std::make_unique<CapturedLog>();
    }
    void TearDown() override
    {
        log.reset();
        // The scripting objects live on the stack of the tests, so the registered pointer must not
        // outlast them.
        SetIScripting(nullptr);
    }
    // A material kept by its hide flags: it stands for what the scene holds.
    static SerializeTests::Material* Root()
    {
        SerializeTests::Material* root = CreateTestObject<SerializeTests::Material>();
        // These flags alone keep the object, without any reference to it. Its references are
        // followed, which is what makes it a root.
        root->SetHideFlags(4);
        return root;
    }
    std::unique_ptr<CapturedLog> log;
};

TEST_F(UnusedAssetsTest, ReferencedAssetsSurviveAndAreUnloadedOnceUnreferenced)
{
    SerializeTests::Material* root = Root();
    SerializeTests::Material* used = CreateTestObject<SerializeTests::Material>();
    Font* usedFont = CreateTestObject<Font>();
    SerializeTests::Material* unused = CreateTestObject<SerializeTests::Material>();
    Font* unusedFont = CreateTestObject<Font>();
    root->m_Strong = PPtr<Object>(used);
    // A null entry and a reference back to the root: the search has to pass over the one and must
    // not run in circles on the other.
    used->m_Children = {PPtr<SerializeTests::Material>(), PPtr<SerializeTests::Material>(root)};
    // The font hangs on m_Weak alone and survives below, so this reference keeps its target just
    // as m_Strong does.
    used->m_Weak = PPtr<Object>(usedFont);
    // Being referenced is not enough: the referring material is itself unreached, so both go.
    unused->m_Strong = PPtr<Object>(unusedFont);
    const int ids[] = {root->GetInstanceID(), used->GetInstanceID(), usedFont->GetInstanceID(),
                       unused->GetInstanceID(), unusedFont->GetInstanceID()};

    UnloadUnusedAssets(false);
    EXPECT_TRUE(Exists(ids[0]));
    EXPECT_TRUE(Exists(ids[1]));
    EXPECT_TRUE(Exists(ids[2]));
    EXPECT_FALSE(Exists(ids[3]));
    EXPECT_FALSE(Exists(ids[4]));

    // The root lets go: the material and its font go with the next collection.
    root->m_Strong = PPtr<Object>();
    UnloadUnusedAssets(false);
    EXPECT_TRUE(Exists(ids[0]));
    EXPECT_FALSE(Exists(ids[1]));
    EXPECT_FALSE(Exists(ids[2]));
}

TEST_F(UnusedAssetsTest, AnAssetListedOnlyByPreloadDataIsUnloaded)
{
    PreloadData* preload = CreateTestObject<PreloadData>();
    preload->SetHideFlags(4);
    Font* font = CreateTestObject<Font>();
    // The preload object survives through its hide flags, but unlike a material's references its
    // list does not keep what it names.
    preload->m_Assets.push_back(PPtr<Object>(font));
    const int fontID = font->GetInstanceID();
    UnloadUnusedAssets(false);
    EXPECT_TRUE(Exists(preload->GetInstanceID()));
    EXPECT_FALSE(Exists(fontID));
}

TEST_F(UnusedAssetsTest, WhatTheScriptsReachIsKeptOnlyWithTheManagedWalk)
{
    ReachingScripting scripting;
    SetIScripting(&scripting);
    Font* held = CreateTestObject<Font>();
    SerializeTests::Material* material = CreateTestObject<SerializeTests::Material>();
    Font* throughMaterial = CreateTestObject<Font>();
    material->m_Strong = PPtr<Object>(throughMaterial);
    // The last ID belongs to no object created here; the collection has to pass over an ID it
    // cannot find.
    scripting.fromStatics = {held->GetInstanceID(), material->GetInstanceID(), 123456789};
    const int ids[] = {held->GetInstanceID(), material->GetInstanceID(), throughMaterial->GetInstanceID()};

    // The scripts do not report throughMaterial. It survives because the search goes on from the
    // reported material.
    UnloadUnusedAssets(true);
    for (int id : ids)
        EXPECT_TRUE(Exists(id)) << id;
    // The scripts would still report the same IDs, but without the managed walk they are not
    // asked, so all three go.
    UnloadUnusedAssets(false);
    for (int id : ids)
        EXPECT_FALSE(Exists(id)) << id;
}

// The references a registered class's objects hold natively (a style's
// backgrounds and font) keep their objects, as far as those reach.
TEST_F(UnusedAssetsTest, WhatAReportedObjectHoldsNativelyIsKept)
{
    ReachingScripting scripting;
    SetIScripting(&scripting);
    Font* background = CreateTestObject<Font>();
    SerializeTests::Material* material = CreateTestObject<SerializeTests::Material>();
    Font* throughMaterial = CreateTestObject<Font>();
    material->m_Strong = PPtr<Object>(throughMaterial);
    Font* unheld = CreateTestObject<Font>();
    // Two slots: one with a font and a null reference, the other with a material that leads on to
    // its own font.
    scripting.heldNatively = {{PPtr<Object>(background), PPtr<Object>()}, {PPtr<Object>(material)}};
    const int kept[] = {background->GetInstanceID(), material->GetInstanceID(), throughMaterial->GetInstanceID()};
    const int unheldID = unheld->GetInstanceID();

    UnloadUnusedAssets(true);
    for (int id : kept)
        EXPECT_TRUE(Exists(id)) << id;
    EXPECT_FALSE(Exists(unheldID));
    // With both lists empty the walk succeeds without reporting anything. That counts as holding
    // nothing, unlike a failed walk, so the objects go.
    scripting.heldNatively.clear();
    UnloadUnusedAssets(true);
    for (int id : kept)
        EXPECT_FALSE(Exists(id)) << id;
}

// A walk that could not be made leaves what the scripts hold unknown: the
// collection unloads nothing, says so, and still ends the pass.
TEST_F(UnusedAssetsTest, AFailedManagedWalkUnloadsNothing)
{
    struct Case
    {
        const char* what;
        bool failBegin;
        bool failStatics;
    };
    const Case cases[] = {
        {"the pass cannot start", true, false},
        {"the statics cannot be walked", false, true},
    };
    for (const Case& test : cases)
    {
        ReachingScripting scripting;
        scripting.failBegin = test.failBegin;
        scripting.failStatics = test.failStatics;
        SetIScripting(&scripting);
        Font* unused = CreateTestObject<Font>();
        const int unusedID = unused->GetInstanceID();
        log->Clear();
        UnloadUnusedAssets(true);
        EXPECT_TRUE(Exists(unusedID)) << test.what;
        // The end call is made exactly once in both cases, even when the walk could not begin.
        EXPECT_EQ(1, scripting.ended) << test.what;
        EXPECT_EQ(1, log->Count("UnloadUnusedAssets could not walk the scripts' references: no asset is unloaded"))
            << test.what;
        EXPECT_EQ(1, log->Count("\nUnloading 0 unused Assets")) << test.what;

        // The walk works again: the object goes.
        scripting.failBegin = scripting.failStatics = false;
        UnloadUnusedAssets(true);
        EXPECT_FALSE(Exists(unusedID)) << test.what;
        // The scripting object ends with this round of the loop, so it is unregistered first.
        SetIScripting(nullptr);
    }
}

TEST_F(UnusedAssetsTest, TheCollectionReportsWhatItUnloaded)
{
    // Removes what earlier tests may have left, so that the count below covers the two new fonts
    // alone.
    UnloadUnusedAssets(false);
    log->Clear();
    CreateTestObject<Font>();
    CreateTestObject<Font>();
    // The log gives the number of objects after unloading, so the two fonts are taken off in
    // advance.
    const int loaded = int(GetInstanceIDMap().size()) - 2;
    UnloadUnusedAssets(false);
    std::vector<std::string> lines = log->GetLines();
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "\nUnloading 2 unused Assets to reduce memory usage. Loaded Objects now: " +
                               std::to_string(loaded) + ".\n");
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // line begins.
    EXPECT_EQ(lines[1].rfind("Total: ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" ms (FindLiveObjects: "), std::string::npos);

    // Nothing left to unload: both lines all the same.
    log->Clear();
    UnloadUnusedAssets(false);
    lines = log->GetLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].find("\nUnloading 0 unused Assets"), 0u);
}

TEST_F(UnusedAssetsTest, ABatchRunReportsTheCountsWithoutTheWallClockTimes)
{
    const char* batch[] = {"player", "-batchmode"};
    SetupCommandLine(2, batch);
    UnloadUnusedAssets(false);
    log->Clear();
    CreateTestObject<Font>();
    UnloadUnusedAssets(false);
    const std::vector<std::string> lines = log->GetLines();
    const char* none[] = {"player"};
    // The command line is put back before the assertions, because a failing ASSERT leaves the test
    // at once and later tests would then run as a batch run.
    SetupCommandLine(1, none);
    // Only the line with the counts is left; the one beginning with the total time is dropped.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("\nUnloading 1 unused Assets to reduce memory usage."), 0u) << lines[0];
}
} // namespace
