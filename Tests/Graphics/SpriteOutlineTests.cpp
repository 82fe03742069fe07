/*
 * Exercises SpriteOutline from RGBA bytes to triangles, and its static simplification steps by
 * themselves. The tracing tests draw into a TestImage and run Generate, which turns alpha into a
 * corner bitmap, traces solid ('+') and hole ('-') paths, then simplifies, rounds and clips them;
 * Triangulate works on the stored result. The simplification tests skip tracing and build an
 * OutlinePath by hand, where referencePoints are the lasting input and points the working copy.
 * Signed area ties the stages together: solids count positive and holes negative, so the sum over
 * the paths is the area the triangles should cover.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Graphics/SpriteOutline.h"

namespace
{
// An RGBA image, transparent until filled.
struct TestImage
{
    TestImage(int width, int height) : w(width), h(height), rgba(size_t(width) * height * 4, 0) {}
    // Sets alpha only, for the half-open box [x0, x1) x [y0, y1), so repeated calls form a union.
    // The box is not checked against the image and has to lie within it.
    void Fill(int x0, int y0, int x1, int y1, uint8_t alpha = 255)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                rgba[(size_t(y) * w + x) * 4 + 3] = alpha;
    }
    // The defaults of no growth and no offset leave the traced shape where the pixels are, so
    // tests can expect exact corners. Vertex removal is used in every run through this helper.
    void Generate(SpriteOutline& outline, float tolerance, unsigned alphaTolerance = 0, bool holes = true,
                  unsigned growth = 0, float offset = 0.0f) const
    {
        outline.Generate(rgba.data(), w, h, tolerance, alphaTolerance, holes, growth, offset, kSimplifyVertexRemoval);
    }
    int w, h;
    std::vector<uint8_t> rgba;
};

// Shoelace sum over the closed path, positive for counter-clockwise with y up. Holes run the other
// way and come out negative, so adding up all paths of an outline gives the net area.
double SignedArea(const dynamic_array<OutlinePoint>& points)
{
    double area = 0.0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[(i + 1) % points.size()];
        area += double(a.x) * b.y - double(a.y) * b.x;
    }
    return area / 2.0;
}

// Two edges that are not neighbours meet strictly inside both.
bool CrossesItself(const dynamic_array<OutlinePoint>& points)
{
    const size_t n = points.size();
    auto cross = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
    // Starting j at i + 2 skips the edge that shares point i + 1. With fewer than four points no
    // pair is left to compare, and the result is false.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j)
        {
            // The first and the last edge share point 0, so they are neighbours too.
            if (i == 0 && j == n - 1)
                continue;
            const OutlinePoint &a = points[i], &b = points[(i + 1) % n];
            const OutlinePoint &c = points[j], &d = points[(j + 1) % n];
            // d1 and d2 tell on which sides of edge ab the points c and d lie, and d3 and d4 the
            // same for a and b against cd. The edges cross when both pairs differ in sign. For
            // (0,0)-(2,2) and (0,2)-(2,0) the values are 4, -4, -4 and 4. Zero counts for neither
            // side, so edges that touch or lie on one line are not reported.
            const double d1 = cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
            const double d2 = cross(b.x - a.x, b.y - a.y, d.x - a.x, d.y - a.y);
            const double d3 = cross(d.x - c.x, d.y - c.y, a.x - c.x, a.y - c.y);
            const double d4 = cross(d.x - c.x, d.y - c.y, b.x - c.x, b.y - c.y);
            if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
                return true;
        }
    return false;
}

// The bounds are passed separately and may be smaller than the points, because ClipPath cuts to
// them. That lets a test put points beyond the limits on purpose.
OutlinePath PathOf(std::initializer_list<Vector2f> points, int type, float xMin, float yMin, float xMax, float yMax)
{
    OutlinePath path;
    path.type = type;
    path.xMin = xMin, path.yMin = yMin, path.xMax = xMax, path.yMax = yMax;
    for (const Vector2f& p : points)
    {
        OutlinePoint point = {};
        point.x = p.x;
        point.y = p.y;
        path.referencePoints.push_back(point);
    }
    // Both lists start equal: ClipPath works on points directly, while SimplifyPath fills points
    // again from referencePoints.
    path.points = path.referencePoints;
    return path;
}

// Compares each axis separately and ignores order and duplicates, so tests pair it with a check of
// the point count.
bool HasPoint(const dynamic_array<OutlinePoint>& points, float x, float y, float tolerance = 1e-4f)
{
    for (const OutlinePoint& p : points)
        if (std::fabs(p.x - x) <= tolerance && std::fabs(p.y - y) <= tolerance)
            return true;
    return false;
}
} // namespace

// Alpha has to be strictly above the tolerance to count as solid, so 200 against 200 gives nothing
// and 201 gives a path. A lone pixel is dropped for its area of 1, while a 2x2 block with area 4
// is kept.
TEST(SpriteOutlineTracing, SmallRegionsAndAlphaAtTheToleranceGiveNoPath)
{
    const struct
    {
        const char* name;
        int x0, y0, x1, y1;
        uint8_t alpha;
        unsigned alphaTolerance;
        int paths;
    } cases[] = {
        {"one opaque pixel (area 1)", 3, 3, 4, 4, 255, 0, 0},
        {"a 2x2 block", 3, 3, 5, 5, 255, 0, 1},
        {"alpha equal to the tolerance", 2, 2, 6, 6, 200, 200, 0},
        {"alpha one above the tolerance", 2, 2, 6, 6, 201, 200, 1},
    };
    for (const auto& c : cases)
    {
        TestImage image(8, 8);
        image.Fill(c.x0, c.y0, c.x1, c.y1, c.alpha);
        SpriteOutline outline;
        image.Generate(outline, 0.0f, c.alphaTolerance);
        EXPECT_EQ(outline.GetPathCount(), c.paths) << c.name;
        // An odd starting value: without paths GetBounds returns false and must not write to the
        // rectangle.
        Rectf bounds(9, 9, 9, 9);
        EXPECT_EQ(outline.GetBounds(bounds), c.paths > 0) << c.name;
        if (c.paths == 0)
        {
            EXPECT_EQ(bounds, Rectf(9, 9, 9, 9)) << c.name;
            dynamic_array<Vector2f> vertices(1, Vector2f(7, 7));
            dynamic_array<uint32_t> indices(1, 5u);
            outline.Triangulate(vertices, indices);
            EXPECT_EQ(vertices.size(), 1u) << c.name << ": untouched without paths";
            EXPECT_EQ(indices.size(), 1u) << c.name;
        }
    }
}

TEST(SpriteOutlineTracing, ABlockTracesOneCounterClockwiseSolidPathOfItsArea)
{
    TestImage image(8, 8);
    image.Fill(3, 3, 5, 5);
    SpriteOutline outline;
    image.Generate(outline, 0.0f);
    ASSERT_EQ(outline.GetPathCount(), 1);
    const OutlinePath& path = outline.GetOutlinePath(0);
    EXPECT_EQ(path.type, '+');
    EXPECT_FLOAT_EQ(path.area, 4.0f);
    EXPECT_GT(SignedArea(path.points), 0.0) << "counter-clockwise with y up";
    Rectf bounds;
    ASSERT_TRUE(outline.GetBounds(bounds));
    // Paths run along pixel corners, not pixel centres. Pixels 3 and 4 span the corners 3 to 5,
    // which gives width 2 and area 2 * 2 = 4.
    EXPECT_EQ(bounds, Rectf(3, 3, 2, 2));
}

TEST(SpriteOutlineTracing, ARingKeepsItsHoleUnlessTheToleranceIsAutomatic)
{
    TestImage image(100, 100);
    image.Fill(10, 10, 90, 90);
    // Transparent again inside: a 20x20 hole, far below a quarter of the image.
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 60; ++x)
            image.rgba[(size_t(y) * 100 + x) * 4 + 3] = 0;
    // The 20x20 hole covers 400 of 10000 pixels, where a quarter would be 2500. The negative
    // tolerance drops it although holes are requested, and the last row drops it because they are
    // not.
    const struct
    {
        float tolerance;
        bool holes;
        int paths;
    } cases[] = {{0.0f, true, 2}, {0.5f, true, 2}, {-1.0f, true, 1}, {0.0f, false, 1}};
    for (const auto& c : cases)
    {
        SpriteOutline outline;
        image.Generate(outline, c.tolerance, 0, c.holes);
        ASSERT_EQ(outline.GetPathCount(), c.paths) << c.tolerance << " holes " << c.holes;
        EXPECT_EQ(outline.GetOutlinePath(0).type, '+');
        if (c.paths == 2)
        {
            // The solid path comes first and its hole after it.
            const OutlinePath& hole = outline.GetOutlinePath(1);
            EXPECT_EQ(hole.type, '-');
            EXPECT_LT(SignedArea(hole.points), 0.0) << "holes run clockwise";
            // The hole spans 40 to 60, and the limits allow one pixel of movement on either side.
            EXPECT_GE(hole.xMin, 39.0f);
            EXPECT_LE(hole.xMax, 61.0f);
        }
    }
}

// Growing a single pixel by one has to give the same corner bitmap as a plus drawn by hand with no
// growth, so the two bitmaps are compared corner by corner.
TEST(SpriteOutlineTracing, GrowthOneTurnsAPixelIntoAPlusOfFive)
{
    TestImage single(7, 7);
    single.Fill(3, 3, 4, 4);
    TestImage plus(7, 7);
    plus.Fill(3, 2, 4, 5);
    plus.Fill(2, 3, 5, 4);
    SpriteOutline grown, drawn;
    single.Generate(grown, 0.0f, 0, true, 1);
    plus.Generate(drawn, 0.0f, 0, true, 0);
    const CornerBitmap& a = grown.GetSolidCorners();
    const CornerBitmap& b = drawn.GetSolidCorners();
    // Seven pixels have eight corners per axis. The sizes are asserted first because the loops
    // below read 8 x 8 corners from both bitmaps.
    ASSERT_EQ(a.GetWidth(), 8);
    ASSERT_EQ(a.GetHeight(), 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(a.Get(x, y), b.Get(x, y)) << x << ", " << y;
    EXPECT_FALSE(a.Get(2, 2)) << "the diagonal neighbours stay transparent";
    // The upright bar and the level bar touch 8 corners each and share the 4 of the middle pixel,
    // so 8 + 8 - 4 = 12. A full 3x3 block would set 16.
    EXPECT_EQ(a.CountSet(), 12);
}

TEST(SpriteOutlineTracing, AStraightenedRectangleKeepsItsCornersMovedOutwardAlongTheirNormals)
{
    TestImage image(16, 12);
    image.Fill(2, 3, 12, 9);
    SpriteOutline outline;
    image.Generate(outline, 0.0f, 0, true, 0, 1.0f);
    ASSERT_EQ(outline.GetPathCount(), 1);
    const dynamic_array<OutlinePoint>& reference = outline.GetOutlinePath(0).referencePoints;
    ASSERT_EQ(reference.size(), 4u);
    // The normal at a right-angled corner is diagonal, so a move of 1 shifts each axis by the
    // square root of 0.5, about 0.707.
    const float d = std::sqrt(0.5f);
    EXPECT_TRUE(HasPoint(reference, 2 - d, 3 - d));
    EXPECT_TRUE(HasPoint(reference, 12 + d, 3 - d));
    EXPECT_TRUE(HasPoint(reference, 12 + d, 9 + d));
    EXPECT_TRUE(HasPoint(reference, 2 - d, 9 + d));
    for (const OutlinePoint& p : reference)
        EXPECT_NEAR(p.normalX * p.normalX + p.normalY * p.normalY, 1.0f, 1e-5f);
    // Rounded and clipped to the image, the outline is the rectangle again
    // grown by the offset.
    const dynamic_array<OutlinePoint>& points = outline.GetOutlinePath(0).points;
    ASSERT_EQ(points.size(), 4u);
    // The corner (2, 3) moves to about (1.29, 2.29) and rounds to (1, 2), and (12, 9) moves to
    // about (12.71, 9.71) and rounds to (13, 10). Both stay inside the 16x12 image, so clipping
    // changes nothing here.
    EXPECT_TRUE(HasPoint(points, 1, 2));
    EXPECT_TRUE(HasPoint(points, 13, 10));
}

TEST(SpriteOutlineTracing, CornerBitmapsIgnoreWritesAndReadClearOutsideThemselves)
{
    CornerBitmap bitmap;
    // An odd width makes row mix-ups visible. Counted row by row, (33, 0) would be bit 33, the
    // same as (0, 1), which is set above; without a check on x the read of (33, 0) would return
    // true.
    bitmap.Resize(33, 2);
    bitmap.Set(32, 0);
    bitmap.Set(0, 1);
    for (const auto& outside : {std::pair{-1, 0}, std::pair{33, 0}, std::pair{0, 2}, std::pair{0, -1}})
    {
        bitmap.Set(outside.first, outside.second);
        EXPECT_FALSE(bitmap.Get(outside.first, outside.second));
    }
    EXPECT_EQ(bitmap.CountSet(), 2);
    EXPECT_EQ(bitmap.FindFirstSet(), 32);
    // Toggling a set corner clears it, so the search moves on to the next one. The index is y *
    // width + x = 33, which shows that rows follow each other without padding.
    bitmap.Toggle(32, 0);
    EXPECT_EQ(bitmap.FindFirstSet(), 33) << "bit (0, 1) is bit 0 of the second row";
}

TEST(SpriteOutlineSimplification, ToleranceZeroStillRemovesOnePointFromFiveOrMore)
{
    // An L: the inner corner is the one point removable along its chord.
    OutlinePath path = PathOf({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, '-', 0, 0, 4, 4);
    SpriteOutline::SimplifyPath(path, 0.0f, kSimplifyVertexRemoval);
    ASSERT_EQ(path.points.size(), 5u);
    EXPECT_FALSE(HasPoint(path.points, 2, 2));
    // The working points start again from the reference on every call.
    SpriteOutline::SimplifyPath(path, 0.0f, kSimplifyVertexRemoval);
    // Had the second call started from the five points left by the first, it could have removed
    // another one.
    EXPECT_EQ(path.points.size(), 5u);
    EXPECT_EQ(path.referencePoints.size(), 6u);
}

TEST(SpriteOutlineSimplification, FourPointsAreNeverReducedButASolidPathOfFourIsClipped)
{
    // Lies beyond the bounds 0..4 on each side. The solid path is pulled in to the bounds, while
    // the hole keeps -0.7 exactly, so SimplifyPath does not round either.
    const float far = 0.7f;
    for (int type : {'+', '-'})
    {
        OutlinePath path = PathOf({{-far, -far}, {4 + far, -far}, {4 + far, 4 + far}, {-far, 4 + far}}, type, 0, 0,
                                  4, 4);
        SpriteOutline::SimplifyPath(path, 1.0f, kSimplifyVertexRemoval);
        ASSERT_EQ(path.points.size(), 4u) << char(type);
        if (type == '+')
        {
            for (const auto& corner : {Vector2f(0, 0), Vector2f(4, 0), Vector2f(4, 4), Vector2f(0, 4)})
                EXPECT_TRUE(HasPoint(path.points, corner.x, corner.y)) << corner.x << ", " << corner.y;
            for (const OutlinePoint& p : path.points)
                EXPECT_EQ(p.normalX, 0.0f) << "clipped points carry only their position";
        }
        else
            EXPECT_TRUE(HasPoint(path.points, -far, -far)) << "holes are not clipped";
    }
}

TEST(SpriteOutlineSimplification, ClippingCutsAcrossCornersWithTheLinesIntersections)
{
    // A triangle whose tip lies beyond xMax = 4: the tip becomes two points.
    OutlinePath path = PathOf({{0, 0}, {6, 2}, {0, 4}}, '+', 0, 0, 4, 4);
    SpriteOutline::ClipPath(path);
    ASSERT_EQ(path.points.size(), 4u);
    // The edge from (0, 0) to (6, 2) reaches x = 4 at y = 2 * 4 / 6, about 1.33, and the edge from
    // (6, 2) to (0, 4) mirrors it at about 2.67. The two points at x = 0 lie on the bounds and are
    // kept, which makes four.
    EXPECT_TRUE(HasPoint(path.points, 4, 4.0f / 3.0f));
    EXPECT_TRUE(HasPoint(path.points, 4, 4.0f - 4.0f / 3.0f));
}

TEST(SpriteOutlineSimplification, TheAutomaticToleranceFollowsPointsAndArea)
{
    const auto pathOf = [](int type, int points) {
        OutlinePath path;
        path.type = type;
        path.referencePoints.resize(size_t(points), OutlinePoint{});
        return path;
    };
    const float factor = SpriteOutline::kAutoToleranceFactor;
    uint32_t bits;
    // Compared bit for bit, because a comparison with a margin would accept a slightly different
    // constant. memcpy reads the bits without breaking the aliasing rules.
    std::memcpy(&bits, &factor, 4);
    EXPECT_EQ(bits, 0x39D55555u);
    std::vector<OutlinePath> one;
    one.push_back(pathOf('+', 102));
    // The tolerance is 1 - factor * area / count, where a solid path of n points adds n - 2 to the
    // count. With 102 points that is 100, and a factor of about 0.000407 gives 1 - 4.07 / 100,
    // about 0.959.
    EXPECT_NEAR(SpriteOutline::ComputeAutoTolerance(one, factor, 10000.0f), 0.959f, 0.0005f);
    // A hole adds 2 whatever its points and takes its area off.
    std::vector<OutlinePath> withHole = one;
    // The count becomes 100 + 2 = 102, and the caller passes the area with the hole's 1000 already
    // taken off.
    withHole.push_back(pathOf('-', 50));
    EXPECT_NEAR(SpriteOutline::ComputeAutoTolerance(withHole, factor, 10000.0f - 1000.0f),
                1.0f - factor * 9000.0f / 102.0f, 1e-6f);
    // The result is held within 0 and 1, so a huge area ends at 0 and a negative one at 1.
    EXPECT_EQ(SpriteOutline::ComputeAutoTolerance(one, factor, 1e9f), 0.0f);
    EXPECT_EQ(SpriteOutline::ComputeAutoTolerance(one, factor, -1e9f), 1.0f);
}

TEST(SpriteOutlineSimplification, TheSplitMethodKeepsTheFarthestPairAndTheLargestSplits)
{
    OutlinePath path;
    // The path's bounds are not filled in here, so it has to be a hole, which SimplifyPath does
    // not clip.
    path.type = '-';
    const int n = 20;
    for (int i = 0; i < n; ++i)
    {
        OutlinePoint p = {};
        // Twenty points on a circle of radius 10, with point 7 pushed out to 15. It is then about
        // 22.4 from point 0, farther than the opposite point 10 at distance 20.
        const float angle = 6.2831853f * float(i) / float(n);
        p.x = 10.0f * std::cos(angle) * (i == 7 ? 1.5f : 1.0f);
        p.y = 10.0f * std::sin(angle) * (i == 7 ? 1.5f : 1.0f);
        path.referencePoints.push_back(p);
    }
    // Target 20 * (1 - 0.85) = 3: the farthest pair and two splits.
    SpriteOutline::SimplifyPath(path, 0.85f, 0);
    EXPECT_LE(path.points.size(), 4u);
    EXPECT_GE(path.points.size(), 3u);
    EXPECT_TRUE(HasPoint(path.points, path.referencePoints[7].x, path.referencePoints[7].y))
        << "the point farthest from the first is kept";
}

TEST(SpriteOutlineSimplification, RandomBlobsSimplifyWithoutCrossingsAndTriangulateToTheirArea)
{
    // The fixed seed makes runs repeatable with one standard library. The distributions are not
    // specified bit for bit, so another library may draw other blobs; the checks below hold for
    // any shape and do not rely on exact counts.
    std::mt19937 random(20261217u);
    int singlePaths = 0;
    for (int blob = 0; blob < 32; ++blob)
    {
        TestImage image(48, 48);
        // A union of discs and boxes, some touching the image's edges; every
        // fourth blob is one disc.
        std::uniform_int_distribution<int> coordinate(0, 47), radius(3, 12);
        // Shape 0 is a disc, so a single shape is a disc as well. Odd shapes are boxes about half
        // as high as they are wide: r = 7 gives 15 x 7 pixels.
        const int shapes = blob % 4 == 0 ? 1 : 5;
        for (int shape = 0; shape < shapes; ++shape)
        {
            const int cx = coordinate(random), cy = coordinate(random), r = radius(random);
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x)
                    if ((shape % 2 == 0 && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) ||
                        (shape % 2 == 1 && std::abs(x - cx) <= r && std::abs(y - cy) <= r / 2))
                        image.rgba[(size_t(y) * 48 + x) * 4 + 3] = 255;
        }
        for (float tolerance : {0.0f, 0.6f, -1.0f})
        {
            SpriteOutline outline;
            image.Generate(outline, tolerance, 0, true, 1, 1.0f);
            double outlineArea = 0.0;
            for (int i = 0; i < outline.GetPathCount(); ++i)
            {
                const dynamic_array<OutlinePoint> points = outline.GetPath(i);
                EXPECT_FALSE(CrossesItself(points)) << "blob " << blob << " tolerance " << tolerance << " path " << i;
                // Holes subtract here, so the sum is the area the triangles should cover when no
                // outlines overlap.
                outlineArea += SignedArea(points);
            }
            dynamic_array<Vector2f> vertices;
            dynamic_array<uint32_t> indices;
            outline.Triangulate(vertices, indices);
            // An outline without paths leaves the empty arrays alone, so there is nothing more to
            // compare.
            if (outline.GetPathCount() == 0)
                continue;
            ASSERT_EQ(indices.size() % 3, 0u);
            double triangleArea = 0.0;
            for (size_t t = 0; t < indices.size(); t += 3)
            {
                const Vector2f &a = vertices[indices[t]], &b = vertices[indices[t + 1]], &c = vertices[indices[t + 2]];
                const double area = ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x)) / 2.0;
                // Zero is accepted, so a flat triangle passes, but a clockwise one fails. The
                // sprite mesh uses the opposite winding.
                EXPECT_GE(area, 0.0) << "counter-clockwise triangles";
                triangleArea += area;
            }
            // Outlines moved outward can overlap each other, where the
            // triangles cover the overlap once.
            singlePaths += outline.GetPathCount() == 1 ? 1 : 0;
            if (outline.GetPathCount() == 1)
                EXPECT_NEAR(triangleArea, outlineArea, 1e-3) << "blob " << blob << " tolerance " << tolerance;
            else
                EXPECT_LE(triangleArea, outlineArea + 1e-3) << "blob " << blob << " tolerance " << tolerance;
            // The outward move yields fractions, so whole coordinates show that rounding came
            // before the triangulation.
            for (const Vector2f& v : vertices)
            {
                EXPECT_EQ(v.x, std::floor(v.x));
                EXPECT_EQ(v.y, std::floor(v.y));
            }
        }
    }
    // Eight of the 32 blobs are single discs, each run with three tolerances, so up to 24 exact
    // comparisons come from them. Without this limit the test could pass with only the weaker
    // check applied.
    EXPECT_GT(singlePaths, 8) << "the area check ran";
}

TEST(SpriteOutlineSimplification, ARingTriangulatesToItsOutlineLessItsHole)
{
    TestImage image(40, 40);
    image.Fill(4, 4, 36, 36);
    for (int y = 14; y < 26; ++y)
        for (int x = 14; x < 26; ++x)
            image.rgba[(size_t(y) * 40 + x) * 4 + 3] = 0;
    SpriteOutline outline;
    image.Generate(outline, 0.0f, 0, true, 1, 1.0f);
    ASSERT_EQ(outline.GetPathCount(), 2);
    // The hole's area is negative, so adding it subtracts the hole from the outer path.
    const double expected = SignedArea(outline.GetPath(0)) + SignedArea(outline.GetPath(1));
    dynamic_array<Vector2f> vertices;
    dynamic_array<uint32_t> indices;
    outline.Triangulate(vertices, indices);
    double area = 0.0;
    for (size_t t = 0; t < indices.size(); t += 3)
    {
        const Vector2f &a = vertices[indices[t]], &b = vertices[indices[t + 1]], &c = vertices[indices[t + 2]];
        area += ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x)) / 2.0;
        // No triangle lies in the hole.
        const float cx = (a.x + b.x + c.x) / 3.0f, cy = (a.y + b.y + c.y) / 3.0f;
        // The hole spans 14 to 26. The box checked here is three pixels smaller on each side,
        // which leaves room for the growth and the outward move. Only the triangle's centre is
        // tested, and the area check below catches triangles that reach into the hole from
        // outside.
        EXPECT_FALSE(cx > 17 && cx < 23 && cy > 17 && cy < 23) << cx << ", " << cy;
    }
    EXPECT_NEAR(area, expected, 1e-3);
    EXPECT_LT(area, SignedArea(outline.GetPath(0)));
}

TEST(SpriteOutlineSimplification, NearlyCollinearPointsLeaveTheReturnedPath)
{
    dynamic_array<OutlinePoint> points;
    // The point (1, 0) lies between its neighbours in the list. The point (0, 1) comes last and
    // lies between (0, 2) and the first point, so it goes only if the check wraps around.
    for (const Vector2f& p : {Vector2f(0, 0), Vector2f(1, 0), Vector2f(2, 0), Vector2f(2, 2), Vector2f(0, 2),
                              Vector2f(0, 1)})
    {
        OutlinePoint point = {};
        point.x = p.x, point.y = p.y;
        points.push_back(point);
    }
    SpriteOutline::RemoveCollinearPoints(points);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FALSE(HasPoint(points, 1, 0));
    EXPECT_FALSE(HasPoint(points, 0, 1));
}
