#include "Runtime/Graphics/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Core/Math/Half.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/CompressedMesh.h"
#include "Runtime/Graphics/MeshNormals.h"
#include "Runtime/Graphics/TriangleStrips.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageIdentifier.h"

namespace
{
const uint32_t kVertexBit = 1u << kShaderChannelVertex;
const uint32_t kNormalBit = 1u << kShaderChannelNormal;
const uint32_t kColorBit = 1u << kShaderChannelColor;

// A mesh's indices are 16-bit, so it addresses at most this many vertices.
const uint32_t kMaxVertexCount = 65535;

// One element of a channel as floats, whatever its stored format.
void ReadChannelFloats(const VertexData& data, int channel, uint32_t vertex, float out[4])
{
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    const ChannelInfo& info = data.GetChannel(channel);
    if (info.dimension == 0)
        return;
    const uint8_t* element = &data.GetChannelIterator<uint8_t>(channel)[vertex];
    for (int i = 0; i < info.dimension && i < 4; ++i)
    {
        switch (info.format)
        {
        case kChannelFormatFloat:
            std::memcpy(&out[i], element + 4 * i, 4);
            break;
        case kChannelFormatFloat16:
        {
            uint16_t half;
            std::memcpy(&half, element + 2 * i, 2);
            out[i] = HalfToFloat(half);
            break;
        }
        case kChannelFormatByte:
            out[i] = float(element[i]) / 255.0f * 2.0f - 1.0f;
            break;
        default:
            break;
        }
    }
}

uint8_t FloatToColorByte(float c)
{
    if (!(c > 0.0f))
        return 0;
    if (c > 1.0f)
        return 255;
    return uint8_t(int(c * 255.0f + 0.5f));
}

AABB BoxFromMinMax(const Vector3f& min, const Vector3f& max)
{
    return AABB((min + max) * 0.5f, (max - min) * 0.5f);
}

const char* const kTrianglesOutOfBounds = "Failed getting triangles. Submesh index is out of bounds.";
} // namespace

Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_IndexBuffer(kMemVertexData), m_SubMeshes(kMemGeometry),
      m_BoneWeights(kMemVertexData), m_Bones2(label), m_Bones1(label), m_CachedBonesBounds(label)
{
    m_SubMeshes.push_back(SubMesh());
}

Mesh::~Mesh()
{
    ReleaseNativeResources();
    // The holders are not told again: the unload above told them.
    m_Users.clear();
    m_IntermediateUsers.clear();
}

// Bind poses are stored as sixteen floats "e00" ... "e33", row by row.
template <>
struct SerializeTraits<Matrix4x4f>
{
    static const char* GetTypeString() { return "Matrix4x4f"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainReferences = false;
    static constexpr size_t kMinimumByteSize = 64;

    template <class TransferFunction>
    static void Transfer(Matrix4x4f& matrix, TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(matrix.Get(row, column), kNames[4 * row + column]);
    }
};

template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(8);
    // Files hold colours in stored order, which is also the order both
    // devices take: colours in another order are brought back first.
    if constexpr (TransferFunction::IsWriting())
        if (m_ColorsInDeviceOrder)
            MakeColorsDeviceOrder();

    transfer.Transfer(m_SubMeshes, "m_SubMeshes");
    transfer.Transfer(m_Shapes, "m_Shapes");
    transfer.Transfer(m_BindPose, "m_BindPose");
    transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes");
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash");
    transfer.Transfer(m_MeshCompression, "m_MeshCompression");
    transfer.Transfer(m_StreamCompression, "m_StreamCompression");
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_KeepVertices, "m_KeepVertices");
    transfer.Transfer(m_KeepIndices, "m_KeepIndices");
    transfer.Align();

    // Uncompressed, the mesh's own index buffer, weights and vertex data
    // follow and the compressed form is empty; compressed, those three are
    // empty and the compressed form holds the mesh.
    const bool uncompressed = m_MeshCompression == 0 || (transfer.GetFlags() & kTransferCopyingObject) != 0 ||
                              TransferFunction::IsTypeTreeTransfer() || TransferFunction::IsRemapPPtrTransfer();
    if (uncompressed)
    {
        transfer.Transfer(m_IndexBuffer, "m_IndexBuffer");
        transfer.Align();
        transfer.Transfer(m_BoneWeights, "m_Skin");
        transfer.Transfer(m_VertexData, "m_VertexData");
        transfer.Align();
        CompressedMesh empty;
        transfer.Transfer(empty, "m_CompressedMesh");
    }
    else
    {
        dynamic_array<uint8_t> indices(kMemTempAllocId);
        transfer.Transfer(indices, "m_IndexBuffer");
        transfer.Align();
        dynamic_array<BoneInfluence> weights(kMemTempAllocId);
        transfer.Transfer(weights, "m_Skin");
        VertexData vertices;
        transfer.Transfer(vertices, "m_VertexData");
        transfer.Align();
        CompressedMesh compressed;
        if constexpr (TransferFunction::IsWriting())
            CompressMesh(compressed, *this, m_MeshCompression);
        transfer.Transfer(compressed, "m_CompressedMesh");
        if constexpr (TransferFunction::IsReading())
            DecompressMesh(compressed, *this);
    }
    transfer.Transfer(m_LocalAABB, "m_LocalAABB");
    int32_t usageFlags = int32_t(m_MeshUsageFlags);
    transfer.Transfer(usageFlags, "m_MeshUsageFlags");
    m_MeshUsageFlags = uint32_t(usageFlags);

    if constexpr (TransferFunction::IsReading())
    {
        m_ColorsInDeviceOrder = false;
        m_VerticesDirty = m_IndicesDirty = true;
        FreeSkinCaches();
        if (!IsLoadedDataConsistent())
            ClearLoadedData();
    }
}

