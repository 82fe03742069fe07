// A canvas's entries become batches: entries are reordered so that
// overlapping elements keep their order while equal materials and textures
// come together, runs of one material and texture become one sub-mesh of the
// canvas's "BatchedMesh", and each batch keeps its material and a property
// block with its texture.

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"
#include "Runtime/UI/Canvas.h"

namespace
{
// Hidden, not saved, not unloaded with the scene.
const int kBatchedMeshHideFlags = 13;

// Built from negated separation tests, so an edge that is NaN counts as overlapping and the two
// entries keep their order.
bool Overlap(const Rectf& a, const Rectf& b)
{
    // Touching edges count.
    return !(a.x + a.width < b.x) && !(b.x + b.width < a.x) && !(a.y + a.height < b.y) &&
           !(b.y + b.height < a.y);
}

// A run of sorted entries that becomes one sub-mesh. The member first indexes the sorted order,
// not the entries array, so an entry is reached as entries[order[first]].
struct Group
{
    int first;
    int count;
    int vertexCount;
    bool nested;
};

// Drops the vertices that do not fill a quad: 10 gives 8.
int WholeQuadVertices(int count)
{
    return count - count % 4;
}

// Makes the mesh through the class factory and runs Reset and OnLoaded by hand before it is
// configured. It is marked dynamic because later rebuilds refill the same object. Returns null
// when creation fails.
Mesh* CreateBatchedMesh()
{
    Mesh* mesh = static_cast<Mesh*>(
        Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->OnLoaded(kOnLoadedCreatedOrCloned);
    mesh->SetHideFlags(kBatchedMeshHideFlags);
    mesh->SetName("BatchedMesh");
    mesh->MarkDynamic();
    return mesh;
}

// Scales by (1 + tint) / 256 in integers, so a tint of 255 leaves the channel as it is: 200 * 256
// / 256 = 200. A tint of 128 gives 200 * 129 / 256 = 100.
uint8_t Tint(uint8_t channel, uint8_t tint)
{
    return uint8_t((int(channel) * (1 + int(tint))) / 256);
}
} // namespace

// Gives an entry a depth one above the deepest earlier entry it overlaps, then sorts by depth,
// material and texture. Overlapping entries cannot share a depth, so regrouping within a depth
// does not change what covers what. With B over A and C apart from both, the depths are 0, 1, 0
// and C may join A's batch. The pair loop grows with the square of count.
void SortCanvasEntries(const CanvasEntry* entries, int count, dynamic_array<int>& order)
{
    dynamic_array<int> depth(kMemTempAlloc);
    depth.resize(size_t(count), 0);
    for (int i = 0; i < count; ++i)
    {
        for (int j = 0; j < i; ++j)
        {
            // The depth test comes first, which skips the rectangle test for pairs that could not
            // raise the depth.
            if (depth[size_t(j)] + 1 > depth[size_t(i)] &&
                Overlap(entries[i].canvasRect, entries[j].canvasRect))
                depth[size_t(i)] = depth[size_t(j)] + 1;
        }
    }
    order.resize_uninitialized(size_t(count));
    for (int i = 0; i < count; ++i)
        order[size_t(i)] = i;
    // Entries equal in all three keys keep the order they were given in, because the sort is
    // stable.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b)
                     {
                         if (depth[size_t(a)] != depth[size_t(b)])
                             return depth[size_t(a)] < depth[size_t(b)];
                         if (entries[a].material != entries[b].material)
                             return entries[a].material < entries[b].material;
                         return entries[a].texture < entries[b].texture;
                     });
}

namespace
{
// Everything but the mesh, which a rebuild refills in place.
void ClearBatchLists(CanvasBatches& batches)
{
    batches.materials.clear();
    // The list holds raw pointers that the batches own, so the blocks are deleted before the list
    // is emptied.
    for (RendererPropertyBlock* block : batches.propertyBlocks)
    {
        if (block != nullptr)
            ARDYN_DELETE(block, kMemDefault);
    }
    batches.propertyBlocks.clear();
    batches.nested.clear();
}
} // namespace

