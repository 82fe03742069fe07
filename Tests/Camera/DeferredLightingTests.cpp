/*
 * Checks how the deferred lighting code turns the layer masks of lights into stencil bits, and how
 * it picks the way a light's shape is drawn. In the stencil tests a layer mask goes into
 * BuildDeferredLayerStencilTable, and the finished table then answers for both sides: the value an
 * object writes and the bits a light adds to its read mask. A light leaves an object out when the
 * two meet in a bit that the light's reference lacks. The shape test needs no table and compares
 * CulledLight values with a list of expected states.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/CulledLights.h"
#include "Runtime/Camera/DeferredLighting.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace CameraTests
{
namespace
{
// Whether a light pass of the reference and read mask draws on a pixel of
// the stencil value (comparison "equal").
bool Passes(uint32_t stencil, uint32_t reference, uint32_t readMask)
{
    // Both sides are masked, so stencil bits outside the read mask have no say in the result.
    return (stencil & readMask) == (reference & readMask);
}

TEST(DeferredLayerStencil, LightsThatSeeEveryLayerUseNoLayerBits)
{
    DeferredLayerStencilTable table;
    BuildDeferredLayerStencilTable(~0u, table);
    EXPECT_EQ(0u, table.excludedMask);
    EXPECT_EQ(0, table.count);
    for (int layer = 0; layer < 32; ++layer)
    {
        EXPECT_EQ(-1, table.bits[layer]) << layer;
        EXPECT_EQ(uint32_t(kDeferredStencilDrawn), DeferredObjectStencil(table, layer, false, false)) << layer;
    }
    EXPECT_EQ(0u, DeferredLightLayerBits(table, ~0u));
    EXPECT_EQ(0xC0u | 0x20u, DeferredObjectStencil(table, 3, true, true));
}

TEST(DeferredLayerStencil, ExcludedLayersGetBitsThreeToZeroAndAFifthNone)
{
    DeferredLayerStencilTable table;
    const int excluded[] = {5, 8, 9, 12, 20};
    uint32_t mask = ~0u;
    for (int layer : excluded)
        mask &= ~(1u << layer);
    BuildDeferredLayerStencilTable(mask, table);
    EXPECT_EQ(5, table.count);
    // The mask keeps all five excluded layers, including layer 20, which gets no bit.
    EXPECT_EQ(~mask, table.excludedMask);
    const struct
    {
        // Bits go to the excluded layers in ascending order, from bit 3 down; layers 0 and 31 have
        // -1 because nothing excludes them.
        int layer;
        int bit;
    } cases[] = {{5, 3}, {8, 2}, {9, 1}, {12, 0}, {20, -1}, {0, -1}, {31, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.bit, table.bits[c.layer]) << c.layer;
    // A light that excludes layer 20 only still lights it: the layer has no
    // bit to exclude it by.
    EXPECT_EQ(0u, DeferredLightLayerBits(table, ~(1u << 20)));
    EXPECT_EQ(0x8u | 0x1u, DeferredLightLayerBits(table, ~((1u << 5) | (1u << 12))));
}

TEST(DeferredLayerStencil, ALightExcludingLayerFiveDoesNotLightObjectsOfLayerFive)
{
    DeferredLayerStencilTable table;
    const uint32_t lightMask = ~(1u << 5);
    BuildDeferredLayerStencilTable(lightMask, table);
    const uint32_t bits = DeferredLightLayerBits(table, lightMask);
    EXPECT_EQ(0x8u, bits);
    const uint32_t onLayerFive = DeferredObjectStencil(table, 5, true, false);
    const uint32_t onLayerZero = DeferredObjectStencil(table, 0, true, false);
    EXPECT_EQ(0xC8u, onLayerFive);
    // Class 0 lights: reference 0x80, read mask 0x80 | P.
    EXPECT_FALSE(Passes(onLayerFive, 0x80, 0x80 | bits));
    // For layer five, 0xC8 & 0x88 is 0x88 and differs from the reference's 0x80; for layer zero,
    // 0xC0 & 0x88 is 0x80 and passes.
    EXPECT_TRUE(Passes(onLayerZero, 0x80, 0x80 | bits));
    // Other lights, which exclude nothing, light both.
    EXPECT_TRUE(Passes(onLayerFive, 0x80, 0x80 | DeferredLightLayerBits(table, ~0u)));
}

TEST(DeferredLightShape, TheCameraInsideALightsVolumeDrawsItsBackFacesWithDepthGreater)
{
    const struct
    {
        const char* name;
        int type;
        bool crossesNear, crossesFar;
        int lightClass;
        bool quad, cullFront, volume;
        int depthFunc;
    } cases[] = {
        {"directional", kLightKindDirectional, false, false, 0, true, false, false, kFuncAlways},
        {"point around the camera", kLightKindPoint, true, false, 0, false, true, false, kFuncGreater},
        {"spot around the camera", kLightKindSpot, true, false, 0, false, true, false, kFuncGreater},
        {"point across both planes", kLightKindPoint, true, true, 0, true, false, false, kFuncAlways},
        {"point in front", kLightKindPoint, false, false, 0, false, false, true, kFuncLEqual},
        {"baked point in front", kLightKindPoint, false, false, 1, false, false, false, kFuncLEqual},
        {"point beyond the far plane", kLightKindPoint, false, true, 0, false, false, false, kFuncLEqual},
    };
    for (const auto& c : cases)
    {
        CulledLight light;
        light.type = c.type;
        light.intersectsNear = c.crossesNear;
        light.intersectsFar = c.crossesFar;
        // A light that crosses the near plane alone has its front faces culled, and one that
        // crosses both planes becomes a quad. The volume stencil pass needs a class 0 light whose
        // shape is clear of both planes.
        const DeferredLightShapeState state = ChooseDeferredLightShapeState(light, c.lightClass);
        EXPECT_EQ(c.quad, state.asQuad) << c.name;
        EXPECT_EQ(c.cullFront, state.cullFront) << c.name;
        EXPECT_EQ(c.volume, state.volumeStencilPass) << c.name;
        EXPECT_EQ(c.depthFunc, state.depthFunc) << c.name;
    }
}
} // namespace
} // namespace CameraTests
