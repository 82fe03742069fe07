/*
 * Steps the kit's scenes from player loop hooks and turns the results into transforms and
 * messages. Class initialisation fills one shared state with the SDK and the scenes, and the hooks
 * forward to the manager object. A fixed step saves the old body poses, simulates, writes the new
 * poses to the transforms and then sends the messages that the report objects only recorded while
 * the kit was stepping. Between fixed steps, interpolation overwrites the transforms with
 * in-between poses, and a separate hook puts them back to the actors' poses. Cloths live in scenes
 * of their own, stepped at the frame's end, as jobs where possible.
 */
#include "Runtime/Physics/PhysicsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Player/ModuleInterfaces/SkinnedMeshes.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/IPhysics.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Physics/ErrorStream.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/NovodexAllocator.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsRaycast.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/GlobalCallbacks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/RenameTables.h"

namespace
{
const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);
// Stands in for an infinite ray length, so that the kit is handed a finite distance.
const float kLargestFloat = std::numeric_limits<float>::max();

// The module state, alive between the class's initialisation and clean-up.
struct PhysicsModuleState
{
    // Null when the kit failed to load. The hooks are installed even then, so the code they reach
    // has to test this pointer or the scene.
    NxPhysicsSDK* sdk = nullptr;
    NxCookingInterface* cooking = nullptr;
    NxScene* scene = nullptr;
    // Outlives the main scene: RecreateSceneIfEmpty leaves it alone, and CreateScenes makes it
    // only when it is null.
    NxScene* inactiveScene = nullptr;
    // The number of slots is set by CreateScenes. A slot stays null until GetClothScene needs it,
    // and BeginClothUpdate empties it again once its scene has no cloth left.
    std::vector<NxScene*> clothScenes;
    ErrorStream* errorStream = nullptr;
    NovodexAllocator* allocator = nullptr;
    PhysicsModule* module = nullptr;
};
PhysicsModuleState gState;

// The common starting point of the main, inactive and cloth scenes. A change here reaches all
// three kinds, except for the fields that CreateScenes and CreateClothScene override.
NxSceneDesc MakeSceneDesc()
{
    NxSceneDesc desc;
    desc.gravity = NxVec3(0, -9.81f, 0);
    desc.maxTimestep = 1.0f / 60.0f;
    desc.maxIter = 8;
    desc.flags = NX_SF_SIMULATE_SEPARATE_THREAD;
    desc.simThreadPriority = desc.workerThreadPriority = desc.backgroundThreadPriority = 2;
    desc.subdivisionLevel = 5;
    desc.staticStructure = 4;
    desc.dynamicTreeRebuildRateHint = 100;
    desc.reservedBeforeBatchSize = -0.2f;
    desc.solverBatchSize = 32;
    desc.internalThreadCount = 0;
    desc.backgroundThreadCount = 0;
    return desc;
}

// Runs at class initialisation and again from RecreateSceneIfEmpty. The previous main scene must
// have been released by then, because its pointer is simply overwritten.
void CreateScenes()
{
    const NxSceneDesc desc = MakeSceneDesc();
    if (gState.inactiveScene == nullptr)
    {
        NxSceneDesc inactive = desc;
        inactive.gravity = NxVec3(0, 0, 0);
        gState.inactiveScene = gState.sdk->createScene(inactive);
    }
    gState.scene = gState.sdk->createScene(desc);
    if (gState.scene == nullptr)
        return;
    gState.scene->setGravity(NxVec3(0, -9.81f, 0));
    // Sets the slots to null without releasing what they held, so existing cloth scenes must go
    // through ReleaseClothScenes first.
    gState.clothScenes.assign(size_t(ClothSceneSlotCount(GetAvailableProcessorCount())), nullptr);
    // Group 1 reports start and end of touch, group 2 also every step of it;
    // a pair reports as much as either side asks.
    const NxU32 reports[3] = {0, 6, 14};
    // For example, group 0 against group 1 gives 0 | 6 = 6, and group 1 against group 2 gives 6 |
    // 14 = 14. The bits are those ProcessMessages tests: 2 for enter, 4 for exit, 8 for stay. The
    // row numbers are the values ContactReportGroup returns.
    for (NxU16 i = 0; i < 3; ++i)
        for (NxU16 j = 0; j < 3; ++j)
            gState.scene->setActorGroupPairFlags(i, j, reports[i] | reports[j]);
    // One descriptor serves for two materials. The flag is set after the first was made, so only
    // the second is without friction.
    NxMaterialDesc frictionless;
    gState.scene->createMaterial(frictionless);
    frictionless.flags = NX_MF_DISABLE_FRICTION;
    gState.scene->createMaterial(frictionless);
}

// Keeps the number of slots, so GetClothScene can fill them again afterwards.
void ReleaseClothScenes()
{
    for (NxScene*& scene : gState.clothScenes)
    {
        if (scene != nullptr)
            gState.sdk->releaseScene(*scene);
        scene = nullptr;
    }
}

// The hooks are installed at class initialisation, independently of the manager object, so this
// one and those below look the manager up on every call and do nothing without it.
void FixedUpdateHook()
{
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->FixedUpdate();
}

void ResetInterpolatedTransformsHook()
{
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->ResetInterpolatedTransforms();
}

void InterpolateHook()
{
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->Interpolate();
}

// Begin and end run back to back, so the calling thread waits for the cloth jobs here and none is
// still running when the hook returns.
void ClothHook()
{
    if (PhysicsManager* manager = GetPhysicsManager())
    {
        manager->BeginClothUpdate();
        manager->EndClothUpdate();
    }
}

void UpdateWhilePausedHook()
{
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->UpdateWhilePaused();
}

const TimeManager* GetTime()
{
    return static_cast<const TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
}

// Copies the pointers out, so a caller's loop does not walk the kit's own array while it calls
// into the actors.
std::vector<NxActor*> GetSceneActors(NxScene& scene)
{
    NxActor** actors = scene.getActors();
    return std::vector<NxActor*>(actors, actors + scene.getNbActors());
}

