/*
 * Holds a terrain's height samples with the per-patch error and height range tables, and serves
 * heights, normals, patch geometry and a physics height field from them. Data arrives through
 * Transfer or SetData, and CheckLoadedData either accepts it or empties the heightmap, which lets
 * later code index the tables by width, height and level. Heights are 16-bit samples stored column
 * after column along z and scaled on reading. Patches form a pyramid whose level 0 is the finest,
 * and each level doubles the sample step. The physics field is a separate object that must be
 * refreshed through UpdatePhysics or UpdateNxHeightField after the samples change.
 */
#include "Runtime/Terrain/Heightmap.h"

#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Objects/IPhysics.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainPatchIndices.h"
#include "Runtime/Terrain/TerrainTransfer.h"

namespace
{
// Makes a sample of 32766 read as 1, so it stands at the full m_Scale.y; 16383 stands at half of
// it.
const float kSampleToHeight = 1.0f / 32766.0f;

// Levels beyond this give more patches than an int counts.
const int kMaxLevels = 14;

// The patches of all levels together: 2 levels give 16 + 4 + 1 = 21, which is (64 - 1) / 3. The
// result is 64-bit so it can be compared with table sizes without overflow.
int64_t PatchCountForLevels(int levels)
{
    // (4^(L + 1) - 1) / 3
    return ((int64_t(1) << (2 * (levels + 1))) - 1) / 3;
}
} // namespace

// Starts as an empty heightmap, which counts as valid.
Heightmap::Heightmap(TerrainData* owner)
    : m_Owner(owner), m_Heights(kMemTerrain), m_PrecomputedError(kMemTerrain), m_MinMaxPatchHeights(kMemTerrain),
      m_Width(0), m_Height(0), m_Levels(0), m_Scale(1, 1, 1), m_HeightField(nullptr), m_Valid(true)
{
}

Heightmap::~Heightmap()
{
    ReleaseNxHeightField();
    // The colliders keep their nodes; they are only unlinked.
    m_Colliders.clear();
}

// The order of the calls is the order of the serialized data, so reading and writing must keep it.
// Nothing is checked here; CheckLoadedData has to run after a read, before the samples are used.
template <class TransferFunction> void Heightmap::Transfer(TransferFunction& transfer)
{
    TerrainTransfer::TransferExact(transfer, m_Heights, "m_Heights");
    // The samples take two bytes each, so an odd number of them would leave the following floats
    // off a four-byte boundary.
    transfer.Align();
    TerrainTransfer::TransferExact(transfer, m_PrecomputedError, "m_PrecomputedError");
    TerrainTransfer::TransferExact(transfer, m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
    transfer.Transfer(m_DefaultPhysicMaterial, "m_DefaultPhysicMaterial");
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Levels, "m_Levels");
    transfer.Transfer(m_Scale, "m_Scale");
}

// The template is defined in this source file, so each transfer type used elsewhere has to be
// instantiated here to link.
template void Heightmap::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void Heightmap::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void Heightmap::Transfer<ReferenceRemapTransfer>(ReferenceRemapTransfer&);
template void Heightmap::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);

