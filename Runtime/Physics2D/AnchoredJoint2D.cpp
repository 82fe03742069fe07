/*
 * Holds the two anchors shared by joints that pin a point on one body to a point on another, and
 * fills them into a Box2D joint definition. Anchors are stored unscaled; PrepareCreate finds the
 * bodies and has ScaledAnchors apply the transforms' scales at creation. A changed anchor
 * therefore reaches a live joint by building it again through Recreate. Values from the setters
 * and from CheckConsistency pass the same range test.
 */
#include "Runtime/Physics2D/AnchoredJoint2D.h"

#include <box2d/b2_joint.h>
#include <box2d/b2_math.h>

#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/JointValues2D.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// A finite anchor far outside the world still overflows the joint solver,
// which then makes every body the joint reaches non-finite: anchors stay
// within the joint value range.
bool IsUsableAnchor(const Vector2f& anchor)
{
    return IsFinite2D(anchor) && std::fabs(anchor.x) <= kJointValueRange2D &&
           std::fabs(anchor.y) <= kJointValueRange2D;
}
} // namespace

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
    // Non-finite anchors are zeroed silently first, so the range test below sees finite numbers
    // and its message can print them.
    Super::CheckConsistency();
    if (!IsFinite2D(m_Anchor))
        m_Anchor = Vector2f(0.0f, 0.0f);
    if (!IsFinite2D(m_ConnectedAnchor))
        m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
    if (!IsUsableAnchor(m_Anchor))
    {
        // Reported before the reset, since the message has to show the refused value and not (0,
        // 0).
        RefuseAnchor("anchor", m_Anchor, "it is set to (0, 0)");
        m_Anchor = Vector2f(0.0f, 0.0f);
    }
    if (!IsUsableAnchor(m_ConnectedAnchor))
    {
        RefuseAnchor("connected anchor", m_ConnectedAnchor, "it is set to (0, 0)");
        m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
    }
}

void AnchoredJoint2D::RefuseAnchor(const char* which, const Vector2f& anchor, const char* outcome) const
{
    const Ardyn::GameObject* gameObject = GetGameObject();
    // The limits in this text are written out and do not follow kJointValueRange2D, so a change to
    // that constant has to be repeated here.
    ErrorStringWithContext(FormatString("%s on '%s': the %s (%g, %g) is outside -1000000 to 1000000; %s",
                                        ClassIDToName(GetClassID()), gameObject != nullptr ? gameObject->GetName() : "",
                                        which, anchor.x, anchor.y, outcome)
                               .c_str(),
                           GetInstanceID());
}

void AnchoredJoint2D::SetAnchor(const Vector2f& anchor)
{
    // A non-finite anchor is dropped without a message, while a finite one out of range is logged;
    // in both cases the old anchor and the live joint stay.
    if (!IsFinite2D(anchor))
        return;
    if (!IsUsableAnchor(anchor))
    {
        RefuseAnchor("anchor", anchor, "it stays as it was");
        return;
    }
    m_Anchor = anchor;
    if (m_Joint != nullptr)
        Recreate();
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    if (!IsFinite2D(anchor))
        return;
    if (!IsUsableAnchor(anchor))
    {
        RefuseAnchor("connected anchor", anchor, "it stays as it was");
        return;
    }
    m_ConnectedAnchor = anchor;
    if (m_Joint != nullptr)
        Recreate();
}

void AnchoredJoint2D::ScaledAnchors(b2Vec2& outAnchorA, b2Vec2& outAnchorB)
{
    // The game object is used unchecked here, so PrepareCreate calls this after its
    // IsGameObjectActive test. An anchor of (1, 0.5) under a scale of (2, 3) becomes (2, 1.5).
    const Vector3f scaleA = GetGameObject()->GetTransform()->GetWorldScaleLossy();
    outAnchorA.Set(m_Anchor.x * scaleA.x, m_Anchor.y * scaleA.y);
    Rigidbody2D* connected = m_ConnectedRigidBody.Resolve();
    // With no connected body the anchor is a world point, so it keeps a scale of 1.
    Vector3f scaleB(1.0f, 1.0f, 1.0f);
    if (connected != nullptr && connected->GetGameObject() != nullptr)
        scaleB = connected->GetGameObject()->GetTransform()->GetWorldScaleLossy();
    outAnchorB.Set(m_ConnectedAnchor.x * scaleB.x, m_ConnectedAnchor.y * scaleB.y);
}

bool AnchoredJoint2D::PrepareCreate(b2JointDef& definition, b2Vec2& outAnchorA, b2Vec2& outAnchorB)
{
    // Both tests come before the anchors are written, so on false the definition's anchors are
    // untouched and the caller must not create a joint from it.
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
