#include "Runtime/Physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Player/ModuleInterfaces/RootMotionData.h"
#include "Runtime/Camera/LocalBounds.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
const float kDegreesToRadians = 2.0f * 3.14159265358979f / 360.0f;

// A surface one move touched, kept until the same move dispatches it.
struct ControllerHitRecord
{
    Collider* collider;
    Vector3f point;
    Vector3f normal;
    Vector3f direction;
    float length;
};

// The one hit report every kit controller calls during its moves. It keeps
// a record only when the moving controller's game object handles
// "OnControllerColliderHit", and never asks the kit to push what it hit.
class ControllerHitReport : public NxUserControllerHitReport
{
public:
    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override
    {
        auto* controller =
            hit.controller != nullptr ? static_cast<CharacterController*>(hit.controller->getUserData()) : nullptr;
        Ardyn::GameObject* gameObject = controller != nullptr ? controller->GetGameObject() : nullptr;
        if (gameObject == nullptr || !gameObject->WillHandleMessage(kControllerColliderHit))
            return NX_ACTION_NONE;
        ControllerHitRecord record;
        record.collider = hit.shape != nullptr ? static_cast<Collider*>(hit.shape->userData) : nullptr;
        record.point = Vector3f(float(hit.worldPos.x), float(hit.worldPos.y), float(hit.worldPos.z));
        record.normal = FromKit(hit.worldNormal);
        record.direction = FromKit(hit.dir);
        record.length = hit.length;
        records.push_back(record);
        return NX_ACTION_NONE;
    }
    NxControllerAction onControllerHit(const NxControllersHit&) override { return NX_ACTION_NONE; }

    std::vector<ControllerHitRecord> records;
};

ControllerHitReport gHitReport;

// The controller manager's allocator: the system heap, outside the engine's
// labelled allocators.
class ControllerManagerAllocator : public NxUserAllocator
{
public:
    void* mallocDEBUG(size_t size, const char*, int) override { return std::malloc(size); }
    void* mallocDEBUG(size_t size, const char* fileName, int line, const char*, int) override
    {
        return mallocDEBUG(size, fileName, line);
    }
    void* malloc(size_t size) override { return std::malloc(size); }
    void* malloc(size_t size, int) override { return malloc(size); }
    void* realloc(void* memory, size_t size) override { return std::realloc(memory, size); }
    void free(void* memory) override { std::free(memory); }
    void checkDEBUG() override {}
};

struct ControllerManagerHolder
{
    NxControllerManager* manager;
    ControllerManagerAllocator* allocator;
};

ControllerManagerHolder* gControllerManager = nullptr;

void HandleAnimatorMoveBuiltin(Object* receiver, int, MessageData& data)
{
    if (RootMotionData* motion = data.GetPointer<RootMotionData>())
        static_cast<CharacterController*>(receiver)->OnAnimatorMoveBuiltin(*motion);
}

// The managed hit object of a record; null without a managed runtime.
MonoObject* MakeScriptHit(CharacterController& controller, const ControllerHitRecord& record)
{
    MonoDomain* domain = mono_domain_get();
    MonoClass* klass = PhysicsScriptClass(kCommonControllerColliderHit, "ControllerColliderHit");
    if (domain == nullptr || klass == nullptr)
        return nullptr;
    MonoObject* hit = mono_object_new(domain, klass);
    if (hit == nullptr)
        return nullptr;
    SetScriptField(hit, klass, "m_Controller", ObjectToScriptingObject(&controller));
    SetScriptField(hit, klass, "m_Collider", ObjectToScriptingObject(record.collider));
    Vector3f point = record.point, normal = record.normal, direction = record.direction;
    float length = record.length;
    int push = 0;
    SetScriptField(hit, klass, "m_Point", &point);
    SetScriptField(hit, klass, "m_Normal", &normal);
    SetScriptField(hit, klass, "m_MoveDirection", &direction);
    SetScriptField(hit, klass, "m_MoveLength", &length);
    SetScriptField(hit, klass, "m_Push", &push);
    return hit;
}
} // namespace

void CreateControllerManager()
{
    if (gControllerManager != nullptr)
        return;
    auto* allocator = new ControllerManagerAllocator();
    NxControllerManager* manager = NxCreateControllerManager(allocator);
    if (manager == nullptr)
    {
        delete allocator;
        return;
    }
    gControllerManager = new ControllerManagerHolder{manager, allocator};
}

void ReleaseControllerManager()
{
    if (gControllerManager == nullptr)
        return;
    NxReleaseControllerManager(gControllerManager->manager);
    delete gControllerManager->allocator;
    delete gControllerManager;
    gControllerManager = nullptr;
}

NxControllerManager* GetControllerManager()
{
    return gControllerManager != nullptr ? gControllerManager->manager : nullptr;
}

