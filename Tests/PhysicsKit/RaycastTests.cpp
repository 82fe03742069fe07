/*
 * Checks scene queries against answers that can be worked out by hand. A table of rays with known
 * points and normals is run against each kind of shape from three distances, comparing the
 * closest, any and single-shape queries. Other tests cover facing, rays that start inside, extreme
 * or non-finite input, filtering by group, kind and flag, and box overlaps. Shapes are placed
 * without a simulation step, so their poses are exactly those given.
 */
#include <cmath>

#include "Tests/PhysicsKit/PhysicsKitFixture.h"

namespace
{
enum class Kind
{
    Box,
    Sphere,
    Capsule,
    Hull,
    Mesh
};

struct RayCase
{
    const char* name;
    Kind kind;
    // The ray starts `distance` before the point along the direction.
    NxVec3 point, direction, normal;
    // Barycentric coordinates of the hit, compared only for the mesh case.
    float u, v;
};

// The tolerance is 1e-6 for values up to 1 and grows with larger ones: an expected distance of
// 10000 may be off by 0.01, while a coordinate of 0.6 must still match to 1e-6.
void ExpectRelative(float actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, 1e-6 * std::fmax(1.0, std::fabs(expected))) << what;
}

class ExactHits : public PhysicsKitTest
{
protected:
    // Places one shape of the given kind at the origin. Returns null if its mesh could not be
    // cooked, which the caller asserts on.
    NxActor* Make(Kind kind)
    {
        switch (kind)
        {
        case Kind::Box: return StaticBox(NxVec3(1, 1, 1), NxMat34());
        case Kind::Sphere:
        {
            NxSphereShapeDesc sphere;
            sphere.radius = 1;
            return Static(sphere);
        }
        case Kind::Capsule:
        {
            NxCapsuleShapeDesc capsule;
            capsule.radius = 0.5f;
            // The height is that of the straight part, so the caps are centred at y = 1 and y = -1
            // and the tips lie at 1.5 and -1.5.
            capsule.height = 2;
            return Static(capsule);
        }
        case Kind::Hull:
        {
            // An octahedron: its faces are the planes |x| + |y| + |z| = 1.
            NxConvexShapeDesc hull;
            hull.meshData = CookHull({1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1});
            return hull.meshData ? Static(hull) : nullptr;
        }
        case Kind::Mesh:
        {
            NxTriangleMeshShapeDesc mesh;
            // The triangle at the origin comes second and the first lies out of the way around (5,
            // 5), so a correct hit must report face 1 and not a default of 0.
            mesh.meshData = CookTriangles({5, 5, 0, 6, 5, 0, 5, 6, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2, 3, 4, 5});
            return mesh.meshData ? Static(mesh) : nullptr;
        }
        }
        return nullptr;
    }
};

// One over the square root of three: each component of the unit normal of an octahedron's face.
const float kThird = 0.57735026918962576f;

// Each point lies on its surface and each normal follows from it. For the off-axis cap, (0.3, 1.4)
// minus the cap centre (0, 1) is (0.3, 0.4), and dividing by the radius 0.5 gives (0.6, 0.8). On
// the hull, 0.2 + 0.2 + 0.6 = 1. The mesh triangle has unit legs from the origin, so u and v equal
// x and y.
const RayCase kCases[] = {
    {"box face", Kind::Box, {-1, 0.25f, 0.5f}, {1, 0, 0}, {-1, 0, 0}, 0, 0},
    {"box top", Kind::Box, {0.5f, 1, -0.75f}, {0, -1, 0}, {0, 1, 0}, 0, 0},
    {"sphere off centre", Kind::Sphere, {0, 0.6f, -0.8f}, {0, 0, 1}, {0, 0.6f, -0.8f}, 0, 0},
    {"capsule side", Kind::Capsule, {0.5f, 0.3f, 0}, {-1, 0, 0}, {1, 0, 0}, 0, 0},
    {"capsule cap", Kind::Capsule, {0, 1.5f, 0}, {0, -1, 0}, {0, 1, 0}, 0, 0},
    {"capsule cap off axis", Kind::Capsule, {0.3f, 1.4f, 0}, {0, -1, 0}, {0.6f, 0.8f, 0}, 0, 0},
    {"hull face", Kind::Hull, {0.2f, 0.2f, 0.6f}, {0, 0, -1}, {kThird, kThird, kThird}, 0, 0},
    {"mesh triangle", Kind::Mesh, {0.2f, 0.3f, 0}, {0, 0, -1}, {0, 0, 1}, 0.2f, 0.3f},
};
}

