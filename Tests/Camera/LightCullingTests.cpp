/*
 * Checks which lights survive culling, in what order they are listed and which visible objects
 * they reach. Some tests give CullLights a view of a single plane, so that distances outside it
 * can be worked out by hand; CullWithCamera takes the planes from a real camera, and the last test
 * runs a whole camera cull. Find looks a light up in the result by its address. Enabled lights
 * stay candidates for later culls, so tests that loop over cases disable theirs before the next
 * one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/SceneLightList.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/CapturedLog.h"

namespace CameraTests
{
namespace
{
// 180 degrees about +Y: the light's +Z points to -Z.
const Quaternionf kPointingBack(0, 1, 0, 0);

class LightCullingTest : public CameraTest
{
protected:
    // One plane: everything with x >= 0 is inside.
    static CullInput HalfSpace()
    {
        CullInput input;
        input.planes[0] = Plane(1, 0, 0, 0);
        input.planeCount = 1;
        return input;
    }
    // The culled record of the light, or null.
    static const CulledLight* Find(const CulledLightSet& set, const Light& light)
    {
        // The pointer leads into the set's own list, so it holds only while that list is left
        // unchanged.
        for (const CulledLight& culled : set.lights)
            if (culled.light == &light)
                return &culled;
        return nullptr;
    }
    void CullWithCamera(Camera& camera, CulledLightSet& out)
    {
        CullInput input;
        BuildCullInput(camera, input);
        ShadowCullData data;
        SetupShadowCullData(camera, data);
        CullLights(input, data, nullptr, out);
    }
};

TEST_F(LightCullingTest, LightsThatCannotLightAnythingAreNotCulledLights)
{
    struct Case
    {
        int type;
        float range, spotAngle, intensity;
        bool kept;
    };
    const Case cases[] = {
        {kLightKindPoint, 0.0f, 30.0f, 1.0f, false},  {kLightKindSpot, 5.0f, 0.0005f, 1.0f, false},
        {kLightKindPoint, 5.0f, 30.0f, 0.005f, false}, {kLightKindPoint, 5.0f, 30.0f, 0.01f, true},
        {kLightKindArea, 5.0f, 30.0f, 1.0f, false},    {kLightKindDirectional, 0.0f, 0.0f, 0.01f, true},
    };
    // Intensity 0.005 is dropped and 0.01 kept, for a directional light too. That light is kept
    // with range and spot angle at 0, as neither limits it, while the area light is dropped with
    // values that would do for a point light.
    for (const Case& c : cases)
    {
        Light& light = MakeLight("Light", c.type, Vector3f(1, 0, 0));
        light.SetRange(c.range);
        light.SetSpotAngle(c.spotAngle);
        light.SetIntensity(c.intensity);
        CulledLightSet set;
        CullLights(HalfSpace(), ShadowCullData(), nullptr, set);
        EXPECT_EQ(c.kept, Find(set, light) != nullptr) << c.type << " " << c.range << " " << c.intensity;
        light.SetEnabled(false);
    }

    // A culling mask that misses the camera's, and a baked-only light.
    Light& masked = MakeLight("Masked", kLightKindPoint, Vector3f(1, 0, 0));
    masked.SetCullingMask(1 << 4);
    Light& baked = MakeLight("Baked", kLightKindPoint, Vector3f(1, 0, 0));
    baked.SetLightmapping(2, true);
    ShadowCullData camera;
    // Bits 3 and 4 have nothing in common, so the masked light reaches no layer this camera draws.
    // Both lights stand inside the half space at x = 1, so their position is not what drops them.
    camera.cullingMask = 1 << 3;
    CulledLightSet set;
    CullLights(HalfSpace(), camera, nullptr, set);
    EXPECT_EQ(nullptr, Find(set, masked));
    EXPECT_EQ(nullptr, Find(set, baked));
}

TEST_F(LightCullingTest, LightsJustOutsideTheViewFadeAsOffScreenLights)
{
    struct Case
    {
        float radiiOutside;
        bool kept;
        float fade;
    };
    const Case cases[] = {{1.5f, true, 0.5f}, {1.25f, true, 0.75f}, {2.0f, false, 0.0f}, {2.5f, false, 0.0f}};
    // The plane is x = 0 and the range 4, so 1.5 radii puts the light at x = -6. The fade is 2
    // less the radii outside: 0.5 there and 0.75 at 1.25. At 2 it reaches 0 and the light is
    // dropped, so the limit itself is already out.
    for (const Case& c : cases)
    {
        Light& light = MakeLight("Point", kLightKindPoint, Vector3f(-c.radiiOutside * 4.0f, 0, 0));
        light.SetRange(4.0f);
        CulledLightSet set;
        CullLights(HalfSpace(), ShadowCullData(), nullptr, set);
        const CulledLight* culled = Find(set, light);
        ASSERT_EQ(c.kept, culled != nullptr) << c.radiiOutside;
        if (culled != nullptr)
        {
            EXPECT_TRUE(culled->offScreen);
            EXPECT_FALSE(culled->onScreen);
            EXPECT_NEAR(c.fade, culled->fade, 1e-5f) << c.radiiOutside;
            EXPECT_EQ(Rectf(0, 0, 0, 0), culled->screenRect);
            EXPECT_EQ(1, set.offScreenPointCount);
        }
        light.SetEnabled(false);
    }
}

TEST_F(LightCullingTest, TheStrongestDirectionalLightIsTheMainLight)
{
    struct Case
    {
        float intensities[3];
        int renderModes[3];
        int main; // -1: none
    };
    const Case cases[] = {
        {{1.0f, 1.0f, 0.5f}, {0, 0, 0}, 0},
        {{0.5f, 1.0f, 0.5f}, {0, 0, 0}, 1},
        {{1.0f, 2.0f, 0.5f}, {0, 2, 0}, 0},
        {{1.0f, 1.0f, 1.0f}, {2, 2, 2}, -1},
    };
    // Render mode 2 keeps a light from being the main one: in the third case intensity 2 loses to
    // 1. Equal intensities go to the earlier light. With mode 2 on all three there is no main
    // light, but they are still counted and listed.
    for (const Case& c : cases)
    {
        Light* lights[3];
        for (int i = 0; i < 3; ++i)
        {
            lights[i] = &MakeLight("Sun", kLightKindDirectional);
            lights[i]->SetIntensity(c.intensities[i]);
            lights[i]->SetRenderMode(c.renderModes[i]);
        }
        CulledLightSet set;
        CullLights(HalfSpace(), ShadowCullData(), nullptr, set);
        EXPECT_EQ(3, set.directionalCount);
        EXPECT_EQ(c.main >= 0, set.hasMainLight) << c.main;
        if (c.main >= 0)
        {
            EXPECT_EQ(lights[c.main], set.lights[0].light) << c.main;
        }
        // The others follow in list order.
        std::vector<Light*> rest;
        // The main light is moved to the front, so the rest start at 1. The second case gives the
        // order 1, 0, 2.
        for (int i = set.hasMainLight ? 1 : 0; i < 3; ++i)
            rest.push_back(set.lights[size_t(i)].light);
        std::vector<Light*> expected;
        for (int i = 0; i < 3; ++i)
            if (i != c.main)
                expected.push_back(lights[i]);
        EXPECT_EQ(expected, rest);
        // A directional light has no position to bound, so its rectangle is the whole screen and
        // its box is infinite.
        EXPECT_EQ(Rectf(0, 0, 1, 1), set.lights[0].screenRect);
        EXPECT_TRUE(std::isinf(set.lights[0].bounds.m_Extent.x));
        for (Light* light : lights)
            light->SetEnabled(false);
    }

    CulledLightSet none;
    CullLights(HalfSpace(), ShadowCullData(), nullptr, none);
    EXPECT_FALSE(none.hasMainLight);
    EXPECT_EQ(0, none.directionalCount);
}

TEST_F(LightCullingTest, SpotsBeforePointsAndOnScreenBeforeOffScreen)
{
    // Far outside the view: dropped.
    Light& farPoint = MakeLight("FarPoint", kLightKindPoint, Vector3f(-100, 0, 0));
    farPoint.SetRange(1.0f);
    Light& point = MakeLight("Point", kLightKindPoint, Vector3f(3, 0, 0));
    Light& spot = MakeLight("Spot", kLightKindSpot, Vector3f(3, 0, 0));
    Light& sun = MakeLight("Sun", kLightKindDirectional);
    Camera& camera = MakeCamera("Camera", Vector3f(3, 0, -10));
    CulledLightSet set;
    CullWithCamera(camera, set);
    // The point light is made before the spot, so the order below comes from the kind of light and
    // not from the order of creation.
    ASSERT_EQ(3u, set.lights.size());
    EXPECT_EQ(&sun, set.lights[0].light);
    EXPECT_EQ(&spot, set.lights[1].light);
    EXPECT_EQ(&point, set.lights[2].light);
    EXPECT_EQ(1, set.onScreenSpotCount);
    EXPECT_EQ(1, set.onScreenPointCount);
    for (size_t i = 1; i < 3; ++i)
    {
        const Rectf& rect = set.lights[i].screenRect;
        EXPECT_TRUE(set.lights[i].onScreen);
        EXPECT_GT(rect.width, 0.0f);
        EXPECT_GE(rect.x, 0.0f);
        EXPECT_LE(rect.x + rect.width, 1.0f + 1e-6f);
    }
    // The point light's box.
    EXPECT_EQ(Vector3f(10, 10, 10), set.lights[2].bounds.m_Extent);
    EXPECT_EQ(nullptr, Find(set, farPoint));
}

TEST_F(LightCullingTest, ASpotBehindTheNearPlaneIsAnOffScreenLightWithFullFade)
{
    Camera& camera = MakeCamera("Camera");
    Light& spot = MakeLight("Spot", kLightKindSpot, Vector3f(0, 0, -1), kPointingBack);
    spot.SetRange(3.0f);
    // The 9s show that the rectangle is cleared even when the function returns false.
    Rectf rect(9, 9, 9, 9);
    EXPECT_FALSE(ComputeLightScreenRect(camera.GetWorldToClipMatrix(), spot, rect));
    EXPECT_EQ(Rectf(0, 0, 0, 0), rect);

    CulledLightSet set;
    CullWithCamera(camera, set);
    const CulledLight* culled = Find(set, spot);
    ASSERT_NE(nullptr, culled);
    EXPECT_TRUE(culled->offScreen);
    // Being off screen does not lower the fade by itself; distance from the view, measured against
    // the range, does.
    EXPECT_FLOAT_EQ(1.0f, culled->fade);
    EXPECT_EQ(1, set.offScreenSpotCount);
    EXPECT_EQ(0, set.onScreenSpotCount);
}

TEST_F(LightCullingTest, EveryVisibleObjectGetsTheLightsThatReachIt)
{
    Camera& camera = MakeCamera("Camera", Vector3f(0, 0, -20));
    MeshRenderer& near = MakeRenderer("Near", Vector3f(-5, 0, 0));
    MeshRenderer& far = MakeRenderer("Far", Vector3f(5, 0, 0));
    MeshRenderer& layered = MakeRenderer("Layered", Vector3f(-5, 2, 0), 6);
    Light& sun = MakeLight("Sun", kLightKindDirectional);
    sun.SetCullingMask(~(1 << 6));
    Light& lamp = MakeLight("Lamp", kLightKindPoint, Vector3f(-5, 1, 0));
    // Near and Layered are 1 unit from the lamp, within its range of 3, while Far is 10 units away
    // along x. Layered is on layer 6, which the sun's mask leaves out, so it gets the lamp alone.
    lamp.SetRange(3.0f);

    CullOutput results;
    CameraCull(camera, kCullFlagNeedsLighting, results);
    ASSERT_TRUE(results.isCulled);
    // The lights of node n are the entries from offset n up to, but not including, offset n + 1,
    // and each entry is an index into activeLights.lights. The one extra offset closes the run of
    // the last node; two equal offsets mean an object without lights.
    ASSERT_EQ(results.nodes.size() + 1, results.objectLightOffsets.size());
    auto lightsOf = [&](const MeshRenderer& renderer) {
        std::vector<Light*> lights;
        for (size_t n = 0; n < results.nodes.size(); ++n)
        {
            if (results.nodes[n].renderer != static_cast<const BaseRenderer*>(&renderer))
                continue;
            for (int i = results.objectLightOffsets[n]; i < results.objectLightOffsets[n + 1]; ++i)
                lights.push_back(results.activeLights.lights[size_t(results.objectLightIndices[size_t(i)])].light);
        }
        return lights;
    };
    EXPECT_EQ((std::vector<Light*>{&sun, &lamp}), lightsOf(near));
    EXPECT_EQ((std::vector<Light*>{&sun}), lightsOf(far));
    EXPECT_EQ((std::vector<Light*>{&lamp}), lightsOf(layered));
}
} // namespace
} // namespace CameraTests
