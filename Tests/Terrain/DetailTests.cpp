/*
 * Builds small terrains with grass or mesh details and checks the sizes, meshes, colours, bounds
 * and atlas that the detail database makes of them. DetailTest supplies the terrain, textures and
 * prototype objects; tests that build meshes first have the database set up its prototypes and
 * then ask for a patch. That set-up turns a texture or a mesh object into the vertices and colours
 * from which the patch meshes are built. Expected positions and colours come from a second copy of
 * the placement generator, so the order in which random numbers are drawn is part of what is
 * tested.
 */
#include <cmath>
#include <cstdint>
#include <vector>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/PerlinNoise.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Tests/Support/CombiningGfxDevice.h"
#include "Tests/Support/RegisteredShader.h"
#include "Tests/Terrain/TerrainFixtures.h"
#include "Tests/Terrain/TerrainTestEnvironment.h"

namespace TerrainTests
{
namespace
{
// The generator of the placement, written out again for the checks.
struct XorShift
{
    uint32_t x, y, z, w;
    // Each word is derived from the one before with wrapping 32-bit arithmetic. The added 1
    // matters for seed 0: the state starts as 0, 1, 1812433254 and so on, while an all-zero state
    // would return 0 for ever.
    explicit XorShift(uint32_t seed)
    {
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }
    // Keeps the low 23 bits of the new word and scales them to the range from 0 to about 1. The
    // calls must come in the same order as in the placement, since each one advances the state.
    float Next()
    {
        // The oldest word is mixed into the newest and the others move down one place, so t has to
        // be taken before x is overwritten.
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return float(w & 0x7FFFFF) * 1.1920930e-07f;
    }
};

// Shared set-up for tests that need a terrain with details. Textures, meshes and materials made by
// the helpers are handed to Own, so a test does not destroy them itself.
class DetailTest : public TerrainTest
{
protected:
    // A flat 17 x 17 terrain of size (64, 10, 64) with P x P detail patches
    // of S x S cells and one prototype; every cell of patch (0, 0) has the
    // count.
    TerrainData& DetailTerrain(int patches, int samples, int count, int renderMode, bool texturePrototype = true)
    {
        TerrainData& data = MakeTerrainData();
        // 17 samples are 16 cells per side, and 16 * 4 gives the size of 64. Sample 16383 is half
        // of 32766, so the ground lies at height 5.
        FillHeightmap(data.GetHeightmap(), 0, Vector3f(4, 10, 4), [](int, int) { return 16383; });
        DetailDatabase& details = data.GetDetailDatabase();
        details.SetPatchLayout(patches, samples);
        details.GetPatches().resize(size_t(patches * patches));
        // Only patch 0 gets a layer. The others stay without layers and serve as the empty
        // patches. The index 0 pushed here refers to the one prototype added below.
        DetailPatch& patch = details.GetPatches()[0];
        patch.layerIndices.push_back(0);
        // Counts are stored in a byte per cell, so the count argument must stay within 0 to 255.
        patch.numberOfObjects.resize(size_t(samples * samples), uint8_t(count));
        DetailPrototype prototype;
        prototype.renderMode = renderMode;
        if (texturePrototype)
            prototype.prototypeTexture = PPtr<Texture2D>::FromInstanceID(MakeTexture(4, 4).GetInstanceID());
        // The prototype has no vertices prepared by this helper. A test has to run
        // RefreshPrototypesAndAtlas, SetupPrototypes or UpdateDetailPrototypesIfDirty before it
        // counts or builds objects.
        details.GetDetailPrototypes().push_back(prototype);
        return data;
    }
    Texture2D& MakeTexture(int width, int height)
    {
        auto* texture = static_cast<Texture2D*>(
            Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        Own(*texture);
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1));
        return *texture;
    }
    // A prototype game object: a mesh filter with a two-triangle square mesh
    // (no colours, no normals) and a renderer with the given material count.
    Ardyn::GameObject& MeshPrototype(int materials, bool uvs = true)
    {
        auto* mesh = static_cast<Mesh*>(Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject,
                                                                     kCreateObjectDefault));
        mesh->Reset();
        Own(*mesh);
        const Vector3f vertices[4] = {{-0.5f, 0, 0}, {-0.5f, 1, 0}, {0.5f, 1, 0}, {0.5f, 0, 0}};
        mesh->SetVertices(vertices, 4);
        if (uvs)
        {
            const Vector2f coordinates[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            mesh->SetUV(0, coordinates, 4);
        }
        // Four vertices and six indices match the grass quad, which lets ObjectCount use the same
        // division for mesh and texture prototypes.
        const uint32_t triangles[6] = {0, 1, 2, 2, 3, 0};
        mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles);
        Ardyn::GameObject& object = Make("detail", Vector3f(0, 0, 0), "MeshFilter", "MeshRenderer",
                                         static_cast<const char*>(nullptr));
        Get<MeshFilter>(object).SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh->GetInstanceID()));
        auto& renderer = Get<MeshRenderer>(object);
        // The slots are created first because the loop then fills them by index.
        renderer.SetMaterialCount(materials);
        for (int i = 0; i < materials; ++i)
        {
            Material* material = Material::CreateMaterial(m_Shader.Get(), 0);
            Own(*material);
            renderer.SetMaterial(i, MaterialReference(material->GetInstanceID()));
        }
        return object;
    }
    std::vector<Mesh*> Build(TerrainData& data, int x, int z, int mode, float density)
    {
        std::vector<Mesh*> meshes;
        // The size passed is that of the terrain's own heightmap, so positions and noise are in
        // the same units as the ground. An empty result is a valid outcome and leaves the loop
        // below with nothing to own.
        data.GetDetailDatabase().BuildPatchMeshes(x, z, data.GetHeightmap().GetSize(), -1, mode, density, meshes);
        for (Mesh* mesh : meshes)
            Own(*mesh);
        return meshes;
    }
    // Derives the number of objects in patch (0, 0) from the computed mesh size without building a
    // mesh. 64 objects, for example, are 256 vertices and 384 indices. It holds only for
    // prototypes of four vertices and six indices.
    static int ObjectCount(TerrainData& data, int mode, float density)
    {
        int vertices = 0, indices = 0;
        DetailDatabase& details = data.GetDetailDatabase();
        details.ComputePatchMeshSize(details.GetPatches()[0], mode, density, vertices, indices);
        EXPECT_EQ(indices, vertices / 4 * 6);
        return vertices / 4;
    }

    // Members are constructed in the order of declaration and destroyed in reverse, so the device
    // exists before the shader is registered and outlives it.
    CombiningGfxDevice m_Device;
    RegisteredShader m_Shader{"Shader \"Tests/Detail\" { SubShader { Pass { Color (1, 1, 1, 1) } } }"};
};

