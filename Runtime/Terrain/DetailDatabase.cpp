/*
 * Turns the detail layers of a terrain into meshes, one patch and render mode at a time.
 * SetupPrototypes copies each prototype's geometry, a texture atlas is packed, and the prototype
 * uvs are moved into their atlas rectangles. BuildPatchMeshes then walks the patch's cells twice
 * through ForEachObjectCell, first to size the meshes and then to fill them. Both walks must see
 * the same prototypes, density and render mode, since the second relies on the first one's sizes.
 * The dirty flag, the atlas and its rectangles are the state shared between loading, refreshing
 * and building.
 */
#include "Runtime/Terrain/DetailDatabase.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/PerlinNoise.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureAtlas.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainTransfer.h"
#include "Runtime/Terrain/TreeDatabase.h"

template <class TransferFunction> void DetailPatch::Transfer(TransferFunction& transfer)
{
    // The dirty byte is left out of the stored record. The order of these calls is the order of
    // the fields in it.
    transfer.Transfer(bounds, "bounds");
    TerrainTransfer::TransferAlignedBytes(transfer, layerIndices, "layerIndices");
    TerrainTransfer::TransferAlignedBytes(transfer, numberOfObjects, "numberOfObjects");
}

// Starts dirty, so the first UpdateDetailPrototypesIfDirty builds the geometry and atlas. The
// initial random state equals what SeedRandom(0) produces.
DetailDatabase::DetailDatabase(TerrainData* owner, TreeDatabase* treeDatabase)
    : m_PrototypesDirty(1), m_Patches(kMemTerrain), m_DetailPrototypes(kMemTerrain), m_Owner(owner),
      m_TreeDatabase(treeDatabase), m_PatchCount(0), m_PatchSamples(8), m_RandomRotations(kMemTerrain),
      m_DetailAtlas(nullptr), m_WavingGrassTint(0.7f, 0.6f, 0.5f, 0.0f), m_WavingGrassStrength(0.5f),
      m_WavingGrassAmount(0.5f), m_WavingGrassSpeed(0.5f), m_RandomState{0, 1, 1812433254u, 1900727103u},
      m_PreloadTextureAtlasData(kMemTerrain), m_AtlasRects(kMemTerrain)
{
}

DetailDatabase::~DetailDatabase()
{
    DestroyTerrainRuntimeTexture(m_DetailAtlas);
}

template <class TransferFunction> void DetailDatabase::Transfer(TransferFunction& transfer)
{
    // The atlas, its rectangles and the random state are not transferred; they are rebuilt at run
    // time.
    TerrainTransfer::TransferExact(transfer, m_Patches, "m_Patches");
    TerrainTransfer::TransferExact(transfer, m_DetailPrototypes, "m_DetailPrototypes");
    transfer.Transfer(m_PatchCount, "m_PatchCount");
    transfer.Transfer(m_PatchSamples, "m_PatchSamples");
    TerrainTransfer::TransferExact(transfer, m_RandomRotations, "m_RandomRotations");
    transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
    transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
    transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
    transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
    // The tree arrays sit between the grass settings and the preload list, and are reached through
    // m_TreeDatabase, which therefore must not be null here.
    TerrainTransfer::TransferExact(transfer, m_TreeDatabase->GetInstances(), "m_TreeInstances");
    TerrainTransfer::TransferExact(transfer, m_TreeDatabase->GetTreePrototypes(), "m_TreePrototypes");
    TerrainTransfer::TransferExact(transfer, m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
}

// The template body is in this source file, so a transfer type used from elsewhere needs its own
// instantiation here to link.
template void DetailDatabase::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void DetailDatabase::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void DetailDatabase::Transfer<ReferenceRemapTransfer>(ReferenceRemapTransfer&);
template void DetailDatabase::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);

bool DetailDatabase::IsPatchEmpty(int x, int z) const
{
    // Coordinates outside the grid count as empty, so a caller may probe neighbours of a border
    // patch.
    if (x < 0 || z < 0 || x >= m_PatchCount || z >= m_PatchCount)
        return true;
    // Patches are stored with x running fastest: with 16 patches per side, (3, 2) is 3 + 2 * 16 =
    // 35.
    const size_t index = size_t(x) + size_t(z) * size_t(m_PatchCount);
    return index >= m_Patches.size() || m_Patches[index].numberOfObjects.empty();
}

