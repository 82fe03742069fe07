#include "Runtime/Physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/LocalBounds.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsConversions.h"

namespace
{
Quaternionf AxisTurn(int direction)
{
    if (direction == 0)
        return Quaternionf(0, 0, 0.70710677f, 0.70710677f);
    if (direction == 2)
        return Quaternionf(0.70710677f, 0, 0, 0.70710677f);
    return Quaternionf(1, 0, 0, -4.371139e-8f);
}
} // namespace

CapsuleCollider::CapsuleCollider(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Radius(0.5f), m_Height(1), m_Direction(1), m_Center(0, 0, 0)
{
}

CapsuleCollider::~CapsuleCollider() {}

template <class TransferFunction> void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_Height, "m_Height", 0x800);
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center");
}

void CapsuleCollider::OnLoaded(int mode)
{
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        OnTransformChanged(int(0x80000000u));
    }
    Super::OnLoaded(mode);
}

void CapsuleCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 1;
    m_Direction = 1;
    m_Center = Vector3f(0, 0, 0);
}

void CapsuleCollider::ResetFromContext()
{
    AABB bounds;
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && CalculateLocalBounds(*gameObject, bounds))
    {
        SetRadius(std::max(bounds.m_Extent.x, bounds.m_Extent.z));
        SetHeight(bounds.m_Extent.y * 2.0f);
        SetCenter(bounds.m_Center);
        return;
    }
    SetRadius(0.5f);
    SetHeight(1);
    SetCenter(Vector3f(0, 0, 0));
}

void CapsuleCollider::GetGlobalRadiusAndHeight(float& radius, float& height) const
{
    Transform* transform = GetOwnTransform();
    const Vector3f s = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    const float r = m_Radius * std::max(std::fabs(s.x), std::fabs(s.z));
    radius = std::max(1e-5f, r);
    height = std::max(1e-5f, std::max(1e-5f, std::fabs(m_Height * s.y)) - 2 * r);
}

void CapsuleCollider::GetWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    Transform* transform = GetOwnTransform();
    if (transform == nullptr)
    {
        position = m_Center;
        rotation = AxisTurn(m_Direction);
        return;
    }
    position = transform->TransformPoint(m_Center);
    rotation = transform->GetRotation() * AxisTurn(m_Direction);
}

void CapsuleCollider::CreateShape(Rigidbody* ignore)
{
    if (m_Shape != nullptr)
        DestroyShape();
    NxCapsuleShapeDesc desc;
    GetGlobalRadiusAndHeight(desc.radius, desc.height);
    FinishCreateShape(desc, true, ignore);
}

void CapsuleCollider::WriteDimensions()
{
    if (m_Shape == nullptr)
        return;
    if (NxCapsuleShape* capsule = m_Shape->isCapsule())
    {
        float radius, height;
        GetGlobalRadiusAndHeight(radius, height);
        capsule->setDimensions(radius, height);
    }
    UpdateCCDSkeleton();
}

// A double pyramid along the capsule's axis: two rings of four and the tips.
NxCCDSkeleton* CapsuleCollider::CreateCCDSkeleton(float scale)
{
    float radius, height;
    GetGlobalRadiusAndHeight(radius, height);
    const float r = radius * scale, h = height * scale;
    const float points[] = {0, -(r + h), 0, -r, -h, 0, 0, -h, -r, r, -h, 0, 0, -h, r,
                            -r, h, 0,        0,  h,  -r, r, h,  0, 0, h,  r, 0, r + h, 0};
    const NxU32 triangles[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3,
                               3, 7, 8, 3, 8, 4, 4, 8, 5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8};
    return MakeCCDSkeleton(points, 10, triangles, 16);
}

void CapsuleCollider::OnScaleChanged()
{
    WriteDimensions();
}

void CapsuleCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    WriteDimensions();
    UpdateMassDistribution();
}

void CapsuleCollider::SetHeight(float height)
{
    m_Height = height;
    if (m_Shape == nullptr)
        return;
    WriteDimensions();
    UpdateMassDistribution();
}

void CapsuleCollider::SetCenter(const Vector3f& centre)
{
    m_Center = centre;
    if (m_Shape != nullptr)
        OnTransformChanged(int(0x80000003u));
}

AABB CapsuleCollider::GetBounds()
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    float radius, height;
    GetGlobalRadiusAndHeight(radius, height);
    Vector3f position;
    Quaternionf rotation;
    GetWorldPose(position, rotation);
    NxMat33 turn;
    turn.fromQuat(ToKit(rotation));
    const Vector3f up = FromKit(turn * NxVec3(0, height * 0.5f, 0));
    const Vector3f a = position + up, b = position - up;
    const Vector3f lo = Min(a, b), hi = Max(a, b);
    return AABB((lo + hi) * 0.5f, (hi - lo) * 0.5f + Vector3f(radius, radius, radius));
}

bool CapsuleCollider::ComputeLocalPose(Transform&, Transform& body, Matrix4x4f& out)
{
    Vector3f position;
    Quaternionf rotation;
    GetWorldPose(position, rotation);
    return LocalPoseUnder(body, position, rotation, out);
}

void CapsuleCollider::SyncGlobalPose()
{
    if (m_Shape == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    GetWorldPose(position, rotation);
    NxActor& actor = m_Shape->getActor();
    actor.setGlobalPosition(ToKit(position));
    actor.setGlobalOrientationQuat(ToKit(Normalize(rotation)));
}

void CapsuleCollider::OnTransformChanged(int mask)
{
    Collider::OnTransformChanged(mask);
    FollowTransformChange(mask);
}

IMPLEMENT_OBJECT_CLASS(CapsuleCollider)