TEST(DetailDitherTest, TheMatrixHoldsEachValueOnceAndRepeatsEveryEightCells)
{
    // Values run from 1 to 64, so the table has 65 entries and index 0 stays unused.
    std::vector<int> seen(65, 0);
    for (int x = 0; x < 8; ++x)
        for (int z = 0; z < 8; ++z)
            ++seen[size_t(DetailDitherValue(x, z))];
    for (int v = 1; v <= 64; ++v)
        EXPECT_EQ(seen[size_t(v)], 1) << v;
    // The two values differ, which pins down which argument is x and which is z; the count above
    // would also pass with them swapped.
    EXPECT_EQ(DetailDitherValue(0, 1), 49);
    EXPECT_EQ(DetailDitherValue(1, 0), 33);
    // Cell (9, 10) wraps to (1, 2), as 9 % 8 is 1 and 10 % 8 is 2.
    EXPECT_EQ(DetailDitherValue(9, 10), DetailDitherValue(1, 2));
}

TEST(DetailColorTest, ModulatingScalesByTheColourPlusOneOver256)
{
    const ColorRGBA32 source[2] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(160, 100, 0, 255)};
    ColorRGBA32 out[3] = {};
    // The arguments 1 and 2 are the first output index and the number of colours, so out[0] must
    // keep its zeros.
    ModulateColors32(source, out, ColorRGBA32(10, 127, 255, 0), 1, 2);
    // White returns the colour itself: 255 * 11 / 256 is 10 and 255 * 128 / 256 is 127 after the
    // fraction is dropped. The noise colour test relies on this identity.
    EXPECT_EQ(out[1], ColorRGBA32(10, 127, 255, 0));
    // In numbers this is (6, 50, 0, 0). A factor of 0 still counts as 1 / 256, but that is too
    // small to leave anything of 255.
    EXPECT_EQ(out[2], ColorRGBA32(160 * 11 / 256, 100 * 128 / 256, 0, 255 / 256));
    EXPECT_EQ(out[0], ColorRGBA32(0, 0, 0, 0));
}

