/*
 * Checks the vertices, draw order and mesh choice of particles without drawing anything.
 * OneParticle fills a one-particle store and its temporaries, and its Draw builds the render
 * constants and has GenerateParticleGeometry write four vertices, which the tests compare with
 * corners worked out by hand. Positions come out in view space, where the camera looks along -z,
 * so visible particles have a negative z. The sorting and mesh tests call their functions
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

ParticleSystemRendererData Settings(int mode)
{
    // The 0.5 is the size limit as a share of the view's width at the particle's depth, and the
    // 2.0 is the length scale of stretched billboards. The tests below work out their numbers from
    // both.
    return ParticleSystemRendererData{mode, 0, 0.5f, 0.0f, 0.0f, 2.0f, 0.0f, 1.0f};
}

// One particle at position with size and rotation, white, as a store and
// its temporaries.
struct OneParticle
{
    OneParticle(const Vector3f& position, float size, float rotation = 0.0f) : temporaries(1)
    {
        // The arrays have no element 0 until the store is resized, so this comes before the
        // writes.
        particles.Resize(1);
        particles.position[0] = position;
        // Both velocities are cleared because stretched billboards take their direction from the
        // motion; a test that needs motion sets it afterwards.
        particles.velocity[0] = particles.animatedVelocity[0] = Vector3f(0, 0, 0);
        particles.rotation[0] = rotation;
        particles.size[0] = size;
        temporaries.color[0] = ColorRGBA32(255, 255, 255, 255);
        temporaries.size[0] = size;
    }
    // The four corners drawn with the constants (a perspective camera whose
    // limit is far above every size unless given).
    std::vector<ParticleSystemVertex> Draw(const ParticleSystemRendererData& settings,
                                           const Matrix4x4f& view = Identity(), float farWidth = 1e6f,
                                           bool orthographic = false, int tilesX = 1, int tilesY = 1)
    {
        // Whether sheetIndex is empty decides if the constants use sheet frames, so a test must
        // call RequireSheetIndex before Draw, not after it.
        const ParticleRenderConstants constants = MakeParticleRenderConstants(
            view, Vector3f(0, 0, 0), farWidth, 100.0f, orthographic, settings, tilesX, tilesY,
            !temporaries.sheetIndex.empty());
        std::vector<ParticleSystemVertex> out(4);
        // The inverse has to match the view passed with it: normals are turned back out of view
        // space, as the facing test checks.
        Matrix4x4f inverse;
        InvertMatrix3x4(view, inverse);
        GenerateParticleGeometry(constants, settings, particles, temporaries, out.data(), 0, 1, settings.renderMode,
                                 view, inverse);
        return out;
    }
    ParticleSystemParticles particles;
    ParticleRenderTemporaries temporaries;
};

void ExpectNearPosition(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}
} // namespace

TEST(ParticleGeometry, CameraFacingBillboardsTurnByTheirRotation)
{
    struct Case
    {
        float rotation, size;
        Vector3f center;
        Vector3f corners[4];
    };
    // Corners run upper left, upper right, lower right, lower left. A positive rotation turns
    // clockwise on screen: with size 4 and a quarter turn, corner 0 goes from (-2, 2) to (2, 2)
    // around the center, and with the center at (1, 2) that is (3, 4).
    const Case cases[] = {
        {0.0f, 2.0f, {0, 0, -5}, {{-1, 1, -5}, {1, 1, -5}, {1, -1, -5}, {-1, -1, -5}}},
        {1.5707964f, 4.0f, {1, 2, -10}, {{3, 4, -10}, {3, 0, -10}, {-1, 0, -10}, {-1, 4, -10}}},
    };
    for (const Case& c : cases)
    {
        OneParticle one(c.center, c.size, c.rotation);
        const std::vector<ParticleSystemVertex> quad = one.Draw(Settings(ParticleSystemRenderer::kBillboard));
        for (int k = 0; k < 4; ++k)
            ExpectNearPosition(c.corners[k], quad[size_t(k)].position);
        EXPECT_EQ(255, quad[0].color.a);
        // The texture coordinates stay with their corners when the quad turns, with v growing
        // upwards: corner 0 has (0, 1) and corner 2 has (1, 0) in both cases.
        EXPECT_FLOAT_EQ(0.0f, quad[0].u);
        EXPECT_FLOAT_EQ(1.0f, quad[0].v);
        EXPECT_FLOAT_EQ(1.0f, quad[2].u);
        EXPECT_FLOAT_EQ(0.0f, quad[2].v);
    }
}

TEST(ParticleGeometry, SheetFramesAndTheBlendTowardsTheNext)
{
    struct Case
    {
        float index;
        float uL, vB, nextUL, nextVB, blend;
    };
    // The sheet has 4 by 2 tiles, 8 frames, counted from the top left. Index 0.5 gives 0.5 * 8 =
    // 4, the first frame of the lower row, so its lower left corner is (0, 0). Index 0.99 gives
    // 7.92: frame 7 with a blend of 0.92 towards the next.
    const Case cases[] = {
        {0.5f, 0.0f, 0.0f, 0.25f, 0.0f, 0.0f},
        // Frame 7, the last; the next lies under the sheet.
        {0.99f, 0.75f, 0.0f, 0.0f, -0.5f, 0.92f},
        {0.0f, 0.0f, 0.5f, 0.25f, 0.5f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        OneParticle one(Vector3f(0, 0, -5), 1.0f);
        one.temporaries.RequireSheetIndex();
        one.temporaries.sheetIndex[0] = c.index;
        const std::vector<ParticleSystemVertex> quad =
            one.Draw(Settings(ParticleSystemRenderer::kBillboard), Identity(), 1e6f, false, 4, 2);
        // q3 carries the lower left corner of both frames.
        EXPECT_NEAR(c.uL, quad[3].u, 1e-5f);
        EXPECT_NEAR(c.vB, quad[3].v, 1e-5f);
        EXPECT_NEAR(c.uL + 0.25f, quad[2].u, 1e-5f);
        EXPECT_NEAR(c.vB + 0.5f, quad[0].v, 1e-5f);
        // The first two tangent components hold the next frame's texture coordinates and the third
        // holds the blend.
        EXPECT_NEAR(c.nextUL, quad[3].tangent[0], 1e-5f);
        EXPECT_NEAR(c.nextVB, quad[3].tangent[1], 1e-5f);
        EXPECT_NEAR(c.nextVB + 0.5f, quad[0].tangent[1], 1e-5f);
        EXPECT_NEAR(c.blend, quad[0].tangent[2], 1e-3f);
    }
}

TEST(ParticleGeometry, StretchedBillboardsAtRestAndTheSizeLimit)
{
    OneParticle still(Vector3f(0, 0, -5), 2.0f);
    std::vector<ParticleSystemVertex> quad = still.Draw(Settings(ParticleSystemRenderer::kStretched));
    // With no velocity there is no direction to stretch along, so the corners fall together in
    // pairs and the quad has no area. They lie at half the size, 1, on either side of the center.
    ExpectNearPosition(Vector3f(1, 0, -5), quad[0].position);
    ExpectNearPosition(Vector3f(1, 0, -5), quad[1].position);
    ExpectNearPosition(Vector3f(-1, 0, -5), quad[2].position);
    ExpectNearPosition(Vector3f(-1, 0, -5), quad[3].position);

    // Moving along +x at speed 1 with length scale 2: the tail lies two
    // (unlimited) sizes back, the quad's width is the limited size.
    OneParticle moving(Vector3f(0, 0, -5), 2.0f);
    moving.particles.velocity[0] = Vector3f(1, 0, 0);
    ParticleSystemRendererData settings = Settings(ParticleSystemRenderer::kStretched);
    // A far-plane width of 10 at far 100: the limit at depth 5 is 0.25.
    quad = moving.Draw(settings, Identity(), 10.0f);
    // The view is 10 * 5 / 100 = 0.5 wide at depth 5, and half of that is 0.25, so the corners lie
    // 0.125 off the axis. The tail uses the full size, 2 * 2 = 4 back; with the limited size it
    // would be only 0.5 back.
    ExpectNearPosition(Vector3f(0, -0.125f, -5), quad[0].position);
    ExpectNearPosition(Vector3f(-4, -0.125f, -5), quad[1].position);
    ExpectNearPosition(Vector3f(-4, 0.125f, -5), quad[2].position);
}

TEST(ParticleGeometry, AxisBillboardsPutTheirCornersHalfTheSizeFromTheCenter)
{
    for (int mode : {int(ParticleSystemRenderer::kHorizontalBillboard), int(ParticleSystemRenderer::kVerticalBillboard)})
    {
        SCOPED_TRACE(mode);
        Matrix4x4f view;
        // The quaternion has unit length (0.04 + 0.01 + 0.95 = 1), so the view keeps distances and
        // the check below can be made in view space.
        view.SetTR(Vector3f(0, 0, -3), Quaternionf(0.2f, 0.1f, 0.0f, 0.9746794f));
        OneParticle one(Vector3f(1, 1, 1), 2.0f, 0.3f);
        const std::vector<ParticleSystemVertex> quad = one.Draw(Settings(mode), view);
        // The distance to a corner is half the size, 1, not the half diagonal of 1.41 that a
        // camera-facing quad of size 2 has.
        const Vector3f center = view.MultiplyPoint3(Vector3f(1, 1, 1));
        for (const ParticleSystemVertex& corner : quad)
            EXPECT_NEAR(1.0f, Magnitude(corner.position - center), 1e-4f);
    }
}

TEST(ParticleGeometry, AnOrthographicCameraLimitsEverySizeAlike)
{
    // In perspective the limit would grow with depth, 0.08 at 2 and 2 at 50. Here both depths must
    // give 8 * 0.5 = 4.
    for (float depth : {-2.0f, -50.0f})
    {
        OneParticle one(Vector3f(0, 0, depth), 10.0f);
        // Width 8 at the far plane, limit 0.5 of it: a quad of side 4.
        const std::vector<ParticleSystemVertex> quad =
            one.Draw(Settings(ParticleSystemRenderer::kBillboard), Identity(), 8.0f, true);
        EXPECT_NEAR(4.0f, quad[1].position.x - quad[0].position.x, 1e-4f);
    }
}

TEST(ParticleGeometry, FacingNormalsPointBackAtTheCamera)
{
    Matrix4x4f view;
    view.SetTR(Vector3f(1, 2, 3), Quaternionf(0.0f, 0.3826834f, 0.0f, 0.9238795f));
    Matrix4x4f inverse;
    InvertMatrix3x4(view, inverse);
    // In view space +z points back at the camera. Multiplying as a vector leaves out the view's
    // translation, and the particle's own rotation of 0.7 must not change the normal.
    const Vector3f expected = inverse.MultiplyVector3(Vector3f(0, 0, 1));
    OneParticle one(Vector3f(0, 0, 0), 1.0f, 0.7f);
    for (const ParticleSystemVertex& corner : one.Draw(Settings(ParticleSystemRenderer::kBillboard), view))
        ExpectNearPosition(expected, corner.normal);
}

TEST(ParticleGeometry, SortingOrdersByDepthOrAgeAndSaturates)
{
    struct Case
    {
        const char* name;
        int mode;
        std::vector<float> depths, ages;
        std::vector<float> expectedDepths;
    };
    // Sorting by distance puts the lowest view z, the farthest particle, first, so nearer ones are
    // drawn over it. The age cases use the depths only as labels: ages 1.5, 0.5 and 1.0 sort
    // youngest first to the depths 2, 3, 1.
    const Case cases[] = {
        {"depth", ParticleSystemRenderer::kSortByDistance, {-2, -10, -5}, {0, 0, 0}, {-10, -5, -2}},
        {"youngest first", ParticleSystemRenderer::kSortYoungestFirst, {1, 2, 3}, {1.5f, 0.5f, 1.0f}, {2, 3, 1}},
        {"oldest first", ParticleSystemRenderer::kSortOldestFirst, {1, 2, 3}, {1.5f, 0.5f, 1.0f}, {1, 3, 2}},
        // Depths whose keys leave the integer range keep their ends.
        {"saturated", ParticleSystemRenderer::kSortByDistance, {1e9f, -1e9f, 0}, {0, 0, 0}, {-1e9f, 0, 1e9f}},
        {"none", ParticleSystemRenderer::kSortNone, {3, 1, 2}, {0, 0, 0}, {3, 1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystemParticles particles;
        particles.Resize(c.depths.size());
        ParticleRenderTemporaries temporaries(c.depths.size());
        for (size_t i = 0; i < c.depths.size(); ++i)
        {
            particles.position[i] = Vector3f(0, 0, c.depths[i]);
            particles.startLifetime[i] = 5.0f;
            // Age is start lifetime minus remaining lifetime, so an age of 1.5 is stored as 3.5
            // left of 5.
            particles.lifetime[i] = 5.0f - c.ages[i];
            // The size serves as a tag here: it shows whether the temporaries were reordered
            // together with the store.
            temporaries.size[i] = c.depths[i];
        }
        SortParticles(Identity(), particles, c.mode, &temporaries);
        for (size_t i = 0; i < c.depths.size(); ++i)
        {
            EXPECT_EQ(c.expectedDepths[i], particles.position[i].z) << i;
            // The temporaries move with their particles.
            EXPECT_EQ(c.expectedDepths[i], temporaries.size[i]) << i;
        }
    }
}

TEST(ParticleGeometry, MeshParticlesPickTheirMeshFromTheirSeed)
{
    // Each mesh has an equal share of the range, and the upper end belongs to the lower mesh: 0.5
    // of two meshes is still mesh 0, though 0.5 * 2 rounded down is 1. A value of 0 must also give
    // mesh 0.
    EXPECT_EQ(0, ChooseMeshRecord(0.5f, 2));
    EXPECT_EQ(1, ChooseMeshRecord(0.51f, 2));
    EXPECT_EQ(0, ChooseMeshRecord(0.0f, 4));
    EXPECT_EQ(3, ChooseMeshRecord(0.99f, 4));
    EXPECT_EQ(0, ChooseMeshRecord(0.7f, 1));
}
