#include <cmath>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/CombiningGfxDevice.h"
#include "Tests/Support/RegisteredShader.h"
#include "Tests/Support/ScriptedClock.h"
#include "Tests/Terrain/TerrainFixtures.h"
#include "Tests/Terrain/TerrainTestEnvironment.h"

namespace TerrainTests
{
namespace
{
class DetailRendererTest : public TerrainTest
{
protected:
    // A 64 x 64 terrain of 8 x 8 detail patches of 4 x 4 cells; every cell
    // of every patch holds two objects of a waving-grass quad prototype.
    TerrainData& Details(int patches = 8, int renderMode = 2)
    {
        TerrainData& data = MakeTerrainData();
        FillHeightmap(data.GetHeightmap(), 0, Vector3f(4, 10, 4), [](int, int) { return 0; });
        AddGrass(data.GetDetailDatabase(), patches, 4, 2, renderMode, MakeDetailTexture());
        return data;
    }
    static PPtr<TerrainData> Ref(TerrainData& data) { return PPtr<TerrainData>::FromInstanceID(data.GetInstanceID()); }
    // A camera at the point looking down.
    Camera& Viewer(const Vector3f& position)
    {
        Ardyn::GameObject& object = Make("viewer", position, "Camera", static_cast<const char*>(nullptr));
        TransformOf(object).SetRotation(Quaternionf(0.7071068f, 0, 0, 0.7071068f));
        return Get<Camera>(object);
    }
    static int Visible(const DetailRenderer& renderer, int mode)
    {
        int count = 0;
        for (const auto& [key, entry] : renderer.GetCache(mode))
            count += entry.visible ? 1 : 0;
        return count;
    }
    static const float* Vector(const DetailRenderer::QueuedMesh& queued, const char* name)
    {
        return queued.properties.FindVector(FastPropertyName(name).index);
    }

    CombiningGfxDevice m_Device;
    CapturedLog m_Log;
    RegisteredShader m_Waving{"Shader \"Hidden/TerrainEngine/Details/WavingDoublePass\" { Properties { _MainTex "
                              "(\"M\", 2D) = \"white\" {} } SubShader { Pass { Color (1, 1, 1, 1) } } }"};
};

TEST_F(DetailRendererTest, MissingShadersFallBackWithOneErrorAndNoPatchesQueueNothing)
{
    RegisteredShader diffuse("Shader \"Diffuse\" { SubShader { Pass { Color (1, 1, 1, 1) } } }");
    TerrainData& data = Details(0);
    DetailRenderer renderer(Ref(data), Vector3f(0, 0, 0), -1);
    EXPECT_EQ(m_Log.Count("Unable to find shaders used for the terrain engine."), 1);
    EXPECT_EQ(renderer.GetMaterial(1)->GetShader(), diffuse.Get());
    EXPECT_EQ(renderer.GetMaterial(2)->GetShader(), m_Waving.Get());
    renderer.Render(Viewer(Vector3f(32, 20, 32)), 20, 0, 1);
    EXPECT_TRUE(renderer.GetQueuedMeshes().empty());
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_TRUE(renderer.GetCache(mode).empty());
}

TEST_F(DetailRendererTest, PatchesAroundTheCameraAreCachedAndTheOnesLeftBehindDropped)
{
    TerrainData& data = Details();
    DetailRenderer renderer(Ref(data), Vector3f(0, 0, 0), 7);
    Camera& camera = Viewer(Vector3f(32, 3, 32));
    // Reach ceil(10 * 8 / 64) + 1 = 3 patches about patch (4, 4).
    renderer.Render(camera, 10, 5, 1);
    EXPECT_EQ(renderer.GetCache(2).size(), 7u * 7u);
    ASSERT_FALSE(renderer.GetQueuedMeshes().empty());
    const DetailRenderer::QueuedMesh& queued = renderer.GetQueuedMeshes()[0];
    EXPECT_EQ(queued.layer, 5);
    EXPECT_EQ(queued.lightmapIndex, 7);
    EXPECT_FALSE(queued.castShadows);
    EXPECT_TRUE(queued.receiveShadows);
    EXPECT_EQ(queued.material, renderer.GetMaterial(2));
    const float* wave = Vector(queued, "_WaveAndDistance");
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave[1], 0.5f * 0.4f);
    EXPECT_FLOAT_EQ(wave[2], 0.5f * 6);
    EXPECT_FLOAT_EQ(wave[3], 100);
    const float* position = Vector(queued, "_CameraPosition");
    EXPECT_FLOAT_EQ(position[3], 0.01f);
    // Far patches are fetched (cached) but not visible.
    EXPECT_LT(Visible(renderer, 2), int(renderer.GetCache(2).size()));
    Mesh* kept = renderer.GetCache(2).at(4 + 4 * 8).meshes.at(0);