// Gives up the mesh as well as the lists; the mesh pointer is nulled so that a later build makes a
// new one.
void ClearCanvasBatches(CanvasBatches& batches)
{
    if (batches.mesh != nullptr)
        DestroyObjectImmediate(batches.mesh);
    batches.mesh = nullptr;
    ClearBatchLists(batches);
}

void BuildCanvasBatches(const CanvasEntry* entries, int count, float alpha, bool normals, bool positionUVs,
                        CanvasBatches& batches)
{
    // A canvas rebuilds whenever a renderer or its alpha changes (every frame
    // of a fade): its mesh object is kept and refilled rather than made anew.
    ClearBatchLists(batches);
    dynamic_array<int> order(kMemTempAlloc);
    SortCanvasEntries(entries, count, order);

    // Groups: a nested canvas alone, else the longest run of one material and
    // texture. The mesh's indices are 16-bit: renderers that would pass its
    // vertex limit are left out, with one warning.
    dynamic_array<Group> groups(kMemTempAlloc);
    // Runs in draw order: total counts the vertices accepted so far, used the entries accepted.
    int total = 0;
    int used = 0;
    for (; used < count; ++used)
    {
        const CanvasEntry& entry = entries[order[size_t(used)]];
        // A nested canvas adds no vertices here but still takes a group, which holds its place in
        // the draw order.
        const int vertices = entry.nestedCanvas || entry.vertices == nullptr ? 0 : entry.vertexCount;
        // Tested before adding, so exactly 65535 vertices still fit; 65532 plus a quad makes 65536
        // and stops. The entries after that one in draw order are left out too, however small.
        if (total + vertices > kMaxCanvasBatchVertices)
        {
            WarningStringMsg(
                "A canvas's batch would pass %d vertices: %d of its %d renderers and canvases are drawn",
                kMaxCanvasBatchVertices, used, count);
            break;
        }
        total += vertices;
        // Comparing with the group's first entry is enough, since the entries already in the group
        // match it.
        const bool startsGroup = groups.empty() || entry.nestedCanvas || groups.back().nested ||
                                 entries[order[size_t(groups.back().first)]].material != entry.material ||
                                 entries[order[size_t(groups.back().first)]].texture != entry.texture;
        if (startsGroup)
            groups.push_back(Group{used, 0, 0, entry.nestedCanvas});
        groups.back().count += 1;
        groups.back().vertexCount += vertices;
    }

    if (batches.mesh != nullptr)
        batches.mesh->Clear(false);
    else
        batches.mesh = CreateBatchedMesh();
    Mesh* mesh = batches.mesh;
    // Without a mesh the lists stay empty, so there is no batch to draw.
    if (mesh == nullptr)
        return;
    const uint32_t vertexCount = uint32_t(total);
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    dynamic_array<Vector2f> uvs(kMemTempAlloc);
    dynamic_array<Vector2f> positionUV(kMemTempAlloc);
    dynamic_array<Vector3f> normalValues(kMemTempAlloc);
    dynamic_array<Vector4f> tangentValues(kMemTempAlloc);
    positions.reserve(vertexCount);
    colors.reserve(vertexCount);
    uvs.reserve(vertexCount);
    // Maps the canvas alpha to 1..256 for alphas within 0..1, so that dividing by 256 leaves a
    // full alpha unchanged; 0.5 becomes 129.
    const int combined = 1 + int(std::lround(alpha * 255.0f));
    for (const Group& group : groups)
    {
        if (group.nested)
            continue;
        for (int k = group.first; k < group.first + group.count; ++k)
        {
            const CanvasEntry& entry = entries[order[size_t(k)]];
            if (entry.vertices == nullptr || entry.vertexCount <= 0)
                continue;
            // Folds the renderer's alpha and the canvas's into one factor. With 255 and 129 it is
            // 1 + 255 * 129 / 256 = 129, and a vertex alpha of 255 ends as 128.
            const int tintAlpha = 1 + (int(entry.color.a) * combined) / 256;
            for (int v = 0; v < entry.vertexCount; ++v)
            {
                const UIVertex& vertex = entry.vertices[v];
                positions.push_back(entry.matrix.MultiplyPoint3(vertex.position));
                ColorRGBA32 color = vertex.color;
                color.r = Tint(color.r, entry.color.r);
                color.g = Tint(color.g, entry.color.g);
                color.b = Tint(color.b, entry.color.b);
                color.a = uint8_t((int(color.a) * tintAlpha) / 256);
                colors.push_back(color);
                uvs.push_back(vertex.uv);
                // The second UV set takes the position before the matrix is applied, in the
                // renderer's own space.
                if (positionUVs)
                    positionUV.push_back(Vector2f(vertex.position.x, vertex.position.y));
            }
            if (normals)
            {
                // The normal and tangent depend on the matrix alone, so they are computed once per
                // entry and repeated for its vertices.
                Vector3f normal = entry.matrix.MultiplyVector3(Vector3f(0, 0, -1));
                Vector3f tangent = entry.matrix.MultiplyVector3(Vector3f(1, 0, 0));
                for (int v = 0; v < entry.vertexCount; ++v)
                {
                    normalValues.push_back(normal);
                    tangentValues.push_back(Vector4f(tangent.x, tangent.y, tangent.z, -1.0f));
                }
            }
        }
    }
    if (vertexCount > 0)
    {
        mesh->SetVertices(positions.data(), vertexCount);
        mesh->SetColors32(colors.data(), vertexCount);
        mesh->SetUV(0, uvs.data(), vertexCount);
        if (positionUVs)
            mesh->SetUV(1, positionUV.data(), vertexCount);
        if (normals)
        {
            mesh->SetNormals(normalValues.data(), vertexCount);
            mesh->SetTangents(tangentValues.data(), vertexCount);
        }
    }
    // Nested groups count as well: sub-mesh g, materials[g], propertyBlocks[g] and nested[g] must
    // describe the same batch.
    mesh->SetSubMeshCount(int(groups.size()));
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    uint32_t base = 0;
    for (size_t g = 0; g < groups.size(); ++g)
    {
        indices.clear();
        const int quads = WholeQuadVertices(groups[g].vertexCount) / 4;
        for (int q = 0; q < quads; ++q)
        {
            const uint32_t b = base + uint32_t(q) * 4;
            // Two triangles share the diagonal from b to b + 2; with b = 8 the indices are 8, 9,
            // 10, 10, 11, 8.
            const uint32_t quad[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
            for (uint32_t index : quad)
                indices.push_back(index);
        }
        mesh->SetIndices(indices.data(), uint32_t(indices.size()), uint32_t(g), kPrimitiveTriangles);
        // Advances by the full vertex count, not the indexed one, because the leftover vertices
        // were copied into the mesh too.
        base += uint32_t(groups[g].vertexCount);
    }
    mesh->RecalculateBounds();

    static const FastPropertyName mainTex("_MainTex");
    for (const Group& group : groups)
    {
        const CanvasEntry& first = entries[order[size_t(group.first)]];
        batches.materials.push_back(group.nested ? 0 : first.material);
        // A texture that is unset or no longer resolves leaves the block null, and the batch then
        // has no texture of its own.
        Texture* texture = group.nested ? nullptr : PPtr<Texture>::FromInstanceID(first.texture).Resolve();
        RendererPropertyBlock* block = nullptr;
        if (texture != nullptr)
        {
            block = ARDYN_NEW(RendererPropertyBlock, kMemDefault)();
            block->AddTexture(mainTex.index, texture->GetDimension(), int(texture->GetTextureID()));
        }
        batches.propertyBlocks.push_back(block);
        batches.nested.push_back(group.nested ? 1 : 0);
    }
    // Records the alpha that is now baked into the vertex colours.
    batches.alpha = alpha;
}
