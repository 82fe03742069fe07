#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Support/RegisteredShader.h"
#include "Tests/Terrain/TerrainFixtures.h"
#include "Tests/Terrain/TerrainTestEnvironment.h"

namespace TerrainTests
{
namespace
{
const int kSize = 96;

// Two neighbouring 129 x 129 terrains side by side along x, drawn on the
// ES 2.0 device of headless Mesa over a magenta clear by a camera low over
// the seam looking down at the hills: every pixel is terrain, so a crack
// between patches of different levels, or along the seam, shows magenta.
class TerrainOnMesa : public TerrainTest
{
protected:
    // Hills as a function of the world position, so that the two terrains
    // agree along the seam; errors of two units per level-0 patch size.
    TerrainData& Hills(float originX)
    {
        TerrainData& data = MakeTerrainData();
        Heightmap& map = data.GetHeightmap();
        FillHeightmap(map, 3, Vector3f(1, 40, 1), [originX](int x, int z) {
            const float wx = originX + float(x), wz = float(z);
            return int(16000 + 12000 * std::sin(wx * 0.11f) * std::cos(wz * 0.07f) + 4000 * std::sin(wz * 0.23f));
        });
        dynamic_array<float> errors(size_t(map.GetTotalPatchCount()));
        for (int level = 0; level <= map.GetLevels(); ++level)
            for (int x = 0; x < (1 << (map.GetLevels() - level)); ++x)
                for (int z = 0; z < (1 << (map.GetLevels() - level)); ++z)
                    errors[size_t(map.GetPatchIndex(x, z, level))] = 2.0f * float(1 << level);
        dynamic_array<float> minMax(size_t(2 * map.GetTotalPatchCount()));
        for (size_t i = 0; i < minMax.size(); i += 2)
        {
            minMax[i] = 0;
            minMax[i + 1] = 1;
        }
        const dynamic_array<int16_t> heights(map.GetHeights());
        map.SetData(map.GetWidth(), map.GetWidth(), map.GetLevels(), map.GetScale(), heights, errors, minMax);
        return data;
    }
    static PPtr<TerrainData> Ref(TerrainData& data) { return PPtr<TerrainData>::FromInstanceID(data.GetInstanceID()); }

    // Sets the camera's view, depth testing, no culling, opaque untextured
    // drawing of vertex colours, and clears to magenta.
    static void BeginPicture(GfxDeviceGLES& device, Camera& camera)
    {
        device.SetViewport(0, 0, kSize, kSize);
        device.SetProjectionMatrix(camera.GetProjectionMatrix());
        device.SetViewMatrix(camera.GetWorldToCameraMatrix());
        GfxDepthState depth;
        depth.depthFunc = kFuncLEqual;
        depth.depthWrite = true;
        device.SetDepthState(device.CreateDepthState(depth));
        GfxRasterState noCull;
        noCull.cullMode = kCullOff;
        device.SetRasterState(device.CreateRasterState(noCull));
        device.SetBlendState(device.CreateBlendState(GfxBlendState()), 0.0f);
        CombinerSetup none;
        device.ApplyCombinerStages(none, nullptr, nullptr);
        const float magenta[4] = {1, 0, 1, 1};
        device.Clear(kGfxClearAll, magenta, 1.0f, 0);
    }
    static void SetWorldPosition(GfxDevice& device, const Vector3f& position)
    {
        Matrix4x4f world;
        world.SetTranslate(position);
        device.SetWorldMatrix(world);
    }
    // The magenta pixels of the picture below row kSize / 2 and from it up.
    static std::pair<int, int> MagentaHalves(GfxDevice& device)
    {
        const std::vector<uint8_t> pixels = ReadScreen(device, kSize, kSize);
        std::pair<int, int> halves(0, 0);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const uint8_t* p = &pixels[size_t(4 * (y * kSize + x))];
                if (p[0] == 255 && p[1] == 0 && p[2] == 255)
                    (y < kSize / 2 ? halves.first : halves.second) += 1;
            }
        return halves;
    }