    renderer.Render(camera, 10, 5, 1);
    EXPECT_EQ(renderer.GetCache(2).at(4 + 4 * 8).meshes.at(0), kept);
    // 200 units away the old patches are not fetched and go.
    TransformOf(*camera.GetGameObject()).SetPosition(Vector3f(232, 3, 32));
    renderer.Render(camera, 10, 5, 1);
    EXPECT_EQ(renderer.GetCache(2).count(4 + 4 * 8), 0u);
    // Nothing of the dropped patches is queued.
    EXPECT_TRUE(renderer.GetQueuedMeshes().empty());
    // Only the clamped border column is visited, and none of it is near.
    for (const auto& [key, entry] : renderer.GetCache(2))
        EXPECT_EQ(entry.x, 7);
    EXPECT_EQ(Visible(renderer, 2), 0);
}

TEST_F(DetailRendererTest, AZeroDistanceDrawsOnlyMeshesAroundTheCamera)
{
    TerrainData& data = Details();
    DetailRenderer renderer(Ref(data), Vector3f(0, 0, 0), -1);
    Camera& camera = Viewer(Vector3f(36, 0.5f, 36));
    renderer.Render(camera, 0, 0, 1);
    EXPECT_EQ(renderer.GetCache(2).size(), 9u);
    // The patch (4, 4) mesh holds the camera position at most; none beyond.
    EXPECT_LE(Visible(renderer, 2), 1);
}

TEST_F(DetailRendererTest, DensityIsClampedAndVertexLitDetailsDoNotWave)
{
    TerrainData& data = Details(8, 1);
    RegisteredShader lit("Shader \"Hidden/TerrainEngine/Details/Vertexlit\" { SubShader { Pass { Color (1, 1, 1, 1) "
                         "} } }");
    DetailRenderer full(Ref(data), Vector3f(0, 0, 0), -1);
    DetailRenderer over(Ref(data), Vector3f(0, 0, 0), -1);
    DetailRenderer none(Ref(data), Vector3f(0, 0, 0), -1);
    Camera& camera = Viewer(Vector3f(32, 3, 32));
    full.Render(camera, 10, 0, 1);
    over.Render(camera, 10, 0, 2);
    none.Render(camera, 10, 0, -1);
    const DetailRenderer::CacheEntry& a = full.GetCache(1).at(4 + 4 * 8);
    const DetailRenderer::CacheEntry& b = over.GetCache(1).at(4 + 4 * 8);
    ASSERT_EQ(a.meshes.size(), 1u);
    ASSERT_EQ(b.meshes.size(), 1u);
    EXPECT_EQ(a.meshes[0]->GetVertexCount(), b.meshes[0]->GetVertexCount());
    EXPECT_TRUE(none.GetCache(1).at(4 + 4 * 8).empty);
    ASSERT_FALSE(full.GetQueuedMeshes().empty());
    EXPECT_EQ(Vector(full.GetQueuedMeshes()[0], "_WaveAndDistance")[2], 0);
}

TEST_F(DetailRendererTest, TheWavePhaseAdvancesByDeltaTimeTimesStrength)
{
    TerrainData& data = Details();
    DetailRenderer renderer(Ref(data), Vector3f(0, 0, 0), -1);
    Camera& camera = Viewer(Vector3f(32, 20, 32));
    TestSupport::ScriptedClock::Advance(0.25);
    GetTimeManager().Update();
    const float delta = GetTimeManager().GetDeltaTime();
    renderer.Render(camera, 10, 0, 1);
    EXPECT_FLOAT_EQ(renderer.GetWavePhase(), delta * 0.5f * 0.05f);
    renderer.Render(camera, 10, 0, 1);
    EXPECT_FLOAT_EQ(renderer.GetWavePhase(), 2 * delta * 0.5f * 0.05f);
    EXPECT_EQ(renderer.GetFrame(), 2);
}
} // namespace
} // namespace TerrainTests
