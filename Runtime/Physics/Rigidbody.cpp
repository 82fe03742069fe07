/*
 * Keeps a body's stored settings and mirrors them on a kit actor, which lives in the main physics
 * scene while the game object is active and in the inactive scene otherwise. Create makes the
 * actor or moves it between scenes, ReleaseActor takes it apart, and OnLoaded pushes freshly
 * loaded fields and the transform's pose onto it. Setters of stored settings also work without an
 * actor, because Create reads the fields later, while poses and velocities live in the actor
 * alone. Transform changes and root motion arrive as messages and are applied according to whether
 * the actor is kinematic.
 */
#include "Runtime/Physics/Rigidbody.h"

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Player/ModuleInterfaces/RootMotionData.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// Bits 2 to 64. They have the same values as the kit's body flags, so constraints are passed to
// the kit without translation.
const int kConstraintMask = 0x7E;
const NxU32 kBodyFlagsAtCreation = 0x900;

void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Rigidbody*>(receiver)->OnTransformChanged(data.GetInt());
}

void HandleAnimatorMoveBuiltin(Object* receiver, int, MessageData& data)
{
    if (RootMotionData* motion = data.GetPointer<RootMotionData>())
        static_cast<Rigidbody*>(receiver)->OnAnimatorMoveBuiltin(*motion);
}

// Returns true when the value is bad, after logging it, so callers leave at once. They test for an
// actor first, so without one nothing is logged.
bool RefuseNonFinite(const Vector3f& value, const char* what)
{
    if (IsFiniteVector(value))
        return false;
    ErrorStringMsg("Rigidbody: %s is not finite and was ignored", what);
    return true;
}

Vector3f Rotate(const Quaternionf& q, const Vector3f& v)
{
    NxMat33 m;
    m.fromQuat(ToKit(q));
    return FromKit(m * ToKit(v));
}

std::vector<Collider*> CollidersOfActor(NxActor& actor)
{
    // The result is a copy, so callers can destroy or rebuild shapes while looping over it; the
    // actor's own shape array would change under them.
    std::vector<Collider*> colliders;
    NxShape* const* shapes = actor.getShapes();
    for (NxU32 i = 0; i < actor.getNbShapes(); ++i)
        if (shapes[i]->userData != nullptr)
            colliders.push_back(static_cast<Collider*>(shapes[i]->userData));
    return colliders;
}
} // namespace

Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_DepthNode(this), m_Actor(nullptr), m_Mass(1), m_Drag(0), m_AngularDrag(0.05f),
      m_InMainScene(false), m_AutomaticMassDistribution(true), m_UseGravity(true), m_IsKinematic(false),
      m_Constraints(0), m_CollisionDetection(0), m_AppliedCollisionDetection(0), m_Interpolate(0),
      m_PoseFromTransform(0), m_InterpolationInfo(nullptr)
{
}

Rigidbody::~Rigidbody()
{
    // Shapes are not put back, as the body is going away. The interpolation entry goes with the
    // actor, so it needs no step of its own here.
    ReleaseActor(false);
    m_DepthNode.RemoveFromList();
}

void Rigidbody::InitializeClass()
{
    RegisterClassMessage(kClassID, kTransformChanged, HandleTransformChanged, MessageData::kMessageDataInt);
    RegisterClassMessage(kClassID, kAnimatorMoveBuiltin, HandleAnimatorMoveBuiltin,
                         MessageData::kMessageDataRootMotion);
}

template <class TransferFunction> void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass", 0x800);
    transfer.Transfer(m_Drag, "m_Drag", 0x800);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", 0x800);
    transfer.Transfer(m_UseGravity, "m_UseGravity", 0x800);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    // The fields just above are narrow ones, so the data is padded before the wider values that
    // follow. The order of these calls is the order of the data.
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", 0x400001);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

