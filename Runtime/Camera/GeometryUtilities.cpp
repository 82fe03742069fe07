/*
 * Transforms, clips and tests boxes, planes, frusta and convex polygons, keeping no state between
 * calls. A point is inside a plane where the dot product with the normal plus d is at least zero,
 * and clipping and culling both depend on that sign. Box and frustum corners are numbered by bits,
 * with x in bit 0, y in bit 1 and z in bit 2, so frustum corners i and i + 4 are the near and far
 * end of one edge. Slicing, the bounding sphere and the face table rely on that numbering.
 * Matrices are indexed by column, with the translation in elements 12 to 14.
 */
#include "Runtime/Camera/GeometryUtilities.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Rotations.h"

namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();

Vector3f Abs(const Vector3f& v)
{
    return Vector3f(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

// Extents through the absolute value of a rotation (or any 3x3) matrix.
Vector3f AbsTransformExtents(const Matrix3x3f& m, const Vector3f& e)
{
    Vector3f out;
    // Taking absolute values picks, for each axis, the corner that reaches farthest. Extents (1,
    // 1, 1) turned 45 degrees about y give 0.707 + 0.707 = 1.414 on x and z, and 1 on y.
    for (int i = 0; i < 3; ++i)
        out[i] = std::fabs(m.Get(i, 0)) * e.x + std::fabs(m.Get(i, 1)) * e.y + std::fabs(m.Get(i, 2)) * e.z;
    return out;
}

// A point is inside the clip volume while -w <= x <= w, so w + x >= 0 gives the left plane and w -
// x >= 0 the right one, both facing inwards. Rows 1 and 2 work the same way, which means clip z
// must run from -w to w.
Plane PlaneFromRows(const Matrix4x4f& m, int row, float sign)
{
    Plane p(m.Get(3, 0) + sign * m.Get(row, 0), m.Get(3, 1) + sign * m.Get(row, 1),
            m.Get(3, 2) + sign * m.Get(row, 2), m.Get(3, 3) + sign * m.Get(row, 3));
    // Scaling to a unit normal makes plane distances true lengths; the side a point lies on does
    // not change.
    p.NormalizeRobust();
    return p;
}

Vector3f ProjectCorner(const Matrix4x4f& m, float x, float y, float z)
{
    const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
    // A w close to zero has no usable quotient, so the corner becomes the origin instead of an
    // infinite or huge point.
    if (std::fabs(w) <= 1e-7f)
        return Vector3f(0, 0, 0);
    const Vector3f p(m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                     m[2] * x + m[6] * y + m[10] * z + m[14]);
    return p / w;
}
} // namespace

void Plane::NormalizeRobust()
{
    const float length = Magnitude(normal);
    // A zero normal has no direction, so such a plane is left as it is, d included.
    if (length <= 0.0f)
        return;
    const float inverse = 1.0f / length;
    normal *= inverse;
    // d has to shrink with the normal or the plane would move: normal (0, 2, 0) with d = -6
    // becomes (0, 1, 0) with -3, still the plane y = 3.
    d *= inverse;
}

void MinMaxAABB::Init()
{
    // With the corners reversed at infinity, the first point encapsulated becomes both minimum and
    // maximum.
    m_Min = Vector3f(kInfinity, kInfinity, kInfinity);
    m_Max = Vector3f(-kInfinity, -kInfinity, -kInfinity);
}

void MinMaxAABB::Encapsulate(const Vector3f& p)
{
    m_Min = Min(m_Min, p);
    m_Max = Max(m_Max, p);
}

// Only the infinite start values count as empty, and one corner still holding them is enough. A
// flat box or a single point is not empty.
bool MinMaxAABB::IsEmpty() const
{
    return (m_Min.x == kInfinity && m_Min.y == kInfinity && m_Min.z == kInfinity) ||
           (m_Max.x == -kInfinity && m_Max.y == -kInfinity && m_Max.z == -kInfinity);
}

// Each axis adds the square of how far the point lies beyond the box, so a point inside gives 0.
// For a box from -1 to 1 on each axis and the point (3, 0, 2) the sum is 4 + 0 + 1 = 5.
float SqrDistancePointAABB(const Vector3f& p, const AABB& box)
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float low = box.m_Center[i] - box.m_Extent[i];
        const float high = box.m_Center[i] + box.m_Extent[i];
        if (p[i] < low)
            sum += (low - p[i]) * (low - p[i]);
        else if (p[i] > high)
            sum += (p[i] - high) * (p[i] - high);
    }
    return sum;
}

