/*
 * Checks how a terrain's splat database blends splat textures by alpha-map weights into a base
 * map, how it mends or rejects alpha maps, and how SplatMaterials turns the same data into
 * materials. MakeTexture paints small textures and MakeSplatTerrain puts them into a database
 * without blending anything; a test then triggers the work and compares bytes, log messages or
 * material slots. A base map must have been made before BasePixel reads it. Splats go in groups of
 * four, one per alpha-map channel, so five splats are the smallest case with a second map and a
 * second material.
 */
#include <functional>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/CombiningGfxDevice.h"
#include "Tests/Support/RegisteredShader.h"
#include "Tests/Terrain/TerrainFixtures.h"
#include "Tests/Terrain/TerrainTestEnvironment.h"

namespace TerrainTests
{
namespace
{
// A std::function rather than a plain function pointer, so that a lambda may capture, as the
// five-splat test does with its index.
typedef std::function<ColorRGBA32(int x, int y)> PixelFunction;

class SplatTest : public TerrainTest
{
protected:
    // An RGBA32 texture whose pixel (x, y) is pixel(x, y).
    Texture2D& MakeTexture(int width, int height, const PixelFunction& pixel, bool mipMaps = false)
    {
        auto* texture = static_cast<Texture2D*>(
            Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        Own(*texture);
        // The same flag decides here whether mip levels are allocated and in Apply whether they
        // are filled, so the two must stay in step.
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, mipMaps ? Texture2D::kInitMipMaps : 0, 1));
        FillRGBA32(*texture, pixel);
        // Apply comes after the fill, because it passes on the pixels written so far.
        texture->Apply(mipMaps, false);
        return *texture;
    }
    // A 65 x 65 terrain of size 64 x 64 with the given splats and alpha maps.
    TerrainData& MakeSplatTerrain(const std::vector<Texture2D*>& splats, const std::vector<Texture2D*>& alphas,
                                  int alphaResolution, int baseResolution)
    {
        TerrainData& data = MakeTerrainData();
        // Two levels above patches of 16 quads give 16 * 4 = 64 quads a side, hence 65 samples,
        // and a scale of 1 makes that 64 units.
        FillHeightmap(data.GetHeightmap(), 2, Vector3f(1, 1, 1), [](int, int) { return 0; });
        SplatDatabase& database = data.GetSplatDatabase();
        for (Texture2D* texture : splats)
        {
            SplatPrototype splat;
            // A null texture becomes instance ID 0, a reference that names nothing, so a test can
            // build a list with a hole in it.
            splat.texture = PPtr<Texture2D>::FromInstanceID(texture != nullptr ? texture->GetInstanceID() : 0);
            // The tile is as large as the terrain, so a splat repeats exactly once and a 4 x 4
            // splat lands pixel for pixel on a 4 x 4 base map.
            splat.tileSize = Vector2f(64, 64);
            database.GetSplatPrototypes().push_back(splat);
        }
        // The list is taken as given, neither padded to one map per four splats nor checked for
        // size, which lets tests pass too few or mis-sized maps.
        for (Texture2D* texture : alphas)
            database.GetAlphaTextures().push_back(
                PPtr<Texture2D>::FromInstanceID(texture != nullptr ? texture->GetInstanceID() : 0));
        database.SetAlphamapResolution(alphaResolution);
        database.SetBaseMapResolution(baseResolution);
        return data;
    }
    // Points at the four bytes of one base-map pixel. There is no null check, so the base map must
    // exist, and the pointer is good only while that texture keeps its data.
    static const uint8_t* BasePixel(TerrainData& data, int x, int y)
    {
        Texture2D* base = data.GetSplatDatabase().GetBasemap();
        // Rows lie one after another at four bytes a pixel: pixel (1, 17) of a 256 wide map starts
        // at byte (17 * 256 + 1) * 4 = 17412.
        return base->GetRawImageData() + (size_t(y) * size_t(base->GetDataWidth()) + size_t(x)) * 4;
    }
};

TEST_F(SplatTest, OneSplatOfFullWeightIsTheBaseMapScaledBy255Over256)
{
    // Red changes only with x and green only with y, so swapped axes would show. The largest
    // values, 123 and 150, still fit a byte.
    Texture2D& splat = MakeTexture(4, 4, [](int x, int y) { return ColorRGBA32(uint8_t(40 * x + 3), uint8_t(50 * y), 200, 9); });
    Texture2D& alpha = MakeTexture(4, 4, [](int, int) { return ColorRGBA32(255, 0, 0, 0); });
    TerrainData& data = MakeSplatTerrain({&splat}, {&alpha}, 4, 4);
    data.GetSplatDatabase().RecalculateBasemap(true);
    // An assertion rather than an expectation, since the lines below dereference the base map.
    ASSERT_NE(data.GetSplatDatabase().GetBasemap(), nullptr);
    EXPECT_NE(data.GetSplatDatabase().GetBasemap()->GetInstanceID(), 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const uint8_t* p = BasePixel(data, x, y);
            // A full weight is 255 but the blend divides by 256 and truncates, so even a lone
            // splat loses a little: at x = 3, 255 * 123 / 256 gives 122.
            EXPECT_EQ(p[0], (255 * (40 * x + 3)) / 256) << x << " " << y;
            EXPECT_EQ(p[1], (255 * (50 * y)) / 256) << x << " " << y;
            EXPECT_EQ(p[2], (255 * 200) / 256);
            // The splat's own alpha of 9 must not reach the base map; scaled like the colours it
            // would have read 8.
            EXPECT_EQ(p[3], 0);
        }
    EXPECT_FALSE(data.GetSplatDatabase().IsBasemapDirty());
}

TEST_F(SplatTest, WithoutSplatsTheBaseMapIsWhite)
{
    TerrainData& data = MakeSplatTerrain({}, {}, 8, 8);
    data.GetSplatDatabase().RecalculateBasemap(true);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(BasePixel(data, x, y)[c], 255);
}

TEST_F(SplatTest, ALargerAlphaMapIsSteppedTwoTexelsPerBasePixel)
{
    // Splat 0 (white) on even alpha columns, splat 1 (black) on odd ones: a
    // step of two alpha texels (e = 131072) sees only splat 0.
    Texture2D& white = MakeTexture(1, 1, [](int, int) { return ColorRGBA32(255, 255, 255, 255); });
    Texture2D& black = MakeTexture(1, 1, [](int, int) { return ColorRGBA32(0, 0, 0, 255); });
    Texture2D& alpha = MakeTexture(512, 512, [](int x, int) {
        return x % 2 == 0 ? ColorRGBA32(255, 0, 0, 0) : ColorRGBA32(0, 255, 0, 0);
    });
    // 512 alpha texels over 256 base pixels is a ratio of 2, or 2 * 65536 = 131072 in 16.16 fixed
    // point.
    TerrainData& data = MakeSplatTerrain({&white, &black}, {&alpha}, 512, 256);
    data.GetSplatDatabase().RecalculateBasemap(true);
    for (int x = 0; x < 256; ++x)
        ASSERT_EQ(BasePixel(data, x, 17)[0], 254) << x;
}

TEST_F(SplatTest, MisSizedAlphaMapsWarnOrCountAsZeroWeight)
{
    Texture2D& first = MakeTexture(8, 8, [](int, int) { return ColorRGBA32(10, 20, 30, 40); });
    Texture2D& second = MakeTexture(4, 4, [](int, int) { return ColorRGBA32(50, 60, 70, 80); });
    // The first texture serves both as every splat and as alpha map 0. It is 8 x 8 against a
    // setting of 16, and the second map is 4 x 4 against the first one's 8, so each kind of
    // mismatch occurs once.
    TerrainData& data = MakeSplatTerrain({&first, &first, &first, &first, &first}, {&first, &second}, 16, 8);
    CapturedLog log;
    dynamic_array<uint8_t> weights;
    data.GetSplatDatabase().GetAlphamaps(weights);
    EXPECT_EQ(log.Count("splatdatabase alphamap 0 texture size doesn't match alphamap resolution setting: please "
                        "resave the terrain asset."),
              1);
    EXPECT_EQ(log.Count("splatdatabase alphamap 1 texture size doesn't match to other alphamap textures."), 1);
    EXPECT_EQ(log.Count("splatdatabase alphamap 1 is invalid"), 1);
    // The setting gives way to the size of the first map, 8, rather than that map being dropped.
    EXPECT_EQ(data.GetSplatDatabase().GetAlphamapResolution(), 8);
    // Weights are interleaved by pixel, so splat s of pixel p is at p * 5 + s, over 8 * 8 = 64
    // pixels.
    ASSERT_EQ(weights.size(), 5u * 64u);
    EXPECT_EQ(weights[0], 10);
    EXPECT_EQ(weights[3], 40);
    // Splat 4 reads the red channel of map 1. That texture holds 50 there, but a rejected map
    // counts as 0, at the first pixel here and at the last one below (index 319).
    EXPECT_EQ(weights[4], 0);
    EXPECT_EQ(weights[5 * 63 + 4], 0);
}

TEST_F(SplatTest, MissingAlphaMapsAreMadeAnewAndTheListGrowsToTheSplats)
{
    Texture2D& splat = MakeTexture(2, 2, [](int, int) { return ColorRGBA32(1, 2, 3, 4); });
    // Five splats need two maps; the list holds one entry that names nothing.
    TerrainData& data = MakeSplatTerrain({&splat, &splat, &splat, &splat, &splat}, {nullptr}, 4, 4);
    data.GetSplatDatabase().Init(kOnLoadedDefault);
    // Stops the test here if the list did not grow, before entry 1 is asked for.
    ASSERT_EQ(data.GetSplatDatabase().GetAlphaTextures().size(), 2u);
    Texture2D* first = data.GetSplatDatabase().GetAlphaTexture(0);
    Texture2D* second = data.GetSplatDatabase().GetAlphaTexture(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The database made these two maps itself, so they did not pass through MakeTexture and are
    // handed to Own here.
    Own(*first);
    Own(*second);
    EXPECT_EQ(first->GetDataWidth(), 4);
    EXPECT_EQ(first->GetHideFlags(), 13);
    dynamic_array<uint8_t> weights;
    data.GetSplatDatabase().GetAlphamaps(weights);
    // The first splat everywhere.
    EXPECT_EQ(weights[0], 255);
    EXPECT_EQ(weights[1], 0);
    // Index 4 comes from the red channel of the second new map: only the first map starts with a
    // full red, so the weights of a pixel still add up to 255.
    EXPECT_EQ(weights[4], 0);
    // The new maps change the weights, so a base map blended before them would be stale.
    EXPECT_TRUE(data.GetSplatDatabase().IsBasemapDirty());
    // With the threaded bit nothing is repaired.
    TerrainData& threaded = MakeSplatTerrain({&splat}, {}, 4, 4);
    threaded.GetSplatDatabase().Init(kOnLoadedIntegratedFromThread);
    EXPECT_TRUE(threaded.GetSplatDatabase().GetAlphaTextures().empty());
}

class SplatMaterialsTest : public SplatTest
{
protected:
    // As a member it is constructed before a test's body and outlives the shaders and
    // SplatMaterials declared there.
    CombiningGfxDevice m_Device;
};

// The "SplatCount" tag tells how many splats one material takes, and the property names are those
// the tests read back from the materials.
const char* const kFirstPass =
    "Shader \"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass\" { Properties { _Control (\"C\", 2D) = \"red\" {} "
    "_Splat0 (\"S0\", 2D) = \"white\" {} _Splat1 (\"S1\", 2D) = \"white\" {} _Splat2 (\"S2\", 2D) = \"white\" {} "
    "_Splat3 (\"S3\", 2D) = \"white\" {} _MainTex (\"M\", 2D) = \"white\" {} } SubShader { Tags { \"SplatCount\" = "
    "\"4\" } Pass { Color (1, 1, 1, 1) } } }";
const char* const kAddPass =
    "Shader \"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass\" { Properties { _Control (\"C\", 2D) = \"red\" {} "
    "_Splat0 (\"S0\", 2D) = \"white\" {} _Splat1 (\"S1\", 2D) = \"white\" {} _Splat2 (\"S2\", 2D) = \"white\" {} "
    "_Splat3 (\"S3\", 2D) = \"white\" {} } SubShader { Tags { \"SplatCount\" = \"4\" } Pass { Color (1, 1, 1, 1) } } }";
// Serves both as the base map's shader and as the fallback for the splat shaders; it has neither
// the tag nor splat slots.
const char* const kDiffuse =
    "Shader \"Diffuse\" { Properties { _MainTex (\"M\", 2D) = \"white\" {} } SubShader { Pass { Color (1, 1, 1, 1) } } }";

TEST_F(SplatMaterialsTest, FiveSplatsTakeAFirstPassAndOneAddPass)
{
    RegisteredShader first(kFirstPass);
    RegisteredShader add(kAddPass);
    RegisteredShader diffuse(kDiffuse);
    ASSERT_TRUE(first.Parsed() && add.Parsed() && diffuse.Parsed());
    std::vector<Texture2D*> splats;
    for (int i = 0; i < 5; ++i)
        splats.push_back(&MakeTexture(2, 2, [i](int, int) { return ColorRGBA32(uint8_t(i), 0, 0, 255); }));
    Texture2D& alpha0 = MakeTexture(4, 4, [](int, int) { return ColorRGBA32(255, 0, 0, 0); });
    Texture2D& alpha1 = MakeTexture(4, 4, [](int, int) { return ColorRGBA32(0, 0, 0, 0); });
    TerrainData& data = MakeSplatTerrain(splats, {&alpha0, &alpha1}, 4, 4);
    // The terrain data is named by instance ID, not by pointer.
    SplatMaterials materials(PPtr<TerrainData>::FromInstanceID(data.GetInstanceID()));
    int count = 0;
    Material** slots = materials.GetSplatMaterials(nullptr, count);
    ASSERT_EQ(count, 2);
    const FastPropertyName control("_Control"), splat0("_Splat0"), splat1("_Splat1");
    EXPECT_EQ(slots[0]->GetShader(), first.Get());
    EXPECT_EQ(slots[1]->GetShader(), add.Get());
    EXPECT_EQ(slots[0]->GetTexture(splat1), splats[1]);
    // Splat 4 is slot 4 / 4 = 1, channel 4 % 4 = 0.
    EXPECT_EQ(slots[1]->GetTexture(splat0), splats[4]);
    EXPECT_EQ(slots[1]->GetTexture(control), &alpha1);
    // Channels 1 to 3 of the second group are left as they were.
    EXPECT_NE(slots[1]->GetTexture(splat1), splats[1]);
    // One queue step later, so that the add pass draws over what the first pass has laid down.
    EXPECT_EQ(slots[1]->GetRenderQueue(), slots[0]->GetRenderQueue() + 1);
    // 64 / 64 tiles once across the terrain.
    EXPECT_EQ(slots[1]->GetTextureScale(splat0), Vector2f(1, 1));
    Material* far = materials.GetBasemapMaterial(nullptr);
    EXPECT_EQ(far->GetShader(), diffuse.Get());
    EXPECT_EQ(far->GetHideFlags(), 13);
}

TEST_F(SplatMaterialsTest, MissingShadersFallBackToDiffuseWithOneError)
{
    RegisteredShader diffuse(kDiffuse);
    TerrainData& data = MakeSplatTerrain({}, {}, 4, 4);
    SplatMaterials materials(PPtr<TerrainData>::FromInstanceID(data.GetInstanceID()));
    // Opened before the first request for materials, since that request is what looks for the
    // shaders and logs the error.
    CapturedLog log;
    int count = 0;
    Material** slots = materials.GetSplatMaterials(nullptr, count);
    // "Diffuse" has no "SplatCount" tag: one material without splat textures.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(slots[0]->GetShader(), diffuse.Get());
    EXPECT_EQ(log.Count("Unable to find shaders used for the terrain engine."), 1);
    // The shaders are known now: asking again logs nothing more.
    materials.GetSplatMaterials(nullptr, count);
    EXPECT_EQ(log.Count("Unable to find shaders used for the terrain engine."), 1);
}
TEST_F(SplatMaterialsTest, ATerrainWithoutABaseMapKeepsItsFarMaterialAndOneWithItGetsANewOneWhenItGoes)
{
    RegisteredShader diffuse(kDiffuse);
    TerrainData& data = MakeSplatTerrain({}, {}, 4, 4);
    SplatMaterials materials(PPtr<TerrainData>::FromInstanceID(data.GetInstanceID()));
    CapturedLog log;
    Material* far = materials.GetBasemapMaterial(nullptr);
    ASSERT_EQ(data.GetSplatDatabase().GetBasemap(), nullptr);
    // The ID is kept instead of the pointer, because a new material could be given the address of
    // a destroyed one.
    const int farID = far->GetInstanceID();
    // A missing base map on its own is no reason to make a new material, or a terrain without one
    // would get a new material every frame.
    EXPECT_EQ(materials.GetBasemapMaterial(nullptr)->GetInstanceID(), farID);

    // With a base map the material takes it; when the texture it holds is
    // cleared, the next frame makes a new material with the base map.
    data.GetSplatDatabase().RecalculateBasemap(true);
    Texture2D* basemap = data.GetSplatDatabase().GetBasemap();
    ASSERT_NE(basemap, nullptr);
    far = materials.GetBasemapMaterial(nullptr);
    far->SetTexture(FastPropertyName("_MainTex"), nullptr);
    Material* remade = materials.GetBasemapMaterial(nullptr);
    EXPECT_NE(remade->GetInstanceID(), farID);
    EXPECT_EQ(remade->GetTexture(FastPropertyName("_MainTex")), basemap);
    // Once the new material holds the base map, further calls return it unchanged.
    EXPECT_EQ(materials.GetBasemapMaterial(nullptr), remade);
}
} // namespace
} // namespace TerrainTests

