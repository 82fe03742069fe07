#pragma once

#include "Runtime/GfxDevice/GLES/GLIncludes.h"
#include "Runtime/GfxDevice/VBO.h"

class GfxDevice;

// The ES 2.0 device's buffer for per-frame geometry. Chunks live in client
// memory: two scratch blocks that only grow, in steps of 1024 bytes, so
// similar requests reuse the same memory. Quads draw from a prebuilt index
// pattern in a GL buffer.
class DynamicGLES2VBO : public DynamicVBO
{
public:
    explicit DynamicGLES2VBO(GfxDevice& device);
    ~DynamicGLES2VBO() override;

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, DynamicVBOMode mode,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ChannelBindings& channels) override;
    void Recreate() override { m_QuadIndexBuffer = 0; }

    size_t GetVertexScratchSize() const { return m_VertexScratchSize; }
    size_t GetIndexScratchSize() const { return m_IndexScratchSize; }
    // Where each present channel starts in the chunk (null when absent).
    const uint8_t* GetChannelAddress(int channel) const { return m_ChannelAddresses[channel]; }
    const uint8_t* GetVertexScratch() const { return m_VertexScratch; }

    enum
    {
        kQuadCount = 16380
    };

private:
    void Grow(uint8_t*& block, size_t& size, size_t needed);

    GfxDevice& m_Device;
    uint8_t* m_VertexScratch = nullptr;
    size_t m_VertexScratchSize = 0;
    uint8_t* m_IndexScratch = nullptr;
    size_t m_IndexScratchSize = 0;
    GLuint m_QuadIndexBuffer = 0;
    DynamicVBOMode m_Mode = kDrawIndexedTriangles;
    const uint8_t* m_ChannelAddresses[kShaderChannelCount] = {};
};
