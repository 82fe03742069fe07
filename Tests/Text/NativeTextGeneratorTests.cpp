// The scripts' text generator: fit modes, anchors and pivots, and the
// result's y-up carets and lines, over the in-memory fixed font and a
// dynamic DejaVu Sans.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Text/NativeTextGenerator.h"
#include "Tests/Text/TextTestSupport.h"

using namespace TextTests;

namespace
{
const ColorRGBA32 kWhite(255, 255, 255, 255);

// Reduces a result to its vertex positions, in order, so that two generators compare equal when
// their layouts match, whatever their uv coordinates are.
std::vector<Vector3f> Positions(const NativeTextGenerator& generator)
{
    std::vector<Vector3f> out;
    for (const UIVertex& vertex : generator.m_Vertices)
        out.push_back(vertex.position);
    return out;
}
} // namespace

TEST(NativeTextGenerator, ANullFontGivesNoResult)
{
    NativeTextGenerator generator;
    // Populate has to cope with a null font by itself; the outcome is reported through m_Valid
    // alone.
    generator.Populate("text", nullptr, kWhite, 0, 0, false, kFitNone, 0, Vector2f(100, 100), Vector2f(0, 1));
    EXPECT_FALSE(generator.m_Valid);
}

TEST(NativeTextGenerator, FittingToTheTextGivesItsRoundedSizeAndCaretsFromTheTopLeft)
{
    ObjectPtr<Font> font = MakeGridFont();
    NativeTextGenerator generator;
    generator.Populate("AB\nCDE", font.get(), kWhite, 0, 0, false, kFitToText, 0, Vector2f(5, 5), Vector2f(0, 1));
    ASSERT_TRUE(generator.m_Valid);
    EXPECT_EQ(Vector2f(30, 24), generator.m_Extents);
    // Five letters and the line break make six records; the seventh is the caret after the end.
    ASSERT_EQ(7u, generator.m_Characters.size());
    EXPECT_EQ(Vector2f(0, 0), generator.m_Characters[0].cursorPos);
    EXPECT_EQ(10.0f, generator.m_Characters[0].charWidth);
    // The second line is below: y goes up in the result.
    EXPECT_EQ(Vector2f(0, -12), generator.m_Characters[3].cursorPos);
    ASSERT_EQ(2u, generator.m_Lines.size());
    EXPECT_EQ(0, generator.m_Lines[0].startCharIdx);
    EXPECT_EQ(3, generator.m_Lines[1].startCharIdx);
    EXPECT_EQ(12, generator.m_Lines[1].height);
    // Four vertices for each of the seven records, including the line break and the end caret.
    EXPECT_EQ(28, generator.m_VertexCount);
    // 'A' hangs down from the pen: its quad's bottom is at y = -12.
    EXPECT_EQ(Vector3f(0, 0, 0), generator.m_Vertices[0].position);
    // Vertices 0 and 2 are opposite corners of the quad.
    EXPECT_EQ(Vector3f(10, -12, 0), generator.m_Vertices[2].position);
}

TEST(NativeTextGenerator, TheAnchorAndPivotPlaceTheTextInItsBox)
{
    ObjectPtr<Font> font = MakeGridFont();
    NativeTextGenerator generator;
    // Middle centre: centred in x, 14 of slack split in y, around the middle.
    generator.Populate("AB", font.get(), kWhite, 0, 0, false, kFitNone, 4, Vector2f(100, 40), Vector2f(0.5f, 0.5f));
    ASSERT_TRUE(generator.m_Valid);
    // The text is 20 x 12. Half its width left of the centre is -10. The box's top is 20 above the
    // centre and half the slack is (40 - 12) / 2 = 14, so the pen starts at 6.
    EXPECT_EQ(Vector2f(-10, 6), generator.m_Characters[0].cursorPos);
    EXPECT_EQ(Vector2f(100, 40), generator.m_Extents);
    // A line higher than the box: the lower centre anchor moves to the top.
    generator.Populate("AB", font.get(), kWhite, 0, 0, false, kFitNone, 7, Vector2f(100, 5), Vector2f(0, 1));
    ASSERT_TRUE(generator.m_Valid);
    // Centring gives (100 - 20) / 2 = 40. Anchored at the bottom, the 12 high line would begin 7
    // above the 5 high box; it starts at the box's top, 0, instead.
    EXPECT_EQ(Vector2f(40, 0), generator.m_Characters[0].cursorPos);
}

TEST(NativeTextGenerator, AFixedFontGrowsNoMoreThanModeZero)
{
    ObjectPtr<Font> font = MakeGridFont();
    NativeTextGenerator grown, plain;
    // Both calls differ in the fit mode alone, so equal positions show that growing left the fixed
    // font's size as it was.
    grown.Populate("AB CD", font.get(), kWhite, 0, 0, false, kFitGrow, 0, Vector2f(25, 5), Vector2f(0, 1));
    plain.Populate("AB CD", font.get(), kWhite, 0, 0, false, kFitNone, 0, Vector2f(25, 5), Vector2f(0, 1));
    ASSERT_TRUE(grown.m_Valid);
    ASSERT_TRUE(plain.m_Valid);
    EXPECT_EQ(Positions(plain), Positions(grown));
    EXPECT_EQ(plain.m_Lines.size(), grown.m_Lines.size());
}

