/*
 * Constant buffers of the ES 3.0 device are registered, looked up, written, uploaded and cleared
 * in one sequence, where each step relies on the state left by the one before. Recorded GL calls
 * show when the cache skips work.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Tests/GfxDevice/GLCallRecorder.h"
#include "Tests/GfxDevice/HeadlessGL.h"

TEST(UniformBufferCache, OneBufferPerNameAndSizeAndUnchangedConstantsUploadNothing)
{
    HeadlessGL gl(3);
    ASSERT_TRUE(gl.IsReady());
    auto& device = static_cast<GfxDeviceGLES30&>(gl.Device());
    UniformBufferCacheGLES& cache = device.GetConstantBuffers();
    const size_t before = cache.GetBufferCount();
    device.RegisterConstantBuffer(7, 64);
    device.RegisterConstantBuffer(7, 64);
    EXPECT_EQ(before + 1, cache.GetBufferCount());
    device.RegisterConstantBuffer(7, 128);
    EXPECT_EQ(before + 2, cache.GetBufferCount()) << "another size is another buffer";

    // Looking a buffer up with 2 also assigns it that binding index, which the single bind in the
    // next upload comes from. An unknown name yields -1.
    const int index = cache.FindIndex(7, 2, 64);
    ASSERT_GE(index, 0);
    const uintptr_t memoryKey = UniformBufferCacheGLES::MemoryKey(cache.GetGLBuffer(index));
    EXPECT_EQ(64u, GetRegisteredAllocationSize(memoryKey)) << "its GPU memory is on record";
    EXPECT_EQ(-1, cache.FindIndex(8, -1, 64));
    GLCallRecorder recorder;
    cache.Upload();
    EXPECT_EQ(int(before) + 2, recorder.Count("glBufferData")) << "new buffers start dirty";
    EXPECT_EQ(1, recorder.Count("glBindBufferBase"));

    const float one = 1.0f, zero = 0.0f;
    const float vector[4] = {0, 0, 0, 0};
    recorder.Clear();
    // A new buffer holds zeros, so writing zeros at offsets 0 and 16 changes nothing and leaves it
    // clean.
    cache.SetConstant(index, 0, &zero, 4);
    cache.SetConstant(index, 16, vector, 16);
    EXPECT_FALSE(cache.IsDirty(index)) << "the values it already holds";
    cache.Upload();
    EXPECT_EQ(0u, recorder.Calls().size()) << recorder.Text();

    cache.SetConstant(index, 4, &one, 4);
    EXPECT_TRUE(cache.IsDirty(index));
    cache.Upload();
    EXPECT_EQ(1, recorder.Count("glBufferData"));
    EXPECT_EQ(0, recorder.Count("glBindBufferBase")) << "still bound at index 2";

    // Out-of-range writes are refused.
    cache.SetConstant(index, 62, vector, 16);
    EXPECT_FALSE(cache.IsDirty(index));

    cache.ResetBindings();
    recorder.Clear();
    cache.Clear();
    EXPECT_EQ(0u, cache.GetBufferCount());
    EXPECT_EQ(int(before) + 2, recorder.Count("glDeleteBuffers"));
    EXPECT_EQ(0u, GetRegisteredAllocationSize(memoryKey));
    // Clearing a cache that is already empty has to be accepted as well.
    cache.Clear();
}
