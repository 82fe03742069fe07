/*
 * Checks how the ES 3.0 data buffer pool hands out, holds back, reuses and deletes GL buffers, and
 * when a buffer gets its storage. A buffer goes from Get through an optional draw to Release,
 * waits as pending while frames advance, and then sits in the free list of its kind until a
 * request takes it or its age deletes it. The tests drive that cycle by calling AdvanceFrame
 * themselves, so the results depend on frame counts and not on time. GL calls are counted with a
 * recorder where the call itself is the result.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Tests/GfxDevice/GLCallRecorder.h"
#include "Tests/GfxDevice/HeadlessGL.h"

namespace
{
// A pool of the test's own over a real context, so the process-wide one
// keeps whatever the devices of other tests put in it.
class DataBufferPool : public testing::Test
{
protected:
    void SetUp() override
    {
        m_GL = std::make_unique<HeadlessGL>(3);
        // A failure here makes gtest skip the test body, though TearDown still runs.
        ASSERT_TRUE(m_GL->IsReady());
    }
    void TearDown() override { m_Pool.ForgetAll(); }
    // A buffer of the size that was drawn in the current frame and handed
    // back, then frames advanced until it is free.
    DataBufferGLES30* FreeBuffer(int size, int kind)
    {
        DataBufferGLES30* buffer = m_Pool.Get(size, kind);
        buffer->EnsureSize(size);
        buffer->RecordRender();
        buffer->Release();
        // The first step leaves a drawn buffer pending; the second moves it to the free list.
        m_Pool.AdvanceFrame();
        m_Pool.AdvanceFrame();
        return buffer;
    }

    std::unique_ptr<HeadlessGL> m_GL;
    // Constructed before SetUp makes the context, and destroyed before m_GL because it is declared
    // after it.
    DataBufferPoolGLES30 m_Pool;
};
} // namespace

// The limit is exclusive: a request for 100 takes the free 150-byte buffer, as 150 is below 200,
// but not a free 200-byte one.
TEST_F(DataBufferPool, RequestReusesAFreeBufferBelowTwiceItsSize)
{
    DataBufferGLES30* small = FreeBuffer(150, kDataBufferDynamicVertex);
    EXPECT_EQ(small, m_Pool.Get(100, kDataBufferDynamicVertex));
    // A reused buffer keeps its own size, so callers may get more than they asked for.
    EXPECT_EQ(150, small->GetSize());
    small->Release();

    // A second pool, because the 150-byte buffer in the first would satisfy the request for 100
    // and hide the limit.
    DataBufferPoolGLES30 other;
    DataBufferGLES30* large = other.Get(200, kDataBufferDynamicVertex);
    large->Release();
    other.AdvanceFrame();
    other.AdvanceFrame();
    // Without this, the next request could miss the large buffer merely because it was still
    // pending.
    ASSERT_EQ(1u, other.GetFreeCount(kDataBufferDynamicVertex));
    DataBufferGLES30* fresh = other.Get(100, kDataBufferDynamicVertex);
    EXPECT_NE(large, fresh);
    EXPECT_EQ(100, fresh->GetSize());
    EXPECT_FALSE(fresh->HasStorage());
    EXPECT_EQ(1u, other.GetFreeCount(kDataBufferDynamicVertex)) << "the 200-byte buffer stays free";
    // Another kind never gets it.
    DataBufferGLES30* index = other.Get(200, kDataBufferDynamicIndex);
    EXPECT_NE(large, index);
    fresh->Release();
    index->Release();
    // TearDown empties m_Pool only.
    other.ForgetAll();
}

// Released in frame 0, the buffer is pending in frames 0 and 1 and free in frame 2.
TEST_F(DataBufferPool, BufferDrawnThisFrameWaitsTwoFramesBeforeReuse)
{
    DataBufferGLES30* buffer = m_Pool.Get(64, kDataBufferDynamicIndex);
    buffer->RecordRender();
    buffer->Release();
    EXPECT_EQ(1u, m_Pool.GetPendingCount());
    m_Pool.AdvanceFrame();
    EXPECT_EQ(1u, m_Pool.GetPendingCount());
    EXPECT_NE(buffer, m_Pool.Get(64, kDataBufferDynamicIndex)) << "still read by the GPU";
    m_Pool.AdvanceFrame();
    EXPECT_EQ(0u, m_Pool.GetPendingCount());
    EXPECT_EQ(buffer, m_Pool.Get(64, kDataBufferDynamicIndex));
    buffer->Release();
}

// Larger buffers go sooner: 300,000 bytes are gone by frame 10, while 6,000 bytes last past frame
// 50.
TEST_F(DataBufferPool, IdleFreeBuffersAreDeletedByTheirSizeWeightedAge)
{
    // Rendered at frame 0 and free from frame 2.
    DataBufferGLES30* small = m_Pool.Get(6000, kDataBufferStaticVertex);
    small->RecordRender();
    small->Release();
    DataBufferGLES30* large = m_Pool.Get(300000, kDataBufferStaticIndex);
    large->RecordRender();
    large->Release();
    GLCallRecorder recorder;
    while (m_Pool.GetFrame() < 10)
        m_Pool.AdvanceFrame();
    EXPECT_EQ(1, recorder.Count("glDeleteBuffers")) << "300,000 bytes idle 10 frames";
    EXPECT_EQ(0u, m_Pool.GetFreeCount(kDataBufferStaticIndex));
    while (m_Pool.GetFrame() < 50)
        m_Pool.AdvanceFrame();
    EXPECT_EQ(1u, m_Pool.GetFreeCount(kDataBufferStaticVertex)) << "6,000 bytes survive 50 frames";
    while (m_Pool.GetFrame() < 60)
        m_Pool.AdvanceFrame();
    EXPECT_EQ(0u, m_Pool.GetFreeCount(kDataBufferStaticVertex)) << "and go at 60";
    // The recorder was not cleared in between, so this is the total for both buffers.
    EXPECT_EQ(2, recorder.Count("glDeleteBuffers"));
}

TEST_F(DataBufferPool, UploadsIntoABufferWithoutStorage)
{
    const uint8_t bytes[32] = {};
    DataBufferGLES30* whole = m_Pool.Get(32, kDataBufferDynamicVertex);
    DataBufferGLES30* part = m_Pool.Get(32, kDataBufferDynamicVertex);
    GLCallRecorder recorder;
    // Covers the whole buffer, so one glBufferData both allocates and fills it.
    whole->Upload(0, 32, bytes);
    EXPECT_EQ(1, recorder.Count("glBufferData"));
    EXPECT_EQ(0, recorder.Count("glBufferSubData"));
    recorder.Clear();
    // Covers only a part, so storage is allocated for the buffer first and the bytes follow with
    // glBufferSubData.
    part->Upload(8, 16, bytes);
    EXPECT_EQ(1, recorder.Count("glBufferData"));
    EXPECT_EQ(1, recorder.Count("glBufferSubData"));
    whole->Release();
    part->Release();
    recorder.Clear();
    // Drops the buffers without a GL call, which is what the count of 0 below pins.
    m_Pool.ForgetAll();
    EXPECT_EQ(0, recorder.Count("glDeleteBuffers"));
}

TEST_F(DataBufferPool, StorageIsOnRecordAsGpuMemoryUntilTheBufferGoes)
{
    DataBufferGLES30* buffer = m_Pool.Get(100, kDataBufferStaticVertex);
    // Taken while the buffer is still held, because the key is needed after it has gone.
    const uintptr_t key = DataBufferGLES30::MemoryKey(buffer->GetName());
    EXPECT_EQ(0u, GetRegisteredAllocationSize(key)) << "no storage yet";
    buffer->EnsureSize(100);
    EXPECT_EQ(100u, GetRegisteredAllocationSize(key));
    // The new size replaces the old record: 300 afterwards, not 400.
    buffer->Recreate(300, nullptr);
    EXPECT_EQ(300u, GetRegisteredAllocationSize(key));
    buffer->Release();
    m_Pool.ForgetAll();
    EXPECT_EQ(0u, GetRegisteredAllocationSize(key));
}
