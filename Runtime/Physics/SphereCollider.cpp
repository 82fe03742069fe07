/*
 * Keeps a kit sphere in step with a radius and centre given in the transform's local space.
 * CreateShape builds it from GetGlobalRadius, which is also the source for scale changes, bounds
 * and the CCD skeleton, so they agree on the size. The setters store first and touch the kit only
 * when a shape exists.
 */
#include "Runtime/Physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/LocalBounds.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsConversions.h"

SphereCollider::SphereCollider(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Radius(0.5f), m_Center(0, 0, 0)
{
}

SphereCollider::~SphereCollider() {}

template <class TransferFunction> void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_Center, "m_Center");
}

void SphereCollider::OnLoaded(int mode)
{
    // A shape that already exists takes over the loaded values through the setters; without one
    // the fields simply wait for CreateShape.
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Super::OnLoaded(mode);
}

void SphereCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0, 0, 0);
}

void SphereCollider::ResetFromContext()
{
    AABB bounds;
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && CalculateLocalBounds(*gameObject, bounds))
    {
        // The largest half extent becomes the radius: extents (1, 2, 0.5) give 2. That sphere
        // spans the box along each axis, though corners may stick out.
        SetRadius(std::max(bounds.m_Extent.x, std::max(bounds.m_Extent.y, bounds.m_Extent.z)));
        SetCenter(bounds.m_Center);
        return;
    }
    SetRadius(0.5f);
    SetCenter(Vector3f(0, 0, 0));
}

float SphereCollider::GetGlobalRadius() const
{
    Transform* transform = GetOwnTransform();
    const Vector3f s = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    // A sphere cannot be stretched, so the largest axis decides and mirroring is ignored: radius
    // 0.5 with scale (1, -3, 2) gives 1.5. A zero scale still leaves 1e-5.
    const float largest = std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
    return std::max(1e-5f, std::fabs(m_Radius * largest));
}

void SphereCollider::CreateShape(Rigidbody* ignore)
{
    if (m_Shape != nullptr)
        DestroyShape();
    NxSphereShapeDesc desc;
    desc.radius = GetGlobalRadius();
    FinishCreateShape(desc, true, ignore);
}

void SphereCollider::OnScaleChanged()
{
    if (m_Shape != nullptr)
        if (NxSphereShape* sphere = m_Shape->isSphere())
            sphere->setRadius(GetGlobalRadius());
    UpdateCCDSkeleton();
}

// An octahedron inside the sphere.
NxCCDSkeleton* SphereCollider::CreateCCDSkeleton(float scale)
{
    // The six points lie on the axes at distance a from the centre, so the eight faces between
    // them stay within the sphere while scale is at most 1.
    const float a = GetGlobalRadius() * scale;
    const float points[] = {0, -a, 0, -a, 0, 0, 0, 0, -a, a, 0, 0, 0, 0, a, 0, a, 0};
    const NxU32 triangles[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    return MakeCCDSkeleton(points, 6, triangles, 8);
}

void SphereCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    // The scale path computes the world radius anew and refreshes the CCD skeleton; the mass
    // distribution follows because it depends on the shape's size.
    OnScaleChanged();
    UpdateMassDistribution();
}

void SphereCollider::SetCenter(const Vector3f& centre)
{
    m_Center = centre;
    if (m_Shape != nullptr)
        OnTransformChanged(int(0x80000003u));
}

AABB SphereCollider::GetBounds()
{
    Transform* transform = GetOwnTransform();
    if (m_Shape == nullptr || transform == nullptr)
        return Collider::GetBounds();
    const float radius = GetGlobalRadius();
    // The second argument is a half extent, so the box is two radii wide, and rotation does not
    // alter it.
    return AABB(transform->TransformPoint(m_Center), Vector3f(radius, radius, radius));
}

bool SphereCollider::ComputeLocalPose(Transform& own, Transform& body, Matrix4x4f& out)
{
    return ComputeLocalPoseWithCenter(own, body, m_Center, out);
}

void SphereCollider::SyncGlobalPose()
{
    SyncGlobalPoseWithCenter(m_Center);
}

void SphereCollider::OnTransformChanged(int mask)
{
    Collider::OnTransformChanged(mask);
    FollowTransformChange(mask);
}

IMPLEMENT_OBJECT_CLASS(SphereCollider)
