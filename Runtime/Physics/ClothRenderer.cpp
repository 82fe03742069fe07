/*
 * Draws the cloth found on the same game object from a dynamic vertex buffer in world space, and
 * can hold a pause request on it while it is invisible. A nonzero m_ReportedVertexCount in the
 * cloth's mesh data signals that simulation output waits: Render then has UpdateClothData take it
 * over, reset the count and recompute the bounds, before UpdateVertexBuffer uploads the channels
 * the shader asks for. Without new output, a lost buffer or a new channel, the existing buffer is
 * drawn again.
 */
#include "Runtime/Physics/ClothRenderer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/InteractiveCloth.h"

namespace
{
// Position, normal, colour, UV0, UV1, tangent: size in bytes, format and
// dimension in the buffer.
const int kChannelSize[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};
// The tables are indexed by channel number, and the sizes must match the types WriteVertices puts.
// All six channels together make a stride of 60, which fits the 8-bit stride and offsets of the
// layout.
const int kChannelFormat[kShaderChannelCount] = {kChannelFormatFloat, kChannelFormatFloat, kChannelFormatColor,
                                                 kChannelFormatFloat, kChannelFormatFloat, kChannelFormatFloat};
const int kChannelDimension[kShaderChannelCount] = {3, 3, 4, 2, 2, 4};
const uint32_t kAllChannels = (1u << kShaderChannelCount) - 1;

// Copies bytes instead of assigning through a cast pointer, as the address need not be aligned for
// T, and moves the cursor past what it wrote.
template <class T> void Put(uint8_t*& at, const T& value)
{
    std::memcpy(at, &value, sizeof(T));
    at += sizeof(T);
}
} // namespace

ClothRenderer::ClothRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode, kRendererCloth), m_VBO(nullptr), m_ChannelsInBuffer(0), m_MissingChannels(0),
      m_Centre(0, 0, 0), m_Extents(0, 0, 0), m_PauseWhenNotVisible(true), m_PausedByVisibility(false),
      m_BoundsOutOfDate(true)
{
}

ClothRenderer::~ClothRenderer()
{
    if (m_VBO != nullptr)
        GetGfxDevice().DeleteVBO(m_VBO);
    m_VBO = nullptr;
}

template <class TransferFunction> void ClothRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible");
}

void ClothRenderer::Reset()
{
    Super::Reset();
    m_PauseWhenNotVisible = true;
}

void ClothRenderer::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    CreateVertexBuffer();
}

Ardyn::Cloth* ClothRenderer::FindCloth() const
{
    Ardyn::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<Ardyn::Cloth*>(gameObject->GetComponentOfClass(ClassID::InteractiveCloth))
                                 : nullptr;
}

void ClothRenderer::CreateVertexBuffer()
{
    GfxDevice& device = GetGfxDevice();
    if (m_VBO != nullptr)
        device.DeleteVBO(m_VBO);
    m_VBO = device.CreateVBO();
    if (m_VBO != nullptr)
    {
        m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
        m_VBO->SetIndicesDynamic(true);
    }
    // With both masks empty, the next Render sees its channels as new and fills the fresh buffer.
    m_ChannelsInBuffer = 0;
    m_MissingChannels = 0;
}

void ClothRenderer::Render(int subsetIndex, const ChannelBindings& channels)
{
    Ardyn::Cloth* cloth = FindCloth();
    if (cloth == nullptr || m_VBO == nullptr)
        return;
    ClothMeshData& data = cloth->GetMeshData();
    if (data.m_SimulatedVertexCount == 0 && data.m_ReportedVertexCount == 0)
        return;
    const uint32_t requested = channels.GetSourceMap() & kAllChannels;
    // A channel the cloth cannot supply does not force a refill each draw.
    const bool newChannels = (requested & ~(m_ChannelsInBuffer | m_MissingChannels)) != 0;
    if (newChannels || data.m_ReportedVertexCount != 0 || m_VBO->IsVertexBufferLost())
    {
        // The takeover comes first, because it sets the positions, attributes and counts that the
        // upload reads.
        if (data.m_ReportedVertexCount != 0)
            UpdateClothData();
        UpdateVertexBuffer(requested);
    }
    // Never more indices than the buffer was given.
    const uint32_t indices = std::min(data.m_RenderIndexCount, uint32_t(data.GetRenderIndices().size()));
    m_VBO->DrawVBO(channels, 0, indices, kPrimitiveTriangles, 0, data.m_RenderVertexCount);
}

