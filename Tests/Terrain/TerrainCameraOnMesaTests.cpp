// Placed terrains drawn end to end by a camera of the camera list on the
// ES 2.0 and ES 3.0 devices of headless Mesa, with the engine's terrain and
// tree shaders from the content folder: the camera's culling prepares the
// terrain, its patches and billboards are the camera's one-frame renderers
// and its mesh trees the culling's terrain group. The clear is magenta.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces/ITerrainManager.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreeImposters.h"
#include "Runtime/Terrain/TreePartition.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/Support/RegisteredShader.h"
#include "Tests/Support/ScriptedClock.h"
#include "Tests/Terrain/TerrainFixtures.h"
#include "Tests/Terrain/TerrainTestEnvironment.h"

namespace TerrainTests
{
namespace
{
const int kSize = 96;

std::string ShaderFile(const char* name)
{
    std::ifstream in(std::string(ARDYN_CONTENT_FOLDER) + "/Shaders/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

enum Colour
{
    kMagenta,
    kRed,
    kBlue,
    kYellow,
    kGreen,
    kOther
};

Colour Classify(const uint8_t* p)
{
    auto near = [p](int r, int g, int b)
    { return std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40; };
    if (near(255, 0, 255))
        return kMagenta;
    if (near(255, 0, 0))
        return kRed;
    if (near(0, 0, 255))
        return kBlue;
    if (near(255, 255, 0))
        return kYellow;
    if (near(0, 255, 0))
        return kGreen;
    return kOther;
}

class TerrainCameraOnMesa : public TerrainTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        if (!m_GL.IsReady())
            GTEST_SKIP() << "no OpenGL ES context through EGL";
        ASSERT_NE(GetITerrainManager(), nullptr);
        GetScreenManager().SetScreenSize(kSize, kSize);
        GetCameraList().SetWindowRect(Rectf(0, 0, kSize, kSize));
    }
    // The shaders of the parts a placed terrain draws, registered when it is
    // placed, in an order that has each dependency before the shader naming
    // it (the splat map's base map is drawn with "Diffuse", a tree's
    // billboard with the tree imposter). A test compiles only what it
    // draws: each shader's programs are compiled anew in every test
    // process, and the nine together took most of a test's time.
    void RegisterShaders(int drawParts)
    {
        struct PartShader
        {
            int parts;
            const char* file;
        };
        static const PartShader kShaders[] = {
            {PlacedTerrain::kDrawHeightmap, "Normal-Diffuse.shader"},
            {PlacedTerrain::kDrawHeightmap, "TerrainEngine-Splatmap-AddPass.shader"},
            {PlacedTerrain::kDrawHeightmap, "TerrainEngine-Splatmap-FirstPass.shader"},
            {PlacedTerrain::kDrawTrees, "Nature-TreeImposter.shader"},
            {PlacedTerrain::kDrawTrees, "Nature-TreeUnlit.shader"},
            {PlacedTerrain::kDrawTrees, "TerrainEngine-BillboardTree.shader"},
            {PlacedTerrain::kDrawDetails, "TerrainEngine-Details-WavingDoublePass.shader"},
            {PlacedTerrain::kDrawDetails, "TerrainEngine-Details-BillboardWavingDoublePass.shader"},
            {PlacedTerrain::kDrawDetails, "TerrainEngine-Details-Vertexlit.shader"}};
        for (const PartShader& shader : kShaders)
        {
            if ((shader.parts & drawParts) == 0)
                continue;
            const std::string text = ShaderFile(shader.file);
            ASSERT_FALSE(text.empty()) << shader.file;
            m_Shaders.emplace_back(text.c_str());
            ASSERT_TRUE(m_Shaders.back().Parsed()) << shader.file;
            ASSERT_TRUE(m_Shaders.back().Get()->IsSupported()) << shader.file;
        }
    }
    void TearDown() override
    {
        if (m_LightmapSettings != nullptr)
        {
            m_LightmapSettings->SetLightmaps(m_SavedLightmaps);
            m_LightmapSettings->SetLightmapsMode(m_SavedLightmapsMode);
            if (m_MadeLightmapSettings)
                SetManagerByIndex(kLightmapSettingsSlot, nullptr);
        }
        // The terrain's renderers (and their materials) go before the
        // shaders do.
        if (m_Placed.terrainData.GetInstanceID() != 0)
            GetITerrainManager()->RemovePlacedTerrain(m_Placed);
        m_Placed.FlushRenderers();
        TerrainTest::TearDown();
    }
    Shader* FindShader(const char* name)
    {
        for (RegisteredShader& shader : m_Shaders)
            if (shader.Get()->GetName() == std::string(name))
                return shader.Get();
        ADD_FAILURE() << name;
        return nullptr;
    }

    // An RGBA32 texture of w x h pixels, without mip maps, point-filtered.
    Texture2D& Texture(int width, int height, const std::function<ColorRGBA32(int, int)>& pixel)
    {
        Texture2D& texture = MakeObject<Texture2D>();
        EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1));
        FillRGBA32(texture, pixel);
        texture.SetFilterMode(kTexFilterNearest);
        texture.SetWrapMode(kTexWrapRepeat);
        texture.Apply(false, false);
        return texture;
    }

