/*
 * Wraps GL buffer objects and recycles them through a pool driven by a frame counter. Get hands
 * out a free buffer or makes one whose GL storage is created only when it is first sized, written
 * or mapped. Owners stamp a buffer with RecordRender when they draw from it, and that stamp
 * decides whether Release makes it free at once or leaves it pending. AdvanceFrame moves the
 * counter, frees pending buffers and periodically deletes idle ones, so reuse depends on it being
 * called once per frame.
 */
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"

namespace
{
struct KindRow
{
    GLenum target;
    GLenum usage;
};

// Indexed by DataBufferKindGLES30, so the rows must stay in the order of that enum.
const KindRow kKinds[kDataBufferKindCount] = {
    {GL_ARRAY_BUFFER, GL_STATIC_DRAW},         {GL_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_TRANSFORM_FEEDBACK_BUFFER, GL_STATIC_COPY}, {GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW},
    {GL_ELEMENT_ARRAY_BUFFER, GL_DYNAMIC_DRAW}, {GL_UNIFORM_BUFFER, GL_STATIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_DYNAMIC_DRAW},
};
} // namespace

DataBufferGLES30::DataBufferGLES30(DataBufferPoolGLES30& pool, int size, int kind)
    : m_Pool(pool), m_Size(size), m_Kind(kind)
{
    if (kind >= 0 && kind < kDataBufferKindCount)
    {
        m_Target = kKinds[kind].target;
        m_Usage = kKinds[kind].usage;
    }
    else
    {
        PrintToConsole("ERROR: Invalid DataBufferGLES30 binding: %d", kind);
        PrintToConsole("ERROR: Invalid DataBufferGLES30 usage: %d", kind);
        m_Target = GL_COPY_WRITE_BUFFER;
        m_Usage = GL_DYNAMIC_DRAW;
    }
    gGL.GenBuffers(1, &m_Name);
}

DataBufferGLES30::~DataBufferGLES30()
{
    // The key is stored rather than computed from the name, so the entry can still be removed
    // after ForgetName has zeroed the name.
    UnregisterAllocation(m_MemoryKey);
    if (m_Name != 0)
        gGL.DeleteBuffers(1, &m_Name);
}

void DataBufferGLES30::Recreate(int size, const void* data)
{
    gGL.BindBuffer(m_Target, m_Name);
    gGL.BufferData(m_Target, size, data, m_Usage);
    gGL.BindBuffer(m_Target, 0);
    m_Size = size;
    m_HasStorage = true;
    m_FrameCreated = m_Pool.GetFrame();
    // Re-creating storage under the same name gives the same key, so the old entry has to go
    // before the new size is registered.
    UnregisterAllocation(m_MemoryKey);
    m_MemoryKey = MemoryKey(m_Name);
    RegisterAllocation(m_MemoryKey, size_t(size), nullptr, __FILE__, __LINE__);
}

void DataBufferGLES30::EnsureSize(int size)
{
    // m_Size is already set by the constructor, before any storage exists, so the size alone
    // proves nothing. Growing discards the old contents.
    if (!m_HasStorage || m_Size < size)
        Recreate(size, nullptr);
}

void DataBufferGLES30::Upload(int offset, int size, const void* data)
{
    if (!m_HasStorage)
    {
        // A first write that covers the whole buffer creates and fills the storage in one call; a
        // partial one needs storage of the full size first.
        if (offset == 0 && size == m_Size)
        {
            Recreate(size, data);
            RecordUpdate();
            return;
        }
        Recreate(m_Size, nullptr);
    }
    // Uploads by mapping stay off on this device: sub-data writes.
    gGL.BindBuffer(m_Target, m_Name);
    gGL.BufferSubData(m_Target, offset, size, data);
    gGL.BindBuffer(m_Target, 0);
    RecordUpdate();
}

void* DataBufferGLES30::Map(int offset, int size, GLbitfield access)
{
    if (!m_HasStorage)
        Recreate(m_Size, nullptr);
    gGL.BindBuffer(m_Target, m_Name);
    // The mapping belongs to the buffer object, not to the binding, so the pointer outlives the
    // unbind below. It is null when GL refuses.
    void* pointer = gGL.MapBufferRange(m_Target, offset, size, access);
    gGL.BindBuffer(m_Target, 0);
    return pointer;
}

void DataBufferGLES30::FlushMappedRange(int offset, int size)
{
    gGL.BindBuffer(m_Target, m_Name);
    // GL counts this offset from the start of the mapped range, not from the start of the buffer.
    gGL.FlushMappedBufferRange(m_Target, offset, size);
    gGL.BindBuffer(m_Target, 0);
}

