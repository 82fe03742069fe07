/*
 * Packs a mesh's channels, indices and bone weights into bit vectors and rebuilds a mesh from
 * them. CompressMesh brings the channels other than colour to floats first, then drops what can be
 * derived: the z of normals and tangents becomes a sign, and the last bone weight follows from the
 * rest. DecompressMesh takes the vertex count from the positions, checks the other counts against
 * it and unpacks the weights before it writes to the mesh, so bad data is refused with the mesh
 * cleared. The order of items in each vector is a contract between the two.
 */
#include "Runtime/Graphics/CompressedMesh.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Graphics/Mesh.h"

namespace
{
// Bits per component, with a row per compression level from 1 to 3 and a column per kind of
// channel. At level 1 a position takes 3 * 20 = 60 bits instead of 96.
const uint32_t kBits[3][3] = {
    // positions, uvs, normals and tangents
    {20, 16, 8},
    {16, 10, 8},
    {10, 8, 6},
};

// Bounds on the item counts that DecompressMesh accepts, tested before the sizes are used for
// allocations.
const uint32_t kMaxCompressedVertices = 65535;
const uint32_t kMaxBindPoses = 65535;
const uint32_t kMaxCompressedIndices = 1u << 24;

// Level 2 with kind 1, the uvs, gives 10. A level outside 1 to 3 gives 0 rather than reading past
// the table.
uint32_t LevelBits(int level, int kind)
{
    return level >= 1 && level <= 3 ? kBits[level - 1][kind] : 0;
}

// Bone weights quantized to 31 steps: weights are stored until the last
// non-zero one, at most three, or until they reach 31 steps; the rest goes to
// the last stored weight, or for four influences to the fourth, whose index
// alone is stored.
void PackWeights(const dynamic_array<BoneInfluence>& influences, dynamic_array<uint32_t>& weights,
                 dynamic_array<uint32_t>& indices)
{
    for (const BoneInfluence& influence : influences)
    {
        // Index of the last non-zero weight. It stays 0 when the weights are all zero, so one
        // weight is stored for such a vertex too.
        int last = 0;
        for (int k = 1; k < 4; ++k)
            if (influence.weight[k] != 0.0f)
                last = k;
        uint32_t sum = 0;
        size_t lastStored = 0;
        for (int k = 0; k < 3; ++k)
        {
            const float w = influence.weight[k];
            // Clamps to 0..1 and rounds down, so 0.5 becomes 15 steps. A negative weight or a NaN
            // fails the comparison and becomes 0.
            const uint32_t q = w > 0.0f ? uint32_t(std::fmin(w, 1.0f) * 31.0f) : 0;
            lastStored = weights.size();
            weights.push_back(q);
            indices.push_back(uint32_t(influence.boneIndex[k]));
            sum += q;
            // Reaching 31 also ends the reader's loop, so nothing may be stored for this vertex
            // after that.
            if (k == last || sum >= 31)
                break;
        }
        // With four weights of 0.25 the stored steps are 7, 7, 7; the fourth index follows and the
        // reader works out 31 - 21 = 10 steps for it.
        if (last == 3 && sum <= 30)
            indices.push_back(uint32_t(influence.boneIndex[3]));
        else if (last <= 2 && sum <= 30)
            weights[lastStored] += 31 - sum;
    }
}

// The reverse; false when the weights or indices end before n vertices.
bool UnpackWeights(const dynamic_array<uint32_t>& weights, const dynamic_array<uint32_t>& indices, uint32_t n,
                   dynamic_array<BoneInfluence>& influences)
{
    // On failure the array is left partly filled, so the caller must not use it.
    influences.resize_uninitialized(n);
    size_t w = 0, b = 0;
    for (uint32_t v = 0; v < n; ++v)
    {
        BoneInfluence& influence = influences[v];
        // Slots that are not read must be 0, as the array was resized without initialising it.
        std::memset(&influence, 0, sizeof(influence));
        uint32_t sum = 0;
        int read = 0;
        // Stops where the writer stopped: at 31 steps or after three weights. Vertices have no
        // fixed size in the vectors, so a single wrong step would shift those that follow.
        while (sum < 31 && read < 3)
        {
            if (w >= weights.size() || b >= indices.size())
                return false;
            sum += weights[w];
            influence.weight[read] = float(weights[w++]) / 31.0f;
            influence.boneIndex[read] = int32_t(indices[b++]);
            ++read;
        }
        // Three weights short of 31 mean a fourth influence: it has an index in the stream but no
        // weight.
        if (sum < 31)
        {
            if (b >= indices.size())
                return false;
            influence.weight[3] = float(31 - sum) / 31.0f;
            influence.boneIndex[3] = int32_t(indices[b++]);
        }
    }
    return true;
}
} // namespace