    // One splat of the texture tiled every 8 units over the whole terrain,
    // on 16 x 16 alpha and base maps.
    SplatDatabase& OneSplat(TerrainData& data, Texture2D& texture)
    {
        SplatDatabase& splats = data.GetSplatDatabase();
        SplatPrototype splat;
        splat.texture = PPtr<Texture2D>::FromInstanceID(texture.GetInstanceID());
        splat.tileSize = Vector2f(8, 8);
        splats.GetSplatPrototypes().push_back(splat);
        splats.SetAlphamapResolution(16);
        splats.SetBaseMapResolution(16);
        splats.Init(0);
        splats.RecalculateBasemap(true);
        return splats;
    }

    // A flat placed terrain of the heightmap drawing the parts.
    TerrainData& Place(int levels, const Vector3f& scale, int drawParts)
    {
        RegisterShaders(drawParts);
        TerrainData& data = MakeTerrainData();
        FillHeightmap(data.GetHeightmap(), levels, scale, [](int, int) { return 0; });
        // Errors that grow with the level, so that the patches get coarser
        // away from the camera.
        Heightmap& map = data.GetHeightmap();
        dynamic_array<float> errors(size_t(map.GetTotalPatchCount()));
        for (int level = 0; level <= map.GetLevels(); ++level)
            for (int x = 0; x < (1 << (map.GetLevels() - level)); ++x)
                for (int z = 0; z < (1 << (map.GetLevels() - level)); ++z)
                    errors[size_t(map.GetPatchIndex(x, z, level))] = 0.5f * float(1 << level);
        const dynamic_array<int16_t> heights(map.GetHeights());
        const dynamic_array<float> minMax(map.GetMinMaxPatchHeights());
        map.SetData(map.GetWidth(), map.GetWidth(), map.GetLevels(), map.GetScale(), heights, errors, minMax);
        Ardyn::GameObject& object = MakeEmpty("terrain", Vector3f(0, 0, 0));
        m_Placed.terrainData = PPtr<TerrainData>::FromInstanceID(data.GetInstanceID());
        m_Placed.gameObject = &object;
        m_Placed.drawParts = drawParts;
        GetITerrainManager()->AddPlacedTerrain(m_Placed);
        return data;
    }

