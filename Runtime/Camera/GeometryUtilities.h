#pragma once

// Bounding-box, plane and frustum functions shared by culling, lights and
// shadows. All work on 32-bit floats.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

// A plane: normal and distance. The signed distance of p is
// dot(normal, p) + d; p is inside when it is >= 0.
struct Plane
{
    Vector3f normal;
    float d;

    Plane() = default;
    Plane(float a, float b, float c, float inD) : normal(a, b, c), d(inD) {}
    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + d; }
    // Scales normal and distance by 1 / |normal|.
    void NormalizeRobust();
};

// Frustum planes are kept in this order.
enum FrustumPlaneIndex
{
    kPlaneFrustumLeft = 0,
    kPlaneFrustumRight,
    kPlaneFrustumBottom,
    kPlaneFrustumTop,
    kPlaneFrustumNear,
    kPlaneFrustumFar,
    kPlaneFrustumCount
};

// A box as its corners; the empty box is min +inf, max -inf.
struct MinMaxAABB
{
    Vector3f m_Min;
    Vector3f m_Max;

    MinMaxAABB() { Init(); }
    MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}
    explicit MinMaxAABB(const AABB& box) : m_Min(box.m_Center - box.m_Extent), m_Max(box.m_Center + box.m_Extent) {}
    void Init();
    void Encapsulate(const Vector3f& p);
    // True when the min is +inf on every axis or the max -inf on every axis.
    bool IsEmpty() const;
    AABB ToAABB() const { return AABB((m_Min + m_Max) * 0.5f, (m_Max - m_Min) * 0.5f); }
};

float SqrDistancePointAABB(const Vector3f& p, const AABB& box);
// Order (-,-,-), (+,-,-), (-,+,-), (+,+,-), (-,-,+), (+,-,+), (-,+,+), (+,+,+).
void GetAABBCorners(const AABB& box, Vector3f out[8]);
void GetMinMaxCorners(const MinMaxAABB& box, Vector3f out[8]);
void EncapsulatePoint(AABB& box, const Vector3f& p);
MinMaxAABB UnionMinMax(const MinMaxAABB& a, const MinMaxAABB& b);

AABB TransformAABBRigid(const AABB& box, const Vector3f& position, const Quaternionf& rotation);
AABB TransformAABB(const AABB& box, const Matrix4x4f& m);
AABB TransformAABBByCorners(const AABB& box, const Matrix4x4f& m);
AABB InverseTransformAABBRigid(const AABB& box, const Vector3f& position, const Quaternionf& rotation);

// Rows of the matrix combined into the six frustum planes (left, right,
// lower, upper, near, far), each normalized.
void MatrixToFrustumPlanes(const Matrix4x4f& m, Plane out[6]);
Plane MatrixToNearPlane(const Matrix4x4f& m);
// The clip-space corners (x, y, z each ±1) through the matrix with the
// perspective division: the four near corners first, then the four far ones;
// a corner whose |w| is not above 1e-7 becomes (0, 0, 0).
void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f out[8]);
void GetFrustumSliceCorners(const Vector3f corners[8], float t0, float t1, Vector3f out[8]);
// The matrix's position, then position + a·Z ± (a/k)·X ± (a/k)·Y.
void GetFrustumSliceAtDistance(const Matrix4x4f& cameraToWorld, float distance, float divisor, Vector3f out[5]);
void BoundingSphereOfSlice(const Vector3f corners[8], Vector3f& outCenter, float& outRadius);

// Sutherland-Hodgman clip; points with negative signed distance are outside.
// Fewer than three input points give an empty result.
void ClipPolygonByPlane(const std::vector<Vector3f>& polygon, const Plane& plane, std::vector<Vector3f>& out);
// Each polygon (its points in order, their counts in counts) clipped by the
// plane; polygons clipped away leave no count.
void ClipPolygonsByPlane(const std::vector<Vector3f>& points, const std::vector<int>& counts, const Plane& plane,
                         std::vector<Vector3f>& outPoints, std::vector<int>& outCounts);
// The frustum's six faces clipped by the six planes of the box; what remains
// of them is appended to out.
void ClipFrustumByBox(const Vector3f corners[8], const MinMaxAABB& box, std::vector<Vector3f>& out);

// One Liang-Barsky step on [tMin, tMax].
bool ClipTest(float numerator, float denominator, float& tMin, float& tMax);

bool IntersectAABBAABBStrict(const AABB& a, const AABB& b);
bool IntersectAABBAABB(const AABB& a, const AABB& b);
bool IntersectAABBSphere(const AABB& box, const Vector3f& center, float radius);
// Only the planes whose bit is set are tested.
bool IntersectAABBPlanesMasked(const AABB& box, const Plane* planes, uint32_t mask);
bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int count);
bool IntersectAABBFrustum(const AABB& box, const Plane planes[6]);
// Among the planes the point is behind, the distance to the nearest one; 0
// when the point is inside all.
float DistanceOutsidePlanes(const Vector3f& p, const Plane* planes, int count);
bool IntersectRayPlane(const Vector3f& origin, const Vector3f& direction, const Plane& plane, float& outT);
bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& outPoint);
float TriangleNormalLength(const Vector3f& a, const Vector3f& b, const Vector3f& c);
