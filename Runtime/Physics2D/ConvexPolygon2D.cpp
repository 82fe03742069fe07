/*
 * Turns a few points into a counter-clockwise convex hull and, when that succeeds, into a Box2D
 * polygon shape. The points pass through welding, gift wrapping and a check of edge lengths and
 * area, and a failure in any stage returns false. The hull is copied out after the last check, so
 * a failed call leaves the caller's array untouched and its count at 0.
 */
#include "Runtime/Physics2D/ConvexPolygon2D.h"

#include <box2d/b2_polygon_shape.h>

#include <cmath>

namespace
{
// Squared: points closer than 0.05 units merge.
const float kWeldDistanceSquared = 0.0025f;
const float kMinEdgeLengthSquared = 1.4210855e-14f;
const float kMinArea = 1.1920929e-7f;
const float kPolygonRadius = 0.01f;

float Cross(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}

float LengthSquared(const Vector2f& v)
{
    return v.x * v.x + v.y * v.y;
}
} // namespace

bool ComputeConvexHull2D(const Vector2f* points, int count, Vector2f* outHull, int& outHullCount)
{
    outHullCount = 0;
    if (count < 3 || count > kMaxPolygonVertices2D)
        return false;

    Vector2f kept[kMaxPolygonVertices2D];
    int n = 0;
    for (int i = 0; i < count; ++i)
    {
        bool unique = true;
        for (int j = 0; j < n; ++j)
        {
            // Compared with the kept points alone, so the first of a cluster stays: x values 0,
            // 0.04 and 0.08 on one line keep 0 and 0.08.
            if (LengthSquared(points[i] - kept[j]) < kWeldDistanceSquared)
            {
                unique = false;
                break;
            }
        }
        if (unique)
            kept[n++] = points[i];
    }
    if (n < 3)
        return false;

    // Gift wrapping from the rightmost (then lowest) point.
    int start = 0;
    for (int i = 1; i < n; ++i)
    {
        if (kept[i].x > kept[start].x || (kept[i].x == kept[start].x && kept[i].y < kept[start].y))
            start = i;
    }
    int hull[kMaxPolygonVertices2D];
    int m = 0;
    int current = start;
    for (;;)
    {
        // Ends a walk that never returns to its start, as rounding can cause, before it writes
        // past the array.
        if (m == kMaxPolygonVertices2D)
            return false;
        hull[m] = current;
        int candidate = 0;
        for (int j = 1; j < n; ++j)
        {
            if (candidate == current)
            {
                candidate = j;
                continue;
            }
            const Vector2f r = kept[candidate] - kept[hull[m]];
            const Vector2f v = kept[j] - kept[hull[m]];
            const float c = Cross(r, v);
            // A negative cross product puts j clockwise of the candidate, so the outermost point
            // wins and the hull runs counter-clockwise: on the unit square, (1,0) is followed by
            // (1,1).
            if (c < 0.0f)
                candidate = j;
            // In the same direction the farther point wins, which drops points lying inside an
            // edge.
            if (c == 0.0f && LengthSquared(v) > LengthSquared(r))
                candidate = j;
        }
        ++m;
        current = candidate;
        if (candidate == start)
            break;
    }
    if (m < 3)
        return false;

    float area = 0.0f;
    for (int i = 0; i < m; ++i)
    {
        const Vector2f& a = kept[hull[i]];
        const Vector2f& b = kept[hull[(i + 1) % m]];
        if (LengthSquared(b - a) <= kMinEdgeLengthSquared)
            return false;
        area += Cross(a, b);
    }
    area *= 0.5f;
    // The negated comparison also rejects NaN. For the unit square the cross products sum to 2,
    // giving an area of 1.
    if (!(area > kMinArea) || !std::isfinite(area))
        return false;

    for (int i = 0; i < m; ++i)
        outHull[i] = kept[hull[i]];
    outHullCount = m;
    return true;
}

bool MakeConvexPolygonShape(const Vector2f* points, int count, b2PolygonShape& outShape)
{
    Vector2f hull[kMaxPolygonVertices2D];
    int hullCount = 0;
    if (!ComputeConvexHull2D(points, count, hull, hullCount))
        return false;
    b2Vec2 vertices[kMaxPolygonVertices2D];
    for (int i = 0; i < hullCount; ++i)
        vertices[i].Set(hull[i].x, hull[i].y);
    // The hull's points lie far beyond the library's own weld distance, so
    // it keeps every one of them.
    outShape.Set(vertices, hullCount);
    outShape.m_radius = kPolygonRadius;
    return true;
}