Transform* TransformOf(Rigidbody& body)
{
    Ardyn::GameObject* gameObject = body.GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

// Must run before simulate: the pose saved here is the one from before the step, where the blend
// in InterpolateBodies starts. Mode 2 extrapolates from the actor's current pose and needs nothing
// saved.
void StoreInterpolationPoses(List<RigidbodyInterpolationInfo>& list)
{
    for (auto* node = list.front(); node != nullptr && node != list.end(); node = node->GetNext())
    {
        RigidbodyInterpolationInfo& info = *node->GetOwner();
        // A teleport holds off interpolation only until the next fixed step, which starts from the
        // new place.
        info.teleported = 0;
        NxActor* actor = info.body->GetActor();
        if (info.body->GetInterpolation() == 1 && actor != nullptr)
        {
            info.position = FromKit(actor->getGlobalPosition());
            info.rotation = FromKit(actor->getGlobalOrientationQuat());
        }
    }
}

// Parents are shallower than their children, so each child is set to its
// own pose after its parent moved it.
void WriteBackBodies(List<Rigidbody>* lists, int count)
{
    for (int depth = 0; depth < count; ++depth)
    {
        List<Rigidbody>& list = lists[depth];
        for (auto* node = list.front(); node != nullptr && node != list.end(); node = node->GetNext())
        {
            Rigidbody& body = *node->GetOwner();
            NxActor* actor = body.GetActor();
            Transform* transform = TransformOf(body);
            // A sleeping actor has not moved, so its transform is left alone and no change is
            // announced. A body that answers true to GetPoseFromTransform is not overwritten with
            // the actor's pose either.
            if (actor == nullptr || transform == nullptr || actor->isSleeping() ||
                body.GetPoseFromTransform())
                continue;
            transform->SetPositionAndRotationNormalized(FromKit(actor->getGlobalPosition()),
                                                        FromKit(actor->getGlobalOrientationQuat()));
            Ardyn::GameObject* gameObject = body.GetGameObject();
            if (gameObject != nullptr &&
                (gameObject->GetEventMask() & Ardyn::GameObject::kDidVelocityChangeEventMask) != 0)
            {
                // The message carries the address of this local, so a handler may use it only
                // during the call and has to copy the value to keep it.
                Vector3f velocity = FromKit(actor->getLinearVelocity());
                MessageData data;
                data.SetPointer(&velocity, MessageData::kMessageDataVelocity);
                gameObject->SendMessage(kDidVelocityChange, data);
            }
        }
    }
}

// Undoes what InterpolateBodies showed, so that code running in the fixed step sees the simulated
// poses. It sends no notification, because the body itself did not move.
void ResetInterpolatedBodies(List<RigidbodyInterpolationInfo>& list)
{
    for (auto* node = list.front(); node != nullptr && node != list.end(); node = node->GetNext())
    {
        Rigidbody& body = *node->GetOwner()->body;
        NxActor* actor = body.GetActor();
        Transform* transform = TransformOf(body);
        if (actor == nullptr || transform == nullptr || actor->isSleeping())
            continue;
        transform->SetPositionAndRotationWithoutNotification(FromKit(actor->getGlobalPosition()),
                                                             FromKit(actor->getGlobalOrientationQuat()));
    }
}

// Here t is the time in seconds since the last fixed step and a is that time as a fraction of a
// step. Mode 2 runs ahead of the actor's pose by t; mode 1 blends from the saved pose to the
// actor's pose by a. Other modes leave the transform as it is.
void InterpolateBodies(List<RigidbodyInterpolationInfo>& list, float t, float a)
{
    for (auto* node = list.front(); node != nullptr && node != list.end(); node = node->GetNext())
    {
        RigidbodyInterpolationInfo& info = *node->GetOwner();
        Rigidbody& body = *info.body;
        NxActor* actor = body.GetActor();
        Transform* transform = TransformOf(body);
        // Blending a teleported body would draw it somewhere between its old and new places, so it
        // is skipped until StoreInterpolationPoses clears the mark.
        if (info.teleported != 0 || actor == nullptr || transform == nullptr || actor->isSleeping())
            continue;
        const Vector3f position = FromKit(actor->getGlobalPosition());
        const Quaternionf orientation = FromKit(actor->getGlobalOrientationQuat());
        if (body.GetInterpolation() == 2)
        {
            const Vector3f w = FromKit(actor->getAngularVelocity());
            const float speed = Magnitude(w);
            Quaternionf delta(0, 0, 0, 1);
            // Below this speed the rotation is left out, which also keeps the division by speed
            // away from zero.
            if (speed > 1e-5f)
            {
                // Builds the rotation by speed * t about the direction of w. At 2 rad/s and t =
                // 0.01 the angle is 0.02, so half is 0.01; the vector part gets length sin(0.01)
                // and the scalar part is cos(0.01). Dividing by speed turns w into a unit axis in
                // the same step.
                const float half = speed * t * 0.5f;
                const Vector3f axis = w * (std::sin(half) / speed);
                delta = Quaternionf(axis.x, axis.y, axis.z, std::cos(half));
                const float length = Magnitude(delta);
                delta = length < 1e-5f ? Quaternionf(0, 0, 0, 1) : delta * (1.0f / length);
            }
            // The angular velocity is in world space, so delta stands on the left and turns the
            // body after its own orientation has been applied.
            transform->SetPositionAndRotationNormalized(position + FromKit(actor->getLinearVelocity()) * t,
                                                        delta * orientation);
        }
        else if (body.GetInterpolation() == 1)
        {
            Quaternionf rotation;
            Slerp(rotation, info.rotation, orientation, a);
            // With a = 0.25 the position is a quarter of the actor's and three quarters of the
            // saved one. The body on screen therefore trails the simulation by up to one fixed
            // step, but never runs past a simulated pose.
            transform->SetPositionAndRotationNormalized(position * a + info.position * (1 - a), rotation);
        }
    }
}
} // namespace

// The stay bit is tested first because group 2 also reports start and end. A mask with both bits
// gives 2, and one with neither gives 0, which asks for no reports.
NxU16 ContactReportGroup(uint32_t eventMask)
{
    if (eventMask & Ardyn::GameObject::kCollisionStayEventMask)
        return 2;
    if (eventMask & Ardyn::GameObject::kCollisionEnterExitEventMask)
        return 1;
    return 0;
}

PhysicsManager* GetPhysicsManager()
{
    return static_cast<PhysicsManager*>(GetManagerPtrByIndex(kPhysicsManagerSlot));
}

NxPhysicsSDK* GetPhysicsSDK()
{
    return gState.sdk;
}

NxCookingInterface* GetPhysicsCooking()
{
    return gState.cooking;
}

