#pragma once

#include <vector>

#include "Runtime/Graphics/Polygon2D.h"
#include "Runtime/Physics2D/Collider2D.h"

class b2PolygonShape;

// The base of colliders made of closed outlines of any shape (concave, with
// holes): the outlines are carried into the body's space and decomposed into
// convex pieces of at most 8 vertices, one fixture each.
class PolygonColliderBase2D : public Collider2D
{
    DECLARE_OBJECT_CLASS(PolygonColliderBase2D, Collider2D)
public:
    PolygonColliderBase2D(MemoryLabel label, ObjectCreationMode mode);

    void CreateShapes(Rigidbody2D* ignoredBody) override;
    virtual const Polygon2D& GetPaths() const = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~PolygonColliderBase2D() override;
};

class PolygonCollider2D : public PolygonColliderBase2D
{
    DECLARE_OBJECT_CLASS(PolygonCollider2D, PolygonColliderBase2D)
public:
    PolygonCollider2D(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void ResetFromContext() override;
    const Polygon2D& GetPaths() const override { return m_Poly; }
    Polygon2D& GetPathsForEdit() { return m_Poly; }

    // One path of the given points (any count), then a rebuild.
    void SetPoints(const Vector2f* points, int count);
    void SetPath(int index, const Vector2f* points, int count);
    void SetPathCount(int count);
    // The regular pentagon of the defaults, with radii (rx, ry).
    void SetDefaultPentagon(const Vector2f& centre, float radiusX, float radiusY);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~PolygonCollider2D() override;

private:
    Polygon2D m_Poly;
};

// What a decomposition gave besides its pieces.
enum PolygonDecompositionResult
{
    kDecompositionDone,
    // The outlines cross themselves or each other.
    kDecompositionCrossing,
    // More points than kMaxDecompositionPoints reach the tessellator.
    kDecompositionTooManyPoints,
    // More convex pieces than kMaxDecompositionPieces come out.
    kDecompositionTooManyPieces
};
// The bounds of one decomposition's work: the crossing check compares the
// outline's edges pairwise, and every piece becomes a fixture.
const int kMaxDecompositionPoints = 4096;
const int kMaxDecompositionPieces = 1024;

// The convex pieces covering the paths mapped through the matrix; empty
// when nothing usable survives. Outlines that cross themselves or each other
// and outlines past the bounds above are refused whole (no pieces and the
// reason).
PolygonDecompositionResult DecomposePolygonPaths(const Polygon2D& paths, const Matrix4x4f& matrix,
                                                 std::vector<b2PolygonShape>& outPieces);