// Checks that the sizes, tables and scale agree. On failure it logs one reason, frees the data and
// leaves an empty heightmap, so callers may go on using the object. The result is also kept in
// m_Valid.
bool Heightmap::CheckLoadedData()
{
    const char* problem = nullptr;
    // Multiplied in 64 bits, as two int sides can overflow an int.
    const int64_t samples = int64_t(m_Width) * int64_t(m_Height);
    if (m_Width < 0 || m_Height < 0 || m_Levels < 0 || samples > int64_t(0x7FFFFFFF))
        problem = "its width, height or level count is out of range";
    else if (samples != int64_t(m_Heights.size()))
        problem = "its width times height is not its number of samples";
    else if (m_Width != 0 || m_Height != 0 || !m_PrecomputedError.empty() || !m_MinMaxPatchHeights.empty())
    {
        // Must come before the size checks, since PatchCountForLevels and the shift below are only
        // defined for small level counts.
        if (m_Levels > kMaxLevels)
            problem = "its level count is out of range";
        else if (int64_t(m_PrecomputedError.size()) != PatchCountForLevels(m_Levels))
            problem = "its patch error table does not hold one entry per patch";
        else if (int64_t(m_MinMaxPatchHeights.size()) != 2 * PatchCountForLevels(m_Levels))
            problem = "its patch height table does not hold two entries per patch";
        else if (int64_t(std::min(m_Width, m_Height)) < (int64_t(16) << m_Levels) + 1)
            problem = "it has fewer samples per side than its patches cover";
    }
    // Tested on its own, so a scale that is not finite discards the samples even when the tables
    // fit, and its message replaces an earlier one.
    if (!std::isfinite(m_Scale.x) || !std::isfinite(m_Scale.y) || !std::isfinite(m_Scale.z))
        problem = "its scale is not finite";
    m_Valid = problem == nullptr;
    if (m_Valid)
        return true;
    TerrainError(m_Owner != nullptr ? m_Owner->GetInstanceID() : 0,
                 "The heightmap of terrain data \"%s\" is damaged (%s); it loads as an empty heightmap.",
                 m_Owner != nullptr ? m_Owner->GetName() : "", problem);
    m_Heights.ClearAndFree();
    m_PrecomputedError.ClearAndFree();
    m_MinMaxPatchHeights.ClearAndFree();
    m_Width = m_Height = m_Levels = 0;
    // A finite scale survives the reset; only a broken one is replaced.
    if (!std::isfinite(m_Scale.x) || !std::isfinite(m_Scale.y) || !std::isfinite(m_Scale.z))
        m_Scale = Vector3f(1, 1, 1);
    return false;
}

// Copies the arrays in and checks them as loaded data is checked, so arguments that do not fit
// together leave an empty heightmap. The physics field is not touched here.
void Heightmap::SetData(int width, int height, int levels, const Vector3f& scale,
                        const dynamic_array<int16_t>& heights, const dynamic_array<float>& errors,
                        const dynamic_array<float>& minMax)
{
    m_Width = width;
    m_Height = height;
    m_Levels = levels;
    m_Scale = scale;
    m_Heights = heights;
    m_PrecomputedError = errors;
    m_MinMaxPatchHeights = minMax;
    CheckLoadedData();
}

// Reads the unscaled sample with no bounds check; the caller must keep x and z in range. Samples
// run along z first: with a height of 65, (2, 3) is element 2 * 65 + 3 = 133.
float Heightmap::RawHeight(int x, int z) const
{
    return float(m_Heights[size_t(x) * size_t(m_Height) + size_t(z)]);
}

// Coordinates outside the map read the nearest border sample, and an empty heightmap reads 0. The
// early return is also what makes the clamps valid, as they need an upper bound of at least 0.
float Heightmap::GetHeight(int x, int z) const
{
    if (m_Width <= 0 || m_Height <= 0)
        return 0.0f;
    x = std::clamp(x, 0, m_Width - 1);
    z = std::clamp(z, 0, m_Height - 1);
    return RawHeight(x, z) * m_Scale.y * kSampleToHeight;
}

// Takes u and v from 0 to 1 across the terrain and interpolates on the triangle that holds the
// point, not bilinearly over the cell, so the result lies on a flat triangle. At u = 1 the cell
// starts at the last sample and dx is 0; the sample past it is clamped by GetHeight.
float Heightmap::GetInterpolatedHeight(float u, float v) const
{
    const float fx = u * float(m_Width - 1);
    const float fz = v * float(m_Height - 1);
    // Truncation toward zero; values beyond the int range clamp first.
    const int ix = int(std::clamp(fx, -2147483520.0f, 2147483520.0f));
    const int iz = int(std::clamp(fz, -2147483520.0f, 2147483520.0f));
    const float dx = fx - float(ix);
    const float dz = fz - float(iz);
    const float h00 = GetHeight(ix, iz);
    // The cell is split along the diagonal from its low corner to its high corner. For h00 = 0,
    // h10 = 4, h11 = 10, dx = 0.75 and dz = 0.25 this half gives 0 + 0.75 * 4 + 0.25 * 6 = 4.5. On
    // the diagonal itself both halves agree.
    if (dx > dz)
    {
        const float h10 = GetHeight(ix + 1, iz);
        const float h11 = GetHeight(ix + 1, iz + 1);
        return h00 + dx * (h10 - h00) + dz * (h11 - h10);
    }
    const float h01 = GetHeight(ix, iz + 1);
    const float h11 = GetHeight(ix + 1, iz + 1);
    return h00 + dz * (h01 - h00) + dx * (h11 - h01);
}

