/*
 * Checks an Avatar through its life: reading, rejecting damaged data, rebuilding the human index
 * array, telling its users and writing itself back. Most tests build a constant with MakeAvatar
 * and pass it through a serialized record in LoadAvatar, so what they inspect is what the avatar
 * read, not what was built. Damage therefore has to be done to the built constant or to the
 * record's bytes before loading. Each test destroys the avatars it creates, while the built
 * constants belong to its allocator.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animator/Avatar.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Animator/AnimatorAssetSupport.h"
#include "Tests/Animator/AnimatorRuntimeSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace movanta;
using namespace movanta::animation;
using namespace AnimatorTests;
using AnimatorRuntimeTests::MakeSkeleton;

namespace
{
// An avatar skeleton of IDs 10, 20, 30 and, unless humanNodes is empty, a
// human skeleton of the given IDs whose index array holds storedIndices.
AvatarConstant* MakeAvatar(memory::Allocator& allocator, const std::vector<uint32_t>& humanIDs,
                           const std::vector<int32_t>& storedIndices)
{
    AvatarConstant* constant = memory::NewBlob<AvatarConstant>(allocator);
    constant->m_AvatarSkeleton.Set(MakeSkeleton(allocator, {-1, 0, 1}, {10, 20, 30}));
    // Both poses are made from the avatar skeleton and so match its three nodes. The damage test
    // shortens one of them to break that match.
    constant->m_AvatarSkeletonPose.Set(skeleton::MakeSkeletonPose(*constant->m_AvatarSkeleton, allocator));
    constant->m_DefaultPose.Set(skeleton::MakeSkeletonPose(*constant->m_AvatarSkeleton, allocator));
    // The human is made even when humanIDs is empty. It then has a skeleton of no nodes, which
    // lets a test tell an empty human from a missing one.
    human::Human* human = memory::NewBlob<human::Human>(allocator);
    std::vector<int> parents;
    // The human nodes form a chain as well: three IDs get the parents -1, 0 and 1.
    for (size_t i = 0; i < humanIDs.size(); ++i)
        parents.push_back(int(i) - 1);
    human->m_Skeleton.Set(MakeSkeleton(allocator, parents, humanIDs));
    human->m_SkeletonPose.Set(skeleton::MakeSkeletonPose(*human->m_Skeleton, allocator));
    constant->m_Human.Set(human);
    // The count follows storedIndices and not humanIDs, so a test can store an array shorter than
    // the human skeleton.
    constant->m_HumanSkeletonIndexCount = uint32_t(storedIndices.size());
    int32_t* indices = memory::NewBlobArray<int32_t>(allocator, storedIndices.size());
    for (size_t i = 0; i < storedIndices.size(); ++i)
        indices[i] = storedIndices[i];
    constant->m_HumanSkeletonIndexArray.Set(indices);
    return constant;
}

// Writes the constant into the record of an avatar named "Body" and reads that into a new avatar,
// which the caller must destroy.
Avatar* LoadAvatar(AvatarConstant& constant, memory::Allocator& allocator, const TOSVector& table = TOSVector())
{
    Avatar* avatar = NewAsset<Avatar>();
    LoadFromRecord(*avatar, AvatarRecord("Body", constant, allocator, table));
    return avatar;
}
} // namespace

// The vectors are compared in order, so a field that is added, renamed or moved fails here just as
// a missing one does. No constant has to be loaded, because the tree is generated from an empty
// avatar.
TEST(Avatar, TheTypeTreeListsTheConstantsTwelveFieldsAtVersionThree)
{
    Avatar* avatar = NewAsset<Avatar>();
    TypeTree tree;
    GenerateTypeTree(*avatar, tree, 0);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(child.m_FieldName.c_str());
    EXPECT_EQ(fields, (std::vector<std::string>{"m_Name", "m_AvatarSize", "m_Avatar", "m_TOS"}));
    const TypeTree* constant = TypeTree::FindByPath(tree, "m_Avatar");
    // Stops the test here, since the pointer is dereferenced next.
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->m_TypeName, "AvatarConstant");
    EXPECT_EQ(constant->m_Version, 3);
    std::vector<std::string> constantFields;
    for (const TypeTree& child : constant->m_Children)
        constantFields.push_back(child.m_FieldName.c_str());
    EXPECT_EQ(constantFields,
              (std::vector<std::string>{"m_AvatarSkeleton", "m_AvatarSkeletonPose", "m_DefaultPose",
                                        "m_SkeletonNameIDArray", "m_Human", "m_HumanSkeletonIndexArray",
                                        "m_HumanSkeletonReverseIndexArray", "m_RootMotionBoneIndex",
                                        "m_RootMotionBoneX", "m_RootMotionSkeleton", "m_RootMotionSkeletonPose",
                                        "m_RootMotionSkeletonIndexArray"}));
    DestroyObjectImmediate(avatar);
}

// The first avatar has a human whose skeleton is empty, so IsHuman cannot go by the pointer alone.
// Its name table must be read all the same.
TEST(Avatar, AHumanSkeletonOfNoNodesIsNotHuman)
{
    memory::ChainedAllocator allocator;
    Avatar* none = LoadAvatar(*MakeAvatar(allocator, {}, {}), allocator, {{7, "Hips"}});
    ASSERT_NE(none->GetAvatarConstant(), nullptr);
    EXPECT_FALSE(none->GetAvatarConstant()->m_Human.IsNull());
    EXPECT_FALSE(none->IsHuman());
    EXPECT_EQ(none->GetTOS().at(7), "Hips");

    memory::ChainedAllocator humanAllocator;
    // ID 20 is at index 1 of the avatar skeleton {10, 20, 30}, so the stored index is the right
    // one.
    Avatar* human = LoadAvatar(*MakeAvatar(humanAllocator, {20}, {1}), humanAllocator);
    EXPECT_TRUE(human->IsHuman());
    DestroyObjectImmediate(none);
    DestroyObjectImmediate(human);
}

TEST(Avatar, AShortHumanIndexArrayIsRebuiltWithMinusOneForMissingIDs)
{
    memory::ChainedAllocator allocator;
    Avatar* avatar = LoadAvatar(*MakeAvatar(allocator, {20, 99, 10}, {1}), allocator);
    const AvatarConstant* constant = avatar->GetAvatarConstant();
    // One index was stored for three human nodes. Looking each human ID up in {10, 20, 30} gives 1
    // for ID 20, -1 for the absent 99 and 0 for ID 10.
    ASSERT_EQ(constant->m_HumanSkeletonIndexCount, 3u);
    EXPECT_EQ(std::vector<int>(constant->m_HumanSkeletonIndexArray.Get(), constant->m_HumanSkeletonIndexArray.Get() + 3),
              (std::vector<int>{1, -1, 0}));
    DestroyObjectImmediate(avatar);
}

TEST(Avatar, ADamagedConstantIsDroppedWithAReason)
{
    struct Case
    {
        const char* what;
        void (*damage)(AvatarConstant&);
        const char* field;
    };
    // Each case goes just past a limit of MakeAvatar(allocator, {20}, {1}). The avatar has three
    // nodes, so 3 is the first bad index and a pose of 2 is one short. The human has one node, so
    // bone index 1 is already out. Parent 2 of node 1 breaks the rule that a parent comes before
    // its child.
    const Case cases[] = {
        {"a parent after its node", [](AvatarConstant& c) { c.m_AvatarSkeleton->m_Node[1].m_ParentId = 2; },
         "m_AvatarSkeleton"},
        {"a human index past the avatar", [](AvatarConstant& c) { c.m_HumanSkeletonIndexArray[0] = 3; },
         "m_HumanSkeletonIndexArray"},
        {"a human bone past the human skeleton", [](AvatarConstant& c) { c.m_Human->m_HumanBoneIndex[4] = 1; },
         "m_HumanBoneIndex"},
        {"a root motion bone past the avatar", [](AvatarConstant& c) { c.m_RootMotionBoneIndex = 3; },
         "m_RootMotionBoneIndex"},
        {"a pose short of a node", [](AvatarConstant& c) { c.m_DefaultPose->m_Count = 2; }, "m_DefaultPose"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        memory::ChainedAllocator allocator;
        // A fresh constant for each case, so that one case's damage cannot cause the next one's
        // message.
        AvatarConstant* constant = MakeAvatar(allocator, {20}, {1});
        test.damage(*constant);
        // The capture has to exist before the load, because the message is logged while the record
        // is read.
        EngineLogCapture capture;
        Avatar* avatar = LoadAvatar(*constant, allocator);
        EXPECT_EQ(avatar->GetAvatarConstant(), nullptr);
        EXPECT_FALSE(avatar->IsHuman());
        // The opening bracket ties the match to the start of the reported name, so a longer name
        // that merely ends in the field does not count.
        EXPECT_EQ(capture.Count(std::string("(") + test.field + " is out of range"), 1);
        DestroyObjectImmediate(avatar);
    }
}

TEST(Avatar, AStoredSizeLargerThanTheRecordReservesNothingAndStillReads)
{
    memory::ChainedAllocator allocator;
    dynamic_array<unsigned char> record = AvatarRecord("Body", *MakeAvatar(allocator, {20}, {1}), allocator);
    // m_AvatarSize follows the four-byte name "Body" and its length.
    const uint32_t huge = 0x7FFFFFF0u;
    // Four bytes of length and four of "Body" come first, so the size is at bytes 8 to 11. Only
    // the size is changed and the data after it stays intact.
    std::memcpy(&record[8], &huge, 4);
    Avatar* avatar = NewAsset<Avatar>();
    EngineLogCapture capture;
    LoadFromRecord(*avatar, record);
    EXPECT_EQ(capture.EntryCount(), 0);
    ASSERT_NE(avatar->GetAvatarConstant(), nullptr);
    // The last node's ID shows that the skeleton was read to its end in spite of the false size.
    EXPECT_EQ(avatar->GetAvatarConstant()->m_AvatarSkeleton->m_ID[2], 30u);
    DestroyObjectImmediate(avatar);
}

TEST(Avatar, LoadingAndDestroyingTellTheUsersLatestLinkedFirst)
{
    memory::ChainedAllocator allocator;
    Avatar* avatar = LoadAvatar(*MakeAvatar(allocator, {20}, {1}), allocator);
    RecordingUser first;
    RecordingUser second;
    first.Links().Link(avatar->GetUsers());
    second.Links().Link(avatar->GetUsers());
    // Cleared after loading and linking, so the log holds only what the next two calls send.
    MessageLog().clear();
    avatar->OnLoaded(kOnLoadedReadFromFile);
    DestroyObjectImmediate(avatar);
    // The first pair comes from OnLoaded and the second from the destruction. In both, the user
    // linked last is told first.
    const std::vector<std::pair<int, std::string>> expected = {
        {second.GetInstanceID(), "OnDidModifyAvatar"}, {first.GetInstanceID(), "OnDidModifyAvatar"},
        {second.GetInstanceID(), "OnDidModifyAvatar"}, {first.GetInstanceID(), "OnDidModifyAvatar"}};
    EXPECT_EQ(MessageLog(), expected);
    // Destroying the avatar must also unlink its users, which live on past it until the end of the
    // test.
    EXPECT_EQ(first.Links().GetCount(), 0);
    EXPECT_EQ(second.Links().GetCount(), 0);
}

// Compares the avatar's first output with the output of a copy read from it. The record that
// LoadAvatar built is not the baseline, so the test asks only that reading keeps everything that
// writing puts out.
TEST(Avatar, WritingAndReadingGiveTheSameRecord)
{
    memory::ChainedAllocator allocator;
    Avatar* avatar = LoadAvatar(*MakeAvatar(allocator, {20, 10}, {1, 0}), allocator, {{1, "a"}, {2, "b"}});
    dynamic_array<unsigned char> written(kMemTempAllocId);
    WriteObjectToMemory(*avatar, written, 0);
    Avatar* copy = NewAsset<Avatar>();
    LoadFromRecord(*copy, written);
    dynamic_array<unsigned char> again(kMemTempAllocId);
    WriteObjectToMemory(*copy, again, 0);
    EXPECT_EQ(std::vector<unsigned char>(written.begin(), written.end()),
              std::vector<unsigned char>(again.begin(), again.end()));
    // Checked on its own, because two records that had both lost the names would still be equal.
    EXPECT_EQ(copy->GetTOS().size(), 2u);
    DestroyObjectImmediate(avatar);
    DestroyObjectImmediate(copy);
}
