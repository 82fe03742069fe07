#pragma once

// The triangle-mesh asset: vertex data in streams, one 16-bit index buffer
// shared by every submesh, bounds, skinning data, the device buffer built
// from it at the next draw, the components that hold it and the collision
// meshes 3D physics derives from it.

#include <cstdint>

#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/BlendShapeData.h"
#include "Runtime/Graphics/MeshCollisionData.h"
#include "Runtime/Graphics/VertexData.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/NamedObject.h"

class MessageIdentifier;
class VBO;
struct CompressedMesh;
struct VertexBufferData;

// One range of the index buffer drawn with one topology. The topology is the
// device's primitive type (triangles, strip, quads, lines, line strip,
// points).
struct SubMesh
{
    // Byte offset of the first index (2 x index position).
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    // The smallest index used and largest - smallest + 1 (0 without indices).
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

    static const char* GetTypeString() { return "SubMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        int32_t storedTopology = int32_t(topology);
        transfer.Transfer(storedTopology, "topology");
        topology = GfxPrimitiveType(storedTopology);
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
    }
};

// Four bone weights and indices of one vertex.
struct BoneInfluence
{
    float weight[4];
    int32_t boneIndex[4];

    static const char* GetTypeString() { return "BoneInfluence"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kWeights[4] = {"weight[0]", "weight[1]", "weight[2]", "weight[3]"};
        static const char* const kIndices[4] = {"boneIndex[0]", "boneIndex[1]", "boneIndex[2]", "boneIndex[3]"};
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(weight[i], kWeights[i]);
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(boneIndex[i], kIndices[i]);
    }
};

// The first two influences of a vertex, their weights scaled to sum to 1.
struct BoneInfluence2
{
    float weight[2];
    int32_t boneIndex[2];
};

// What the device receives to upload indices.
struct IndexBufferData
{
    // Null when the index buffer is empty.
    const uint16_t* indices = nullptr;
    uint32_t count = 0;
    // Bit t set when some submesh has topology t.
    uint32_t topologyMask = 0;
};

class Mesh : public NamedObject
{
    DECLARE_OBJECT_CLASS(Mesh, NamedObject)

public:
    Mesh(MemoryLabel label, ObjectCreationMode mode);

    bool ReleaseNativeResources() override;
    void OnLoaded(int mode) override;
    void ThreadAwake() override;
    bool IsReferenceLeaf() const override { return true; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Options of SetIndicesChecked.
    enum
    {
        // The input is 16-bit (else 32-bit).
        kIndicesAre16Bit = 1,
        kMarkCollisionDataDirty = 4,
        // Only make room; the caller fills the indices in place.
        kOnlyReserveIndices = 8,
        // The submesh spans the whole mesh, with the mesh bounds.
        kSubMeshIsWholeMesh = 16
    };

    // Vertex data.
    // Lays the vertex data out again when the count, the mask or the layouts
    // differ; returns the channels newly added.
    uint32_t ResizeVertices(uint32_t vertexCount, uint32_t channelMask, const StreamLayout& streams,
                            const ChannelFormatLayout& formats);
    uint32_t ReformatVertices(uint32_t vertexCount, uint32_t channelMask);
    // Split streams for skinned meshes; half or byte formats only where the
    // device takes half vertex attributes.
    const StreamLayout& GetStreamsLayout() const;
    const ChannelFormatLayout& GetChannelsLayout() const;
    void InitChannelDefaults(uint32_t firstVertex, uint32_t count, uint32_t channelMask);

    void SetVertices(const Vector3f* positions, uint32_t count);
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const Vector4f* tangents, uint32_t count);
    // index 0: first texture coordinate, 1: second.
    void SetUV(int index, const Vector2f* uvs, uint32_t count);
    void SetColors32(const ColorRGBA32* colors, uint32_t count);
    void SetColors(const ColorRGBAf* colors, uint32_t count);

    // Each copies vertex-count elements into the caller's array.
    void GetVertices(Vector3f* out) const;
    void GetUV(int index, Vector2f* out) const;
    void GetColors32(ColorRGBA32* out) const;
    void GetColors(ColorRGBAf* out) const;
    // Zeros for a channel the mesh lacks.
    void GetNormals(Vector3f* out) const;
    void GetTangents(Vector4f* out) const;

