/*
 * Computes a sprite's bounds and turns the alpha of its texture rectangle into outline paths and,
 * when wanted, a triangle mesh. GenerateSpriteOutline does the main work: it cuts the rectangle
 * out of the decoded texture, hands the pixels to SpriteOutline and maps the results from cut-out
 * pixels to units around the pivot. Sprite::GenerateOutline feeds it a sprite's own fields, and
 * Polygon2D::GenerateFromSprite goes through that method to replace a polygon's paths. No state is
 * kept between calls; results go to the caller's outputs.
 */
#include "Runtime/Graphics/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Graphics/SpriteOutline.h"

namespace
{
// Caps the growth, in pixels, that a large extrude can ask for.
const unsigned kMaxOutlineGrowth = 32;

// The cut-out and whole-image buffers, freed on every way out.
struct PixelBuffer
{
    // A request for 0 bytes still allocates 4, so an empty cut-out gets a block like any other.
    explicit PixelBuffer(size_t bytes)
        : data(static_cast<uint8_t*>(MallocWithLabel(bytes > 0 ? bytes : 4, 16, kMemDefaultId, kAllocateOptionNone,
                                                     __FILE__, __LINE__)))
    {
    }
    // The label has to be the one the constructor allocated with.
    ~PixelBuffer() { FreeWithLabel(data, kMemDefaultId); }
    // The destructor frees data, so a copy would free the same block twice.
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    uint8_t* data;
};
} // namespace