    Camera& Viewer(const Vector3f& position, float pitchDegrees)
    {
        Ardyn::GameObject& eye = Make("viewer", position, "Camera", static_cast<const char*>(nullptr));
        Quaternionf look;
        EulerToQuaternion(Vector3f(pitchDegrees * 3.1415927f / 180, 0, 0), look);
        TransformOf(eye).SetRotation(look);
        Camera& camera = Get<Camera>(eye);
        camera.SetNear(0.3f);
        camera.SetFar(2000);
        camera.SetFieldOfView(60);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(1, 0, 1, 1));
        return camera;
    }

    // A white directional light shining straight down.
    Light& Sun(float intensity)
    {
        Ardyn::GameObject& object = Make("sun", Vector3f(0, 100, 0), "Light", static_cast<const char*>(nullptr));
        Quaternionf down;
        EulerToQuaternion(Vector3f(3.1415927f / 2, 0, 0), down);
        TransformOf(object).SetRotation(down);
        Light& light = Get<Light>(object);
        light.SetType(kLightKindDirectional);
        light.SetColor(ColorRGBAf(1, 1, 1, 1));
        light.SetIntensity(intensity);
        return light;
    }

    // A field of green grass of the render mode drawn under a sun straight
    // down, then 60 degrees from it: each grass pixel's light halves.
    void ExpectGrassLitBySun(int mode)
    {
        TerrainData& data = Place(0, Vector3f(4, 10, 4), PlacedTerrain::kDrawDetails);
        m_Placed.detailDistance = 40;
        Texture2D& white = Texture(4, 4, [](int, int) { return ColorRGBA32(255, 255, 255, 255); });
        DetailDatabase& details = data.GetDetailDatabase();
        AddGrass(details, 8, 4, 12, mode, white);
        details.GetDetailPrototypes()[0].healthyColor = details.GetDetailPrototypes()[0].dryColor =
            ColorRGBAf(0, 1, 0, 1);
        Camera& camera = Viewer(Vector3f(32, 2.5f, 20), 15);
        Light& sun = Sun(0.5f);
        // Each frame moves the wave on by the frame's time: 20 ms here,
        // whatever time step an earlier test left behind.
        for (int step = 0; step < 2; ++step)
        {
            TestSupport::ScriptedClock::Advance(0.02);
            GetTimeManager().Update();
        }
        const std::vector<uint8_t> overhead = DrawFrame();
        Quaternionf slant;
        EulerToQuaternion(Vector3f(3.1415927f / 6, 0, 0), slant);
        TransformOf(*sun.GetGameObject()).SetRotation(slant);
        ASSERT_NEAR(0.5f, -sun.GetWorldForward().y, 0.01f);
        const std::vector<uint8_t> slanted = DrawFrame();
        int grass = 0, off = 0;
        for (size_t i = 0; i < overhead.size(); i += 4)
            if (overhead[i + 1] > 100 && overhead[i] < 100 && overhead[i + 2] < 100)
            {
                ++grass;
                off += std::abs(int(slanted[i + 1]) - int(overhead[i + 1]) / 2) > 3 ? 1 : 0;
            }
        EXPECT_GT(grass, kSize * kSize / 4);
        // The wave moves on between the frames: a few edge pixels show
        // another blade.
        EXPECT_LE(off, grass / 100);
        ClearCameraIntermediateRenderers(camera);
    }

    // One tree on a 1000 x 1000 terrain (trees drawn alone): a green quad
    // 20 wide and 40 high facing -z at (500, 0, 800), a mesh up to 50 from
    // the camera, a billboard beyond.
    void PlaceQuadTree()
    {
        TerrainData& data = Place(0, Vector3f(62.5f, 1, 62.5f), PlacedTerrain::kDrawTrees);
        m_Placed.billboardDistance = 50;
        m_Placed.crossFadeLength = 5;
        m_Placed.treeDistance = 2000;

        Mesh& mesh = static_cast<Mesh&>(MakeObject(ClassID::Mesh));
        const Vector3f vertices[4] = {{-10, 0, 0}, {10, 0, 0}, {-10, 40, 0}, {10, 40, 0}};
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        // Facing the camera, which looks along +z.
        const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        const uint32_t quad[6] = {0, 2, 1, 1, 2, 3};
        mesh.SetVertices(vertices, 4);
        mesh.SetNormals(normals, 4);
        mesh.SetUV(0, uvs, 4);
        mesh.SetIndices(quad, 6, 0, kPrimitiveTriangles);
        mesh.RecalculateBounds();
        Material& source = *Material::CreateMaterial(FindShader("Nature/Tree Unlit"), 0);
        Own(source);
        source.SetColor(FastPropertyName("_Color"), ColorRGBAf(0, 1, 0, 1));
        source.SetTexture(FastPropertyName("_MainTex"),
                          &Texture(1, 1, [](int, int) { return ColorRGBA32(255, 255, 255, 255); }));

        TreeDatabase& trees = data.GetTreeDatabase();
        TreeDatabase::Prototype& prototype = trees.GetPrototypes().emplace_back();
        prototype.mesh = PPtr<Mesh>::FromInstanceID(mesh.GetInstanceID());
        prototype.materials.push_back(Material::CreateMaterialCopy(source, 13));
        // The imposter copy draws with the tree shader's billboard shader, as
        // the tree database makes it.
        Material* imposter = Material::CreateMaterialCopy(source, 13);
        imposter->SetShader(FindShader("Nature/Tree Unlit")->GetDependency("BillboardShader"));
        EXPECT_EQ(imposter->GetShader(), FindShader("Hidden/Nature/Tree Imposter"));
        prototype.imposterMaterials.push_back(imposter);
        prototype.materialColors.push_back(ColorRGBAf(0, 1, 0, 1));
        prototype.halfOverCutoff.push_back(1);
        prototype.bounds = mesh.GetBounds();
        prototype.treeHeight = 40;
        prototype.treeTop = 40;
        prototype.treeWidth = 19;
        prototype.treeAspectRatio = 19.0f / 40;
        TreeInstance tree;
        tree.position = Vector3f(0.5f, 0, 0.8f);
        tree.widthScale = tree.heightScale = 1;
        tree.color = tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
        trees.GetInstances().push_back(tree);
    }

    // One frame of the on-screen cameras; the picture, bottom row first.
    std::vector<uint8_t> DrawFrame()
    {
        GfxDevice& device = m_GL.Device();
        device.BeginFrame();
        GetCameraList().RenderOnScreenCameras();
        device.EndFrame();
        return ReadScreen(device, kSize, kSize);
    }
    static Colour At(const std::vector<uint8_t>& picture, int x, int y)
    {
        return Classify(&picture[(size_t(y) * kSize + size_t(x)) * 4]);
    }
    // The colours of rows [first, last).
    static std::vector<int> Count(const std::vector<uint8_t>& picture, int first, int last)
    {
        std::vector<int> counts(kOther + 1, 0);
        for (int y = first; y < last; ++y)
            for (int x = 0; x < kSize; ++x)
                ++counts[size_t(At(picture, x, y))];
        return counts;
    }

    // The level's one lightmap is a uniform RGBM orange: (255, 128, 64)
    // with alpha 32, which reads as (1.0, 0.5, 0.25) times 32 * 8 / 255; the
    // light it gives per channel.
    std::array<float, 3> UseOrangeLightmap()
    {
        m_LightmapSettings = GetLightmapSettingsPtr();
        m_MadeLightmapSettings = m_LightmapSettings == nullptr;
        if (m_MadeLightmapSettings)
        {
            m_LightmapSettings = &MakeObject<LightmapSettings>();
            SetManagerByIndex(kLightmapSettingsSlot, m_LightmapSettings);
        }
        m_SavedLightmaps = m_LightmapSettings->GetLightmaps();
        m_SavedLightmapsMode = m_LightmapSettings->GetLightmapsMode();
        Texture2D& baked = Texture(2, 2, [](int, int) { return ColorRGBA32(255, 128, 64, 32); });
        LightmapSettings::Lightmaps lightmaps(1);
        lightmaps[0].lightmap = PPtr<Texture2D>::FromInstanceID(baked.GetInstanceID());
        m_LightmapSettings->SetLightmapsMode(LightmapSettings::kSingleLightmapsMode);
        m_LightmapSettings->SetLightmaps(lightmaps);
        const float scale = 32 * 8 / 255.0f;
        return {255 / 255.0f * scale, 128 / 255.0f * scale, 64 / 255.0f * scale};
    }

    HeadlessGL m_GL{GetParam(), kSize, kSize};
    LightmapSettings* m_LightmapSettings = nullptr;
    bool m_MadeLightmapSettings = false;
    LightmapSettings::Lightmaps m_SavedLightmaps;
    int m_SavedLightmapsMode = 0;
    std::list<RegisteredShader> m_Shaders;
    PlacedTerrain m_Placed;
};