// Null without the kit. RecreateSceneIfEmpty replaces the scene, so the pointer must not be kept
// across a level unload.
NxScene* GetPhysicsScene()
{
    return gState.scene;
}

NxScene* GetInactivePhysicsScene()
{
    return gState.inactiveScene;
}

// One processor gives 1 slot, two give 8, four give 16, and eight or more give 32.
int ClothSceneSlotCount(int processorCount)
{
    if (processorCount < 2)
        return 1;
    return std::min(4 * processorCount, 32);
}

size_t GetClothSceneSlotCount()
{
    return gState.clothScenes.size();
}

// Null means either that the slot is out of range or that it has no scene at the moment.
NxScene* GetClothSceneInSlot(size_t slot)
{
    return slot < gState.clothScenes.size() ? gState.clothScenes[slot] : nullptr;
}

namespace
{
// The step limit is raised from 1/60 to a whole second because StepClothScene hands over a full
// averaged frame at once. The gravity set here is only a start; StepClothScene replaces it before
// it simulates.
NxScene* CreateClothScene()
{
    NxSceneDesc desc = MakeSceneDesc();
    desc.maxTimestep = 1.0f;
    desc.maxIter = 8;
    NxScene* scene = gState.sdk->createScene(desc);
    if (scene != nullptr)
        scene->setGravity(NxVec3(0, -9.81f, 0));
    return scene;
}

// Measures a scene by its particles rather than its cloths, so one dense cloth weighs as much as
// several coarse ones.
NxU32 ClothLoad(NxScene& scene)
{
    NxCloth** cloths = scene.getCloths();
    NxU32 load = 0;
    for (NxU32 i = 0; i < scene.getNbCloths(); ++i)
        load += cloths[i]->getNumberOfParticles();
    return load;
}
} // namespace

// Spreads cloths over the slots. A scene without cloths or particles is taken at once, and missing
// scenes are created on the way, so cloths share a scene only when no slot is free. After that the
// smallest load wins: of 300, 120 and 500 particles, the scene with 120. Equal loads keep the
// earlier slot. The result is null without the kit, or when there is no slot or no scene could be
// made.
NxScene* PhysicsManager::GetClothScene()
{
    if (gState.sdk == nullptr)
        return nullptr;
    NxScene* best = nullptr;
    NxU32 bestLoad = 0;
    for (NxScene*& slot : gState.clothScenes)
    {
        if (slot == nullptr)
            slot = CreateClothScene();
        if (slot == nullptr)
            continue;
        if (slot->getNbCloths() == 0)
            return slot;
        const NxU32 load = ClothLoad(*slot);
        if (load == 0)
            return slot;
        if (best == nullptr || load < bestLoad)
        {
            best = slot;
            bestLoad = load;
        }
    }
    return best;
}

void PhysicsManager::BeginClothUpdate()
{
    const TimeManager* time = GetTime();
    const float delta = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // The first frame sets the average and later ones move it by a hundredth: an average of 0.02
    // and a frame of 0.03 give 0.0201. One slow frame therefore hardly changes the step length of
    // the cloths. It is updated before the jobs start, since they read it.
    m_AverageFrameTime = m_AverageFrameTime == 0 ? delta : m_AverageFrameTime * 0.99f + delta * 0.01f;
    if (gState.clothScenes.empty())
        return;
    m_ClothSkinnedMeshes.clear();
    // Skinning comes before the cloth steps are submitted. The collected meshes wait in the list
    // until EndClothUpdate copies their vertices.
    GetSkinnedMeshes().UpdateSkinnedMeshes(0, &m_ClothSkinnedMeshes);
    JobScheduler* scheduler = GetJobScheduler();
    m_ClothJobGroup = scheduler != nullptr ? scheduler->BeginGroup(int(gState.clothScenes.size())) : -1;
    for (NxScene*& slot : gState.clothScenes)
    {
        if (slot == nullptr)
            continue;
        // An empty scene is dropped here instead of being stepped. The slot must become null,
        // because GetClothScene takes any other value for a live scene.
        if (slot->getNbCloths() == 0)
        {
            gState.sdk->releaseScene(*slot);
            slot = nullptr;
            continue;
        }
        // Without a free group the step runs here and now.
        if (m_ClothJobGroup >= 0)
            scheduler->SubmitJob(m_ClothJobGroup, &PhysicsManager::StepClothScene, slot, nullptr);
        else
            StepClothScene(slot);
    }
}

// May run on a worker thread, several scenes at once. It changes only its own scene and that
// scene's cloths, and just reads the manager and the time, which stay put because ClothHook waits
// for the jobs.
uintptr_t PhysicsManager::StepClothScene(void* userData)
{
    NxScene& scene = *static_cast<NxScene*>(userData);
    const PhysicsManager* manager = GetPhysicsManager();
    const TimeManager* time = GetTime();
    if (manager == nullptr || time == nullptr)
        return 0;
    const float frame = manager->m_AverageFrameTime;
    // A frame of no length moves nothing.
    if (!(frame > 0) || !std::isfinite(frame))
        return 0;
    // Makes one step add the velocity of one fixed step, whatever the frame length. With a fixed
    // step of 0.02 and a frame of 0.01, k is 2: gravity becomes -19.62, and 19.62 * 0.01 equals
    // 9.81 * 0.02.
    const float k = time->GetFixedDeltaTime() / frame;
    const Vector3f gravity = manager->m_Gravity * k;
    scene.setGravity(NxVec3(gravity.x, gravity.y, gravity.z));
    NxCloth** listed = scene.getCloths();
    const std::vector<NxCloth*> cloths(listed, listed + scene.getNbCloths());
    for (NxCloth* cloth : cloths)
    {
        const NxVec3 acceleration = cloth->getExternalAcceleration();
        cloth->setExternalAcceleration(NxVec3(acceleration.x * k, acceleration.y * k, acceleration.z * k));
    }
    scene.simulate(frame);
    scene.fetchResults();
    // Comes after fetchResults, so the components read the finished step. It runs on the same
    // thread as the step, possibly a worker.
    for (NxCloth* cloth : cloths)
        if (cloth->userData != nullptr)
            static_cast<Ardyn::Cloth*>(cloth->userData)->OnClothSceneStepped();
    return 0;
}

