#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLIncludes.h"

class DataBufferPoolGLES30;

// Kinds of pooled buffer: what they hold and how GL is told to keep them.
enum DataBufferKindGLES30
{
    kDataBufferStaticVertex = 0,
    kDataBufferDynamicVertex = 1,
    kDataBufferTransformFeedback = 2,
    kDataBufferStaticIndex = 3,
    kDataBufferDynamicIndex = 4,
    kDataBufferStaticUniform = 5,
    kDataBufferDynamicUniform = 6,
    kDataBufferKindCount = 7
};

// One GL buffer object of the ES 3.0 device. It comes from the pool and
// goes back to it; its owner never deletes it. Every operation binds the
// buffer to its target and unbinds it afterwards.
class DataBufferGLES30
{
public:
    DataBufferGLES30(DataBufferPoolGLES30& pool, int size, int kind);
    ~DataBufferGLES30();

    void Recreate(int size, const void* data);
    void EnsureSize(int size);
    void Upload(int offset, int size, const void* data);
    void* Map(int offset, int size, GLbitfield access);
    void FlushMappedRange(int offset, int size);
    void Unmap();
    void RecordUpdate();
    void RecordRender();
    // The GPU may still read a buffer drawn in this frame or the last one.
    bool IsInUse() const;
    void Release();

    GLuint GetName() const { return m_Name; }
    int GetSize() const { return m_Size; }
    int GetKind() const { return m_Kind; }
    GLenum GetTarget() const { return m_Target; }
    bool HasStorage() const { return m_HasStorage; }
    uint32_t GetFrameLastRendered() const { return m_FrameLastRendered; }
    // Context loss: the name is gone with the context.
    void ForgetName() { m_Name = 0; }
    // The key the buffer's GPU memory is registered under once it has storage.
    static uintptr_t MemoryKey(GLuint name) { return uintptr_t(name) | 0xC0000000u; }

private:
    DataBufferPoolGLES30& m_Pool;
    GLuint m_Name = 0;
    int m_Size = 0;
    int m_Kind = 0;
    GLenum m_Target = 0;
    GLenum m_Usage = 0;
    bool m_HasStorage = false;
    uint32_t m_FrameCreated = 0;
    uint32_t m_FrameLastUpdated = 0;
    uint32_t m_FrameLastRendered = 0;
    uintptr_t m_MemoryKey = 0;
};

// Recycles the device's buffers by kind and size, and hands one out again
// only once the GPU can no longer be reading it.
class DataBufferPoolGLES30
{
public:
    // A free buffer of the kind at least size bytes and less than twice as
    // large, or a new buffer without storage.
    DataBufferGLES30* Get(int size, int kind);
    void Put(DataBufferGLES30* buffer);
    // Once per frame: pending buffers the GPU is done with become free, and
    // every tenth frame long-idle free buffers are deleted.
    void AdvanceFrame();
    // After a new context: every pooled buffer is freed without GL calls.
    void ForgetAll();
    // When the device goes, in its context: every pooled buffer and its GL
    // name are deleted, so no later device is handed a name of this context.
    void DeleteAll();

    uint32_t GetFrame() const { return m_Frame; }
    size_t GetPendingCount() const { return m_Pending.size(); }
    size_t GetFreeCount(int kind) const { return m_Free[kind].size(); }

private:
    void DeleteBuffers(bool forgetNames);
    void CollectGarbage();

    uint32_t m_Frame = 0;
    std::vector<DataBufferGLES30*> m_Pending;
    std::multimap<int, DataBufferGLES30*> m_Free[kDataBufferKindCount];
};

// The one pool of the process, made on first use.
DataBufferPoolGLES30& GetDataBufferPoolGLES30();
