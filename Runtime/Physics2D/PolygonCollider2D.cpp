/*
 * Turns closed outlines into convex Box2D shapes. CreateShapes fetches the paths through GetPaths,
 * finds the body and the matrix into its space, and lets DecomposePolygonPaths map, weld and
 * tessellate the points; the resulting pieces go to CreateFixtures in one call. A refused or empty
 * decomposition logs a warning and marks the shape invalid instead. PolygonCollider2D supplies the
 * paths from its own polygon, and its path setters change that polygon first and then ask for a
 * rebuild.
 */
#include "Runtime/Physics2D/PolygonCollider2D.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <cstdio>

#include "Runtime/Camera/LocalBounds.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Physics2D/ConvexPolygon2D.h"
#include "Runtime/Physics2D/Tessellator2D.h"

namespace
{
// Both limits are squared lengths, which spares a square root: 0.000025 is 0.005 squared, and 1e12
// is 1000000 squared.
const float kPieceWeldDistanceSquared = 0.000025f;
const float kFarLimitSquared = 1000000000000.0f;

float DistanceSquared(const Vector2f& a, const Vector2f& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}
} // namespace

PolygonDecompositionResult DecomposePolygonPaths(const Polygon2D& paths, const Matrix4x4f& matrix,
                                                 std::vector<b2PolygonShape>& outPieces)
{
    // Cleared first, so that each early return below leaves the caller with no pieces.
    outPieces.clear();
    Tessellator2D tessellator;
    bool added = false;
    size_t points = 0;
    std::vector<Vector2f> kept;
    for (const Polygon2D::Path& path : paths.GetPaths())
    {
        if (path.size() <= 2)
            continue;
        added = true;
        kept.clear();
        bool usable = true;
        for (const Vector2f& point : path)
        {
            const Vector3f mapped = matrix.MultiplyPoint3(Vector3f(point.x, point.y, 0.0f));
            // One bad point drops its whole path, while the other paths go on. The finite tests
            // are needed beside the distance test because a comparison with NaN is false. The
            // mapped z counts towards the distance although only x and y are kept.
            if (!std::isfinite(mapped.x) || !std::isfinite(mapped.y) || !std::isfinite(mapped.z) ||
                mapped.x * mapped.x + mapped.y * mapped.y + mapped.z * mapped.z > kFarLimitSquared)
            {
                usable = false;
                break;
            }
            const Vector2f p(mapped.x, mapped.y);
            // Measured from the last kept point, not the previous input point, so a run of tiny
            // steps cannot vanish entirely: with x at 0, 0.004 and 0.008, the second is dropped
            // and the third is kept.
            if (kept.empty() || DistanceSquared(p, kept.back()) > kPieceWeldDistanceSquared)
                kept.push_back(p);
        }
        if (usable && !kept.empty())
        {
            points += kept.size();
            // The total runs over all paths and counts points left after welding; exactly 4096
            // still passes. Stopping here avoids the pairwise edge check, about 8.4 million pairs
            // at the limit.
            if (points > size_t(kMaxDecompositionPoints))
                return kDecompositionTooManyPoints;
            tessellator.AddContour(kept.data(), int(kept.size()));
        }
    }
    if (!added)
        return kDecompositionDone;
    if (!tessellator.Tessellate(kMaxPolygonVertices2D))
        return kDecompositionCrossing;
    // Counts the tessellator's elements before the thin ones are dropped below, so 1025 elements
    // are refused even if fewer shapes would remain.
    if (tessellator.GetElementCount() > kMaxDecompositionPieces)
        return kDecompositionTooManyPieces;
    const std::vector<Vector2f>& vertices = tessellator.GetVertices();
    for (int e = 0; e < tessellator.GetElementCount(); ++e)
    {
        const int* element = tessellator.GetElement(e);
        Vector2f piece[kMaxPolygonVertices2D];
        int count = 0;
        // An element with fewer corners than the maximum ends at kUndefined; the index is tested
        // first so that a full element is not read past its end.
        for (int i = 0; i < kMaxPolygonVertices2D && element[i] != Tessellator2D::kUndefined; ++i)
        {
            const Vector2f& p = vertices[element[i]];
            if (count == 0 || DistanceSquared(p, piece[count - 1]) > kPieceWeldDistanceSquared)
                piece[count++] = p;
        }
        // Welding may leave two corners or fewer, which enclose no area.
        if (count <= 2)
            continue;
        b2PolygonShape shape;
        // A piece that cannot be made into a shape is left out without changing the result, so the
        // caller must also check for an empty list.
        if (MakeConvexPolygonShape(piece, count, shape))
            outPieces.push_back(shape);
    }
    return kDecompositionDone;
}

PolygonColliderBase2D::PolygonColliderBase2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
}

PolygonColliderBase2D::~PolygonColliderBase2D() {}