// A 512 x 512 flat terrain with one splat, a red and blue checker tiled
// every 8 units, and a yellow base map, seen from 30 units up looking down
// across it: the near ground shows the checker, the ground beyond the base
// map distance the base map; with the base map distance beyond the terrain
// the far ground shows the checker too.
TEST_P(TerrainCameraOnMesa, NearPatchesShowTheSplatColoursAndFarOnesTheBaseMap)
{
    TerrainData& data =
        Place(3, Vector3f(4, 1, 4), PlacedTerrain::kDrawHeightmap | PlacedTerrain::kDrawDetails);
    Texture2D& checker =
        Texture(2, 2,
                [](int x, int y)
                { return (x + y) % 2 == 0 ? ColorRGBA32(255, 0, 0, 255) : ColorRGBA32(0, 0, 255, 255); });
    SplatDatabase& splats = OneSplat(data, checker);
    ASSERT_NE(splats.GetBasemap(), nullptr);
    // The base map painted a colour no splat has, to see where it is drawn.
    FillTextureWithColor(*splats.GetBasemap(), ColorRGBAf(1, 1, 0, 1));
    m_Placed.baseMapDistance = 120;
    m_Placed.pixelError = 1;

    Camera& camera = Viewer(Vector3f(256, 30, 10), 20);
    // The splat and base-map shaders are lit: a sun straight down at half
    // intensity (lights count double) shows the flat ground in its own
    // colours.
    Sun(0.5f);
    const std::vector<uint8_t> picture = DrawFrame();
    // The picture is ground up to the terrain's far edge, sky above it.
    const std::vector<int> bottom = Count(picture, 0, 12);
    EXPECT_GT(bottom[kRed], 100);
    EXPECT_GT(bottom[kBlue], 100);
    EXPECT_EQ(bottom[kYellow], 0);
    EXPECT_EQ(bottom[kMagenta], 0);
    int horizon = 0;
    while (horizon < kSize && At(picture, kSize / 2, horizon) != kMagenta)
        ++horizon;
    ASSERT_GT(horizon, 30);
    ASSERT_LT(horizon, kSize);
    const std::vector<int> far = Count(picture, horizon - 6, horizon - 1);
    EXPECT_GT(far[kYellow], 4 * kSize);
    EXPECT_EQ(far[kRed] + far[kBlue], 0);
    // No crack anywhere in the ground.
    EXPECT_EQ(Count(picture, 0, horizon - 1)[kMagenta], 0);

    m_Placed.baseMapDistance = 10000;
    const std::vector<uint8_t> splatsOnly = DrawFrame();
    EXPECT_EQ(Count(splatsOnly, 0, kSize)[kYellow], 0);
    const std::vector<int> farSplats = Count(splatsOnly, horizon - 6, horizon - 1);
    EXPECT_GT(farSplats[kRed] + farSplats[kBlue], 4 * kSize);
    ClearCameraIntermediateRenderers(camera);
}

