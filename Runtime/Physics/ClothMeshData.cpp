/*
 * Turns a mesh into the welded arrays the kit cloth simulates and the arrays a renderer draws,
 * then carries results from the first to the second. Setup comes first, because FillMeshData hands
 * out pointers into the arrays it sizes and CookClothMesh cooks the positions it leaves. The kit
 * writes its output and reported counts through those pointers, and ProcessForRenderer takes over
 * whatever exceeds the counts already known. An array's size is its room, while the matching count
 * says how much of it is in use.
 */
#include "Runtime/Physics/ClothMeshData.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"

ClothMeshData::ClothMeshData()
    : m_SimulatedPositions(kMemPhysicsId), m_SeparatePositions(kMemPhysicsId), m_SimulatedNormals(kMemPhysicsId),
      m_SeparateNormals(kMemPhysicsId), m_SimulatedIndices(kMemPhysicsId), m_SeparateIndices(kMemPhysicsId),
      m_Tangents(kMemPhysicsId), m_UV0(kMemPhysicsId), m_UV1(kMemPhysicsId), m_Colors(kMemPhysicsId),
      m_ParentIndices(kMemPhysicsId), m_VertexRemap(kMemPhysicsId)
{
    PointRenderAt(false);
}

// Switches the three pointers together: indices of one set paired with vertices of the other would
// follow a different numbering. They aim at members of this object, so resizing or swapping the
// arrays leaves them valid.
void ClothMeshData::PointRenderAt(bool separate)
{
    m_RenderPositions = separate ? &m_SeparatePositions : &m_SimulatedPositions;
    m_RenderNormals = separate ? &m_SeparateNormals : &m_SimulatedNormals;
    m_RenderIndices = separate ? &m_SeparateIndices : &m_SimulatedIndices;
}

namespace
{
// Whether some source vertex that welding merged into an earlier one differs
// from it in UV0, UV1 or colour (the first difference decides).
bool MergedVerticesDiffer(Mesh& mesh, const dynamic_array<uint16_t>& remap, uint32_t simulatedCount)
{
    const uint32_t channels = mesh.GetAvailableChannels();
    const uint32_t count = mesh.GetVertexCount();
    dynamic_array<Vector2f> uv0(kMemTempAllocId), uv1(kMemTempAllocId);
    dynamic_array<ColorRGBA32> colors(kMemTempAllocId);
    const bool hasUV0 = (channels & (1u << kShaderChannelTexCoord0)) != 0;
    const bool hasUV1 = (channels & (1u << kShaderChannelTexCoord1)) != 0;
    const bool hasColors = (channels & (1u << kShaderChannelColor)) != 0;
    if (hasUV0)
    {
        uv0.resize_uninitialized(count);
        mesh.GetUV(0, uv0.data());
    }
    if (hasUV1)
    {
        uv1.resize_uninitialized(count);
        mesh.GetUV(1, uv1.data());
    }
    if (hasColors)
    {
        colors.resize_uninitialized(count);
        mesh.GetColors32(colors.data());
    }
    for (size_t i = simulatedCount; i < remap.size(); ++i)
    {
        const size_t j = remap[i];
        // The comparison is exact, so the smallest difference counts. On a UV seam where two
        // merged vertices have u = 0 and u = 1 this returns true and Setup keeps the remap, since
        // one welded vertex cannot show both values.
        if (hasUV0 && (uv0[i].x != uv0[j].x || uv0[i].y != uv0[j].y))
            return true;
        if (hasUV1 && (uv1[i].x != uv1[j].x || uv1[i].y != uv1[j].y))
            return true;
        if (hasColors && !(colors[i] == colors[j]))
            return true;
    }
    return false;
}

// Sizes the attribute to the full render room and fills only its front: with room 32, 24 source
// values and count 24, slots 24 to 31 wait for torn vertices. The smallest of the three limits
// bounds both the reading and the writing side.
template <class T> void CopyFirst(dynamic_array<T>& to, const dynamic_array<T>& from, size_t size, size_t count)
{
    to.resize(size);
    std::copy(from.begin(), from.begin() + std::min({count, from.size(), size}), to.begin());
}
} // namespace