    // Draws both terrains' queued patches over magenta with their stitched
    // strips, or (once a stitched draw built the buffers) every one with the
    // plain grid, and counts the magenta pixels.
    int DrawAndCountMagenta(GfxDeviceGLES& device, Camera& camera, TerrainRenderer* renderers[2], bool plainGrid)
    {
        BeginPicture(device, camera);
        ChannelBindings channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        for (int t = 0; t < 2; ++t)
        {
            SetWorldPosition(device, renderers[t]->GetPosition());
            for (QuadTreeNodeRenderer* patch : renderers[t]->GetQueuedPatches())
            {
                TerrainPatchNode& node = renderers[t]->GetNodes()[size_t(patch->GetNode())];
                if (!plainGrid || node.vbo == nullptr)
                {
                    EXPECT_FALSE(plainGrid) << "no buffer for a plain grid";
                    patch->Render(0, channels);
                    continue;
                }
                Heightmap::UpdatePatchIndices(*node.vbo, node.draw, 15);
                node.flags |= TerrainPatchNode::kIndicesDirty;
                node.vbo->DrawVBO(channels, node.draw.firstIndexByte, node.draw.indexCount,
                                  GfxPrimitiveType(node.draw.topology), node.draw.firstVertex, node.draw.vertexCount);
            }
        }
        const std::pair<int, int> halves = MagentaHalves(device);
        return halves.first + halves.second;
    }
};

TEST_F(TerrainOnMesa, NeighbouringTerrainsOfDifferentLevelsShowNoCrackAlongStitchesOrTheSeam)
{
    HeadlessGL gl(2, kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    GfxDeviceGLES& device = static_cast<GfxDeviceGLES&>(gl.Device());

    TerrainData& left = Hills(0);
    TerrainData& right = Hills(128);
    TerrainRenderer a(Ref(left), Vector3f(0, 0, 0), -1);
    TerrainRenderer b(Ref(right), Vector3f(128, 0, 0), -1);
    a.SetNeighbors(nullptr, nullptr, &b, nullptr);
    b.SetNeighbors(&a, nullptr, nullptr, nullptr);

    // Low over the seam, near the far end of the left terrain, looking
    // along +x and down: the view is all hills, finest by the camera.
    Ardyn::GameObject& viewer = Make("viewer", Vector3f(118, 60, 64), "Camera", static_cast<const char*>(nullptr));
    Camera& camera = Get<Camera>(viewer);
    camera.SetNear(0.3f);
    camera.SetFar(1000);
    camera.SetFieldOfView(50);
    camera.SetAspect(1);
    Quaternionf look;
    EulerToQuaternion(Vector3f(60 * 3.1415927f / 180, 90 * 3.1415927f / 180, 0), look);
    TransformOf(viewer).SetRotation(look);

    TerrainRenderer* renderers[2] = {&a, &b};
    for (TerrainRenderer* r : renderers)
        r->CollectPatchesFrom(TransformOf(viewer).GetPosition(), 6, 0, 1000);
    for (int pass = 0; pass < 2; ++pass)
        for (TerrainRenderer* r : renderers)
            r->BalanceNeighbours();
    for (TerrainRenderer* r : renderers)
        r->RenderPatches(nullptr, 0, false, nullptr);

    // The picture has both terrains, patches of several levels and
    // stitched sides, on both sides of the seam.
    int levels = 0, stitched[2] = {0, 0};
    for (int t = 0; t < 2; ++t)
        for (QuadTreeNodeRenderer* patch : renderers[t]->GetQueuedPatches())
        {
            const TerrainPatchNode& node = renderers[t]->GetNodes()[size_t(patch->GetNode())];
            levels |= 1 << node.level;
            stitched[t] += node.edgeMask != 15 ? 1 : 0;
        }
    EXPECT_GE(__builtin_popcount(unsigned(levels)), 3);
    EXPECT_GT(stitched[0], 0);
    EXPECT_GT(stitched[1], 0);

    EXPECT_EQ(DrawAndCountMagenta(device, camera, renderers, false), 0);
    // The same patches with the plain grid on every side crack.
    EXPECT_GT(DrawAndCountMagenta(device, camera, renderers, true), 0);
    GetSceneIntermediateRenderers().ClearFrom(0);
    a.UnloadVBOs();
    b.UnloadVBOs();
}
// A flat 64 x 64 terrain of 8 x 8 grass patches drawn on the ES 2.0 device
// from the detail renderer's queue, by a camera a little above the grass
// looking across it: the grass (in its vertex colours) covers most of the
// lower half of the picture; 200 units away nothing is queued and the old
// patches are gone.
TEST_F(TerrainOnMesa, AGrassFieldAroundTheCameraIsDrawnAndMovingAwayDropsItsPatches)
{
    HeadlessGL gl(2, kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    GfxDeviceGLES& device = static_cast<GfxDeviceGLES&>(gl.Device());
    RegisteredShader waving{"Shader \"Hidden/TerrainEngine/Details/WavingDoublePass\" { Properties { _MainTex "
                            "(\"M\", 2D) = \"white\" {} } SubShader { Pass { Color (1, 1, 1, 1) } } }"};

    TerrainData& data = MakeTerrainData();
    FillHeightmap(data.GetHeightmap(), 0, Vector3f(4, 10, 4), [](int, int) { return 0; });
    AddGrass(data.GetDetailDatabase(), 8, 4, 12, 2, MakeDetailTexture());

    DetailRenderer renderer(Ref(data), Vector3f(0, 0, 0), -1);
    Ardyn::GameObject& viewer = Make("viewer", Vector3f(32, 2.5f, 20), "Camera", static_cast<const char*>(nullptr));
    Camera& camera = Get<Camera>(viewer);
    camera.SetNear(0.1f);
    camera.SetFar(500);
    camera.SetAspect(1);
    Quaternionf look;
    EulerToQuaternion(Vector3f(15 * 3.1415927f / 180, 0, 0), look);
    TransformOf(viewer).SetRotation(look);

    auto draw = [&]() {
        BeginPicture(device, camera);
        ChannelBindings channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelColor, kVertexCompColor);
        IntermediateRenderers& queued = GetCameraIntermediateRenderers(camera);
        for (int i = 0; i < queued.GetCount(); ++i)
        {
            MeshIntermediateRenderer& mesh = static_cast<MeshIntermediateRenderer&>(queued.GetRenderer(i));
            device.SetWorldMatrix(mesh.GetWorldMatrix());
            EXPECT_NE(mesh.GetMesh(), nullptr);
            mesh.Render(0, channels);
        }
        ClearCameraIntermediateRenderers(camera);
        return MagentaHalves(device);
    };

    renderer.Render(camera, 40, 0, 1);
    ASSERT_GT(renderer.GetQueuedCount(), 0);
    const std::pair<int, int> near = draw();
    // Most of the lower half is grass; the sky above the far grass stays.
    EXPECT_LT(near.first, kSize * kSize / 2 / 10);
    EXPECT_GT(near.second, 0);
    const size_t cached = renderer.GetCache(2).size();
    EXPECT_GT(cached, 0u);

    TransformOf(viewer).SetPosition(Vector3f(232, 2.5f, 20));
    renderer.Render(camera, 40, 0, 1);
    EXPECT_EQ(renderer.GetQueuedCount(), 0);
    for (const auto& [key, entry] : renderer.GetCache(2))
        EXPECT_EQ(entry.x, 7) << "a patch left behind stays cached";
    const std::pair<int, int> away = draw();
    EXPECT_EQ(away.first + away.second, kSize * kSize);
}
} // namespace
} // namespace TerrainTests
