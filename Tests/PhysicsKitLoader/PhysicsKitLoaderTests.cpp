// The loader's kit through the real kit module (ARDYN_PHYSICS_KIT_MODULE).
// This program does not link Bullet, so whether Bullet is mapped is the
// loader's doing; each test needs a process that has not mapped the kit yet.

#include <dlfcn.h>
#include <link.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "Platform/PhysicsKit/PhysicsKitLoader.h"
#include "Platform/PhysicsKit/PhysicsKitModule.h"
#include "Runtime/Physics/ErrorStream.h"
#include "Runtime/Physics/NovodexAllocator.h"
#include "Tests/Support/ByteTestStream.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/FreshProcess.h"

namespace
{
// Asks the dynamic linker for the objects in this process and loads nothing itself. The name is
// matched as a part of the path, so a bare file name or a prefix such as "libBullet" is enough.
bool Mapped(const char* name)
{
    // dl_iterate_phdr takes a plain function pointer, so the lambda can capture nothing, and both
    // the name and the result travel through its data pointer.
    struct Search
    {
        const char* name;
        bool found;
    } search{name, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data)
        {
            auto* search = static_cast<Search*>(data);
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, search->name) != nullptr)
                search->found = true;
            // Zero continues the walk; any other value would end it.
            return 0;
        },
        &search);
    return search.found;
}

// One match is enough: a single Bullet library in the process already means that something loaded
// it.
bool BulletMapped()
{
    return Mapped("libBullet") || Mapped("libLinearMath");
}

NxMat34 At(float x, float y, float z)
{
    return NxMat34(NxMat33(), NxVec3(x, y, z));
}

// Without a body description the actor is static. The group number goes to the shape and to the
// actor alike, so it selects both the group collision flags and the actor group pair flags in the
// tests below. The result of createActor is returned as it is, and can be null when the kit could
// not be loaded.
NxActor* Box(NxScene& scene, const NxMat34& pose, bool dynamic, NxU16 group = 0,
             const NxVec3& half = NxVec3(0.5f, 0.5f, 0.5f))
{
    NxBoxShapeDesc box;
    box.dimensions = half;
    box.group = group;
    NxBodyDesc body;
    NxActorDesc desc;
    desc.shapes.push_back(&box);
    desc.body = dynamic ? &body : nullptr;
    desc.globalPose = pose;
    desc.group = group;
    return scene.createActor(desc);
}

NxSceneDesc SceneWithGravity(const NxVec3& gravity)
{
    NxSceneDesc desc;
    desc.gravity = gravity;
    // Eight substeps of 1/60 s cover about 0.133 s, so the 0.02 s steps used in these tests fit
    // within the limit.
    desc.maxTimestep = 1.0f / 60;
    desc.maxIter = 8;
    return desc;
}

// Holds the SDK together with the allocator and error stream it points to. A test first calls
// RanInAFreshProcess and returns if that is true, and only then calls Start, because Start must
// happen in a process where the kit is not mapped yet.
class PhysicsKitLoaderTest : public ::testing::Test
{
protected:
    // Each test is about a process that has not mapped the kit: once an
    // earlier test of this process mapped it, the test runs again alone in
    // a child process, and true says so.
    static bool RanInAFreshProcess()
    {
        // Either sign rules this process out: the module file itself or a Bullet library.
        if (!Mapped(ARDYN_PHYSICS_KIT_MODULE_FILE) && !BulletMapped())
            return false;
        if (RunsAloneInAChildProcess())
            return true;
        // Reached when the kit is mapped although no child process took over the test. Returning
        // true still skips the body, whose checks before the load would mean nothing.
        ADD_FAILURE() << "the kit is mapped in a process that has run nothing before";
        return true;
    }
    void TearDown() override
    {
        // The pointer is null when the test ran in a child process or released the SDK itself, so
        // a test that does the latter has to reset it.
        if (sdk != nullptr)
            sdk->release();
    }
    void Start(const std::string& modulePath = ARDYN_PHYSICS_KIT_MODULE)
    {
        // The loader has to be installed before the SDK is created, as NxCreatePhysicsSDK uses the
        // installed kit. The path is a parameter so that a test can name a module that does not
        // exist.
        InstallPhysicsKitLoader(modulePath);
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &errors);
        ASSERT_NE(sdk, nullptr);
    }

    CapturedLog log;
    NovodexAllocator allocator;
    ErrorStream errors;
    NxPhysicsSDK* sdk = nullptr;
};