void PolygonColliderBase2D::CreateShapes(Rigidbody2D* ignoredBody)
{
    if (!IsGameObjectActive())
        return;
    const Polygon2D& paths = GetPaths();
    // A missing or too short first path returns quietly, without the warnings used for failed
    // outlines.
    if (paths.GetPathCount() == 0 || paths.GetPath(0).size() < 3)
        return;
    b2Body* body = nullptr;
    Matrix4x4f matrix;
    if (!FindBodyAndShapeMatrix(ignoredBody, body, matrix))
        return;
    std::vector<b2PolygonShape> pieces;
    const PolygonDecompositionResult result = DecomposePolygonPaths(paths, matrix, pieces);
    if (result != kDecompositionDone)
    {
        char message[256];
        if (result == kDecompositionCrossing)
            snprintf(message, sizeof(message),
                     "PolygonCollider2D: the outline crosses itself and cannot be decomposed; the collider has no "
                     "shape");
        else if (result == kDecompositionTooManyPoints)
            snprintf(message, sizeof(message),
                     "PolygonCollider2D: the outline has more than %d points and is not decomposed; the collider "
                     "has no shape",
                     kMaxDecompositionPoints);
        else
            snprintf(message, sizeof(message),
                     "PolygonCollider2D: the outline makes more than %d convex pieces and is not decomposed; the "
                     "collider has no shape",
                     kMaxDecompositionPieces);
        LogMessage(message, 0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID());
        SetShapeInvalid();
        return;
    }
    if (pieces.empty())
    {
        LogMessage("PolygonCollider2D: the outline encloses no usable area; the collider has no shape", 0,
                   __FILE__, __LINE__, kLogModeWarning, GetInstanceID());
        SetShapeInvalid();
        return;
    }
    // The pointers refer to elements of pieces, so that vector must not grow or go away before
    // CreateFixtures returns.
    std::vector<const b2Shape*> shapes(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        shapes[i] = &pieces[i];
    b2FixtureDef definition;
    CreateFixtures(definition, body, shapes.data(), int(shapes.size()));
}

template <class TransferFunction> void PolygonColliderBase2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

PolygonCollider2D::PolygonCollider2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    SetDefaultPentagon(Vector2f(0.0f, 0.0f), 1.0f, 1.0f);
}

PolygonCollider2D::~PolygonCollider2D() {}

void PolygonCollider2D::SetDefaultPentagon(const Vector2f& centre, float radiusX, float radiusY)
{
    Vector2f points[5];
    float angle = 0.0f;
    const float step = 6.2831855f / 5.0f;
    for (int i = 0; i < 5; ++i)
    {
        // Sine for x and cosine for y put the first corner at the top and run clockwise: with
        // radii of 1 around the origin, (0, 1) is followed by about (0.951, 0.309).
        points[i] = Vector2f(centre.x + radiusX * std::sin(angle), centre.y + radiusY * std::cos(angle));
        angle += step;
    }
    m_Poly.SetPoints(points, 5);
}

void PolygonCollider2D::Reset()
{
    Super::Reset();
    SetDefaultPentagon(Vector2f(0.0f, 0.0f), 1.0f, 1.0f);
}

void PolygonCollider2D::ResetFromContext()
{
    Ardyn::GameObject* gameObject = GetGameObject();
    // The order of the conditions matters: the path count is read only after the generator has
    // succeeded in filling m_Poly. Otherwise a pentagon replaces the contents.
    if (gameObject != nullptr &&
        GenerateOutlineFromSpriteRenderer(*gameObject, m_Poly, Vector2f(0.0f, 0.0f), 0.25f, 200, true) &&
        m_Poly.GetPathCount() > 0)
        return;
    AABB bounds;
    if (gameObject != nullptr && CalculateLocalBounds(*gameObject, bounds))
    {
        float radius = bounds.m_Extent.x > bounds.m_Extent.y ? bounds.m_Extent.x : bounds.m_Extent.y;
        // Written as a negated test so that NaN as well as 0 falls back to a radius of 1.
        if (!(radius > 0.0f))
            radius = 1.0f;
        SetDefaultPentagon(Vector2f(bounds.m_Center.x, bounds.m_Center.y), radius, radius);
        return;
    }
    SetDefaultPentagon(Vector2f(0.0f, 0.0f), 1.0f, 1.0f);
}

void PolygonCollider2D::SetPoints(const Vector2f* points, int count)
{
    // The polygon must change before Recreate, since CreateShapes reads the stored paths. Edits
    // made through GetPathsForEdit do not trigger this rebuild.
    m_Poly.SetPoints(points, count);
    Recreate(kRecreateKeepsContacts, nullptr);
}

void PolygonCollider2D::SetPath(int index, const Vector2f* points, int count)
{
    m_Poly.SetPath(index, points, count);
    Recreate(kRecreateKeepsContacts, nullptr);
}

void PolygonCollider2D::SetPathCount(int count)
{
    m_Poly.SetPathCount(count);
    Recreate(kRecreateKeepsContacts, nullptr);
}

template <class TransferFunction> void PolygonCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Poly, "m_Poly");
}

// Registered as abstract because GetPaths is pure virtual there.
IMPLEMENT_ABSTRACT_OBJECT_CLASS(PolygonColliderBase2D)
IMPLEMENT_OBJECT_CLASS(PolygonCollider2D)