// A flat terrain of one light grey splat under a slanted tinted sun at half
// intensity (lights count double): the near ground reads the splat times
// the sun's facing times its colour, plus the splat times the ambient, on
// the forward path (per pixel) and on the vertex-lit path (per vertex)
// (this suite has no render settings: no ambient).
TEST_P(TerrainCameraOnMesa, TheSplatGroundIsLitByTheSunsFacingAndColourOverTheAmbient)
{
    TerrainData& data = Place(3, Vector3f(4, 1, 4), PlacedTerrain::kDrawHeightmap);
    Texture2D& grey = Texture(2, 2, [](int, int) { return ColorRGBA32(200, 200, 200, 255); });
    OneSplat(data, grey);
    // Splats all the way.
    m_Placed.baseMapDistance = 10000;
    m_Placed.pixelError = 1;
    // This suite's scene has no render settings: no ambient light then.
    RenderSettings* settings = GetRenderSettingsPtr();
    const float ambient = settings != nullptr ? 0.1f : 0.0f;
    const ColorRGBAf savedAmbient = settings != nullptr ? settings->GetAmbientLight() : ColorRGBAf(0, 0, 0, 1);
    if (settings != nullptr)
        settings->SetAmbientLight(ColorRGBAf(ambient, ambient, ambient, 1));

    Camera& camera = Viewer(Vector3f(256, 30, 10), 20);
    Light& sun = Sun(0.5f);
    // Turned 60 degrees from straight down, tinted.
    Quaternionf slant;
    EulerToQuaternion(Vector3f(3.1415927f / 6, 0.3f, 0), slant);
    TransformOf(*sun.GetGameObject()).SetRotation(slant);
    sun.SetColor(ColorRGBAf(1.0f, 0.8f, 0.6f, 1));
    const float facing = -sun.GetWorldForward().y;
    ASSERT_NEAR(0.5f, facing, 0.01f);
    const float colour[3] = {1.0f, 0.8f, 0.6f};

    for (int path : {Camera::kRenderPathForward, Camera::kRenderPathVertex})
    {
        SCOPED_TRACE(path);
        camera.SetStoredRenderingPath(path);
        const std::vector<uint8_t> picture = DrawFrame();
        for (int x : {10, kSize / 2, kSize - 10})
            for (int c = 0; c < 3; ++c)
            {
                const float expected = 200.0f * (colour[c] * facing + ambient);
                EXPECT_NEAR(float(picture[(size_t(4) * kSize + size_t(x)) * 4 + size_t(c)]), expected, 3.0f)
                    << "column " << x << " channel " << c;
            }
    }
    if (settings != nullptr)
        settings->SetAmbientLight(savedAmbient);
    ClearCameraIntermediateRenderers(camera);
}

