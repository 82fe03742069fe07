// Text layout over a fixed font built in memory: every character 10 wide and
// 12 high (the space 5, 'j' 7.5), lines 12 apart, so each expected quad and
// bound is plain arithmetic.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "Runtime/Text/TextFormatter.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Text/TextTestSupport.h"

using namespace TextTests;

namespace
{
std::vector<uint16_t> Utf16(const std::string& text)
{
    return std::vector<uint16_t>(text.begin(), text.end());
}

struct Laid
{
    dynamic_array<UIVertex> vertices{kMemTempAllocId};
    std::vector<std::vector<uint16_t>> indices;
    std::vector<Vector2f> cursors;
    std::vector<int> lineStarts;
    Rectf bounds;
    int count = 0;
    bool complete = false;

    // The upper left corner of character i's quad.
    Vector2f Corner(int i) const
    {
        const Vector3f& p = vertices[4 * size_t(i)].position;
        return Vector2f(p.x, p.y);
    }
};

Laid Lay(Font& font, const std::string& text, float width, int alignment = 0, bool richText = false,
         bool pixelCorrect = true, float tabSize = 40)
{
    std::vector<uint16_t> units = Utf16(text);
    Laid laid;
    laid.vertices.reserve(4 * (units.size() + 1));
    TextFormatter formatter(units.data(), int(units.size()), font, ColorRGBA32(255, 255, 255, 255), 0, width,
                            FLT_MAX, richText, 0, 1.0f, alignment, tabSize, pixelCorrect, 1.0f, laid.vertices);
    formatter.Prepare();
    laid.complete = formatter.Layout();
    laid.bounds = formatter.GetBounds();
    laid.count = formatter.GetCharacterCount();
    for (int m = 0; m < formatter.GetMaterialCount(); ++m)
    {
        const dynamic_array<uint16_t>& list = formatter.GetIndices(m);
        laid.indices.emplace_back(list.begin(), list.end());
    }
    for (const Vector2f& cursor : formatter.GetCursorPositions())
        laid.cursors.push_back(cursor);
    for (int start : formatter.GetLineStarts())
        laid.lineStarts.push_back(start);
    return laid;
}

void ExpectRect(const Rectf& expected, const Rectf& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.width, actual.width);
    EXPECT_FLOAT_EQ(expected.height, actual.height);
}

class TextLayout : public ::testing::Test
{
protected:
    ObjectPtr<Font> m_Font = MakeGridFont();
};
} // namespace