void GetMinMaxCorners(const MinMaxAABB& box, Vector3f out[8])
{
    // Corner 5 is binary 101: maximum x, minimum y, maximum z.
    for (int i = 0; i < 8; ++i)
        out[i] = Vector3f((i & 1) ? box.m_Max.x : box.m_Min.x, (i & 2) ? box.m_Max.y : box.m_Min.y,
                          (i & 4) ? box.m_Max.z : box.m_Min.z);
}

void GetAABBCorners(const AABB& box, Vector3f out[8])
{
    GetMinMaxCorners(MinMaxAABB(box), out);
}

void EncapsulatePoint(AABB& box, const Vector3f& p)
{
    MinMaxAABB minMax(box);
    minMax.Encapsulate(p);
    box = minMax.ToAABB();
}

MinMaxAABB UnionMinMax(const MinMaxAABB& a, const MinMaxAABB& b)
{
    MinMaxAABB result;
    for (const MinMaxAABB* box : {&a, &b})
    {
        // Since one unset corner makes a box empty, it is skipped whole; merging it could let its
        // other corner into the result.
        if (box->IsEmpty())
            continue;
        result.m_Min = Min(result.m_Min, box->m_Min);
        result.m_Max = Max(result.m_Max, box->m_Max);
    }
    return result;
}

// The result encloses the turned box and is often larger than it, so transforming there and back
// does not return the original box.
AABB TransformAABBRigid(const AABB& box, const Vector3f& position, const Quaternionf& rotation)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(rotation, m);
    return AABB(m.MultiplyVector3(box.m_Center) + position, AbsTransformExtents(m, box.m_Extent));
}

AABB InverseTransformAABBRigid(const AABB& box, const Vector3f& position, const Quaternionf& rotation)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(rotation, m);
    // The transpose is the inverse only for a pure rotation, so the quaternion must be of unit
    // length. The position is subtracted before rotating because the forward transform adds it
    // last.
    m.Transpose();
    return AABB(m.MultiplyVector3(box.m_Center - position), AbsTransformExtents(m, box.m_Extent));
}

// Suits affine matrices, including negative or uneven scale, which the absolute values take care
// of. There is no division by w, so projections need TransformAABBByCorners.
AABB TransformAABB(const AABB& box, const Matrix4x4f& m)
{
    Vector3f extents;
    for (int i = 0; i < 3; ++i)
        extents[i] = std::fabs(m[i]) * box.m_Extent.x + std::fabs(m[i + 4]) * box.m_Extent.y +
                     std::fabs(m[i + 8]) * box.m_Extent.z;
    return AABB(m.MultiplyPoint3(box.m_Center), extents);
}

AABB TransformAABBByCorners(const AABB& box, const Matrix4x4f& m)
{
    Vector3f corners[8];
    GetAABBCorners(box, corners);
    MinMaxAABB result;
    for (const Vector3f& corner : corners)
    {
        const float w = m[3] * corner.x + m[7] * corner.y + m[11] * corner.z + m[15];
        const Vector3f p = m.MultiplyPoint3(corner);
        // A corner with w = 0 cannot be divided and goes in as it is. The result bounds the
        // projected box only while every corner has positive w, since a negative w mirrors the
        // point.
        result.Encapsulate(w != 0.0f ? p / w : p);
    }
    return result.ToAABB();
}

// The planes come out in the space the matrix transforms from, so a world-to-clip matrix gives
// world-space planes.
void MatrixToFrustumPlanes(const Matrix4x4f& m, Plane out[6])
{
    out[kPlaneFrustumLeft] = PlaneFromRows(m, 0, 1.0f);
    out[kPlaneFrustumRight] = PlaneFromRows(m, 0, -1.0f);
    out[kPlaneFrustumBottom] = PlaneFromRows(m, 1, 1.0f);
    out[kPlaneFrustumTop] = PlaneFromRows(m, 1, -1.0f);
    out[kPlaneFrustumNear] = PlaneFromRows(m, 2, 1.0f);
    out[kPlaneFrustumFar] = PlaneFromRows(m, 2, -1.0f);
}

Plane MatrixToNearPlane(const Matrix4x4f& m)
{
    return PlaneFromRows(m, 2, 1.0f);
}