// A lightmapped terrain takes its light from the lightmap, not from the sun
// (which alone would light it white): the splat ground reads its grey
// times the lightmap's orange, and the grass on a lightmapped terrain its
// green times the lightmap's green.
TEST_P(TerrainCameraOnMesa, TheSplatGroundTakesItsLightFromTheLightmap)
{
    const std::array<float, 3> lightmap = UseOrangeLightmap();
    TerrainData& data = Place(3, Vector3f(4, 1, 4), PlacedTerrain::kDrawHeightmap);
    m_Placed.SetLightmapIndex(0);
    Texture2D& grey = Texture(2, 2, [](int, int) { return ColorRGBA32(200, 200, 200, 255); });
    OneSplat(data, grey);
    m_Placed.baseMapDistance = 10000;
    m_Placed.pixelError = 1;
    Camera& camera = Viewer(Vector3f(256, 30, 10), 20);
    Sun(0.5f);
    const std::vector<uint8_t> picture = DrawFrame();
    for (int x : {10, kSize / 2, kSize - 10})
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(float(picture[(size_t(4) * kSize + size_t(x)) * 4 + size_t(c)]), 200.0f * lightmap[c], 4.0f)
                << "column " << x << " channel " << c;
    ClearCameraIntermediateRenderers(camera);
}

TEST_P(TerrainCameraOnMesa, GrassTakesItsLightFromTheLightmap)
{
    const std::array<float, 3> lightmap = UseOrangeLightmap();
    for (int mode : {DetailPrototype::kWavingGrass, DetailPrototype::kBillboardGrass})
    {
        SCOPED_TRACE(mode);
        TerrainData& data = Place(0, Vector3f(4, 10, 4), PlacedTerrain::kDrawDetails);
        m_Placed.SetLightmapIndex(0);
        m_Placed.detailDistance = 40;
        Texture2D& white = Texture(4, 4, [](int, int) { return ColorRGBA32(255, 255, 255, 255); });
        DetailDatabase& details = data.GetDetailDatabase();
        AddGrass(details, 8, 4, 12, mode, white);
        details.GetDetailPrototypes()[0].healthyColor = details.GetDetailPrototypes()[0].dryColor =
            ColorRGBAf(0, 1, 0, 1);
        Camera& camera = Viewer(Vector3f(32, 2.5f, 20), 15);
        Light& sun = Sun(0.5f);
        const std::vector<uint8_t> picture = DrawFrame();
        // No blade is brighter than the lightmap's green (the sun would light
        // them to 255); the grass's own shading darkens some a little.
        const int baked = int(255 * lightmap[1] + 0.5f);
        int blades = 0, lit = 0, brighter = 0;
        for (size_t i = 0; i < picture.size(); i += 4)
            if (picture[i] < 60 && picture[i + 2] < 60 && picture[i + 1] > 60)
            {
                ++blades;
                brighter += picture[i + 1] > baked + 6 ? 1 : 0;
                lit += picture[i + 1] >= baked * 3 / 4 ? 1 : 0;
            }
        EXPECT_GT(blades, kSize * kSize / 4);
        EXPECT_EQ(0, brighter);
        EXPECT_GE(lit, blades * 9 / 10);
        ClearCameraIntermediateRenderers(camera);
        GetITerrainManager()->RemovePlacedTerrain(m_Placed);
        m_Placed.FlushRenderers();
        DestroyObjectImmediate(camera.GetGameObject());
        DestroyObjectImmediate(sun.GetGameObject());
    }
}

// Grass meshes and grass billboards are lit by the terrain's normal under
// them: turning the sun from straight down to 60 degrees from it halves
// the facing, and so every grass pixel's light.
TEST_P(TerrainCameraOnMesa, GrassMeshesAreLitByTheSunsFacingOnTheGround)
{
    ExpectGrassLitBySun(DetailPrototype::kWavingGrass);
}

TEST_P(TerrainCameraOnMesa, GrassBillboardsAreLitByTheSunsFacingOnTheGround)
{
    ExpectGrassLitBySun(DetailPrototype::kBillboardGrass);
}

