#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/VBO.h"

class DataBufferGLES30;
class GfxDeviceGLES;

// The ES 3.0 device's buffer for per-frame geometry. A chunk of 1024 bytes
// or more lives in a pooled GL buffer, written through a mapping where the
// GPU allows it (or uploaded from client memory when the chunk is
// released); smaller chunks draw straight from client memory. Every buffer
// of a chunk goes back to the pool once it is drawn.
class DynamicGLES3VBO : public DynamicVBO
{
public:
    explicit DynamicGLES3VBO(GfxDeviceGLES& device);
    ~DynamicGLES3VBO() override;

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, DynamicVBOMode mode,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ChannelBindings& channels) override;
    // After a new context: the chunk's buffers died with the old one.
    void Recreate() override;

    // The pooled buffers the chunk lives in (null while in client memory).
    const DataBufferGLES30* GetChunkVertexBuffer() const { return m_VertexBuffer; }
    const DataBufferGLES30* GetChunkIndexBuffer() const { return m_IndexBuffer; }

    enum
    {
        // Chunk data from this size on lives in a GL buffer.
        kBufferThreshold = 1024
    };

private:
    void ReleaseBuffers();
    void ForgetBuffer(DataBufferGLES30*& buffer);
    void EndChunk();

    GfxDeviceGLES& m_Device;
    uint8_t* m_Vertices = nullptr;
    size_t m_VertexCapacity = 0;
    uint16_t* m_Indices = nullptr;
    size_t m_IndexCapacity = 0;
    DataBufferGLES30* m_VertexBuffer = nullptr;
    DataBufferGLES30* m_IndexBuffer = nullptr;
    // Bytes mapped of each buffer while the chunk is written (0: not mapped).
    uint32_t m_MappedVertexBytes = 0;
    uint32_t m_MappedIndexBytes = 0;
    DynamicVBOMode m_Mode = kDrawIndexedTriangles;
    DataBufferGLES30* m_QuadIndexBuffer = nullptr;
    // The quad index pattern for as many quads as were drawn at once.
    uint16_t* m_QuadPattern = nullptr;
    int m_QuadPatternQuads = 0;
};