void PhysicsManager::EndClothUpdate()
{
    // The group is -1 when the steps ran directly in BeginClothUpdate or there were no slots, and
    // then there is nothing to wait for. Resetting it keeps a finished group from being waited for
    // twice.
    if (m_ClothJobGroup >= 0)
    {
        if (JobScheduler* scheduler = GetJobScheduler())
            scheduler->WaitForGroup(m_ClothJobGroup);
        m_ClothJobGroup = -1;
    }
    if (!m_ClothSkinnedMeshes.empty())
        GetSkinnedMeshes().CopySkinnedVerticesToVBO(m_ClothSkinnedMeshes);
    m_ClothSkinnedMeshes.clear();
    // Every buffer handed over so far has had its step.
    ++m_ClothUpdateCount;
}

// A shape without an owner gives a null collider, while the other fields are still filled in.
void ConvertRaycastHit(const NxRaycastHit& kitHit, RaycastHit& hit)
{
    hit.point = Vector3f(kitHit.worldImpact.x, kitHit.worldImpact.y, kitHit.worldImpact.z);
    hit.normal = Vector3f(kitHit.worldNormal.x, kitHit.worldNormal.y, kitHit.worldNormal.z);
    hit.faceID = kitHit.faceID;
    hit.distance = kitHit.distance;
    hit.barycentricU = kitHit.u;
    hit.barycentricV = kitHit.v;
    hit.collider = kitHit.shape != nullptr ? static_cast<Collider*>(kitHit.shape->userData) : nullptr;
}

// The error stream and the allocator come first because the SDK is created with them. A missing
// SDK or cooking library is logged and start-up goes on: the pointer stays null and the physics
// calls turn into no-ops.
void PhysicsManager::InitializeClass()
{
    // Data saved under the misspelt name is still read into the field that Transfer calls
    // m_BounceThreshold.
    RegisterFieldRename("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    InstallPhysicsRaycast();
    gState.module = ARDYN_NEW(PhysicsModule, kMemPhysics)();
    SetIPhysics(gState.module);
    gState.errorStream = ARDYN_NEW(ErrorStream, kMemPhysics)();
    gState.allocator = ARDYN_NEW(NovodexAllocator, kMemPhysics)();
    gState.sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, gState.allocator, gState.errorStream);
    if (gState.sdk == nullptr)
        LogMessage("Couldn't load physics", 0, "", 0, 0x8011, 0, 0);
    gState.cooking = NxGetCookingLib(NX_PHYSICS_SDK_VERSION);
    if (gState.cooking == nullptr || !gState.cooking->NxInitCooking(nullptr, gState.errorStream))
    {
        LogMessage("Couldn't load physics ", 0, "", 0, 0x8011, 0, 0);
        // Null also covers a library that was found but did not initialise, so users of
        // GetPhysicsCooking have one test to make and CleanupClass does not close what never
        // opened.
        gState.cooking = nullptr;
    }
    if (gState.sdk != nullptr)
    {
        gState.sdk->setParameter(NX_PARAMETER_98, 0);
        CreateScenes();
        CreateControllerManager();
    }
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.physicsFixedStep = FixedUpdateHook;
    hooks.physicsBeforeFirstFixedStep = ResetInterpolatedTransformsHook;
    hooks.physicsInterpolate = InterpolateHook;
    hooks.physicsTimeStopped = UpdateWhilePausedHook;
    hooks.physicsFrameEnd = ClothHook;
    // Runs once a level's objects are gone, the time when the scene can be empty and cheap to
    // replace.
    GetGlobalCallbacks().arrays[kAfterLevelObjectsUnloadedCallbacks].Register(
        &PhysicsManager::RecreateSceneIfEmpty);
}

// Takes things down against the order of creation. Whatever lives in a scene goes before the
// scene, the scenes before the SDK, and the error stream and allocator last, because the SDK uses
// both until it is released.
void PhysicsManager::CleanupClass()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // A hook is cleared only if it is still the one installed here, so another owner's function
    // stays in place.
    if (hooks.physicsFixedStep == FixedUpdateHook)
        hooks.physicsFixedStep = nullptr;
    if (hooks.physicsBeforeFirstFixedStep == ResetInterpolatedTransformsHook)
        hooks.physicsBeforeFirstFixedStep = nullptr;
    if (hooks.physicsInterpolate == InterpolateHook)
        hooks.physicsInterpolate = nullptr;
    if (hooks.physicsTimeStopped == UpdateWhilePausedHook)
        hooks.physicsTimeStopped = nullptr;
    if (hooks.physicsFrameEnd == ClothHook)
        hooks.physicsFrameEnd = nullptr;
    GetGlobalCallbacks().arrays[kAfterLevelObjectsUnloadedCallbacks].Unregister(
        &PhysicsManager::RecreateSceneIfEmpty);
    UninstallPhysicsRaycast();
    if (GetIPhysics() == gState.module)
        SetIPhysics(nullptr);
    ARDYN_DELETE(gState.module, kMemPhysics);
    gState.module = nullptr;
    if (gState.sdk != nullptr)
    {
        ReleaseControllerManager();
        // ReleaseMaterials hands back what is needed to rebuild the materials. No scene follows
        // here, so the list is thrown away, while RecreateSceneIfEmpty restores from it.
        std::vector<PhysicMaterial::SavedMaterial> discarded;
        PhysicMaterial::ReleaseMaterials(discarded);
        ReleaseReports();
        if (gState.scene != nullptr)
            gState.sdk->releaseScene(*gState.scene);
        if (gState.inactiveScene != nullptr)
            gState.sdk->releaseScene(*gState.inactiveScene);
        ReleaseClothScenes();
        gState.clothScenes.clear();
        gState.scene = gState.inactiveScene = nullptr;
        gState.sdk->release();
        gState.sdk = nullptr;
    }
    if (gState.cooking != nullptr)
        gState.cooking->NxCloseCooking();
    gState.cooking = nullptr;
    ARDYN_DELETE(gState.errorStream, kMemPhysics);
    ARDYN_DELETE(gState.allocator, kMemPhysics);
    gState.errorStream = nullptr;
    gState.allocator = nullptr;
}

PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Gravity(kDefaultGravity), m_RaycastsHitTriggers(true),
      m_ColliderTransformMessages(true), m_CachedDefaultMaterial(nullptr), m_SolverIterationCount(6),
      m_AverageFrameTime(0), m_ClothJobGroup(-1), m_ClothSkinnedMeshes(kMemDynamicArrayId),
      m_LayerCollisionMatrix(kMemPhysics)
{
    // All bits set: each layer collides with each other layer and with itself until a matrix is
    // loaded.
    m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
    if (gState.sdk == nullptr)
        return;
    gState.sdk->setParameter(NX_SKIN_WIDTH, 0.01f);
    gState.sdk->setParameter(NX_CONTINUOUS_CD, 1.0f);
    gState.sdk->setParameter(NX_CCD_EPSILON, 0.01f);
    ApplyDefaultMaterial();
    CreateReports();
    std::vector<int> derived;
    CollectDerivedClassIDs(ClassID::Collider, derived, true);
    // Found once and kept, because SetColliderTransformMessages goes through this list several
    // times a frame.
    m_ColliderClasses = derived;
}

PhysicsManager::~PhysicsManager()
{
    // Reports point into this manager's vectors.
    if (gState.scene != nullptr && GetPhysicsManager() == this)
        ReleaseReports();
    for (List<Rigidbody>& list : m_DepthLists)
        list.clear();
    m_InterpolationList.clear();
}

// Apart from the skin width this resets only the manager's fields. Gravity and layer matrix reach
// the scene when OnLoaded runs.
void PhysicsManager::Reset()
{
    Super::Reset();
    if (gState.sdk == nullptr)
        return;
    m_Gravity = kDefaultGravity;
    // The clear is needed: resize fills only elements it adds, so a matrix that already has its
    // full length would keep its old rows.
    m_LayerCollisionMatrix.clear();
    m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
    m_SolverIterationCount = 6;
    gState.sdk->setParameter(NX_SKIN_WIDTH, 0.01f);
}

// Pushes the loaded fields into the scene. RecreateSceneIfEmpty calls it too, to give a fresh
// scene the current settings.
void PhysicsManager::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    if (gState.sdk == nullptr || gState.scene == nullptr)
        return;
    if (IsFiniteVector(m_Gravity))
        gState.scene->setGravity(ToKit(m_Gravity));
    else
    {
        ErrorString("PhysicsManager: the gravity is not finite; the scene keeps its gravity");
        // The field takes over the scene's value, so the manager and the scene agree and the bad
        // vector is neither saved again nor used by the cloth steps.
        const NxVec3 kept = gState.scene->getGravity();
        m_Gravity = Vector3f(kept.x, kept.y, kept.z);
    }
    ApplyLayerCollisionMatrix();
    if (GetManagerPtrByIndex(kPhysicsManagerSlot) != nullptr)
        ApplyDefaultMaterial();
}

template <class TransferFunction> void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity", 0x800);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", 0x800);
    NxPhysicsSDK* sdk = gState.sdk;
    // The five kit settings, as the kit holds them (the kit's own starting
    // values without one).
    float bounce = 2, sleep = 0.15f, sleepAngular = 0.14f, maxAngular = 7, penetration = 1;
    // These settings live in the kit, not in fields, so writing fetches them and reading sets
    // them. The stored form differs: a bounce threshold of 2 is -2 in the kit, and a sleep
    // velocity of 0.15 is held squared, as 0.0225. The two blocks must stay exact inverses, or
    // values would drift with each save and load.
    if (transfer.IsWriting() && sdk != nullptr)
    {
        bounce = -sdk->getParameter(NX_BOUNCE_THRESHOLD);
        sleep = std::sqrt(sdk->getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED));
        sleepAngular = std::sqrt(sdk->getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED));
        maxAngular = sdk->getParameter(NX_MAX_ANGULAR_VELOCITY);
        penetration = sdk->getParameter(NX_SKIN_WIDTH);
    }
    transfer.Transfer(bounce, "m_BounceThreshold");
    transfer.Transfer(sleep, "m_SleepVelocity");
    transfer.Transfer(sleepAngular, "m_SleepAngularVelocity");
    transfer.Transfer(maxAngular, "m_MaxAngularVelocity");
    transfer.Transfer(penetration, "m_MinPenetrationForPenalty");
    if (transfer.IsReading() && sdk != nullptr)
    {
        sdk->setParameter(NX_BOUNCE_THRESHOLD, -bounce);
        sdk->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, sleep * sleep);
        sdk->setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, sleepAngular * sleepAngular);
        sdk->setParameter(NX_MAX_ANGULAR_VELOCITY, maxAngular);
        sdk->setParameter(NX_SKIN_WIDTH, penetration);
    }
    // Goes through a copy so that the field only receives a value in range: 0 becomes 1 and 500
    // becomes 100. Without the kit the loaded number is dropped.
    int iterations = m_SolverIterationCount;
    transfer.Transfer(iterations, "m_SolverIterationCount");
    if (transfer.IsReading() && sdk != nullptr)
        m_SolverIterationCount = std::clamp(iterations, 1, 100);
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    // The flag before this is a single bool; aligning here puts the matrix at an aligned offset in
    // the data. Moving or removing it changes the stored layout.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", 1);
    // A stored matrix of another length collides on the missing layers.
    if (transfer.IsReading() && m_LayerCollisionMatrix.size() != size_t(kLayerCount))
        m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
}

// An equal value returns early and wakes nothing. Without a scene the field is still set, and
// OnLoaded applies it later. Cloth scenes need no call here, because StepClothScene reads the
// field at each step.
void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    if (!IsFiniteVector(gravity))
    {
        ErrorString("PhysicsManager: the gravity is not finite; the scene keeps its gravity");
        return;
    }
    if (gravity == m_Gravity)
        return;
    m_Gravity = gravity;
    if (gState.scene == nullptr)
        return;
    gState.scene->setGravity(ToKit(gravity));
    // A sleeping body is not simulated and would hang where it is under the new gravity.
    WakeUpAll();
}

void PhysicsManager::WakeUpAll()
{
    if (gState.scene == nullptr)
        return;
    std::vector<NxActor*> actors = GetSceneActors(*gState.scene);
    for (NxActor* actor : actors)
        if (actor->isDynamic())
            actor->wakeUp(0.4f);
}

