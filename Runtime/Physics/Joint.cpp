/*
 * Holds the machinery that the joint components share: it turns stored anchors, axis and break
 * limits into a kit description and loads that into the existing kit joint or creates a new one. A
 * derived Create calls PrepareDesc, adds its own settings and ends with FinishCreate; later
 * changes to frames or collision read the kit joint's description back, alter it and load it
 * again. A null m_Joint means that no kit joint exists, and several steps use it to decide between
 * updating and building. Live components are also kept in one list, so that the joints on a given
 * actor can be found.
 */
#include "Runtime/Physics/Joint.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "Runtime/Camera/LocalBounds.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/JointTypes.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
// Every joint component alive, for the release of an actor's joints.
std::vector<Ardyn::Joint*>& LiveJoints()
{
    // Being local to the function, the list is built at first use, whatever the order in which
    // other static objects are set up.
    static std::vector<Ardyn::Joint*> joints;
    return joints;
}

// The break limits start out as infinity, meaning unbreakable; the kit gets the largest finite
// float in its place. Other values pass unchanged.
float KitLimit(float value)
{
    return std::isinf(value) && value > 0 ? FLT_MAX : value;
}

// The overloads let the templates below pick the kit type from the description type. Each returns
// false and leaves the description alone when there is no joint or it is of another kind.
bool SaveKitJoint(NxJoint* joint, NxRevoluteJointDesc& desc)
{
    NxRevoluteJoint* kit = joint != nullptr ? joint->isRevoluteJoint() : nullptr;
    if (kit != nullptr)
        kit->saveToDesc(desc);
    return kit != nullptr;
}
bool SaveKitJoint(NxJoint* joint, NxD6JointDesc& desc)
{
    NxD6Joint* kit = joint != nullptr ? joint->isD6Joint() : nullptr;
    if (kit != nullptr)
        kit->saveToDesc(desc);
    return kit != nullptr;
}
bool SaveKitJoint(NxJoint* joint, NxDistanceJointDesc& desc)
{
    NxDistanceJoint* kit = joint != nullptr ? joint->isDistanceJoint() : nullptr;
    if (kit != nullptr)
        kit->saveToDesc(desc);
    return kit != nullptr;
}
} // namespace

NxJointLimitSoftDesc ToKitLimit(const SoftJointLimit& limit, bool angular)
{
    NxJointLimitSoftDesc kit;
    // Just the limit itself is an angle: 90 becomes 1.571 for an angular limit and stays 90 for a
    // linear one. Spring and damping are copied without conversion.
    kit.value = angular ? limit.limit * kDegreesToRadians : limit.limit;
    kit.restitution = limit.bounciness;
    kit.spring = limit.spring;
    kit.damping = limit.damper;
    return kit;
}

NxJointDriveDesc ToKitDrive(const JointDrive& drive)
{
    NxJointDriveDesc kit;
    kit.driveType = NxU32(drive.mode);
    kit.spring = drive.positionSpring;
    kit.damping = drive.positionDamper;
    kit.forceLimit = drive.maximumForce;
    return kit;
}

