#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLIncludes.h"

// The uniform blocks of the ES 3.0 device: one GL uniform buffer per block
// name and size, with a copy in main memory that is filled constant by
// constant and uploaded in one step before a draw, only when it changed.
class UniformBufferCacheGLES
{
public:
    UniformBufferCacheGLES() { Init(); }
    ~UniformBufferCacheGLES() { Clear(); }
    UniformBufferCacheGLES(const UniformBufferCacheGLES&) = delete;
    UniformBufferCacheGLES& operator=(const UniformBufferCacheGLES&) = delete;

    void Init();
    // Makes the buffer of (name, size) unless it exists.
    void Create(int nameID, int size);
    // The buffer of (name, size) or -1; a binding index of 0 or more
    // becomes the buffer's binding.
    int FindIndex(int nameID, int bindingIndex, int size);
    void ResetBindings();
    // Writes into the copy; the buffer is dirty only when the bytes change.
    void SetConstant(int bufferIndex, int offset, const void* value, int size);
    // Uploads dirty buffers and binds each to its binding index.
    void Upload();
    void Clear();
    // A new context: every buffer gets a new GL name (the old ones died with
    // the old context and are not deleted) and uploads its copy again.
    void RecreateForNewContext();

    size_t GetBufferCount() const { return m_Buffers.size(); }
    bool IsDirty(int bufferIndex) const { return m_Buffers[bufferIndex].dirty; }
    GLuint GetGLBuffer(int bufferIndex) const { return m_Buffers[bufferIndex].name; }
    // The key the GPU memory of a uniform buffer is registered under.
    // Someone else bound uniform buffers (the skinning queue unbinds them):
    // the next use binds each buffer again.
    void ForgetBindings();

    static uintptr_t MemoryKey(GLuint name) { return uintptr_t(name) | 0xB0000000u; }

private:
    struct Buffer
    {
        uint8_t* data;
        GLuint name;
        int16_t bindingIndex;
        bool dirty;
    };
    static uint32_t Key(int nameID, int size) { return uint32_t(nameID & 0xFFFF) | (uint32_t(size) << 16); }

    std::vector<uint32_t> m_Keys;
    std::vector<Buffer> m_Buffers;
    GLuint m_Bound[16];
};