bool ClothMeshData::Setup(Mesh& mesh, bool externalVertices, int tearReserve, const Matrix4x4f* localToWorld,
                          const Matrix4x4f* rotationToWorld)
{
    dynamic_array<Vector3f> positions(kMemPhysicsId);
    dynamic_array<uint16_t> indices(kMemPhysicsId), remap(kMemPhysicsId);
    if (!ExtractCollisionData(mesh, positions, indices, remap))
        return false;
    m_SimulatedPositions.swap(positions);
    m_SimulatedIndices.swap(indices);
    m_VertexRemap.swap(remap);
    // A reserve of 0 or less counts as 1, which adds no room and keeps reserve - 1 below from
    // wrapping around as an unsigned value.
    const uint32_t reserve = uint32_t(std::max(1, tearReserve));
    const uint32_t meshVertices = mesh.GetVertexCount();
    const uint32_t channels = mesh.GetAvailableChannels();
    m_SimulatedVertexCount = uint32_t(m_SimulatedPositions.size());
    m_SimulatedIndexCount = uint32_t(m_SimulatedIndices.size());

    // The remap is worth keeping only if something was welded and the welded vertices look
    // different. Otherwise it is freed, HasRemap turns false and the simulated arrays are drawn
    // directly.
    if (!externalVertices &&
        (m_SimulatedVertexCount >= m_VertexRemap.size() ||
         !MergedVerticesDiffer(mesh, m_VertexRemap, m_SimulatedVertexCount)))
        m_VertexRemap.ClearAndFree();

    // Room for what tearing adds.
    const size_t vertexRoom =
        std::max({size_t(m_SimulatedVertexCount), size_t(m_ReportedVertexCount),
                  size_t(m_SimulatedVertexCount) * reserve});
    // From here the arrays are longer than the live counts, and the added elements are zero until
    // the kit writes them. 8 welded vertices with reserve 2 give room for 16, unless an earlier
    // reported count was larger.
    m_SimulatedPositions.resize(vertexRoom, Vector3f(0, 0, 0));
    m_SimulatedNormals.resize(vertexRoom, Vector3f(0, 0, 0));
    m_SimulatedIndices.resize(std::max(size_t(m_SimulatedIndexCount), size_t(m_SimulatedIndexCount) * reserve),
                              uint16_t(0));
    if (reserve >= 2)
        m_ParentIndices.resize(vertexRoom, uint16_t(0));
    else
        m_ParentIndices.ClearAndFree();

    const bool separate = HasRemap() && !externalVertices;
    if (separate)
    {
        dynamic_array<uint32_t> triangles(kMemTempAllocId);
        mesh.GetTriangles(triangles);
        // Room for the source triangles plus what tearing can add to the simulated ones: 36
        // indices in both meshes and reserve 2 give 36 + 36 = 72. The simulated array can grow by
        // the same 36 at most, so ProcessForRenderer can append them all.
        m_SeparateIndices.resize_uninitialized(triangles.size() + size_t(reserve - 1) * m_SimulatedIndexCount);
        for (size_t i = 0; i < m_SeparateIndices.size(); ++i)
            m_SeparateIndices[i] = i < triangles.size() ? uint16_t(triangles[i]) : uint16_t(0);
        m_RenderIndexCount = uint32_t(triangles.size());
        // 24 source vertices welded to 8 with reserve 2 give 24 + 8 = 32 slots. Positions and
        // normals get no mesh data here; ProcessForRenderer fills them through the remap.
        const size_t renderRoom = meshVertices + size_t(reserve - 1) * m_SimulatedVertexCount;
        m_SeparatePositions.resize(renderRoom, Vector3f(0, 0, 0));
        m_SeparateNormals.resize(renderRoom, Vector3f(0, 0, 0));
        m_RenderVertexCount = meshVertices;
    }
    else
    {
        m_SeparateIndices.ClearAndFree();
        m_SeparatePositions.ClearAndFree();
        m_SeparateNormals.ClearAndFree();
        m_RenderVertexCount = m_SimulatedVertexCount;
        m_RenderIndexCount = m_SimulatedIndexCount;
    }
    PointRenderAt(separate);

    const bool hasNormals = (channels & (1u << kShaderChannelNormal)) != 0;
    if (hasNormals)
    {
        dynamic_array<Vector3f> normals(meshVertices, kMemTempAllocId);
        mesh.GetNormals(normals.data());
        if (HasRemap())
        {
            for (size_t i = 0; i < m_VertexRemap.size(); ++i)
                if (m_VertexRemap[i] < m_SimulatedNormals.size())
                    m_SimulatedNormals[m_VertexRemap[i]] = normals[i];
        }
        else
            std::copy(normals.begin(), normals.begin() + std::min<size_t>(m_SimulatedVertexCount, meshVertices),
                      m_SimulatedNormals.begin());
    }
    else
    {
        LogMessage("Cloth simulation requires normals!", 0, __FILE__, __LINE__, kLogModeWarning,
                   mesh.GetInstanceID(), 0);
        std::fill(m_SimulatedNormals.begin(), m_SimulatedNormals.end(), Vector3f(0, 0, 0));
    }

    if (!externalVertices)
    {
        // The attributes are sized like the render positions, not like the live count, since
        // ClothRenderer accepts UVs and tangents only when the two sizes are equal.
        const size_t size = m_RenderPositions->size();
        const auto has = [channels](int channel) { return (channels & (1u << channel)) != 0; };
        for (int set = 0; set < 2; ++set)
        {
            dynamic_array<Vector2f>& uvs = set == 0 ? m_UV0 : m_UV1;
            if (!has(set == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1))
            {
                uvs.ClearAndFree();
                continue;
            }
            dynamic_array<Vector2f> values(meshVertices, kMemTempAllocId);
            mesh.GetUV(set, values.data());
            CopyFirst(uvs, values, size, m_RenderVertexCount);
        }
        if (has(kShaderChannelColor))
        {
            dynamic_array<ColorRGBA32> colors(meshVertices, kMemTempAllocId);
            mesh.GetColors32(colors.data());
            dynamic_array<uint32_t> values(meshVertices, kMemTempAllocId);
            for (size_t i = 0; i < colors.size(); ++i)
                values[i] = colors[i].GetUInt32();
            CopyFirst(m_Colors, values, size, m_RenderVertexCount);
        }
        else
            m_Colors.ClearAndFree();
        if (has(kShaderChannelTangent))
        {
            dynamic_array<Vector4f> values(meshVertices, kMemTempAllocId);
            mesh.GetTangents(values.data());
            CopyFirst(m_Tangents, values, size, m_RenderVertexCount);
        }
        else
            m_Tangents.ClearAndFree();
    }

    if (localToWorld != nullptr)
    {
        const Matrix4x4f& turn = rotationToWorld != nullptr ? *rotationToWorld : *localToWorld;
        for (uint32_t i = 0; i < m_SimulatedVertexCount; ++i)
            m_SimulatedPositions[i] = localToWorld->MultiplyPoint3(m_SimulatedPositions[i]);
        if (hasNormals)
            for (uint32_t i = 0; i < m_SimulatedVertexCount; ++i)
                m_SimulatedNormals[i] = turn.MultiplyVector3(m_SimulatedNormals[i]);
        if ((channels & (1u << kShaderChannelTangent)) != 0)
            for (size_t i = 0; i < std::min<size_t>(m_RenderVertexCount, m_Tangents.size()); ++i)
            {
                Vector4f& t = m_Tangents[i];
                Vector3f xyz = turn.MultiplyVector3(Vector3f(t.x, t.y, t.z));
                const float length = Magnitude(xyz);
                // A tangent no longer than 1e-5 after the turn becomes zero instead of being
                // divided by a length near zero. w is carried over unchanged because it holds the
                // handedness, not a direction.
                xyz = length > 1e-5f ? xyz / length : Vector3f(0, 0, 0);
                t = Vector4f(xyz.x, xyz.y, xyz.z, t.w);
            }
        // Marks the vertices as reported although no step has run yet. The nonzero count makes
        // ClothRenderer take the world-space data over, which also fills the separate render
        // positions for the first draw.
        m_ReportedVertexCount = m_SimulatedVertexCount;
    }
    return true;
}