IMPLEMENT_OBJECT_CLASS(Mesh)

bool Mesh::IsLoadedDataConsistent() const
{
    const uint32_t vertexCount = GetVertexCount();
    const char* problem = nullptr;
    if (vertexCount > kMaxVertexCount)
        problem = "it has more vertices than 16-bit indices address";
    // Every layout the engine makes holds positions as three floats, and
    // float normals and tangents as three and four: what reads them as such
    // relies on it.
    const ChannelInfo& position = m_VertexData.GetChannel(kShaderChannelVertex);
    const ChannelInfo& normal = m_VertexData.GetChannel(kShaderChannelNormal);
    const ChannelInfo& tangent = m_VertexData.GetChannel(kShaderChannelTangent);
    if (problem == nullptr &&
        ((position.IsValid() && (position.format != kChannelFormatFloat || position.dimension != 3)) ||
         (normal.IsValid() && normal.format == kChannelFormatFloat && normal.dimension != 3) ||
         (tangent.IsValid() && tangent.format == kChannelFormatFloat && tangent.dimension != 4)))
        problem = "its positions, normals or tangents have another number of components";
    if (problem == nullptr && m_IndexBuffer.size() % 2 != 0)
        problem = "its index buffer has an odd byte count";
    for (const SubMesh& submesh : m_SubMeshes)
        if (problem == nullptr &&
            (uint64_t(submesh.firstByte) + 2 * uint64_t(submesh.indexCount) > m_IndexBuffer.size() ||
             submesh.firstByte % 2 != 0 || unsigned(submesh.topology) > unsigned(kPrimitivePoints)))
            problem = "a submesh reaches past its index buffer";
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
    for (uint32_t i = 0; problem == nullptr && i < GetTotalIndexCount(); ++i)
        if (indices[i] >= vertexCount)
            problem = "an index names a vertex it does not have";
    if (problem == nullptr && !m_BoneWeights.empty() && m_BoneWeights.size() != vertexCount)
        problem = "its bone weights do not match its vertex count";
    for (const BoneInfluence& influence : m_BoneWeights)
        for (int b = 0; problem == nullptr && b < 4; ++b)
            if (influence.boneIndex[b] < 0)
                problem = "a bone weight names a negative bone index";
    for (const BlendShapeVertex& shapeVertex : m_Shapes.vertices)
        if (problem == nullptr && shapeVertex.index >= vertexCount)
            problem = "a blend-shape vertex names a vertex it does not have";
    for (const MeshBlendShape& shape : m_Shapes.shapes)
        if (problem == nullptr && uint64_t(shape.firstVertex) + shape.vertexCount > m_Shapes.vertices.size())
            problem = "a blend-shape frame reaches past the blend-shape vertices";
    for (const MeshBlendShapeChannel& channel : m_Shapes.channels)
        if (problem == nullptr && (channel.frameIndex < 0 || channel.frameCount < 0 ||
                                   int64_t(channel.frameIndex) + channel.frameCount > int64_t(m_Shapes.shapes.size())))
            problem = "a blend-shape channel reaches past the frames";
    if (problem == nullptr && m_Shapes.fullWeights.size() != m_Shapes.shapes.size())
        problem = "its blend-shape full weights do not match its frames";
    if (problem == nullptr)
        return true;
    ErrorStringMsg("Mesh '%s' is refused and left empty: %s", GetName(), problem);
    return false;
}

void Mesh::ClearLoadedData()
{
    m_SubMeshes.clear();
    m_SubMeshes.push_back(SubMesh());
    m_IndexBuffer.clear();
    m_BoneWeights.clear();
    m_Shapes.Clear();
    VertexData empty;
    m_VertexData.Swap(empty);
    m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

uint32_t Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channelMask, const StreamLayout& streams,
                              const ChannelFormatLayout& formats)
{
    const uint32_t oldMask = m_VertexData.GetChannelMask();
    if (vertexCount != m_VertexData.GetVertexCount() || channelMask != oldMask ||
        !IsStreamLayoutCompatible(m_VertexData, streams) || !IsChannelLayoutCompatible(m_VertexData, formats))
    {
        WaitOnRenderFence();
        m_VertexData.Resize(vertexCount, channelMask, streams, formats);
        if (!m_BoneWeights.empty())
        {
            const size_t oldCount = m_BoneWeights.size();
            m_BoneWeights.resize_uninitialized(vertexCount);
            if (vertexCount > oldCount)
                std::memset(m_BoneWeights.data() + oldCount, 0, (vertexCount - oldCount) * sizeof(BoneInfluence));
        }
    }
    return channelMask & ~oldMask;
}

uint32_t Mesh::ReformatVertices(uint32_t vertexCount, uint32_t channelMask)
{
    return ResizeVertices(vertexCount, channelMask, GetStreamsLayout(), GetChannelsLayout());
}

