#pragma once

#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GLES/GLIncludes.h"
#include "Runtime/GfxDevice/GLES30/AttributeLayoutGLES30.h"
#include "Runtime/GfxDevice/VBO.h"

class DataBufferGLES30;
class GfxDeviceGLES;

// The vertex and index buffer of one mesh on the ES 3.0 device: pooled GL
// buffers per stream (dynamic streams rotate over three), CPU copies of all
// data, and up to eight vertex-array objects, one per distinct channel
// assignment and buffer rotation.
class GLES3VBO : public VBO
{
public:
    enum
    {
        kVertexArrayCacheSize = 8
    };

    explicit GLES3VBO(GfxDeviceGLES& device);
    ~GLES3VBO() override;

    void UpdateVertexData(const VertexBufferData& data) override;
    void UpdateIndexData(const uint16_t* indices, int indexCount) override;
    void DrawVBO(const ChannelBindings& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const ChannelBindings& channels, const uint16_t* indices, uint32_t indexCount,
                           GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                           uint32_t drawVertexCount) override;
    void RecreateBuffers() override;
    bool MapVertexStream(VertexStreamData& outData, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    bool IsVertexBufferLost() const override { return false; }
    bool IsIndexDataInClientMemory() const override { return true; }
    int GetRuntimeMemorySize() const override;
    void Unload();

    int GetVertexArrayCount() const;
    // The current buffer of a stream (null when it has none).
    DataBufferGLES30* GetStreamBuffer(int stream) const
    {
        return m_Streams[stream].buffers[m_Streams[stream].current];
    }
    // The buffer transform feedback writes the first stream into this time:
    // a transform-feedback buffer that the GPU is not reading.
    GLuint PrepareTransformFeedbackDestination(int vertexCount);

private:
    struct Stream
    {
        uint32_t channelMask = 0;
        int stride = 0;
        int current = 0;
        DataBufferGLES30* buffers[3] = {nullptr, nullptr, nullptr};
        uint8_t* copy = nullptr;
    };
    struct VertexArrayEntry
    {
        int key = -1;
        ChannelBindings channels;
        AttributeLayoutGLES30 layout;
        GLuint name = 0;
    };

    int StreamSize(int s) const { return m_VertexCount * m_Streams[s].stride; }
    void ReleaseStreams();
    void ClearVertexArrays();
    AttributeLayoutGLES30 BuildLayout(const ChannelBindings& channels) const;
    GLuint FindVertexArray(const ChannelBindings& channels);
    void Draw(DataBufferGLES30* indexBuffer, const ChannelBindings& channels, int kind, int indexCount,
              uint32_t firstIndexByte, int vertexCount);

    GfxDeviceGLES& m_Device;
    Stream m_Streams[kMaxVertexStreams];
    ChannelInfo m_Channels[kShaderChannelCount];
    int m_VertexCount = 0;
    uint16_t* m_Indices = nullptr;
    int m_IndexCount = 0;
    DataBufferGLES30* m_IndexBuffer = nullptr;
    VertexArrayEntry m_VertexArrays[kVertexArrayCacheSize];
    int m_NextVertexArray = 0;
};
