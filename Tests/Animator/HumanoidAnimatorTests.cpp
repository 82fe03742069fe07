/*
 * Drives a whole human hierarchy of game objects and compares where the bones end up with poses
 * worked out separately. Humanoid builds the scene with one object per skeleton node, in node
 * order, so an index into its transforms is also a node index in the fixture's skeleton and poses.
 * Playback tests advance time through Update, while the sampling tests pose a hierarchy at a given
 * time with SampleAnimation. The last group goes through the animation module interface, which
 * binds bones by hash and produces bone matrices; where it expects results, it first switches the
 * animator's transform hierarchy off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animation/GenericClipBuilder.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/SampleAnimation.h"
#include "Runtime/Animator/movanta/Retarget.h"
#include "Runtime/Animator/movanta/Twist.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces/IAnimation.h"
#include "Tests/Animator/AnimatorSceneSupport.h"
#include "Tests/Animator/HumanFixture.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace AnimatorSceneTests;
using namespace AnimatorTests;
using namespace HumanFixtures;
using namespace movanta::math;

namespace
{
// The fixture's human as a game object hierarchy with an animator playing
// one looping clip of a few muscle curves.
struct Humanoid
{
    // Declared first, so it is destroyed last: the avatar the animator uses is still alive while
    // the destructor body removes the root object.
    HumanFixture fixture;
    // Filled in layout order. The tests index it with NodeNamed and with positions in a pose's
    // m_X, so an object added out of order would make them compare the wrong bones.
    std::vector<Transform*> transforms;
    Ardyn::GameObject* root = nullptr;
    Animator* animator = nullptr;
    AnimationClip* clip = nullptr;
    AnimatorController* controller = nullptr;

    // The fixture and the layout in the constructor both take their options from here. With
    // different options the objects would no longer match the skeleton nodes index by index.
    static HumanOptions Options()
    {
        HumanOptions options;
        options.pathIDs = true;
        return options;
    }

    explicit Humanoid(uint32_t layers = 1) : fixture(Options())
    {
        const std::vector<LayoutBone> layout = HumanLayout(Options());
        const std::vector<int> parents = ParentIndices(layout);
        // The loop relies on parents coming before their children, since it looks a parent up
        // among the transforms already created.
        for (size_t i = 0; i < layout.size(); ++i)
        {
            Ardyn::GameObject* object = CreateGameObject(layout[i].name.c_str(), "Transform", nullptr);
            Transform* transform = object->GetTransform();
            if (i == 0)
                root = object;
            else
            {
                // A negative parent index leaves the object without a parent. Only node 0 becomes
                // the root that the animator is added to.
                if (parents[i] >= 0)
                    transform->SetParent(transforms[size_t(parents[i])]);
                // Written after parenting, so the layout's offset is the final local position
                // relative to the parent. Node 0 skips this and keeps the position it was created
                // with.
                transform->SetLocalPosition(Vector3f(layout[i].t.x, layout[i].t.y, layout[i].t.z));
            }
            transforms.push_back(transform);
        }
        clip = NewAsset<AnimationClip>("Wave");
        // Line takes a time and value for the start and the end, so the spine curve runs from -0.5
        // to 0.5 and holds -0.25 at time 0.25. The two flat root curves keep the body at height 1
        // with an identity rotation, so the clip moves muscles but never travels.
        BuildGenericClip(*clip,
                         {MuscleClipChannelProperty("Spine Front-Back", Line(0, -0.5f, 1, 0.5f)),
                          MuscleClipChannelProperty("Left Arm Down-Up", Line(0, 0.2f, 1, 0.8f)),
                          MuscleClipChannelProperty("Left Forearm Twist In-Out", Line(0, -0.6f, 1, 0.6f)),
                          MuscleClipChannelProperty("Right Upper Leg Front-Back", Line(0, 0.4f, 1, -0.4f)),
                          MuscleClipChannelProperty("RootT.y", Flat(1)), MuscleClipChannelProperty("RootQ.w", Flat(1))},
                         0, 1, true);
        // The controller constant lives in this local allocator and is gone when the constructor
        // returns, so the controller has to be loaded from the record before that.
        memory::ChainedAllocator allocator;
        ControllerConstant* constant = SingleClipController(allocator, {"Wave"}, layers);
        // Fills the body mask of each layer, so that no muscle, goal or root of the clip is masked
        // away.
        for (uint32_t l = 0; l < layers; ++l)
            movanta::human::HumanPoseMaskFill(constant->m_LayerArray[l]->m_BodyMask);
        controller = NewAsset<AnimatorController>("Waving");
        // The clip is handed over by its instance ID, so it must already exist here and stay alive
        // as long as the controller plays it.
        LoadFromRecord(*controller,
                       ControllerRecord("Waving", *constant, allocator, movanta::TOSVector(), {clip->GetInstanceID()}));
        animator = static_cast<Animator*>(AddComponentFromScript(*root, "Animator"));
        animator->SetAvatar(fixture.avatar);
        animator->SetController(controller);
    }

    // Takes things down from user to used: the root with its animator first, then the controller,
    // then the clip the controller refers to.
    ~Humanoid()
    {
        DestroyObjectImmediate(root);
        DestroyObjectImmediate(controller);
        DestroyObjectImmediate(clip);
    }

    // Advances this one animator through the same list update that serves many, with a list of
    // one. Time accumulates over calls: steps of 0.25 and 0.3 leave the clip at 0.55.
    void Update(float dt)
    {
        Animator* list[] = {animator};
        UpdateAnimators(list, 1, dt, true, true, dt);
    }
};
} // namespace

TEST(HumanoidAnimator, AHumanoidClipPutsTheBonesWhereTheRetargetedPosePutsThem)
{
    Humanoid humanoid;
    ASSERT_TRUE(humanoid.animator->IsValid());
    // The base human pose is dereferenced in the loop below, so the test has to stop here if the
    // animator has none.
    ASSERT_NE(nullptr, humanoid.animator->m_AvatarOutput->m_BaseHumanPose);
    const movanta::human::Human& human = *humanoid.fixture.human;
    const skeleton::Skeleton& skeleton = humanoid.fixture.Skeleton();
    memory::ChainedAllocator allocator;
    skeleton::SkeletonPose* local = skeleton::MakeSkeletonPose(skeleton, allocator);
    skeleton::SkeletonPose* global = skeleton::MakeSkeletonPose(skeleton, allocator);
    skeleton::SkeletonPose* scratch = skeleton::MakeSkeletonPose(skeleton, allocator);
    // The two steps read the clip at 0.25 and 0.55, where the spine curve gives -0.25 and 0.05. A
    // stop at 0.5 would hit its zero crossing, and the check for a non-zero muscle could not tell
    // an evaluated pose from an empty one.
    for (float dt : {0.25f, 0.3f})
    {
        humanoid.Update(dt);
        // The evaluated pose, retargeted and twist solved here.
        const movanta::human::HumanPose& base = *humanoid.animator->m_AvatarOutput->m_BaseHumanPose;
        EXPECT_NE(0.0f, base.m_DoFArray[0]);
        EXPECT_NEAR(1.0f, base.m_RootX.t.y, 1e-6f);
        movanta::human::HumanPose out;
        // The second pose is null because this animator has a single layer, whose skeleton comes
        // from the base pose alone.
        movanta::human::HumanPoseToSkeletonPose(human, base, nullptr, humanoid.animator->m_AvatarMemory->m_AvatarX,
                                                out, *local, *global);
        movanta::human::HumanTwistSolve(human, *local, *scratch);
        // The hips hang on the placed body, whose mass centre the clip's root sets.
        local->m_X[0] = out.m_RootX;
        // Has to come last: the twist solve and the new root both change local transforms, and the
        // global positions compared below derive from them.
        skeleton::SkeletonLocalToGlobal(skeleton, *local, *global);
        // Skips node 0, the object that carries the animator. Positions are compared in world
        // space, so a wrong rotation high in the chain also shows in the bones beneath it.
        for (size_t i = 1; i < humanoid.transforms.size(); ++i)
        {
            const Vector3f p = humanoid.transforms[i]->GetPosition();
            const float4& e = global->m_X[i].t;
            EXPECT_NEAR(e.x, p.x, 1e-4f) << humanoid.fixture.names[i];
            EXPECT_NEAR(e.y, p.y, 1e-4f) << humanoid.fixture.names[i];
            EXPECT_NEAR(e.z, p.z, 1e-4f) << humanoid.fixture.names[i];
        }
    }
}

// A single muscle, body root or goal curve is enough to make a clip humanoid. Motion curves alone,
// ordinary transform curves and an empty clip stay generic.
TEST(HumanoidAnimator, ClipsThatCarryTheHumanBodyAreHumanoidClips)
{
    const struct
    {
        const char* what;
        std::vector<GenericClipProperty> properties;
        int type;
    } cases[] = {
        {"a muscle", {MuscleClipChannelProperty("Left Arm Down-Up", Line(0, 0, 1, 1))}, AnimationClip::kHumanoid},
        {"the body root", {MuscleClipChannelProperty("RootT.y", Flat(1))}, AnimationClip::kHumanoid},
        {"a goal", {MuscleClipChannelProperty("LeftFootT.x", Flat(0.2f))}, AnimationClip::kHumanoid},
        {"motion alone", {MuscleClipChannelProperty("MotionT.z", Line(0, 0, 1, 2))}, AnimationClip::kGeneric},
        {"a transform", {{TransformBinding("Arm", 1), {Line(0, 0, 1, 1), Flat(0), Flat(0)}}}, AnimationClip::kGeneric},
        {"nothing", {}, AnimationClip::kGeneric},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        AnimationClip* clip = NewAsset<AnimationClip>("Typed");
        BuildGenericClip(*clip, c.properties, 0, 1, true);
        EXPECT_EQ(clip->GetAnimationType(), c.type);
        // Holds for each row, the empty clip included: the humanoid and generic types differ, but
        // both are motions an animator can play.
        EXPECT_TRUE(clip->IsAnimatorMotion());
        DestroyObjectImmediate(clip);
    }
}

// A clip sampled once at 0.5 must give the same bones as an animator advanced to 0.5. That time
// lies inside the clip's range of 0 to 1, so the four wrap modes have nothing to wrap and must
// agree.
TEST(SampleAnimation, AHumanoidClipPosesAsAtItsClipTimeInAnyWrapModeWithoutRootMotion)
{
    Humanoid played;
    // At 0.5 the spine, forearm twist and leg curves cross zero while the arm curve holds 0.5, so
    // in this reference pose the arm is the limb driven away from zero.
    played.Update(0.5f);
    for (int wrapMode : {0, 1, 2, 8})
    {
        Humanoid sampled;
        // Gives the exact comparison after sampling a known start. The clip holds its body at
        // height 1, and that must pose the bones without lifting the object itself.
        sampled.root->GetTransform()->SetPosition(Vector3f(0, 0, 0));
        SampleAnimation(*sampled.root, *sampled.clip, 0.5f, wrapMode);
        EXPECT_EQ(Vector3f(0, 0, 0), sampled.root->GetTransform()->GetPosition());
        for (size_t i = 1; i < sampled.transforms.size(); ++i)
        {
            const Vector3f e = played.transforms[i]->GetPosition();
            const Vector3f p = sampled.transforms[i]->GetPosition();
            EXPECT_NEAR(e.x, p.x, 1e-4f) << played.fixture.names[i] << " wrap " << wrapMode;
            EXPECT_NEAR(e.y, p.y, 1e-4f) << played.fixture.names[i] << " wrap " << wrapMode;
            EXPECT_NEAR(e.z, p.z, 1e-4f) << played.fixture.names[i] << " wrap " << wrapMode;
        }
    }
}

TEST(SampleAnimation, LegacyClipsTakeTheCurvePassAtTheWrappedTime)
{
    Humanoid humanoid;
    AnimationClip* legacy = NewAsset<AnimationClip>("Legacy");
    // The type is set before the curves are added, and it also selects how SampleAnimation treats
    // the clip.
    legacy->SetAnimationType(AnimationClip::kLegacy);
    const AnimationCurve line = Line(0, 0, 1, 1);
    legacy->SetCurve("Hips/Spine", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.x", &line);
    legacy->SetCurve("Hips/Spine", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.y", &line);
    legacy->SetCurve("Hips/Spine", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.z", &line);
    // A single-key curve is not sampled.
    const AnimationCurve single = Flat(5);
    legacy->SetCurve("Hips", ClassID::Transform, PPtr<MonoScript>(), "m_LocalScale.x", &single);
    legacy->SetCurve("Hips", ClassID::Transform, PPtr<MonoScript>(), "m_LocalScale.y", &single);
    legacy->SetCurve("Hips", ClassID::Transform, PPtr<MonoScript>(), "m_LocalScale.z", &single);
    // A rotation that is zero at 0.25 writes the identity.
    const AnimationCurve zero = Line(0, 0, 1, 0);
    // The curve has two keys, so unlike the single-key scale curves it is sampled, and the four
    // lanes together give a quaternion of length 0 that cannot be normalized.
    for (const char* lane : {"m_LocalRotation.x", "m_LocalRotation.y", "m_LocalRotation.z", "m_LocalRotation.w"})
        legacy->SetCurve("Hips/LeftUpperLeg", ClassID::Transform, PPtr<MonoScript>(), lane, &zero);
    Transform* spine = humanoid.transforms[size_t(humanoid.fixture.NodeNamed("Spine"))];
    Transform* hips = humanoid.transforms[size_t(humanoid.fixture.NodeNamed("Hips"))];
    Transform* leg = humanoid.transforms[size_t(humanoid.fixture.NodeNamed("LeftUpperLeg"))];
    // A unit rotation away from the identity (0.6² + 0.8² = 1). Without it, an identity afterwards
    // could simply mean that the leg was never written.
    leg->SetLocalRotation(Quaternionf(0.6f, 0, 0, 0.8f));
    // Time 1.25 in wrap mode 2 lands at 0.25 of the one-second curves, so the spine's x becomes
    // 0.25. Clamping at the last key would give 1 instead.
    SampleAnimation(*humanoid.root, *legacy, 1.25f, 2);
    EXPECT_NEAR(0.25f, spine->GetLocalPosition().x, 1e-5f);
    EXPECT_NEAR(0.25f, spine->GetLocalPosition().z, 1e-5f);
    // Still 1 and not 5, which shows that the single-key curves were passed over.
    EXPECT_EQ(1.0f, hips->GetLocalScale().x);
    const Quaternionf q = leg->GetLocalRotation();
    EXPECT_EQ(0.0f, q.x);
    EXPECT_EQ(1.0f, q.w);
    DestroyObjectImmediate(legacy);
}

// Bones that the clip has no curves for must not keep an earlier pose: the sampler first puts the
// human back into its default pose and then applies the curves.
TEST(SampleAnimation, AGenericClipWithoutMuscleDataResetsAHumanoidToTheDefaultPoseFirst)
{
    Humanoid humanoid;
    AnimationClip* generic = NewAsset<AnimationClip>("Generic");
    generic->SetAnimationType(AnimationClip::kLegacy);
    const AnimationCurve line = Line(0, 0, 1, 1);
    generic->SetCurve("Hips/Spine", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.x", &line);
    generic->SetCurve("Hips/Spine", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.y", &line);
    generic->SetCurve("Hips/Spine", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.z", &line);
    // The curves go in while the clip is legacy and the type changes afterwards. That yields a
    // generic clip with curves but no runtime asset, which is the case under test and is asserted
    // next.
    generic->SetAnimationType(AnimationClip::kGeneric);
    ASSERT_EQ(nullptr, generic->GetRuntimeAsset());
    Transform* forearm = humanoid.transforms[size_t(humanoid.fixture.NodeNamed("LeftLowerArm"))];
    Transform* spine = humanoid.transforms[size_t(humanoid.fixture.NodeNamed("Spine"))];
    // No curve touches the forearm, so only the reset can bring this rotation back to the
    // identity.
    forearm->SetLocalRotation(Quaternionf(0.6f, 0, 0, 0.8f));
    SampleAnimation(*humanoid.root, *generic, 0.5f, 0);
    const Quaternionf q = forearm->GetLocalRotation();
    EXPECT_NEAR(0.0f, q.x, 1e-5f);
    // The absolute value is taken because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(1.0f, std::fabs(q.w), 1e-5f);
    // The line from 0 to 1 read at 0.5. It also fixes the order, since a reset after the curves
    // would put the spine back to its default position.
    EXPECT_NEAR(0.5f, spine->GetLocalPosition().x, 1e-5f);
    DestroyObjectImmediate(generic);
}

namespace
{
// Get takes row and column, and the translation sits in column 3.
Vector3f Translation(const Matrix4x4f& m)
{
    return Vector3f(m.Get(0, 3), m.Get(1, 3), m.Get(2, 3));
}

// Returns the skeleton's own IDs for the named nodes, in the order of the names, which is also the
// order in which the binding fills its indices.
std::vector<uint32_t> BoneHashes(const Humanoid& humanoid, const std::vector<std::string>& names)
{
    std::vector<uint32_t> hashes;
    for (const std::string& name : names)
        hashes.push_back(humanoid.fixture.Skeleton().m_ID[humanoid.fixture.NodeNamed(name)]);
    return hashes;
}
} // namespace

// While the bones exist as transforms the binding refuses quietly: it returns false, leaves the
// caller's indices alone and logs no entry.
TEST(MovantaAnimation, AnAnimatorWithTransformsBindsNoBonesAndLogsNothing)
{
    Humanoid humanoid;
    IAnimation* animation = GetIAnimation();
    ASSERT_NE(nullptr, animation);
    EngineLogCapture log;
    const std::vector<uint32_t> hashes = BoneHashes(humanoid, {"Hips", "Spine"});
    // The 7s are markers: a value that is still 7 after the call was never written.
    uint16_t indices[2] = {7, 7};
    EXPECT_FALSE(animation->BindBonesToAvatar(*humanoid.animator, hashes.data(), 2, indices));
    EXPECT_EQ(7, indices[0]);
    EXPECT_EQ(0, log.EntryCount());
}

TEST(MovantaAnimation, AMissingBoneLogsOnceAndKeepsTheIndicesBeforeIt)
{
    Humanoid humanoid;
    humanoid.animator->SetHasTransformHierarchy(false);
    IAnimation& animation = *GetIAnimation();
    std::vector<uint32_t> hashes = BoneHashes(humanoid, {"Hips", "Spine", "Head"});
    // The unknown bone goes between Spine and Head. The call then has two good entries before the
    // miss and one good entry after it that it must not reach.
    hashes.insert(hashes.begin() + 2, NameToID("NoSuchBone"));
    uint16_t indices[4] = {7, 7, 7, 7};
    EngineLogCapture log;
    EXPECT_FALSE(animation.BindBonesToAvatar(*humanoid.animator, hashes.data(), 4, indices));
    EXPECT_EQ(humanoid.fixture.NodeNamed("Hips"), indices[0]);
    EXPECT_EQ(humanoid.fixture.NodeNamed("Spine"), indices[1]);
    // The missing bone is written as 0xFFFF and the scan stops there, so the entry for Head still
    // holds its marker.
    EXPECT_EQ(0xFFFF, indices[2]);
    EXPECT_EQ(7, indices[3]);
    EXPECT_EQ(1, log.Count("The input bones do not match the skeleton of the Avatar(Human).\nPlease check if the "
                           "Avatar is generated in optimized mode, or if the Avatar is valid for the attached "
                           "SkinnedMeshRenderer."));
    // Without the unknown hash the same list binds completely, and Head takes the slot that held
    // 0xFFFF.
    hashes.erase(hashes.begin() + 2);
    EXPECT_TRUE(animation.BindBonesToAvatar(*humanoid.animator, hashes.data(), 3, indices));
    EXPECT_EQ(humanoid.fixture.NodeNamed("Head"), indices[2]);
    // Binding no bones at all counts as success.
    EXPECT_TRUE(animation.BindBonesToAvatar(*humanoid.animator, hashes.data(), 0, indices));
}

TEST(MovantaAnimation, BoneMatricesComeFromTheDefaultPoseThenFromTheEvaluatedPose)
{
    Humanoid humanoid;
    humanoid.animator->SetHasTransformHierarchy(false);
    humanoid.root->GetTransform()->SetPosition(Vector3f(3, 0, 1));
    IAnimation& animation = *GetIAnimation();
    // The handle stays 0 until the animator has evaluated once; until then the matrices have to
    // come from the default pose.
    EXPECT_EQ(0u, animation.GetGlobalSkeletonPose(*humanoid.animator));
    const uint16_t hand = uint16_t(humanoid.fixture.NodeNamed("LeftHand"));
    Matrix4x4f before;
    ASSERT_TRUE(animation.CalculateBoneMatrices(*humanoid.animator, &hand, 1, &before));
    // The default pose placed at the animator: the hand where its transform is.
    const Vector3f rest = humanoid.transforms[hand]->GetPosition();
    // The transforms still serve as the reference here: they stand at the layout's offsets under
    // the moved root, and no update has run yet.
    EXPECT_NEAR(rest.x, Translation(before).x, 1e-5f);
    EXPECT_NEAR(rest.y, Translation(before).y, 1e-5f);

    humanoid.Update(0.25f);
    const uintptr_t handle = animation.GetGlobalSkeletonPose(*humanoid.animator);
    ASSERT_NE(0u, handle);
    // The handle is the address of the evaluated pose, so it can be read directly to check the
    // matrices made from it.
    const skeleton::SkeletonPose& pose = *reinterpret_cast<const skeleton::SkeletonPose*>(handle);
    Matrix4x4f after;
    ASSERT_TRUE(animation.CalculateBoneMatrices(*humanoid.animator, &hand, 1, &after));
    EXPECT_NEAR(pose.m_X[hand].t.x, Translation(after).x, 1e-5f);
    EXPECT_NEAR(pose.m_X[hand].t.y, Translation(after).y, 1e-5f);
    // Guards the two comparisons above it: the hand must have really moved, or matrices still
    // taken from the default pose could go unnoticed.
    EXPECT_GT(std::fabs(Translation(after).y - Translation(before).y) +
                  std::fabs(Translation(after).x - Translation(before).x),
              1e-3f);

    // The job: base × bone × bind pose, the identity for a node outside the pose.
    const uint16_t indices[2] = {hand, 0xFFFF};
    // Identity bind poses and an identity root matrix drop out of the product, so each result is
    // the plain bone matrix.
    Matrix4x4f bind[2], out[2];
    bind[0].SetIdentity();
    bind[1].SetIdentity();
    BoneMatrixJob job;
    job.poseHandle = handle;
    job.skeletonIndices = indices;
    job.rootMatrix.SetIdentity();
    job.boneCount = 2;
    job.bindPoses = bind;
    job.destination = out;
    // The job function is called directly on this thread, so the local arrays that the job refers
    // to outlive its work.
    animation.GetBoneMatricesJob()(&job);
    EXPECT_NEAR(pose.m_X[hand].t.z, Translation(out[0]).z, 1e-5f);
    // Index 0xFFFF, the value the binding writes for a missing bone, gives an identity matrix and
    // no read outside the pose.
    EXPECT_EQ(0.0f, Translation(out[1]).x);
    EXPECT_EQ(1.0f, out[1].Get(0, 0));
}