void DataBufferGLES30::Unmap()
{
    gGL.BindBuffer(m_Target, m_Name);
    gGL.UnmapBuffer(m_Target);
    gGL.BindBuffer(m_Target, 0);
    RecordUpdate();
}

void DataBufferGLES30::RecordUpdate()
{
    m_FrameLastUpdated = m_Pool.GetFrame();
}

void DataBufferGLES30::RecordRender()
{
    m_FrameLastRendered = m_Pool.GetFrame();
}

bool DataBufferGLES30::IsInUse() const
{
    // Unsigned subtraction keeps the distance right when the counter wraps. In frame 10 a buffer
    // drawn in frame 9 is in use (1), one drawn in frame 8 is not (2).
    return uint32_t(m_Pool.GetFrame() - m_FrameLastRendered) < 2;
}

void DataBufferGLES30::Release()
{
    m_Pool.Put(this);
}

DataBufferGLES30* DataBufferPoolGLES30::Get(int size, int kind)
{
    if (kind >= 0 && kind < kDataBufferKindCount)
    {
        std::multimap<int, DataBufferGLES30*>& free = m_Free[kind];
        // The smallest sufficient buffer comes first: a request for 1000 bytes takes sizes 1000 to
        // 1999. It keeps its old storage and contents.
        auto found = free.lower_bound(size);
        // A buffer twice the size or more is kept for a request that needs it.
        if (found != free.end() && found->first < 2 * size)
        {
            DataBufferGLES30* buffer = found->second;
            free.erase(found);
            return buffer;
        }
    }
    return ARDYN_NEW(DataBufferGLES30, kMemGfxDevice)(*this, size, kind);
}

void DataBufferPoolGLES30::Put(DataBufferGLES30* buffer)
{
    if (buffer == nullptr)
        return;
    if (buffer->IsInUse() || buffer->GetKind() < 0 || buffer->GetKind() >= kDataBufferKindCount)
        m_Pending.push_back(buffer);
    else
        m_Free[buffer->GetKind()].emplace(buffer->GetSize(), buffer);
}

void DataBufferPoolGLES30::AdvanceFrame()
{
    ++m_Frame;
    for (size_t i = 0; i < m_Pending.size();)
    {
        DataBufferGLES30* buffer = m_Pending[i];
        if (buffer->IsInUse() || buffer->GetKind() < 0 || buffer->GetKind() >= kDataBufferKindCount)
        {
            ++i;
            continue;
        }
        // The last entry fills the gap, so the index stays put and that entry is examined next.
        m_Pending[i] = m_Pending.back();
        m_Pending.pop_back();
        m_Free[buffer->GetKind()].emplace(buffer->GetSize(), buffer);
    }
    if (m_Frame % 10 == 0)
        CollectGarbage();
}

void DataBufferPoolGLES30::CollectGarbage()
{
    for (std::multimap<int, DataBufferGLES30*>& free : m_Free)
        for (auto it = free.begin(); it != free.end();)
        {
            DataBufferGLES30* buffer = it->second;
            const float idle = float(uint32_t(m_Frame - buffer->GetFrameLastRendered()));
            const float weight = std::min(float(buffer->GetSize()) * 0.00016666666f, 50.0f);
            // Large buffers go sooner: 9000 bytes weigh 1.5 and last until 58 idle frames, while
            // 600000 bytes hit the cap of 50 and last until 9.
            if (idle + weight >= 59.0f)
            {
                ARDYN_DELETE(buffer, kMemGfxDevice);
                it = free.erase(it);
            }
            else
                ++it;
        }
}

void DataBufferPoolGLES30::ForgetAll()
{
    DeleteBuffers(true);
}

void DataBufferPoolGLES30::DeleteAll()
{
    DeleteBuffers(false);
}

// Reaches only buffers the pool holds now; one that is handed out remains with its owner.
void DataBufferPoolGLES30::DeleteBuffers(bool forgetNames)
{
    auto remove = [forgetNames](DataBufferGLES30* buffer)
    {
        if (forgetNames)
            buffer->ForgetName();
        ARDYN_DELETE(buffer, kMemGfxDevice);
    };
    for (DataBufferGLES30* buffer : m_Pending)
        remove(buffer);
    m_Pending.clear();
    for (std::multimap<int, DataBufferGLES30*>& free : m_Free)
    {
        for (auto& entry : free)
            remove(entry.second);
        free.clear();
    }
}

DataBufferPoolGLES30& GetDataBufferPoolGLES30()
{
    static DataBufferPoolGLES30* pool = ARDYN_NEW(DataBufferPoolGLES30, kMemGfxDevice)();
    return *pool;
}