void CompressMesh(CompressedMesh& compressed, const Mesh& mesh, int level)
{
    // Clears what an earlier use left, since vectors of channels this mesh lacks are not written
    // below.
    compressed = CompressedMesh();
    const uint32_t n = mesh.GetVertexCount();
    const uint32_t mask = mesh.GetAvailableChannels();

    // Every channel as floats in one stream first, whatever the mesh's own
    // formats.
    VertexData floats;
    // Colour stays out of the float copy because it is packed further down as raw 32-bit values
    // from the mesh's own data.
    floats.Resize(n, mask & ~(1u << kShaderChannelColor), StreamLayoutSingle, ChannelLayoutFloat);
    CopyVertexChannels(n, floats.GetChannelMask(), mesh.GetVertexData(), floats);
    auto channel = [&](int c)
    { return static_cast<const float*>(floats.GetChannelIterator<float>(c).GetPointer()); };
    // With a single stream the channels are interleaved, so this one stride serves for positions,
    // normals and tangents.
    const int stride = int(floats.GetStream(0).stride);

    if (mask & (1u << kShaderChannelVertex))
        PackFloats(compressed.m_Vertices, channel(kShaderChannelVertex), 3, stride, int(n),
                   int(LevelBits(level, 0)), false);

    // The index buffer holds bytes and an index takes two of them, hence the factor of 2 in the
    // copy.
    dynamic_array<uint16_t> indexValues(mesh.GetTotalIndexCount(), kMemTempAllocId);
    if (!indexValues.empty())
        std::memcpy(indexValues.data(), mesh.m_IndexBuffer.data(), indexValues.size() * 2);
    PackInts16(compressed.m_Triangles, indexValues.data(), uint32_t(indexValues.size()));

    const bool uv0 = (mask & (1u << kShaderChannelTexCoord0)) != 0;
    const bool uv1 = (mask & (1u << kShaderChannelTexCoord1)) != 0;
    // The reader recognises the sets by count alone: 2 floats a vertex mean the first set, 4 mean
    // both. A second set by itself could not be told from a first one.
    if (uv1 && !uv0)
        ErrorString(
            "Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs "
            "will be dropped.");
    else if (uv0)
    {
        // The first set is stored whole, then the second: with 100 vertices, floats 0 to 199 are
        // UV0 and 200 to 399 are UV1.
        dynamic_array<float> uvs(size_t(n) * (uv1 ? 4 : 2), kMemTempAllocId);
        for (uint32_t v = 0; v < n; ++v)
        {
            std::memcpy(&uvs[2 * v], &floats.GetChannelIterator<Vector2f>(kShaderChannelTexCoord0)[v], 8);
            if (uv1)
                std::memcpy(&uvs[2 * (n + v)],
                            &floats.GetChannelIterator<Vector2f>(kShaderChannelTexCoord1)[v], 8);
        }
        PackFloats(compressed.m_UV, uvs.data(), 2, 8, int(n) * (uv1 ? 2 : 1), int(LevelBits(level, 1)), true);
    }

    dynamic_array<uint32_t> signs(kMemTempAllocId);
    if (mask & (1u << kShaderChannelNormal))
    {
        // Two components of three are packed, x and y; the stride steps over z, of which the sign
        // alone is kept next.
        PackFloats(compressed.m_Normals, channel(kShaderChannelNormal), 2, stride, int(n),
                   int(LevelBits(level, 2)), false);
        for (uint32_t v = 0; v < n; ++v)
            signs.push_back(floats.GetChannelIterator<Vector3f>(kShaderChannelNormal)[v].z > 0.0f ? 1 : 0);
        PackInts32(compressed.m_NormalSigns, signs.data(), uint32_t(signs.size()));
    }
    if (mask & (1u << kShaderChannelTangent))
    {
        PackFloats(compressed.m_Tangents, channel(kShaderChannelTangent), 2, stride, int(n),
                   int(LevelBits(level, 2)), false);
        // The array may still hold the normals' signs. Tangents add two per vertex, first for z
        // and then for w.
        signs.clear();
        for (uint32_t v = 0; v < n; ++v)
        {
            const Vector4f& t = floats.GetChannelIterator<Vector4f>(kShaderChannelTangent)[v];
            signs.push_back(t.z > 0.0f ? 1 : 0);
            signs.push_back(t.w > 0.0f ? 1 : 0);
        }
        PackInts32(compressed.m_TangentSigns, signs.data(), uint32_t(signs.size()));
    }
    if (mask & (1u << kShaderChannelColor))
    {
        dynamic_array<uint32_t> colors(n, kMemTempAllocId);
        StrideIterator<uint32_t> source =
            mesh.GetVertexData().GetChannelIterator<uint32_t>(kShaderChannelColor);
        for (uint32_t v = 0; v < n; ++v)
            colors[v] = source[v];
        PackInts32(compressed.m_Colors, colors.data(), n);
    }
    if (!mesh.m_BoneWeights.empty())
    {
        // Kept as two vectors because their lengths can differ: a fourth influence adds an index
        // without a weight.
        dynamic_array<uint32_t> weights(kMemTempAllocId), indices(kMemTempAllocId);
        PackWeights(mesh.m_BoneWeights, weights, indices);
        PackInts32(compressed.m_Weights, weights.data(), uint32_t(weights.size()));
        PackInts32(compressed.m_BoneIndices, indices.data(), uint32_t(indices.size()));
    }
}

