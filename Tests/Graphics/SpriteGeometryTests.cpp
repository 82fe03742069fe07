/*
 * Checks the step from a sprite's texture rectangle to geometry in sprite units: bounds, pixel
 * boxes, outline paths, the mesh and the paths of a polygon container. The outline tests fill the
 * alpha channel of a fresh texture, run GenerateSpriteOutline or Polygon2D::GenerateFromSprite,
 * and compare the result with coordinates worked out by hand or with a direct SpriteOutline run on
 * the same bytes. The fixtures write through GetRawImageData, so the texture must be initialised
 * and its pixels not yet released. Messages are counted through a CapturedLog, which has to exist
 * before the call under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Graphics/Polygon2D.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteOutline.h"
#include "Tests/Graphics/TextureTestSupport.h"
#include "Tests/Support/CapturedLog.h"

namespace TextureTests
{
namespace
{
// Counted in the captured log: once for a call on a texture without readable pixels, and not at
// all for a null texture or a readable one.
const char* const kUnreadableMessage =
    "Sprite outline generation failed - could not read texture pixel data. Did you forget to make the texture "
    "readable?";

// An RGBA32 texture, transparent but for the opaque box [x0, x1) x [y0, y1).
ObjectPtr<Texture2D> MakeAlphaTexture(int width, int height, int x0, int y0, int x1, int y1)
{
    ObjectPtr<Texture2D> texture = MakeTexture2D();
    // A gtest ASSERT needs a function returning void, so this helper can only EXPECT: a failed
    // InitTexture is reported and the code below still runs.
    EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1));
    uint8_t* pixels = texture->GetRawImageData();
    std::memset(pixels, 0, size_t(width) * height * 4);
    // Nothing checks the box against the texture, so it has to lie within it. With x0 == x1 or y0
    // == y1 the loops write nothing and the texture stays transparent, which the disc test uses as
    // a blank canvas.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            pixels[(size_t(y) * width + x) * 4 + 3] = 255;
    return texture;
}

// The sprite refers to the texture through a PPtr, and callers keep their own ObjectPtr to it
// while the sprite is in use. The offset is not set here and keeps the Sprite's default.
Sprite MakeSprite(Texture2D* texture, const Rectf& rect, float pixelsToUnits = 1.0f)
{
    Sprite sprite;
    sprite.rect = rect;
    sprite.pixelsToUnits = pixelsToUnits;
    sprite.renderData.texture = PPtr<Texture2D>(texture);
    return sprite;
}

// Shoelace sum, positive for a counter-clockwise path with y up. The modulo closes the path from
// its last point to its first, and an empty path gives 0. For (0,0), (1,0), (0,1) the terms are 0,
// 1 and 0, so the area is 0.5.
double SignedArea(const Polygon2D::Path& path)
{
    double area = 0.0;
    for (size_t i = 0; i < path.size(); ++i)
    {
        const Vector2f& a = path[i];
        const Vector2f& b = path[(i + 1) % path.size()];
        area += double(a.x) * b.y - double(a.y) * b.x;
    }
    return area / 2.0;
}
} // namespace

// The extent is half the rectangle over pixels per unit, 64 / 2 / 100 = 0.32, and the centre is
// the negated offset over the same, -32 / 100 = -0.32. The third row starts its rectangle at (5,
// 7) to show that the position inside the texture has no effect.
TEST(SpriteGeometry, BoundsComeFromTheRectangleThePivotAndThePixelsPerUnit)
{
    const struct
    {
        Rectf rect;
        Vector2f offset;
        float pixelsToUnits;
        Vector3f centre, extent;
    } cases[] = {
        {Rectf(0, 0, 64, 32), Vector2f(0, 0), 100.0f, Vector3f(0, 0, 0), Vector3f(0.32f, 0.16f, 0.1f)},
        {Rectf(0, 0, 64, 32), Vector2f(32, 0), 100.0f, Vector3f(-0.32f, 0, 0), Vector3f(0.32f, 0.16f, 0.1f)},
        {Rectf(5, 7, 10, 20), Vector2f(0, -10), 10.0f, Vector3f(0, 1.0f, 0), Vector3f(0.5f, 1.0f, 0.1f)},
    };
    for (const auto& c : cases)
    {
        Sprite sprite;
        sprite.rect = c.rect;
        sprite.offset = c.offset;
        sprite.pixelsToUnits = c.pixelsToUnits;
        const AABB bounds = sprite.CalculateBounds(0.0f, 0.0f);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(bounds.m_Center[axis], c.centre[axis], 1e-6f) << axis;
            EXPECT_NEAR(bounds.m_Extent[axis], c.extent[axis], 1e-6f) << axis;
        }
    }
}

// Low edges round down and high edges round up: x 10.5 with width 20 ends at 30.5 and gives
// 10..31. The high edges are then cut to the texture size, but the low edges may stay negative, so
// code that reads pixels from the box has to cut them itself.
TEST(SpriteGeometry, PixelBoxesRoundOutwardAndReportRectanglesOutsideTheTexture)
{
    const struct
    {
        Rectf rect;
        int x0, y0, x1, y1;
        bool outside;
    } cases[] = {
        {Rectf(10.5f, 3.2f, 20, 10), 10, 3, 31, 14, false},
        {Rectf(0, 0, 64, 64), 0, 0, 64, 64, false},
        // One pixel beyond the right or top edge still counts as inside.
        {Rectf(1, 1, 64, 64), 1, 1, 64, 64, false},
        {Rectf(2, 0, 64, 10), 2, 0, 64, 10, true},
        {Rectf(-0.5f, 4, 8, 8), -1, 4, 8, 12, true},
        {Rectf(4, -3, 8, 8), 4, -3, 12, 5, true},
    };
    for (const auto& c : cases)
    {
        int x0, y0, x1, y1;
        // The result is true when the rectangle leaves the texture. The four outputs are written
        // in that case too, so they are compared for every row.
        EXPECT_EQ(GetSpriteRectPixelBounds(64, 64, c.rect, x0, y0, x1, y1), c.outside) << c.rect.x;
        EXPECT_EQ(x0, c.x0);
        EXPECT_EQ(y0, c.y0);
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(y1, c.y1);
    }
}

TEST(SpriteGeometry, DetailSetsTheSimplificationTolerance)
{
    // A disc: how far it is reduced depends on the tolerance.
    const int size = 64;
    ObjectPtr<Texture2D> texture = MakeAlphaTexture(size, size, 0, 0, 0, 0);
    // A second copy of the disc. Both buffers get the same alpha, so the run through the texture
    // and the direct run below trace identical input.
    std::vector<uint8_t> pixels(size_t(size) * size * 4, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x - 32) * (x - 32) + (y - 32) * (y - 32) <= 24 * 24)
                texture->GetRawImageData()[(size_t(y) * size + x) * 4 + 3] = pixels[(size_t(y) * size + x) * 4 + 3] =
                    255;
    // The tolerance is 1 - detail, so 0.25 gives 0.75, and a detail above 1 is held at tolerance
    // 0. A negative detail is passed on as a negative tolerance, which selects the automatic one.
    const struct
    {
        float detail;
        float tolerance;
    } cases[] = {{0.25f, 0.75f}, {2.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, -1.0f}};
    for (const auto& c : cases)
    {
        Polygon2D::Paths paths;
        // Only the paths are requested; the mesh, rectangle and transform outputs may be null.
        GenerateSpriteOutline(PPtr<Texture2D>(texture.get()), 1.0f, Rectf(0, 0, size, size), Vector2f(0, 0),
                              c.detail, 0, true, 1, kSimplifyVertexRemoval, &paths, nullptr, nullptr, nullptr,
                              nullptr);
        SpriteOutline direct;
        // Extrude 1 in the call above has to match a growth of 1 and an outward move of 1.0 here,
        // otherwise the point counts or positions differ.
        direct.Generate(pixels.data(), size, size, c.tolerance, 0, true, 1, 1.0f, kSimplifyVertexRemoval);
        ASSERT_EQ(paths.size(), 1u) << c.detail;
        ASSERT_EQ(direct.GetPathCount(), 1);
        const dynamic_array<OutlinePoint> expected = direct.GetPath(0);
        ASSERT_EQ(paths[0].size(), expected.size()) << "detail " << c.detail;
        // Pixels map to sprite space around the rectangle's centre.
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_FLOAT_EQ(paths[0][i].x, expected[i].x - 32.0f);
            EXPECT_FLOAT_EQ(paths[0][i].y, expected[i].y - 32.0f);
        }
    }
}

// Three coordinate systems meet here. The opaque box is 8..24 x 8..16 in the texture, and taking
// off the rectangle's origin (4, 4) gives 4..20 x 4..12 in the cut-out. Sprite units are measured
// from the pivot and divided by 4 pixels per unit.
TEST(SpriteGeometry, OutlinesMapToSpriteUnitsWithTheirMeshRectangleAndPixelTransform)
{
    ObjectPtr<Texture2D> texture = MakeAlphaTexture(32, 32, 8, 8, 24, 16);
    Polygon2D::Paths paths;
    dynamic_array<SpriteVertex> vertices;
    dynamic_array<uint16_t> indices;
    Rectf outlineRect;
    float transform[4];
    GenerateSpriteOutline(PPtr<Texture2D>(texture.get()), 4.0f, Rectf(4, 4, 24, 16), Vector2f(2, 0), 1.0f, 0, true,
                          1, kSimplifyVertexRemoval, &paths, &vertices, &indices, &outlineRect, transform);
    // The pivot sits 2 pixels right of the rectangle's centre (16, 12).
    EXPECT_FLOAT_EQ(transform[0], 4.0f);
    // The transform holds scale and pivot for x, then the same for y. The pivot is in texture
    // pixels: 4 + 24 / 2 + 2 = 18 and 4 + 16 / 2 + 0 = 12.
    EXPECT_FLOAT_EQ(transform[1], 18.0f);
    EXPECT_FLOAT_EQ(transform[2], 4.0f);
    EXPECT_FLOAT_EQ(transform[3], 12.0f);
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_GE(paths[0].size(), 4u);
    // The box (4..20, 4..12 in the cut-out) grows by a pixel (its corners
    // cut) and moves out along the normals: 2..22 x 2..14 once rounded.
    float xMin = 1e9f, xMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
    for (const Vector2f& p : paths[0])
    {
        xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y), yMax = std::max(yMax, p.y);
    }
    // In the cut-out the pivot is (18 - 4, 12 - 4) = (14, 8), so x runs from -3 to 2 and y from
    // -1.5 to 1.5.
    EXPECT_FLOAT_EQ(xMin, (2.0f - 14.0f) / 4.0f);
    EXPECT_FLOAT_EQ(xMax, (22.0f - 14.0f) / 4.0f);
    EXPECT_FLOAT_EQ(yMin, (2.0f - 8.0f) / 4.0f);
    EXPECT_FLOAT_EQ(yMax, (14.0f - 8.0f) / 4.0f);
    // In cut-out pixels, from the bounds before rounding: the grown edge at
    // 3 moves out by the normal of the cut corner's ends (22.5 degrees off).
    const float corner = 3.0f - std::cos(3.14159265f / 8.0f);
    // The corner value is about 3 - 0.924 = 2.076, which rounds to the 2 used for the paths above.
    // The box is centred in the 24 x 16 cut-out, so the far edges mirror it at 21.924 and 13.924.
    EXPECT_NEAR(outlineRect.x, corner, 0.01f);
    EXPECT_NEAR(outlineRect.y, corner, 0.01f);
    EXPECT_NEAR(outlineRect.x + outlineRect.width, 24.0f - corner, 0.01f);
    EXPECT_NEAR(outlineRect.y + outlineRect.height, 16.0f - corner, 0.01f);

    // The mesh covers the outline with clockwise triangles and leaves the
    // texture coordinates to the sprite's owner.
    ASSERT_EQ(indices.size() % 3, 0u);
    // An empty index list would pass the check for whole triangles and skip the loop, so it is
    // ruled out separately.
    ASSERT_FALSE(indices.empty());
    double area = 0.0;
    for (size_t t = 0; t < indices.size(); t += 3)
    {
        const Vector3f &a = vertices[indices[t]].pos, &b = vertices[indices[t + 1]].pos, &c = vertices[indices[t + 2]].pos;
        // Cross product of two edges, twice the signed area. Clockwise triangles make it negative,
        // so subtracting it below builds a positive total.
        const double twice = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
        EXPECT_LT(twice, 0.0);
        area -= twice / 2.0;
    }
    // Equal areas mean the triangles neither leave gaps nor overlap. The path itself has to run
    // counter-clockwise, against its triangles, for its signed area to be positive.
    EXPECT_NEAR(area, SignedArea(paths[0]), 1e-5);
    for (const SpriteVertex& v : vertices)
    {
        EXPECT_EQ(v.pos.z, 0.0f);
        EXPECT_EQ(v.uv[0], 0.0f);
        EXPECT_EQ(v.uv[1], 0.0f);
    }
}

TEST(SpriteGeometry, UnreadableTexturesLogAndWriteNothingAndMissingTexturesStaySilent)
{
    ObjectPtr<Texture2D> noPixels = MakeTexture2D();
    ObjectPtr<Texture2D> released = MakeAlphaTexture(16, 16, 0, 0, 16, 16);
    // The second argument gives up the CPU copy of the pixels after the upload, so this texture
    // once had data and can no longer be read.
    released->Apply(false, true);
    ASSERT_EQ(released->GetRawImageData(), nullptr) << "the fixture's pixels are gone";
    const struct
    {
        const char* name;
        Texture2D* texture;
        int messages;
    } cases[] = {{"no pixels", noPixels.get(), 1}, {"released", released.get(), 1}, {"no texture", nullptr, 0}};
    for (const auto& c : cases)
    {
        CapturedLog log;
        // Each output starts with recognisable contents. A call that fails has to leave them
        // alone, so a cleared or resized container shows up in the checks below.
        Polygon2D::Paths paths(2, Polygon2D::Path(size_t(3), Vector2f(1, 2)));
        dynamic_array<SpriteVertex> vertices(size_t(5));
        dynamic_array<uint16_t> indices(size_t(6), uint16_t(1));
        Rectf outlineRect(7, 7, 7, 7);
        float transform[4] = {9, 9, 9, 9};
        GenerateSpriteOutline(PPtr<Texture2D>(c.texture), 1.0f, Rectf(0, 0, 16, 16), Vector2f(0, 0), 0.5f, 0, true,
                              0, kSimplifyVertexRemoval, &paths, &vertices, &indices, &outlineRect, transform);
        EXPECT_EQ(log.Count(kUnreadableMessage), c.messages) << c.name;
        EXPECT_EQ(paths.size(), 2u) << c.name;
        EXPECT_EQ(paths[1].size(), 3u) << c.name;
        EXPECT_EQ(vertices.size(), 5u) << c.name;
        EXPECT_EQ(indices.size(), 6u) << c.name;
        EXPECT_EQ(outlineRect, Rectf(7, 7, 7, 7)) << c.name;
        EXPECT_EQ(transform[1], 9.0f) << c.name;
    }
}

TEST(SpriteGeometry, CompressedTexturesAndRectanglesBelowPixelZeroStayInsideTheirBuffers)
{
    // GetPixels32 writes an 8x8 PVRTC 2-bit level as 16x16 and a 2x2 ETC2
    // one as 4x4; the rectangle below pixel 0 is cut where the texture starts.
    const struct
    {
        int format;
        int size;
        Rectf rect;
    } cases[] = {
        {kTexFormatPVRTC_RGBA2, 8, Rectf(0, 0, 8, 8)},
        {kTexFormatETC2_RGBA8, 2, Rectf(0, 0, 2, 2)},
        {kTexFormatRGBA32, 8, Rectf(-4, -3, 12, 11)},
    };
    for (const auto& c : cases)
    {
        ObjectPtr<Texture2D> texture = MakeTexture2D();
        ASSERT_TRUE(texture->InitTexture(c.size, c.size, c.format, 0, 1));
        // Filled by the stored size, because compressed data does not take 4 bytes per pixel.
        // Width * height * 4 would be the wrong length for those formats.
        std::memset(texture->GetRawImageData(), 0xFF, size_t(texture->GetCompleteImageSize()));
        int w, h;
        texture->GetPixels32Size(0, w, h);
        EXPECT_GE(w, c.size);
        CapturedLog log;
        Polygon2D::Paths paths;
        // For the two compressed formats the test asks only that the call finishes without the
        // message; coordinates are checked for RGBA32 alone.
        GenerateSpriteOutline(PPtr<Texture2D>(texture.get()), 1.0f, c.rect, Vector2f(0, 0), 1.0f, 0, true, 1,
                              kSimplifyVertexRemoval, &paths, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(log.Count(kUnreadableMessage), 0) << c.format;
        if (c.format == kTexFormatRGBA32)
        {
            // Fully opaque: the outline spans the texture, which lies from
            // (-2, -2.5) to (6, 5.5) around the rectangle's centre (2, 2.5).
            ASSERT_EQ(paths.size(), 1u);
            // The cut-out is fully opaque, so growth and the outward move push against its border.
            // Clipping has to hold each point to the limits given above.
            for (const Vector2f& p : paths[0])
            {
                EXPECT_GE(p.x, -2.0f);
                EXPECT_LE(p.x, 6.0f);
                EXPECT_GE(p.y, -2.5f);
                EXPECT_LE(p.y, 5.5f);
            }
        }
    }
}

TEST(Polygon2DPaths, NewContainersAreTheSquareAndEditsKeepToTheirPaths)
{
    Polygon2D polygon;
    ASSERT_EQ(polygon.GetPathCount(), 1);
    // The default square runs clockwise with y up, the opposite of the outlines made from sprites.
    const Vector2f square[4] = {Vector2f(-1, -1), Vector2f(-1, 1), Vector2f(1, 1), Vector2f(1, -1)};
    ASSERT_EQ(polygon.GetPath(0).size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(polygon.GetPath(0)[size_t(i)], square[i]);

    const Vector2f points[3] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1)};
    {
        CapturedLog log;
        polygon.SetPathCount(0);
        polygon.SetPath(0, points, 3);
        ASSERT_EQ(polygon.GetPathCount(), 1) << "index 0 of an empty container makes the path";
        EXPECT_EQ(polygon.GetPath(0).size(), 3u);
        EXPECT_EQ(log.Count("Failed setting path. Index is out of bounds."), 0);
    }
    // Only index 0 may create a path in an empty container. Index 1 is refused as well, with one
    // message and no path added.
    for (int index : {1, -1, 5})
    {
        Polygon2D empty;
        empty.SetPathCount(0);
        CapturedLog log;
        empty.SetPath(index, points, 3);
        EXPECT_EQ(log.Count("Failed setting path. Index is out of bounds."), 1) << index;
        EXPECT_EQ(empty.GetPathCount(), 0) << index;
    }
    // Growing the count keeps path 0 with its 3 points and appends empty paths. Path 2 then takes
    // the first 2 of the 3 points, which gives 3 + 0 + 2 = 5 in total.
    polygon.SetPathCount(3);
    EXPECT_EQ(polygon.GetPath(2).size(), 0u);
    polygon.SetPath(2, points, 2);
    EXPECT_EQ(polygon.GetPath(2)[1], Vector2f(1, 0));
    EXPECT_EQ(polygon.GetTotalPointCount(), 5);

    // SetPoints collapses the three paths to one, and a count of 0 leaves that path empty instead
    // of removing it.
    polygon.SetPoints(points, 0);
    ASSERT_EQ(polygon.GetPathCount(), 1);
    EXPECT_EQ(polygon.GetPath(0).size(), 0u);
    // SetPoints also has to create the path when the container is empty, and that path must carry
    // the physics memory label.
    Polygon2D fresh;
    fresh.SetPathCount(0);
    fresh.SetPoints(points, 3);
    ASSERT_EQ(fresh.GetPathCount(), 1);
    EXPECT_EQ(fresh.GetPath(0).get_label().label, kMemPhysicsId);
}

TEST(Polygon2DPaths, SpriteOutlinesReplaceThePathsMovedByTheOffset)
{
    ObjectPtr<Texture2D> texture = MakeAlphaTexture(32, 32, 8, 8, 24, 24);
    Sprite sprite = MakeSprite(texture.get(), Rectf(0, 0, 32, 32), 16.0f);
    Polygon2D plain, moved;
    plain.GenerateFromSprite(sprite, Vector2f(0, 0), 1.0f, 0, true);
    // The offset is in sprite units and is added after scaling: 0.5 here equals 8 texture pixels
    // at 16 pixels per unit. Points are compared by index, so both runs must also start at the
    // same point.
    moved.GenerateFromSprite(sprite, Vector2f(0.5f, 0), 1.0f, 0, true);
    ASSERT_EQ(plain.GetPathCount(), 1);
    ASSERT_EQ(moved.GetPathCount(), 1);
    ASSERT_EQ(plain.GetPath(0).size(), moved.GetPath(0).size());
    for (size_t i = 0; i < plain.GetPath(0).size(); ++i)
    {
        EXPECT_FLOAT_EQ(moved.GetPath(0)[i].x, plain.GetPath(0)[i].x + 0.5f);
        EXPECT_FLOAT_EQ(moved.GetPath(0)[i].y, plain.GetPath(0)[i].y);
    }
    // Extrude 0 grows by a pixel and the straightening moves out by about
    // one more: texture pixels 6..26 around the pivot at 16.
    float xMin = 1e9f, xMax = -1e9f;
    for (const Vector2f& p : plain.GetPath(0))
        xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x);
    EXPECT_FLOAT_EQ(xMin, -10.0f / 16.0f);
    EXPECT_FLOAT_EQ(xMax, 10.0f / 16.0f);
    EXPECT_GT(SignedArea(plain.GetPath(0)), 0.0);

    ObjectPtr<Texture2D> unreadable = MakeTexture2D();
    Sprite broken = MakeSprite(unreadable.get(), Rectf(0, 0, 8, 8));
    CapturedLog log;
    // plain still holds the path from above, so a count of 0 shows that a failed generation drops
    // the old outline. GenerateSpriteOutline by itself leaves its outputs as they were.
    plain.GenerateFromSprite(broken, Vector2f(0, 0), 1.0f, 0, true);
    EXPECT_EQ(plain.GetPathCount(), 0);
    EXPECT_EQ(log.Count(kUnreadableMessage), 1);
}
} // namespace TextureTests