TEST_F(ExactHits, ClosestAnyAndShapeRaysMeetTheAnalyticHitFromNearAndFar)
{
    for (const RayCase& c : kCases)
    {
        NxActor* actor = Make(c.kind);
        ASSERT_NE(actor, nullptr) << c.name;
        for (float distance : {1.0f, 10.0f, 10000.0f})
        {
            SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(distance));
            // Directions run along an axis, so only one coordinate of the start changes with
            // distance. Near 10000 floats are about 0.001 apart, so the start itself is rounded,
            // yet the reported point must still match the surface closely.
            const NxRay ray(c.point - c.direction * distance, c.direction);
            NxRaycastHit hit;
            NxShape* shape = scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit);
            ASSERT_EQ(shape, actor->getShapes()[0]);
            EXPECT_EQ(hit.shape, shape);
            ExpectRelative(hit.distance, distance, "distance");
            ExpectRelative(hit.worldImpact.x, c.point.x, "point x");
            ExpectRelative(hit.worldImpact.y, c.point.y, "point y");
            ExpectRelative(hit.worldImpact.z, c.point.z, "point z");
            ExpectRelative(hit.worldNormal.x, c.normal.x, "normal x");
            ExpectRelative(hit.worldNormal.y, c.normal.y, "normal y");
            ExpectRelative(hit.worldNormal.z, c.normal.z, "normal z");
            if (c.kind == Kind::Mesh)
            {
                EXPECT_EQ(hit.faceID, 1u);
                ExpectRelative(hit.u, c.u, "u");
                ExpectRelative(hit.v, c.v, "v");
            }
            EXPECT_TRUE(scene->raycastAnyShape(ray, NX_ALL_SHAPES));
            NxRaycastHit own;
            ASSERT_TRUE(shape->raycast(ray, 2 * distance, own));
            // Compared exactly: the shape's own query must give the very same distance as the
            // scene's.
            EXPECT_EQ(own.distance, hit.distance);
            // Stopping short of the surface misses it.
            EXPECT_FALSE(scene->raycastAnyShape(ray, NX_ALL_SHAPES, 0xffffffff, distance * 0.99f));
        }
        // Each shape sits at the origin, so it has to go before the next kind is made or it would
        // block the rays.
        scene->releaseActor(*actor);
    }
}

TEST_F(ExactHits, MeshesAreHitFromTheirFrontOnlyAndFlippingTheCookTurnsThem)
{
    const std::vector<float> points = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    NxTriangleMeshShapeDesc plain;
    plain.meshData = CookTriangles(points, {0, 1, 2});
    ASSERT_NE(plain.meshData, nullptr);
    NxActor* actor = Static(plain);
    // The corners run counterclockwise seen from +z, so the front faces +z. This ray starts at z =
    // -5 and meets the back.
    const NxRay fromBehind(NxVec3(0.2f, 0.2f, -5), NxVec3(0, 0, 1));
    NxRaycastHit hit;
    EXPECT_EQ(scene->raycastClosestShape(fromBehind, NX_ALL_SHAPES, hit), nullptr);
    // Removed so that the hit below can only come from the flipped mesh.
    scene->releaseActor(*actor);

    NxTriangleMeshShapeDesc flipped;
    flipped.meshData = CookTriangles(points, {0, 1, 2}, NX_MF_FLIPNORMALS);
    ASSERT_NE(flipped.meshData, nullptr);
    Static(flipped);
    ASSERT_NE(scene->raycastClosestShape(fromBehind, NX_ALL_SHAPES, hit), nullptr);
    EXPECT_FLOAT_EQ(hit.distance, 5);
    EXPECT_EQ(hit.worldNormal, NxVec3(0, 0, -1));
    // Flipping turns the face instead of making it two-sided: the ray from +z, which faced the
    // front before, now misses.
    EXPECT_FALSE(scene->raycastAnyShape(NxRay(NxVec3(0.2f, 0.2f, 5), NxVec3(0, 0, -1)), NX_ALL_SHAPES));
}

TEST_F(ExactHits, RaysStartingInsideAClosedShapeDoNotHitIt)
{
    StaticBox(NxVec3(1, 1, 1), NxMat34());
    NxSphereShapeDesc sphere;
    Static(sphere, At(10, 0, 0));
    NxRaycastHit hit;
    EXPECT_EQ(scene->raycastClosestShape(NxRay(NxVec3(0, 0, 0), NxVec3(0, 1, 0)), NX_ALL_SHAPES, hit), nullptr);
    EXPECT_EQ(scene->raycastClosestShape(NxRay(NxVec3(10, 0, 0), NxVec3(0, 1, 0)), NX_ALL_SHAPES, hit), nullptr);
}

