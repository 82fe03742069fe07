/*
 * Keeps GL uniform buffers in step with their main-memory copies. m_Keys and m_Buffers are
 * parallel arrays: entry i of both describes the same block, and the upper 16 bits of a key are
 * the block's size in bytes. Callers pick a block and its binding with FindIndex, write values
 * with SetConstant, then call Upload to send the changes. m_Bound remembers which GL name sits at
 * each of the 16 binding points, so a binding that has not changed costs no GL call.
 */
#include "Runtime/GfxDevice/GLES30/UniformBufferCacheGLES.h"

#include <cstring>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"

void UniformBufferCacheGLES::Init()
{
    m_Keys.clear();
    m_Buffers.clear();
    std::memset(m_Bound, 0, sizeof(m_Bound));
}

void UniformBufferCacheGLES::Create(int nameID, int size)
{
    // Name 3 with size 64 gives 0x00400003, and shifting right by 16 gives back 64. Both parts
    // must fit in 16 bits.
    const uint32_t key = Key(nameID, size);
    for (uint32_t existing : m_Keys)
        if (existing == key)
            return;
    Buffer buffer;
    buffer.data = static_cast<uint8_t*>(ARDYN_MALLOC(kMemGfxDevice, size_t(size)));
    std::memset(buffer.data, 0, size_t(size));
    buffer.name = 0;
    gGL.GenBuffers(1, &buffer.name);
    gGL.BindBuffer(GL_UNIFORM_BUFFER, buffer.name);
    gGL.BufferData(GL_UNIFORM_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
    RegisterAllocation(MemoryKey(buffer.name), size_t(size), this, __FILE__, __LINE__);
    buffer.bindingIndex = -1;
    // A new buffer starts dirty, so the zeroed copy reaches GL even if no constant is ever set.
    buffer.dirty = true;
    m_Buffers.push_back(buffer);
    m_Keys.push_back(key);
}

int UniformBufferCacheGLES::FindIndex(int nameID, int bindingIndex, int size)
{
    const uint32_t key = Key(nameID, size);
    for (size_t i = 0; i < m_Keys.size(); ++i)
        if (m_Keys[i] == key)
        {
            if (bindingIndex >= 0)
                m_Buffers[i].bindingIndex = int16_t(bindingIndex);
            return int(i);
        }
    return -1;
}

void UniformBufferCacheGLES::ResetBindings()
{
    for (Buffer& buffer : m_Buffers)
        buffer.bindingIndex = -1;
}

void UniformBufferCacheGLES::SetConstant(int bufferIndex, int offset, const void* value, int size)
{
    // With a 64-byte block, offset 60 and size 4 just fit; offset 64 is ignored without an error,
    // as is the -1 of a failed FindIndex.
    if (bufferIndex < 0 || bufferIndex >= int(m_Buffers.size()) || offset < 0 ||
        offset + size > int(m_Keys[bufferIndex] >> 16))
        return;
    Buffer& buffer = m_Buffers[bufferIndex];
    uint8_t* target = buffer.data + offset;
    bool same;
    if (size == 4)
    {
        uint32_t a, b;
        std::memcpy(&a, target, 4);
        std::memcpy(&b, value, 4);
        same = a == b;
    }
    else
        same = std::memcmp(target, value, size_t(size)) == 0;
    if (same)
        return;
    std::memcpy(target, value, size_t(size));
    buffer.dirty = true;
}

void UniformBufferCacheGLES::Upload()
{
    for (size_t i = 0; i < m_Buffers.size(); ++i)
    {
        Buffer& buffer = m_Buffers[i];
        if (buffer.dirty)
        {
            gGL.BindBuffer(GL_UNIFORM_BUFFER, buffer.name);
            gGL.BufferData(GL_UNIFORM_BUFFER, GLsizeiptr(m_Keys[i] >> 16), buffer.data, GL_DYNAMIC_DRAW);
        }
        // A buffer whose binding index is -1 still uploads its data but is not bound.
        if (buffer.bindingIndex >= 0 && buffer.bindingIndex < 16 && m_Bound[buffer.bindingIndex] != buffer.name)
        {
            gGL.BindBufferBase(GL_UNIFORM_BUFFER, GLuint(buffer.bindingIndex), buffer.name);
            m_Bound[buffer.bindingIndex] = buffer.name;
        }
        buffer.dirty = false;
    }
}

void UniformBufferCacheGLES::RecreateForNewContext()
{
    std::memset(m_Bound, 0, sizeof(m_Bound));
    for (size_t i = 0; i < m_Buffers.size(); ++i)
    {
        Buffer& buffer = m_Buffers[i];
        const GLsizeiptr size = GLsizeiptr(m_Keys[i] >> 16);
        // The memory key is built from the GL name, so the old record must go before the name is
        // overwritten.
        UnregisterAllocation(MemoryKey(buffer.name));
        buffer.name = 0;
        gGL.GenBuffers(1, &buffer.name);
        gGL.BindBuffer(GL_UNIFORM_BUFFER, buffer.name);
        gGL.BufferData(GL_UNIFORM_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
        RegisterAllocation(MemoryKey(buffer.name), size_t(size), this, __FILE__, __LINE__);
        buffer.dirty = true;
    }
}

void UniformBufferCacheGLES::ForgetBindings()
{
    std::memset(m_Bound, 0, sizeof(m_Bound));
}

void UniformBufferCacheGLES::Clear()
{
    std::memset(m_Bound, 0, sizeof(m_Bound));
    for (Buffer& buffer : m_Buffers)
    {
        ARDYN_FREE(kMemGfxDevice, buffer.data);
        UnregisterAllocation(MemoryKey(buffer.name));
        // The function pointer can be null when GL was never loaded, and the destructor also comes
        // through here.
        if (buffer.name != 0 && gGL.DeleteBuffers != nullptr)
            gGL.DeleteBuffers(1, &buffer.name);
    }
    m_Buffers.clear();
    m_Keys.clear();
}