// Reads only the half of the matrix where j is at least i. For layers 3 and 8, bit 8 of row 3
// decides, and bit 3 of row 8 is not looked at, so whoever edits the matrix has to keep both
// halves alike. The matrix needs kLayerCount rows, which the constructor, Reset and Transfer see
// to.
void PhysicsManager::ApplyLayerCollisionMatrix()
{
    if (gState.scene == nullptr)
        return;
    for (NxU16 i = 0; i < kLayerCount; ++i)
        for (NxU16 j = i; j < kLayerCount; ++j)
            gState.scene->setGroupCollisionFlag(i, j, (m_LayerCollisionMatrix[i] & (1u << j)) != 0);
}

// Material 0 is the scene's default. An assigned material is copied over it; otherwise it gets a
// friction of 0.6, which also undoes a material that was assigned before.
void PhysicsManager::ApplyDefaultMaterial()
{
    m_CachedDefaultMaterial = m_DefaultMaterial.Resolve();
    if (gState.scene == nullptr)
        return;
    if (m_CachedDefaultMaterial != nullptr)
    {
        m_CachedDefaultMaterial->CopyToSceneDefault();
        return;
    }
    NxMaterialDesc desc;
    desc.dynamicFriction = 0.6f;
    desc.staticFriction = 0.6f;
    if (NxMaterial* material = gState.scene->getMaterialFromIndex(0))
        material->loadFromDesc(desc);
}

// Switches the transform message for whole collider classes. It is off while the manager itself
// moves transforms, so colliders do not answer poses that came from the kit. The switch is not
// counted, so each off needs its on before other code moves an object.
void PhysicsManager::SetColliderTransformMessages(bool on)
{
    if (MessageHandlerTable* handlers = GetMessageHandlerTable())
        for (int classID : m_ColliderClasses)
            handlers->SetHandlerBit(classID, kTransformChanged.messageID, on);
    m_ColliderTransformMessages = on;
}