TEST_F(PhysicsKitLoaderTest, AnEmptyGameNeverMapsBulletAndTheFirstBodyLoadsItAndFallsAtTheGravityGivenBefore)
{
    if (RanInAFreshProcess())
        return;
    Start();
    NxCookingInterface* cooking = NxGetCookingLib(NX_PHYSICS_SDK_VERSION);
    ASSERT_NE(cooking, nullptr);
    EXPECT_TRUE(cooking->NxInitCooking(nullptr, &errors));
    NxControllerManager* controllers = NxCreateControllerManager(&allocator);
    ASSERT_NE(controllers, nullptr);
    // Two scenes with different gravity show later that each one keeps its own value through the
    // load.
    NxScene* inactive = sdk->createScene(SceneWithGravity(NxVec3(0, 0, 0)));
    NxScene* scene = sdk->createScene(SceneWithGravity(NxVec3(0, -9.81f, 0)));
    ASSERT_NE(inactive, nullptr);
    ASSERT_NE(scene, nullptr);
    sdk->setParameter(NX_SKIN_WIDTH, 0.01f);
    // Replaces the -9.81 of the description, so the speed measured after the load tells which of
    // the two values the kit received.
    scene->setGravity(NxVec3(0, -4, 0));
    NxMaterialDesc frictionless;
    ASSERT_NE(scene->createMaterial(frictionless), nullptr);
    // Steps, queries, materials, cooking setup and the controller manager are all used before the
    // first body, and none of them may map the module.
    for (int step = 0; step < 10; ++step)
    {
        scene->simulate(0.02f);
        EXPECT_TRUE(scene->fetchResults());
    }
    NxRaycastHit hit;
    EXPECT_EQ(scene->raycastClosestShape(NxRay(NxVec3(0, 10, 0), NxVec3(0, -1, 0)), NX_ALL_SHAPES, hit),
              nullptr);
    EXPECT_FALSE(scene->raycastAnyShape(NxRay(NxVec3(0, 10, 0), NxVec3(0, -1, 0)), NX_ALL_SHAPES));
    NxShape* found[4];
    EXPECT_EQ(
        scene->overlapAABBShapes(NxBounds3{NxVec3(-9, -9, -9), NxVec3(9, 9, 9)}, NX_ALL_SHAPES, 4, found),
        0u);
    EXPECT_EQ(scene->getNbActors(), 0u);
    EXPECT_EQ(controllers->getNbControllers(), 0u);
    EXPECT_FALSE(IsPhysicsKitModuleLoaded());
    EXPECT_FALSE(Mapped(ARDYN_PHYSICS_KIT_MODULE_FILE));
    EXPECT_FALSE(BulletMapped());

    // The first actor triggers the load. The scene pointer was obtained before it and must keep
    // working afterwards.
    NxActor* body = Box(*scene, At(0, 5, 0), true);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(IsPhysicsKitModuleLoaded());
    EXPECT_TRUE(Mapped(ARDYN_PHYSICS_KIT_MODULE_FILE));
    EXPECT_TRUE(Mapped("libBulletDynamics"));
    EXPECT_EQ(scene->getNbActors(), 1u);
    // The actor list must hold the very pointer that createActor returned, not another object for
    // the same body.
    EXPECT_EQ(scene->getActors()[0], body);
    EXPECT_FLOAT_EQ(sdk->getParameter(NX_SKIN_WIDTH), 0.01f);
    for (int step = 0; step < 10; ++step)
    {
        scene->simulate(0.02f);
        scene->fetchResults();
    }
    // 0.2 s at -4 gives -0.8; the description's -9.81 would give about -1.96.
    EXPECT_NEAR(body->getLinearVelocity().y, -4 * 0.2f, 1e-3f);
    // The inactive scene became the kit's too, without gravity.
    NxActor* resting = Box(*inactive, At(0, 5, 0), true);
    ASSERT_NE(resting, nullptr);
    inactive->simulate(0.02f);
    // An exact comparison is possible because no gravity acts on the body at all.
    EXPECT_EQ(resting->getLinearVelocity().y, 0.0f);
    NxReleaseControllerManager(controllers);
    cooking->NxCloseCooking();
    // The text after << is evaluated only if the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(log.GetLines().empty()) << log.GetLines().front();
}