// A tree lit by a sun 60 degrees from its front: its mesh near the camera
// and its billboard far away (the imposter lit by the terrain's tree
// lights) both show half its colour.
TEST_P(TerrainCameraOnMesa, ATreesMeshAndItsBillboardAreLitByTheSunsFacing)
{
    PlaceQuadTree();
    Light& sun = Sun(0.5f);
    Quaternionf turn;
    EulerToQuaternion(Vector3f(0, 3.1415927f / 3, 0), turn);
    TransformOf(*sun.GetGameObject()).SetRotation(turn);
    ASSERT_NEAR(0.5f, Dot(-sun.GetWorldForward(), Vector3f(0, 0, -1)), 0.01f);
    Camera& camera = Viewer(Vector3f(500, 20, 770), 0);
    const std::vector<uint8_t> near = DrawFrame();
    TransformOf(*camera.GetGameObject()).SetPosition(Vector3f(500, 20, 500));
    const std::vector<uint8_t> far = DrawFrame();
    ASSERT_EQ(m_Placed.cameraRenderers.size(), 1u);
    EXPECT_EQ(m_Placed.cameraRenderers[0].trees->GetBillboardNodes().size(), 1u);
    for (const std::vector<uint8_t>* picture : {&near, &far})
    {
        const uint8_t* pixel = &(*picture)[(size_t(kSize / 2) * kSize + size_t(kSize / 2)) * 4];
        EXPECT_NEAR(pixel[0], 0, 3);
        EXPECT_NEAR(pixel[1], 128, 4);
        EXPECT_NEAR(pixel[2], 0, 3);
    }
    ClearCameraIntermediateRenderers(camera);
}

// One tree on a 1000 x 1000 terrain (trees drawn alone): a green quad 20
// wide and 40 high. At 30 units the camera draws its mesh through the
// terrain group; at 300 its billboard, in the imposter strip's colours.
TEST_P(TerrainCameraOnMesa, ATreeNearIsItsMeshAndFarItsBillboard)
{
    PlaceQuadTree();

    // The tree's mesh and its imposter are lit: a sun from behind the
    // camera at half intensity (lights count double) shows the tree's
    // front in its own colour.
    Light& sun = Sun(0.5f);
    TransformOf(*sun.GetGameObject()).SetRotation(Quaternionf(0, 0, 0, 1));

    // Level with the tree's middle, looking along +z at it.
    Camera& camera = Viewer(Vector3f(500, 20, 770), 0);
    const std::vector<uint8_t> near = DrawFrame();
    ASSERT_EQ(m_Placed.cameraRenderers.size(), 1u);
    TreeRenderer& renderer = *m_Placed.cameraRenderers[0].trees;
    EXPECT_EQ(renderer.GetMeshTrees(), std::vector<int>{0});
    EXPECT_TRUE(renderer.GetIndividualBillboards().empty());
    // The quad fills the middle of the view; the sides beyond its width
    // are clear.
    EXPECT_EQ(At(near, kSize / 2, kSize / 2), kGreen);
    EXPECT_EQ(At(near, kSize / 2, kSize / 4), kGreen);
    EXPECT_EQ(At(near, 2, kSize / 2), kMagenta);
    EXPECT_EQ(Count(near, 0, kSize)[kOther], 0);

    TransformOf(*camera.GetGameObject()).SetPosition(Vector3f(500, 20, 500));
    const std::vector<uint8_t> far = DrawFrame();
    // The tree's leaf lies beyond the cross-fade band: one group billboard.
    EXPECT_TRUE(renderer.GetMeshTrees().empty());
    ASSERT_EQ(renderer.GetBillboardNodes().size(), 1u);
    EXPECT_EQ(renderer.GetBillboardNodes()[0]->instances, std::vector<int>{0});
    // The billboard: about 40 / (2 * 300 * tan 30°) of the view high, in
    // the middle.
    const std::vector<int> counts = Count(far, 0, kSize);
    EXPECT_GT(counts[kGreen], 20);
    EXPECT_LT(counts[kGreen], 200);
    EXPECT_EQ(At(far, kSize / 2, kSize / 2), kGreen);
    EXPECT_EQ(At(far, kSize / 2, kSize / 2 + 12), kMagenta);
    // Its pixels are the imposter strip's: the middle of the strip holds
    // the tree's colour over the strip's clear background.
    RenderTexture* imposters = renderer.GetImposters()->GetTexture();
    ASSERT_NE(imposters, nullptr);
    const Rectf strip = renderer.GetImposters()->GetAreas()[0];
    RenderTexture* previous = RenderTexture::GetActive();
    ASSERT_TRUE(RenderTexture::SetActive(imposters));
    const std::vector<uint8_t> texels =
        ReadScreen(m_GL.Device(), imposters->GetWidth(), imposters->GetHeight());
    RenderTexture::SetActive(previous);
    const int sx = int((strip.x + strip.width / 2) * float(imposters->GetWidth()));
    const int sy = imposters->GetHeight() / 2;
    const uint8_t* texel = &texels[(size_t(sy) * size_t(imposters->GetWidth()) + size_t(sx)) * 4];
    const uint8_t* pixel = &far[(size_t(kSize / 2) * kSize + size_t(kSize / 2)) * 4];
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(pixel[c], texel[c], 8) << c;
    EXPECT_GT(texel[3], 128);
    ClearCameraIntermediateRenderers(camera);
}

