/*
 * Manages the life of the one Box2D joint behind each 2D joint component. Loading, enlisting and
 * the setters go through Recreate, which destroys the old joint and calls the subclass's Create if
 * the component may run; Create is expected to end in FinishCreate, which makes the joint. The
 * component's pointer in the joint's user data leads back from a body's joint list to the
 * components, so that all joints on a body can be rebuilt or destroyed together.
 */
#include "Runtime/Physics2D/Joint2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

Joint2D* GetJoint2DOfJoint(const b2Joint* joint)
{
    if (joint == nullptr)
        return nullptr;
    return reinterpret_cast<Joint2D*>(const_cast<b2Joint*>(joint)->GetUserData().pointer);
}

namespace
{
// Copies the list before anything is changed: destroying a joint unlinks its edge from the body,
// which would break a walk over the live list. Joints without a component are skipped.
std::vector<Joint2D*> CollectJoints(b2Body& body)
{
    std::vector<Joint2D*> joints;
    for (b2JointEdge* edge = body.GetJointList(); edge != nullptr; edge = edge->next)
    {
        if (Joint2D* joint = GetJoint2DOfJoint(edge->joint))
            joints.push_back(joint);
    }
    return joints;
}
} // namespace

void RecreateJointsAttachedTo(b2Body& body)
{
    for (Joint2D* joint : CollectJoints(body))
        joint->Recreate();
}

void DestroyJointsAttachedTo(b2Body& body)
{
    for (Joint2D* joint : CollectJoints(body))
        joint->Destroy(Joint2D::kJointGoesAway);
}

Joint2D::Joint2D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_CollideConnected(false), m_Joint(nullptr)
{
}

// Frees the joint directly, since a virtual Destroy called from here would not reach a subclass's
// override.
Joint2D::~Joint2D()
{
    if (m_Joint != nullptr)
    {
        if (b2World* world = GetPhysics2DWorld())
            world->DestroyJoint(m_Joint);
        m_Joint = nullptr;
    }
}

bool Joint2D::IsGameObjectActive() const
{
    Ardyn::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

void Joint2D::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // A component reset after it was enlisted lost its joint; it is made
    // again with the reset values.
    if (mode == kOnLoadedDefault || (IsEnlisted() && m_Joint == nullptr))
        Recreate();
}

// The joint goes first, and is not rebuilt here; OnLoaded does that for an enlisted component.
void Joint2D::Reset()
{
    Super::Reset();
    Destroy(kJointGoesAway);
    m_ConnectedRigidBody = nullptr;
    m_CollideConnected = false;
}

void Joint2D::Deactivate(int reason)
{
    Destroy(kJointGoesAway);
    Super::Deactivate(reason);
}

void Joint2D::Enlist()
{
    Recreate();
}

void Joint2D::Delist()
{
    Destroy(kJointGoesAway);
}

// The reason tells overrides that a successor may follow, which lets the hinge save its reference
// angle. The old joint goes even when the component is inactive or disabled, and Create may still
// leave m_Joint null.
void Joint2D::Recreate()
{
    Destroy(kJointRecreated);
    if (IsGameObjectActive() && GetEnabled())
        Create();
}

void Joint2D::Destroy(int reason)
{
    if (m_Joint == nullptr)
        return;
    // Without a world there is nothing to free it from, so just the pointer is dropped.
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyJoint(m_Joint);
    m_Joint = nullptr;
}

Rigidbody2D* Joint2D::GetConnectedBody()
{
    return m_ConnectedRigidBody.Resolve();
}

void Joint2D::SetConnectedBody(Rigidbody2D* body)
{
    m_ConnectedRigidBody = body;
    // A Box2D joint cannot change its bodies, so a new partner needs a new joint. The same holds
    // for the collide-connected flag, which is read from the definition.
    Recreate();
}

void Joint2D::SetCollideConnected(bool collide)
{
    m_CollideConnected = collide;
    Recreate();
}

bool Joint2D::ConnectedBodyUnusable()
{
    Rigidbody2D* connected = m_ConnectedRigidBody.Resolve();
    // No connected body means the ground body, which can be used.
    if (connected == nullptr)
        return false;
    Ardyn::GameObject* gameObject = connected->GetGameObject();
    return gameObject == nullptr || !gameObject->IsActive();
}

bool Joint2D::FindBodies(b2Body*& outBodyA, b2Body*& outBodyB)
{
    outBodyA = nullptr;
    outBodyB = nullptr;
    Rigidbody2D* own = GetGameObject() != nullptr ? GetGameObject()->QueryComponent<Rigidbody2D>() : nullptr;
    if (own == nullptr)
        return false;
    // Makes the body now if needed, so the joint does not depend on which component was set up
    // first.
    own->CreateBody();
    outBodyA = own->GetBody();
    if (Rigidbody2D* connected = m_ConnectedRigidBody.Resolve())
    {
        connected->CreateBody();
        outBodyB = connected->GetBody();
    }
    else
    {
        outBodyB = GetPhysics2DGroundBody();
    }
    return outBodyA != nullptr && outBodyB != nullptr;
}

void Joint2D::FinishCreate(b2JointDef& definition)
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    // Happens, for example, when the connected Rigidbody2D is the joint's own. The component then
    // stays without a joint.
    if (definition.bodyA == definition.bodyB)
    {
        char text[512];
        snprintf(text, sizeof(text), "Cannot create 2D joint on '%s' as it connects to itself.\n",
                 GetGameObject()->GetName());
        LogMessage(text, 0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID());
        return;
    }
    // Set before CreateJoint, which copies the definition's values into the joint;
    // GetJoint2DOfJoint reads this pointer back.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    definition.collideConnected = m_CollideConnected;
    m_Joint = world->CreateJoint(&definition);
}

template <class TransferFunction> void Joint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CollideConnected, "m_CollideConnected");
    transfer.Align();
    transfer.Transfer(m_ConnectedRigidBody, "m_ConnectedRigidBody");
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(Joint2D)
