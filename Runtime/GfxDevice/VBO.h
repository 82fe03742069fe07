#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexLayout.h"

class ChannelBindings;
class VBO;

// A link of the device's registry of live vertex buffers.
struct VBORegistryLink
{
    VBORegistryLink* prev = nullptr;
    VBORegistryLink* next = nullptr;
    // The buffer the link belongs to (the registry's own head has none).
    VBO* owner = nullptr;

    bool IsLinked() const { return prev != nullptr; }
    void Unlink()
    {
        if (prev == nullptr)
            return;
        prev->next = next;
        next->prev = prev;
        prev = next = nullptr;
    }
    // Links this node after the given one (unlinking it first).
    void InsertAfter(VBORegistryLink& other)
    {
        Unlink();
        prev = &other;
        next = other.next;
        other.next->prev = this;
        other.next = this;
    }
};

// Where a mapped stream can be written.
struct VertexStreamData
{
    uint8_t* buffer = nullptr;
    uint32_t channelMask = 0;
    int stride = 0;
    int vertexCount = 0;
};

enum VertexStreamMode
{
    kStreamModeNoAccess = 0,
    kStreamModeWritePersist = 1,
    kStreamModeDynamic = 2
};

// The vertex and index buffer of one mesh.
class VBO
{
public:
    VBO();
    virtual ~VBO();

    virtual void UpdateVertexData(const VertexBufferData& data) = 0;
    virtual void UpdateIndexData(const uint16_t* indices, int indexCount) = 0;
    virtual void DrawVBO(const ChannelBindings& channels, uint32_t firstIndexByte, uint32_t indexCount,
                         GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) = 0;
    virtual void DrawCustomIndexed(const ChannelBindings& channels, const uint16_t* indices,
                                   uint32_t indexCount, GfxPrimitiveType topology, uint32_t vertexRangeBegin,
                                   uint32_t vertexRangeEnd, uint32_t drawVertexCount) = 0;
    virtual void RecreateBuffers() {}
    virtual bool MapVertexStream(VertexStreamData& outData, unsigned stream) = 0;
    virtual void UnmapVertexStream(unsigned stream) = 0;
    virtual bool IsVertexStreamMapped(unsigned stream) const { return m_IsStreamMapped[stream]; }
    virtual bool IsVertexBufferLost() const = 0;
    virtual bool IsIndexBufferLost() const { return false; }
    virtual bool IsVertexDataInClientMemory() const { return false; }
    virtual bool IsIndexDataInClientMemory() const { return false; }
    virtual void ReleaseCPUCopy() {}
    virtual void SetVertexStreamMode(unsigned stream, int mode) { m_StreamModes[stream] = uint8_t(mode); }
    virtual void SetIndicesDynamic(bool dynamic) { m_IndicesDynamic = dynamic; }
    virtual int GetRuntimeMemorySize() const = 0;
    virtual void ForgetBuffers() {}

    int GetVertexStreamMode(unsigned stream) const { return m_StreamModes[stream]; }
    // A byte the creator of the buffer sets once; the device gives it no
    // meaning.
    uint8_t GetTag() const { return m_Tag; }
    void SetTag(uint8_t tag) { m_Tag = tag; }
    bool AreIndicesDynamic() const { return m_IndicesDynamic; }

    VBORegistryLink m_RegistryLink;

protected:
    StreamInfo m_Streams[kMaxVertexStreams];
    uint8_t m_StreamModes[kMaxVertexStreams] = {0, 0, 0, 0};
    bool m_IsStreamMapped[kMaxVertexStreams] = {false, false, false, false};
    bool m_IndicesDynamic = false;
    uint8_t m_Tag = 0;
};

// A vertex buffer that keeps a CPU copy of its vertex data: every stream
// 16-byte aligned, the whole copy 32-byte aligned.
class BufferedVBO : public VBO
{
public:
    ~BufferedVBO() override;

    bool MapVertexStream(VertexStreamData& outData, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    void ReleaseCPUCopy() override { UnloadCopy(); }
    int GetRuntimeMemorySize() const override { return m_AllocatedSize; }

    // copyModes[mode] tells whether streams of that mode are copied.
    void CopyVertexData(const VertexBufferData& data, const bool copyModes[3]);
    void UnloadCopy();
    bool HasStreamWithMode(int mode) const;
    const uint8_t* GetChannelPointer(int channel, int& outStride) const;
    void GetChannelPointers(const uint8_t* outPointers[kShaderChannelCount],
                            int outStrides[kShaderChannelCount]) const;
    void GetChannelOffsets(uint32_t outOffsets[kShaderChannelCount],
                           int outStrides[kShaderChannelCount]) const;

    const StreamInfo& GetCopyStream(int stream) const { return m_CopyStreams[stream]; }
    int GetUsedSize() const { return m_UsedSize; }
    int GetAllocatedSize() const { return m_AllocatedSize; }
    int GetVertexCount() const { return m_VertexCount; }
    const uint8_t* GetCopy() const { return m_Copy; }

protected:
    ChannelInfo m_CopyChannels[kShaderChannelCount];
    StreamInfo m_CopyStreams[kMaxVertexStreams];
    uint8_t* m_Copy = nullptr;
    int m_UsedSize = 0;
    int m_VertexCount = 0;
    int m_AllocatedSize = 0;
};

// Draw modes of the dynamic buffer.
enum DynamicVBOMode
{
    kDrawIndexedTriangles = 0,
    kDrawTriangleStrip = 1,
    kDrawQuads = 2,
    kDrawIndexedTriangleStrip = 3,
    kDrawIndexedLines = 4,
    kDrawIndexedPoints = 5,
    kDrawIndexedQuads = 6
};

// The device's one buffer for geometry built each frame, written chunk by
// chunk: GetChunk, write at most what was asked, ReleaseChunk with the
// counts written, DrawChunk.
class DynamicVBO
{
public:
    virtual ~DynamicVBO() {}

    virtual bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices,
                          DynamicVBOMode mode, void** outVertices, void** outIndices) = 0;
    virtual void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) = 0;
    virtual void DrawChunk(const ChannelBindings& channels) = 0;
    virtual void Recreate() {}

    bool IsChunkLent() const { return m_LendsChunk; }
    uint32_t GetLastChunkChannelMask() const { return m_LastChunkShaderChannelMask; }
    uint32_t GetLastChunkStride() const { return m_LastChunkStride; }
    uint32_t GetLastChunkVertices() const { return m_LastChunkVertices; }
    uint32_t GetLastChunkIndices() const { return m_LastChunkIndices; }

protected:
    uint32_t m_LastChunkShaderChannelMask = 0;
    uint32_t m_LastChunkStride = 0;
    uint32_t m_LastChunkVertices = 0;
    uint32_t m_LastChunkIndices = 0;
    int m_LastRenderMode = 0;
    bool m_LendsChunk = false;
};
