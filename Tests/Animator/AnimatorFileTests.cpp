/*
 * Saves a set of animator assets that refer to each other into a file in the test's temporary
 * directory, then loads them back and checks the references. The work falls into two halves, each
 * with its own persistent manager, and all objects of the first half are destroyed before the
 * second begins. What connects the halves is the file path and the path IDs, given out from 1 in
 * the order the objects are added to the writer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Animator/AnimatorAssetSupport.h"
#include "Tests/Animator/MovantaTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace AnimatorTests;

namespace
{
// Asks for the object by its place in the file, which loads it if needed. Gives null both when
// nothing could be loaded and when the object is of another type, so callers check the result
// first.
template <class T>
T* Loaded(const std::string& path, int pathID)
{
    Object* object = DereferencePPtr(GetPersistentManager().GetInstanceIDFromPathAndPathID(path, pathID));
    return dynamic_cast<T*>(object);
}
} // namespace

// Two clips, a controller playing them, an override swapping the first for
// the second and an avatar written into one file and read back by a fresh
// manager: the references between them resolve to the loaded objects.
// With ARDYN_ANIMATOR_FILE_OUT set to a path, the written file is kept there:
// that is how the serialized-file fuzzer's animator input was made.
TEST(AnimatorFile, AssetsAndTheirReferencesRoundTripThroughASerializedFile)
{
    CreatePersistentManager(2);
    // The process ID keeps test runs going on at the same time from writing to the same file.
    const std::string path = ::testing::TempDir() + "animator-" + std::to_string(getpid()) + ".assets";
    {
        AnimationClip* a = NewAsset<AnimationClip>("A");
        AnimationClip* b = NewAsset<AnimationClip>("B");
        movanta::memory::ChainedAllocator allocator;
        AnimatorController* controller = NewAsset<AnimatorController>();
        LoadFromRecord(*controller, ControllerRecord("Base", *MovantaTests::MakeController(allocator), allocator,
                                                     {{5, "Base Layer"}}, {a->GetInstanceID(), b->GetInstanceID()}));
        AnimatorOverrideController* override = NewAsset<AnimatorOverrideController>();
        // Slot 0 of the controller plays a and slot 1 plays b, so with a replaced by b both slots
        // end up as b.
        LoadFromRecord(*override, OverrideRecord("Swap", controller->GetInstanceID(),
                                                 {{a->GetInstanceID(), b->GetInstanceID()}}));
        // An avatar constant with nothing filled in is enough here: the checks below need it only
        // to be present and not human.
        movanta::animation::AvatarConstant* constant = movanta::memory::NewBlob<movanta::animation::AvatarConstant>(
            allocator);
        Avatar* avatar = NewAsset<Avatar>();
        LoadFromRecord(*avatar, AvatarRecord("Body", *constant, allocator, {{9, "Root"}}));

        SerializedFileWriter writer(path);
        int pathID = 1;
        // Gives path IDs 1 and 2 to the clips, 3 to the controller, 4 to the override and 5 to the
        // avatar. The Loaded calls below rely on these numbers.
        for (Object* object : std::initializer_list<Object*>{a, b, controller, override, avatar})
            ASSERT_TRUE(writer.AddObject(*object, pathID++));
        ASSERT_TRUE(writer.WriteToFile(path));
        if (const char* keep = std::getenv("ARDYN_ANIMATOR_FILE_OUT"))
        {
            dynamic_array<unsigned char> bytes(kMemTempAllocId);
            ASSERT_TRUE(writer.WriteToMemory(bytes));
            std::ofstream(keep, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        // Users go before what they use: the override before its base, and both before the clips.
        for (Object* object : std::initializer_list<Object*>{override, controller, avatar, a, b})
            DestroyObjectImmediate(object);
    }
    DestroyPersistentManager();

    CreatePersistentManager(2);
    // Opened before the first load, so the count of 0 at the end covers all the loading.
    EngineLogCapture capture;
    // The override is asked for before its base and clips, so resolving its references must not
    // depend on their having been requested already.
    AnimatorOverrideController* override = Loaded<AnimatorOverrideController>(path, 4);
    ASSERT_NE(override, nullptr);
    AnimatorController* controller = Loaded<AnimatorController>(path, 3);
    ASSERT_NE(controller, nullptr);
    AnimationClip* b = Loaded<AnimationClip>(path, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(override->GetBaseController(), controller);
    ASSERT_NE(controller->GetControllerConstant(), nullptr);
    EXPECT_EQ(controller->PathFromHash(5), "Base Layer");
    const AnimationClipVector clips = override->CollectClips();
    ASSERT_EQ(clips.size(), 2u);
    // Slot 0 shows the replacement at work and slot 1 the clip that was b from the start.
    // Comparing with the loaded b also proves that no second copy was made under another ID.
    EXPECT_EQ(clips[0].GetInstanceID(), b->GetInstanceID());
    EXPECT_EQ(clips[1].GetInstanceID(), b->GetInstanceID());
    Avatar* avatar = Loaded<Avatar>(path, 5);
    ASSERT_NE(avatar, nullptr);
    EXPECT_NE(avatar->GetAvatarConstant(), nullptr);
    EXPECT_FALSE(avatar->IsHuman());
    EXPECT_EQ(avatar->GetTOS().at(9), "Root");
    EXPECT_EQ(capture.EntryCount(), 0);
    // Again users first, by path ID: override, controller, avatar, then the two clips. The manager
    // goes last, since it is needed to look them up.
    for (int pathID : {4, 3, 5, 1, 2})
        DestroyObjectImmediate(DereferencePPtr(GetPersistentManager().GetInstanceIDFromPathAndPathID(path, pathID)));
    DestroyPersistentManager();
}
