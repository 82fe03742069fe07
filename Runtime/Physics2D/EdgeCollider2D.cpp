/*
 * Builds an open line of two-sided Box2D edges from a list of local points. A change through
 * SetPoints stores the points and recreates the collider; CreateShapes then maps them by the shape
 * matrix, welds close neighbours and makes one edge per remaining pair. Too few or too many points
 * mark the shape invalid, but the stored points stay as they are.
 */
#include "Runtime/Physics2D/EdgeCollider2D.h"

#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Runtime/Camera/LocalBounds.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"

namespace
{
// Squared: about 0.0071 units.
const float kEdgeWeldDistanceSquared = 0.000050249997f;

void SetDefaultPoints(dynamic_array<Vector2f>& points)
{
    points.clear();
    points.push_back(Vector2f(-0.5f, 0.0f));
    points.push_back(Vector2f(0.5f, 0.0f));
}
} // namespace

EdgeCollider2D::EdgeCollider2D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Points(kMemPhysics)
{
    SetDefaultPoints(m_Points);
}

EdgeCollider2D::~EdgeCollider2D() {}

void EdgeCollider2D::Reset()
{
    Super::Reset();
    SetDefaultPoints(m_Points);
}

void EdgeCollider2D::ResetFromContext()
{
    AABB bounds;
    // Without a game object or bounds the current points stay.
    if (GetGameObject() == nullptr || !CalculateLocalBounds(*GetGameObject(), bounds))
        return;
    if (bounds.m_Extent.x < kEdgeWeldDistanceSquared)
    {
        SetDefaultPoints(m_Points);
        return;
    }
    // A horizontal line through the centre of the bounds: centre x 2 and extent 1.5 give a line
    // from 0.5 to 3.5.
    const Vector2f points[2] = {Vector2f(bounds.m_Center.x - bounds.m_Extent.x, bounds.m_Center.y),
                                Vector2f(bounds.m_Center.x + bounds.m_Extent.x, bounds.m_Center.y)};
    SetPoints(points, 2);
}

bool EdgeCollider2D::SetPoints(const Vector2f* points, int count)
{
    if (points == nullptr || count < 2)
        return false;
    m_Points.assign(points, points + count);
    Recreate(kRecreateKeepsContacts, nullptr);
    return true;
}

void EdgeCollider2D::CreateShapes(Rigidbody2D* ignoredBody)
{
    if (!IsGameObjectActive())
        return;
    if (m_Points.size() <= 1)
    {
        SetShapeInvalid();
        return;
    }
    if (m_Points.size() > size_t(kMaxPoints))
    {
        char message[160];
        snprintf(message, sizeof(message),
                 "EdgeCollider2D: the line has %zu points, more than %d; the collider has no shape",
                 m_Points.size(), kMaxPoints);
        LogMessage(message, 0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID());
        SetShapeInvalid();
        return;
    }
    b2Body* body = nullptr;
    Matrix4x4f matrix;
    if (!FindBodyAndShapeMatrix(ignoredBody, body, matrix))
        return;
    std::vector<b2Vec2> kept;
    kept.reserve(m_Points.size());
    for (const Vector2f& point : m_Points)
    {
        const Vector3f mapped = matrix.MultiplyPoint3(Vector3f(point.x, point.y, 0.0f));
        // A point that does not map to finite numbers is left out, and its neighbours are joined
        // directly.
        if (!std::isfinite(mapped.x) || !std::isfinite(mapped.y))
            continue;
        const b2Vec2 p(mapped.x, mapped.y);
        // Tested after mapping, so the object's scale counts, and against the last kept point, so
        // small steps add up: at x 0, 0.005 and 0.01 the middle point goes and the last stays.
        if (!kept.empty() && (p - kept.back()).LengthSquared() <= kEdgeWeldDistanceSquared)
            continue;
        kept.push_back(p);
    }
    if (kept.size() < 2)
    {
        SetShapeInvalid();
        return;
    }
    const size_t segmentCount = kept.size() - 1;
    // Sized once and not grown afterwards, because shapes holds pointers into this array. Four
    // kept points give three edges.
    std::vector<b2EdgeShape> edges(segmentCount);
    std::vector<const b2Shape*> shapes(segmentCount);
    for (size_t i = 0; i < segmentCount; ++i)
    {
        edges[i].SetTwoSided(kept[i], kept[i + 1]);
        shapes[i] = &edges[i];
    }
    b2FixtureDef definition;
    CreateFixtures(definition, body, shapes.data(), int(segmentCount));
}

template <class TransferFunction> void EdgeCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Points, "m_Points");
}

IMPLEMENT_OBJECT_CLASS(EdgeCollider2D)
