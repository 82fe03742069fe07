/*
 * Draws sprite entries through RenderSpritesBatched and compares what reached an in-memory device
 * with the expected batches, fences, vertex bytes, indices and property blocks; the last two tests
 * check colour conversion, geometry queries, bounds and channel masks without drawing. The device
 * is not an argument of the draw call: a test creates it first, draws, then reads the recordings
 * from it. SpriteBatchDevice hands out a ChunkRecorder as its dynamic buffer, which stores one
 * Chunk per released batch. The fixture owns the sprites and makes the renderers and entries that
 * refer to them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace CameraTests
{
namespace
{
// A dynamic buffer in memory that keeps every batch drawn from it.
class ChunkRecorder : public DynamicVBO
{
public:
    struct Chunk
    {
        uint32_t mask, vertices, indices;
        std::vector<uint8_t> vertexBytes;
        std::vector<uint16_t> indexData;
    };

    bool GetChunk(uint32_t mask, uint32_t maxVertices, uint32_t maxIndices, DynamicVBOMode, void** outVertices,
                  void** outIndices) override
    {
        m_Mask = mask;
        // Sized for the maximum requested and zeroed. The pointers handed out stay good until the
        // next GetChunk, which may reallocate these vectors.
        m_Vertices.assign(size_t(maxVertices) * GetChannelMaskStride(mask), 0);
        m_Indices.assign(maxIndices, 0);
        *outVertices = m_Vertices.data();
        *outIndices = m_Indices.data();
        return true;
    }
    void ReleaseChunk(uint32_t vertices, uint32_t indices) override
    {
        // Copies the indices actually used, which must not be more than GetChunk was asked for.
        // The vertices are copied whole and cut to the used length in the next step.
        Chunk chunk{m_Mask, vertices, indices, m_Vertices, std::vector<uint16_t>(m_Indices.begin(), m_Indices.begin() + indices)};
        chunk.vertexBytes.resize(size_t(vertices) * GetChannelMaskStride(m_Mask));
        chunks.push_back(std::move(chunk));
    }
    // Counted apart from the chunks, so a test can tell a batch that was released but not drawn.
    void DrawChunk(const ChannelBindings&) override { ++draws; }

    std::vector<Chunk> chunks;
    int draws = 0;

private:
    uint32_t m_Mask = 0;
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
};

// The recording device with a dynamic buffer and fences that count up.
class SpriteBatchDevice : public RecordingGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return dynamic; }
    // Reading the fence does not advance it; InsertCPUFence does. Sprites drawn between two
    // inserts therefore see the same number.
    uint32_t GetNextCPUFence() override { return nextFence; }
    void InsertCPUFence() override { ++nextFence; }
    void SetMaterialPropertyBlock(const GfxPropertyOverride* properties, int propertyCount, const uint32_t* values,
                                  int valueCount) override
    {
        // The base class still gets the block, which lets a test read the overrides back from the
        // device as well. The values are copied, so they can be checked after the draw call has
        // returned.
        GfxDevice::SetMaterialPropertyBlock(properties, propertyCount, values, valueCount);
        blocks.push_back(std::vector<uint32_t>(values, values + valueCount));
    }

    ChunkRecorder dynamic;
    uint32_t nextFence = 40;
    std::vector<std::vector<uint32_t>> blocks;
};

class SpriteBatchTest : public CameraTest
{
protected:
    // A sprite of four vertices and indexCount indices.
    Sprite& MakeSprite(int indexCount)
    {
        // Held by pointer because renderers keep the sprite's address while later calls make the
        // vector grow.
        m_Sprites.push_back(std::make_unique<Sprite>());
        Sprite& sprite = *m_Sprites.back();
        // Bit 0 of v is x and bit 1 is y, so the corners run (0,0), (1,0), (0,1), (1,1).
        for (int v = 0; v < 4; ++v)
            sprite.renderData.vertices.push_back(SpriteVertex{Vector3f(float(v & 1), float(v >> 1), 0), {0.25f * v, 0.5f}});
        // The indices just cycle through the four vertices: 6 gives 0, 1, 2, 3, 0, 1. The tests
        // need known counts and values, not a proper quad. With 0 the sprite has vertices but
        // nothing to draw.
        for (int i = 0; i < indexCount; ++i)
            sprite.renderData.indices.push_back(uint16_t(i % 4));
        return sprite;
    }

    SpriteRenderer& MakeSpriteRenderer(Sprite* sprite, const ColorRGBAf& colour = ColorRGBAf(1, 1, 1, 1))
    {
        Ardyn::GameObject* gameObject = CreateGameObject("Sprite", "Transform", "SpriteRenderer", nullptr);
        m_Created.push_back(gameObject->GetInstanceID());
        SpriteRenderer& renderer =
            *static_cast<SpriteRenderer*>(gameObject->GetComponentOfExactClass(ClassID::SpriteRenderer));
        renderer.SetSprite(sprite);
        renderer.SetColor(colour);
        return renderer;
    }

    std::vector<BatchInstance> EntriesFor(const std::vector<SpriteRenderer*>& renderers)
    {
        std::vector<BatchInstance> entries(renderers.size());
        for (size_t i = 0; i < renderers.size(); ++i)
        {
            // Entry i sits 10 * i along x, so a vertex in the output can be traced to its entry by
            // its position.
            entries[i].worldMatrix.SetTranslate(Vector3f(float(i) * 10.0f, 0, 0));
            entries[i].renderer = renderers[i];
        }
        return entries;
    }

    // The index count of each batch drawn.
    static std::vector<uint32_t> BatchSizes(const SpriteBatchDevice& device)
    {
        std::vector<uint32_t> sizes;
        for (const ChunkRecorder::Chunk& chunk : device.dynamic.chunks)
            sizes.push_back(chunk.indices);
        return sizes;
    }

    std::vector<std::unique_ptr<Sprite>> m_Sprites;
};
} // namespace

// A sprite joins the running batch while the sum stays within 2048: 1000 + 1000 fits, another 100
// would make 2100 and starts a new batch. A sprite is not cut up, so one of 3000 indices gets a
// batch of its own and the sprites after it start afresh, as in 30, 3000, 60 + 6. Renderers
// without a sprite or without indices neither add to a batch nor end it.
TEST_F(SpriteBatchTest, RunsSplitIntoBatchesOfAtMost2048Indices)
{
    const struct
    {
        const char* name;
        std::vector<int> indexCounts; // -1: a renderer without a sprite
        std::vector<uint32_t> batches;
    } cases[] = {
        {"1000, 1000 and 100", {1000, 1000, 100}, {2000, 100}},
        {"exactly 2048", {1024, 1024, 3}, {2048, 3}},
        {"3000 between small ones", {30, 3000, 60, 6}, {30, 3000, 66}},
        {"3000 first", {3000, 6}, {3000, 6}},
        {"renderers without a sprite at the end", {6, 6, -1, -1}, {12}},
        {"renderers without a sprite inside", {6, -1, 0, 6}, {12}},
        {"nothing to draw", {-1, 0}, {}},
    };
    for (const auto& c : cases)
    {
        // A new device for each case, so the recorded chunks and draws start from zero.
        SpriteBatchDevice device;
        std::vector<SpriteRenderer*> renderers;
        for (int count : c.indexCounts)
            renderers.push_back(&MakeSpriteRenderer(count < 0 ? nullptr : &MakeSprite(count)));
        const std::vector<BatchInstance> entries = EntriesFor(renderers);
        RenderSpritesBatched(entries.data(), int(entries.size()), ChannelBindings());
        EXPECT_EQ(BatchSizes(device), c.batches) << c.name;
        EXPECT_EQ(device.dynamic.draws, int(c.batches.size())) << c.name;
    }
}

TEST_F(SpriteBatchTest, EveryDrawnSpriteTakesTheBatchFenceAndIsMarkedInUse)
{
    SpriteBatchDevice device;
    Sprite& a = MakeSprite(1500);
    Sprite& b = MakeSprite(1500);
    Sprite& c = MakeSprite(6);
    Sprite& unused = MakeSprite(0);
    // The sprite without indices stands between a and b to show that it is passed over without
    // being marked.
    const std::vector<BatchInstance> entries =
        EntriesFor({&MakeSpriteRenderer(&a), &MakeSpriteRenderer(&unused), &MakeSpriteRenderer(&b), &MakeSpriteRenderer(&c)});
    RenderSpritesBatched(entries.data(), int(entries.size()), ChannelBindings());
    // 1500 + 1500 exceeds 2048, so b opens the second batch and c joins it: 1500 + 6 = 1506. Later
    // checks depend on this split, hence the ASSERT.
    ASSERT_EQ(BatchSizes(device), (std::vector<uint32_t>{1500, 1506}));
    EXPECT_EQ(a.fence, 40u);
    EXPECT_EQ(b.fence, 41u) << "the second batch asks for the next fence";
    EXPECT_EQ(c.fence, 41u);
    for (Sprite* drawn : {&a, &b, &c})
        EXPECT_EQ(drawn->inUseByRendering, 1);
    EXPECT_EQ(unused.inUseByRendering, 0);
    // One insert per batch: 40 + 2 = 42.
    EXPECT_EQ(device.nextFence, 42u);
    EXPECT_EQ(device.GetBuiltinParamValues().GetInstanceScale().w, 1.0f);
}

TEST_F(SpriteBatchTest, VerticesGoToWorldSpaceInTheRendererColourWithRebasedIndices)
{
    SpriteBatchDevice device;
    Sprite& sprite = MakeSprite(6);
    // The same sprite twice, so differences between the two halves of the batch come from the
    // entry's matrix and the renderer's colour.
    const std::vector<BatchInstance> entries = EntriesFor(
        {&MakeSpriteRenderer(&sprite, ColorRGBAf(1, 0, 0, 1)), &MakeSpriteRenderer(&sprite, ColorRGBAf(0, 0, 1, 0.5f))});
    RenderSpritesBatched(entries.data(), 2, ChannelBindings());
    ASSERT_EQ(device.dynamic.chunks.size(), 1u);
    const ChunkRecorder::Chunk& chunk = device.dynamic.chunks[0];
    EXPECT_EQ(chunk.mask, (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0));
    EXPECT_EQ(chunk.vertices, 8u);
    // The second sprite's indices are raised by the 4 vertices before it: 0, 1, 2, 3, 0, 1 becomes
    // 4, 5, 6, 7, 4, 5.
    EXPECT_EQ(chunk.indexData, (std::vector<uint16_t>{0, 1, 2, 3, 0, 1, 4, 5, 6, 7, 4, 5}));
    // Position (12 bytes), colour (4), uv (8).
    const size_t stride = 24;
    ASSERT_EQ(chunk.vertexBytes.size(), 8 * stride);
    float position[3];
    uint32_t colour;
    // Vertex 5 of the batch is vertex 1 of the second sprite: x = 1 in the sprite plus 10 from its
    // entry gives 11.
    std::memcpy(position, &chunk.vertexBytes[5 * stride], 12);
    std::memcpy(&colour, &chunk.vertexBytes[5 * stride + 12], 4);
    EXPECT_EQ(position[0], 11.0f) << "vertex 1 of the second sprite, moved by its matrix";
    // Read as a little-endian integer, red is the lowest byte and alpha the highest. Blue at alpha
    // 0.5 gives 0xFF in the third byte and 127.5 rounded up to 0x80 on top.
    EXPECT_EQ(colour, 0x80FF0000u);
    std::memcpy(&colour, &chunk.vertexBytes[12], 4);
    EXPECT_EQ(colour, 0xFF0000FFu);
}

TEST_F(SpriteBatchTest, OnlyTheFirstRenderersPropertyBlockIsApplied)
{
    SpriteBatchDevice device;
    Sprite& sprite = MakeSprite(6);
    RendererPropertyBlock first, second;
    first.AddFloat(FastPropertyName::IDOf("_First"), 1.0f);
    second.AddFloat(FastPropertyName::IDOf("_Second"), 2.0f);
    SpriteRenderer& a = MakeSpriteRenderer(&sprite);
    SpriteRenderer& b = MakeSpriteRenderer(&sprite);
    a.SetPropertyBlock(&first);
    b.SetPropertyBlock(&second);
    EXPECT_EQ(a.GetCustomPropertiesHash(), first.ComputeHash());
    // Both renderers have a block, but they share one batch, so a single block can be recorded,
    // and it must be a's.
    std::vector<BatchInstance> entries = EntriesFor({&a, &b});
    RenderSpritesBatched(entries.data(), 2, ChannelBindings());
    ASSERT_EQ(device.blocks.size(), 1u);
    float value;
    // The device records values as raw 32-bit words, so the float is recovered by copying its
    // bits.
    std::memcpy(&value, device.blocks[0].data(), 4);
    EXPECT_EQ(value, 1.0f);
    ASSERT_EQ(device.GetMaterialPropertyOverrides().size(), 1u);
    EXPECT_EQ(device.GetMaterialPropertyOverrides()[0].nameIndex, FastPropertyName::IDOf("_First"));

    // A batch whose first renderer has none applies none.
    device.blocks.clear();
    // The order decides: b still has its block, but it is second here and its block must not be
    // used.
    entries = EntriesFor({&MakeSpriteRenderer(&sprite), &b});
    RenderSpritesBatched(entries.data(), 2, ChannelBindings());
    EXPECT_TRUE(device.blocks.empty());
}

TEST_F(SpriteBatchTest, ColoursConvertToLinearOnlyInTheLinearColourSpace)
{
    // The colour space and the capability flag are shared by the whole process, so both are stored
    // and put back at the end. The checks between are EXPECTs, which do not leave the test early
    // and skip the restoring.
    PlayerSettings& settings = *GetPlayerSettingsPtr();
    const int storedSpace = settings.m_ActiveColorSpace;
    const bool storedSRGB = GetGpuCaps().hasSRGBReadWrite;
    // On for both halves, which leaves the colour space as the one setting that differs between
    // them.
    GetGpuCaps().hasSRGBReadWrite = true;
    const ColorRGBAf half(0.5f, 0.5f, 0.5f, 0.5f);
    settings.m_ActiveColorSpace = 0;
    EXPECT_EQ(ConvertSpriteColor(half), 0x80808080u);
    EXPECT_EQ(ConvertSpriteColor(ColorRGBAf(2.0f, -1.0f, 1.0f, 0.0f)), 0x00FF00FFu) << "clamped to 0..1";
    settings.m_ActiveColorSpace = 1;
    // ((0.5 + 0.055) / 1.055)^2.4 = 0.214: 55; alpha stays 128.
    EXPECT_EQ(ConvertSpriteColor(half), 0x80373737u);
    // 0.04 lies on the straight part of the sRGB curve: 0.04 / 12.92 = 0.0031, times 255 is 0.79,
    // which rounds to 1. Full green stays full.
    EXPECT_EQ(ConvertSpriteColor(ColorRGBAf(0.04f, 1.0f, 0, 1)), 0xFF00FF01u);
    settings.m_ActiveColorSpace = storedSpace;
    GetGpuCaps().hasSRGBReadWrite = storedSRGB;
}

TEST_F(SpriteBatchTest, RenderersWithoutSpriteOrIndicesCountNothingAndBoundsFollowTheSprite)
{
    Sprite& sprite = MakeSprite(0);
    sprite.rect = Rectf(0, 0, 64, 32);
    SpriteRenderer& empty = MakeSpriteRenderer(&sprite);
    SpriteRenderer& none = MakeSpriteRenderer(nullptr);
    for (SpriteRenderer* renderer : {&empty, &none})
    {
        // Starting from -1 shows that the zeros were written by the call and not left over.
        int indices = -1, vertices = -1;
        GetSpriteGeometryCounts(*renderer, indices, vertices);
        EXPECT_EQ(indices, 0);
        EXPECT_EQ(vertices, 0);
        // Both pointers start out non-null for the same reason: a null afterwards must come from
        // the call.
        const SpriteVertex* v = &sprite.renderData.vertices[0];
        const uint16_t* i = reinterpret_cast<const uint16_t*>(v);
        GetSpriteGeometryPointers(*renderer, v, i);
        EXPECT_EQ(v, nullptr);
        EXPECT_EQ(i, nullptr);
    }
    // The sprite has no indices to draw, yet its renderer still takes bounds from it. A rect 64
    // wide gives a half width of 0.32, which is 100 rect units to one world unit.
    empty.RecomputeLocalBounds();
    EXPECT_EQ(empty.GetLocalAABB(), sprite.CalculateBounds(0, 0));
    EXPECT_NEAR(empty.GetLocalAABB().m_Extent.x, 0.32f, 1e-6f);
    ChannelBindings withNormals;
    withNormals.Bind(kShaderChannelNormal, kVertexCompNormal);
    // The masks differ by 0x2, the normal channel, which is added when the bindings ask for it.
    // Position, colour and texture coordinate are there even with empty bindings, as 0xD shows.
    EXPECT_EQ(GetSpriteChannelMask(withNormals), 0xFu);
    EXPECT_EQ(GetSpriteChannelMask(ChannelBindings()), 0xDu);
}
} // namespace CameraTests