// Builds a unit normal from the eight samples around (x, z). H supplies the heights, so the
// callers decide what happens outside the map.
template <class Sample> Vector3f Heightmap::SobelFrom(int x, int z, const Sample& H) const
{
    float gx = (H(x + 1, z - 1) + 2 * H(x + 1, z) + H(x + 1, z + 1)) - (H(x - 1, z - 1) + 2 * H(x - 1, z) + H(x - 1, z + 1));
    float gz = (H(x - 1, z + 1) + 2 * H(x, z + 1) + H(x + 1, z + 1)) - (H(x - 1, z - 1) + 2 * H(x, z - 1) + H(x + 1, z - 1));
    gx /= m_Scale.x;
    gz /= m_Scale.z;
    // The weights on each side add up to 4 and the sides are two samples apart, so gx and gz are 8
    // times the slope; 8 is therefore the matching y part and 64 its square. A slope of 1 along x
    // gives (-8, 8, 0) / sqrt(128), about (-0.71, 0.71, 0). The 64 also keeps the root above zero
    // on flat ground.
    const float inverse = 1.0f / std::sqrt(gx * gx + gz * gz + 64.0f);
    return Vector3f(-gx * inverse, 8.0f * inverse, -gz * inverse);
}

// Uses this heightmap alone: samples past the border repeat the border sample through GetHeight.
Vector3f Heightmap::CalculateNormalSobel(int x, int z) const
{
    return SobelFrom(x, z, [this](int sx, int sz) { return GetHeight(sx, sz); });
}

// Blends the normals of the four cell corners bilinearly, unlike the height, which follows the
// triangles.
Vector3f Heightmap::GetInterpolatedNormal(float u, float v) const
{
    const float fx = u * float(m_Width - 1);
    const float fz = v * float(m_Height - 1);
    const int ix = int(std::clamp(fx, -2147483520.0f, 2147483520.0f));
    const int iz = int(std::clamp(fz, -2147483520.0f, 2147483520.0f));
    const float dx = fx - float(ix);
    const float dz = fz - float(iz);
    const Vector3f a = CalculateNormalSobel(ix, iz);
    const Vector3f b = CalculateNormalSobel(ix + 1, iz);
    const Vector3f c = CalculateNormalSobel(ix, iz + 1);
    const Vector3f d = CalculateNormalSobel(ix + 1, iz + 1);
    const Vector3f p = a * (1 - dx) + b * dx;
    const Vector3f q = c * (1 - dx) + d * dx;
    const Vector3f n = p * (1 - dz) + q * dz;
    // A blend of unit vectors that differ is shorter than one, so it is normalized again.
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return length > 0 ? n * (1.0f / length) : n;
}

// Reads a height that may lie past the border, moving to the adjoining terrain where there is one.
// It crosses at most one terrain per axis in each direction. Where no neighbour exists the
// coordinate stays outside and the final GetHeight clamps it to the border.
float Heightmap::GetHeightRespectingNeighbors(int x, int z, const TerrainNeighbours* renderer) const
{
    const Heightmap* map = this;
    auto step = [&](int side) -> const Heightmap* {
        if (renderer == nullptr)
            return nullptr;
        const TerrainNeighbours* next = renderer->GetNeighbour(side);
        TerrainData* data = next != nullptr ? next->GetNeighbourTerrainData() : nullptr;
        if (data == nullptr)
            return nullptr;
        // The walk moves on only when the neighbour has terrain data. Since x is crossed before z,
        // a corner sample is reached through the x neighbour and then that terrain's own z
        // neighbour.
        renderer = next;
        return &data->GetHeightmap();
    };
    // Neighbours share their border samples: a step of one terrain is its
    // extent less one.
    auto cross = [&](int& c, int negative, int positive, int Heightmap::*extent) {
        if (c < 0)
            if (const Heightmap* next = step(negative))
            {
                map = next;
                // Uses the extent of the terrain just entered: with 65 samples, -1 becomes 63,
                // because sample 64 there is the same border as 0 here.
                c = c + map->*extent - 1;
            }
        if (c >= map->*extent)
        {
            // Taken before the step, as this direction subtracts the extent of the terrain being
            // left: with 65 samples, 65 becomes 1 in the next one.
            const int size = map->*extent;
            if (const Heightmap* next = step(positive))
            {
                c = c + 1 - size;
                map = next;
            }
        }
    };
    cross(x, TerrainNeighbours::kNegativeX, TerrainNeighbours::kPositiveX, &Heightmap::m_Width);
    cross(z, TerrainNeighbours::kNegativeZ, TerrainNeighbours::kPositiveZ, &Heightmap::m_Height);
    return map->GetHeight(x, z);
}