TEST_F(TextLayout, TheTable)
{
    struct Case
    {
        const char* text;
        float width;
        int alignment;
        std::vector<int> lineStarts;
        Rectf bounds;
        // Upper left corners of chosen quads: index, x, y.
        std::vector<std::vector<float>> corners;
    };
    const Case cases[] = {
        // One collapsed quad for the line end, one line high.
        {"", 0, 0, {0}, Rectf(0, 0, 0, 12), {{0, 0, 0}}},
        {"AB", 0, 0, {0}, Rectf(0, 0, 20, 12), {{0, 0, 0}, {1, 10, 0}, {2, 20, 0}}},
        {"A\nB", 0, 0, {0, 2}, Rectf(0, 0, 10, 24), {{2, 0, 12}}},
        // A word longer than the width breaks before the overflowing character.
        {"ABCDEFG", 35, 0, {0, 3, 6}, Rectf(0, 0, 30, 36), {{2, 20, 0}, {3, 0, 12}, {6, 0, 24}}},
        // A wrapped word moves to the next line whole.
        // (The widest line counts the first line up to the word after its
        // space.)
        {"AB CDE", 45, 0, {0, 3}, Rectf(0, 0, 30, 24), {{3, 0, 12}, {5, 20, 12}}},
        // The tab reaching past the width starts a line with the pen at one tab.
        {"ABCDE\tF", 60, 0, {0, 6}, Rectf(0, 0, 50, 24), {{4, 40, 0}, {6, 40, 12}}},
        {"A\tB", 100, 0, {0}, Rectf(0, 0, 50, 12), {{2, 40, 0}}},
        // Trailing spaces of a wrapped line are not part of its width.
        {"AB  CD", 35, 1, {0, 4}, Rectf(-15, 0, 30, 24), {{0, -10, 0}, {1, 0, 0}, {4, -10, 12}}},
        {"AB  CD", 35, 2, {0, 4}, Rectf(-30, 0, 30, 24), {{0, -20, 0}, {4, -20, 12}}},
        {"ABC", 0, 1, {0}, Rectf(-15, 0, 30, 12), {{0, -15, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Laid laid = Lay(*m_Font, c.text, c.width, c.alignment);
        EXPECT_TRUE(laid.complete);
        EXPECT_EQ(c.lineStarts, laid.lineStarts);
        ExpectRect(c.bounds, laid.bounds);
        for (const std::vector<float>& corner : c.corners)
        {
            const Vector2f at = laid.Corner(int(corner[0]));
            EXPECT_FLOAT_EQ(corner[1], at.x) << "index " << corner[0];
            EXPECT_FLOAT_EQ(corner[2], at.y) << "index " << corner[0];
        }
    }
}

TEST_F(TextLayout, EmptyTextHasOneCollapsedQuadAndNoTriangles)
{
    Laid laid = Lay(*m_Font, "", 0);
    ASSERT_EQ(4u, laid.vertices.size());
    for (int v = 1; v < 4; ++v)
        EXPECT_EQ(laid.vertices[0].position, laid.vertices[size_t(v)].position);
    ASSERT_EQ(1u, laid.indices.size());
    EXPECT_TRUE(laid.indices[0].empty());
    ASSERT_EQ(1u, laid.cursors.size());
    EXPECT_EQ(Vector2f(0, 0), laid.cursors[0]);
}

TEST_F(TextLayout, GlyphsGetTwoTrianglesAndSpacesNone)
{
    Laid laid = Lay(*m_Font, "A B", 0);
    ASSERT_EQ(16u, laid.vertices.size());
    const std::vector<uint16_t> expected = {1, 2, 0, 2, 3, 0, 9, 10, 8, 10, 11, 8};
    EXPECT_EQ(expected, laid.indices[0]);
    // Quad corners: upper left, upper right, lower right, lower left.
    EXPECT_EQ(Vector3f(15, 0, 0), laid.vertices[8].position);
    EXPECT_EQ(Vector3f(25, 0, 0), laid.vertices[9].position);
    EXPECT_EQ(Vector3f(25, 12, 0), laid.vertices[10].position);
    EXPECT_EQ(Vector3f(15, 12, 0), laid.vertices[11].position);
    EXPECT_EQ(Vector2f(15, 0), laid.cursors[2]);
    EXPECT_EQ(Vector2f(25, 0), laid.cursors[3]);
}

TEST_F(TextLayout, AMaterialPastTheEighthWarnsAndDrawsWithTheFirst)
{
    EngineLogCapture log;
    Laid laid = Lay(*m_Font, "<material=9>A</material>", 0, 0, true);
    EXPECT_EQ(1, log.Count("Only 8 materials are allowed per TextMesh."));
    ASSERT_EQ(1u, laid.indices.size());
    // The tag's characters are collapsed; only 'A' (index 12) draws.
    const std::vector<uint16_t> expected = {49, 50, 48, 50, 51, 48};
    EXPECT_EQ(expected, laid.indices[0]);
    EXPECT_EQ(Vector2f(0, 0), laid.Corner(12));
}

TEST_F(TextLayout, MaterialTagsFillTheirOwnTriangleLists)
{
    Laid laid = Lay(*m_Font, "A<material=2>B</material>", 0, 0, true);
    ASSERT_EQ(3u, laid.indices.size());
    EXPECT_EQ(6u, laid.indices[0].size());
    EXPECT_TRUE(laid.indices[1].empty());
    ASSERT_EQ(6u, laid.indices[2].size());
    EXPECT_EQ(4 * 13, int(laid.indices[2][2]));
    EXPECT_EQ(Vector2f(10, 0), laid.Corner(13));
}

TEST_F(TextLayout, ColourTagsColourTheirCharacters)
{
    Laid laid = Lay(*m_Font, "A<color=#00ff00>B</color>C", 0, 0, true);
    EXPECT_EQ(255, laid.vertices[0].color.r);
    const UIVertex& b = laid.vertices[4 * 16];
    EXPECT_EQ(0, b.color.r);
    EXPECT_EQ(255, b.color.g);
    EXPECT_EQ(Vector2f(10, 0), laid.Corner(16));
    EXPECT_EQ(255, laid.vertices[4 * 25].color.r);
    EXPECT_EQ(Vector2f(20, 0), laid.Corner(25));
}

TEST_F(TextLayout, PixelCorrectRoundsEachPositionHalfUp)
{
    // 'j': advance 7.5, quad from x - 2.5 and y - 0.4, 6.6 wide.
    Laid exact = Lay(*m_Font, "jj", 0, 0, false, false);
    EXPECT_FLOAT_EQ(-2.5f, exact.Corner(0).x);
    EXPECT_FLOAT_EQ(-0.4f, exact.Corner(0).y);
    EXPECT_FLOAT_EQ(5.0f, exact.Corner(1).x);
    EXPECT_FLOAT_EQ(7.5f, exact.cursors[1].x);

    // floor(v + 0.5): -2.5 → -2 (not -3), 0.4 → 0, 6.6 → 7, 7.5 → 8.
    Laid rounded = Lay(*m_Font, "jj", 0);
    EXPECT_FLOAT_EQ(-2.0f, rounded.Corner(0).x);
    EXPECT_FLOAT_EQ(0.0f, rounded.Corner(0).y);
    EXPECT_FLOAT_EQ(5.0f, rounded.vertices[1].position.x);
    EXPECT_FLOAT_EQ(8.0f, rounded.cursors[1].x);
    EXPECT_FLOAT_EQ(6.0f, rounded.Corner(1).x);
}

TEST_F(TextLayout, KerningPairsMoveTheNextCharacter)
{
    m_Font->m_KerningValues.push_back(KerningPair(std::make_pair(uint16_t('A'), uint16_t('V')), -3.0f));
    m_Font->m_KerningValues.push_back(KerningPair(std::make_pair(uint16_t('V'), uint16_t('A')), 2.0f));
    Laid laid = Lay(*m_Font, "AVAB", 0);
    EXPECT_FLOAT_EQ(7.0f, laid.Corner(1).x);
    EXPECT_FLOAT_EQ(19.0f, laid.Corner(2).x);
    // No pair for A, B.
    EXPECT_FLOAT_EQ(29.0f, laid.Corner(3).x);
    // The line's width is the sum of the advances: kerning moves the pen only.
    ExpectRect(Rectf(0, 0, 40, 12), laid.bounds);
}

TEST_F(TextLayout, AnInlineImageTakesTheTagsLastQuad)
{
    // A square image: ascent 8 high and wide, its texture rectangle as uvs.
    Laid laid = Lay(*m_Font, "A<quad x=0.25 y=0.5 width=0.5 height=0.5>B", 0, 0, true);
    const int last = int(std::string("A<quad x=0.25 y=0.5 width=0.5 height=0.5>").size()) - 1;
    const UIVertex* quad = &laid.vertices[4 * size_t(last)];
    EXPECT_EQ(Vector3f(10, 0, 0), quad[0].position);
    EXPECT_EQ(Vector3f(18, 0, 0), quad[1].position);
    EXPECT_EQ(Vector3f(18, 8, 0), quad[2].position);
    EXPECT_EQ(Vector2f(0.25f, 1.0f), quad[0].uv);
    EXPECT_EQ(Vector2f(0.75f, 0.5f), quad[2].uv);
    EXPECT_EQ(18u, laid.indices[0].size());
    // The pen moved past the image.
    EXPECT_EQ(Vector2f(18, 0), laid.Corner(last + 1));
}

TEST_F(TextLayout, TextPastTheIndexLimitLaysOutItsFirstCharactersOnly)
{
    const std::string text(20000, 'A');
    Laid laid = Lay(*m_Font, text, 0);
    EXPECT_EQ(int(TextFormatter::kMaxCharacters), laid.count);
    EXPECT_EQ(4u * (TextFormatter::kMaxCharacters + 1), laid.vertices.size());
    EXPECT_LT(laid.vertices.size(), 65536u);
    EXPECT_EQ(size_t(TextFormatter::kMaxCharacters) + 1, laid.cursors.size());
}

TEST_F(TextLayout, AWordPastTheHeightIsDroppedWithItsTriangles)
{
    const std::vector<uint16_t> text = Utf16("AB CD");
    dynamic_array<UIVertex> vertices(kMemTempAllocId);
    vertices.reserve(4 * (text.size() + 1));
    TextFormatter formatter(text.data(), int(text.size()), *m_Font, ColorRGBA32(255, 255, 255, 255), 0, 25, 12,
                            false, 0, 1.0f, 0, 40, true, 1.0f, vertices);
    EXPECT_TRUE(formatter.Prepare());
    EXPECT_FALSE(formatter.Layout());
    // "AB " stays; "C" (and the rest) went.
    EXPECT_EQ(12u, vertices.size());
    const std::vector<uint16_t> expected = {1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4};
    const dynamic_array<uint16_t>& indices = formatter.GetIndices(0);
    EXPECT_EQ(expected, std::vector<uint16_t>(indices.begin(), indices.end()));
}
