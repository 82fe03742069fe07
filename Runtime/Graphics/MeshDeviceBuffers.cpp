// The parts of Mesh that face its clients: the users and one-frame renderers
// it tells about changes, the device buffer it builds at the next draw, the
// mesh ID, unload and load, and the collision meshes of 3D physics.

#include "Runtime/Graphics/Mesh.h"

#include <cstring>

#include "Runtime/Core/IndexAllocator.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/IPhysics.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"

namespace
{
// Channel masks hold one bit per shader channel, at the position given by the channel's number.
const uint32_t kBufferVertexBit = 1u << kShaderChannelVertex;
const uint32_t kBufferColorBit = 1u << kShaderChannelColor;

// Mesh IDs: small numbers, the most recently returned one reused first.
IndexAllocator& MeshIDs()
{
    static IndexAllocator ids;
    return ids;
}
} // namespace

// The message carries this mesh as its pointer, so it must go out while the mesh is still usable.
void Mesh::NotifyUsers(const MessageIdentifier& message)
{
    MessageData data;
    data.SetPointer(this, ClassID::Mesh);
    // A user may leave the list while it handles the message.
    const ListNode<Object>* end = m_Users.end();
    for (ListNode<Object>* node = m_Users.front(); node != nullptr && node != end;)
    {
        // Read before the message is sent: once the handler unlinks this node, its own link no
        // longer leads on through this list.
        ListNode<Object>* next = node->GetNext();
        if (Object* owner = node->GetOwner())
            SendMessageToObject(*owner, message, data);
        node = next;
    }
}

// Reaches both audiences: the components linked in the user list and the one-frame renderers,
// which are kept in a list of their own.
void Mesh::SendBoundsChanged()
{
    NotifyUsers(kDidModifyMeshBounds);
    NotifyIntermediateRenderers(m_IntermediateUsers, kIntermediateRendererBoundsChanged);
}

void Mesh::WaitOnRenderFence()
{
    if (!m_RenderFenceInUse)
        return;
    GetGfxDevice().WaitOnCPUFence(m_RenderFence);
    // One wait covers all changes until SetRenderFence stores the next fence; without the reset
    // every later change would wait again.
    m_RenderFenceInUse = false;
}

// Returns the buffer with at least the asked channels, updating it first if needed. The result is
// null when the mesh has no indices or the device gives no buffer, so callers must check it.
VBO* Mesh::GetSharedVBO(uint32_t channelMask)
{
    if (channelMask == 0)
        channelMask = kBufferVertexBit;
    if (m_VBO != nullptr)
    {
        // A buffer whose contents the device lost counts as dirty, which sends the data again
        // through the normal update path.
        if (m_VBO->IsVertexBufferLost())
            m_VerticesDirty = true;
        if (m_VBO->IsIndexBufferLost())
            m_IndicesDirty = true;
    }
    // The first test finds channels the buffer lacks: with 0b0011 uploaded and 0b0110 asked,
    // 0b0110 & ~0b0011 leaves 0b0100, so an update follows.
    if ((channelMask & ~m_ChannelsInVBO) != 0 || m_VerticesDirty || m_IndicesDirty || m_VBO == nullptr)
        CreateSharedVBO(channelMask);
    return m_VBO;
}

void Mesh::CreateSharedVBO(uint32_t channelMask)
{
    GfxDevice& device = GetGfxDevice();
    // Without indices there is nothing to draw, so an existing buffer is dropped. The channel
    // record goes with it; otherwise it would describe a buffer that no longer exists.
    if (m_IndexBuffer.empty())
    {
        if (m_VBO != nullptr)
        {
            device.DeleteVBO(m_VBO);
            m_VBO = nullptr;
        }
        m_ChannelsInVBO = 0;
        return;
    }
    if (m_VBO == nullptr)
    {
        m_VBO = device.CreateVBO();
        if (m_VBO == nullptr)
            return;
        m_VBO->SetTag(m_VBOTag);
        // A new buffer holds nothing yet.
        m_VerticesDirty = m_IndicesDirty = true;
        m_ChannelsInVBO = 0;
    }
    // Channels only accumulate while the buffer lives: 0b0011 uploaded and 0b0101 asked gives
    // 0b0111. Shaders with different needs can then take turns on the mesh without an upload at
    // each switch.
    const uint32_t wanted = m_ChannelsInVBO | channelMask;
    if (m_VerticesDirty || wanted != m_ChannelsInVBO)
    {
        if (m_IsDynamic)
            m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
        VertexBufferData data;
        GetVertexBufferData(data, wanted);
        m_VBO->UpdateVertexData(data);
    }
    if (m_IndicesDirty)
    {
        if (m_IsDynamic)
            m_VBO->SetIndicesDynamic(true);
        IndexBufferData indices;
        GetIndexBufferData(indices);
        m_VBO->UpdateIndexData(indices.indices, int(indices.count));
    }
    // Cleared only after the uploads, because GetVertexBufferData can itself set the vertex flag
    // when it adds a colour channel.
    m_VerticesDirty = m_IndicesDirty = false;
    m_ChannelsInVBO = wanted;
}