void ClothRenderer::UpdateClothData()
{
    Ardyn::Cloth* cloth = FindCloth();
    if (cloth == nullptr)
        return;
    cloth->ProcessMeshForRenderer();
    // Cleared only after the takeover has read it. Left nonzero, it would make each draw refill
    // the buffer even with no new step.
    cloth->GetMeshData().m_ReportedVertexCount = 0;
    UpdateAABB();
}

void ClothRenderer::UpdateAABB()
{
    Ardyn::Cloth* cloth = FindCloth();
    if (cloth == nullptr)
        return;
    ClothMeshData& data = cloth->GetMeshData();
    const dynamic_array<Vector3f>& positions = data.GetRenderPositions();
    const uint32_t count = std::min<uint32_t>(data.m_SimulatedVertexCount, uint32_t(positions.size()));
    if (count == 0)
    {
        m_Centre = m_Extents = Vector3f(0, 0, 0);
    }
    else
    {
        // Starts as a point at the first vertex, so the origin is not pulled into a box that lies
        // elsewhere. For x = 0, 4, -2 the centre and extent go from 0 and 0 to 2 and 2, then to 1
        // and 3.
        m_Centre = positions[0];
        m_Extents = Vector3f(0, 0, 0);
        for (uint32_t i = 0; i < count; ++i)
        {
            const Vector3f& p = positions[i];
            const Vector3f low = m_Centre - m_Extents, high = m_Centre + m_Extents;
            const Vector3f minimum = Min(p, low);
            const Vector3f maximum = Max(p, high);
            m_Centre = (minimum + maximum) * 0.5f;
            m_Extents = (maximum - minimum) * 0.5f;
        }
    }
    SetBoundsDirty();
    m_BoundsOutOfDate = false;
}

void ClothRenderer::UpdateVertexBuffer(uint32_t requested)
{
    Ardyn::Cloth* cloth = FindCloth();
    if (cloth == nullptr || m_VBO == nullptr)
        return;
    ClothMeshData& data = cloth->GetMeshData();
    // This is the room, tearing reserve included. Setup gives the attributes it copies exactly
    // this size and empties those the mesh lacks, so the size tells whether a channel can be
    // supplied.
    const size_t n = data.GetRenderPositions().size();
    uint32_t available = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelColor);
    if (data.m_UV0.size() == n)
        available |= 1u << kShaderChannelTexCoord0;
    if (data.m_UV1.size() == n)
        available |= 1u << kShaderChannelTexCoord1;
    if (data.m_Tangents.size() == n)
        available |= 1u << kShaderChannelTangent;
    // Absent colours become opaque white and stay in the mesh data for later fills, which is why
    // colour counts as available above.
    if (data.m_Colors.size() != n)
        data.m_Colors.resize(n, 0xFFFFFFFFu);
    m_MissingChannels = requested & ~available;
    const uint32_t channels = requested & available;

    VertexBufferData layout;
    int offset = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((channels & (1u << c)) == 0)
            continue;
        layout.channels[c].stream = 0;
        layout.channels[c].offset = uint8_t(offset);
        layout.channels[c].format = uint8_t(kChannelFormat[c]);
        layout.channels[c].dimension = uint8_t(kChannelDimension[c]);
        // Channels are packed without gaps in ascending order: position, normal and UV0 start at
        // 0, 12 and 24 and give a stride of 32.
        offset += kChannelSize[c];
    }
    layout.streams[0].channelMask = channels;
    layout.streams[0].stride = uint8_t(offset);
    const uint32_t count = std::min<uint32_t>(data.m_RenderVertexCount, uint32_t(n));
    layout.vertexCount = int(count);
    layout.bufferSize = int(count) * offset;
    m_VBO->SetVertexStreamMode(0, kStreamModeWritePersist);
    m_VBO->UpdateVertexData(layout);

    VertexStreamData stream;
    if (!m_VBO->MapVertexStream(stream, 0))
        return;
    // The mapped stream must be the one just laid out; never write past it.
    if (stream.buffer != nullptr && stream.stride == offset && offset > 0)
        WriteVertices(stream.buffer, offset, *cloth, std::min<uint32_t>(count, uint32_t(stream.vertexCount)), channels);
    m_VBO->UnmapVertexStream(0);
    // Replaced, not merged, since the buffer now holds this layout alone; a later draw that needs
    // another available channel refills it.
    m_ChannelsInBuffer = channels;
    const dynamic_array<uint16_t>& indices = data.GetRenderIndices();
    m_VBO->UpdateIndexData(indices.data(), int(std::min<size_t>(data.m_RenderIndexCount, indices.size())));
}

