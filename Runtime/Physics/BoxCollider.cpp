#include "Runtime/Physics/BoxCollider.h"

#include <cmath>

#include "Runtime/Camera/LocalBounds.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsConversions.h"

BoxCollider::BoxCollider(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Center(0, 0, 0), m_Size(0, 0, 0)
{
}

BoxCollider::~BoxCollider() {}

template <class TransferFunction> void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Size, "m_Size", 0x800);
    transfer.Transfer(m_Center, "m_Center");
}

void BoxCollider::OnLoaded(int mode)
{
    if (m_Shape != nullptr)
    {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Super::OnLoaded(mode);
}

void BoxCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Size = Vector3f(1, 1, 1);
}

void BoxCollider::ResetFromContext()
{
    AABB bounds;
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && CalculateLocalBounds(*gameObject, bounds))
    {
        SetSize(bounds.m_Extent * 2.0f);
        SetCenter(bounds.m_Center);
        return;
    }
    SetSize(Vector3f(1, 1, 1));
    SetCenter(Vector3f(0, 0, 0));
}

Vector3f BoxCollider::GetGlobalExtents() const
{
    Transform* transform = GetOwnTransform();
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    return Vector3f(std::fabs(scale.x * m_Size.x * 0.5f), std::fabs(scale.y * m_Size.y * 0.5f),
                    std::fabs(scale.z * m_Size.z * 0.5f));
}

void BoxCollider::CreateShape(Rigidbody* ignore)
{
    if (m_Shape != nullptr)
        DestroyShape();
    NxBoxShapeDesc desc;
    desc.dimensions = ToKit(GetGlobalExtents());
    FinishCreateShape(desc, true, ignore);
}

void BoxCollider::OnScaleChanged()
{
    if (m_Shape != nullptr)
        if (NxBoxShape* box = m_Shape->isBox())
            box->setDimensions(ToKit(GetGlobalExtents()));
    UpdateCCDSkeleton();
}

NxCCDSkeleton* BoxCollider::CreateCCDSkeleton(float scale)
{
    const Vector3f e = GetGlobalExtents() * scale;
    const float a = e.x, b = e.y, c = e.z;
    const float points[] = {a, -b, -c, a, -b, c, a, b, -c, a, b, c, -a, -b, -c, -a, -b, c, -a, b, -c, -a, b, c};
    const NxU32 triangles[] = {0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3,
                               4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6};
    return MakeCCDSkeleton(points, 8, triangles, 12);
}

void BoxCollider::SetSize(const Vector3f& size)
{
    m_Size = size;
    if (m_Shape == nullptr)
        return;
    OnScaleChanged();
    UpdateMassDistribution();
}

void BoxCollider::SetCenter(const Vector3f& centre)
{
    m_Center = centre;
    if (m_Shape != nullptr)
        OnTransformChanged(int(0x80000003u));
}

bool BoxCollider::ComputeLocalPose(Transform& own, Transform& body, Matrix4x4f& out)
{
    return ComputeLocalPoseWithCenter(own, body, m_Center, out);
}

void BoxCollider::SyncGlobalPose()
{
    SyncGlobalPoseWithCenter(m_Center);
}

void BoxCollider::OnTransformChanged(int mask)
{
    Collider::OnTransformChanged(mask);
    FollowTransformChange(mask);
}

IMPLEMENT_OBJECT_CLASS(BoxCollider)
