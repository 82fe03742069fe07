/*
 * Vertex data is followed on the CPU side, from the stream layout in a mesh buffer's copy to the
 * scratch memory of dynamic geometry and the skinning jobs that write into a mapped stream.
 * CopyOnlyVBO supplies a mesh buffer without drawing, and MakeData fills its source with a known
 * byte pattern, so that offsets and untouched memory can be checked exactly. A stream has to be
 * dynamic before it can be mapped, which both the mapping and the skinning tests depend on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "Runtime/GfxDevice/GLES20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
// A mesh buffer that keeps only its CPU copy, to see the copy's layout.
class CopyOnlyVBO : public BufferedVBO
{
public:
    void UpdateVertexData(const VertexBufferData& data) override
    {
        // One flag per stream: all three are copied, whatever their mode.
        const bool all[3] = {true, true, true};
        CopyVertexData(data, all);
    }
    void UpdateIndexData(const uint16_t*, int) override {}
    void DrawVBO(const ChannelBindings&, uint32_t, uint32_t, GfxPrimitiveType, uint32_t, uint32_t) override {}
    void DrawCustomIndexed(const ChannelBindings&, const uint16_t*, uint32_t, GfxPrimitiveType, uint32_t,
                           uint32_t, uint32_t) override
    {
    }
    bool IsVertexBufferLost() const override { return false; }
};

// Packs the streams back to back without padding, unlike the copy made from them: 10 vertices with
// strides 12 and 8 put stream 1 at byte 120 here but at 128 in the copy. A stride of 0 marks a
// stream as absent. The result points into bytes, which the caller has to keep alive and unresized
// while using it.
VertexBufferData MakeData(std::vector<uint8_t>& bytes, int vertexCount, std::vector<int> strides)
{
    VertexBufferData data;
    int offset = 0;
    for (size_t s = 0; s < strides.size(); ++s)
    {
        data.streams[s].channelMask = strides[s] != 0 ? 1u << s : 0;
        data.streams[s].stride = uint8_t(strides[s]);
        data.streams[s].offset = uint32_t(offset);
        offset += strides[s] * vertexCount;
    }
    bytes.resize(offset);
    // Counts 1, 2, 3 and so on, wrapping from 255 to 0, so shifted data shows up in a comparison.
    // The first byte is 1, which the skinning test relies on.
    std::iota(bytes.begin(), bytes.end(), uint8_t(1));
    data.buffer = bytes.data();
    data.bufferSize = offset;
    data.vertexCount = vertexCount;
    data.channels[0] = {0, 0, 0, 3};
    return data;
}
} // namespace

TEST(VertexLayout, DefaultChannelSizesAndPackedStrides)
{
    // All six channels take 12 + 12 + 4 + 8 + 8 + 16 = 60 bytes. 0x0D selects channels 0, 2 and 3:
    // 12 + 4 + 8 = 24.
    EXPECT_EQ(60, GetChannelMaskStride(0x3F));
    EXPECT_EQ(24, GetChannelMaskStride(0x0D));
    const int sizes[] = {12, 12, 4, 8, 8, 16}, dims[] = {3, 3, 1, 2, 2, 4};
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        EXPECT_EQ(sizes[c], GetDefaultChannelByteSize(c));
        EXPECT_EQ(dims[c], GetDefaultChannelDimension(c));
        EXPECT_EQ(c == 2 ? kChannelFormatColor : kChannelFormatFloat, GetDefaultChannelFormat(c));
    }
}

TEST(VertexLayout, QuadsBecomeTrianglesAsFarAsTheCapacityGoes)
{
    const uint16_t quads[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    uint16_t out[18] = {};
    // The capacity is in bytes, and a quad needs six 2-byte indices, 12 bytes. So 24 bytes take
    // two of the three quads, 36 take all, and 11 take none, which returns the start pointer. A
    // quad 0 1 2 3 becomes 0 1 2 and 0 2 3.
    EXPECT_EQ(out + 12, ConvertQuadsToTriangles(out, 24, quads, 3));
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}),
              std::vector<uint16_t>(out, out + 12));
    EXPECT_EQ(out + 18, ConvertQuadsToTriangles(out, sizeof(out), quads, 3));
    EXPECT_EQ(out, ConvertQuadsToTriangles(out, 11, quads, 3));
}

TEST(BufferedVBO, CopyLaysStreamsOutOn16ByteBoundaries)
{
    struct Case
    {
        int vertexCount;
        std::vector<int> strides;
        std::vector<uint32_t> offsets;
        int usedSize;
        int allocatedSize;
    };
    // Every stream's size is rounded up to 16. In the first case 10 * 12 = 120 becomes 128, where
    // stream 1 starts, and its 80 bytes end at 208. The allocation is 16 bytes more than the used
    // size, so even a buffer without vertices has 16.
    const Case cases[] = {
        {10, {12, 8}, {0, 128}, 208, 224},
        {1, {12}, {0}, 16, 32},
        {4, {0, 20, 4}, {0, 0, 80}, 96, 112},
        {3, {60, 16, 12}, {0, 192, 240}, 288, 304},
        {0, {12}, {0}, 0, 16},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes;
        VertexBufferData data = MakeData(bytes, c.vertexCount, c.strides);
        CopyOnlyVBO vbo;
        vbo.UpdateVertexData(data);
        for (size_t s = 0; s < c.strides.size(); ++s)
        {
            if (c.strides[s] == 0)
            {
                EXPECT_EQ(0u, vbo.GetCopyStream(int(s)).channelMask);
                continue;
            }
            EXPECT_EQ(c.offsets[s], vbo.GetCopyStream(int(s)).offset) << "stream " << s;
            // The source is read at its own packed offset and the copy at its padded one.
            EXPECT_EQ(0, std::memcmp(vbo.GetCopy() + c.offsets[s], bytes.data() + data.streams[s].offset,
                                     size_t(c.strides[s]) * c.vertexCount));
        }
        EXPECT_EQ(c.usedSize, vbo.GetUsedSize());
        EXPECT_EQ(c.allocatedSize, vbo.GetAllocatedSize());
        EXPECT_EQ(c.allocatedSize, vbo.GetRuntimeMemorySize());
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(vbo.GetCopy()) % 32);
    }
}

TEST(BufferedVBO, OnlyDynamicStreamsCanBeMapped)
{
    std::vector<uint8_t> bytes;
    VertexBufferData data = MakeData(bytes, 5, {12, 8});
    CopyOnlyVBO vbo;
    vbo.UpdateVertexData(data);
    VertexStreamData stream;
    EXPECT_FALSE(vbo.MapVertexStream(stream, 0));
    EXPECT_FALSE(vbo.IsVertexStreamMapped(0));

    vbo.SetVertexStreamMode(1, kStreamModeDynamic);
    EXPECT_TRUE(vbo.HasStreamWithMode(kStreamModeDynamic));
    vbo.UpdateVertexData(data);
    ASSERT_TRUE(vbo.MapVertexStream(stream, 1));
    // Mapping hands out a pointer into the CPU copy itself. Stream 0 takes 5 * 12 = 60 bytes, so
    // stream 1 starts at 64.
    EXPECT_EQ(vbo.GetCopy() + vbo.GetCopyStream(1).offset, stream.buffer);
    EXPECT_EQ(8, stream.stride);
    EXPECT_EQ(5, stream.vertexCount);
    EXPECT_TRUE(vbo.IsVertexStreamMapped(1));
    vbo.UnmapVertexStream(1);
    EXPECT_FALSE(vbo.IsVertexStreamMapped(1));

    // Starts at -1 so that the 0 expected for an absent channel must have been written by the
    // call.
    int stride = -1;
    EXPECT_EQ(vbo.GetCopy(), vbo.GetChannelPointer(0, stride));
    EXPECT_EQ(12, stride);
    EXPECT_EQ(nullptr, vbo.GetChannelPointer(3, stride));
    EXPECT_EQ(0, stride);
    // Mapping needs the copy, so once it is released even a dynamic stream refuses.
    vbo.ReleaseCPUCopy();
    EXPECT_FALSE(vbo.MapVertexStream(stream, 1));
}

TEST(VBORegistry, DeviceKnowsEveryLiveBufferUntilItIsDestroyed)
{
    // Declared outside the block so that it outlives the buffers. Registering a twice counts once,
    // and a is still registered at the closing brace, so only its destruction can bring the count
    // to 0.
    GfxDevice device;
    {
        CopyOnlyVBO a, b;
        device.RegisterVBO(&a);
        device.RegisterVBO(&b);
        device.RegisterVBO(&a);
        EXPECT_EQ(2, device.GetRegisteredVBOCount());
        device.UnregisterVBO(&b);
        EXPECT_EQ(1, device.GetRegisteredVBOCount());
    }
    EXPECT_EQ(0, device.GetRegisteredVBOCount());
}

TEST(DynamicGLES2VBO, ChunksAreLaidOutPackedInScratchThatGrowsIn1024ByteSteps)
{
    struct Case
    {
        uint32_t mask;
        uint32_t vertices;
        uint32_t indices;
        DynamicVBOMode mode;
        uint32_t stride;
        size_t vertexScratch;
        size_t indexScratch;
        std::vector<int> offsets; // per channel, -1 when absent
        bool indexPointer;
    };
    // Sizes accumulate: the scratch blocks only grow.
    const Case cases[] = {
        {0x0D, 4, 6, kDrawIndexedTriangles, 24, 8096, 4096, {0, -1, 12, 16, -1, -1}, true},
        {0x3F, 0, 0, kDrawTriangleStrip, 60, 8096, 4096, {0, 12, 24, 28, 36, 44}, false},
        {0x0D, 400, 600, kDrawIndexedQuads, 24, 10240, 4096, {0, -1, 12, 16, -1, -1}, true},
        {0x01, 100, 3000, kDrawIndexedTriangles, 12, 10240, 6144, {0, -1, -1, -1, -1, -1}, true},
        {0x09, 4000, 0, kDrawQuads, 20, 80896, 6144, {0, -1, -1, 12, -1, -1}, false},
    };
    GfxDevice device;
    DynamicGLES2VBO vbo(device);
    EXPECT_EQ(8096u, vbo.GetVertexScratchSize());
    EXPECT_EQ(4096u, vbo.GetIndexScratchSize());
    for (const Case& c : cases)
    {
        void* vertices = nullptr;
        // Not null beforehand, so a null afterwards shows that GetChunk cleared it for a mode
        // without indices.
        void* indices = reinterpret_cast<void*>(1);
        ASSERT_TRUE(vbo.GetChunk(c.mask, c.vertices, c.indices, c.mode, &vertices, &indices));
        EXPECT_TRUE(vbo.IsChunkLent());
        EXPECT_EQ(vbo.GetVertexScratch(), vertices);
        EXPECT_EQ(c.indexPointer, indices != nullptr) << "mode " << c.mode;
        EXPECT_EQ(c.stride, vbo.GetLastChunkStride());
        EXPECT_EQ(c.vertexScratch, vbo.GetVertexScratchSize())
            << "mask " << c.mask << " vertices " << c.vertices;
        EXPECT_EQ(c.indexScratch, vbo.GetIndexScratchSize()) << "indices " << c.indices;
        // The strip case asks for 0 vertices but reports 3 here, so the count at release need not
        // match the count requested.
        vbo.ReleaseChunk(c.vertices == 0 ? 3 : c.vertices, c.indices);
        EXPECT_FALSE(vbo.IsChunkLent());
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            const uint8_t* address = vbo.GetChannelAddress(channel);
            if (c.offsets[channel] < 0)
                EXPECT_EQ(nullptr, address) << channel;
            else
                EXPECT_EQ(vbo.GetVertexScratch() + c.offsets[channel], address) << channel;
        }
    }
    // An indexed chunk without indices draws nothing.
    void* vertices = nullptr;
    void* indices = nullptr;
    vbo.GetChunk(0x01, 3, 3, kDrawIndexedTriangles, &vertices, &indices);
    vbo.ReleaseChunk(3, 0);
    EXPECT_EQ(0u, vbo.GetLastChunkVertices());
    EXPECT_EQ(nullptr, vbo.GetChannelAddress(0));
}

namespace
{
int gReleased = 0;
// Writes 60 bytes, exactly the 5 vertices of stride 12 the skinning test creates. The two sizes
// have to change together.
void WriteSevens(SkinMeshInfo& info)
{
    std::memset(info.outVertices, 7, 5 * 12);
}
void CountRelease(SkinMeshInfo&)
{
    ++gReleased;
}
} // namespace

TEST(Skinning, JobsWriteIntoTheMappedStreamAndUnmapAtTheEnd)
{
    std::vector<uint8_t> bytes;
    VertexBufferData data = MakeData(bytes, 5, {12});
    CopyOnlyVBO dynamicVBO, staticVBO;
    dynamicVBO.SetVertexStreamMode(0, kStreamModeDynamic);
    dynamicVBO.UpdateVertexData(data);
    staticVBO.UpdateVertexData(data);

    gReleased = 0;
    GfxDevice device;
    SkinMeshInfo info;
    info.skin = WriteSevens;
    info.releaseTemporary = CountRelease;
    device.BeginSkinning(2);
    // The stream stays mapped after this call and is unmapped by EndSkinning, when the job's
    // writes have to be complete.
    EXPECT_TRUE(device.SkinMesh(info, &dynamicVBO));
    EXPECT_FALSE(device.SkinMesh(info, &staticVBO)) << "a static stream refuses the write";
    // The refused mesh gives up its temporary data at once, while the accepted one keeps it until
    // EndSkinning brings the count to 2.
    EXPECT_EQ(1, gReleased);
    EXPECT_TRUE(dynamicVBO.IsVertexStreamMapped(0));
    device.EndSkinning();
    EXPECT_FALSE(dynamicVBO.IsVertexStreamMapped(0));
    EXPECT_EQ(2, gReleased);
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(7, dynamicVBO.GetCopy()[i]) << i;
    EXPECT_EQ(1, staticVBO.GetCopy()[0]) << "the refused buffer is untouched";
}