// Gives matching normals along a seam by letting the samples around a border vertex come from the
// neighbours. The spacing used for the slope is this heightmap's own.
Vector3f Heightmap::GetNormalRespectingNeighbors(int x, int z, const TerrainNeighbours* renderer) const
{
    // Away from the borders every sample is this heightmap's own.
    if (x > 0 && z > 0 && x + 1 < m_Width && z + 1 < m_Height)
    {
        const float scaleY = m_Scale.y;
        const int16_t* heights = m_Heights.data();
        const int height = m_Height;
        // Reads the array directly, without clamping or neighbour lookups. The condition above
        // guarantees that x - 1 to x + 1 and z - 1 to z + 1 are inside.
        return SobelFrom(x, z, [heights, height, scaleY](int sx, int sz) {
            return float(heights[size_t(sx) * size_t(height) + size_t(sz)]) * scaleY * kSampleToHeight;
        });
    }
    return SobelFrom(x, z, [this, renderer](int sx, int sz) { return GetHeightRespectingNeighbors(sx, sz, renderer); });
}

// The sides count the gaps between samples, not the samples: 513 samples spaced 2 apart measure
// 1024. An empty heightmap gives x and z sizes that are not positive for a positive scale, which
// callers have to expect.
Vector3f Heightmap::GetSize() const
{
    return Vector3f(m_Scale.x * float(m_Width - 1), m_Scale.y, m_Scale.z * float(m_Height - 1));
}

// Levels are stored one after the other, finest first. With 2 levels, level 0 takes indices 0 to
// 15, level 1 takes 16 to 19 and level 2 is 20; patch (1, 1) of level 1 is 16 + 1 + 1 * 2 = 19.
// The level must not exceed m_Levels, or the shift turns negative.
int Heightmap::GetPatchIndex(int x, int z, int level) const
{
    int offset = 0;
    for (int l = 0; l < level; ++l)
        offset += 1 << (2 * (m_Levels - l));
    return offset + x + z * (1 << (m_Levels - level));
}

// The error table has one entry per patch over all levels, so its size is the count.
int Heightmap::GetTotalPatchCount() const
{
    return int(m_PrecomputedError.size());
}

float Heightmap::GetPrecomputedError(int x, int z, int level) const
{
    const int index = GetPatchIndex(x, z, level);
    ARDYN_ASSERT(index >= 0 && size_t(index) < m_PrecomputedError.size());
    // The check stays beside the assert so that a bad index reads as no error where asserts are
    // compiled out.
    if (index < 0 || size_t(index) >= m_PrecomputedError.size())
        return 0.0f;
    return m_PrecomputedError[size_t(index)];
}