// Fills a buffer the caller owns and leaves the record of the shared buffer's channels alone.
// False means the mesh has no indices and the buffer was not touched.
bool Mesh::CopyToVBO(uint32_t channelMask, VBO& buffer)
{
    if (m_IndexBuffer.empty())
        return false;
    VertexBufferData data;
    GetVertexBufferData(data, channelMask);
    buffer.UpdateVertexData(data);
    IndexBufferData indices;
    GetIndexBufferData(indices);
    buffer.UpdateIndexData(indices.indices, int(indices.count));
    return true;
}

// Describes the vertex data without copying the vertices: the buffer pointer leads into the mesh's
// own storage, so the description must be used before the vertices are laid out again.
void Mesh::GetVertexBufferData(VertexBufferData& data, uint32_t channelMask)
{
    // Has to come first, since adding colours changes the channel and stream tables copied below
    // as well as the data pointer.
    EnsureColorChannel(channelMask);
    std::memcpy(data.channels, m_VertexData.GetChannels(), sizeof(data.channels));
    std::memcpy(data.streams, m_VertexData.GetStreams(), sizeof(data.streams));
    // A shader reading the second texture coordinate of a mesh that has only
    // the first receives the first.
    if (!m_VertexData.HasChannel(kShaderChannelTexCoord1) && m_VertexData.HasChannel(kShaderChannelTexCoord0))
    {
        // Only the copied tables are changed, so the mesh itself still reports one texture
        // coordinate. The stream's mask gets the extra bit too, to agree with the channel table.
        const ChannelInfo& first = data.channels[kShaderChannelTexCoord0];
        data.channels[kShaderChannelTexCoord1] = first;
        data.streams[first.stream].channelMask |= 1u << kShaderChannelTexCoord1;
    }
    data.buffer = m_VertexData.GetDataPtr();
    data.bufferSize = int(m_VertexData.GetDataSize());
    data.vertexCount = int(m_VertexData.GetVertexCount());
}

void Mesh::GetIndexBufferData(IndexBufferData& data) const
{
    data.indices = m_IndexBuffer.empty() ? nullptr : reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
    // The buffer is counted in bytes and an index takes two, so 12 bytes give a count of 6.
    data.count = GetTotalIndexCount();
    data.topologyMask = 0;
    for (const SubMesh& submesh : m_SubMeshes)
        data.topologyMask |= 1u << unsigned(submesh.topology);
}

// Gives a mesh without colours a default-filled colour channel when the mask asks for one. This
// changes the mesh for good, so later calls return at the first test.
void Mesh::EnsureColorChannel(uint32_t channelMask)
{
    if ((channelMask & kBufferColorBit) == 0 || m_VertexData.HasChannel(kShaderChannelColor))
        return;
    // Draws still in progress may be reading the vertex storage that the new layout replaces.
    WaitOnRenderFence();
    ReformatVertices(GetVertexCount(), GetAvailableChannels() | kBufferColorBit);
    InitChannelDefaults(0, GetVertexCount(), kBufferColorBit);
    m_VerticesDirty = true;
}

void Mesh::MakeColorsDeviceOrder()
{
    // Neither GLES device wants vertex colours swizzled: their order is the
    // stored order, so there is nothing to convert.
    const bool deviceWantsSwizzled = false;
    if (m_ColorsInDeviceOrder == deviceWantsSwizzled)
        return;
    StrideIterator<ColorRGBA32> colors = m_VertexData.GetChannelIterator<ColorRGBA32>(kShaderChannelColor);
    for (uint32_t v = 0; !colors.IsNull() && v < GetVertexCount(); ++v)
    {
        ColorRGBA32& c = colors[v];
        // Swapping red and blue undoes itself, so the same loop converts in either direction: (10,
        // 20, 30, 255) becomes (30, 20, 10, 255), and a second pass restores it.
        c = ColorRGBA32(c.b, c.g, c.r, c.a);
    }
    m_ColorsInDeviceOrder = deviceWantsSwizzled;
    m_VerticesDirty = true;
}

