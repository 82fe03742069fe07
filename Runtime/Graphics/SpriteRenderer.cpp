/*
 * Draws sprite meshes through the device's dynamic batching and supplies the outline source for
 * polygon colliders. A pass hands its run of entries to the batch routine, which adds up index
 * counts and sends each group that fits to one draw function; a single renderer reaches the same
 * function with a group of one. The counting helper and the draw loop must agree on which entries
 * draw nothing, since the counted totals size the batch. The install function has to run before
 * the batcher and the colliders can reach this code.
 */
#include "Runtime/Graphics/SpriteRenderer.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"

namespace
{
uint8_t ToByte(float value)
{
    // Adding 0.5 rounds to the nearest step, so 0.5 becomes 128. The clamp comes first because a
    // value outside 0 to 1 would not fit the byte.
    return uint8_t(int(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f));
}

const SpriteRenderer* SpriteRendererOf(const BatchInstance& entry)
{
    // Null for a renderer of another kind; the callers treat that as an entry that draws nothing.
    return dynamic_cast<const SpriteRenderer*>(entry.renderer);
}

// Index count of the entry's sprite, 0 for an entry that draws nothing.
uint32_t IndexCountOf(const BatchInstance& entry, uint32_t& outVertexCount)
{
    int indices = 0, vertices = 0;
    if (const SpriteRenderer* renderer = SpriteRendererOf(entry))
        GetSpriteGeometryCounts(*renderer, indices, vertices);
    outVertexCount = uint32_t(vertices);
    return uint32_t(indices);
}

// Returns false and leaves paths untouched when the object has no sprite renderer or the renderer
// has no sprite. True only says that the generator ran, not that it found an outline.
bool GenerateColliderOutline(Ardyn::GameObject& gameObject, Polygon2D& paths, const Vector2f& offset, float detail,
                             int alphaTolerance, bool detectHoles)
{
    Ardyn::Component* component = gameObject.GetComponentOfClass(ClassID::SpriteRenderer);
    Sprite* sprite = component != nullptr ? static_cast<SpriteRenderer*>(component)->GetSprite() : nullptr;
    if (sprite == nullptr)
        return false;
    paths.GenerateFromSprite(*sprite, offset, detail, alphaTolerance, detectHoles);
    return true;
}
} // namespace

// The type passed to the base is the one InstallSpriteRenderer registers the batch routine for.
// White is the default colour.
SpriteRenderer::SpriteRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode, kRendererSprite), m_Color(1.0f, 1.0f, 1.0f, 1.0f)
{
}

// Defined here and not in the header, where RendererPropertyBlock is only declared: the unique_ptr
// needs the complete type to delete it.
SpriteRenderer::~SpriteRenderer() {}

template <class TransferFunction> void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The colour is the only field added to the base's data. The sprite and the property block
    // have to be set again after loading.
    transfer.Transfer(m_Color, "m_Color");
}