// A flat 64 x 64 terrain of 8 x 8 patches of waving grass (drawn alone),
// seen by a camera a little above the grass looking across it: the grass
// covers most of the lower half of the picture. 200 units away the camera
// draws nothing and the patches around its old place are gone.
TEST_P(TerrainCameraOnMesa, AGrassFieldAroundTheCameraIsDrawnAndMovingAwayDropsItsPatches)
{
    TerrainData& data = Place(0, Vector3f(4, 10, 4), PlacedTerrain::kDrawDetails);
    m_Placed.detailDistance = 40;
    Texture2D& white = Texture(4, 4, [](int, int) { return ColorRGBA32(255, 255, 255, 255); });
    DetailDatabase& details = data.GetDetailDatabase();
    AddGrass(details, 8, 4, 12, DetailPrototype::kWavingGrass, white);
    details.GetDetailPrototypes()[0].healthyColor = details.GetDetailPrototypes()[0].dryColor =
        ColorRGBAf(0, 1, 0, 1);

    Camera& camera = Viewer(Vector3f(32, 2.5f, 20), 15);
    // The grass is lit by the terrain's normal: a sun straight down at half
    // intensity (lights count double) shows it in its own colour.
    Sun(0.5f);
    auto grass = [](const std::vector<uint8_t>& picture, int first, int last)
    {
        int count = 0;
        for (int y = first; y < last; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const uint8_t* p = &picture[(size_t(y) * kSize + size_t(x)) * 4];
                count += p[1] > 100 && p[0] < 100 && p[2] < 100 ? 1 : 0;
            }
        return count;
    };
    const std::vector<uint8_t> near = DrawFrame();
    ASSERT_EQ(m_Placed.cameraRenderers.size(), 1u);
    DetailRenderer& renderer = *m_Placed.cameraRenderers[0].details;
    EXPECT_GT(renderer.GetQueuedCount(), 0);
    // Most of the lower half is grass; above the far grass the clear stays.
    EXPECT_GT(grass(near, 0, kSize / 2), kSize * kSize / 2 * 8 / 10);
    EXPECT_GT(Count(near, kSize / 2, kSize)[kMagenta], 0);
    EXPECT_GT(renderer.GetCache(DetailPrototype::kWavingGrass).count(4 + 1 * 8), 0u);

    TransformOf(*camera.GetGameObject()).SetPosition(Vector3f(232, 2.5f, 20));
    const std::vector<uint8_t> away = DrawFrame();
    EXPECT_EQ(renderer.GetQueuedCount(), 0);
    EXPECT_EQ(Count(away, 0, kSize)[kMagenta], kSize * kSize);
    EXPECT_EQ(renderer.GetCache(DetailPrototype::kWavingGrass).count(4 + 1 * 8), 0u);
    for (const auto& [key, entry] : renderer.GetCache(DetailPrototype::kWavingGrass))
        EXPECT_EQ(entry.x, 7) << "a patch left behind stays cached";
    ClearCameraIntermediateRenderers(camera);
}

INSTANTIATE_TEST_SUITE_P(ES, TerrainCameraOnMesa, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info)
                         { return "ES" + std::to_string(info.param) + "0"; });
} // namespace
} // namespace TerrainTests