// The box of a patch relative to the terrain corner. The table holds a minimum and a maximum per
// patch as fractions of m_Scale.y; an index outside it gives a flat box at height 0.
AABB Heightmap::GetPatchBounds(int x, int z, int level) const
{
    const int index = GetPatchIndex(x, z, level);
    float minH = 0, maxH = 0;
    if (index >= 0 && size_t(2 * index + 1) < m_MinMaxPatchHeights.size())
    {
        minH = m_MinMaxPatchHeights[size_t(2 * index)];
        maxH = m_MinMaxPatchHeights[size_t(2 * index + 1)];
    }
    // The side of a patch in samples: at level 1 it is 32, so with a spacing of 2 patch 1 runs
    // from 64 to 128.
    const float s = float(16 << level);
    const Vector3f low(m_Scale.x * s * float(x), m_Scale.y * minH, m_Scale.z * s * float(z));
    const Vector3f high(m_Scale.x * s * float(x + 1), m_Scale.y * maxH, m_Scale.z * s * float(z + 1));
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

// Writes the vertex grid of one patch into caller-owned arrays. A null array is skipped, and the
// strides are in bytes, so the three may be separate or interleaved in one buffer.
void Heightmap::FillPatchVertices(float* positions, int positionStride, float* normals, int normalStride, float* uvs,
                                  int uvStride, int px, int pz, int level, const TerrainNeighbours* renderer) const
{
    const float inverseWidth = 1.0f / float(m_Width - 1);
    const float inverseHeight = 1.0f / float(m_Height - 1);
    auto at = [](float* base, int stride, int vertex) {
        return reinterpret_cast<float*>(reinterpret_cast<char*>(base) + ptrdiff_t(stride) * vertex);
    };
    for (int i = 0; i < kPatchVertices; ++i)
        for (int j = 0; j < kPatchVertices; ++j)
        {
            const int vertex = i * kPatchVertices + j;
            // A level picks every 2^level-th sample: patch 1, step 3 at level 2 reads sample (16 +
            // 3) * 4 = 76. Step 16 of a patch is step 0 of the next, so adjoining patches of one
            // level meet on the same samples.
            const int sx = (16 * px + i) << level;
            const int sz = (16 * pz + j) << level;
            ARDYN_ASSERT(sx < m_Width && sz < m_Height);
            if (positions != nullptr)
            {
                float* p = at(positions, positionStride, vertex);
                p[0] = float(sx) * m_Scale.x;
                p[1] = RawHeight(sx, sz) * m_Scale.y * kSampleToHeight;
                p[2] = float(sz) * m_Scale.z;
            }
            if (normals != nullptr)
            {
                // The normal comes from the samples directly around the vertex at full resolution,
                // whatever the level, so a vertex keeps its normal when the level changes.
                const Vector3f n = GetNormalRespectingNeighbors(sx, sz, renderer);
                float* p = at(normals, normalStride, vertex);
                p[0] = n.x;
                p[1] = n.y;
                p[2] = n.z;
            }
            if (uvs != nullptr)
            {
                float* p = at(uvs, uvStride, vertex);
                p[0] = float(sx) * inverseWidth;
                p[1] = float(sz) * inverseHeight;
            }
        }
}

// Fills the vertex half of a patch's draw data and its bounds. The indices are set separately by
// UpdatePatchIndices, so a change of edges alone need not rebuild the vertices.
void Heightmap::UpdatePatchMesh(VBO& vbo, TerrainPatchDrawRecord& record, AABB& bounds, int x, int z, int level,
                                const TerrainNeighbours* renderer) const
{
    const int stride = GetDefaultChannelByteSize(kShaderChannelVertex) +
                       GetDefaultChannelByteSize(kShaderChannelNormal) +
                       GetDefaultChannelByteSize(kShaderChannelTexCoord0);
    dynamic_array<uint8_t> vertices(size_t(stride) * kPatchVertexCount, kMemTempAlloc);
    float* base = reinterpret_cast<float*>(vertices.data());
    // Position, normal and uv are interleaved at float offsets 0, 3 and 6, which must agree with
    // the default channel sizes that give the stride and the offsets below.
    FillPatchVertices(base, stride, base + 3, stride, base + 6, stride, x, z, level, renderer);
    VertexBufferData data;
    const int channels[3] = {kShaderChannelVertex, kShaderChannelNormal, kShaderChannelTexCoord0};
    int offset = 0;
    for (int channel : channels)
    {
        ChannelInfo& info = data.channels[channel];
        info.stream = 0;
        info.offset = uint8_t(offset);
        info.format = uint8_t(GetDefaultChannelFormat(channel));
        info.dimension = uint8_t(GetDefaultChannelDimension(channel));
        offset += GetDefaultChannelByteSize(channel);
    }
    // The lightmap uv is the terrain uv.
    data.channels[kShaderChannelTexCoord1] = data.channels[kShaderChannelTexCoord0];
    data.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                                  (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTexCoord1);
    data.streams[0].offset = 0;
    data.streams[0].stride = uint8_t(stride);
    // Points into the temporary array, so it is valid only until this method returns.
    data.buffer = vertices.data();
    data.bufferSize = int(vertices.size());
    data.vertexCount = kPatchVertexCount;
    vbo.UpdateVertexData(data);
    record.vertexCount = kPatchVertexCount;
    bounds = GetPatchBounds(x, z, level);
}

// The low four bits of edgeMask choose one of 16 index strips; higher bits are ignored. The record
// must get the count and topology that belong to the strip just uploaded.
void Heightmap::UpdatePatchIndices(VBO& vbo, TerrainPatchDrawRecord& record, int edgeMask)
{
    int length = 0;
    const uint16_t* strip = GetPatchIndexStrip(edgeMask & 15, length);
    vbo.UpdateIndexData(strip, length);
    record.indexCount = uint32_t(length);
    record.topology = kPrimitiveTriangleStripDeprecated;
}

// Index 0 stands in both for a missing material and for one with a negative index.
int Heightmap::GetMaterialIndex() const
{
    PhysicMaterial* material = ResolveTerrainReference(m_DefaultPhysicMaterial);
    if (material == nullptr || material->GetMaterialIndex() < 0)
        return 0;
    return material->GetMaterialIndex();
}

// Describes the samples to the physics kit. Rows run along x and columns along z, matching the
// storage order, so the samples are copied straight through. The descriptor's sample array is
// allocated here and the caller must release it with FreeDescSamples.
void Heightmap::BuildDesc(NxHeightFieldDesc& desc) const
{
    desc = NxHeightFieldDesc();
    desc.nbRows = NxU32(m_Width);
    desc.nbColumns = NxU32(m_Height);
    desc.format = NX_HF_S16_TM;
    desc.sampleStride = 4;
    desc.verticalExtent = 0;
    desc.thickness = 0;
    desc.convexEdgeThreshold = 4.0f;
    desc.flags = 0;
    const size_t count = m_Heights.size();
    // At least one element is allocated, so an empty heightmap does not ask for zero bytes.
    auto* samples = static_cast<NxU32*>(MallocWithLabel(std::max<size_t>(count, 1) * sizeof(NxU32), alignof(NxU32),
                                                        kMemTerrain, kAllocateOptionNone, __FILE__, __LINE__));
    // The material has 7 bits in a sample, hence the mask.
    const NxU32 material = NxU32(GetMaterialIndex()) & 0x7F;
    // A sample holds the height in its low 16 bits, the material of one triangle from bit 16, the
    // tessellation flag in bit 23 and the other triangle's material from bit 24. Material 3 gives
    // 0x03830000.
    const NxU32 flags = (material << 16) | (1u << 23) | (material << 24);
    for (size_t i = 0; i < count; ++i)
        samples[i] = NxU32(uint16_t(m_Heights[i])) | flags;
    desc.samples = samples;
}

// Must use the memory label BuildDesc allocated with. Clearing the pointer lets a second call pass
// null instead of a freed block.
void Heightmap::FreeDescSamples(NxHeightFieldDesc& desc)
{
    FreeWithLabel(const_cast<void*>(desc.samples), kMemTerrain);
    desc.samples = nullptr;
}

// Creates the field, or refills the existing one in place so that its pointer stays the same.
// Without a physics module it does nothing.
void Heightmap::CreateNxHeightField()
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    if (m_HeightField != nullptr)
    {
        UpdateNxHeightField();
        return;
    }
    // An empty heightmap has no field: the kit needs two samples a side.
    if (m_Width < 2 || m_Height < 2)
        return;
    NxHeightFieldDesc desc;
    BuildDesc(desc);
    m_HeightField = physics->CreateHeightField(&desc);
    FreeDescSamples(desc);
}