NxUserControllerHitReport& GetControllerHitReport()
{
    return gHitReport;
}

size_t GetControllerHitRecordCount()
{
    return gHitReport.records.size();
}

CharacterController::CharacterController(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Controller(nullptr), m_MinMoveDistance(0), m_SkinWidth(0.08f), m_SlopeLimit(45),
      m_StepOffset(0.3f), m_Height(2), m_Radius(0.3f), m_Center(0, 0, 0), m_DetectCollisions(true),
      m_VerticalSpeed(0)
{
}

// Destruction goes through deactivation, which releases the kit controller;
// one left over is released here all the same.
CharacterController::~CharacterController()
{
    CharacterController::DestroyShape();
}

void CharacterController::InitializeClass()
{
    RegisterClassMessage(kClassID, kAnimatorMoveBuiltin, HandleAnimatorMoveBuiltin,
                         MessageData::kMessageDataRootMotion);
}

// The component part only: a loaded controller has no material, is no
// trigger and is enabled.
template <class TransferFunction> void CharacterController::Transfer(TransferFunction& transfer)
{
    Ardyn::Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Height, "m_Height", 0x800);
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", 0x800);
    transfer.Transfer(m_StepOffset, "m_StepOffset", 0x800);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", 0x800);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center");
}

void CharacterController::OnLoaded(int mode)
{
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActive())
        CreateShape(nullptr);
    // The base would release a disabled controller's shape as a plain
    // shape; the kit controller owns it, so it goes through the manager.
    if (!IsActiveAndEnabled())
        DestroyShape();
    Super::OnLoaded(mode);
}

void CharacterController::Reset()
{
    Super::Reset();
    m_MinMoveDistance = 0;
    m_SkinWidth = 0.08f;
    m_SlopeLimit = 45;
    m_StepOffset = 0.3f;
    m_Height = 2;
    m_Radius = 0.3f;
    m_Center = Vector3f(0, 0, 0);
}

void CharacterController::ResetFromContext()
{
    AABB bounds;
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && CalculateLocalBounds(*gameObject, bounds))
    {
        const Vector3f& c = bounds.m_Center;
        const Vector3f& e = bounds.m_Extent;
        SetRadius(std::max(c.x + e.x, c.z + e.z));
        SetHeight(2 * (c.y + e.y));
        return;
    }
    SetRadius(0.5f);
    SetHeight(2);
}

void CharacterController::SetIsTrigger(bool trigger)
{
    if (trigger)
        LogMessage("A Character Controller cannot be a trigger.", 0, __FILE__, __LINE__, kLogModeError,
                   GetInstanceID(), 0);
    m_IsTrigger = false;
}

void CharacterController::GetScaledRadiusAndHeight(float& radius, float& height) const
{
    Transform* transform = GetOwnTransform();
    const Vector3f s = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    const float r = m_Radius * std::max(std::fabs(s.x), std::fabs(s.z));
    const float h = std::max(1e-5f, std::fabs(m_Height * s.y));
    radius = std::max(1e-5f, r);
    height = std::max(1e-5f, h - 2 * r);
}

NxExtendedVec3 CharacterController::KitCentre() const
{
    Transform* transform = GetOwnTransform();
    const Vector3f c = transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
    return NxExtendedVec3(c.x, c.y, c.z);
}

AABB CharacterController::GetBounds()
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    const NxExtendedVec3 c = KitCentre();
    float r, h;
    GetScaledRadiusAndHeight(r, h);
    return AABB(Vector3f(float(c.x), float(c.y), float(c.z)), Vector3f(r, h * 0.5f + r, r));
}

void CharacterController::CreateShape(Rigidbody*)
{
    NxControllerManager* manager = GetControllerManager();
    NxScene* scene = GetPhysicsScene();
    Ardyn::GameObject* gameObject = GetGameObject();
    NxCapsuleControllerDesc desc;
    desc.position = KitCentre();
    desc.upDirection = NX_Y;
    desc.slopeLimit = std::max(0.0f, std::cos(m_SlopeLimit * kDegreesToRadians));
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.callback = &gHitReport;
    desc.interactionFlag = NXIF_INTERACTION_USE_FILTER;
    desc.userData = this;
    GetScaledRadiusAndHeight(desc.radius, desc.height);
    desc.climbingMode = CLIMB_CONSTRAINED;
    DestroyShape();
    if (manager == nullptr || scene == nullptr || gameObject == nullptr)
        return;
    m_Controller = static_cast<NxCapsuleController*>(manager->createController(scene, desc));
    NxActor* actor = m_Controller != nullptr ? m_Controller->getActor() : nullptr;
    if (actor == nullptr || actor->getNbShapes() == 0)
    {
        LogMessage("The Character Controller could not be created; check its radius, height, skin width and step "
                   "offset.",
                   0, __FILE__, __LINE__, kLogModeError, GetInstanceID(), 0);
        DestroyShape();
        return;
    }
    m_Shape = actor->getShapes()[0];
    m_Shape->userData = this;
    m_Shape->setGroup(NxU16(gameObject->GetLayer()));
    m_Controller->setCollision(m_DetectCollisions);
}