namespace TerrainTests
{
namespace
{
// The base map, made registered or registered when uploaded, carries the
// run-time hide flags 13, so the shutdown's unload of everything that may be
// unloaded leaves it to its terrain data; and when something deletes it
// first, the terrain data does not delete it again.
TEST_F(SplatTest, TheBaseMapIsKeptFromUnloadingAndFreedOnceWhicheverGoesFirst)
{
    for (bool upload : {true, false})
    {
        SCOPED_TRACE(upload ? "made registered" : "registered on upload");
        TerrainData& data = MakeSplatTerrain({}, {}, 8, 8);
        SplatDatabase& database = data.GetSplatDatabase();
        // With false the base map is blended but left unregistered, and UploadBasemap completes
        // it; both ways must end in the same state.
        database.RecalculateBasemap(upload);
        if (!upload)
            database.UploadBasemap();
        Texture2D* base = database.GetBasemap();
        ASSERT_NE(base, nullptr);
        EXPECT_NE(base->GetInstanceID(), 0);
        EXPECT_EQ(base->GetHideFlags(), 13);
        EXPECT_EQ(base->GetSettings().m_WrapMode, 1);
        // The base map goes ahead of its terrain data, so the destruction that follows must notice
        // that it is gone. The local pointer dangles from here on.
        DeleteObject(base);
        DestroyObjectImmediate(&data);
    }
}
} // namespace
} // namespace TerrainTests
