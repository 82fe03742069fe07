/*
 * Checks how AnimatorController and AnimatorOverrideController load, list their clips, pass on
 * change messages and write themselves back. The fixture makes three clips, loads controllers from
 * records that name clips by instance ID, and destroys whatever a test leaves behind. Links run
 * from a controller to its clips and from an override to its base, and messages travel the other
 * way, to the users. RecordingUser objects put what they hear into one shared MessageLog, so a
 * test clears it right before the action it checks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Animator/AnimatorAssetSupport.h"
#include "Tests/Animator/MovantaTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace AnimatorTests;

namespace
{
// Reads the IDs without resolving the references, so a list that still names a destroyed clip can
// be compared too.
std::vector<int> IDs(const AnimationClipVector& clips)
{
    std::vector<int> ids;
    for (const PPtr<AnimationClip>& clip : clips)
        ids.push_back(clip.GetInstanceID());
    return ids;
}

// Owns the three clips and each object passed through Keep, so a test that stops early still
// cleans up.
class ControllerTest : public ::testing::Test
{
protected:
    // The clips exist before any controller, because the records need their instance IDs.
    ControllerTest()
        : A(NewAsset<AnimationClip>("A")), B(NewAsset<AnimationClip>("B")), C(NewAsset<AnimationClip>("C"))
    {
    }
    // Controllers go before the clips they link to. A test that destroys a clip itself must set
    // the member to null, or the clip would be destroyed a second time here.
    ~ControllerTest() override
    {
        for (Object* object : m_Objects)
            DestroyObjectImmediate(object);
        for (AnimationClip* clip : {A, B, C})
        {
            if (clip != nullptr)
                DestroyObjectImmediate(clip);
        }
    }

    // A loaded controller over the fixture constant (two leaves, clip
    // indices 0 and 1) with the clip list given.
    AnimatorController* LoadController(const std::vector<int>& clips, const movanta::TOSVector& table = {})
    {
        // The constant is gone when this returns; the controller has been loaded from the record's
        // bytes by then.
        movanta::memory::ChainedAllocator allocator;
        dynamic_array<unsigned char> record =
            ControllerRecord("Base", *MovantaTests::MakeController(allocator), allocator, table, clips);
        AnimatorController* controller = NewAsset<AnimatorController>();
        LoadFromRecord(*controller, record);
        return Keep(controller);
    }
    // Each pair is the original clip's ID followed by its replacement's. A base of 0 means no base
    // controller.
    AnimatorOverrideController* LoadOverride(int base, const std::vector<std::pair<int, int>>& overrides)
    {
        AnimatorOverrideController* controller = NewAsset<AnimatorOverrideController>();
        LoadFromRecord(*controller, OverrideRecord("Override", base, overrides));
        return Keep(controller);
    }
    // Returns its argument, so an object can be handed over to the fixture in the same expression
    // that creates it.
    template <class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    // For destroying an object in the middle of a test. It is taken off the list first, so the
    // destructor does not see it again. The object must have come through Keep, since erasing the
    // end iterator is undefined.
    void Destroy(Object* object)
    {
        m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), object));
        DestroyObjectImmediate(object);
    }
    int ID(Object* object) { return object->GetInstanceID(); }

    AnimationClip* A;
    AnimationClip* B;
    AnimationClip* C;

private:
    std::vector<Object*> m_Objects;
};
} // namespace

TEST_F(ControllerTest, TheTypeTreeListsTheFieldsInOrderAtClassVersionTwo)
{
    TypeTree tree;
    GenerateTypeTree(*LoadController({ID(A), ID(C)}), tree, 0);
    EXPECT_EQ(tree.m_TypeName, "AnimatorController");
    EXPECT_EQ(tree.m_Version, 2);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(child.m_FieldName.c_str());
    // The comparison covers the order as well as the names, because the tree describes the layout
    // in which the data is stored.
    EXPECT_EQ(fields, (std::vector<std::string>{"m_Name", "m_ControllerSize", "m_Controller", "m_TOS",
                                                "m_AnimationClips"}));
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Controller")->m_TypeName, "ControllerConstant");
}

TEST_F(ControllerTest, AControllerKeepsItsConstantClipsAndTexts)
{
    AnimatorController* controller = LoadController({ID(A), ID(C), ID(A)}, {{5, "Base Layer"}});
    ASSERT_NE(controller->GetControllerConstant(), nullptr);
    EXPECT_EQ(controller->GetControllerConstant()->m_LayerCount, 1u);
    // The repeated A stays in place: the constant refers to clips by their index, so dropping
    // duplicates would shift the later ones.
    EXPECT_EQ(IDs(controller->CollectClips()), (std::vector<int>{ID(A), ID(C), ID(A)}));
    EXPECT_EQ(controller->PathFromHash(5), "Base Layer");
    // An unknown hash gives an empty text, not an error.
    EXPECT_EQ(controller->PathFromHash(6), "");
    // Loading linked it to each listed clip, A twice.
    EXPECT_EQ(controller->GetClipLinks().GetCount(), 3);
}

TEST_F(ControllerTest, AConstantPlayingMoreClipsThanListedIsRefused)
{
    // The capture has to be open before the load, which is when the message is logged.
    EngineLogCapture capture;
    AnimatorController* controller = LoadController({ID(A)});
    // The constant plays clip indices 0 and 1, and a list of one clip has only index 0. The whole
    // constant is dropped and no clip is linked.
    EXPECT_EQ(controller->GetControllerConstant(), nullptr);
    EXPECT_EQ(capture.Count("plays clip 1 but lists only 1 clips"), 1);
    EXPECT_EQ(controller->GetClipLinks().GetCount(), 0);
}

TEST_F(ControllerTest, OverridesReplaceEveryMatchingLiveClip)
{
    AnimatorController* base = LoadController({ID(A), ID(C), ID(A)});
    AnimatorOverrideController* override = LoadOverride(ID(base), {{ID(A), ID(B)}});
    // The override has no constant of its own; it returns the very pointer its base holds.
    EXPECT_EQ(override->GetControllerConstant(), base->GetControllerConstant());
    EXPECT_EQ(IDs(override->CollectClips()), (std::vector<int>{ID(B), ID(C), ID(B)}));
    // The one user is the override.
    EXPECT_EQ(base->GetUsers().GetCount(), 1);

    // Saved now, since the clip cannot be asked for its ID once it is destroyed.
    const int b = ID(B);
    DestroyObjectImmediate(B);
    B = nullptr;
    // With the replacement gone, the slots fall back to the original A, while the linked list
    // below still names B.
    EXPECT_EQ(IDs(override->CollectClips()), (std::vector<int>{ID(A), ID(C), ID(A)}));
    EXPECT_EQ(IDs(override->CollectLinkedClips()), (std::vector<int>{b, ID(C), b}));
}

TEST_F(ControllerTest, AnOverrideWithoutABaseHasNothingAndDropsItsList)
{
    AnimatorOverrideController* override = LoadOverride(0, {{ID(A), ID(B)}});
    EXPECT_EQ(override->GetControllerConstant(), nullptr);
    // The pair survives loading and is dropped only by the GetClipSet call that follows, so these
    // checks depend on their order.
    EXPECT_EQ(override->GetOverrides().size(), 1u);
    EXPECT_EQ(override->GetClipSet(), nullptr);
    EXPECT_EQ(override->GetOverrides().size(), 0u);
    // The memory is released too, not just the size reset.
    EXPECT_EQ(override->GetOverrides().capacity(), 0u);
    EXPECT_TRUE(override->CollectClips().empty());
    EXPECT_EQ(override->PathFromHash(5), "");
}

TEST_F(ControllerTest, AChangedClipReachesTheControllersUsersLatestFirst)
{
    AnimatorController* controller = LoadController({ID(A), ID(C)});
    RecordingUser first;
    RecordingUser second;
    // First links before second, and the expected log has them the other way round.
    first.Links().Link(controller->GetUsers());
    second.Links().Link(controller->GetUsers());
    MessageLog().clear();
    C->ClipWasModified();
    const std::vector<std::pair<int, std::string>> expected = {
        {second.GetInstanceID(), "OnDidModifyAnimatorController"},
        {first.GetInstanceID(), "OnDidModifyAnimatorController"}};
    EXPECT_EQ(MessageLog(), expected);
    // B is not in this controller's list, so the log stays at the two messages from before.
    B->ClipWasModified();
    EXPECT_EQ(MessageLog().size(), 2u) << "an unlisted clip tells nobody";
}

TEST_F(ControllerTest, AnOverrideHearsItsBaseAndClipsButDoesNotForward)
{
    AnimatorController* base = LoadController({ID(A), ID(C)});
    AnimatorOverrideController* override = LoadOverride(ID(base), {{ID(A), ID(B)}});
    RecordingUser user;
    user.Links().Link(override->GetUsers());
    // The clip set is built on demand; this call is what links the override to its clips.
    override->GetClipSet();
    // Building the set linked the override to its clips: B and C.
    EXPECT_EQ(override->GetClipLinks().GetCount(), 2);
    MessageLog().clear();
    // The override is linked to B, yet its own user hears nothing.
    B->ClipWasModified();
    EXPECT_TRUE(MessageLog().empty());

    // Losing the base cuts the link and leaves the override without a constant, again without a
    // word to its user.
    Destroy(base);
    EXPECT_TRUE(MessageLog().empty());
    EXPECT_FALSE(override->GetBaseLink().IsLinked());
    EXPECT_EQ(override->GetControllerConstant(), nullptr);
}

TEST_F(ControllerTest, DestroyingAControllerTellsEachUserTwice)
{
    AnimatorController* controller = LoadController({ID(A), ID(C)});
    RecordingUser user;
    user.Links().Link(controller->GetUsers());
    MessageLog().clear();
    Destroy(controller);
    const std::vector<std::pair<int, std::string>> expected = {
        {user.GetInstanceID(), "OnDidModifyAnimatorController"},
        {user.GetInstanceID(), "OnDidModifyAnimatorController"}};
    EXPECT_EQ(MessageLog(), expected);
    // Both ends are cleaned up: the user no longer links to the controller, and the controller no
    // longer counts as a user of A.
    EXPECT_EQ(user.Links().GetCount(), 0);
    EXPECT_EQ(A->GetUsers().GetCount(), 0);
}

TEST_F(ControllerTest, ControllersWriteWhatTheyRead)
{
    for (bool isOverride : {false, true})
    {
        SCOPED_TRACE(isOverride ? "override" : "controller");
        AnimatorController* base = LoadController({ID(A), ID(C)}, {{1, "x"}});
        Object* source = isOverride ? static_cast<Object*>(LoadOverride(ID(base), {{ID(A), ID(B)}})) : base;
        dynamic_array<unsigned char> written(kMemTempAllocId);
        WriteObjectToMemory(*source, written, 0);
        // Created by class ID with an empty name, so the type follows the source and the name has
        // to come from the record.
        Object* copy = Keep(NewAsset(source->GetClassID(), ""));
        LoadFromRecord(*copy, written);
        dynamic_array<unsigned char> again(kMemTempAllocId);
        WriteObjectToMemory(*copy, again, 0);
        // Comparing two written forms covers every serialized field without listing them.
        EXPECT_EQ(std::vector<unsigned char>(written.begin(), written.end()),
                  std::vector<unsigned char>(again.begin(), again.end()));
    }
}