// Reloads an existing field from the current samples and does not create one.
void Heightmap::UpdateNxHeightField()
{
    if (m_HeightField == nullptr)
        return;
    NxHeightFieldDesc desc;
    BuildDesc(desc);
    static_cast<NxHeightField*>(m_HeightField)->loadFromDesc(desc);
    FreeDescSamples(desc);
}

// Creates the field on demand. The result is still null without physics or with fewer than two
// samples on a side, so callers must check it.
void* Heightmap::GetNxHeightField()
{
    if (m_HeightField == nullptr)
        CreateNxHeightField();
    return m_HeightField;
}

void Heightmap::ReleaseNxHeightField()
{
    if (m_HeightField == nullptr)
        return;
    if (IPhysics* physics = GetIPhysics())
        physics->ReleaseHeightField(m_HeightField);
    // Cleared even when there is no physics module to release it through, so a later
    // GetNxHeightField starts afresh.
    m_HeightField = nullptr;
}

// Call after the heights change. The field is refreshed first because the colliders rebuild their
// shapes afterwards and should find the new samples.
void Heightmap::UpdatePhysics()
{
    CreateNxHeightField();
    // A collider rebuilding its shape moves itself to the front of the
    // list: walk a copy.
    dynamic_array<Collider*> colliders(kMemTempAlloc);
    for (const HeightmapColliderList::Node* node = m_Colliders.front(); node != nullptr && node != m_Colliders.end();
         node = node->GetNext())
        colliders.push_back(node->GetOwner());
    for (Collider* collider : colliders)
        collider->CreateShape(nullptr);
}
