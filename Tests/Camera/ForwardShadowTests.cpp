/*
 * Checks when forward shadows are on and which lights, collectors and receiver bounds are
 * gathered, without rendering a frame. Each gathering test wraps lights as culled lights, puts
 * them into hand-built objects or a light stream, and feeds the objects one by one into a single
 * ForwardShadows record that accumulates the result. Lights are referred to by address throughout,
 * so the culled lights have to outlive the gathering and the checks. The device caps and the
 * quality level are global state: the fixture restores the caps, and each test sets its quality
 * level before it uses the render loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/ForwardShadows.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderObjects.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Shaders/ParserRecords.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Camera/ScopedQualityLevel.h"

namespace CameraTests
{
namespace
{
// The same quarter turn about x, taking +z onto -y.
const Quaternionf kPointingDown(0.70710678f, 0, 0, 0.70710678f);

// What the gathering reads of one object: its visible node, render object
// and light set.
struct GatheredObject
{
    VisibleNode node;
    RenderObjectData object;
    ObjectLightSet lights;
};

class ForwardShadowTest : public CameraTest
{
protected:
    void SetUp() override
    {
        // The copy has to be taken before the edits below, or TearDown would put the edited caps
        // back.
        m_SavedCaps = GetGpuCaps();
        GpuCaps& caps = GetGpuCaps();
        caps.shaderLevel = 30;
        caps.hasRenderToTexture = true;
        caps.hasRenderToCubemap = true;
        caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
        caps.npotRenderTextureSupport = 2;
    }
    void TearDown() override
    {
        GetGpuCaps() = m_SavedCaps;
        CameraTest::TearDown();
    }

    // Marks the light as shadowed and on screen whatever its own settings are. A light whose
    // shadow type was never set therefore still arrives flagged, and the gathering has to tell it
    // apart by the light itself.
    CulledLight Culled(Light& light)
    {
        CulledLight culled;
        culled.light = &light;
        culled.shadowed = true;
        culled.onScreen = true;
        culled.type = light.GetType();
        return culled;
    }

    // The box reaches 0.5 to each side of the position, so an object at x = 3 spans 2.5 to 3.5.
    // `main` may be null for an object lit only by additive lights; otherwise its address is kept,
    // not a copy.
    GatheredObject Object(const Vector3f& position, const CulledLight* main, bool receives = true)
    {
        MeshRenderer& renderer = MakeRenderer("Object", position);
        renderer.SetReceiveShadows(receives);
        GatheredObject gathered;
        gathered.node.worldAABB = AABB(position, Vector3f(0.5f, 0.5f, 0.5f));
        gathered.node.renderer = &renderer;
        gathered.lights.mainLight = main;
        return gathered;
    }

    void Gather(ForwardShadows& shadows, RenderLoop& loop, std::vector<GatheredObject>& objects,
                const Quorvane::SubShader& subShader, const ForwardLightStream& stream)
    {
        for (size_t i = 0; i < objects.size(); ++i)
        {
            // The link to the node is made only here, when the vector has stopped growing. A
            // pointer taken in Object() would be left behind when the result is moved into the
            // vector or the vector reallocates.
            objects[i].object.visibleNode = &objects[i].node;
            GatherForwardShadows(shadows, loop, int(i), objects[i].object, subShader, stream, objects[i].lights);
        }
    }

    GpuCaps m_SavedCaps;
};

TEST_F(ForwardShadowTest, ShadowsAreOnOnlyForOpaqueListsWithQualityShadowsADistanceAndAnAbleDevice)
{
    Camera& camera = MakeCamera("Camera");
    RenderLoop loop(camera);
    // The first row meets all four conditions and each later row breaks exactly one. The second
    // row also raises the shadow setting to 2, which shows that a higher quality does not make up
    // for a list that is not opaque.
    const struct
    {
        bool opaque;
        int shadows;
        float distance;
        bool device;
        bool on;
    } cases[] = {
        {true, 1, 50.0f, true, true},   {false, 2, 50.0f, true, false}, {true, 0, 50.0f, true, false},
        {true, 1, 0.0f, true, false},   {true, 1, 50.0f, false, false},
    };
    for (const auto& c : cases)
    {
        QualityLevel quality(c.shadows, 0, c.distance);
        // Only the cubemap capability is switched off for an unable device; the other caps from
        // SetUp stay on, so this one alone must be enough to turn shadows off.
        GetGpuCaps().hasRenderToCubemap = c.device;
        EXPECT_EQ(c.on, AreForwardShadowsOn(loop, c.opaque))
            << c.opaque << " " << c.shadows << " " << c.distance << " " << c.device;
    }
}

// A camera's render loop with the camera's shadow cull data.
struct CameraLoop
{
    // The loop keeps a pointer to the `results` member of this same object, so a CameraLoop must
    // stay where it was built: a copy's loop would still point into the original.
    explicit CameraLoop(Camera& camera) : loop(camera)
    {
        SetupShadowCullData(camera, results.shadowCullData);
        loop.cullResults = &results;
    }
    CullOutput results;
    RenderLoop loop;
};

// Object 0's light casts no shadow, so it does not claim the map; object 1 claims it for `a`.
// Object 2 uses `b` and object 4 does not receive, so both are collectors only. The bounds join
// objects 1 and 3: x from 1 - 0.5 = 0.5 to 3 + 0.5 = 3.5, and z up to 16 + 0.5 = 16.5. Counting
// object 4 as well would give 4.5 and 18.5.
TEST_F(ForwardShadowTest, TheFirstShadowedMainLightFoundGetsTheMapAndOnlyItsObjectsBounds)
{
    QualityLevel quality(1, 0, 50.0f);
    CameraLoop frame(MakeCamera("Camera"));
    RenderLoop& loop = frame.loop;
    Light& first = MakeLight("First", kLightKindDirectional, Vector3f(0, 10, 0), kPointingDown);
    Light& second = MakeLight("Second", kLightKindDirectional, Vector3f(0, 10, 0), kPointingDown);
    Light& unshadowed = MakeLight("Plain", kLightKindDirectional, Vector3f(0, 10, 0), kPointingDown);
    first.SetShadowType(1);
    second.SetShadowType(2);
    const CulledLight a = Culled(first), b = Culled(second), c = Culled(unshadowed);

    std::vector<GatheredObject> objects;
    objects.push_back(Object(Vector3f(0, 0, 10), &c));
    objects.push_back(Object(Vector3f(1, 0, 12), &a));
    objects.push_back(Object(Vector3f(8, 0, 14), &b));
    objects.push_back(Object(Vector3f(3, 0, 16), &a));
    objects.push_back(Object(Vector3f(4, 0, 18), &a, false));
    // Beyond the shadow distance: neither a collector nor a receiver.
    objects.push_back(Object(Vector3f(0, 0, 80), &a));
    Quorvane::SubShader subShader;
    ForwardLightStream stream;
    ForwardShadows shadows;
    // Set by hand, as AreForwardShadowsOn is not consulted here; a record left at its default
    // gathers nothing, as the end of the test shows.
    shadows.on = true;
    Gather(shadows, loop, objects, subShader, stream);

    ASSERT_TRUE(shadows.hasMain);
    EXPECT_EQ(&a, shadows.main.light);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}),
              std::vector<int>(shadows.collectors.begin(), shadows.collectors.end()));
    EXPECT_NEAR(0.5f, shadows.main.receiverBounds.m_Min.x, 1e-5f);
    EXPECT_NEAR(3.5f, shadows.main.receiverBounds.m_Max.x, 1e-5f);
    EXPECT_NEAR(16.5f, shadows.main.receiverBounds.m_Max.z, 1e-5f);
    EXPECT_TRUE(shadows.additional.empty());

    // With shadows off nothing is gathered.
    ForwardShadows off;
    Gather(off, loop, objects, subShader, stream);
    EXPECT_FALSE(off.hasMain);
    EXPECT_TRUE(off.collectors.empty());
}

// Along z the near light covers 15 to 25 and the far one 55 to 65. With a shadow distance of 50
// the far light is wholly outside, though the object lists both.
TEST_F(ForwardShadowTest, AdditiveLocalLightsWhollyBeyondTheShadowDistanceGetNoRecord)
{
    QualityLevel quality(1, 0, 50.0f);
    CameraLoop frame(MakeCamera("Camera"));
    RenderLoop& loop = frame.loop;
    Light& near = MakeLight("Near", kLightKindPoint, Vector3f(0, 2, 20));
    Light& far = MakeLight("Far", kLightKindPoint, Vector3f(0, 2, 60));
    near.SetRange(5.0f);
    far.SetRange(5.0f);
    near.SetShadowType(1);
    far.SetShadowType(1);
    const CulledLight n = Culled(near), f = Culled(far);

    ForwardLightStream stream;
    stream.lights.push_back(&n);
    stream.lights.push_back(&f);
    std::vector<GatheredObject> objects;
    objects.push_back(Object(Vector3f(0, 0, 20), nullptr));
    // The object's additive lights are a range in the shared stream: two entries starting at index
    // 0, which are `n` and `f`.
    objects[0].lights.additiveCount = 2;
    objects[0].lights.firstLight = 0;

    // An additive pass without shadow support gathers no additive light.
    Quorvane::SubShader plain;
    ForwardShadows without;
    without.on = true;
    Gather(without, loop, objects, plain, stream);
    EXPECT_TRUE(without.additional.empty());

    Quorvane::SubShader supporting;
    Quorvane::Pass* pass = ARDYN_NEW(Quorvane::Pass, kMemShader)(Quorvane::kPassKindNormal);
    // The tags are in place before they are parsed, and the pass is added before the sub-shader is
    // prepared; only then is shadow support queried.
    pass->GetTags()[GetShaderTagID("LIGHTMODE")] = GetShaderTagID("FORWARDADD");
    pass->GetTags()[GetShaderTagID("SHADOWSUPPORT")] = GetShaderTagID("TRUE");
    pass->ParseLightModeTags();
    supporting.AddPass(pass);
    supporting.Prepare();
    ASSERT_TRUE(supporting.ForwardAddSupportsShadows());
    ForwardShadows shadows;
    shadows.on = true;
    Gather(shadows, loop, objects, supporting, stream);
    // Asserted, not expected, because the lines below index the first record.
    ASSERT_EQ(1u, shadows.additional.size());
    EXPECT_EQ(&n, shadows.additional[0].light);
    // The bounds come from the receiving object, 20 - 0.5 = 19.5, and not from the light's reach,
    // which would start at 15.
    EXPECT_NEAR(19.5f, shadows.additional[0].receiverBounds.m_Min.z, 1e-5f);
}
} // namespace
} // namespace CameraTests
