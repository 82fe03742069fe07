/*
 * Exercises the table of manager slots: which class each slot expects, how slots are filled and
 * what empties them. The tests create managers as plain objects, then let validation or a level
 * load place them, or set a slot directly. The slots are state shared by all tests, so the fixture
 * destroys the managers before and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/AwakeQueue.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Objects/ObjectTestClasses.h"
#include "Tests/Objects/ObjectTestEnvironment.h"

using namespace ObjectsTests;

namespace
{
// Every test starts and ends without live managers (destroying one empties
// its slots).
class ManagerContextTest : public ::testing::Test
{
protected:
    void SetUp() override { DestroyAllManagers(); }
    void TearDown() override { DestroyAllManagers(); }

    static void DestroyAllManagers()
    {
        std::vector<Object*> managers;
        Object::FindAllDerivedObjectPointers(ClassID::GameManager, &managers, false);
        for (Object* manager : managers)
            DeleteObject(manager);
    }
};
} // namespace

TEST_F(ManagerContextTest, SlotsExpectTheirClassesByNameAndUnknownClassesGiveMinusOne)
{
    EXPECT_EQ(GetManagerClassIDByIndex(kAudioManagerSlot), ClassID::AudioManager);
    EXPECT_EQ(GetManagerClassIDByIndex(kPhysics2DSettingsSlot), ClassID::Physics2DSettings);
    EXPECT_EQ(GetManagerClassIDByIndex(kRenderSettingsSlot), ClassID::RenderSettings);
    // This slot's class is not known to the registry in this suite, so there is no ID to give. The
    // level load tested below leaves the same slot null for want of a class to create.
    EXPECT_EQ(GetManagerClassIDByIndex(kNetworkManagerSlot), -1);
    EXPECT_TRUE(IsGameRunning());
}

TEST_F(ManagerContextTest, ValidationReportsDuplicatedAndMissingGlobalManagers)
{
    AudioManager* first = CreateTestObject<AudioManager>();
    AudioManager* second = CreateTestObject<AudioManager>();
    Physics2DSettings* physics = CreateTestObject<Physics2DSettings>();

    std::string text;
    ValidateManagers(text);
    EXPECT_NE(text.find(" Too many instances of AudioManager"), std::string::npos) << text;
    EXPECT_EQ(text.find("Physics2DSettings"), std::string::npos) << text;
    // With two candidates validation picks neither, so the slot stays null as well as being
    // reported.
    EXPECT_EQ(GetManagerPtrByIndex(kAudioManagerSlot), nullptr);
    EXPECT_EQ(GetManagerPtrByIndex(kPhysics2DSettingsSlot), physics);
    EXPECT_EQ(&GetManagerByIndex(kPhysics2DSettingsSlot), physics);
    // Level slots stay empty silently.
    EXPECT_EQ(text.find("RenderSettings"), std::string::npos) << text;

    // Deleting both turns the duplicate into a missing manager. The physics slot, filled by the
    // first validation, must still hold its object after the second.
    DeleteObject(first);
    DeleteObject(second);
    text.clear();
    ValidateManagers(text);
    EXPECT_NE(text.find(" Missing AudioManager"), std::string::npos) << text;
    EXPECT_EQ(FindManagerByIndex(kPhysics2DSettingsSlot), physics);
}

TEST_F(ManagerContextTest, ALevelLoadCreatesMissingManagersAndKeepsOneOfSeveral)
{
    RenderSettings* a = CreateTestObject<RenderSettings>();
    RenderSettings* b = CreateTestObject<RenderSettings>();
    // The survivor is the one at the lower address, not the one created first. Creation order does
    // not fix the addresses, so the expectation is worked out from the pointers.
    RenderSettings* lower = a < b ? a : b;

    AwakeQueue queue(kMemTempAlloc);
    EngineLogCapture capture;
    ResetManagersForLevel(queue);
    EXPECT_EQ(capture.Count("Multiple managers are loaded of type: RenderSettings"), 1);
    EXPECT_EQ(GetManagerPtrByIndex(kRenderSettingsSlot), lower);
    // The audio manager is created by this same call, as the slot check below shows, yet no line
    // about it may count as console output.
    EXPECT_EQ(capture.ConsoleCount("creating from code"), 0);

    GameManager* audio = GetManagerPtrByIndex(kAudioManagerSlot);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->GetClassID(), ClassID::AudioManager);
    EXPECT_STREQ(audio->GetName(), "AudioManager");
    EXPECT_EQ(GetManagerPtrByIndex(kNetworkManagerSlot), nullptr);
}

TEST_F(ManagerContextTest, DestroyingTheLevelManagersEmptiesTheirSlots)
{
    RenderSettings* settings = CreateTestObject<RenderSettings>();
    AudioManager* audio = CreateTestObject<AudioManager>();
    SetManagerByIndex(kRenderSettingsSlot, settings);
    SetManagerByIndex(kAudioManagerSlot, audio);
    // The ID is read while the object still exists. After DestroyLevelManagers the pointer
    // dangles, and only the ID can be used to ask whether the object is gone.
    const int settingsID = settings->GetInstanceID();

    std::vector<int> levelManagers;
    CollectLevelManagers(levelManagers);
    // The audio manager sits in a slot too but is not collected, because its slot belongs to the
    // global managers.
    EXPECT_EQ(levelManagers, std::vector<int>{settingsID});

    DestroyLevelManagers();
    EXPECT_EQ(GetManagerPtrByIndex(kRenderSettingsSlot), nullptr);
    EXPECT_EQ(FindObjectForInstanceID(settingsID), nullptr);
    EXPECT_EQ(GetManagerPtrByIndex(kAudioManagerSlot), audio);

    // Destroying a single manager directly must empty its slot too, without a call to
    // SetManagerByIndex.
    DestroyObjectImmediate(audio);
    EXPECT_EQ(GetManagerPtrByIndex(kAudioManagerSlot), nullptr);
}

TEST_F(ManagerContextTest, PreloadingFromAFileWithoutManagersFailsAtTheFirstSlot)
{
    std::string error;
    PreloadGlobalManagers(error, "mainData");
    // The whole text is compared, dots and spacing included. Slot 0 appears in it twice, and no
    // later slot adds to it.
    EXPECT_EQ(error, "Could..... not preload global game manager #0   i=0");

    GlobalManagerList list;
    ReadGlobalManagerList("mainData", list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(FindManagerInList(list, ClassID::AudioManager), nullptr);
}

TEST_F(ManagerContextTest, ManagersAreNamedAfterTheirClass)
{
    Physics2DSettings* physics = CreateTestObject<Physics2DSettings>();
    RenderSettings* settings = CreateTestObject<RenderSettings>();
    EXPECT_STREQ(physics->GetName(), "Physics2DSettings");
    EXPECT_STREQ(settings->GetName(), "RenderSettings");
}
