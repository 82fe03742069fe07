/*
 * Keeps a thin kit capsule in step with a centre and length given in local space. GetWorldPose is
 * the single source of the pose: SyncGlobalPose writes it to the actor when there is no attached
 * body, and ComputeLocalPose turns it into a shape pose under a body. The world scale reaches the
 * capsule's height separately, through GetGlobalLength.
 */
#include "Runtime/Physics/RaycastCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/LocalBounds.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
// Half a turn about X: the kit capsule's Y axis along the local negative Y.
const Quaternionf kHalfTurnX(1, 0, 0, -4.371139e-8f);
const float kTriggerRadius = 0.05f;
const float kSolidRadius = 1e-5f;
} // namespace

RaycastCollider::RaycastCollider(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Center(0, 0, 0), m_Length(1)
{
}

RaycastCollider::~RaycastCollider() {}

template <class TransferFunction> void RaycastCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Center, "m_Center", 0x800);
    transfer.Transfer(m_Length, "m_Length", 0x800);
}

void RaycastCollider::OnLoaded(int mode)
{
    if (m_Shape != nullptr)
    {
        // The setters skip equal values, and the loaded ones are already
        // stored: they reach the shape directly.
        OnScaleChanged();
        // Mask 3 lacks the 8 bit, so this call refreshes only the pose; the height needs the call
        // above.
        OnTransformChanged(3);
    }
    Super::OnLoaded(mode);
}

void RaycastCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Length = 1;
}

void RaycastCollider::ResetFromContext()
{
    AABB bounds;
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && CalculateLocalBounds(*gameObject, bounds))
    {
        // The extent is half the height, so the segment runs from the middle of the bounds to
        // their bottom: a box 2 high gets length 1.
        SetLength(bounds.m_Extent.y);
        SetCenter(bounds.m_Center);
        return;
    }
    SetLength(1);
    SetCenter(Vector3f(0, 0, 0));
}

float RaycastCollider::GetGlobalLength() const
{
    Transform* transform = GetOwnTransform();
    const Vector3f s = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    // A mirrored scale still gives a positive length (2 at scale -3 is 6), and the floor keeps the
    // height above zero at zero scale.
    return std::max(1e-5f, std::fabs(m_Length * s.y));
}

void RaycastCollider::GetWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    // The capsule is placed by its middle, half a length below the centre: centre 0 and length 1
    // give y = -0.5.
    const Vector3f local = m_Center - Vector3f(0, m_Length * 0.5f, 0);
    Transform* transform = GetOwnTransform();
    if (transform == nullptr)
    {
        position = local;
        rotation = kHalfTurnX;
        return;
    }
    position = transform->TransformPoint(local);
    // The half turn stands on the right, so it applies in local space before the transform's
    // rotation.
    rotation = transform->GetRotation() * kHalfTurnX;
}

void RaycastCollider::CreateShape(Rigidbody* ignore)
{
    if (m_Shape != nullptr)
        DestroyShape();
    NxCapsuleShapeDesc desc;
    desc.radius = m_IsTrigger ? kTriggerRadius : kSolidRadius;
    // The scale is baked into the height, so later scale changes must pass through OnScaleChanged.
    desc.height = GetGlobalLength();
    desc.flags = NX_SWEPT_SHAPE;
    FinishCreateShape(desc, true, ignore);
}

void RaycastCollider::OnScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    if (NxCapsuleShape* capsule = m_Shape->isCapsule())
        capsule->setHeight(GetGlobalLength());
}

void RaycastCollider::SetLength(float length)
{
    // Without a shape the value is only stored, and CreateShape picks it up later.
    if (length == m_Length)
        return;
    m_Length = length;
    OnScaleChanged();
}

void RaycastCollider::SetCenter(const Vector3f& centre)
{
    if (centre == m_Center)
        return;
    m_Center = centre;
    if (m_Shape != nullptr)
        OnTransformChanged(3);
}

bool RaycastCollider::ComputeLocalPose(Transform&, Transform& body, Matrix4x4f& out)
{
    Vector3f position;
    Quaternionf rotation;
    GetWorldPose(position, rotation);
    return LocalPoseUnder(body, position, rotation, out);
}

void RaycastCollider::SyncGlobalPose()
{
    if (m_Shape == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    GetWorldPose(position, rotation);
    NxActor& actor = m_Shape->getActor();
    actor.setGlobalPosition(ToKit(position));
    // Multiplied rotations can drift from unit length, so the product is normalized before the kit
    // gets it.
    actor.setGlobalOrientationQuat(ToKit(Normalize(rotation)));
}

// No base step: a new parent does not move the shape to another body.
void RaycastCollider::OnTransformChanged(int mask)
{
    if (m_Shape == nullptr)
        return;
    if (Rigidbody* body = GetAttachedRigidbody())
    {
        Transform* own = GetOwnTransform();
        Ardyn::GameObject* bodyObject = body->GetGameObject();
        Transform* bodyTransform = bodyObject != nullptr ? bodyObject->GetTransform() : nullptr;
        Matrix4x4f local;
        // If a transform is missing or no local pose can be computed, the shape keeps its old
        // pose.
        if (own != nullptr && bodyTransform != nullptr && ComputeLocalPose(*own, *bodyTransform, local))
            m_Shape->setLocalPose(MatrixToKit(local));
    }
    else
        SyncGlobalPose();
    // The pose is refreshed whatever the mask, the height only with the 8 bit: 3 updates the pose
    // alone, 11 both.
    if ((mask & 8) != 0)
        OnScaleChanged();
}

IMPLEMENT_OBJECT_CLASS(RaycastCollider)
