#pragma once

// A sprite: a rectangle of a texture drawn as a small indexed mesh, with
// its pivot, scale (pixels per unit) and the geometry it is drawn with. How
// sprites are made and filled is up to their owner; the bounds, the outline
// traced from the texture's alpha and the batches read these fields.

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Polygon2D.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/PPtr.h"

static_assert(sizeof(SpriteVertex) == 20, "sprite vertices are 20 bytes: position and uv");

struct SpriteRenderData
{
    PPtr<Texture2D> texture;
    dynamic_array<SpriteVertex> vertices;
    // Three per triangle.
    dynamic_array<uint16_t> indices;
};

// The half thickness of a sprite's bounds.
constexpr float kSpriteBoundsHalfDepth = 0.1f;

struct Sprite
{
    // In texture pixels, from the texture's first pixel row.
    Rectf rect = Rectf(0, 0, 0, 0);
    // The pivot's displacement from the rectangle's centre, in pixels.
    Vector2f offset = Vector2f(0, 0);
    SpriteRenderData renderData;
    float pixelsToUnits = 100.0f;
    // Pixels by which an outline grows beyond the opaque pixels.
    uint32_t extrude = 0;
    // Written by every batch that draws the sprite.
    uint32_t fence = 0;
    uint8_t inUseByRendering = 0;

    SpriteRenderData& GetRenderData() { return renderData; }
    const SpriteRenderData& GetRenderData() const { return renderData; }
    // The sprite's box in sprite space moved by (x, y).
    AABB CalculateBounds(float x = 0.0f, float y = 0.0f) const;
    // The outline of the texture's opaque pixels in sprite units (simplify
    // mode 1); an extrude below 0 takes the sprite's own.
    void GenerateOutline(float detail, int alphaTolerance, bool detectHoles, Polygon2D::Paths& outPaths,
                         int extrude) const;
};

// The integer pixel box of a rectangle; true when the rectangle reaches
// outside the texture (right and top edges may pass it by one pixel). x1
// and y1 are clamped to the texture, x0 and y0 are not.
bool GetSpriteRectPixelBounds(int textureWidth, int textureHeight, const Rectf& rect, int& x0, int& y0, int& x1,
                              int& y1);

// Traces the opaque pixels of the texture's rectangle. Every output is
// optional (null: not wanted). The mesh's indices turn clockwise and its
// texture coordinates are 0; without triangles it keeps what it held. The
// pixel transform is (pixels per unit, x of the pivot, pixels per unit, y
// of the pivot) in texture pixels. An unreadable texture logs an error and
// writes nothing; no texture writes nothing silently.
void GenerateSpriteOutline(PPtr<Texture2D> texture, float pixelsToUnits, const Rectf& rect, const Vector2f& offset,
                           float detail, int alphaTolerance, bool detectHoles, unsigned extrude, int simplifyMode,
                           Polygon2D::Paths* outPaths, dynamic_array<SpriteVertex>* outVertices,
                           dynamic_array<uint16_t>* outIndices, Rectf* outOutlineRect, float* outPixelTransform);