// Negative depths go to the first list. Depths from the last index on are reported and share the
// last list, where WriteBackBodies can no longer promise that a parent comes before its child.
void PhysicsManager::AddToDepthList(int depth, ListNode<Rigidbody>& node)
{
    if (depth >= kDepthListCount - 1)
    {
        ErrorString(
            "Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kDepthListCount - 1;
    }
    m_DepthLists[std::max(depth, 0)].push_back(node);
}

// The ray's direction must have unit length. On a miss the hit is left untouched, so callers must
// look at the result first.
bool PhysicsManager::Raycast(const Ray3D& ray, float distance, RaycastHit& hit, uint32_t layerMask)
{
    if (gState.scene == nullptr)
        return false;
    if (std::isinf(distance) && distance > 0)
        distance = kLargestFloat;
    NxRaycastHit kitHit;
    const NxRay kitRay(ToKit(ray.origin), ToKit(ray.direction));
    if (gState.scene->raycastClosestShape(kitRay, NX_ALL_SHAPES, kitHit, layerMask, distance) == nullptr)
        return false;
    ConvertRaycastHit(kitHit, hit);
    return true;
}

// Answers only whether something is in the way, without saying what or where, for callers that
// need no closest hit.
bool PhysicsManager::RaycastAny(const Ray3D& ray, float distance, uint32_t layerMask)
{
    if (gState.scene == nullptr)
        return false;
    if (std::isinf(distance) && distance > 0)
        distance = kLargestFloat;
    const NxRay kitRay(ToKit(ray.origin), ToKit(ray.direction));
    return gState.scene->raycastAnyShape(kitRay, NX_ALL_SHAPES, layerMask, distance);
}

// The order matters: poses are saved before the step, transforms are written after its results are
// in, and messages go out last, so handlers see every body in its new place and may change the
// scene while it is not being stepped.
void PhysicsManager::FixedUpdate()
{
    if (gState.scene == nullptr)
        return;
    StoreInterpolationPoses(m_InterpolationList);
    if (gState.inactiveScene != nullptr)
        gState.inactiveScene->fetchResults();
    const TimeManager* time = GetTime();
    gState.scene->simulate(time != nullptr ? time->GetFixedDeltaTime() : 0.02f);
    gState.scene->fetchResults();
    SetColliderTransformMessages(false);
    WriteBackBodies(m_DepthLists, kDepthListCount);
    SetColliderTransformMessages(true);
    ProcessMessages();
}

void PhysicsManager::UpdateWhilePaused()
{
    if (gState.scene == nullptr)
        return;
    // A step of no length lets no time pass, yet what the kit reports during it is still
    // delivered. Poses are neither saved nor written back.
    gState.scene->simulate(0);
    gState.scene->fetchResults();
    ProcessMessages();
}

void PhysicsManager::ResetInterpolatedTransforms()
{
    if (gState.scene == nullptr)
        return;
    ResetInterpolatedBodies(m_InterpolationList);
}

void PhysicsManager::Interpolate()
{
    if (gState.scene == nullptr || m_InterpolationList.empty())
        return;
    const TimeManager* time = GetTime();
    if (time == nullptr)
        return;
    MessageHandlerTable* handlers = GetMessageHandlerTable();
    SetColliderTransformMessages(false);
    // Rigidbodies are silenced here as well as colliders. An in-between pose is only for show, and
    // the bodies must not take it for a move and hand it to the kit.
    if (handlers != nullptr)
        handlers->SetHandlerBit(ClassID::Rigidbody, kTransformChanged.messageID, false);
    const float t = float(time->GetCurTime()) - float(time->GetFixedTime());
    const float step = time->GetFixedDeltaTime();
    // With a step of 0.02 and t = 0.015 the fraction is 0.75. A late frame is held at 1, the
    // newest simulated pose, and a step of zero gives 1 as well. Extrapolation uses t itself,
    // which is not limited.
    const float a = step > 0 ? std::clamp(t / step, 0.0f, 1.0f) : 1.0f;
    InterpolateBodies(m_InterpolationList, t, a);
    SetColliderTransformMessages(true);
    if (handlers != nullptr)
        handlers->SetHandlerBit(ClassID::Rigidbody, kTransformChanged.messageID, true);
}

// Swaps an empty scene for a fresh one. Materials and reports are taken out before the old scene
// goes, then put into the new one, and OnLoaded applies gravity, layers and the default material
// last. If the new scene cannot be made, CreateReports and OnLoaded find it null and return.
void PhysicsManager::RecreateSceneIfEmpty()
{
    // A cloth that outlived the level keeps the scene it lives in.
    if (gState.sdk == nullptr || gState.scene == nullptr || gState.scene->getNbActors() > 0 ||
        gState.scene->getNbCloths() > 0)
        return;
    std::vector<PhysicMaterial::SavedMaterial> saved;
    PhysicMaterial::ReleaseMaterials(saved);
    ReleaseReports();
    ReleaseClothScenes();
    gState.sdk->releaseScene(*gState.scene);
    gState.scene = nullptr;
    CreateScenes();
    PhysicsManager* manager = GetPhysicsManager();
    if (manager != nullptr)
        manager->CreateReports();
    PhysicMaterial::RestoreMaterials(saved);
    if (manager != nullptr)
        manager->OnLoaded(kOnLoadedDefault);
}

namespace
{
// The object named by a record, or null when it is gone since.
template <class T> T* Alive(T* object, int instanceID)
{
    if (object == nullptr || instanceID == 0)
        return nullptr;
    // The pointer is only compared, never followed, so it may be dead. If a new object has taken
    // the same address, its instance ID differs and the lookup does not match.
    return FindObjectForInstanceID(instanceID) == static_cast<Object*>(object) ? object : nullptr;
}

void SendTo(Component* target, const MessageIdentifier& message, Collider* parameter)
{
    if (target == nullptr)
        return;
    MessageData data;
    data.SetPointer(parameter, ClassID::Collider);
    target->SendMessage(message, data);
}

// Messages about a collider go to the body it belongs to, or to the collider itself when it has
// none.
Component* BodyOrCollider(Collider* collider)
{
    Rigidbody* body = collider->GetAttachedRigidbody();
    return body != nullptr ? static_cast<Component*>(body) : static_cast<Component*>(collider);
}
} // namespace

namespace
{
// Gives 0 for null, which Alive reads as no object.
int InstanceIDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

Collider* ColliderOf(const NxShape* shape)
{
    return shape != nullptr ? static_cast<Collider*>(shape->userData) : nullptr;
}

// Appends what the kit reports to the manager's vectors; nothing is sent
// while the kit steps.
class TriggerMessage : public NxUserTriggerReport
{
public:
    explicit TriggerMessage(std::vector<TriggerRecord>& records) : m_Records(records) {}
    void onTrigger(NxShape& triggerShape, NxShape& otherShape, NxShapeFlag status) override
    {
        Collider* trigger = ColliderOf(&triggerShape);
        Collider* other = ColliderOf(&otherShape);
        // The IDs are taken now, while the objects exist; ProcessMessages needs them to tell
        // whether the pointers are still good.
        m_Records.push_back({uint32_t(status), trigger, other, InstanceIDOf(trigger), InstanceIDOf(other)});
    }

private:
    std::vector<TriggerRecord>& m_Records;
};

class ContactMessage : public NxUserContactReport
{
public:
    explicit ContactMessage(std::vector<Collision>& records) : m_Records(records) {}
    void onContactNotify(NxContactPair& pair, NxU32 events) override
    {
        Collision record;
        record.events = events;
        record.side = 0;
        NxActor* first = pair.actors[0];
        NxActor* second = pair.actors[1];
        // The actor's user data is its Rigidbody, and null for an actor without one; the collider
        // then stands in as the message's target.
        record.firstBody = first != nullptr ? static_cast<Rigidbody*>(first->userData) : nullptr;
        record.secondBody = second != nullptr ? static_cast<Rigidbody*>(second->userData) : nullptr;
        // The actor's first shape stands for the whole actor. With several shapes, the colliders
        // that really touched are found in the single contacts.
        const auto firstShape = [](NxActor* actor) -> Collider* {
            return actor != nullptr && actor->getNbShapes() > 0 ? ColliderOf(actor->getShapes()[0]) : nullptr;
        };
        record.firstCollider = firstShape(first);
        record.secondCollider = firstShape(second);
        record.normalForce = FromKit(pair.sumNormalForce);
        record.frictionForce = FromKit(pair.sumFrictionForce);
        const auto velocity = [](NxActor* actor) {
            return actor != nullptr && actor->isDynamic() ? FromKit(actor->getLinearVelocity())
                                                          : Vector3f(0, 0, 0);
        };
        // First minus second: 3 and -2 along one axis give 5. A static actor counts as standing
        // still.
        record.relativeVelocity = velocity(first) - velocity(second);
        record.contacts.reserve(pair.pointCount);
        for (NxU32 i = 0; i < pair.pointCount; ++i)
        {
            const NxContactPoint& point = pair.points[i];
            Collider* a = ColliderOf(point.shapes[0]);
            Collider* b = ColliderOf(point.shapes[1]);
            record.contacts.push_back(
                {a, b, InstanceIDOf(a), InstanceIDOf(b), FromKit(point.point), FromKit(point.normal)});
        }
        record.firstBodyID = InstanceIDOf(record.firstBody);
        record.secondBodyID = InstanceIDOf(record.secondBody);
        record.firstColliderID = InstanceIDOf(record.firstCollider);
        record.secondColliderID = InstanceIDOf(record.secondCollider);
        m_Records.push_back(std::move(record));
    }

private:
    std::vector<Collision>& m_Records;
};

// A broken joint's component lets go of its kit joint at once (the kit
// releases it on the answer true); the message waits for the step's end.
class BrokenJointMessage : public NxUserNotify
{
public:
    explicit BrokenJointMessage(std::vector<JointBreakRecord>& records) : m_Records(records) {}
    bool onJointBreak(float breakingImpulse, NxJoint& brokenJoint) override
    {
        auto* joint = static_cast<Ardyn::Joint*>(brokenJoint.userData);
        if (joint != nullptr)
            joint->ForgetKitJoint();
        // Only the ID is kept, so nothing here can dangle. A kit joint without a component records
        // 0.
        m_Records.push_back({breakingImpulse, InstanceIDOf(joint)});
        return true;
    }
    void onWake(NxActor**, NxU32) override {}
    void onSleep(NxActor**, NxU32) override {}

private:
    std::vector<JointBreakRecord>& m_Records;
};
} // namespace

// Releases the old reports first, so it can be called again without leaking them. The new ones
// hold references to this manager's record vectors and must not outlive it.
void PhysicsManager::CreateReports()
{
    ReleaseReports();
    if (gState.scene == nullptr)
        return;
    gState.scene->setUserTriggerReport(ARDYN_NEW(TriggerMessage, kMemPhysics)(m_TriggerRecords));
    gState.scene->setUserContactReport(ARDYN_NEW(ContactMessage, kMemPhysics)(m_CollisionRecords));
    gState.scene->setUserNotify(ARDYN_NEW(BrokenJointMessage, kMemPhysics)(m_JointBreakRecords));
}

// The scene holds the only pointers to the reports, so this has to run while the scene still
// exists. Each one is detached before it is deleted, so the scene never points at a dead object.
void PhysicsManager::ReleaseReports()
{
    if (gState.scene == nullptr)
        return;
    NxUserTriggerReport* trigger = gState.scene->getUserTriggerReport();
    gState.scene->setUserTriggerReport(nullptr);
    if (trigger != nullptr)
        ARDYN_DELETE(trigger, kMemPhysics);
    NxUserContactReport* contact = gState.scene->getUserContactReport();
    gState.scene->setUserContactReport(nullptr);
    if (contact != nullptr)
        ARDYN_DELETE(contact, kMemPhysics);
    NxUserNotify* notify = gState.scene->getUserNotify();
    gState.scene->setUserNotify(nullptr);
    if (notify != nullptr)
        ARDYN_DELETE(notify, kMemPhysics);
}

void PhysicsManager::ProcessMessages()
{
    // Handlers must not destroy objects on the spot while the loops below still hold pointers to
    // them.
    SetDestroyImmediateForbidden(true);
    std::vector<TriggerRecord> triggers;
    // The loop works on a list of its own, so a record added while handlers run waits for the next
    // call instead of growing the vector being walked.
    triggers.swap(m_TriggerRecords);
    for (const TriggerRecord& record : triggers)
    {
        const MessageIdentifier& message =
            record.status == 2 ? kTriggerExit : (record.status == 1 ? kTriggerEnter : kTriggerStay);
        Collider* trigger = Alive(record.trigger, record.triggerID);
        Collider* other = Alive(record.other, record.otherID);
        if (trigger == nullptr || other == nullptr)
            continue;
        Component* triggerOwner = BodyOrCollider(trigger);
        Component* otherOwner = BodyOrCollider(other);
        SendTo(trigger, message, other);
        // Repeated after each message, because a handler may have removed either collider; the
        // rest of the record is then dropped.
        if (Alive(other, record.otherID) == nullptr || Alive(trigger, record.triggerID) == nullptr)
            continue;
        SendTo(otherOwner, message, trigger);
        if (Alive(other, record.otherID) == nullptr || Alive(trigger, record.triggerID) == nullptr)
            continue;
        // A collider below its body's game object has not been told yet, since the message went to
        // the body. It gets its own only if it is a trigger too.
        if (otherOwner->GetGameObject() != other->GetGameObject() && other->GetIsTrigger())
            SendTo(other, message, trigger);
        if (Alive(other, record.otherID) == nullptr || Alive(trigger, record.triggerID) == nullptr)
            continue;
        // The trigger's body hears last. For a trigger on a child of a body, touched by a plain
        // collider, the order is trigger, the other side's owner, then the trigger's body.
        if (triggerOwner->GetGameObject() != trigger->GetGameObject())
            SendTo(triggerOwner, message, other);
    }
    std::vector<Collision> collisions;
    collisions.swap(m_CollisionRecords);
    for (Collision& record : collisions)
    {
        // One record can carry several events, so each bit is tested on its own. With 2 | 8, both
        // sides get the enter message before either gets the stay message.
        for (const MessageIdentifier* message : {&kCollisionEnter, &kCollisionExit, &kCollisionStay})
        {
            const uint32_t event = message == &kCollisionEnter ? 2 : (message == &kCollisionExit ? 4 : 8);
            if ((record.events & event) == 0)
                continue;
            for (uint8_t side = 0; side < 2; ++side)
            {
                // Looked up afresh for each message, since an earlier handler may have removed the
                // object. If the body is gone but its collider is not, the collider gets the
                // message.
                Rigidbody* body = side == 0 ? Alive(record.firstBody, record.firstBodyID)
                                            : Alive(record.secondBody, record.secondBodyID);
                Collider* collider = side == 0 ? Alive(record.firstCollider, record.firstColliderID)
                                               : Alive(record.secondCollider, record.secondColliderID);
                Component* target =
                    body != nullptr ? static_cast<Component*>(body) : static_cast<Component*>(collider);
                if (target == nullptr)
                    continue;
                // The script side reads what is gone since as null.
                record.firstBody = Alive(record.firstBody, record.firstBodyID);
                record.secondBody = Alive(record.secondBody, record.secondBodyID);
                record.firstCollider = Alive(record.firstCollider, record.firstColliderID);
                record.secondCollider = Alive(record.secondCollider, record.secondColliderID);
                // Both sides get the same record, and this tells the receiver which half is its
                // own.
                record.side = side;
                MessageData data;
                data.SetPointer(&record, MessageData::kMessageDataCollision);
                target->SendMessage(*message, data);
            }
        }
    }
    std::vector<JointBreakRecord> breaks;
    breaks.swap(m_JointBreakRecords);
    for (const JointBreakRecord& record : breaks)
    {
        auto* joint = dynamic_cast<Ardyn::Joint*>(FindObjectForInstanceID(record.jointInstanceID));
        if (joint == nullptr)
            continue;
        Ardyn::GameObject* gameObject = joint->GetGameObject();
        // An inactive game object gets no message, but its broken joint is still destroyed below.
        if (gameObject != nullptr && gameObject->IsActive())
        {
            MessageData data;
            data.SetFloat(record.impulse);
            gameObject->SendMessage(kJointBreak, data);
        }
        // A handler may have destroyed it (deferred) or its game object.
        joint = dynamic_cast<Ardyn::Joint*>(FindObjectForInstanceID(record.jointInstanceID));
        if (joint != nullptr && joint->GetGameObject() != nullptr)
        {
            // The ban is lifted for just this one call, outside any handler, and set again before
            // the next record's message.
            SetDestroyImmediateForbidden(false);
            DestroyObjectImmediate(joint);
            SetDestroyImmediateForbidden(true);
        }
    }
    SetDestroyImmediateForbidden(false);
}

IMPLEMENT_OBJECT_CLASS(PhysicsManager, &PhysicsManager::InitializeClass, nullptr,
                       &PhysicsManager::CleanupClass)
