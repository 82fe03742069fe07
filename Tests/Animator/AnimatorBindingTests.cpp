/*
 * Checks how animation clips are bound to a scene, from the hashing of names up to the values
 * animators write into transforms. The early tests cover single bindings and field tables; the
 * later ones merge clips into a ClipSetBindings, match that set against a transform hierarchy, and
 * finally step whole animators. Paths and names meet only as CRC hashes, so the hash tests
 * underlie the rest. ClipSetFixture and PropScene use the same child names, which is what lets a
 * set from one bind to the other. The last test replaces the process-wide job scheduler and puts
 * one back when it finishes.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animation/ClipSetBindings.h"
#include "Runtime/Animation/GenericClipBuilder.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/movanta/AnimationSet.h"
#include "Runtime/Animator/movanta/ClipMuscleConstant.h"
#include "Runtime/Animator/movanta/ClipRuntime.h"
#include "Runtime/Core/Checksums/Crc32.h"
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Animator/AnimatorAssetSupport.h"
#include "Tests/Animator/AnimatorSceneSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace AnimatorSceneTests;
using namespace AnimatorTests;

namespace
{
// An independent reference for the engine's hashes. The terminator is not hashed, and an empty
// string gives 0.
uint32_t Zlib(const char* text)
{
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text), uInt(std::strlen(text))));
}

// Feeds the components one at a time, as a walk down a hierarchy would, and complements the
// running state only at the end. Complementing between components would break the chain.
uint32_t PathOf(std::initializer_list<const char*> components)
{
    uint32_t state = Crc32Init();
    for (const char* name : components)
        state = Crc32AppendPathComponent(state, name);
    return ~state;
}

Transform* AddChild(Transform& parent, const char* name)
{
    Transform* child = CreateGameObject(name, "Transform", nullptr)->GetTransform();
    child->SetParent(&parent);
    return child;
}

// The returned node lives inside the parent's m_Children. Finish with it before adding a sibling,
// unless that container is known to keep its elements in place.
TypeTree& AddField(TypeTree& parent, const char* name, const char* type, int32_t offset, uint32_t flags = 0)
{
    parent.m_Children.emplace_back();
    TypeTree& node = parent.m_Children.back();
    node.m_Parent = &parent;
    node.m_FieldName = name;
    node.m_TypeName = type;
    node.m_ByteOffset = offset;
    node.m_MetaFlags = flags;
    return node;
}

// Entries store only the hash of a path, so the lookup compares hashes and returns null when none
// matches.
const FieldBindingEntry* FindEntry(const FieldBindingTable& table, const char* path)
{
    for (uint32_t i = 0; i < table.entryCount; ++i)
        if (table.entries[i].hash == Zlib(path))
            return &table.entries[i];
    return nullptr;
}
} // namespace

TEST(AnimatorBindings, PathsAndNamesHashAsZlibsCrc)
{
    // No components hash to 0, the value later tests use as the path of the root itself.
    EXPECT_EQ(0u, PathOf({}));
    EXPECT_EQ(0xD3D99E8Bu, PathOf({"A"}));
    EXPECT_EQ(0x04D72634u, PathOf({"A", "B"}));
    EXPECT_EQ(Zlib("A/B"), PathOf({"A", "B"}));
    // The third name has bytes above 0x7f, which checks that hashing works on raw bytes and does
    // not depend on whether char is signed.
    for (const char* name : {"Hop", "Base Layer.Idle", "\xc3\xa9t\xc3\xa9", "m_IsActive"})
    {
        EXPECT_EQ(Zlib(name), NameToID(name)) << name;
        EXPECT_EQ(int32_t(Zlib(name)), AnimatorStringToHash(name, std::strlen(name))) << name;
    }
}

TEST(AnimatorBindings, ActiveStatesBindBelowTheRootOnly)
{
    Transform* root = CreateGameObject("Root", "Transform", nullptr)->GetTransform();
    Transform* child = AddChild(*root, "A");
    AnimationBindingCache& cache = GetAnimationBindingCache();
    GenericBinding binding;
    binding.classID = ClassID::GameObject;
    binding.attribute = Zlib("m_IsActive");

    GenericBindingTarget target;
    // Path 0 names the root, whose active state must be refused; -1 is the result for a binding
    // that found nothing.
    binding.path = 0;
    EXPECT_EQ(-1, cache.BindGeneric(binding, *root, target));
    binding.path = Hash("A");
    ASSERT_EQ(int(kBoolValueType), cache.BindGeneric(binding, *child, target));
    EXPECT_EQ(child->GetGameObject(), target.object);
    // The target writes through to the game object: 0 deactivates it and 1 activates it again, and
    // reading gives back the current state.
    WriteGenericFloat(target, 0.0f);
    EXPECT_FALSE(child->GetGameObject()->IsSelfActive());
    EXPECT_EQ(0.0f, ReadGenericFloat(target));
    WriteGenericFloat(target, 1.0f);
    EXPECT_TRUE(child->GetGameObject()->IsSelfActive());

    // Custom types past the registry and classes past the tables bind nothing.
    GenericBinding custom = binding;
    custom.classID = ClassID::Transform;
    // Slots are numbered from 0, so the count itself is the first index past the end. The class
    // table below is probed at the same boundary.
    custom.customType = kCustomBindingSlotCount;
    EXPECT_EQ(-1, cache.BindGeneric(custom, *child, target));
    GenericBinding unknownClass = binding;
    unknownClass.classID = kBindingClassTableCount;
    EXPECT_EQ(-1, cache.BindGeneric(unknownClass, *child, target));
    DestroyObjectImmediate(root->GetGameObject());
}

TEST(AnimatorBindings, FieldTablesBindFloatsBoolsAndFlaggedBytesByTheirDottedPaths)
{
    struct Fields
    {
        // Keeps the tested fields away from offset 0, so an entry whose offset was never filled in
        // cannot pass: speed lies at 8, on at 12 and hiddenX at 16.
        uint32_t header[2];
        float speed;
        uint8_t on;
        uint8_t plainByte;
        uint8_t flagByte;
        uint8_t pad;
        float hiddenX;
    } fields = {};
    TypeTree root;
    root.m_FieldName = "Base";
    AddField(root, "m_Speed", "float", offsetof(Fields, speed));
    AddField(root, "m_On", "bool", offsetof(Fields, on));
    AddField(root, "m_Plain", "UInt8", offsetof(Fields, plainByte));
    // Same type as m_Plain, but with a flag. The flag alone decides that this byte gets a bool
    // entry while m_Plain gets none.
    AddField(root, "m_Flag", "UInt8", offsetof(Fields, flagByte), 0x100);
    // Children carry their parent's flags: only the flagged field itself is skipped.
    TypeTree& hidden = AddField(root, "m_Hidden", "float", offsetof(Fields, hiddenX), 0x800000);
    AddField(hidden, "x", "float", offsetof(Fields, hiddenX), 0x800000);

    FieldBindingTable* table = BuildFieldBindingTableFromTypeTree(root, ClassID::MonoBehaviour, nullptr, nullptr, 0);
    ASSERT_NE(nullptr, table);
    // Six fields go in under the root and four entries come out: m_Plain lacks the flag and
    // m_Hidden is skipped, but its child x still binds.
    EXPECT_EQ(4u, table->entryCount);
    const struct
    {
        const char* path;
        int32_t kind;
        size_t offset;
    } expected[] = {{"m_Speed", kBindFloatField, offsetof(Fields, speed)},
                    {"m_On", kBindBoolField, offsetof(Fields, on)},
                    {"m_Flag", kBindBoolField, offsetof(Fields, flagByte)},
                    {"m_Hidden.x", kBindFloatField, offsetof(Fields, hiddenX)}};
    for (const auto& field : expected)
    {
        const FieldBindingEntry* entry = FindEntry(*table, field.path);
        ASSERT_NE(nullptr, entry) << field.path;
        EXPECT_EQ(field.kind, entry->kind) << field.path;
        EXPECT_EQ(field.offset, entry->offset) << field.path;
    }
    EXPECT_EQ(nullptr, FindEntry(*table, "m_Plain"));
    EXPECT_EQ(nullptr, FindEntry(*table, "m_Hidden"));

    GenericBindingTarget target;
    target.kind = kBindBoolField;
    // The target holds the address of the byte itself, so the read and write functions can be
    // tried on a local struct without any engine object.
    target.target = reinterpret_cast<uintptr_t>(&fields.on);
    fields.on = 1;
    // A float becomes a bool by its distance from zero, not by a plain nonzero test: 0.0005 is
    // close enough to count as false, while -0.5 is true despite its sign.
    WriteGenericFloat(target, 0.0005f);
    EXPECT_EQ(0, fields.on);
    EXPECT_EQ(0.0f, ReadGenericFloat(target));
    WriteGenericFloat(target, -0.5f);
    EXPECT_EQ(1, fields.on);
    FreeFieldBindingTable(table);
}

namespace
{
// Two clips over a prop's children: both move "Lid" and hold "Base" at
// scale 1; "Tail" is a different constant rotation in each; only the second
// animates a float.
struct ClipSetFixture
{
    // Holds the controller and the set. Members are destroyed after the destructor's body, so it
    // is still there when the set is handed back.
    memory::ChainedAllocator allocator;
    AnimationClip* walk = nullptr;
    AnimationClip* run = nullptr;
    ControllerConstant* controller = nullptr;
    ClipSetBindings* set = nullptr;

    // The argument is the z of Run's tail rotation. The default, with w = sqrt(1 - 0.5) = 0.7071,
    // is a quarter turn about z; passing 0 gives w = 1, the same rotation as Walk's.
    ClipSetFixture(float runTailZ = 0.70710677f)
    {
        GenericBinding height;
        height.classID = ClassID::MonoBehaviour;
        height.attribute = Hash("height");
        walk = NewAsset<AnimationClip>("Walk");
        BuildGenericClip(*walk,
                         {{TransformBinding("Lid", 1), {Line(0, 0, 1, 1), Flat(0), Flat(0)}},
                          {TransformBinding("Tail", 2), {Flat(0), Flat(0), Flat(0), Flat(1)}},
                          {TransformBinding("Base", 3), {Flat(1), Flat(1), Flat(1)}}},
                         0, 1, true);
        run = NewAsset<AnimationClip>("Run");
        const float w = std::sqrt(1 - runTailZ * runTailZ);
        // Base and Tail come in the opposite order from Walk, so the set has to match bindings by
        // path and attribute and cannot rely on their position in a clip.
        BuildGenericClip(*run,
                         {{TransformBinding("Lid", 1), {Flat(0), Line(0, 0, 1, 2), Flat(0)}},
                          {TransformBinding("Base", 3), {Flat(1), Flat(1), Flat(1)}},
                          {TransformBinding("Tail", 2), {Flat(0), Flat(0), Flat(runTailZ), Flat(w)}},
                          {height, {Line(0, 0, 1, 3)}}},
                         0, 1, true);
        controller = SingleClipController(allocator, {"Walk", "Run"});
        AnimationClipVector clips(kMemTempAllocId);
        // The order here fixes the clip indices that tests use in the animation set: Walk is 0 and
        // Run is 1.
        clips.push_back(PPtr<AnimationClip>(walk));
        clips.push_back(PPtr<AnimationClip>(run));
        set = CreateClipSetBindings(controller, clips, allocator);
    }
    ~ClipSetFixture()
    {
        DestroyClipSetBindings(set, allocator);
        DestroyObjectImmediate(walk);
        DestroyObjectImmediate(run);
    }

    // Finds the slot by path hash and attribute together, since one path may have several: 1 is
    // position, 2 rotation and 3 scale. Returns -1 when the set has no such slot.
    int32_t TransformIndex(const char* path, uint32_t attribute) const
    {
        for (uint32_t i = 0; i < set->transformBindingCount; ++i)
            if (set->transformBindings[i].path == Hash(path) && set->transformBindings[i].attribute == attribute)
                return int32_t(i);
        return -1;
    }
};
} // namespace

TEST(AnimatorClipSets, SharedSlotsConstantsLastAndMissingCurvesMarked)
{
    ClipSetFixture fixture;
    const ClipSetBindings& set = *fixture.set;
    // The clips bring three transform bindings each, but the same path and attribute share a slot,
    // so there are three and not six.
    ASSERT_EQ(3u, set.transformBindingCount);
    // Lid moves. Tail is constant within each clip but differs between them, so a blend can change
    // it and it counts as varying too.
    EXPECT_EQ(2u, set.varyingTransformCount);
    // The bone equal and constant in both clips is the constant one, after the varying.
    EXPECT_EQ(2, fixture.TransformIndex("Base", 3));
    EXPECT_LT(fixture.TransformIndex("Lid", 1), 2);
    EXPECT_LT(fixture.TransformIndex("Tail", 2), 2);
    // Only Base is constant across the set, and its scale takes three floats.
    ASSERT_EQ(3u, set.constantValueCount);
    EXPECT_EQ((std::vector<float>{1, 1, 1}), std::vector<float>(set.constantValues, set.constantValues + 3));

    // One position slot, each clip with its own first curve.
    const AnimationSetClip& walk = set.animationSet->m_Clips[0];
    const AnimationSetClip& run = set.animationSet->m_Clips[1];
    EXPECT_GE(walk.m_PositionBindings[0], 0);
    EXPECT_GE(run.m_PositionBindings[0], 0);
    // The float only the second clip animates.
    ASSERT_EQ(1u, set.floatBindingCount);
    // The set has one slot per float any clip animates; -1 tells evaluation that Walk has no curve
    // for this one.
    EXPECT_EQ(-1, walk.m_FloatBindings[0]);
    EXPECT_GE(run.m_FloatBindings[0], 0);
    // Walk's last curves are the shared constant: evaluation needs fewer of them.
    EXPECT_EQ(3u + 4u, walk.m_BoundCurveCount);
    // The count reaches up to the last curve a clip needs. Walk ends with Base's three scale
    // curves, so it drops from 10 to 7. In Run they come before Tail's four, so they stay inside
    // the range and all 11 curves count.
    EXPECT_EQ(3u + 1u + 3u + 4u, run.m_BoundCurveCount);
}

// Damaged clip data can name any curve in a muscle channel: only the clip's
// own curves size its evaluation, and the clip is named once.
TEST(AnimatorClipSets, MuscleChannelsNamingCurvesTheClipLacksAreLeftOut)
{
    using namespace movanta::animation;
    ClipSetFixture fixture;
    // This is the clip's own data, changed in place. The set the fixture has already built does
    // not serve here; a new one is created below from the altered clip.
    ClipMuscleConstant& muscle = *fixture.walk->GetRuntimeAsset();
    const uint32_t curves = GetClipCurveCount(*muscle.m_Clip);
    // Walk has 3 + 4 + 3 = 10 curves. The first index is far outside, the second (10) is the first
    // one past the end, and the third (9) is the last valid one.
    muscle.m_IndexArray[0] = 0x7fffffff;
    muscle.m_IndexArray[1] = int32_t(curves);
    muscle.m_IndexArray[2] = int32_t(curves) - 1;
    AnimationClipVector clips(kMemTempAllocId);
    clips.push_back(PPtr<AnimationClip>(fixture.walk));
    EngineLogCapture log;
    ClipSetBindings* set = CreateClipSetBindings(fixture.controller, clips, fixture.allocator);
    ASSERT_NE(nullptr, set);
    // The valid channel names the last curve, so all 10 are needed now, where the untouched clip
    // needs 7. The two bad indices must not raise the count any further.
    EXPECT_EQ(curves, set->animationSet->m_Clips[0].m_BoundCurveCount);
    EXPECT_EQ(1, log.Count(FormatString("The animation clip 'Walk' binds 2 muscle channels to curves it does not "
                                        "have (it has %u): they read as missing",
                                        curves)));
    // Evaluation memory is created from the set, so this shows that the resulting count is one
    // that can be allocated. It is released before the set it was made for.
    AnimationSetClipMemories* memories = CreateAnimationSetClipMemories(*set->animationSet, true, fixture.allocator);
    ASSERT_NE(nullptr, memories);
    DestroyAnimationSetClipMemories(memories, fixture.allocator);
    DestroyClipSetBindings(set, fixture.allocator);
}

TEST(AnimatorClipSets, TheSameConstantInEveryClipStaysConstant)
{
    // The fixture's default gives the tail different rotations (varying).
    ClipSetFixture same(0.0f);
    // With z = 0 Tail has the same rotation in both clips, which leaves only Lid varying. Base's 3
    // scale values and Tail's 4 rotation values make up the 7 constants.
    EXPECT_EQ(1u, same.set->varyingTransformCount);
    EXPECT_EQ(3u, same.set->transformBindingCount);
    EXPECT_EQ(3u + 4u, same.set->constantValueCount);
}

namespace
{
struct PropScene
{
    Transform* root = nullptr;
    Transform* lid = nullptr;
    Transform* base = nullptr;
    Transform* tail = nullptr;

    PropScene()
    {
        // The children carry the names ClipSetFixture's clips use as paths, directly below the
        // root. Clip paths start below the root, so its own name plays no part in them.
        root = CreateGameObject("Prop", "Transform", nullptr)->GetTransform();
        lid = AddChild(*root, "Lid");
        base = AddChild(*root, "Base");
        tail = AddChild(*root, "Tail");
    }
    ~PropScene() { DestroyObjectImmediate(root->GetGameObject()); }
};
} // namespace

TEST(AnimatorBindingSets, ConstantsMatchingTheSceneNeedNoTargets)
{
    ClipSetFixture fixture;
    PropScene scene;
    memory::ChainedAllocator allocator;
    AnimatorGenericBindings* bindings =
        CreateAnimatorGenericBindings(*fixture.set, *scene.root, nullptr, *fixture.controller, allocator);
    ASSERT_NE(nullptr, bindings);
    // Base already has the scale 1 that the set holds as a constant, so only Lid and Tail need
    // targets and constantPose is true.
    EXPECT_EQ(2u, bindings->transformTargetCount);
    EXPECT_TRUE(bindings->constantPose);
    DestroyAnimatorGenericBindings(bindings, allocator);

    // A constant bone 0.01 off the scene needs every binding targeted.
    scene.base->SetLocalScale(Vector3f(1.01f, 1, 1));
    // The comparison with the scene is made at creation, so the bindings have to be created again
    // to notice the changed scale.
    bindings = CreateAnimatorGenericBindings(*fixture.set, *scene.root, nullptr, *fixture.controller, allocator);
    EXPECT_EQ(3u, bindings->transformTargetCount);
    EXPECT_FALSE(bindings->constantPose);
    DestroyAnimatorGenericBindings(bindings, allocator);
}

TEST(AnimatorBindingSets, TheFirstTransformOfAPathInPreOrderBinds)
{
    ClipSetFixture fixture;
    PropScene scene;
    // Added after the scene's own Lid, so it comes later in pre-order. Both have the same path
    // hash, and only the order can tell them apart.
    Transform* second = AddChild(*scene.root, "Lid");
    memory::ChainedAllocator allocator;
    AnimatorGenericBindings* bindings =
        CreateAnimatorGenericBindings(*fixture.set, *scene.root, nullptr, *fixture.controller, allocator);
    const int32_t lid = fixture.TransformIndex("Lid", 1);
    ASSERT_GE(lid, 0);
    EXPECT_EQ(scene.lid, bindings->transformTargets[lid].transform);
    EXPECT_NE(second, bindings->transformTargets[lid].transform);
    DestroyAnimatorGenericBindings(bindings, allocator);
}

// In a flattened hierarchy an exposed transform follows its own node, and
// one with a skinned mesh follows the mesh's root bone, even when the
// transform itself names no node.
TEST(AnimatorBindingSets, ExposedTransformsFollowTheirNodeOrTheirSkinnedMeshsRootBone)
{
    memory::ChainedAllocator allocator;
    skeleton::Skeleton* skeleton =
        MakeSkeleton(allocator, {-1, 0, 1}, {0, Hash("Hips"), Hash("Hips/Spine")});
    AvatarConstant* constant = CreateAvatarConstant(skeleton, skeleton::MakeSkeletonPose(*skeleton, allocator),
                                                    skeleton::MakeSkeletonPose(*skeleton, allocator), nullptr,
                                                    nullptr, -1, xform(), allocator);
    // The flattened rule names nodes by the transforms' own names.
    uint32_t* names = memory::NewBlobArray<uint32_t>(allocator, 3);
    names[0] = Hash("Rig");
    names[1] = Hash("Hips");
    names[2] = Hash("Spine");
    constant->m_SkeletonNameIDArray.Set(names);
    constant->m_SkeletonNameIDCount = 3;

    Transform* root = CreateGameObject("Rig", "Transform", nullptr)->GetTransform();
    Transform* spine = AddChild(*root, "Spine");
    Transform* body = AddChild(*root, "Body");
    AddChild(*root, "Loose");
    Mesh* mesh = static_cast<Mesh*>(Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    // The mesh refers to its root bone by name hash, which leads to node 1 through the name array.
    mesh->SetRootBoneNameHash(Hash("Hips"));
    SkinnedMeshRenderer* skin =
        static_cast<SkinnedMeshRenderer*>(AddComponentFromScript(*body->GetGameObject(), "SkinnedMeshRenderer"));
    ASSERT_NE(nullptr, skin);
    skin->SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh->GetInstanceID()));

    AvatarTransformBindings* bindings = CreateExposedTransformBindings(*root, *constant, allocator);
    // Spine and Body are exposed. Loose matches no node and has no skinned mesh, and the root is
    // not listed although its name matches node 0.
    ASSERT_EQ(2u, bindings->exposedCount);
    struct Case
    {
        Transform* transform;
        int32_t skeletonIndex, drivingIndex;
    };
    // Spine is node 2 and is driven by it. Body is no node itself (-1), but its mesh's root bone,
    // Hips, makes node 1 drive it.
    const Case cases[] = {{spine, 2, 2}, {body, -1, 1}};
    for (uint32_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(cases[i].transform, bindings->exposed[i].transform) << i;
        EXPECT_EQ(cases[i].skeletonIndex, bindings->exposed[i].skeletonIndex) << i;
        EXPECT_EQ(cases[i].drivingIndex, bindings->exposed[i].drivingIndex) << i;
    }
    DestroyAvatarTransformBindings(bindings, allocator);
    DestroyObjectImmediate(root->GetGameObject());
    DestroyObjectImmediate(mesh);
}

namespace
{
// Animators over their own props, stepped together.
struct Herd
{
    std::vector<Transform*> roots;
    std::vector<Animator*> animators;
    AnimationClip* sway = nullptr;
    AnimatorController* controller = nullptr;

    explicit Herd(int count)
    {
        sway = NewAsset<AnimationClip>("Sway");
        // Moves Lid along x and z, scales it along x and raises the root by 0.5 over the clip. The
        // paths of both are covered, with the empty path standing for the animator's own
        // transform.
        BuildGenericClip(*sway,
                         {{TransformBinding("Lid", 1), {Line(0, 0, 1, 1), Flat(0), Line(0, 1, 1, -1)}},
                          {TransformBinding("Lid", 3), {Line(0, 1, 1, 2), Flat(1), Flat(1)}},
                          {TransformBinding("", 1), {Flat(0), Line(0, 0, 1, 0.5f), Flat(0)}}},
                         0, 1, true);
        // The constant is only needed until its record has been written and loaded, so an
        // allocator local to the constructor is enough.
        memory::ChainedAllocator allocator;
        ControllerConstant* constant = SingleClipController(allocator, {"Sway"});
        controller = NewAsset<AnimatorController>("Herd");
        // The record refers to the clip by instance ID, so the clip has to exist before the
        // controller is loaded.
        LoadFromRecord(*controller,
                       ControllerRecord("Herd", *constant, allocator, movanta::TOSVector(), {sway->GetInstanceID()}));
        for (int i = 0; i < count; ++i)
        {
            Ardyn::GameObject* root = CreateGameObject("Prop", "Transform", nullptr);
            roots.push_back(root->GetTransform());
            AddChild(*root->GetTransform(), "Lid");
            Animator* animator = static_cast<Animator*>(AddComponentFromScript(*root, "Animator"));
            animator->SetController(controller);
            animators.push_back(animator);
        }
    }
    ~Herd()
    {
        // The users go first: the props with their animators, then the controller they play, then
        // the clip it refers to.
        for (Transform* root : roots)
            DestroyObjectImmediate(root->GetGameObject());
        DestroyObjectImmediate(controller);
        DestroyObjectImmediate(sway);
    }

    // Updates all animators in one call and returns six floats for each, in order: the root's
    // position, then Lid's x and z position and x scale. Lid is the root's only child, which is
    // why child 0 finds it.
    std::vector<float> Step(float dt)
    {
        UpdateAnimators(animators.data(), uint32_t(animators.size()), dt, true, true, dt);
        std::vector<float> values;
        for (Transform* root : roots)
        {
            const Vector3f position = root->GetLocalPosition();
            const Transform& lid = *root->GetChild(0);
            values.insert(values.end(), {position.x, position.y, position.z, lid.GetLocalPosition().x,
                                         lid.GetLocalPosition().z, lid.GetLocalScale().x});
        }
        return values;
    }
};
} // namespace

// Runs the same herd without a scheduler and then with four workers, and compares every value
// written.
TEST(AnimatorBindingSets, WritesOnWorkersMatchTheMainThread)
{
    std::vector<std::vector<float>> results;
    for (int workers : {0, 4})
    {
        // Exactly that many workers; none runs the jobs inline.
        DestroyJobScheduler();
        // The scheduler is asked for one more than the wanted workers, so 5 gives 4 of them. With
        // 0 none is created and the assertion below expects a null scheduler.
        if (workers != 0)
            CreateJobScheduler(workers + 1);
        ASSERT_EQ(workers != 0, GetJobScheduler() != nullptr);
        // A new herd for each run, so both start from the same state. Starting animator i at i /
        // 12 gives each different values, so output landing on the wrong animator would show.
        Herd herd(12);
        // Each animator a different time into the clip.
        for (size_t i = 0; i < herd.animators.size(); ++i)
            herd.animators[i]->GotoState(0, Hash("Sway"), float(i) / 12.0f, 0, 0);
        std::vector<float> values;
        // The first step advances no time, so its values show the start positions themselves. Each
        // run collects 4 steps of 12 animators with 6 floats, 288 in all.
        for (float dt : {0.0f, 0.1f, 0.25f, 0.05f})
        {
            const std::vector<float> step = herd.Step(dt);
            values.insert(values.end(), step.begin(), step.end());
        }
        results.push_back(values);
    }
    // Other tests share the process-wide scheduler, so the four-worker one is replaced by one
    // sized to the host's processors.
    DestroyJobScheduler();
    CreateJobScheduler(GetIHost().GetProcessorCount());
    // Compared exactly, without a tolerance: moving the work to other threads must not change a
    // single value. Equal results could also mean that nothing moved, hence the check after it,
    // where index 6 + 1 skips the first animator's six floats and picks the second's root y.
    EXPECT_EQ(results[0], results[1]);
    // The clip moved things at all: the second animator's root, 1/12 into the clip.
    EXPECT_NEAR(0.5f / 12.0f, results[0][6 + 1], 1e-5f);
}
