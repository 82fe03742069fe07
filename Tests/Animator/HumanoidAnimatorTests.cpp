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
#include "Tests/Animator/AnimatorSceneSupport.h"
#include "Tests/Animator/HumanFixture.h"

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
    HumanFixture fixture;
    std::vector<Transform*> transforms;
    Ardyn::GameObject* root = nullptr;
    Animator* animator = nullptr;
    AnimationClip* clip = nullptr;
    AnimatorController* controller = nullptr;

    static HumanOptions Options()
    {
        HumanOptions options;
        options.pathIDs = true;
        return options;
    }

    explicit Humanoid(uint32_t layers = 1) : fixture(Options())
    {
        const std::vector<BoneSpec> specs = HumanBoneSpecs(Options());
        for (size_t i = 0; i < specs.size(); ++i)
        {
            Ardyn::GameObject* object = CreateGameObject(specs[i].name.c_str(), "Transform", nullptr);
            Transform* transform = object->GetTransform();
            if (i == 0)
                root = object;
            else
            {
                for (size_t p = 0; p < i; ++p)
                    if (specs[p].name == specs[i].parent)
                        transform->SetParent(transforms[p]);
                transform->SetLocalPosition(Vector3f(specs[i].t.x, specs[i].t.y, specs[i].t.z));
            }
            transforms.push_back(transform);
        }
        clip = NewAsset<AnimationClip>("Wave");
        BuildGenericClip(*clip,
                         {MuscleClipChannelProperty("Spine Front-Back", Line(0, -0.5f, 1, 0.5f)),
                          MuscleClipChannelProperty("Left Arm Down-Up", Line(0, 0.2f, 1, 0.8f)),
                          MuscleClipChannelProperty("Left Forearm Twist In-Out", Line(0, -0.6f, 1, 0.6f)),
                          MuscleClipChannelProperty("Right Upper Leg Front-Back", Line(0, 0.4f, 1, -0.4f)),
                          MuscleClipChannelProperty("RootT.y", Flat(1)), MuscleClipChannelProperty("RootQ.w", Flat(1))},
                         0, 1, true);
        memory::ChainedAllocator allocator;
        ControllerConstant* constant = SingleClipController(allocator, {"Wave"}, layers);
        for (uint32_t l = 0; l < layers; ++l)
            movanta::human::HumanPoseMaskFill(constant->m_LayerArray[l]->m_BodyMask);
        controller = NewAsset<AnimatorController>("Waving");
        LoadFromRecord(*controller,
                       ControllerRecord("Waving", *constant, allocator, movanta::TOSVector(), {clip->GetInstanceID()}));
        animator = static_cast<Animator*>(AddComponentFromScript(*root, "Animator"));
        animator->SetAvatar(fixture.avatar);
        animator->SetController(controller);
    }

    ~Humanoid()
    {
        DestroyObjectImmediate(root);
        DestroyObjectImmediate(controller);
        DestroyObjectImmediate(clip);
    }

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
    ASSERT_NE(nullptr, humanoid.animator->m_AvatarOutput->m_BaseHumanPose);
    const movanta::human::Human& human = *humanoid.fixture.human;
    const skeleton::Skeleton& skeleton = humanoid.fixture.Skeleton();
    memory::ChainedAllocator allocator;
    skeleton::SkeletonPose* local = skeleton::MakeSkeletonPose(skeleton, allocator);
    skeleton::SkeletonPose* global = skeleton::MakeSkeletonPose(skeleton, allocator);
    skeleton::SkeletonPose* scratch = skeleton::MakeSkeletonPose(skeleton, allocator);
    for (float dt : {0.25f, 0.3f})
    {
        humanoid.Update(dt);
        // The evaluated pose, retargeted and twist solved here.
        const movanta::human::HumanPose& base = *humanoid.animator->m_AvatarOutput->m_BaseHumanPose;
        EXPECT_NE(0.0f, base.m_DoFArray[0]);
        EXPECT_NEAR(1.0f, base.m_RootX.t.y, 1e-6f);
        movanta::human::HumanPose out;
        movanta::human::HumanPoseToSkeletonPose(human, base, nullptr, humanoid.animator->m_AvatarMemory->m_AvatarX,
                                                out, *local, *global);
        movanta::human::HumanTwistSolve(human, *local, *scratch);
        // The hips hang on the placed body, whose mass centre the clip's root sets.
        local->m_X[0] = out.m_RootX;
        skeleton::SkeletonLocalToGlobal(skeleton, *local, *global);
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

TEST(SampleAnimation, AHumanoidClipPosesAsAtItsClipTimeInAnyWrapModeWithoutRootMotion)
{
    Humanoid played;
    played.Update(0.5f);
    for (int wrapMode : {0, 1, 2, 8})
    {
        Humanoid sampled;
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
    for (const char* lane : {"m_LocalRotation.x", "m_LocalRotation.y", "m_LocalRotation.z", "m_LocalRotation.w"})
        legacy->SetCurve("Hips/LeftUpperLeg", ClassID::Transform, PPtr<MonoScript>(), lane, &zero);
    Transform* spine = humanoid.transforms[size_t(humanoid.fixture.NodeNamed("Spine"))];
    Transform* hips = humanoid.transforms[size_t(humanoid.fixture.NodeNamed("Hips"))];
    Transform* leg = humanoid.transforms[size_t(humanoid.fixture.NodeNamed("LeftUpperLeg"))];
    leg->SetLocalRotation(Quaternionf(0.6f, 0, 0, 0.8f));
    SampleAnimation(*humanoid.root, *legacy, 1.25f, 2);
    EXPECT_NEAR(0.25f, spine->GetLocalPosition().x, 1e-5f);
    EXPECT_NEAR(0.25f, spine->GetLocalPosition().z, 1e-5f);
    EXPECT_EQ(1.0f, hips->GetLocalScale().x);
    const Quaternionf q = leg->GetLocalRotation();
    EXPECT_EQ(0.0f, q.x);
    EXPECT_EQ(1.0f, q.w);
    DestroyObjectImmediate(legacy);
}

TEST(SampleAnimation, AGenericClipWithoutMuscleDataResetsAHumanoidToTheDefaultPoseFirst)
{
    Humanoid humanoid;
    AnimationClip* generic = NewAsset<AnimationClip>("Generic");
    generic->SetAnimationType(AnimationClip::kLegacy);
    const AnimationCurve line = Line(0, 0, 1, 1);
    generic->SetCurve("Hips/Spine", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.x", &line);
    generic->SetCurve("Hips/Spine", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.y", &line);
    generic->SetCurve("Hips/Spine", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.z", &line);
    generic->SetAnimationType(AnimationClip::kGeneric);
    ASSERT_EQ(nullptr, generic->GetRuntimeAsset());
    Transform* forearm = humanoid.transforms[size_t(humanoid.fixture.NodeNamed("LeftLowerArm"))];
    Transform* spine = humanoid.transforms[size_t(humanoid.fixture.NodeNamed("Spine"))];
    forearm->SetLocalRotation(Quaternionf(0.6f, 0, 0, 0.8f));
    SampleAnimation(*humanoid.root, *generic, 0.5f, 0);
    const Quaternionf q = forearm->GetLocalRotation();
    EXPECT_NEAR(0.0f, q.x, 1e-5f);
    EXPECT_NEAR(1.0f, std::fabs(q.w), 1e-5f);
    EXPECT_NEAR(0.5f, spine->GetLocalPosition().x, 1e-5f);
    DestroyObjectImmediate(generic);
}
