/*
 * Checks that a fast body is stopped by thin obstacles when its shape carries a sweep skeleton,
 * and flies through them when it does not. The fixture turns continuous collision on and places a
 * wall, and each test then launches a ball that covers ten units in one step. Where the ball ends
 * up tells whether the sweep ran. Skeletons are built from small octahedra, which one test also
 * damages in various ways to check what creation refuses.
 */
#include <limits>
#include <vector>

#include "Tests/PhysicsKit/PhysicsKitFixture.h"

namespace
{
// An octahedron of the given half size around (cx, cy, cz).
struct Octahedron
{
    // Vertices in order: bottom, -x, -z, +x, +z, top. The first four triangles fan around the
    // bottom (0) and the last four around the top (5), which together close the surface with eight
    // faces.
    std::vector<float> points;
    std::vector<NxU32> triangles{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    Octahedron(float a, float cx = 0, float cy = 0, float cz = 0)
        : points{cx, cy - a, cz, cx - a, cy, cz, cx, cy, cz - a, cx + a, cy, cz, cx, cy, cz + a, cx, cy + a, cz}
    {
    }
    // The returned description points into this object's vectors, so the octahedron must outlive
    // its use and its vectors must not be resized meanwhile.
    NxSimpleTriangleMesh Mesh() const
    {
        NxSimpleTriangleMesh mesh;
        mesh.numVertices = NxU32(points.size() / 3);
        mesh.numTriangles = NxU32(triangles.size() / 3);
        mesh.points = points.data();
        mesh.triangles = triangles.data();
        return mesh;
    }
};

class ContinuousTest : public PhysicsKitTest
{
protected:
    void SetUp() override
    {
        PhysicsKitTest::SetUp();
        sdk->setParameter(NX_CONTINUOUS_CD, 1);
        // A thin wall across the x axis at x = 5.
        StaticBox(NxVec3(0.02f, 3, 3), At(5, 0, 0));
    }
    // A ball of radius 0.25 at the origin flying along +x at 600 m/s: ten
    // units a step, so it is past the wall after the first step.
    NxActor* Ball(NxCCDSkeleton* skeleton, NxU32 flags = 0)
    {
        NxSphereShapeDesc sphere;
        sphere.radius = 0.25f;
        // With a null skeleton the shape has nothing to sweep, which gives the tests their unswept
        // ball.
        sphere.ccdSkeleton = skeleton;
        sphere.shapeFlags = flags;
        NxActor* ball = Dynamic(sphere, At(0, 0, 0));
        ball->setLinearVelocity(NxVec3(600, 0, 0));
        return ball;
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            scene->simulate(1.0f / 60);
    }
};

TEST_F(ContinuousTest, SkeletonsAreRefusedUnlessClosedAroundTheirOrigin)
{
    struct Case
    {
        const char* name;
        Octahedron shape;
        // Damages either the description or the arrays behind it. Because the description holds
        // pointers into the octahedron, an element changed there after Mesh() is still seen by the
        // kit.
        void (*spoil)(NxSimpleTriangleMesh&, Octahedron&);
        const char* message; // null: made
    };
    // Each entry breaks one rule. Shifting the centre to x = 0.5 with half size 0.5 puts the -x
    // vertex exactly on the origin, and shifting it to y = 3 leaves the origin outside. Seven of
    // eight faces leave a hole, and index 6 is one past the last of six vertices.
    const Case cases[] = {
        {"octahedron", Octahedron(0.5f), [](NxSimpleTriangleMesh&, Octahedron&) {}, nullptr},
        {"origin on its skin", Octahedron(0.5f, 0.5f), [](NxSimpleTriangleMesh&, Octahedron&) {}, "closed mesh"},
        {"origin outside", Octahedron(0.5f, 0, 3), [](NxSimpleTriangleMesh&, Octahedron&) {}, "closed mesh"},
        {"a face missing", Octahedron(0.5f), [](NxSimpleTriangleMesh& m, Octahedron&) { m.numTriangles = 7; },
         "closed mesh"},
        {"a point it does not have", Octahedron(0.5f),
         [](NxSimpleTriangleMesh&, Octahedron& o) { o.triangles[4] = 6; }, "does not have"},
        {"three points", Octahedron(0.5f), [](NxSimpleTriangleMesh& m, Octahedron&) { m.numVertices = 3; },
         "at least four"},
        {"not finite", Octahedron(0.5f),
         [](NxSimpleTriangleMesh&, Octahedron& o) { o.points[0] = std::numeric_limits<float>::quiet_NaN(); },
         "finite"},
    };
    // Taken by value because spoil writes to the octahedron while the table is const. Mesh() is
    // called on the copy, so the pointers refer to the copy's own vectors.
    for (Case c : cases)
    {
        SCOPED_TRACE(c.name);
        log.Clear();
        NxSimpleTriangleMesh mesh = c.shape.Mesh();
        c.spoil(mesh, c.shape);
        NxCCDSkeleton* skeleton = sdk->createCCDSkeleton(mesh);
        if (c.message == nullptr)
        {
            ASSERT_NE(skeleton, nullptr);
            EXPECT_EQ(skeleton->getVertexCount(), 6u);
            EXPECT_EQ(skeleton->getTriangleCount(), 8u);
            sdk->releaseCCDSkeleton(*skeleton);
            EXPECT_EQ(log.GetLines().size(), 0u);
            continue;
        }
        EXPECT_EQ(skeleton, nullptr);
        EXPECT_EQ(log.Count(c.message), 1);
    }
}

TEST_F(ContinuousTest, AFastBodyWithASkeletonStopsAtAThinWallThatOneWithoutPassesThrough)
{
    Octahedron inner(0.125f);
    NxActor* swept = Ball(sdk->createCCDSkeleton(inner.Mesh()));
    Steps(3);
    // The wall's near side is at x = 4.98, so a centre between 4 and 5 means the ball reached the
    // wall and was held there. The speed check rules out a ball that is merely slowed from 600.
    EXPECT_LT(swept->getGlobalPosition().x, 5.0f);
    EXPECT_GT(swept->getGlobalPosition().x, 4.0f);
    EXPECT_LT(swept->getLinearVelocity().x, 1.0f);

    scene->releaseActor(*swept);
    NxActor* plain = Ball(nullptr);
    Steps(3);
    // Three unhindered steps of ten units would take it to about x = 30, far beyond the wall.
    EXPECT_GT(plain->getGlobalPosition().x, 20.0f);
}

TEST_F(ContinuousTest, MovingShapesStopASweepOnlyWhenTheShapeAsksForIt)
{
    // A thin free plate floating across the way at x = 3.
    NxBoxShapeDesc plate;
    plate.dimensions = NxVec3(0.02f, 3, 3);
    Dynamic(plate, At(3, 0, 0));
    Octahedron inner(0.125f);
    NxCCDSkeleton* skeleton = sdk->createCCDSkeleton(inner.Mesh());
    NxActor* againstFixed = Ball(skeleton);
    // A single step is enough: unswept, the ball would end near x = 10, beyond both plate and
    // wall.
    scene->simulate(1.0f / 60);
    // Past the plate, stopped at the wall.
    EXPECT_GT(againstFixed->getGlobalPosition().x, 3.0f);
    EXPECT_LT(againstFixed->getGlobalPosition().x, 5.0f);
    scene->releaseActor(*againstFixed);

    // The flag sits on the ball's own shape, and the plate is unchanged. The same skeleton serves
    // this second ball, since releasing the first actor does not release it.
    NxActor* againstAll = Ball(skeleton, NX_SF_DYNAMIC_DYNAMIC_CCD);
    scene->simulate(1.0f / 60);
    EXPECT_LT(againstAll->getGlobalPosition().x, 3.0f);
}

TEST_F(ContinuousTest, WithoutTheSceneSettingOrAfterItsSkeletonIsReleasedABodyPassesThrough)
{
    Octahedron inner(0.125f);
    NxCCDSkeleton* skeleton = sdk->createCCDSkeleton(inner.Mesh());
    // Turned off before the ball is made, so this ball has a skeleton but no sweep.
    sdk->setParameter(NX_CONTINUOUS_CD, 0);
    NxActor* off = Ball(skeleton);
    EXPECT_EQ(skeleton->getReferenceCount(), 1u);
    scene->simulate(1.0f / 60);
    EXPECT_GT(off->getGlobalPosition().x, 5.0f);
    scene->releaseActor(*off);
    // The count follows the shapes that use the skeleton. At zero it still exists and can be given
    // to another ball until it is released explicitly.
    EXPECT_EQ(skeleton->getReferenceCount(), 0u);

    sdk->setParameter(NX_CONTINUOUS_CD, 1);
    NxActor* released = Ball(skeleton);
    sdk->releaseCCDSkeleton(*skeleton);
    // Releasing a skeleton that is in use detaches it from its shape, so the following step finds
    // none and the ball is not swept.
    EXPECT_EQ(released->getShapes()[0]->getCCDSkeleton(), nullptr);
    scene->simulate(1.0f / 60);
    EXPECT_GT(released->getGlobalPosition().x, 5.0f);
}
} // namespace
