#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics/PhysicsCollisionRecords.h"
#include "Runtime/Physics/PhysicsKit.h"

class Collider;
class PhysicMaterial;
class Rigidbody;

// What a ray cast found: the shape's collider and where it was hit.
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    uint32_t faceID;
    float distance;
    float barycentricU, barycentricV;
    Collider* collider;
};

struct Ray3D
{
    Vector3f origin;
    // Unit length.
    Vector3f direction;
};

// An interpolating body's pose at the start of the current fixed step.
struct RigidbodyInterpolationInfo
{
    ListNode<RigidbodyInterpolationInfo> link;
    Vector3f position = Vector3f(0, 0, 0);
    Quaternionf rotation = Quaternionf(0, 0, 0, 1);
    Rigidbody* body = nullptr;
    // Set when the body was moved outright; cleared by the next fixed step.
    int teleported = 1;
    RigidbodyInterpolationInfo() : link(this) {}
};

// The project's 3D physics settings (global manager slot 9) and the
// module's driver: it owns the kit's SDK and scenes for the whole run, steps
// the main scene in every fixed step, writes body poses back by hierarchy
// depth, interpolates them between steps, delivers contact and trigger
// messages and answers ray casts. Five settings live only in the kit, as its
// global parameters; the transfer moves them between file and kit.
class SkinnedMeshRenderer;

class PhysicsManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(PhysicsManager, GlobalGameManager)
public:
    enum
    {
        kLayerCount = 32,
        kDepthListCount = 64
    };

    PhysicsManager(MemoryLabel label, ObjectCreationMode mode);

    // Start the kit, its scenes and the hooks; stop them all.
    static void InitializeClass();
    static void CleanupClass();

    void OnLoaded(int mode) override;
    void Reset() override;

    // A non-finite gravity is refused with an error; the same gravity again
    // does nothing, another one wakes every dynamic actor.
    void SetGravity(const Vector3f& gravity);
    const Vector3f& GetGravity() const { return m_Gravity; }
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool value) { m_RaycastsHitTriggers = value; }
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    void SetDefaultMaterial(PPtr<PhysicMaterial> material) { m_DefaultMaterial = material; }
    PhysicMaterial* GetCachedDefaultMaterial() const { return m_CachedDefaultMaterial; }
    const dynamic_array<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    dynamic_array<uint32_t>& GetLayerCollisionMatrixForEdit() { return m_LayerCollisionMatrix; }
    bool GetColliderTransformMessages() const { return m_ColliderTransformMessages; }

    // The closest shape along the ray (+inf searches the whole scene); false
    // without a hit or a kit.
    bool Raycast(const Ray3D& ray, float distance, RaycastHit& hit, uint32_t layerMask);
    bool RaycastAny(const Ray3D& ray, float distance, uint32_t layerMask);

    void ApplyLayerCollisionMatrix();
    void ApplyDefaultMaterial();
    static void WakeUpAll();
    void SetColliderTransformMessages(bool on);

    // Write-back order: one list per hierarchy depth, deeper ones cut at 63.
    void AddToDepthList(int depth, ListNode<Rigidbody>& node);
    List<RigidbodyInterpolationInfo>& GetInterpolationList() { return m_InterpolationList; }

    // The steps the player loop runs (through hooks that look the manager up).
    void FixedUpdate();
    void UpdateWhilePaused();
    void ResetInterpolatedTransforms();
    void Interpolate();
    // After a level unload: a main scene left without actors is made anew.
    static void RecreateSceneIfEmpty();

    // Cloth scenes, stepped once a frame on the job workers: the scene a new
    // cloth goes into (an empty one first, else the least loaded, the
    // earlier on ties), the frame's skinning and jobs, and the wait for them
    // with the upload of the skinned meshes.
    NxScene* GetClothScene();
    void BeginClothUpdate();
    void EndClothUpdate();
    static uintptr_t StepClothScene(void* scene);
    float GetAverageFrameTime() const { return m_AverageFrameTime; }
    // 0 makes the next frame's delta time the average (for tools and tests).
    void SetAverageFrameTime(float value) { m_AverageFrameTime = value; }
    // Counts the ends of cloth updates: a skinned buffer handed over to a
    // cloth is valid for the step of the update in which it was handed over.
    uint32_t GetClothUpdateCount() const { return m_ClothUpdateCount; }

    // The kit's contact, trigger and joint-break reports on the main scene.
    void CreateReports();
    static void ReleaseReports();
    void ProcessMessages();
    std::vector<TriggerRecord>& GetTriggerRecords() { return m_TriggerRecords; }
    std::vector<Collision>& GetCollisionRecords() { return m_CollisionRecords; }
    std::vector<JointBreakRecord>& GetJointBreakRecords() { return m_JointBreakRecords; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~PhysicsManager() override;

private:
    Vector3f m_Gravity;
    bool m_RaycastsHitTriggers;
    bool m_ColliderTransformMessages;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    PhysicMaterial* m_CachedDefaultMaterial;
    std::vector<TriggerRecord> m_TriggerRecords;
    std::vector<Collision> m_CollisionRecords;
    std::vector<JointBreakRecord> m_JointBreakRecords;
    int m_SolverIterationCount;
    std::vector<int> m_ColliderClasses;
    List<RigidbodyInterpolationInfo> m_InterpolationList;
    float m_AverageFrameTime;
    int m_ClothJobGroup;
    uint32_t m_ClothUpdateCount = 0;
    dynamic_array<SkinnedMeshRenderer*> m_ClothSkinnedMeshes;
    List<Rigidbody> m_DepthLists[kDepthListCount];
    dynamic_array<uint32_t> m_LayerCollisionMatrix;
};

// The manager in slot 9, or null before the global managers are loaded.
// The actor group that asks for the contact reports a game object's scripts
// handle: 2 with "OnCollisionStay", 1 with "OnCollisionEnter" or "Exit", else 0.
NxU16 ContactReportGroup(uint32_t eventMask);

PhysicsManager* GetPhysicsManager();
// The module state, null while the kit is absent.
NxPhysicsSDK* GetPhysicsSDK();
NxCookingInterface* GetPhysicsCooking();
// Actors of active game objects; the only scene stepped.
NxScene* GetPhysicsScene();
// Actors of bodies on inactive game objects; never stepped.
NxScene* GetInactivePhysicsScene();
// Cloth scene slots: 1 below two processors, else 4 per processor, at most 32.
int ClothSceneSlotCount(int processorCount);
size_t GetClothSceneSlotCount();
// The scene in a slot, null while the slot is unused or out of range.
NxScene* GetClothSceneInSlot(size_t slot);
void ConvertRaycastHit(const NxRaycastHit& kitHit, RaycastHit& hit);
