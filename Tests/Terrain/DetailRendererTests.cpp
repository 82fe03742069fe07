/*
 * Checks which detail patches the terrain's detail renderer fetches, caches, shows and queues for
 * a camera, and which shader values it queues with them. Each test builds a flat terrain with
 * Details, places a camera with Viewer and drives the renderer through Frame, then reads the
 * renderer's cache for a render mode and the camera's list of one-frame renderers. That list
 * belongs to the camera and not to the renderer, so it has to be cleared between frames and again
 * before the fixture goes.
 */
#include <cmath>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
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
    TerrainData& Details(int patches = 8, int renderMode = 2, const Vector3f& cellScale = Vector3f(4, 10, 4))
    {
        // With the default cells a patch is 8 units wide (64 / 8), so a camera at 32 stands in
        // patch 4. The render mode also picks the cache the tests read, through GetCache(mode).
        TerrainData& data = MakeTerrainData();
        FillHeightmap(data.GetHeightmap(), 0, cellScale, [](int, int) { return 0; });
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
        // Counts only entries marked visible; the cache also holds patches that were fetched but
        // are too far away to draw.
        int count = 0;
        for (const auto& [key, entry] : renderer.GetCache(mode))
            count += entry.visible ? 1 : 0;
        return count;
    }
    static const float* Vector(const BaseRenderer& queued, const char* name)
    {
        // Null when the renderer has no property block, so callers assert on the result before
        // they index it.
        const RendererPropertyBlock* block = queued.GetCustomProperties();
        return block != nullptr ? block->FindVector(FastPropertyName(name).index) : nullptr;
    }
    // A frame of the renderer for the camera, after the camera drew and
    // cleared what the previous one queued.
    void Frame(DetailRenderer& renderer, Camera& camera, float distance, int layer, float density)
    {
        // Clearing first makes the list hold this call's renderers alone, which the count check
        // below relies on. A camera used for several frames is stored more than once, which only
        // clears its list again in TearDown.
        ClearCameraIntermediateRenderers(camera);
        m_Cameras.push_back(&camera);
        renderer.Render(camera, distance, layer, density);
        EXPECT_EQ(renderer.GetQueuedCount(), int(Queued(camera).size()));
    }
    // What the camera will draw: its one-frame mesh renderers.
    static std::vector<MeshIntermediateRenderer*> Queued(Camera& camera)
    {
        IntermediateRenderers& list = GetCameraIntermediateRenderers(camera);
        std::vector<MeshIntermediateRenderer*> queued;
        // The cast holds because the detail renderer is the only thing these tests let queue on
        // the camera, and it queues mesh renderers.
        for (int i = 0; i < list.GetCount(); ++i)
            queued.push_back(static_cast<MeshIntermediateRenderer*>(&list.GetRenderer(i)));
        return queued;
    }
    void TearDown() override
    {
        // Done before the base TearDown, while the raw camera pointers are still good.
        for (Camera* camera : m_Cameras)
            ClearCameraIntermediateRenderers(*camera);
        TerrainTest::TearDown();
    }

    // Members are built in this order and destroyed in reverse, so the device and the log are in
    // place for the whole life of the shader below.
    CombiningGfxDevice m_Device;
    CapturedLog m_Log;
    RegisteredShader m_Waving{"Shader \"Hidden/TerrainEngine/Details/WavingDoublePass\" { Properties { _MainTex "
                              "(\"M\", 2D) = \"white\" {} } SubShader { Pass { Color (1, 1, 1, 1) } } }"};
    std::vector<Camera*> m_Cameras;
};

TEST_F(DetailRendererTest, MissingShadersFallBackWithOneErrorAndNoPatchesQueueNothing)
{
    // The fixture registers only the waving shader. Mode 1 therefore has to fall back to this one,
    // while mode 2 keeps its own, and the missing shaders give a single message between them.
    RegisteredShader diffuse("Shader \"Diffuse\" { SubShader { Pass { Color (1, 1, 1, 1) } } }");
    TerrainData& data = Details(0);
    DetailRenderer renderer(Ref(data), Vector3f(0, 0, 0), -1);
    EXPECT_EQ(m_Log.Count("Unable to find shaders used for the terrain engine."), 1);
    EXPECT_EQ(renderer.GetMaterial(1)->GetShader(), diffuse.Get());
    EXPECT_EQ(renderer.GetMaterial(2)->GetShader(), m_Waving.Get());
    Camera& camera = Viewer(Vector3f(32, 20, 32));
    Frame(renderer, camera, 20, 0, 1);
    EXPECT_TRUE(Queued(camera).empty());
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_TRUE(renderer.GetCache(mode).empty());
}