void SpriteRenderer::RecomputeLocalBounds()
{
    // Without a sprite the bounds are an empty box at the origin.
    m_LocalAABB = m_Sprite != nullptr ? m_Sprite->CalculateBounds(0.0f, 0.0f)
                                      : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

// Stores the bare pointer without taking ownership. The local bounds come from the sprite, so they
// have to be marked stale or the old sprite's box would stay in use.
void SpriteRenderer::SetSprite(Sprite* sprite)
{
    m_Sprite = sprite;
    SetTransformDirty();
    SetBoundsDirty();
}

// Keeps its own copy, so later changes to the caller's block take effect only when it is set
// again. Null removes the overrides and sets the hash back to 0.
void SpriteRenderer::SetPropertyBlock(const RendererPropertyBlock* block)
{
    m_PropertyBlock.reset(block != nullptr ? new RendererPropertyBlock(*block) : nullptr);
    m_CustomPropertiesHash = block != nullptr ? block->ComputeHash() : 0;
}

// Builds the kind of entry the batcher would pass and draws it directly. The index limit of a
// batch is not applied here.
void SpriteRenderer::Render(int subsetIndex, const ChannelBindings& channels)
{
    BatchInstance entry;
    entry.worldMatrix = GetWorldMatrix();
    entry.renderer = this;
    entry.subsetIndex = subsetIndex;
    entry.matrixFlags = GetTransformType();
    uint32_t vertices = 0;
    const uint32_t indices = IndexCountOf(entry, vertices);
    if (indices > 0)
        RenderSpriteBatch(&entry, 1, indices, vertices, channels);
}

void GetSpriteGeometryCounts(const SpriteRenderer& renderer, int& outIndexCount, int& outVertexCount)
{
    const Sprite* sprite = renderer.GetSprite();
    // Vertices without indices count as nothing to draw, so both counts become 0 together.
    if (sprite == nullptr || sprite->renderData.indices.empty())
    {
        outIndexCount = outVertexCount = 0;
        return;
    }
    outIndexCount = int(sprite->renderData.indices.size());
    outVertexCount = int(sprite->renderData.vertices.size());
}

// The pointers lead into the sprite's own arrays and hold only as long as those are neither
// changed nor freed. Both are null in the cases where the counts are 0.
void GetSpriteGeometryPointers(const SpriteRenderer& renderer, const SpriteVertex*& outVertices,
                               const uint16_t*& outIndices)
{
    const Sprite* sprite = renderer.GetSprite();
    if (sprite == nullptr || sprite->renderData.indices.empty())
    {
        outVertices = nullptr;
        outIndices = nullptr;
        return;
    }
    outVertices = sprite->renderData.vertices.data();
    outIndices = sprite->renderData.indices.data();
}

uint32_t ConvertSpriteColor(const ColorRGBAf& color)
{
    float r = color.r, g = color.g, b = color.b;
    if (IsLinearColorSpace())
    {
        r = SRGBToLinear(r);
        g = SRGBToLinear(g);
        b = SRGBToLinear(b);
    }
    // Alpha is never converted, as it is coverage and not a colour value. Opaque red gives
    // 0xFF0000FF in either colour space.
    return uint32_t(ToByte(r)) | uint32_t(ToByte(g)) << 8 | uint32_t(ToByte(b)) << 16 |
           uint32_t(ToByte(color.a)) << 24;
}

uint32_t GetSpriteChannelMask(const ChannelBindings& channels)
{
    const uint32_t optional = (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent);
    // Only the normal and tangent bits are taken from the pass; other channels it reads are not
    // added to the mask.
    return (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0) |
           (channels.GetSourceMap() & optional);
}

// Draws the entries as one batch. The totals must be the sums of the index and vertex counts of
// these entries, because the batch is opened with them before any mesh is added.
void RenderSpriteBatch(const BatchInstance* entries, int count, uint32_t indexTotal, uint32_t vertexTotal,
                       const ChannelBindings& channels)
{
    GfxDevice& device = GetGfxDevice();
    if (count > 0)
        if (const SpriteRenderer* first = SpriteRendererOf(entries[0]))
            if (const RendererPropertyBlock* block = first->GetPropertyBlock())
                SetRendererProperties(device, *block);
    // Read before drawing so that each sprite can be stamped with the fence inserted at the end.
    // If the batch cannot be opened, the function returns with no sprite stamped and no fence
    // inserted.
    const uint32_t fence = device.GetNextCPUFence();
    if (!device.BeginDynamicBatching(channels, GetSpriteChannelMask(channels), vertexTotal, indexTotal,
                                     kPrimitiveTriangles))
        return;
    for (int i = 0; i < count; ++i)
    {
        const SpriteRenderer* renderer = SpriteRendererOf(entries[i]);
        Sprite* sprite = renderer != nullptr ? renderer->GetSprite() : nullptr;
        if (sprite == nullptr || sprite->renderData.indices.empty())
            continue;
        sprite->fence = fence;
        sprite->inUseByRendering = 1;
        const SpriteRenderData& data = sprite->renderData;
        device.DynamicBatchSprite(&entries[i].worldMatrix, data.vertices.data(), uint32_t(data.vertices.size()),
                                  data.indices.data(), uint32_t(data.indices.size()),
                                  ConvertSpriteColor(renderer->GetColor()));
    }
    device.SetScaleParameter(1.0f);
    // The positions are in world space already.
    device.EndDynamicBatching(0);
    device.InsertCPUFence();
}

// Fills batches greedily in entry order. For index counts 1000, 1000 and 600 the third would make
// 2600, so the first two are drawn together and the third starts the next batch.
void RenderSpritesBatched(const BatchInstance* entries, int count, const ChannelBindings& channels)
{
    int batchStart = 0;
    uint32_t indexTotal = 0, vertexTotal = 0;
    int i = 0;
    while (i < count)
    {
        uint32_t vertices = 0;
        const uint32_t indices = IndexCountOf(entries[i], vertices);
        // An empty entry stays inside the current run; the draw loop skips it, so it does not
        // split a batch.
        if (indices == 0)
        {
            ++i;
            continue;
        }
        if (indexTotal + indices <= kSpriteBatchMaxIndices)
        {
            indexTotal += indices;
            vertexTotal += vertices;
            ++i;
            continue;
        }
        // Reached with no open batch, so the entry alone exceeds the limit. If a batch is open, it
        // is drawn first and this entry comes round again with the totals at 0.
        if (indexTotal == 0)
        {
            // Too large for any batch: drawn alone.
            RenderSpriteBatch(entries + i, 1, indices, vertices, channels);
            batchStart = i + 1;
            ++i;
            continue;
        }
        RenderSpriteBatch(entries + batchStart, i - batchStart, indexTotal, vertexTotal, channels);
        // i is not advanced: the entry that did not fit is looked at again as the first of the new
        // batch.
        batchStart = i;
        indexTotal = vertexTotal = 0;
    }
    // Draws the batch still open at the end. Trailing empty entries fall in its range and are
    // skipped there.
    if (indexTotal > 0)
        RenderSpriteBatch(entries + batchStart, count - batchStart, indexTotal, vertexTotal, channels);
}

void InstallSpriteRenderer()
{
    SpriteRenderer::RegisterKeptClass();
    SetRendererBatchRoutine(kRendererSprite, RenderSpritesBatched);
    SetSpriteRendererOutlineGenerator(GenerateColliderOutline);
}

IMPLEMENT_OBJECT_CLASS(SpriteRenderer)