TEST_F(PhysicsKitTest, UnboundedDistancesFindTheHitWithoutOverflow)
{
    StaticBox(NxVec3(1, 1, 1), NxMat34());
    const NxRay ray(NxVec3(-101, 0, 0), NxVec3(1, 0, 0));
    // The largest float and infinity. Working out an end point as start plus direction times such
    // a distance would overflow, so the point and normal are checked to be finite.
    for (float maxDist : {3.4028235e38f, INFINITY})
    {
        NxRaycastHit hit;
        ASSERT_NE(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit, 0xffffffff, maxDist), nullptr) << maxDist;
        // From x = -101 to the box's face at x = -1.
        EXPECT_FLOAT_EQ(hit.distance, 100);
        EXPECT_TRUE(hit.worldImpact.isFinite() && hit.worldNormal.isFinite());
        EXPECT_TRUE(scene->raycastAnyShape(ray, NX_ALL_SHAPES, 0xffffffff, maxDist));
    }
    NxRaycastHit hit;
    // A distance or start that is not a number finds nothing, rather than an arbitrary hit.
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit, 0xffffffff, NAN), nullptr);
    EXPECT_EQ(scene->raycastClosestShape(NxRay(NxVec3(NAN, 0, 0), NxVec3(1, 0, 0)), NX_ALL_SHAPES, hit), nullptr);
}

TEST_F(PhysicsKitTest, QueriesKeepToTheirGroupsKindsAndFlags)
{
    NxActor* near = StaticBox(NxVec3(1, 1, 1), At(5, 0, 0), 2);
    NxBoxShapeDesc far;
    far.dimensions = NxVec3(1, 1, 1);
    far.group = 7;
    // A kinematic body still counts as dynamic in the queries below, although it is not moved by
    // forces.
    NxActor* dynamic = Dynamic(far, At(10, 0, 0), NX_BF_KINEMATIC);
    const NxRay ray(NxVec3(0, 0, 0), NxVec3(1, 0, 0));
    NxRaycastHit hit;
    // A group mask of 0 admits no group, so neither box is found.
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit, 0), nullptr);
    EXPECT_FALSE(scene->raycastAnyShape(ray, NX_ALL_SHAPES, 0));
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit), near->getShapes()[0]);
    // Only bit 7 is set, so the nearer box in group 2 is skipped and the farther one is returned.
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit, 1u << 7), dynamic->getShapes()[0]);
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_DYNAMIC_SHAPES, hit), dynamic->getShapes()[0]);
    // Kind and group must both match: the only box in group 7 is dynamic, so a static query finds
    // none.
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_STATIC_SHAPES, hit, 1u << 7), nullptr);

    near->getShapes()[0]->setFlag(NX_SF_DISABLE_RAYCASTING, true);
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit), dynamic->getShapes()[0]);
    // With the near box hidden, the ray reaches the far box's face at 10 - 1 = 9.
    EXPECT_FLOAT_EQ(hit.distance, 9);
    EXPECT_FALSE(scene->raycastAnyShape(ray, NX_STATIC_SHAPES));
    // The shape's own query ignores the flag.
    EXPECT_TRUE(near->getShapes()[0]->raycast(ray, 100, hit));
}

TEST_F(PhysicsKitTest, BoxOverlapAnswersAtMostTheCountAskedForStaticOrAllShapes)
{
    for (int i = 0; i < 5; ++i)
        StaticBox(NxVec3(0.5f, 0.5f, 0.5f), At(float(i) * 2, 0, 0));
    NxBoxShapeDesc box;
    box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
    Dynamic(box, At(0, 2, 0), NX_BF_DISABLE_GRAVITY);
    Dynamic(box, At(2, 2, 0), NX_BF_DISABLE_GRAVITY);
    StaticBox(NxVec3(0.5f, 0.5f, 0.5f), At(100, 0, 0));
    // Covers the five static boxes at x = 0 to 8 and the two dynamic ones at y = 2, seven in all.
    // The box at x = 100 lies outside and must not be counted.
    NxBounds3 bounds{NxVec3(-1, -1, -1), NxVec3(9, 3, 1)};
    NxShape* shapes[16] = {};
    EXPECT_EQ(scene->overlapAABBShapes(bounds, NX_ALL_SHAPES, 16, shapes), 7u);
    EXPECT_EQ(scene->overlapAABBShapes(bounds, NX_STATIC_SHAPES, 16, shapes), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(shapes[i]->getActor().isDynamic());
    EXPECT_EQ(scene->overlapAABBShapes(bounds, NX_DYNAMIC_SHAPES, 16, shapes), 2u);
    NxShape* few[3] = {};
    // An address that no shape can have. It is only compared, never followed, and its survival
    // shows that the query wrote nothing past the three slots it was given.
    NxShape* sentinel = reinterpret_cast<NxShape*>(&few);
    NxShape* guarded[4] = {nullptr, nullptr, nullptr, sentinel};
    EXPECT_EQ(scene->overlapAABBShapes(bounds, NX_ALL_SHAPES, 3, guarded), 3u);
    EXPECT_EQ(guarded[3], sentinel);
    // With a count of zero a null array is accepted, since there is nothing to write.
    EXPECT_EQ(scene->overlapAABBShapes(bounds, NX_ALL_SHAPES, 0, nullptr), 0u);
}