// Brings layout and colour order up to date, then builds the shared buffer at once instead of at
// the next draw. Passing false leaves the readable flag as it is; it does not make a mesh readable
// again.
void Mesh::UploadMeshData(bool markNoLongerReadable)
{
    if (markNoLongerReadable)
        m_IsReadable = false;
    FreeSkinCaches();
    // Count and mask stay the same, so the data moves only if the preferred stream or format
    // layout differs from the present one.
    ReformatVertices(GetVertexCount(), GetAvailableChannels());
    // Must precede the buffer creation, which uploads the colours as they stand.
    MakeColorsDeviceOrder();
    // Skinned meshes get their buffers from their renderers.
    if (m_BoneWeights.empty())
        CreateSharedVBO(GetAvailableChannels());
}

// Waits for draws first, then tells the users while the mesh still has its data, and only then
// gives up the collision meshes, the device buffer and the ID.
bool Mesh::ReleaseNativeResources()
{
    WaitOnRenderFence();
    NotifyUsers(kDidModifyMeshDelete);
    NotifyIntermediateRenderers(m_IntermediateUsers, kIntermediateRendererAssetDeleted);
    m_CollisionData.Release();
    if (m_VBO != nullptr)
    {
        GetGfxDevice().DeleteVBO(m_VBO);
        m_VBO = nullptr;
    }
    m_ChannelsInVBO = 0;
    // The buffer is gone: the next one starts with everything to upload.
    m_VerticesDirty = m_IndicesDirty = true;
    // Zero stands for no ID, so a repeated call cannot return the same ID twice.
    if (m_MeshID != 0)
    {
        MeshIDs().Free(m_MeshID);
        m_MeshID = 0;
    }
    return true;
}

void Mesh::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // Collision meshes already present when bit 1 of the mode is clear are marked as outdated.
    if (m_CollisionData.HasAny() && (mode & 1) == 0)
        m_CollisionData.m_Dirty = 1;
    if ((mode & 2) != 0)
    {
        // What the loading thread cooked becomes physics meshes here.
        IPhysics* physics = GetIPhysics();
        // The fields still hold cooked streams here. Copying them first keeps each stream
        // reachable for DeleteStream after its field has received the physics mesh.
        void* cooked[2] = {m_CollisionData.m_TriangleMesh, m_CollisionData.m_ConvexMesh};
        void** targets[2] = {&m_CollisionData.m_TriangleMesh, &m_CollisionData.m_ConvexMesh};
        // Kind 0 is triangle and 1 convex, the numbering ThreadAwake cooks with, so the order of
        // both arrays matters.
        for (int kind = 0; kind < 2; ++kind)
        {
            if (cooked[kind] == nullptr)
                continue;
            MemoryStream* stream = static_cast<MemoryStream*>(cooked[kind]);
            *targets[kind] = physics != nullptr ? physics->CreateMeshFromStream(kind, *stream) : nullptr;
            if (physics != nullptr)
                physics->DeleteStream(stream);
        }
    }
    // Comes before the upload so that the later steps already see the float layout.
    MakeSkinnedLayoutFloat();
    // The argument repeats the present state: a readable mesh passes false and an unreadable one
    // passes true, so the flag never changes here.
    UploadMeshData(!m_IsReadable);
    // A mesh that is loaded again keeps the ID it has.
    if (m_MeshID == 0)
        m_MeshID = MeshIDs().Allocate();
}

// Cooks collision data ahead of integration, as the usage flags ask: 4 for triangle, 2 for convex,
// so 6 cooks both. The fields then hold streams, not physics meshes, until OnLoaded runs with bit
// 2 in its mode.
void Mesh::ThreadAwake()
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    if ((m_MeshUsageFlags & 4) != 0)
        m_CollisionData.m_TriangleMesh = physics->CookMeshToNewStream(*this, 0);
    if ((m_MeshUsageFlags & 2) != 0)
        m_CollisionData.m_ConvexMesh = physics->CookMeshToNewStream(*this, 1);
}
