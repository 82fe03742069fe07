// The content builder gives a dynamic font the line metrics of its own face
// at its size, as a font importer does.
#include <gtest/gtest.h>

#include <string>

#include "Tests/Text/TextTestSupport.h"
#include "Tools/ContentBuilder/FontMetrics.h"

using namespace TextTests;

TEST(DynamicFontMetrics, ADynamicFontTakesItsFacesAscentAndLineHeightAtItsSize)
{
    const std::vector<char> dejaVu = ReadFileBytes(DejaVuPath("DejaVuSans.ttf"));
    ASSERT_FALSE(dejaVu.empty());
    // DejaVu Sans: 2048 units to the em, ascender 1901, line height 2384.
    const struct
    {
        int convertCase, size;
        float ascent, lineSpacing;
    } cases[] = {
        {Font::kDynamicFont, 16, 14.8515625f, 18.625f},
        {Font::kDynamicFont, 32, 29.703125f, 37.25f},
        // A font that is not dynamic keeps what it stores.
        {0, 16, 0.0f, 0.1f},
    };
    for (const auto& c : cases)
    {
        ObjectPtr<Font> font = MakeFont();
        font->m_ConvertCase = c.convertCase;
        font->m_FontSize = c.size;
        font->m_FontData.assign(dejaVu.begin(), dejaVu.end());
        std::string error;
        EXPECT_TRUE(SetDynamicFontMetrics(*font, error)) << error;
        EXPECT_FLOAT_EQ(c.ascent, font->m_Ascent) << c.size;
        EXPECT_FLOAT_EQ(c.lineSpacing, font->m_LineSpacing) << c.size;
    }
}

TEST(DynamicFontMetrics, DataThatIsNoFaceOrNoSizeIsRefusedWithItsReason)
{
    const std::vector<char> dejaVu = ReadFileBytes(DejaVuPath("DejaVuSans.ttf"));
    const std::string garbage = "not a face";
    const struct
    {
        std::vector<char> data;
        int size;
        const char* error;
    } cases[] = {
        {std::vector<char>(garbage.begin(), garbage.end()), 16, "the font data is no face FreeType reads"},
        {dejaVu, 0, "a dynamic font needs a font size above 0"},
        {dejaVu, -3, "a dynamic font needs a font size above 0"},
    };
    for (const auto& c : cases)
    {
        ObjectPtr<Font> font = MakeFont();
        font->m_ConvertCase = Font::kDynamicFont;
        font->m_FontSize = c.size;
        font->m_FontData.assign(c.data.begin(), c.data.end());
        std::string error;
        EXPECT_FALSE(SetDynamicFontMetrics(*font, error)) << c.error;
        EXPECT_EQ(c.error, error);
        EXPECT_EQ(0.0f, font->m_Ascent) << c.error;
    }
    // A dynamic font without face data has nothing to measure.
    ObjectPtr<Font> empty = MakeFont();
    empty->m_ConvertCase = Font::kDynamicFont;
    std::string error;
    EXPECT_TRUE(SetDynamicFontMetrics(*empty, error));
    EXPECT_EQ("", error);
}
