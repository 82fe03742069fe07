// Rich-text markup: the tags a text carries become format changes ordered by
// where they start; anything that only looks like a tag stays text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Text/RichTextMarkup.h"

namespace
{
// Copies one unit per byte with no decoding, which is right for the ASCII markup used here.
std::vector<uint16_t> Utf16(const std::string& text)
{
    return std::vector<uint16_t>(text.begin(), text.end());
}

// Parses the text and returns its records. They hold offsets into the text, not copies of it, so
// they stay usable after the local units are gone. The scale multiplies sizes.
dynamic_array<TextFormatChange> Parse(const std::string& text, float scale = 1.0f)
{
    std::vector<uint16_t> units = Utf16(text);
    dynamic_array<TextFormatChange> out(kMemTempAllocId);
    ParseRichTextMarkup(units.data(), int(units.size()), out, scale);
    return out;
}

// Compares all four channels, alpha included.
bool SameColor(ColorRGBA32 a, ColorRGBA32 b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
} // namespace

TEST(RichTextMarkup, QuotedColourValuesLoseTheirQuotesAndNamesIgnoreCase)
{
    for (const char* text : {"<color='red'>A</color>", "<color=\"red\">A</color>", "<COLOR=Red>A</COLOR>"})
    {
        dynamic_array<TextFormatChange> changes = Parse(text);
        ASSERT_EQ(2u, changes.size()) << text;
        EXPECT_EQ(0, changes[0].start);
        // The length covers the whole tag with its '>', quotes too: <color='red'> has '>' at index
        // 12 and so a length of 13.
        EXPECT_EQ(int(std::string(text).find('>')) + 1, changes[0].length) << text;
        EXPECT_EQ(int(TextFormatChange::kColor), changes[0].flags);
        EXPECT_TRUE(SameColor(ColorRGBA32(255, 0, 0, 255), changes[0].color)) << text;
        // A closing record names the attribute it ends and adds kClosing.
        EXPECT_EQ(int(TextFormatChange::kColor | TextFormatChange::kClosing), changes[1].flags);
        EXPECT_EQ(8, changes[1].length);
    }
}

TEST(RichTextMarkup, ATagNameFollowedByAnythingElseIsText)
{
    // Neither '=' nor '>' after the name; a space only counts after "quad".
    EXPECT_EQ(0u, Parse("<bold>x").size());
    EXPECT_EQ(0u, Parse("<colour=red>x").size());
    EXPECT_EQ(0u, Parse("<size 12>x").size());
    // The text ends before '>', so the tag is never completed.
    EXPECT_EQ(0u, Parse("<b").size());
    // The space directly after '<' already rules out a tag name.
    EXPECT_EQ(0u, Parse("a < b > c").size());
    // A closing tag takes no value.
    EXPECT_EQ(0u, Parse("<b>x</b=1>").size());
}

TEST(RichTextMarkup, RecordsComeOutOrderedByTheirStart)
{
    dynamic_array<TextFormatChange> changes = Parse("<b><i>x</i></b>");
    ASSERT_EQ(4u, changes.size());
    // Offsets in "<b><i>x</i></b>": the tags begin at 0, 3, 7 and 11, with 'x' at 6 between them.
    const int starts[] = {0, 3, 7, 11};
    const int lengths[] = {3, 3, 4, 4};
    const int flags[] = {TextFormatChange::kBold, TextFormatChange::kItalic,
                         TextFormatChange::kItalic | TextFormatChange::kClosing,
                         TextFormatChange::kBold | TextFormatChange::kClosing};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(starts[i], changes[i].start) << i;
        EXPECT_EQ(lengths[i], changes[i].length) << i;
        EXPECT_EQ(flags[i], changes[i].flags) << i;
    }
}

TEST(RichTextMarkup, UnbalancedMarkupRemovesEveryChange)
{
    EXPECT_EQ(0u, Parse("<b>x</i>").size());
    EXPECT_EQ(0u, Parse("<b>x").size());
    EXPECT_EQ(0u, Parse("x</b>").size());
    // Both tags are closed, but in crossed order; each closing tag has to match the most recently
    // opened one.
    EXPECT_EQ(0u, Parse("<b><i>x</b></i>").size());
    // A lone attribute name reads as a closing tag of nothing.
    EXPECT_EQ(0u, Parse("<b>a<x>b</b>").size());
    // The balanced counterpart, showing that the zeros above come from the imbalance.
    EXPECT_EQ(2u, Parse("<b>bold</b>").size());
}