TEST_F(DetailTest, DensityAndDitherDecideTheObjectsOfACell)
{
    TerrainData& data = DetailTerrain(2, 8, 1, DetailPrototype::kWavingGrass);
    // This gives the prototype its vertices. A prototype without vertices counts as no objects,
    // and the expectations below would then fail.
    data.GetDetailDatabase().RefreshPrototypesAndAtlas();
    EXPECT_EQ(ObjectCount(data, DetailPrototype::kWavingGrass, 0), 0);
    EXPECT_TRUE(Build(data, 0, 0, DetailPrototype::kWavingGrass, 0).empty());
    EXPECT_EQ(ObjectCount(data, DetailPrototype::kWavingGrass, 1), 64);
    // Half density: the cells whose dither value is above 32.5.
    EXPECT_EQ(ObjectCount(data, DetailPrototype::kWavingGrass, 0.5f), 32);
    // Another mode and an empty patch have none.
    EXPECT_EQ(ObjectCount(data, DetailPrototype::kVertexLit, 1), 0);
    EXPECT_TRUE(Build(data, 1, 0, DetailPrototype::kWavingGrass, 1).empty());
    EXPECT_TRUE(data.GetDetailDatabase().IsPatchEmpty(1, 0));
    // The built mesh must agree with the size computed beforehand: 32 objects in both.
    const std::vector<Mesh*> meshes = Build(data, 0, 0, DetailPrototype::kWavingGrass, 0.5f);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]->GetVertexCount(), 32u * 4);
    EXPECT_EQ(meshes[0]->GetTotalIndexCount(), 32u * 6);
    EXPECT_EQ(meshes[0]->GetHideFlags(), 13);
}

TEST_F(DetailTest, ThePlacementIsSeededByPatchAndCellSoRebuildsAreEqual)
{
    TerrainData& data = DetailTerrain(2, 4, 3, DetailPrototype::kWavingGrass);
    DetailDatabase& details = data.GetDetailDatabase();
    // Index 3 is patch (1, 1) of the 2 x 2 layout. It gets the same contents so that building it
    // really draws random numbers.
    details.GetPatches()[3] = details.GetPatches()[0];
    details.RefreshPrototypesAndAtlas();
    const std::vector<Mesh*> first = Build(data, 0, 0, DetailPrototype::kWavingGrass, 1);
    // Building another patch in between would change the second result if the generator kept its
    // state from one patch to the next.
    Build(data, 1, 1, DetailPrototype::kWavingGrass, 1);
    const std::vector<Mesh*> second = Build(data, 0, 0, DetailPrototype::kWavingGrass, 1);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    const uint32_t count = first[0]->GetVertexCount();
    ASSERT_EQ(count, 16u * 3 * 4);
    std::vector<Vector3f> a(count), b(count);
    first[0]->GetVertices(a.data());
    second[0]->GetVertices(b.data());
    EXPECT_EQ(a, b);
    std::vector<Vector2f> uv2(count);
    first[0]->GetUV(1, uv2.data());
    // Object 0 of cell (0, 0) of layer 0 in patch (0, 0): seed 0.
    XorShift random(0);
    const float f1 = random.Next(), f2 = random.Next();
    // Two patches of four cells make eight cells per side. The object lies at (0 + f1) / 8 of the
    // terrain, and the second uv set holds that fraction.
    EXPECT_FLOAT_EQ(uv2[0].x, f1 / 8);
    EXPECT_FLOAT_EQ(uv2[0].y, f2 / 8);
    // The base sits on the heightmap: scale y 10, sample 16383.
    EXPECT_NEAR(a[0].y, 16383.0f * 10 / 32766, 1e-4f);
    // Vertex 1 is the top of the quad above vertex 0, so the difference is the object's height.
    // The prototype's height range is left as constructed, and the result has to fall between 1
    // and 2.
    EXPECT_GE(a[1].y - a[0].y, 1 - 1e-4f);
    EXPECT_LE(a[1].y - a[0].y, 2 + 1e-4f);
}