// Each setter the engine calls before its first body, and what the kit's own
// objects must answer (and do) after the load.
struct KeptSetting
{
    // Shown by SCOPED_TRACE, so that a failure inside a shared check names its setting.
    const char* name;
    // Runs while the kit is not loaded, and must not load it.
    std::function<void(NxPhysicsSDK&, NxScene&)> set;
    // Runs after the load with the same SDK and the same scene reference that set received.
    std::function<void(NxPhysicsSDK&, NxScene&)> check;
};

// Collects the event bits of all callbacks with OR, so comparing the result for equality also
// proves that no other kind of event arrived.
class RecordingContacts : public NxUserContactReport
{
public:
    void onContactNotify(NxContactPair&, NxU32 events) override { received |= events; }
    NxU32 received = 0;
};

// Does nothing when called; the test only compares its address.
class NoTriggers : public NxUserTriggerReport
{
public:
    void onTrigger(NxShape&, NxShape&, NxShapeFlag) override {}
};

TEST_F(PhysicsKitLoaderTest, WhatIsSetBeforeTheLoadIsWhatTheKitsObjectsHoldAfterIt)
{
    if (RanInAFreshProcess())
        return;
    // Static, so that the lambdas in the table can use both objects without capturing them.
    static RecordingContacts contacts;
    static NoTriggers triggers;
    const KeptSetting settings[] = {
        {"parameters",
         [](NxPhysicsSDK& sdk, NxScene&)
         {
             // Parameters belong to the SDK, so these values also hold for the scenes of the other
             // settings when their checks run.
             sdk.setParameter(NX_SKIN_WIDTH, 0.01f);
             sdk.setParameter(NX_CONTINUOUS_CD, 1);
             sdk.setParameter(NX_CCD_EPSILON, 0.02f);
             sdk.setParameter(NX_PARAMETER_98, 0);
             sdk.setParameter(NX_BOUNCE_THRESHOLD, -3);
             sdk.setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 0.04f);
             sdk.setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, 0.09f);
             sdk.setParameter(NX_MAX_ANGULAR_VELOCITY, 9);
         },
         [](NxPhysicsSDK& sdk, NxScene&)
         {
             EXPECT_FLOAT_EQ(sdk.getParameter(NX_SKIN_WIDTH), 0.01f);
             EXPECT_FLOAT_EQ(sdk.getParameter(NX_CONTINUOUS_CD), 1);
             EXPECT_FLOAT_EQ(sdk.getParameter(NX_CCD_EPSILON), 0.02f);
             EXPECT_FLOAT_EQ(sdk.getParameter(NX_PARAMETER_98), 0);
             EXPECT_FLOAT_EQ(sdk.getParameter(NX_BOUNCE_THRESHOLD), -3);
             EXPECT_FLOAT_EQ(sdk.getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED), 0.04f);
             EXPECT_FLOAT_EQ(sdk.getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED), 0.09f);
             EXPECT_FLOAT_EQ(sdk.getParameter(NX_MAX_ANGULAR_VELOCITY), 9);
         }},
        {"gravity", [](NxPhysicsSDK&, NxScene& scene) { scene.setGravity(NxVec3(1, -2, 3)); },
         [](NxPhysicsSDK&, NxScene& scene)
         {
             // The three components differ in size and sign, so swapped axes would be noticed.
             const NxVec3 gravity = scene.getGravity();
             EXPECT_EQ(gravity.x, 1);
             EXPECT_EQ(gravity.y, -2);
             EXPECT_EQ(gravity.z, 3);
         }},
        {"layer collision: group 3 passes through group 5",
         [](NxPhysicsSDK&, NxScene& scene) { scene.setGroupCollisionFlag(5, 3, false); },
         [](NxPhysicsSDK&, NxScene& scene)
         {
             EXPECT_FALSE(scene.getGroupCollisionFlag(3, 5));
             // A neighbouring pair must still collide, which shows that only the one flag was
             // cleared.
             EXPECT_TRUE(scene.getGroupCollisionFlag(3, 4));
             scene.setGravity(NxVec3(0, -10, 0));
             ASSERT_NE(Box(scene, At(0, -1, 0), false, 5, NxVec3(10, 0.5f, 10)), nullptr);
             NxActor* falling = Box(scene, At(0, 2, 0), true, 3);
             // In 1.2 s of free fall the box drops about 7 units, from 2 to about -5. Had it
             // landed, it would rest near 0, as the floor's top is at -0.5.
             for (int step = 0; step < 60; ++step)
                 scene.simulate(0.02f);
             EXPECT_LT(falling->getGlobalPosition().y, -2);
         }},
        {"contact reports of actor groups",
         [](NxPhysicsSDK&, NxScene& scene)
         {
             scene.setActorGroupPairFlags(1, 2, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH);
             // Gives another pair a different flag, so that mixed-up pairs show in the values read
             // back and in the events received.
             scene.setActorGroupPairFlags(2, 2, NX_NOTIFY_ON_TOUCH);
             scene.setUserContactReport(&contacts);
             scene.setUserTriggerReport(&triggers);
         },
         [](NxPhysicsSDK&, NxScene& scene)
         {
             EXPECT_EQ(scene.getActorGroupPairFlags(2, 1),
                       NxU32(NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH));
             EXPECT_EQ(scene.getActorGroupPairFlags(2, 2), NxU32(NX_NOTIFY_ON_TOUCH));
             EXPECT_EQ(scene.getUserTriggerReport(), &triggers);
             EXPECT_EQ(scene.getUserContactReport(), &contacts);
             scene.setGravity(NxVec3(0, -10, 0));
             ASSERT_NE(Box(scene, At(0, -1, 0), false, 2, NxVec3(10, 0.5f, 10)), nullptr);
             Box(scene, At(0, 0.6f, 0), true, 1);
             // The box starts 0.6 above the floor and needs about 0.35 s, so it lands within the
             // 0.4 s simulated here. It then stays down, so no end of touch is reported, and the
             // continuing touch was not requested for groups 1 and 2.
             for (int step = 0; step < 20; ++step)
                 scene.simulate(0.02f);
             EXPECT_EQ(contacts.received, NxU32(NX_NOTIFY_ON_START_TOUCH));
         }},
        {"materials: the default, two made, the first released",
         [](NxPhysicsSDK&, NxScene& scene)
         {
             NxMaterialDesc desc;
             desc.dynamicFriction = desc.staticFriction = 0.6f;
             // Index 0 exists without being created, so its changed values have to be carried over
             // separately from those of new materials.
             scene.getMaterialFromIndex(0)->loadFromDesc(desc);
             desc.restitution = 0.25f;
             NxMaterial* first = scene.createMaterial(desc);
             // The description is reused: the second material also has the friction 0.6 and
             // restitution 0.25 set above.
             desc.flags = NX_MF_DISABLE_FRICTION;
             NxMaterial* second = scene.createMaterial(desc);
             ASSERT_EQ(second->getMaterialIndex(), 2);
             second->setDirOfAnisotropy(NxVec3(0, 1, 0));
             // Adds to the flags already there, so the check expects both of them.
             second->setFlags(second->getFlags() | NX_MF_ANISOTROPIC);
             // Leaves a gap at index 1. Recreating the remaining materials in order would move the
             // second one from 2 to 1, and shapes name their material by index.
             scene.releaseMaterial(*first);
         },
         [](NxPhysicsSDK&, NxScene& scene)
         {
             NxMaterialDesc saved;
             scene.getMaterialFromIndex(0)->saveToDesc(saved);
             EXPECT_FLOAT_EQ(saved.dynamicFriction, 0.6f);
             EXPECT_EQ(scene.getMaterialFromIndex(1), nullptr);
             NxMaterial* second = scene.getMaterialFromIndex(2);
             ASSERT_NE(second, nullptr);
             second->saveToDesc(saved);
             EXPECT_FLOAT_EQ(saved.restitution, 0.25f);
             EXPECT_EQ(saved.flags, NxU32(NX_MF_DISABLE_FRICTION | NX_MF_ANISOTROPIC));
             EXPECT_EQ(saved.dirOfAnisotropy.y, 1);
             // The material must report the scene pointer the caller knows, even though the kit
             // now stands behind it.
             EXPECT_EQ(&second->getScene(), &scene);
             // The kit's scene has the same free index.
             NxMaterial* next = scene.createMaterial(NxMaterialDesc());
             ASSERT_NE(next, nullptr);
             EXPECT_EQ(next->getMaterialIndex(), 1);
             EXPECT_EQ(scene.getMaterialFromIndex(1), next);
         }},
    };
    Start();
    std::vector<NxScene*> scenes;
    for (const KeptSetting& setting : settings)
    {
        // A scene for each setting keeps the checks apart, since they change gravity and add
        // bodies. The position in scenes matches the position in settings.
        scenes.push_back(sdk->createScene(SceneWithGravity(NxVec3(0, -9.81f, 0))));
        ASSERT_NE(scenes.back(), nullptr);
        setting.set(*sdk, *scenes.back());
    }
    // Confirms that none of the setters above loaded the module, without which the checks below
    // would prove nothing.
    ASSERT_FALSE(IsPhysicsKitModuleLoaded());
    // One body in a scene of its own loads the kit for every scene.
    NxScene* trigger = sdk->createScene(SceneWithGravity(NxVec3(0, 0, 0)));
    ASSERT_NE(Box(*trigger, At(0, 0, 0), true), nullptr);
    ASSERT_TRUE(IsPhysicsKitModuleLoaded());
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        SCOPED_TRACE(settings[i].name);
        settings[i].check(*sdk, *scenes[i]);
    }
    EXPECT_TRUE(log.GetLines().empty()) << log.GetLines().front();
}