void Rigidbody::Create(bool active)
{
    // An actor already in the wanted scene is kept as it is. Fields loaded since then do not reach
    // it here; OnLoaded sends them through the setters.
    if (m_Actor != nullptr && m_InMainScene == active)
        return;
    NxScene* scene = active ? GetPhysicsScene() : GetInactivePhysicsScene();
    if (scene == nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManager();
    NxBodyDesc body;
    body.mass = 0;
    body.linearDamping = 0;
    body.angularDamping = 0.05f;
    body.flags = kBodyFlagsAtCreation;
    body.sleepLinearVelocity = body.sleepAngularVelocity = -1;
    body.solverIterationCount = NxU32(manager != nullptr ? manager->GetSolverIterationCount() : 6);
    NxMat34 pose;
    if (m_Actor != nullptr)
    {
        // Moving between scenes keeps the body's state.
        pose = m_Actor->getGlobalPose();
        // The old actor is about to be released, so its live state is copied first. Mass, inertia
        // and centre of mass come from the actor rather than the fields, which keeps a
        // distribution computed from shapes or set by hand.
        body.linearVelocity = m_Actor->getLinearVelocity();
        body.angularVelocity = m_Actor->getAngularVelocity();
        body.mass = m_Actor->getMass();
        body.massSpaceInertia = m_Actor->getMassSpaceInertiaTensor();
        body.massLocalPosition = m_Actor->getCMassLocalPosition();
        body.linearDamping = m_Drag;
        body.angularDamping = m_AngularDrag;
        for (NxBodyFlag flag : {NX_BF_DISABLE_GRAVITY, NX_BF_KINEMATIC})
            if (m_Actor->readBodyFlag(flag))
                body.flags |= flag;
        body.flags |= NxU32(m_Constraints & kConstraintMask);
        // From here the old actor is gone and only the descriptor holds its state. Passing true
        // rebuilds the colliders' shapes without this body, since its new actor does not exist
        // yet.
        ReleaseActor(true);
    }
    else
    {
        // A first actor has no shapes to derive inertia from, so it starts with a unit tensor. Its
        // pose stays at the default until SetPoseFromTransform places it.
        body.massSpaceInertia = NxVec3(1, 1, 1);
        body.mass = m_Mass;
        body.linearDamping = m_Drag;
        body.angularDamping = m_AngularDrag;
        if (!m_UseGravity)
            body.flags |= NX_BF_DISABLE_GRAVITY;
        if (m_IsKinematic)
            body.flags |= NX_BF_KINEMATIC;
        body.flags |= NxU32(m_Constraints & kConstraintMask);
    }
    NxActorDesc desc;
    desc.globalPose = pose;
    // With zero density the kit takes mass and inertia from the body descriptor instead of
    // deriving them from shapes, of which this descriptor has none.
    desc.density = 0;
    desc.group = 0;
    desc.body = &body;
    desc.userData = this;
    m_Actor = scene->createActor(desc);
    // If the kit refuses to create the actor this stays false, and the next Create tries again,
    // since the early return needs an actor.
    m_InMainScene = active && m_Actor != nullptr;
    if (m_Actor != nullptr && active)
    {
        Ardyn::GameObject* gameObject = GetGameObject();
        OnEventMaskChanged(gameObject != nullptr ? gameObject->GetEventMask() : 0);
    }
    UpdateInterpolationEntry();
}

void Rigidbody::ReleaseActor(bool reattach)
{
    if (m_Actor != nullptr)
    {
        // No joint may keep naming the actor; each is made anew later.
        Ardyn::Joint::ReleaseKitJointsOn(m_Actor);
        // The list is taken while the shapes still exist, because the colliders are found through
        // them. Each collider then destroys its own shape before the actor goes, so none is left
        // pointing at a shape that the kit freed with the actor.
        std::vector<Collider*> colliders = CollidersOfActor(*m_Actor);
        for (Collider* collider : colliders)
            collider->DestroyShape();
        m_Actor->getScene().releaseActor(*m_Actor);
        m_Actor = nullptr;
        m_InMainScene = false;
        // Reattaching waits until m_Actor is null, so that no collider can pick up the released
        // actor through this body.
        if (reattach)
            for (Collider* collider : colliders)
                collider->CreateShapeIgnoring(this);
        // With m_Actor null this drops the interpolation entry. When Create is moving the body,
        // its own call at the end makes a new one if it is still wanted.
        UpdateInterpolationEntry();
        m_AppliedCollisionDetection = m_CollisionDetection;
    }
    m_DepthNode.RemoveFromList();
}

void Rigidbody::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    Ardyn::GameObject* gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    Create(active);
    // Loading writes the fields directly, and an existing actor knows nothing of it. Passing each
    // field through its setter brings the actor up to date, for example when a changed mass is
    // loaded into a live body.
    if ((mode & 1) == 0)
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetConstraints(m_Constraints);
    }
    UpdateInterpolationEntry();
    // An inactive body is not placed here; it gets the transform's pose when it is loaded as
    // active.
    if (active)
        SetPoseFromTransform();
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(NX_BF_KINEMATIC))
        m_PoseFromTransform = 0;
    // Sent only after Create, so that colliders in the hierarchy which rebuild their shapes can
    // find this body's actor.
    if ((mode & kOnLoadedActivated) != 0 && gameObject != nullptr)
    {
        if (Transform* transform = gameObject->GetTransform())
        {
            MessageData data;
            transform->BroadcastMessageToHierarchy(kForceRecreateCollider, data);
        }
    }
    UpdateDepthOrder();
}

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    // The negated test also catches NaN, which fails every comparison: 0, -5 and NaN all become
    // 1e-7.
    if (!(m_Mass > 1e-7f))
        m_Mass = 1e-7f;
}