bool Mesh::IsSkinnedLayout() const
{
    return !m_BoneWeights.empty() || !m_Shapes.channels.empty();
}

void Mesh::MakeSkinnedLayoutFloat()
{
    if (IsSkinnedLayout() && !IsChannelLayoutCompatible(m_VertexData, ChannelLayoutFloat))
        ResizeVertices(GetVertexCount(), GetAvailableChannels(), GetStreamsLayout(), ChannelLayoutFloat);
}

const StreamLayout& Mesh::GetStreamsLayout() const
{
    // Skinning rewrites positions, normals and tangents: they get a stream of
    // their own.
    return m_BoneWeights.empty() && m_Shapes.channels.empty() ? StreamLayoutSingle : StreamLayoutSplit;
}

const ChannelFormatLayout& Mesh::GetChannelsLayout() const
{
    // Skinning reads and writes float positions, normals and tangents.
    if (IsSkinnedLayout())
        return ChannelLayoutFloat;
    if (GetGpuCaps().hasHalfFloatVertexData)
    {
        if (m_StreamCompression == 1)
            return ChannelLayoutHalf;
        if (m_StreamCompression == 2)
            return ChannelLayoutByte;
    }
    return ChannelLayoutFloat;
}

void Mesh::InitChannelDefaults(uint32_t firstVertex, uint32_t count, uint32_t channelMask)
{
    const uint32_t end = std::min(firstVertex + count, m_VertexData.GetVertexCount());
    channelMask &= m_VertexData.GetChannelMask();
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((channelMask & (1u << channel)) == 0)
            continue;
        const ChannelInfo& info = m_VertexData.GetChannel(channel);
        const size_t bytes = size_t(GetVertexFormatSize(info.format)) * info.dimension;
        StrideIterator<uint8_t> it = m_VertexData.GetChannelIterator<uint8_t>(channel);
        const bool copyFirstUV = channel == kShaderChannelTexCoord1 && m_VertexData.HasChannel(kShaderChannelTexCoord0);
        for (uint32_t v = firstVertex; v < end; ++v)
        {
            uint8_t* element = &it[v];
            if (channel == kShaderChannelColor)
                std::memset(element, 0xff, bytes);
            else if (copyFirstUV)
            {
                const ChannelInfo& uv0 = m_VertexData.GetChannel(kShaderChannelTexCoord0);
                if (uv0.format == info.format && uv0.dimension == info.dimension)
                    std::memcpy(element, &m_VertexData.GetChannelIterator<uint8_t>(kShaderChannelTexCoord0)[v], bytes);
                else
                    std::memset(element, 0, bytes);
            }
            else if (info.format == kChannelFormatByte)
                // Byte 127.5 stands for 0; 128 is the nearest.
                std::memset(element, 128, bytes);
            else
                std::memset(element, 0, bytes);
        }
    }
}

void Mesh::SetVertices(const Vector3f* positions, uint32_t count)
{
    if (m_StreamCompression != 0)
        return;
    if (count > kMaxVertexCount)
    {
        ErrorStringWithContext("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.",
                               GetInstanceID());
        return;
    }
    const uint32_t oldCount = GetVertexCount();
    if (count < oldCount)
    {
        const uint16_t* indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
        for (uint32_t i = 0; i < GetTotalIndexCount(); ++i)
            if (indices[i] >= count)
            {
                ErrorStringWithContext("Mesh.vertices is too small. The supplied vertex array has less vertices "
                                       "than are referenced by the triangles array.",
                                       GetInstanceID());
                return;
            }
    }
    if (count != 0 && positions == nullptr)
    {
        ErrorStringWithContext("Mesh.vertices is NULL", GetInstanceID());
        return;
    }

    WaitOnRenderFence();
    if (count != oldCount || !m_VertexData.HasChannel(kShaderChannelVertex))
    {
        const uint32_t mask = GetAvailableChannels() | kVertexBit;
        ReformatVertices(count, mask);
        if (oldCount != 0 && count > oldCount && (mask & ~kVertexBit) != 0)
            InitChannelDefaults(oldCount, count - oldCount, mask & ~kVertexBit);
    }
    StrideIterator<Vector3f> out = m_VertexData.GetChannelIterator<Vector3f>(kShaderChannelVertex);
    for (uint32_t v = 0; v < count; ++v)
        out[v] = positions[v];
    SetChannelsDirty(kVertexBit, false);
    // Setting as many vertices again keeps the bounds: callers that move
    // them recompute the bounds themselves.
    if (count != oldCount)
        RecalculateBounds();
}

template <class T>
bool Mesh::SetChannel(int channel, const T* values, uint32_t count, const char* name)
{
    if (m_StreamCompression != 0)
        return false;
    WaitOnRenderFence();
    const uint32_t bit = 1u << channel;
    if (values == nullptr || count == 0)
    {
        ReformatVertices(GetVertexCount(), GetAvailableChannels() & ~bit);
        return true;
    }
    if (count != GetVertexCount())
    {
        ErrorStringMsg("Mesh.%s is out of bounds. The supplied array needs to be the same size as the Mesh.vertices "
                       "array.",
                       name);
        return false;
    }
    // Laying out again also brings a channel stored in another format into
    // the layout the values are written in.
    ReformatVertices(count, GetAvailableChannels() | bit);
    StrideIterator<T> out = m_VertexData.GetChannelIterator<T>(channel);
    for (uint32_t v = 0; v < count; ++v)
        out[v] = values[v];
    return true;
}

