/*
 * Checks how lens flares fade, which cells a flare texture is cut into, and which vertices are
 * built for halos. The flare tests replace the engine's ray cast with one against a single
 * imaginary wall, then step UpdateVisibility by chosen times and read the fade per camera and
 * handle. The halo tests add halos to the manager, update them by handle and build vertices into a
 * buffer the test owns. Flares are given back by the tests themselves, halos by the fixture's
 * TearDown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Halos.h"
#include "Runtime/Camera/LensFlares.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Player/ModuleInterfaces/IRaycast.h"
#include "Tests/Camera/CameraTestEnvironment.h"

namespace CameraTests
{
namespace
{
// Ray casts against one wall: everything farther than its distance along
// any ray is behind it. Records the rays.
class WallRaycast : public IRaycast
{
public:
    int RaycastSegments(const Segment*, size_t, SegmentHit*, int, bool) override { return 0; }
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, int layerMask,
                 HitInfo& hit) override
    {
        // Recorded before the wall is looked at, so rays that hit nothing are in the list too.
        rays.push_back({direction, maxDistance, layerMask});
        // A wall exactly at the end of the ray still counts as hit; a ray whose mask lacks the
        // wall's layer passes through it.
        if (!wall || maxDistance < wallDistance || (layerMask & (1 << wallLayer)) == 0)
            return false;
        hit.point = origin + direction * wallDistance;
        return true;
    }
    struct Ray
    {
        Vector3f direction;
        float length;
        int layerMask;
    };
    std::vector<Ray> rays;
    bool wall = false;
    float wallDistance = 5.0f;
    int wallLayer = 0;
};

// Installs the wall as the global ray cast for the length of a test. m_Raycast is a member of the
// fixture, so the saved pointer must be back in place before the fixture is destroyed, or the
// global one would dangle.
class FlareTest : public CameraTest
{
protected:
    void SetUp() override
    {
        m_Saved = GetIRaycast();
        SetIRaycast(&m_Raycast);
    }
    void TearDown() override
    {
        SetIRaycast(m_Saved);
        CameraTest::TearDown();
    }
    // A camera at the origin looking along +z with a flare layer.
    Camera& FlareCamera(const char* name)
    {
        Camera& camera = MakeCamera(name, Vector3f(0, 0, 0));
        AddComponentFromScript(*camera.GetGameObject(), "FlareLayer");
        return camera;
    }

    WallRaycast m_Raycast;
    IRaycast* m_Saved = nullptr;
};
} // namespace

TEST_F(FlareTest, AFlareBehindAColliderFadesOutAtHalfItsFadeInSpeed)
{
    Camera& camera = FlareCamera("Camera");
    FlareManager& flares = GetFlareManager();
    const int handle = flares.AddFlare();
    // Layer 1 is the owner's; the ray ignores layer 2.
    flares.UpdateFlare(handle, 0, Vector3f(0, 0, 10), false, 1.0f, ColorRGBAf(1, 1, 1, 1), 2.0f, 1u << 1, 1u << 2);
    std::vector<float> seen;
    for (bool wall : {false, false, false, true, true, true, true, true})
    {
        m_Raycast.wall = wall;
        flares.UpdateVisibility(camera, 0.2f);
        seen.push_back(flares.GetVisibility(camera, handle));
    }
    // In by 2 x 0.2, clamped at 1; out by half of that, clamped at 0.
    const std::vector<float> expected = {0.4f, 0.8f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
    ASSERT_EQ(expected.size(), seen.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(expected[i], seen[i], 1e-5f) << "step " << i;
    ASSERT_FALSE(m_Raycast.rays.empty());
    EXPECT_EQ(~(1 << 2), m_Raycast.rays.back().layerMask);
    // The ray ends at the flare, 10 units from the camera at the origin, rather than going on past
    // it.
    EXPECT_NEAR(10.0f, m_Raycast.rays.back().length, 1e-5f);
    flares.RemoveFlare(handle);
}

TEST_F(FlareTest, DirectionalFlaresCastAlongTheirDirectionFarBeyondTheFarPlane)
{
    Camera& camera = FlareCamera("Camera");
    camera.SetFar(50.0f);
    FlareManager& flares = GetFlareManager();
    const int directional = flares.AddFlare();
    // The light shines along -z, so it lies ahead of the camera.
    flares.UpdateFlare(directional, 0, Vector3f(0, 0, -1), true, 1.0f, ColorRGBAf(1, 1, 1, 1), 10.0f, 1, 0);
    const int far = flares.AddFlare();
    flares.UpdateFlare(far, 0, Vector3f(0, 0, 60), false, 1.0f, ColorRGBAf(1, 1, 1, 1), 10.0f, 1, 0);
    m_Raycast.rays.clear();
    flares.UpdateVisibility(camera, 0.5f);
    EXPECT_EQ(1.0f, flares.GetVisibility(camera, directional));
    EXPECT_EQ(0.0f, flares.GetVisibility(camera, far)) << "positional flares end at the far plane";
    // One ray for two flares: the one at 60 lies past the far plane of 50, so no ray is cast for
    // it.
    ASSERT_EQ(1u, m_Raycast.rays.size());
    EXPECT_EQ(10000.0f, m_Raycast.rays[0].length);
    // The ray runs towards the light, opposite to the direction it shines in.
    EXPECT_EQ(Vector3f(0, 0, 1), m_Raycast.rays[0].direction);
    // A wall 5000 units away hides it.
    m_Raycast.wall = true;
    m_Raycast.wallDistance = 5000.0f;
    // The wall at 5000 is within the ray's 10000. Fading out at half of 10 x 0.5 takes off 2.5, so
    // one step goes from 1 to the clamp at 0.
    flares.UpdateVisibility(camera, 0.5f);
    EXPECT_EQ(0.0f, flares.GetVisibility(camera, directional));
    flares.RemoveFlare(directional);
    flares.RemoveFlare(far);
}

TEST_F(FlareTest, AReusedSlotStartsUnseenByEveryCamera)
{
    Camera& first = FlareCamera("First");
    Camera& second = FlareCamera("Second");
    FlareManager& flares = GetFlareManager();
    const int handle = flares.AddFlare();
    flares.UpdateFlare(handle, 0, Vector3f(0, 0, 10), false, 1.0f, ColorRGBAf(1, 1, 1, 1), 10.0f, 1, 0);
    flares.UpdateVisibility(first, 1.0f);
    flares.UpdateVisibility(second, 1.0f);
    // Full visibility has to be reached first; otherwise the zeros after the reuse would prove
    // nothing.
    ASSERT_EQ(1.0f, flares.GetVisibility(first, handle));
    flares.RemoveFlare(handle);
    EXPECT_FALSE(flares.GetRecord(handle).used);
    const int reused = flares.AddFlare();
    EXPECT_EQ(handle, reused);
    EXPECT_TRUE(flares.GetRecord(reused).used);
    // The new owner gets the default fade speed, not the 10 that the previous one set.
    EXPECT_EQ(3.0f, flares.GetRecord(reused).fadeSpeed);
    EXPECT_EQ(0.0f, flares.GetVisibility(first, reused));
    EXPECT_EQ(0.0f, flares.GetVisibility(second, reused));
    flares.RemoveFlare(reused);
    // A camera without a flare layer is not tracked.
    Camera& plain = MakeCamera("Plain");
    // -1 tells an untracked camera from a tracked one that does not see the flare, which answers
    // 0.
    EXPECT_EQ(-1.0f, flares.GetVisibility(plain, reused));
}

TEST(FlareImages, LayoutsCutTheTextureIntoCells)
{
    struct Case
    {
        int layout, image;
        // Left, lower, right and upper edge in texture coordinates. Layout 0, for example, gives
        // image 0 the lower half and image 4 the cell from (0.5, 0.75) to (1, 1).
        float rect[4];
    };
    const Case cases[] = {
        {0, 0, {0, 0, 1, 0.5f}},          {0, 1, {0, 0.5f, 0.5f, 0.75f}},  {0, 4, {0.5f, 0.75f, 1, 1}},
        {1, 1, {0, 0.5f, 0.5f, 0.75f}},   {1, 2, {0, 0.75f, 0.5f, 1}},      {1, 3, {0.5f, 0.5f, 0.75f, 0.625f}},
        {1, 6, {0.75f, 0.625f, 1, 0.75f}}, {3, 3, {0.5f, 0.5f, 1, 1}},      {2, 0, {0, 0, 1, 1}},
    };
    for (const Case& c : cases)
    {
        float rect[4];
        FlareImageRect(c.layout, c.image, 0.0f, 0.0f, rect);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(c.rect[k], rect[k]) << "layout " << c.layout << " image " << c.image << " value " << k;
    }
    float inset[4];
    // The insets shrink the cell on both sides: across from 0..1 to 0.01..0.99, and up from 0..0.5
    // to 0.02..0.48.
    FlareImageRect(0, 0, 0.01f, 0.02f, inset);
    EXPECT_FLOAT_EQ(0.01f, inset[0]);
    EXPECT_FLOAT_EQ(0.02f, inset[1]);
    EXPECT_FLOAT_EQ(0.99f, inset[2]);
    EXPECT_FLOAT_EQ(0.48f, inset[3]);
}

namespace
{
class HaloTest : public CameraTest
{
protected:
    static HaloManager& Halos()
    {
        HaloManager* halos = GetHaloManagerPtr();
        EXPECT_NE(nullptr, halos);
        return *halos;
    }
    void TearDown() override
    {
        // RemoveHalo changes the list, so the first record is fetched anew each time.
        while (!Halos().GetHalos().empty())
            Halos().RemoveHalo(Halos().GetHalos().front().handle);
        CameraTest::TearDown();
    }
    // Camera space is world space with z flipped: the camera at the origin
    // looking along +z.
    static Matrix4x4f View()
    {
        Matrix4x4f view;
        view.SetIdentity();
        // Element 10 scales z, so a halo at depth 10 lies at z = -10 in camera space.
        view[10] = -1.0f;
        return view;
    }
};
} // namespace

TEST_F(HaloTest, HalosFadeInBetweenOneAndTwoSizesFromTheCamera)
{
    const int handle = Halos().AddHalo();
    struct Case
    {
        float depth;
        int drawn;
        int red;
    };
    // Size 2; colour 200.
    const Case cases[] = {{3.0f, 1, 100}, {6.0f, 1, 200}, {4.0f, 1, 200}, {1.0f, 0, 0}, {2.0f, 1, 0}};
    for (const Case& c : cases)
    {
        // The fade is (depth - size) / size, held at 1: depth 3 gives half of 200, depth 4 already
        // the full colour. At depth 2 the halo is still drawn, though with red at 0, while at
        // depth 1 it is left out.
        Halos().UpdateHalo(handle, Vector3f(1, 2, c.depth), ColorRGBA32(200, 100, 50, 255), 2.0f, 1);
        std::vector<HaloVertex> vertices(kHaloVertexCount);
        ASSERT_EQ(c.drawn, Halos().BuildHaloVertices(View(), 1, vertices.data())) << "depth " << c.depth;
        if (c.drawn == 0)
            continue;
        EXPECT_NEAR(c.red, vertices[0].color.r, 1) << "depth " << c.depth;
        // Vertex 0 is the centre and vertex 10 lies on the rim: both get the same fade.
        EXPECT_EQ(vertices[0].color.r, vertices[10].color.r);
    }
}

TEST_F(HaloTest, AHaloIsAFanOfEightTrianglesInOneStrip)
{
    const int handle = Halos().AddHalo();
    // With size 3 at (1, 2) the rim spans x from -2 to 4 and y from -1 to 5, and the centre moves
    // from z = -9 to -8.
    Halos().UpdateHalo(handle, Vector3f(1, 2, 9), ColorRGBA32(255, 255, 255, 255), 3.0f, 1);
    std::vector<HaloVertex> v(kHaloVertexCount);
    ASSERT_EQ(1, Halos().BuildHaloVertices(View(), 1, v.data()));
    // Centre, nearer by a third of the size.
    for (int i : {0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20})
    {
        EXPECT_EQ(1.0f, v[size_t(i)].x) << i;
        EXPECT_EQ(2.0f, v[size_t(i)].y) << i;
        EXPECT_EQ(-8.0f, v[size_t(i)].z) << i;
        EXPECT_EQ(0.5f, v[size_t(i)].u) << i;
    }
    // R0 .. R7 then R0 again.
    const float rim[9][4] = {{-2, 2, 0, 0.5f}, {-2, -1, 0, 0}, {1, -1, 0.5f, 0}, {4, -1, 1, 0}, {4, 2, 1, 0.5f},
                             {4, 5, 1, 1},     {1, 5, 0.5f, 1}, {-2, 5, 0, 1},   {-2, 2, 0, 0.5f}};
    for (int r = 0; r < 9; ++r)
    {
        // Rim vertices sit at the even places 2 to 18 with centres between them. Every other
        // triangle of the strip therefore has the centre twice and no area, and the centres
        // doubled at either end let halos follow each other without visible joins.
        const HaloVertex& vertex = v[size_t(2 + 2 * r)];
        EXPECT_EQ(rim[r][0], vertex.x) << r;
        EXPECT_EQ(rim[r][1], vertex.y) << r;
        EXPECT_EQ(-9.0f, vertex.z) << r;
        EXPECT_EQ(rim[r][2], vertex.u) << r;
        EXPECT_EQ(rim[r][3], vertex.v) << r;
    }
}

TEST_F(HaloTest, HalosOffTheCullingMaskTakeNoVerticesAndAtMost3120AreDrawn)
{
    for (int i = 0; i < kMaximumHalos + 5; ++i)
    {
        const int handle = Halos().AddHalo();
        // Every other of the first ten is on layer 3.
        const uint32_t mask = i < 10 && i % 2 == 1 ? 1u << 3 : 1u;
        Halos().UpdateHalo(handle, Vector3f(float(i), 0, 10), ColorRGBA32(255, 255, 255, 255), 1.0f, mask);
    }
    std::vector<HaloVertex> vertices(size_t(kMaximumHalos) * kHaloVertexCount);
    // The limit applies before the culling mask. Five halos more than the limit are added and five
    // are on layer 3, but those five still use up places, so the count falls short of the limit by
    // five.
    EXPECT_EQ(kMaximumHalos - 5, Halos().BuildHaloVertices(View(), 1, vertices.data()));
    // The sixth drawn halo is the first after the skipped ones on layer 3.
    EXPECT_EQ(10.0f, vertices[size_t(5) * kHaloVertexCount].x);
    EXPECT_EQ(kMaximumHalos, Halos().BuildHaloVertices(View(), 0xFFFFFFFFu, vertices.data()));
}

TEST_F(HaloTest, HandlesCountUpAndRemovalKeepsTheOrder)
{
    HaloManager& halos = Halos();
    EXPECT_EQ(1, halos.AddHalo());
    EXPECT_EQ(2, halos.AddHalo());
    EXPECT_EQ(3, halos.AddHalo());
    halos.RemoveHalo(2);
    // The freed handle 2 is not given out again, unlike a flare's slot.
    EXPECT_EQ(4, halos.AddHalo());
    std::vector<int> handles;
    for (const HaloRecord& record : halos.GetHalos())
        handles.push_back(record.handle);
    EXPECT_EQ((std::vector<int>{1, 3, 4}), handles);
    // No halo has handle 99, so the update must leave the others alone; the loop below finds the
    // defaults they were added with.
    halos.UpdateHalo(99, Vector3f(1, 1, 1), ColorRGBA32(1, 1, 1, 1), 5.0f, 7);
    for (const HaloRecord& record : halos.GetHalos())
    {
        EXPECT_EQ(1.0f, record.size);
        EXPECT_EQ(1u, record.layerMask);
        EXPECT_EQ(255, record.color.a);
        EXPECT_EQ(0, record.color.r);
    }
}

TEST_F(HaloTest, LightsThatDrawAHaloRegisterItWithTheManager)
{
    Light& light = MakeLight("Lamp", 2, Vector3f(1, 2, 3));
    light.SetDrawHalo(true);
    // Zero stands for a light without a halo.
    ASSERT_NE(0, light.GetHaloHandle());
    ASSERT_EQ(1u, Halos().GetHalos().size());
    EXPECT_EQ(Vector3f(1, 2, 3), Halos().GetHalos()[0].position);
    light.SetDrawHalo(false);
    EXPECT_EQ(0, light.GetHaloHandle());
    EXPECT_TRUE(Halos().GetHalos().empty());
}
} // namespace CameraTests