void Rigidbody::Reset()
{
    Super::Reset();
    m_Mass = 1;
    m_AngularDrag = 0.05f;
    m_Drag = 0;
    m_Constraints = 0;
    m_IsKinematic = false;
    m_UseGravity = true;
    m_PoseFromTransform = 0;
    if (m_Actor != nullptr)
    {
        SetMass(1);
        m_Actor->setAngularDamping(0.05f);
        m_Actor->setLinearDamping(0);
        // m_Constraints is already 0, so SetConstraints sees no constraint being lifted and does
        // not wake the body. The wakeUp below does that.
        SetConstraints(0);
        m_Actor->clearBodyFlag(NX_BF_KINEMATIC);
        UpdateInterpolationEntry();
        m_Actor->clearBodyFlag(NX_BF_DISABLE_GRAVITY);
        m_Actor->wakeUp(0.4f);
        SetCollisionDetectionMode(0);
    }
    else
        m_CollisionDetection = m_AppliedCollisionDetection = 0;
    // The field has to be cleared before the call, which then deletes the interpolation entry.
    m_Interpolate = 0;
    UpdateInterpolationEntry();
}

void Rigidbody::OnEventMaskChanged(uint32_t mask)
{
    // A mask that arrives without an actor is not lost: Create asks the game object for its
    // current mask when it makes an actor in the main scene.
    if (m_Actor == nullptr)
        return;
    m_Actor->setGroup(ContactReportGroup(mask));
}

void Rigidbody::Deactivate(int reason)
{
    Super::Deactivate(reason);
    // Moving to the inactive scene keeps velocities and mass for a later activation. When the game
    // object is being destroyed the move is skipped, and the destructor releases the actor.
    if (reason != Ardyn::kDeactivateGameObjectDestroyed)
        Create(false);
    m_DepthNode.RemoveFromList();
}

// Gives the transform's pose in kit form. False means the pose must not be used: either there is
// no transform, which is silent, or a value is not finite, which is logged.
bool Rigidbody::TransformPose(NxMat34& pose) const
{
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return false;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    pose = PoseToKit(position, rotation);
    if (pose.isFinite())
        return true;
    ErrorString("Invalid parameter because it was infinity or nan.");
    return false;
}

void Rigidbody::SetPoseFromTransform()
{
    if (m_Actor == nullptr)
        return;
    NxMat34 pose;
    if (!TransformPose(pose))
        return;
    m_Actor->setGlobalPose(pose);
    // A kinematic actor also has a target that it moves towards. Setting the target to the same
    // pose stops it from heading for an older one.
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC))
    {
        m_Actor->moveGlobalPose(pose);
        // Notes that the kinematic target came from the transform. SetPosition, SetRotation and
        // MoveRotation clear this when they set a target themselves.
        m_PoseFromTransform = 1;
    }
}