void Mesh::SetNormals(const Vector3f* normals, uint32_t count)
{
    if (SetChannel(kShaderChannelNormal, normals, count, "normals"))
    {
        m_VerticesDirty = true;
        NotifyUsers(kDidModifyMesh);
    }
}

void Mesh::SetTangents(const Vector4f* tangents, uint32_t count)
{
    if (SetChannel(kShaderChannelTangent, tangents, count, "tangents"))
    {
        m_VerticesDirty = true;
        NotifyUsers(kDidModifyMesh);
    }
}

void Mesh::SetUV(int index, const Vector2f* uvs, uint32_t count)
{
    const int channel = index == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1;
    if (SetChannel(channel, uvs, count, index == 0 ? "uv" : "uv2"))
        SetChannelsDirty(1u << channel, false);
}

void Mesh::SetColors32(const ColorRGBA32* colors, uint32_t count)
{
    if (SetChannel(kShaderChannelColor, colors, count, "colors"))
    {
        // Both devices take colours in stored order.
        m_ColorsInDeviceOrder = false;
        m_VerticesDirty = true;
        NotifyUsers(kDidModifyMesh);
    }
}

void Mesh::SetColors(const ColorRGBAf* colors, uint32_t count)
{
    dynamic_array<ColorRGBA32> bytes(kMemTempAllocId);
    if (colors != nullptr)
    {
        bytes.resize_uninitialized(count);
        for (uint32_t i = 0; i < count; ++i)
            bytes[i] = ColorRGBA32(FloatToColorByte(colors[i].r), FloatToColorByte(colors[i].g),
                                   FloatToColorByte(colors[i].b), FloatToColorByte(colors[i].a));
    }
    SetColors32(colors != nullptr ? bytes.data() : nullptr, count);
}

void Mesh::GetVertices(Vector3f* out) const
{
    for (uint32_t v = 0; v < GetVertexCount(); ++v)
    {
        float values[4];
        ReadChannelFloats(m_VertexData, kShaderChannelVertex, v, values);
        out[v] = Vector3f(values[0], values[1], values[2]);
    }
}

void Mesh::GetNormals(Vector3f* out) const
{
    for (uint32_t v = 0; v < GetVertexCount(); ++v)
    {
        float values[4];
        ReadChannelFloats(m_VertexData, kShaderChannelNormal, v, values);
        out[v] = Vector3f(values[0], values[1], values[2]);
    }
}

void Mesh::GetTangents(Vector4f* out) const
{
    for (uint32_t v = 0; v < GetVertexCount(); ++v)
    {
        float values[4];
        ReadChannelFloats(m_VertexData, kShaderChannelTangent, v, values);
        out[v] = Vector4f(values[0], values[1], values[2], values[3]);
    }
}

void Mesh::GetUV(int index, Vector2f* out) const
{
    const int channel = index == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1;
    for (uint32_t v = 0; v < GetVertexCount(); ++v)
    {
        float values[4];
        ReadChannelFloats(m_VertexData, channel, v, values);
        out[v] = Vector2f(values[0], values[1]);
    }
}

void Mesh::GetColors32(ColorRGBA32* out) const
{
    StrideIterator<ColorRGBA32> colors = m_VertexData.GetChannelIterator<ColorRGBA32>(kShaderChannelColor);
    for (uint32_t v = 0; v < GetVertexCount(); ++v)
        out[v] = colors.IsNull() ? ColorRGBA32(0, 0, 0, 0) : colors[v];
}

void Mesh::GetColors(ColorRGBAf* out) const
{
    StrideIterator<ColorRGBA32> colors = m_VertexData.GetChannelIterator<ColorRGBA32>(kShaderChannelColor);
    for (uint32_t v = 0; v < GetVertexCount(); ++v)
    {
        const ColorRGBA32 c = colors.IsNull() ? ColorRGBA32(0, 0, 0, 0) : colors[v];
        out[v] = ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    }
}

void Mesh::SetSubMeshCount(int count)
{
    if (count < 0)
    {
        ErrorStringWithContext("subMeshCount can't be set to negative value", GetInstanceID());
        return;
    }
    if (count > kMaxSubMeshCount)
    {
        ErrorStringWithContext(FormatString("subMeshCount can't be set to %d: a mesh has at most %d sub-meshes", count,
                                            kMaxSubMeshCount)
                                   .c_str(),
                               GetInstanceID());
        return;
    }
    WaitOnRenderFence();
    const int current = GetSubMeshCount();
    // Cutting indices sends nothing, but the device buffer must follow at
    // the next draw (and goes when no index is left).
    if (count == 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
        m_IndicesDirty = true;
    }
    else if (count < current)
    {
        m_IndexBuffer.resize_uninitialized(std::min<size_t>(m_SubMeshes[count].firstByte, m_IndexBuffer.size()));
        m_SubMeshes.resize_uninitialized(size_t(count));
        m_IndicesDirty = true;
    }
    else if (count > current)
    {
        SubMesh appended;
        appended.firstByte = uint32_t(m_IndexBuffer.size());
        m_SubMeshes.resize(size_t(count), appended);
        RecalculateBounds();
    }
}