void ClothMeshData::ProcessForRenderer()
{
    const uint32_t reportedVertices = std::min<uint32_t>(m_ReportedVertexCount, uint32_t(m_SimulatedPositions.size()));
    if (reportedVertices > m_SimulatedVertexCount)
    {
        const uint32_t added = reportedVertices - m_SimulatedVertexCount;
        // New render vertices follow the last existing one: after the remap entries with a remap,
        // after the simulated vertices without. With 24 entries over 8 simulated vertices and 10
        // reported, simulated vertices 8 and 9 get slots 24 and 25.
        const size_t first = HasRemap() ? m_VertexRemap.size() : m_SimulatedVertexCount;
        if (HasRemap())
            for (uint32_t k = 0; k < added; ++k)
                m_VertexRemap.push_back(uint16_t(m_SimulatedVertexCount + k));
        for (uint32_t k = 0; k < added; ++k)
        {
            const size_t child = m_SimulatedVertexCount + k;
            // A parent is an older vertex; anything else is taken as itself.
            size_t parent = child < m_ParentIndices.size() ? m_ParentIndices[child] : child;
            if (parent >= m_SimulatedVertexCount)
                parent = first + k;
            const size_t at = first + k;
            const auto copy = [at, parent](auto& values) {
                if (!values.empty() && at < values.size() && parent < values.size())
                    values[at] = values[parent];
            };
            copy(m_UV0);
            copy(m_UV1);
            copy(m_Colors);
            copy(m_Tangents);
        }
        // Raised only after the loop, which needs the old count both to number the children and to
        // tell older parents from new vertices.
        m_SimulatedVertexCount = reportedVertices;
        m_RenderVertexCount += added;
    }
    const uint32_t reportedIndices = std::min<uint32_t>(m_ReportedIndexCount, uint32_t(m_SimulatedIndices.size()));
    if (HasRemap())
    {
        // Runs even when nothing was torn, since the simulated positions move with each step. The
        // remap was extended above, so torn vertices are copied in this same pass.
        const size_t count = std::min(m_VertexRemap.size(), m_SeparatePositions.size());
        for (size_t i = 0; i < count; ++i)
        {
            const size_t s = m_VertexRemap[i];
            if (s < m_SimulatedPositions.size())
            {
                m_SeparatePositions[i] = m_SimulatedPositions[s];
                m_SeparateNormals[i] = m_SimulatedNormals[s];
            }
        }
        if (reportedIndices > m_SimulatedIndexCount)
        {
            // New triangles name simulated vertices; each becomes the first
            // render vertex that shows it, so they stay on drawn vertices.
            dynamic_array<uint16_t> shownBy(m_SimulatedPositions.size(), kMemTempAllocId);
            std::fill(shownBy.begin(), shownBy.end(), uint16_t(0));
            // Walking backwards lets the lowest render vertex write last and win: if render
            // vertices 5 and 20 both show simulated vertex 3, shownBy[3] ends as 5.
            for (size_t i = m_VertexRemap.size(); i-- > 0;)
                if (m_VertexRemap[i] < shownBy.size())
                    shownBy[m_VertexRemap[i]] = uint16_t(i);
            const uint32_t added = reportedIndices - m_SimulatedIndexCount;
            const uint32_t room = uint32_t(m_SeparateIndices.size()) - std::min(m_RenderIndexCount,
                                                                                uint32_t(m_SeparateIndices.size()));
            const uint32_t taken = std::min(added, room);
            for (uint32_t k = 0; k < taken; ++k)
            {
                const uint16_t s = m_SimulatedIndices[m_SimulatedIndexCount + k];
                m_SeparateIndices[m_RenderIndexCount + k] = s < shownBy.size() ? shownBy[s] : uint16_t(0);
            }
            m_RenderIndexCount += taken;
            m_SimulatedIndexCount += added;
        }
    }
    else if (reportedIndices > m_SimulatedIndexCount)
        m_SimulatedIndexCount = m_RenderIndexCount = reportedIndices;
}

