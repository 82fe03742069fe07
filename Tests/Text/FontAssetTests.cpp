/*
 * Exercises a font as stored data: its defaults, what survives writing and reading, how character
 * codes find their entries, and how old data is converted on loading. Tests mostly fill the public
 * fields directly and then call the step that makes them effective, such as
 * RebuildCharacterLookup, OnLoaded or a write followed by a read. Entries at the font's own size
 * are looked up in the character table and those at other sizes or styles in the character cache.
 * Widths come back multiplied by the kerning factor.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Text/TextTestSupport.h"

using namespace TextTests;

namespace
{
const char kOverrideMessage[] = "Font size and style overrides are only supported for dynamic fonts.";

// Makes a recognisable entry. The uv width follows from the width (9 gives 0.09), while the vert
// rectangle is the same for all entries, so tests can compare it with a constant.
CharacterInfo Entry(int index, float width, int size = 0, int style = 0)
{
    CharacterInfo info;
    info.index = index;
    info.width = width;
    info.size = size;
    info.style = style;
    info.uv = Rectf(0.25f, 0.5f, width / 100.0f, -0.125f);
    info.vert = Rectf(1, -2, 3, -4);
    return info;
}

// Replaces the first occurrence of a 4-byte value in a written blob.
template <class A, class B> void Patch(std::vector<uint8_t>& blob, A from, B to)
{
    // The search compares raw bytes, so the type of the searched value matters: 12345.0f finds a
    // stored float, 0x5EED a stored int. Because the first match is replaced, callers need a value
    // that does not occur earlier in the blob.
    static_assert(sizeof(A) == 4 && sizeof(B) == 4);
    for (size_t i = 0; i + 4 <= blob.size(); ++i)
        if (std::memcmp(&blob[i], &from, 4) == 0)
        {
            std::memcpy(&blob[i], &to, 4);
            return;
        }
    // Reached when nothing matched. The failure is recorded, but the test goes on with the blob
    // unchanged.
    ADD_FAILURE() << "value not in the blob";
}
} // namespace

TEST(FontAsset, DefaultsOfConstructorAndReset)
{
    ObjectPtr<Font> font = MakeFont();
    EXPECT_EQ(1.0f, font->m_Kerning);
    EXPECT_FLOAT_EQ(0.1f, font->m_LineSpacing);
    EXPECT_EQ(1, font->m_CharacterSpacing);
    EXPECT_EQ(0, font->m_CharacterPadding);
    EXPECT_FLOAT_EQ(0.1f, font->m_PixelScale);
    EXPECT_EQ(256u, font->m_TexWidth);
    EXPECT_EQ(256u, font->m_TexHeight);
    EXPECT_EQ(1u, font->m_PackingAreaSize);
    ASSERT_EQ(1u, font->m_FreePositions.size());
    EXPECT_EQ(std::make_pair(0, 0), *font->m_NextFreePosition);
    EXPECT_EQ(-1, font->m_CharacterTable[65].index);
    EXPECT_STREQ("Font", Font::GetClassStringStatic());
}

TEST(FontAsset, StoredFieldsComeBackAndSizesTruncate)
{
    ObjectPtr<Font> written = MakeFont();
    written->m_AsciiStartOffset = 3;
    written->m_LineSpacing = 17.5f;
    written->m_CharacterRects.push_back(Entry(40, 9));
    written->m_KerningValues.push_back(KerningPair(std::make_pair(uint16_t('A'), uint16_t('V')), -1.5f));
    // The size is an int in memory but a float in the blob, hence the search for 12345.0f below.
    // An unusual value keeps the match from landing on another field. On reading, the fraction of
    // 16.7 is cut off, not rounded to 17.
    written->m_FontSize = 12345;
    written->m_FontNames.push_back("DejaVu Sans");
    written->m_FontRenderingMode = 2;
    written->m_DefaultStyle = 1;
    std::vector<uint8_t> blob = WriteObject(*written);
    // A stored size of 16.7 reads as 16.
    Patch(blob, 12345.0f, 16.7f);

    ObjectPtr<Font> read = MakeFont();
    ReadObject(blob, *read);
    EXPECT_EQ(3, read->m_AsciiStartOffset);
    EXPECT_EQ(17.5f, read->m_LineSpacing);
    EXPECT_EQ(16, read->m_FontSize);
    ASSERT_EQ(1u, read->m_CharacterRects.size());
    EXPECT_EQ(40, read->m_CharacterRects[0].index);
    EXPECT_EQ(9.0f, read->m_CharacterRects[0].width);
    EXPECT_EQ(Rectf(1, -2, 3, -4), read->m_CharacterRects[0].vert);
    ASSERT_EQ(1u, read->m_KerningValues.size());
    EXPECT_EQ('V', read->m_KerningValues[0].first.second);
    EXPECT_EQ(-1.5f, read->m_KerningValues[0].second);
    ASSERT_EQ(1u, read->m_FontNames.size());
    EXPECT_EQ("DejaVu Sans", read->m_FontNames[0]);
    EXPECT_EQ(2, read->m_FontRenderingMode);
    EXPECT_EQ(1u, read->m_DefaultStyle);
}

TEST(FontAsset, ADynamicFontDropsStoredEntries)
{
    ObjectPtr<Font> written = MakeFont();
    // A marker other than the dynamic value, so that the two entries really are written. Patching
    // it afterwards gives a blob that is marked dynamic and yet holds entries, which writing a
    // dynamic font would not produce.
    written->m_ConvertCase = 0x5EED;
    written->m_CharacterRects.push_back(Entry(65, 7));
    written->m_CharacterRects.push_back(Entry(66, 8));
    std::vector<uint8_t> blob = WriteObject(*written);
    Patch(blob, 0x5EED, int(Font::kDynamicFont));
    // Whatever follows the dropped list still reads.
    written->m_ConvertCase = Font::kDynamicFont;

    ObjectPtr<Font> read = MakeFont();
    ReadObject(blob, *read);
    EXPECT_TRUE(read->IsDynamic());
    EXPECT_TRUE(read->m_CharacterRects.empty());
    EXPECT_EQ(0.1f, read->m_PixelScale);
    // A dynamic font writes no entries.
    ObjectPtr<Font> again = MakeFont();
    written->m_CharacterRects.push_back(Entry(67, 9));
    ReadObject(WriteObject(*written), *again);
    EXPECT_TRUE(again->m_CharacterRects.empty());
}

TEST(FontAsset, CaseConversionMapsCodesToIndices)
{
    ObjectPtr<Font> font = MakeFont();
    font->m_CharacterRects.push_back(Entry('q', 6));
    // Mode 2 lowers the case and mode 1 raises it, both working on the low byte of the code: 0x151
    // becomes 0x51, which is 'Q', and then 'q'; 0x171 becomes 0x71, which is 'q', and then 'Q'.
    // The byte is signed, so 0xE9 becomes -23. Mode 0 passes 0x151 through whole.
    struct Case
    {
        int convertCase;
        int code;
        int index;
    } cases[] = {
        {2, 'Q', 'q'}, {2, 'q', 'q'}, {2, 0x151, 'q'}, {2, 0xE9, int(int8_t(0xE9))},
        {1, 'q', 'Q'}, {1, 0x171, 'Q'}, {0, 0x151, 0x151},
    };
    for (const Case& c : cases)
    {
        font->m_ConvertCase = c.convertCase;
        EXPECT_EQ(c.index, font->GetCharacterIndex(c.code)) << c.convertCase << " " << c.code;
    }
    font->m_ConvertCase = 2;
    font->RebuildCharacterLookup();
    for (int code : {int('Q'), int('q'), 0x151})
    {
        EXPECT_TRUE(font->HasCharacterInTexture(code, 0, 0)) << code;
        EXPECT_EQ(6.0f, font->GetCharacterWidth(code, 0, 0)) << code;
    }
    // 0xE9 becomes a negative index: neither the table nor the cache has it.
    Rectf vert, uv;
    // Starts as true, so the false expected below must have been written by the failed lookup.
    bool flipped = true;
    EXPECT_FALSE(font->HasCharacterInTexture(0xE9, 0, 0));
    EXPECT_FALSE(font->GetCharacterRenderInfo(0xE9, 0, 0, vert, uv, flipped));
    EXPECT_EQ(Rectf(0, 0, 0, 0), uv);
    EXPECT_FALSE(flipped);
    EXPECT_EQ(0.0f, font->GetCharacterWidth(0xE9, 0, 0));
}

TEST(FontAsset, ASizeEqualToTheFontSizeUsesTheTable)
{
    ObjectPtr<Font> font = MakeFont();
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = 16;
    font->m_Kerning = 2.0f;
    // Size 16 is the font's own, so this entry is stored with size 0 and lands in the table; the
    // next one, at size 30 and style 1, goes to the cache. Asking for size 16 or 0 finds the same
    // entry, 5 * 2 = 10 with the kerning factor, and the cached one gives 9 * 2 = 18.
    font->AddCharacterInfoEntry(Rectf(0, 0, 0.1f, 0.1f), Rectf(0, 0, 5, -5), 5, 'A', false, 16, 0);
    font->AddCharacterInfoEntry(Rectf(0, 0, 0.2f, 0.2f), Rectf(0, 0, 9, -9), 9, 'A', false, 30, 1);
    EXPECT_EQ(0, font->m_CharacterRects[0].size);
    EXPECT_EQ(5.0f, font->m_CharacterTable['A'].width);
    EXPECT_EQ(1u, font->m_CharacterCache.size());
    EXPECT_EQ(10.0f, font->GetCharacterWidth('A', 16, 0));
    EXPECT_EQ(10.0f, font->GetCharacterWidth('A', 0, 0));
    EXPECT_EQ(18.0f, font->GetCharacterWidth('A', 30, 1));
    // Size and style must both match: the cache has 'A' at size 30 in style 1 but not in style 0,
    // and a miss has width 0.
    EXPECT_EQ(0.0f, font->GetCharacterWidth('A', 30, 0));
    EXPECT_TRUE(font->HasCharacter(' ', 99, 3));
    EXPECT_FALSE(font->HasCharacter(31, 0, 0));
    // Inserting a present key keeps the first entry.
    font->AddCharacterInfoEntry(Rectf(0, 0, 0.3f, 0.3f), Rectf(0, 0, 1, -1), 1, 'A', false, 30, 1);
    EXPECT_EQ(18.0f, font->GetCharacterWidth('A', 30, 1));
}

// The three kinds of query each log for themselves, so the count rises from 1 to 3. The answer is
// still the stored entry, with its width of 7 not scaled to size 20.
TEST(FontAsset, AFixedFontAnswersOverridesWithItsOwnEntryAndSaysSoOncePerQuery)
{
    ObjectPtr<Font> font = MakeFont();
    font->m_FontSize = 12;
    font->m_CharacterRects.push_back(Entry('A', 7));
    font->RebuildCharacterLookup();
    EngineLogCapture log;
    Rectf vert, uv;
    bool flipped;
    EXPECT_TRUE(font->GetCharacterRenderInfo('A', 20, kStyleBold, vert, uv, flipped));
    EXPECT_EQ(Rectf(1, -2, 3, -4), vert);
    EXPECT_EQ(1, log.Count(kOverrideMessage));
    EXPECT_EQ(7.0f, font->GetCharacterWidth('A', 20, kStyleBold));
    EXPECT_EQ(2, log.Count(kOverrideMessage));
    EXPECT_TRUE(font->HasCharacterInTexture('A', 20, kStyleBold));
    EXPECT_EQ(3, log.Count(kOverrideMessage));
    // Its own size is no override.
    EXPECT_EQ(7.0f, font->GetCharacterWidth('A', 12, 0));
    EXPECT_EQ(3, log.Count(kOverrideMessage));
}

TEST(FontAsset, RebuildingTheLookupNumbersUnusedEntriesAndLaterTableEntriesWin)
{
    ObjectPtr<Font> font = MakeFont();
    // Entries 3 and 7 are unused (-1) and take their own position as index. The others get 40 + i,
    // so entry 1 and the one appended below both claim 41; the later one, of width 99, ends up in
    // the table.
    for (int i = 0; i < 8; ++i)
        font->m_CharacterRects.push_back(Entry(i == 3 || i == 7 ? -1 : 40 + i, float(i)));
    font->m_CharacterRects.push_back(Entry(41, 99));
    font->RebuildCharacterLookup();
    EXPECT_EQ(3, font->m_CharacterRects[3].index);
    EXPECT_EQ(7, font->m_CharacterRects[7].index);
    EXPECT_EQ(7.0f, font->m_CharacterTable[7].width);
    EXPECT_EQ(99.0f, font->m_CharacterTable[41].width);
    // An unused table slot answers with zero width (the kerning factor times 0).
    EXPECT_EQ(0.0f, font->GetCharacterWidth(200, 0, 0));
    EXPECT_FALSE(font->HasCharacterInTexture(200, 0, 0));
}

TEST(FontAsset, LineSpacingScalesWithTheRequestedSize)
{
    ObjectPtr<Font> font = MakeFont();
    font->m_LineSpacing = 20;
    // With a font size of 0 the stored 20 is returned unscaled. At size 16 a request for 32 gives
    // 20 * 32 / 16 = 40, and a request for 0 means the font's own size. The last check runs the
    // scaling backwards, from spacing 20 to size 16.
    EXPECT_EQ(20.0f, font->GetLineSpacing(32));
    font->m_FontSize = 16;
    EXPECT_EQ(20.0f, font->GetLineSpacing(0));
    EXPECT_EQ(40.0f, font->GetLineSpacing(32));
    EXPECT_EQ(16.0f, font->GetFontSizeForLineSpacing(20));
}

TEST(FontAsset, NamesAreOnlySetOnDynamicFontsAndEqualNamesKeepTheCharacters)
{
    ObjectPtr<Font> font = MakeFont();
    Font::FontNames names = {"DejaVu Sans"};
    {
        EngineLogCapture log;
        font->SetFontNames(names);
        EXPECT_EQ(1, log.Count("Font.names can only be set for dynamic fonts."));
        EXPECT_TRUE(font->m_FontNames.empty());
    }
    font->m_ConvertCase = Font::kDynamicFont;
    // Set directly, so that the SetFontNames call below meets equal names and keeps the entry. The
    // call after it brings a different name and empties the list, as entries made from the former
    // face no longer apply.
    font->m_FontNames = names;
    font->AddCharacterInfoEntry(Rectf(0, 0, 0, 0), Rectf(0, 0, 0, 0), 4, 'x', false, 0, 0);
    font->SetFontNames(names);
    EXPECT_EQ(1u, font->m_CharacterRects.size());
    font->SetFontNames({"DejaVu Serif"});
    EXPECT_EQ("DejaVu Serif", font->m_FontNames[0]);
    EXPECT_TRUE(font->m_CharacterRects.empty());
}

TEST(FontAsset, ADynamicFontWithoutNamesIsGivenArial)
{
    ObjectPtr<Font> font = MakeFont();
    font->m_ConvertCase = Font::kDynamicFont;
    EngineLogCapture log;
    font->OnLoaded(0);
    EXPECT_EQ(1, log.Count("Font does not contain font names!"));
    ASSERT_EQ(1u, font->m_FontNames.size());
    EXPECT_EQ("Arial", font->m_FontNames[0]);
}

TEST(FontAsset, OldDataTakesItsScaleFromTheTextureOrElseTheDefaultMaterialsMainTexture)
{
    const auto texture = [](int width)
    {
        Texture2D* made = CreateTexture2DObject();
        made->InitTexture(width, 4, kTexFormatARGB32, 0, 1);
        return ObjectPtr<Texture2D>(made);
    };
    const ObjectPtr<Texture2D> own = texture(128), materials = texture(256);
    const ObjectPtr<Material> material(
        static_cast<Material*>(Object::CreateObjectByClassID(ClassID::Material, 0, kMemBaseObject, kCreateObjectDefault)));
    material->Reset();
    // As a stored material holds it.
    material->GetSavedProperties().m_TexEnvs[FastPropertyName("_MainTex")].m_Texture = PPtr<Texture>(materials.get());
    struct Case
    {
        const char* what;
        Texture* texture;
        Material* material;
        float scale;
    } cases[] = {
        {"neither", nullptr, nullptr, 1.0f},
        {"the font's texture", own.get(), nullptr, 0.5f},
        {"the material's main texture", nullptr, material.get(), 0.25f},
        {"the font's texture before the material's", own.get(), material.get(), 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjectPtr<Font> font = MakeFont();
        // A negative scale is converted on loading: its magnitude is divided by the texture's
        // width, 64 / 128 = 0.5 or 64 / 256 = 0.25, and without a texture the scale is 1. Widths
        // and line spacing are then divided by the scale, so at 0.5 the width 8 becomes 16 and the
        // spacing 10 becomes 20. Powers of two keep the comparisons exact.
        font->m_PixelScale = -64;
        font->m_LineSpacing = 10;
        font->m_Texture = PPtr<Texture>(c.texture);
        font->m_DefaultMaterial = MaterialReference(c.material != nullptr ? c.material->GetInstanceID() : 0);
        font->m_CharacterRects.push_back(Entry('A', 8));
        font->OnLoaded(0);
        EXPECT_EQ(c.scale, font->m_PixelScale);
        EXPECT_EQ(Rectf(0, 0, 1 / c.scale, -1 / c.scale), font->m_CharacterRects[0].vert);
        EXPECT_EQ(8.0f / c.scale, font->m_CharacterTable['A'].width);
        EXPECT_EQ(10.0f / c.scale, font->m_LineSpacing);
    }
}