// Takes the inverse of a world-to-clip matrix and sends the corners of the clip cube back through
// it; corners 0 to 3 lie on the near side, 4 to 7 on the far side.
void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f out[8])
{
    for (int i = 0; i < 8; ++i)
        out[i] = ProjectCorner(clipToWorld, (i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
}

// t0 and t1 are fractions of the way from the near to the far corner, not distances: with near at
// depth 1 and far at 101, a fraction of 0.25 lands at depth 26. out must not be the input array,
// because the near corner is read again after out[i] is written.
void GetFrustumSliceCorners(const Vector3f corners[8], float t0, float t1, Vector3f out[8])
{
    for (int i = 0; i < 4; ++i)
    {
        out[i] = corners[i] * (1.0f - t0) + corners[i + 4] * t0;
        out[i + 4] = corners[i] * (1.0f - t1) + corners[i + 4] * t1;
    }
}

void GetFrustumSliceAtDistance(const Matrix4x4f& cameraToWorld, float distance, float divisor, Vector3f out[5])
{
    const Vector3f x(cameraToWorld[0], cameraToWorld[1], cameraToWorld[2]);
    const Vector3f y(cameraToWorld[4], cameraToWorld[5], cameraToWorld[6]);
    const Vector3f z(cameraToWorld[8], cameraToWorld[9], cameraToWorld[10]);
    const Vector3f p(cameraToWorld[12], cameraToWorld[13], cameraToWorld[14]);
    // The half width grows in step with the distance: distance 10 with divisor 2 gives 5 to each
    // side, a square 10 across. The divisor must not be zero, and true lengths need unit axes in
    // the matrix.
    const float side = distance / divisor;
    const Vector3f center = p + z * distance;
    out[0] = p;
    out[1] = center - x * side - y * side;
    out[2] = center + x * side - y * side;
    out[3] = center - x * side + y * side;
    out[4] = center + x * side + y * side;
}

// Tries the spheres that have a diagonal of the slice as diameter. If one holds all eight corners,
// no smaller sphere can, because any sphere must at least span that diagonal.
void BoundingSphereOfSlice(const Vector3f corners[8], Vector3f& outCenter, float& outRadius)
{
    // Opposite corners of the slice: each near corner with the far corner on
    // the other side of the axis (0 <-> 7, 1 <-> 6, 2 <-> 5, 3 <-> 4).
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f center = (corners[i] + corners[7 - i]) * 0.5f;
        const float radiusSq = SqrMagnitude(corners[i] - center);
        bool containsAll = true;
        // The small relative tolerance keeps rounding from rejecting corners that lie on the
        // sphere, the two ends of the diagonal among them.
        for (int j = 0; j < 8 && containsAll; ++j)
            containsAll = SqrMagnitude(corners[j] - center) <= radiusSq * (1.0f + 1e-6f);
        if (containsAll)
        {
            outCenter = center;
            outRadius = std::sqrt(radiusSq);
            return;
        }
    }
    // The centroid with the farthest corner contains every corner.
    Vector3f center(0, 0, 0);
    for (int i = 0; i < 8; ++i)
        center += corners[i];
    center *= 1.0f / 8.0f;
    float radiusSq = 0.0f;
    for (int i = 0; i < 8; ++i)
        radiusSq = std::max(radiusSq, SqrMagnitude(corners[i] - center));
    outCenter = center;
    outRadius = std::sqrt(radiusSq);
}

// Walks the edges of a convex polygon, keeping inside corners and adding a point where an edge
// crosses the plane. A square from 0 to 2 cut by x >= 1 becomes (1, 0), (2, 0), (2, 2), (1, 2).
// out is cleared first, so it must not be the input polygon; fewer than three points give an empty
// result.
void ClipPolygonByPlane(const std::vector<Vector3f>& polygon, const Plane& plane, std::vector<Vector3f>& out)
{
    out.clear();
    const size_t count = polygon.size();
    if (count < 3)
        return;
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f& current = polygon[i];
        const Vector3f& next = polygon[(i + 1) % count];
        // A corner exactly on the plane counts as inside. An edge leading from it to the outside
        // may then add the same point again as its crossing.
        const bool currentInside = plane.GetDistanceToPoint(current) >= 0.0f;
        const bool nextInside = plane.GetDistanceToPoint(next) >= 0.0f;
        if (currentInside)
            out.push_back(current);
        if (currentInside != nextInside)
        {
            Vector3f crossing;
            // An edge that runs nearly parallel to the plane may yield no crossing even though its
            // ends differ in side; no point is added then.
            if (IntersectSegmentPlane(current, next, plane, crossing))
                out.push_back(crossing);
        }
    }
}