// The test mesh has no colours, so its prototype is filled with white. White times the noise
// colour gives that colour without rounding loss, which allows an exact comparison.
TEST_F(DetailTest, AMeshWithoutColoursCarriesExactlyTheNoiseColour)
{
    TerrainData& data = DetailTerrain(1, 2, 1, DetailPrototype::kVertexLit, false);
    DetailPrototype& prototype = data.GetDetailDatabase().GetDetailPrototypes()[0];
    prototype.usePrototypeMesh = 1;
    prototype.prototype = PPtr<Ardyn::GameObject>::FromInstanceID(MeshPrototype(1).GetInstanceID());
    prototype.healthyColor = ColorRGBAf(1, 0.5f, 0, 1);
    prototype.dryColor = ColorRGBAf(0, 0.25f, 1, 0);
    prototype.noiseSpread = 0.37f;
    data.GetDetailDatabase().RefreshPrototypesAndAtlas();
    ASSERT_EQ(prototype.vertices.size(), 4u);
    EXPECT_EQ(prototype.colors[0], ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(prototype.normals[0], Vector3f(0, 1, 0));
    const std::vector<Mesh*> meshes = Build(data, 0, 0, DetailPrototype::kVertexLit, 1);
    ASSERT_EQ(meshes.size(), 1u);
    ASSERT_EQ(meshes[0]->GetVertexCount(), 16u);
    std::vector<ColorRGBA32> colors(16);
    meshes[0]->GetColors32(colors.data());
    const Vector3f size = data.GetHeightmap().GetSize();
    // One object per cell and four vertices per object, with x running fastest: cell 3 is (1, 1)
    // and owns vertices 12 to 15.
    for (int cell = 0; cell < 4; ++cell)
    {
        const int cx = cell % 2, cz = cell / 2;
        // In patch (0, 0) and layer 0 the seed is just the cell number.
        XorShift random{uint32_t(cell)};
        const float u = (float(cx) + random.Next()) / 2;
        const float v = (float(cz) + random.Next()) / 2;
        // The noise is sampled at the object's position in world units times the noise spread. The
        // result t weighs the healthy colour against the dry one: 1 is fully healthy, 0 fully dry.
        const float t = (PerlinNoise2D(size.x * u * 0.37f, size.z * v * 0.37f) + 0.69f) / 1.483f;
        // The limit applies to the blended channel and not to t. At t = 1.2 red stops at 255,
        // while green is 0.5 * 1.2 - 0.25 * 0.2 = 0.55 and becomes 140, since the conversion cuts
        // off the fraction.
        auto byte = [](float value) { return uint8_t(std::fmin(std::fmax(value, 0.0f), 1.0f) * 255.0f); };
        const ColorRGBA32 expected(byte(t), byte(0.5f * t + 0.25f * (1 - t)), byte(1 - t), byte(t));
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(colors[size_t(cell * 4 + j)], expected) << cell << " " << j;
    }
}

TEST_F(DetailTest, PrototypesThatCannotBeBuiltContributeNothing)
{
    TerrainData& data = DetailTerrain(1, 2, 1, DetailPrototype::kVertexLit, false);
    DetailDatabase& details = data.GetDetailDatabase();
    DetailPrototype& prototype = details.GetDetailPrototypes()[0];
    // A mesh wanted without a game object.
    prototype.usePrototypeMesh = 1;
    // The texture is set on purpose: with usePrototypeMesh on it must not be used as a fallback,
    // so the entry in textures stays null.
    prototype.prototypeTexture = PPtr<Texture2D>::FromInstanceID(MakeTexture(4, 4).GetInstanceID());
    std::vector<Texture2D*> textures;
    details.SetupPrototypes(textures);
    EXPECT_TRUE(prototype.vertices.empty());
    EXPECT_EQ(textures[0], nullptr);
    // Two materials, or a mesh without uvs.
    prototype.prototype = PPtr<Ardyn::GameObject>::FromInstanceID(MeshPrototype(2).GetInstanceID());
    // The same vector is passed to each call. Entry 0 belongs to prototype 0 and is written anew,
    // as the last call shows by replacing the null.
    details.SetupPrototypes(textures);
    EXPECT_TRUE(prototype.vertices.empty());
    prototype.prototype = PPtr<Ardyn::GameObject>::FromInstanceID(MeshPrototype(1, false).GetInstanceID());
    details.SetupPrototypes(textures);
    EXPECT_TRUE(prototype.vertices.empty());
    EXPECT_TRUE(prototype.triangles.empty());
    // An empty prototype must give zero in the size computation as well as in the build, although
    // the cells still hold counts.
    EXPECT_EQ(ObjectCount(data, DetailPrototype::kVertexLit, 1), 0);
    EXPECT_TRUE(Build(data, 0, 0, DetailPrototype::kVertexLit, 1).empty());
    // The grass quad of a texture prototype.
    prototype.usePrototypeMesh = 0;
    details.SetupPrototypes(textures);
    ASSERT_EQ(prototype.vertices.size(), 4u);
    // Vertex 0 at the base is grey with alpha 0, and vertex 1 at the top is white with alpha 255.
    EXPECT_EQ(prototype.colors[0], ColorRGBA32(160, 160, 160, 0));
    EXPECT_EQ(prototype.colors[1], ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(prototype.triangles.size(), 6u);
    ASSERT_NE(textures[0], nullptr);
    EXPECT_EQ(textures[0]->GetInstanceID(), PPtrWord::GetInstanceID(prototype.prototypeTexture.GetWord()));
}

TEST_F(DetailTest, TheAtlasHoldsThePrototypeTexturesAndTheUvsPointIntoIt)
{
    TerrainData& data = DetailTerrain(1, 2, 1, DetailPrototype::kBillboardGrass);
    DetailDatabase& details = data.GetDetailDatabase();
    // A copy and not a reference, because push_back may move the vector's elements.
    DetailPrototype second = details.GetDetailPrototypes()[0];
    // The size differs from the first texture's 4 x 4, so the atlas has to deal with unequal
    // entries.
    second.prototypeTexture = PPtr<Texture2D>::FromInstanceID(MakeTexture(8, 8).GetInstanceID());
    details.GetDetailPrototypes().push_back(second);
    EXPECT_TRUE(details.IsDirty());
    details.UpdateDetailPrototypesIfDirty();
    EXPECT_FALSE(details.IsDirty());
    Texture2D* atlas = details.GetDetailAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_NE(atlas->GetInstanceID(), 0);
    EXPECT_EQ(atlas->GetHideFlags(), 13);
    ASSERT_EQ(details.GetAtlasRects().size(), 2u);
    for (size_t p = 0; p < 2; ++p)
    {
        const Rectf& rect = details.GetAtlasRects()[p];
        EXPECT_GT(rect.width, 0);
        // Corner 2 is the upper right one of the quad, so its uv must be the far corner of the
        // prototype's own rectangle in the atlas.
        const Vector2f& top = details.GetDetailPrototypes()[p].uvs[2];
        EXPECT_FLOAT_EQ(top.x, rect.x + rect.width);
        EXPECT_FLOAT_EQ(top.y, rect.y + rect.height);
    }
}

TEST_F(DetailTest, BillboardPatchBoundsGrowByTheLargestObject)
{
    TerrainData& data = DetailTerrain(1, 4, 2, DetailPrototype::kBillboardGrass);
    DetailPrototype& prototype = data.GetDetailDatabase().GetDetailPrototypes()[0];
    // With minimum and maximum equal, the random size has no effect and the margin is exactly 1.
    prototype.minWidth = prototype.maxWidth = 1;
    prototype.minHeight = prototype.maxHeight = 1;
    data.GetDetailDatabase().RefreshPrototypesAndAtlas();
    const std::vector<Mesh*> meshes = Build(data, 0, 0, DetailPrototype::kBillboardGrass, 1);
    ASSERT_EQ(meshes.size(), 1u);
    Mesh& mesh = *meshes[0];
    std::vector<Vector3f> positions(mesh.GetVertexCount());
    mesh.GetVertices(positions.data());
    Vector3f low = positions[0], high = positions[0];
    for (const Vector3f& p : positions)
        for (int axis = 0; axis < 3; ++axis)
        {
            low[axis] = std::fmin(low[axis], p[axis]);
            high[axis] = std::fmax(high[axis], p[axis]);
        }
    // The stored positions are base points without any width or height. The bounds therefore need
    // a margin of 1 to the sides and upwards, but none downwards, because the objects stand on
    // their base.
    const AABB& bounds = mesh.GetBounds();
    EXPECT_NEAR(bounds.m_Center.x - bounds.m_Extent.x, low.x - 1, 1e-4f);
    EXPECT_NEAR(bounds.m_Center.x + bounds.m_Extent.x, high.x + 1, 1e-4f);
    EXPECT_NEAR(bounds.m_Center.z + bounds.m_Extent.z, high.z + 1, 1e-4f);
    EXPECT_NEAR(bounds.m_Center.y - bounds.m_Extent.y, low.y, 1e-4f);
    EXPECT_NEAR(bounds.m_Center.y + bounds.m_Extent.y, high.y + 1, 1e-4f);
    // Every vertex of an object sits on its base point; the tangents carry the
    // corner offsets.
    EXPECT_EQ(positions[0], positions[3]);
}

TEST_F(DetailTest, APatchPastTheVertexLimitIsSplitIntoSeveralMeshes)
{
    // 64 cells of 255 objects of four vertices: 65280 vertices.
    TerrainData& data = DetailTerrain(1, 8, 255, DetailPrototype::kWavingGrass);
    data.GetDetailDatabase().RefreshPrototypesAndAtlas();
    std::vector<DetailDatabase::MeshSize> sizes;
    data.GetDetailDatabase().ComputePatchMeshSizes(data.GetDetailDatabase().GetPatches()[0],
                                                   DetailPrototype::kWavingGrass, 1, sizes);
    // The limit of 50000 vertices is 12500 whole objects. At 255 per cell that is 49 cells and
    // five objects of the next, so a cell may be divided between two meshes.
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0].vertexCount, 50000);
    EXPECT_EQ(sizes[1].vertexCount, 65280 - 50000);
    const std::vector<Mesh*> meshes = Build(data, 0, 0, DetailPrototype::kWavingGrass, 1);
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0]->GetVertexCount(), 50000u);
    EXPECT_EQ(meshes[1]->GetVertexCount(), 15280u);
    // The rest is 3820 objects, or 22920 indices.
    EXPECT_EQ(meshes[1]->GetTotalIndexCount(), 15280u / 4 * 6);
}
} // namespace
} // namespace TerrainTests