// The pivot is the origin, so the offset is subtracted from the box around the centre. A 100 pixel
// wide rectangle at 100 pixels per unit with offset.x = 10 runs from -0.5 - 0.1 = -0.6 to 0.5 -
// 0.1 = 0.4.
AABB Sprite::CalculateBounds(float x, float y) const
{
    const float p = pixelsToUnits;
    const float x0 = x - rect.width / (2.0f * p) - offset.x / p;
    const float x1 = x + rect.width / (2.0f * p) - offset.x / p;
    const float y0 = y - rect.height / (2.0f * p) - offset.y / p;
    const float y1 = y + rect.height / (2.0f * p) - offset.y / p;
    // A negative size or scale swaps the edges; sorting them keeps the half sizes below from going
    // negative.
    const Vector3f minimum(std::min(x0, x1), std::min(y0, y1), -kSpriteBoundsHalfDepth);
    const Vector3f maximum(std::max(x0, x1), std::max(y0, y1), kSpriteBoundsHalfDepth);
    return AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

void Sprite::GenerateOutline(float detail, int alphaTolerance, bool detectHoles, Polygon2D::Paths& outPaths,
                             int extrudeOverride) const
{
    // Only a negative override falls back to the sprite's own value; 0 is a real override.
    const unsigned grow = extrudeOverride < 0 ? extrude : unsigned(extrudeOverride);
    GenerateSpriteOutline(renderData.texture, pixelsToUnits, rect, offset, detail, alphaTolerance, detectHoles, grow,
                          kSimplifyVertexRemoval, &outPaths, nullptr, nullptr, nullptr, nullptr);
}

bool GetSpriteRectPixelBounds(int textureWidth, int textureHeight, const Rectf& rect, int& x0, int& y0, int& x1,
                              int& y1)
{
    // Rounding outward keeps partly covered pixels: x = 2.5 with width 4 gives x0 = 2 and x1 =
    // ceil(6.5) = 7.
    x0 = int(std::floor(rect.x));
    y0 = int(std::floor(rect.y));
    x1 = int(std::ceil(rect.x + rect.width));
    y1 = int(std::ceil(rect.y + rect.height));
    // Tested before the clamp, which would hide the overshoot. With a texture 64 wide, x1 = 65
    // passes and is then cut to 64, while 66 counts as outside.
    const bool outside = x0 < 0 || y0 < 0 || x1 > textureWidth + 1 || y1 > textureHeight + 1;
    x1 = std::min(x1, textureWidth);
    y1 = std::min(y1, textureHeight);
    return outside;
}

void GenerateSpriteOutline(PPtr<Texture2D> textureReference, float pixelsToUnits, const Rectf& rect,
                           const Vector2f& offset, float detail, int alphaTolerance, bool detectHoles,
                           unsigned extrude, int simplifyMode, Polygon2D::Paths* outPaths,
                           dynamic_array<SpriteVertex>* outVertices, dynamic_array<uint16_t>* outIndices,
                           Rectf* outOutlineRect, float* outPixelTransform)
{
    Texture2D* texture = textureReference.Resolve();
    if (texture == nullptr)
        return;
    const int textureWidth = texture->GetDataWidth();
    const int textureHeight = texture->GetDataHeight();
    int x0, y0, x1, y1;
    GetSpriteRectPixelBounds(textureWidth, textureHeight, rect, x0, y0, x1, y1);
    // The transform below is that of the whole rectangle; a box that starts
    // below pixel 0 is cut where the texture starts.
    const int unclampedX0 = x0, unclampedY0 = y0;
    const int unclampedW = x1 - x0, unclampedH = y1 - y0;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    // A rectangle wholly outside the texture ends up with a size of 0, so no pixels are copied and
    // no path is traced.
    const int w = std::max(x1 - x0, 0);
    const int h = std::max(y1 - y0, 0);

    // GetPixels32 writes compressed levels at their decode alignment, which
    // can be larger than the texture.
    int imageWidth, imageHeight;
    texture->GetPixels32Size(0, imageWidth, imageHeight);
    PixelBuffer cutOut(size_t(w) * size_t(h) * 4);
    {
        // The full image lives only in this block, so it is freed before the tracing allocates its
        // own buffers.
        PixelBuffer image(size_t(imageWidth) * size_t(imageHeight) * 4);
        if (!texture->GetPixels32(0, image.data))
        {
            ErrorStringWithContext("Sprite outline generation failed - could not read texture pixel data. Did you "
                                   "forget to make the texture readable?",
                                   texture->GetInstanceID());
            return;
        }
        // Source rows are imageWidth apart, cut-out rows w apart: with a decoded width of 8 and x0
        // = 2, texture row 3 is read from pixel 3 * 8 + 2 = 26.
        for (int row = 0; row < h; ++row)
            std::memcpy(cutOut.data + size_t(row) * w * 4,
                        image.data + (size_t(y0 + row) * imageWidth + size_t(x0)) * 4, size_t(w) * 4);
    }

    // Detail and tolerance run in opposite directions: detail 0.75 becomes tolerance 0.25, and 1
    // or more becomes 0. A negative detail passes through unchanged and selects the automatic
    // tolerance.
    const float tolerance = detail >= 0.0f ? 1.0f - std::min(detail, 1.0f) : detail;
    const unsigned growth = extrude == 0 ? 1u : std::min(extrude, kMaxOutlineGrowth);
    SpriteOutline outline;
    // A negative alpha tolerance is raised to 0 first; converted directly it would become a huge
    // unsigned value that no alpha exceeds.
    outline.Generate(cutOut.data, w, h, tolerance, unsigned(std::max(alphaTolerance, 0)), detectHoles, growth, 1.0f,
                     simplifyMode);

    const float p = pixelsToUnits;
    // The pivot in cut-out pixels. A rectangle from x = -2, 10 wide, with no offset has its centre
    // at 5 from its own edge; the 2 columns cut off at the left make cx = 5 - 0 - 2 = 3.
    const float cx = offset.x + float(unclampedW) / 2.0f - (rect.x - float(unclampedX0)) - float(x0 - unclampedX0);
    const float cy = offset.y + float(unclampedH) / 2.0f - (rect.y - float(unclampedY0)) - float(y0 - unclampedY0);
    if (outPixelTransform != nullptr)
    {
        outPixelTransform[0] = p;
        outPixelTransform[1] = cx + rect.x;
        outPixelTransform[2] = p;
        outPixelTransform[3] = cy + rect.y;
    }
    if (outPaths != nullptr)
    {
        outPaths->resize(size_t(outline.GetPathCount()), Polygon2D::Path(kMemDynamicArrayId));
        for (int i = 0; i < outline.GetPathCount(); ++i)
        {
            const dynamic_array<OutlinePoint> points = outline.GetPath(i);
            Polygon2D::Path& path = (*outPaths)[size_t(i)];
            // Paths that survive the resize can still hold points from an earlier call.
            path.clear();
            path.reserve(points.size());
            for (const OutlinePoint& point : points)
                path.push_back(Vector2f((point.x - cx) / p, (point.y - cy) / p));
        }
    }
    if (outVertices != nullptr && outIndices != nullptr)
    {
        dynamic_array<Vector2f> vertices(kMemTempAllocId);
        dynamic_array<uint32_t> indices(kMemTempAllocId);
        outline.Triangulate(vertices, indices);
        // The caller's mesh is cleared only once there are triangles to replace it.
        if (!indices.empty())
        {
            outVertices->clear();
            outIndices->clear();
            // Reversed as a whole, every triangle turns the other way round.
            outIndices->reserve(indices.size());
            // Testing before the decrement lets the unsigned counter reach index 0 without
            // wrapping. Indices 0 1 2, 2 3 0 come out as 0 3 2, 2 1 0.
            for (size_t i = indices.size(); i-- > 0;)
                outIndices->push_back(uint16_t(indices[i]));
            outVertices->reserve(vertices.size());
            for (const Vector2f& v : vertices)
            {
                SpriteVertex vertex;
                vertex.pos = Vector3f((v.x - cx) / p, (v.y - cy) / p, 0.0f);
                vertex.uv[0] = vertex.uv[1] = 0.0f;
                outVertices->push_back(vertex);
            }
        }
    }
    // The rectangle is in cut-out pixels, not units. With no path to bound, it becomes the whole
    // cut-out.
    if (outOutlineRect != nullptr && !outline.GetBounds(*outOutlineRect))
        *outOutlineRect = Rectf(0.0f, 0.0f, float(w), float(h));
}

void Polygon2D::GenerateFromSprite(const Sprite& sprite, const Vector2f& offset, float detail, int alphaTolerance,
                                   bool detectHoles)
{
    // Cleared up front because a missing or unreadable texture returns without touching the paths;
    // the polygon is then left empty.
    m_Paths.clear();
    // Extrude 0 grows the opaque region by one pixel.
    sprite.GenerateOutline(detail, alphaTolerance, detectHoles, m_Paths, 0);
    if (offset.x == 0.0f && offset.y == 0.0f)
        return;
    // The points are already in sprite units here, so the offset is in those units too, not in
    // pixels.
    for (Path& path : m_Paths)
        for (Vector2f& point : path)
            point = point + offset;
}