    uint32_t GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    uint32_t GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    const VertexData& GetVertexData() const { return m_VertexData; }
    // For writers that fill the vertices in place (baking); they mark the
    // channels dirty afterwards.
    VertexData& GetWritableVertexData() { return m_VertexData; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    uint8_t GetStreamCompression() const { return m_StreamCompression; }
    void SetStreamCompression(uint8_t compression) { m_StreamCompression = compression; }
    uint32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(uint32_t flags) { m_MeshUsageFlags = flags; }
    void MarkDynamic() { m_IsDynamic = true; }
    bool IsDynamic() const { return m_IsDynamic; }

    // Indices and submeshes.
    int GetSubMeshCount() const { return int(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(int index) const { return m_SubMeshes[index]; }
    // Counts above the bound are refused (they would size the sub-mesh table
    // from whatever a script or damaged data says).
    static constexpr int kMaxSubMeshCount = 65535;
    void SetSubMeshCount(int count);
    bool SetIndicesChecked(const void* indices, uint32_t count, uint32_t submesh, GfxPrimitiveType topology,
                           int options);
    bool SetIndices(const uint32_t* indices, uint32_t count, uint32_t submesh, GfxPrimitiveType topology);
    // Null when the buffer is empty or the submesh starts at or past its end.
    uint16_t* GetSubMeshIndices(uint32_t submesh);
    const uint16_t* GetSubMeshIndices(uint32_t submesh) const;
    uint32_t GetTotalIndexCount() const { return uint32_t(m_IndexBuffer.size() / 2); }
    // Triangles of one submesh (quads and strips converted) or of all.
    void GetSubMeshTriangles(uint32_t submesh, dynamic_array<uint32_t>& triangles) const;
    void GetTriangles(dynamic_array<uint32_t>& triangles) const;
    // The submesh's indices as they are, whatever the topology.
    void GetIndices(uint32_t submesh, dynamic_array<uint32_t>& indices) const;
    int GetPrimitiveCount() const;

    // Bounds and normals.
    void RecalculateBounds();
    void SetBounds(const AABB& bounds);
    const AABB& GetBounds() const { return m_LocalAABB; }
    void RecalculateNormals();

    // The whole mesh.
    void Clear(bool keepVertexLayout);
    void SetChannelsDirty(uint32_t channelMask, bool indicesChanged);
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);
    void RefreshVertexLayout();
    // A mesh with bone weights or blend shapes keeps float channels whatever
    // its stream compression: skinning writes floats into the skinned stream.
    bool IsSkinnedLayout() const;
    // Converts the vertex data of a skinned mesh read with half-float or
    // byte channels to floats.
    void MakeSkinnedLayoutFloat();

    // Skinning data.
    const dynamic_array<BoneInfluence>& GetBoneWeights() const { return m_BoneWeights; }
    // One influence per vertex, or none (count 0). Another count is refused
    // with the size message, and weights naming a negative bone are refused
    // too; the old weights stay then and the result is false.
    bool SetBoneWeights(const BoneInfluence* weights, uint32_t count);
    // Bones per vertex 4: the BoneInfluence array; 2: BoneInfluence2 records;
    // 1: the first bone index of each vertex (int32_t). Null for another
    // count or a mesh without weights. The reduced forms are built once.
    const void* GetBoneWeights(int bonesPerVertex);
    // The largest bone index the weights name, 0 without weights.
    int GetMaxBoneIndex();
    // Per bind pose, the box of the bind-pose-space positions of the vertices
    // the bone moves with a positive weight (blend-shape deltas included);
    // empty boxes for bones that move none.
    const dynamic_array<MinMaxAABB>& GetCachedBonesBounds();
    const dynamic_array<Matrix4x4f>& GetBindposes() const { return m_BindPose; }
    void SetBindposes(const Matrix4x4f* poses, uint32_t count) { m_BindPose.assign(poses, poses + count); }
    const dynamic_array<uint32_t>& GetBoneNameHashes() const { return m_BoneNameHashes; }
    void SetBoneNameHashes(const uint32_t* hashes, uint32_t count) { m_BoneNameHashes.assign(hashes, hashes + count); }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }

    // Blend shapes.
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    BlendShapeData& GetWriteBlendShapeData() { return m_Shapes; }
    int GetBlendShapeChannelCount() const { return int(m_Shapes.channels.size()); }
    // The channel's name, empty outside 0 .. count - 1.
    const char* GetBlendShapeName(int index) const;
    // The first channel whose name (byte for byte) or name hash matches; -1
    // for none.
    int GetBlendShapeIndex(const char* name) const;
    int GetBlendShapeIndexByHash(uint32_t hash) const;

    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(uint8_t level) { m_MeshCompression = level; }

    // Users: components that hold the mesh link their node here and hear
    // "OnDidModifyMesh", "OnDidModifyMeshBounds" and "OnDidModifyMeshDelete".
    List<Object>& GetUsers() { return m_Users; }
    IntermediateRendererList& GetIntermediateUsers() { return m_IntermediateUsers; }
    void NotifyUsers(const MessageIdentifier& message);

    // Render fence: set by the batches that read the mesh's data after their
    // call returns; every change waits on it first.
    void SetRenderFence(uint32_t fence)
    {
        m_RenderFence = fence;
        m_RenderFenceInUse = true;
    }
    void WaitOnRenderFence();

    // The device buffer.
    VBO* GetSharedVBO(uint32_t channelMask);
    void CreateSharedVBO(uint32_t channelMask);
    bool CopyToVBO(uint32_t channelMask, VBO& buffer);
    void GetVertexBufferData(VertexBufferData& data, uint32_t channelMask);
    void GetIndexBufferData(IndexBufferData& data) const;
    void EnsureColorChannel(uint32_t channelMask);
    void MakeColorsDeviceOrder();
    void UploadMeshData(bool markNoLongerReadable);
    uint32_t GetChannelsInVBO() const { return m_ChannelsInVBO; }
    bool AreVerticesDirty() const { return m_VerticesDirty; }
    bool AreIndicesDirty() const { return m_IndicesDirty; }
    void SetVBOTag(uint8_t tag) { m_VBOTag = tag; }

    MeshCollisionData& GetCollisionData() { return m_CollisionData; }
    uint32_t GetMeshID() const { return m_MeshID; }

protected:
    ~Mesh() override;

private:
    friend void CompressMesh(CompressedMesh& compressed, const Mesh& mesh, int level);
    friend bool DecompressMesh(const CompressedMesh& compressed, Mesh& mesh);

    // Checks what a file gave against itself; false (after the error) when
    // something reaches past the data.
    bool IsLoadedDataConsistent() const;
    void ClearLoadedData();
    template <class T>
    bool SetChannel(int channel, const T* values, uint32_t count, const char* name);
    void SendBoundsChanged();
    void UpdateSubMeshBounds(SubMesh& submesh) const;
    AABB ComputeBounds(const uint16_t* indices, uint32_t count) const;
    void FreeSkinCaches();

    VertexData m_VertexData;
    uint8_t m_MeshCompression = 0;
    uint8_t m_StreamCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    uint32_t m_MeshID = 0;
    uint32_t m_MeshUsageFlags = 0;
    // 16-bit indices of every submesh back to back.
    dynamic_array<uint8_t> m_IndexBuffer;
    dynamic_array<SubMesh> m_SubMeshes;
    BlendShapeData m_Shapes;
    dynamic_array<Matrix4x4f> m_BindPose;
    dynamic_array<uint32_t> m_BoneNameHashes;
    uint32_t m_RootBoneNameHash = 0;
    dynamic_array<BoneInfluence> m_BoneWeights;
    dynamic_array<BoneInfluence2> m_Bones2;
    dynamic_array<int32_t> m_Bones1;
    dynamic_array<MinMaxAABB> m_CachedBonesBounds;
    int m_MaxBoneIndex = -1;
    AABB m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

    MeshCollisionData m_CollisionData;
    List<Object> m_Users;
    IntermediateRendererList m_IntermediateUsers;
    uint32_t m_RenderFence = 0;
    bool m_RenderFenceInUse = false;
    VBO* m_VBO = nullptr;
    uint32_t m_ChannelsInVBO = 0;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    bool m_IsDynamic = false;
    uint8_t m_VBOTag = 0;
    bool m_ColorsInDeviceOrder = false;
};