void CharacterController::DestroyShape()
{
    if (m_Controller != nullptr)
    {
        if (NxControllerManager* manager = GetControllerManager())
            manager->releaseController(*m_Controller);
    }
    m_Controller = nullptr;
    m_Shape = nullptr;
}

void CharacterController::OnScaleChanged()
{
    if (m_Controller == nullptr)
        return;
    float radius, height;
    GetScaledRadiusAndHeight(radius, height);
    m_Controller->setRadius(radius);
    m_Controller->setHeight(height);
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    OnScaleChanged();
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    OnScaleChanged();
}

// The capsule stays upright: rotations and new parents change nothing.
void CharacterController::OnTransformChanged(int mask)
{
    if (m_Controller == nullptr)
        return;
    if ((mask & 8) != 0)
        OnScaleChanged();
    if ((mask & 1) != 0)
    {
        m_Controller->setPosition(KitCentre());
        m_VerticalSpeed = 0;
    }
}

int CharacterController::Move(const Vector3f& displacement)
{
    if (m_Controller == nullptr)
        return 0;
    if (!IsFiniteVector(displacement))
    {
        LogMessage("CharacterController.Move: the displacement is not finite and was ignored.", 0, __FILE__,
                   __LINE__, kLogModeError, GetInstanceID(), 0);
        return 0;
    }
    Ardyn::GameObject* gameObject = GetGameObject();
    PhysicsManager* physics = GetPhysicsManager();
    NxU32 groups = 0xffffffffu;
    if (gameObject != nullptr && physics != nullptr)
    {
        const dynamic_array<uint32_t>& matrix = physics->GetLayerCollisionMatrix();
        if (gameObject->GetLayer() < matrix.size())
            groups = matrix[gameObject->GetLayer()];
    }
    m_Controller->reportSceneChanged();
    NxU32 flags = 0;
    m_Controller->move(ToKit(displacement), groups, m_MinMoveDistance, flags, 1.0f);

    // The list is taken whole: a move made by a script while it hears of a
    // hit dispatches its own records.
    const bool forbidden = IsDestroyImmediateForbidden();
    SetDestroyImmediateForbidden(true);
    std::vector<ControllerHitRecord> records;
    records.swap(gHitReport.records);
    for (const ControllerHitRecord& record : records)
    {
        MessageData data;
        data.SetManagedObject(MakeScriptHit(*this, record));
        SendMessage(kControllerColliderHit, data);
        if (m_Controller == nullptr)
        {
            SetDestroyImmediateForbidden(forbidden);
            return int(flags);
        }
    }
    SetDestroyImmediateForbidden(forbidden);
    if ((flags & NXCC_COLLISION_DOWN) != 0 && m_VerticalSpeed < 0)
        m_VerticalSpeed = 0;

    const NxExtendedVec3& filtered = m_Controller->getFilteredPosition();
    const Vector3f target(float(filtered.x), float(filtered.y), float(filtered.z));
    Transform* transform = GetOwnTransform();
    MessageHandlerTable* table = GetMessageHandlerTable();
    if (transform != nullptr)
    {
        if (table != nullptr)
            table->SetHandlerBit(kClassID, kTransformChanged.messageID, false);
        transform->SetPositionWithLocalOffset(m_Center, target);
        if (table != nullptr)
            table->SetHandlerBit(kClassID, kTransformChanged.messageID, true);
    }
    return int(flags);
}

void CharacterController::OnAnimatorMoveBuiltin(RootMotionData& motion)
{
    if (!m_Enabled)
        return;
    const TimeManager* time = static_cast<const TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
    PhysicsManager* physics = GetPhysicsManager();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    const Vector3f gravity = physics != nullptr ? physics->GetGravity() : Vector3f(0, 0, 0);
    m_VerticalSpeed += gravity.y * dt;
    Vector3f d = motion.deltaPosition;
    const float w = std::clamp(motion.gravityWeight, 0.0f, 1.0f);
    d.y = dt * m_VerticalSpeed * w + d.y * (1 - w);
    Move(d);
    if (Transform* transform = GetOwnTransform())
        transform->SetRotation(motion.targetRotation);
    motion.handled = true;
}

IMPLEMENT_OBJECT_CLASS(CharacterController, &CharacterController::InitializeClass)
