/*
 * Draws a directional light's shadow map on a device that records its calls, and fits single
 * cascades without drawing. The drawing tests set device capabilities and quality level first,
 * build a light and a caster, push pending renderer changes through, and fill ShadowCullData from
 * the camera before calling ShadowMapRender. The returned map comes from the temporary render
 * texture pool and goes back there. The fitting tests hand FitShadowCascade their own light axes,
 * boxes and split ratios and check the cascade it fills in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/CulledLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowMapRendering.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Camera/ScopedQualityLevel.h"
#include "Tests/Support/CombiningGfxDevice.h"

namespace CameraTests
{
namespace
{
// A quarter turn about the x axis, which swings forward from +z down to -y; both non-zero
// components are the sine and cosine of 45 degrees.
const Quaternionf kSunPointingDown(0.70710678f, 0, 0, 0.70710678f);

// The device capabilities as they were, restored at the end of the scope.
struct SavedGpuCaps
{
    // Copied at construction, so the object has to be declared before a test changes a capability.
    // Declared ahead of the device, it also restores after the device is gone.
    GpuCaps saved = GetGpuCaps();
    ~SavedGpuCaps() { GetGpuCaps() = saved; }
};

class ShadowMapRenderTest : public CameraTest
{
protected:
    void TearDown() override
    {
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->ReleaseAll();
        // Looked up by instance ID instead of kept as pointers, so an asset that is already gone
        // is skipped.
        for (int id : m_Assets)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
        CameraTest::TearDown();
    }

    Material& MakeCasterMaterial()
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        Shader& shader = *static_cast<Shader*>(object);
        m_Assets.push_back(shader.GetInstanceID());
        shader.SetScript("Shader \"Casting\" { SubShader { Pass { Color (1, 1, 1, 1) } "
                         "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } Color (0, 0, 0, 1) } } }");
        Material& material = *Material::CreateMaterial(&shader, 0);
        // Put at the front so that TearDown destroys the material before the shader it was made
        // from.
        m_Assets.insert(m_Assets.begin(), material.GetInstanceID());
        return material;
    }

    std::vector<int> m_Assets;
};

TEST_F(ShadowMapRenderTest, AOneCascadeMapIsDrawnInsetByOneTexelAfterADepthOneClear)
{
    SavedGpuCaps caps;
    CombiningGfxDevice device;
    GetGpuCaps().shaderLevel = 30;
    GetGpuCaps().videoMemoryMB = 256.0f;
    QualityLevel quality(1, 0, 50.0f);
    Camera& camera = MakeCamera("Camera");
    Light& light = MakeLight("Sun", kLightKindDirectional, Vector3f(0, 10, 0), kSunPointingDown);
    light.SetShadowType(1);
    light.SetShadowResolution(3);
    Material& material = MakeCasterMaterial();
    MeshRenderer& caster = MakeRenderer("Caster", Vector3f(0, 0, 10));
    caster.SetCastShadows(true);
    caster.SetMaterialCount(1);
    caster.SetMaterial(0, MaterialReference(material.GetInstanceID()));
    Renderer::UpdateAllPendingRenderers();

    ShadowCullData data;
    SetupShadowCullData(camera, data);
    CulledLight culled;
    culled.light = &light;
    culled.screenRect = Rectf(0, 0, 1, 1);
    const MinMaxAABB receivers(Vector3f(-5, -1, 5), Vector3f(5, 0, 15));

    // Drops the calls made while the scene was set up, so that the first Clear found below comes
    // from drawing the map.
    device.ClearRecords();
    ShadowMapResult result;
    RenderTexture* map = ShadowMapRender(data, culled, receivers, result);
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(map->GetWidth(), map->GetHeight());
    // The map is cleared (colour, depth and stencil) before anything else,
    // then drawn through a viewport one texel inside its edges.
    const std::vector<RecordedCall> clears = device.CallsNamed("Clear");
    ASSERT_FALSE(clears.empty());
    EXPECT_EQ(int64_t(kGfxClearAll), clears[0].args[0]);
    const std::vector<RecordedCall> viewports = device.CallsNamed("SetViewport");
    ASSERT_FALSE(viewports.empty());
    // For a map 2048 texels wide this is {1, 1, 2046, 2046}: the origin moves in by one and the
    // size loses a texel at each side.
    const std::vector<int64_t> inset = {1, 1, map->GetWidth() - 2, map->GetHeight() - 2};
    bool found = false;
    for (const RecordedCall& call : viewports)
        found = found || call.args == inset;
    EXPECT_TRUE(found);
    // A receiver point inside the shadowed region maps into the map.
    const Vector3f p = result.worldToShadow[0].MultiplyPoint3(Vector3f(0, 0, 10));
    // The bounds are strict, so a point on the map's very edge fails. No divide by w is needed
    // because a directional light projects in parallel.
    EXPECT_GT(p.x, 0.0f);
    EXPECT_LT(p.x, 1.0f);
    EXPECT_GT(p.y, 0.0f);
    EXPECT_LT(p.y, 1.0f);
    EXPECT_GT(p.z, 0.0f);
    EXPECT_LT(p.z, 1.0f);
    GetTemporaryRenderTexturePool()->ReleaseTemporary(map);

    // Nothing to receive, or nothing that casts: no map.
    EXPECT_EQ(nullptr, ShadowMapRender(data, culled, MinMaxAABB(), result));
    // Neither the pending renderers nor the cull data are refreshed after this change, so the next
    // call has to notice the flag by itself.
    caster.SetCastShadows(false);
    EXPECT_EQ(nullptr, ShadowMapRender(data, culled, receivers, result));
}

TEST_F(ShadowMapRenderTest, TheMapShrinksForTheTextureAndRenderTextureMemoryInUse)
{
    SavedGpuCaps caps;
    CombiningGfxDevice device;
    GetGpuCaps().shaderLevel = 30;
    GetGpuCaps().videoMemoryMB = 256.0f;
    QualityLevel quality(1, 0, 50.0f);
    Camera& camera = MakeCamera("Camera");
    Light& light = MakeLight("Sun", kLightKindDirectional, Vector3f(0, 10, 0), kSunPointingDown);
    light.SetShadowType(1);
    light.SetShadowResolution(3);
    Material& material = MakeCasterMaterial();
    MeshRenderer& caster = MakeRenderer("Caster", Vector3f(0, 0, 10));
    caster.SetCastShadows(true);
    caster.SetMaterialCount(1);
    caster.SetMaterial(0, MaterialReference(material.GetInstanceID()));
    Renderer::UpdateAllPendingRenderers();
    ShadowCullData data;
    SetupShadowCullData(camera, data);
    CulledLight culled;
    culled.light = &light;
    culled.screenRect = Rectf(0, 0, 1, 1);
    const MinMaxAABB receivers(Vector3f(-5, -1, 5), Vector3f(5, 0, 15));

    // The map's width with nothing else in memory.
    ShadowMapResult result;
    RenderTexture* map = ShadowMapRender(data, culled, receivers, result);
    ASSERT_NE(nullptr, map);
    const int width = map->GetWidth();
    GetTemporaryRenderTexturePool()->ReleaseAll();

    // Memory in use that leaves a budget of 0.3 maps: the map is halved once
    // (a quarter map fits), whether textures or render textures hold it.
    const int64_t free = int64_t(256) * 1024 * 1024 - int64_t(width) * width * 4;
    // References to the device's own counters, so assigning to them changes the memory it reports.
    // With a width of 2048 the map takes 16 MB and the cases report 240 of 256 MB in use. The
    // budget is 0.3 of the 16 MB left, 4.8 MB, which a 1024 map of 4 MB fits.
    int64_t& textures = device.GetFrameStats().TextureBytes();
    int64_t& renderTextures = device.GetFrameStats().RenderTextureBytes();
    const int64_t savedTextures = textures, savedRenderTextures = renderTextures;
    const struct
    {
        // The third case takes its second part by subtraction, so the sum is exact and shows that
        // the two counters are added together.
        int64_t textures, renderTextures;
    } cases[] = {{free, 0}, {0, free}, {free / 2, free - free / 2}};
    for (const auto& c : cases)
    {
        textures = c.textures;
        renderTextures = c.renderTextures;
        RenderTexture* shrunk = ShadowMapRender(data, culled, receivers, result);
        ASSERT_NE(nullptr, shrunk);
        EXPECT_EQ(width / 2, shrunk->GetWidth()) << c.textures << " + " << c.renderTextures;
        GetTemporaryRenderTexturePool()->ReleaseAll();
    }
    textures = savedTextures;
    renderTextures = savedRenderTextures;
}

TEST_F(ShadowMapRenderTest, TheCloseFitWithTheShadowDistanceAtTheNearClipLeavesEveryCascadeWithoutCasters)
{
    QualityLevel quality(1, 0, 0.3f);
    Camera& camera = MakeCamera("Camera");
    // Near clip and shadow distance are now both 0.3, so the splits all fall at 0.3 whatever their
    // ratios, and neither cascade has any depth to fit.
    camera.SetNear(0.3f);
    ShadowCullData data;
    SetupShadowCullData(camera, data);
    // Cascade c lies between entries c and c + 1. The first three are the two-cascade split; the
    // last two run on past 1 and bound no cascade tested here.
    const float ratios[5] = {0.0f, 1.0f / 3.0f, 1.0f, 1.1f, 1.21f};
    const MinMaxAABB box(Vector3f(-1, -1, 1), Vector3f(1, 1, 3));
    for (int c = 0; c < 2; ++c)
    {
        ShadowCascadeInfo cascade;
        FitShadowCascade(data, Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0), box, box, box, ratios, c,
                         512, 256, cascade);
        EXPECT_FALSE(cascade.hasCasters) << c;
        Matrix4x4f identity;
        identity.SetIdentity();
        EXPECT_TRUE(CompareApproximately(identity, cascade.shadowMatrix, 1e-6f)) << c;
    }
}

TEST_F(ShadowMapRenderTest, TheStableFitMovesTheCascadeCentreByWholeTexels)
{
    QualityLevel quality(1, 1, 40.0f);
    Camera& camera = MakeCamera("Camera");
    camera.SetFieldOfView(60.0f);
    const Vector3f right(1, 0, 0), up(0, 0, 1), forward(0, -1, 0);
    const MinMaxAABB box(Vector3f(-50, -1, -50), Vector3f(50, 2, 50));
    const float ratios[5] = {0.0f, 1.0f, 1.1f, 1.21f, 1.331f};
    const int tile = 512;
    double positions[2];
    float texel = 0.0f;
    for (int i = 0; i < 2; ++i)
    {
        // The second round shifts the camera by 0.013 along the light's right axis. With a sphere
        // radius of 20, a texel would be 40 / 512 = 0.078, so an unsnapped centre would land a
        // sixth of a texel off and fail the 0.01 tolerance below.
        camera.GetGameObject()->GetTransform()->SetPosition(Vector3f(0.013f * float(i), 0, 0));
        ShadowCullData data;
        SetupShadowCullData(camera, data);
        ShadowCascadeInfo cascade;
        FitShadowCascade(data, right, up, forward, box, box, box, ratios, 0, tile, tile, cascade);
        ASSERT_TRUE(cascade.hasCasters);
        ASSERT_GT(cascade.sphereRadius, 0.0f);
        // The light's position sits at the snapped centre across the light.
        const Vector3f position(cascade.lightMatrix.Get(0, 3), cascade.lightMatrix.Get(1, 3),
                                cascade.lightMatrix.Get(2, 3));
        // The sphere's diameter spread over the tile's texels. The last check divides by the
        // second round's value, so it relies on the radius staying the same.
        texel = 2.0f * cascade.sphereRadius / float(tile);
        positions[i] = Dot(position, right);
        const double texels = positions[i] / double(texel);
        EXPECT_NEAR(std::round(texels), texels, 1e-2) << i;
    }
    // A move of a fraction of a texel moves the map by a whole texel or not
    // at all.
    const double moved = (positions[1] - positions[0]) / double(texel);
    EXPECT_NEAR(std::round(moved), moved, 1e-2);
}
} // namespace
} // namespace CameraTests