// Must follow Setup, and be repeated after a later Setup, which replaces the arrays these pointers
// lead into. The limits are the room, not the live counts, which is what lets the kit append torn
// vertices and triangles. This object has to outlive the kit's use of the pointers.
void ClothMeshData::FillMeshData(NxMeshData& data)
{
    data.verticesPosBegin = m_SimulatedPositions.data();
    data.verticesPosByteStride = sizeof(Vector3f);
    data.verticesNormalBegin = m_SimulatedNormals.empty() ? nullptr : m_SimulatedNormals.data();
    data.verticesNormalByteStride = sizeof(Vector3f);
    data.maxVertices = NxU32(m_SimulatedPositions.size());
    data.numVerticesPtr = &m_ReportedVertexCount;
    data.indicesBegin = m_SimulatedIndices.data();
    data.indicesByteStride = sizeof(uint16_t);
    data.maxIndices = NxU32(m_SimulatedIndices.size());
    data.numIndicesPtr = &m_ReportedIndexCount;
    data.flags = NX_MDF_16_BIT_INDICES;
    if (!m_ParentIndices.empty())
    {
        data.parentIndicesBegin = m_ParentIndices.data();
        data.parentIndicesByteStride = sizeof(uint16_t);
        data.maxParentIndices = NxU32(m_ParentIndices.size());
        data.numParentIndicesPtr = &m_ReportedParentCount;
    }
}

// Cooks only the live part of the arrays: 36 indices give 12 triangles, and the tearing reserve is
// left out. The positions go in as they stand, so Setup must already have moved them to world
// space if that is wanted. A missing cooking interface is reported like a failed cook, while a
// missing SDK gives null without a message.
NxClothMesh* ClothMeshData::CookClothMesh(bool tearable) const
{
    NxCookingInterface* cooking = GetPhysicsCooking();
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    NxClothMeshDesc desc;
    desc.numVertices = m_SimulatedVertexCount;
    desc.numTriangles = m_SimulatedIndexCount / 3;
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    desc.points = m_SimulatedPositions.data();
    desc.triangles = m_SimulatedIndices.data();
    desc.flags = NX_CLOTH_MESH_16_BIT_INDICES | (tearable ? NX_CLOTH_MESH_TEARABLE : 0);
    MemoryStream stream(nullptr, 0);
    if (cooking == nullptr || !cooking->NxCookClothMesh(desc, stream))
    {
        ErrorString("Failed cooking cloth");
        return nullptr;
    }
    return sdk != nullptr ? sdk->createClothMesh(stream) : nullptr;
}