namespace
{
const int kDither[8][8] = {{1, 49, 13, 61, 4, 52, 16, 64},  {33, 17, 45, 29, 36, 20, 48, 32},
                           {9, 57, 5, 53, 12, 60, 8, 56},   {41, 25, 37, 21, 44, 28, 40, 24},
                           {3, 51, 15, 63, 2, 50, 14, 62},  {35, 19, 47, 31, 34, 18, 46, 30},
                           {11, 59, 7, 55, 10, 58, 6, 54},  {43, 27, 39, 23, 42, 26, 38, 22}};
const int kRuntimeHideFlags = 13;
const int kAtlasMaximumSize = 2048;

// The objects a cell with count c gives at the density.
int CellObjectCount(int count, float density, int cx, int cz)
{
    // The dither term runs from 0.0078 to 0.9922, so a whole product is kept and a fraction rounds
    // up in a matching share of the cells. Count 3 at density 0.5 gives 1.5: dither 32 makes 1.99,
    // so 1 object, and dither 33 makes 2.01, so 2.
    return int(float(count) * density + (float(DetailDitherValue(cx, cz)) - 0.5f) * 0.015625f);
}

uint8_t ColorByte(float value)
{
    // The clamp comes first because blended colours can leave 0..1, and converting an out-of-range
    // float to a byte is undefined. The result is truncated: 0.5 gives 127.
    return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

bool UsesMode(const DetailPrototype& prototype, int renderMode)
{
    // Empty vertices mark a prototype that failed setup or has not been set up yet, so it yields
    // no objects.
    return prototype.renderMode == renderMode && !prototype.vertices.empty();
}

template <class T> void CopyChannel(const Mesh& mesh, int channel, dynamic_array<T>& out)
{
    const VertexData& data = mesh.GetVertexData();
    const uint32_t count = data.GetVertexCount();
    out.resize_uninitialized(count);
    // The iterator steps by the vertex stride, because a channel's values may be interleaved with
    // others in the mesh data.
    StrideIterator<T> it = data.GetChannelIterator<T>(channel);
    for (uint32_t i = 0; i < count; ++i)
        out[i] = it[i];
}
} // namespace

int DetailDitherValue(int cx, int cz)
{
    // The pattern repeats every 8 cells on both axes; cell (9, 2) reads kDither[1][2], which is
    // 45.
    return kDither[cx & 7][cz & 7];
}

void ModulateColors32(const ColorRGBA32* source, ColorRGBA32* destination, ColorRGBA32 color, int first, int count)
{
    for (int k = 0; k < count; ++k)
    {
        const ColorRGBA32& s = source[k];
        ColorRGBA32& d = destination[first + k];
        // Adding 1 to the colour makes 255 leave the source unchanged: 160 * 256 >> 8 is 160. A
        // colour of 0 gives 0, since 255 * 1 >> 8 is 0.
        d.r = uint8_t((int(s.r) * (int(color.r) + 1)) >> 8);
        d.g = uint8_t((int(s.g) * (int(color.g) + 1)) >> 8);
        d.b = uint8_t((int(s.b) * (int(color.b) + 1)) >> 8);
        d.a = uint8_t((int(s.a) * (int(color.a) + 1)) >> 8);
    }
}

void DetailDatabase::SeedRandom(uint32_t seed)
{
    // Each word is derived from the one before it. The state can't become all zero, which
    // NextRandom would never leave: a first word of 0 makes the second 1.
    m_RandomState[0] = seed;
    m_RandomState[1] = m_RandomState[0] * 1812433253u + 1u;
    m_RandomState[2] = m_RandomState[1] * 1812433253u + 1u;
    m_RandomState[3] = m_RandomState[2] * 1812433253u + 1u;
}

uint32_t DetailDatabase::NextRandom()
{
    // A xorshift step over four words: the oldest is mixed with the newest and the others move
    // down one place. Object placement depends on this exact sequence, so changing it moves all
    // details.
    const uint32_t t = m_RandomState[0] ^ (m_RandomState[0] << 11);
    m_RandomState[0] = m_RandomState[1];
    m_RandomState[1] = m_RandomState[2];
    m_RandomState[2] = m_RandomState[3];
    m_RandomState[3] = m_RandomState[3] ^ (m_RandomState[3] >> 19) ^ t ^ (t >> 8);
    return m_RandomState[3];
}

// Rebuilds the geometry from the source assets on each call, which also puts the uvs back to their
// unmapped values. MapUVsIntoAtlas needs that, as it changes them in place.
void DetailDatabase::SetupPrototypes(std::vector<Texture2D*>& textures)
{
    // One entry per prototype, null until found, keeps the texture, rectangle and prototype
    // indices equal even when a prototype fails.
    textures.assign(m_DetailPrototypes.size(), nullptr);
    static const FastPropertyName kMainTex("_MainTex");
    for (size_t p = 0; p < m_DetailPrototypes.size(); ++p)
    {
        DetailPrototype& prototype = m_DetailPrototypes[p];
        // Clearing the vertices is what makes UsesMode reject the prototype; the other arrays are
        // cleared with them so no old geometry remains.
        auto fail = [&prototype]() {
            prototype.vertices.clear();
            prototype.normals.clear();
            prototype.uvs.clear();
            prototype.colors.clear();
            prototype.triangles.clear();
        };
        Ardyn::GameObject* gameObject =
            prototype.usePrototypeMesh != 0 ? ResolveTerrainReference(prototype.prototype) : nullptr;
        Texture2D* texture =
            prototype.usePrototypeMesh == 0 ? ResolveTerrainReference(prototype.prototypeTexture) : nullptr;
        if (gameObject != nullptr)
        {
            // A mesh prototype needs a renderer with exactly one material, because only one
            // texture per prototype goes into the atlas.
            auto* renderer = static_cast<Renderer*>(gameObject->GetComponentOfClass(ClassID::Renderer));
            Material* material =
                renderer != nullptr && renderer->GetMaterialCount() == 1
                    ? ResolveTerrainReference(PPtr<Material>::FromInstanceID(renderer->GetMaterial(0).GetInstanceID()))
                    : nullptr;
            auto* filter = static_cast<MeshFilter*>(gameObject->GetComponentOfClass(ClassID::MeshFilter));
            Mesh* mesh = filter != nullptr ? ResolveTerrainReference(filter->GetSharedMesh()) : nullptr;
            const VertexData* data = mesh != nullptr ? &mesh->GetVertexData() : nullptr;
            if (material == nullptr || data == nullptr || data->GetVertexCount() == 0 ||
                !data->HasChannel(kShaderChannelVertex))
            {
                fail();
                continue;
            }
            const uint32_t count = data->GetVertexCount();
            CopyChannel(*mesh, kShaderChannelVertex, prototype.vertices);
            if (data->HasChannel(kShaderChannelColor))
            {
                prototype.colors.resize_uninitialized(count);
                mesh->GetColors32(prototype.colors.data());
            }
            else
                {
                // Clearing first matters: resize fills only the elements it adds, so colours from
                // an earlier setup would otherwise survive.
                prototype.colors.clear();
                prototype.colors.resize(count, ColorRGBA32(255, 255, 255, 255));
            }
            if (data->HasChannel(kShaderChannelNormal))
                CopyChannel(*mesh, kShaderChannelNormal, prototype.normals);
            else
                {
                prototype.normals.clear();
                prototype.normals.resize(count, Vector3f(0, 1, 0));
            }
            if (!data->HasChannel(kShaderChannelTexCoord0))
            {
                // Vertices, colours and normals are already copied at this point, so fail() has to
                // empty them again.
                fail();
                continue;
            }
            prototype.uvs.resize_uninitialized(count);
            mesh->GetUV(0, prototype.uvs.data());
            dynamic_array<uint32_t> triangles(kMemTempAlloc);
            mesh->GetTriangles(triangles);
            if (triangles.empty())
            {
                fail();
                continue;
            }
            prototype.triangles.resize_uninitialized(triangles.size());
            // Indices are narrowed to 16 bits. A mesh with too many vertices for that is also
            // above kMaxPatchMeshVertices, and ForEachObjectCell skips it.
            for (size_t i = 0; i < triangles.size(); ++i)
                prototype.triangles[i] = uint16_t(triangles[i]);
            Texture* main = material->GetTexture(kMainTex);
            // A missing main texture, or one of another class, does not fail the prototype: its
            // geometry stays and only the texture entry is null.
            textures[p] = main != nullptr && main->GetClassID() == ClassID::Texture2D ? static_cast<Texture2D*>(main)
                                                                                      : nullptr;
        }
        else if (texture != nullptr)
        {
            // A texture prototype is a quad one unit wide, centred on x = 0, and one unit high
            // with its base at y = 0. GeneratePatchMeshes scales it per object.
            const Vector3f corners[4] = {Vector3f(-0.5f, 0, 0), Vector3f(-0.5f, 1, 0), Vector3f(0.5f, 1, 0),
                                         Vector3f(0.5f, 0, 0)};
            // The two bottom corners are darker and have alpha 0, the two top corners are white
            // with alpha 255. The object's colour is multiplied in later.
            const ColorRGBA32 shades[4] = {ColorRGBA32(160, 160, 160, 0), ColorRGBA32(255, 255, 255, 255),
                                           ColorRGBA32(255, 255, 255, 255), ColorRGBA32(160, 160, 160, 0)};
            const Vector2f cornerUVs[4] = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
            const uint16_t quad[6] = {0, 1, 2, 2, 3, 0};
            prototype.vertices.assign(corners, corners + 4);
            prototype.colors.assign(shades, shades + 4);
            prototype.uvs.assign(cornerUVs, cornerUVs + 4);
            prototype.triangles.assign(quad, quad + 6);
            textures[p] = texture;
        }
        else
            fail();
    }
}

void DetailDatabase::MapUVsIntoAtlas(const dynamic_array<Rectf>& rects)
{
    for (size_t p = 0; p < m_DetailPrototypes.size() && p < rects.size(); ++p)
    {
        const Rectf& r = rects[p];
        // Maps 0..1 into the rectangle: with x 0.5 and width 0.25, u = 1 becomes 0.75. A second
        // pass would give 0.6875, so this must run once per SetupPrototypes.
        for (Vector2f& uv : m_DetailPrototypes[p].uvs)
            uv = Vector2f(r.x + r.width * uv.x, r.y + r.height * uv.y);
    }
}

void DetailDatabase::RefreshPrototypesAndAtlas()
{
    std::vector<Texture2D*> textures;
    SetupPrototypes(textures);
    // An atlas without an instance ID came from CreateDetailAtlas, so packing is skipped and only
    // the remaining steps are done.
    if (m_DetailAtlas != nullptr && m_DetailAtlas->GetInstanceID() == 0)
    {
        // Packed on the loading thread: registered and uploaded here.
        m_DetailAtlas->AssignNewInstanceID();
        m_DetailAtlas->SetHideFlags(kRuntimeHideFlags);
        m_DetailAtlas->SetWrapMode(kTexWrapClamp);
        // Rectangle p is applied to prototype p, so this path relies on the preload list following
        // the order of the prototypes.
        MapUVsIntoAtlas(m_AtlasRects);
        m_DetailAtlas->OnLoaded(kOnLoadedDefault);
        m_PrototypesDirty = 0;
        return;
    }
    if (m_DetailAtlas == nullptr)
    {
        m_DetailAtlas = NewTerrainRuntimeTexture(true);
        // Returning here leaves the dirty flag set, so the next UpdateDetailPrototypesIfDirty
        // tries again.
        if (m_DetailAtlas == nullptr)
            return;
        m_DetailAtlas->OnLoaded(kOnLoadedCreatedOrCloned);
        m_DetailAtlas->SetHideFlags(kRuntimeHideFlags);
        m_DetailAtlas->InitTexture(2, 2, kTexFormatARGB32, Texture2D::kInitMipMaps, 1);
        m_DetailAtlas->SetWrapMode(kTexWrapClamp);
    }
    int colorSpace = 0;
    // One texture with a nonzero stored colour space sets it for the whole atlas, which can hold
    // only one value.
    for (Texture2D* texture : textures)
        if (texture != nullptr && texture->GetStoredColorSpace() != 0)
            colorSpace = 1;
    m_DetailAtlas->SetStoredColorSpaceNoDirty(colorSpace);
    // Cleared before the resize so that each rectangle starts at zero instead of keeping a value
    // from the last packing.
    m_AtlasRects.clear();
    m_AtlasRects.resize(textures.size(), Rectf(0, 0, 0, 0));
    if (!textures.empty())
        PackTextures(*m_DetailAtlas, kAtlasMaximumSize, int(textures.size()), textures.data(), m_AtlasRects.data(), 0,
                     true, false);
    MapUVsIntoAtlas(m_AtlasRects);
    m_PrototypesDirty = 0;
}

// Packs the atlas and records the rectangles, but touches neither the uvs nor the dirty flag;
// RefreshPrototypesAndAtlas finishes that work.
void DetailDatabase::CreateDetailAtlas()
{
    if (m_PreloadTextureAtlasData.empty())
        return;
    std::vector<Texture2D*> textures;
    for (const PPtr<Texture2D>& reference : m_PreloadTextureAtlasData)
    {
        Object* object = LookupObjectFromAnyThread(PPtrWord::GetInstanceID(reference.GetWord()));
        // All or nothing: if one texture can't be found, the current atlas and rectangles stay as
        // they are.
        if (object == nullptr || object->GetClassID() != ClassID::Texture2D)
            return;
        textures.push_back(static_cast<Texture2D*>(object));
    }
    if (m_DetailAtlas != nullptr)
        DestroyTerrainRuntimeTexture(m_DetailAtlas);
    m_DetailAtlas = NewTerrainRuntimeTexture(false);
    // The old atlas is gone by now, so the pointer stays null and RefreshPrototypesAndAtlas
    // creates a new one.
    if (m_DetailAtlas == nullptr)
        return;
    m_AtlasRects.clear();
    m_AtlasRects.resize(textures.size(), Rectf(0, 0, 0, 0));
    int colorSpace = 0;
    for (Texture2D* texture : textures)
        if (texture->GetStoredColorSpace() != 0)
            colorSpace = 1;
    m_DetailAtlas->SetStoredColorSpaceNoDirty(colorSpace);
    PackTextures(*m_DetailAtlas, kAtlasMaximumSize, int(textures.size()), textures.data(), m_AtlasRects.data(), 0,
                 false, false);
}

// Sizing and filling share this walk, so they meet the same objects in the same order. A change to
// the order or the skip rules then applies to both.
template <class Visit>
void DetailDatabase::ForEachObjectCell(const DetailPatch& patch, int renderMode, float density, Visit&& visit) const
{
    const int S = m_PatchSamples;
    for (size_t i = 0; i < patch.layerIndices.size(); ++i)
    {
        const size_t prototypeIndex = patch.layerIndices[i];
        if (prototypeIndex >= m_DetailPrototypes.size() || !UsesMode(m_DetailPrototypes[prototypeIndex], renderMode))
            continue;
        const DetailPrototype& prototype = m_DetailPrototypes[prototypeIndex];
        // Such a prototype would not fit even in an empty mesh, so splitting into more meshes
        // could not help.
        if (int(prototype.vertices.size()) > kMaxPatchMeshVertices)
            continue;
        for (int cz = 0; cz < S; ++cz)
            for (int cx = 0; cx < S; ++cx)
            {
                // The index uses the layer's position in the patch, not the prototype index. With
                // S = 8, layer position 1 and cell (3, 2) give (1 * 8 + 2) * 8 + 3 = 83. A cell
                // past the end of the array counts as 0.
                const int cell = (int(i) * S + cz) * S + cx;
                const int count = size_t(cell) < patch.numberOfObjects.size() ? patch.numberOfObjects[size_t(cell)] : 0;
                if (count == 0)
                    continue;
                // The object count passed on may still be 0, when a low density truncates a small
                // count away.
                if (!visit(prototype, cell, cx, cz, CellObjectCount(count, density, cx, cz)))
                    return;
            }
    }
}

void DetailDatabase::ComputePatchMeshSizes(const DetailPatch& patch, int renderMode, float density,
                                           std::vector<MeshSize>& sizes) const
{
    sizes.clear();
    MeshSize current;
    ForEachObjectCell(patch, renderMode, density, [&](const DetailPrototype& prototype, int, int, int, int objects) {
        const int n = int(prototype.vertices.size());
        const int m = int(prototype.triangles.size());
        for (int k = 0; k < objects; ++k)
        {
            // An object is never split between meshes. With 24 vertices each, 2083 objects make
            // 49992; the next would reach 50016, so it opens a new mesh.
            if (current.vertexCount + n > kMaxPatchMeshVertices)
            {
                sizes.push_back(current);
                current = MeshSize();
            }
            current.vertexCount += n;
            current.indexCount += m;
        }
        return true;
    });
    // The last mesh is usually only partly filled, so it is added after the walk; a patch without
    // objects adds none.
    if (current.vertexCount > 0 && current.indexCount > 0)
        sizes.push_back(current);
}

void DetailDatabase::ComputePatchMeshSize(const DetailPatch& patch, int renderMode, float density, int& vertexCount,
                                          int& indexCount) const
{
    std::vector<MeshSize> sizes;
    ComputePatchMeshSizes(patch, renderMode, density, sizes);
    vertexCount = indexCount = 0;
    for (const MeshSize& size : sizes)
    {
        vertexCount += size.vertexCount;
        indexCount += size.indexCount;
    }
}

// Uses the prototype geometry as it stands and does not refresh it, so
// UpdateDetailPrototypesIfDirty should run first. Before any setup the vertices are empty and no
// mesh results.
void DetailDatabase::BuildPatchMeshes(int x, int z, const Vector3f& terrainSize, int lightmapIndex, int renderMode,
                                      float density, std::vector<Mesh*>& meshes)
{
    if (x < 0 || z < 0 || x >= m_PatchCount || z >= m_PatchCount)
        return;
    const size_t index = size_t(x) + size_t(z) * size_t(m_PatchCount);
    if (index >= m_Patches.size())
        return;
    std::vector<MeshSize> sizes;
    ComputePatchMeshSizes(m_Patches[index], renderMode, density, sizes);
    // GeneratePatchMeshes starts with sizes[0], so it must not be called with an empty list.
    if (sizes.empty())
        return;
    GeneratePatchMeshes(x, z, terrainSize, renderMode, density, sizes, meshes);
}

void DetailDatabase::GeneratePatchMeshes(int px, int pz, const Vector3f& terrainSize, int renderMode, float density,
                                         const std::vector<MeshSize>& sizes, std::vector<Mesh*>& meshes)
{
    // No range check here: BuildPatchMeshes has already checked the coordinates and the index.
    const DetailPatch& patch = m_Patches[size_t(px) + size_t(pz) * size_t(m_PatchCount)];
    const Heightmap& heightmap = m_Owner->GetHeightmap();
    const int P = m_PatchCount, S = m_PatchSamples;
    const bool billboards = renderMode == DetailPrototype::kBillboardGrass;

    // The arrays of the mesh being filled.
    size_t meshIndex = 0;
    dynamic_array<Vector3f> positions(kMemTempAlloc), normals(kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    dynamic_array<Vector2f> uvs(kMemTempAlloc), uvs2(kMemTempAlloc);
    dynamic_array<Vector4f> tangents(kMemTempAlloc);
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    float largestHalfWidth = 0, largestHeight = 0;
    auto begin = [&](size_t m) {
        const MeshSize& size = sizes[m];
        positions.resize_uninitialized(size_t(size.vertexCount));
        normals.resize_uninitialized(size_t(size.vertexCount));
        colors.resize_uninitialized(size_t(size.vertexCount));
        uvs.resize_uninitialized(size_t(size.vertexCount));
        uvs2.resize_uninitialized(size_t(size.vertexCount));
        // Only billboards carry tangents, which hold the corner offsets rather than a surface
        // direction.
        tangents.resize_uninitialized(billboards ? size_t(size.vertexCount) : 0);
        indices.resize_uninitialized(size_t(size.indexCount));
        largestHalfWidth = largestHeight = 0;
    };
    int written = 0, writtenIndices = 0;
    auto finish = [&]() {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject,
                                                                      kCreateObjectDefault));
        // If creation fails, this mesh is left out and the walk continues with the next one.
        if (mesh == nullptr)
            return;
        mesh->Reset();
        mesh->OnLoaded(kOnLoadedCreatedOrCloned);
        mesh->SetHideFlags(kRuntimeHideFlags);
        mesh->Clear(true);
        const uint32_t count = uint32_t(written);
        mesh->SetVertices(positions.data(), count);
        mesh->SetNormals(normals.data(), count);
        mesh->SetColors32(colors.data(), count);
        mesh->SetUV(0, uvs.data(), count);
        mesh->SetUV(1, uvs2.data(), count);
        if (billboards)
            mesh->SetTangents(tangents.data(), count);
        mesh->SetIndicesChecked(indices.data(), uint32_t(writtenIndices), 0, kPrimitiveTriangles,
                                Mesh::kIndicesAre16Bit);
        mesh->RecalculateBounds();
        // All corners of a billboard are stored at its base point, so the recalculated bounds
        // cover only the bases. With largest half width 1 and height 2, the extent grows by (2, 1,
        // 2) and the centre rises by 1, which reaches 2 above the highest base and no lower than
        // before.
        if (billboards)
        {
            AABB bounds = mesh->GetBounds();
            const float e = std::max(largestHalfWidth, largestHeight);
            bounds.m_Extent += Vector3f(e, largestHeight * 0.5f, e);
            bounds.m_Center.y += largestHeight * 0.5f;
            mesh->SetBounds(bounds);
        }
        meshes.push_back(mesh);
    };
    begin(0);
    // Set when the sized meshes are full (the last one finished).
    bool full = false;
    ForEachObjectCell(patch, renderMode, density, [&](const DetailPrototype& prototype, int cell, int cx, int cz,
                                                      int objects) {
        const int n = int(prototype.vertices.size());
        const int m = int(prototype.triangles.size());
        // Seeding per cell makes placement independent of the other cells and of the order patches
        // are built in. A lower density drops a cell's last objects and leaves the rest in place.
        // With P = 16, patch (1, 2) and cell 5 the seed is 18 * 1013 + 5 = 18239.
        SeedRandom(uint32_t((P * px + pz) * 1013 + cell));
        for (int k = 0; k < objects; ++k)
        {
            // The same test as in ComputePatchMeshSizes, against the size found there, so meshes
            // change at the same object and the arrays are never overrun.
            if (written + n > sizes[meshIndex].vertexCount)
            {
                finish();
                // Reached only if the walk yields more objects than were sized. The last mesh is
                // already finished, and full keeps the code after the walk from adding it twice.
                if (++meshIndex >= sizes.size())
                {
                    full = true;
                    return false;
                }
                begin(meshIndex);
                written = writtenIndices = 0;
            }
            // The order of the draws is part of the result: swapping them, or adding one before
            // them, would move the objects.
            const float f1 = RandomFloat();
            const float f2 = RandomFloat();
            // A position across the whole terrain: with P = 16, S = 8, px = 2, cx = 3 and f1 =
            // 0.5, u is 19.5 / 128 = 0.152.
            const float u = (float(px * S + cx) + f1) / float(P * S);
            const float v = (float(pz * S + cz) + f2) / float(P * S);
            const Vector3f base(terrainSize.x * u, heightmap.GetInterpolatedHeight(u, v), terrainSize.z * v);
            // Noise from -0.69 to 0.793 maps to 0..1, and noise 0 gives about 0.465. It is sampled
            // at the object's position, so near neighbours get similar values. One t drives both
            // colour and size: towards 1 means the healthy colour and the maximum size.
            const float t = (PerlinNoise2D(terrainSize.x * u * prototype.noiseSpread,
                                           terrainSize.z * v * prototype.noiseSpread) +
                             0.69f) /
                            1.483f;
            const ColorRGBAf& healthy = prototype.healthyColor;
            const ColorRGBAf& dry = prototype.dryColor;
            const ColorRGBA32 color(ColorByte(healthy.r * t + dry.r * (1 - t)),
                                    ColorByte(healthy.g * t + dry.g * (1 - t)),
                                    ColorByte(healthy.b * t + dry.b * (1 - t)),
                                    ColorByte(healthy.a * t + dry.a * (1 - t)));
            ModulateColors32(prototype.colors.data(), colors.data(), color, written, n);
            const Vector3f terrainNormal = heightmap.GetInterpolatedNormal(u, v);
            if (billboards)
            {
                const float halfWidth =
                    0.5f * (prototype.minWidth + (prototype.maxWidth - prototype.minWidth) * t);
                const float height = prototype.minHeight + (prototype.maxHeight - prototype.minHeight) * t;
                largestHalfWidth = std::max(largestHalfWidth, halfWidth);
                largestHeight = std::max(largestHeight, height);
                for (int j = 0; j < n; ++j)
                {
                    const size_t out = size_t(written + j);
                    const Vector3f& corner = prototype.vertices[size_t(j)];
                    // All four corners get the same position; the tangent written below is what
                    // tells them apart.
                    positions[out] = base;
                    uvs[out] = prototype.uvs[size_t(j)];
                    uvs2[out] = Vector2f(u, v);
                    normals[out] = terrainNormal;
                    // The quad's corners (-0.5..0.5, 0..1) become
                    // (-hw..hw, 0..ht).
                    tangents[out] = Vector4f(corner.x * 2 * halfWidth, corner.y * height, 0, 0);
                }
            }
            else
            {
                const float f3 = RandomFloat();
                // This is half the turn, as a quaternion takes the sine and cosine of the half
                // angle. f3 = 0.25 gives 45 degrees here and a turn of 90, so f3 from 0 to 1
                // covers a full circle.
                const float angle = f3 * 3.1415927f;
                const Quaternionf rotation(0, std::sin(angle), 0, std::cos(angle));
                const float width = prototype.minWidth * (1 - t) + prototype.maxWidth * t;
                const float height = prototype.minHeight * (1 - t) + prototype.maxHeight * t;
                Matrix4x4f transform;
                transform.SetTRS(base, rotation, Vector3f(width, height, width));
                Matrix4x4f turn;
                // Rotation alone, because the scale and position in the other matrix would distort
                // a normal.
                turn.SetTRS(Vector3f(0, 0, 0), rotation, Vector3f(1, 1, 1));
                // Only vertex-lit meshes keep their own normals, and only if there is one per
                // vertex; otherwise the terrain's normal is used, so the object is lit like the
                // ground below it.
                const bool ownNormals =
                    renderMode == DetailPrototype::kVertexLit && prototype.normals.size() == size_t(n);
                for (int j = 0; j < n; ++j)
                {
                    const size_t out = size_t(written + j);
                    positions[out] = transform.MultiplyPoint3(prototype.vertices[size_t(j)]);
                    uvs[out] = prototype.uvs[size_t(j)];
                    uvs2[out] = Vector2f(u, v);
                    normals[out] =
                        ownNormals ? turn.MultiplyVector3(prototype.normals[size_t(j)]) : terrainNormal;
                }
            }
            // Prototype indices start at 0, so they are moved by the vertices already in this
            // mesh; written must therefore be advanced afterwards. The highest result is 49999,
            // which fits in 16 bits.
            for (int j = 0; j < m; ++j)
                indices[size_t(writtenIndices + j)] = uint16_t(prototype.triangles[size_t(j)] + written);
            written += n;
            writtenIndices += m;
        }
        return true;
    });
    // The walk finishes a mesh only when another object needs room, so the last one is finished
    // here.
    if (!full && written > 0)
        finish();
}