void Rigidbody::UpdateMassDistribution()
{
    if (!m_AutomaticMassDistribution || m_Actor == nullptr)
        return;
    NxShape* const* shapes = m_Actor->getShapes();
    // Looks for one shape that may count in the mass. Triggers and RaycastColliders do not
    // qualify, so a body with only those gets the plain distribution below.
    for (NxU32 i = 0; i < m_Actor->getNbShapes(); ++i)
    {
        const bool trigger = shapes[i]->getFlag(NX_TRIGGER_ENABLE);
        auto* collider = static_cast<Collider*>(shapes[i]->userData);
        if (trigger || (collider != nullptr && collider->GetClassID() == ClassID::RaycastCollider))
            continue;
        // Zero density with a total mass makes the kit spread m_Mass over the shapes, setting
        // centre and inertia as well. The call covers the whole actor, so the first qualifying
        // shape ends the search.
        m_Actor->updateMassFromShapes(0, m_Mass);
        return;
    }
    // With no qualifying shape there is no volume to work from, so the mass sits at the actor's
    // origin with a unit inertia.
    m_Actor->setMass(m_Mass);
    m_Actor->setCMassOffsetLocalPosition(NxVec3(0, 0, 0));
    m_Actor->setMassSpaceInertiaTensor(NxVec3(1, 1, 1));
}

float Rigidbody::GetMass() const
{
    return m_Actor != nullptr ? m_Actor->getMass() : m_Mass;
}

void Rigidbody::SetMass(float mass)
{
    if (!std::isfinite(mass))
    {
        ErrorString("Rigidbody: the mass is not finite and was ignored");
        return;
    }
    // Stored before the actor is tested, so a mass set early is used when Create makes the first
    // actor.
    m_Mass = mass;
    if (m_Actor == nullptr)
        return;
    // With a centre of mass set by hand only the mass changes; recomputing from the shapes would
    // overwrite that centre.
    if (m_AutomaticMassDistribution)
        UpdateMassDistribution();
    else
        m_Actor->setMass(mass);
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    if (m_Actor != nullptr)
    {
        if (kinematic)
            m_Actor->raiseBodyFlag(NX_BF_KINEMATIC);
        else
            m_Actor->clearBodyFlag(NX_BF_KINEMATIC);
    }
    m_IsKinematic = kinematic;
    UpdateInterpolationEntry();
    // Changing the mode forgets where the last target came from, even if the flag already had this
    // value.
    m_PoseFromTransform = 0;
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    if (m_Actor != nullptr)
    {
        if (useGravity)
        {
            // A sleeping body would hang in place after gravity returns, so it is woken. Turning
            // gravity off needs no wake.
            m_Actor->clearBodyFlag(NX_BF_DISABLE_GRAVITY);
            m_Actor->wakeUp(0.4f);
        }
        else
            m_Actor->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
    }
    m_UseGravity = useGravity;
}

void Rigidbody::SetConstraints(int constraints)
{
    const int kept = constraints & kConstraintMask;
    if (m_Actor != nullptr)
    {
        // Wakes the body only if a constraint is lifted, since it may now be able to move. Going
        // from 6 to 2 gives 6 & ~2 = 4 and wakes it; going from 2 to 6 gives 0 and does not.
        if ((m_Constraints & ~kept & kConstraintMask) != 0)
            m_Actor->wakeUp(0.4f);
        // Visits all six bits and clears the unset ones too, so the actor ends with exactly the
        // kept constraints and its other flags untouched.
        for (int bit = 2; bit <= 64; bit <<= 1)
        {
            if (kept & bit)
                m_Actor->raiseBodyFlag(NxBodyFlag(bit));
            else
                m_Actor->clearBodyFlag(NxBodyFlag(bit));
        }
    }
    m_Constraints = kept;
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    // Compared with the applied mode, not with m_CollisionDetection, which loading overwrites
    // directly. A loaded mode of 1 with 0 applied therefore still rebuilds the shapes.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = m_AppliedCollisionDetection = mode;
    if (m_Actor == nullptr)
        return;
    for (Collider* collider : CollidersOfActor(*m_Actor))
        collider->RecreateShape();
}

void Rigidbody::SetInterpolation(int interpolation)
{
    m_Interpolate = uint8_t(interpolation);
    UpdateInterpolationEntry();
}

void Rigidbody::SetCenterOfMass(const Vector3f& centre)
{
    if (RefuseNonFinite(centre, "the centre of mass"))
        return;
    if (m_Actor != nullptr)
        m_Actor->setCMassOffsetLocalPosition(ToKit(centre));
    // From now on UpdateMassDistribution returns early, so a recomputation from the shapes cannot
    // replace the chosen centre.
    m_AutomaticMassDistribution = false;
}

