/*
 * Checks what a light turns into for the device, the shaders and the scene's bookkeeping. Lights
 * come from MakeLight, are adjusted through their setters and are then read back as a device
 * record, an attenuation value, a set of enabled keywords, a matrix or an entry in the scene list.
 * SetupVertexLights is given no device; what it sends shows up in the recording one the test
 * constructed. Keywords and the scene list are global, so the tests reset the former and compare
 * the latter with a count taken at the start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/CulledLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/SceneLightList.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace CameraTests
{
namespace
{
// 90 degrees about +X: the light's +Z points down (-Y).
const Quaternionf kPointingDown(std::sqrt(0.5f), 0, 0, std::sqrt(0.5f));

using LightTest = CameraTest;

TEST_F(LightTest, DeviceRecordsByType)
{
    RecordingGfxDevice device;
    struct Case
    {
        int type;
        // With w 0 the first three numbers are a direction, here straight down, and the light's
        // place (1, 2, 3) doesn't appear; with w 1 they are the place itself.
        float position[4];
        float spotDirection[4];
        float quadratic, spotAngle;
    };
    // Range 5: 25 / 25 = 1.
    const Case cases[] = {
        {kLightKindDirectional, {0, -1, 0, 0}, {1, 0, 0, 0}, 0.0f, -1.0f},
        {kLightKindPoint, {1, 2, 3, 1}, {1, 0, 0, 0}, 1.0f, -1.0f},
        {kLightKindSpot, {1, 2, 3, 1}, {0, -1, 0, 0}, 1.0f, 40.0f},
    };
    for (const Case& c : cases)
    {
        Light& light = MakeLight("Light", c.type, Vector3f(1, 2, 3), kPointingDown);
        light.SetRange(5.0f);
        light.SetSpotAngle(40.0f);
        light.SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
        light.SetIntensity(2.0f);
        GfxLightDesc desc;
        light.FillDeviceLightParams(desc);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(c.position[i], desc.position[i], 1e-5f) << c.type << " position " << i;
            EXPECT_NEAR(c.spotDirection[i], desc.spotDirection[i], 1e-5f) << c.type << " direction " << i;
        }
        EXPECT_FLOAT_EQ(c.quadratic, desc.quadAtten) << c.type;
        EXPECT_FLOAT_EQ(c.spotAngle, desc.spotAngle) << c.type;
        EXPECT_FLOAT_EQ(5.0f, desc.range);
        EXPECT_EQ(c.type, desc.type);
        // The final colour: colour times intensity (gamma space).
        EXPECT_FLOAT_EQ(2.0f, desc.color[0]);
        EXPECT_FLOAT_EQ(1.0f, desc.color[1]);
        EXPECT_FLOAT_EQ(0.5f, desc.color[2]);
    }

    // An area light keeps the position and attenuation it had.
    Light& area = MakeLight("Area", kLightKindArea, Vector3f(4, 4, 4));
    area.SetRange(7.0f);
    GfxLightDesc desc;
    // Markers this light could not produce itself: it stands at 4, and range 7 would give 25 / 49,
    // about 0.51. Finding them afterwards shows that the fields were left alone.
    desc.position[0] = 9.0f;
    desc.quadAtten = 0.125f;
    area.FillDeviceLightParams(desc);
    EXPECT_EQ(9.0f, desc.position[0]);
    EXPECT_EQ(0.125f, desc.quadAtten);
    EXPECT_EQ(7.0f, desc.range);
    EXPECT_EQ(kLightKindArea, desc.type);

    // An unknown type is an error; only colour, range and type are filled.
    CapturedLog log;
    area.SetType(7);
    area.FillDeviceLightParams(desc);
    EXPECT_EQ(1, log.Count("Unsupported light type"));
    EXPECT_EQ(9.0f, desc.position[0]);
    EXPECT_EQ(7, desc.type);
}

TEST_F(LightTest, WhichLightsAreValidToRender)
{
    struct Case
    {
        int type;
        float range, spotAngle;
        bool valid;
    };
    const Case cases[] = {
        {kLightKindSpot, 10.0f, 0.0005f, false}, {kLightKindSpot, 10.0f, 0.001f, true},
        {kLightKindSpot, 0.0005f, 30.0f, false}, {kLightKindPoint, 0.0f, 30.0f, false},
        {kLightKindPoint, 1e-8f, 30.0f, true},   {kLightKindDirectional, 0.0f, 0.0f, true},
        {kLightKindArea, 0.0f, 0.0f, true},
    };
    for (const Case& c : cases)
    {
        Light& light = MakeLight("Light", c.type);
        light.SetRange(c.range);
        light.SetSpotAngle(c.spotAngle);
        EXPECT_EQ(c.valid, light.IsValidToRender()) << c.type << " " << c.range << " " << c.spotAngle;
    }
}

TEST_F(LightTest, TheAttenuationCurve)
{
    struct Case
    {
        float x, value;
    };
    // Inside the range the values follow 1 / (1 + 25x): 0.64 gives 1 / 17 and 0.5 gives 1 / 13.5.
    // At x 1 that formula would still leave 1 / 26, but the curve has to be 0 there and beyond.
    const Case cases[] = {{0.0f, 1.0f}, {0.64000005f, 1.0f / 17.0f}, {0.5f, 1.0f / 13.5f},
                          {1.0f, 0.0f}, {1.5f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, LightAttenuationCurve(c.x), 1e-6f) << c.x;
    EXPECT_FLOAT_EQ(0.25f, QuadraticAttenuation(10.0f));
    // The first argument is already squared: 1 / (1 + 4 · 0.25) = 0.5.
    EXPECT_FLOAT_EQ(0.5f, AttenuationAtSqrDistance(4.0f, 10.0f));
}

TEST_F(LightTest, OnlyTheDevicesLightsReachIt)
{
    RecordingCaps caps;
    caps.maxLights = 4;
    RecordingGfxDevice device(caps);
    // Sized once, before addresses are taken: growing the vector later could leave the entries of
    // pointers dangling.
    std::vector<CulledLight> culled(6);
    std::vector<const CulledLight*> pointers;
    for (size_t i = 0; i < culled.size(); ++i)
    {
        Light& light = MakeLight("Point", kLightKindPoint, Vector3f(float(i), 0, 0));
        culled[i].light = &light;
        culled[i].fade = i == 1 ? 0.5f : 1.0f;
        pointers.push_back(&culled[i]);
    }
    SetupVertexLights(6, pointers.data());
    const std::vector<RecordedCall> set = device.CallsNamed("SetLight");
    ASSERT_EQ(4u, set.size());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i, set[size_t(i)].args[0]);
    EXPECT_EQ(4, device.lightCount);
    // Light i stands at x = i, so 3 in the last slot shows that the first four lights were taken
    // in order and the other two dropped.
    EXPECT_FLOAT_EQ(3.0f, device.lights[3].position[0]);
    // The fade scales the colour, not the alpha.
    EXPECT_FLOAT_EQ(0.5f, device.lights[1].color[0]);
    EXPECT_FLOAT_EQ(1.0f, device.lights[1].color[3]);

    // Fewer lights than slots: the count follows.
    SetupVertexLights(2, pointers.data());
    EXPECT_EQ(2, device.lightCount);
}

TEST_F(LightTest, TypeKeywordsAndLightMatrices)
{
    struct Case
    {
        int type;
        int keyword;
    };
    const Case cases[] = {{kLightKindSpot, 0}, {kLightKindDirectional, 1}, {kLightKindPoint, 3}};
    for (const Case& c : cases)
    {
        Light& light = MakeLight("Light", c.type);
        GlobalShaderKeywords.Reset();
        // All five start enabled, so the check shows that SetTypeKeyword turns the other four off
        // and leaves the light's own on.
        for (int k = 0; k < 5; ++k)
            GlobalShaderKeywords.Enable(k);
        light.SetTypeKeyword();
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(k == c.keyword, GlobalShaderKeywords.IsEnabled(k)) << c.type << " keyword " << k;
    }
    GlobalShaderKeywords.Reset();

    // A point light at (0, 0, 4), range 2: the light space scaled by 1/2.
    Light& point = MakeLight("Point", kLightKindPoint, Vector3f(0, 0, 4));
    point.SetRange(2.0f);
    Matrix4x4f matrix;
    point.ComputeLightMatrix(point.GetWorldToLocalMatrix(), matrix);
    const Vector3f p = matrix.MultiplyPoint3(Vector3f(2, 0, 4));
    EXPECT_NEAR(1.0f, p.x, 1e-6f);
    EXPECT_NEAR(0.0f, p.z, 1e-6f);

    // A spot: w' = z · 2 / cotangent.
    Light& spot = MakeLight("Spot", kLightKindSpot);
    spot.SetRange(10.0f);
    spot.SetSpotAngle(90.0f);
    spot.ComputeLightMatrix(spot.GetWorldToLocalMatrix(), matrix);
    // Half of 90 degrees has cotangent 1. The matrix also divides by the range, so the element is
    // 2 / 10 = 0.2 and the factor 10 undoes that. The zero checked next makes w' vanish at the
    // apex.
    EXPECT_NEAR(2.0f / 1.0f, matrix.Get(3, 2) * 10.0f, 1e-5f);
    EXPECT_NEAR(0.0f, matrix.Get(3, 3), 1e-6f);
}

TEST_F(LightTest, EnlistedLightsAreInTheSceneList)
{
    SceneLightList* list = GetSceneLightList();
    ASSERT_NE(nullptr, list);
    // Lights may already be enlisted, so the later counts are relative to this one.
    const int before = list->GetCount();
    Light& a = MakeLight("A", kLightKindDirectional);
    Light& b = MakeLight("B", kLightKindPoint);
    Light& c = MakeLight("C", kLightKindDirectional);
    EXPECT_EQ(before + 3, list->GetCount());

    b.SetEnabled(false);
    EXPECT_EQ(before + 2, list->GetCount());
    std::vector<Light*> directional;
    list->CollectLightsOfType(directional, kLightKindDirectional, 0);
    // Earlier lights may come first in the result, so only the last two are compared; they must be
    // in creation order.
    EXPECT_EQ((std::vector<Light*>{&a, &c}), std::vector<Light*>(directional.end() - 2, directional.end()));

    // A culling mask without the layer leaves it out.
    c.SetCullingMask(1 << 3);
    directional.clear();
    list->CollectLightsOfType(directional, kLightKindDirectional, 0);
    EXPECT_EQ(&a, directional.back());

    // Deactivating and destroying unlink.
    a.GetGameObject()->SetActive(false);
    // b left when it was disabled and a leaves now. c still counts: its mask keeps it out of a
    // collection, not out of the list.
    EXPECT_EQ(before + 1, list->GetCount());
    DestroyObjectImmediate(c.GetGameObject());
    EXPECT_EQ(before, list->GetCount());
}
} // namespace
} // namespace CameraTests