bool DecompressMesh(const CompressedMesh& compressed, Mesh& mesh)
{
    // The positions alone define the vertex count. Without them n is 0, and any other channel that
    // holds items is then refused below.
    const uint32_t n = compressed.m_Vertices.m_NumItems / 3;
    const uint32_t uvItems = compressed.m_UV.m_NumItems;
    const char* problem = nullptr;
    const PackedFloatVector* floats[5] = {&compressed.m_Vertices, &compressed.m_UV, &compressed.m_BindPoses,
                                          &compressed.m_Normals, &compressed.m_Tangents};
    const PackedIntVector* ints[6] = {&compressed.m_Weights,      &compressed.m_NormalSigns,
                                      &compressed.m_TangentSigns, &compressed.m_BoneIndices,
                                      &compressed.m_Triangles,    &compressed.m_Colors};
    for (const PackedFloatVector* vector : floats)
        if (!vector->IsConsistent())
            problem = "a packed vector holds fewer bytes than its items need";
    for (const PackedIntVector* vector : ints)
        if (!vector->IsConsistent())
            problem = "a packed vector holds fewer bytes than its items need";
    // With 100 vertices, uvs may number 0, 200 or 400, normals 200 with 100 signs, and tangents
    // 200 with 200 signs. Runs when no problem was found so far, so the first message is the one
    // reported.
    if (problem == nullptr &&
        (compressed.m_Vertices.m_NumItems % 3 != 0 ||
         (uvItems != 0 && uvItems != 2 * n && uvItems != 4 * n) ||
         (compressed.m_Normals.m_NumItems != 0 &&
          (compressed.m_Normals.m_NumItems != 2 * n || compressed.m_NormalSigns.m_NumItems != n)) ||
         (compressed.m_Tangents.m_NumItems != 0 &&
          (compressed.m_Tangents.m_NumItems != 2 * n || compressed.m_TangentSigns.m_NumItems != 2 * n)) ||
         (compressed.m_Colors.m_NumItems != 0 && compressed.m_Colors.m_NumItems != n) ||
         compressed.m_BindPoses.m_NumItems % 16 != 0))
        problem = "its packed channels disagree on the vertex count";
    // Items of 0 bits take no bytes, so the counts alone could ask for any
    // amount of memory: they are bounded by what a mesh can hold (16-bit
    // indices address 65535 vertices; a vertex stores at most three weights
    // and four bone indices).
    if (problem == nullptr &&
        (n > kMaxCompressedVertices || compressed.m_Weights.m_NumItems > 3 * n ||
         compressed.m_BoneIndices.m_NumItems > 4 * n || compressed.m_BindPoses.m_NumItems > 16 * kMaxBindPoses ||
         compressed.m_Triangles.m_NumItems > kMaxCompressedIndices))
        problem = "its packed channels hold more items than a mesh can";

    // Unpacked into a local array so that weights ending too early are noticed before the mesh is
    // changed.
    dynamic_array<BoneInfluence> influences(kMemVertexData);
    if (problem == nullptr && compressed.m_Weights.m_NumItems != 0)
    {
        dynamic_array<uint32_t> weights(compressed.m_Weights.m_NumItems, kMemTempAllocId);
        dynamic_array<uint32_t> indices(compressed.m_BoneIndices.m_NumItems, kMemTempAllocId);
        UnpackInts32(compressed.m_Weights, weights.data());
        UnpackInts32(compressed.m_BoneIndices, indices.data());
        if (!UnpackWeights(weights, indices, n, influences))
            problem = "its bone weights end before its vertices";
    }
    if (problem != nullptr)
    {
        ErrorStringMsg("Compressed mesh '%s' is refused and left empty: %s", mesh.GetName(), problem);
        mesh.ClearLoadedData();
        return false;
    }

    mesh.m_IndexBuffer.resize_uninitialized(size_t(compressed.m_Triangles.m_NumItems) * 2);
    UnpackInts16(compressed.m_Triangles, reinterpret_cast<uint16_t*>(mesh.m_IndexBuffer.data()));
    // Without stored weights the local array is empty, and the swap takes any earlier weights out
    // of the mesh.
    mesh.m_BoneWeights.swap(influences);

    uint32_t mask = 0;
    if (compressed.m_Vertices.m_NumItems != 0)
        mask |= 1u << kShaderChannelVertex;
    if (compressed.m_Normals.m_NumItems != 0)
        mask |= 1u << kShaderChannelNormal;
    if (uvItems != 0)
        mask |= 1u << kShaderChannelTexCoord0;
    // The test against 0 matters for a mesh without vertices, where 0 == 4 * n would hold and
    // switch the channel on.
    if (uvItems != 0 && uvItems == 4 * n)
        mask |= 1u << kShaderChannelTexCoord1;
    if (compressed.m_Tangents.m_NumItems != 0)
        mask |= 1u << kShaderChannelTangent;
    if (compressed.m_Colors.m_NumItems != 0)
        mask |= 1u << kShaderChannelColor;
    // Decoded values are floats: the float layout holds them exactly.
    VertexData& data = mesh.m_VertexData;
    // Must come before the iterators below are asked for, as they point into the resized storage.
    data.Resize(n, mask, mesh.GetStreamsLayout(), ChannelLayoutFloat);
    auto pointer = [&](int c) { return static_cast<float*>(data.GetChannelIterator<float>(c).GetPointer()); };
    // Asked per channel, because the mesh's own stream layout decides which channels lie together,
    // unlike the single stream used when packing.
    auto stride = [&](int c) { return data.GetChannelIterator<float>(c).GetStride(); };

    if (mask & (1u << kShaderChannelVertex))
        UnpackFloats(compressed.m_Vertices, pointer(kShaderChannelVertex), 3, stride(kShaderChannelVertex));
    if (mask & (1u << kShaderChannelTexCoord0))
        UnpackFloats(compressed.m_UV, pointer(kShaderChannelTexCoord0), 2, stride(kShaderChannelTexCoord0), 0,
                     int(n));
    // Starts at item 2 * n, right behind the first set: item 200 for 100 vertices.
    if (mask & (1u << kShaderChannelTexCoord1))
        UnpackFloats(compressed.m_UV, pointer(kShaderChannelTexCoord1), 2, stride(kShaderChannelTexCoord1),
                     int(2 * n), int(n));
    if (compressed.m_BindPoses.m_NumItems != 0)
    {
        // A matrix takes 16 floats, or 64 bytes, so 320 items make 20 bind poses.
        mesh.m_BindPose.resize_uninitialized(compressed.m_BindPoses.m_NumItems / 16);
        UnpackFloats(compressed.m_BindPoses, mesh.m_BindPose.data()->GetPtr(), 16, 64);
    }

    dynamic_array<uint32_t> signs(kMemTempAllocId);
    // A direction from its x and y: z from the unit length when it fits,
    // else (x, y) scaled to unit length with z 0.
    auto direction = [](float& x, float& y, float& z, bool positiveZ)
    {
        // Example: x = 0.6 and y = 0 leave 0.64, so z is 0.8. Rounding in the packed values can
        // push x and y past unit length, which makes the rest negative and its square root
        // undefined.
        const float rest = 1.0f - x * x - y * y;
        if (rest >= 0.0f)
            z = std::sqrt(rest);
        else
        {
            // Reached when x * x + y * y exceeds 1, so the length is not 0 for such values.
            const float length = std::sqrt(x * x + y * y);
            x /= length;
            y /= length;
            z = 0.0f;
        }
        if (!positiveZ)
            z = -z;
    };
    if (mask & (1u << kShaderChannelNormal))
    {
        // Unpacked into a tight array of pairs first; z is then worked out vertex by vertex while
        // x and y are written to the mesh.
        dynamic_array<float> xy(size_t(n) * 2, kMemTempAllocId);
        UnpackFloats(compressed.m_Normals, xy.data(), 2, 8);
        signs.resize_uninitialized(n);
        UnpackInts32(compressed.m_NormalSigns, signs.data());
        StrideIterator<Vector3f> normals = data.GetChannelIterator<Vector3f>(kShaderChannelNormal);
        for (uint32_t v = 0; v < n; ++v)
        {
            Vector3f& normal = normals[v];
            normal.x = xy[2 * v];
            normal.y = xy[2 * v + 1];
            direction(normal.x, normal.y, normal.z, signs[v] != 0);
        }
    }
    if (mask & (1u << kShaderChannelTangent))
    {
        dynamic_array<float> xy(size_t(n) * 2, kMemTempAllocId);
        UnpackFloats(compressed.m_Tangents, xy.data(), 2, 8);
        // Two signs per vertex, read back in the order they were packed: 2 * v for z, 2 * v + 1
        // for w.
        signs.resize_uninitialized(size_t(n) * 2);
        UnpackInts32(compressed.m_TangentSigns, signs.data());
        StrideIterator<Vector4f> tangents = data.GetChannelIterator<Vector4f>(kShaderChannelTangent);
        for (uint32_t v = 0; v < n; ++v)
        {
            Vector4f& tangent = tangents[v];
            tangent.x = xy[2 * v];
            tangent.y = xy[2 * v + 1];
            direction(tangent.x, tangent.y, tangent.z, signs[2 * v] != 0);
            // Just the sign of w was stored, so it comes back as 1 or -1 whatever its size was; a
            // w of 0 returns as -1.
            tangent.w = signs[2 * v + 1] != 0 ? 1.0f : -1.0f;
        }
    }
    if (mask & (1u << kShaderChannelColor))
    {
        dynamic_array<uint32_t> colors(n, kMemTempAllocId);
        UnpackInts32(compressed.m_Colors, colors.data());
        // Colours are copied as raw 32-bit values, matching the way they were packed, with no
        // conversion to float.
        StrideIterator<uint32_t> out = data.GetChannelIterator<uint32_t>(kShaderChannelColor);
        for (uint32_t v = 0; v < n; ++v)
            out[v] = colors[v];
    }
    return true;
}