Vector3f Rigidbody::GetCenterOfMass() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getCMassLocalPosition()) : Vector3f(0, 0, 0);
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getGlobalPosition()) : Vector3f(0, 0, 0);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getGlobalOrientationQuat()) : Quaternionf(0, 0, 0, 1);
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getLinearVelocity()) : Vector3f(0, 0, 0);
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getAngularVelocity()) : Vector3f(0, 0, 0);
}

bool Rigidbody::IsSleeping() const
{
    return m_Actor != nullptr && m_Actor->isSleeping();
}

void Rigidbody::MarkTeleported()
{
    // Tells the interpolation entry that the pose jumped rather than moved. Bodies without an
    // entry need no mark.
    if (m_InterpolationInfo != nullptr)
        m_InterpolationInfo->teleported = 1;
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr || RefuseNonFinite(position, "the position"))
        return;
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC))
    {
        m_Actor->setGlobalPosition(ToKit(position));
        // Read back after the position is set, so the target combines the new position with the
        // rotation the actor already has.
        NxMat34 pose = m_Actor->getGlobalPose();
        m_Actor->moveGlobalPose(pose);
        m_PoseFromTransform = 0;
        return;
    }
    MarkTeleported();
    m_Actor->setGlobalPosition(ToKit(position));
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    m_Actor->setGlobalOrientationQuat(ToKit(rotation));
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC))
    {
        m_Actor->moveGlobalPose(m_Actor->getGlobalPose());
        m_PoseFromTransform = 0;
        return;
    }
    MarkTeleported();
}

// Unlike SetRotation, this gives a kinematic body only a new target, which it turns towards in the
// simulation step. A dynamic body is turned at once but not marked as teleported.
void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC))
    {
        NxMat34 pose = m_Actor->getGlobalPose();
        pose.M.fromQuat(ToKit(rotation));
        m_Actor->moveGlobalPose(pose);
        m_PoseFromTransform = 0;
        return;
    }
    m_Actor->setGlobalOrientationQuat(ToKit(rotation));
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr && !RefuseNonFinite(velocity, "the velocity"))
        m_Actor->setLinearVelocity(ToKit(velocity));
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr && !RefuseNonFinite(velocity, "the angular velocity"))
        m_Actor->setAngularVelocity(ToKit(velocity));
}

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    // Kinematic bodies do not respond to forces, so they are left out. The finite test comes
    // before that one, so a bad force is logged for them as well. The mode is passed on as the
    // kit's own value.
    if (m_Actor == nullptr || RefuseNonFinite(force, "the force") || m_Actor->readBodyFlag(NX_BF_KINEMATIC))
        return;
    m_Actor->addForce(ToKit(force), NxForceMode(mode));
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (m_Actor == nullptr || RefuseNonFinite(force, "the force") || m_Actor->readBodyFlag(NX_BF_KINEMATIC))
        return;
    // The force is given in the body's axes and turned into world space by the actor's current
    // rotation. On a body turned a quarter about Y, (0,0,1) becomes (1,0,0).
    m_Actor->addForce(ToKit(Rotate(GetRotation(), force)), NxForceMode(mode));
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (m_Actor == nullptr || RefuseNonFinite(torque, "the torque") || m_Actor->readBodyFlag(NX_BF_KINEMATIC))
        return;
    m_Actor->addTorque(ToKit(torque), NxForceMode(mode));
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (m_Actor == nullptr || RefuseNonFinite(torque, "the torque") || m_Actor->readBodyFlag(NX_BF_KINEMATIC))
        return;
    m_Actor->addTorque(ToKit(Rotate(GetRotation(), torque)), NxForceMode(mode));
}

void Rigidbody::OnTransformChanged(int flags)
{
    if (m_Actor == nullptr)
        return;
    const bool kinematic = m_Actor->readBodyFlag(NX_BF_KINEMATIC);
    PhysicsManager* manager = GetPhysicsManager();
    // With collider transform messages off in the manager, an awake dynamic body keeps its
    // simulated pose. Kinematic and sleeping bodies still follow the transform.
    if (manager != nullptr && !manager->GetColliderTransformMessages() && !kinematic && !m_Actor->isSleeping())
        return;
    NxMat34 pose;
    if (!TransformPose(pose))
        return;
    // Only bits 1, 2 and 8 lead to a new pose; flags of 4 or 0x10 alone end here.
    if ((flags & 3) == 0 && (flags & 8) == 0)
        return;
    if (kinematic)
    {
        // With bit 0x10 only the target is set, so the body travels to the new pose in the
        // simulation instead of being placed there at once.
        if ((flags & 0x10) == 0)
            m_Actor->setGlobalPose(pose);
        m_Actor->moveGlobalPose(pose);
        m_PoseFromTransform = 1;
        return;
    }
    m_Actor->setGlobalPose(pose);
    MarkTeleported();
}