// The polygons lie end to end in points, and counts holds the length of each. The outputs are
// cleared first, so they must be other vectors than the inputs.
void ClipPolygonsByPlane(const std::vector<Vector3f>& points, const std::vector<int>& counts, const Plane& plane,
                         std::vector<Vector3f>& outPoints, std::vector<int>& outCounts)
{
    outPoints.clear();
    outCounts.clear();
    size_t first = 0;
    std::vector<Vector3f> polygon;
    std::vector<Vector3f> clipped;
    for (int count : counts)
    {
        // A count that is negative or runs past the points ends the loop; polygons clipped before
        // it are kept.
        if (count < 0 || first + size_t(count) > points.size())
            break;
        polygon.assign(points.begin() + first, points.begin() + first + count);
        first += size_t(count);
        ClipPolygonByPlane(polygon, plane, clipped);
        // Polygons that vanish get no count, so positions in outCounts need not match those in
        // counts.
        if (clipped.empty())
            continue;
        outPoints.insert(outPoints.end(), clipped.begin(), clipped.end());
        outCounts.push_back(int(clipped.size()));
    }
}

// Adds to out without clearing it. The points are those of the frustum's faces clipped to the box,
// followed by the box's faces clipped to the frustum, and points may occur more than once.
void ClipFrustumByBox(const Vector3f corners[8], const MinMaxAABB& box, std::vector<Vector3f>& out)
{
    // All six planes face into the box: the first is y - min.y >= 0, the second max.y - y >= 0.
    const Plane planes[6] = {
        Plane(0, 1, 0, -box.m_Min.y), Plane(0, -1, 0, box.m_Max.y), Plane(1, 0, 0, -box.m_Min.x),
        Plane(-1, 0, 0, box.m_Max.x), Plane(0, 0, 1, -box.m_Min.z), Plane(0, 0, -1, box.m_Max.z),
    };
    // The frustum's faces by corner index (near, far, left, right, lower, upper).
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 2, 6, 4},
                                     {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}};
    std::vector<Vector3f> points;
    std::vector<int> counts;
    for (const auto& face : kFaces)
    {
        for (int index : face)
            points.push_back(corners[index]);
        counts.push_back(4);
    }
    std::vector<Vector3f> clippedPoints;
    std::vector<int> clippedCounts;
    for (const Plane& plane : planes)
    {
        ClipPolygonsByPlane(points, counts, plane, clippedPoints, clippedCounts);
        // Swapping makes each result the input of the next plane and reuses the old buffers as
        // output.
        points.swap(clippedPoints);
        counts.swap(clippedCounts);
    }
    out.insert(out.end(), points.begin(), points.end());

    // The box's faces inside the frustum: without them a box that lies
    // within the frustum would contribute nothing of its own extent.
    Vector3f centroid(0, 0, 0);
    // The centroid lies inside the frustum and serves to turn each face plane inwards, so the
    // result does not depend on the winding of the corners, which a mirrored matrix would reverse.
    for (int i = 0; i < 8; ++i)
        centroid += corners[i] * 0.125f;
    std::vector<Plane> frustumPlanes;
    for (const auto& face : kFaces)
    {
        const Vector3f& a = corners[face[0]];
        Vector3f normal = Cross(corners[face[1]] - a, corners[face[2]] - a);
        // Three corners of a face can coincide or fall on one line, so the other triangle is
        // tried. If that is degenerate too, the face gives no plane and does not limit the box.
        if (Magnitude(normal) < 1e-12f)
            normal = Cross(corners[face[2]] - a, corners[face[3]] - a);
        const float length = Magnitude(normal);
        if (length < 1e-12f)
            continue;
        normal = normal / length;
        Plane plane(normal.x, normal.y, normal.z, -Dot(normal, a));
        if (plane.GetDistanceToPoint(centroid) < 0.0f)
            plane = Plane(-normal.x, -normal.y, -normal.z, -plane.d);
        frustumPlanes.push_back(plane);
    }
    Vector3f boxCorners[8];
    GetMinMaxCorners(box, boxCorners);
    points.clear();
    counts.clear();
    // The same face table fits the box because GetMinMaxCorners numbers its corners by the same
    // bits.
    for (const auto& face : kFaces)
    {
        for (int index : face)
            points.push_back(boxCorners[index]);
        counts.push_back(4);
    }
    for (const Plane& plane : frustumPlanes)
    {
        ClipPolygonsByPlane(points, counts, plane, clippedPoints, clippedCounts);
        points.swap(clippedPoints);
        counts.swap(clippedCounts);
    }
    out.insert(out.end(), points.begin(), points.end());
}

