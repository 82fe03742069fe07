#pragma once

// The convex polygon check of box and polygon colliders. It accepts exactly
// what Box2D's polygon construction accepts (3 to 8 points, welded, a closed
// hull of non-degenerate edges and positive area), so degenerate shapes are
// caught here and never reach the library's own checks.

#include "Runtime/Core/Math/Vector2.h"

class b2PolygonShape;

enum
{
    kMaxPolygonVertices2D = 8
};

// The counter-clockwise hull of the points, or false when they do not form
// an acceptable polygon.
bool ComputeConvexHull2D(const Vector2f* points, int count, Vector2f* outHull, int& outHullCount);

// Checks the points and fills the shape from their hull (radius 0.01).
bool MakeConvexPolygonShape(const Vector2f* points, int count, b2PolygonShape& outShape);