void Rigidbody::OnAnimatorMoveBuiltin(RootMotionData& motion)
{
    // The handled mark is shared through the message data, so the same motion is not applied
    // twice.
    if (m_Actor == nullptr || motion.handled)
        return;
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC))
    {
        SetPosition(GetPosition() + motion.deltaPosition);
        SetRotation(motion.targetRotation);
        motion.handled = true;
        return;
    }
    const Quaternionf orientation = GetRotation();
    // For a unit quaternion the conjugate is the inverse, so this turns world vectors into the
    // body's axes.
    const Quaternionf inverse = Conjugate(orientation);
    const TimeManager* time = static_cast<const TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
    const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
    // Dividing the step by the frame time gives a velocity: 0.02 units at an inverse delta of 50
    // is 1 unit per second. Without a time manager the factor is 0, and so is the animated
    // velocity.
    const Vector3f localDelta = Rotate(inverse, motion.deltaPosition * inverseDelta);
    const Vector3f localVelocity = Rotate(inverse, GetVelocity());
    const float w = motion.gravityWeight;
    // Sideways and forward speed come from the animation alone, while the vertical is blended by
    // the weight. With w = 0.25, a body falling at -4 and an animation rising at 2 give 0.25 * -4
    // + 0.75 * 2 = 0.5.
    const Vector3f newLocal(localDelta.x, w * localVelocity.y + (1 - w) * localDelta.y, localDelta.z);
    PhysicsManager* manager = GetPhysicsManager();
    // Adds a force against gravity for the share the animation takes over: none at weight 1, the
    // whole gravity vector reversed at weight 0. Bodies with gravity off have nothing to oppose.
    if (!m_Actor->readBodyFlag(NX_BF_DISABLE_GRAVITY) && manager != nullptr)
        m_Actor->addForce(ToKit(manager->GetGravity() * -(1 - w)), NX_FORCE);
    m_Actor->setLinearVelocity(ToKit(Rotate(orientation, newLocal)));
    // MoveRotation rather than SetRotation, so an interpolated body is not marked as teleported on
    // each animated frame.
    MoveRotation(motion.targetRotation);
    motion.handled = true;
}

void Rigidbody::UpdateInterpolationEntry()
{
    PhysicsManager* manager = GetPhysicsManager();
    // The entry exists only while all of these hold, so whatever changes one of them has to call
    // this afterwards. Repeated calls are harmless: an existing entry is kept.
    if (m_Interpolate != 0 && m_Actor != nullptr && m_InMainScene && manager != nullptr)
    {
        if (m_InterpolationInfo == nullptr)
        {
            m_InterpolationInfo = ARDYN_NEW(RigidbodyInterpolationInfo, kMemPhysics)();
            m_InterpolationInfo->body = this;
            manager->GetInterpolationList().push_front(m_InterpolationInfo->link);
        }
        return;
    }
    if (m_InterpolationInfo != nullptr)
    {
        ARDYN_DELETE(m_InterpolationInfo, kMemPhysics);
        m_InterpolationInfo = nullptr;
    }
}

void Rigidbody::UpdateDepthOrder()
{
    // Unlinked first, so a body whose depth changed does not stay under the old one, and a body
    // that fails the test below ends up in no list.
    m_DepthNode.RemoveFromList();
    PhysicsManager* manager = GetPhysicsManager();
    Ardyn::GameObject* gameObject = GetGameObject();
    if (!m_InMainScene || manager == nullptr || gameObject == nullptr || gameObject->GetTransform() == nullptr)
        return;
    manager->AddToDepthList(gameObject->GetTransform()->GetHierarchyDepth(), m_DepthNode);
}

IMPLEMENT_OBJECT_CLASS(Rigidbody, &Rigidbody::InitializeClass)