TEST_F(DetailRendererTest, PatchesAroundTheCameraAreCachedAndTheOnesLeftBehindDropped)
{
    TerrainData& data = Details();
    DetailRenderer renderer(Ref(data), Vector3f(0, 0, 0), 7);
    Camera& camera = Viewer(Vector3f(32, 3, 32));
    // Reach ceil(10 * 8 / 64) + 1 = 3 patches about patch (4, 4).
    Frame(renderer, camera, 10, 5, 1);
    // Patches 1 to 7 on both axes, all within the terrain's 0 to 7, so nothing is cut off at the
    // border.
    EXPECT_EQ(renderer.GetCache(2).size(), 7u * 7u);
    ASSERT_FALSE(Queued(camera).empty());
    const MeshIntermediateRenderer& queued = *Queued(camera)[0];
    EXPECT_EQ(queued.GetLayer(), 5);
    EXPECT_EQ(queued.GetLightmapIndexSigned(), 7);
    EXPECT_FALSE(queued.GetCastShadows());
    EXPECT_TRUE(queued.GetReceiveShadows());
    EXPECT_EQ(queued.GetMaterial(0).GetInstanceID(), renderer.GetMaterial(2)->GetInstanceID());
    EXPECT_EQ(queued.GetStoredSubset(), 0);
    // The stored hash must match the block as queued, so the properties may not change after it is
    // taken.
    EXPECT_EQ(queued.GetCustomPropertiesHash(), queued.GetCustomProperties()->ComputeHash());
    // Drawn at the terrain's place with one of the cached meshes.
    bool cached = false;
    for (const auto& [key, entry] : renderer.GetCache(2))
        for (Mesh* mesh : entry.meshes)
            cached = cached || mesh == queued.GetMesh();
    EXPECT_TRUE(cached);
    const float* wave = Vector(queued, "_WaveAndDistance");
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave[1], 0.5f * 0.4f);
    EXPECT_FLOAT_EQ(wave[2], 0.5f * 6);
    // The square of the draw distance, 10 * 10; the camera position's fourth value below is its
    // inverse, 1 / 100.
    EXPECT_FLOAT_EQ(wave[3], 100);
    const float* position = Vector(queued, "_CameraPosition");
    EXPECT_FLOAT_EQ(position[3], 0.01f);
    // Far patches are fetched (cached) but not visible.
    EXPECT_LT(Visible(renderer, 2), int(renderer.GetCache(2).size()));
    // Entries are keyed by x + z * 8, so this is patch (4, 4) under key 36. The pointer is kept
    // only for comparison: the same mesh after a second frame shows that the patch was not built
    // again.
    Mesh* kept = renderer.GetCache(2).at(4 + 4 * 8).meshes.at(0);

    Frame(renderer, camera, 10, 5, 1);
    EXPECT_EQ(renderer.GetCache(2).at(4 + 4 * 8).meshes.at(0), kept);
    // 200 units away the old patches are not fetched and go.
    TransformOf(*camera.GetGameObject()).SetPosition(Vector3f(232, 3, 32));
    // x 232 falls at patch 29 (232 * 8 / 64), and a reach of 3 gives 26 to 32, which clamps to
    // column 7.
    Frame(renderer, camera, 10, 5, 1);
    EXPECT_EQ(renderer.GetCache(2).count(4 + 4 * 8), 0u);
    // Nothing of the dropped patches is queued.
    EXPECT_TRUE(Queued(camera).empty());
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
    Frame(renderer, camera, 0, 0, 1);
    // The reach is ceil(0) + 1 = 1, so the 3 x 3 patches about patch (4, 4) are fetched even at
    // distance 0.
    EXPECT_EQ(renderer.GetCache(2).size(), 9u);
    // The patch (4, 4) mesh holds the camera position at most; none beyond.
    EXPECT_LE(Visible(renderer, 2), 1);
}

