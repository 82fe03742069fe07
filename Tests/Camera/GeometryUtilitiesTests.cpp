/*
 * Checks the camera geometry helpers against values that can be worked out by hand: distances,
 * overlap tests, clipping, frustum planes and corners, and box transforms. The tests share no
 * state and can run in any order. Planes are written as a normal and an offset, and a point counts
 * as inside where normal · point + offset is positive. Some tests chain the helpers: an inverted
 * projection gives frustum corners, which are cut to a slice and then enclosed in a sphere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Camera/GeometryUtilities.h"

namespace
{
// The minimum corner of an empty box. Taking the smaller value per axis then always yields the
// other box's corner, which is why a union can ignore empty boxes.
const float kInf = std::numeric_limits<float>::infinity();

TEST(GeometryUtilities, SquaredDistanceOfAPointToABoxSumsTheAmountsOutsideEachFace)
{
    // AABB takes a centre and half sizes, so this box runs from -1 to 1 on each axis. The point
    // (4, -5, 0) is 4 - 1 = 3 and 5 - 1 = 4 outside, giving 9 + 16 = 25.
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    struct Case
    {
        Vector3f point;
        float expected;
    };
    const Case cases[] = {
        {Vector3f(0.5f, -0.5f, 0.9f), 0.0f}, // inside
        {Vector3f(1, 1, 1), 0.0f},           // on a corner
        {Vector3f(4, -5, 0), 25.0f},         // 3 beyond +x, 4 beyond -y
        {Vector3f(-3, 0, 0), 4.0f},
        {Vector3f(2, 2, 2), 3.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.expected, SqrDistancePointAABB(c.point, box)) << c.point.x << " " << c.point.y;
}

TEST(GeometryUtilities, TouchingBoxesIntersectOnlyUnderTheInclusiveTest)
{
    struct Case
    {
        AABB a, b;
        bool inclusive, strict;
    };
    const AABB unit(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // The first pair shares the face x = 1 and the last only the corner (1, 1, 1); both count as
    // touching. The third box starts at y = 1.01 and misses under either test.
    const Case cases[] = {
        {unit, AABB(Vector3f(2, 0, 0), Vector3f(1, 1, 1)), true, false},
        {unit, AABB(Vector3f(0, 0, 1.5f), Vector3f(1, 1, 1)), true, true},
        {unit, AABB(Vector3f(0, 2.01f, 0), Vector3f(1, 1, 1)), false, false},
        {unit, AABB(Vector3f(2, 2, 2), Vector3f(1, 1, 1)), true, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.inclusive, IntersectAABBAABB(c.a, c.b));
        EXPECT_EQ(c.strict, IntersectAABBAABBStrict(c.a, c.b));
    }
    // The box point nearest to the centre is (1, 0, 0), 2 away. A radius of exactly 2 fails, so
    // the sphere test is strict, unlike the inclusive box test.
    EXPECT_TRUE(IntersectAABBSphere(unit, Vector3f(3, 0, 0), 2.01f));
    EXPECT_FALSE(IntersectAABBSphere(unit, Vector3f(3, 0, 0), 2.0f));
}

TEST(GeometryUtilities, BoxAgainstPlanesFailsOnlyWhenWhollyBehindOne)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // The first plane keeps x >= -0.5 and cuts the box; the second keeps x <= -1.5, which the box,
    // starting at x = -1, never reaches. With a count of 0 no plane can reject it.
    const Plane planes[2] = {Plane(1, 0, 0, 0.5f), Plane(-1, 0, 0, -1.5f)};
    EXPECT_TRUE(IntersectAABBPlanes(box, planes, 0));
    EXPECT_TRUE(IntersectAABBPlanes(box, planes, 1));
    // 1.5 - 1 behind the second plane: wholly outside.
    EXPECT_FALSE(IntersectAABBPlanes(box, planes, 2));
    // Bit i of the mask selects plane i: 1 tests only the first, 2 only the second, and 0 tests
    // none and so passes.
    EXPECT_TRUE(IntersectAABBPlanesMasked(box, planes, 1u));
    EXPECT_FALSE(IntersectAABBPlanesMasked(box, planes, 2u));
    EXPECT_TRUE(IntersectAABBPlanesMasked(box, planes, 0u));
    // The origin is 0.5 inside the first plane and 1.5 behind the second. Being inside adds
    // nothing and does not go negative, so the first plane alone gives 0.
    EXPECT_FLOAT_EQ(1.5f, DistanceOutsidePlanes(Vector3f(0, 0, 0), planes, 2));
    EXPECT_FLOAT_EQ(0.0f, DistanceOutsidePlanes(Vector3f(0, 0, 0), planes, 1));
}

TEST(GeometryUtilities, UnionOfMinMaxBoxesIgnoresEmptyOnes)
{
    const MinMaxAABB empty;
    const MinMaxAABB unit(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    const MinMaxAABB withEmpty = UnionMinMax(empty, unit);
    EXPECT_EQ(Vector3f(0, 0, 0), withEmpty.m_Min);
    EXPECT_EQ(Vector3f(1, 1, 1), withEmpty.m_Max);
    const MinMaxAABB both = UnionMinMax(empty, empty);
    EXPECT_TRUE(both.IsEmpty());
    EXPECT_EQ(Vector3f(kInf, kInf, kInf), both.m_Min);
    // MinMaxAABB takes two corners, not a centre and half sizes as AABB does. The union takes the
    // lower minimum and higher maximum per axis: x from -2 to 1, y from 0 to 3.
    const MinMaxAABB two = UnionMinMax(unit, MinMaxAABB(Vector3f(-2, 0.5f, 0), Vector3f(0, 3, 0.5f)));
    EXPECT_EQ(Vector3f(-2, 0, 0), two.m_Min);
    EXPECT_EQ(Vector3f(1, 3, 1), two.m_Max);
}

TEST(GeometryUtilities, SegmentsAndRaysHitPlanesOnlyInsideTheirRange)
{
    const Plane ground(0, 1, 0, 0);
    Vector3f hit;
    // Parallel to the plane, even when lying in it.
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 1, 0), Vector3f(5, 1, 0), ground, hit));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(5, 0, 0), ground, hit));
    // Ending exactly on the plane: parameter 1.
    ASSERT_TRUE(IntersectSegmentPlane(Vector3f(1, 2, 3), Vector3f(1, 0, 3), ground, hit));
    EXPECT_EQ(Vector3f(1, 0, 3), hit);
    // From y = 2 down to y = 1 the plane would be met at parameter 2 / (2 - 1) = 2, beyond the
    // segment's end at 1.
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(1, 2, 3), Vector3f(1, 1, 3), ground, hit));

    float t = 0;
    ASSERT_TRUE(IntersectRayPlane(Vector3f(0, 4, 0), Vector3f(0, -2, 0), ground, t));
    // The parameter counts lengths of the direction vector, not distance: 4 - 2t = 0 gives t = 2
    // although the plane is 4 away. Reversing the direction gives t = -2, behind the origin, which
    // is refused.
    EXPECT_FLOAT_EQ(2.0f, t);
    EXPECT_FALSE(IntersectRayPlane(Vector3f(0, 4, 0), Vector3f(0, 2, 0), ground, t));
    EXPECT_FALSE(IntersectRayPlane(Vector3f(0, 4, 0), Vector3f(1, 0, 0), ground, t));
}

TEST(GeometryUtilities, LiangBarskyStepsNarrowTheRange)
{
    struct Case
    {
        float numerator, denominator;
        bool result;
        float tMin, tMax;
    };
    // The step compares numerator / denominator with the range. A positive denominator limits
    // t-max (1 / 2 = 0.5) and a negative one t-min (-1 / -4 = 0.25). In the third row -3 / -2 =
    // 1.5 exceeds t-max, so nothing is left. With a zero denominator the sign of the numerator
    // alone decides.
    const Case cases[] = {
        {1.0f, 2.0f, true, 0.0f, 0.5f},    // lowers t-max
        {-1.0f, -4.0f, true, 0.25f, 1.0f}, // raises t-min
        {-3.0f, -2.0f, false, 0.0f, 1.0f}, // t-min above t-max
        {-1.0f, 2.0f, false, 0.0f, 1.0f},  // t-max below t-min
        {0.0f, 0.0f, true, 0.0f, 1.0f},    // parallel, on the inside
        {-1.0f, 0.0f, false, 0.0f, 1.0f},  // parallel, outside
    };
    for (const Case& c : cases)
    {
        // ClipTest narrows the range in place, so each case starts again from the full 0 to 1.
        float tMin = 0.0f;
        float tMax = 1.0f;
        EXPECT_EQ(c.result, ClipTest(c.numerator, c.denominator, tMin, tMax)) << c.numerator << "/" << c.denominator;
        // The range is compared only after success; what it holds after a rejection is not pinned
        // down here.
        if (c.result)
        {
            EXPECT_FLOAT_EQ(c.tMin, tMin);
            EXPECT_FLOAT_EQ(c.tMax, tMax);
        }
    }
}

TEST(GeometryUtilities, FrustumPlanesOfAnOrthographicProjectionBoundItsBox)
{
    Matrix4x4f ortho;
    ortho.SetOrtho(-2, 2, -1, 1, 0.5f, 10);
    Plane planes[6];
    MatrixToFrustumPlanes(ortho, planes);
    // Camera space looks along -z: near at z = -0.5, far at z = -10.
    const Vector3f inside(0, 0, -5);
    // All six planes face inwards, so a point within the volume has a positive distance to each.
    for (const Plane& plane : planes)
        EXPECT_GT(plane.GetDistanceToPoint(inside), 0.0f);
    EXPECT_NEAR(0.0f, planes[kPlaneFrustumLeft].GetDistanceToPoint(Vector3f(-2, 0, -5)), 1e-5f);
    EXPECT_NEAR(0.0f, planes[kPlaneFrustumTop].GetDistanceToPoint(Vector3f(0, 1, -5)), 1e-5f);
    EXPECT_NEAR(0.0f, planes[kPlaneFrustumNear].GetDistanceToPoint(Vector3f(0, 0, -0.5f)), 1e-5f);
    EXPECT_NEAR(0.0f, planes[kPlaneFrustumFar].GetDistanceToPoint(Vector3f(0, 0, -10)), 1e-4f);
    // Unit normals are what make the plane distances true lengths, which the other checks here
    // depend on.
    EXPECT_FLOAT_EQ(1.0f, Magnitude(planes[kPlaneFrustumRight].normal));
    const Plane nearPlane = MatrixToNearPlane(ortho);
    EXPECT_EQ(planes[kPlaneFrustumNear].normal, nearPlane.normal);

    Matrix4x4f clipToWorld;
    // The corners are found by taking clip space back through the inverse matrix. Index 0 is on
    // the near plane at the left, index 7 on the far plane at the right.
    ASSERT_TRUE(InvertMatrix4x4Full(ortho, clipToWorld));
    Vector3f corners[8];
    GetFrustumCorners(clipToWorld, corners);
    EXPECT_NEAR(-2.0f, corners[0].x, 1e-5f);
    EXPECT_NEAR(-0.5f, corners[0].z, 1e-5f);
    EXPECT_NEAR(2.0f, corners[7].x, 1e-5f);
    EXPECT_NEAR(-10.0f, corners[7].z, 1e-4f);
}

TEST(GeometryUtilities, TransformedBoxesContainTheTransformedCorners)
{
    const AABB box(Vector3f(1, 0, 0), Vector3f(1, 2, 3));
    Matrix4x4f m;
    // Scale 2, then a quarter turn about z, then a shift of 5 in x. The centre goes (1, 0, 0), (2,
    // 0, 0), (0, 2, 0), (5, 2, 0); the half sizes double to (2, 4, 6) and the turn swaps x and y.
    m.SetTRS(Vector3f(5, 0, 0), Quaternionf(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)), Vector3f(2, 2, 2));
    const AABB moved = TransformAABB(box, m);
    EXPECT_NEAR(5.0f, moved.m_Center.x, 1e-5f);
    EXPECT_NEAR(2.0f, moved.m_Center.y, 1e-5f);
    EXPECT_NEAR(4.0f, moved.m_Extent.x, 1e-5f);
    EXPECT_NEAR(2.0f, moved.m_Extent.y, 1e-5f);
    EXPECT_NEAR(6.0f, moved.m_Extent.z, 1e-5f);
    const AABB byCorners = TransformAABBByCorners(box, m);
    EXPECT_NEAR(moved.m_Extent.x, byCorners.m_Extent.x, 1e-5f);

    const Quaternionf quarter(0, 0, std::sqrt(0.5f), std::sqrt(0.5f));
    const AABB rigid = TransformAABBRigid(box, Vector3f(0, 0, 1), quarter);
    EXPECT_NEAR(1.0f, rigid.m_Center.y, 1e-5f);
    EXPECT_NEAR(2.0f, rigid.m_Extent.x, 1e-5f);
    // The round trip restores the box only because a quarter turn maps axes onto axes. At a
    // slanted angle each step would enclose a rotated box and the result would grow.
    const AABB back = InverseTransformAABBRigid(rigid, Vector3f(0, 0, 1), quarter);
    EXPECT_NEAR(1.0f, back.m_Center.x, 1e-5f);
    EXPECT_NEAR(2.0f, back.m_Extent.y, 1e-5f);

    AABB grown(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // The x range -1 to 1 becomes -1 to 3, so the centre moves to 1 and the half size grows to 2.
    EncapsulatePoint(grown, Vector3f(3, 0, 0));
    EXPECT_EQ(Vector3f(1, 0, 0), grown.m_Center);
    EXPECT_EQ(Vector3f(2, 1, 1), grown.m_Extent);
}

TEST(GeometryUtilities, ClippingAPolygonKeepsTheInsidePart)
{
    const std::vector<Vector3f> square = {Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(1, 1, 0),
                                          Vector3f(-1, 1, 0)};
    std::vector<Vector3f> out;
    // The cut replaces the two corners at x = -1 with two new points at x = 0, so four vertices
    // remain.
    ClipPolygonByPlane(square, Plane(1, 0, 0, 0), out);
    ASSERT_EQ(4u, out.size());
    for (const Vector3f& p : out)
        EXPECT_GE(p.x, 0.0f);
    // `out` still holds the four points from before, so this also checks that old contents are
    // dropped when nothing survives.
    ClipPolygonByPlane(square, Plane(1, 0, 0, -5), out);
    EXPECT_TRUE(out.empty());
    // Both points are inside the plane, yet two vertices make no polygon, so the result is empty.
    ClipPolygonByPlane({Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, Plane(1, 0, 0, 5), out);
    EXPECT_TRUE(out.empty());

    // A unit-cube frustum clipped by a box covering its half x >= 0.
    Vector3f cube[8];
    GetAABBCorners(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), cube);
    std::vector<Vector3f> points;
    ClipFrustumByBox(cube, MinMaxAABB(Vector3f(0, -5, -5), Vector3f(5, 5, 5)), points);
    ASSERT_FALSE(points.empty());
    for (const Vector3f& p : points)
        EXPECT_GE(p.x, -1e-6f);

    // A box inside the frustum keeps its whole extent.
    points.clear();
    // None of the cube's faces touches this box, so clipping those faces alone would give no
    // points; the box's own geometry has to supply them.
    ClipFrustumByBox(cube, MinMaxAABB(Vector3f(-0.5f, -0.25f, 0.1f), Vector3f(0.5f, 0.25f, 0.6f)), points);
    MinMaxAABB extent;
    for (const Vector3f& p : points)
        extent.Encapsulate(p);
    EXPECT_NEAR(-0.5f, extent.m_Min.x, 1e-5f);
    EXPECT_NEAR(0.5f, extent.m_Max.x, 1e-5f);
    EXPECT_NEAR(-0.25f, extent.m_Min.y, 1e-5f);
    EXPECT_NEAR(0.6f, extent.m_Max.z, 1e-5f);
}

TEST(GeometryUtilities, SliceSpheresContainEveryCorner)
{
    Matrix4x4f projection;
    projection.SetPerspective(60, 1.5f, 1, 50);
    Matrix4x4f clipToWorld;
    ASSERT_TRUE(InvertMatrix4x4Full(projection, clipToWorld));
    Vector3f corners[8];
    GetFrustumCorners(clipToWorld, corners);
    Vector3f slice[8];
    GetFrustumSliceCorners(corners, 0.0f, 0.2f, slice);
    EXPECT_NEAR(corners[0].x, slice[0].x, 1e-4f);
    Vector3f center;
    float radius = 0;
    BoundingSphereOfSlice(slice, center, radius);
    // Only containment is required, not the smallest sphere; the small factor allows for rounding
    // at corners that lie on the surface.
    for (const Vector3f& corner : slice)
        EXPECT_LE(Magnitude(corner - center), radius * 1.0001f);
    // The cross product of the edges (2, 0, 0) and (0, 5, 0) has length 10, twice the triangle's
    // area of 5.
    EXPECT_FLOAT_EQ(10.0f, TriangleNormalLength(Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 5, 0)));
}
} // namespace
