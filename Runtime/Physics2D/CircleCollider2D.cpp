/*
 * Turns a radius and a centre in local space into one Box2D circle fixture. The stored radius is
 * clamped to a fixed range and does not include the scale; CreateShapes applies that each time it
 * runs. The setters store a changed value and call Recreate to have the fixture built again, while
 * ResetFromContext fits the fields to the object's bounds without rebuilding.
 */
#include "Runtime/Physics2D/CircleCollider2D.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>

#include <cmath>

#include "Runtime/Camera/LocalBounds.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Physics2DMath.h"

namespace
{
const float kMinRadius = 0.0001f;
const float kMaxRadius = 1000000.0f;
} // namespace

CircleCollider2D::CircleCollider2D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Radius(0.5f), m_Center(0.0f, 0.0f)
{
}

CircleCollider2D::~CircleCollider2D() {}

void CircleCollider2D::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::ResetFromContext()
{
    AABB bounds;
    if (GetGameObject() != nullptr && CalculateLocalBounds(*GetGameObject(), bounds))
    {
        // The longer half side becomes the radius: extents of (0.3, 0.8) give 0.8. The circle
        // spans the longer axis, but the corners of a square box stick out of it.
        const float extent = bounds.m_Extent.x > bounds.m_Extent.y ? bounds.m_Extent.x : bounds.m_Extent.y;
        m_Radius = ClampFinite(extent, kMinRadius, kMaxRadius, 0.5f);
        m_Center = Vector2f(bounds.m_Center.x, bounds.m_Center.y);
    }
    else
    {
        m_Radius = 0.5f;
        m_Center = Vector2f(0.0f, 0.0f);
    }
}

void CircleCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Radius = ClampFinite(m_Radius, kMinRadius, kMaxRadius, 0.5f);
    if (!IsFinite2D(m_Center))
        m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::SetRadius(float radius)
{
    // The current radius is passed as the fallback, so a request that falls back to it ends at the
    // equality test below and rebuilds nothing.
    const float clamped = ClampFinite(radius, kMinRadius, kMaxRadius, m_Radius);
    if (clamped == m_Radius)
        return;
    m_Radius = clamped;
    m_NoSizeReported = false;
    Recreate(kRecreateKeepsContacts, nullptr);
}

void CircleCollider2D::ReportNoSize()
{
    if (m_NoSizeReported)
        return;
    m_NoSizeReported = true;
    LogMessage(FormatString("CircleCollider2D on '%s' has no size (radius %g at the scale of its transform): it "
                            "makes no fixture, so nothing collides with it",
                            GetGameObject()->GetName(), m_Radius),
               0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID(), 0);
}

void CircleCollider2D::SetCenter(const Vector2f& center)
{
    if (center == m_Center || !IsFinite2D(center))
        return;
    m_Center = center;
    Recreate(kRecreateKeepsContacts, nullptr);
}

void CircleCollider2D::CreateShapes(Rigidbody2D* ignoredBody)
{
    if (!IsGameObjectActive())
        return;
    b2Body* body = nullptr;
    Matrix4x4f matrix;
    if (!FindBodyAndShapeMatrix(ignoredBody, body, matrix))
        return;
    const Vector3f centre = matrix.MultiplyPoint3(Vector3f(m_Center.x, m_Center.y, 0.0f));
    const Vector3f scale = GetGameObject()->GetTransform()->GetWorldScaleLossy();
    // A Box2D circle cannot become an ellipse, so uneven scales need one factor. Absolute values
    // let mirrored transforms work: radius 0.5 at scale (-3, 2) gives 1.5.
    const float largest = std::fabs(scale.x) > std::fabs(scale.y) ? std::fabs(scale.x) : std::fabs(scale.y);
    b2CircleShape shape;
    shape.m_p.Set(centre.x, centre.y);
    shape.m_radius = ClampFinite(m_Radius * largest, kMinRadius, kMaxRadius, kMinRadius);
    // A zero or negative radius (or scale) was raised to the floor, too
    // small to collide.
    if (!(m_Radius * largest > kMinRadius))
    {
        ReportNoSize();
        SetShapeInvalid();
        return;
    }
    // A usable radius says nothing about the centre, which can still overflow in the matrix; such
    // a circle is marked invalid without a message.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y))
    {
        SetShapeInvalid();
        return;
    }
    b2FixtureDef definition;
    definition.shape = &shape;
    CreateFixtures(definition, body, nullptr, 0);
}

template <class TransferFunction> void CircleCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Center, "m_Center");
}

IMPLEMENT_OBJECT_CLASS(CircleCollider2D)