TEST_F(DetailRendererTest, OutOfRangeDistancesPositionsAndSizesFetchOnlyPatchesOnTheTerrain)
{
    const float nan = std::nanf("");
    // A camera at 1e12 falls at patch 1.25e11, too large for a 32-bit int, so the range has to be
    // limited before it becomes an index. Such a camera gets one border column of 7 rows (z 32,
    // reach 3: rows 1 to 7). An endless reach gets all 8 * 8 = 64 patches, and NaN gets none.
    const struct
    {
        const char* name;
        Vector3f camera;
        float distance;
        bool flat;
        // Patches fetched, and the column they must all lie in (-1: any).
        size_t fetched;
        int column;
    } cases[] = {
        {"camera far along x", Vector3f(1e12f, 3, 32), 10, false, 7, 7},
        {"camera far behind x", Vector3f(-1e12f, 3, 32), 10, false, 7, 0},
        {"huge distance", Vector3f(32, 3, 32), 1e30f, false, 64, -1},
        {"infinite distance", Vector3f(32, 3, 32), INFINITY, false, 64, -1},
        {"NaN distance", Vector3f(32, 3, 32), nan, false, 0, -1},
        {"NaN camera", Vector3f(nan, 3, 32), 10, false, 0, -1},
        {"terrain of no size", Vector3f(32, 3, 32), 10, true, 0, -1},
    };
    for (const auto& c : cases)
    {
        // Cells 0 wide make a terrain 0 wide, so that a position cannot be divided by its size.
        TerrainData& data = c.flat ? Details(8, 2, Vector3f(0, 10, 0)) : Details();
        DetailRenderer renderer(Ref(data), Vector3f(0, 0, 0), -1);
        Camera& camera = Viewer(c.camera);
        Frame(renderer, camera, c.distance, 0, 1);
        EXPECT_EQ(renderer.GetCache(2).size(), c.fetched) << c.name;
        for (const auto& [key, entry] : renderer.GetCache(2))
            EXPECT_TRUE(c.column < 0 || entry.x == c.column) << c.name << " patch x " << entry.x;
        if (c.fetched == 0)
        {
            EXPECT_TRUE(Queued(camera).empty()) << c.name;
        }
    }
}

TEST_F(DetailRendererTest, DensityIsClampedAndVertexLitDetailsDoNotWave)
{
    TerrainData& data = Details(8, 1);
    // Has to be registered before the renderers below, which look up their shaders as they are
    // constructed.
    RegisteredShader lit("Shader \"Hidden/TerrainEngine/Details/Vertexlit\" { SubShader { Pass { Color (1, 1, 1, 1) "
                         "} } }");
    // Each renderer has its own cache, so the three densities cannot reuse one another's meshes
    // for the same patch.
    DetailRenderer full(Ref(data), Vector3f(0, 0, 0), -1);
    DetailRenderer over(Ref(data), Vector3f(0, 0, 0), -1);
    DetailRenderer none(Ref(data), Vector3f(0, 0, 0), -1);
    Camera& camera = Viewer(Vector3f(32, 3, 32));
    Frame(full, camera, 10, 0, 1);
    Frame(over, camera, 10, 0, 2);
    Frame(none, camera, 10, 0, -1);
    const DetailRenderer::CacheEntry& a = full.GetCache(1).at(4 + 4 * 8);
    const DetailRenderer::CacheEntry& b = over.GetCache(1).at(4 + 4 * 8);
    ASSERT_EQ(a.meshes.size(), 1u);
    ASSERT_EQ(b.meshes.size(), 1u);
    // Density 2 must build as many vertices as density 1, and density -1 must leave a cached entry
    // marked empty.
    EXPECT_EQ(a.meshes[0]->GetVertexCount(), b.meshes[0]->GetVertexCount());
    EXPECT_TRUE(none.GetCache(1).at(4 + 4 * 8).empty);
    ClearCameraIntermediateRenderers(camera);
    // The last Frame was for the renderer with no density, so the full one renders again to put
    // its own meshes in the list.
    full.Render(camera, 10, 0, 1);
    ASSERT_FALSE(Queued(camera).empty());
    ASSERT_NE(Vector(*Queued(camera)[0], "_WaveAndDistance"), nullptr);
    EXPECT_EQ(Vector(*Queued(camera)[0], "_WaveAndDistance")[2], 0);
}

TEST_F(DetailRendererTest, TheWavePhaseAdvancesByDeltaTimeTimesStrength)
{
    TerrainData& data = Details();
    DetailRenderer renderer(Ref(data), Vector3f(0, 0, 0), -1);
    Camera& camera = Viewer(Vector3f(32, 20, 32));
    TestSupport::ScriptedClock::Advance(0.25);
    GetTimeManager().Update();
    // Read back from the time manager rather than taken as 0.25, so the test does not depend on
    // how the manager turns the clock step into a delta.
    const float delta = GetTimeManager().GetDeltaTime();
    Frame(renderer, camera, 10, 0, 1);
    EXPECT_FLOAT_EQ(renderer.GetWavePhase(), delta * 0.5f * 0.05f);
    Frame(renderer, camera, 10, 0, 1);
    // Time is not updated between the two frames, so the same delta is added twice: a delta of
    // 0.25 would give 0.00625 and then 0.0125.
    EXPECT_FLOAT_EQ(renderer.GetWavePhase(), 2 * delta * 0.5f * 0.05f);
    EXPECT_EQ(renderer.GetFrame(), 2);
}
} // namespace
} // namespace TerrainTests