// Before its load the loader answers, and refuses, as the kit's own SDK and
// empty scene do: the same transcript from both, errors included.
std::string EmptyKitTranscript(NxPhysicsSDK& sdk, CapturedLog& log)
{
    std::ostringstream out;
    // Starts from the current length, because the caller passes the same log for both transcripts
    // and the second must not count the errors of the first.
    size_t errorsBefore = log.GetLines().size();
    // The answer is an argument, so the call under test has already run when the body counts the
    // new log lines. The number of errors is thus written next to the call that caused them.
    const auto line = [&](const char* call, auto answer)
    {
        const size_t errors = log.GetLines().size() - errorsBefore;
        errorsBefore = log.GetLines().size();
        out << call << " -> " << answer << " (" << errors << " logged)\n";
    };
    for (int parameter : {1, 2, 3, 4, 7, 8, 73, 98, 127, 128, -1})
        line("getParameter", sdk.getParameter(NxParameter(parameter)));
    line("setParameter skin NaN", sdk.setParameter(NX_SKIN_WIDTH, NAN));
    line("setParameter skin -1", sdk.setParameter(NX_SKIN_WIDTH, -1));
    line("setParameter 200", sdk.setParameter(NxParameter(200), 1));
    line("setParameter bounce -1", sdk.setParameter(NX_BOUNCE_THRESHOLD, -1));
    line("getParameter bounce", sdk.getParameter(NX_BOUNCE_THRESHOLD));
    // Pointers are written only as null or not null, since addresses would make the two
    // transcripts differ.
    line("createScene NaN gravity", sdk.createScene(SceneWithGravity(NxVec3(0, NAN, 0))) != nullptr);
    NxScene& scene = *sdk.createScene(SceneWithGravity(NxVec3(0, -9.81f, 0)));
    line("getGravity", scene.getGravity().y);
    scene.setGravity(NxVec3(INFINITY, 0, 0));
    // The setter returns nothing, so the value read back shows whether infinity was refused.
    line("setGravity inf", scene.getGravity().y);
    scene.simulate(-1);
    // simulate gives no answer either; the constant 0 is a filler, and the number of logged errors
    // is what gets compared.
    line("simulate -1", 0);
    scene.simulate(NAN);
    line("simulate NaN", 0);
    scene.simulate(0.02f);
    line("simulate 0.02", scene.fetchResults());
    scene.setGroupCollisionFlag(40, 1, false);
    line("setGroupCollisionFlag 40", scene.getGroupCollisionFlag(40, 1));
    line("getGroupCollisionFlag 1 2", scene.getGroupCollisionFlag(1, 2));
    scene.setGroupCollisionFlag(2, 1, false);
    line("setGroupCollisionFlag 2 1 off", scene.getGroupCollisionFlag(1, 2));
    line("getActorGroupPairFlags", scene.getActorGroupPairFlags(1, 2));
    scene.setActorGroupPairFlags(2, 1, 6);
    line("setActorGroupPairFlags", scene.getActorGroupPairFlags(1, 2));
    NxRaycastHit hit;
    line("raycastClosestShape",
         scene.raycastClosestShape(NxRay(NxVec3(0, 1, 0), NxVec3(0, -1, 0)), NX_ALL_SHAPES, hit) != nullptr);
    // The direction has length 3 instead of 1, so this compares how both kits treat a ray that is
    // not normalized.
    line("raycastClosestShape bad ray",
         scene.raycastClosestShape(NxRay(NxVec3(0, 1, 0), NxVec3(0, -3, 0)), NX_ALL_SHAPES, hit) != nullptr);
    line("raycastAnyShape", scene.raycastAnyShape(NxRay(NxVec3(0, 1, 0), NxVec3(0, -1, 0)), NX_ALL_SHAPES));
    NxShape* shapes[2];
    line("overlapAABBShapes",
         scene.overlapAABBShapes(NxBounds3{NxVec3(-1, -1, -1), NxVec3(1, 1, 1)}, NX_ALL_SHAPES, 2, shapes));
    line("overlapAABBShapes NaN",
         scene.overlapAABBShapes(NxBounds3{NxVec3(NAN, -1, -1), NxVec3(1, 1, 1)}, NX_ALL_SHAPES, 2, shapes));
    line("getNbActors", scene.getNbActors());
    line("getActors", scene.getActors() != nullptr);
    line("getNbJoints", scene.getNbJoints());
    line("getNbCloths", scene.getNbCloths());
    line("getCloths", scene.getCloths() != nullptr);
    line("reports", scene.getUserContactReport() == nullptr && scene.getUserTriggerReport() == nullptr &&
                        scene.getUserNotify() == nullptr);
    NxMaterialDesc saved;
    scene.getMaterialFromIndex(0)->saveToDesc(saved);
    line("default material friction", saved.dynamicFriction);
    line("material 1", scene.getMaterialFromIndex(1) != nullptr);
    NxMaterialDesc bad;
    bad.restitution = 2;
    NxMaterial* first = scene.createMaterial(bad);
    first->saveToDesc(saved);
    // Joins the index and the stored restitution in one answer, which shows what became of the
    // value 2.
    line("createMaterial restitution 2",
         std::to_string(first->getMaterialIndex()) + " " + std::to_string(saved.restitution));
    scene.releaseMaterial(*scene.getMaterialFromIndex(0));
    line("releaseMaterial 0", scene.getMaterialFromIndex(0) != nullptr);
    NxMaterial* second = scene.createMaterial(NxMaterialDesc());
    line("createMaterial", second->getMaterialIndex());
    scene.releaseMaterial(*first);
    line("releaseMaterial 1", scene.getMaterialFromIndex(1) != nullptr);
    // Index 1 has just been released while the second material lives on, so this compares how both
    // kits pick a free index.
    line("createMaterial again", scene.createMaterial(NxMaterialDesc())->getMaterialIndex());
    second->setDirOfAnisotropy(NxVec3(NAN, 0, 0));
    line("setDirOfAnisotropy NaN", second->getDirOfAnisotropy().x);
    second->setFlags(NX_MF_ANISOTROPIC);
    line("setFlags", second->getFlags());
    return out.str();
}