// DejaVu Sans 16 with its own texture and its stored metrics (lines 18.6
// apart, ascent 15).
class DynamicTextGenerator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedMaximum = GetGpuCaps().maxTextureSize;
        GetGpuCaps().maxTextureSize = 4096;
        m_Texture.reset(static_cast<Texture2D*>(
            Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault)));
        m_Texture->Reset();
        m_Font = MakeDynamicFont(DejaVuPath("DejaVuSans.ttf"), 16, {"DejaVu Sans"});
        m_Font->m_Texture = PPtr<Texture>(m_Texture.get());
        // The metrics are set before loading, and the boxes in the tests below are derived from
        // them through GetLineSpacing.
        m_Font->m_LineSpacing = 18.6f;
        m_Font->m_Ascent = 15;
        m_Font->OnLoaded(0);
    }
    void TearDown() override
    {
        // Same order as needed for any font here: it refers to the texture, so it is destroyed
        // first.
        m_Font.reset();
        m_Texture.reset();
        GetGpuCaps().maxTextureSize = m_SavedMaximum;
    }

    int m_SavedMaximum = 0;
    ObjectPtr<Texture2D> m_Texture;
    ObjectPtr<Font> m_Font;
};

TEST_F(DynamicTextGenerator, ShrinkingThatNeverFitsGivesNoResult)
{
    NativeTextGenerator generator;
    // The width is ample, but no size has a line that fits into a height of 1. Shrinking runs out
    // of sizes and reports that through m_Valid.
    generator.Populate("Hello", m_Font.get(), kWhite, 0, 0, false, kFitShrink, 0, Vector2f(200, 1), Vector2f(0, 1));
    EXPECT_FALSE(generator.m_Valid);
}

TEST_F(DynamicTextGenerator, ShrinkingStopsAtTheFirstSizeThatFits)
{
    NativeTextGenerator shrunk, direct;
    // Exactly one line at size 12, with 0.01 to spare for float error. At 500 wide only the height
    // decides, so shrinking from 16 must pass 15, 14 and 13 before it fits.
    const Vector2f box(500, m_Font->GetLineSpacing(12) + 0.01f);
    shrunk.Populate("Hello", m_Font.get(), kWhite, 0, 0, false, kFitShrink, 0, box, Vector2f(0, 1));
    direct.Populate("Hello", m_Font.get(), kWhite, 12, 0, false, kFitNone, 0, box, Vector2f(0, 1));
    ASSERT_TRUE(shrunk.m_Valid);
    EXPECT_EQ(Positions(direct), Positions(shrunk));
}

TEST_F(DynamicTextGenerator, GrowingWithRoomForTwoMoreSizesLaysOutAtTheSizePlusTwo)
{
    // High enough for one line at 18, two sizes above the font's own 16.
    const Vector2f box(500, m_Font->GetLineSpacing(18) + 0.01f);
    NativeTextGenerator grown, at18, at19;
    grown.Populate("Hi", m_Font.get(), kWhite, 0, 0, false, kFitGrow, 0, box, Vector2f(0, 1));
    at18.Populate("Hi", m_Font.get(), kWhite, 18, 0, false, kFitNone, 0, box, Vector2f(0, 1));
    at19.Populate("Hi", m_Font.get(), kWhite, 19, 0, false, kFitNone, 0, box, Vector2f(0, 1));
    ASSERT_TRUE(grown.m_Valid);
    EXPECT_EQ(Positions(at18), Positions(grown));
    // Guards the comparison: 19 would give different positions, so the match with 18 is not a
    // coincidence.
    EXPECT_NE(Positions(at19), Positions(grown));
    // Grow-or-shrink grows from a size that fits.
    NativeTextGenerator either;
    either.Populate("Hi", m_Font.get(), kWhite, 0, 0, false, kFitGrowOrShrink, 0, box, Vector2f(0, 1));
    EXPECT_EQ(Positions(at18), Positions(either));
}

TEST_F(DynamicTextGenerator, GrowingStopsAtTheLargestCachedSize)
{
    NativeTextGenerator generator;
    // In a box this large only the size cap can end the growth. A space keeps the test from
    // needing visible glyphs at huge sizes.
    generator.Populate(" ", m_Font.get(), kWhite, 0, 0, false, kFitGrow, 0, Vector2f(100000, 100000),
                       Vector2f(0, 1));
    ASSERT_TRUE(generator.m_Valid);
    NativeTextGenerator largest, past;
    largest.Populate(" ", m_Font.get(), kWhite, Font::kMaximumCachedSize, 0, false, kFitNone, 0,
                     Vector2f(100000, 100000), Vector2f(0, 1));
    past.Populate(" ", m_Font.get(), kWhite, Font::kMaximumCachedSize + 1, 0, false, kFitNone, 0,
                  Vector2f(100000, 100000), Vector2f(0, 1));
    ASSERT_EQ(1u, generator.m_Lines.size());
    EXPECT_EQ(largest.m_Lines[0].height, generator.m_Lines[0].height);
    // Line height keeps rising past the cap when a larger size is asked for directly, so the
    // equality above does prove where growing stopped.
    EXPECT_NE(past.m_Lines[0].height, generator.m_Lines[0].height);
}