bool Mesh::SetIndicesChecked(const void* indices, uint32_t count, uint32_t submesh, GfxPrimitiveType topology,
                             int options)
{
    WaitOnRenderFence();
    const bool reserveOnly = (options & kOnlyReserveIndices) != 0;
    const bool input16 = (options & kIndicesAre16Bit) != 0;
    if (indices == nullptr && count != 0 && !reserveOnly)
    {
        ErrorStringWithContext("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (submesh >= uint32_t(GetSubMeshCount()))
    {
        ErrorStringWithContext("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        ErrorStringWithContext("Failed setting triangles. The number of supplied triangle indices must be a "
                               "multiple of 3.",
                               GetInstanceID());
        return false;
    }
    if (!reserveOnly)
    {
        const uint32_t vertexCount = GetVertexCount();
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t index =
                input16 ? static_cast<const uint16_t*>(indices)[i] : static_cast<const uint32_t*>(indices)[i];
            // Stored indices are 16 bits: a larger one would wrap onto another vertex.
            if (index >= vertexCount || index > 0xFFFF)
            {
                ErrorStringWithContext("Failed setting triangles. Some indices are referencing out of bounds "
                                       "vertices.",
                                       GetInstanceID());
                return false;
            }
        }
    }

    // The bytes after the submesh's old range follow its new range.
    SubMesh& target = m_SubMeshes[submesh];
    const size_t size = m_IndexBuffer.size();
    const size_t begin = std::min<size_t>(target.firstByte, size);
    const size_t oldEnd = std::min<size_t>(begin + 2 * size_t(target.indexCount), size);
    const size_t newEnd = begin + 2 * size_t(count);
    const size_t tail = size - oldEnd;
    if (newEnd > oldEnd)
    {
        m_IndexBuffer.resize_uninitialized(size + (newEnd - oldEnd));
        std::memmove(m_IndexBuffer.data() + newEnd, m_IndexBuffer.data() + oldEnd, tail);
    }
    else if (newEnd < oldEnd)
    {
        std::memmove(m_IndexBuffer.data() + newEnd, m_IndexBuffer.data() + oldEnd, tail);
        m_IndexBuffer.resize_uninitialized(size - (oldEnd - newEnd));
    }
    target.firstByte = uint32_t(begin);
    target.indexCount = count;
    target.topology = topology;
    for (size_t s = submesh + 1; s < m_SubMeshes.size(); ++s)
        m_SubMeshes[s].firstByte = m_SubMeshes[s - 1].firstByte + 2 * m_SubMeshes[s - 1].indexCount;

    uint16_t* destination = reinterpret_cast<uint16_t*>(m_IndexBuffer.data() + begin);
    if (!reserveOnly)
    {
        for (uint32_t i = 0; i < count; ++i)
            destination[i] = input16 ? static_cast<const uint16_t*>(indices)[i]
                                     : uint16_t(static_cast<const uint32_t*>(indices)[i]);
    }

    if ((options & kSubMeshIsWholeMesh) != 0)
    {
        target.firstVertex = 0;
        target.vertexCount = GetVertexCount();
        target.localAABB = m_LocalAABB;
    }
    else
    {
        uint32_t smallest = 0, largest = 0;
        if (count != 0)
        {
            smallest = 0xffff;
            for (uint32_t i = 0; i < count; ++i)
            {
                smallest = std::min<uint32_t>(smallest, destination[i]);
                largest = std::max<uint32_t>(largest, destination[i]);
            }
        }
        target.firstVertex = smallest;
        target.vertexCount = count != 0 ? largest - smallest + 1 : 0;
        UpdateSubMeshBounds(target);
        SendBoundsChanged();
    }
    if ((options & kMarkCollisionDataDirty) != 0)
        m_CollisionData.MarkDirty();
    SetChannelsDirty(0, true);
    return true;
}

bool Mesh::SetIndices(const uint32_t* indices, uint32_t count, uint32_t submesh, GfxPrimitiveType topology)
{
    return SetIndicesChecked(indices, count, submesh, topology, kMarkCollisionDataDirty);
}

uint16_t* Mesh::GetSubMeshIndices(uint32_t submesh)
{
    return const_cast<uint16_t*>(static_cast<const Mesh*>(this)->GetSubMeshIndices(submesh));
}

const uint16_t* Mesh::GetSubMeshIndices(uint32_t submesh) const
{
    if (m_IndexBuffer.empty() || submesh >= m_SubMeshes.size() || m_SubMeshes[submesh].firstByte >= m_IndexBuffer.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + m_SubMeshes[submesh].firstByte);
}

namespace
{
// Appends the triangles of one submesh's indices; false for a topology
// without triangles.
bool AppendTriangles(const uint16_t* indices, uint32_t count, GfxPrimitiveType topology,
                     dynamic_array<uint32_t>& triangles)
{
    switch (topology)
    {
    case kPrimitiveTriangles:
        for (uint32_t i = 0; i < count; ++i)
            triangles.push_back(indices[i]);
        return true;
    case kPrimitiveQuads:
        for (uint32_t q = 0; q + 3 < count; q += 4)
        {
            const uint32_t a = indices[q], b = indices[q + 1], c = indices[q + 2], d = indices[q + 3];
            const uint32_t pair[6] = {a, b, c, a, c, d};
            for (uint32_t index : pair)
                triangles.push_back(index);
        }
        return true;
    case kPrimitiveTriangleStripDeprecated:
        AppendStripAsTriangles(indices, int(count), triangles);
        return true;
    default:
        ErrorString("Failed getting triangles. Submesh topology is lines or points.");
        return false;
    }
}
} // namespace

void Mesh::GetSubMeshTriangles(uint32_t submesh, dynamic_array<uint32_t>& triangles) const
{
    triangles.clear();
    if (submesh >= m_SubMeshes.size())
    {
        ErrorString(kTrianglesOutOfBounds);
        return;
    }
    const SubMesh& sub = m_SubMeshes[submesh];
    const uint16_t* indices = GetSubMeshIndices(submesh);
    AppendTriangles(indices, indices != nullptr ? sub.indexCount : 0, sub.topology, triangles);
}

void Mesh::GetTriangles(dynamic_array<uint32_t>& triangles) const
{
    triangles.clear();
    for (uint32_t s = 0; s < m_SubMeshes.size(); ++s)
    {
        const uint16_t* indices = GetSubMeshIndices(s);
        AppendTriangles(indices, indices != nullptr ? m_SubMeshes[s].indexCount : 0, m_SubMeshes[s].topology,
                        triangles);
    }
}

void Mesh::GetIndices(uint32_t submesh, dynamic_array<uint32_t>& indices) const
{
    indices.clear();
    if (submesh >= m_SubMeshes.size())
    {
        ErrorString("Failed getting indices. Submesh index is out of bounds.");
        return;
    }
    const uint16_t* source = GetSubMeshIndices(submesh);
    if (source == nullptr)
        return;
    indices.resize_uninitialized(m_SubMeshes[submesh].indexCount);
    for (uint32_t i = 0; i < m_SubMeshes[submesh].indexCount; ++i)
        indices[i] = source[i];
}

int Mesh::GetPrimitiveCount() const
{
    int total = 0;
    for (const SubMesh& sub : m_SubMeshes)
    {
        const int n = int(sub.indexCount);
        switch (sub.topology)
        {
        case kPrimitiveTriangles:
            total += n / 3;
            break;
        case kPrimitiveTriangleStripDeprecated:
            total += std::max(n - 2, 0);
            break;
        case kPrimitiveQuads:
            total += n / 4 * 2;
            break;
        case kPrimitiveLines:
            total += n / 2;
            break;
        case kPrimitiveLineStrip:
            total += std::max(n - 1, 0);
            break;
        case kPrimitivePoints:
            total += n;
            break;
        default:
            break;
        }
    }
    return total;
}

AABB Mesh::ComputeBounds(const uint16_t* indices, uint32_t count) const
{
    StrideIterator<Vector3f> positions = m_VertexData.GetChannelIterator<Vector3f>(kShaderChannelVertex);
    const uint32_t vertexCount = GetVertexCount();
    const bool floatPositions =
        !positions.IsNull() && m_VertexData.GetChannel(kShaderChannelVertex).format == kChannelFormatFloat;
    bool any = false;
    Vector3f min(0, 0, 0), max(0, 0, 0);
    for (uint32_t i = 0; floatPositions && i < count; ++i)
    {
        const uint32_t v = indices != nullptr ? indices[i] : i;
        if (v >= vertexCount)
            continue;
        const Vector3f& p = positions[v];
        if (!any)
        {
            min = max = p;
            any = true;
            continue;
        }
        min = Min(min, p);
        max = Max(max, p);
    }
    return BoxFromMinMax(min, max);
}

void Mesh::UpdateSubMeshBounds(SubMesh& submesh) const
{
    const uint16_t* indices =
        submesh.firstByte < m_IndexBuffer.size() ? reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + submesh.firstByte)
                                                 : nullptr;
    submesh.localAABB = indices != nullptr ? ComputeBounds(indices, submesh.indexCount)
                                           : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void Mesh::RecalculateBounds()
{
    m_LocalAABB = ComputeBounds(nullptr, GetVertexCount());
    // Blend shapes may move vertices out of the box.
    StrideIterator<Vector3f> positions = m_VertexData.GetChannelIterator<Vector3f>(kShaderChannelVertex);
    if (!m_Shapes.vertices.empty() && !positions.IsNull() &&
        m_VertexData.GetChannel(kShaderChannelVertex).format == kChannelFormatFloat)
    {
        Vector3f min = m_LocalAABB.m_Center - m_LocalAABB.m_Extent;
        Vector3f max = m_LocalAABB.m_Center + m_LocalAABB.m_Extent;
        for (const BlendShapeVertex& shapeVertex : m_Shapes.vertices)
        {
            if (shapeVertex.index >= GetVertexCount())
                continue;
            const Vector3f p = positions[shapeVertex.index] + shapeVertex.vertex;
            min = Min(min, p);
            max = Max(max, p);
        }
        m_LocalAABB = BoxFromMinMax(min, max);
    }
    for (SubMesh& submesh : m_SubMeshes)
        UpdateSubMeshBounds(submesh);
    SendBoundsChanged();
}

void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    SendBoundsChanged();
}

