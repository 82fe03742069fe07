/*
 * Turns a size and a centre in local space into one four-cornered Box2D polygon. The setters and
 * CheckConsistency keep both values finite and the size at or above a small floor, and the setters
 * then call Recreate, which leads back to CreateShapes. A box at that floor, or one whose mapped
 * corners make no usable polygon, gets no fixture and is reported through ReportNoSize.
 */
#include "Runtime/Physics2D/BoxCollider2D.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "Runtime/Camera/LocalBounds.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Physics2D/ConvexPolygon2D.h"
#include "Runtime/Physics2D/Physics2DMath.h"

namespace
{
const float kMinSize = 0.0001f;

Vector2f RaiseSize(const Vector2f& size)
{
    // Each axis is raised by itself: (-3, 2) becomes (0.0001, 2). NaN would pass both comparisons
    // unchanged, so callers test for finite values first.
    return Vector2f(size.x < kMinSize ? kMinSize : size.x, size.y < kMinSize ? kMinSize : size.y);
}
} // namespace

BoxCollider2D::BoxCollider2D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Size(1.0f, 1.0f), m_Center(0.0f, 0.0f)
{
}

BoxCollider2D::~BoxCollider2D() {}

void BoxCollider2D::Reset()
{
    Super::Reset();
    m_Size = Vector2f(1.0f, 1.0f);
    m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::ResetFromContext()
{
    AABB bounds;
    if (GetGameObject() != nullptr && CalculateLocalBounds(*GetGameObject(), bounds))
    {
        // Extents are half sizes, so (1.5, 0.5) gives a box of 3 by 1; the depth of the bounds is
        // ignored.
        m_Size = Vector2f(2.0f * bounds.m_Extent.x, 2.0f * bounds.m_Extent.y);
        m_Center = Vector2f(bounds.m_Center.x, bounds.m_Center.y);
    }
    else
    {
        m_Size = Vector2f(1.0f, 1.0f);
        m_Center = Vector2f(0.0f, 0.0f);
    }
}

void BoxCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Size = IsFinite2D(m_Size) ? RaiseSize(m_Size) : Vector2f(1.0f, 1.0f);
    if (!IsFinite2D(m_Center))
        m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    if (size == m_Size || !IsFinite2D(size))
        return;
    m_Size = RaiseSize(size);
    // A new size may be usable or fail again, so the next failure has to be reported afresh.
    m_NoSizeReported = false;
    Recreate(kRecreateKeepsContacts, nullptr);
}

void BoxCollider2D::ReportNoSize()
{
    if (m_NoSizeReported)
        return;
    m_NoSizeReported = true;
    // The printed size is the local one, without the scale: a 1 by 1 box flattened by its
    // transform is reported as (1, 1).
    LogMessage(FormatString("BoxCollider2D on '%s' has no size (%g, %g) at the scale of its transform: it makes no "
                            "fixture, so nothing collides with it",
                            GetGameObject()->GetName(), m_Size.x, m_Size.y),
               0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID(), 0);
}

void BoxCollider2D::SetCenter(const Vector2f& center)
{
    if (center == m_Center || !IsFinite2D(center))
        return;
    m_Center = center;
    Recreate(kRecreateKeepsContacts, nullptr);
}

void BoxCollider2D::CreateShapes(Rigidbody2D* ignoredBody)
{
    if (!IsGameObjectActive())
        return;
    // A zero or negative size was raised to the floor, too small to collide.
    if (m_Size.x <= kMinSize || m_Size.y <= kMinSize)
    {
        ReportNoSize();
        SetShapeInvalid();
        return;
    }
    b2Body* body = nullptr;
    Matrix4x4f matrix;
    if (!FindBodyAndShapeMatrix(ignoredBody, body, matrix))
        return;
    const float hw = m_Size.x * 0.5f;
    const float hh = m_Size.y * 0.5f;
    // The corners run counterclockwise. Mapping each one, instead of scaling the size, keeps
    // rotation and skew relative to the body: size (2, 1) around (1, 0) at scale 2 spans x 0 to 4
    // and y -1 to 1.
    const Vector3f corners[4] = {
        Vector3f(m_Center.x - hw, m_Center.y - hh, 0.0f), Vector3f(m_Center.x + hw, m_Center.y - hh, 0.0f),
        Vector3f(m_Center.x + hw, m_Center.y + hh, 0.0f), Vector3f(m_Center.x - hw, m_Center.y + hh, 0.0f)};
    Vector2f points[4];
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f mapped = matrix.MultiplyPoint3(corners[i]);
        points[i] = Vector2f(mapped.x, mapped.y);
    }
    b2PolygonShape shape;
    if (!MakeConvexPolygonShape(points, 4, shape))
    {
        ReportNoSize();
        SetShapeInvalid();
        return;
    }
    b2FixtureDef definition;
    // Box2D clones the shape when it creates a fixture, so a shape on the stack is enough.
    definition.shape = &shape;
    CreateFixtures(definition, body, nullptr, 0);
}

template <class TransferFunction> void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Center, "m_Center");
}

IMPLEMENT_OBJECT_CLASS(BoxCollider2D)
