/*
 * Checks which renderers may throw shadows into a camera's view, and how the distance limits and
 * fade values behind that choice come out. The caster tests follow one path, some of them only
 * part of it: a QualityLevel fixes the shadow settings, cull data is set up from the camera,
 * CullShadowCasters picks nodes for one light, and CollectShadowCasters expands those into casters
 * and material parts. The order matters, because a step reads what the one before it filled in.
 * The tests of the caster volume and of the cascades feed hand-made planes, spheres and boxes
 * straight to the functions. Quality settings are global, so a QualityLevel must stay in scope
 * until the last call that reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Camera/ScopedQualityLevel.h"
#include "Tests/Support/CombiningGfxDevice.h"

namespace CameraTests
{
namespace
{
// 90 degrees about +X: the light's +Z points down (-Y).
const Quaternionf kPointingDown(0.70710678f, 0, 0, 0.70710678f);

// Remembers the shaders and materials a test creates by instance ID, not by pointer, so that one
// which is already gone can be skipped at the end instead of being destroyed through a stale
// pointer.
class ShadowCullingTest : public CameraTest
{
protected:
    void TearDown() override
    {
        // Walks the list front to back, which destroys materials before the shaders they were
        // created from. This runs ahead of the base teardown, and the lookup gives null for an ID
        // that no longer has an object.
        for (int id : m_Assets)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
        CameraTest::TearDown();
    }

    // A camera at the origin looking down +Z, 60 degrees, clip 0.3 .. 100.
    Camera& MakeForwardCamera()
    {
        Camera& camera = MakeCamera("Camera");
        camera.SetFieldOfView(60.0f);
        camera.SetNear(0.3f);
        camera.SetFar(100.0f);
        return camera;
    }

    // The names of the renderers among the light's casters.
    std::vector<std::string> Casters(const Light& light, const ShadowCullData& data)
    {
        // Runs the cull for this light only, so lights made earlier in the same test have no say
        // in the result. The data must already have been set up for the camera as it is now; a
        // later change to the camera needs a new setup.
        ShadowCasterNodes nodes;
        CullShadowCasters(light, data, false, nodes);
        std::vector<std::string> names;
        for (const ShadowCasterNode& entry : nodes)
        {
            // A node entry holds no renderer, only a group number and an index into the nodes of
            // that group, so it has to be resolved against the same cull data that was culled. The
            // cast below is valid only while the casters found are mesh renderers on game objects;
            // do not use this helper where one-frame renderers take part.
            const BaseRenderer* renderer = GetShadowCasterGroup(data, entry.group).nodes[entry.index].renderer;
            names.push_back(static_cast<const MeshRenderer*>(renderer)->GetGameObject()->GetName());
        }
        // Sorting makes the result independent of the cull order. Expected lists must therefore be
        // written alphabetically, as in "Above", "InView".
        std::sort(names.begin(), names.end());
        return names;
    }

    // Makes a renderer with its shadow switch turned on explicitly, so tests do not lean on
    // whatever the default is.
    MeshRenderer& MakeCaster(const char* name, const Vector3f& position, int layer = 0)
    {
        MeshRenderer& renderer = MakeRenderer(name, position, layer);
        renderer.SetCastShadows(true);
        return renderer;
    }

    // Compiles the text into a new shader and wraps it in a new material. The reference stays
    // valid until TearDown, which destroys both objects.
    Material& MakeMaterial(const std::string& text)
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        Shader& shader = *static_cast<Shader*>(object);
        // The ID is recorded before the script is set, so the shader is cleaned up whatever
        // becomes of the text.
        m_Assets.push_back(shader.GetInstanceID());
        shader.SetScript(text);
        Material& material = *Material::CreateMaterial(&shader, 0);
        // Materials go to the front while shaders go to the back. After two calls the list reads
        // material 2, material 1, shader 1, shader 2, so front-to-back destruction takes both
        // materials first.
        m_Assets.insert(m_Assets.begin(), material.GetInstanceID());
        return material;
    }

    // Instance IDs in the order of destruction: materials first, then shaders.
    std::vector<int> m_Assets;
};

TEST_F(ShadowCullingTest, TheSphereOffsetShrinksWithTheFieldOfView)
{
    // The expected factor is 0.4 * (180 - fov) / 180, held at zero from 180 degrees up. At 90
    // degrees that is 0.4 * 0.5 = 0.2; at 200 degrees the bare formula would give about -0.044,
    // which would put the sphere behind the camera.
    const struct
    {
        float fov;
        float k;
    } cases[] = {{180.0f, 0.0f}, {200.0f, 0.0f}, {90.0f, 0.2f}, {60.0f, 0.4f * 2.0f / 3.0f}, {1.0f, 0.4f * 179.0f / 180.0f}};
    Camera& camera = MakeForwardCamera();
    for (const auto& c : cases)
    {
        camera.SetFieldOfView(c.fov);
        EXPECT_NEAR(c.k, GetShadowSphereOffsetFactor(camera), 1e-6f) << c.fov;
    }
}

TEST_F(ShadowCullingTest, TheStableFitKeepsShadowsInASphereAheadOfTheCameraAndTheCloseFitBehindAFarPlane)
{
    Camera& camera = MakeForwardCamera();
    {
        // The level has to be in place before the setup call, which takes projection and distance
        // from it. Projection 1 gives the stable fit, 0 the close fit.
        QualityLevel quality(2, 1, 50.0f);
        ShadowCullData data;
        SetupShadowCullData(camera, data);
        EXPECT_FLOAT_EQ(50.0f, data.shadowDistance);
        // The fraction is the shadow distance over the far clip: 50 / 100.
        EXPECT_FLOAT_EQ(0.5f, data.shadowDistanceFraction);
        ASSERT_TRUE(data.useSphere);
        // At 60 degrees k is about 0.267, so the centre lies 13.33 ahead and the radius is 36.67.
        // The sphere then spans z from -23.33 to 50: its far end touches the shadow distance
        // exactly, whatever k is.
        const float k = 0.4f * 2.0f / 3.0f;
        EXPECT_NEAR(50.0f * k, data.sphereCenter.z, 1e-4f);
        EXPECT_NEAR(0.0f, data.sphereCenter.x, 1e-5f);
        EXPECT_NEAR(50.0f * (1.0f - k), data.sphereRadius, 1e-4f);
        // The square is about 1344, so it needs a wider tolerance than the plain lengths above.
        EXPECT_NEAR(data.sphereRadius * data.sphereRadius, data.sphereRadiusSqr, 1e-2f);
        // Inside the sphere, beyond it, and beside the camera outside it.
        EXPECT_TRUE(IsInShadowCullVolume(data, AABB(Vector3f(0, 0, 30), Vector3f(1, 1, 1))));
        // The nearest point of this box is at z 59, past the sphere's end at 50. The next box
        // comes no nearer than z -29, while the sphere ends at -23.33 behind the camera.
        EXPECT_FALSE(IsInShadowCullVolume(data, AABB(Vector3f(0, 0, 60), Vector3f(1, 1, 1))));
        EXPECT_FALSE(IsInShadowCullVolume(data, AABB(Vector3f(0, 0, -30), Vector3f(1, 1, 1))));
    }
    {
        QualityLevel quality(2, 0, 50.0f);
        ShadowCullData data;
        SetupShadowCullData(camera, data);
        EXPECT_FALSE(data.useSphere);
        // Without a sphere the radius is huge rather than zero, so a test of distance against
        // radius would still let ordinary positions through.
        EXPECT_FLOAT_EQ(1e15f, data.sphereRadius);
        EXPECT_TRUE(IsInShadowCullVolume(data, AABB(Vector3f(0, 0, 49), Vector3f(0.5f, 0.5f, 0.5f))));
        // The same box behind the camera that the sphere rejected is kept here: under the close
        // fit this check does not cut off what lies behind the view.
        EXPECT_TRUE(IsInShadowCullVolume(data, AABB(Vector3f(0, 0, -30), Vector3f(1, 1, 1))));
        // The box reaches from 51 to 53, so all of it lies past the shadow distance of 50. The one
        // at 49 ends at 49.5 and stays in.
        EXPECT_FALSE(IsInShadowCullVolume(data, AABB(Vector3f(0, 0, 52), Vector3f(1, 1, 1))));
        // The cull planes end at the shadow distance, the view planes at the
        // far clip.
        const Vector3f point(0, 0, 70);
        // Plane normals point into the volume, so a negative distance means outside. Depth 70 lies
        // between the shadow distance 50 and the far clip 100, which tells the two sets of planes
        // apart.
        EXPECT_LT(data.cullPlanes[kPlaneFrustumFar].GetDistanceToPoint(point), 0.0f);
        EXPECT_GT(data.viewPlanes[kPlaneFrustumFar].GetDistanceToPoint(point), 0.0f);
    }
    {
        // A shadow distance beyond the far clip stops at the far clip.
        QualityLevel quality(2, 0, 500.0f);
        // The smaller of the two limits wins: 500 asked for, far clip 100, so 100.
        ShadowCullData data;
        SetupShadowCullData(camera, data);
        EXPECT_FLOAT_EQ(100.0f, data.shadowDistance);
    }
}

TEST_F(ShadowCullingTest, FadeValuesRunOverTheLastFifthOfTheShadowDistance)
{
    Camera& camera = MakeForwardCamera();
    const float infinity = std::numeric_limits<float>::infinity();
    // With c the shadow distance and d the sphere radius (or c when there is no sphere), the
    // expected values are x = 1 - 0.75, y = far clip / c, z = 5 / c and w = 1 - d * z. For c = d =
    // 50 the fade v * 0.1 - 4 is 0 at v = 40 and 1 at v = 50. With d = 40 it runs from 30 to 40
    // instead. The centre's w is 1 under the stable fit and 0 under the close fit.
    const struct
    {
        int projection;
        float distance;
        float fov;
        Vector4f shadowData;
        Vector4f centre;
    } cases[] = {
        // Close fit: no sphere, d = c = 50.
        {0, 50.0f, 60.0f, Vector4f(0.25f, 2.0f, 0.1f, -4.0f), Vector4f(0, 0, 0, 0)},
        // Stable fit at 180 degrees: the sphere sits on the camera, d = c.
        {1, 50.0f, 180.0f, Vector4f(0.25f, 2.0f, 0.1f, -4.0f), Vector4f(0, 0, 0, 1)},
        // Stable fit at 90 degrees: k 0.2, centre 10 ahead, d = 40.
        {1, 50.0f, 90.0f, Vector4f(0.25f, 2.0f, 0.1f, -3.0f), Vector4f(0, 0, 10, 1)},
        // No shadow distance.
        {0, 0.0f, 60.0f, Vector4f(0.25f, infinity, 0.0f, 1.0f), Vector4f(0, 0, 0, 0)},
        {1, 0.0f, 60.0f, Vector4f(0.25f, infinity, 0.0f, 1.0f), Vector4f(0, 0, 0, 1)},
    };
    for (const auto& c : cases)
    {
        // Rebuilt on each pass, so the levels are restored before the next case sets its own.
        QualityLevel quality(2, c.projection, c.distance);
        camera.SetFieldOfView(c.fov);
        Vector4f shadowData, centre;
        ComputeShadowFadeParams(camera, 0.75f, shadowData, centre);
        const std::string label = std::to_string(c.projection) + " " + std::to_string(c.distance) + " " +
                                  std::to_string(c.fov);
        EXPECT_NEAR(c.shadowData.x, shadowData.x, 1e-5f) << label;
        // A shadow distance of zero makes the ratio infinite. The difference of two infinities is
        // NaN, which is within no tolerance, so this case checks for positive infinity by itself.
        if (std::isinf(c.shadowData.y))
            EXPECT_TRUE(std::isinf(shadowData.y) && shadowData.y > 0) << label;
        else
            EXPECT_NEAR(c.shadowData.y, shadowData.y, 1e-4f) << label;
        EXPECT_NEAR(c.shadowData.z, shadowData.z, 1e-5f) << label;
        EXPECT_NEAR(c.shadowData.w, shadowData.w, 1e-4f) << label;
        EXPECT_NEAR(c.centre.x, centre.x, 1e-4f) << label;
        EXPECT_NEAR(c.centre.y, centre.y, 1e-4f) << label;
        EXPECT_NEAR(c.centre.z, centre.z, 1e-4f) << label;
        // Compared exactly, because w is a flag of 0 or 1 and not a computed length.
        EXPECT_EQ(c.centre.w, centre.w) << label;
    }
}

TEST_F(ShadowCullingTest, CastersAreKeptByLayerMasksLayerDistancesAndTheirShadowSwitch)
{
    QualityLevel quality(2, 0, 50.0f);
    Camera& camera = MakeForwardCamera();
    // Only layer 8 gets a limit of its own. The zeros leave the other layers unlimited by
    // distance, which is why "Plain" at 20 passes while "Far" at 11 on layer 8 does not.
    float distances[32] = {};
    distances[8] = 10.0f;
    camera.SetLayerCullDistances(distances);
    Light& light = MakeLight("Sun", kLightKindDirectional, Vector3f(0, 10, 0), kPointingDown);
    // Clears bit 9 only, so the light ignores layer 9 and "Excluded" drops out although it stands
    // where "Plain" does.
    light.SetCullingMask(~(1 << 9));
    MakeCaster("Near", Vector3f(0, 0, 9), 8);
    MakeCaster("Far", Vector3f(0, 0, 11), 8);
    MakeCaster("Plain", Vector3f(0, 0, 20), 0);
    MakeCaster("Excluded", Vector3f(0, 0, 20), 9);
    MakeRenderer("NoShadow", Vector3f(0, 0, 20), 0).SetCastShadows(false);
    // The objects lie on the view axis, where depth and true distance from the camera are equal.
    // Both ways of measuring must therefore keep 9 and drop 11 against the limit of 10.
    for (bool spherical : {false, true})
    {
        camera.SetLayerCullSpherical(spherical);
        ShadowCullData data;
        SetupShadowCullData(camera, data);
        EXPECT_EQ((std::vector<std::string>{"Near", "Plain"}), Casters(light, data)) << spherical;
    }
    // The camera's own mask counts too.
    camera.SetCullingMask(~1u);
    // Set up anew because the camera's mask has changed. Clearing bit 0 takes out layer 0 and with
    // it "Plain", while "Near" on layer 8 remains.
    ShadowCullData data;
    SetupShadowCullData(camera, data);
    EXPECT_EQ((std::vector<std::string>{"Near"}), Casters(light, data));
}

TEST_F(ShadowCullingTest, ADirectionalLightKeepsCastersBetweenItAndTheViewAndDropsTheOthers)
{
    QualityLevel quality(2, 0, 50.0f);
    Camera& camera = MakeForwardCamera();
    // The light shines down: what is above the shadowed view throws shadows
    // into it, what is below it or far to the side does not.
    Light& light = MakeLight("Sun", kLightKindDirectional, Vector3f(0, 10, 0), kPointingDown);
    // Half of 60 degrees gives 20 * tan 30, about 11.5, at depth 20. "Above" at height 40 is thus
    // well out of view and is kept only because its shadow falls down into it. "BeyondShadows" at
    // 80 is inside the far clip of 100 but past the shadow distance of 50.
    MakeCaster("InView", Vector3f(0, 0, 20));
    MakeCaster("Above", Vector3f(0, 40, 20));
    MakeCaster("Below", Vector3f(0, -40, 20));
    MakeCaster("Beside", Vector3f(200, 0, 20));
    MakeCaster("BeyondShadows", Vector3f(0, 0, 80));
    ShadowCullData data;
    SetupShadowCullData(camera, data);
    EXPECT_EQ((std::vector<std::string>{"Above", "InView"}), Casters(light, data));
}

TEST_F(ShadowCullingTest, OneFrameRenderersOfTheSceneAndTheCameraCastAsSceneRenderersDo)
{
    // Terrain patches, trees and details reach the camera as one-frame
    // renderers: the casters of its cull come from those groups too.
    CombiningGfxDevice device;
    QualityLevel quality(2, 0, 50.0f);
    Camera& camera = MakeForwardCamera();
    Light& light = MakeLight("Sun", kLightKindDirectional, Vector3f(0, 10, 0), kPointingDown);
    Material& casting = MakeMaterial("Shader \"Casting\" { SubShader { Pass { Color (1, 1, 1, 1) } "
                                     "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } Color (0, 0, 0, 1) } } }");
    auto at = [](const Vector3f& position) {
        Matrix4x4f matrix;
        matrix.SetTranslate(position);
        return matrix;
    };
    const int material = casting.GetInstanceID();
    // The last argument decides the list: a camera puts the renderer into that camera's own list,
    // null into the scene's. The renderers return as different groups, which the order check below
    // relies on.
    BaseRenderer* inView = AddMeshIntermediateRenderer(at(Vector3f(0, 0, 20)), nullptr, material, 0, true, false, 0, &camera);
    BaseRenderer* above = AddMeshIntermediateRenderer(at(Vector3f(0, 40, 20)), nullptr, material, 0, true, false, 0, nullptr);
    AddMeshIntermediateRenderer(at(Vector3f(0, 0, 20)), nullptr, material, 0, false, false, 0, &camera); // casts none
    AddMeshIntermediateRenderer(at(Vector3f(0, -40, 20)), nullptr, material, 0, true, false, 0, &camera); // below
    MakeCaster("Scene", Vector3f(0, 0, 20)).SetMaterial(0, MaterialReference(material));
    Renderer::UpdateAllPendingRenderers();

    CullOutput results;
    // Here the cull data comes out of the camera's whole cull preparation, with lighting asked
    // for, and not from a direct SetupShadowCullData call as in the other tests.
    PrepareCullOutput(camera, kCullFlagNeedsLighting, results);
    ShadowCasterNodes nodes;
    CullShadowCasters(light, results.shadowCullData, false, nodes);
    MinMaxAABB bounds;
    ShadowTempArray<ShadowCasterData> casters;
    ShadowTempArray<ShadowCasterPart> parts;
    CollectShadowCasters(light, results.shadowCullData, nodes, bounds, casters, parts);
    // Five renderers went in. The one with casting off and the one below the view are gone, which
    // leaves three.
    ASSERT_EQ(3u, casters.size());
    // The scene's renderers first, then the scene's one-frame renderers,
    // then the camera's.
    EXPECT_EQ(kRendererMesh, casters[0].node->renderer->GetRendererType());
    EXPECT_EQ(above, casters[1].node->renderer);
    EXPECT_EQ(inView, casters[2].node->renderer);
    for (const ShadowCasterPart& part : parts)
        EXPECT_EQ(&casting, part.material);
    // One-frame renderers sit in lists outside this test, so both lists are emptied by hand to
    // keep them out of later tests.
    GetSceneIntermediateRenderers().ClearFrom(0);
    ClearCameraIntermediateRenderers(camera);
}

TEST_F(ShadowCullingTest, PointAndSpotLightsKeepOnlyCastersInsideTheirReach)
{
    QualityLevel quality(2, 0, 50.0f);
    Camera& camera = MakeForwardCamera();
    MakeCaster("Close", Vector3f(0, 0, 10));
    MakeCaster("Away", Vector3f(0, 0, 30));
    {
        Light& point = MakeLight("Point", kLightKindPoint, Vector3f(0, 2, 10));
        // "Close" is 2 away from the light and within the range of 5. "Away" is about 20 away, so
        // it drops out although it is in the camera's view.
        point.SetRange(5.0f);
        ShadowCullData data;
        SetupShadowCullData(camera, data);
        EXPECT_EQ((std::vector<std::string>{"Close"}), Casters(point, data));
    }
    {
        Light& spot = MakeLight("Spot", kLightKindSpot, Vector3f(0, 10, 30), kPointingDown);
        spot.SetRange(15.0f);
        // "Away" lies 10 straight below the light, on its axis and within 15. "Close" is 20 to the
        // side and 10 down, about 63 degrees off the axis and about 22 away, so it fails on both
        // angle and range.
        spot.SetSpotAngle(30.0f);
        ShadowCullData data;
        SetupShadowCullData(camera, data);
        EXPECT_EQ((std::vector<std::string>{"Away"}), Casters(spot, data));
    }
}

TEST_F(ShadowCullingTest, OnlyMaterialSlotsWithAShadowCasterPassMakeCasterEntries)
{
    CombiningGfxDevice device;
    QualityLevel quality(2, 0, 50.0f);
    Camera& camera = MakeForwardCamera();
    Light& light = MakeLight("Sun", kLightKindDirectional, Vector3f(0, 10, 0), kPointingDown);
    Material& casting = MakeMaterial("Shader \"Casting\" { SubShader { Pass { Color (1, 1, 1, 1) } "
                                     "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } Color (0, 0, 0, 1) } } }");
    Material& plain = MakeMaterial("Shader \"Plain\" { SubShader { Pass { Color (1, 1, 1, 1) } } }");
    MeshRenderer& both = MakeCaster("Both", Vector3f(0, 0, 10));
    // Slot 0 has no caster pass while slots 1 and 2 share a material that has one. This shows that
    // the parts keep their original slot numbers and that equal materials are not merged.
    both.SetMaterialCount(3);
    both.SetMaterial(0, MaterialReference(plain.GetInstanceID()));
    both.SetMaterial(1, MaterialReference(casting.GetInstanceID()));
    both.SetMaterial(2, MaterialReference(casting.GetInstanceID()));
    MeshRenderer& none = MakeCaster("None", Vector3f(0, 0, 12));
    none.SetMaterialCount(1);
    none.SetMaterial(0, MaterialReference(plain.GetInstanceID()));
    // Outside the view, above it: a caster whose bounds do not grow the
    // caster bounds.
    MeshRenderer& above = MakeCaster("Above", Vector3f(0, 40, 20));
    above.SetMaterialCount(1);
    above.SetMaterial(0, MaterialReference(casting.GetInstanceID()));
    Renderer::UpdateAllPendingRenderers();

    ShadowCullData data;
    SetupShadowCullData(camera, data);
    ShadowCasterNodes nodes;
    CullShadowCasters(light, data, false, nodes);
    MinMaxAABB bounds;
    ShadowTempArray<ShadowCasterData> casters;
    ShadowTempArray<ShadowCasterPart> parts;
    CollectShadowCasters(light, data, nodes, bounds, casters, parts);
    // "None" passes the cull, which looks at position and switches, but yields no part and so no
    // caster entry.
    ASSERT_EQ(2u, casters.size());
    // Picks the entries by renderer, so the test does not depend on the order of the two casters.
    const ShadowCasterData* first = casters[0].node->renderer == &both ? &casters[0] : &casters[1];
    const ShadowCasterData* second = first == &casters[0] ? &casters[1] : &casters[0];
    EXPECT_EQ(&above, static_cast<MeshRenderer*>(second->node->renderer));
    // The parts of all casters share one array, and a caster owns the half-open range from
    // partsStart up to, but not including, partsEnd. Here that is two parts, for slots 1 and 2.
    EXPECT_EQ(2, first->partsEnd - first->partsStart);
    EXPECT_EQ(1, parts[size_t(first->partsStart)].subMeshIndex);
    EXPECT_EQ(2, parts[size_t(first->partsStart + 1)].subMeshIndex);
    EXPECT_EQ(&casting, parts[size_t(first->partsStart)].material);
    // A bit mask with one bit per cascade; 1 means the first cascade only.
    EXPECT_EQ(1u, first->visibleCascades);
    ASSERT_FALSE(bounds.IsEmpty());
    // Both ends at 10 show that only "Both" counts: "None" would stretch the maximum to 12 and
    // "Above" to 20, with a height of 40.
    EXPECT_NEAR(10.0f, bounds.m_Min.z, 1e-4f);
    EXPECT_NEAR(10.0f, bounds.m_Max.z, 1e-4f);
    EXPECT_NEAR(0.0f, bounds.m_Max.y, 1e-4f);
}

TEST_F(ShadowCullingTest, UnderTheCamerasReplacementShaderCastersDrawWithItsSubshaderOfTheirTag)
{
    CombiningGfxDevice device;
    QualityLevel quality(2, 0, 50.0f);
    Camera& camera = MakeForwardCamera();
    Light& light = MakeLight("Sun", kLightKindDirectional, Vector3f(0, 10, 0), kPointingDown);
    // Its first subshader draws "Other" objects, its second "Opaque" ones;
    // both cast.
    Material& replacementMaterial = MakeMaterial(
        "Shader \"Replacement\" { SubShader { Tags { \"RenderType\" = \"Other\" } Pass { Color (1, 1, 1, 1) } "
        "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } Color (0, 0, 0, 1) } } "
        "SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { Color (1, 1, 1, 1) } "
        "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } Color (0, 0, 0, 1) } } }");
    // The material serves only to build the shader and have it cleaned up; the cases need just the
    // shader.
    Shader* replacement = replacementMaterial.GetShader();
    // Neither casts shadows of its own.
    Material& opaque = MakeMaterial(
        "Shader \"Opaque\" { SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { Color (1, 1, 1, 1) } } }");
    Material& untyped = MakeMaterial("Shader \"Untyped\" { SubShader { Pass { Color (1, 1, 1, 1) } } }");
    MeshRenderer& caster = MakeCaster("Caster", Vector3f(0, 0, 10));
    caster.SetMaterialCount(2);
    caster.SetMaterial(0, MaterialReference(opaque.GetInstanceID()));
    caster.SetMaterial(1, MaterialReference(untyped.GetInstanceID()));
    Renderer::UpdateAllPendingRenderers();

    CullOutput results;
    ShadowCullData data;
    SetupShadowCullData(camera, data);
    ShadowCasterNodes nodes;
    // Culled once and reused for all cases, since only the collecting step is given the
    // replacement through cullResults.
    CullShadowCasters(light, data, false, nodes);
    // The first case yields no parts because neither material has a caster pass. With the tag,
    // "Opaque" matches subshader 1, and the untyped slot has no RenderType value to match and is
    // dropped. Without a tag both slots take subshader 0.
    const struct
    {
        const char* name;
        bool replaced;
        bool tagged;
        std::vector<int> subShaders;
        std::vector<Material*> materials;
    } cases[] = {
        {"no replacement", false, false, {}, {}},
        {"replacement matched on RenderType", true, true, {1}, {&opaque}},
        {"replacement without a tag", true, false, {0, 0}, {&opaque, &untyped}},
    };
    for (const auto& c : cases)
    {
        results.replacementShaderID = c.replaced ? replacement->GetInstanceID() : 0;
        results.replacementTagSet = c.tagged;
        results.replacementTagID = c.tagged ? GetShaderTagID("RenderType") : 0;
        // The cull data keeps a pointer, so results must outlive every collect call; it is
        // declared outside the loop.
        data.cullResults = &results;
        MinMaxAABB bounds;
        ShadowTempArray<ShadowCasterData> casters;
        ShadowTempArray<ShadowCasterPart> parts;
        CollectShadowCasters(light, data, nodes, bounds, casters, parts);
        ASSERT_EQ(c.subShaders.size(), parts.size()) << c.name;
        for (size_t i = 0; i < parts.size(); ++i)
        {
            EXPECT_EQ(c.subShaders[i], parts[i].subShaderIndex) << c.name;
            // A part keeps the object's own material even when its shader is the replacement, so
            // both are checked.
            EXPECT_EQ(c.materials[i], parts[i].material) << c.name;
            EXPECT_EQ(replacement, parts[i].shader) << c.name;
        }
    }
}

TEST_F(ShadowCullingTest, TheCasterVolumeOfAPointLightPassesThroughTheLight)
{
    // A unit frustum (clip space is world space): planes x, y, z = ±1.
    Matrix4x4f identity;
    // The identity matrix makes the frustum a cube from -1 to 1 on each axis, so the boxes below
    // can be judged by their coordinates alone.
    identity.SetIdentity();
    Plane planes[6];
    MatrixToFrustumPlanes(identity, planes);
    const bool noSkip[6] = {};
    ShadowCasterVolume volume;
    // A light beyond the right plane: every plane but the right one keeps
    // it inside, and those are moved to pass through it where needed.
    const Vector3f light(3, 0, 0);
    BuildShadowCasterVolume(planes, identity, Vector3f(0, 0, -1), 1.0f, 1.0f, false, light, volume, noSkip);
    ASSERT_GT(volume.count, 0);
    // This box lies past x = 1 but between the light and the frustum, so it can throw a shadow
    // inside. It passes only if the right plane no longer cuts at 1.
    EXPECT_TRUE(IntersectAABBPlanes(AABB(Vector3f(2, 0, 0), Vector3f(0.1f, 0.1f, 0.1f)), volume.planes, volume.count));
    EXPECT_TRUE(IntersectAABBPlanes(AABB(Vector3f(0, 0, 0), Vector3f(0.1f, 0.1f, 0.1f)), volume.planes, volume.count));
    // On the far side of the frustum from the light, a box at x = -3 is cut by the left plane. The
    // box at height 3 is above both the light and the frustum, so the top plane cuts it.
    EXPECT_FALSE(IntersectAABBPlanes(AABB(Vector3f(-3, 0, 0), Vector3f(0.1f, 0.1f, 0.1f)), volume.planes, volume.count));
    EXPECT_FALSE(IntersectAABBPlanes(AABB(Vector3f(2, 3, 0), Vector3f(0.1f, 0.1f, 0.1f)), volume.planes, volume.count));
    // Skipped planes are left out.
    bool skipAll[6] = {true, true, true, true, true, true};
    // The volume from the first call is reused, so a count of zero also shows that building starts
    // afresh instead of adding to old planes.
    BuildShadowCasterVolume(planes, identity, Vector3f(0, 0, -1), 1.0f, 1.0f, false, light, volume, skipAll);
    EXPECT_EQ(0, volume.count);
}

TEST_F(ShadowCullingTest, TheStableFitDropsCascadesWhoseSphereTheCasterCannotReach)
{
    QualityLevel quality(2, 1, 50.0f);
    Camera& camera = MakeForwardCamera();
    ShadowCullData data;
    SetupShadowCullData(camera, data);
    // The light shines down: right is +X, up is world -Z... any axes do;
    // the rotation's first two columns are read.
    Matrix4x4f rotation;
    rotation.SetIdentity();
    // The two spheres are 20 apart along X with radii 2 and 4, and their depth ranges meet at 16,
    // so neither box can belong to both cascades.
    ShadowCascadeInfo cascades[2];
    cascades[0].hasCasters = true;
    cascades[0].sphereCenter = Vector3f(0, 0, 5);
    cascades[0].sphereRadius = 2.0f;
    cascades[0].minViewDistance = 0.3f;
    cascades[0].maxViewDistance = 16.0f;
    cascades[1].hasCasters = true;
    cascades[1].sphereCenter = Vector3f(20, 0, 30);
    cascades[1].sphereRadius = 4.0f;
    cascades[1].minViewDistance = 16.0f;
    cascades[1].maxViewDistance = 50.0f;
    const AABB nearBox(Vector3f(1, 0, 5), Vector3f(0.5f, 0.5f, 0.5f));
    const AABB farBox(Vector3f(19, 0, 30), Vector3f(0.5f, 0.5f, 0.5f));
    ShadowTempArray<ShadowCasterData> casters(2);
    // Casters point at the boxes instead of copying them, so the boxes must outlive this array.
    casters[0].worldAABB = &nearBox;
    casters[1].worldAABB = &farBox;
    CullDirectionalCasters(casters, cascades, 2, rotation, Vector3f(0, 0, 1), data);
    // The masks come from the call: bit 0 for the box 1 away from the first sphere's centre, bit 1
    // (value 2) for the box 1 away from the second's. Seen across the light, each box is 19 from
    // the other centre.
    EXPECT_EQ(1u, casters[0].visibleCascades);
    EXPECT_EQ(2u, casters[1].visibleCascades);

    // The close fit with one cascade leaves every caster as it was.
    QualityLevel close(2, 0, 50.0f);
    // The nested level is destroyed before the outer one, so it first puts back the stable level
    // and then the outer one puts back the original settings. The mask is set by hand to have a
    // known value to compare with.
    casters[0].visibleCascades = 1;
    CullDirectionalCasters(casters, cascades, 1, rotation, Vector3f(0, 0, 1), data);
    EXPECT_EQ(1u, casters[0].visibleCascades);
}
} // namespace
} // namespace CameraTests