// Narrows the interval tMin to tMax to the t for which denominator * t <= numerator. A negative
// denominator gives a lower limit, a positive one an upper limit. For x <= 1 along a ray from x =
// 0 with direction 2, numerator 1 and denominator 2 lower tMax to 0.5. When it returns false the
// interval is unchanged.
bool ClipTest(float numerator, float denominator, float& tMin, float& tMax)
{
    if (denominator < -1e-10f)
    {
        const float t = numerator / denominator;
        if (t > tMax)
            return false;
        if (t > tMin)
            tMin = t;
        return true;
    }
    if (denominator > 1e-10f)
    {
        const float t = numerator / denominator;
        if (t < tMin)
            return false;
        if (t < tMax)
            tMax = t;
        return true;
    }
    // With almost no slope t has no influence, so the whole line is either in or out.
    return numerator >= 0.0f;
}

// Boxes that merely touch do not intersect here, unlike in IntersectAABBAABB. The negated
// comparison also makes a NaN count as no intersection.
bool IntersectAABBAABBStrict(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) < a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) <= a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

bool IntersectAABBSphere(const AABB& box, const Vector3f& center, float radius)
{
    // Comparing squares avoids a root. The test is strict, so a sphere that only touches the box,
    // or has radius 0, does not intersect.
    return SqrDistancePointAABB(center, box) < radius * radius;
}

// Adding the extents projected on the normal gives the distance of the box's innermost corner; if
// even that is negative, the whole box is outside. For x >= 0 and a box at x = -0.5 with extent 1,
// the sum is 0.5 and it passes. A box outside the volume near an edge can pass too, as no single
// plane rejects it.
bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const Plane& p = planes[i];
        if (p.GetDistanceToPoint(box.m_Center) + Dot(Abs(p.normal), box.m_Extent) < 0.0f)
            return false;
    }
    return true;
}

// Bit i switches on planes[i], so a mask of 5 tests planes 0 and 2. The loop stops after the
// highest set bit, which is as far as the array must reach; a mask of 0 accepts any box.
bool IntersectAABBPlanesMasked(const AABB& box, const Plane* planes, uint32_t mask)
{
    for (int i = 0; mask != 0; ++i, mask >>= 1)
    {
        if ((mask & 1) == 0)
            continue;
        const Plane& p = planes[i];
        if (p.GetDistanceToPoint(box.m_Center) + Dot(Abs(p.normal), box.m_Extent) < 0.0f)
            return false;
    }
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane planes[6])
{
    return IntersectAABBPlanes(box, planes, 6);
}

// Among the planes the point is behind, returns the smallest distance: behind two of them by 3 and
// 5, it gives 3. A point inside all of them gives 0.
float DistanceOutsidePlanes(const Vector3f& p, const Plane* planes, int count)
{
    float nearest = 0.0f;
    bool found = false;
    for (int i = 0; i < count; ++i)
    {
        const float distance = planes[i].GetDistanceToPoint(p);
        if (distance < 0.0f && (!found || -distance < nearest))
        {
            nearest = -distance;
            found = true;
        }
    }
    return nearest;
}

bool IntersectRayPlane(const Vector3f& origin, const Vector3f& direction, const Plane& plane, float& outT)
{
    const float denominator = Dot(plane.normal, direction);
    if (std::fabs(denominator) < 1e-6f)
        return false;
    // outT counts in lengths of direction, so it is a distance only for a unit direction. It is
    // written even when the plane lies behind the origin and the result is false.
    outT = -(Dot(plane.normal, origin) + plane.d) / denominator;
    return outT > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& outPoint)
{
    const Vector3f delta = p1 - p0;
    const float denominator = Dot(plane.normal, delta);
    if (std::fabs(denominator) < 1e-6f)
        return false;
    // t is the fraction of the way from p0 to p1: with distances 1 and -3 the denominator is -4
    // and t is 0.25. Both ends count as hits, and outPoint is written only on success.
    const float t = -(Dot(plane.normal, p0) + plane.d) / denominator;
    if (t < 0.0f || t > 1.0f)
        return false;
    outPoint = p0 + delta * t;
    return true;
}

// The length is twice the triangle's area, so it is 0 when the points lie on one line.
float TriangleNormalLength(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return Magnitude(Cross(b - a, c - a));
}