void Mesh::RecalculateNormals()
{
    if (m_StreamCompression != 0)
        return;
    const uint32_t vertexCount = GetVertexCount();
    // Vertex data read from a file may have vertices without float positions.
    if (vertexCount != 0 && ((GetAvailableChannels() & kVertexBit) == 0 ||
                             m_VertexData.GetChannel(kShaderChannelVertex).format != kChannelFormatFloat))
    {
        ErrorStringMsg("Mesh '%s' has no float vertex positions to recalculate normals from.", GetName());
        return;
    }
    if (vertexCount != 0)
    {
        WaitOnRenderFence();
        ReformatVertices(vertexCount, GetAvailableChannels() | kNormalBit);
        dynamic_array<uint32_t> triangles(kMemTempAllocId);
        GetTriangles(triangles);
        ::RecalculateNormals(m_VertexData.GetChannelIterator<Vector3f>(kShaderChannelVertex), triangles.data(),
                             vertexCount, uint32_t(triangles.size() / 3),
                             m_VertexData.GetChannelIterator<Vector3f>(kShaderChannelNormal));
    }
    m_VerticesDirty = true;
    NotifyUsers(kDidModifyMesh);
}

void Mesh::Clear(bool keepVertexLayout)
{
    WaitOnRenderFence();
    const uint32_t oldMask = GetAvailableChannels();
    m_SubMeshes.clear();
    m_SubMeshes.push_back(SubMesh());
    m_Shapes.Clear();
    m_IndexBuffer.clear();
    if (GetVertexCount() != 0 || oldMask != 0)
    {
        if (keepVertexLayout)
            ReformatVertices(0, oldMask);
        else
        {
            VertexData empty;
            m_VertexData.Swap(empty);
        }
    }
    m_BoneWeights.ClearAndFree();
    m_ColorsInDeviceOrder = false;
    FreeSkinCaches();
    SetChannelsDirty(oldMask, true);
}