namespace Ardyn
{
// Returns true when the value was refused, so the setters leave before storing it and the old
// value stays in force.
bool Joint::RefuseNonFinite(const Vector3f& value, const char* what) const
{
    if (IsFiniteVector(value))
        return false;
    LogMessage(std::string("Joint: the ") + what + " is not finite and was ignored", 0, __FILE__, __LINE__,
               kLogModeError, GetInstanceID(), 0);
    return true;
}

// Copies both inputs before making them orthonormal. The axis may be the same object as a, as in
// CalculateWorldFrame, but second must not be: the first assignment would overwrite it.
void JointAxes(const Vector3f& axis, const Vector3f& second, Vector3f& a, Vector3f& n)
{
    a = axis;
    n = second;
    OrthoNormalize(a, n);
}

Joint::Joint(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Joint(nullptr), m_AutoConfigureConnectedAnchor(true), m_Anchor(0, 0, 0),
      m_ConnectedAnchor(0, 0, 0), m_Axis(1, 0, 0), m_DidSetupFrames(false),
      m_BreakForce(std::numeric_limits<float>::infinity()), m_BreakTorque(std::numeric_limits<float>::infinity()),
      m_EnableCollision(false)
{
    // Registers the component alone; the kit joint comes later, from Create.
    LiveJoints().push_back(this);
}

Joint::~Joint()
{
    ReleaseKitJoint();
    std::vector<Joint*>& joints = LiveJoints();
    // ReleaseKitJointsOn follows every pointer in the list, so a destroyed joint must not stay in
    // it.
    joints.erase(std::remove(joints.begin(), joints.end(), this), joints.end());
}

void Joint::InitializeClass() {}

template <class TransferFunction> void Joint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

// Can be called repeatedly, since a null pointer ends it at once. Without a scene the pointer is
// simply dropped. Clearing it also makes the next FillCommonDesc fill the frames again.
void Joint::ReleaseKitJoint()
{
    if (m_Joint == nullptr)
        return;
    if (NxScene* scene = GetPhysicsScene())
        scene->releaseJoint(*m_Joint);
    m_Joint = nullptr;
}

// Releases the kit joints that have the actor on either side, so joints owned by other bodies and
// merely connected to this one go too. The components stay in the list and can create a kit joint
// again.
void Joint::ReleaseKitJointsOn(NxActor* actor)
{
    // A joint tied to the world has a null second actor, so a null argument would match all of
    // those.
    if (actor == nullptr)
        return;
    const std::vector<Joint*> joints = LiveJoints();
    for (Joint* joint : joints)
    {
        if (joint->m_Joint == nullptr)
            continue;
        NxActor* first = nullptr;
        NxActor* second = nullptr;
        joint->m_Joint->getActors(&first, &second);
        if (first == actor || second == actor)
            joint->ReleaseKitJoint();
    }
}

Transform* Joint::GetOwnTransform() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

Transform* Joint::GetConnectedTransform() const
{
    Rigidbody* body = PPtr<Rigidbody>(m_ConnectedBody).Resolve();
    GameObject* gameObject = body != nullptr ? body->GetGameObject() : nullptr;
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

bool Joint::IsActiveWithKitJoint() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive() && m_Joint != nullptr;
}

void Joint::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    GameObject* gameObject = GetGameObject();
    // An active object goes through Create, which can load the new values into an existing kit
    // joint; an inactive one must not keep a kit joint.
    if (gameObject != nullptr && gameObject->IsActive())
        Create();
    else
        ReleaseKitJoint();
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    Rigidbody* connected = PPtr<Rigidbody>(m_ConnectedBody).Resolve();
    GameObject* gameObject = GetGameObject();
    // A joint cannot connect a body to itself; such a link is cleared, which leaves the joint tied
    // to the world.
    if (connected != nullptr && gameObject != nullptr && connected->GetGameObject() == gameObject)
        m_ConnectedBody = PPtr<Rigidbody>();
}

void Joint::Reset()
{
    Super::Reset();
    m_Anchor = Vector3f(0, 0, 0);
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    // Puts the anchor at the top of the local bounds: a centre height of 0.5 and an extent of 1
    // give y = 1.5, with x and z at 0. Without bounds it stays at the origin.
    if (gameObject != nullptr && CalculateLocalBounds(*gameObject, bounds))
        m_Anchor = Vector3f(0, bounds.m_Center.y + bounds.m_Extent.y, 0);
    m_ConnectedAnchor = Vector3f(0, 0, 0);
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f(1, 0, 0);
}

void Joint::Deactivate(int reason)
{
    Super::Deactivate(reason);
    ReleaseKitJoint();
}

void Joint::SetAxis(const Vector3f& axis)
{
    if (RefuseNonFinite(axis, "axis"))
        return;
    m_Axis = axis;
    // The argument is a bit mask read by FillFrames: 1 rewrites axis and normal, 2 the anchors, 3
    // both.
    UpdateFrames(1);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    if (RefuseNonFinite(anchor, "anchor"))
        return;
    m_Anchor = anchor;
    UpdateFrames(2);
}

void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    if (RefuseNonFinite(anchor, "connected anchor"))
        return;
    m_ConnectedAnchor = anchor;
    UpdateFrames(2);
}

void Joint::SetAutoConfigureConnectedAnchor(bool value)
{
    m_AutoConfigureConnectedAnchor = value;
    UpdateFrames(3);
}

void Joint::SetEnableCollision(bool enable)
{
    // The base stores the flag; derived joints reach the kit through SetEnableCollisionOf, which
    // ends by calling this.
    m_EnableCollision = enable;
}

void Joint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    Vector3f a = m_Axis;
    // An axis shorter than about 0.003 has no dependable direction, so x is used instead. The
    // stored axis is not changed.
    if (SqrMagnitude(a) < 1e-5f)
        a = Vector3f(1, 0, 0);
    Vector3f n;
    // The normal starts as the cross product of axis and anchor: axis (1, 0, 0) with anchor (0, 1,
    // 0) gives (0, 0, 1).
    JointAxes(a, Cross(a, m_Anchor), a, n);
    Transform* own = GetOwnTransform();
    if (own == nullptr)
    {
        anchor = m_Anchor;
        axis = a;
        normal = n;
        return;
    }
    anchor = own->TransformPoint(m_Anchor);
    axis = own->TransformDirection(a);
    normal = own->TransformDirection(n);
}

