#include "Runtime/Physics2D/AnchoredJoint2D.h"

#include <box2d/b2_joint.h>
#include <box2d/b2_math.h>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

AnchoredJoint2D::AnchoredJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Anchor(0.0f, 0.0f), m_ConnectedAnchor(0.0f, 0.0f)
{
}

AnchoredJoint2D::~AnchoredJoint2D() {}

void AnchoredJoint2D::Reset()
{
    Super::Reset();
    m_Anchor = Vector2f(0.0f, 0.0f);
    m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
}

void AnchoredJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    if (!IsFinite2D(m_Anchor))
        m_Anchor = Vector2f(0.0f, 0.0f);
    if (!IsFinite2D(m_ConnectedAnchor))
        m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
}

void AnchoredJoint2D::SetAnchor(const Vector2f& anchor)
{
    if (!IsFinite2D(anchor))
        return;
    m_Anchor = anchor;
    if (m_Joint != nullptr)
        Recreate();
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    if (!IsFinite2D(anchor))
        return;
    m_ConnectedAnchor = anchor;
    if (m_Joint != nullptr)
        Recreate();
}

void AnchoredJoint2D::ScaledAnchors(b2Vec2& outAnchorA, b2Vec2& outAnchorB)
{
    const Vector3f scaleA = GetGameObject()->GetTransform()->GetWorldScaleLossy();
    outAnchorA.Set(m_Anchor.x * scaleA.x, m_Anchor.y * scaleA.y);
    Rigidbody2D* connected = m_ConnectedRigidBody.Resolve();
    Vector3f scaleB(1.0f, 1.0f, 1.0f);
    if (connected != nullptr && connected->GetGameObject() != nullptr)
        scaleB = connected->GetGameObject()->GetTransform()->GetWorldScaleLossy();
    outAnchorB.Set(m_ConnectedAnchor.x * scaleB.x, m_ConnectedAnchor.y * scaleB.y);
}

bool AnchoredJoint2D::PrepareCreate(b2JointDef& definition, b2Vec2& outAnchorA, b2Vec2& outAnchorB)
{
    if (!IsGameObjectActive() || ConnectedBodyUnusable())
        return false;
    if (!FindBodies(definition.bodyA, definition.bodyB))
        return false;
    ScaledAnchors(outAnchorA, outAnchorB);
    return true;
}

template <class TransferFunction> void AnchoredJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor");
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(AnchoredJoint2D)