void Mesh::SetChannelsDirty(uint32_t channelMask, bool indicesChanged)
{
    if (channelMask != 0)
        m_VerticesDirty = true;
    if (indicesChanged)
        m_IndicesDirty = true;
    if ((channelMask & kVertexBit) != 0 || indicesChanged)
    {
        m_CollisionData.MarkDirty();
        m_CachedBonesBounds.ClearAndFree();
    }
    NotifyUsers(kDidModifyMesh);
}

void Mesh::FreeSkinCaches()
{
    m_CachedBonesBounds.ClearAndFree();
    m_Bones2.ClearAndFree();
    m_Bones1.ClearAndFree();
    m_MaxBoneIndex = -1;
}

bool Mesh::SetBoneWeights(const BoneInfluence* weights, uint32_t count)
{
    WaitOnRenderFence();
    FreeSkinCaches();
    if (count != 0 && count != GetVertexCount())
    {
        ErrorString("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                    "Mesh.vertices array.");
        return false;
    }
    // Skinning indexes the bone matrices by these: a negative one would read
    // before them.
    for (uint32_t v = 0; v < count; ++v)
        for (int b = 0; b < 4; ++b)
            if (weights[v].boneIndex[b] < 0)
            {
                ErrorStringMsg("Mesh.boneWeights of vertex %u names the negative bone index %d; the bone weights "
                               "are left as they were.",
                               v, weights[v].boneIndex[b]);
                return false;
            }
    if (count != 0)
    {
        m_BoneWeights.assign(weights, weights + count);
        NotifyUsers(kDidModifyMesh);
    }
    else
        m_BoneWeights.ClearAndFree();
    RefreshVertexLayout();
    return true;
}

int Mesh::GetMaxBoneIndex()
{
    if (m_MaxBoneIndex == -1)
    {
        m_MaxBoneIndex = 0;
        for (const BoneInfluence& influence : m_BoneWeights)
            for (int b = 0; b < 4; ++b)
                m_MaxBoneIndex = std::max(m_MaxBoneIndex, int(influence.boneIndex[b]));
    }
    return m_MaxBoneIndex;
}

const void* Mesh::GetBoneWeights(int bonesPerVertex)
{
    if (m_BoneWeights.empty())
        return nullptr;
    if (bonesPerVertex == 4)
        return m_BoneWeights.data();
    if (bonesPerVertex == 2)
    {
        if (m_Bones2.empty())
        {
            m_Bones2.resize_uninitialized(m_BoneWeights.size());
            for (size_t v = 0; v < m_BoneWeights.size(); ++v)
            {
                const BoneInfluence& from = m_BoneWeights[v];
                BoneInfluence2& to = m_Bones2[v];
                const float sum = from.weight[0] + from.weight[1];
                // Two zero weights would divide by zero: the first bone
                // takes the vertex whole.
                to.weight[0] = sum != 0.0f ? from.weight[0] / sum : 1.0f;
                to.weight[1] = sum != 0.0f ? from.weight[1] / sum : 0.0f;
                to.boneIndex[0] = from.boneIndex[0];
                to.boneIndex[1] = from.boneIndex[1];
            }
        }
        return m_Bones2.data();
    }
    if (bonesPerVertex == 1)
    {
        if (m_Bones1.empty())
        {
            m_Bones1.resize_uninitialized(m_BoneWeights.size());
            for (size_t v = 0; v < m_BoneWeights.size(); ++v)
                m_Bones1[v] = m_BoneWeights[v].boneIndex[0];
        }
        return m_Bones1.data();
    }
    return nullptr;
}

const dynamic_array<MinMaxAABB>& Mesh::GetCachedBonesBounds()
{
    if (m_CachedBonesBounds.size() == m_BindPose.size())
        return m_CachedBonesBounds;
    m_CachedBonesBounds.resize_uninitialized(m_BindPose.size());
    for (MinMaxAABB& box : m_CachedBonesBounds)
        box.Init();
    const uint32_t count = GetVertexCount();
    if (m_BoneWeights.size() != count || (GetAvailableChannels() & kVertexBit) == 0 ||
        m_VertexData.GetChannel(kShaderChannelVertex).format != kChannelFormatFloat)
        return m_CachedBonesBounds;

    // Per vertex the smallest and largest position any blend shape gives it.
    const bool shapes = !m_Shapes.vertices.empty();
    const size_t bytes = shapes ? size_t(count) * 2 * sizeof(Vector3f) : 0;
    Vector3f stackRange[2 * 165];
    dynamic_array<Vector3f> heapRange(kMemTempAllocId);
    Vector3f* range = stackRange;
    if (bytes > sizeof(stackRange))
    {
        heapRange.resize_uninitialized(size_t(count) * 2);
        range = heapRange.data();
    }
    StrideIterator<Vector3f> positions = m_VertexData.GetChannelIterator<Vector3f>(kShaderChannelVertex);
    if (shapes)
    {
        for (uint32_t v = 0; v < count; ++v)
            range[2 * v] = range[2 * v + 1] = positions[v];
        for (const BlendShapeVertex& shapeVertex : m_Shapes.vertices)
        {
            if (shapeVertex.index >= count)
                continue;
            const Vector3f p = positions[shapeVertex.index] + shapeVertex.vertex;
            Vector3f& low = range[2 * shapeVertex.index];
            Vector3f& high = range[2 * shapeVertex.index + 1];
            low = Min(low, p);
            high = Max(high, p);
        }
    }
    const int32_t bones = int32_t(m_BindPose.size());
    for (uint32_t v = 0; v < count; ++v)
    {
        const BoneInfluence& influence = m_BoneWeights[v];
        for (int b = 0; b < 4; ++b)
        {
            const int32_t bone = influence.boneIndex[b];
            if (!(influence.weight[b] > 0.0f) || bone < 0 || bone >= bones)
                continue;
            const Matrix4x4f& pose = m_BindPose[bone];
            if (shapes)
            {
                m_CachedBonesBounds[bone].Encapsulate(pose.MultiplyPoint3(range[2 * v]));
                m_CachedBonesBounds[bone].Encapsulate(pose.MultiplyPoint3(range[2 * v + 1]));
            }
            else
                m_CachedBonesBounds[bone].Encapsulate(pose.MultiplyPoint3(positions[v]));
        }
    }
    return m_CachedBonesBounds;
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    // A compressed mesh takes no vertex values, as with every channel setter.
    if (m_StreamCompression != 0 || &source == this)
        return;
    WaitOnRenderFence();
    const uint32_t count = source.GetVertexCount();
    const uint32_t mask = source.GetAvailableChannels();
    // Bone weights first: they decide the stream layout.
    m_BoneWeights = source.m_BoneWeights;
    ReformatVertices(count, mask);

    Matrix3x3f normalMatrix = ExtractMatrix3x3(matrix);
    normalMatrix.InvertTranspose();
    const VertexData& from = source.m_VertexData;
    for (uint32_t v = 0; v < count; ++v)
    {
        float values[4];
        if (mask & kVertexBit)
        {
            ReadChannelFloats(from, kShaderChannelVertex, v, values);
            m_VertexData.GetChannelIterator<Vector3f>(kShaderChannelVertex)[v] =
                matrix.MultiplyPoint3(Vector3f(values[0], values[1], values[2]));
        }
        const int directions[2] = {kShaderChannelNormal, kShaderChannelTangent};
        for (int channel : directions)
        {
            if ((mask & (1u << channel)) == 0)
                continue;
            ReadChannelFloats(from, channel, v, values);
            Vector3f n = normalMatrix.MultiplyVector3(Vector3f(values[0], values[1], values[2]));
            const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            n = length > 1e-5f ? n / length : Vector3f(0, 0, 0);
            float* out = reinterpret_cast<float*>(&m_VertexData.GetChannelIterator<uint8_t>(channel)[v]);
            out[0] = n.x, out[1] = n.y, out[2] = n.z;
            if (channel == kShaderChannelTangent)
                out[3] = values[3];
        }
        const int uvs[2] = {kShaderChannelTexCoord0, kShaderChannelTexCoord1};
        for (int channel : uvs)
        {
            if ((mask & (1u << channel)) == 0)
                continue;
            ReadChannelFloats(from, channel, v, values);
            m_VertexData.GetChannelIterator<Vector2f>(channel)[v] = Vector2f(values[0], values[1]);
        }
        if (mask & kColorBit)
            m_VertexData.GetChannelIterator<ColorRGBA32>(kShaderChannelColor)[v] =
                from.GetChannelIterator<ColorRGBA32>(kShaderChannelColor)[v];
    }
    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    m_ColorsInDeviceOrder = source.m_ColorsInDeviceOrder;
    m_LocalAABB = source.m_LocalAABB;
    SetChannelsDirty(mask, true);
    FreeSkinCaches();
}

void Mesh::RefreshVertexLayout()
{
    ReformatVertices(GetVertexCount(), GetAvailableChannels());
    MakeColorsDeviceOrder();
}