TEST(RichTextMarkup, SizesAreScaledAndRounded)
{
    dynamic_array<TextFormatChange> changes = Parse("<size=20>x</size>", 1.5f);
    ASSERT_EQ(2u, changes.size());
    EXPECT_EQ(int(TextFormatChange::kSize), changes[0].flags);
    // 20 * 1.5 = 30. In the next check 5 * 0.5 = 2.5 rounds up to 3.
    EXPECT_EQ(30, changes[0].size);
    EXPECT_EQ(3, Parse("<size=5>x</size>", 0.5f)[0].size);
    // A huge size stays in its record; the glyph cache clamps it.
    EXPECT_EQ(100000, Parse("<size=100000>x</size>")[0].size);
}

TEST(RichTextMarkup, MaterialIndicesAreRead)
{
    dynamic_array<TextFormatChange> changes = Parse("<material=3>x</material>");
    ASSERT_EQ(2u, changes.size());
    // The flag tells which field of the record counts: here the index, not a size or colour.
    EXPECT_EQ(int(TextFormatChange::kMaterial), changes[0].flags);
    EXPECT_EQ(3, changes[0].material);
}

TEST(RichTextMarkup, ColourValues)
{
    struct Case
    {
        const char* value;
        ColorRGBA32 expected;
    };
    // Short hex forms double each digit, so the 8 in #F008 becomes 0x88 = 136. A missing alpha
    // means 255. Five or seven digits, and names that are not known, give opaque white instead of
    // an error.
    const Case cases[] = {
        {"#f00", {255, 0, 0, 255}},          {"#F008", {255, 0, 0, 136}},     {"#00ff00", {0, 255, 0, 255}},
        {"#0000FF80", {0, 0, 255, 128}},     {"#12345", {255, 255, 255, 255}}, {"#1234567", {255, 255, 255, 255}},
        {"navy", {0, 0, 128, 255}},          {"Magenta", {255, 0, 255, 255}},  {"nosuchcolour", {255, 255, 255, 255}},
        {"", {255, 255, 255, 255}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameColor(c.expected, ParseRichTextColor(c.value))) << c.value;
}

TEST(RichTextMarkup, AQuadReadsItsAttributesAndClosesItself)
{
    const std::string text = "a<quad material=2 size=20 x=0.5 y=0.25 width=0.5 height=0.75>b";
    dynamic_array<TextFormatChange> changes = Parse(text);
    ASSERT_EQ(2u, changes.size());
    const TextFormatChange& quad = changes[0];
    EXPECT_EQ(1, quad.start);
    // The record covers the tag up to and including its '>'.
    EXPECT_EQ(int(text.find('>')), quad.start + quad.length - 1);
    // The rectangle's four values set no flags of their own; only size and material do, next to
    // kQuad.
    EXPECT_EQ(int(TextFormatChange::kQuad | TextFormatChange::kSize | TextFormatChange::kMaterial), quad.flags);
    EXPECT_EQ(2, quad.material);
    EXPECT_EQ(20, quad.size);
    EXPECT_FLOAT_EQ(0.5f, quad.quad.x);
    EXPECT_FLOAT_EQ(0.25f, quad.quad.y);
    EXPECT_FLOAT_EQ(0.5f, quad.quad.width);
    EXPECT_FLOAT_EQ(0.75f, quad.quad.height);
    // The closing copy: same start, no characters of its own.
    EXPECT_EQ(quad.flags | int(TextFormatChange::kClosing), changes[1].flags);
    // Because a quad has no closing tag, the parser adds this record itself, which keeps openings
    // and closings balanced.
    EXPECT_EQ(1, changes[1].start);
    EXPECT_EQ(0, changes[1].length);

    dynamic_array<TextFormatChange> sized = Parse("<quad size=20>");
    ASSERT_EQ(2u, sized.size());
    // Pins the raw bits. Without a material its flag stays off, leaving 0x20 and 0x08; the closing
    // copy adds 0x8000.
    EXPECT_EQ(0x28, sized[0].flags);
    EXPECT_EQ(0x8028, sized[1].flags);
}

TEST(RichTextMarkup, ValuesStopAtTheTagEndAndKeepUnmatchedQuotes)
{
    std::vector<uint16_t> text = Utf16("='abc>rest");
    int position = 0;
    // The position goes in at '=' and comes out on the character that ended the value, here '>' at
    // index 5, which is not consumed. The quote has no partner, so it remains part of the value.
    EXPECT_EQ("'abc", ParseRichTextValue(text.data(), int(text.size()), position, false));
    EXPECT_EQ(5, position);
    text = Utf16("=a b>");
    position = 0;
    // With the last argument true a space ends the value as well, so the position stops at index
    // 2.
    EXPECT_EQ("a", ParseRichTextValue(text.data(), int(text.size()), position, true));
    EXPECT_EQ(2, position);
}