// Takes no offsets from the layout: the tests below must keep the ascending channel order in which
// UpdateVertexBuffer assigned them, or values land in the wrong channel.
void ClothRenderer::WriteVertices(uint8_t* destination, int stride, Ardyn::Cloth& cloth, uint32_t count,
                                  uint32_t channels)
{
    ClothMeshData& data = cloth.GetMeshData();
    const dynamic_array<Vector3f>& positions = data.GetRenderPositions();
    const dynamic_array<Vector3f>& normals = data.GetRenderNormals();
    count = std::min<uint32_t>(count, uint32_t(positions.size()));
    for (uint32_t i = 0; i < count; ++i)
    {
        uint8_t* at = destination + size_t(i) * size_t(stride);
        if (channels & (1u << kShaderChannelVertex))
            Put(at, positions[i]);
        if (channels & (1u << kShaderChannelNormal))
            Put(at, i < normals.size() ? normals[i] : Vector3f(0, 0, 0));
        if (channels & (1u << kShaderChannelColor))
            Put(at, i < data.m_Colors.size() ? data.m_Colors[i] : 0xFFFFFFFFu);
        // UVs and tangents are indexed without a size test because their bits are set only when
        // the arrays are as long as the positions, and count is limited to that length.
        if (channels & (1u << kShaderChannelTexCoord0))
            Put(at, data.m_UV0[i]);
        if (channels & (1u << kShaderChannelTexCoord1))
            Put(at, data.m_UV1[i]);
        if (channels & (1u << kShaderChannelTangent))
            Put(at, data.m_Tangents[i]);
    }
}

void ClothRenderer::RefreshTransform()
{
    // The vertices are in world space.
    m_WorldMatrix.SetIdentity();
    m_InverseScale = 1.0f;
    m_TransformType = 0;
    // The flag starts true, so the first refresh computes bounds before they are copied below.
    // Without a cloth, UpdateClothData returns at once and leaves the flag set, so the next
    // refresh tries again.
    if (m_BoundsOutOfDate)
        UpdateClothData();
    m_WorldAABB = AABB(m_Centre, m_Extents);
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    m_LocalAABB = transform != nullptr ? TransformAABB(m_WorldAABB, transform->GetWorldToLocalMatrixNoScale())
                                       : m_WorldAABB;
}

void ClothRenderer::BecameInvisible()
{
    Super::BecameInvisible();
    // A request already held blocks a second one, so repeated calls add one pause at most and a
    // single release balances it.
    if (!m_PauseWhenNotVisible || m_PausedByVisibility)
        return;
    // Only a request actually made is held (and released later).
    if (Ardyn::Cloth* cloth = FindCloth())
    {
        m_PausedByVisibility = true;
        cloth->ChangePauseCount(true);
    }
}

void ClothRenderer::BecameVisible()
{
    Super::BecameVisible();
    // The setting is not tested here: if it is switched off while the cloth is hidden, the held
    // request must still be released, or the cloth would stay paused.
    if (!m_PausedByVisibility)
        return;
    m_PausedByVisibility = false;
    if (Ardyn::Cloth* cloth = FindCloth())
        cloth->ChangePauseCount(false);
}

IMPLEMENT_OBJECT_CLASS(ClothRenderer)
