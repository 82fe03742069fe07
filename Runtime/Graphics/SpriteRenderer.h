#pragma once

// The renderer of a sprite: its local bounds are the sprite's and it draws
// the sprite's mesh in its colour through the device's dynamic batch, runs
// of sprite renderers of one pass together (at most kSpriteBatchMaxIndices
// indices a batch). The sprite is a plain record its owner keeps alive; it
// is not stored with the renderer.

#include <cstdint>
#include <memory>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RendererBatcher.h"
#include "Runtime/Core/Math/Color.h"

struct Sprite;
struct SpriteVertex;
class RendererPropertyBlock;

// Indices a sprite batch may hold (2048 may, 2049 may not).
constexpr uint32_t kSpriteBatchMaxIndices = 2048;

class SpriteRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(SpriteRenderer, Renderer)

public:
    SpriteRenderer(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void RecomputeLocalBounds() override;
    // A batch of one.
    void Render(int subsetIndex, const ChannelBindings& channels) override;

    Sprite* GetSprite() const { return m_Sprite; }
    void SetSprite(Sprite* sprite);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    // The per-renderer overrides handed to the device with the renderer's
    // batch; null without any.
    const RendererPropertyBlock* GetPropertyBlock() const { return m_PropertyBlock.get(); }
    void SetPropertyBlock(const RendererPropertyBlock* block);

protected:
    ~SpriteRenderer() override;

private:
    Sprite* m_Sprite = nullptr;
    ColorRGBAf m_Color;
    std::unique_ptr<RendererPropertyBlock> m_PropertyBlock;
};

// Index and vertex counts of the renderer's sprite; 0 and 0 without a
// sprite or with an empty index array.
void GetSpriteGeometryCounts(const SpriteRenderer& renderer, int& outIndexCount, int& outVertexCount);
void GetSpriteGeometryPointers(const SpriteRenderer& renderer, const SpriteVertex*& outVertices,
                               const uint16_t*& outIndices);
// r in the lowest byte, then g, b, a; r, g and b go to linear first while
// the linear colour space is active.
uint32_t ConvertSpriteColor(const ColorRGBAf& color);
// Position, colour and first texture coordinate, and the normal and tangent
// when the pass reads them.
uint32_t GetSpriteChannelMask(const ChannelBindings& channels);
// Draws count consecutive sprite-renderer entries as dynamic batches.
void RenderSpritesBatched(const BatchInstance* entries, int count, const ChannelBindings& channels);
void RenderSpriteBatch(const BatchInstance* entries, int count, uint32_t indexTotal, uint32_t vertexTotal,
                       const ChannelBindings& channels);

// Registers the class, its batch routine and the outline generator of the
// 2D polygon colliders.
void InstallSpriteRenderer();