// Returns the connected anchor in world space. With autoConfigure it also overwrites
// m_ConnectedAnchor, so that both anchors meet at the same world point; otherwise the stored value
// is used, read in the connected body's space or, without such a body, as a world position.
Vector3f Joint::GetWorldConnectedAnchor(bool autoConfigure)
{
    Transform* connected = GetConnectedTransform();
    if (autoConfigure)
    {
        Transform* own = GetOwnTransform();
        const Vector3f world = own != nullptr ? own->TransformPoint(m_Anchor) : m_Anchor;
        if (connected != nullptr)
        {
            m_ConnectedAnchor = connected->InverseTransformPoint(world);
            return connected->TransformPoint(m_ConnectedAnchor);
        }
        m_ConnectedAnchor = world;
        return world;
    }
    return connected != nullptr ? connected->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

// Writes the parts chosen by the mask for both sides. Both are derived from one world-space axis
// and normal, so the two local frames agree in the bodies' current pose.
void Joint::FillFrames(NxJointDesc& desc, int which)
{
    Vector3f anchor, axis, normal;
    CalculateWorldFrame(anchor, axis, normal);
    // Runs for any mask, so with automatic configuration even a change of axis refreshes the
    // stored connected anchor.
    const Vector3f connectedAnchor = GetWorldConnectedAnchor(m_AutoConfigureConnectedAnchor);
    Transform* own = GetOwnTransform();
    Transform* connected = GetConnectedTransform();
    if (own == nullptr)
        return;
    // Kit actors carry no scale: offsets are rotated, never divided.
    if (which & 2)
        desc.localAnchor[0] = ToKit(own->InverseTransformDirection(anchor - own->GetPosition()));
    if (which & 1)
    {
        desc.localNormal[0] = ToKit(own->InverseTransformDirection(normal));
        desc.localAxis[0] = ToKit(own->InverseTransformDirection(axis));
    }
    if (connected != nullptr)
    {
        if (which & 2)
            desc.localAnchor[1] = ToKit(connected->InverseTransformDirection(connectedAnchor - connected->GetPosition()));
        if (which & 1)
        {
            desc.localAxis[1] = ToKit(connected->InverseTransformDirection(axis));
            desc.localNormal[1] = ToKit(connected->InverseTransformDirection(normal));
        }
        return;
    }
    // With no connected body the second side is the world, so world-space values go in without
    // conversion.
    if (which & 2)
        desc.localAnchor[1] = ToKit(connectedAnchor);
    if (which & 1)
    {
        desc.localAxis[1] = ToKit(axis);
        desc.localNormal[1] = ToKit(normal);
    }
}

// Fills what the joint kinds have in common; s is the index of this component's own body and 1 - s
// that of the other. Returns false when there is no own body or actor, and FinishCreate then
// neither loads nor creates.
bool Joint::FillCommonDesc(NxJointDesc& desc, int s)
{
    desc.maxForce = KitLimit(m_BreakForce);
    desc.maxTorque = KitLimit(m_BreakTorque);
    desc.userData = this;
    desc.jointFlags = m_EnableCollision ? (desc.jointFlags | NX_JF_COLLISION_ENABLED)
                                        : (desc.jointFlags & ~NxU32(NX_JF_COLLISION_ENABLED));
    GameObject* gameObject = GetGameObject();
    Rigidbody* body = gameObject != nullptr
                          ? static_cast<Rigidbody*>(gameObject->GetComponentOfClass(ClassID::Rigidbody))
                          : nullptr;
    if (body == nullptr)
    {
        LogMessage(std::string(::GetClassName(this)) + " needs a Rigidbody on its game object; no joint is made.", 0,
                   __FILE__, __LINE__, kLogModeError, GetInstanceID(), 0);
        return false;
    }
    // The actor must exist and stand at the transform's pose before it is put into the description
    // and the frames are worked out.
    body->Create(true);
    body->SetPoseFromTransform();
    bool changed = false;
    if (desc.actor[s] != body->GetActor())
    {
        desc.actor[s] = body->GetActor();
        changed = true;
    }
    NxActor* other = nullptr;
    Rigidbody* connected = PPtr<Rigidbody>(m_ConnectedBody).Resolve();
    // A connected body on an inactive game object counts as none, so the joint is then tied to the
    // world.
    if (connected != nullptr && connected->GetGameObject() != nullptr && connected->GetGameObject()->IsActive())
    {
        connected->Create(true);
        connected->SetPoseFromTransform();
        other = connected->GetActor();
    }
    // When either actor differs from the one in the description, the kit joint is released, so
    // that LoadOrCreate builds a new one with the right pair instead of loading into the old.
    if (desc.actor[1 - s] != other)
    {
        desc.actor[1 - s] = other;
        ReleaseKitJoint();
    }
    else if (changed)
        ReleaseKitJoint();
    // Must follow the releases above, which can clear m_Joint. A kit joint that survives keeps the
    // frames read back from it; refilling them would make the current, perhaps already moved, pose
    // the new rest pose.
    m_FramesFilled = !m_DidSetupFrames || m_Joint == nullptr;
    if (m_FramesFilled)
    {
        FillFrames(desc, 3);
        m_DidSetupFrames = true;
    }
    return desc.actor[s] != nullptr;
}

// Updates the existing kit joint in place or creates one. The description's type tag selects the
// cast, so it must match the real type of the object passed in.
void Joint::LoadOrCreate(const NxJointDesc& desc)
{
    if (m_Joint != nullptr)
    {
        switch (desc.type)
        {
        case NX_JOINT_REVOLUTE:
            if (NxRevoluteJoint* kit = m_Joint->isRevoluteJoint())
                kit->loadFromDesc(static_cast<const NxRevoluteJointDesc&>(desc));
            break;
        case NX_JOINT_D6:
            if (NxD6Joint* kit = m_Joint->isD6Joint())
                kit->loadFromDesc(static_cast<const NxD6JointDesc&>(desc));
            break;
        case NX_JOINT_DISTANCE:
            if (NxDistanceJoint* kit = m_Joint->isDistanceJoint())
                kit->loadFromDesc(static_cast<const NxDistanceJointDesc&>(desc));
            break;
        }
        return;
    }
    // Without a scene m_Joint stays null, and a later Create can try again.
    if (NxScene* scene = GetPhysicsScene())
        m_Joint = scene->createJoint(desc);
}

template <class Desc> void Joint::PrepareDesc(Desc& desc)
{
    // Reads back just a joint that is still simulating. For a broken one the description keeps its
    // default, empty actors, so FillCommonDesc sees a change, releases it and a new joint is made.
    if (m_Joint != nullptr && m_Joint->getState() == NX_JS_SIMULATING)
        SaveKitJoint(m_Joint, desc);
}

template <class Desc> void Joint::FinishCreate(Desc& desc, int ownSide)
{
    if (FillCommonDesc(desc, ownSide))
        LoadOrCreate(desc);
}

// Changes the frames of a live joint: reads its description, lets adjust alter it, rewrites the
// parts in the mask and loads it back. Without an active object and a kit joint nothing happens,
// and Create uses the stored values later.
template <class Desc> void Joint::UpdateFramesOf(int which, void (*adjust)(Desc&))
{
    if (!IsActiveWithKitJoint())
        return;
    Desc desc;
    if (!SaveKitJoint(m_Joint, desc))
        return;
    if (adjust != nullptr)
        adjust(desc);
    FillFrames(desc, which);
    LoadOrCreate(desc);
}

template <class Desc> void Joint::SetEnableCollisionOf(bool enable, void (*adjust)(Desc&))
{
    if (m_Joint != nullptr)
    {
        Desc desc;
        if (SaveKitJoint(m_Joint, desc))
        {
            desc.jointFlags = enable ? (desc.jointFlags | NX_JF_COLLISION_ENABLED)
                                     : (desc.jointFlags & ~NxU32(NX_JF_COLLISION_ENABLED));
            if (adjust != nullptr)
                adjust(desc);
            LoadOrCreate(desc);
        }
    }
    // The qualified name stores the flag in the base; a plain call would go to the derived
    // override, which calls this template again without end. It runs even without a kit joint, so
    // Create picks the flag up.
    Joint::SetEnableCollision(enable);
}

// The template bodies are in this source file, so derived joints compiled elsewhere link against
// these instances. Another description type needs its own four lines, a SaveKitJoint overload and
// a case in LoadOrCreate.
template void Joint::PrepareDesc(NxRevoluteJointDesc&);
template void Joint::PrepareDesc(NxD6JointDesc&);
template void Joint::PrepareDesc(NxDistanceJointDesc&);
template void Joint::FinishCreate(NxRevoluteJointDesc&, int);
template void Joint::FinishCreate(NxD6JointDesc&, int);
template void Joint::FinishCreate(NxDistanceJointDesc&, int);
template void Joint::UpdateFramesOf(int, void (*)(NxRevoluteJointDesc&));
template void Joint::UpdateFramesOf(int, void (*)(NxD6JointDesc&));
template void Joint::UpdateFramesOf(int, void (*)(NxDistanceJointDesc&));
template void Joint::SetEnableCollisionOf(bool, void (*)(NxRevoluteJointDesc&));
template void Joint::SetEnableCollisionOf(bool, void (*)(NxD6JointDesc&));
template void Joint::SetEnableCollisionOf(bool, void (*)(NxDistanceJointDesc&));

IMPLEMENT_ABSTRACT_OBJECT_CLASS(Joint, &Joint::InitializeClass)
} // namespace Ardyn
