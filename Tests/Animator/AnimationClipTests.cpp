/*
 * Checks an animation clip's content, its cached range, its messages to linked users and its
 * stored form. Small builders make clips, curves and events, and a richer clip feeds the
 * serialisation tests. Those write a clip to bytes, sometimes alter a flag or a count at a known
 * offset, and load the bytes into a second clip. Users are recorders whose messages go to one
 * shared log, so a test clears it or counts by receiver. Clips are plain engine objects that each
 * test destroys itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/movanta/ClipMuscleConstant.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Animator/AnimatorAssetSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace AnimatorTests;
using movanta::animation::ClipMuscleConstant;

namespace
{
// Loading has to be finished by hand, as no asset file is involved. The caller destroys the clip.
AnimationClip* NewClip(const char* name = "Clip")
{
    AnimationClip* clip = NewAsset<AnimationClip>(name);
    clip->OnLoaded(0);
    return clip;
}

// No test samples between the keys, so only their times and values matter.
AnimationCurve LinearCurve(float t0, float v0, float t1, float v1)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(t0, v0));
    curve.AddKey(Keyframe(t1, v1));
    return curve;
}

AnimationEvent Event(float time, const char* name)
{
    AnimationEvent event;
    event.time = time;
    event.functionName = name;
    return event;
}

// The log is shared by all users, hence the filter by instance ID. It also holds other messages,
// which are not counted.
int MotionMessagesTo(const RecordingUser& user)
{
    int count = 0;
    for (const auto& entry : MessageLog())
        count += entry.first == user.GetInstanceID() && entry.second == "OnDidModifyMotion";
    return count;
}

// Goes straight into the list and past SetCurve, so the clip neither refreshes its range nor tells
// its users. A caller that needs the range has to call ClipWasModified. The keys refer to no
// object.
void AddPPtrCurve(AnimationClip& clip, std::vector<float> times)
{
    PPtrCurve references;
    references.path = "Body";
    references.attribute = "m_Sprite";
    references.classID = ClassID::SpriteRenderer;
    for (float time : times)
    {
        PPtrKeyframe key;
        key.time = time;
        references.curve.push_back(key);
    }
    clip.GetPPtrCurves().push_back(references);
}

TEST(AnimationClip, RangeFollowsCurvesReferenceCurvesAndEvents)
{
    AnimationClip* clip = NewClip();
    // With no content at all the range is one second, not empty.
    EXPECT_EQ(clip->GetRange(), std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(clip->GetLength(), 1.0f);

    // A reference curve holds its last value one frame longer.
    clip->SetSampleRate(30.0f);
    AddPPtrCurve(*clip, {0.0f, 1.0f});
    // Needed because AddPPtrCurve changed the list behind the clip's back; the range would still
    // be (0, 1).
    clip->ClipWasModified();
    EXPECT_EQ(clip->GetRange(), std::make_pair(0.0f, 1.0f + 1.0f / 30.0f));
    // The sample rate setter keeps the cached range.
    clip->SetSampleRate(10.0f);
    EXPECT_EQ(clip->GetRange().second, 1.0f + 1.0f / 30.0f);

    // Drops the reference curve as well: the next range starts at 0.5 and not at 0.
    clip->ClearCurves();
    const AnimationCurve line = LinearCurve(0.5f, 0, 2, 1);
    clip->SetCurve("", ClassID::SpriteRenderer, PPtr<MonoScript>(), "m_Enabled", &line);
    EXPECT_EQ(clip->GetRange(), std::make_pair(0.5f, 2.0f));
    // AddEvent refreshes the range itself, and an event past the last key stretches it from 2 to
    // 5.
    clip->AddEvent(Event(5.0f, "Late"));
    EXPECT_EQ(clip->GetRange(), std::make_pair(0.5f, 5.0f));
    // The length is the end of the range, 5, and not its span of 4.5: playback counts from 0 even
    // when the first key comes later.
    EXPECT_EQ(clip->GetLength(), 5.0f);
    DestroyObjectImmediate(clip);
}

// A new event goes in front of the first one whose time is not smaller. With B at 1 in the list, A
// at 1 lands before it, giving A, B; events at other times do not disturb that pair.
TEST(AnimationClip, EventsStaySortedAndTheLastAddedOfOneTimeComesFirst)
{
    AnimationClip* clip = NewClip();
    for (const char* name : {"B", "A"})
        clip->AddEvent(Event(1.0f, name));
    clip->AddEvent(Event(0.5f, "Early"));
    clip->AddEvent(Event(2.0f, "Late"));
    std::vector<std::string> order;
    for (const AnimationEvent& event : clip->GetEvents())
        order.push_back(event.functionName);
    EXPECT_EQ(order, (std::vector<std::string>{"Early", "A", "B", "Late"}));
    EXPECT_TRUE(clip->HasAnimationEvents());
    DestroyObjectImmediate(clip);
}

// A refused call must have no effect at all: no curve, no message, and the animator data still
// there.
TEST(AnimationClip, SetCurveRefusesNonLegacyClipsAndClassesOutsideTheEngine)
{
    struct Case
    {
        const char* name;
        int animationType;
        int classID;
        const char* error;
    };
    const Case cases[] = {
        {"animator clip", AnimationClip::kGeneric, ClassID::SpriteRenderer,
         "Can't use AnimationClip::SetCurve at Runtime on non Legacy AnimationClips"},
        {"no engine class", AnimationClip::kLegacy, -1,
         "Can't assign curve because the type does not inherit from Component."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimationClip* clip = NewClip();
        clip->SetAnimationType(c.animationType);
        // Made so that the test can see it survive. In the legacy row an accepted curve would have
        // dropped it, so finding it shows that the class was checked before anything changed.
        clip->GetOrCreateMuscleClip();
        clip->SetMuscleClipSize(64);
        RecordingUser user;
        clip->AddUser(user.Links());
        // Cleared after the setup, so that only messages from the call under test are counted.
        MessageLog().clear();
        EngineLogCapture log;
        const AnimationCurve line = LinearCurve(0, 0, 1, 1);
        clip->SetCurve("Body", c.classID, PPtr<MonoScript>(), "m_Enabled", &line);
        EXPECT_EQ(log.Count(c.error), 1);
        EXPECT_TRUE(clip->GetFloatCurves().empty());
        EXPECT_NE(clip->GetRuntimeAsset(), nullptr);
        EXPECT_EQ(MotionMessagesTo(user), 0);
        DestroyObjectImmediate(clip);
    }
}

// Class, path, attribute and script together name a float curve. Setting a curve under the same
// four replaces it; a difference in any one makes another.
TEST(AnimationClip, FloatCurvesAreOnePerClassPathAttributeAndScript)
{
    AnimationClip* clip = NewClip();
    clip->GetOrCreateMuscleClip();
    clip->SetMuscleClipSize(64);
    RecordingUser user;
    clip->AddUser(user.Links());
    MessageLog().clear();

    const AnimationCurve first = LinearCurve(0, 0, 1, 1);
    const AnimationCurve second = LinearCurve(0, 5, 3, 6);
    // No script with this ID is made here; the curve only has to keep the reference and compare
    // it.
    const PPtr<MonoScript> script = PPtr<MonoScript>::FromInstanceID(4242);
    clip->SetCurve("Body", ClassID::SpriteRenderer, PPtr<MonoScript>(), "m_Enabled", &first);
    // A legacy clip drops its animator data with any curve change.
    EXPECT_EQ(clip->GetRuntimeAsset(), nullptr);
    clip->SetCurve("Body", ClassID::MeshRenderer, PPtr<MonoScript>(), "m_Enabled", &first);
    clip->SetCurve("Body", ClassID::MonoBehaviour, script, "m_Enabled", &first);
    clip->SetCurve("Body", ClassID::SpriteRenderer, PPtr<MonoScript>(), "m_Enabled", &second);
    // Four calls but three curves: the last one has the same four parts as the first and replaces
    // it in place, so entry 0 now ends at 3 s. A replacement still counts as a change, hence four
    // messages.
    ASSERT_EQ(clip->GetFloatCurves().size(), 3u);
    EXPECT_EQ(clip->GetFloatCurves()[0].curve.GetKey(1).time, 3.0f);
    EXPECT_EQ(clip->GetFloatCurves()[2].script.GetInstanceID(), 4242);
    EXPECT_EQ(MotionMessagesTo(user), 4);

    // Removing what is not there notifies nobody.
    clip->SetCurve("Body", ClassID::MonoBehaviour, PPtr<MonoScript>(), "m_Enabled", nullptr);
    clip->SetCurve("Elsewhere", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition", nullptr);
    EXPECT_EQ(MotionMessagesTo(user), 4);
    // With the script given, the same call finds the curve, removes it and sends the fifth
    // message.
    clip->SetCurve("Body", ClassID::MonoBehaviour, script, "m_Enabled", nullptr);
    EXPECT_EQ(clip->GetFloatCurves().size(), 2u);
    EXPECT_EQ(MotionMessagesTo(user), 5);
    DestroyObjectImmediate(clip);
}

TEST(AnimationClip, TransformCurvesAreFilledComponentByComponent)
{
    AnimationClip* clip = NewClip();
    const AnimationCurve line = LinearCurve(0, 0.5f, 1, 1);
    // Both spellings of the attribute reach the same rotation curve, so w and x end up in one
    // curve and not in two.
    clip->SetCurve("", ClassID::Transform, PPtr<MonoScript>(), "localRotation.w", &line);
    clip->SetCurve("", ClassID::Transform, PPtr<MonoScript>(), "m_LocalRotation.x", &line);
    ASSERT_EQ(clip->GetRotationCurves().size(), 1u);
    const AnimationCurveQuat& rotation = clip->GetRotationCurves()[0].curve;
    // The second component has keys at the same times as the first, so its values go into the
    // existing keys and the count stays at 2.
    ASSERT_EQ(rotation.GetKeyCount(), 2);
    EXPECT_EQ(rotation.GetKey(1).value.w, 1.0f);
    EXPECT_EQ(rotation.GetKey(1).value.x, 1.0f);

    EngineLogCapture log;
    clip->SetCurve("Arm", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.x", &line);
    // The components share their keys, so one of them cannot be taken out alone. The call is
    // logged and leaves the curve as it was; only the name without a component removes it.
    clip->SetCurve("Arm", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.x", nullptr);
    EXPECT_EQ(log.Count("Can't remove individual position animation curve m_LocalPosition.x you must remove the "
                        "entire animation curve with m_LocalPosition."),
              1);
    EXPECT_EQ(clip->GetPositionCurves().size(), 1u);
    clip->SetCurve("Arm", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition", nullptr);
    EXPECT_TRUE(clip->GetPositionCurves().empty());
    DestroyObjectImmediate(clip);
}

// A quaternion and its negative are the same rotation, but blending between keys of opposite sign
// takes the long way round. Turning signs changes no pose or time, so users need not be told.
TEST(AnimationClip, QuaternionContinuityKeepsTimesAndTellsNoUser)
{
    AnimationClip* clip = NewClip();
    // Only w is set, going from 1 at 0 s to -1 at 2 s, so the two keys lie in opposite
    // hemispheres.
    const AnimationCurve up = LinearCurve(0, 1, 2, -1);
    clip->SetCurve("", ClassID::Transform, PPtr<MonoScript>(), "m_LocalRotation.w", &up);
    RecordingUser user;
    // Linked after SetCurve, so that call's message does not reach this user and the log needs no
    // clearing.
    clip->AddUser(user.Links());
    const std::pair<float, float> range = clip->GetRange();
    clip->SetSampleRate(10.0f);
    clip->EnsureQuaternionContinuity();
    EXPECT_EQ(MotionMessagesTo(user), 0);
    EXPECT_EQ(range, clip->GetRange());
    const AnimationCurveQuat& rotation = clip->GetRotationCurves()[0].curve;
    // Key 0 turns into the hemisphere of the last key.
    EXPECT_EQ(rotation.GetKey(0).value.w, -1.0f);
    EXPECT_EQ(rotation.GetKey(1).value.w, -1.0f);
    DestroyObjectImmediate(clip);
}

// A clip with every kind of content but rotations.
AnimationClip* RichClip(const char* name)
{
    AnimationClip* clip = NewClip(name);
    const AnimationCurve line = LinearCurve(0, 0, 1.5f, 2);
    clip->SetCurve("Body", ClassID::SpriteRenderer, PPtr<MonoScript>(), "m_Enabled", &line);
    clip->SetCurve("Arm", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.y", &line);
    clip->SetCurve("Arm", ClassID::Transform, PPtr<MonoScript>(), "m_LocalScale.z", &line);
    AddPPtrCurve(*clip, {0.0f, 0.75f});
    // Unlike in the other tests, the fields besides time and name are filled, so that a reader
    // that skips or swaps one is noticed.
    AnimationEvent event = Event(0.25f, "Step");
    event.data = "left";
    event.floatParameter = 1.5f;
    event.intParameter = 7;
    event.messageOptions = 1;
    clip->AddEvent(event);
    clip->SetWrapMode(2);
    clip->SetBounds(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
    // Has to come after the SetCurve calls: this is a legacy clip, and any later curve change
    // through SetCurve would drop the data again.
    ClipMuscleConstant& muscle = clip->GetOrCreateMuscleClip();
    muscle.m_DeltaPose.m_DoFArray[51] = 0.5f;
    muscle.m_DeltaPose.m_LeftHandPose.m_DoFArray[19] = 0.25f;
    muscle.m_DeltaPose.m_GoalArray[3].m_WeightR = 0.75f;
    // The last of the 134 entries. A reader that stops early would leave its default of -1.
    muscle.m_IndexArray[133] = 9;
    muscle.m_StopTime = 1.5f;
    muscle.m_Mirror = true;
    muscle.m_HeightFromFeet = true;
    clip->SetMuscleClipSize(4096);
    return clip;
}

// Adds to the list directly, because SetCurve would drop the animator data of a rich clip. Both
// values have unit length: 0.36 + 0.64 = 1.
void AddRotationCurve(AnimationClip& clip)
{
    QuaternionCurve rotation;
    rotation.path = "Arm";
    AnimationCurveQuat::Keyframe key(0.0f, Quaternionf(0, 0.6f, 0, 0.8f));
    rotation.curve.AddKey(key);
    key.time = 1.0f;
    key.value = Quaternionf(0.6f, 0, 0, 0.8f);
    rotation.curve.AddKey(key);
    clip.GetRotationCurves().push_back(rotation);
}

// Gives the clip's stored form. Tests change single bytes in it, so offsets used elsewhere depend
// on the order in which the clip writes its fields.
dynamic_array<unsigned char> Written(AnimationClip& clip)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    WriteObjectToMemory(clip, bytes, 0);
    return bytes;
}

// A copy in a standard container, which EXPECT_EQ can compare and print.
std::vector<unsigned char> Bytes(const dynamic_array<unsigned char>& bytes)
{
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// Loads into an empty clip and writes that again. Equal bytes cover the fields that are not
// checked one by one; the checks on single fields catch an error that writing and reading make
// alike.
TEST(AnimationClip, WrittenClipsReadBackAndRewriteByteForByte)
{
    for (bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed);
        AnimationClip* clip = RichClip("Walk");
        AddRotationCurve(*clip);
        clip->SetCompressed(compressed);
        const dynamic_array<unsigned char> bytes = Written(*clip);

        // Given an empty name, so that "Walk" can only come from the bytes.
        AnimationClip* copy = NewClip("");
        LoadFromRecord(*copy, bytes);
        EXPECT_EQ(std::string(copy->GetName()), "Walk");
        // Holds for compressed clips too: values that were quantised once have to pack to the same
        // bits the second time.
        EXPECT_EQ(Bytes(Written(*copy)), Bytes(bytes));
        ASSERT_EQ(copy->GetFloatCurves().size(), 1u);
        EXPECT_EQ(copy->GetFloatCurves()[0].curve.GetKey(1).value, 2.0f);
        ASSERT_EQ(copy->GetPPtrCurves().size(), 1u);
        EXPECT_EQ(copy->GetPPtrCurves()[0].curve[1].time, 0.75f);
        ASSERT_EQ(copy->GetPositionCurves().size(), 1u);
        EXPECT_EQ(copy->GetPositionCurves()[0].curve.GetKey(1).value.y, 2.0f);
        ASSERT_EQ(copy->GetScaleCurves().size(), 1u);
        ASSERT_EQ(copy->GetEvents().size(), 1u);
        EXPECT_EQ(copy->GetEvents()[0].data, "left");
        EXPECT_EQ(copy->GetEvents()[0].intParameter, 7);
        EXPECT_EQ(copy->GetWrapMode(), 2);
        EXPECT_EQ(copy->GetBounds(), AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
        ASSERT_NE(copy->GetRuntimeAsset(), nullptr);
        const ClipMuscleConstant& muscle = *copy->GetRuntimeAsset();
        EXPECT_EQ(muscle.m_DeltaPose.m_DoFArray[51], 0.5f);
        EXPECT_EQ(muscle.m_DeltaPose.m_LeftHandPose.m_DoFArray[19], 0.25f);
        EXPECT_EQ(muscle.m_DeltaPose.m_GoalArray[3].m_WeightR, 0.75f);
        EXPECT_EQ(muscle.m_IndexArray[133], 9);
        // An entry that was not set keeps -1, so the defaults travel with the rest.
        EXPECT_EQ(muscle.m_IndexArray[0], -1);
        EXPECT_TRUE(muscle.m_Mirror);
        // Null in a fresh constant, but reading always leaves an object behind it.
        EXPECT_FALSE(muscle.m_Clip.IsNull());
        // The float curve ends last, at 1.5. The rotation ends at 1, the reference curve one frame
        // after 0.75 and the event lies at 0.25.
        EXPECT_EQ(copy->GetLength(), 1.5f);

        // Compressed rotations come back quantised, within a step of 10 bits.
        ASSERT_EQ(copy->GetRotationCurves().size(), 1u);
        const AnimationCurveQuat& rotation = copy->GetRotationCurves()[0].curve;
        ASSERT_EQ(rotation.GetKeyCount(), 2);
        // One check for both rounds: 0.6 comes back exactly when stored plainly and must not when
        // compressed, which proves that the packed list was the one used.
        EXPECT_EQ(rotation.GetKey(1).value.x == 0.6f, !compressed);
        EXPECT_NEAR(rotation.GetKey(1).value.x, 0.6f, 4e-3f);
        EXPECT_NEAR(rotation.GetKey(1).value.w, 0.8f, 4e-3f);
        DestroyObjectImmediate(copy);
        DestroyObjectImmediate(clip);
    }
}

// The stored form has a plain and a compressed rotation list, and only the one the flag names is
// filled.
TEST(AnimationClip, OnlyTheRotationListTheFlagNamesIsKept)
{
    // The flag byte follows the name ("Clip": 8 bytes) and the type.
    const size_t compressedFlag = 12;
    for (bool written : {false, true})
    {
        SCOPED_TRACE(written);
        AnimationClip* clip = NewClip("Clip");
        AddRotationCurve(*clip);
        clip->SetCompressed(written);
        dynamic_array<unsigned char> bytes = Written(*clip);
        ASSERT_EQ(bytes[compressedFlag], written ? 1 : 0);
        // Flipping the flag makes the reader keep the empty list.
        bytes[compressedFlag] = written ? 0 : 1;
        AnimationClip* copy = NewClip("");
        LoadFromRecord(*copy, bytes);
        EXPECT_TRUE(copy->GetRotationCurves().empty());
        // The sample rate is stored after the rotation lists. Reading 60 shows that the ignored
        // list was still read to its end; stopping short would shift every later field.
        EXPECT_EQ(copy->GetSampleRate(), 60.0f);
        DestroyObjectImmediate(copy);
        DestroyObjectImmediate(clip);
    }
}

// The field order is part of the stored format, so a field that is moved, renamed or retyped shows
// up here.
TEST(AnimationClip, TypeTreeNamesEveryFieldWithItsFlags)
{
    AnimationClip* clip = NewClip();
    TypeTree tree;
    GenerateTypeTree(*clip, tree, 0);
    EXPECT_EQ(std::string(tree.m_TypeName.c_str()), "AnimationClip");
    EXPECT_EQ(tree.m_Version, 4);
    std::vector<std::string> fields;
    // The mask takes out bits 0x4000 and 0x8000, so the list below holds only the remaining flags,
    // such as 16 on the two bools and 1 on the vectors.
    for (const TypeTree& node : tree.m_Children)
        fields.push_back(std::string(node.m_FieldName.c_str()) + " " + node.m_TypeName.c_str() + " " +
                         std::to_string(node.m_MetaFlags & ~0xc000u));
    EXPECT_EQ(fields, (std::vector<std::string>{
                          "m_Name string 0", "m_AnimationType int 0", "m_Compressed bool 16",
                          "m_UseHighQualityCurve bool 16", "m_RotationCurves vector 1",
                          "m_CompressedRotationCurves vector 1", "m_PositionCurves vector 1", "m_ScaleCurves vector 1",
                          "m_FloatCurves vector 1", "m_PPtrCurves vector 1", "m_SampleRate float 0",
                          "m_WrapMode int 0", "m_Bounds AABB 0", "m_MuscleClipSize unsigned int 0",
                          "m_MuscleClip ClipMuscleConstant 0", "m_ClipBindingConstant AnimationClipBindingConstant 0",
                          "m_Events vector 1"}));
    const TypeTree* muscle = TypeTree::FindByPath(tree, "m_MuscleClip");
    ASSERT_NE(muscle, nullptr);
    EXPECT_EQ(muscle->m_Version, 2);
    // The path runs through objects this clip does not have: the tree describes what lies behind a
    // pointer even when it is null.
    EXPECT_NE(TypeTree::FindByPath(tree, "m_MuscleClip.m_Clip.data.m_Binding.data"), nullptr);
    const TypeTree* center = TypeTree::FindByPath(tree, "m_Bounds.m_Center");
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->m_MetaFlags & 0x200000u, 0x200000u);
    // The type tree never makes the blob.
    EXPECT_EQ(clip->GetMuscleClip(), nullptr);
    DestroyObjectImmediate(clip);
}

TEST(AnimationClip, AFreshMuscleConstantHasItsDefaults)
{
    ClipMuscleConstant constant;
    EXPECT_EQ(constant.m_StopTime, 1.0f);
    EXPECT_EQ(constant.m_StartTime, 0.0f);
    EXPECT_TRUE(constant.m_KeepOriginalPositionY);
    EXPECT_FALSE(constant.m_Mirror);
    // -1 stands for an index that was not assigned; 0 would be a valid one.
    for (int index : constant.m_IndexArray)
        EXPECT_EQ(index, -1);
    // The start transform has to be the identity, with w and the scale at 1, as all zeros would be
    // no rotation and no size.
    EXPECT_EQ(constant.m_StartX.q.w, 1.0f);
    EXPECT_EQ(constant.m_StartX.s.x, 1.0f);
    EXPECT_TRUE(constant.m_Clip.IsNull());
}

// Loading maps a type outside the known ones to legacy. The blob and its size go with it, as
// legacy clips keep no animator data, while the curves stay.
TEST(AnimationClip, AnUnknownTypeIsRepairedToLegacyWithoutAnimatorData)
{
    AnimationClip* clip = RichClip("Clip");
    clip->SetAnimationType(7);
    const dynamic_array<unsigned char> bytes = Written(*clip);
    AnimationClip* copy = NewClip("");
    LoadFromRecord(*copy, bytes);
    EXPECT_EQ(copy->GetAnimationType(), AnimationClip::kLegacy);
    EXPECT_EQ(copy->GetMuscleClip(), nullptr);
    EXPECT_EQ(copy->GetMuscleClipSize(), 0u);
    EXPECT_EQ(copy->GetFloatCurves().size(), 1u);
    DestroyObjectImmediate(copy);
    DestroyObjectImmediate(clip);
}

// Looks at every offset, aligned or not, and returns the first match, or the size if there is
// none. The marker needs a value that occurs nowhere else in the bytes and that a float holds
// exactly.
size_t FindFloat(const dynamic_array<unsigned char>& bytes, float marker)
{
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], &marker, 4) == 0)
            return i;
    return bytes.size();
}

// Makes a record whose index array has 135 entries where the type has room for 134. The extra one
// has to be read and dropped; leaving it unread would shift the flags and events behind it by 4
// bytes.
TEST(AnimationClip, AFixedArrayStoredOverCapacityKeepsTheFieldsAfterItInStep)
{
    AnimationClip* clip = RichClip("Clip");
    clip->GetOrCreateMuscleClip().m_AverageAngularSpeed = 12345.5f;
    dynamic_array<unsigned char> bytes = Written(*clip);
    // The marker is the field stored just before the array, so the array's count follows its 4
    // bytes. If the marker were not found, this would lie past the end and the next check would
    // stop the test.
    const size_t count = FindFloat(bytes, 12345.5f) + 4;
    ASSERT_LT(count, bytes.size());
    uint32_t stored;
    std::memcpy(&stored, &bytes[count], 4);
    // Confirms that the offset really is the count before anything is overwritten.
    ASSERT_EQ(stored, 134u);
    // One more index than the array holds.
    stored = 135;
    std::memcpy(&bytes[count], &stored, 4);
    const int32_t surplus = 77;
    // The place behind the last entry: 4 bytes of count and 134 * 4 = 536 of entries, so 540 past
    // the start of the count.
    const size_t end = count + 4 + 134 * 4;
    bytes.insert(bytes.begin() + end, reinterpret_cast<const unsigned char*>(&surplus),
                 reinterpret_cast<const unsigned char*>(&surplus) + 4);

    AnimationClip* copy = NewClip("");
    LoadFromRecord(*copy, bytes);
    ASSERT_NE(copy->GetMuscleClip(), nullptr);
    // The last entry that fits keeps its own value; the surplus 77 must not land on it.
    EXPECT_EQ(copy->GetMuscleClip()->m_IndexArray[133], 9);
    // The flags and the event are stored after the array, so right values here show that the
    // reader is still in step.
    EXPECT_TRUE(copy->GetMuscleClip()->m_Mirror);
    EXPECT_TRUE(copy->GetMuscleClip()->m_HeightFromFeet);
    ASSERT_EQ(copy->GetEvents().size(), 1u);
    EXPECT_EQ(copy->GetEvents()[0].functionName, "Step");
    DestroyObjectImmediate(copy);
    DestroyObjectImmediate(clip);
}
} // namespace

namespace
{
TEST(AnimationClip, ListCountsPastTheObjectsBytesAreRefusedBeforeAnythingIsMade)
{
    AnimationClip* clip = NewClip("Clip");
    dynamic_array<unsigned char> bytes = Written(*clip);
    // After the name (8 bytes), the type, the two flags with their padding
    // and the two empty rotation lists comes the position list's count:
    // more curves than the remaining bytes could hold at 16 bytes each.
    const size_t positionCount = 24;
    uint32_t count;
    std::memcpy(&count, &bytes[positionCount], 4);
    ASSERT_EQ(count, 0u);
    // An eighth of the size, at 16 bytes a curve, asks for twice the whole object. With 800 bytes
    // that would be 100 curves needing 1600.
    count = uint32_t(bytes.size() / 8);
    std::memcpy(&bytes[positionCount], &count, 4);
    AnimationClip* copy = NewClip("");
    EngineLogCapture log;
    LoadFromRecord(*copy, bytes);
    // Refused at the count, as the read of count stored records would be.
    EXPECT_EQ(log.Count("[Position out of bounds! " + std::to_string(positionCount + 4 + size_t(count) * 16) + " >"), 1);
    // The list was not resized to the false count before the check.
    EXPECT_TRUE(copy->GetPositionCurves().empty());
    DestroyObjectImmediate(copy);
    DestroyObjectImmediate(clip);
}
} // namespace

namespace
{
TEST(AnimationClip, ADestroyedClipTellsItsUsersAndLeavesNoLinkBehind)
{
    AnimationClip* clip = NewClip();
    RecordingUser first;
    RecordingUser second;
    clip->AddUser(first.Links());
    clip->AddUser(second.Links());
    // Drops whatever linking may have logged, because the test below looks at the log's total size
    // and order.
    MessageLog().clear();
    DestroyObjectImmediate(clip);
    EXPECT_EQ(MotionMessagesTo(first), 1);
    EXPECT_EQ(MotionMessagesTo(second), 1);
    // The latest linked hears it first.
    ASSERT_EQ(MessageLog().size(), 2u);
    EXPECT_EQ(MessageLog()[0].first, second.GetInstanceID());
    // The links must be gone on the users' side as well: they outlive the clip, and a link left
    // behind would point to freed memory.
    EXPECT_EQ(first.Links().GetCount(), 0);
    EXPECT_EQ(second.Links().GetCount(), 0);
}
} // namespace