TEST_F(PhysicsKitLoaderTest, BeforeItsLoadItAnswersAndRefusesAsTheKitsOwnEmptySceneDoes)
{
    if (RanInAFreshProcess())
        return;
    Start();
    const std::string loader = EmptyKitTranscript(*sdk, log);
    EXPECT_FALSE(IsPhysicsKitModuleLoaded());
    sdk->release();
    // Keeps TearDown from releasing the SDK a second time.
    sdk = nullptr;

    // Opens the module directly, past the loader. RTLD_NOW resolves its functions at once, so a
    // missing symbol fails here and not in a later call. The module stays mapped afterwards, so a
    // test that follows in this process has to run in a child.
    void* module = dlopen(ARDYN_PHYSICS_KIT_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto entry = reinterpret_cast<PhysicsKitModuleEntry>(dlsym(module, ARDYN_PHYSICS_KIT_MODULE_ENTRY));
    ASSERT_NE(entry, nullptr);
    // The module gets the functions for allocating and freeing memory from its host through this
    // table.
    const PhysicsKitModuleHost host = {MallocWithLabel, FreeWithLabel};
    const NxPhysicsKit* kit = entry(&host);
    ASSERT_NE(kit, nullptr);
    NxPhysicsSDK* own = kit->createSDK(NX_PHYSICS_SDK_VERSION, &allocator, &errors, NxPhysicsSDKDesc());
    ASSERT_NE(own, nullptr);
    const std::string kitAnswers = EmptyKitTranscript(*own, log);
    own->release();
    // Comparing the whole text covers each answer, its error count and the order of the calls.
    EXPECT_EQ(loader, kitAnswers);
}

TEST_F(PhysicsKitLoaderTest, CookedMeshesAndControllersLoadTheKitAndWorkInItsScenes)
{
    if (RanInAFreshProcess())
        return;
    Start();
    NxCookingInterface* cooking = NxGetCookingLib(NX_PHYSICS_SDK_VERSION);
    cooking->NxInitCooking(nullptr, &errors);
    NxScene* scene = sdk->createScene(SceneWithGravity(NxVec3(0, -9.81f, 0)));
    NxControllerManager* controllers = NxCreateControllerManager(&allocator);
    // The corners of a 2 by 2 square at y = 0.
    const std::vector<float> points = {-1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1};
    // Both triangles are wound so that their normals point up, towards the ray and the controller
    // that come from above.
    const std::vector<NxU32> triangles = {0, 2, 1, 0, 3, 2};
    NxTriangleMeshDesc desc;
    desc.numVertices = 4;
    desc.numTriangles = 2;
    // The description only points to the vectors, so they have to outlive the cooking call.
    desc.points = points.data();
    desc.triangles = triangles.data();
    ByteTestStream stream;
    ASSERT_TRUE(cooking->NxCookTriangleMesh(desc, stream));
    // Cooking needs the real kit, so it causes the load before any actor exists.
    EXPECT_TRUE(IsPhysicsKitModuleLoaded());
    // Reads back what the cooking call has just written to the same stream.
    NxTriangleMesh* mesh = sdk->createTriangleMesh(stream);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getTriangleCount(), 2u);
    NxTriangleMeshShapeDesc ground;
    ground.meshData = mesh;
    NxActorDesc groundDesc;
    groundDesc.shapes.push_back(&ground);
    ASSERT_NE(scene->createActor(groundDesc), nullptr);
    NxRaycastHit hit;
    EXPECT_NE(scene->raycastClosestShape(NxRay(NxVec3(0, 5, 0), NxVec3(0, -1, 0)), NX_ALL_SHAPES, hit),
              nullptr);
    // From y = 5 straight down to the mesh at y = 0.
    EXPECT_NEAR(hit.distance, 5, 1e-4f);

    NxCapsuleControllerDesc capsule;
    capsule.position = NxExtendedVec3(0, 2, 0);
    capsule.radius = 0.5f;
    capsule.height = 1;
    NxController* controller = controllers->createController(scene, capsule);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controllers->getNbControllers(), 1u);
    // The ground and the actor that the controller brings with it.
    EXPECT_EQ(scene->getNbActors(), 2u);
    NxU32 flags = 0;
    // Moving the centre from 2 down by 3 would put it at -1, below the ground, so the mesh has to
    // stop the capsule and the down flag must be set.
    controller->move(NxVec3(0, -3, 0), 0xffffffff, 0.001f, flags);
    EXPECT_NE(flags & NXCC_COLLISION_DOWN, 0u);
    controllers->releaseController(*controller);
    NxReleaseControllerManager(controllers);
    cooking->NxCloseCooking();
    EXPECT_TRUE(log.GetLines().empty()) << log.GetLines().front();
}

