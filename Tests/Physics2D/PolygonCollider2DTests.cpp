/*
 * Checks how PolygonCollider2D turns outlines into Box2D fixtures: convex pieces for usable
 * outlines, and none, mostly with one logged reason, for the rest. Tests set paths on a fresh
 * collider, read the resulting fixtures back and compare their summed area with that of the
 * outline. The two geometry helpers judge the pieces independently of the collider's own code. Two
 * further tests cover the outline a collider gets by itself, traced from a neighbouring sprite or
 * the default pentagon.
 */
#include <gtest/gtest.h>

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Physics2D/Physics2DTestEnvironment.h"

namespace Physics2DTests
{
namespace
{
// Sums the cross products of neighbouring vertices and halves the result, which is positive for
// counter-clockwise order. For (0,0), (2,0), (0,1) the terms are 0, 2 and 0, giving an area of 1.
float PolygonArea(const b2PolygonShape& polygon)
{
    float area = 0.0f;
    for (int i = 0; i < polygon.m_count; ++i)
    {
        const b2Vec2& a = polygon.m_vertices[i];
        // The remainder joins the last vertex to the first and closes the outline.
        const b2Vec2& b = polygon.m_vertices[(i + 1) % polygon.m_count];
        area += a.x * b.y - a.y * b.x;
    }
    return area * 0.5f;
}

bool IsConvexCounterClockwise(const b2PolygonShape& polygon)
{
    for (int i = 0; i < polygon.m_count; ++i)
    {
        const b2Vec2& a = polygon.m_vertices[i];
        const b2Vec2& b = polygon.m_vertices[(i + 1) % polygon.m_count];
        const b2Vec2& c = polygon.m_vertices[(i + 2) % polygon.m_count];
        // A positive cross product is a left turn. Zero is refused too, so a needless vertex in
        // the middle of a straight edge fails: (1,0) followed by (1,0) gives 0.
        if (b2Cross(b - a, c - b) <= 0.0f)
            return false;
    }
    return true;
}

class PolygonCollider2DTest : public Physics2DTest
{
protected:
    PolygonCollider2D& MakePolygon(const char* name)
    {
        Ardyn::GameObject& g = Make(name, Vector3f(0, 0, 0), "Rigidbody2D", "PolygonCollider2D", nullptr);
        return Get<PolygonCollider2D>(g);
    }
    // Adds up the pieces, so a gap lowers the sum and an overlap raises it. The cast is unchecked
    // and relies on this collider making nothing but polygon shapes.
    static float TotalArea(const PolygonCollider2D& collider)
    {
        float total = 0.0f;
        for (int i = 0; i < collider.GetFixtureCount(); ++i)
            total += PolygonArea(*static_cast<const b2PolygonShape*>(collider.GetFixture(i)->GetShape()));
        return total;
    }
};

TEST_F(PolygonCollider2DTest, OutlinesDecomposeIntoConvexPiecesCoveringTheirArea)
{
    const std::vector<Vector2f> square = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    // Wound the same way as the square around it, so the hole has to be recognised by lying inside
    // and not by its direction.
    const std::vector<Vector2f> hole = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const struct
    {
        const char* name;
        std::vector<std::vector<Vector2f>> paths;
        float area;
        // A concave outline can't be a single convex piece, hence at least 2. For the L, the U and
        // the ring the upper limit is what plain triangulation gives: 6 points make 4 triangles, 8
        // make 6, and a hole adds two, so the ring may have 8.
        int minPieces, maxPieces;
    } cases[] = {
        {"a convex square is one piece", {square}, 16.0f, 1, 1},
        {"a concave L", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, 3.0f, 2, 4},
        {"a clockwise concave U",
         {{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 0}}},
         5.0f,
         2,
         6},
        {"a square with a hole is the ring", {square, hole}, 12.0f, 2, 8},
        {"a star of 16 points",
         {[]
          {
              std::vector<Vector2f> star;
              for (int i = 0; i < 16; ++i)
              {
                  // Points alternate between radius 2 and 1, so the inner ones are concave
                  // corners. The area comes to about 6.123.
                  const float angle = float(i) * 6.2831855f / 16.0f;
                  const float radius = i % 2 == 0 ? 2.0f : 1.0f;
                  star.push_back(Vector2f(radius * std::cos(angle), radius * std::sin(angle)));
              }
              return star;
          }()},
         // 16 triangles from the centre, each with sides 2 and 1 at 22.5 degrees.
         16.0f * 0.5f * 2.0f * 1.0f * std::sin(6.2831855f / 16.0f),
         2,
         16},
    };
    for (const auto& c : cases)
    {
        PolygonCollider2D& collider = MakePolygon(c.name);
        // The count comes first, so that each index passed to SetPath has a slot.
        collider.SetPathCount(int(c.paths.size()));
        for (size_t p = 0; p < c.paths.size(); ++p)
            collider.SetPath(int(p), c.paths[p].data(), int(c.paths[p].size()));
        EXPECT_GE(collider.GetFixtureCount(), c.minPieces) << c.name;
        EXPECT_LE(collider.GetFixtureCount(), c.maxPieces) << c.name;
        for (int i = 0; i < collider.GetFixtureCount(); ++i)
        {
            const b2PolygonShape& piece =
                *static_cast<const b2PolygonShape*>(collider.GetFixture(i)->GetShape());
            // Box2D holds at most 8 vertices in a polygon by default, so larger convex parts have
            // to be split further.
            EXPECT_LE(piece.m_count, 8) << c.name;
            EXPECT_TRUE(IsConvexCounterClockwise(piece)) << c.name << " piece " << i;
            // Of these cases, the ring alone has two paths. The centroid of a convex piece lies
            // within the piece, so one inside the hole would prove that the piece covers part of
            // it.
            if (c.paths.size() == 2)
            {
                // No piece lies inside the hole.
                EXPECT_FALSE(std::fabs(piece.m_centroid.x) < 1.0f && std::fabs(piece.m_centroid.y) < 1.0f)
                    << c.name;
            }
        }
        EXPECT_NEAR(TotalArea(collider), c.area, 1e-3f) << c.name;
    }
}

TEST_F(PolygonCollider2DTest, AColliderAddedBesideASpriteRendererTakesTheSpritesTracedOutline)
{
    // A 32x32 texture, opaque in its left half: at 16 pixels per unit the
    // opaque part lies from x -1 to 0 around the centre pivot.
    Texture2D* texture =
        static_cast<Texture2D*>(Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    ASSERT_TRUE(texture->InitTexture(32, 32, kTexFormatRGBA32, 0, 1));
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pixels[(y * 32 + x) * 4 + 3] = x < 16 ? 255 : 0;
    // InitTexture is not called on this one, so it has no pixels to trace.
    Texture2D* unreadable =
        static_cast<Texture2D*>(Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    unreadable->Reset();
    for (Texture2D* used : {texture, unreadable})
    {
        Sprite sprite;
        sprite.rect = Rectf(0, 0, 32, 32);
        sprite.pixelsToUnits = 16.0f;
        sprite.renderData.texture = PPtr<Texture2D>(used);
        Ardyn::GameObject& g = Make("Sprite", Vector3f(0, 0, 0), "Rigidbody2D", "SpriteRenderer", nullptr);
        // The sprite must be in place before the collider is added, because the collider picks its
        // outline at that moment.
        Get<SpriteRenderer>(g).SetSprite(&sprite);
        EngineLogCapture log;
        PolygonCollider2D& collider = *static_cast<PolygonCollider2D*>(AddComponentForTest(g, "PolygonCollider2D"));
        ASSERT_EQ(collider.GetPaths().GetPathCount(), 1);
        const Polygon2D::Path& path = collider.GetPaths().GetPath(0);
        if (used == unreadable)
        {
            // The sprite renderer's bounds decide instead: the pentagon of
            // radius 1 around the centre.
            EXPECT_EQ(path.size(), 5u);
            // The sprite is 32 / 16 = 2 units wide, which gives the radius of 1. The first point
            // is the top one.
            EXPECT_NEAR(path[0].y, 1.0f, 1e-5f);
            EXPECT_GE(log.Count("could not read texture pixel data"), 1);
            continue;
        }
        float xMin = 1e9f, xMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
        for (const Vector2f& p : path)
        {
            xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x);
            yMin = std::min(yMin, p.y), yMax = std::max(yMax, p.y);
        }
        // Grown by a pixel and a straightening step, clipped to the texture.
        EXPECT_FLOAT_EQ(xMin, -1.0f);
        // The opaque half ends at pixel 16, which is x 0, and two more pixels add 2 / 16 = 0.125.
        // The other three sides already lie on the texture's edge and can't grow past -1 and 1.
        EXPECT_NEAR(xMax, 2.0f / 16.0f, 1e-5f);
        EXPECT_FLOAT_EQ(yMin, -1.0f);
        EXPECT_FLOAT_EQ(yMax, 1.0f);
        // Nearly the area of the bounding box, 1.125 by 2 = 2.25, so the outline is close to a
        // rectangle and not merely as wide as one.
        EXPECT_NEAR(TotalArea(collider), (xMax - xMin) * (yMax - yMin), 0.02f);
    }
    // The textures were not made through Make, so TearDown doesn't know them.
    DestroyObjectImmediate(texture);
    DestroyObjectImmediate(unreadable);
}

TEST_F(PolygonCollider2DTest, TheDefaultPentagonIsOnePieceOfFiveVertices)
{
    // There is no sprite renderer beside this collider, so it keeps its default outline, which is
    // convex and fits in one fixture.
    PolygonCollider2D& collider = MakePolygon("Pentagon");
    ASSERT_EQ(collider.GetPaths().GetPathCount(), 1);
    EXPECT_NEAR(collider.GetPaths().GetPath(0)[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(collider.GetPaths().GetPath(0)[0].y, 1.0f, 1e-6f);
    ASSERT_EQ(collider.GetFixtureCount(), 1);
    EXPECT_EQ(static_cast<const b2PolygonShape*>(collider.GetFixture(0)->GetShape())->m_count, 5);
}

TEST_F(PolygonCollider2DTest, UnusableOutlinesGiveNoFixturesAndReachNoLibraryCheck)
{
    const struct
    {
        const char* name;
        std::vector<Vector2f> points;
        // Tells a faulty outline from one that is merely too short. Two points give no fixture
        // either, but they set no flag and log nothing.
        bool invalid;
        const char* message;
    } cases[] = {
        {"a self-crossing bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, true, "crosses itself"},
        {"collinear points", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, true, "no usable area"},
        {"all points welded", {{0, 0}, {0.001f, 0}, {0, 0.001f}}, true, "no usable area"},
        {"a point too far away", {{0, 0}, {2000000, 0}, {0, 1}}, true, "no usable area"},
        {"two points", {{0, 0}, {1, 0}}, false, nullptr},
    };
    for (const auto& c : cases)
    {
        PolygonCollider2D& collider = MakePolygon(c.name);
        // Started after the collider exists, so it sees the messages of SetPoints alone.
        EngineLogCapture capture;
        collider.SetPoints(c.points.data(), int(c.points.size()));
        // The collider began with the default pentagon and its fixture, so zero also shows that a
        // refused outline removes the old pieces.
        EXPECT_EQ(collider.GetFixtureCount(), 0) << c.name;
        EXPECT_EQ(collider.IsShapeInvalid(), c.invalid) << c.name;
        if (c.message != nullptr)
        {
            EXPECT_EQ(capture.Count(c.message), 1) << c.name;
            // One message in total: an outline is refused with a single reason.
            EXPECT_EQ(capture.EntryCount(), 1) << c.name;
        }
        else
            EXPECT_EQ(capture.EntryCount(), 0) << c.name;
    }
}

// A star of count points (count / 2 spikes) around the origin: concave, not
// crossing itself.
std::vector<Vector2f> Star(int count)
{
    std::vector<Vector2f> points;
    for (int i = 0; i < count; ++i)
    {
        // Calculated in double and rounded once at the end, since with 20000 points the neighbours
        // are just 0.0003 radians apart.
        const double angle = 6.283185307179586 * i / count;
        // An even count keeps outer and inner points alternating across the join of last and
        // first.
        const double radius = i % 2 == 0 ? 10.0 : 9.0;
        points.push_back(Vector2f(float(radius * std::cos(angle)), float(radius * std::sin(angle))));
    }
    return points;
}

TEST_F(PolygonCollider2DTest, OutlinesPastTheDecompositionBoundsAreRefusedWithTheirReason)
{
    // count points on a circle joined every `step`-th: step 1 is a plain
    // polygon, a step near half crosses itself some count² / 4 times.
    auto circle = [](int count, int step) {
        std::vector<Vector2f> points;
        for (int i = 0; i < count; ++i)
        {
            // 1999 and 4000 share no factor, so the walk visits each of the 4000 points once: 0,
            // 1999, 3998, 1997 and so on. Each edge runs almost through the centre and crosses
            // nearly all the others.
            const double angle = 6.283185307179586 * double((i * step) % count) / count;
            points.push_back(Vector2f(float(10 * std::cos(angle)), float(10 * std::sin(angle))));
        }
        return points;
    };
    // Each outline is meant to meet one bound. 20000 points exceed 4096 outright. Both sets of
    // 4000 stay below that, one failing because it crosses itself, and the star, which doesn't,
    // because of its number of pieces.
    const struct
    {
        const char* name;
        std::vector<Vector2f> points;
        const char* message;
    } cases[] = {
        {"a star of 20000 points", Star(20000), "the outline has more than 4096 points"},
        {"4000 points crossing themselves", circle(4000, 1999), "crosses itself"},
        {"a star of 4000 points", Star(4000), "the outline makes more than 1024 convex pieces"},
    };
    for (const auto& c : cases)
    {
        PolygonCollider2D& collider = MakePolygon(c.name);
        EngineLogCapture capture;
        collider.SetPoints(c.points.data(), int(c.points.size()));
        EXPECT_EQ(collider.GetFixtureCount(), 0) << c.name;
        EXPECT_TRUE(collider.IsShapeInvalid()) << c.name;
        EXPECT_EQ(capture.Count(c.message), 1) << c.name;
        EXPECT_EQ(capture.EntryCount(), 1) << c.name;
    }
}

TEST_F(PolygonCollider2DTest, AStarWithinTheBoundsIsCoveredByConvexPieces)
{
    // Triangulating 1000 points gives 998 triangles, so the star stays within 1024 pieces even if
    // none are merged.
    const std::vector<Vector2f> star = Star(1000);
    float area = 0.0f;
    for (size_t i = 0; i < star.size(); ++i)
    {
        const Vector2f& a = star[i];
        const Vector2f& b = star[(i + 1) % star.size()];
        // The expected area is taken from the same rounded points the collider gets. It is about
        // 282.7, which makes the tolerance below about 0.28.
        area += 0.5f * (a.x * b.y - a.y * b.x);
    }
    PolygonCollider2D& collider = MakePolygon("star");
    EngineLogCapture capture;
    collider.SetPoints(star.data(), int(star.size()));
    EXPECT_EQ(capture.EntryCount(), 0);
    // Without a fixture the loop below would check nothing, so the test stops here.
    ASSERT_GT(collider.GetFixtureCount(), 0);
    EXPECT_LE(collider.GetFixtureCount(), 1024);
    for (int i = 0; i < collider.GetFixtureCount(); ++i)
        EXPECT_TRUE(IsConvexCounterClockwise(*static_cast<const b2PolygonShape*>(collider.GetFixture(i)->GetShape())));
    EXPECT_NEAR(TotalArea(collider), area, area * 0.001f);
}
} // namespace
} // namespace Physics2DTests
