#pragma once

#include "Runtime/GfxDevice/GLES/GLIncludes.h"
#include "Runtime/GfxDevice/VBO.h"

class GfxDevice;

// The vertex and index buffer of one mesh on the ES 2.0 device. Static
// meshes live in one GL buffer; dynamic ones rotate over three, so that an
// update never waits for the GPU, or stay in client memory when they are
// small.
class GLES2VBO : public BufferedVBO
{
public:
    enum
    {
        // Dynamic data of at most this many bytes is drawn from client memory.
        kClientMemoryLimit = 1024
    };

    explicit GLES2VBO(GfxDevice& device);
    ~GLES2VBO() override;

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
    bool IsVertexBufferLost() const override { return m_VerticesInGL && m_VertexBuffers[m_CurrentBuffer] == 0; }
    bool IsIndexBufferLost() const override { return m_IndicesInGL && m_IndexBuffer == 0; }
    bool IsVertexDataInClientMemory() const override { return !m_VerticesInGL; }
    bool IsIndexDataInClientMemory() const override { return !m_IndicesInGL; }
    void ForgetBuffers() override;
    void Unload();

    bool IsDynamic() const { return HasStreamWithMode(kStreamModeDynamic); }
    // The GL buffers of the vertices (0 when absent) and of the indices.
    GLuint GetVertexBuffer(int index) const { return m_VertexBuffers[index]; }
    GLuint GetIndexBuffer() const { return m_IndexBuffer; }

private:
    void UploadVertices(bool newStorage);
    void FillBuffer(GLuint buffer, bool newStorage);
    void UploadIndices();
    void Draw(const ChannelBindings& channels, const void* indices, int indexCount, GLenum mode, int primitives,
              int vertexCount, int primitiveKind);

    GfxDevice& m_Device;
    GLuint m_VertexBuffers[3] = {0, 0, 0};
    int m_CurrentBuffer = 0;
    GLuint m_IndexBuffer = 0;
    int m_IndexBufferSize = 0;
    // The indices are kept: quads are converted from them and small dynamic
    // ones are drawn from them.
    uint16_t* m_Indices = nullptr;
    int m_IndexCount = 0;
    GLenum m_VertexUsage = GL_STATIC_DRAW;
    GLenum m_IndexUsage = GL_STATIC_DRAW;
    bool m_VerticesInGL = true;
    bool m_IndicesInGL = true;
    bool m_WholeBufferMapped = false;
};