TEST_F(PhysicsKitLoaderTest, AModuleThatCannotBeLoadedIsLoggedOnceAndTheKitStaysEmpty)
{
    if (RanInAFreshProcess())
        return;
    // The path is derived from the real one, so it is well formed but names no module; the log is
    // searched for it below.
    const std::string missing = std::string(ARDYN_PHYSICS_KIT_MODULE) + ".missing";
    Start(missing);
    NxScene* scene = sdk->createScene(SceneWithGravity(NxVec3(0, -9.81f, 0)));
    ASSERT_NE(scene, nullptr);
    scene->setGravity(NxVec3(0, -4, 0));
    EXPECT_EQ(Box(*scene, At(0, 5, 0), true), nullptr);
    // A static actor needs the module just as a dynamic one does, so this is a second attempt
    // after a failed load.
    EXPECT_EQ(Box(*scene, At(0, 5, 0), false), nullptr);
    NxCookingInterface* cooking = NxGetCookingLib(NX_PHYSICS_SDK_VERSION);
    EXPECT_TRUE(cooking->NxInitCooking(nullptr, &errors));
    NxConvexMeshDesc hull;
    const std::vector<float> points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    hull.numVertices = 4;
    hull.points = points.data();
    hull.flags = NX_CF_COMPUTE_CONVEX;
    ByteTestStream stream;
    // Cooking and the controller below are further attempts. Each reports failure through its own
    // result and must not add another line to the log.
    EXPECT_FALSE(cooking->NxCookConvexMesh(hull, stream));
    NxControllerManager* controllers = NxCreateControllerManager(&allocator);
    NxCapsuleControllerDesc capsule;
    capsule.radius = 0.5f;
    capsule.height = 1;
    EXPECT_EQ(controllers->createController(scene, capsule), nullptr);
    NxReleaseControllerManager(controllers);

    EXPECT_EQ(log.Count("Couldn't load physics"), 1);
    EXPECT_EQ(log.Count(missing), 1);
    // Together with the two counts above this means that one single line holds both the message
    // and the path.
    EXPECT_EQ(log.GetLines().size(), 1u);
    EXPECT_FALSE(IsPhysicsKitModuleLoaded());
    // Still the empty kit, answering with what it was given.
    EXPECT_EQ(scene->getGravity().y, -4);
    scene->simulate(0.02f);
    EXPECT_TRUE(scene->fetchResults());
    EXPECT_EQ(scene->getNbActors(), 0u);
    EXPECT_FALSE(scene->raycastAnyShape(NxRay(NxVec3(0, 1, 0), NxVec3(0, -1, 0)), NX_ALL_SHAPES));
    NxMaterial* material = scene->createMaterial(NxMaterialDesc());
    ASSERT_NE(material, nullptr);
    // The default material holds index 0, so the first one created gets 1, as in the real kit.
    EXPECT_EQ(material->getMaterialIndex(), 1);
    EXPECT_FALSE(BulletMapped());
}
} // namespace
